// fPresupPost over a fresh local database: the difference of liquidation as golden list
// rows (texts, amounts, bold, the dark red totals, separator rows), the balance that a
// cent already is, and OK's storage of the payment and guarantee lines as one
// transaction that a repeated OK never duplicates.
#include <gtest/gtest.h>

#include "budget/frmPresupGralComun.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/frmError.h"
#include "core/testing/core_db.h"
#include "postshipment/fPresupPost.h"
#include "postshipment/tests/presupgral_datos.h"
#include "tariff/CalculaCotiz.h"
#include "testsupport/scripted_host.h"

namespace {

// Key of the declaration under test: SetUp hangs the new liquidation on it, the benefit and
// drawback rows use it, and Abre puts it in gIddt. The external identifier passed to
// InitPostPresGral is a different text.
constexpr const char* kIddtForm = "LOC000000000556";

class FormGralPostBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // The base runs first because tdb is used straight after it. What is stored here is the new
    // liquidation, under the declaration's own key; the difference rows are left to each test.
    void SetUp() override {
        coretest::CoreDb::SetUp();
        presupposttest::DatosPresupPost(tdb);
        Ptr("MOTGAR", 1, "M1", "Motivo uno");
        CalculaCotiz::LimpiaCotizaciones();
        tdb.Insert("DDT",
                   {{"IDDT", kIddtForm}, {"IDDTEXT", "26001EC01000556X"}, {"CDDTSTUSGG", "V"}});
        // 12345 / 10 keeps 1234.5 exact, without a floating literal. It is the only "P" line, so
        // the total is 1.234,50 and the 20 of the "G" line stays out of it.
        Lit(kIddtForm, "010", "P", rt::Decimal(12345) / rt::Decimal(10), "M1");
        Lit(kIddtForm, "070", "G", rt::Decimal(20), "");
        // A marker row: as long as GUARDADA is read back, nothing has replaced the stored payment
        // lines.
        tdb.Insert("LPP", {{"IDDT", kIddtForm}, {"CLPPBOL", "GUARDADA"}});
    }
    // A test may already have unloaded the form, as Cancel does, hence the check. The form goes
    // before the base tears down the database it worked on.
    void TearDown() override {
        if (p.IsLoaded()) p.Unload();
        CalculaCotiz::LimpiaCotizaciones();
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // `iliq` decides the block a line lands in: kIddtForm for the new liquidation, "RECLIT" for
    // the difference that Abre hands over as a recordset.
    void Lit(const char* iliq, const char* tax, const char* tipo, const rt::Decimal& saldo,
             const char* motivo) {
        tdb.Insert("LIT", {{"ILIQ", iliq},
                           {"CLITTAX", tax},
                           {"CLITTYP", tipo},
                           {"MLITSAL", saldo},
                           {"CLITMOT", motivo}});
    }
    ado::RecordsetPtr Rs(const std::string& sql) {
        ado::RecordsetPtr rs;
        db->GetRs(sql, {}, rs);
        return rs;
    }
    // Opens the form as the cover does, over the engine's balance lines and deposits.
    void Abre() {
        // Load comes before the fields are set, and the fields and both recordsets before
        // InitPostPresGral. RECLIT and RECDEP rows must be inserted before Abre is called, since
        // it runs their queries at once.
        p.Load();
        p.gIddt = kIddtForm;
        p.gCddtImpExp = "E";
        p.RecLit = Rs("SELECT CLITTAX, CLITTYP, MLITSAL, CLITMOT FROM LIT WHERE ILIQ = 'RECLIT'");
        p.RecDep = Rs("SELECT CDEPTAX, MDEPIMPDEV, IDEPPAG FROM DEP WHERE ILIQ = 'RECDEP'");
        p.InitPostPresGral("26001EC01000556X");
        p.CargaDiferenciaLiq();
    }
    // A list's rows: the texts joined by "|", "*" for bold and "R" for RGB 192, 0, 0.
    static std::vector<std::string> Vista(const forms::ListView& l) {
        std::vector<std::string> r;
        // Items count from 1, while column 0 is the item's own text, so the inner loop starts at
        // subitem 1.
        for (int i = 1; i <= l.ItemCount(); ++i) {
            const forms::ListItem& f = l.Item(i);
            std::string s = f.Text();
            for (int j = 1; j < l.ColumnCount(); ++j) s += "|" + f.SubItem(j);
            if (f.Bold()) s += " *";
            // Red is the low byte of the colour, so RGB 192, 0, 0 is plainly 192. "R" needs the
            // item and its first subitem both dark red and that subitem bold; a half-painted total
            // would lose the mark.
            if (f.ForeColor() == 192 && f.SubItemData(1).foreColor == 192 && f.SubItemData(1).bold)
                s += " R";
            r.push_back(s);
        }
        return r;
    }
    std::vector<std::string> FilasForm(const std::string& sql) {
        return presupgraltest::Filas(*tdb.Query(sql));
    }

    // Declared before the form, so the host is built first and still exists while `p` is
    // destroyed.
    testsupport::ScriptedHost host;
    fPresupPost p;
};

class FormGralPost : public testsupport::OnEngine<FormGralPostBase> {};

TEST_P(FormGralPost, TheDifferenceOfLiquidationAsTheBrokerSeesIt) {
    Lit("RECLIT", "010", "P", rt::Decimal(1) / rt::Decimal(100), "");
    Lit("RECLIT", "070", "G", rt::Decimal(5), "M1");
    tdb.Insert("DEP", {{"ILIQ", "RECDEP"},
                       {"CDEPTAX", "061"},
                       {"MDEPIMPDEV", rt::Decimal(25) / rt::Decimal(10)},
                       {"IDEPPAG", "PAG1"}});
    tdb.Insert("BNC", {{"IBNC", kIddtForm}, {"CBNCTAX", "061"}, {"MBNC", rt::Decimal(3)}});
    // 1.006 is shown as 1,01. Two of them add up to 2.012, which would print 2,01, so the expected
    // 2,02 proves that the rounded amounts are summed.
    tdb.Insert("DBK", {{"IDBK", kIddtForm},
                       {"NDBKARTE", "0000"},
                       {"CDBKTAX", "DBK1"},
                       {"MDBKTAX", rt::Decimal(1006) / rt::Decimal(1000)}});
    tdb.Insert("DBK", {{"IDBK", kIddtForm},
                       {"NDBKARTE", "0000"},
                       {"CDBKTAX", "DBK2"},
                       {"MDBKTAX", rt::Decimal(1006) / rt::Decimal(1000)}});
    Abre();
    // Both totals count the "P" lines alone: the 20,00 and the 5,00 are listed but not added. The
    // new liquidation shows the 070 line ahead of the 010 line stored before it, while the
    // difference keeps the order of RECLIT.
    EXPECT_EQ(
        Vista(p.LvLiqGen),
        (std::vector<std::string>{"Tasa|20,00|G|", "Derecho de exportación|1.234,50|P|Motivo uno",
                                  ".||| *", "TOTAL de la nueva liquidación |1.234,50|| * R",
                                  "Saldos a pagar por diferencia en la liquidación||| *",
                                  "Derecho de exportación|0,01|P|", "Tasa|5,00|G|Motivo uno",
                                  ".||| *", "TOTAL a Pagar|0,01|| * R"}));
    // Deposits and benefits: two "TOTAL a Favor"; the drawback total adds the amounts as
    // shown (1,01 twice).
    const auto ben = Vista(p.LvBen);
    // Stops the test before the fixed indexes below could run past the end of a shorter list.
    ASSERT_EQ(ben.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(ben.begin(), ben.begin() + 7),
              (std::vector<std::string>{"Reintegro|2,50|PAG1", ".|| *", "TOTAL a Favor|2,50| * R",
                                        "Beneficios / Reintegros|| *", "Reintegro|3,00|", ".|| *",
                                        "TOTAL a Favor|3,00| * R"}));
    // Ten characters cover the code and the amount with their bars, as in "DBK1|1,01|", and leave
    // the last column out of the comparison.
    EXPECT_EQ(ben[7].substr(0, 10), "DBK1|1,01|");
    EXPECT_EQ(ben[8].substr(0, 10), "DBK2|1,01|");
    EXPECT_EQ(ben[10], "TOTAL DrawBack|2,02| * R");
    // A cent is a balance to pay: the sub-account tab is offered and OK waits for it.
    EXPECT_EQ(p.gTotPag, rt::Decimal(1) / rt::Decimal(100));
    EXPECT_FALSE(p.BOk.Enabled());
    EXPECT_TRUE(p.TPGral.TabEnabled(1));
    EXPECT_FALSE(p.TPGral.TabEnabled(2));
    // The balance label prints no zero before the comma, unlike the list, where the same cent
    // reads 0,01.
    EXPECT_EQ(p.LaSaldoPes.Caption(), ",01");
    EXPECT_EQ(p.LaTotGar.Caption(), "0,00");
    EXPECT_EQ(p.LaIddtextDesc.Caption(), "26001EC01000556X");
}

// Benefit and drawback lines the server holds after the others (moved to another
// declaration and back) are listed where they were stored.
TEST_P(FormGralPost, BenefitAndDrawbackLinesShowInTheOrderTheyWereStored) {
    for (auto [tax, monto] : {std::pair{"061", 3}, {"062", 4}})
        tdb.Insert("BNC", {{"IBNC", kIddtForm}, {"CBNCTAX", tax}, {"MBNC", rt::Decimal(monto)}});
    for (const char* tax : {"DBK1", "DBK2"})
        tdb.Insert("DBK", {{"IDBK", kIddtForm},
                           {"NDBKARTE", "0000"},
                           {"CDBKTAX", tax},
                           {"MDBKTAX", rt::Decimal(1)}});
    // Updating a row may move it behind the untouched ones in what the server returns when a query
    // gives no order. The two trips per table provoke just that for 061 and DBK1, which must still
    // come first.
    tdb.Exec("UPDATE BNC SET IBNC = 'OTRA' WHERE CBNCTAX = '061'");
    tdb.Exec("UPDATE BNC SET IBNC = ? WHERE IBNC = 'OTRA'", {kIddtForm});
    tdb.Exec("UPDATE DBK SET IDBK = 'OTRA' WHERE CDBKTAX = 'DBK1'");
    tdb.Exec("UPDATE DBK SET IDBK = ? WHERE IDBK = 'OTRA'", {kIddtForm});
    Abre();
    // The refunds by their amounts (both print the tax's description), the drawback by code.
    std::vector<std::string> lineas;
    // Amounts 3 and 4 tell the benefits apart without matching their total of 7,00. The rfind at
    // position 0 is a "starts with" test, so "TOTAL DrawBack" is not taken for a line.
    for (const std::string& fila : Vista(p.LvBen)) {
        if (fila.find("|3,00|") != std::string::npos) lineas.push_back("061");
        if (fila.find("|4,00|") != std::string::npos) lineas.push_back("062");
        if (fila.rfind("DBK", 0) == 0) lineas.push_back(fila.substr(0, 4));
    }
    EXPECT_EQ(lineas, (std::vector<std::string>{"061", "062", "DBK1", "DBK2"}));
}

TEST_P(FormGralPost, NothingToPayByDifferenceEnablesOkAtOnce) {
    // A negative balance is nothing to pay: the list keeps its two lines, the separator and the
    // total, and the block of balances to pay is not added.
    Lit("RECLIT", "010", "P", rt::Decimal(-5), "");
    Abre();
    EXPECT_EQ(Vista(p.LvLiqGen).size(), 4u);  // the new liquidation only
    EXPECT_TRUE(p.LvBen.ItemCount() == 0);
    EXPECT_TRUE(p.BOk.Enabled());
    EXPECT_FALSE(p.TPGral.TabEnabled(1));
    // The stored lines stay until OK replaces them.
    EXPECT_EQ(tdb.Count("LPP"), 1);
}

TEST_P(FormGralPost, OkReplacesTheLinesInOneTransactionAndARepeatedOkNeverDuplicates) {
    Abre();
    auto& pago = p.LvSubCta.AddItem("2026");
    // Subitems 1 to 5 end up in CLPPTIPCTA, CLPPMDPAGO, CLPPBOL, MLPPIMPPAG and MLPPIMPCON, in
    // that order; the item's text is CLPPEXE.
    for (auto [i, t] :
         {std::pair{1, "CTA"}, {2, "MED"}, {3, "123"}, {4, "1.234,56"}, {5, "617,28"}})
        pago.SetSubItem(i, t);
    auto& gar = p.LVGar.AddItem("GAR000000001");
    gar.SetSubItem(1, "M1");
    gar.SetSubItem(2, "10,00");
    gar.SetSubItem(3, "10");
    // A second payment line whose amount does not convert: nothing of OK is stored.
    auto& mala = p.LvSubCta.AddItem("2026");
    // The bad amount stands behind a valid line, so the refusal must also leave out the good line,
    // the guarantee and the removal of the old row. The reference is kept to mend this same line
    // below.
    mala.SetSubItem(4, "abc");
    p.BOk_Click();
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].prompt, "Error: 13 (Type mismatch)");
    EXPECT_EQ(host.Boxes()[0].title, Frontera::TituloError());
    EXPECT_FALSE(p.gOkLPost);
    EXPECT_EQ(FilasForm("SELECT CLPPBOL FROM LPP"), (std::vector<std::string>{"GUARDADA"}));
    EXPECT_EQ(tdb.Count("LGP"), 0);

    // With zeros the line converts, and it is stored even though its kind, means and number are
    // empty.
    mala.SetSubItem(4, "0,00");
    mala.SetSubItem(5, "0,00");
    // The second click meets the rows of the first and has to replace them: two payments and one
    // guarantee remain, not four and two.
    for (int vez = 0; vez < 2; ++vez) p.BOk_Click();
    EXPECT_TRUE(p.gOkLPost);
    EXPECT_EQ(FilasForm("SELECT IDDT, CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL, MLPPIMPPAG, "
                        "MLPPIMPCON FROM LPP ORDER BY MLPPIMPPAG DESC"),
              (std::vector<std::string>{std::string(kIddtForm) + "|2026|CTA|MED|123|1234,56|617,28",
                                        std::string(kIddtForm) + "|2026||||0|0"}));
    EXPECT_EQ(FilasForm("SELECT IDDT, CLGPGAR, CLGPMOT, MLGPIMPGAR FROM LGP"),
              (std::vector<std::string>{std::string(kIddtForm) + "|GAR000000001|M1|10"}));
}

TEST_P(FormGralPost, CancelMarksTheGeneralSegmentInvalidAndKeepsTheStoredLines) {
    Abre();
    // A line that is only in the list, to show that Cancel does not store it.
    p.LvSubCta.AddItem("2026").SetSubItem(4, "1,00");
    p.BCancel_Click();
    EXPECT_FALSE(p.IsLoaded());
    EXPECT_FALSE(p.gOkLPost);
    // SetUp stored "V" here, so the "I" can only come from Cancel.
    EXPECT_EQ(tdb.Scalar("SELECT CDDTSTUSGG FROM DDT").ToString(), "I");
    EXPECT_EQ(FilasForm("SELECT CLPPBOL FROM LPP"), (std::vector<std::string>{"GUARDADA"}));
}

}  // namespace

namespace {

// Thrown in place of ending the process, so that control leaves InitPostPresGral without returning
// to it and the test can go on.
struct FinPost {};

TEST_P(FormGralPost, AMissingOrWrongPosdolEndsTheProgram) {
    Catalogo::SetFinPrograma([] { throw FinPost{}; });
    std::string detalle;
    // The detail is copied before the click, because the click closes the box.
    host.OnEveryModal("frmError", [&](forms::Form& f) {
        detalle = static_cast<frmError&>(f).txtDetails.Text();
        static_cast<frmError&>(f).cmdOk.UserClick();
    });
    // A null pointer means no POSDOL row at all and "X" a row with a value that is not accepted;
    // both must end with the same message.
    for (const char* posdol : {static_cast<const char*>(nullptr), "X"}) {
        SCOPED_TRACE(posdol ? posdol : "none");
        tdb.Exec("DELETE FROM PTR WHERE CTPT = 'POSDOL'");
        if (posdol) Ptr("POSDOL", 1, posdol);
        // The first round may leave the connection closed. OpenDB is called only in that case, as
        // `||` stops at an open connection.
        ASSERT_TRUE(db->Connection()->State() != ado::adStateClosed || db->OpenDB(""));
        detalle.clear();
        if (!p.IsLoaded()) p.Load();
        EXPECT_THROW(p.InitPostPresGral("26001EC01000556X"), FinPost);
        EXPECT_NE(detalle.find("Función: InitPostPresGral"), std::string::npos) << detalle;
        EXPECT_NE(detalle.find("ERROR: No se encuentra el registro PTR:POSDOL"), std::string::npos)
            << detalle;
    }
    // The hook outlives the test; left in place, it would throw FinPost into whichever test ends
    // the program next.
    Catalogo::SetFinPrograma(nullptr);
}

// Value-parameterized tests do not run until their suite is instantiated, which is done here.
TEKAL_ON_BOTH_ENGINES(FormGralPost);

}  // namespace
