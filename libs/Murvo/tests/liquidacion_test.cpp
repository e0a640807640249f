// The steps of the new liquidation on the fixture declaration: its rate, due dates in
// working days, the lines from the items' concepts, the guarantee line and the
// declaration-level benefits, read back from the sets and after the save.
#include <algorithm>
#include <map>

#include "fixture.h"
#include "murvo/murvo.h"
#include "testsupport/scripted_host.h"

namespace murvotest {
namespace {

// Fixture shared by the tests below. They reach the code in two ways: through a CPostEngine, whose
// Decl sets are checked in memory and reach the tables only with Decl->Graba, or through the
// object from CreateValidaPost, whose calls store their own result.
class LiquidacionBase : public PostFixture {
  protected:
    using PostFixture::PostFixture;
    // The base fixture has to be loaded first because the liquidation rows are added to it. A test
    // that calls Recarga in mid-run must repeat LiquidacionExtras after it, as this order does.
    void SetUp() override {
        PostFixture::SetUp();
        LiquidacionExtras();
    }
    // Reference rows of the liquidation on top of the fixture.
    void LiquidacionExtras() { testsupport::postembarque::CargaLiquidacion(db); }
    // Tests that change stored rows for a new case start a fresh engine through this afterwards,
    // so that the declaration it holds reflects the change.
    void Motor(murvo::CPostEngine& m) { Inicia(m, ""); }
    // The rows of a set as "tax|type|motive|amount|balance", in the set's order.
    static std::vector<std::string> LiquidacionLineas(const murvo::Rs& lit) {
        // Walking the rows leaves the cursor past the last one, so a caller that then reads a
        // field must call MoveFirst again. The empty check comes first because MoveFirst on a set
        // without rows is an error in ADO. %g keeps six significant digits: enough for 120.75, but
        // 1000000.01 would lose its cents.
        std::vector<std::string> r;
        if (murvo::Vacio(*lit)) return r;
        for (lit->MoveFirst(); !lit->Eof(); lit->MoveNext())
            r.push_back(murvo::CampoTexto(lit, "clittax") + "|" +
                        murvo::CampoTexto(lit, "clittyp") + "|" +
                        murvo::CampoTexto(lit, "clitmot") + "|" +
                        murvo::FormatoC("%g", lit->Value("mlit").ToDouble()) + "|" +
                        murvo::FormatoC("%g", lit->Value("mlitsal").ToDouble()));
        return r;
    }
};

class Liquidacion : public testsupport::OnEngine<LiquidacionBase> {};

TEST_P(Liquidacion, DueDatesCountWorkingDaysOfTheOffice) {
    murvo::CPostEngine m;
    Motor(m);
    // tipo is compared with the fixed second argument "S" of the call. "N" differs from it and
    // counts working days of the office; "S" equals it and counts plain calendar days.
    struct Caso {
        const char* tipo;
        const char* oficina;
        const char* base;
        int dias;
        const char* vence;
    };
    // 07/01/2000 and 15/03/2024 are both Fridays. For office 001, 15/03/2024 plus 2 counts
    // Saturday 16, skips Sunday 17 and the holiday on Monday 18, and ends on Tuesday 19. Office
    // 002 has no holiday that Monday and ends on the 18th. The calendar kind ends on Sunday 17 and
    // is not moved on.
    const std::vector<Caso> casos = {
        // Saturday counts, Sunday is skipped.
        {"N", "001", "07/01/2000", 1, "08/01/2000"},
        {"N", "001", "07/01/2000", 2, "10/01/2000"},
        // Monday 18/03/2024 is a holiday of 001; Tuesday 19/03 only of 002.
        {"N", "001", "15/03/2024", 2, "19/03/2024"},
        {"N", "002", "15/03/2024", 2, "18/03/2024"},
        {"N", "001", "07/01/2000", 0, "07/01/2000"},
        {"S", "001", "07/01/2000", 0, "07/01/2000"},
        {"S", "001", "15/03/2024", 2, "17/03/2024"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.oficina) + " " + c.base + " + " + std::to_string(c.dias));
        std::string vence;
        m.CalculaVencimiento(c.tipo, "S", c.oficina, c.base, c.dias, vence);
        EXPECT_EQ(vence, c.vence);
    }
    // The result is the number of calendar days that the working days span. Two working days from
    // Friday 07/01/2000 are Saturday and Monday, three calendar days away because Sunday lies
    // between them. A negative count gives a negative span.
    EXPECT_EQ(m.DiasCorridosAduana("001", "07/01/2000", 1), 1);
    EXPECT_EQ(m.DiasCorridosAduana("001", "07/01/2000", 2), 3);
    EXPECT_EQ(m.DiasCorridosAduana("001", "07/01/2000", -2), -2);

    // A failed holiday read fails the due date; equal kinds never read the table.
    db.Exec("DROP TABLE DHA");
    // This part stays at the end of the test, since no working-day count can succeed once the
    // holiday table is gone.
    std::string vence;
    EXPECT_THROW(m.CalculaVencimiento("N", "S", "001", "07/01/2000", 2, vence), rt::Error);
    m.CalculaVencimiento("S", "S", "001", "07/01/2000", 2, vence);
    // Friday 7 plus two calendar days is Sunday 9. The result stays on the Sunday, which shows
    // that no working-day rule was applied.
    EXPECT_EQ(vence, "09/01/2000");
}

TEST_P(Liquidacion, GuaranteeDueDatesFollowTheMotiveOrTheSuspensionTerm) {
    // A term of 2 on the declaration lets the expected dates tell the two sources apart: motive 4
    // has no term of its own, so a result later than the base date can only come from this column.
    db.Exec("UPDATE DDT SET QDDTREGSUS = 2");
    db.Exec("UPDATE STA SET CSTASUSPEN = 'E' WHERE ISTA = 'EC01'");
    struct Caso {
        const char* suspen;
        const char* motivo;
        const char* vence;
    };
    // The suspension flag decides first, and the motive's own term applies otherwise. With motive
    // 5, Friday 15 plus 3 calendar days is Monday 18, although that is a holiday of office 001.
    // With motive 6, the date 20/03/2024 is the third working day of that office: 16, 19 and 20.
    const std::vector<Caso> casos = {
        // Suspensive with option 4: two working days of 001 (holiday on Monday).
        {"E", "4", "19/03/2024"},
        {"S", "4", "19/03/2024"},
        // Not suspensive: the motive's own term, none for 4 → the base date.
        {"N", "4", "15/03/2024"},
        {"X", "4", "15/03/2024"},
        // Calendar kind: Friday + 3 → Monday; working kind → Tuesday past the holiday.
        {"E", "5", "18/03/2024"},
        {"N", "6", "20/03/2024"},
        {"N", "9", "15/03/2024"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.suspen) + " " + c.motivo);
        // The flag is changed before the engine of the case is started, and every case gets its
        // own engine, so no value read for an earlier case can decide this one.
        db.Exec("UPDATE STA SET CSTASUSPEN = ? WHERE ISTA = 'EC01'", {c.suspen});
        murvo::CPostEngine m;
        Motor(m);
        std::string vence;
        m.VencimientoGarantia(c.motivo, "15/03/2024", vence);
        EXPECT_EQ(vence, c.vence);
    }
    murvo::CPostEngine m;
    Motor(m);
    // Both the code and the date count: CERTOR is accepted on 15/03/2024 but not on 01/01/1999,
    // and FACT01 is not accepted even on the date that suits CERTOR.
    EXPECT_TRUE(m.EsDocumentoCodDoc("CERTOR", "15/03/2024"));
    EXPECT_FALSE(m.EsDocumentoCodDoc("FACT01", "15/03/2024"));
    EXPECT_FALSE(m.EsDocumentoCodDoc("CERTOR", "01/01/1999"));
}

TEST_P(Liquidacion, TheRateOfTheLiquidationCurrencyGoesIntoTpr) {
    {
        murvo::CPostEngine m;
        Motor(m);
        // Here 1 means success and 0 failure, the opposite of GenerarLit, AgregaLineaGarantia and
        // ArmaBeneficiosCaratula, which return 0 on success.
        ASSERT_EQ(m.CargaCotizacionDdt(), 1) << m.MsgBuf;
        EXPECT_DOUBLE_EQ(m.Decl->TPR->Value("mtprcotiz").ToDouble(), 4);
        // The fixture already has a rate row, so the rate must go into that row. A second row
        // would mean that each call adds one.
        EXPECT_EQ(m.Decl->TPR->RecordCount(), 1);
    }
    // With the stored row gone, the engine has to create it, and the save must give it the
    // declaration's identifier as well as the rate.
    db.Exec("DELETE FROM TPR");
    murvo::CPostEngine m;
    Motor(m);
    ASSERT_EQ(m.CargaCotizacionDdt(), 1) << m.MsgBuf;
    m.Decl->Graba(*rw);
    EXPECT_EQ(db.Count("TPR", "IDDT = '24001EC01000123X' AND MTPRCOTIZ = 4"), 1);

    // A refused rate: 0 and the service's text, an earlier text kept.
    servicios.Responde("sd_impco", {"PES", "DOL"}, testsupport::Err("Sin cotizacion"));
    murvo::CPostEngine n;
    Motor(n);
    EXPECT_EQ(n.CargaCotizacionDdt(), 0);
    EXPECT_NE(n.MsgBuf.find("Sin cotizacion"), std::string::npos) << n.MsgBuf;
    murvo::CPostEngine o;
    Motor(o);
    // A text that is already in MsgBuf stays, so after a failure it may describe something older
    // than the refused rate. The return value 0 is what tells a caller that the rate is missing.
    o.MsgBuf = "antes";
    EXPECT_EQ(o.CargaCotizacionDdt(), 0);
    EXPECT_EQ(o.MsgBuf, "antes");
}

TEST_P(Liquidacion, ConceptsBecomeOneLinePerTaxTypeAndMotive) {
    // A line from an earlier liquidation, under a tax that no concept uses, shows later when the
    // stored lines are really replaced.
    db.Exec(
        "INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT) VALUES ('24001EC01000123X', 'OLD',"
        " 'P', 7)");
    db.Exec("DELETE FROM LQA");
    // The rows cover each grouping case: type P with two motives, type G with a repeated motive,
    // lower-case g with two motives, and a tax code with a quote in it, which must pass through as
    // plain text.
    db.Exec(
        "INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, CLQAMOTGAR) VALUES"
        " ('24001EC01000123X', '0001', '010', 'P', 100.5, 'M1'),"
        " ('24001EC01000123X', '0002', '010', 'P', 20.25, 'M2'),"
        " ('24001EC01000123X', '0001', '020', 'G', 5, 'A'),"
        " ('24001EC01000123X', '0002', '020', 'G', 6, 'B'),"
        " ('24001EC01000123X', '0003', '020', 'G', 1, 'A'),"
        " ('24001EC01000123X', '0003', '020', 'g', 2, 'X'),"
        " ('24001EC01000123X', '0003', '020', 'g', 3, 'Y'),"
        " ('24001EC01000123X', '0001', 'Q''1', 'P', 4, 'Z')");
    murvo::CPostEngine m;
    Motor(m);
    ASSERT_EQ(m.GenerarLit(*m.Decl, "15/03/2024"), 0) << m.MsgBuf;
    // Only type G, in upper case, is split by motive. Tax 010 P adds 100.5 and 20.25 to 120.75 and
    // keeps the first motive, M1. Tax 020 G adds 5 and 1 under A and leaves 6 under B. Lower-case
    // g is a type of its own that is not split: 2 and 3 give 5 under X. A new line's balance
    // starts equal to its amount.
    EXPECT_EQ(LiquidacionLineas(m.Decl->LIT),
              (std::vector<std::string>{"010|P|M1|120.75|120.75", "020|G|A|6|6", "020|G|B|6|6",
                                        "020|g|X|5|5", "Q'1|P|Z|4|4"}));
    ado::Recordset& lit = *m.Decl->LIT;
    // LiquidacionLineas left the cursor at the end, so it is put back on the first line before the
    // fields are read.
    lit.MoveFirst();
    EXPECT_DOUBLE_EQ(lit.Value("mlitboc").ToDouble(), 0);
    // The due date stays Null even though a date was passed to GenerarLit. The guarantee line,
    // made by AgregaLineaGarantia, is the one that gets a due date.
    EXPECT_TRUE(lit.Value("dlitven").IsNull());
    EXPECT_EQ(murvo::CampoTexto(m.Decl->LIT, "clit_"), "");
    // The old line stays stored until the save, then only the new lines remain.
    EXPECT_EQ(db.Count("LIT", "CLITTAX = 'OLD'"), 1);
    // GenerarLit works on the set in memory. Graba deletes the old line and stores the new ones,
    // so a caller that stops before it leaves the stored liquidation untouched.
    m.Decl->Graba(*rw);
    EXPECT_EQ(db.Count("LIT", "CLITTAX = 'OLD'"), 0);
    EXPECT_EQ(db.Count("LIT", "ILIQ = '24001EC01000123X' AND CLIT_ = ''"), 5);

    // No concepts: no lines; a concept without an amount fails with the data error.
    db.Exec("DELETE FROM LQA");
    murvo::CPostEngine n;
    Motor(n);
    EXPECT_EQ(n.GenerarLit(*n.Decl, ""), 0);
    EXPECT_TRUE(LiquidacionLineas(n.Decl->LIT).empty());
    // The first row of the pair is valid and the second has a Null amount for the same tax. The
    // Null is not summed as 0: the whole call returns 1 and leaves a message.
    db.Exec(
        "INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA) VALUES"
        " ('24001EC01000123X', '0001', '010', 'P', 1), ('24001EC01000123X', '0001', '010',"
        " 'P', NULL)");
    murvo::CPostEngine o;
    Motor(o);
    EXPECT_EQ(o.GenerarLit(*o.Decl, ""), 1);
    EXPECT_FALSE(o.MsgBuf.empty());
}

TEST_P(Liquidacion, AMissingDesignatedDocumentAddsOneGuaranteeLine) {
    struct Caso {
        const char* nombre;
        std::vector<const char*> preparar;
        const char* base;
        std::vector<std::string> lineas;
    };
    // The guarantee is 1 % of the taxable base: 12345.67 gives 123.4567, shown as 123.46. A Null
    // base still adds the line, with amount 0, while the cases without a line also return 0, so
    // the return value does not tell whether a line was added.
    const std::vector<Caso> casos = {
        // The first not-presented document (by key: 0000 CERTOR) is the designated one.
        {"designated", {}, "12345.67", {"GAR|G|3|123.46|123.46"}},
        {"empty base", {}, nullptr, {"GAR|G|3|0|0"}},
        {"all presented", {"UPDATE DVD SET CDVDPRSDOC = 'S'"}, "100", {}},
        // A missing invoice comes first: the later missing certificate does not count.
        {"first not designated",
         {"UPDATE DVD SET CDVDDOC = 'AAA' WHERE CDVDDOC = 'FACT01'",
          "UPDATE DVD SET CDVDPRSDOC = 'N'"},
         "100",
         {}},
        {"not valid", {"UPDATE DOC SET DDOCFIN = '2020-01-01' WHERE CDOC = 'CERTOR'"}, "100", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case changes documents in its own way, so the fixture is loaded again before it and
        // the liquidation rows are put back on top. Without this, documents marked as presented in
        // one case would hide the line in the next.
        Recarga();
        LiquidacionExtras();
        for (const char* sql : c.preparar) db.Exec(sql);
        // A null base in the table becomes a Null variant, not an empty text, so the column itself
        // is Null for that case.
        db.Exec("UPDATE DDT SET MDDTBASIMP = ?",
                {c.base ? rt::Variant(std::string(c.base)) : rt::Variant()});
        murvo::CPostEngine m;
        Motor(m);
        ASSERT_EQ(m.AgregaLineaGarantia(m.Decl->LIT, *m.Decl, "15/03/2024"), 0) << m.MsgBuf;
        EXPECT_EQ(LiquidacionLineas(m.Decl->LIT), c.lineas);
        if (!c.lineas.empty() && c.base) {
            ado::Recordset& lit = *m.Decl->LIT;
            lit.MoveFirst();
            // 123.4567 at the column's two decimals.
            EXPECT_DOUBLE_EQ(lit.Value("mlit").ToDouble(), 123.46);
            // Motive 3 of MGA: 30 working days of office 001 from 15/03/2024.
            EXPECT_EQ(lit.Value("dlitven").ToDate().ToDmy(), "20/04/2024");
        }
    }
}

TEST_P(Liquidacion, DeclarationBenefitsAreTheItemsSumsPerTax) {
    // Only the declaration-level row, item '0000', is left, so that the test can see what happens
    // to it when the sums are rebuilt from the new item rows.
    db.Exec("DELETE FROM BNF WHERE NART <> '0000'");
    db.Exec(
        "INSERT INTO BNF (IBNF, NART, CBNFTAX, MBNF, MBNFBAS, MBNFCOEFIC) VALUES"
        " ('24001EC01000123X', '0001', '010', 100.5, 9, 9),"
        " ('24001EC01000123X', '0002', '010', 200.25, 8, 8),"
        " ('24001EC01000123X', '0002', '030', 1, 0, 0),"
        " ('24001EC01000123X', '0002', '030', 2, 0, 0),"
        " ('24001EC01000123X', '0003', '040', 7, 0, 0)");
    murvo::CPostEngine m;
    Motor(m);
    ASSERT_EQ(m.ArmaBeneficiosCaratula(*m.Decl), 0) << m.MsgBuf;
    m.Decl->Graba(*rw);
    // The stored declaration-level 5.5 is neither kept nor added.
    EXPECT_EQ(db.Count("BNF", "NART = '0000'"), 3);
    // 100.5 and 200.25 add up to 300.75. The base and the coefficient are written as 0 instead of
    // being summed from the items, whose values here are 9 and 8.
    EXPECT_EQ(db.Count("BNF",
                       "NART = '0000' AND CBNFTAX = '010' AND MBNF = 300.75 AND"
                       " MBNFBAS = 0 AND MBNFCOEFIC = 0"),
              1);
    EXPECT_EQ(db.Count("BNF", "NART = '0000' AND CBNFTAX = '030' AND MBNF = 3"), 1);
    EXPECT_EQ(db.Count("BNF", "NART = '0000' AND CBNFTAX = '040' AND MBNF = 7"), 1);

    // No item benefits: none at declaration level; an empty amount fails the rebuild and
    // leaves the stored rows.
    db.Exec("DELETE FROM BNF WHERE NART <> '0000'");
    murvo::CPostEngine n;
    Motor(n);
    ASSERT_EQ(n.ArmaBeneficiosCaratula(*n.Decl), 0);
    n.Decl->Graba(*rw);
    // The empty condition counts the whole table. The old '0000' rows have to go even when there
    // is nothing to put in their place.
    EXPECT_EQ(db.Count("BNF", ""), 0);
    db.Exec(
        "INSERT INTO BNF (IBNF, NART, CBNFTAX, MBNF) VALUES ('24001EC01000123X', '0000',"
        " '010', 5), ('24001EC01000123X', '0001', '010', NULL)");
    murvo::CPostEngine o;
    Motor(o);
    // This engine is not saved after the failure, so the stored declaration-level 5 remains. A
    // caller has to check the result before it calls Graba.
    EXPECT_EQ(o.ArmaBeneficiosCaratula(*o.Decl), 1);
    EXPECT_FALSE(o.MsgBuf.empty());
    EXPECT_EQ(db.Count("BNF", "NART = '0000' AND MBNF = 5"), 1);
}

TEST_P(Liquidacion, TheGeneralBudgetStartRebuildsTheLiquidationAndPublishesTheDeclaration) {
    // 'V' is the status before the start and 'I' the one a successful start stores, so the status
    // also shows whether a failed call wrote anything. The base of 200 fixes the guarantee at 2.
    db.Exec("UPDATE DDT SET CDDTSTUSGG = 'V', MDDTBASIMP = 200");
    db.Exec(
        "INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT) VALUES ('24001EC01000123X', 'OLD',"
        " 'P', 7)");
    auto vp = murvo::CreateValidaPost();
    vp->SetConnectionString(db.ConnText());
    vp->SetSrvHost(kNodo);

    // A rate the service refuses: the resolver's text, nothing stored.
    servicios.Responde("sd_impco", {"BRL", "DOL"}, testsupport::Err("Moneda sin cotizar"));
    // FallaDe gives back the error that the call throws, or nothing if it succeeds. The whole
    // start must count as one step: with the BRL rate refused, the old line, the old benefit and
    // the status are all still there afterwards.
    auto e = FallaDe([&] { vp->IniciarPresupuestoGeneral(kIddt, "01/01/2025"); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Number(), -1);
    EXPECT_NE(e->Description().find("Moneda sin cotizar"), std::string::npos) << e->Description();
    EXPECT_EQ(db.Count("LIT", "CLITTAX = 'OLD'"), 1);
    EXPECT_EQ(db.Count("BNF", "NART = '0000' AND MBNF = 5.5"), 1);
    EXPECT_EQ(db.Count("DDT", "CDDTSTUSGG = 'V'"), 1);

    // The rates are loaded so that the same object can try again after its failure. The second
    // call must not be affected by what the first one left in memory.
    testsupport::postembarque::Cotizaciones(servicios);
    e = FallaDe([&] { vp->IniciarPresupuestoGeneral(kIddt, "01/01/2025"); });
    ASSERT_FALSE(e.has_value()) << e->Description();
    EXPECT_EQ(db.Count("DDT", "CDDTSTUSGG = 'I'"), 1);
    // Every item's concepts (the declaration's "0000" row too) and the guarantee line of
    // the missing certificate: 1 % of 200, due 30 working days after the officialisation.
    EXPECT_EQ(db.Count("LIT", ""), 3);
    // The total of 3 lines also proves that the OLD line is gone: tax 010, tax 020 and the
    // guarantee account for all of them.
    EXPECT_EQ(db.Count("LIT", "CLITTAX = '010' AND CLITTYP = 'P' AND MLIT = 1099.5"), 1);
    EXPECT_EQ(db.Count("LIT", "CLITTAX = '020' AND CLITTYP = 'G' AND MLIT = 20.25"), 1);
    EXPECT_EQ(db.Count("LIT",
                       "CLITTAX = 'GAR' AND CLITTYP = 'G' AND CLITMOT = '3' AND"
                       " MLIT = 2 AND MLITSAL = 2"),
              1);
    EXPECT_EQ(db.Count("BNF", "NART = '0000'"), 1);
    // The declaration's benefit is now the sum from the items, 3.25, in place of the stored 5.5.
    EXPECT_EQ(db.Count("BNF", "NART = '0000' AND CBNFTAX = '010' AND MBNF = 3.25"), 1);
    // FOB 100 EUR at 1.25, freight 40 DOL, insurance 8 BRL at 0.25.
    std::map<std::string, std::string> gen;
    for (const auto& [nombre, valor] : Pares(*vp->RGen())) gen[nombre] = valor;
    // Amounts in other currencies are multiplied by their rate: 100 at 1.25 is 125 and 8 at 0.25
    // is 2. The freight is already in DOL, the liquidation currency, and stays 40.
    EXPECT_EQ(gen["MDDTFOB"], "125");
    EXPECT_EQ(gen["MDDTFLE"], "40");
    EXPECT_EQ(gen["MDDTASS"], "2");

    // A zero FOB asks no EUR rate; an empty freight still asks the DOL (known) rate.
    db.Exec("UPDATE DDT SET MDDTFOB = 0, MDDTFLE = NULL");
    // The count is taken just before the call because the earlier starts have already asked the
    // service. Only the difference belongs to this start.
    const size_t antes = Pedidos("sd_impco");
    ASSERT_FALSE(FallaDe([&] { vp->IniciarPresupuestoGeneral(kIddt, "01/01/2025"); }));
    // gen still holds the values of the previous start, and this loop overwrites them by name.
    // Both the zero FOB and the Null freight come out as "0".
    for (const auto& [nombre, valor] : Pares(*vp->RGen())) gen[nombre] = valor;
    EXPECT_EQ(gen["MDDTFOB"], "0");
    EXPECT_EQ(gen["MDDTFLE"], "0");
    EXPECT_EQ(Pedidos("sd_impco") - antes, 1u);  // BRL only
}

TEST_P(Liquidacion, WorkTablesAreExactInMemoryCopies) {
    // The two payments cover the columns in opposite ways: the first has an amount and no date,
    // the second a date and no amount or currency. The copies must keep each Null as Null.
    db.Exec(
        "INSERT INTO APT (ILIQ, CAPTTAX, CAPTTIP, CAPTMON, MAPTPAG, DAPTDEB) VALUES"
        " ('24001EC01000123X', '010', '1', 'DOL', 12.5, NULL),"
        " ('24001EC01000123X', '020', '1', NULL, NULL, '2024-03-01')");
    murvo::CPostEngine m;
    Motor(m);
    murvo::Rs saldo, copia, vacia;
    ASSERT_EQ(m.CopiarRecordsetSaldo(m.Decl->APT, saldo), 0);
    ASSERT_EQ(m.CopiarRecordset(m.Decl->APT, copia), 0);
    ASSERT_EQ(m.CopiarEstructura(m.Decl->APT, vacia), 0);
    // Copying leaves the source past its last row, so code that goes on with the source must
    // position it first.
    EXPECT_TRUE(m.Decl->APT->Eof());
    // The balance copy has one column more than its source, SALDO, a double that starts at 0 and
    // not at the payment's amount. Whoever uses the copy has to fill it in.
    EXPECT_EQ(saldo->Fields().Count(), m.Decl->APT->Fields().Count() + 1);
    EXPECT_EQ(saldo->Fields()["SALDO"].Type(), ado::adDouble);
    EXPECT_EQ(copia->Fields()["MAPTPAG"].Type(), m.Decl->APT->Fields()["MAPTPAG"].Type());
    EXPECT_EQ(vacia->Fields().Count(), copia->Fields().Count());
    EXPECT_TRUE(murvo::Vacio(*vacia));
    ASSERT_EQ(saldo->RecordCount(), 2);
    saldo->MoveFirst();
    // The amount is compared as a decimal to show that the copy did not pass it through a
    // floating-point value.
    EXPECT_EQ(saldo->Value("MAPTPAG").ToDecimal(), rt::Decimal::Parse("12.5"));
    EXPECT_EQ(saldo->Value("SALDO").ToDouble(), 0);
    EXPECT_TRUE(saldo->Value("DAPTDEB").IsNull());
    saldo->MoveNext();
    EXPECT_TRUE(saldo->Value("MAPTPAG").IsNull());
    // A change to the copy stays in memory.
    copia->MoveFirst();
    copia->SetValue("CAPTTAX", rt::Variant("999"));
    copia->Update();
    m.Decl->APT->MoveFirst();
    EXPECT_EQ(murvo::CampoTexto(m.Decl->APT, "CAPTTAX"), "010");
    EXPECT_EQ(db.Count("APT", "CAPTTAX = '999'"), 0);

    // A payment row from its balance row: every column, Null kept.
    m.RecSaldo = saldo;
    // CopiarFilaSaldo takes no arguments and works on the current rows: it reads the one of
    // RecSaldo and writes the one of Decl->APT. Both must be in place before the call, here the
    // last balance row and a row just added.
    saldo->MoveLast();
    m.Decl->APT->AddNew();
    m.CopiarFilaSaldo();
    EXPECT_EQ(murvo::CampoTexto(m.Decl->APT, "CAPTTAX"), "020");
    EXPECT_TRUE(m.Decl->APT->Value("MAPTPAG").IsNull());
    EXPECT_FALSE(m.Decl->APT->Value("DAPTDEB").IsNull());

    // The changed-items list: one NART column, replaced empty by the next call.
    m.CrearListaItems();
    // This reference keeps the first list alive. The second CrearListaItems makes a new set
    // instead of emptying the old one, so code that holds on to an earlier ListaItems no longer
    // sees the current list.
    auto primera = m.ListaItems;
    primera->AddNew();
    primera->SetValue("NART", rt::Variant("0001"));
    m.CrearListaItems();
    EXPECT_NE(m.ListaItems, primera);
    EXPECT_EQ(m.ListaItems->Fields().Count(), 1);
    EXPECT_TRUE(murvo::Vacio(*m.ListaItems));
}

TEST_P(Liquidacion, PaymentsReturnToTheirOwnCurrencies) {
    testsupport::postembarque::Cotizacion(servicios, "ARS", "4");
    // The amounts are in DOL on entry and are divided by the rate of the payment's own currency:
    // 1000 at 4 gives 250 ARS and 8 gives 2. The DOL payment stays 7, and the Null amount becomes
    // 0.
    db.Exec(
        "INSERT INTO APT (ILIQ, CAPTTAX, CAPTMON, MAPTPAG) VALUES"
        " ('24001EC01000123X', '010', 'ARS', 1000), ('24001EC01000123X', '011', 'ARS', 8),"
        " ('24001EC01000123X', '012', 'DOL', 7), ('24001EC01000123X', '013', 'ARS', NULL)");
    {
        murvo::CPostEngine m;
        Motor(m);
        murvo::CCotizador cot("E", "15/03/2024", "001", rw);
        ASSERT_EQ(m.ConvertirPagos(cot), 0) << m.MsgBuf;
        m.Decl->Graba(*rw);
    }
    EXPECT_EQ(db.Count("APT", "CAPTTAX = '010' AND MAPTPAG = 250"), 1);
    EXPECT_EQ(db.Count("APT", "CAPTTAX = '011' AND MAPTPAG = 2"), 1);
    EXPECT_EQ(db.Count("APT", "CAPTTAX = '012' AND MAPTPAG = 7"), 1);
    EXPECT_EQ(db.Count("APT", "CAPTTAX = '013' AND MAPTPAG = 0"), 1);
    // The two ARS payments with an amount share one request, because the quoter passed to the call
    // remembers the rate.
    EXPECT_EQ(Pedidos("sd_impco"), 1u);  // ARS once, DOL is the liquidation currency

    // A refused second currency: the first line converted, the rest as they were.
    db.Exec("DELETE FROM APT");
    // The refused currency stands between two ARS payments, so the result shows where the
    // conversion stops.
    db.Exec(
        "INSERT INTO APT (ILIQ, CAPTTAX, CAPTMON, MAPTPAG) VALUES"
        " ('24001EC01000123X', '010', 'ARS', 1000), ('24001EC01000123X', '011', 'UYU', 8),"
        " ('24001EC01000123X', '012', 'ARS', 4)");
    servicios.Responde("sd_impco", {"UYU", "DOL"}, testsupport::Err("Moneda sin cotizar"));
    murvo::CPostEngine m;
    Motor(m);
    m.MsgBuf = "antes";
    murvo::CCotizador cot("E", "15/03/2024", "001", rw);
    EXPECT_NE(m.ConvertirPagos(cot), 0);
    // Unlike CargaCotizacionDdt, this call puts the refusal into MsgBuf even though a text was
    // already there.
    EXPECT_NE(m.MsgBuf.find("Moneda sin cotizar"), std::string::npos) << m.MsgBuf;
    ado::Recordset& apt = *m.Decl->APT;
    apt.MoveFirst();
    EXPECT_DOUBLE_EQ(apt.Value("MAPTPAG").ToDouble(), 250);
    apt.MoveNext();
    EXPECT_DOUBLE_EQ(apt.Value("MAPTPAG").ToDouble(), 8);
    apt.MoveNext();
    // The last payment keeps 4 instead of becoming 1, although the ARS rate is known: the
    // conversion ends at the first refusal. The set then mixes converted and unconverted amounts,
    // so it must not be saved.
    EXPECT_DOUBLE_EQ(apt.Value("MAPTPAG").ToDouble(), 4);
}

TEST_P(Liquidacion, TheHeaderIsOneRowWithTheTotalsOfTheLines) {
    db.Exec(
        "INSERT INTO PTR (ctpt, aptr, cptrnat, lptrnat) VALUES ('TIPDOC', 2, 'DUA', ''),"
        " ('AUTMAN', 0, 'A0', ''), ('ETACPT', 1, 'E1', ''), ('TIPCMA', 1, 'T1', ''),"
        " ('MOTLIQ', 4, 'M4', ''), ('TRAPEN', 0, 'R0', ''), ('TIPTAX', 0, 'P', '')");
    db.Exec("UPDATE DDT SET NDDTSEQ = '123'");
    // Two header rows are stored on purpose. The rebuilt header has to replace both with a single
    // one.
    db.Exec(
        "INSERT INTO LIQ (ILIQ, MLIQ) VALUES ('24001EC01000123X', 1),"
        " ('24001EC01000123X', 2)");
    // Only the exact types count: the P lines give 100.5 + 1000000.01 = 1000100.51 and the G line
    // gives 20.25. Lower-case 'p', 'P' with a blank and 'X' enter neither total.
    db.Exec(
        "INSERT INTO LIT (ILIQ, CLITTYP, MLITSAL) VALUES ('24001EC01000123X', 'P', 100.5),"
        " ('24001EC01000123X', 'P', 1000000.01), ('24001EC01000123X', 'G', 20.25),"
        " ('24001EC01000123X', 'p', 7), ('24001EC01000123X', 'P ', 9),"
        " ('24001EC01000123X', 'X', 3)");
    murvo::CPostEngine m;
    Motor(m);
    m.GrabarCabeceraLiq(*m.Decl);
    m.Decl->Graba(*rw);
    ASSERT_EQ(db.Count("LIQ", ""), 1);
    // The expected values below are matched by position, so a column added here needs its value at
    // the same place in that list.
    const char* columnas[] = {"CLIQEXE",    "CLIQBUR",    "CLIQTYPDEC", "NLIQSEQ",    "CLIQLTECLE",
                              "ILIQ",       "ILIQEXT",    "CLIQIMPEXP", "CLIQDSP",    "CLIQTIPREF",
                              "CLIQDOCREF", "CLIQNUMEXP", "CLIQIMP",    "CLIQAUT",    "DLIQVTO",
                              "CLIQETA",    "CLIQMON",    "CLIQMOTLIQ", "CLIQTRAPEN", "DLIQEMI",
                              "DLIQMIM",    "DLIQETA",    "MLIQ",       "MLIQGAR"};
    std::vector<std::string> fila;
    for (const char* c : columnas) {
        const rt::Variant v = db.Scalar(std::string("SELECT ") + c + " FROM LIQ");
        // Null gets its own text because the row has both kinds of missing value: CLIQNUMEXP is an
        // empty text, while DLIQVTO is Null.
        fila.push_back(v.IsNull() ? "<null>" : v.ToString());
    }
    EXPECT_EQ(fila, (std::vector<std::string>{"24",
                                              "001",
                                              "EC01",
                                              "123",
                                              "X",
                                              "24001EC01000123X",
                                              "24001EC01000123X",
                                              "30123456789",
                                              "AG1",
                                              "DUA",
                                              "24001EC01000123X",
                                              "",
                                              "E",
                                              "A0",
                                              "<null>",
                                              "E1",
                                              "T1",
                                              "M4",
                                              "R0",
                                              "15/03/2024",
                                              "15/03/2024",
                                              "15/03/2024",
                                              "1000100,51",
                                              "20,25"}));

    // A short external identifier gives what is there; no lines and no codes give 0 and "".
    db.Exec("UPDATE DDT SET IDDTEXT = 'ABCD'");
    db.Exec("DELETE FROM LIT");
    db.Exec("DELETE FROM PTR WHERE ctpt IN ('TIPDOC', 'TIPTAX')");
    murvo::CPostEngine n;
    Motor(n);
    n.GrabarCabeceraLiq(*n.Decl);
    ado::Recordset& liq = *n.Decl->LIQ;
    // The header cuts its parts out of the external identifier by position: two characters, then
    // three, and so on to the last letter. "ABCD" therefore gives "AB", then only "CD", and
    // nothing for the rest, without an error.
    EXPECT_EQ(murvo::CampoTexto(n.Decl->LIQ, "cliqexe"), "AB");
    EXPECT_EQ(murvo::CampoTexto(n.Decl->LIQ, "cliqbur"), "CD");
    EXPECT_EQ(murvo::CampoTexto(n.Decl->LIQ, "cliqltecle"), "");
    EXPECT_EQ(murvo::CampoTexto(n.Decl->LIQ, "cliqtipref"), "");
    EXPECT_DOUBLE_EQ(liq.Value("mliq").ToDouble(), 0);
    EXPECT_DOUBLE_EQ(liq.Value("mliqgar").ToDouble(), 0);
}

TEST_P(Liquidacion, TheFinishAppliesThePaymentsAndStoresTheLiquidation) {
    // With all documents presented, no guarantee line is added, and the lines are exactly the two
    // made from the concepts below.
    db.Exec("UPDATE DVD SET CDVDPRSDOC = 'S'");
    db.Exec("DELETE FROM LQA");
    db.Exec(
        "INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, CLQAMOTGAR) VALUES"
        " ('24001EC01000123X', '0001', '010', 'G', 60, 'A'),"
        " ('24001EC01000123X', '0002', '010', 'G', 70, 'B')");
    // An old deposit that each finish has to remove. The cases run without a reload between them,
    // so each one must also clear the lines and deposits of the one before.
    db.Exec("INSERT INTO DEP (ILIQ, MDEPIMPDEV) VALUES ('24001EC01000123X', 99)");
    auto vp = murvo::CreateValidaPost();
    vp->SetConnectionString(db.ConnText());
    vp->SetSrvHost(kNodo);
    struct Caso {
        const char* nombre;
        const char* pago;  // the payment of tax 010, type G, in DOL
        const char* tax;
        size_t cajas;
        std::vector<double> aplicado, lit, dep;
    };
    // The lines owe 60 and 70. A payment of 100 fills the first and puts 40 on the second, which
    // still owes 30. A payment of 200 fills both and leaves 70 as a deposit. The stored payment is
    // replaced by one row for each line it paid, and each of these shows a message box.
    const std::vector<Caso> casos = {
        {"split", "100", "010", 2, {60, 40}, {30}, {}},
        {"surplus", "200", "010", 2, {60, 70}, {}, {70}},
        // "010 " does not meet "010": the whole payment is a deposit.
        {"blank", "100", "010 ", 0, {}, {60, 70}, {100}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db.Exec("DELETE FROM APT");
        db.Exec(
            "INSERT INTO APT (ILIQ, CAPTTAX, CAPTTIP, CAPTMON, MAPTPAG, IAPTPAG) VALUES"
            " ('24001EC01000123X', ?, 'G', 'DOL', ?, 'PAGO1')",
            {c.tax, c.pago});
        // The host has to exist before the call, because it receives the message boxes shown
        // during the finish. A new one for each case starts the count at zero.
        testsupport::ScriptedHost host;
        const auto e = FallaDe([&] { vp->FinalizaPresupuestoGeneral(kIddt, "20/03/2024"); });
        ASSERT_FALSE(e.has_value()) << e->Description();
        EXPECT_EQ(host.Boxes().size(), c.cajas);
        for (const auto& b : host.Boxes()) {
            EXPECT_EQ(b.prompt, "Presupuesto Disponible");
            EXPECT_EQ(b.title, "Tekal Novra");
        }
        // Reads a one-column query as a list, first counting its rows and then fetching them one
        // by one. The query needs its ORDER BY, since without a fixed order the separate reads
        // could repeat or miss a row.
        auto columna = [&](const char* sql) {
            std::vector<double> v;
            const long n =
                db.Scalar(std::string("SELECT COUNT(*) FROM (") + sql + ") AS t").ToLong();
            for (long i = 0; i < n; ++i)
                v.push_back(db.Scalar(std::string(sql) + " LIMIT 1 OFFSET ?",
                                      {rt::Variant(static_cast<int32_t>(i))})
                                .ToDouble());
            return v;
        };
        const std::vector<double> aplicado = columna("SELECT MAPTPAG FROM APT ORDER BY rowid");
        const std::vector<double> dep = columna("SELECT MDEPIMPDEV FROM DEP ORDER BY rowid");
        std::vector<double> lit;
        auto reclit = vp->RecLit();
        if (!murvo::Vacio(*reclit))
            for (reclit->MoveFirst(); !reclit->Eof(); reclit->MoveNext())
                lit.push_back(reclit->Value("MLITSAL").ToDouble());
        if (c.aplicado.empty())
            EXPECT_EQ(db.Count("APT", ""), 0);
        else
            EXPECT_EQ(aplicado, c.aplicado);
        EXPECT_EQ(lit, c.lit);
        EXPECT_EQ(dep, c.dep);
        EXPECT_EQ(vp->RecDep()->RecordCount(), static_cast<long>(c.dep.size()));
        // The header holds the whole debt, 60 + 70, in every case. The payments lower the lines'
        // balances but not this total.
        EXPECT_EQ(db.Count("LIQ", "MLIQGAR = 130"), 1);
        EXPECT_EQ(db.Count("TPR", "MTPRCOTIZ = 4"), 1);
    }

    // A negative payment meeting a line fails with string 107 and stores nothing.
    db.Exec(
        "INSERT INTO APT (ILIQ, CAPTTAX, CAPTTIP, CAPTMON, MAPTPAG, IAPTPAG) VALUES"
        " ('24001EC01000123X', '010', 'G', 'DOL', -5, 'PAGO2')");
    // The lines left by the last case are marked with an amount that no concept has. If the failed
    // finish had rebuilt and stored them, the mark would be gone.
    db.Exec("UPDATE LIT SET MLIT = 1");
    testsupport::ScriptedHost host;
    const auto e = FallaDe([&] { vp->FinalizaPresupuestoGeneral(kIddt, "20/03/2024"); });
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->Number(), -1);
    EXPECT_EQ(e->Description(), murvo::Cadena(murvo::kStrSaldoNegativo));
    EXPECT_EQ(db.Count("LIT", "MLIT = 1"), 2);
    EXPECT_EQ(db.Count("APT", "MAPTPAG = -5"), 1);
}

// The lines are made in the order their concepts were stored and take the payments in
// the order those were stored, also on a server that holds the later row ahead of the
// earlier one.
TEST_P(Liquidacion, PaymentsMeetTheLinesInTheOrderTheyWereStored) {
    db.Exec("UPDATE DVD SET CDVDPRSDOC = 'S'");
    auto vp = murvo::CreateValidaPost();
    vp->SetConnectionString(db.ConnText());
    vp->SetSrvHost(kNodo);
    // Returns the insert as a function, so that InFreedSpace decides when it runs. The captures
    // are copies because the function is used after this lambda has returned, when references to
    // its parameters would no longer be valid.
    const auto concepto = [&](const char* nart, int monto, const char* motivo) {
        return [=, this] {
            db.Exec(
                "INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, CLQAMOTGAR) VALUES"
                " ('24001EC01000123X', ?, '010', 'G', ?, ?)",
                {nart, monto, motivo});
        };
    };
    const auto pago = [&](const char* id, int monto) {
        return [=, this] {
            // An empty id makes the step do nothing. The case with one payment still has to hand
            // over two steps.
            if (*id)
                db.Exec(
                    "INSERT INTO APT (ILIQ, CAPTTAX, CAPTTIP, CAPTMON, MAPTPAG, IAPTPAG)"
                    " VALUES ('24001EC01000123X', '010', 'G', 'DOL', ?, ?)",
                    {monto, id});
        };
    };
    struct Caso {
        const char* nombre;
        int segundoPago;  // 0: one payment of 100
        std::vector<std::string> aplicado, debe, dep;
    };
    // The lines owe A 60 and B 70. PAGO1 with 100 covers A and 40 of B, leaving 30. In the second
    // case PAGO2 with 50 pays those 30, and the remaining 20 become its deposit. Taken in the
    // reverse order, the rows would split differently.
    const std::vector<Caso> casos = {
        {"one payment", 0, {"PAGO1 60", "PAGO1 40"}, {"B 30"}, {}},
        {"two payments", 50, {"PAGO1 60", "PAGO1 40", "PAGO2 30"}, {}, {"PAGO2 20"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db.Exec("DELETE FROM LQA");
        db.Exec("DELETE FROM APT");
        db.InFreedSpace("LQA", "ILIQ", concepto("0001", 60, "A"), concepto("0002", 70, "B"));
        db.InFreedSpace("APT", "ILIQ", pago("PAGO1", 100),
                        pago(c.segundoPago ? "PAGO2" : "", c.segundoPago));
        testsupport::ScriptedHost host;
        const auto e = FallaDe([&] { vp->FinalizaPresupuestoGeneral(kIddt, "20/03/2024"); });
        ASSERT_FALSE(e.has_value()) << e->Description();
        const auto filas = [&](const char* sql) {
            std::vector<std::string> r;
            auto rs = db.Query(sql);
            for (; !rs->Eof(); rs->MoveNext())
                r.push_back(murvo::CampoTexto(rs, "ID") + " " +
                            murvo::FormatoC("%g", rs->Value("M").ToDouble()));
            return r;
        };
        EXPECT_EQ(filas("SELECT IAPTPAG AS ID, MAPTPAG AS M FROM APT ORDER BY rowid"), c.aplicado);
        EXPECT_EQ(filas("SELECT IDEPPAG AS ID, MDEPIMPDEV AS M FROM DEP ORDER BY rowid"), c.dep);
        std::vector<std::string> debe;
        auto reclit = vp->RecLit();
        if (!murvo::Vacio(*reclit))
            for (reclit->MoveFirst(); !reclit->Eof(); reclit->MoveNext())
                debe.push_back(murvo::CampoTexto(reclit, "CLITMOT") + " " +
                               murvo::FormatoC("%g", reclit->Value("MLITSAL").ToDouble()));
        EXPECT_EQ(debe, c.debe);
    }
}

TEST_P(Liquidacion, AFailedFinishLeavesEveryTableAsBefore) {
    // Rows of an earlier liquidation, a line, a deposit and a header, give the failing finish
    // something to destroy. The comparison would prove little on empty tables.
    db.Exec(
        "INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT, MLITSAL) VALUES ('24001EC01000123X',"
        " 'OLD', 'P', 7, 7)");
    db.Exec("INSERT INTO DEP (ILIQ, MDEPIMPDEV) VALUES ('24001EC01000123X', 99)");
    db.Exec("INSERT INTO LIQ (ILIQ, MLIQ) VALUES ('24001EC01000123X', 1)");
    auto vp = murvo::CreateValidaPost();
    vp->SetConnectionString(db.ConnText());
    vp->SetSrvHost(kNodo);
    struct Caso {
        const char* nombre;
        const char* sql;
        const char* moneda;     // of the payment
        const char* deshacer;   // after the call
        std::string texto;      // in the description
        bool fallaTpr = false;  // the save's update of TPR is refused
    };
    // The cases fail at later and later steps of the finish, so that each one has more finished
    // work in memory that must not reach the tables.
    std::vector<Caso> casos = {
        // The guarantee line's due date cannot read the holidays.
        {"after the lines", "ALTER TABLE DHA RENAME TO DHA_", "DOL",
         "ALTER TABLE DHA_ RENAME TO DHA", "'DHA'"},
        // The payment's currency has no rate.
        {"after the benefits", "", "UYU", "", "Moneda sin cotizar"},
        // A line that owes a negative amount fails the result lines.
        {"after the deposits",
         "INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA) VALUES"
         " ('24001EC01000123X', '0001', '030', 'P', -5)",
         "DOL", "", murvo::Cadena(murvo::kStrSaldoNegativo)},
    };
    // The save itself fails.
    casos.push_back({"at the save", "", "DOL", "", "forzado", true});
    // The refusal is set once for all cases, but it affects only the one whose payment is in UYU.
    servicios.Responde("sd_impco", {"UYU", "DOL"}, testsupport::Err("Moneda sin cotizar"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db.Exec("DELETE FROM APT");
        db.Exec(
            "INSERT INTO APT (ILIQ, CAPTTAX, CAPTTIP, CAPTMON, MAPTPAG, IAPTPAG) VALUES"
            " ('24001EC01000123X', '010', 'P', ?, 2000, 'PAGO1')",
            {c.moneda});
        if (*c.sql) db.Exec(c.sql);
        if (c.fallaTpr) db.Refuse("liqfalla", "BEFORE UPDATE", "TPR", "", "forzado");
        // The picture is taken after the case's own changes and just before the call, so any
        // difference found later comes from the finish itself.
        const std::string antes = TablasComoTexto(
            db, {"DDT", "LIT", "BNF", "DEP", "APT", "LIQ", "TPR", "BUL", "LQA", "ART"});
        testsupport::ScriptedHost host;
        const auto e = FallaDe([&] { vp->FinalizaPresupuestoGeneral(kIddt, "20/03/2024"); });
        ASSERT_TRUE(e.has_value());
        EXPECT_NE(e->Description().find(c.texto), std::string::npos) << e->Description();
        EXPECT_EQ(TablasComoTexto(
                      db, {"DDT", "LIT", "BNF", "DEP", "APT", "LIQ", "TPR", "BUL", "LQA", "ART"}),
                  antes);
        // The renamed table and the refusal are undone before the reload, so that it runs on the
        // normal tables. Rows that a case inserted, such as the concept of -5, go with the reload
        // and need no undo of their own.
        if (*c.deshacer) db.Exec(c.deshacer);
        if (c.fallaTpr) db.Unrefuse("liqfalla");
        Recarga();
        LiquidacionExtras();
    }
    // Without a forced failure the same finish stores its liquidation.
    testsupport::ScriptedHost host;
    const auto e = FallaDe([&] { vp->FinalizaPresupuestoGeneral(kIddt, "20/03/2024"); });
    ASSERT_FALSE(e.has_value()) << e->Description();
    EXPECT_EQ(db.Count("LIT", "CLITTAX = 'OLD'"), 0);
    EXPECT_EQ(db.Count("DEP", "MDEPIMPDEV = 99"), 0);
    // 900.5 is what remains of the payment of 2000 after the 1099.5 owed for tax 010, type P.
    EXPECT_EQ(db.Count("DEP", "MDEPIMPDEV = 900.5"), 1);
}

TEST_P(Liquidacion, PaymentsCompensateOnlyBetweenCompensableTaxesOfOneType) {
    testsupport::postembarque::Cotizacion(servicios, "ARS", "4");
    db.Exec("UPDATE DVD SET CDVDPRSDOC = 'S'");
    db.Exec("DELETE FROM LQA");
    testsupport::postembarque::CargaPagos(db);
    auto vp = murvo::CreateValidaPost();
    vp->SetConnectionString(db.ConnText());
    vp->SetSrvHost(kNodo);
    db.Exec("UPDATE APT SET MAPTPAG = 25 WHERE CAPTMON = 'ARS'");  // 100 DOL
    testsupport::ScriptedHost host;
    const auto e = FallaDe([&] { vp->FinalizaPresupuestoGeneral(kIddt, "20/03/2024"); });
    ASSERT_FALSE(e.has_value()) << e->Description();
    // 030 takes 40 of its 200 DOL and 040 the whole 100 DOL (25 ARS); 031 P is
    // compensated from what 030 left; 040 never compensates, 032 no longer does, 031 G
    // is of another type.
    std::vector<std::string> apt;
    auto rs = db.Query("SELECT CAPTTAX, CAPTMON, MAPTPAG FROM APT ORDER BY rowid");
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        apt.push_back(murvo::CampoTexto(rs, "CAPTTAX") + " " + murvo::CampoTexto(rs, "CAPTMON") +
                      " " + murvo::FormatoC("%g", rs->Value("MAPTPAG").ToDouble()));
    // Payment 030 has 200 DOL: 40 go to its own line and 50 to 031 P, and the remaining 110 become
    // the deposit checked below. The 040 row is stored in its own currency again, 25 ARS, after
    // being applied as 100 DOL.
    EXPECT_EQ(apt, (std::vector<std::string>{"030 DOL 40", "040 ARS 25", "030 DOL 50"}));
    // Three rows are stored but only two boxes appear. That matches the two payments applied to
    // their own tax, without the compensation.
    EXPECT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(db.Count("DEP", ""), 1);
    EXPECT_EQ(db.Count("DEP", "MDEPIMPDEV = 110 AND CDEPTAX = '030' AND IDEPPAG = 'PAGO1'"), 1);
    std::vector<std::string> lit;
    auto reclit = vp->RecLit();
    for (reclit->MoveFirst(); !reclit->Eof(); reclit->MoveNext())
        lit.push_back(murvo::CampoTexto(reclit, "CLITTAX") + murvo::CampoTexto(reclit, "CLITTYP") +
                      " " + murvo::FormatoC("%g", reclit->Value("MLITSAL").ToDouble()));
    // Sorted because this test is about what is still owed, not about the order of the lines.
    std::sort(lit.begin(), lit.end());
    EXPECT_EQ(lit, (std::vector<std::string>{"031G 10", "032P 20", "040P 30"}));
    // One request for ARS, whatever the payment steps that need its rate.
    size_t ars = 0;
    // One request can carry several currency pairs, so the rows that name ARS are counted inside
    // every request. Counting requests alone would miss a repeated pair within one of them.
    for (const auto& pedido : servicios.Pedidos("sd_impco"))
        for (const auto& fila : pedido)
            ars += std::count(fila.begin(), fila.end(), std::string("ARS")) > 0 ? 1 : 0;
    EXPECT_EQ(ars, 1u);
}

// Tests written with TEST_P run only when their suite is instantiated, which this line does for
// every test above.
TEKAL_ON_BOTH_ENGINES(Liquidacion);

}  // namespace
}  // namespace murvotest
