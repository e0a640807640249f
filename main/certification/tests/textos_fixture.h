#pragma once
// What several certification tests read back as text or set up alike: the boxes shown,
// a list's lines, a query's rows, and the statistical units the checks know.
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "forms/listview.h"
#include "rt/date.h"
#include "rt/format.h"
#include "rt/variant.h"
#include "testsupport/scripted_host.h"
#include "testsupport/test_database.h"
#include "testsupport/lista_texto.h"

namespace certificaciontest {

// Every box shown, "title|prompt" each, in order.
inline std::vector<std::string> Cajas(const testsupport::ScriptedHost& host) {
    return host.BoxTexts();
}

// The list's lines as "text|sub-item 1|…", every column.
inline std::vector<std::string> Lineas(const forms::ListView& l) {
    return testsupport::FilasLista(l);
}

// The rows of a record set, columns joined by "|" ("null" for Null, numbers with "."),
// in its order.
inline std::vector<std::string> Filas(ado::Recordset& rs) {
    std::vector<std::string> r;
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string s;
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            const rt::Variant v = rs.Fields().Item(i).Value();
            if (i) s += "|";
            s += v.IsNull()          ? std::string("null")
                 : v.IsNumericType() ? rt::FormatInvariant(v.ToDecimal())
                                     : v.ToString();
        }
        r.push_back(s);
    }
    return r;
}

// The statistical units at 15/03/2024: "01" and "07" in force, "09" ended that day.
inline void Unidades(testsupport::TestDatabase& tdb) {
    for (const char* u : {"01", "07"})
        tdb.Insert("UMM", {{"CUMMUNTMSR", u},
                           {"LUMMUNTMSR", std::string("Unidad ") + u},
                           {"DUMMEFF", rt::Date(2000, 1, 1)},
                           {"DUMMFIN", rt::Date(3000, 1, 1)}});
    tdb.Insert("UMM", {{"CUMMUNTMSR", "09"},
                       {"LUMMUNTMSR", "Vencida"},
                       {"DUMMEFF", rt::Date(2000, 1, 1)},
                       {"DUMMFIN", rt::Date(2024, 3, 15)}});
}

}  // namespace certificaciontest
