#include "testsupport/customs_pac.h"

#include <utility>

namespace testsupport {

SdPac::SdPac(CustomsServer& server) {
    server.Handle("sd_pac", [this](ServiceCall& call) { Responde(call); });
}

void SdPac::Respuesta(const std::string& destino, std::vector<std::string> linea0) {
    std::lock_guard lock(mutex_);
    respuestas_[destino] = std::move(linea0);
}

void SdPac::PorDefecto(std::vector<std::string> linea0) {
    std::lock_guard lock(mutex_);
    defecto_ = std::move(linea0);
}

std::vector<Pedido> SdPac::Pedidos() const {
    std::lock_guard lock(mutex_);
    return pedidos_;
}

void SdPac::Responde(ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    const std::string destino =
        !pedido.empty() && pedido[0].size() > 3 ? pedido[0][3] : std::string();
    const auto r = respuestas_.find(destino);
    const std::vector<std::string>& linea0 = r != respuestas_.end() ? r->second : defecto_;
    for (size_t f = 0; f < linea0.size(); ++f)
        call.answer.SetField(0, static_cast<int16_t>(f), linea0[f]);
    if (linea0.empty()) call.answer.SetField(0, 0, "");
    pedidos_.push_back(std::move(pedido));
}

}  // namespace testsupport
