#pragma once
// The yes/no and validity codes and the parameter rows that the post-shipment general
// budget reads when it opens, shared by its form and run tests: no dollar balance, the
// dollar as liquidation and local currency, and the concepts 010, 061 and 070.
#include <cstdint>

#include "core/Globales.h"
#include "testsupport/test_database.h"

namespace presupposttest {

inline void DatosPresupPost(testsupport::TestDatabase& tdb) {
    Globales::gCodSi = "S";
    Globales::gCodNo = "N";
    Globales::gCodValido = "V";
    Globales::gCodInvalido = "I";
    struct Fila {
        const char* grupo;
        int opcion;
        const char* codigo;
        const char* desc;
    };
    for (const Fila& f : {Fila{"TABON", 1, "S", ""}, Fila{"TABON", 2, "N", ""},
                          Fila{"STADDT", 1, "V", ""}, Fila{"STADDT", 2, "I", ""},
                          Fila{"TIPTAX", 0, "P", ""}, Fila{"TIPTAX", 1, "G", ""},
                          Fila{"POSDOL", 1, "N", ""}, Fila{"DEVLIQ", 1, "DOL", ""},
                          Fila{"DEVLOC", 1, "DOL", ""}, Fila{"DEVDOL", 1, "DOL", ""},
                          Fila{"CODTAX", 1, "010", "Derecho de exportación"},
                          Fila{"CODTAX", 2, "061", "Reintegro"},
                          Fila{"CODTAX", 3, "070", "Tasa"}})
        tdb.Insert("PTR", {{"ctpt", f.grupo},
                           {"aptr", int16_t(f.opcion)},
                           {"cptrnat", f.codigo},
                           {"lptrnat", f.desc}});
}

}  // namespace presupposttest
