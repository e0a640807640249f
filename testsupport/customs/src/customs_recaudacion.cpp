#include "testsupport/customs_recaudacion.h"

#include <utility>

namespace testsupport {
namespace {

// "dd/mm/yyyy" as "yyyymmdd", so that texts compare as dates; "" for another form.
std::string OrdenFecha(const std::string& fecha) {
    if (fecha.size() != 10 || fecha[2] != '/' || fecha[5] != '/') return {};
    return fecha.substr(6, 4) + fecha.substr(3, 2) + fecha.substr(0, 2);
}

std::string CampoPedido(const Pedido& p, size_t f) {
    return !p.empty() && f < p[0].size() ? p[0][f] : std::string();
}

std::string Campo(const std::vector<std::string>& campos, size_t f) {
    return f < campos.size() ? campos[f] : std::string();
}

}  // namespace

Recaudacion::Recaudacion(CustomsServer& server) {
    for (const char* s : {"sd_liq", "sd_consgar", "sd_ccm"}) {
        const std::string servicio = s;
        server.Handle(servicio, [this, servicio](ServiceCall& call) { Atiende(servicio, call); });
    }
}

void Recaudacion::Pendiente(const std::string& iddt, const std::string& iliq) {
    std::lock_guard lock(mutex_);
    pendientes_.emplace(iddt, iliq);
}

void Recaudacion::Liquidacion(const std::string& iliq,
                              std::vector<std::vector<std::string>> lineas) {
    std::lock_guard lock(mutex_);
    liquidaciones_[iliq] = std::move(lineas);
}

void Recaudacion::Garantia(const std::string& cuitDespachante, const std::string& aduana,
                           std::vector<std::string> campos) {
    std::lock_guard lock(mutex_);
    garantias_.push_back({cuitDespachante, aduana, std::move(campos)});
}

void Recaudacion::Deposito(const std::string& cuitImportador, std::vector<std::string> campos) {
    std::lock_guard lock(mutex_);
    depositos_.emplace_back(cuitImportador, std::move(campos));
}

void Recaudacion::Estado(const std::string& servicio,
                         std::optional<std::vector<std::string>> linea0) {
    std::lock_guard lock(mutex_);
    if (linea0)
        estados_[servicio] = std::move(*linea0);
    else
        estados_.erase(servicio);
}

std::vector<Pedido> Recaudacion::Pedidos(const std::string& servicio) const {
    std::lock_guard lock(mutex_);
    auto it = pedidos_.find(servicio);
    return it == pedidos_.end() ? std::vector<Pedido>{} : it->second;
}

std::vector<std::vector<std::string>> Recaudacion::Lineas(const std::string& servicio,
                                                          const Pedido& p) {
    std::vector<std::vector<std::string>> lineas;
    if (servicio == "sd_liq") {
        const std::string id = CampoPedido(p, 0), flag = CampoPedido(p, 1);
        if (flag == "1") {
            auto [desde, hasta] = pendientes_.equal_range(id);
            for (auto it = desde; it != hasta; ++it) lineas.push_back({it->second});
        } else if (flag == "0") {
            auto it = liquidaciones_.find(id);
            if (it != liquidaciones_.end()) lineas = it->second;
        }
    } else if (servicio == "sd_consgar") {
        const std::string desde = OrdenFecha(CampoPedido(p, 0)), hasta = OrdenFecha(CampoPedido(p, 1));
        // Fields 2 and 6 go only when they hold something: the field count tells.
        const bool conImportador = !p.empty() && p[0].size() > 2 && !p[0][2].empty();
        for (const GarantiaDe& g : garantias_) {
            if (g.cuit != CampoPedido(p, 3) || g.aduana != CampoPedido(p, 5)) continue;
            const std::string dia = OrdenFecha(Campo(g.campos, 7));
            if (dia < desde || dia > hasta) continue;
            if (conImportador && Campo(g.campos, 13) != CampoPedido(p, 2)) continue;
            lineas.push_back(g.campos);
        }
    } else {
        const std::string tipo = CampoPedido(p, 1), importador = CampoPedido(p, 2);
        for (const auto& [cuit, campos] : depositos_) {
            if (cuit != importador) continue;
            if (!tipo.empty() && Campo(campos, 1) != tipo) continue;
            lineas.push_back(campos);
        }
    }
    return lineas;
}

void Recaudacion::Atiende(const std::string& servicio, ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    pedidos_[servicio].push_back(pedido);
    auto estado = estados_.find(servicio);
    if (estado != estados_.end()) {
        PonRespuesta(call, {estado->second.empty() ? std::vector<std::string>{""} : estado->second,
                            {}});
        return;
    }
    PonRespuesta(call, Ok(Lineas(servicio, pedido)));
}

}  // namespace testsupport
