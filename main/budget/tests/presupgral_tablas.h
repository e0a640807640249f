#pragma once
// What the tests of a budget form's sub-account and guarantee tabs share (the general
// budget's and the post-shipment budget's): the parameter rows, guarantee motives and
// means of payment the tabs read, the amounts MOTMEM.LOG has booked and a query's rows,
// read back.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "budget/BPrgn.h"
#include "core/CDataBase.h"
#include "core/UtilFnc.h"
#include "rt/date.h"
#include "testsupport/test_database.h"

namespace presupgraltest {

// A PTR row: group, option, code and description.
struct FilaPtr {
    const char* grupo;
    int opcion;
    const char* codigo;
    const char* desc = "";
};

inline void InsertaPtr(testsupport::TestDatabase& tdb, std::initializer_list<FilaPtr> filas) {
    for (const FilaPtr& f : filas)
        tdb.Insert("PTR", {{"ctpt", f.grupo},
                           {"aptr", int16_t(f.opcion)},
                           {"cptrnat", f.codigo},
                           {"lptrnat", f.desc}});
}

// PTR groups TABON, TIPCMA, TIPTAX, DEVLOC, DEVDOL, ADUCEN and the guarantee check's
// groups; motives M1, M2 and EXC in MGA and the means EF in MPA, valid from 2000 to 2100.
inline void TablasSolapas(testsupport::TestDatabase& tdb) {
    InsertaPtr(tdb, {{"TABON", 1, "S", "SI"},       {"TABON", 2, "N", "NO"},
                     {"TIPCMA", 1, "DOL", "DOLARES"}, {"TIPCMA", 2, "PES", "PESOS"},
                     {"TIPTAX", 0, "P", "PAGO"},      {"TIPTAX", 1, "G", "GARANTIA"},
                     {"DEVLOC", 1, "PES", "PESOS"},   {"DEVDOL", 1, "DOL", "DOLARES"},
                     {"ADUCEN", 0, "001"},            {"MOTGAR", 1, "M1", "VALOR EN DUDA"},
                     {"MOTGAR", 10, "EXC", "EXCEPTUADO"}, {"TIPGAR", 1, "CO"},
                     {"TIPGAR", 12, "TER"},           {"CLAGAR", 1, "C1"},
                     {"CLAGAR", 2, "C2"},             {"ETAGAR", 1, "E1"},
                     {"ETAGAR", 2, "E2"},             {"ETAGAR", 3, "E3"},
                     {"LIQMAN", 0, "LQMA"},           {"CTRLRESI", 1, "S"}});
    for (const char* m : {"M1", "M2", "EXC"})
        tdb.Insert("MGA", {{"CMGA", m},
                           {"LMGAABR", std::string("Motivo ") + m},
                           {"QMGADIA", int32_t(30)},
                           {"DMGAEFF", rt::Date(2000, 1, 1)},
                           {"DMGAFIN", rt::Date(2100, 1, 1)}});
    tdb.Insert("MPA", {{"CMPA", "EF"},
                       {"LMPAABR", "EFECTIVO"},
                       {"DMPAEFF", rt::Date(2000, 1, 1)},
                       {"DMPAFIN", rt::Date(2100, 1, 1)}});
}

// MOTMEM.LOG's rows as "CODIGO=VALOR_AFECT;" in file order.
inline std::string MotMem() {
    auto rs = budget::BPrgn::AbreMotMem();
    std::string r;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        r += UtilFnc::NzStr(rs->Value("CODIGO")) + "=" +
             UtilFnc::NzDec(rs->Value("VALOR_AFECT")).Normalized().ToString() + ";";
    rs->Close();
    return r;
}

// A record set's rows from the current one on, each as its values joined by "|" ("NULL"
// for a null value).
inline std::vector<std::string> Filas(ado::Recordset& rs) {
    std::vector<std::string> r;
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string fila;
        for (long i = 0; i < rs.Fields().Count(); ++i) {
            if (i) fila += "|";
            const rt::Variant v = rs.Fields()[i].Value();
            fila += v.IsNull() ? "NULL" : v.ToString();
        }
        r.push_back(fila);
    }
    return r;
}

// A query's rows through the program's database object.
inline std::vector<std::string> Filas(CDataBase& db, const std::string& sql) {
    ado::RecordsetPtr rs;
    db.GetRs(sql, {}, rs);
    std::vector<std::string> r = Filas(*rs);
    rs->Close();
    return r;
}

}  // namespace presupgraltest
