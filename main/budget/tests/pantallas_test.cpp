// What a broker sees of the budget group: each window shown by the Qt host and saved as a
// picture (copied to /tmp/budget-<window>.png for a look).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "budget/frmConPosAra.h"
#include "budget/frmPresup.h"
#include "budget/frmPresupGral.h"
#include "budget/frmPresupLQA.h"
#include "core/Globales.h"
#include "core/testing/core_db.h"
#include "forms/form.h"
#include "forms/host.h"
#include "qtui/qt_host.h"
#include "testsupport/screenshot.h"
#include "testsupport/temp_root.h"

namespace {

// Adds one row from plain cells. The first cell becomes the item's text and cell i its sub-item i,
// so `celdas` needs at least one cell; {"."} gives a row with no sub-items. An empty `tag` leaves
// the item's tag as AddItem made it.
void Fila(forms::ListView& lista, const std::vector<std::string>& celdas,
          const std::string& tag = {}) {
    forms::ListItem& f = lista.AddItem(celdas[0]);
    for (size_t i = 1; i < celdas.size(); ++i) f.SetSubItem(static_cast<int>(i), celdas[i]);
    if (!tag.empty()) f.SetTag(tag);
}

// Common ground of the window tests: a test fills a window by hand, a shown hook takes its picture
// and closes it, and the test then compares the pictures in `archivos` with the stored ones. The
// hook has to close the window, since the comparison comes after the call that shows it.
class PantallasBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        // The base goes first because it provides the `db` used on the next line.
        coretest::CoreDb::SetUp();
        db->SetOperDate("15/03/2024");
    }
    // Takes a picture of a shown window under its own name and returns the path. Pending events
    // are run first so that the window is drawn when it is saved. Two captures of windows with the
    // same name would share one file.
    std::string Captura(forms::Form& f) {
        forms::DoEvents();
        archivos.push_back((root.Path() / (f.Name() + ".png")).string());
        qtui::SaveScreenshot(f, archivos.back());
        return archivos.back();
    }

    testsupport::TempRoot root;
    // Paths in the order of capture; the tests pick their pictures by index, so the order of the
    // captures matters.
    std::vector<std::string> archivos;
};

class Pantallas : public testsupport::OnEngine<PantallasBase> {};

TEST_P(Pantallas, frmPresupConBeneficios) {
    qtui::QtHost host;
    forms::Form item("FItem");
    item.SetClientSize(10800, 5820);
    budget::frmPresup vista(item);
    vista.Load();
    // No budget is calculated here, so the cells agree by hand: the fourth is the second as a
    // percentage of the third, 1234,50 of 10000,00 being 12,345, written 12,35.
    Fila(vista.lstHead, {"DERECHOS DE IMPORTACION", "1234,50", "10000,00", "12,35", "P", " "});
    Fila(vista.lstHead, {"TASA DE ESTADISTICA", "30,00", "10000,00", "0,30", "P", " "});
    Fila(vista.lstHead, {"IVA", "2310,00", "11000,00", "21,00", "G", "GARANT"});
    Fila(vista.lstBody,
         {"Factura comercial", "ANTES DE LA OFICIALIZACION", "S", "FC-0001-123", "SI"}, "FACT");
    Fila(vista.lstBody, {"Certificado de origen", "DESPUES DE LA OFICIALIZACION", "N", "", "NO"},
         "CERT");
    Fila(vista.Benef().lstBenef, {"020", "TASA DE ESTADISTICA", "50,00", "1500,25", "3000,00"});
    // The rows were put in directly, so the button and the valid mark are also set by hand before
    // the window opens.
    vista.cmdBenef.SetEnabled(true);
    vista.PresupValido = true;
    // The hook is entered again from inside itself: the click on cmdBenef shows frmBenef, which is
    // captured and accepted before the click returns, and only then is frmPresup accepted. That
    // gives frmPresup index 0 and frmBenef index 1.
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() == "frmBenef") {
            Captura(f);
            static_cast<budget::frmBenef&>(f).cmdOk.UserClick();
        } else if (f.Name() == "frmPresup") {
            Captura(f);
            vista.cmdBenef.UserClick();
            vista.cmdOk.UserClick();
        }
    });
    vista.InitForm();
    ASSERT_EQ(archivos.size(), 2u);
    testsupport::VerificaCaptura(archivos[0], "budget-frmPresup.png");
    testsupport::VerificaCaptura(archivos[1], "budget-frmBenef.png");
}

TEST_P(Pantallas, frmPresupLQA) {
    qtui::QtHost host;
    budget::frmPresupLQA vista;
    vista.Load();
    Fila(vista.lstLQA, {"DIE", "1.234,50", "10.000,00", "12,35", "PAGO", ""});
    // The asterisk stands in the amount column in place of a number, so the picture covers that
    // cell too.
    Fila(vista.lstLQA, {"IVA", "*", "11.000,00", "21,00", "GARANTIA", "GAR"});
    Fila(vista.lstDVD, {"Factura comercial", "ANTES DE LA OFICIALIZACION", "", "", "FACT"});
    Fila(vista.lstDVD, {"Manifiesto de carga", "ANTES DE LA OFICIALIZACION", "S", "MC-77", "MANI"});
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "frmPresupLQA") return;
        Captura(f);
        // Cancel comes after the capture because it ends the window, and with it the InitForm call
        // below.
        vista.cmdCancel.UserClick();
    });
    vista.InitForm();
    ASSERT_EQ(archivos.size(), 1u);
    testsupport::VerificaCaptura(archivos[0], "budget-frmPresupLQA.png");
}

TEST_P(Pantallas, frmConPosAra) {
    qtui::QtHost host;
    budget::frmConPosAra consulta;
    consulta.Load();
    consulta.dqnCod.SetText("0101.2");
    Fila(consulta.lstDesc, {"0101.2", "Caballos:"});
    Fila(consulta.lstDesc, {"0101.21.00.000A", "Reproductores de raza pura"});
    Fila(consulta.lstDesc, {"0101.29.00.000B", "Los demás"});
    // A row with a blank code, to show a description that has no position beside it.
    Fila(consulta.lstDesc, {" ", "de carrera o de tiro"});
    consulta.cmdBorrar.SetEnabled(true);
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "frmConPosAra") return;
        Captura(f);
        consulta.cmdCancel.UserClick();
    });
    consulta.InitForm(nullptr);
    ASSERT_EQ(archivos.size(), 1u);
    testsupport::VerificaCaptura(archivos[0], "budget-frmConPosAra.png");
}

TEST_P(Pantallas, frmPresupGralOnItsFourTabs) {
    qtui::QtHost host;
    budget::frmPresupGral presup;
    presup.Load();
    presup.LaIddtextDesc.SetCaption("26001IC04000123K");
    Fila(presup.LvLiqGen, {"DERECHOS DE IMPORTACION", "1.234,50", "P", ""});
    Fila(presup.LvLiqGen, {"IVA ADICIONAL", "500,00", "G", "VALOR EN DUDA"});
    Fila(presup.LvLiqGen, {"."});
    Fila(presup.LvLiqGen, {"TOTAL a Pagar", "1.234,50"});
    Fila(presup.LvLiqGen, {"TOTAL a Garantizar", "500,00"});
    // Items count from 1, so 4 and 5 are the two total rows after the two concepts and the "."
    // row. Colour and bold are set on the item and again on sub-item 1, so that the amount matches
    // its label.
    for (int i : {4, 5}) {
        forms::ListItem& f = presup.LvLiqGen.Item(i);
        const forms::Color c = i == 4 ? 192 : 32768;
        f.SetForeColor(c);
        f.SetBold(true);
        f.SetSubItemForeColor(1, c);
        f.SetSubItemBold(1, true);
    }
    Fila(presup.LvBen, {"020", "50,00", "TASA DE ESTADISTICA"});
    Fila(presup.LvBen, {"."});
    Fila(presup.LvBen, {"TOTAL", "50,00"});
    Fila(presup.LstCertInspLista, {"1-97-000001-8", "0"});
    presup.dqnNroCertInsp.SetText("1-24-000001-2");
    presup.dqnYear.SetText("24");
    // Entered and accepted: leaving a tab validates nothing.
    for (forms::Control* c : presup.Controls())
        if (auto* d = dynamic_cast<dorquin::Dorquin*>(c)) d->SetIsTextOk(true);
    // The figures fit together: 1.234,50 to pay less this 1.000,00 leaves the 234,50 below, and at
    // the row's ratio of 10,53 to 1.000,00 that balance is 2,47. The guarantee row of 500,00
    // likewise leaves 0,00.
    Fila(presup.LvSubCta, {"24", "PES", "EF", "123", "1.000,00", "10,53"});
    presup.lblCartPes.SetCaption("Saldo pendiente a pagar en PESOS");
    presup.LaSaldoPes.SetCaption("234,50");
    presup.LaTotSubCta.SetCaption("2,47");
    Fila(presup.LVGar, {"26001GA00001", "M1", "500,00", "500"});
    presup.LaTotGar.SetCaption("0,00");
    for (int i = 0; i <= 3; ++i) presup.TPGral.SetTabEnabled(i, true);
    for (forms::CommandButton* b : {&presup.BPresCar, &presup.BAlacenar, &presup.BCancel})
        b->SetEnabled(true);
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "frmPresupGral") return;
        // The window is shown once and its tabs are walked inside the hook. Captura is not used
        // because it names the file after the form, and the four pictures would overwrite each
        // other.
        for (int i = 0; i <= 3; ++i) {
            presup.TPGral.SetTab(i);
            // Lets the newly chosen tab draw itself before it is saved.
            forms::DoEvents();
            archivos.push_back(
                (root.Path() / ("frmPresupGral-" + std::to_string(i) + ".png")).string());
            qtui::SaveScreenshot(f, archivos.back());
        }
        // Hiding the form ends the modal Show below.
        presup.Hide();
    });
    presup.Show(forms::ShowMode::Modal);
    ASSERT_EQ(archivos.size(), 4u);
    for (int i = 0; i <= 3; ++i)
        testsupport::VerificaCaptura(archivos[i],
                                     "budget-frmPresupGral-" + std::to_string(i) + ".png");
}

// Gives the parameterised suite its engines, so each test above runs once on each of them.
TEKAL_ON_BOTH_ENGINES(Pantallas);

}  // namespace
