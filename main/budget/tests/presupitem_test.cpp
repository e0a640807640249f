// The item form's "&Presupuesto" in the scripted host: each check of a new budget failing
// alone (its message, the tab shown, the status kept), the priced budget shown and
// accepted or rejected, and the stored road (from memory, reloaded, nothing to show). The
// tariff call itself is a stand-in that answers one concept, one document and one
// benefit; the checks of other groups (amounts, inputs, cancellations, certificates,
// sub-items) are stand-ins that answer as each case says.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "budget/Install.h"
#include "budget/PresupItem.h"
#include "com/com.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "core/testing/base_caida.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "dorquin/dorquin.h"
#include "forms/form.h"
#include "items/CAraCall.h"
#include "items/FItem.h"
#include "items/Install.h"
#include "melquin/melquin.h"
#include "rt/date.h"
#include "tariff/CAraCall.h"
#include "tariff/Install.h"
#include "testsupport/scripted_host.h"

namespace {

// Presses the item form's budget button with the tariff call and the other groups' checks answered
// by the test, then compares the boxes, the tab shown, the number of tariff calls and the item's
// status. SetUp installs those answers before it builds the item; Presupuestar queues the reply to
// the budget view, clears the host's record and runs the button's handler. Llamada is steered and
// counted through gTarifa, which points at the fixture's own tarifa. The status CArtStuDev picks
// the road: "I" prices anew, while "V" shows the budget held in memory or reloads the stored one.
constexpr const char* kIddt = "17001IC04000001K";

// The tariff call of the test: counts its calls and answers as `exito` says.
struct Tarifa {
    int llamadas = 0;
    bool exito = true;
    bool otroDocumento = false;  // a second document, answered neither "SI" nor "NO"
};
// The factory that creates the calls takes no arguments, so they reach the test's settings through
// this pointer. The fixture owns the object: SetUp sets the pointer before a call can be made and
// TearDown clears it.
Tarifa* gTarifa = nullptr;

class Llamada : public tariff::CAraCall {
  public:
    bool PresupuestarItem() override {
        // Counted before the outcome is known, so a failed call counts too.
        ++gTarifa->llamadas;
        std::string paso = "Calculando";
        int16_t pct = 50;
        // Progress is reported ahead of the failure exit, so that a failed call also leaves a bar
        // and a caption for the form to clear.
        if (Host()) Host()->Progress(paso, pct);
        if (!gTarifa->exito) return false;
        // The view shows this amount as "1234,50". The one benefit below is what enables the
        // benefits button, and the document answered "NO" appears as "N".
        Conceptos()->AddCon("010", 1234.5, 10000, "P", 12.345, "", 0);
        Beneficios()->AddCon("020", 1500.25, 3000, "", 50, "", 0);
        Documentos()->AddVar("CERT", "NO", "");
        if (gTarifa->otroDocumento) Documentos()->AddVar("FACT", "", "");
        // Reaches the item form as "2,000000", and stays there even when the user rejects the
        // budget.
        Martcoefic = rt::Decimal(2);
        return true;
    }
};

class PresupuestoBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        db->SetOperDate("15/03/2024");
        // The program's own hooks go in first, so that the replacement of NuevoAraCall made after
        // them is the one in force when the item is created.
        items::Install();
        tariff::Install();
        budget::Install();
        gTarifa = &tarifa;
        in.Instala(items::NuevoAraCall, [] { return std::make_unique<Llamada>(); });
        Globales::gIddt = kIddt;
        Globales::gTipoDest = "IC04";
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
        Ptr("TABON", 1, "S", "SI");
        Ptr("TABON", 2, "N", "NO");
        Ptr("STADDT", 1, "V", "VALIDO");
        Ptr("STADDT", 2, "I", "INVALIDO");
        Ptr("DOCMOM", 1, "1", "ANTES");
        Ptr("CODTAX", 1, "010", "DERECHOS");
        Ptr("CODTAX", 2, "020", "TASA");
        // One message for each number the checks cite, so a box reading "6005 - Mensaje 6005"
        // proves that the number was looked up in ERR.
        for (int n : {20, 1040, 2132, 2134, 2151, 2163, 6005})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        // The associated declaration, IDAL, has EC01 where this one has IC04; the first check's
        // case names those two types in its parameter rows.
        tdb.Insert("DDT", {{"IDDT", kIddt}, {"IDDTEXT", kIddt}, {"IDAL", "17001EC01000002X"}});
        tdb.Insert("DOC", {{"CDOC", "CERT"},
                           {"LDOCDESC", "Certificado"},
                           {"CDOCMOM", "2"},
                           {"DDOCINI", rt::Date(2000, 1, 1)},
                           {"DDOCFIN", rt::Date(3000, 1, 1)}});
        InstalaChequeos();

        NuevoItem();
    }
    void TearDown() override {
        // The form goes first, while the installed answers and global values it may still use are
        // in place; the database fixture is taken down last.
        item.reset();
        in.Quita();
        gTarifa = nullptr;
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }

    // A fresh item, no parameter rows of the checks, every stand-in passing.
    void Reinicia() {
        // Removes only the parameter groups that the cases add; the codes and messages from SetUp
        // stay for the whole test.
        db->ExecuteSQL("DELETE FROM PTR WHERE CTPT IN ('CANBI', 'ECANBI', 'CTRLTRBE')");
        regla = 0;
        falla.clear();
        NuevoItem();
    }
    void NuevoItem() {
        item = std::make_unique<items::FItem>();
        item->SetFormatos();
        item->gAraCall.Iddt = kIddt;
        item->gAraCall.Nart = "0001";
        // Stage and status "I" mean an item not yet budgeted, so pressing the button takes the
        // road that checks and prices.
        item->gAraCall.CArtEta = "I";
        item->gAraCall.CArtStuDev = "I";
        // An item as loaded: every field accepted.
        for (forms::Control* c : item->Controls())
            if (auto* d = dynamic_cast<dorquin::Dorquin*>(c)) d->SetIsTextOk(true);
        item->AcMartfob.SetText("100");
        item->AcMartfob.SetIsTextOk(true);
        // Starting on tab 0 makes a move visible: an expected tab of 3, 6 or 7 shows that the
        // failing check brought its own tab forward.
        item->Solapas().SetTab(0);
    }

    // The other groups' checks, answering as the fields below say.
    void InstalaChequeos() {
        // The lambdas read regla and falla when they are called, not when they are installed, so a
        // case may set them afterwards. This one returns the rule number through its last
        // parameter and passes only when it is 0.
        in.Instala(
            later::BatchFnc::ValidaMontosItem,
            [this](const rt::Decimal&, const rt::Decimal&, const rt::Decimal&, const rt::Decimal&,
                   const std::string&, const rt::Decimal&, const std::string&, const rt::Decimal&,
                   const std::string&, const rt::Decimal&, int32_t& r) {
                r = regla;
                return regla == 0;
            });
        in.Instala(later::CCtc::CalculoMinIns, [](CCtc&, const rt::Decimal&) {});
        // Fails only when falla holds its own name, as do the two checks after it, so a case makes
        // exactly one of them refuse.
        in.Instala(later::BatchFnc::ValidaInsumosPlaza,
                   [this](forms::Form&, const std::string&, const std::string&, CCtc&) {
                       return falla != "insumos";
                   });
        in.Instala(
            later::BatchFnc::ValidaCancelaciones,
            [this](forms::Form&, const std::string&, const std::string&, const std::string&,
                   const rt::Decimal&, int16_t, const std::string&, CCtc&, const std::string&,
                   const std::string&, const std::string&, const rt::Decimal&, const std::string&,
                   const rt::Decimal&, const std::string&,
                   const std::string&) { return falla != "cancelaciones"; });
        in.Instala(later::BatchFnc::ValidaCertificadosCtc,
                   [this](forms::Form&, const std::string&, const std::string&) {
                       return falla != "certificados";
                   });
        // No case here exercises the sub-item check or the cancellation lookup: the first passes
        // and the second reports no row.
        in.Instala(later::FItem::ValidaSubItems, [](forms::Form&) { return true; });
        in.Instala(later::FItem::ExisteRegEnCanc,
                   [](forms::Form&, const std::string&) { return false; });
    }

    // The budget button pressed with the budget view answered by `vista`.
    void Presupuestar(std::function<void(budget::frmPresup&)> vista = {}) {
        if (vista)
            host.OnModal("frmPresup",
                         [&](forms::Form& f) { vista(static_cast<budget::frmPresup&>(f)); });
        // Cleared right before the press, so that the boxes read afterwards belong to this press
        // alone and not to an earlier one in the same test.
        host.ClearRecord();
        item->BPresup_Click();
    }
    std::vector<std::string> Cajas() const { return host.BoxTexts(); }
    bool VistaMostrada() const {
        for (const auto& f : host.Forms())
            if (f.name == "frmPresup") return true;
        return false;
    }

    // Members are destroyed in reverse order, so the item would still go before the tariff
    // settings, the installed answers and the host it works with.
    testsupport::ScriptedHost host;
    coretest::Instalaciones in;
    Tarifa tarifa;
    std::unique_ptr<items::FItem> item;
    int32_t regla = 0;
    // Names the one check that must refuse: "insumos", "cancelaciones" or "certificados". Empty
    // lets them pass.
    std::string falla;
};

class Presupuesto : public testsupport::OnEngine<PresupuestoBase> {};

TEST_P(Presupuesto, CadaChequeoDetieneElPresupuestoSolo) {
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        std::vector<std::string> cajas;
        int solapa;
    };
    const std::string sistema = "Sistema Informático Novra";
    // Each case upsets one thing on an item that otherwise passes, so its box and tab can be put
    // down to a single check.
    const Caso casos[] = {
        {"the associated declaration not cancelled",
         [this] {
             Ptr("CANBI", 1, "IC04");
             Ptr("ECANBI", 1, "EC01");
         },
         {"VOR|6005 - Mensaje 6005"},
         3},
        {"the transshipment datum missing (its case counts)",
         [this] {
             Ptr("CTRLTRBE", 1, "IC04");
             item->LVInfAd.AddItem("trasbordo-tit");
         },
         {sistema + " - Error|20 - Mensaje 20 Debe declarar el DATO TRASBORDO-TIT"},
         0},
        {"the amounts", [this] { regla = 2132; }, {"VOR|[2132] - Mensaje 2132"}, 0},
        {"a zero FOB the broker may enter",
         [this] {
             // The amounts check returns 2134 for a FOB of zero. With the tag "0" the budget
             // stops; the next test uses the tag "-10" with the same rule and the budget goes on.
             regla = 2134;
             item->AcMartfob.SetTag("0");
         },
         {"VOR|[2134] - Mensaje 2134"},
         0},
        {"the statistical quantity against the sub-items",
         [this] {
             // The sub-items add up to 5 while the item declares 4. The field is also marked as
             // accepted, like the others, so that the comparison is what fails.
             item->gTotCantEst = rt::Decimal(5);
             item->AcQartuntest.SetText("4");
             item->AcQartuntest.SetIsTextOk(true);
         },
         {sistema + " - Error|2163 - Mensaje 2163"},
         0},
        {"value suffixes not entered",
         [this] { item->gAraCall.PosTieneSuf = true; },
         {sistema + " - Error|1040 - Mensaje 1040"},
         0},
        {"inputs bought locally", [this] { falla = "insumos"; }, {}, 7},
        {"cancellations", [this] { falla = "cancelaciones"; }, {}, 3},
        {"certificates", [this] { falla = "certificados"; }, {}, 6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Reinicia();
        c.prepara();
        Presupuestar();
        EXPECT_EQ(Cajas(), c.cajas);
        EXPECT_EQ(item->Solapas().Tab(), c.solapa);
        // The checks come before pricing: a refusal must cost no tariff call, show no view and
        // leave the status at "I".
        EXPECT_EQ(tarifa.llamadas, 0);
        EXPECT_FALSE(VistaMostrada());
        EXPECT_EQ(item->gAraCall.CArtStuDev, "I");
        EXPECT_TRUE(item->Enabled());
    }
}

TEST_P(Presupuesto, UnFobCeroQueNoSeIngresaSigue) {
    regla = 2134;
    item->AcMartfob.SetTag("-10");
    Presupuestar([](budget::frmPresup& v) { v.cmdCancel.UserClick(); });
    EXPECT_TRUE(Cajas().empty());
    // One call and no box: rule 2134 was returned, but it does not stop an item whose FOB is not
    // entered by the user.
    EXPECT_EQ(tarifa.llamadas, 1);
}

TEST_P(Presupuesto, UnPresupuestoNuevoSeAceptaOSeRechaza) {
    Presupuestar([](budget::frmPresup& v) {
        // False marks a budget just priced and not yet accepted; the same field is true when a
        // budget is shown again from memory or from the tables.
        EXPECT_FALSE(v.PresupValido);
        ASSERT_EQ(v.lstHead.ItemCount(), 1);
        EXPECT_EQ(v.lstHead.Item(1).Text(), "DERECHOS");
        EXPECT_EQ(v.lstHead.Item(1).SubItem(1), "1234,50");
        ASSERT_EQ(v.lstBody.ItemCount(), 1);
        EXPECT_EQ(v.lstBody.Item(1).SubItem(2), "N");
        EXPECT_TRUE(v.cmdBenef.Enabled());
        EXPECT_EQ(v.Benef().lstBenef.Item(1).SubItem(3), "1500,25");
        v.cmdCancel.UserClick();
    });
    EXPECT_EQ(item->gAraCall.CArtStuDev, "I");
    EXPECT_EQ(item->AcMartcoefic.Text(), "2,000000");
    EXPECT_FALSE(item->Barra1.Visible());
    // Rejected: the next press prices again; accepted, the item is valid.
    Presupuestar([](budget::frmPresup& v) { v.cmdOk.UserClick(); });
    // Two calls for two presses: a rejected budget left the status at "I", so it was priced again
    // rather than reused.
    EXPECT_EQ(tarifa.llamadas, 2);
    EXPECT_EQ(item->gAraCall.CArtStuDev, "V");
    EXPECT_EQ(item->gAraCall.CArtEta, "V");
    EXPECT_TRUE(item->Enabled());
}

TEST_P(Presupuesto, UnaLlamadaFallidaDejaElFormularioListo) {
    tarifa.exito = false;
    Presupuestar();
    EXPECT_EQ(tarifa.llamadas, 1);
    EXPECT_FALSE(VistaMostrada());
    EXPECT_FALSE(item->Barra1.Visible());
    EXPECT_EQ(item->lblProgreso.Caption(), "");
    EXPECT_TRUE(item->Enabled());
    // The form adds no box of its own when the call returns false; it just clears the progress and
    // enables itself again.
    EXPECT_TRUE(Cajas().empty());
}

TEST_P(Presupuesto, ElPresupuestoEnMemoriaSeMuestraSinLlamar) {
    Presupuestar([](budget::frmPresup& v) { v.cmdOk.UserClick(); });
    ASSERT_EQ(item->gAraCall.CArtStuDev, "V");
    // Shown again: Cancel marks the item modified, OK valid.
    Presupuestar([](budget::frmPresup& v) {
        EXPECT_TRUE(v.PresupValido);
        // Still one line: showing the budget again must not add its concepts a second time.
        EXPECT_EQ(v.lstHead.ItemCount(), 1);
        v.cmdCancel.UserClick();
    });
    EXPECT_EQ(item->gAraCall.CArtStuDev, "I");
    // Set back by hand, because Cancel has just left "I" and the next press would price again
    // instead of showing the budget in memory.
    item->gAraCall.CArtStuDev = "V";
    Presupuestar([](budget::frmPresup& v) { v.cmdOk.UserClick(); });
    EXPECT_EQ(item->gAraCall.CArtStuDev, "V");
    EXPECT_EQ(tarifa.llamadas, 1);
}

TEST_P(Presupuesto, ElPresupuestoGuardadoSeRecarga) {
    tdb.Insert("LQA", {{"ILIQ", kIddt},
                       {"NART", "0001"},
                       {"CLQATAX", "010"},
                       {"CLQATYP", "P"},
                       {"MLQA", rt::Decimal::Parse("1234.5")},
                       {"MLQABAS", rt::Decimal(10000)},
                       {"QLQACOEFIC", rt::Decimal(12)},
                       {"CLQAMOTGAR", "NULO"}});
    tdb.Insert("DVD",
               {{"IDVD", kIddt}, {"NART", "0001"}, {"CDVDDOC", "CERT"}, {"LDVDREFDOC", "R-1"}});
    // This document has no DOC row and no reference. It therefore appears as "Sin Descripción"
    // with the moment "ANTES" and "N", while CERT, which has the reference R-1, appears as "S".
    tdb.Insert("DVD", {{"IDVD", kIddt}, {"NART", "0001"}, {"CDVDDOC", "OTRO"}});
    // A valid status on an item with no budget in memory is what sends the button to the stored
    // rows.
    item->gAraCall.CArtStuDev = "V";
    Presupuestar([](budget::frmPresup& v) {
        EXPECT_TRUE(v.PresupValido);
        ASSERT_EQ(v.lstHead.ItemCount(), 1);
        // A reloaded amount carries the thousands separator, "1.234,50", unlike the "1234,50" of a
        // budget just priced. The stored motive "NULO" is shown as a blank.
        EXPECT_EQ(v.lstHead.Item(1).SubItem(1), "1.234,50");
        EXPECT_EQ(v.lstHead.Item(1).SubItem(5), " ");
        ASSERT_EQ(v.lstBody.ItemCount(), 2);
        EXPECT_EQ(v.lstBody.Item(1).Text(), "Certificado");
        EXPECT_EQ(v.lstBody.Item(1).SubItem(2), "S");
        EXPECT_EQ(v.lstBody.Item(2).Text(), "Sin Descripción");
        EXPECT_EQ(v.lstBody.Item(2).SubItem(1), "ANTES");
        EXPECT_EQ(v.lstBody.Item(2).SubItem(2), "N");
        EXPECT_FALSE(v.cmdBenef.Enabled());
        v.cmdOk.UserClick();
    });
    EXPECT_EQ(tarifa.llamadas, 0);
}

TEST_P(Presupuesto, SinNadaGuardadoNoSeMuestraNada) {
    // "X" is neither of the two known statuses and still follows the stored road: no pricing, no
    // view, no box, and the status is left as it was.
    for (const char* estado : {"V", "X"}) {
        SCOPED_TRACE(estado);
        item->gAraCall.CArtStuDev = estado;
        Presupuestar();
        EXPECT_FALSE(VistaMostrada());
        EXPECT_EQ(Cajas(), std::vector<std::string>{});
        EXPECT_EQ(tarifa.llamadas, 0);
        EXPECT_EQ(item->gAraCall.CArtStuDev, estado);
    }
}

TEST_P(Presupuesto, ElControlPideValidarUnDatoComplementario) {
    Ptr("TIPO", 1, "N");
    tdb.Insert("ZCP", {{"CZCP", "NUM"},
                       {"CZCPTYP", "N"},
                       {"CZCPMASCAR", "999.99"},
                       {"DZCPINI", rt::Date(2000, 1, 1)},
                       {"DZCPFIN", rt::Date(3000, 12, 31)}});
    // The control is reached through the budget object tied to this item, so the request passes
    // through the wiring the form itself uses.
    auto& ara = *budget::PresupItem::De(*item).Ara;
    bool ok = true;
    std::string dato = "123,45";
    ara.ValidaDatoComp(ok, "NUM", dato);
    EXPECT_TRUE(ok);
    // The value is rewritten in place: the comma typed by the user becomes the point of the mask
    // 999.99.
    EXPECT_EQ(dato, "123.45");
    EXPECT_TRUE(host.Boxes().empty());
    // Reset before the second value, so that the false read below can only come from refusing
    // "12a".
    ok = true;
    dato = "12a";
    ara.ValidaDatoComp(ok, "NUM", dato);
    EXPECT_FALSE(ok);
    EXPECT_EQ(host.Boxes().size(), 1u);
}

TEST_P(Presupuesto, LaPantallaPasaALaLlamada) {
    item->gSufijos = {"AA(01)", "BC02"};
    item->AcIespnce.SetText("8471.30.12.000M");
    item->AcQartuntdcl.SetText("4");
    item->AcNartext.SetText("0001");
    auto& p = budget::PresupItem::De(*item);
    p.LoadAraProperties();
    const items::CAraCall& m = p.Call();
    // The suffixes are joined with "-" in the order they were entered: "AA(01)" and "BC02" give
    // "AA(01)-BC02".
    EXPECT_EQ(m.SufijosIng, "AA(01)-BC02");
    EXPECT_EQ(m.Iespnce, "8471.30.12.000M");
    EXPECT_EQ(m.Qartuntdcl, rt::Decimal(4));
    EXPECT_EQ(m.MARTFOB, rt::Decimal(100));
    EXPECT_EQ(m.nartext, "0001");
    // The call must point back at this item's own control and form, and not merely hold copies of
    // the field values.
    EXPECT_EQ(m.Melquin, p.Ara);
    EXPECT_EQ(m.hWndForm, item.get());
}

TEST_P(Presupuesto, UnaCargaQueNoPuedeCancelaSinMensaje) {
    auto& p = budget::PresupItem::De(*item);
    Globales::gIddt = "17001IC04999999X";  // no DDT row
    bool cancel = false;
    p.LoadDDTData(cancel);
    // A missing row cancels the call silently, whereas a database out of reach also shows an error
    // box, as the last test checks.
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Presupuesto, AlCerrarElItemSeVaciaElControl) {
    FMain::Principal();
    auto& p = budget::PresupItem::De(*item);
    auto vars = com::Create<melquin::IVars>(melquin::kProgIdVars);
    vars->AddVar("IESPNCE", "8471.30.12.000M");
    // The control is handed this very object, so a count of 0 read through vars later shows that
    // its contents were emptied, not just the control's link to them.
    p.Ara->PutArt(vars);
    // Disabled beforehand so that the check below can tell whether the clean-up enables the form
    // again.
    item->SetEnabled(false);
    later::FItem::LimpiaVedidoz(*item);
    EXPECT_EQ(vars->Count(), 0);
    EXPECT_TRUE(item->Enabled());
    // The form is unloaded, but the fixture still owns the object, which is why it can be read
    // here.
    EXPECT_FALSE(item->IsLoaded());
    // Drops the main window requested at the start, so that it does not reach the next test.
    FMain::Reinicia();
}

TEST_P(Presupuesto, CancelarUnPresupuestoNuevoGuardaLasReferencias) {
    tarifa.otroDocumento = true;
    Presupuestar([](budget::frmPresup& v) {
        ASSERT_EQ(v.lstBody.ItemCount(), 2);
        // FACT has no DOC row, so its description is the generic one. The double click loads the
        // selected row into the edit fields, and inserting writes it back to the same row, number
        // 2.
        v.lstBody.SetSelectedItem(v.lstBody.FindItem("Sin Descripción"));
        v.lstBody_DblClick();
        v.dqnPresen.SetText("S");
        v.dqnRef.SetText("FC-1");
        v.cmdInsert_Click();
        EXPECT_EQ(v.lstBody.Item(2).SubItem(3), "FC-1");
        v.cmdCancel.UserClick();
    });
    // Read after Cancel: the typed reference has gone into the call's own documents although the
    // budget was rejected and the item stays at "I".
    auto documentos = budget::PresupItem::De(*item).Call().Documentos();
    ASSERT_TRUE(documentos->FindObj("FACT"));
    EXPECT_EQ(documentos->FindObj("FACT")->Id().value_or(""), "FC-1");
    EXPECT_EQ(item->gAraCall.CArtStuDev, "I");
}

TEKAL_ON_BOTH_ENGINES(Presupuesto);

class PresupuestoEnElServidor : public testsupport::ServerOnly<PresupuestoBase> {};

// La base de datos fuera de alcance al presupuestar: la caja del presupuesto dice qué revisar,
// el ítem queda listo y sin presupuesto, y con el servidor de vuelta el siguiente presupuesta.
TEST_F(PresupuestoEnElServidor, SinLaBaseLaCajaDiceQueRevisarYElSiguientePresupuesta) {
    {
        // The outage lasts as long as this object. The closing brace brings the server back, which
        // the second press needs in order to price and accept.
        coretest::BaseCaida caida;
        // The failure must end in a box inside the handler; an exception leaving it would fail the
        // test here.
        EXPECT_NO_THROW(Presupuestar());
        ASSERT_EQ(Cajas().size(), 1u);
        EXPECT_EQ(Cajas()[0].rfind("VOR - Error|Error [", 0), 0u) << Cajas()[0];
        EXPECT_NE(Cajas()[0].find("cannot be reached"), std::string::npos) << Cajas()[0];
        EXPECT_NE(Cajas()[0].find("Revise el valor SRV de la configuración"), std::string::npos)
            << Cajas()[0];
    }
    EXPECT_TRUE(item->Enabled());
    EXPECT_EQ(item->gAraCall.CArtStuDev, "I");
    Presupuestar([](budget::frmPresup& v) { v.cmdOk.UserClick(); });
    EXPECT_TRUE(Cajas().empty());
    EXPECT_EQ(item->gAraCall.CArtStuDev, "V");
}

// A loader of the tariff call that fails shows the handlers' one error box, titled with the
// program's title, and stops the call.
TEST_F(PresupuestoEnElServidor, UnaCargaQueFallaMuestraElErrorBajoElTituloDelPrograma) {
    auto& p = budget::PresupItem::De(*item);
    // Both loaders share the signature void(bool&), so one loop runs them through member pointers,
    // each with a fresh record and a flag that starts as false.
    const std::vector<std::pair<const char*, void (budget::PresupItem::*)(bool&)>> manejadores = {
        {"LoadDDTData", &budget::PresupItem::LoadDDTData},
        {"LoadIngBrutos", &budget::PresupItem::LoadIngBrutos}};
    for (const auto& [nombre, manejador] : manejadores) {
        SCOPED_TRACE(nombre);
        host.ClearRecord();
        bool cancel = false;
        {
            coretest::BaseCaida caida;
            (p.*manejador)(cancel);
        }
        EXPECT_TRUE(cancel);
        ASSERT_EQ(Cajas().size(), 1u);
        // The text of a box is its title and prompt joined by "|", so this one prefix checks both
        // the title and how the error message begins.
        EXPECT_EQ(Cajas()[0].rfind("VOR - Error|Error [", 0), 0u) << Cajas()[0];
    }
}

}  // namespace
