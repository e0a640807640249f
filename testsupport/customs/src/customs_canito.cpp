/*
 * Answers "sd_canito" line by line: each request line from 1 on gets the reply line of the same
 * number, refused when its field 0 has a reason set. Tests and the server's handler share the
 * settings and the recorded requests under one mutex. The handler keeps this object's address, so
 * the object must outlive the server's calls.
 */
#include "testsupport/customs_canito.h"

#include <utility>

namespace testsupport {

Canito::Canito(CustomsServer& server) {
    server.Handle("sd_canito", [this](ServiceCall& call) { Atiende(call); });
}

void Canito::Rechaza(const std::string& iddApu, const std::string& motivo) {
    std::lock_guard lock(mutex_);
    motivos_[iddApu] = motivo;
}

void Canito::Estado(std::vector<std::string> linea0) {
    std::lock_guard lock(mutex_);
    linea0_ = std::move(linea0);
}

std::vector<Pedido> Canito::Pedidos() const {
    std::lock_guard lock(mutex_);
    return pedidos_;
}

void Canito::Atiende(ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    for (size_t f = 0; f < linea0_.size(); ++f)
        call.answer.SetField(0, static_cast<int16_t>(f), linea0_[f]);
    // An empty linea0_ writes no status yet still answers the lines.
    if (linea0_.empty() || linea0_[0] == "OK") {
        const std::string posicion = pedido.empty() || pedido[0].size() < 8 ? "" : pedido[0][7];
        for (size_t l = 1; l < pedido.size(); ++l) {
            const auto& linea = pedido[l];
            const int16_t r = static_cast<int16_t>(l);
            const auto motivo = motivos_.find(linea.empty() ? "" : linea[0]);
            call.answer.SetField(r, 0, motivo == motivos_.end() ? "OK" : motivo->second);
            // Reply fields 1 to 3 repeat the request line's first three, empty where it is
            // shorter; field 4 goes only to accepted lines.
            for (int16_t f = 0; f < 3; ++f)
                call.answer.SetField(r, f + 1,
                                     static_cast<size_t>(f) < linea.size() ? linea[f] : "");
            if (motivo == motivos_.end()) call.answer.SetField(r, 4, posicion);
        }
    }
    pedidos_.push_back(std::move(pedido));
}

}  // namespace testsupport
