// What a broker sees: the cash-guarantee form with a guarantee read, the guarantee detail
// and the liquidation picker with its list, shown by the Qt host and saved as pictures
// (copied to /tmp/revenue-<form>.png).
#include <gtest/gtest.h>

#include <string>

#include "revenue/frmConstitGtias.h"
#include "revenue/frmDetGar.h"
#include "revenue/frmLiqMan.h"
#include "revenue/tests/pantalla_puesto.h"

namespace {

// The fixture brings no customs server, so the tests write straight into the controls what a reply
// would have shown.
class PantallaGarantias : public testsupport::OnEngine<revenuetest::PantallaPuesto> {};

TEST_P(PantallaGarantias, frmConstitGtiasModifying) {
    Captura(
        "frmConstitGtias",
        [](forms::Form& f) {
            auto& g = static_cast<frmConstitGtias&>(f);
            // Codes and their descriptions are both set by hand; no guarantee is read for this
            // picture.
            g.dqnID.SetText("GAR000000017");
            g.dqnImpExp.SetText("30999999994");
            g.lblImpExp.SetCaption("ACME SA");
            g.lblCodCateg.SetCaption("A");
            g.lblDesCateg.SetCaption("Categoría A");
            g.lblCodEstado.SetCaption("VIG");
            g.lblEstado.SetCaption("Vigente");
            g.dqnClase.SetText("C1");
            g.lblClase.SetCaption("Clase uno");
            g.dqnMotivo.SetText("M1");
            g.lblMotivo.SetCaption("MOT UNO");
            g.dqnMoneda.SetText("DOL");
            g.lblMoneda.SetCaption("Dólar");
            g.dqnImporte.SetText("1.000,00");
        },
        [](forms::Form& f) { static_cast<frmConstitGtias&>(f).cmdCancel.UserClick(); },
        [this] { frmConstitGtias::Abre(1, principal); });
}

TEST_P(PantallaGarantias, frmDetGarOfAGuarantee) {
    // A local window, opened and closed inside Captura. It must outlive that call, because the
    // opening lambda holds it by reference.
    frmDetGar::Ventana detalle;
    Captura(
        "frmDetGar",
        [](forms::Form& f) {
            auto& d = static_cast<frmDetGar::Ventana&>(f);
            // Pairs each label with its text. The pointers lead into the window being shown and
            // are used only within this function. The amounts agree with each other: 1.500,50 less
            // 500,25 leaves 1.000,25.
            const std::pair<forms::Label*, const char*> valores[] = {
                {&d.lblIGAR, "GAR0003"},       {&d.lblCIMPEXP, "30999999994"},
                {&d.lblCGARCLA, "CL1"},        {&d.lblDCGARCLA, "Clase uno"},
                {&d.lblCGARTIP, "4"},          {&d.lblDCGARTIP, "Efectivo"},
                {&d.lblCGARMOT, "M1"},         {&d.lblDCGARMOT, "Motivo uno"},
                {&d.lblCGARGTE, "G01"},        {&d.lblDCGARGTE, "GARANTE SA"},
                {&d.lblNGAREXT, "E-GAR0003"},  {&d.lblCGARMON, "DOL"},
                {&d.lblDCGARMON, "Dólar"},     {&d.lblMGAR, "1.500,50"},
                {&d.lblMGARAFE, "500,25"},     {&d.lblMGARDIS, "1.000,25"},
                {&d.lblDGARCRE, "16/12/2026"}, {&d.lblCGARETA, "VIG"},
                {&d.lblDCGARETA, "Vigente"},   {&d.lblDGARETA, "16/12/2026"},
                {&d.lblCGARBLO, "N"},          {&d.lblDCGARBLO, "No"}};
            for (const auto& [l, v] : valores) l->SetCaption(v);
        },
        [](forms::Form& f) { static_cast<frmDetGar::Ventana&>(f).cmdExit.UserClick(); },
        [&] {
            // Loaded first and then shown; the modal Show returns only after the closing script
            // has clicked cmdExit.
            detalle.Load();
            detalle.Show(forms::ShowMode::Modal, &principal);
        });
}

TEST_P(PantallaGarantias, frmLiqManWithTwoLiquidations) {
    Captura(
        "frmLiqMan",
        [](forms::Form& f) {
            auto& p = static_cast<frmLiqMan&>(f);
            // The identifier is only written, and the focus is not moved to the list, since that
            // step would validate the field and ask the server.
            p.dqnIddt.SetText("26001IC04000001G");
            p.lstLiq.AddItem("26001LMAN000001G");
            p.lstLiq.AddItem("26001LMAN000002H");
            // Comes after the items, as the index must exist. It shows the first entry selected,
            // which is how the picker leaves a list it has filled itself.
            p.lstLiq.SetListIndex(0);
        },
        [](forms::Form& f) { static_cast<frmLiqMan&>(f).cmdCancel.UserClick(); },
        [this] { frmLiqMan::Abre(principal); });
}

// A TEST_P body runs only once it is instantiated, so a new suite needs a line like this one.
TEKAL_ON_BOTH_ENGINES(PantallaGarantias);

}  // namespace
