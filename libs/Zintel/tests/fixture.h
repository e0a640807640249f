#pragma once
// A small declaration in a fresh database (on either engine) and a Convert object set up to write
// it.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "convert_impl.h"
#include "rt/date.h"
#include "rt/decimal.h"
#include "rt/error.h"
#include "testsupport/test_database.h"

namespace zintel::test {

inline constexpr const char* kIddt = "0000000000000042";
inline constexpr const char* kIddtExt = "24001IC04000123A";
inline constexpr const char* kOficial = "24001IC04000999Z";

inline rt::Variant Dec(double v) {
    return rt::Variant(rt::Decimal::FromDouble(v));
}

// The code rows the channel decision reads: procedure "PR2" is option 2 of PROCDDT,
// import/export "I" has option 2 (channel) and "E" option 1 (no channel).
inline void Codigos(testsupport::TestDatabase& db) {
    db.Insert("PTR", {{"ctpt", "PROCDDT"}, {"aptr", int32_t{2}}, {"cptrnat", "PR2"}});
    db.Insert("PTR", {{"ctpt", "IMPEXP"}, {"aptr", int32_t{2}}, {"cptrnat", "I"}});
    db.Insert("PTR", {{"ctpt", "IMPEXP"}, {"aptr", int32_t{1}}, {"cptrnat", "E"}});
}

// The declaration: its cover with a TPR row, one third party, a package line, a cover
// complementary datum and liquidation line, and one item with a subitem.
inline void Declaracion(testsupport::TestDatabase& db) {
    Codigos(db);
    db.Insert("DDT", {{"IDDT", kIddt},
                      {"IDDTEXT", kIddtExt},
                      {"ISTA", "IC04"},
                      {"CDDTBUR", "001"},
                      {"CDDTAGR", "20123456789"},
                      {"CDDTETA", "OFIC"},
                      {"CDDTIMPEXP", "I"},
                      {"CDDTCIRVIS", "R"},
                      {"CDDTRAMO", "3"},
                      {"LDDTNOMIOE", "O'Brien & Hijos"},
                      {"QDDTPDSBRT", Dec(1500.5)},
                      {"QDDTBULTOS", int32_t{3}},
                      {"MDDTFOB", Dec(0)},
                      {"DDDTOFICIA", rt::Date(2024, 3, 15)},
                      {"IEXT", "REF-1"}});
    db.Insert("TPR", {{"IDDT", kIddt}, {"MTPRCOTIZ", Dec(1)}});
    db.Insert("TRC", {{"IDDT", kIddt},
                      {"CTRCTIPDOC", "80"},
                      {"CTRCNUMDOC", "30111111118"},
                      {"LTRCNOMBRE", "Transportes <Sur>"}});
    db.Insert("CPL", {{"ICPL", kIddt}, {"NART", "0000"}, {"CCPL", "ZZ01"}, {"MCPL", "A"}});
    db.Insert("CPL", {{"ICPL", kIddt}, {"NART", "0001"}, {"CCPL", "AA02"}, {"MCPL", "B"}});
    db.Insert("BUL", {{"IDDT", kIddt},
                      {"NBULLIG", "1"},
                      {"CBULNATEMB", "01"},
                      {"QBULUMMBRT", Dec(12.5)},
                      {"QBULDSP", Dec(7.8)}});
    db.Insert("LIT", {{"ILIQ", kIddt}, {"CLITTAX", "010"}, {"MLIT", Dec(1234.5)}});
    db.Insert("LIQ", {{"ILIQ", kIddt}, {"MLIQ", Dec(1234.5)}});
    db.Insert("ART", {{"IDDT", kIddt},
                      {"NART", "0001"},
                      {"NARTEXT", "0001"},
                      {"IESPNCE", "8471.30.12.000M"},
                      {"QARTKGRNET", Dec(0)},
                      {"MARTFOB", Dec(1234.5)},
                      {"MARTCOEFIC", Dec(0.15)}});
    db.Insert("SBT", {{"IDDT", kIddt}, {"NART", "0001"}, {"ISBT", "0001"}, {"MSBTFOB", Dec(10)}});
    db.Insert(
        "ICT",
        {{"IDDT", kIddt}, {"NART", "0001"}, {"ISBT", "0001"}, {"CCTG", "MARCA"}, {"CICT", "1,5"}});
    db.Insert("DSN", {{"IDDT", kIddt},
                      {"NART", "0001"},
                      {"ISBT", "0000"},
                      {"NDSNBLQ", "1"},
                      {"CDSNDSC", "Equipos"}});
}

// A Convert with every property set for the fixture's declaration in db, writing into dir.
inline std::shared_ptr<Convert> Preparado(const testsupport::TestDatabase& db,
                                          const std::filesystem::path& dir) {
    auto c = std::make_shared<Convert>();
    c->SetConnectionString(db.ConnText());
    c->SetPathSalida(dir.string());
    c->SetDespacho(kIddtExt);
    c->SetOpcion(0);
    c->SetIddtDef(kOficial);
    c->SetFechaOper("15/03/2024");
    c->SetCanal("V");
    return c;
}

inline std::string Leer(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace zintel::test
