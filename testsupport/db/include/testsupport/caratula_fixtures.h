#pragma once
// The two declarations the printed cover form is checked with, and the reference rows
// they read (valid from 01/01/2020 to 01/01/2030, operation date 15/03/2024):
//   A: an export (IMPEXP option 2) of three items filling every box source: transport,
//      packages (two), guarantees and payments, complementary rows "D" and "S" at both
//      levels, documents of the three kinds and others, descriptions and suffixes, benefits,
//      drawback 630, 632 and another code, two jurisdiction taxes, gross income and the
//      liquidation; officialised on 20/03/2024, stored channel "R", mark "M7", branch
//      "RAMO2".
//   B: an import of one item with Nulls and codes without reference rows.
#include "testsupport/test_database.h"

namespace testsupport::caratula {

inline constexpr const char* kIddt = "D000000000000001";
inline constexpr const char* kIddtext = "24001IC04000123@";

// The office 001 ("ADUANA DE PRUEBA"), the destination type IC04 and the TABON options,
// for a database that lacks them.
void Oficina(TestDatabase& db);
// The parameter and reference rows both declarations read (besides Oficina's).
void Referencias(TestDatabase& db);
void FixturaA(TestDatabase& db);
void FixturaB(TestDatabase& db);

}  // namespace testsupport::caratula
