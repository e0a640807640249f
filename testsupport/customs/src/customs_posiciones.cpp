#include "testsupport/customs_posiciones.h"

#include <string>

namespace testsupport::posiciones {

void Responde(CustomsServices& servicios) {
    for (const char* servicio : {"sa_ktax", "sd_descvor"})
        servicios.RespondeFixture(servicio, std::string(TEKAL_POSICIONES_FIXTURES) + "/" +
                                                servicio + ".txt");
}

}  // namespace testsupport::posiciones
