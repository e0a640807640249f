// The liquidation list and its stored lines: LIT written from the sorted list (equal keys
// summed, "NULO" and the zero date), BNF benefit rows, LIT loaded back; the declaration's
// concepts aggregated into lines with "900" shared out, and the guarantee-motive file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "budget/BPresGralDb.h"
#include "budget/BPrgn.h"
#include "budget/CLitMen.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/testing/core_db.h"
#include "rt/text.h"
#include "rt/date.h"
#include "rt/decimal.h"
#include "rt/format.h"
#include "testsupport/scripted_host.h"

namespace {

using budget::CLitMen;
using rt::Decimal;

constexpr const char* kIddt = "26001IC04000001K";

// Amounts are given as text so that fractions such as 10.004 or 1.005 are exact decimals and reach
// the list with no binary rounding of their own.
Decimal D(const char* s) {
    return Decimal::Parse(s);
}

// The default date means "no due date": ToArchivoLit stores it as NULL in DLITVEN, and Lineas
// below prints it as "-".
rt::Variant SinFecha() {
    return rt::Variant(rt::Date());
}

class LitMenTestBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // The base SetUp comes first because it provides db. The operation date set here is the day
    // from which CargaLqaLit counts the guarantee terms: 15/03/2026 plus the 30 days of motive M1
    // gives 14/04/2026.
    void SetUp() override {
        coretest::CoreDb::SetUp();
        db->SetOperDate("15/03/2026");
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
    }
    // The LIT lines of the declaration, "tax|kind|motive|mlit|mlitsal|mlitboc|due".
    std::vector<std::string> Lit() {
        std::vector<std::string> r;
        // The ORDER BY keeps the expected lists independent of where the server holds the rows:
        // motive M1 is read before M2, and kind G before P.
        auto rs = tdb.Query(
            "SELECT CLITTAX, CLITTYP, CLITMOT, MLIT, MLITSAL, MLITBOC, DLITVEN FROM LIT "
            "WHERE ILIQ = ? ORDER BY CLITTAX, CLITTYP, CLITMOT",
            {rt::Variant(kIddt)});
        while (!rs->Eof()) {
            std::string fila;
            // A NULL is printed as "<null>" so that it cannot pass for an empty text. An expected
            // "10|P||15" therefore says that the motive was stored empty, not NULL.
            for (const char* c : {"CLITTAX", "CLITTYP", "CLITMOT"})
                fila += rs->Value(c).IsNull() ? "<null>|" : rs->Value(c).ToString() + "|";
            // Normalized drops the trailing zeros, so 15.00 and 15 compare equal whatever the
            // scale of the column.
            for (const char* c : {"MLIT", "MLITSAL", "MLITBOC"})
                fila += rs->Value(c).ToDecimal().Normalized().ToString() + "|";
            fila += rs->Value("DLITVEN").IsNull()
                        ? "NULL"
                        : rt::Format(rs->Value("DLITVEN").ToDate(), "dd/mm/yyyy");
            r.push_back(fila);
            rs->MoveNext();
        }
        return r;
    }
    // Records the message boxes that the code under test opens, such as the refusal of concept
    // 900. Being a member, it exists before SetUp runs.
    testsupport::ScriptedHost host;
};

// The fixture proper stays in LitMenTestBase, so that CargaLqaLitTestBase can extend it and be
// wrapped by OnEngine in its turn.
class LitMenTest : public testsupport::OnEngine<LitMenTestBase> {};

// HayLiquidacion is true while the list is empty and turns false with the first concept, so
// callers must read it as "nothing here".
TEST_P(LitMenTest, ANewListIsEmptyAndOneConceptFillsIt) {
    CLitMen l;
    EXPECT_TRUE(l.HayLiquidacion());
    EXPECT_TRUE(l.FinLiquidacion());
    l.AddConc("10", "P", D("1"), D("1"), D("0"), SinFecha(), "");
    EXPECT_FALSE(l.HayLiquidacion());
    // GetCodigo reads the row under the cursor, so the cursor is first put on the first row.
    l.PrimerConcepto();
    EXPECT_FALSE(l.FinLiquidacion());
    EXPECT_EQ(l.GetCodigo(), "10 ");  // fixed width 3
    // The miss is asked first: it must not keep the next search from finding "10". The
    // two-character argument matches the code held as "10 ".
    EXPECT_FALSE(l.HayConcepto("99"));
    EXPECT_TRUE(l.HayConcepto("10"));
}

// The second call has the same tax code but another kind, motive and balance. It adds to the
// existing row: 1.5 + 2 = 3.5, 1.5 + 3 = 4.5 and 0.5 + 1 = 1.5.
TEST_P(LitMenTest, AddVerifConcAccumulatesByTaxCodeOnly) {
    CLitMen l;
    l.AddVerifConc("10", "P", D("1.5"), D("1.5"), D("0.5"), SinFecha(), "");
    l.AddVerifConc("10", "G", D("2"), D("3"), D("1"), SinFecha(), "M1");
    ASSERT_EQ(l.Filas().size(), 1u);
    // Kind and motive stay those of the first call. Its empty motive is held as an absent value,
    // and the "M1" of the second call does not fill it in.
    const auto& f = l.Filas()[0];
    EXPECT_EQ(*f.clittyp, "P");
    EXPECT_FALSE(f.clitmot.has_value());
    EXPECT_EQ(*f.mlit, D("3.5"));
    EXPECT_EQ(*f.mlitsal, D("4.5"));
    EXPECT_EQ(*f.mlitboc, D("1.5"));
}

TEST_P(LitMenTest, ToArchivoLitWritesTheSortedLinesSummingEqualKeys) {
    struct Caso {
        const char* nombre;
        std::vector<std::vector<std::string>> filas;  // tax, kind, amount, motive, due date
        std::vector<std::string> lit;
    };
    // Amounts are stored with two decimals, a half going up: 1.005 becomes 1.01, where rounding to
    // even would give 1.00. The key is tax, kind and motive together, so tax 30 gives three lines.
    // Tax 40 has a blank kind, which marks a benefit, and leaves no line in LIT.
    const std::vector<Caso> casos = {
        {"10.004 and 5 under one key: insert 10, then +5",
         {{"10", "P", "10.004", "", ""}, {"10", "P", "5", "", ""}},
         {"10|P||15|15|15|NULL"}},
        {"NULO is written as the empty motive",
         {{"20", "G", "1.005", "NULO", "20/03/2026"}},
         {"20|G||1.01|1.01|1.01|20/03/2026"}},
        {"kind or motive apart: separate lines; a benefit is skipped",
         {{"30", "G", "2", "M2", ""},
          {"30", "P", "1", "", ""},
          {"30", "G", "3", "M1", ""},
          {"40", " ", "9", "", ""}},
         {"30|G|M1|3|3|3|NULL", "30|G|M2|2|2|2|NULL", "30|P||1|1|1|NULL"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one declaration number and Lit() reads whatever is stored under it, so
        // lines of an earlier case would show up in the next.
        tdb.Exec("DELETE FROM LIT");
        CLitMen l;
        for (const auto& f : c.filas) {
            const rt::Variant vence =
                f[4].empty() ? SinFecha() : rt::Variant(rt::Date::Parse(f[4]));
            // One amount serves as amount, balance and BOCREX amount, so the three figures of an
            // expected line must agree.
            l.AddConc(f[0], f[1], D(f[2].c_str()), D(f[2].c_str()), D(f[2].c_str()), vence, f[3]);
        }
        l.ToArchivoLit(kIddt);
        EXPECT_EQ(Lit(), c.lit);
        // Writing leaves the cursor past the last row. Whoever wants to walk the list again has to
        // call PrimerConcepto first.
        EXPECT_TRUE(l.FinLiquidacion());
    }
}

// One list holds a benefit (kind empty) and a pay concept. Both writers run over it in turn: the
// benefit goes to BNF, the concept to LIT, and the first walk must leave the rows in place for the
// second.
TEST_P(LitMenTest, BenefitsGoToBnfAndLitLoadsBackByKind) {
    CLitMen l;
    l.AddConc("50", "", D("7.25"), D("0"), D("0"), SinFecha(), "");
    l.AddConc("10", "P", D("4"), D("4"), D("0"), SinFecha(), "");
    l.ToArchivoBnf(kIddt);
    // Column by column: the server's || drops the trailing blank the code stores.
    const rt::Variant iddt(kIddt);
    EXPECT_EQ(tdb.Scalar("SELECT CBNFTAX FROM BNF WHERE IBNF = ?", {iddt}).ToString(), "50 ");
    // A row of the list carries no item number, so the benefit is stored under "0000".
    EXPECT_EQ(tdb.Scalar("SELECT NART FROM BNF WHERE IBNF = ?", {iddt}).ToString(), "0000");
    l.ToArchivoLit(kIddt);

    // With "*" the kind is not filtered. One row comes back because the benefit 50 never went to
    // LIT.
    CLitMen todos;
    EXPECT_TRUE(todos.Carga(kIddt, "*"));
    EXPECT_EQ(todos.Filas().size(), 1u);
    CLitMen otros;
    // Carga answers true although no line of kind G exists, and false for "OTRA", which has no
    // lines. The result does not tell whether the list received rows; HayLiquidacion does.
    EXPECT_TRUE(otros.Carga(kIddt, "G"));
    EXPECT_TRUE(otros.HayLiquidacion());
    CLitMen nada;
    EXPECT_FALSE(nada.Carga("OTRA", "*"));
}

class CargaLqaLitTestBase : public LitMenTestBase {
  protected:
    using LitMenTestBase::LitMenTestBase;
    void SetUp() override {
        LitMenTestBase::SetUp();
        const auto exe = tdb.Root().Path() / "exe";
        std::filesystem::create_directories(exe);
        // The key must exist first, or the motive file lands in the working folder.
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "EXE", exe.string() + "/"));
        // Called once EXE points to the test folder, so that the file removed is the one the tests
        // go on to read.
        budget::BPrgn::BorraMotMem();
        // The due-date test stores its STA row under this same code, which is how the regime's
        // CSTASUSPEN is found.
        Globales::gTipoDest = "IC04";
        tdb.Insert("MGA", {{"CMGA", "M1"},
                           {"QMGADIA", int32_t(30)},
                           {"DMGAEFF", rt::Date(2000, 1, 1)},
                           {"DMGAFIN", rt::Date(2100, 1, 1)}});
    }
    // Stores one concept of an item. The amount goes to both MLQA and MLQABOC, so their sums are
    // equal, and the base matters to concept 900. Without a motive the column is NULL, not an
    // empty text.
    void Lqa(const char* nart, const char* tax, const char* tipo, const char* monto,
             const char* motivo = nullptr, const char* base = "0") {
        tdb.Insert("LQA", {{"ILIQ", kIddt},
                           {"NART", nart},
                           {"CLQATAX", tax},
                           {"CLQATYP", tipo},
                           {"MLQA", D(monto)},
                           {"MLQABOC", D(monto)},
                           {"MLQABAS", D(base)},
                           {"CLQAMOTGAR", motivo ? rt::Variant(motivo) : rt::Variant(rt::Null)}});
    }
    // Declares a jurisdiction with its coefficient (DIB) and its tax code and rates (JRD).
    // QJRDALINOLOC is fixed at 9 so that using it would show: jurisdiction A would give 1000 x 0.6
    // x 9% = 54 and not 18.
    void Jurisdiccion(const char* cjrd, const char* tax, const char* coef, const char* tasa) {
        tdb.Insert("DIB", {{"IDDT", kIddt}, {"CDIBJURIS", cjrd}, {"QDIBCOEFIC", D(coef)}});
        tdb.Insert("JRD", {{"CJRD", cjrd},
                           {"CJRDTAX", tax},
                           {"QJRDALILOC", D(tasa)},
                           {"QJRDALINOLOC", D("9")},
                           {"DJRDEFF", rt::Date(2000, 1, 1)},
                           {"DJRDFIN", rt::Date(2100, 1, 1)}});
    }
    // The list as "tax|kind|motive|amount|balance|boc|due".
    static std::vector<std::string> Lineas(CLitMen& l) {
        std::vector<std::string> r;
        // Filling the list may leave the cursor anywhere, so the walk starts by moving it to the
        // first row.
        l.PrimerConcepto();
        while (!l.FinLiquidacion()) {
            std::string tax, tipo, motivo;
            Decimal m, s, b;
            rt::Date d;
            l.GetConceptos(tax, tipo, m, s, b, d, motivo);
            r.push_back(tax + "|" + tipo + "|" + motivo + "|" + m.Normalized().ToString() + "|" +
                        s.Normalized().ToString() + "|" + b.Normalized().ToString() + "|" +
                        (d == rt::Date() ? "-" : rt::Format(d, "dd/mm/yyyy")));
            // GetConceptos reads the current row without moving on; without this step the loop
            // would not end.
            l.AvanzaConcepto();
        }
        return r;
    }
    // MOTMEM.LOG as "code=value/covered".
    static std::vector<std::string> MotMem() {
        std::vector<std::string> r;
        // No file counts as no motives, so the tests can ask before anything has been written.
        if (!std::filesystem::exists(budget::BPrgn::RutaMotMem())) return r;
        auto rs = budget::BPrgn::AbreMotMem();
        while (!rs->Eof()) {
            r.push_back(rs->Value("CODIGO").ToString() + "=" +
                        rs->Value("VALOR").ToDecimal().Normalized().ToString() + "/" +
                        rs->Value("VALOR_AFECT").ToDecimal().Normalized().ToString());
            rs->MoveNext();
        }
        // Closed before returning, so that the file is not held open when a later budget removes
        // it.
        rs->Close();
        return r;
    }
    // The second value, the regime's days, is NULL here. The due-date test passes its own data
    // with 35.4.
    budget::BPrgn::DatosPresup presup{"G", rt::Variant(rt::Null)};
};

class CargaLqaLitTest : public testsupport::OnEngine<CargaLqaLitTestBase> {};

// Pay concept 10 is summed over three items, number "0000" included: 100 + 50.5 + 10 = 160.5. The
// guarantee line of the same tax stays apart because its kind and motive differ, and tax 20 gives
// 20.25 + 1 = 21.25.
TEST_P(CargaLqaLitTest, ConceptsOfAllItemsAreSummedPerTaxKindAndMotive) {
    Lqa("0001", "10", "P", "100");
    Lqa("0002", "10", "P", "50.5");
    Lqa("0000", "10", "P", "10");
    Lqa("0001", "10", "G", "30", "M1");
    Lqa("0002", "20", "G", "20.25", "M1");
    Lqa("0003", "20", "G", "1", "M1 ");  // the same group: motives compared trimmed
    CLitMen l;
    ASSERT_TRUE(budget::BPrgn::CargaLqaLit(kIddt, l, presup));
    // M1 has 30 calendar days from the operation date.
    EXPECT_EQ(Lineas(l), (std::vector<std::string>{"10 |G|M1  |30|30|30|14/04/2026",
                                                   "10 |P|    |160.5|160.5|160.5|-",
                                                   "20 |G|M1  |21.25|21.25|21.25|14/04/2026"}));
    // Both guarantee groups under one motive row; the pay line reaches no motive.
    EXPECT_EQ(MotMem(), (std::vector<std::string>{"M1=51.25/0"}));
}

// A declaration without concepts is a success, not a refusal. The motive file is not created
// either, so a reader must allow for its absence.
TEST_P(CargaLqaLitTest, NoConceptsAddNothingAndCreateNoFile) {
    CLitMen l;
    EXPECT_TRUE(budget::BPrgn::CargaLqaLit(kIddt, l, presup));
    EXPECT_TRUE(l.HayLiquidacion());
    EXPECT_TRUE(MotMem().empty());
    EXPECT_FALSE(std::filesystem::exists(budget::BPrgn::RutaMotMem()));
}

TEST_P(CargaLqaLitTest, Concept900IsSharedOutOverTheJurisdictions) {
    struct Caso {
        const char* mlqa;
        std::vector<std::string> lineas;
    };
    const Caso casos[] = {
        {"1", {"901|P|    |18|18|0.6|-", "902|P|    |14|14|0.4|-"}},
        {"0", {"901|P|    |0|0|0|-", "902|P|    |0|0|0|-"}},
    };
    tdb.Insert("CIB", {{"IDDT", kIddt}, {"CCIBEXENTO", "S"}, {"CCIBINSCON", "N"}});
    Jurisdiccion("A", "901", "0.6", "3");
    Jurisdiccion("B", "902", "0.4", "3.5");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mlqa);
        // LQA alone changes from case to case; the CIB row and the two jurisdictions are shared.
        tdb.Exec("DELETE FROM LQA");
        Lqa("0001", "900", "P", c.mlqa, nullptr, "1000");
        CLitMen l;
        ASSERT_TRUE(budget::BPrgn::CargaLqaLit(kIddt, l, presup));
        // The BOCREX amount is the coefficient times the BOCREX sum (here the MLQA sum).
        EXPECT_EQ(Lineas(l), c.lineas);
    }
}

// The refusal gives false and a message but does not discard the rest: concept 10 is in the list.
// A caller must look at the result, since a filled list does not mean success.
TEST_P(CargaLqaLitTest, Concept900WithoutJurisdictionsIsRefusedAndTheRestListed) {
    tdb.Insert("CIB", {{"IDDT", kIddt}, {"CCIBEXENTO", "N"}, {"CCIBINSCON", "N"}});
    Lqa("0001", "900", "P", "5", nullptr, "100");
    Lqa("0001", "10", "P", "7");
    CLitMen l;
    EXPECT_FALSE(budget::BPrgn::CargaLqaLit(kIddt, l, presup));
    EXPECT_EQ(host.LastBox().prompt,
              "Si utiliza el concepto 900 debe tener al menos una jurisdicción con Ingresos "
              "Brutos");
    EXPECT_EQ(Lineas(l), (std::vector<std::string>{"10 |P|    |7|7|7|-"}));
}

TEST_P(CargaLqaLitTest, DueDatesByMotiveAndDestinationType) {
    // 16/03/2026 is a Monday: 3 working days end on the Thursday.
    tdb.Insert("MGA", {{"CMGA", "M3"},
                       {"QMGADIA", int32_t(3)},
                       {"CMGAINDSUS", "S"},
                       {"DMGAEFF", rt::Date(2000, 1, 1)},
                       {"DMGAFIN", rt::Date(2100, 1, 1)}});
    struct Caso {
        const char* nombre;
        const char* suspen;  // CSTASUSPEN of IC04; nullptr: no STA row
        const char* motivo;
        const char* vence;
    };
    // The regime's days need two things at once: a suspensive regime (E or S) and a motive with
    // CMGAINDSUS yes. M3 has the indicator and M1 does not, so M1 under "S" and M3 under "N" both
    // fall back on the days of the motive. From 16/03/2026, 30 calendar days end on 15/04/2026.
    const Caso casos[] = {
        {"30 days or more: calendar days", nullptr, "M1", "15/04/2026"},
        {"fewer: working days", nullptr, "M3", "19/03/2026"},
        {"no MGA row: the date itself", nullptr, "ZZ", "16/03/2026"},
        {"suspensive E and a yes indicator: the regime's days", "E", "M3", "20/04/2026"},
        {"suspensive, indicator not yes: the motive's days", "S", "M1", "15/04/2026"},
        {"not suspensive: the motive's days", "N", "M3", "19/03/2026"},
    };
    // The regime's days may come with decimals: 35.4 counts as 35 calendar days, and 16/03/2026
    // plus 35 is 20/04/2026.
    budget::BPrgn::DatosPresup datos{"G", rt::Variant(Decimal::Parse("35.4"))};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Removes the row of the previous case, so that a case without a regime really finds none.
        tdb.Exec("DELETE FROM STA");
        if (c.suspen)
            tdb.Insert("STA", {{"ISTA", "IC04"},
                               {"CSTASUSPEN", c.suspen},
                               {"DSTAEFF", rt::Date(2000, 1, 1)},
                               {"DSTAFIN", rt::Date(2100, 1, 1)}});
        EXPECT_EQ(budget::BPrgn::VencimientoGarantia(c.motivo, "16/03/2026", datos), c.vence);
    }
}

TEST_P(CargaLqaLitTest, AFileLeftByAKilledBudgetDoublesNothing) {
    Ptr("POSDOL", 1, "S");
    Lqa("0001", "10", "G", "30", "M1");
    CLitMen primera;
    ASSERT_TRUE(budget::BPrgn::CargaLqaLit(kIddt, primera, presup));
    ASSERT_EQ(MotMem(), (std::vector<std::string>{"M1=30/0"}));
    // The program died here: the file stays. The next budget starts afresh.
    budget::BPresGralDb::InitPresGral(1, kIddt, nullptr);
    // The second load meets the same guarantee of 30. Had the old row survived, the motive would
    // add up to 60.
    CLitMen segunda;
    ASSERT_TRUE(budget::BPrgn::CargaLqaLit(kIddt, segunda, presup));
    EXPECT_EQ(MotMem(), (std::vector<std::string>{"M1=30/0"}));
    ado::RecordsetPtr rs;
    // The normal end of a budget removes the motive file; the recordset is passed empty because
    // nothing but that removal is looked at here.
    budget::BPresGralDb::FinPresGral(1, rs);
    EXPECT_FALSE(std::filesystem::exists(budget::BPrgn::RutaMotMem()));
}

// A stored line the server holds after the other (moved to another liquidation and back)
// loads where it was stored.
TEST_P(LitMenTest, StoredLinesLoadInTheOrderTheyWereStored) {
    // Stored as 20 and then 10, against the order of the codes, so that sorting by tax would also
    // be noticed.
    for (const char* tax : {"20", "10"})
        tdb.Insert("LIT", {{"ILIQ", kIddt}, {"CLITTAX", tax}, {"CLITTYP", "P"}, {"MLIT", D("1")}});
    // An update can move a row to another place in the table, after which a plain SELECT may give
    // 10 before 20. Carga must not depend on that order.
    tdb.Exec("UPDATE LIT SET ILIQ = 'OTRA' WHERE CLITTAX = '20'");
    tdb.Exec("UPDATE LIT SET ILIQ = ? WHERE ILIQ = 'OTRA'", {rt::Variant(kIddt)});
    CLitMen l;
    ASSERT_TRUE(l.Carga(kIddt, "*"));
    std::vector<std::string> codigos;
    for (const auto& f : l.Filas()) codigos.push_back(rt::Trim(*f.clittax));
    EXPECT_EQ(codigos, (std::vector<std::string>{"20", "10"}));
}

// The bodies of a TEST_P suite run only once the suite is instantiated, so a new fixture needs a
// line like this one.
TEKAL_ON_BOTH_ENGINES(LitMenTest);

TEKAL_ON_BOTH_ENGINES(CargaLqaLitTest);

}  // namespace
