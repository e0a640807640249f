#include "testsupport/customs_dbk.h"

#include <utility>

namespace testsupport {

DrawBackDbk::DrawBackDbk(CustomsServer& server) {
    server.Handle("sd_dbk", [this](ServiceCall& call) { Atiende(call); });
}

void DrawBackDbk::Rechaza(const std::string& iddApu, const std::string& motivo) {
    std::lock_guard lock(mutex_);
    motivos_[iddApu] = motivo;
}

void DrawBackDbk::Acepta(const std::string& iddApu, const std::string& idInterno,
                         Importes importes) {
    std::lock_guard lock(mutex_);
    aceptadas_[iddApu] = {idInterno, std::move(importes)};
}

void DrawBackDbk::Estado(std::vector<std::string> linea0) {
    std::lock_guard lock(mutex_);
    linea0_ = std::move(linea0);
}

std::vector<Pedido> DrawBackDbk::Pedidos() const {
    std::lock_guard lock(mutex_);
    return pedidos_;
}

void DrawBackDbk::Atiende(ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    for (size_t f = 0; f < linea0_.size(); ++f)
        call.answer.SetField(0, static_cast<int16_t>(f), linea0_[f]);
    if (linea0_.empty() || linea0_[0] == "OK") {
        const std::string posicion = pedido.empty() || pedido[0].size() < 2 ? "" : pedido[0][1];
        for (size_t l = 1; l < pedido.size(); ++l) {
            const auto& linea = pedido[l];
            const int16_t r = static_cast<int16_t>(l);
            const auto campo = [&linea](size_t i) { return i < linea.size() ? linea[i] : ""; };
            const auto motivo = motivos_.find(campo(0));
            if (motivo != motivos_.end()) {
                call.answer.SetField(r, 0, motivo->second);
                for (int16_t f = 0; f < 3; ++f) call.answer.SetField(r, f + 1, campo(f));
                continue;
            }
            const auto aceptada = aceptadas_.find(campo(0));
            const Importes importes =
                aceptada == aceptadas_.end() ? Importes{} : aceptada->second.second;
            const std::vector<std::string> campos = {
                "OK",          aceptada == aceptadas_.end() ? campo(0) : aceptada->second.first,
                posicion,      "630",
                importes.q630, "632",
                importes.q632, importes.qeti,
                importes.qiim};
            for (size_t f = 0; f < campos.size(); ++f)
                call.answer.SetField(r, static_cast<int16_t>(f), campos[f]);
        }
    }
    pedidos_.push_back(std::move(pedido));
}

}  // namespace testsupport
