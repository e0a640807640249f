#include "testsupport/customs_manifiesto.h"

#include <utility>

namespace testsupport {

namespace {

// The request's fields that choose the answer.
std::vector<std::string> Clave(const std::string& servicio, const Pedido& pedido) {
    auto campo = [&](size_t f) {
        return pedido.empty() || pedido[0].size() <= f ? std::string() : pedido[0][f];
    };
    if (servicio == "sd_mani") return {campo(0), campo(3)};
    return {campo(0)};
}

}  // namespace

Manifiestos::Manifiestos(CustomsServer& server) {
    for (const char* s : {"sd_mani", "sd_lineas", "sd_bul"})
        server.Handle(s, [this, s](ServiceCall& call) { Atiende(s, call); });
}

void Manifiestos::Titulos(const std::string& documento, const std::string& continuacion,
                          Respuesta r) {
    std::lock_guard lock(mutex_);
    respuestas_["sd_mani"][{documento, continuacion}] = std::move(r);
}

void Manifiestos::Lineas(const std::string& titulo, Respuesta r) {
    std::lock_guard lock(mutex_);
    respuestas_["sd_lineas"][{titulo}] = std::move(r);
}

void Manifiestos::Bultos(const std::string& idal, Respuesta r) {
    std::lock_guard lock(mutex_);
    respuestas_["sd_bul"][{idal}] = std::move(r);
}

std::vector<Pedido> Manifiestos::Pedidos(const std::string& servicio) const {
    std::lock_guard lock(mutex_);
    auto it = pedidos_.find(servicio);
    return it == pedidos_.end() ? std::vector<Pedido>{} : it->second;
}

void Manifiestos::Atiende(const std::string& servicio, ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    const auto& tabla = respuestas_[servicio];
    auto it = tabla.find(Clave(servicio, pedido));
    PonRespuesta(call, it == tabla.end() ? Ok() : it->second);
    pedidos_[servicio].push_back(std::move(pedido));
}

}  // namespace testsupport
