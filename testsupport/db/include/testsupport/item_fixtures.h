#pragma once
// Reference rows of the item rules: destination types with their suspensive and
// free-zone attributes, the parameter groups by which they cancel each other, and GEA
// rows of the item-field letters. Rows are valid from 01/01/2000 on.
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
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

// The same rows gathered in a batch and written by Send(): TipoDestino and FilaPtr fill and
// number them as the functions above do, FilaPtr after the options the database held at its
// first call and those it gathered since (PTR rows gathered or written another way meanwhile
// are not counted).
class FilasDeReferencia : public RowBatch {
  public:
    using RowBatch::RowBatch;
    void TipoDestino(const char* ista, const char* sustrs, const char* suspen,
                     const char* regzf = "N", const char* tipzf = "", const char* dbk = "");
    void FilaPtr(const char* grupo, const char* cptrnat, const char* lptrnat = "",
                 const char* lptrnatobj = "", const char* cptrgr1 = "");

  private:
    std::optional<std::map<std::string, long>> ultimas_;  // the last option of each group
};

// The cancellation groups: TIPEMS Z1–Z3, ESN E2/E3 and one pair of destination types
// for every rule (the types and the answer they give are listed in item_fixtures.cpp).
void GruposCancelacion(TestDatabase& db);
void GruposCancelacion(FilasDeReferencia& filas);

// The rows the cancellation-line checks read, besides GruposCancelacion (which they add):
// TABON S/N, ETADDT options 1-6 (CANC is option 6, OFIC option 5), the destination types
// IC04 (entry type of agency AG1, cancels IT01), IC05 (as IC04, one day of STAVEN grace),
// IT01 and ZFI2 (free zone of TIPEMS option 2, cancels ZFA1), STR rows of item type "G"
// (IC04 "N", IC05 "S"), the depot 10001 of broker 20123456789 at office 001 (UDD) and the
// catalogue texts of the checks' messages (ERR 491, 2051, 2052, 2055, 2064, 2112, 9084).
void LineasCancelacion(TestDatabase& db);
void LineasCancelacion(FilasDeReferencia& filas);

}  // namespace testsupport
