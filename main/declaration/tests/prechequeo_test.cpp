// The checks before a general budget, as scenarios over one declaration.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "core/Globales.h"
#include "core/testing/core_db.h"
#include "declaration/BCompartido.h"
#include "declaration/testing/declaracion_db.h"
#include "rt/date.h"
#include "rt/decimal.h"

namespace {

// Key of the one declaration under test. The rows that the fixture and the cases insert for it
// must carry this same text, and its type, IC04, is the one given to the cover rule and to STA.
const char* const kIdPrechequeo = "24001IC04000001@";
using decltest::kDesde;
using decltest::kHasta;

// Amounts are parsed from text so that a value such as 100.05 is stored exactly, with no binary
// rounding that could upset the comparisons at the limits.
rt::Variant DPrechequeo(const char* s) {
    return rt::Variant(rt::Decimal::Parse(s));
}

// Text expected for a message number, for instance M(492) is "492 - Mensaje 492". It matches the
// texts that SetUp stores with Err, so a number used here must also be in that list.
std::string M(int n) {
    return std::to_string(n) + " - Mensaje " + std::to_string(n);
}

class PrechequeoBase;

// One scenario: a change to the valid declaration and what VerifOkPrgn must then give back.
struct Caso {
    const char* nombre;
    // Runs after SetUp and before the checks, and changes only what the scenario is about.
    std::function<void(PrechequeoBase&)> prepara;
    bool resultado;
    // Whether the tariff call stays on. It is separate from the result: checks can pass with the
    // call off, and the failing cases in the table leave it on.
    bool vedidoz;
    // The whole text, with its line breaks. Empty means that no finding was reported.
    std::string mensaje;
    // Cases that leave this out use the stored declaration; another id serves to look for one that
    // does not exist.
    const char* iddt = kIdPrechequeo;
};

// GoogleTest finds this by the type of its argument and prints the scenario's name instead of the
// raw bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nombre;
}

class PrechequeoBase : public decltest::DeclaracionDb {
  public:
    using decltest::DeclaracionDb::DeclaracionDb;
    // T and P are public because the scenarios are plain lambdas outside the class and cannot
    // reach the protected members they wrap.
    testsupport::TestDatabase& T() { return tdb; }
    void P(const char* grupo, int opcion, const char* codigo) { Ptr(grupo, opcion, codigo); }

  protected:
    // Stores a declaration that passes every check, so that a scenario's finding comes from its
    // own change alone. A change to these values can move the result of many cases at once.
    void SetUp() override {
        DeclaracionDb::SetUp();
        Globales::gIddt = kIdPrechequeo;
        // Each number that the expected texts use needs its message here.
        for (int n : {1103, 492, 1102, 9032, 9033, 1100, 9034, 9037, 1104, 1108, 1114, 1101, 1115,
                      166, 6005, 9151})
            Err(n, "Mensaje " + std::to_string(n));
        // B3 is option 3 of its group, but the cover rule below starts with B1, so the weight
        // check applies until a scenario switches to B3.
        Ptr("OFP", 3, "B3");
        Ptr("VENVEN", 1, "VV");
        Ptr("ESN", 3, "E3");
        tdb.Insert("GEN",
                   {{"ISTA", "IC04"}, {"DGENEFF", kDesde}, {"DGENFIN", kHasta}, {"IBUL", "B1"}});
        // With these three indicators at N the entry, gross-income and certificate rules stay out
        // of the way; scenarios turn them on one by one.
        Sta("IC04", {{"CSTAENT", "N"}, {"CSTAINGBT", "N"}, {"CSTARCTC", "N"}});
        tdb.Insert("VEN",
                   {{"CVEN", "VEN1"}, {"CVENINT", "VV"}, {"DVENEFF", kDesde}, {"DVENFIN", kHasta}});
        // Declared totals that the two items must match: freight 5 + 5 = 10 and insurance 0.5 +
        // 0.5 = 1. The gross weight of 50 covers the net 20 + 20 = 40. CDDTDWB starts with a value
        // so that a test can see whether it was cleared.
        tdb.Insert("DDT", {{"IDDT", kIdPrechequeo},
                           {"IDDTEXT", kIdPrechequeo},
                           {"ISTA", "IC04"},
                           {"CDDTSTUSGG", "V"},
                           {"CDDTSTUBUL", "V"},
                           {"MDDTFOB", DPrechequeo("100.05")},
                           {"MDDTFLE", DPrechequeo("10")},
                           {"MDDTASS", DPrechequeo("1")},
                           {"QDDTPDSBRT", DPrechequeo("50")},
                           {"CDDTDWB", "OLD"}});
        Item("0001", "50", "5", "0.5", "20");
        Item("0002", "50.09", "5", "0.5", "20");  // 100,09 against 100,05: both 100,0
    }

  public:
    // Stores an item already marked as valid, with both of its numbers equal. The two defaults
    // give an ordinary item that belongs to no final product; a component passes the number of its
    // product in prdfin.
    void Item(const char* n, const char* fob, const char* fle, const char* ass, const char* neto,
              const char* tipo = "N", const char* prdfin = "") {
        tdb.Insert("ART", {{"IDDT", kIdPrechequeo},
                           {"NART", n},
                           {"NARTEXT", n},
                           {"CARTTYP", tipo},
                           {"NARTPRDFIN", prdfin},
                           {"CARTSTUDEV", "V"},
                           {"CARTETA", "V"},
                           {"MARTFOB", DPrechequeo(fob)},
                           {"MARTFLE", DPrechequeo(fle)},
                           {"MARTASS", DPrechequeo(ass)},
                           {"QARTKGRNET", DPrechequeo(neto)}});
    }
    // Gives an item an advantage and sets its dollar value. The update selects by item number
    // alone, which is enough while the table holds a single declaration, and the item must already
    // exist or nothing is updated.
    void Ventaja(const char* nart, const char* dolares, const char* csrg = "VEN1") {
        tdb.Insert("SRG", {{"ISRG", kIdPrechequeo}, {"NART", nart}, {"CSRG", csrg}});
        tdb.Exec("UPDATE ART SET MARTFOBDOL = ? WHERE NART = ?",
                 {DPrechequeo(dolares), rt::Variant(nart)});
    }
    // Takes the text after SET and applies it to the whole table, which holds one row here.
    void Ddt(const char* set) { tdb.Exec(std::string("UPDATE DDT SET ") + set); }
};

class Prechequeo : public testsupport::OnEngineWith<PrechequeoBase, Caso> {};
class PrechequeoErrores : public testsupport::OnEngine<PrechequeoBase> {};

TEST_P(Prechequeo, Scenario) {
    const Caso& c = std::get<1>(GetParam());
    c.prepara(*this);
    bool vedidoz = false;
    // Both outputs start with values that the clean case must overwrite: the text has to become
    // empty and vedidoz has to become true.
    std::string mensaje = "previo";
    EXPECT_EQ(BCompartido::VerifOkPrgn(c.iddt, vedidoz, mensaje), c.resultado);
    EXPECT_EQ(vedidoz, c.vedidoz);
    EXPECT_EQ(mensaje, c.mensaje);
    // The drawback recording runs only while the tariff call is on after the checks.
    const bool grabo =
        tdb.Scalar("SELECT CDDTDWB FROM DDT WHERE IDDT = ?", {kIdPrechequeo}).IsNull();
    // A null column means that the recording ran. Findings 9151 and 6005 turn the call off, yet
    // the column is null by then; any other finding that turns it off leaves the old value in
    // place.
    EXPECT_EQ(grabo, c.resultado && (c.vedidoz || c.mensaje == M(9151) || c.mensaje == M(6005)));
}

TEST_P(PrechequeoErrores, ErrorsCarryBothRoutinesInTheirSource) {
    // Without this table the item checks fail, which gives an error raised in the inner routine
    // and passed on by the outer one. The source text must name the inner routine first.
    tdb.Exec("DROP TABLE SRG");
    bool vedidoz;
    std::string mensaje;
    const std::string fuente =
        coretest::SourceOf([&] { BCompartido::VerifOkPrgn(kIdPrechequeo, vedidoz, mensaje); });
    EXPECT_TRUE(coretest::EndsWith(fuente, " - BCompartido.ValItemsSec - BCompartido.VerifOkPrgn"))
        << fuente;
}

// Here the items add up to 50 + 50.15 = 100.15 against 100.05. With one decimal kept that is 100,1
// against 100,0, so they disagree. All three pairs are listed even though only the FOB differs.
const std::string k1104 = M(1104) +
                          "\r\nInfomación General(FOB) = 100,05\r\nItems(FOB) = 100,15"
                          "\r\nInfomación General(FLETE) = 10\r\nItems(FLETE) = 10"
                          "\r\nInfomación General(SEGURO) = 1\r\nItems(SEGURO) = 1";
// Ends in a line break, so a later finding is appended right after it with no separator of its
// own.
const std::string k1108 =
    M(1108) + "\r\nInfomación Peso Total = 30\r\nLa suma del Peso de los Items = 40\r\n";
// Uses the two texts above, which must stay defined before it because objects in a file are built
// in order. Names must remain distinct once their punctuation is replaced, since they become test
// names.
const Caso kCasos[] = {
    {"everything in order", [](PrechequeoBase&) {}, true, true, ""},
    {"no declaration", [](PrechequeoBase&) {}, false, true, M(1103), "24001IC04999999@"},
    {"no cover rule", [](PrechequeoBase& t) { t.T().Exec("DELETE FROM GEN"); }, false, true,
     M(492)},
    {"cover not valid", [](PrechequeoBase& t) { t.Ddt("CDDTSTUSGG = 'I'"); }, false, true, M(1102)},
    {"no items", [](PrechequeoBase& t) { t.T().Exec("DELETE FROM ART"); }, false, true, M(9032)},
    {"a gap in the numbers", [](PrechequeoBase& t) { t.Item("0004", "0", "0", "0", "0"); }, false,
     true, M(9033)},
    {"first number free",
     [](PrechequeoBase& t) {
         // Only the external numbers change, to 7 and 8. They pass because they follow each other;
         // the series need not start at 1.
         t.T().Exec("UPDATE ART SET NARTEXT = CASE NART WHEN '0001' THEN '0007' ELSE '0008' END");
     },
     true, true, ""},
    {"an item not valid",
     [](PrechequeoBase& t) { t.T().Exec("UPDATE ART SET CARTETA = 'I' WHERE NART = '0002'"); },
     false, true, M(1100)},
    {"a final product without components",
     [](PrechequeoBase& t) { t.Item("0003", "999", "0", "0", "999", "G"); }, false, true, M(9034)},
    {"a final product with a component is left out of the totals",
     [](PrechequeoBase& t) {
         // The product's FOB and weight of 999 would break both totals if they counted. The
         // component adds zero, so a pass shows that the product was left out.
         t.Item("0003", "999", "0", "0", "999", "G");
         t.Item("0004", "0", "0", "0", "0", "D", "0003");
     },
     true, true, ""},
    {"no advantage in force", [](PrechequeoBase& t) { t.T().Exec("DELETE FROM VEN"); }, false, true,
     M(9037)},
    {"amounts disagree",
     [](PrechequeoBase& t) { t.T().Exec("UPDATE ART SET MARTFOB = 50.15 WHERE NART = '0002'"); },
     true, false, k1104},
    {"amounts disagree: no weight check",
     [](PrechequeoBase& t) {
         // The weight of 30 is below the net 40 and would give its own finding, but the expected
         // text holds only the amounts.
         t.T().Exec("UPDATE ART SET MARTFOB = 50.15 WHERE NART = '0002'");
         t.Ddt("QDDTPDSBRT = 30");
     },
     true, false, k1104},
    {"weight exceeded: the tariff call stays on",
     [](PrechequeoBase& t) { t.Ddt("QDDTPDSBRT = 30"); }, true, true, k1108},
    {"weight equal to the net weight", [](PrechequeoBase& t) { t.Ddt("QDDTPDSBRT = 40"); }, true,
     true, ""},
    {"weight of an entry type",
     [](PrechequeoBase& t) {
         t.Ddt("QDDTPDSBRT = 30");
         // The same weight of 30 is accepted once the type is an entry.
         t.T().Exec("UPDATE STA SET CSTAENT = 'S'");
     },
     true, true, ""},
    {"weight with packages indicator option 3",
     [](PrechequeoBase& t) {
         t.Ddt("QDDTPDSBRT = 30");
         // B3 is the code stored as option 3 in SetUp, and it turns the weight check off.
         t.T().Exec("UPDATE GEN SET IBUL = 'B3'");
     },
     true, true, ""},
    {"advantage of exactly 100",
     [](PrechequeoBase& t) {
         // 60 + 40 = 100 sits on the limit and passes; the next scenario adds one cent and does
         // not.
         t.Ventaja("0001", "60");
         t.Ventaja("0002", "40");
     },
     true, true, ""},
    {"advantage above 100",
     [](PrechequeoBase& t) {
         t.Ventaja("0001", "60");
         t.Ventaja("0002", "40.01");
     },
     true, false, M(1114)},
    {"another advantage does not count",
     [](PrechequeoBase& t) {
         t.Ventaja("0001", "60");
         // OTRA has no row in VEN, so its 400 is ignored and only the 60 counts.
         t.Ventaja("0002", "400", "OTRA");
     },
     true, true, ""},
    {"weight then advantage: the tariff call goes off",
     [](PrechequeoBase& t) {
         // Two findings in one run: the weight one leaves the call on, the advantage of 101 turns
         // it off, and their texts are joined in that order.
         t.Ddt("QDDTPDSBRT = 30");
         t.Ventaja("0001", "101");
     },
     true, false, k1108 + M(1114)},
    {"packages not valid replace the item finding",
     [](PrechequeoBase& t) { t.Ddt("CDDTSTUBUL = 'I', QDDTPDSBRT = 30"); }, true, false,
     M(1101) + "\r\n"},
    {"gross income required and not valid",
     [](PrechequeoBase& t) { t.T().Exec("UPDATE STA SET CSTAINGBT = 'S'"); }, true, false,
     M(1115) + "\r\n"},
    {"gross income required and valid",
     [](PrechequeoBase& t) {
         // The row in CIB with status V is what separates this case from the one before it, which
         // gets 1115.
         t.T().Exec("UPDATE STA SET CSTAINGBT = 'S'");
         t.T().Insert("CIB", {{"IDDT", kIdPrechequeo}, {"CCIBSTUIB", "V"}});
     },
     true, true, ""},
    {"certificates required and none",
     [](PrechequeoBase& t) { t.T().Exec("UPDATE STA SET CSTARCTC = 'S'"); }, true, false,
     M(166) + "\r\n"},
    {"drawback cannot be recorded",
     [](PrechequeoBase& t) { t.T().Exec("UPDATE STA SET CSTADBK = 'E3'"); }, true, false, M(9151)},
    {"every item without cancellation, type not allowed",
     [](PrechequeoBase& t) {
         // Puts the type in the STAEXC group. The finding then needs a NOCANCDIT row for each item
         // and a type that is absent from CTRLNOCAN.
         t.P("STAEXC", 1, "IC04");
         t.T().Insert("SRG", {{"ISRG", kIdPrechequeo}, {"NART", "0001"}, {"CSRG", "NOCANCDIT"}});
         t.T().Insert("SRG", {{"ISRG", kIdPrechequeo}, {"NART", "0002"}, {"CSRG", "NOCANCDIT"}});
     },
     true, false, M(6005)},
    {"every item without cancellation, type allowed",
     [](PrechequeoBase& t) {
         t.P("STAEXC", 1, "IC04");
         // The only difference from the case before, and enough to remove the finding.
         t.P("CTRLNOCAN", 1, "IC04");
         t.T().Insert("SRG", {{"ISRG", kIdPrechequeo}, {"NART", "0001"}, {"CSRG", "NOCANCDIT"}});
         t.T().Insert("SRG", {{"ISRG", kIdPrechequeo}, {"NART", "0002"}, {"CSRG", "NOCANCDIT"}});
     },
     true, true, ""},
    {"not every item without cancellation",
     [](PrechequeoBase& t) {
         t.P("STAEXC", 1, "IC04");
         // Item 0002 has no such row, so the finding does not arise.
         t.T().Insert("SRG", {{"ISRG", kIdPrechequeo}, {"NART", "0001"}, {"CSRG", "NOCANCDIT"}});
     },
     true, true, ""},
};

TEKAL_ON_BOTH_ENGINES_WITH(
    Prechequeo,
    [](const auto& i) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "no items"
        // becomes no_items.
        std::string n;
        for (char ch : std::string(std::get<1>(i.param).nombre))
            n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    },
    ::testing::ValuesIn(kCasos));
TEKAL_ON_BOTH_ENGINES(PrechequeoErrores);

}  // namespace
