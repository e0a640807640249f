#include "testsupport/customs_verctc.h"

namespace testsupport {

VerCtc::VerCtc(CustomsServer& server) {
    server.Handle("sd_verctc", [this](ServiceCall& call) { Atiende(call); });
}

void VerCtc::Certificado(const std::string& ictc, int version, const std::string& cantidad) {
    std::lock_guard lock(mutex_);
    certificados_[ictc] = {version, cantidad};
}

void VerCtc::Rechaza(const std::string& ictc, const std::string& linea, const std::string& motivo) {
    std::lock_guard lock(mutex_);
    motivos_[{ictc, linea}] = motivo;
}

void VerCtc::Estado(std::vector<std::string> linea0) {
    std::lock_guard lock(mutex_);
    linea0_ = std::move(linea0);
}

void VerCtc::Agrega(std::vector<std::string> linea) {
    std::lock_guard lock(mutex_);
    extra_.push_back(std::move(linea));
}

std::vector<Pedido> VerCtc::Pedidos() const {
    std::lock_guard lock(mutex_);
    return pedidos_;
}

void VerCtc::Atiende(ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    for (size_t f = 0; f < linea0_.size(); ++f)
        call.answer.SetField(0, static_cast<int16_t>(f), linea0_[f]);
    if (linea0_.empty() || linea0_[0] == "OK") {
        int16_t r = 1;
        for (size_t l = 1; l < pedido.size(); ++l, ++r) {
            const std::string ictc = pedido[l].empty() ? "" : pedido[l][0];
            const std::string linea = pedido[l].size() < 2 ? "" : pedido[l][1];
            const auto motivo = motivos_.find({ictc, linea});
            if (motivo != motivos_.end()) {
                const std::string campos[] = {"ERR", motivo->second, ictc, linea};
                for (int16_t f = 0; f < 4; ++f) call.answer.SetField(r, f, campos[f]);
                continue;
            }
            const auto c = certificados_.find(ictc);
            const std::string campos[] = {
                "OK", ictc, linea, std::to_string(c == certificados_.end() ? 1 : c->second.first),
                c == certificados_.end() ? "0" : c->second.second};
            for (int16_t f = 0; f < 5; ++f) call.answer.SetField(r, f, campos[f]);
        }
        for (const auto& linea : extra_) {
            for (size_t f = 0; f < linea.size(); ++f)
                call.answer.SetField(r, static_cast<int16_t>(f), linea[f]);
            ++r;
        }
    }
    pedidos_.push_back(std::move(pedido));
}

}  // namespace testsupport
