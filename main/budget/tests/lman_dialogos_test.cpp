// The manual liquidation's benefits and documents dialogs, opened from the form in the
// scripted host: insert with its refusals, OK and Cancel, and what the item gets back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "budget/FrmLMan.h"
#include "budget/FrmLManReglas.h"
#include "budget/Install.h"
#include "budget/tests/lman_fixture.h"
#include "core/later/FrmLMan.h"
#include "declaration/Install.h"
#include "tariff/CAraCall.h"

namespace {

using lmantest::Filas;

class LManDialogosTestBase : public lmantest::LManDb {
  protected:
    using lmantest::LManDb::LManDb;
    void SetUp() override {
        lmantest::LManDb::SetUp();
        declaration::Install();
        budget::Install();
        Globales::gIddt = "04001IC04000001A";
        item.Iddt = Globales::gIddt;
        item.Nart = item.nartext = "0001";
    }
    void TearDown() override {
        budget::UnloadFrmLMan();
        lmantest::LManDb::TearDown();
    }
    bool Abre(const std::string& tipo, std::function<void(budget::FrmLMan&)> accion) {
        host.OnModal("FrmLMan",
                     [accion](forms::Form& f) { accion(dynamic_cast<budget::FrmLMan&>(f)); });
        bool aceptado = false;
        int32_t filas = 0;
        std::string norma;
        later::FrmLMan::InitForm(item, "ITEM", norma, tipo, aceptado, filas);
        return aceptado;
    }
    static void Beneficio(budget::frmBNF& d, const char* codigo, const char* coef,
                          const char* base) {
        d.DqnConcepto.SetValue(rt::Variant(std::string(codigo)));
        d.DqnConcepto.SetIsTextOk(false);
        d.dqnCoefic.SetValue(rt::Variant(std::string(coef)));
        d.dqnCoefic.SetIsTextOk(false);
        d.dqnBase.SetValue(rt::Variant(std::string(base)));
        d.dqnBase.SetIsTextOk(false);
        d.cmdInsert.UserClick();
    }
    static void Documento(budget::frmDVD& d, const char* codigo, const char* referencia) {
        d.DqnCodigo.SetValue(rt::Variant(std::string(codigo)));
        d.DqnCodigo.SetIsTextOk(false);
        d.dqnRefer.SetValue(rt::Variant(std::string(referencia)));
        d.dqnRefer.SetIsTextOk(false);
        d.cmdInsert.UserClick();
    }

    tariff::CAraCall item;
};

class LManDialogosTest : public testsupport::OnEngine<LManDialogosTestBase> {};

TEST_P(LManDialogosTest, BenefitsInsertedAndAcceptedReachTheItemOnlyThroughTheFormsOk) {
    std::vector<std::string> filas;
    host.OnModal("frmBNF", [&](forms::Form& f) {
        auto& d = dynamic_cast<budget::frmBNF&>(f);
        Beneficio(d, "050", "12,5", "1000");
        Beneficio(d, "050", "10", "10");  // listed already: 2001
        Beneficio(d, "051", "*", "7");    // of kind A: refused by the concept rule (2309)
        Beneficio(d, "050", "", "10");    // no percentage: 2202
        filas = Filas(d.lstBNF, 5);
        d.cmdOk.UserClick();
    });
    auto propios = item.Beneficios();
    bool ok = Abre("LIQM", [&](budget::FrmLMan& f) {
        f.cmdBenef.UserClick();
        f.cmdCancel.UserClick();  // the form's Cancel: the item keeps its own benefits
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(item.Beneficios(), propios);
    EXPECT_EQ(item.Beneficios()->Count(), 0);
    EXPECT_EQ(filas, (std::vector<std::string>{"Beneficio 050|12,5|1.000,00|125,00|050"}));
    budget::UnloadFrmLMan();
    host.OnModal("frmBNF", [&](forms::Form& f) {
        auto& d = dynamic_cast<budget::frmBNF&>(f);
        Beneficio(d, "050", "12,5", "1000");
        d.cmdOk.UserClick();
    });
    ok = Abre("LIQM", [&](budget::FrmLMan& f) {
        f.cmdBenef.UserClick();
        f.cmdOk.UserClick();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Prompts(), (std::vector<std::string>{Caja(2001), Caja(2309), Caja(2202)}));
    ASSERT_EQ(item.Beneficios()->Count(), 1);
    auto b = item.Beneficios()->Item(rt::Variant(int32_t(0)));
    EXPECT_EQ(b->Name().value_or(""), "050");
    EXPECT_DOUBLE_EQ(b->Percent(), 12.5);
    EXPECT_DOUBLE_EQ(b->Result(), 125);
}

TEST_P(LManDialogosTest, EachDialogsCancelPutsItsListBackAsItOpened) {
    item.Beneficios()->AddCon("050", 5, 50, "", 10, "", 0);
    std::vector<std::string> tras;
    host.OnModal("frmBNF", [&](forms::Form& f) {
        auto& d = dynamic_cast<budget::frmBNF&>(f);
        d.lstBNF.SetSelectedItem(&d.lstBNF.Item(1));
        d.cmdBaja.UserClick();
        EXPECT_EQ(d.lstBNF.ItemCount(), 0);
        EXPECT_FALSE(d.cmdBaja.Enabled());
        d.cmdCancel.UserClick();
        tras = Filas(d.lstBNF, 5);
    });
    std::vector<std::string> documentos;
    host.OnModal("frmDVD", [&](forms::Form& f) {
        auto& d = dynamic_cast<budget::frmDVD&>(f);
        Documento(d, "CER", "");
        d.lstDVD.SetSelectedItem(&d.lstDVD.Item(1));
        d.cmdBaja.UserClick();  // FAC dropped
        EXPECT_EQ(Filas(d.lstDVD, 2), (std::vector<std::string>{"CER|"}));
        d.cmdCancel.UserClick();
        documentos = Filas(d.lstDVD, 2);
    });
    item.Documentos()->AddVar("FAC", "S", "F-1");
    Abre("LIQM", [&](budget::FrmLMan& f) {
        f.cmdBenef.UserClick();
        f.cmdDocu.UserClick();
        f.cmdOk.UserClick();
    });
    EXPECT_EQ(tras, (std::vector<std::string>{"Beneficio 050|10,00|50,00|5,00|050"}));
    EXPECT_EQ(documentos, (std::vector<std::string>{"FAC|F-1"}));
    ASSERT_EQ(item.Beneficios()->Count(), 1);
    ASSERT_EQ(item.Documentos()->Count(), 1);
}

TEST_P(LManDialogosTest, DocumentsInsertAndTheRequiredCheckAtOk) {
    item.Documentos()->AddVar("FAC", "S", "");
    std::vector<std::string> filas;
    bool abiertoTrasOk = false;
    host.OnModal("frmDVD", [&](forms::Form& f) {
        auto& d = dynamic_cast<budget::frmDVD&>(f);
        EXPECT_EQ(Filas(d.lstDVD, 2), (std::vector<std::string>{"FAC|"}));  // the item's
        d.cmdOk.UserClick();  // FAC, marked yes, has no reference
        abiertoTrasOk = d.Visible();
        Documento(d, "GAR", "");                      // a reference is needed: 2202
        Documento(d, "CER", "");                      // moment 2: may stay without
        Documento(d, "K2D", "x");                     // kind 2: refused by the rule (2305)
        Documento(d, "VEN", "x");                     // expired: 2304
        Documento(d, "CER", "C-1");                   // listed already: 2001
        d.lstDVD.UserDblClickItem(d.lstDVD.Item(1));  // a code is in the field: nothing
        EXPECT_EQ(d.lstDVD.ItemCount(), 2);
        d.DqnCodigo.SetValue(rt::Variant(std::string()));
        d.lstDVD.UserDblClickItem(d.lstDVD.Item(1));  // FAC back into the fields
        EXPECT_EQ(d.DqnCodigo.Text(), "FAC");
        d.cmdOk.UserClick();  // refused: FAC would be lost
        EXPECT_TRUE(d.Visible());
        d.dqnRefer.SetValue(rt::Variant(std::string("F-1")));
        d.cmdInsert.UserClick();
        filas = Filas(d.lstDVD, 2);
        d.cmdOk.UserClick();
    });
    const bool ok = Abre("LIQM", [&](budget::FrmLMan& f) {
        f.cmdDocu.UserClick();
        f.cmdOk.UserClick();
    });
    EXPECT_TRUE(abiertoTrasOk);
    EXPECT_EQ(filas, (std::vector<std::string>{"CER|", "FAC|F-1"}));
    EXPECT_EQ(Prompts(),
              (std::vector<std::string>{"Falta información del Documento: FAC", Caja(2202),
                                        Caja(2305), Caja(2304), Caja(2001), Caja(2202)}));
    EXPECT_TRUE(ok);
    ASSERT_EQ(item.Documentos()->Count(), 2);
    EXPECT_EQ(item.Documentos()->Item(rt::Variant(int32_t(0)))->Value().value_or(""), "N");
    EXPECT_EQ(item.Documentos()->Item(rt::Variant(int32_t(1)))->Id().value_or(""), "F-1");
}

TEST_P(LManDialogosTest, DialogRules) {
    struct Caso {
        const char* nombre;
        std::function<bool()> regla;
        int mensaje;  // 0 accepted
    };
    std::string desc, texto;
    const std::vector<Caso> casos = {
        {"benefit 050", [&] { return FrmLManReglas::ValidaBeneficio("050", desc); }, 0},
        {"benefit not DEOCON", [&] { return FrmLManReglas::ValidaBeneficio("010", desc); }, 2303},
        {"benefit of kind A", [&] { return FrmLManReglas::ValidaBeneficio("051", desc); }, 2309},
        {"empty percentage",
         [&] {
             texto = "";
             return FrmLManReglas::ValidaCoeficienteBeneficio(texto);
         },
         9145},
        {"percentage *",
         [&] {
             texto = "*";
             return FrmLManReglas::ValidaCoeficienteBeneficio(texto);
         },
         0},
        {"base 0", [&] { return FrmLManReglas::ValidaBaseBeneficio("0"); }, 520},
        {"document without kind", [&] { return FrmLManReglas::ValidaDocumento("SIN"); }, 0},
        {"document of kind 3", [&] { return FrmLManReglas::ValidaDocumento("K3D"); }, 0},
        {"document of kind 2", [&] { return FrmLManReglas::ValidaDocumento("K2D"); }, 2305},
        {"document from tomorrow", [&] { return FrmLManReglas::ValidaDocumento("FUT"); }, 2304},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const size_t antes = host.Boxes().size();
        EXPECT_EQ(c.regla(), c.mensaje == 0);
        if (c.mensaje == 0)
            EXPECT_EQ(host.Boxes().size(), antes);
        else
            EXPECT_EQ(host.Boxes().back().prompt, Caja(c.mensaje));
    }
}

TEKAL_ON_BOTH_ENGINES(LManDialogosTest);

}  // namespace
