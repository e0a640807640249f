// The item form: its opening in each mode, the load of a stored item and the re-enabling
// of modify mode, in the scripted host, with stand-ins of the members other groups build.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/FMain.h"
#include "core/Globales.h"
#include "core/later/BCompartido.h"
#include "core/later/FItem.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "declaration/FEligeIddt.h"
#include "forms/form.h"
#include "items/BatchFnc.h"
#include "items/FItem.h"
#include "items/Install.h"
#include "items/LineaCancel.h"
#include "items/tests/indicador.h"
#include "rt/date.h"
#include "rt/error.h"
#include "testsupport/item_fixtures.h"
#include "testsupport/scripted_host.h"

namespace {

using dorquin::CK_TypeUse;
namespace cancel = items::cancel;

// Its IC04 part is the destination type of the row that Sta writes, and the tests expect the same
// value in gTipoDest once the form has opened, so the three have to change together.
constexpr const char* kIddtFitem = "17001IC04000001K";

class FItemFormBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        db->SetOperDate("15/03/2024");
        items::Install();
        in.Instala(later::BCompartido::CodigoIndicador, itemstest::CodigoIndicador);
        in.Instala(later::CAraCall::InitItem, [this](const std::string& iddt) {
            llamadas.push_back("InitItem " + iddt);
            return true;
        });
        // Imitates just the part the tests rely on: true clears gNoUpdate, false leaves it as the
        // form set it. Both values go into modif, so the tests can check how many marks were made
        // and in what order.
        in.Instala(later::BatchFnc::SetItemModif, [this](forms::Form& f, bool m) {
            auto& item = static_cast<items::FItem&>(f);
            if (m) item.gNoUpdate = false;
            modif.push_back(m);
        });
        // One lambda serves the seven loaders and logs the name of the member it was installed
        // for, so e is captured by value: each copy keeps its own pointer. CargoSubItm also adds a
        // row when conSubitems is set, which gives the rest of the load a non-empty sub-item list
        // to react to.
        for (auto* e :
             {&later::FItem::CargaCancel, &later::FItem::CargaVentajas, &later::FItem::CargaInfoAd,
              &later::FItem::CargoSubItm, &later::FItem::CargaCtc, &later::FItem::CargaAfi,
              &later::FItem::CargoRtlyDSN})
            in.Instala(*e, [this, e](forms::Form& f) {
                llamadas.push_back(e->Nombre());
                if (e == &later::FItem::CargoSubItm && conSubitems)
                    static_cast<items::FItem&>(f).LVSItem.AddItem("1");
            });
        // The two numbers passed are logged with the name, so a test can see that the internal
        // item number is handed over and not the shown one.
        for (auto* e : {&later::CMarcarDesp::LoadMarcas, &later::CMarcarDesp::LoadReglas})
            in.Instala(*e, [this, e](const std::string& iddt, const std::string& nart) {
                llamadas.push_back(std::string(e->Nombre()) + " " + iddt + " " + nart);
            });
        for (auto* e :
             {&later::FItem::SetItemIndicadoresCancs,
              &later::FItem::SetItemIndicadoresTercOrganismo, &later::FItem::SetItemIndicadoresVen})
            in.Instala(*e, [this, e](forms::Form&) { llamadas.push_back(e->Nombre()); });
        // These do nothing and are not logged, so they never appear in the lists that tests
        // compare with llamadas.
        for (auto* e : {&later::FItem::HabInfCpl, &later::FItem::HabCanc, &later::FItem::HabSBT})
            in.Instala(*e, [](forms::Form&, bool) {});
        in.Instala(later::BatchFnc::ValidaPosicion,
                   [this](std::string& pos, std::string& est, std::string& suf, std::string& esp,
                          std::string& desc, std::string&) {
                       if (pos.size() == 12)
                           pos = pos.substr(0, 4) + "." + pos.substr(4, 2) + "." +
                                 pos.substr(6, 2) + "." + pos.substr(8);
                       est = "07";
                       suf = posConSufijos;
                       esp = unidadEsp;
                       // 300 characters are more than one 250-character part, so the description
                       // has to be split in two.
                       desc = std::string(300, 'd');
                       return true;
                   });
        // Cuts the text every 250 characters and appends the pieces: 300 give one of 250 and one
        // of 50, and an empty text adds none.
        in.Instala(later::BatchFnc::PartirTexto,
                   [](const std::string& t, std::vector<std::string>& partes) {
                       for (size_t i = 0; i < t.size(); i += 250)
                           partes.push_back(t.substr(i, 250));
                   });
        in.Instala(later::FItem::SetDescValida, [this](bool v) { descValida.push_back(v); });
        // Insurance and freight from the cover in proportion to a cover FOB of 1000.
        in.Instala(
            later::BatchFnc::ProrrateaMontosItem,
            [](const rt::Decimal& fob, rt::Decimal& seg, rt::Decimal& fle, rt::Decimal&,
               rt::Decimal&, rt::Decimal& unit, const rt::Decimal& cant, const std::string&) {
                // A FOB of 200 gives 200 * 50 / 1000 = 10 of insurance and 200 * 100 / 1000 = 20
                // of freight.
                seg = fob * rt::Decimal(50) / rt::Decimal(1000);
                fle = fob * rt::Decimal(100) / rt::Decimal(1000);
                // Without a quantity the unit price keeps the value passed in, which also avoids a
                // division by zero; 200 over a quantity of 4 gives 50.
                if (cant > rt::Decimal(0)) unit = fob / cant;
            });
        Globales::gIddt = kIddtFitem;
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
        // The descriptions matter as well as the codes: the load tests expect VALIDO and INVALIDO
        // in the caption beside the item's state.
        Ptr("STADDT", 1, "V", "VALIDO");
        Ptr("STADDT", 2, "I", "INVALIDO");
        Ptr("TABON", 1, "S", "SI");
        Ptr("TABON", 2, "N", "NO");
        Ptr("FP", 2, "P");
        tdb.Insert("ERR", {{"NUMERO", 9094}, {"MENSAJE", "Faltan los ingresos brutos"}});
        // By default no gross income data is required, so a test that opens the form sees no
        // message box unless it asks for one by calling Sta again.
        Sta("N");
    }
    void TearDown() override {
        FMain::Reinicia();  // the declaration picker's owner, made by the picker
        // Must come before the fixture goes away, since the installed lambdas point into it.
        in.Quita();
        // The form's entry was not installed through in, so Quita does not cover it and it is
        // cleared by hand.
        later::FItem::InitForm.Install(nullptr);
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // Replaces the row instead of adding one, so a test can call it again in a loop and there is
    // still a single row for IC04. The validity from 2000 to 3001 contains the operation date set
    // in SetUp.
    void Sta(const char* ingBrutos, const char* certificados = "N") {
        tdb.Exec("DELETE FROM STA");
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(3001, 1, 1)},
                           {"CSTAINGBT", ingBrutos},
                           {"CSTARCTC", certificados},
                           {"CSTAIMPEXP", "I"}});
    }
    // Opens the form from the main window's entry in that mode and runs accion on it.
    void Abre(int16_t modo, std::function<void(items::FItem&)> accion) {
        // The handler has to be registered before InitForm is called, because the host runs it
        // while the form is shown modally. It ends with Unload, so that InitForm returns to the
        // test.
        host.OnModal("FItem", [accion](forms::Form& f) {
            auto& item = static_cast<items::FItem&>(f);
            accion(item);
            item.Unload();
        });
        later::FItem::InitForm(modo);
    }
    // A stored item: shown number 0002, internal 0003, with these columns.
    void Articulo(std::initializer_list<std::pair<std::string_view, rt::Variant>> columnas) {
        // The two numbers differ on purpose: code that takes one for the other finds no row or
        // reports the wrong number. The row is created with its keys alone and the remaining
        // columns are set one by one, so a column that a test does not name stays unset.
        tdb.Insert("ART", {{"IDDT", kIddtFitem}, {"NART", "0003"}, {"NARTEXT", "0002"}});
        for (const auto& [columna, valor] : columnas)
            tdb.Exec("UPDATE ART SET " + std::string(columna) + " = ? WHERE NART = '0003'",
                     {valor});
    }

    testsupport::ScriptedHost host;
    coretest::Instalaciones in;
    std::vector<std::string> llamadas;
    std::vector<bool> modif, descValida;
    // Read when CargoSubItm runs, so it has to be set before CargaItem.
    bool conSubitems = false;
    std::string posConSufijos = "S", unidadEsp = "N";
};

class FItemForm : public testsupport::OnEngine<FItemFormBase> {};

TEST_P(FItemForm, InsertOpensOnTabZeroWithTheCatalogueTabsClosedAndTheNextNumbers) {
    // The highest internal number is 0003 and the highest shown number is 0005. The next ones must
    // therefore be 0004 and 0006, which shows that each sequence advances on its own.
    for (auto [nart, nartext] : {std::pair{"0001", "0001"}, {"0002", "0002"}, {"0003", "0005"}})
        tdb.Insert("ART", {{"IDDT", kIddtFitem}, {"NART", nart}, {"NARTEXT", nartext}});
    // The expectations inside the lambda count for nothing if the form never opens; this flag
    // turns that case into a failure.
    bool visto = false;
    Abre(0, [&](items::FItem& f) {
        visto = true;
        EXPECT_EQ(items::FItem::Actual(), &f);
        EXPECT_EQ(f.Caption(), "Item - Ingresar");
        EXPECT_EQ(f.Solapas().Tab(), 0);
        // Tabs 0 to 4 are open and 5 to 7 closed.
        for (int tab = 0; tab < 8; ++tab) EXPECT_EQ(f.Solapas().TabEnabled(tab), tab < 5) << tab;
        EXPECT_EQ(f.AcNartext.Text(), "0006");
        EXPECT_EQ(f.gAraCall.Nart, "0004");
        EXPECT_TRUE(f.gActivo);
        EXPECT_EQ(f.AcMartunitar.NDecimals(), 5);
        EXPECT_EQ(f.AcMartcoefic.NDecimals(), 6);
    });
    EXPECT_TRUE(visto);
    EXPECT_EQ(items::FItem::Actual(), nullptr);
    EXPECT_EQ(Globales::gTipoDest, "IC04");
    // Comparing the whole log also proves that inserting runs none of the item loaders.
    EXPECT_EQ(llamadas, std::vector<std::string>{"InitItem " + std::string(kIddtFitem)});
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(FItemForm, EveryOpeningStartsFromAFreshForm) {
    // The first opening leaves a value in four members, and the second must find all of them back
    // at their defaults. A form object reused between openings would fail here.
    Abre(0, [](items::FItem& f) {
        f.gSufijos = {"A"};
        f.gDescPosicion = {"B"};
        f.gNoUpdate = true;
        f.gIespnceAnt = "8471.30.00.100";
    });
    Abre(0, [](items::FItem& f) {
        EXPECT_TRUE(f.gSufijos.empty());
        EXPECT_TRUE(f.gDescPosicion.empty());
        EXPECT_FALSE(f.gNoUpdate);
        EXPECT_EQ(f.gIespnceAnt, "");
    });
}

// The declaration picker, hidden by its Cancel, is unloaded with the item form: the next
// opening of the picker gets a new one.
TEST_P(FItemForm, ClosingTheFormReleasesTheDeclarationPicker) {
    using declaration::FEligeIddt;
    FEligeIddt::gModo = 1;
    host.OnModal("FEligeIddt", [](forms::Form& p) {
        // The tag works as a marker: a picker that had merely been hidden would still carry it at
        // the next opening, while a new one has an empty tag.
        p.SetTag("vista");
        static_cast<FEligeIddt&>(p).BCancel.UserClick();
    });
    FEligeIddt::InitForm();
    Abre(0, [](items::FItem&) {});
    host.OnModal("FEligeIddt", [](forms::Form& p) {
        EXPECT_EQ(p.Tag(), "");
        static_cast<FEligeIddt&>(p).BCancel.UserClick();
    });
    FEligeIddt::InitForm();
    // The second picker was opened after the item form closed, so nothing else in the test
    // releases it. The static mode is also put back, because it outlives the test.
    FEligeIddt::Libera();
    FEligeIddt::gModo = 0;
}

TEST_P(FItemForm, MissingGrossIncomeDataWarnsAndTheFormOpensAllTheSame) {
    struct Caso {
        const char* requiere;
        bool cibValido;
        bool aviso;
    };
    // The warning needs both conditions, data required and no valid row: S without a row warns, S
    // with a row does not, and N without a row does not either.
    for (const Caso c : {Caso{"S", false, true}, {"S", true, false}, {"N", false, false}}) {
        SCOPED_TRACE(std::string(c.requiere) + (c.cibValido ? " valid" : " missing"));
        // Drops the boxes of the previous round, so the count below belongs to this case alone.
        host.ClearRecord();
        Sta(c.requiere);
        // The second case leaves a valid row behind; without the delete the third would not test
        // missing data.
        tdb.Exec("DELETE FROM CIB");
        if (c.cibValido) tdb.Insert("CIB", {{"IDDT", kIddtFitem}, {"CCIBSTUIB", "V"}});
        bool visto = false;
        Abre(0, [&](items::FItem&) { visto = true; });
        EXPECT_TRUE(visto);
        ASSERT_EQ(host.Boxes().size(), c.aviso ? 1u : 0u);
        if (c.aviso) {
            EXPECT_EQ(host.LastBox().prompt, "9094 - Faltan los ingresos brutos");
        }
    }
}

TEST_P(FItemForm, TheLoadFillsTheHeaderTheAmountsAndTheItemInMemory) {
    Articulo({{"CARTETA", "V"},
              {"CARTSTUDEV", "V"},
              {"IDDTAPU", "17001IC04000009X"},
              {"CARTTYP", "A"},
              {"NARTPRDFIN", "0000"},
              {"IESPNCE", "8471.30.00.100A"},
              {"IESPNALGAT", "84713000"},
              {"LISTA", "L1"},
              {"CARTCALDST", "S"},
              {"CARTPAGREG", "N"},
              {"CARTPRO", "P"},
              {"CARTSBITEM", "N"},
              {"CARTUSO", "1"},
              {"CARTPAYORI", "200"},
              {"CARTPAYPRC", "203"},
              {"CARTUNTDCL", "07"},
              {"QARTUNTDCL", rt::Decimal::Parse("4")},
              {"QARTUNTEST", rt::Decimal::Parse("4")},
              {"CARTCODEAN", "7791234567890"},
              {"MARTASS", rt::Decimal::Parse("1")},
              {"MARTFLE", rt::Decimal::Parse("2")},
              {"MARTFOB", rt::Decimal::Parse("200")},
              {"CARTUNTOFI", "DOL"},
              {"MARTCOEFIC", rt::Decimal::Parse("1.123456")},
              {"DARTIMPONI", "20240315"},
              {"CARTNORMA", "N1"},
              {"CARTUNTEST", "07"},
              {"MARTBASIMP", rt::Decimal::Parse("12.34")},
              {"CARTUNDE", "N"},
              {"QARTDE", rt::Decimal::Parse("1.2345")},
              {"MARTVALDE", rt::Decimal::Parse("3")},
              {"CARTCIRVIS", "C"},
              {"CARTREGLA", "R7"},
              {"LARTTXT", "texto"}});
    items::FItem f;
    f.Load();
    f.gModo = 1;
    f.AcMartfob.SetTypeUse(CK_TypeUse::TStriking);  // as the modify set-up leaves it
    f.AcNartext.SetText("0002");
    // Seeded with a value so that the check for an empty LMan proves that the load resets it.
    f.gAraCall.LMan = "S";
    f.CargaItem();
    const items::ItemEnMemoria& m = f.gAraCall;
    // The form was given the shown number 0002 and has to find the internal 0003 from it.
    EXPECT_EQ(m.Nart, "0003");
    EXPECT_EQ(m.IddtApu, "17001IC04000009X");
    EXPECT_EQ(m.CArtPro, "P");
    EXPECT_EQ(m.Dartimponi, "20240315");
    EXPECT_EQ(m.CArtRegla, "R7");
    EXPECT_EQ(m.LArtTXT, "texto");
    EXPECT_EQ(m.MArtBasImp, rt::Decimal::Parse("12.34"));
    EXPECT_EQ(m.MArtBasDiv, rt::Decimal(0));  // Null is 0
    EXPECT_EQ(m.LMan, "");
    EXPECT_TRUE(f.gNoUpdate);
    EXPECT_EQ(modif, std::vector<bool>{false});
    EXPECT_EQ(descValida, std::vector<bool>{true});
    EXPECT_EQ(f.LaCartetaDesc.Caption(), "VALIDO");
    // The stored 0000 means no number and is shown as blank; a real one such as 0001 is shown as
    // it is, as the invalid item's test checks.
    EXPECT_EQ(f.AcNartprdfin.Text(), "");
    EXPECT_EQ(f.AcIespnce.Value().ToString(), "8471.30.00.100A");
    EXPECT_EQ(f.AcCartpayprc.Value().ToString(), "203");
    EXPECT_EQ(f.LaCartuntestDesc.Caption(), "07");
    EXPECT_EQ(f.AcMartcoefic.Value().ToDecimal(), rt::Decimal::Parse("1.123456"));
    EXPECT_EQ(f.AcQartunde.Value().ToDecimal(), rt::Decimal::Parse("1.2345"));
    EXPECT_EQ(f.AcMartpreofi.Value().ToDecimal(), rt::Decimal(0));  // Null is 0
    // The FOB's check prorated the cover's amounts over the stored ones.
    EXPECT_EQ(f.AcMartass.Value().ToDecimal(), rt::Decimal(10));
    EXPECT_EQ(f.AcMartfle.Value().ToDecimal(), rt::Decimal(20));
    EXPECT_EQ(f.AcMartunitar.Value().ToDecimal(), rt::Decimal(50));
    EXPECT_EQ(f.AcCartuntofi.Value().ToString(), "DOL");
    EXPECT_EQ(f.AcCtc.Value().ToString(), "");
    const std::string id = kIddtFitem;
    // The order is part of the check. The indicator setters are logged too, so their absence here
    // shows that a load does not call them.
    EXPECT_EQ(llamadas, (std::vector<std::string>{
                            "FItem.CargaCancel", "FItem.CargaVentajas", "FItem.CargaInfoAd",
                            "FItem.CargoSubItm", "FItem.CargaCtc", "FItem.CargaAfi",
                            "FItem.CargoRtlyDSN", "CMarcarDesp.LoadMarcas " + id + " 0003",
                            "CMarcarDesp.LoadReglas " + id + " 0003"}));
    EXPECT_EQ(f.Solapas().Tab(), 0);
}

// The share is asked by the shown number: an item whose internal number differs from it is
// not among "the other items" of its own share, and the last one takes the cover's rest.
TEST_P(FItemForm, TheLoadProratesTheCoverByTheShownNumber) {
    items::FItem f;
    in.Instala(later::BatchFnc::ProrrateaMontosItem,
               [&f](const rt::Decimal& fob, rt::Decimal& seg, rt::Decimal& fle, rt::Decimal& inc,
                    rt::Decimal& ded, rt::Decimal& unit, const rt::Decimal& cant,
                    const std::string& nartext) {
                   BatchFnc::ProrrateaMontosItem(f.gAraCall, fob, seg, fle, inc, ded, unit, cant,
                                                 nartext);
               });
    const auto d = [](const char* v) { return rt::Decimal::Parse(v); };
    // Two items with a FOB of 500 fill the cover's 1000, which makes the loaded one the last. The
    // other already holds 3 of the cover's 5 of insurance, so 5 - 3 = 2 remain. The item's own
    // stored 3 must not enter that sum.
    tdb.Insert("ART", {{"IDDT", kIddtFitem},
                       {"NART", "0001"},
                       {"NARTEXT", "0001"},
                       {"CARTTYP", "A"},
                       {"MARTFOB", d("500")},
                       {"MARTASS", d("3")}});
    Articulo({{"CARTTYP", "A"}, {"MARTFOB", d("500")}, {"MARTASS", d("3")}});
    f.Load();
    f.gModo = 1;
    // Set before CargaItem, because the proration runs during the load and reads them from there.
    f.gAraCall.MDDTFOB = d("1000");
    f.gAraCall.MDdtAss = d("5");
    f.AcNartext.SetText("0002");
    f.CargaItem();
    // The test proves something only while the internal number differs from the shown 0002, so
    // this is checked before the amount.
    ASSERT_EQ(f.gAraCall.Nart, "0003");
    // The cover's rest; counted among the others, the item would get the proportional 2.50
    // and the items would sum 5.50 against the cover's 5.00.
    EXPECT_EQ(f.AcMartass.Value().ToDecimal(), d("2"));
}

TEST_P(FItemForm, AnInvalidItemLoadsAsModifiedWithItsTypeNotValidated) {
    Articulo({{"CARTETA", "I"},
              {"CARTSTUDEV", "V"},
              {"CARTTYP", "A"},
              {"NARTPRDFIN", "0001"},
              {"MARTFOB", rt::Decimal::Parse("100")}});
    // The FOB field keeps its initial use here. In the load test above it is set to TStriking
    // first, and there the field's check makes no modified mark, so modif holds one entry instead
    // of two.
    items::FItem f;
    f.Load();
    f.gModo = 1;
    f.AcNartext.SetText("0002");
    f.CargaItem();
    // The FOB field's own check on the load marks the item modified first.
    EXPECT_EQ(modif, (std::vector<bool>{true, true}));
    EXPECT_FALSE(f.gNoUpdate);
    // The invalid state reaches SetDescValida as false, and the item type is left not validated,
    // so it has to be checked again.
    EXPECT_EQ(descValida, std::vector<bool>{false});
    EXPECT_FALSE(f.AcCarttyp.IsTextOk());
    EXPECT_EQ(f.LaCartetaDesc.Caption(), "INVALIDO");
    EXPECT_EQ(f.AcNartprdfin.Text(), "0001");
}

TEST_P(FItemForm, SubItemsMakeTheQuantitiesReadOnlyAndModifyMakesTheDeclaredOneObligatory) {
    for (bool sub : {true, false}) {
        SCOPED_TRACE(sub ? "with sub-items" : "without");
        conSubitems = sub;
        // Each round inserts an item 0003, so the previous round's row has to go first.
        tdb.Exec("DELETE FROM ART");
        Articulo({{"CARTETA", "V"}, {"CARTSTUDEV", "I"}, {"MARTFOB", rt::Decimal::Parse("100")}});
        items::FItem f;
        f.Load();
        f.gModo = 1;
        f.AcNartext.SetText("0002");
        f.CargaItem();
        EXPECT_FALSE(f.gNoUpdate);
        for (dorquin::Dorquin* c :
             {&f.AcCartuntdcl, &f.AcQartuntdcl, &f.AcQartuntest, &f.AcMartfob})
            EXPECT_EQ(c->TypeUse() == CK_TypeUse::TStriking, sub) << c->Name();
        // Enabled beforehand so that the check below shows HabilitaModif switching it off, and not
        // merely a button that was never on.
        f.BSufijos.SetEnabled(true);
        f.HabilitaModif();
        // Modify mode reverses what the load left for the declared quantity: with sub-items it
        // goes from TStriking to obligatory, and without them it becomes TStriking.
        EXPECT_EQ(f.AcQartuntdcl.TypeUse(), sub ? CK_TypeUse::TObligatory : CK_TypeUse::TStriking);
        EXPECT_EQ(f.AcCarttyp.TypeUse(), CK_TypeUse::TObligatory);
        EXPECT_EQ(f.AcIespnce.TypeUse(), CK_TypeUse::TOptional);
        EXPECT_TRUE(f.BInsSbt.Enabled());
        EXPECT_FALSE(f.BSufijos.Enabled());
        EXPECT_FALSE(f.BSufItem.Enabled());
    }
}

TEST_P(FItemForm, AnItemTypeSetsTheCertificateTheSubItemQuantitiesAndTheAdjustments) {
    struct Caso {
        const char* certificados;
        bool subitems;
        const char* unidad;
    };
    // The form is loaded directly and not through InitForm, so the destination type that an
    // opening would set is given by hand. It has to match the GEA row below.
    Globales::gTipoDest = "IC04";
    testsupport::FilaGea(tdb, "IC04", "A",
                         {{"MARTFOB", "O"}, {"QARTKGRNET", "O"}, {"CARTUNTDCL", "O"}});
    // The cases separate the two conditions on the net weight: it is TStriking in the first, which
    // has both sub-items and unit 01, and not in the second, with unit 07, or the third, without
    // sub-items.
    for (const Caso c : {Caso{"S", true, "01"}, {"N", true, "07"}, {"N", false, "01"}}) {
        SCOPED_TRACE(std::string(c.certificados) + (c.subitems ? " sub-items " : " ") + c.unidad);
        Sta("N", c.certificados);
        // The log belongs to the fixture and would otherwise carry the calls of the earlier rounds
        // into the comparison.
        llamadas.clear();
        items::FItem f;
        f.Load();
        f.AcCarttyp.SetText("A");
        f.AcCartuntdcl.SetText(c.unidad);
        if (c.subitems) f.LVSItem.AddItem("1");
        // Only the increase gets a percentage, so its amount must become TStriking while the
        // deduction, left without one, must not.
        f.gAraCall.PorcAJUINC = rt::Decimal::Parse("0.1");
        f.gAraCall.PosTieneSuf = true;
        // A certificate is present in all cases, so the check shows that a type without
        // certificates clears it and does not just close the field.
        f.gAraCall.CTC.SetICTC("24001CTC000001A");
        ASSERT_TRUE(f.AplicaTipoItem());
        const bool conCert = std::string(c.certificados) == "S";
        EXPECT_EQ(f.AcCtc.TypeUse(), conCert ? CK_TypeUse::TOptional : CK_TypeUse::TForbidden);
        EXPECT_EQ(f.gAraCall.CTC.ICTC(), conCert ? "24001CTC000001A" : "");
        for (dorquin::Dorquin* q : {&f.AcQartuntest, &f.AcQartunde, &f.AcQartuntdcl, &f.AcMartfob})
            EXPECT_EQ(q->TypeUse() == CK_TypeUse::TStriking, c.subitems) << q->Name();
        EXPECT_EQ(f.AcQartkgrnet.TypeUse() == CK_TypeUse::TStriking,
                  c.subitems && std::string(c.unidad) == "01");
        EXPECT_EQ(f.AcMartajuinc.TypeUse(), CK_TypeUse::TStriking);
        EXPECT_NE(f.AcMartjuded.TypeUse(), CK_TypeUse::TStriking);
        EXPECT_EQ(f.cmdCopySuf.Enabled(), c.subitems);
        EXPECT_EQ(f.AcSCant.TypeUse(), CK_TypeUse::TOptional);
        EXPECT_TRUE(f.BInsSbt.Enabled());
        EXPECT_EQ(llamadas, (std::vector<std::string>{"FItem.SetItemIndicadoresCancs",
                                                      "FItem.SetItemIndicadoresTercOrganismo",
                                                      "FItem.SetItemIndicadoresVen"}));
    }
}

TEST_P(FItemForm, AnItemTypeWithoutARuleRowIsRefusedAfterMessage437) {
    Globales::gTipoDest = "IC04";
    items::FItem f;
    f.Load();
    f.AcCarttyp.SetText("Z");
    // No GEA row exists for Z. The refusal has to come before the indicator setters, which is why
    // the log is expected to be empty.
    EXPECT_FALSE(f.AplicaTipoItem());
    EXPECT_EQ(host.LastBox().prompt, "No se encuentra la destinación en GEA.");
    EXPECT_TRUE(llamadas.empty());
}

// An item form with a position already applied, sub-items, advantages and drawback lines.
class PosicionBase : public FItemFormBase {
  protected:
    using FItemFormBase::FItemFormBase;
    void SetUp() override {
        FItemFormBase::SetUp();
        Globales::gTipoDest = "IC04";
        Globales::gCstaImpExp = "E";
        Ptr("IMPEXP", 1, "I");
        Ptr("IMPEXP", 0, "E");
        f.Load();
    }
    items::FItem f;
};

class Posicion : public testsupport::OnEngine<PosicionBase> {};

TEST_P(Posicion, TheFirstPositionIsNormalisedAndEmptiesTheListsWithoutAsking) {
    tdb.Insert("UMM", {{"CUMMUNTMSR", "11"},
                       {"LUMMUNTMSR", "LITROS"},
                       {"DUMMEFF", rt::Date(2000, 1, 1)},
                       {"DUMMFIN", rt::Date(3001, 1, 1)}});
    // Matches the UMM row above, whose validity contains the operation date, so the unit is known
    // and its description LITROS can be shown.
    unidadEsp = "11";
    // The lists have content although no previous position is set: they must be emptied with no
    // question asked, since questions belong to a change from one position to another.
    f.LVVen.AddItem("V1");
    f.LVInfAd.AddItem("I1");
    f.AcIespnce.SetText("847130001000");
    std::string error;
    ASSERT_TRUE(f.AplicaPosicion(error));
    EXPECT_EQ(f.AcIespnce.Text(), "8471.30.00.1000");
    EXPECT_EQ(f.gIespnceAnt, "8471.30.00.1000");
    // The 300-character description is kept whole in DescVOR and in two parts here, 250 and 50.
    EXPECT_EQ(f.gDescPosicion.size(), 2u);
    EXPECT_EQ(f.gAraCall.DescVOR.size(), 300u);
    EXPECT_EQ(f.LaCartuntestDesc.Caption(), "07");
    EXPECT_EQ(f.gAraCall.CArtUnDE, "11");
    EXPECT_EQ(f.LaCartdeDesc.Caption(), "LITROS");
    EXPECT_EQ(f.AcQartunde.TypeUse(), CK_TypeUse::TObligatory);
    EXPECT_TRUE(f.gAraCall.PosTieneSuf);
    EXPECT_TRUE(f.BSufijos.Enabled());
    EXPECT_EQ(f.LVVen.ItemCount() + f.LVInfAd.ItemCount(), 0);
    EXPECT_TRUE(modif.empty());
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_TRUE(f.Enabled());
}

TEST_P(Posicion, ASpecificUnitOfAnImportOrAnUnknownUnitIsNotApplied) {
    // There is no UMM row for this unit, so for an export the position is refused.
    unidadEsp = "99";
    f.AcIespnce.SetText("8471.30.00.1000");
    // Seeded with another value to show that the refusal writes its own code. The error goes back
    // through this argument and no box is shown.
    std::string error = "0";
    EXPECT_FALSE(f.AplicaPosicion(error));
    EXPECT_EQ(error, "2101");
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_TRUE(f.Enabled());

    // The same unknown unit no longer matters for an import: the position is accepted, the unit in
    // memory becomes an asterisk and both specific quantities are forbidden.
    Globales::gCstaImpExp = "I";
    error.clear();
    ASSERT_TRUE(f.AplicaPosicion(error));
    EXPECT_EQ(f.gAraCall.CArtUnDE, "*");
    EXPECT_EQ(f.LaCartundeDesc.Caption(), "");
    EXPECT_EQ(f.AcQartunde.TypeUse(), CK_TypeUse::TForbidden);
    EXPECT_EQ(f.AcSCantEsp.TypeUse(), CK_TypeUse::TForbidden);
}

TEST_P(Posicion, AChangedPositionAsksAboutSubItemsInformationAndDrawback) {
    f.gIespnceAnt = "0101.10.00.1000";
    f.gAraCall.CStaDbk = "S";
    forms::ListItem& sub = f.LVSItem.AddItem("1");
    // Every column is filled so that the checks can tell the one that is emptied, 10, from its
    // neighbour 9, which must survive.
    for (int i = 1; i <= 11; ++i) sub.SetSubItem(i, "x");
    f.LVVen.AddItem("V1");
    // Each line: its drawback mark, then its position-mismatch indicator. Only the
    // drawback lines go, whatever their position indicator says.
    const std::pair<const char*, const char*> lineas[] = {{"S", "N"}, {"N", "S"}, {"S", "S"}};
    for (const auto& [drawback, ncm] : lineas) {
        forms::ListItem& l = f.lstCancel.AddItem("C");
        for (int i = 1; i < cancel::kColumnas; ++i) l.SetSubItem(i, "c");
        l.SetSubItem(cancel::kDrawback, drawback);
        l.SetSubItem(cancel::kIndicadorNcm, ncm);
    }
    f.AcIespnce.SetText("8471.30.00.1000");
    // The answers are used in the order of the questions, so these three lines must follow the
    // order of the prompts checked below.
    host.Answer(forms::Answer::No);   // 721: keep the sub-items
    host.Answer(forms::Answer::Yes);  // 722
    host.Answer(forms::Answer::Yes);  // 922
    std::string error;
    ASSERT_TRUE(f.AplicaPosicion(error));
    ASSERT_EQ(host.Boxes().size(), 3u);
    EXPECT_EQ(host.Boxes()[0].prompt, "¿Desea eliminar la información de los sub ítems?");
    EXPECT_EQ(host.Boxes()[1].prompt,
              "¿Desea eliminar la información complementaria y las ventajas?");
    EXPECT_EQ(host.Boxes()[2].prompt,
              "¿Desea eliminar la información sobre las cancelaciones de drawback?");
    EXPECT_EQ(f.LVSItem.ItemCount(), 1);
    // Answering No keeps the row but not its value suffixes, which are emptied even so.
    EXPECT_EQ(f.LVSItem.Item(1).SubItem(10), "");  // the value suffixes
    EXPECT_EQ(f.LVSItem.Item(1).SubItem(9), "x");
    EXPECT_EQ(f.LVVen.ItemCount(), 0);
    // The first and third lines carry the drawback mark and go; the second stays although its
    // position indicator is S. Two of three rows are removed, so deleting must not skip the row
    // that follows a deleted one.
    ASSERT_EQ(f.lstCancel.ItemCount(), 1);
    EXPECT_EQ(f.lstCancel.Item(1).SubItem(cancel::kDrawback), "N");
    EXPECT_EQ(f.lstCancel.Item(1).SubItem(cancel::kIndicadorNcm), "S");
    EXPECT_EQ(modif, std::vector<bool>{true});
    EXPECT_EQ(f.gIespnceAnt, "8471.30.00.1000");
}

TEST_P(Posicion, ADestinationTypeWithoutValueSuffixesKeepsTheSuffixButtons) {
    Ptr("SINSUFVAL", 1, "IC04");
    posConSufijos = "N";
    f.BSufijos.SetEnabled(true);
    f.gAraCall.PosTieneSuf = true;
    // Equal to the position being applied, so none of the questions about a change comes up.
    f.gIespnceAnt = "8471.30.00.1000";
    f.AcIespnce.SetText("8471.30.00.1000");
    std::string error;
    ASSERT_TRUE(f.AplicaPosicion(error));
    EXPECT_TRUE(f.BSufijos.Enabled());
    EXPECT_TRUE(f.gAraCall.PosTieneSuf);
}

// A TEST_P suite runs only once it is instantiated, so a new fixture in this file needs a line of
// its own here.
TEKAL_ON_BOTH_ENGINES(FItemForm);
TEKAL_ON_BOTH_ENGINES(Posicion);

}  // namespace
