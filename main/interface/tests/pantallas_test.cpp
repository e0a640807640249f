// What a broker sees of a reading: the file choice, the reading panel and the error
// viewer, shown by the Qt host and saved as pictures (copied to /tmp/interface-*.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Globales.h"
#include "core/Registry.h"
#include "core/later/BCompartido.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "forms/controls.h"
#include "forms/host.h"
#include "interface/LeeArchivo.h"
#include "interface/frmRecupASCII_DDT.h"
#include "qtui/qt_host.h"
#include "reg/registry.h"
#include "testsupport/screenshot.h"
#include "testsupport/temp_root.h"

namespace {

// Tests arm a hook for one form name with AlMostrar, open the window, and compare the picture the
// hook saved through Verifica. `root` is declared first and so destroyed last: the folder holding
// the pictures outlasts the Qt host.
class PantallasLector : public ::testing::Test {
  protected:
    void SetUp() override {
        reg::ResetForTests();
        Registry::InstallDefaults(Globales::gAppKey);
        instalaciones.Instala(later::BCompartido::TextoAntesDeBarra,
                              BCompartido::TextoAntesDeBarra);
    }
    void TearDown() override {
        instalaciones.Quita();
        // The collected errors live in LeeArchivo, not in the fixture, so they are released here;
        // left behind, they would show up in the next test's viewer.
        LeeArchivo::LiberaErrores();
        reg::ResetForTests();
    }
    // Saves the window once it is on screen, then lets `cierra` close it.
    void AlMostrar(const std::string& nombre, std::function<void(forms::Form&)> cierra) {
        // The hook outlives this call, so it holds its own copies of the name and of `cierra`.
        // Forms with another name pass through untouched. DoEvents runs first so that pending
        // paint events are handled before the picture is taken, and `cierra` comes last because
        // the window must still be open for it.
        host.SetShownHook([this, nombre, cierra](forms::Form& f) {
            if (f.Name() != nombre) return;
            forms::DoEvents();
            archivo = (root.Path() / (nombre + ".png")).string();
            qtui::SaveScreenshot(f, archivo);
            cierra(f);
        });
    }
    void Verifica(const std::string& nombre) {
        // `archivo` is set inside the hook alone, so an empty path means that no form of that name
        // came up.
        ASSERT_FALSE(archivo.empty()) << nombre << " was never shown";
        testsupport::VerificaCaptura(archivo, "interface-" + nombre + ".png");
    }
    testsupport::TempRoot root;
    qtui::QtHost host;
    coretest::Instalaciones instalaciones;
    std::string archivo;
};

TEST_F(PantallasLector, frmRecupASCII_DDT) {
    const auto carpeta = root.Path() / "despachos";
    std::filesystem::create_directories(carpeta);
    std::ofstream(carpeta / "DESPACHO_0001.TXT") << "[DDT]";
    // The folder is stored before the form is constructed, so the form finds it however early it
    // reads the setting.
    Registry::RegSetString(Globales::gAppKey, "DirInterfaz", carpeta.string());
    // The cast holds because the hook has already compared the form's name. Clicking Cancel ends
    // the modal Show below, which would otherwise wait for a user.
    AlMostrar("frmRecupASCII_DDT",
              [](forms::Form& f) { static_cast<frmRecupASCII_DDT&>(f).BCancel.UserClick(); });
    frmRecupASCII_DDT form;
    form.ACCaminoArchCompl.SetText("DESPACHO_0001.TXT");
    form.Show(forms::ShowMode::Modal);
    Verifica("frmRecupASCII_DDT");
}

// The main window's reading panel as a phase shows it.
class PantallasPanel : public forms::Form {
  public:
    // The controls are declared further down but initialized before this body runs, in declaration
    // order; picCancelar has to stay first because the other three are placed inside it.
    PantallasPanel() : Form("FMain") {
        SetCaption("Tekal");
        SetClientSize(7000, 3500);
        picCancelar.SetVisible(true);
        lblMensajes.SetCaption("Verificando los datos de la Carátula ...");
        lblMensajes.SetAlignment(forms::Alignment::Center);
        pgrLee.SetValue(40);
        cmdCancelar.SetCaption("&Cancelar");
    }
    forms::PictureBox& picCancelar = Add<forms::PictureBox>("picCancelar", {975, 840, 5055, 1815});
    forms::Label& lblMensajes =
        AddTo<forms::Label>(picCancelar, "lblMensajes", {120, 120, 4815, 495});
    forms::ProgressBar& pgrLee =
        AddTo<forms::ProgressBar>(picCancelar, "pgrLee", {120, 720, 4815, 255});
    forms::CommandButton& cmdCancelar =
        AddTo<forms::CommandButton>(picCancelar, "cmdCancelar", {1920, 1200, 1215, 420});
};

TEST_F(PantallasLector, ReadingPanel) {
    AlMostrar("FMain", [](forms::Form& f) { f.Unload(); });
    PantallasPanel ventana;
    ventana.Show(forms::ShowMode::Modal);
    Verifica("FMain");
}

TEST_F(PantallasLector, frmVerErrores) {
    // No Show call follows: the viewer opens from within the LeeArchivo calls, so the hook must be
    // in place before them or nothing would close the window.
    AlMostrar("frmVerErrores", [](forms::Form& f) { f.Unload(); });
    LeeArchivo::AgregaError("", "Verificación de Sintaxis.", "", "Error de sintaxis. Linea Nº 4");
    LeeArchivo::AgregaError("IDAL", "Verificación de Sintaxis.", "", "Valor erroneo. Linea Nº 5");
    LeeArchivo::AgregaError("", "Verificación de Tablas.", "",
                            "La tabla BUL, no es válida en esta posición. Linea Nº 9");
    LeeArchivo::GrabaErrores((root.Path() / "DESPACHO.ERR").string());
    Verifica("frmVerErrores");
}

}  // namespace
