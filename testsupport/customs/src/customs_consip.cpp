#include "testsupport/customs_consip.h"

#include <utility>

namespace testsupport {

ConSip::ConSip(CustomsServer& server) {
    server.Handle("sd_consip", [this](ServiceCall& call) { Atiende(call); });
}

void ConSip::Respuesta(std::vector<std::vector<std::string>> lineas) {
    std::lock_guard lock(mutex_);
    lineas_ = std::move(lineas);
}

std::vector<Pedido> ConSip::Pedidos() const {
    std::lock_guard lock(mutex_);
    return pedidos_;
}

void ConSip::Atiende(ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    for (size_t l = 0; l < lineas_.size(); ++l)
        for (size_t f = 0; f < lineas_[l].size(); ++f)
            call.answer.SetField(static_cast<int16_t>(l), static_cast<int16_t>(f), lineas_[l][f]);
    pedidos_.push_back(std::move(pedido));
}

}  // namespace testsupport
