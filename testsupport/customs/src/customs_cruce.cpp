#include "testsupport/customs_cruce.h"

#include <algorithm>
#include <utility>

namespace testsupport {

namespace {

const char* const kServiciosCruzados[] = {"consra", "sd_acar", "sd_avc"};

std::string CampoDe(const Pedido& p, size_t linea, size_t campo) {
    if (linea >= p.size() || campo >= p[linea].size()) return "";
    return p[linea][campo];
}

std::string ClaveDe(const std::string& servicio, const Pedido& p) {
    if (servicio == "consra") return CampoDe(p, 0, 0) + "/" + CampoDe(p, 1, 0);
    return CampoDe(p, 0, servicio == "sd_avc" ? 1 : 0);
}

BloquesFixture BloquesCruzados(const std::string& servicio) {
    return LeeBloquesFixture(std::string(TEKAL_CRUCE_FIXTURES) + "/" + servicio + ".txt");
}

}  // namespace

CruceSrv::CruceSrv(CustomsServer& server) {
    for (const std::string s : kServiciosCruzados) {
        respuestas_[s] = BloquesCruzados(s);
        server.Handle(s, [this, s](ServiceCall& call) { Atiende(s, call); });
    }
}

void CruceSrv::Respuesta(const std::string& servicio, Lineas lineas) {
    std::lock_guard lock(mutex_);
    todas_[servicio] = std::move(lineas);
}

void CruceSrv::Respuesta(const std::string& servicio, const std::string& clave, Lineas lineas) {
    std::lock_guard lock(mutex_);
    respuestas_[servicio][clave] = std::move(lineas);
}

void CruceSrv::Falla(const std::string& servicio, const std::string& clave) {
    std::lock_guard lock(mutex_);
    fallas_[servicio].push_back(clave);
}

void CruceSrv::Restablece() {
    std::lock_guard lock(mutex_);
    todas_.clear();
    fallas_.clear();
    pedidos_.clear();
    for (const std::string s : kServiciosCruzados) respuestas_[s] = BloquesCruzados(s);
}

std::vector<Pedido> CruceSrv::Pedidos(const std::string& servicio) const {
    std::lock_guard lock(mutex_);
    const auto it = pedidos_.find(servicio);
    return it == pedidos_.end() ? std::vector<Pedido>{} : it->second;
}

std::vector<std::string> CruceSrv::Consultas() const {
    std::vector<std::string> r;
    for (const Pedido& p : Pedidos("consra")) r.push_back(ClaveDe("consra", p));
    return r;
}

CruceSrv::Lineas CruceSrv::Busca(const std::string& servicio, const std::string& clave) const {
    const auto todas = todas_.find(servicio);
    if (todas != todas_.end()) return todas->second;
    const auto& bloques = respuestas_.at(servicio);
    auto it = bloques.find(clave);
    if (it == bloques.end() && servicio == "consra")
        it = bloques.find(clave.substr(0, clave.find('/')) + "/*");
    if (it == bloques.end()) it = bloques.find("*");
    return it == bloques.end() ? Lineas{{"!OK"}} : it->second;
}

void CruceSrv::Atiende(const std::string& servicio, ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    const std::string clave = ClaveDe(servicio, pedido);
    Lineas lineas;
    {
        std::lock_guard lock(mutex_);
        pedidos_[servicio].push_back(std::move(pedido));
        const auto& fallas = fallas_[servicio];
        if (std::find(fallas.begin(), fallas.end(), clave) != fallas.end()) {
            call.replyStatus = 0;
            call.replyError = "Servicio no disponible";
            return;
        }
        lineas = Busca(servicio, clave);
    }
    for (size_t l = 0; l < lineas.size(); ++l)
        for (size_t f = 0; f < lineas[l].size(); ++f)
            call.answer.SetField(static_cast<int16_t>(l), static_cast<int16_t>(f), lineas[l][f]);
}

}  // namespace testsupport
