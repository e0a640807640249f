#include "testsupport/customs_sufijos.h"

#include <string>

namespace testsupport::sufijos {

void Responde(CustomsServices& servicios) {
    servicios.RespondeFixture("sg_sufval", std::string(TEKAL_SUFIJOS_FIXTURES) + "/sg_sufval.txt");
}

}  // namespace testsupport::sufijos
