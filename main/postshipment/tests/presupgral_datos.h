#pragma once
// The yes/no and validity codes and the parameter rows that the post-shipment general
// budget reads when it opens, shared by its form and run tests: no dollar balance, the
// dollar as liquidation and local currency, and the concepts 010, 061 and 070.
#include "budget/tests/presupgral_tablas.h"
#include "core/Globales.h"
#include "testsupport/test_database.h"

namespace presupposttest {

inline void DatosPresupPost(testsupport::TestDatabase& tdb) {
    Globales::gCodSi = "S";
    Globales::gCodNo = "N";
    Globales::gCodValido = "V";
    Globales::gCodInvalido = "I";
    presupgraltest::InsertaPtr(tdb, {{"TABON", 1, "S"},
                                     {"TABON", 2, "N"},
                                     {"STADDT", 1, "V"},
                                     {"STADDT", 2, "I"},
                                     {"TIPTAX", 0, "P"},
                                     {"TIPTAX", 1, "G"},
                                     {"POSDOL", 1, "N"},
                                     {"DEVLIQ", 1, "DOL"},
                                     {"DEVLOC", 1, "DOL"},
                                     {"DEVDOL", 1, "DOL"},
                                     {"CODTAX", 1, "010", "Derecho de exportación"},
                                     {"CODTAX", 2, "061", "Reintegro"},
                                     {"CODTAX", 3, "070", "Tasa"}});
}

}  // namespace presupposttest
