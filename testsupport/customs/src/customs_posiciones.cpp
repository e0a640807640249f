#include "testsupport/customs_posiciones.h"

#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport::posiciones {

namespace {

void Lee(CustomsServices& servicios, const std::string& servicio) {
    const std::string ruta = std::string(TEKAL_POSICIONES_FIXTURES) + "/" + servicio + ".txt";
    std::ifstream in(ruta);
    if (!in) throw std::runtime_error("cannot read " + ruta);
    std::optional<std::vector<std::string>> clave;
    Respuesta r;
    bool conEstado = false;
    auto guarda = [&] {
        if (clave) servicios.Responde(servicio, *clave, r);
    };
    for (std::string linea; std::getline(in, linea);) {
        if (linea.empty() || linea[0] == '#') continue;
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

}  // namespace

void Responde(CustomsServices& servicios) {
    Lee(servicios, "sa_ktax");
    Lee(servicios, "sd_descvor");
}

}  // namespace testsupport::posiciones
