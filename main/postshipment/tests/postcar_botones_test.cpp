// The step-button rule, the prorating of freight and insurance, the cover amounts and
// the BPost routines, over a fresh local database.
#include <gtest/gtest.h>

#include "com/com.h"
#include "core/Globales.h"
#include "core/testing/core_db.h"
#include "melquin/melquin.h"
#include "postshipment/BPost.h"
#include "postshipment/FPostCar.h"
#include "postshipment/tests/postcar_puesto.h"
#include "testsupport/scripted_host.h"

namespace {

using postcartest::Botones;

constexpr const char* kId = "26001EC01000555X";
constexpr const char* kIddt = "LOC000000000555";

rt::Decimal Dec(const char* texto) {
    return rt::Decimal::Parse(texto);
}

class BotonesPostBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
    }
    void TearDown() override {
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    struct Ddt {
        const char* eco = "N";
        const char* circuito = "V";
        const char* stuDev = "I";
        const char* stuSgg = "I";
    };
    void Declaracion(const Ddt& d) {
        tdb.Insert("DDT", {{"IDDT", kIddt},
                           {"IDDTEXT", kId},
                           {"CDDTECO", d.eco},
                           {"CDDTCIRVIS", d.circuito},
                           {"CDDTSTUDEV", d.stuDev},
                           {"CDDTSTUSGG", d.stuSgg},
                           {"MDDTFOB", Dec("4000")}});
    }
    void Item(const char* nart, const char* fob, const char* eta = "V") {
        tdb.Insert("ART", {{"IDDT", kIddt},
                           {"NART", nart},
                           {"NARTEXT", nart},
                           {"MARTFOB", fob ? rt::Variant(Dec(fob)) : rt::Variant(rt::Null)},
                           {"CARTETA", eta}});
    }
    // The cover as a load leaves it: the id, the officialisation date and the items.
    void Cubierta(const std::string& oficia) {
        f.AcIddtext.SetText(kId);
        f.LaDddtoficiaDesc.SetCaption(oficia);
        ado::RecordsetPtr rs;
        db->GetRs("SELECT * FROM ART WHERE IDDT = ? ORDER BY NARTEXT", {rt::Variant(kIddt)}, rs,
                  CDataBase::kCmdText, CDataBase::kRsReadWrite);
        rs->SetActiveConnection(nullptr);
        f.gRsArt = rs;
    }
    std::string Prorrateo(const char* nart, const char* columna) {
        return tdb
            .Scalar(std::string("SELECT ") + columna + " FROM ART WHERE IDDT = ? AND NART = ?",
                    {kIddt, nart})
            .ToDecimal()
            .ToString();
    }

    testsupport::ScriptedHost host;
    FPostCar f;
};

class BotonesPost : public testsupport::OnEngine<BotonesPostBase> {};

TEST_P(BotonesPost, TheStepButtonsFollowTheDeclarationsState) {
    struct Caso {
        const char* nombre;
        Ddt ddt;
        const char* etaItem2;
        const char* oficia;
        bool cambiaItem;  // an item's quantity differs from the loaded value
        const char* botones;
    };
    const Caso casos[] = {
        {"units shipment goes straight to the officialisation",
         {"S", "V", "I", "I"},
         "V",
         "01/12/2026",
         false,
         "BOfic"},
        {"an item still invalid", {"N", "R", "V", "V"}, "I", "01/12/2026", true, "BItem BCancel"},
        {"before the cut-over, circuit not R, items unchanged",
         {"N", "V", "V", "V"},
         "V",
         "01/01/2026",
         false,
         "BItem BCancel"},
        {"before the cut-over, circuit not R, an item changed",
         {"N", "V", "I", "I"},
         "V",
         "01/01/2026",
         true,
         "BItem BPresItem BCancel"},
        {"before the cut-over in circuit R",
         {"N", "R", "I", "I"},
         "V",
         "01/01/2026",
         false,
         "BItem BPresItem BCancel"},
        {"no officialisation date counts as before the cut-over",
         {"N", "V", "I", "I"},
         "V",
         "",
         false,
         "BItem BCancel"},
        {"on the cut-over date, budget status invalid",
         {"N", "V", "I", "I"},
         "V",
         "01/06/2026",
         false,
         "BItem BPresItem BCancel"},
        {"budget status valid, general invalid",
         {"N", "V", "V", "I"},
         "V",
         "01/12/2026",
         false,
         "BItem BPresItem BPacRom BPresGral BCancel"},
        {"both statuses valid",
         {"N", "V", "V", "V"},
         "V",
         "01/12/2026",
         false,
         "BItem BPresItem BPacRom BPresGral BOfic BCancel"},
    };
    Ptr("FIS", 1, "FIS", "01/06/2026");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        tdb.Exec("DELETE FROM DDT");
        tdb.Exec("DELETE FROM ART");
        Declaracion(c.ddt);
        Item("0001", "1000");
        Item("0002", "3000", c.etaItem2);
        Cubierta(c.oficia);
        if (c.cambiaItem) tdb.Exec("UPDATE ART SET QARTKGRNET = 5 WHERE NART = '0002'");
        f.BItem.SetEnabled(true);
        f.BCancel.SetEnabled(false);
        for (forms::CommandButton* b : {&f.BPresItem, &f.BPacRom, &f.BPresGral, &f.BOfic})
            b->SetEnabled(true);
        f.HabilitaBotones();
        EXPECT_EQ(Botones(f), c.botones);
    }
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(BotonesPost, WithoutACutOverDateOnlyCancelStaysAndTheBrokerIsToldToDownloadPtr) {
    Declaracion({});
    Item("0001", "1000");
    for (const char* fis : {"", "no es fecha"}) {
        SCOPED_TRACE(fis);
        tdb.Exec("DELETE FROM PTR");
        if (*fis) Ptr("FIS", 1, "FIS", fis);
        Cubierta("01/12/2026");
        host.ClearRecord();
        f.BCancel.SetEnabled(true);
        f.HabilitaBotones();
        EXPECT_EQ(Botones(f), "BCancel");
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.Boxes()[0].title, "Error");
        EXPECT_EQ(host.Boxes()[0].prompt, "Debe Telecargar La Tabla PTR");
    }
}

TEST_P(BotonesPost, AnUnknownIdentifierLeavesTheStepButtonsDisabledAndItemsAsTheyWere) {
    f.AcIddtext.SetText(kId);
    f.BItem.SetEnabled(true);
    f.BOfic.SetEnabled(true);
    f.HabilitaBotones();
    EXPECT_EQ(Botones(f), "BItem BCancel");
}

TEST_P(BotonesPost, FreightAndInsuranceAreSpreadInProportionToFob) {
    struct Caso {
        const char *nombre, *fob, *flete, *seguro;
        const char *fle1, *fle2, *ass1, *ass2;
    };
    const Caso casos[] = {
        {"FOB 4 000, freight 100", "4000", "100", "40", "25.00", "75.00", "10.00", "30.00"},
        {"FOB total 0: nothing whatever the totals", "0", "100", "40", "0.00", "0.00", "0.00",
         "0.00"},
        {"freight 10 over FOB 3: unrounded shares at the column's scale", "3", "10", "1", "3333.33",
         "10000.00", "333.33", "1000.00"},
    };
    Declaracion({});
    Item("0001", "1000");
    Item("0002", "3000");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (int vez = 0; vez < 2; ++vez) {  // twice gives the same shares
            ASSERT_TRUE(f.ProrrateaItems(kIddt, Dec(c.fob), Dec(c.flete), Dec(c.seguro)));
            EXPECT_EQ(Prorrateo("0001", "MARTFLE"), c.fle1);
            EXPECT_EQ(Prorrateo("0002", "MARTFLE"), c.fle2);
            EXPECT_EQ(Prorrateo("0001", "MARTASS"), c.ass1);
            EXPECT_EQ(Prorrateo("0002", "MARTASS"), c.ass2);
        }
    }
    EXPECT_FALSE(f.ProrrateaItems("OTRO", Dec("1"), Dec("1"), Dec("1")));
}

TEST_P(BotonesPost, AnItemWithoutFobGetsNoShare) {
    Declaracion({});
    Item("0001", nullptr);
    Item("0002", "3000");
    ASSERT_TRUE(f.ProrrateaItems(kIddt, Dec("3000"), Dec("30"), Dec("0")));
    EXPECT_EQ(Prorrateo("0001", "MARTFLE"), "0.00");
    EXPECT_EQ(Prorrateo("0002", "MARTFLE"), "30.00");
}

TEST_P(BotonesPost, TheCoverAmountsAreWrittenOnlyWhenTheRowExists) {
    Declaracion({});
    EXPECT_TRUE(f.ActualizaMontosDDT(kIddt, Dec("4000"), Dec("120.5"), Dec("7")));
    EXPECT_EQ(tdb.Scalar("SELECT MDDTFLE FROM DDT").ToDecimal(), Dec("120.5"));
    EXPECT_EQ(tdb.Scalar("SELECT MDDTASS FROM DDT").ToDecimal(), Dec("7"));
    EXPECT_FALSE(f.ActualizaMontosDDT("OTRO", Dec("1"), Dec("1"), Dec("1")));
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(BotonesPost, SumaCampoSumsExactlyGivesZeroForNothingAndRefusesUnknownNames) {
    tdb.Insert("BNF", {{"IBNF", kIddt}, {"NART", "0000"}, {"CBNFTAX", "1"}, {"MBNF", Dec("0.1")}});
    tdb.Insert("BNF", {{"IBNF", kIddt}, {"NART", "0000"}, {"CBNFTAX", "2"}, {"MBNF", Dec("0.2")}});
    tdb.Insert("BNF", {{"IBNF", kIddt}, {"NART", "0001"}, {"CBNFTAX", "1"}, {"MBNF", Dec("5")}});
    EXPECT_EQ(BPost::SumaCampo("BNF", "MBNF", "IBNF", kIddt, "0000"), Dec("0.3"));
    EXPECT_EQ(BPost::SumaCampo("BNF", "MBNF", "IBNF", kIddt, ""), Dec("5.3"));
    EXPECT_EQ(BPost::SumaCampo("BNC", "MBNC", "IBNC", kIddt, ""), Dec("0"));
    EXPECT_EQ(BPost::SumaCampo("BNF", "MBNF", "IBNF", "x' OR '1'='1", ""), Dec("0"));
    EXPECT_THROW(BPost::SumaCampo("BNF", "MBNF) FROM BNF --", "IBNF", kIddt, ""), rt::Error);
    EXPECT_THROW(BPost::SumaCampo("BNF; DROP TABLE BNF", "MBNF", "IBNF", kIddt, ""), rt::Error);
}

TEST_P(BotonesPost, ItemsModificadosComparesTheNineColumnsAndTheCount) {
    Declaracion({});
    Item("0001", "1000");
    Item("0002", "3000");
    Cubierta("01/12/2026");
    EXPECT_FALSE(BPost::ItemsModificados(kIddt, f.gRsArt));
    for (const char* columna : {"MARTFOB", "MARTAJUINC", "MARTAJUDED", "MARTINSTMP", "MARTINSCON",
                                "QARTUNTDCL", "QARTUNTEST", "QARTDE", "QARTKGRNET"}) {
        SCOPED_TRACE(columna);
        tdb.Exec(std::string("UPDATE ART SET ") + columna + " = 7 WHERE NART = '0002'");
        EXPECT_TRUE(BPost::ItemsModificados(kIddt, f.gRsArt));
        Cubierta("01/12/2026");
        EXPECT_FALSE(BPost::ItemsModificados(kIddt, f.gRsArt));
    }
    // Null and 0 are the same value; other columns do not count.
    tdb.Exec("UPDATE ART SET MARTAJUINC = NULL, MARTFLE = 99");
    tdb.Exec("UPDATE ART SET MARTAJUINC = 0 WHERE NART = '0001'");
    Cubierta("01/12/2026");
    tdb.Exec("UPDATE ART SET MARTAJUINC = 0, MARTFLE = 1");
    EXPECT_FALSE(BPost::ItemsModificados(kIddt, f.gRsArt));
    // Another count.
    Item("0003", "1");
    EXPECT_TRUE(BPost::ItemsModificados(kIddt, f.gRsArt));
    EXPECT_TRUE(BPost::ItemsModificados(kIddt, nullptr));
    EXPECT_FALSE(BPost::ItemsModificados("OTRO", f.gRsArt));
}

TEST_P(BotonesPost, HayLiqManualTakesLmanOrLiqmOnlyWithS) {
    struct Caso {
        std::vector<std::pair<const char*, const char*>> vars;
        bool hay;
        const char* tipo;
    };
    const Caso casos[] = {
        {{{"CANAL", "V"}, {"LMAN", "N"}, {"LIQM", "S"}}, true, "LIQM"},
        {{{"LMAN", "S"}, {"LIQM", "S"}}, true, "LMAN"},
        {{{"LMAN", "s"}, {"LIQM", ""}}, false, ""},
        {{}, false, ""},
    };
    for (const Caso& c : casos) {
        auto vars = com::Create<melquin::IVars>(melquin::kProgIdVars);
        for (auto [n, v] : c.vars) vars->AddVar(std::string(n), std::string(v));
        std::string tipo;
        EXPECT_EQ(BPost::HayLiqManual(vars.get(), tipo), c.hay);
        EXPECT_EQ(tipo, c.tipo);
    }
}

TEKAL_ON_BOTH_ENGINES(BotonesPost);

}  // namespace
