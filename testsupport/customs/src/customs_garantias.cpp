#include "testsupport/customs_garantias.h"

#include <utility>

namespace testsupport {

Garantias::Garantias(CustomsServer& server) {
    for (const char* s : {"sd_gar2", "sd_cge"}) {
        const std::string servicio = s;
        server.Handle(servicio, [this, servicio](ServiceCall& call) { Atiende(servicio, call); });
    }
}

void Garantias::Garantia(const std::string& id, std::vector<std::string> linea1,
                         std::vector<std::vector<std::string>> depositos) {
    std::lock_guard lock(mutex_);
    garantias_[id] = {std::move(linea1), std::move(depositos)};
}

void Garantias::Identificador(const std::string& id) {
    std::lock_guard lock(mutex_);
    identificador_ = id;
    rechazo_.reset();
}

void Garantias::Rechazo(std::vector<std::string> linea0) {
    std::lock_guard lock(mutex_);
    rechazo_ = std::move(linea0);
}

std::vector<Pedido> Garantias::Pedidos(const std::string& servicio) const {
    std::lock_guard lock(mutex_);
    auto it = pedidos_.find(servicio);
    return it == pedidos_.end() ? std::vector<Pedido>{} : it->second;
}

void Garantias::Atiende(const std::string& servicio, ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    pedidos_[servicio].push_back(pedido);
    if (servicio == "sd_cge") {
        if (rechazo_) return PonRespuesta(call, {*rechazo_, {}});
        return PonRespuesta(call, Ok({{identificador_}}));
    }
    const std::string id = !pedido.empty() && !pedido[0].empty() ? pedido[0][0] : std::string();
    auto it = garantias_.find(id);
    if (it == garantias_.end()) return PonRespuesta(call, Ok());
    std::vector<std::vector<std::string>> filas{it->second.linea1, {"RGE"}};
    for (const auto& d : it->second.depositos) filas.push_back(d);
    filas.push_back({"RGE"});
    PonRespuesta(call, Ok(std::move(filas)));
}

}  // namespace testsupport
