#pragma once
// Reference rows of the manual liquidation (operation date 15/06/2025; rows valid from
// 01/01/2000 to 01/01/3000 unless said):
//   PTR  TABON 1 "S" / 2 "N"; IMPEXP 0 "I" / 1 "E"; TIPTAX 1 "G" (guarantee), 2 "X"
//        (refused), 3 "P"; DEOCON "050", "051" ("Beneficio 050", "Beneficio 051");
//        CODDOC options 1–6 "K1"…"K6"; DOCMOM 1 "M1", 2 "M2".
//   TAX  "010" "Derechos" (I), "011" (A, empty abbreviation), "020" (E), "030" (I, BTAXCON
//        'N'), "050" (I), "051" (A), "900" "Ingresos Brutos" (A), "099" expired on
//        15/06/2025 (its last day is the 14th), "098" from 16/06/2025 on.
//   MGA  "M01" valid, "M99" expired on 15/06/2025.
//   DOC  "FAC" (moment M1, no guarantee), "CER" (M2), "GAR" (M1, may be guaranteed "S"),
//        "GARN" (M1, guarantee "N"), "SIN" (no internal kind), "K3D" (internal K3),
//        "K2D" (internal K2), "VEN" expired on 15/06/2025, "FUT" from 16/06/2025.
//   ERR  the catalogue texts "Mensaje <n>" of 301–303, 520, 2001, 2202, 2300–2309, 9144,
//        9145.
#include "testsupport/test_database.h"

namespace testsupport {

void ReferenciasLiqManual(TestDatabase& db);

// The gross-income data of declaration `iddt`: CIB with the condition and the agreement
// registration, and DIB lines (jurisdiction, coefficient). JRD "901" (aliquots 3 local,
// 4 non-local), "902" (3,5 / 5), "903" ended on 15/06/2025 (aliquots 10 / 10), "904"
// from 01/07/2025 to 3000 (aliquots 1 / 1) are added by ReferenciasLiqManual.
void IngresosBrutos(TestDatabase& db, const char* iddt, const char* exento, const char* convenio);
void JurisdiccionIB(TestDatabase& db, const char* iddt, const char* jurisdiccion,
                    const char* coeficiente);

}  // namespace testsupport
