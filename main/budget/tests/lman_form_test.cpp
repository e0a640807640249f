// The manual liquidation form in the scripted host, opened through the tariff call's entry:
// insert with its refusals, load back, delete, OK and Cancel, and what the item gets back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "budget/FrmLMan.h"
#include "budget/Install.h"
#include "budget/tests/lman_fixture.h"
#include "core/UtilFnc.h"
#include "core/later/FPostCar.h"
#include "core/later/FrmLMan.h"
#include "declaration/Install.h"
#include "pendrix/pendrix.h"
#include "reg/registry.h"
#include "rt/folders.h"
#include "tariff/CAraCall.h"
#include "testsupport/liquidacion_manual.h"
#include "testsupport/tariff_server.h"

namespace {

using lmantest::Filas;

class LManFormTestBase : public lmantest::LManDb {
  protected:
    using lmantest::LManDb::LManDb;
    void SetUp() override {
        lmantest::LManDb::SetUp();
        declaration::Install();
        budget::Install();
        Globales::gIddt = "04001IC04000001A";
        item.Iddt = "04001IC04000001A";
        item.Nart = "0001";
        item.nartext = "0001";
    }
    void TearDown() override {
        budget::UnloadFrmLMan();
        lmantest::LManDb::TearDown();
    }
    // Opens the form through the entry; `accion` is what the user does in it.
    bool Abre(const std::string& tipo, std::function<void(budget::FrmLMan&)> accion,
              const std::string& quien = "ITEM") {
        host.OnModal("FrmLMan",
                     [accion](forms::Form& f) { accion(dynamic_cast<budget::FrmLMan&>(f)); });
        bool aceptado = false;
        int32_t filas = -1;
        std::string norma = "N1";
        later::FrmLMan::InitForm(item, quien, norma, tipo, aceptado, filas);
        filasLiq = filas;
        return aceptado;
    }
    static void Linea(budget::FrmLMan& f, const char* concepto, const char* coef, const char* base,
                      const char* oblig, const char* motivo = "") {
        f.DqnConcepto.SetValue(rt::Variant(std::string(concepto)));
        f.dqnCoefic.SetValue(rt::Variant(std::string(coef)));
        f.dqnBase.SetValue(rt::Variant(std::string(base)));
        f.dqnOblig.SetValue(rt::Variant(std::string(oblig)));
        f.dqnMotivo.SetValue(rt::Variant(std::string(motivo)));
        f.cmdInsert.UserClick();
    }

    tariff::CAraCall item;
    int32_t filasLiq = -1;
};

class LManFormTest : public testsupport::OnEngine<LManFormTestBase> {};

TEST_P(LManFormTest, InsertRefusalsAndAnAcceptedLiqm) {
    std::vector<std::string> lineas;
    const bool ok = Abre("LIQM", [&](budget::FrmLMan& f) {
        EXPECT_EQ(f.Caption(), "Liquidación Manual");
        EXPECT_FALSE(f.cmdBaja.Enabled());  // nothing stored
        Linea(f, "010", "", "1000", "P");   // no percentage: 2202
        Linea(f, "010", "12,5", "1000", "P");
        Linea(f, "010", "10", "50", "P");  // same concept and obligation: 2001
        Linea(f, "011", "*", "50", "G", "M01");
        Linea(f, "011", "*", "60", "G", "M02");  // a guarantee of another motive is allowed
        Linea(f, "011", "*", "70", "G", "M01");  // same motive: 2001
        Linea(f, "900", "*", "100", "P");        // gross income without percentage: 301
        lineas = Filas(f.lstLiq, 7);
        EXPECT_TRUE(f.cmdBaja.Enabled());
        f.cmdOk.UserClick();
    });
    EXPECT_EQ(Prompts(), (std::vector<std::string>{Caja(2202), Caja(2001), Caja(2001), Caja(301)}));
    EXPECT_EQ(lineas, (std::vector<std::string>{
                          "Derechos|12,5000|" + std::string("1.000,00") + "|125,00|P| |010",
                          "|*|50,00|50,00|G|M01|011",
                          "|*|60,00|60,00|G|M02|011",
                      }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(filasLiq, 3);
    auto c = item.Conceptos();
    ASSERT_EQ(c->Count(), 3);
    auto primero = c->Item(rt::Variant(int32_t(0)));
    EXPECT_EQ(primero->Name().value_or(""), "010");
    EXPECT_DOUBLE_EQ(primero->Percent(), 12.5);
    EXPECT_DOUBLE_EQ(primero->Base(), 1000);
    EXPECT_DOUBLE_EQ(primero->Result(), 125);
    EXPECT_DOUBLE_EQ(c->Item(rt::Variant(int32_t(1)))->Percent(), 100);
}

// A percentage left as "150.5" stands as "150,5" before its range refuses it; "12.5"
// stands as "12,5" and is taken.
TEST_P(LManFormTest, APercentageIsRewrittenBeforeItsRangeIsJudged) {
    std::vector<std::string> textos;
    Abre("LIQM", [&](budget::FrmLMan& f) {
        for (const char* t : {"150.5", "12.5"}) {
            f.dqnCoefic.SetFocus();
            f.dqnCoefic.SetText(t);
            f.dqnBase.SetFocus();
            textos.push_back(f.dqnCoefic.Text());
        }
        f.cmdCancel.UserClick();
    });
    EXPECT_EQ(textos, (std::vector<std::string>{"150,5", "12,5"}));
    EXPECT_EQ(Prompts(), std::vector<std::string>{Caja(2301)});
}

TEST_P(LManFormTest, CancelPutsTheListBackAndTheItemKeepsItsConcepts) {
    item.Conceptos()->AddCon("010", 10, 100, "P", 10, "", 0);
    auto propios = item.Conceptos();
    std::vector<std::string> alAbrir, despues;
    const bool ok = Abre("LIQM", [&](budget::FrmLMan& f) {
        alAbrir = Filas(f.lstLiq, 7);
        EXPECT_TRUE(f.cmdBaja.Enabled());
        f.lstLiq.Item(1).SetSelected(true);
        f.lstLiq.SetSelectedItem(&f.lstLiq.Item(1));
        f.cmdBaja.UserClick();
        EXPECT_EQ(f.lstLiq.ItemCount(), 0);
        EXPECT_FALSE(f.cmdBaja.Enabled());
        f.cmdCancel.UserClick();
        despues = Filas(f.lstLiq, 7);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(alAbrir, (std::vector<std::string>{"Derechos|10,0000|100,00|10,00|P||010"}));
    EXPECT_EQ(despues, alAbrir);
    EXPECT_EQ(item.Conceptos(), propios);  // Cancel: the item keeps its own collection
    ASSERT_EQ(item.Conceptos()->Count(), 1);
    EXPECT_DOUBLE_EQ(item.Conceptos()->Item(rt::Variant(int32_t(0)))->Result(), 10);
}

TEST_P(LManFormTest, ALineLoadedBackIsRefusedAtOkUntilInsertedAgain) {
    item.Conceptos()->AddCon("010", 10, 100, "P", 10, "", 0);
    const bool ok = Abre("LIQM", [&](budget::FrmLMan& f) {
        f.lstLiq.UserDblClickItem(f.lstLiq.Item(1));
        EXPECT_EQ(f.lstLiq.ItemCount(), 0);
        EXPECT_EQ(f.lblDesc.Caption(), "Derechos");
        EXPECT_EQ(UtilFnc::NzStr(f.DqnConcepto.Value()), "010");
        EXPECT_EQ(UtilFnc::NzStr(f.dqnCoefic.Value()), "10,0000");
        f.cmdOk.UserClick();  // refused: the line would be lost
        EXPECT_TRUE(f.Visible());
        f.dqnBase.SetValue(rt::Variant(std::string("200")));
        f.cmdInsert.UserClick();
        EXPECT_EQ(Filas(f.lstLiq, 7),
                  (std::vector<std::string>{"Derechos|10,0000|200,00|20,00|P| |010"}));
        f.cmdOk.UserClick();
    });
    EXPECT_EQ(Prompts(), (std::vector<std::string>{Caja(2202)}));
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(item.Conceptos()->Item(rt::Variant(int32_t(0)))->Result(), 20);
}

TEST_P(LManFormTest, OkRunsTheValidityChecks) {
    item.Conceptos()->AddCon("099", 10, 100, "P", 10, "", 0);  // expired concept
    const bool ok = Abre("LIQM", [&](budget::FrmLMan& f) {
        f.cmdOk.UserClick();
        EXPECT_TRUE(f.Visible());
        f.cmdCancel.UserClick();
    });
    EXPECT_FALSE(ok);
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].prompt, "Error: 2300 (Mensaje 2300 - 099)");
}

TEST_P(LManFormTest, PostShipmentMovesAllAmountsOneWay) {
    // An export declaration (IMPEXP option 1) budgeted again after shipment.
    later::FPostCar::gIddt.Install([] { return std::string("POST1"); });
    tdb.Insert("DDT",
               {{"IDDT", "04001IC04000001A"}, {"IDDTEXT", Globales::gIddt}, {"CDDTIMPEXP", "E"}});
    struct Caso {
        const char* nombre;
        std::vector<const char*> bases;  // the new bases of the two lines (10 % each)
        bool pasa;
    } casos[] = {
        {"unchanged", {"100", "200"}, true},
        {"all up", {"110", "210"}, true},
        {"one up, one down", {"110", "190"}, false},
        {"one up, one kept", {"110", "200"}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto conceptos = lmantest::Conceptos();
        conceptos->AddCon("020", 10, 100, "P", 10, "", 0);
        conceptos->AddCon("011", 20, 200, "P", 10, "", 0);
        item.SetConceptos(conceptos);
        const size_t antes = host.Boxes().size();
        bool visible = false;
        const bool ok = Abre(
            "LIQM",
            [&](budget::FrmLMan& f) {
                EXPECT_FALSE(f.cmdBaja.Enabled());
                EXPECT_EQ(f.DqnConcepto.TypeUse(), dorquin::CK_TypeUse::TStriking);
                for (int i = 0; i < 2; ++i) {
                    f.lstLiq.UserDblClickItem(f.lstLiq.Item(1));
                    f.dqnBase.SetValue(rt::Variant(std::string(c.bases[i])));
                    f.cmdInsert.UserClick();
                }
                f.cmdOk.UserClick();
                visible = f.Visible();
                if (visible) f.cmdCancel.UserClick();
            },
            "POST");
        EXPECT_EQ(ok, c.pasa);
        EXPECT_EQ(visible, !c.pasa);
        if (!c.pasa) {
            ASSERT_EQ(host.Boxes().size(), antes + 1);
            EXPECT_EQ(host.Boxes().back().prompt, Caja(9144));
        }
        budget::UnloadFrmLMan();
    }
    later::FPostCar::gIddt.Install(nullptr);
}

TEST_P(LManFormTest, AnLmanLiquidationPricedOnTheTestTariffServerReachesTheItem) {
    ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
    reg::ResetForTests();
    rt::folders::Reset();
    pendrix::RegisterClasses();
    testsupport::TariffServer server;
    item.PendrixObj = com::Create<pendrix::IPendrix>(pendrix::kProgId);
    item.PendrixObj->SetHost(testsupport::TariffServer::kHost);
    item.PendrixObj->SetPort(server.PortText());
    auto gen = lmantest::Variables();
    gen->AddVar("DDDTOFICIA", "20250615");
    item.PendrixObj->SetGen(gen);
    item.Conceptos()->AddCon("010", 500, 0, "P", 21, "", 0);
    server.SetScript({testsupport::RespuestaLiqManual(
        {{"010", "P", "21", "262.5", "1250", ""}, {"051", "C", "100", "7", "7", ""}})});
    const bool ok = Abre("LMAN", [&](budget::FrmLMan& f) {
        EXPECT_EQ(Filas(f.lstLiq, 7),
                  (std::vector<std::string>{"Derechos|21,0000||500,00|P||010"}));
        f.cmdOk.UserClick();
    });
    EXPECT_TRUE(ok);
    ASSERT_EQ(item.Conceptos()->Count(), 1);
    EXPECT_DOUBLE_EQ(item.Conceptos()->Item(rt::Variant(int32_t(0)))->Result(), 262.5);
    EXPECT_DOUBLE_EQ(item.Conceptos()->Item(rt::Variant(int32_t(0)))->Base(), 1250);
    ASSERT_EQ(item.Beneficios()->Count(), 1);
    EXPECT_EQ(item.Beneficios()->Item(rt::Variant(int32_t(0)))->Name().value_or(""), "051");
    EXPECT_EQ(server.Connections(), 1);
    item.PendrixObj.reset();
    reg::ResetForTests();
    rt::folders::Reset();
}

TEST_P(LManFormTest, PostShipmentOfAnotherTypeShowsTheListReadOnly) {
    later::FPostCar::gIddt.Install([] { return std::string("POST1"); });
    tdb.Insert("DVD",
               {{"IDVD", "POST1"}, {"NART", "0001"}, {"CDVDDOC", "FAC"}, {"LDVDREFDOC", "F-9"}});
    item.Conceptos()->AddCon("010", 10, 100, "P", 10, "", 0);
    item.Documentos()->AddVar("CER", "N", "");
    const bool ok = Abre(
        "LMAN",
        [&](budget::FrmLMan& f) {
            EXPECT_FALSE(f.lstLiq.Enabled());
            EXPECT_FALSE(f.cmdInsert.Enabled());
            EXPECT_FALSE(f.cmdBaja.Enabled());
            for (dorquin::Dorquin* d :
                 {&f.DqnConcepto, &f.dqnCoefic, &f.dqnBase, &f.dqnOblig, &f.dqnMotivo, &f.dqnNorma})
                EXPECT_EQ(d->TypeUse(), dorquin::CK_TypeUse::TStriking) << d->Name();
            // The declaration's own documents, not the item's collection.
            EXPECT_EQ(Filas(f.DVD().lstDVD, 2), (std::vector<std::string>{"FAC|F-9"}));
            EXPECT_EQ(Filas(f.lstLiq, 7),
                      (std::vector<std::string>{"Derechos|10,0000||10,00|P||010"}));
            f.cmdCancel.UserClick();
        },
        "POST");
    EXPECT_FALSE(ok);
    later::FPostCar::gIddt.Install(nullptr);
}

TEST_P(LManFormTest, LinesInsertedForLmanCarryBlanksAndTheConceptPickerIsOfConcepts) {
    std::vector<std::string> lineas;
    std::string sql;
    Abre("LMAN", [&](budget::FrmLMan& f) {
        Linea(f, "010", "12,5", "", "P");
        Linea(f, "011", "*", "", "G", "M01");
        lineas = Filas(f.lstLiq, 7);
        std::string conexion;
        int16_t sel = -1, des = -1;
        std::vector<dorquin::HFColList> cols;
        f.DqnConcepto.OnBeforeList(conexion, sql, sel, des, cols);
        EXPECT_EQ(sel, 1);
        EXPECT_EQ(des, 0);
        f.cmdCancel.UserClick();
    });
    EXPECT_EQ(lineas,
              (std::vector<std::string>{"Derechos|12,5000| | |P| |010", "|*| | |G|M01|011"}));
    EXPECT_NE(sql.find("FROM TAX"), std::string::npos) << sql;
    EXPECT_NE(sql.find("ORDER BY ctax"), std::string::npos) << sql;
    EXPECT_NE(sql.find("btaxcon='S'"), std::string::npos) << sql;
}

TEKAL_ON_BOTH_ENGINES(LManFormTest);

}  // namespace
