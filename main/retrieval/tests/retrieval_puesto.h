/*
 * Builds a made-up declaration and a logged-on workstation whose server hands it out, so that
 * retrieval tests need only ask for it and look at the database. The served tables and the
 * expected keys come from the same constants, which lets tests compare stored rows with what was
 * sent. Setup connects first, then seeds messages and state classes, installs the group and
 * registers the declaration. The helpers then read the two sides of a retrieval: rows left in the
 * tables, and requests received by the server and the provider.
 */
#pragma once
// A workstation logged on by card to office 001 with the real connection client, the
// test provider, the test customs server's reprint service and the retrieval group
// installed; a served declaration of two items with rows in every block. The database is
// on the engine given (the embedded file by default).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/testing/instalaciones.h"
#include "retrieval/Install.h"
#include "server/tests/puesto.h"
#include "testsupport/customs_reimpresion.h"

namespace retrievaltest {

// Takes the fifteen characters of an identifier and appends the control letter computed from them,
// so the sample stays consistent with the catalogue's own rule.
inline std::string ConLetra(const std::string& quince) {
    return quince + Catalogo::LetraControl(quince);
}

inline const std::string kOficial = ConLetra("26001IC04000777");
inline constexpr const char* kServidor = "SRV0000000000042";  // the server's iddt

// The served declaration: header rows of every block, `items` items with sub-items.
inline testsupport::DeclaracionNrec Servida(int items = 2, const std::string& oficial = kOficial,
                                            const std::string& i = kServidor) {
    testsupport::DeclaracionNrec d;
    d.iddtext = oficial;
    d.iddt = i;
    d.fecha = "17/12/2026";
    // Each entry maps a table to its rows, and a row is a list of column and value pairs, all as
    // text. Dates are day/month/year and decimals use a point.
    auto& t = d.tablas;
    t["DDT"] = {{{"IDDTEXT", oficial},
                 {"IDDT", i},
                 {"ISTA", "IC04"},
                 {"ILIQ", i},
                 {"CDDTBUR", "001"},
                 {"CDDTETA", "OFI"},
                 {"CDDTIMPEXP", "I"},
                 {"CDDTCIRVIS", "R"},
                 {"CDDTRAMO", "07"},
                 {"MDDTASS", "1234.5"},
                 {"DDDTOFICIA", "17/12/2026"},
                 {"CDDTETAAUX", "AUX"}}};
    t["LIQ"] = {{{"ILIQ", i}, {"CLIQBUR", "001"}, {"MLIQ", "250.75"}, {"DLIQEMI", "16/12/2026"}}};
    t["TPR"] = {{{"IDDT", i}, {"LTPRTRANSP", "BARCO"}, {"MTPRCOTIZ", "3.5"}}};
    t["LCF"] = {{{"IDDT", i}, {"ILCF", "1"}, {"CLCFTAX", "010"}, {"MLCFIMPPAG", "10.5"}}};
    t["APT"] = {{{"ILIQ", i}, {"CAPTCOM", "C"}, {"NAPTCOM", "1"}, {"MAPTPAG", "5"}}};
    t["APL"] = {{{"ILIQ", i}, {"CAPLCOM", "C"}, {"DAPLCRE", "01/02/2004"}}};
    t["ARL"] = {{{"IRVI", i}, {"NART", "1"}, {"NARLREAL", "3"}}};
    t["TDB"] = {{{"ITDB", "T1"}, {"ITDBIDDTE", i}, {"NTDBARTE", "1"}, {"QTDB", "2"}}};
    t["LIT"] = {{{"ILIQ", i}, {"CLITTAX", "010"}, {"MLIT", "100.25"}}};
    // The apostrophe here, like the quotes in CCUPDESC below, makes sure that text with quotes
    // gets through to the database.
    t["TRC"] = {{{"IDDT", i}, {"CTRCTIPDOC", "80"}, {"LTRCNOMBRE", "O'Brien"}}};
    t["BUL"] = {{{"IDDT", i}, {"NBULLIG", "1"}, {"QBULDSO", "4"}, {"QBULCANCUM", "2"}}};
    t["LPP"] = {{{"IDDT", i}, {"CLPPTIPCTA", "1"}, {"MLPPIMPPAG", "7.5"}}};
    t["LGP"] = {{{"IDDT", i}, {"CLGPGAR", "G"}, {"MLGPIMPGAR", "8"}}};
    t["CIB"] = {{{"IDDT", i}, {"CCIBEXENTO", "N"}, {"CCIBINSCON", "S"}, {"CCIBNUMINS", "901"}}};
    t["DIB"] = {{{"IDDT", i}, {"CDIBJURIS", "901"}, {"QDIBCOEFIC", "0.5"}}};
    // The loop includes 0, so two items give three rows in each of these seven tables: one for the
    // declaration itself and one per item.
    for (int n = 0; n <= items; ++n) {
        const std::string nart = std::to_string(n);  // 0: the declaration's own rows
        t["CPL"].push_back({{"ICPL", i}, {"NART", nart}, {"CCPL", "C" + nart}, {"MCPL", "1.5"}});
        t["DVD"].push_back({{"IDVD", i}, {"NART", nart}, {"CDVDDOC", "D" + nart}});
        t["BNF"].push_back({{"IBNF", i}, {"NART", nart}, {"CBNFTAX", "0" + nart}, {"MBNF", "2.5"}});
        t["DBK"].push_back({{"IDBK", i}, {"NDBKARTE", nart}, {"CDBKTAX", "T" + nart}});
        t["MRK"].push_back({{"IDDT", i}, {"NART", nart}, {"KRGLID", "R" + nart}, {"VALOR", "1"}});
        t["RGD"].push_back({{"IDDT", i}, {"NART", nart}, {"KRGLID", "R" + nart}});
        t["LMSG"].push_back({{"IDDT", i}, {"NART", nart}, {"CLMSGTPL", "M" + nart}});
        // Number 0 is not an item, so the tables below get rows from 1 on. With `items` at 0 they
        // are not created at all.
        if (n == 0) continue;
        t["ART"].push_back({{"NART", nart},
                            {"NARTEXT", nart},
                            {"IDDT", i},
                            {"CARTTYP", "A"},
                            {"MARTFOB", "100." + nart},
                            {"NARTCUPO", "CUP" + nart},
                            {"CCUPDESC", "Cupo '" + nart + "'"},
                            {"NARTOCUPO", ""}});
        t["LQA"].push_back({{"ILIQ", i}, {"NART", nart}, {"CLQATAX", "010"}, {"MLQA", "9.5"}});
        t["SRG"].push_back({{"ISRG", i}, {"NART", nart}, {"CSRG", "S"}});
        t["DCN"].push_back({{"IDCN", i}, {"NDCNART", nart}, {"IDCNAPU", "X"}, {"QDCNAPU", "1"}});
        t["MMC"].push_back({{"IDDT", i}, {"NART", nart}, {"MARCA", "M"}, {"VALOR", "1"}});
        t["ICT"].push_back({{"IDDT", i}, {"NART", nart}, {"ISBT", "1"}, {"CCTG", "G"}});
        t["AFI"].push_back({{"IDDT", i}, {"NART", nart}, {"CAFIPARA", "P"}, {"QAFICANC", "1"}});
        t["RTL"].push_back({{"IDDT", i}, {"NART", nart}, {"ISBT", "1"}, {"CRTLROT", "R"}});
        t["DSN"].push_back({{"IDDT", i}, {"NART", nart}, {"ISBT", "1"}, {"NDSNBLQ", "1"}});
        // Two sub-items per item, numbered 0 and 1, so the default declaration has four SBT rows.
        t["SBT"].push_back({{"IDDT", i}, {"NART", nart}, {"ISBT", "0"}, {"MSBTFOB", "50"}});
        t["SBT"].push_back({{"IDDT", i}, {"NART", nart}, {"ISBT", "1"}, {"MSBTFOB", "25.5"}});
    }
    return d;
}

// Every table a retrieval writes.
inline const std::vector<const char*>& TablasRecuperadas() {
    // Includes tables that the sample leaves empty, such as SVL and CID, so a stray row there is
    // noticed too. A table newly written by the retrieval must be added here, or rows left behind
    // in it would go uncounted.
    static const std::vector<const char*> t = {
        "DDT", "LIQ", "TPR", "LCF", "APT", "APL", "ARL", "TDB", "LIT",  "TRC", "BUL", "LPP", "LGP",
        "CPL", "DVD", "BNF", "DIB", "CIB", "DBK", "MRK", "RGD", "LMSG", "ART", "DCP", "LQA", "SRG",
        "SVL", "DSC", "DCN", "MMC", "CCM", "DCM", "ICT", "AFI", "CID",  "RTL", "DSN", "SBT"};
    return t;
}

class Puesto : public servertest::Puesto {
  protected:
    using servertest::Puesto::Puesto;
    void SetUp() override {
        servertest::Puesto::SetUp();
        Conecta();
        // A fatal assertion inside Conecta leaves only that function, so it is checked here before
        // going on without a connection.
        if (HasFatalFailure()) return;
        provider.Answer("ROFC!", "OK");
        // Gives each number a predictable text, such as "Mensaje 405" for 405, which the tests
        // compare with the boxes shown.
        for (int n : {17, 402, 405, 7031, 9106})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        // Ties the state codes to classes 1, 2 and 3, on which a reprint decides whether a local
        // copy may be replaced.
        Ptr("ETADDT", 1, "PRE");
        Ptr("ETADDT", 2, "OFI");
        Ptr("ETADDT", 3, "ANU");
        retrieval::Install();
        nrec.Agrega(Servida());
        // Comes last so that boxes raised during logon and setup do not count in a test.
        host.ClearRecord();
    }
    void TearDown() override {
        // Goes before the base teardown, the reverse of the order in SetUp.
        instalados.Quita();
        servertest::Puesto::TearDown();
    }
    // Rows of the declaration in every table the retrieval writes.
    long FilasDeclaracion() {
        long n = 0;
        for (const char* t : TablasRecuperadas()) n += tdb.Count(t);
        return n;
    }
    // The tables that hold rows, "" when none does.
    std::string ConFilas() {
        // Every name is followed by a space, for example "DDT ART ".
        std::string r;
        for (const char* t : TablasRecuperadas())
            if (tdb.Count(t)) r += std::string(t) + " ";
        return r;
    }
    // Gives the table named in the first cell of each request, in order of arrival, or "" for a
    // request without rows.
    std::vector<std::string> SdNrec() {
        std::vector<std::string> r;
        for (const auto& p : nrec.Pedidos()) r.push_back(p.empty() ? "" : p[0][0]);
        return r;
    }
    long Rofc() {
        long n = 0;
        // rfind with position 0 matches only at the start of the text, and the comparison adds 1
        // or 0.
        for (const std::string& r : provider.Requests()) n += r.rfind("ROFC!", 0) == 0;
        return n;
    }

    // Attaches to the base's server, which is constructed before this member and destroyed after
    // it.
    testsupport::Reimpresiones nrec{server};
    coretest::Instalaciones instalados;
};

}  // namespace retrievaltest
