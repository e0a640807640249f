#include "items/ItemDb.h"

#include "server/TekalSrvDb.h"

namespace ItemDb {

void CargaLCF(later::ISrvBuf& buf, const std::string& iddt, int32_t& linea) {
    static const std::vector<TekalSrvDb::Columna> kCompensaciones = {
        {"iddt", 0}, {"ilcf", 0}, {"clcfdgi", 0}, {"clcftax", 0}, {"mlcfimppag", 3}};
    TekalSrvDb::CargaSeccion(buf, "LCF", "LCF", "IDDT", kCompensaciones, iddt, linea);
}

}  // namespace ItemDb
