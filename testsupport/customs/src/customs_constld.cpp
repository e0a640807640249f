#include "testsupport/customs_constld.h"

#include <utility>

namespace testsupport {

ConstLd::ConstLd(CustomsServer& server) {
    server.Handle("sd_constld", [this](ServiceCall& call) { Atiende(call); });
}

void ConstLd::Traslados(const std::string& titulo, std::vector<std::vector<std::string>> filas) {
    std::lock_guard lock(mutex_);
    filas_[titulo] = std::move(filas);
}

std::vector<Pedido> ConstLd::Pedidos() const {
    std::lock_guard lock(mutex_);
    return pedidos_;
}

void ConstLd::Atiende(ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    call.answer.SetField(0, 0, "OK");
    const std::string titulo = pedido.empty() || pedido[0].empty() ? "" : pedido[0][0];
    if (auto it = filas_.find(titulo); it != filas_.end())
        for (size_t l = 0; l < it->second.size(); ++l)
            for (size_t f = 0; f < it->second[l].size(); ++f)
                call.answer.SetField(static_cast<int16_t>(l + 1), static_cast<int16_t>(f),
                                     it->second[l][f]);
    pedidos_.push_back(std::move(pedido));
}

}  // namespace testsupport
