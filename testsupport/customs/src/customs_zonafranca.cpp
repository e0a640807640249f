#include "testsupport/customs_zonafranca.h"

#include <utility>

namespace testsupport {

namespace {

constexpr const char* kTodas = "*";

int16_t CampoClave(const std::string& servicio) {
    return servicio == "sd_zonfra" ? 2 : 0;
}

// The blocks of a fixture file, by key.
BloquesFixture LeeFixture(const std::string& servicio) {
    return LeeBloquesFixture(std::string(TEKAL_ZONAFRANCA_FIXTURES) + "/" + servicio + ".txt");
}

}  // namespace

const std::vector<std::string>& ZonaFrancaSrv::Servicios() {
    static const std::vector<std::string> s = {"sd_infpre", "sd_actpre",  "sd_infanu", "sd_actanu",
                                               "sd_zonfra", "sd_meritem", "sd_histo"};
    return s;
}

ZonaFrancaSrv::ZonaFrancaSrv(CustomsServer& server) {
    for (const std::string& s : Servicios()) {
        respuestas_[s] = LeeFixture(s);
        server.Handle(s, [this, s](ServiceCall& call) { Atiende(s, call); });
    }
}

void ZonaFrancaSrv::Respuesta(const std::string& servicio, Lineas lineas) {
    std::lock_guard lock(mutex_);
    todas_[servicio] = std::move(lineas);
}

void ZonaFrancaSrv::Respuesta(const std::string& servicio, const std::string& clave,
                              Lineas lineas) {
    std::lock_guard lock(mutex_);
    respuestas_[servicio][clave] = std::move(lineas);
}

ZonaFrancaSrv::Lineas ZonaFrancaSrv::Fixture(const std::string& servicio,
                                             const std::string& clave) const {
    std::lock_guard lock(mutex_);
    const auto& bloques = respuestas_.at(servicio);
    auto it = bloques.find(clave);
    if (it == bloques.end()) it = bloques.find(kTodas);
    return it == bloques.end() ? Lineas{{"OK"}} : it->second;
}

std::vector<Pedido> ZonaFrancaSrv::Pedidos(const std::string& servicio) const {
    std::lock_guard lock(mutex_);
    const auto it = pedidos_.find(servicio);
    return it == pedidos_.end() ? std::vector<Pedido>{} : it->second;
}

void ZonaFrancaSrv::Atiende(const std::string& servicio, ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    const std::string clave = Campo(pedido, 0, static_cast<size_t>(CampoClave(servicio)));
    Lineas lineas;
    {
        std::lock_guard lock(mutex_);
        pedidos_[servicio].push_back(std::move(pedido));
        const auto todas = todas_.find(servicio);
        if (todas != todas_.end()) lineas = todas->second;
    }
    if (lineas.empty()) lineas = Fixture(servicio, clave);
    for (size_t l = 0; l < lineas.size(); ++l)
        for (size_t f = 0; f < lineas[l].size(); ++f)
            call.answer.SetField(static_cast<int16_t>(l), static_cast<int16_t>(f), lineas[l][f]);
}

}  // namespace testsupport
