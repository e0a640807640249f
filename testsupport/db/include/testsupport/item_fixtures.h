#pragma once
// Reference rows of the item rules: destination types with their suspensive and
// free-zone attributes, the parameter groups by which they cancel each other, and GEA
// rows of the item-field letters. Rows are valid from 01/01/2000 on.
#include <initializer_list>
#include <string_view>
#include <utility>

#include "testsupport/test_database.h"

namespace testsupport {

// An STA row: suspensive indicators, free-zone regime and type, drawback.
void TipoDestino(TestDatabase& db, const char* ista, const char* sustrs, const char* suspen,
                 const char* regzf = "N", const char* tipzf = "", const char* dbk = "");
// A PTR row of the group with the next free option number.
void FilaPtr(TestDatabase& db, const char* grupo, const char* cptrnat, const char* lptrnat = "",
             const char* lptrnatobj = "", const char* cptrgr1 = "");
// A GEA row of the destination type and item type with these indicator letters.
void FilaGea(TestDatabase& db, const char* ista, const char* carttyp,
             std::initializer_list<std::pair<std::string_view, rt::Variant>> letras);

// The cancellation groups: TIPEMS Z1–Z3, ESN E2/E3 and one pair of destination types
// for every rule (the types and the answer they give are listed in item_fixtures.cpp).
void GruposCancelacion(TestDatabase& db);

}  // namespace testsupport
