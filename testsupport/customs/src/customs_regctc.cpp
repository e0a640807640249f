#include "testsupport/customs_regctc.h"

namespace testsupport {

namespace {

void PonLinea0(ServiceCall& call, const std::vector<std::string>& linea0) {
    for (size_t f = 0; f < linea0.size(); ++f)
        call.answer.SetField(0, static_cast<int16_t>(f), linea0[f]);
    if (linea0.empty()) call.answer.SetField(0, 0, "");
}

}  // namespace

RegCtc::RegCtc(CustomsServer& server) {
    server.Handle("sd_regctc", [this](ServiceCall& call) { Registra(call); });
    server.Handle("sa_cons", [this](ServiceCall& call) { Consulta(call); });
}

void RegCtc::Registro(std::vector<std::string> linea0) {
    std::lock_guard lock(mutex_);
    registro_ = std::move(linea0);
}

void RegCtc::Claves(const std::string& clave, std::vector<std::string> claves) {
    std::lock_guard lock(mutex_);
    claves_[clave] = std::move(claves);
}

void RegCtc::EstadoClaves(std::vector<std::string> linea0) {
    std::lock_guard lock(mutex_);
    estadoClaves_ = std::move(linea0);
}

std::vector<Pedido> RegCtc::Pedidos(const std::string& servicio) const {
    std::lock_guard lock(mutex_);
    std::vector<Pedido> r;
    for (const auto& [s, p] : pedidos_)
        if (s == servicio) r.push_back(p);
    return r;
}

void RegCtc::Registra(ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    PonLinea0(call, registro_);
    pedidos_.emplace_back("sd_regctc", std::move(pedido));
}

void RegCtc::Consulta(ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    PonLinea0(call, estadoClaves_);
    if (!estadoClaves_.empty() && estadoClaves_[0] == "OK") {
        const std::string clave = pedido.empty() || pedido[0].empty() ? "" : pedido[0][0];
        const auto c = claves_.find(clave);
        if (c != claves_.end()) {
            int16_t linea = 1;
            for (const auto& k : c->second) call.answer.SetField(linea++, 0, k);
        }
    }
    pedidos_.emplace_back("sa_cons", std::move(pedido));
}

}  // namespace testsupport
