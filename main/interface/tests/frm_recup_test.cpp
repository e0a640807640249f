// The choice of the interface file: the remembered folder, typed and browsed names, the
// refusals (688, 945) and the split of a path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/Globales.h"
#include "core/Registry.h"
#include "interface/frmRecupASCII_DDT.h"
#include "reg/registry.h"
#include "tables/DialogoArchivo.h"
#include "testsupport/scripted_host.h"
#include "testsupport/temp_root.h"

namespace {

namespace fs = std::filesystem;

// Drives the file choice form without a user: the host runs scripted steps when the form opens
// modally, and the tests compare the returned path, the boxes shown and the remembered folder. The
// registry is reset around each test and HOME points to a temporary folder.
class Seleccion : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset must come before the defaults are installed, or it would wipe them.
        reg::ResetForTests();
        Registry::InstallDefaults(Globales::gAppKey);
        carpeta = root.Path() / "interfaz";
        fs::create_directories(carpeta);
        // The single file in the folder, in lower case on purpose: the tests type other spellings
        // and expect this name back.
        std::ofstream(carpeta / "abc.txt") << "x";
        ::setenv("HOME", root.Path().c_str(), 1);
    }
    void TearDown() override { reg::ResetForTests(); }
    void Dir(const std::string& valor) {
        Registry::RegSetString(Globales::gAppKey, "DirInterfaz", valor);
    }
    // Opens the form, runs the user's steps on it and hands back its result.
    std::string Elige(const std::function<void(frmRecupASCII_DDT&)>& pasos) {
        // Registered before Show, because the steps run while the modal form is open. The cast
        // relies on the form name matching the class.
        host.OnModal("frmRecupASCII_DDT", [&](forms::Form& f) {
            auto& w = static_cast<frmRecupASCII_DDT&>(f);
            pasos(w);
            // Read after the steps and before the cancel below: false means the form closed
            // itself, true that it refused and stayed open.
            visible = w.Visible();
            if (visible) w.BCancel.UserClick();  // a refusal leaves the form open
        });
        frmRecupASCII_DDT form;
        form.Show(forms::ShowMode::Modal);
        // Read once the form has closed; it is empty when the user cancelled.
        return form.gArchivo;
    }
    std::vector<std::string> Cajas() const {
        return host.BoxTexts();
    }

    testsupport::TempRoot root;
    testsupport::ScriptedHost host;
    fs::path carpeta;
    bool visible = false;
};

TEST_F(Seleccion, TheFolderShownAtLoad) {
    const std::string casa = root.Path().string() + "/";
    std::string mostrada;
    const auto mira = [&](frmRecupASCII_DDT& w) {
        mostrada = w.lblDirectorio.Caption();
        // Room for 100 characters of name plus the four of ".TXT".
        EXPECT_EQ(w.ACCaminoArchCompl.MaxLength(), 104);
        // Closes the form inside the steps, so Elige finds it hidden and does not cancel again.
        w.BCancel.UserClick();
    };
    Elige(mira);
    EXPECT_EQ(mostrada, casa);  // unset
    Dir(carpeta.string());
    Elige(mira);
    EXPECT_EQ(mostrada, carpeta.string() + "/");  // the separator added
    // The folder exists but holds no file, just a subfolder, and the form falls back to the home
    // folder. A folder that does not exist, tried last, gives the same.
    fs::create_directories(root.Path() / "vacia" / "sub");
    Dir((root.Path() / "vacia").string());
    Elige(mira);
    EXPECT_EQ(mostrada, casa);  // only subfolders
    Dir((root.Path() / "falta").string());
    Elige(mira);
    EXPECT_EQ(mostrada, casa);
}

// An empty text counts as a file not found, while ".TXT" fails the length check because nothing
// stands before the extension. "abc" gets its extension added, and the search ignores case but
// returns the name as it is on disk.
TEST_F(Seleccion, TypedNamesAndTheirRefusals) {
    Dir(carpeta.string());
    const std::string dir = carpeta.string() + "/";
    struct Caso {
        std::string texto;
        std::string caja;  // "" accepted
    } casos[] = {
        {"", "Error|No se encuentra el archivo"},
        {"noesta", "Error|No se encuentra el archivo"},
        {std::string(101, 'A'),
         "Error|La longitud del nombre de archivo permite hasta 100 caracteres"},
        {".TXT", "Error|La longitud del nombre de archivo permite hasta 100 caracteres"},
        {"abc", ""},
        {"ABC.TXT", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // The host records boxes for the whole test; without this each case would also see those
        // of the earlier ones.
        host.ClearRecord();
        const std::string r = Elige([&](frmRecupASCII_DDT& w) {
            w.ACCaminoArchCompl.SetText(c.texto);
            w.BAceptar.UserClick();
        });
        EXPECT_EQ(Cajas(),
                  c.caja.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.caja});
        EXPECT_EQ(visible, !c.caja.empty());
        EXPECT_EQ(r, c.caja.empty() ? dir + "abc.txt" : "");
    }
    // A name of exactly 100 characters before its extension is taken.
    const std::string largo(100, 'B');
    // The limit is inclusive: 100 characters pass here, while the 101 in the table were refused.
    std::ofstream(carpeta / (largo + ".TXT")) << "x";
    EXPECT_EQ(Elige([&](frmRecupASCII_DDT& w) {
                  w.ACCaminoArchCompl.SetText(largo);
                  w.BAceptar.UserClick();
              }),
              dir + largo + ".TXT");
    // Accepting writes the folder back with its final separator, though Dir had stored it without
    // one.
    EXPECT_EQ(Registry::RegGetString(Globales::gAppKey, "DirInterfaz"), dir);
    // Cancelling hands back nothing and keeps the folder.
    Dir("/otra/");
    EXPECT_EQ(Elige([](frmRecupASCII_DDT& w) { w.BCancel.UserClick(); }), "");
    EXPECT_EQ(Registry::RegGetString(Globales::gAppKey, "DirInterfaz"), "/otra/");
}

TEST_F(Seleccion, TheBrowseButton) {
    Dir(carpeta.string());
    std::string texto, carpetaMostrada;
    int inicio = -1, largo = -1;
    // The answer is prepared before the click, as the dialog takes it while the button handler
    // runs.
    host.AnswerFile((carpeta / "abc.txt").string());
    Elige([&](frmRecupASCII_DDT& w) {
        w.ACCaminoArchCompl.OnClickButton();
        texto = w.ACCaminoArchCompl.Text();
        inicio = w.ACCaminoArchCompl.SelStart();
        largo = w.ACCaminoArchCompl.SelLength();
        carpetaMostrada = w.lblDirectorio.Caption();
        w.BCancel.UserClick();
    });
    // The picked abc.txt is shown in capitals and without its folder, which goes to the label
    // instead.
    EXPECT_EQ(texto, "ABC.TXT");
    EXPECT_EQ(inicio, 0);
    EXPECT_EQ(largo, 6);
    EXPECT_EQ(carpetaMostrada, carpeta.string() + "/");
    ASSERT_EQ(host.FileDialogs().size(), 1u);
    EXPECT_EQ(host.FileDialogs()[0].request.title, "Carga de un despacho");
    // The dialog opens in the remembered folder, with the separator added.
    EXPECT_EQ(host.FileDialogs()[0].request.initDir, carpeta.string() + "/");
    // Cancelled: the text stays, the caret at its end.
    host.AnswerFile(std::nullopt);
    Elige([&](frmRecupASCII_DDT& w) {
        w.ACCaminoArchCompl.SetText("XYZ");
        w.ACCaminoArchCompl.OnClickButton();
        texto = w.ACCaminoArchCompl.Text();
        inicio = w.ACCaminoArchCompl.SelStart();
        w.BCancel.UserClick();
    });
    EXPECT_EQ(texto, "XYZ");
    // Position 3 is the length of "XYZ".
    EXPECT_EQ(inicio, 3);
}

TEST_F(Seleccion, TheFileDialogOfTheRestore) {
    forms::CommonDialog dialogo("cdl");
    std::string dir = "/inicio/", ruta = (carpeta / "abc.txt").string();
    // The path already names an existing file, so no dialog opens; the folder passed in is
    // replaced by that of the path.
    LeeArchivo::DialogoArchivo(dir, ruta, dialogo, 2, "Zip|*.zip");
    EXPECT_TRUE(host.FileDialogs().empty());
    EXPECT_EQ(ruta, (carpeta / "abc.txt").string());
    EXPECT_EQ(dir, carpeta.string() + "/");
    // The backup folder wins over the caller's; a new name's folder is its parent.
    Registry::RegSetString(Globales::gAppKey, "BAK", carpeta.string());
    host.AnswerFile((carpeta / "nuevo.zip").string());
    dir = "/inicio/";
    // Emptied so that this call has to ask for a file.
    ruta.clear();
    LeeArchivo::DialogoArchivo(dir, ruta, dialogo, 1, "Zip|*.zip");
    // Still one in total, which confirms that the first call opened none.
    ASSERT_EQ(host.FileDialogs().size(), 1u);
    EXPECT_EQ(host.FileDialogs()[0].request.initDir, carpeta.string());
    EXPECT_TRUE(host.FileDialogs()[0].request.save);
    EXPECT_EQ(dir, carpeta.string() + "/");
    // Cancelled: both empty.
    host.AnswerFile(std::nullopt);
    // Both strings are overwritten on cancel, even though dir came in with the folder of the
    // previous call.
    LeeArchivo::DialogoArchivo(dir, ruta, dialogo, 0, "Zip|*.zip");
    EXPECT_EQ(dir, "");
    EXPECT_EQ(ruta, "");
}

TEST(SeparaCamino, AtTheLastSeparator) {
    // The folder starts as "x" to show that a name without a separator empties it rather than
    // leaving it alone.
    std::string carpeta = "x", nombre;
    LeeArchivo::SeparaCamino("A.TXT", carpeta, nombre);
    EXPECT_EQ(carpeta, "");
    EXPECT_EQ(nombre, "A.TXT");
    // Both the backslash and the slash split the path, and the separator stays with the folder, so
    // folder plus name gives the original text again.
    LeeArchivo::SeparaCamino("C:\\DIR\\A.TXT", carpeta, nombre);
    EXPECT_EQ(carpeta, "C:\\DIR\\");
    EXPECT_EQ(nombre, "A.TXT");
    LeeArchivo::SeparaCamino("/home/u/a.txt", carpeta, nombre);
    EXPECT_EQ(carpeta, "/home/u/");
    EXPECT_EQ(nombre, "a.txt");
}

}  // namespace
