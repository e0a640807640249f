#include "testsupport/customs_services.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace testsupport {

namespace {

// The services and the fields of line 0 that key their answers, as each service's
// request is described: the rest of the request (further fields, rows) is recorded.
struct Servicio {
    const char* nombre;
    int clave;
};
constexpr Servicio kServicios[] = {
    {"sd_age", 4},         // office, agent code, agent type, operation date
    {"sd_ddt", 1},         // declaration identifier
    {"sd_ipr", 2},         // CUIT, office
    {"sd_edt", 8},         // position, suffixes, origin, provenance, use, regime, qualifier, type
    {"sa_ktax", 2},        // position, date yyyymmdd
    {"sd_cst", 0},         // one blank
    {"sd_nalad", 3},       // date yyyymmdd, code, kind
    {"sg_sufval", 2},      // position, second key
    {"sd_descvor", 2},     // position without its check character, date ddmmyyyy
    {"sd_cma", 3},         // deposit, importer CUIT, broker CUIT
    {"sd_ExisteCuit", 1},  // CUIT
    {"sd_FactElect", 3},   // point of sale, invoice number, CUIT
    {"sd_ctrl_kgrp", 4},   // code, value, group, operation date
    {"sg_desmsg", 1},      // CUIT
    {"sd_ctrvrs", 1},      // CUIT
    {"sd_pago", 1},        // the header's first field (or the "LIQ" marker); the lines follow
    {"sd_gmsg", 1},        // CUIT
    {"sd_sdmsg", 1},       // the card identifier; the identifiers read follow
    {"sd_canc", 3},        // cancelled declaration, item, sub-item
    {"sd_cansal", 2},      // destination type in course, cancelled declaration's type
    {"sd_impco", 2},       // from currency, to currency, date, amount, kind, operation, "P", office
    {"sd_gar", 1},         // guarantee number
};

}  // namespace

std::vector<std::string> CamposFixture(const std::string& linea) {
    std::vector<std::string> campos;
    std::string campo;
    std::istringstream in(linea);
    while (std::getline(in, campo, '|')) campos.push_back(campo);
    if (!linea.empty() && linea.back() == '|') campos.push_back("");
    return campos;
}

namespace {

// A fixture file's lines without comments, empty lines and a CR before the line end.
std::vector<std::string> LineasFixture(const std::string& ruta) {
    std::ifstream in(ruta);
    if (!in) throw std::runtime_error("cannot read fixture " + ruta);
    std::vector<std::string> lineas;
    for (std::string linea; std::getline(in, linea);) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (!linea.empty() && linea[0] != '#') lineas.push_back(std::move(linea));
    }
    return lineas;
}

}  // namespace

BloquesFixture LeeBloquesFixture(const std::string& ruta) {
    BloquesFixture bloques;
    std::string clave;
    for (const std::string& linea : LineasFixture(ruta)) {
        if (linea.size() > 1 && linea.front() == '[' && linea.back() == ']') {
            clave = linea.substr(1, linea.size() - 2);
            bloques[clave];
        } else {
            bloques[clave].push_back(CamposFixture(linea));
        }
    }
    return bloques;
}

Respuesta Ok(std::vector<std::vector<std::string>> filas, std::vector<std::string> extra) {
    Respuesta r;
    r.linea0.push_back("OK");
    for (auto& e : extra) r.linea0.push_back(std::move(e));
    r.filas = std::move(filas);
    return r;
}
Respuesta Err(const std::string& texto) {
    return {{"ERR", texto}, {}};
}
Respuesta NoOk() {
    return {{"!OK"}, {}};
}
Respuesta Vacia() {
    return {{""}, {}};
}

int CustomsServices::CamposClave(const std::string& servicio) {
    for (const Servicio& s : kServicios)
        if (servicio == s.nombre) return s.clave;
    return -1;
}

CustomsServices::CustomsServices(CustomsServer& server) {
    for (const Servicio& s : kServicios)
        server.Handle(s.nombre, [this](ServiceCall& call) { Atiende(call); });
}

void CustomsServices::Responde(const std::string& servicio, const std::vector<std::string>& clave,
                               Respuesta r) {
    std::lock_guard lock(mutex_);
    respuestas_[servicio][clave] = std::move(r);
}

void CustomsServices::RespondeFixture(const std::string& servicio, const std::string& ruta) {
    std::optional<std::vector<std::string>> clave;
    Respuesta r;
    bool conEstado = false;
    auto guarda = [&] {
        if (clave) Responde(servicio, *clave, r);
    };
    for (const std::string& linea : LineasFixture(ruta)) {
        if (linea.rfind("> ", 0) == 0) {
            guarda();
            clave = CamposFixture(linea.substr(2));
            r = {};
            conEstado = false;
        } else if (!conEstado) {
            r.linea0 = CamposFixture(linea);
            conEstado = true;
        } else {
            r.filas.push_back(CamposFixture(linea));
        }
    }
    guarda();
}

void CustomsServices::PorDefecto(const std::string& servicio, Respuesta r) {
    std::lock_guard lock(mutex_);
    defecto_[servicio] = std::move(r);
}

std::vector<Pedido> CustomsServices::Pedidos(const std::string& servicio) const {
    std::lock_guard lock(mutex_);
    auto it = pedidos_.find(servicio);
    return it == pedidos_.end() ? std::vector<Pedido>{} : it->second;
}

Pedido LeePedido(wendar32::ISrvBuf& request) {
    Pedido pedido;
    for (int16_t l = 0; l < request.MaxLine(); ++l) {
        std::vector<std::string> linea;
        for (int16_t f = 0; f < request.MaxField(l); ++f) linea.push_back(request.GetField(l, f));
        pedido.push_back(std::move(linea));
    }
    return pedido;
}

std::string Campo(const Pedido& p, size_t linea, size_t campo) {
    if (linea >= p.size() || campo >= p[linea].size()) return {};
    return p[linea][campo];
}

std::string Campo(wendar32::ISrvBuf& buf, int16_t linea, int16_t campo) {
    if (linea >= buf.MaxLine() || campo >= buf.MaxField(linea)) return {};
    return buf.GetField(linea, campo);
}

void CustomsServices::Atiende(ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::vector<std::string> clave;
    const int n = CamposClave(call.service);
    for (int16_t f = 0; f < n; ++f) clave.push_back(Campo(call.request, 0, f));

    Respuesta r = Ok();
    {
        std::lock_guard lock(mutex_);
        pedidos_[call.service].push_back(std::move(pedido));
        auto porServicio = respuestas_.find(call.service);
        if (porServicio != respuestas_.end()) {
            auto it = porServicio->second.find(clave);
            if (it != porServicio->second.end()) {
                r = it->second;
            } else if (auto d = defecto_.find(call.service); d != defecto_.end()) {
                r = d->second;
            }
        } else if (auto d = defecto_.find(call.service); d != defecto_.end()) {
            r = d->second;
        }
    }
    PonRespuesta(call, r);
}

void PonRespuesta(ServiceCall& call, const Respuesta& r) {
    for (size_t f = 0; f < r.linea0.size(); ++f)
        call.answer.SetField(0, static_cast<int16_t>(f), r.linea0[f]);
    for (size_t l = 0; l < r.filas.size(); ++l)
        for (size_t f = 0; f < r.filas[l].size(); ++f)
            call.answer.SetField(static_cast<int16_t>(l + 1), static_cast<int16_t>(f),
                                 r.filas[l][f]);
}

}  // namespace testsupport
