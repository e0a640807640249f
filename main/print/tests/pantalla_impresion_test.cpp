// What a broker sees of the print forms: the print dialog collapsed and expanded, the
// preview on both tabs and the stored print files, each shown by the Qt host and saved
// as a picture (copied to /tmp/print-<window>.png for a look).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/TekalInfo.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "forms/host.h"
#include "print/Informes.h"
#include "print/Reportes.h"
#include "print/frmImpArchivo.h"
#include "print/frmNewImpresion.h"
#include "print/frmPreviewImpresion.h"
#include "qtui/qt_host.h"
#include "report/layout.h"
#include "report/viewer.h"
#include "rt/variant.h"
#include "testsupport/screenshot.h"
#include "testsupport/test_database.h"

namespace {

// A workstation with its settings and database, for the forms that read them.
class PantallaImpresionBase : public coretest::CoreDb {
  protected:
    // Being a member, this is built with the fixture object, so it already exists when SetUp
    // writes the default settings.
    coretest::PuestoPrueba puesto;
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        // A failed assertion returns from SetUp at once: the base SetUp is then not run and
        // googletest skips the test body, though TearDown still runs.
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        coretest::CoreDb::SetUp();
    }
    // The loaded reports and gOrigen_Impresion outlive a single test, so both are reset here to
    // keep one test's print state out of the next. This comes before the base class takes its own
    // fixture down.
    void TearDown() override {
        print::Informes::DescargaTodas();
        print::gOrigen_Impresion.clear();
        coretest::CoreDb::TearDown();
    }
    // Paths lie under the test database's root folder, so the pictures and the "salida" folder of
    // one test stay together.
    std::string Archivo(const char* nombre) { return (tdb.Root().Path() / nombre).string(); }
};

class PantallaImpresion : public testsupport::OnEngine<PantallaImpresionBase> {};

TEST_P(PantallaImpresion, frmNewImpresionCollapsedAndExpanded) {
    qtui::QtHost host;
    std::string cerrado, abierto;
    // Show below is modal, so the form can only be worked from this hook, while it is on screen.
    // The name check must come before the static_cast, which does not verify the type itself. The
    // hook fills the two strings by reference for the checks after Show.
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "frmNewImpresion") return;
        auto& d = static_cast<print::frmNewImpresion&>(f);
        d.dqnCopias.SetText("1");
        d.dqnDesde.SetText("1");
        // Sheets 1 to 6 agree with the captions set below: 1 to 3, 4 to 5 and 6 to 6.
        d.dqnHasta.SetText("6");
        // Pending events are handled before each capture, so that the picture shows the values
        // just set.
        forms::DoEvents();
        cerrado = Archivo("frmNewImpresion.png");
        qtui::SaveScreenshot(f, cerrado);
        d.cmdMasInfo.Press();
        forms::DoEvents();
        abierto = Archivo("frmNewImpresionAbierto.png");
        qtui::SaveScreenshot(f, abierto);
        // Ends the modal Show; without it the test would not get to its checks.
        d.Unload();
    });
    print::frmNewImpresion d;
    d.lblDeclaracion.SetCaption("26001IC04000123K");
    d.lblCaratula->SetCaption("de 1 a 3");
    d.lblSubitem->SetCaption("de 4 a 5");
    d.lblTercero->SetCaption("de 6 a 6");
    d.Show(forms::ShowMode::Modal);
    // The path of the second picture is set last, so a filled one also means the first capture was
    // passed. The assertion stops the test before an empty path is compared.
    ASSERT_FALSE(abierto.empty()) << "frmNewImpresion was never shown";
    testsupport::VerificaCaptura(cerrado, "print-frmNewImpresion.png");
    testsupport::VerificaCaptura(abierto, "print-frmNewImpresion-abierto.png");
}

TEST_P(PantallaImpresion, frmPreviewImpresionBothTabs) {
    // A cover sheet and a complementary sheet in IMP, shown by the real layouts.
    const struct {
        // One row per printed field: tipo 0 is the cover sheet, tipo 1 the complementary one.
        // Sheet 1 gets two fields and sheet 2 three.
        int hoja, tipo;
        const char *campo, *valor;
    } filas[] = {{1, 0, "c1", "26001IC04000123K"},
                 {1, 0, "c4", "1 de 2"},
                 {2, 1, "c1", "26001IC04000123K"},
                 {2, 1, "c4", "2 de 2"},
                 {2, 1, "c5", "Nro. ítem:  0001"}};
    for (const auto& f : filas)
        ASSERT_TRUE(db->ExecuteSQL(
            "INSERT INTO IMP (nro_hoja, tipo, NRO_CAMPO, valor, TEKALID) "
            "VALUES (?, ?, ?, ?, ?)",
            {rt::Variant(int32_t{f.hoja}), rt::Variant(int32_t{f.tipo}), rt::Variant(f.campo),
             rt::Variant(f.valor), rt::Variant(TekalInfo::GetTekalId())}));
    print::gOrigen_Impresion = "B";
    report::InstallViewerWidget();
    qtui::QtHost host;
    std::string caratula, complementarias;
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "frmPreviewImpresion") return;
        auto& p = static_cast<print::frmPreviewImpresion&>(f);
        forms::DoEvents();
        caratula = Archivo("frmPreviewImpresion.png");
        qtui::SaveScreenshot(f, caratula);
        p.SSPrincipal.SetTab(1);
        forms::DoEvents();
        complementarias = Archivo("frmPreviewImpresionCpl.png");
        qtui::SaveScreenshot(f, complementarias);
        // Pressed last, after both tabs have been captured, since the checks run only once
        // ShowPreview returns.
        p.cmdImprimir.Press();
    });
    print::CImpresion imp(*db);
    // The run is filled by hand to match the rows above: of sheets 1 to 2, covers end at 1, which
    // leaves sheet 2 as complementary.
    imp.corrida.desde = 1;
    imp.corrida.hasta = 2;
    imp.corrida.caratulaHasta = 1;
    imp.corrida.copiaNro = 1;
    imp.corrida.label47 = print::kLabel47;
    imp.corrida.lblDestCodBar = print::TextoCodigoBarras("26001IC04000123K");
    print::frmPreviewImpresion vista;
    vista.ShowPreview(true, true, imp);
    ASSERT_FALSE(complementarias.empty()) << "frmPreviewImpresion was never shown";
    testsupport::VerificaCaptura(caratula, "print-frmPreviewImpresion.png");
    testsupport::VerificaCaptura(complementarias, "print-frmPreviewImpresion-cpl.png");
}

TEST_P(PantallaImpresion, frmImpArchivo) {
    // The closing slash matters because file names are appended as plain text, giving
    // ".../salida/CL26001IC04000123K.imp".
    const std::string salida = Archivo("salida") + "/";
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "TekalOut", salida));
    std::filesystem::create_directories(salida);
    for (const char* tipo : {"CL", "SL", "CP"}) {
        const std::string nombre = std::string(tipo) + "26001IC04000123K.imp";
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before its row is inserted. It holds only a PDF header, not a printable document.
        std::ofstream(salida + nombre) << "%PDF-1.4";
        tdb.Insert("IMP_FILE", {{"iddt", "26001IC04000123K"},
                                {"tipo", tipo},
                                {"nombre", nombre},
                                {"path", salida},
                                {"descri", "Despacho de prueba"},
                                {"TEKALID", coretest::kPuestoPrueba}});
    }
    qtui::QtHost host;
    std::string archivo;
    host.SetShownHook([&](forms::Form& f) {
        if (f.Name() != "frmImpArchivo") return;
        auto& a = static_cast<print::frmImpArchivo&>(f);
        // The row is picked through the list's user click, before the capture, so the form reacts
        // to it as it would to a broker.
        a.lstArchivos.UserClickItem(a.lstArchivos.Item(1));
        forms::DoEvents();
        archivo = Archivo("frmImpArchivo.png");
        qtui::SaveScreenshot(f, archivo);
        a.Unload();
    });
    print::frmImpArchivo a;
    a.Show(forms::ShowMode::Modal);
    ASSERT_FALSE(archivo.empty()) << "frmImpArchivo was never shown";
    testsupport::VerificaCaptura(archivo, "print-frmImpArchivo.png");
}

// A TEST_P body runs only when its suite is instantiated; without this line none of the three
// tests above would run.
TEKAL_ON_BOTH_ENGINES(PantallaImpresion);

}  // namespace
