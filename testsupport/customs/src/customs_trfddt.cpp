#include "testsupport/customs_trfddt.h"

#include <fstream>
#include <stdexcept>
#include <utility>

namespace testsupport {

namespace {

constexpr const char* kServicios[] = {"sd_gtrfddt", "sd_ctrfddt"};

// The fixture's blocks of one service by identifier; lines before the first block and
// "#" comments are skipped.
std::map<std::string, TrfDdtSrv::Lineas> Bloques(const std::string& servicio) {
    const std::string ruta = std::string(TEKAL_TRANSFERENCIA_FIXTURES) + "/" + servicio + ".txt";
    std::ifstream archivo(ruta);
    if (!archivo) throw std::runtime_error("missing fixture " + ruta);
    std::map<std::string, TrfDdtSrv::Lineas> bloques;
    TrfDdtSrv::Lineas* actual = nullptr;
    for (std::string texto; std::getline(archivo, texto);) {
        if (!texto.empty() && texto.back() == '\r') texto.pop_back();
        if (texto.empty() || texto[0] == '#') continue;
        if (texto.size() > 1 && texto.front() == '[' && texto.back() == ']')
            actual = &bloques[texto.substr(1, texto.size() - 2)];
        else if (actual != nullptr)
            actual->push_back(CamposFixture(texto));
    }
    return bloques;
}

}  // namespace

TrfDdtSrv::TrfDdtSrv(CustomsServer& server) {
    for (const char* s : kServicios) {
        const std::string servicio = s;
        bloques_[servicio] = Bloques(servicio);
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
