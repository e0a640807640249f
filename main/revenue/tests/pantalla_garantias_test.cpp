// What a broker sees: the cash-guarantee form with a guarantee read, the guarantee detail
// and the liquidation picker with its list, shown by the Qt host and saved as pictures
// (copied to /tmp/revenue-<form>.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <string>

#include "core/Globales.h"
#include "core/testing/core_db.h"
#include "qtui/qt_host.h"
#include "revenue/frmConstitGtias.h"
#include "revenue/frmDetGar.h"
#include "revenue/frmLiqMan.h"
#include "testsupport/screenshot.h"

namespace {

class PantallaGarantias : public coretest::CoreDb {
  protected:
    void SetUp() override {
        coretest::CoreDb::SetUp();
        db->SetOperDate("17/12/2026");
        Globales::gDescHabil = "DESPACHANTE DE PRUEBA";
        Globales::gCuit = "20123456789";
        Ptr("ADUCEN", 0, "073", "Aduana Central");
    }
    void TearDown() override {
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    void CapturaGar(const std::string& nombre, const std::function<void(forms::Form&)>& llena,
                    const std::function<void(forms::Form&)>& cierra,
                    const std::function<void()>& abre) {
        const std::string archivo = (tdb.Root().Path() / (nombre + ".png")).string();
        bool guardada = false;
        qt.SetShownHook([&](forms::Form& f) {
            if (f.Name() != nombre) return;
            llena(f);
            forms::DoEvents();
            qtui::SaveScreenshot(f, archivo);
            guardada = true;
            cierra(f);
        });
        abre();
        ASSERT_TRUE(guardada) << nombre;
        testsupport::VerificaCaptura(archivo, "revenue-" + nombre + ".png");
    }

    qtui::QtHost qt;  // the current host while it lives
    forms::Form principal{"FMain"};
};

TEST_F(PantallaGarantias, frmConstitGtiasModifying) {
    CapturaGar(
        "frmConstitGtias",
        [](forms::Form& f) {
            auto& g = static_cast<frmConstitGtias&>(f);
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

TEST_F(PantallaGarantias, frmDetGarOfAGuarantee) {
    frmDetGar::Ventana detalle;
    CapturaGar(
        "frmDetGar",
        [](forms::Form& f) {
            auto& d = static_cast<frmDetGar::Ventana&>(f);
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
            detalle.Load();
            detalle.Show(forms::ShowMode::Modal, &principal);
        });
}

TEST_F(PantallaGarantias, frmLiqManWithTwoLiquidations) {
    CapturaGar(
        "frmLiqMan",
        [](forms::Form& f) {
            auto& p = static_cast<frmLiqMan&>(f);
            p.dqnIddt.SetText("26001IC04000001G");
            p.lstLiq.AddItem("26001LMAN000001G");
            p.lstLiq.AddItem("26001LMAN000002H");
            p.lstLiq.SetListIndex(0);
        },
        [](forms::Form& f) { static_cast<frmLiqMan&>(f).cmdCancel.UserClick(); },
        [this] { frmLiqMan::Abre(principal); });
}

}  // namespace
