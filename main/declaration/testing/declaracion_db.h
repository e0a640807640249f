#pragma once
// A fresh local database for the declaration group's tests: the program's database
// object at a fixed operation date (15/03/2024), the program-wide yes/no and valid/
// invalid codes with their PTR rows ("TABON", "STADDT"), the office "001" of the
// connection and the destination type "IC04" in course, each with a BUR or STA row
// valid around the date. A fresh program's values come back after the test.
#include <string>

#include "core/Globales.h"
#include "core/testing/core_db.h"
#include "rt/date.h"

namespace decltest {

inline const rt::Date kDesde(2000, 1, 1);
inline const rt::Date kHasta(2100, 1, 1);
inline const rt::Date kHoy(2024, 3, 15);

class DeclaracionDb : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        db->SetOperDate("15/03/2024");
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
        Globales::gAduanaActual = "001";
        Globales::gTipoDest = "IC04";
        Ptr("TABON", 1, "S", "Si");
        Ptr("TABON", 2, "N", "No");
        Ptr("STADDT", 1, "V", "Valido");
        Ptr("STADDT", 2, "I", "Invalido");
        tdb.Insert("BUR", {{"CBUR", "001"}, {"DBUREFF", kDesde}, {"DBURFIN", kHasta}});
    }
    void TearDown() override {
        Globales::Reinicia();
        CoreDb::TearDown();
    }
    // A message of the catalogue.
    void Err(int numero, const std::string& texto) {
        tdb.Insert("ERR", {{"NUMERO", numero}, {"MENSAJE", texto}});
    }
    // A destination type valid around the operation date, with its attribute columns.
    void Sta(const char* ista,
             std::initializer_list<std::pair<std::string_view, rt::Variant>> columnas = {}) {
        tdb.Insert("STA", {{"ISTA", ista}, {"DSTAEFF", kDesde}, {"DSTAFIN", kHasta}});
        for (const auto& [col, valor] : columnas)
            tdb.Exec("UPDATE STA SET " + std::string(col) + " = ? WHERE ISTA = ?",
                     {valor, rt::Variant(ista)});
    }
};

}  // namespace decltest
