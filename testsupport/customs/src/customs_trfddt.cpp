#include "testsupport/customs_trfddt.h"

#include <utility>

namespace testsupport {

namespace {

constexpr const char* kServiciosTrf[] = {"sd_gtrfddt", "sd_ctrfddt"};

// The fixture's blocks of one service by identifier.
BloquesFixture BloquesTrf(const std::string& servicio) {
    return LeeBloquesFixture(std::string(TEKAL_TRANSFERENCIA_FIXTURES) + "/" + servicio + ".txt");
}

}  // namespace

TrfDdtSrv::TrfDdtSrv(CustomsServer& server) {
    for (const char* s : kServiciosTrf) {
        const std::string servicio = s;
        bloques_[servicio] = BloquesTrf(servicio);
        server.Handle(servicio, [this, servicio](ServiceCall& call) { Atiende(servicio, call); });
    }
}

void TrfDdtSrv::Respuesta(const std::string& servicio, const std::string& iddtext, Lineas lineas) {
    std::lock_guard lock(mutex_);
    bloques_[servicio][iddtext] = std::move(lineas);
}

std::vector<Pedido> TrfDdtSrv::Pedidos(const std::string& servicio) const {
    std::lock_guard lock(mutex_);
    const auto p = pedidos_.find(servicio);
    return p == pedidos_.end() ? std::vector<Pedido>{} : p->second;
}

void TrfDdtSrv::Atiende(const std::string& servicio, ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    const std::string iddtext = pedido.empty() || pedido[0].empty() ? "" : pedido[0][0];
    std::lock_guard lock(mutex_);
    pedidos_[servicio].push_back(std::move(pedido));
    const auto& bloques = bloques_[servicio];
    auto b = bloques.find(iddtext);
    if (b == bloques.end()) b = bloques.find("*");
    const Lineas lineas = b == bloques.end() ? Lineas{{"OK"}} : b->second;
    for (size_t l = 0; l < lineas.size(); ++l)
        for (size_t f = 0; f < lineas[l].size(); ++f)
            call.answer.SetField(static_cast<int16_t>(l), static_cast<int16_t>(f), lineas[l][f]);
}

}  // namespace testsupport
