// What a broker sees of the packages group: the packages form and the packages query on its
// transfers tab, each shown by the Qt host and saved as a picture (copied to
// /tmp/packages-<window>.png for a look).
#include <gtest/gtest.h>

#include <string>

#include "forms/host.h"
#include "packages/FBultos.h"
#include "packages/frmConBultos.h"
#include "qtui/qt_host.h"
#include "rt/decimal.h"
#include "testsupport/screenshot.h"
#include "testsupport/temp_root.h"

namespace {

// The form is filled, photographed and closed from inside the shown hook, while the modal `Show`
// below is still running. The controls are written directly, so the picture depends on the values
// given here.
TEST(Pantallas, FBultos) {
    // Declared first and so destroyed last: the picture lies in this folder and must still be
    // there when it is checked at the end.
    testsupport::TempRoot root;
    qtui::QtHost host;
    std::string archivo;
    host.SetShownHook([&](forms::Form& f) {
        // The hook receives a plain `forms::Form`, and the name check is what makes the cast on
        // the next line valid.
        if (f.Name() != "FBultos") return;
        auto& b = static_cast<packages::FBultos&>(f);
        b.LaIddtextDesc.SetCaption("24001IC04000001A");
        b.AcSrvIdso.SetText("24001MANI000123K");
        b.AcCddtpfxtit.SetText("AR");
        b.AcCddtcrpzn1.SetText("BUE000123");
        b.LaIdsoDesc.SetCaption("24001MANI000123K");
        b.LaCddtcrpzn2Desc.SetCaption("00001");
        b.LaCddtcrpzn3Desc.SetCaption("A");
        b.AcCddtmrqnum.SetText("ACME 1/10");
        b.AcCddtdep.SetText("073");
        b.LaDepDesc.SetCaption("DEPOSITO FISCAL DEL PUERTO");
        b.AcCddtmdetrn.SetText("1");
        b.AcNddtimmtrn.SetText("CAP. PRAT");
        b.AcCddtpaytrn.SetText("203");
        b.AcDddtvenemb.SetText("09/04/2024");
        b.AcCddttransp.SetText("30123456789");
        b.AcDdtarvtrn.SetText("10/03/2024");
        b.LaLageDesc.SetCaption("NAVIERA DEL SUR SA");
        b.AcPresenciaDoc.SetText("S");
        // `AgregaLinea` is given nine cells per line. They are ready-made texts with a point for
        // thousands and a comma for decimals.
        const std::string lineas[][9] = {{"01", "1", "10", "1.234,500", "10", "1", "07", "", "N"},
                                         {"04", "2", "4", "350,000", "3", "2", "07", "", "N"},
                                         {"12", "3", "1", "5.000,000", "1", "3", "07", "", "N"}};
        for (const auto& l : lineas) b.AgregaLinea(l);
        b.AcCbulnatemb.SetText("04");
        b.AcCbulext.SetText("2");
        for (dorquin::Dorquin* c : {&b.AcQbuldso, &b.AcQbulummbrt, &b.AcQbuldeclar})
            c->SetTypeUse(dorquin::CK_TypeUse::TOptional);
        b.AcQbuldso.SetValue(rt::Decimal(4));
        b.AcQbulummbrt.SetValue(rt::Decimal(350));
        b.AcQbuldeclar.SetValue(rt::Decimal(3));
        b.AcLbulnumcls.SetText("1 AL 3");
        // Lets the pending events run first, so that the values just set are drawn before the
        // picture is taken.
        forms::DoEvents();
        archivo = (root.Path() / "FBultos.png").string();
        qtui::SaveScreenshot(f, archivo);
        // Closes the form from within the hook. Without it the modal `Show` would go on waiting
        // and the test would not reach its checks.
        b.Unload();
    });
    packages::FBultos f;
    f.Load();
    f.Show(forms::ShowMode::Modal);
    // The path is set only in the hook, so an empty one means the form did not get that far. The
    // assertion stops here instead of checking a picture that was not taken.
    ASSERT_FALSE(archivo.empty()) << "FBultos was never shown";
    testsupport::VerificaCaptura(archivo, "packages-FBultos.png");
}

// Same course as the test before: the hook fills the query window, brings its transfers tab to the
// front, takes the picture and unloads the form.
TEST(Pantallas, frmConBultosTraslados) {
    testsupport::TempRoot root;
    qtui::QtHost host;
    std::string archivo;
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "frmConBultos") return;
        auto& c = static_cast<packages::frmConBultos&>(f);
        c.dqnManif.SetText("24001MANI000123K");
        c.dqnPref.SetText("AR");
        c.dqnNro.SetText("BUE000123");
        c.lblCancel.SetCaption("N");
        c.lblCierre.SetCaption("S");
        c.lblCons.SetCaption("N");
        c.lblFrac.SetCaption("N");
        c.lblEstado.SetCaption("PRESENTADO");
        c.lblTras.SetCaption("S");
        c.lblMarca.SetCaption("ACME 1/10");
        c.lblCodDep.SetCaption("073");
        c.lblDep.SetCaption("DEPOSITO FISCAL DEL PUERTO");
        // Tabs 1 and 2 are enabled by hand, as no query runs here to do it; tab 2 is the one
        // selected for the picture.
        c.tabManif.SetTabEnabled(1, true);
        c.tabManif.SetTabEnabled(2, true);
        const char* filas[][5] = {
            {"+24073TRAS000011B", "OFICIALIZADO", "DEPOSITO FISCAL DEL PUERTO", "12/03/2024",
             "NAVIERA DEL SUR SA"},
            {"24073TRAS000012C", "PRESENTADO", "DEPOSITO FISCAL NORTE", "14/03/2024",
             "TRANSPORTES DEL ESTE"}};
        for (const auto& r : filas) {
            forms::ListItem& fila = c.lstTras.AddItem(r[0]);
            // The first text of a row is the item itself, so the sub-items start at 1 and run to
            // 4.
            for (int i = 1; i < 5; ++i) fila.SetSubItem(i, r[i]);
        }
        c.tabManif.SetTab(2);
        forms::DoEvents();
        archivo = (root.Path() / "frmConBultos.png").string();
        qtui::SaveScreenshot(f, archivo);
        c.Unload();
    });
    packages::frmConBultos f;
    f.Load();
    // Both calls come after `Load` and before `Show`. The hook writes its captions and rows later,
    // so nothing done here can undo them.
    f.LimpiaCarteles();
    f.PreparaTraslados();
    f.Show(forms::ShowMode::Modal);
    ASSERT_FALSE(archivo.empty()) << "frmConBultos was never shown";
    testsupport::VerificaCaptura(archivo, "packages-frmConBultos-traslados.png");
}

}  // namespace
