#include "testsupport/customs_ingdbk.h"

#include <utility>

namespace testsupport {

IngresoDbk::IngresoDbk(CustomsServer& server) {
    server.Handle("sd_ingdbk", [this](ServiceCall& call) { Atiende(call); });
}

void IngresoDbk::Declaracion(const std::string& id, std::vector<std::string> datos) {
    std::lock_guard lock(mutex_);
    datos_[id] = std::move(datos);
}

void IngresoDbk::Rechaza(const std::string& id, const std::string& motivo) {
    std::lock_guard lock(mutex_);
    motivos_[id] = motivo;
}

void IngresoDbk::Responde(const std::string& id, const std::string& accion,
                          std::vector<std::vector<std::string>> lineas) {
    std::lock_guard lock(mutex_);
    fijas_[{id, accion}] = std::move(lineas);
}

std::vector<Pedido> IngresoDbk::Pedidos() const {
    std::lock_guard lock(mutex_);
    return pedidos_;
}

void IngresoDbk::Atiende(ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    const auto campo = [&pedido](size_t f) {
        return !pedido.empty() && f < pedido[0].size() ? pedido[0][f] : std::string();
    };
    const std::string id = campo(0), accion = campo(3);
    std::vector<std::vector<std::string>> lineas;
    if (const auto fija = fijas_.find({id, accion}); fija != fijas_.end()) {
        lineas = fija->second;
    } else if (const auto motivo = motivos_.find(id); motivo != motivos_.end()) {
        lineas = {{"OK"}, {motivo->second}};
    } else if (const auto datos = datos_.find(id); datos != datos_.end()) {
        lineas = {{"OK"}};
        if (accion == "VAL")
            for (const std::string& d : datos->second) lineas.push_back({d});
    } else {
        lineas = {{"OK"}, {kInexistente}};
    }
    for (size_t l = 0; l < lineas.size(); ++l)
        for (size_t f = 0; f < lineas[l].size(); ++f)
            call.answer.SetField(static_cast<int16_t>(l), static_cast<int16_t>(f), lineas[l][f]);
    pedidos_.push_back(std::move(pedido));
}

}  // namespace testsupport
