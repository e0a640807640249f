/*
 * Sets up a test server and database so that certificate tests start from the same known state,
 * then lets them plant rows directly and compare the tables as text. SetUp runs once the base has
 * its connection and stores the reference rows that field checks look up. Guarda writes
 * certificates straight into KETI and KIIM without going through the code under test, and Filas
 * reads both tables back, so a test can take a snapshot before an action and compare it
 * afterwards. The registration services share the base's server.
 */
#pragma once
// A broker connected to the test customs server, with the provisional certificate
// services of testsupport::RegCtc, the message texts the registration shows and the
// reference rows its fields check (units, certificate classes) at 15/03/2024.
#include <string>
#include <vector>

#include "certification/tests/textos_fixture.h"
#include "rt/date.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_regctc.h"

namespace registrotest {

inline constexpr const char* kBroker = "20123456789";
// Owns the certificates that kBroker must not be able to load, overwrite, delete or register.
inline constexpr const char* kOtroBroker = "27999999993";

class Registro : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    // The base goes first because db and tdb are used right after it. Unit "09" ends on the
    // operation date set here, so another date would change which units are accepted.
    void SetUp() override {
        servertest::Servidor::SetUp();
        db->SetOperDate("15/03/2024");
        // The text carries the number, so a box such as "2101 - Mensaje 2101" shows which check
        // refused.
        for (int n : {2002, 2101, 2135, 9145, 9147, 9148})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        certificaciontest::Unidades(tdb);
        Ptr("CLACER", 1, "A", "Clase A");
        Ptr("CLACER", 2, "B", "Clase B");
    }

    // A stored certificate: header and lines {position, unit, quantity, waste, residue}.
    void Guarda(int n, const std::string& agr, const std::string& ncm,
                const std::vector<std::vector<std::string>>& lineas) {
        tdb.Insert("KETI", {{"KIETI", n},
                            {"KCETIAGR", agr},
                            {"KCETIIMPEXP", "30500010912"},
                            {"KCETINCM", ncm},
                            {"KCETICLASE", "A"},
                            {"KCETIUNIVTA", "07"},
                            {"KQETIUNIVTA", rt::Decimal::Parse("1234.5")},
                            {"KCETIDITR", "DOC-1"},
                            {"KCETDTCN", ""}});
        // Lines are numbered from 1 in the order given, and Filas sorts by that number.
        int16_t orden = 0;
        for (const auto& l : lineas) {
            ++orden;
            tdb.Insert("KIIM",
                       {{"KIETI", n},
                        {"KNIIMORDEN", orden},
                        {"KCIIMNCM", l[0]},
                        {"KCIIMUMM", l[1]},
                        {"KQIIMUMM", rt::Decimal::Parse(l[2])},
                        {"KNIIMMERMA", l[3].empty() ? rt::Variant(rt::Null)
                                                    : rt::Variant(rt::Decimal::Parse(l[3]))},
                        {"KNIIMRESID", rt::Decimal::Parse(l[4])}});
        }
    }

    // Keeps Null apart from an empty string: a Null waste reads "NULL", while an empty KCETDTCN
    // leaves nothing between the bars.
    static std::string Texto(const rt::Variant& v) { return v.IsNull() ? "NULL" : v.ToString(); }

    // Every row of KETI and KIIM, one text each, in key order.
    std::vector<std::string> Filas() {
        std::vector<std::string> r;
        auto rs = tdb.Query(
            "SELECT KIETI, KCETIAGR, KCETIIMPEXP, KCETINCM, KCETICLASE, KCETIUNIVTA, "
            "KQETIUNIVTA, KCETIDITR, KCETDTCN FROM KETI ORDER BY KIETI");
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string fila = "KETI";
            for (int i = 0; i < 9; ++i) fila += "|" + Texto(rs->Fields()[i].Value());
            r.push_back(fila);
        }
        rs = tdb.Query(
            "SELECT KIETI, KNIIMORDEN, KCIIMNCM, KCIIMUMM, KQIIMUMM, KNIIMMERMA, KNIIMRESID "
            "FROM KIIM ORDER BY KIETI, KNIIMORDEN");
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string fila = "KIIM";
            for (int i = 0; i < 7; ++i) fila += "|" + Texto(rs->Fields()[i].Value());
            r.push_back(fila);
        }
        return r;
    }

    testsupport::RegCtc regctc{server};
};

}  // namespace registrotest
