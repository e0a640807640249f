#pragma once
// What the tests of a budget form's sub-account and guarantee tabs share (the general
// budget's and the post-shipment budget's): the parameter rows, guarantee motives and
// means of payment the tabs read, the amounts MOTMEM.LOG has booked and a query's rows,
// read back.
#include <cstdint>
#include <string>
#include <vector>

#include "budget/BPrgn.h"
#include "core/CDataBase.h"
#include "core/UtilFnc.h"
#include "rt/date.h"
#include "testsupport/test_database.h"

namespace presupgraltest {

// PTR groups TABON, TIPCMA, TIPTAX, DEVLOC, DEVDOL, ADUCEN and the guarantee check's
// groups; motives M1, M2 and EXC in MGA and the means EF in MPA, valid from 2000 to 2100.
inline void TablasSolapas(testsupport::TestDatabase& tdb) {
    struct Fila {
        const char* grupo;
        int opcion;
        const char* codigo;
        const char* desc;
    };
    for (const Fila& f : {Fila{"TABON", 1, "S", "SI"},       Fila{"TABON", 2, "N", "NO"},
                          Fila{"TIPCMA", 1, "DOL", "DOLARES"}, Fila{"TIPCMA", 2, "PES", "PESOS"},
                          Fila{"TIPTAX", 0, "P", "PAGO"},      Fila{"TIPTAX", 1, "G", "GARANTIA"},
                          Fila{"DEVLOC", 1, "PES", "PESOS"},   Fila{"DEVDOL", 1, "DOL", "DOLARES"},
                          Fila{"ADUCEN", 0, "001", ""},        Fila{"MOTGAR", 1, "M1", "VALOR EN DUDA"},
                          Fila{"MOTGAR", 10, "EXC", "EXCEPTUADO"}, Fila{"TIPGAR", 1, "CO", ""},
                          Fila{"TIPGAR", 12, "TER", ""},       Fila{"CLAGAR", 1, "C1", ""},
                          Fila{"CLAGAR", 2, "C2", ""},         Fila{"ETAGAR", 1, "E1", ""},
                          Fila{"ETAGAR", 2, "E2", ""},         Fila{"ETAGAR", 3, "E3", ""},
                          Fila{"LIQMAN", 0, "LQMA", ""},       Fila{"CTRLRESI", 1, "S", ""}})
        tdb.Insert("PTR", {{"ctpt", f.grupo},
                           {"aptr", int16_t(f.opcion)},
                           {"cptrnat", f.codigo},
                           {"lptrnat", f.desc}});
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

// A query's rows, each as its values joined by "|" ("NULL" for a null value).
inline std::vector<std::string> Filas(CDataBase& db, const std::string& sql) {
    std::vector<std::string> r;
    ado::RecordsetPtr rs;
    db.GetRs(sql, {}, rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        std::string fila;
        for (long i = 0; i < rs->Fields().Count(); ++i) {
            if (i) fila += "|";
            const rt::Variant v = rs->Fields()[i].Value();
            fila += v.IsNull() ? "NULL" : v.ToString();
        }
        r.push_back(fila);
    }
    rs->Close();
    return r;
}

}  // namespace presupgraltest
