// What a broker sees of the PAC/origin certification: FPacOri shown by the Qt host on each
// tab with lines loaded from CCM and DCM; saved as pictures (copied to
// /tmp/certification-FPacOri-documentos.png and /tmp/certification-FPacOri-pac.png).
#include <gtest/gtest.h>

#include <string>

#include "certification/FPacOri.h"
#include "core/Globales.h"
#include "core/later/BCompartido.h"
#include "core/testing/instalaciones.h"
#include "core/testing/puesto.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "qtui/qt_host.h"
#include "testsupport/screenshot.h"

namespace {

// Loads one declaration with two marked items, shows FPacOri modally and takes a picture of each
// of its two tabs. The fixture writes the rows first, since the form is only built and shown once
// they exist. All the work on the visible form happens in a hook of the host, which fills the
// fields, saves both pictures and then cancels. The paths of the pictures are the only thing the
// hook passes back, and the test checks them after the form has closed.
constexpr const char* kDeclPantalla = "24001IC04000123X";

class PantallaPacOriBase : public iniciotest::Puesto {
  protected:
    using iniciotest::Puesto::Puesto;
    // The base set-up and AbreBase come before the first insert, as the rows need an open
    // database. The CodigoIndicador function is installed here and taken out again in TearDown.
    void SetUp() override {
        Puesto::SetUp();
        AbreBase("15/03/2024");
        in.Instala(later::BCompartido::CodigoIndicador, BCompartido::CodigoIndicador);
        Globales::gIddt = kDeclPantalla;
        // The names in these two rows, CCPAC1 and CERTDOC, are the same ones used as MARCA in the
        // MRK rows below, so they must be changed together.
        tdb.Insert("PTR", {{"ctpt", "MRCMER"},
                           {"aptr", int16_t(1)},
                           {"cptrnat", "PA"},
                           {"lptrnat", "CCPAC1"},
                           {"lptrnatobj", "PAC"}});
        tdb.Insert("PTR", {{"ctpt", "MRCCCM"}, {"aptr", int16_t(1)}, {"cptrnat", "CERTDOC"}});
        // Both items carry both marks with value 1, so neither tab depends on a single item.
        for (const char* nart : {"0001", "0002"}) {
            tdb.Insert("ART", {{"IDDT", kDeclPantalla}, {"NART", nart}, {"NARTEXT", nart}});
            tdb.Insert(
                "MRK",
                {{"IDDT", kDeclPantalla}, {"NART", nart}, {"MARCA", "CERTDOC"}, {"VALOR", 1}});
            tdb.Insert(
                "MRK",
                {{"IDDT", kDeclPantalla}, {"NART", nart}, {"MARCA", "CCPAC1"}, {"VALOR", 1}});
        }
        tdb.Insert("CCM", {{"IDDT", kDeclPantalla},
                           {"NART", "0001"},
                           {"CCCM", "FAC"},
                           {"MCCM", "05001EC01000001J"},
                           {"CCCMNART", "001"}});
        // This line carries NART "0000", which matches no ART row inserted above, while the
        // previous one belongs to item 0001.
        tdb.Insert("CCM", {{"IDDT", kDeclPantalla},
                           {"NART", "0000"},
                           {"CCCM", "FAC"},
                           {"MCCM", "05001EC01000002K"},
                           {"CCCMNART", "002"}});
        // One DCM line for each item, with a fractional quantity here, 1234.5, and a whole one,
        // 10, in the next.
        tdb.Insert("DCM", {{"IDDT", kDeclPantalla},
                           {"NART", "0001"},
                           {"CIDCM", "24001IC04000123W"},
                           {"CDCMNART", "0007"},
                           {"CDCMPAYPAC", "200"},
                           {"CDCMUNTEST", "07"},
                           {"QDCMUNTEST", 1234.5}});
        tdb.Insert("DCM", {{"IDDT", kDeclPantalla},
                           {"NART", "0002"},
                           {"CIDCM", "05001EC01000001J"},
                           {"CDCMNART", "3"},
                           {"CDCMPAYPAC", "221"},
                           {"CDCMUNTEST", "07"},
                           {"QDCMUNTEST", 10}});
    }
    // The installed function is removed before the base fixture is torn down, the reverse of the
    // order in SetUp.
    void TearDown() override {
        in.Quita();
        Puesto::TearDown();
    }
    coretest::Instalaciones in;
};

class PantallaPacOri : public testsupport::OnEngine<PantallaPacOriBase> {};

TEST_P(PantallaPacOri, FPacOriEnSusDosSolapas) {
    qtui::QtHost host;
    Globales::gIddt = kDeclPantalla;
    certification::FPacOri certificacion;
    // Both stay empty until the hook has run for FPacOri, which is what the assertion after Show
    // relies on.
    std::string documentos, pac;
    // The hook must be set before Show, because a modal Show does not return until the form is
    // closed. It captures by reference, so the form and the strings are declared in the test body
    // and outlive the call.
    host.SetShownHook([&](forms::Form& f) {
        // Any other form shown meanwhile is left alone, so the steps below act on FPacOri only.
        if (f.Name() != "FPacOri") return;
        EXPECT_TRUE(certificacion.SSTab1.TabEnabled(0)) << Globales::gIddt;
        certificacion.AcNartext.SetText("0002");
        certificacion.AcCodigo.SetText("FAC");
        // Pending events are processed first so that the picture shows the texts just set.
        forms::DoEvents();
        documentos = (tdb.Root().Path() / "FPacOri-documentos.png").string();
        qtui::SaveScreenshot(f, documentos);
        // The tab changes only after the first picture is saved; tabs count from 0, so this is the
        // second one.
        certificacion.SSTab1.SetTab(1);
        certificacion.acDest.SetText("24001IC04000124X");
        certificacion.AcPais.SetText("200");
        forms::DoEvents();
        pac = (tdb.Root().Path() / "FPacOri-pac.png").string();
        qtui::SaveScreenshot(f, pac);
        // Closes the form from inside the hook; otherwise the modal Show below would keep the test
        // waiting.
        certificacion.CancelarForm.UserClick();
    });
    certificacion.Show(forms::ShowMode::Modal, nullptr);
    // Stops here if the hook never reached the form, rather than checking a picture with an empty
    // path.
    ASSERT_FALSE(documentos.empty());
    testsupport::VerificaCaptura(documentos, "certification-FPacOri-documentos.png");
    testsupport::VerificaCaptura(pac, "certification-FPacOri-pac.png");
}

TEKAL_ON_BOTH_ENGINES(PantallaPacOri);

}  // namespace
