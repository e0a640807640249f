// The general budget driver, the declaration's benefits, the verified FOB total and
// the check value of budget rows.
#include <gtest/gtest.h>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/later/ItemDb.h"
#include "core/later/Presupuesto.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "declaration/testing/declaracion_db.h"
#include "forms/form.h"
#include "rt/text.h"
#include "testsupport/scripted_host.h"

namespace {

// An amount as text with its trailing zeros dropped down to two decimals: benefits are
// kept with all their decimals, so the text does not depend on a column's scale.
std::string Importe(const rt::Decimal& d) {
    // 12.5 becomes 12.50 and 4.0000 becomes 4.00, while 0.125 keeps its three decimals because
    // nothing is rounded.
    const rt::Decimal n = d.Normalized();
    return (n.Scale() < 2 ? n.Rescaled(2) : n).ToString();
}

const char* const kId = "24001IC04000001@";

rt::Decimal D(const char* s) {
    return rt::Decimal::Parse(s);
}

// A liquidation list that keeps its concepts as the budget group's list does.
class Lista : public later::ILitMen {
  public:
    struct Concepto {
        std::string tax, tipo;
        rt::Decimal mlit;
    };
    // Appends without looking for the tax, so calling it twice with one tax gives two concepts.
    // Only the values that the tests compare are kept.
    void AddConc(const std::string& tax, const std::string& tipo, const rt::Decimal& mlit,
                 const rt::Decimal&, const rt::Decimal&, const rt::Variant&,
                 const std::string&) override {
        conceptos.push_back({tax, tipo, mlit});
    }
    // Merges by tax alone and leaves the type of the concept it finds as it was. That is why a
    // benefit added to a liquidation concept does not turn into a benefit concept.
    void AddVerifConc(const std::string& tax, const std::string& tipo, const rt::Decimal& mlit,
                      const rt::Decimal& sal, const rt::Decimal& boc, const rt::Variant& ven,
                      const std::string& mot) override {
        for (Concepto& c : conceptos)
            if (c.tax == tax) {
                c.mlit += mlit;
                return;
            }
        AddConc(tax, tipo, mlit, sal, boc, ven, mot);
    }
    // Writes only the concepts with a blank type, at cover level under item 0000. The count goes
    // up even when there is nothing to write, so it tells whether the driver asked for the writing
    // at all.
    void ToArchivoBnf(const std::string& iddt) override {
        ++escrituras;
        for (const Concepto& c : conceptos)
            if (rt::Trim(c.tipo).empty())
                Globales::DataBase().ExecuteSQL(
                    "INSERT INTO BNF (IBNF, NART, CBNFTAX, MBNF) VALUES (?, '0000', ?, ?)",
                    {rt::Variant(iddt), rt::Variant(c.tax), rt::Variant(c.mlit)});
    }
    // Concepts appear in the order they were added, so comparing this text also checks the order.
    std::string Texto() const {
        std::string t;
        for (const Concepto& c : conceptos)
            t += c.tax + "(" + c.tipo + ")=" + Importe(c.mlit) + ";";
        return t;
    }
    std::vector<Concepto> conceptos;
    int escrituras = 0;
};

class PresupuestoBase : public decltest::DeclaracionDb {
  protected:
    using decltest::DeclaracionDb::DeclaracionDb;
    // A benefit of one item. Passing 0000 here would mix it with the rows that Escritos reads as
    // written by the run.
    void Bnf(const char* nart, const char* tax, const char* monto) {
        tdb.Insert("BNF", {{"IBNF", kId}, {"NART", nart}, {"CBNFTAX", tax}, {"MBNF", D(monto)}});
    }
    // A benefit line of the whole declaration; one tax may have several.
    void Bnc(const char* tax, const char* monto) {
        tdb.Insert("BNC", {{"IBNC", kId}, {"CBNCTAX", tax}, {"MBNC", D(monto)}});
    }
    // Reads back the cover-level rows alone, sorted by tax so that both engines give the same
    // text.
    std::string Escritos() {
        std::string t;
        auto rs = tdb.Query("SELECT CBNFTAX, MBNF FROM BNF WHERE NART = '0000' ORDER BY CBNFTAX");
        for (; !rs->Eof(); rs->MoveNext())
            t += rs->Value("CBNFTAX").ToString() + "=" + Importe(rs->Value("MBNF").ToDecimal()) +
                 ";";
        return t;
    }
    // Puts test routines in the place of those that the budget code calls, so a test can see the
    // calls and choose their results.
    coretest::Instalaciones inst;
    testsupport::ScriptedHost host;
};

class Presupuesto : public testsupport::OnEngine<PresupuestoBase> {};

TEST_P(Presupuesto, CalculaBnfAddsTheBenefitsPerTaxAndWritesTheBenefitConcepts) {
    // Tax 010 gets 5 + 7.5 = 12.5 from two items, and 020 gets 3 from an item plus 2 from the
    // declaration.
    Bnf("0001", "010", "5");
    Bnf("0002", "010", "7.5");
    Bnf("0001", "020", "3");
    Bnc("020", "2");    // added to the benefit of its tax
    Bnc("040", "0.5");  // added to a liquidation concept: not written as a benefit
    Bnc("040", "0.5");
    Bnc("030", "4");  // the last group ends with the rows
    Lista lista;
    // Present before the run with type L, so it comes first in the text. It grows to 10 + 0.5 +
    // 0.5 = 11 and is missing from the written rows.
    lista.AddConc("040", "L", D("10"), {}, {}, {}, "");
    BCompartido::CalculaBnf(kId, "S", lista);
    EXPECT_EQ(lista.Texto(), "040(L)=11.00;010()=12.50;020()=5.00;030()=4.00;");
    EXPECT_EQ(Escritos(), "010=12.50;020=5.00;030=4.00;");
}

TEST_P(Presupuesto, CalculaBnfWritesNothingWithoutTheYesCodeOrWithoutBenefits) {
    Lista lista;
    // Nothing is stored yet, so even with the yes code the list must not be asked to write.
    BCompartido::CalculaBnf(kId, "S", lista);
    EXPECT_TRUE(lista.conceptos.empty());
    EXPECT_EQ(lista.escrituras, 0);
    Bnc("030", "4");
    // Any code but the yes code is represented by N: the list is still filled, only the writing is
    // left out.
    BCompartido::CalculaBnf(kId, "N", lista);
    EXPECT_EQ(lista.Texto(), "030()=4.00;");
    EXPECT_EQ(lista.escrituras, 0);
    tdb.Exec("DROP TABLE BNC");
    EXPECT_TRUE(
        coretest::EndsWith(coretest::SourceOf([&] { BCompartido::CalculaBnf(kId, "S", lista); }),
                           " - BCompartido.CalculaBnf"));
}

// A budget run again drops the cover-level benefits the last one wrote and the
// declaration's benefit lines (the item procedure that the budget driver calls first),
// so the sums stay those of the items and of the lines the tariff results bring.
TEST_P(Presupuesto, ARunAfterDroppingTheStoredLiquidationSumsTheItemsOnlyOnce) {
    Bnf("0001", "010", "5");
    Bnf("0002", "010", "7.5");
    // Calls the stored procedure directly. The parameters are cleared first so that none from an
    // earlier call is sent along.
    auto borra = [](const std::string& iddt) {
        CDataBase& db = Globales::DataBase();
        db.ClearParamSP();
        db.AddParamSP("RETURN_VALUE", 3, 4, 0, {});
        db.AddParamSP("@IDDT_1", 200, 1, 16, rt::Variant(iddt));
        db.ExecSP("sp_BorraDatosLiq");
    };
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        borra(kId);
        // Must be stored again in each run because the procedure drops it. If the old row stayed,
        // the second run would give 8 for this tax.
        Bnc("030", "4");  // what the tariff results bring again
        // A new list for each run, since merging into the old one would double the sums by itself.
        Lista lista;
        BCompartido::CalculaBnf(kId, "S", lista);
        EXPECT_EQ(lista.Texto(), "010()=12.50;030()=4.00;");
        EXPECT_EQ(Escritos(), "010=12.50;030=4.00;");
    }
    // Two item rows plus cover rows for 010 and 030 make four; a fifth would mean that the first
    // run's rows had survived.
    EXPECT_EQ(tdb.Count("BNF"), 4);  // the two items' rows and one written row per tax
}

// The cover's tariff item and the budget form's members, as the driver reads them.
class AraCall : public later::IAraCall {
  public:
    // Only counts the calls, so the tests can tell whether the driver asked for the tariff.
    void PresupuestarCaratula() override { ++llamadas; }
    rt::Variant CertifInsp() const override { return certif; }
    int llamadas = 0;
    // Null by default, which the driver takes as no inspection certificate.
    rt::Variant certif{rt::Null};
};

// Keeps the recordset alive for as long as the driver may use the reference that gRsDDT returns.
class Presup : public later::IPresupGral {
  public:
    explicit Presup(ado::RecordsetPtr ddt) : ddt_(std::move(ddt)) {}
    ado::Recordset& gRsDDT() override { return *ddt_; }
    rt::Variant gVedidoz() const override { return vedidoz; }
    later::IAraCall& gAraCall() override { return ara; }
    // Null by default, and the driver then makes no tariff call.
    rt::Variant vedidoz{rt::Null};
    AraCall ara;

  private:
    ado::RecordsetPtr ddt_;
};

class DriverBase : public PresupuestoBase {
  protected:
    using PresupuestoBase::PresupuestoBase;
    void SetUp() override {
        PresupuestoBase::SetUp();
        // The declaration must be stored before the recordset is opened, so that the driver finds
        // a row in it.
        tdb.Insert("DDT", {{"IDDT", kId}, {"IDDTEXT", kId}});
        ado::RecordsetPtr rs;
        db->GetRs("SELECT * FROM DDT", rs);
        presup = std::make_unique<Presup>(rs);
        // Makes one loading step. It notes its name before it can fail, so a failed step still
        // shows in the list, and otherwise stores one LQA row, which lets the tests tell kept work
        // from undone work.
        auto paso = [this](const char* nombre) {
            return [this, nombre](later::IPresupGral&, forms::Form&) {
                pasos += std::string(nombre) + ";";
                // Only the step named in falla raises. The number and text given here are those
                // expected in the error box.
                if (falla == nombre) rt::Raise(3021, "BPrgn.CargaDocumentos", "Sin documentos");
                db->ExecuteSQL("INSERT INTO LQA (ILIQ) VALUES (?)", {rt::Variant(kId)});
            };
        };
        inst.Instala(later::ItemDb::BorraDatosLiq,
                     [this](const std::string& i) { pasos += "BorraDatosLiq " + i + ";"; });
        inst.Instala(later::BPrgn::CargaConceptos, paso("Conceptos"));
        inst.Instala(later::BPrgn::CargaBeneficios, paso("Beneficios"));
        inst.Instala(later::BPrgn::CargaDocumentos, paso("Documentos"));
        inst.Instala(later::BPrgn::CargaCertInsp,
                     [this](const std::string&, later::IPresupGral&) { pasos += "CertInsp;"; });
        // Its answer decides whether the driver goes on to the benefits or returns false.
        inst.Instala(later::BPrgn::CargaLqaLit,
                     [this](const std::string&, later::ILitMen&, later::IPresupGral&) {
                         pasos += "LqaLit;";
                         return cargaLqa;
                     });
        // One benefit line, so a list with 030 at 4.00 shows that the benefits were reached.
        Bnc("030", "4");
    }
    std::unique_ptr<Presup> presup;
    forms::Form vista{"frmPresupLQA"};
    Lista lista;
    // The steps in the order they ran, and the name of the one that must fail; empty means none.
    std::string pasos, falla;
    bool cargaLqa = true;
};

class Driver : public testsupport::OnEngine<DriverBase> {};

TEST_P(Driver, WithoutTheTariffCallItStillDropsTheStoredDataAndLoadsTheLists) {
    EXPECT_TRUE(BCompartido::PresupuestarGral(lista, *presup, vista));
    EXPECT_EQ(presup->ara.llamadas, 0);
    EXPECT_EQ(pasos,
              std::string("BorraDatosLiq ") + kId + ";Conceptos;Beneficios;Documentos;LqaLit;");
    EXPECT_EQ(lista.Texto(), "030()=4.00;");
    EXPECT_EQ(Escritos(), "030=4.00;");
    // One row for each of the three steps that store something.
    EXPECT_EQ(tdb.Count("LQA"), 3);
    EXPECT_EQ(host.PointerHistory().back(),
              forms::MousePointer::Hourglass);  // the caller restores it
}

TEST_P(Driver, WithTheTariffCallAndAnInspectionCertificate) {
    presup->vedidoz = rt::Variant(true);
    presup->ara.certif = rt::Variant(true);
    EXPECT_TRUE(BCompartido::PresupuestarGral(lista, *presup, vista));
    // One call for the whole budget. The certificate step comes after the documents and before the
    // liquidation is loaded.
    EXPECT_EQ(presup->ara.llamadas, 1);
    EXPECT_EQ(pasos, std::string("BorraDatosLiq ") + kId +
                         ";Conceptos;Beneficios;Documentos;CertInsp;LqaLit;");
}

TEST_P(Driver, ALiquidationThatCannotBeLoadedGivesFalseWithoutTheBenefits) {
    cargaLqa = false;
    EXPECT_FALSE(BCompartido::PresupuestarGral(lista, *presup, vista));
    EXPECT_TRUE(lista.conceptos.empty());
    // The three rows stay: a liquidation that cannot be loaded is an ordinary false result, with
    // no undoing and no message.
    EXPECT_EQ(tdb.Count("LQA"), 3);
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Driver, AFailureIsShownAndTheResultsStoredSoFarAreUndone) {
    // The first two steps have stored their rows by then, so a count of zero afterwards proves
    // that they were undone.
    falla = "Documentos";
    // The answer is set up before the run because the error box opens during it.
    host.Answer(forms::Answer::OK);
    EXPECT_FALSE(BCompartido::PresupuestarGral(lista, *presup, vista));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "Error [3021]: Sin documentos");
    EXPECT_EQ(host.LastBox().title, "VOR - Error");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_EQ(tdb.Count("LQA"), 0);
    EXPECT_EQ(tdb.Count("BNF"), 0);
    // The transaction must be closed on the failure path too, or later work on this connection
    // would fall inside it.
    EXPECT_FALSE(db->EnTransaccion());
}

TEST_P(Presupuesto, TotalFobDolarConvertsTheVerifiedItemsOnly) {
    // Message 15 supplies the text of the error box and message 30 its title.
    tdb.Insert("ERR", {{"NUMERO", 15}, {"MENSAJE", "No se pudo convertir"}});
    tdb.Insert("ERR", {{"NUMERO", 30}, {"MENSAJE", "Cotización"}});
    int conversiones = 0;
    bool convierte = true;
    // Doubles the amount so that the sums are easy to follow. It captures by reference, so
    // changing convierte later changes its answer.
    inst.Instala(later::CalculaCotiz::ConvLiqDolar,
                 [&](const rt::Decimal& m, rt::Decimal& r, const std::string& fecha, std::string&) {
                     ++conversiones;
                     EXPECT_EQ(fecha, "15/03/2024");
                     r = m * rt::Decimal(2);
                     return convierte;
                 });
    // Starts at 7 to show that the total is replaced by zero, not left alone, when there are no
    // items.
    rt::Variant total(7);
    EXPECT_TRUE(BCompartido::TotalFobDolar(kId, total));
    EXPECT_EQ(total.ToDecimal(), rt::Decimal());
    EXPECT_EQ(conversiones, 0);
    tdb.Insert("ART",
               {{"IDDT", kId}, {"NART", "0001"}, {"CARTVERIF", "S"}, {"MARTFOBDOL", D("10.25")}});
    // Not verified, so its 99 must stay out: the total is 10.25 * 2 = 20.5.
    tdb.Insert("ART",
               {{"IDDT", kId}, {"NART", "0002"}, {"CARTVERIF", "N"}, {"MARTFOBDOL", D("99")}});
    EXPECT_TRUE(BCompartido::TotalFobDolar(kId, total));
    EXPECT_EQ(total.ToDecimal(), D("20.5"));
    // The same items again, with the conversion now refusing: the result is false and the user
    // gets a message.
    convierte = false;
    host.Answer(forms::Answer::OK);
    EXPECT_FALSE(BCompartido::TotalFobDolar(kId, total));
    EXPECT_EQ(host.LastBox().prompt, "15 - No se pudo convertir");
    EXPECT_EQ(host.LastBox().title, "Cotización");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
}

TEST(CalculaControlFila, DependsOnTheTrimmedTextsInOrder) {
    using V = std::vector<rt::Variant>;
    // The result has 16 bits, so different rows can share a value. The inequalities below hold for
    // these chosen inputs and are no promise for others.
    const int16_t base = BCompartido::CalculaControlFila(
        V{rt::Variant(1), rt::Variant(kId), rt::Variant("010"), rt::Variant(D("12.5"))});
    // The number 1 and the text " 1" count as equal, as do texts that differ only in outer blanks.
    EXPECT_EQ(base,
              BCompartido::CalculaControlFila(V{rt::Variant(" 1"), rt::Variant(kId),
                                                rt::Variant("010  "), rt::Variant(D("12.5"))}));
    EXPECT_NE(base, BCompartido::CalculaControlFila(V{rt::Variant(1), rt::Variant(kId),
                                                      rt::Variant("010"), rt::Variant(D("12.6"))}));
    // Both rows join to "abc", so the value must also depend on where one field ends and the next
    // begins.
    EXPECT_NE(BCompartido::CalculaControlFila(V{rt::Variant("ab"), rt::Variant("c")}),
              BCompartido::CalculaControlFila(V{rt::Variant("a"), rt::Variant("bc")}));
    // Stored rows keep their value: the function never changes.
    EXPECT_EQ(BCompartido::CalculaControlFila(V{rt::Variant("A")}), -16340);
}

TEKAL_ON_BOTH_ENGINES(Presupuesto);
TEKAL_ON_BOTH_ENGINES(Driver);

}  // namespace
