// The manifest title picker as the Qt host draws it: the fractions of a group as the list
// fills them, and the details of a title (copied to /tmp/packages-FEligeIdso-*.png).
#include <gtest/gtest.h>

#include <string>

#include "forms/host.h"
#include "packages/FEligeIdso.h"
#include "packages/Manifiesto.h"
#include "qtui/qt_host.h"
#include "testsupport/screenshot.h"
#include "testsupport/temp_root.h"

namespace {

// Puts three fractions of one group in an in-memory recordset and opens the picker on them in mode
// 5. The shown hook runs while InitForm is still under way: it captures the list, lays the details
// out by hand, captures them too and ends with Cancel. The images are compared once InitForm has
// returned.
TEST(Pantallas, FEligeIdso) {
    testsupport::TempRoot root;
    qtui::QtHost host;
    // Declared outside the hook because they carry its results out; lista still empty after
    // InitForm means the hook did not get as far as the first capture.
    std::string lista, detalle;
    auto titulos = ado::Recordset::Create();
    packages::Manifiesto::CreaRsManifiesto(titulos);
    const char* filas[][4] = {
        {"24001MANI000001A", "NAVIERA DEL SUR SA", "CAP. PRAT", "ACME 1/10"},
        {"24001MANI000005B", "NAVIERA DEL SUR SA", "CAP. PRAT", "ACME 2/10"},
        {"24001MANI000006C", "TRANSPORTES DEL ESTE", "RIO LUJAN", "ACME 3/10"}};
    for (const auto& r : filas) {
        titulos->AddNew();
        titulos->SetValue("ititdecper", rt::Variant(r[0]));
        titulos->SetValue("lage", rt::Variant(r[1]));
        titulos->SetValue("medio", rt::Variant(r[2]));
        titulos->SetValue("ltitmarbul", rt::Variant(r[3]));
        // The three rows get the same number and letter, matching gNtitnumfra and gCtitltcfra
        // below, so the whole recordset belongs to the group asked for.
        titulos->SetValue("ntitnumfra", rt::Variant("1"));
        titulos->SetValue("ctitltcfra", rt::Variant("A"));
        titulos->UpdateBatch();
    }
    // Has to be installed before InitForm, which is what shows the form. Capturing by reference
    // works because the locals outlive that call.
    host.SetShownHook([&](forms::Form& form) {
        // The name check is what makes the static_cast below valid; a form of another class is
        // left alone.
        if (form.Name() != "FEligeIdso") return;
        auto& f = static_cast<packages::FEligeIdso&>(form);
        forms::DoEvents();
        lista = (root.Path() / "lista.png").string();
        qtui::SaveScreenshot(f, lista);
        // The details as a double click shows them.
        f.LVLmani.SetVisible(false);
        // In mode 5 a double click chooses the row, so the visibility that mode 4 gives the
        // details is set control by control.
        f.BOk.SetVisible(false);
        f.BCancel.SetVisible(false);
        f.LVInfo.SetVisible(true);
        f.cmdOkMan.SetVisible(true);
        forms::ListItem& cabeza = f.LVInfo.AddItem("Fracción");
        cabeza.SetBold(true);
        cabeza.SetSubItem(1, "( 1 )");
        cabeza.SetSubItemBold(1, true);
        const char* lineas[][2] = {{"Manifiesto:", "24001MANI000001A"},
                                   {"Transportista : ", "NAVIERA DEL SUR SA"},
                                   {"Matrícula del medio de transporte : ", "CAP. PRAT"},
                                   {"Fecha de arribo : ", "10/03/2024"},
                                   {"Marca : ", "ACME 1/10"},
                                   {"Medio de transporte : ", "MARITIMO"},
                                   {"Nacionalidad medio : ", "CHILE"},
                                   {"Código de depósito : ", "DEPOSITO FISCAL DEL PUERTO"},
                                   {"Se ha efectuado el cierre de ingreso a depósito : ", "NO"},
                                   {"Cancelado : ", "SI"},
                                   {"Motivo de cancelación : ", "DESCARGADO"}};
        for (const auto& l : lineas) f.LVInfo.AddItem(l[0]).SetSubItem(1, l[1]);
        forms::DoEvents();
        detalle = (root.Path() / "detalle.png").string();
        qtui::SaveScreenshot(f, detalle);
        // Ends the showing through the handler itself, which can be called although the button was
        // hidden above.
        f.BCancel_Click();
    });
    packages::FEligeIdso f;
    f.gModo = 5;
    f.gRsMani = titulos;
    f.gNtitnumfra = "1";
    f.gCtitltcfra = "A";
    f.InitForm(nullptr);
    // Stops here if there is no list image, so that no empty path reaches the comparison.
    ASSERT_FALSE(lista.empty()) << "FEligeIdso was never shown";
    testsupport::VerificaCaptura(lista, "packages-FEligeIdso-lista.png");
    testsupport::VerificaCaptura(detalle, "packages-FEligeIdso-detalle.png");
}

}  // namespace
