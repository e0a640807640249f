#include "testsupport/customs_cupos.h"

#include <utility>

namespace testsupport {

ValCupos::ValCupos(CustomsServer& server) {
    server.Handle("sd_valcupos", [this](ServiceCall& call) { Atiende(call); });
}

void ValCupos::Cupo(const std::string& nombre, std::vector<std::string> cupo) {
    std::lock_guard lock(mutex_);
    cupos_[nombre] = std::move(cupo);
}

void ValCupos::Rechaza(const std::string& nombre, std::vector<std::string> linea0) {
    std::lock_guard lock(mutex_);
    rechazos_[nombre] = std::move(linea0);
}

std::vector<Pedido> ValCupos::Pedidos() const {
    std::lock_guard lock(mutex_);
    return pedidos_;
}

void ValCupos::Atiende(ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    const auto campo = [&pedido](size_t f) {
        return !pedido.empty() && f < pedido[0].size() ? pedido[0][f] : std::string();
    };
    std::vector<std::vector<std::string>> lineas = {{"OK"}};
    if (const auto r = rechazos_.find(campo(0)); r != rechazos_.end()) {
        lineas = {r->second};
    } else {
        for (size_t nombre : {0u, 2u}) {
            const auto c = cupos_.find(campo(nombre));
            lineas.push_back(campo(nombre).empty() || c == cupos_.end()
                                 ? std::vector<std::string>{"", "", ""}
                                 : c->second);
        }
    }
    for (size_t l = 0; l < lineas.size(); ++l)
        for (size_t f = 0; f < lineas[l].size(); ++f)
            call.answer.SetField(static_cast<int16_t>(l), static_cast<int16_t>(f), lineas[l][f]);
    pedidos_.push_back(std::move(pedido));
}

ConsultaCupos::ConsultaCupos(CustomsServer& server) {
    for (const char* s : {"sd_consacuerdos", "sd_conscupos", "sd_conscupres"})
        server.Handle(s, [this, s](ServiceCall& call) { Atiende(s, call); });
}

void ConsultaCupos::Acuerdos(std::vector<std::string> codigos) {
    std::lock_guard lock(mutex_);
    acuerdos_ = std::move(codigos);
}

void ConsultaCupos::Cupos(const std::string& acuerdo,
                          std::vector<std::vector<std::string>> lineas) {
    std::lock_guard lock(mutex_);
    cupos_[acuerdo] = std::move(lineas);
}

void ConsultaCupos::Reservas(std::vector<std::vector<std::string>> lineas) {
    std::lock_guard lock(mutex_);
    reservas_ = std::move(lineas);
}

void ConsultaCupos::Estado(const std::string& servicio, std::vector<std::string> linea0) {
    std::lock_guard lock(mutex_);
    estados_[servicio] = std::move(linea0);
}

std::vector<Pedido> ConsultaCupos::Pedidos(const std::string& servicio) const {
    std::lock_guard lock(mutex_);
    const auto p = pedidos_.find(servicio);
    return p == pedidos_.end() ? std::vector<Pedido>{} : p->second;
}

void ConsultaCupos::Atiende(const std::string& servicio, ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    std::vector<std::vector<std::string>> lineas = {{"OK"}};
    if (const auto e = estados_.find(servicio); e != estados_.end()) {
        lineas = {e->second};
    } else if (servicio == "sd_conscupres") {
        lineas.insert(lineas.end(), reservas_.begin(), reservas_.end());
    } else if (servicio == "sd_consacuerdos") {
        for (const std::string& a : acuerdos_) lineas.push_back({a});
    } else {
        const std::string acuerdo = pedido.empty() || pedido[0].empty() ? "" : pedido[0][0];
        if (const auto c = cupos_.find(acuerdo); c != cupos_.end())
            lineas.insert(lineas.end(), c->second.begin(), c->second.end());
    }
    for (size_t l = 0; l < lineas.size(); ++l)
        for (size_t f = 0; f < lineas[l].size(); ++f)
            call.answer.SetField(static_cast<int16_t>(l), static_cast<int16_t>(f), lineas[l][f]);
    pedidos_[servicio].push_back(std::move(pedido));
}

}  // namespace testsupport
