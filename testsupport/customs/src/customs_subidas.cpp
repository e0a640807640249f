#include "testsupport/customs_subidas.h"

#include <stdexcept>

namespace testsupport {

namespace {
const std::string kFin(1, '\b');
}

const std::string& BloqueSubido::Tabla() const {
    static const std::string vacio;
    return cabecera.size() > 2 ? cabecera[2] : vacio;
}

std::vector<std::string> Subida::Tablas() const {
    std::vector<std::string> r;
    for (const BloqueSubido& b : bloques) r.push_back(b.Tabla());
    return r;
}

const BloqueSubido& Subida::Bloque(const std::string& tabla) const {
    for (const BloqueSubido& b : bloques)
        if (b.Tabla() == tabla) return b;
    throw std::out_of_range("no block " + tabla + " in the " + servicio + " request");
}

std::vector<BloqueSubido> LeeBloques(const Pedido& lineas) {
    std::vector<BloqueSubido> bloques;
    bool abierto = false;
    for (const auto& linea : lineas) {
        const bool fin = linea.size() == 1 && linea[0] == kFin;
        if (!abierto) {
            bloques.emplace_back();
            if (fin) {  // an end line with no header: a block of nothing
                bloques.back().cerrado = true;
                continue;
            }
            bloques.back().cabecera = linea;
            abierto = true;
        } else if (fin) {
            bloques.back().cerrado = true;
            abierto = false;
        } else {
            bloques.back().filas.push_back(linea);
        }
    }
    return bloques;
}

Subidas::Subidas(CustomsServer& server) {
    for (const char* s : kServicios) server.Handle(s, [this](ServiceCall& call) { Atiende(call); });
}

void Subidas::Responde(const std::string& servicio, Respuesta r) {
    std::lock_guard lock(mutex_);
    respuestas_[servicio] = std::move(r);
}

void Subidas::RespondeItem(const std::string& servicio, const std::string& nart, Respuesta r) {
    std::lock_guard lock(mutex_);
    porItem_[{servicio, nart}] = std::move(r);
}

std::vector<Subida> Subidas::Recibidas(const std::string& servicio) const {
    std::lock_guard lock(mutex_);
    std::vector<Subida> r;
    for (const Subida& s : recibidas_)
        if (servicio.empty() || s.servicio == servicio) r.push_back(s);
    return r;
}

void Subidas::Atiende(ServiceCall& call) {
    Subida s;
    s.servicio = call.service;
    s.datos = call.data;
    s.lineas = LeePedido(call.request);
    const bool borrado = call.service == "so_delart";
    if (!borrado) s.bloques = LeeBloques(s.lineas);
    const size_t campoItem = borrado ? 2 : 3;
    const std::string nart = !s.lineas.empty() && s.lineas[0].size() > campoItem
                                 ? s.lineas[0][campoItem]
                                 : std::string();

    Respuesta r = Ok();
    {
        std::lock_guard lock(mutex_);
        if (auto it = porItem_.find({call.service, nart}); it != porItem_.end())
            r = it->second;
        else if (auto d = respuestas_.find(call.service); d != respuestas_.end())
            r = d->second;
        recibidas_.push_back(std::move(s));
    }
    PonRespuesta(call, r);
}

}  // namespace testsupport
