// The picker, the model and the conversion windows as the Qt host draws them, saved as
// pictures (copied to /tmp/declaration-<window>.png).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FMain.h"
#include "declaration/FDdtModelo.h"
#include "declaration/FEligeIddt.h"
#include "declaration/FrmLapi.h"
#include "declaration/frmIC05aIC04.h"
#include "declaration/tests/seleccion_puesto.h"
#include "forms/host.h"
#include "qtui/qt_host.h"
#include "testsupport/screenshot.h"

namespace {

using declaration::FEligeIddt;

// Each test sets a hook on the Qt host and then opens a window. The hook knows the window by its
// name, fills or selects something, takes the picture through Guarda and calls the window's own
// cancel or exit handler. The names kept in guardadas are compared at the end, so a window that
// was not shown, or came in another order, fails the test.
class SeleccionPantallasBase : public selecciontest::Seleccion {
  protected:
    using selecciontest::Seleccion::Seleccion;
    // The hook's lambdas hold a pointer to the test, so the hook goes before anything else is torn
    // down, and the base comes last.
    void TearDown() override {
        qt.SetShownHook(nullptr);
        FEligeIddt::Libera();
        Seleccion::TearDown();
    }
    // Pending events run first, so that the picture has the window as drawn after the last change.
    // The name is noted last: an exception on the way leaves it out of the list.
    void Guarda(const forms::Form& f, const std::string& nombre) {
        forms::DoEvents();
        const std::string archivo = (tdb.Root().Path() / (nombre + ".png")).string();
        qtui::SaveScreenshot(f, archivo);
        testsupport::VerificaCaptura(archivo, "declaration-" + nombre + ".png");
        guardadas.push_back(nombre);
    }
    qtui::QtHost qt;  // the current host while it lives
    std::vector<std::string> guardadas;
};

class SeleccionPantallas : public testsupport::OnEngine<SeleccionPantallasBase> {};

TEST_P(SeleccionPantallas, FEligeIddtInBothModes) {
    // The hook is set again on each pass and takes modo by value, so each picture gets the number
    // of its own mode.
    for (int16_t modo : {int16_t{1}, int16_t{2}}) {
        qt.SetShownHook([this, modo](forms::Form& forma) {
            // The name is checked before the cast, because static_cast would not notice a form of
            // another class.
            if (forma.Name() != "FEligeIddt") return;
            auto& f = static_cast<FEligeIddt&>(forma);
            if (modo == 2) {
                // Rows count from 1. Taking 1 and 3 leaves an unselected row between them in the
                // picture.
                f.LVDdt.Item(1).SetSelected(true);
                f.LVDdt.Item(3).SetSelected(true);
            }
            Guarda(f, "FEligeIddt-" + std::to_string(modo));
            f.BCancel_Click();
        });
        FEligeIddt::gModo = modo;
        FEligeIddt::InitForm();
    }
    EXPECT_EQ(guardadas, (std::vector<std::string>{"FEligeIddt-1", "FEligeIddt-2"}));
}

TEST_P(SeleccionPantallas, FDdtModeloAndFrmIngMod) {
    for (const char* m : {"IMPORTACION BASE", "EXPORTACION BASE", "MODELO TEXTIL"})
        tdb.Insert("DDT_MOD", {{"IDDT", m}, {"IDDTEXT", m}, {"CDDTAGR", testsupport::kCuitA}});
    Globales::gIddt = "24001IC04000001Z";
    // One hook serves both windows, and each branch closes its own.
    qt.SetShownHook([this](forms::Form& forma) {
        if (forma.Name() == "FrmIngMod") {
            auto& f = static_cast<declaration::FrmIngMod&>(forma);
            f.dqnName.SetText("MODELO NUEVO");
            Guarda(f, "FrmIngMod");
            f.cmdCancel_Click();
        } else if (forma.Name() == "FDdtModelo") {
            Guarda(forma, "FDdtModelo");
            static_cast<declaration::FDdtModelo&>(forma).BCancel_Click();
        }
    });
    declaration::FDdtModelo::Init(1, FMain::Principal());
    declaration::FDdtModelo::Init(0, FMain::Principal());
    EXPECT_EQ(guardadas, (std::vector<std::string>{"FrmIngMod", "FDdtModelo"}));
}

TEST_P(SeleccionPantallas, FrmIC05aIC04) {
    const char* filas[][3] = {{"24001IC05000007K", "20222222223", "COMPRADOR DEL EXTERIOR SA"},
                              {"24001IC05000009H", "20444444445", "IMPORTADORA DEL SUR"}};
    for (const auto& f : filas)
        tdb.Insert("DDT", {{"IDDT", f[0]},
                           {"IDDTEXT", f[0]},
                           {"ISTA", "IC05"},
                           {"NDDTIMMIOE", f[1]},
                           {"LDDTNOMFOD", f[2]}});
    qt.SetShownHook([this](forms::Form& forma) {
        if (forma.Name() != "frmIC05aIC04") return;
        auto& f = static_cast<declaration::frmIC05aIC04&>(forma);
        f.lstDeclaraciones_ItemClick(f.lstDeclaraciones.Item(1));
        f.lstDeclaraciones.SetSelectedItem(&f.lstDeclaraciones.Item(1));
        Guarda(f, "frmIC05aIC04");
        f.cmdSalir_Click();
    });
    declaration::frmIC05aIC04 forma;
    forma.InitForm(FMain::Principal());
    EXPECT_EQ(guardadas, std::vector<std::string>{"frmIC05aIC04"});
}

TEST_P(SeleccionPantallas, FrmLAPI2) {
    qt.SetShownHook([this](forms::Form& forma) {
        // The window's name begins with a small f, unlike its class FrmLapi, and the comparison is
        // case-sensitive.
        if (forma.Name() != "frmLAPI2") return;
        auto& f = static_cast<declaration::FrmLapi&>(forma);
        f.dqnLAPI_Ista.SetText("IC04");
        f.dqnLAPI_Dec.SetText("24001EC01000123Y");
        Guarda(f, "frmLAPI2");
        f.cmdCancel_Click();
    });
    declaration::FrmLapi::Abre(false, FMain::Principal());
    EXPECT_EQ(guardadas, std::vector<std::string>{"frmLAPI2"});
}

// The TEST_P bodies run only through an instantiation of their suite, which this line gives.
TEKAL_ON_BOTH_ENGINES(SeleccionPantallas);

}  // namespace
