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

}  // namespace testsupport
