// What a broker sees: the reprint form with an identifier typed, shown by the Qt host and
// saved as a picture (copied to /tmp/retrieval-frmReimpresion.png).
#include <gtest/gtest.h>

#include <QApplication>

#include "core/testing/core_db.h"
#include "qtui/qt_host.h"
#include "retrieval/frmReimpresion.h"
#include "testsupport/screenshot.h"

namespace {

class PantallaReimpresionBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    qtui::QtHost qt;  // the current host while it lives
    forms::Form principal{"FMain"};
};

class PantallaReimpresion : public testsupport::OnEngine<PantallaReimpresionBase> {};

TEST_P(PantallaReimpresion, frmReimpresionWithAnIdentifier) {
    const std::string archivo = (tdb.Root().Path() / "frmReimpresion.png").string();
    bool guardada = false;
    std::string titulo, etiqueta;
    qt.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "frmReimpresion") return;
        auto& r = static_cast<frmReimpresion&>(f);
        r.dqnID.SetFocus();
        r.dqnID.SetText("26001IC04000777Z");
        forms::DoEvents();
        qtui::SaveScreenshot(f, archivo);
        guardada = true;
        titulo = r.Caption();
        etiqueta = r.lblID.Caption();
        r.cmdCancel.UserClick();
    });
    frmReimpresion::Abre(principal);
    ASSERT_TRUE(guardada);
    testsupport::VerificaCaptura(archivo, "retrieval-frmReimpresion.png");
    EXPECT_EQ(titulo, "Reimpresión de Declaraciones");
    EXPECT_EQ(etiqueta, "Ingrese la Declaración a Reimprimir:");
}

TEKAL_ON_BOTH_ENGINES(PantallaReimpresion);

}  // namespace
