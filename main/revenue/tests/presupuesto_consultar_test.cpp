// The general budget's "Co&nsultar" buttons with this group installed: the guarantee query
// and the sub-account query open fixed to the declaration's importer, and what the broker
// chooses there reaches the budget's guarantee and sub-account fields.
#include <gtest/gtest.h>

#include <string>

#include "budget/BPrgn.h"
#include "core/later/LiqMan.h"
#include "budget/tests/presupgral_fixture.h"
#include "revenue/Install.h"
#include "revenue/frmConGtias.h"
#include "revenue/frmSubCuenta.h"
#include "testsupport/customs_recaudacion.h"

namespace {

using budget::frmPresupGral;
using presupgraltest::kImportador;

// Two forms are nested here: the budget is open and its button opens a query on top. What is
// chosen in the query comes back through the installed hooks, and the tests copy the budget's
// fields before cancelling it.
class ConsultarPresupuestoBase : public presupgraltest::Puesto {
  protected:
    using presupgraltest::Puesto::Puesto;
    void SetUp() override {
        Puesto::SetUp();
        revenue::Install();
        Ptr("DEVPAG", 1, "DOL", "DOLAR");
        // Filed under the broker and the office, the same two values the query sends. Index 0 is
        // the guarantee, 3 its motive and 13 the importer.
        recaudacion.Garantia(Globales::gCuit, Globales::gAduanaActual,
                             {"26001GA00007", "C1", "CO", "M1", "G01", "EXT7", "1000.00",
                              "10/03/2026", "E1", "N", "", "0", "1000.00", kImportador, "DOL",
                              "10/03/2026", "GARANTE SA"});
        // Index 0 is the year, 1 the sub-account, 2 the means of payment, 3 the number and 6 the
        // balance.
        recaudacion.Deposito(kImportador,
                             {"2026", "PES", "EF", "000123", "500.00", "12/03/2026", "80.50"});
        // The detail form's part: it closes on the guarantee selected.
        frmDetGar::InitForm.Install([](frmConGtias& c) {
            // Reads the row that the double click has selected, then leaves in the query form the
            // values the budget takes from it.
            c.gpCGAR_IGAR = c.lstDec.SelectedItem()->Text();
            c.gpCGAR_CGARMOT = "M1";
            c.gpCGAR_TOTALD = "1.000,00";
        });
    }
    void TearDown() override {
        // The hooks outlive the fixture, so they are emptied one by one before the base is taken
        // down.
        frmDetGar::InitForm.Install(nullptr);
        later::frmConGtias::InitForm.Install(nullptr);
        later::frmConGtias::Consulta.Install(nullptr);
        later::frmSubCuenta::InitForm.Install(nullptr);
        later::frmSubCuenta::Consulta.Install(nullptr);
        later::LiqMan::BorraLiquidacion.Install(nullptr);
        Puesto::TearDown();
    }
    // The tabs as the budget leaves them: 100,00 to pay, 50,00 to guarantee for motive M1.
    void Prepara(frmPresupGral& f) {
        // The amounts per motive are kept outside the form and add up, so they are cleared first;
        // otherwise an earlier 50 would be counted again.
        budget::BPrgn::BorraMotMem();
        budget::BPrgn::AcumulaMotMem("M1", rt::Decimal(50));
        f.LVGar.Clear();
        f.LvSubCta.Clear();
        f.SetIngresoGar();
        f.SetIngresoSubCta();
        f.LaTotGar.SetCaption("50,00");
        f.LaSaldoPes.SetCaption("100,00");
        f.LaTotSubCta.SetCaption("100,00");
        // Drops what opening the budget recorded, so only later boxes count.
        host.ClearRecord();
    }

    testsupport::Recaudacion recaudacion{server};
};

class ConsultarPresupuesto : public testsupport::OnEngine<ConsultarPresupuestoBase> {};

TEST_P(ConsultarPresupuesto, TheGuaranteeChosenInTheQueryFillsTheGuaranteeFields) {
    std::string cuit, nombre, garantia, motivo, importe;
    bool fijo = false;
    // Registered before the budget opens, because the click on BConsGar shows this form while the
    // budget's own script is still running.
    host.OnModal("frmConGtias", [&](forms::Form& form) {
        auto& c = static_cast<frmConGtias&>(form);
        cuit = c.dqnCUIT.Text();
        nombre = c.lblNomImp.Caption();
        // The marker of a field fixed by the caller: the importer can't be changed in the query.
        fijo = c.dqnCUIT.TypeUse() == dorquin::CK_TypeUse::TStriking;
        c.dqnDde.SetText("01/03/2026");
        c.dqnDisp.SetText("S");
        c.cmdCons.UserClick();
        c.lstDec.UserDblClickItem(c.lstDec.Item(1));
        c.cmdExit.UserClick();
    });
    Tarifa();
    Abre(0, true, [&](frmPresupGral& f) {
        Prepara(f);
        f.TPGral.SetTab(3);
        f.BConsGar.UserClick();
        garantia = f.AcCLGPGAR.Text();
        motivo = f.AcCLGPMGA.Text();
        importe = f.AcMLGPIMPGAR.Text();
        f.BCancel.UserClick();
    });
    EXPECT_TRUE(fijo);
    EXPECT_EQ(cuit, kImportador);
    EXPECT_EQ(nombre, "IMPORTADORA SA");
    // The script typed only the first date; 15/03/2026 was already in the form. The importer, the
    // broker and the office come from the budget and the session.
    EXPECT_EQ(recaudacion.Pedidos("sd_consgar").at(0)[0],
              (std::vector<std::string>{"01/03/2026", "15/03/2026", kImportador, Globales::gCuit,
                                        "S", Globales::gAduanaActual}));
    EXPECT_EQ(garantia, "26001GA00007");
    EXPECT_EQ(motivo, "M1");
    // The smaller of the guarantee's available total and what is left to guarantee.
    EXPECT_EQ(importe, "50,00");
}

TEST_P(ConsultarPresupuesto, TheDepositChosenInTheSubAccountQueryFillsThePaymentFields) {
    std::string anio, medio, subcta, numero, importe, cuit;
    host.OnModal("frmSubCuenta", [&](forms::Form& form) {
        auto& s = static_cast<frmSubCuenta&>(form);
        cuit = s.dqnImport.Text();
        s.dqnDde.SetText("01/03/2026");
        s.cmdCons.UserClick();
        // Chooses the only deposit of the reply; its values reach the budget's fields after the
        // exit click.
        s.lstResp.UserDblClickItem(s.lstResp.Item(1));
        s.cmdExit.UserClick();
    });
    Tarifa();
    Abre(0, true, [&](frmPresupGral& f) {
        Prepara(f);
        f.TPGral.SetTab(2);
        f.BConsSubCta.UserClick();
        // Copied while the budget is still open, before BCancel closes it.
        anio = f.dqnYear.Text();
        medio = f.dqnMedio.Text();
        subcta = f.AcSubCta.Text();
        numero = f.dqnNro.Text();
        importe = f.dqnImporte.Text();
        f.BCancel.UserClick();
    });
    EXPECT_EQ(cuit, kImportador);
    // Index 2 of the request carries the importer the form was fixed to.
    EXPECT_EQ(recaudacion.Pedidos("sd_ccm").at(0)[0][2], kImportador);
    EXPECT_EQ(anio, "2026");
    EXPECT_EQ(medio, "EF");
    EXPECT_EQ(subcta, "PES");
    EXPECT_EQ(numero, "000123");
    // The deposit's balance, below what is left to pay.
    EXPECT_EQ(importe, "80,50");
}

}  // namespace

TEKAL_ON_BOTH_ENGINES(ConsultarPresupuesto);
