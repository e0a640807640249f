#include "testsupport/customs_nimp.h"

#include <regex>
#include <utility>

namespace testsupport {

namespace {

// What is wrong with a request, or empty when it is good.
std::string NimpFalla(const Pedido& p) {
    if (p.empty() || p[0].size() < 2) return "Faltan datos";
    if (p[0][0].size() != 16) return "Identificador invalido";
    static const std::regex kMomento(R"(\d{2}-\d{2}-\d{4} \d{2}:\d{1,2}:\d{2})");
    if (!std::regex_match(p[0][1], kMomento)) return "Fecha invalida";
    return "";
}

}  // namespace

Nimp::Nimp(CustomsServer& server) {
    server.Handle("sd_nimp", [this](ServiceCall& call) { Atiende(call); });
}

void Nimp::Dato(const std::string& valor) {
    std::lock_guard lock(mutex_);
    respuesta_ = Ok({{valor}});
}

void Nimp::SinDatos() {
    std::lock_guard lock(mutex_);
    respuesta_ = NoOk();
}

void Nimp::Rechaza(const std::string& texto) {
    std::lock_guard lock(mutex_);
    respuesta_ = Err(texto);
}

std::vector<Pedido> Nimp::Pedidos() const {
    std::lock_guard lock(mutex_);
    return pedidos_;
}

void Nimp::Atiende(ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    const std::string falla = NimpFalla(pedido);
    PonRespuesta(call, falla.empty() ? respuesta_ : Err(falla));
    pedidos_.push_back(std::move(pedido));
}

}  // namespace testsupport
