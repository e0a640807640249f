#include "testsupport/customs_consddt.h"

#include <utility>

namespace testsupport {
namespace {

// "dd/mm/yyyy" as "yyyymmdd", so that texts compare as dates; "" for another form.
std::string Orden(const std::string& fecha) {
    if (fecha.size() != 10 || fecha[2] != '/' || fecha[5] != '/') return {};
    return fecha.substr(6, 4) + fecha.substr(3, 2) + fecha.substr(0, 2);
}

std::string Campo(const Pedido& p, size_t f) {
    return !p.empty() && f < p[0].size() ? p[0][f] : std::string();
}

}  // namespace

ConsDdt::ConsDdt(CustomsServer& server) {
    server.Handle("sd_consddt", [this](ServiceCall& call) { Atiende(call); });
}

void ConsDdt::Agrega(DeclaracionOficial d) {
    std::lock_guard lock(mutex_);
    declaraciones_.push_back(std::move(d));
}

void ConsDdt::Rechaza(std::optional<std::vector<std::string>> linea0) {
    std::lock_guard lock(mutex_);
    rechazo_ = std::move(linea0);
}

std::vector<Pedido> ConsDdt::Pedidos() const {
    std::lock_guard lock(mutex_);
    return pedidos_;
}

void ConsDdt::Atiende(ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    pedidos_.push_back(pedido);
    if (rechazo_) {
        for (size_t f = 0; f < rechazo_->size(); ++f)
            call.answer.SetField(0, static_cast<int16_t>(f), (*rechazo_)[f]);
        if (rechazo_->empty()) call.answer.SetField(0, 0, "");
        return;
    }
    call.answer.SetField(0, 0, "OK");
    const std::string desde = Orden(Campo(pedido, 0)), hasta = Orden(Campo(pedido, 1));
    const std::string importador = Campo(pedido, 2);
    int16_t linea = 1;
    for (const DeclaracionOficial& d : declaraciones_) {
        const std::string dia = Orden(d.fecha);
        if (dia < desde || dia > hasta) continue;
        if (!importador.empty() && d.cuitImportador != importador) continue;
        if (d.cuitDespachante != Campo(pedido, 3) || d.aduana != Campo(pedido, 4)) continue;
        const std::string campos[] = {d.id,    d.fecha,    d.nombre,   d.estado, d.canal,
                                      d.pagar, d.garantia, d.fechaAvc, d.idAvc};
        for (int16_t f = 0; f < 9; ++f) call.answer.SetField(linea, f, campos[f]);
        ++linea;
    }
}

}  // namespace testsupport
