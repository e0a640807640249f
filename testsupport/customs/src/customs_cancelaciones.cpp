/*
 * Fills the service table with the answers of two cancellation services, read from text fixtures.
 * Each fixture line starts with the fields of its request key; the status and its data follow and
 * become the stored answer. An unreadable file, a line too short for its key or an unknown status
 * raises std::runtime_error.
 */
#include "testsupport/customs_cancelaciones.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport::cancelaciones {
namespace {

// Each line of a fixture file that is not empty or a comment, split into its fields.
std::vector<std::vector<std::string>> Lineas(const char* archivo) {
    const std::string ruta = std::string(TEKAL_CANCELACIONES_FIXTURES) + "/" + archivo;
    std::ifstream in(ruta);
    if (!in) throw std::runtime_error("cannot read " + ruta);
    std::vector<std::vector<std::string>> lineas;
    for (std::string linea; std::getline(in, linea);)
        if (!linea.empty() && linea[0] != '#') lineas.push_back(CamposFixture(linea));
    return lineas;
}

// The answer of a status and what follows it (from field `desde` of the line).
Respuesta Contesta(const std::vector<std::string>& c, size_t desde) {
    // A line that ends at its key has an empty status, and the min keeps the iterator within the
    // vector. With desde 3, "a|b|c|OK|x|y" gives "OK" and resto {x, y}, answered as a single row.
    const std::string estado = c.size() > desde ? c[desde] : "";
    std::vector<std::string> resto(c.begin() + static_cast<long>(std::min(c.size(), desde + 1)),
                                   c.end());
    if (estado == "OK") return resto.empty() ? Ok() : Ok({resto});
    if (estado == "ERR") return Err(resto.empty() ? "" : resto[0]);
    if (estado == "!OK") return NoOk();
    if (estado.empty()) return Vacia();
    throw std::runtime_error("unknown status " + estado + " in the cancellation fixtures");
}

}  // namespace

void Responde(CustomsServices& servicios) {
    for (const auto& c : Lineas("sd_canc.txt")) {
        if (c.size() < 3) throw std::runtime_error("sd_canc.txt: a line without its key");
        servicios.Responde("sd_canc", {c[0], c[1], c[2]}, Contesta(c, 3));
    }
    // Keys not in the fixture are refused with a text here, but with a bare "!OK" for sd_cansal.
    servicios.PorDefecto("sd_canc", Err(kLineaInexistente));
    for (const auto& c : Lineas("sd_cansal.txt")) {
        if (c.size() < 2) throw std::runtime_error("sd_cansal.txt: a line without its key");
        servicios.Responde("sd_cansal", {c[0], c[1]}, Contesta(c, 2));
    }
    servicios.PorDefecto("sd_cansal", NoOk());
}

}  // namespace testsupport::cancelaciones
