// What a broker sees: the main window shown by the Qt host, connected, with the
// "&Destinación" menu open, saved as a picture (copied to /tmp/fmain-destinacion.png).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/CDataBase.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/MenuFnc.h"
#include "core/Registry.h"
#include "core/frmVersion.h"
#include "core/later/Componentes.h"
#include "core/later/Farlo.h"
#include "core/testing/core_db.h"
#include "forms/host.h"
#include "programa/Programa.h"
#include "qtui/qt_host.h"
#include "rt/error.h"
#include "rt/folders.h"
#include "rt/workfiles.h"
#include "testsupport/mapped.h"
#include "testsupport/process.h"
#include "testsupport/screenshot.h"
#include "testsupport/test_database.h"

namespace {

namespace fs = std::filesystem;

class PantallaPrincipal : public testsupport::DbEngineTest {};

TEST_P(PantallaPrincipal, ConnectedWithTheDestinationMenuOpen) {
    testsupport::TestDatabase tdb(GetParam());
    qtui::QtHost host;
    ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
    coretest::ConfiguraServidor(tdb);
    later::Farlo::TekalId.Install([] { return std::string("TK-0001"); });
    later::Farlo::TekalTipo.Install([] { return std::string("T"); });
    auto db = std::make_shared<CDataBase>();
    db->SetOperDate("15/03/2024");
    ASSERT_TRUE(db->OpenDB(""));
    Globales::SetDataBase(db);
    tdb.Insert("BUR", {{"CBUR", "001"},
                       {"LBUR", "BUENOS AIRES"},
                       {"DBUREFF", rt::Date::Parse("01/01/2024")},
                       {"DBURFIN", rt::Date::Parse("01/01/2025")}});
    tdb.Insert("PTR", {{"ctpt", "TYPAGR"}, {"aptr", int16_t(13)}, {"cptrnat", "ZF"}});
    Globales::gAduanaActual = "001";
    Globales::gModoTarjeta = true;
    Globales::gCodSi = "S";

    FMain& f = FMain::Principal();
    f.Load();
    Inicio::ArmaCaption(f);
    MenuFnc::MenuConectado();
    bool mostrada = false;
    host.SetShownHook([&](forms::Form& forma) { mostrada = mostrada || &forma == &f; });
    f.Show();
    for (int i = 0; i < 200 && !mostrada; ++i) forms::DoEvents();
    ASSERT_TRUE(mostrada);
    host.SetShownHook(nullptr);

    const auto archivo = tdb.Root().Path() / "fmain-destinacion.png";
    qtui::SaveScreenshotWithMenu(f, "MnuDespa", archivo.string());
    testsupport::VerificaCaptura(archivo, "fmain-destinacion.png", 5000);

    EXPECT_THROW(qtui::SaveScreenshotWithMenu(f, "MnuSalir", archivo.string()), rt::Error);
    FMain::Reinicia();
    later::Farlo::TekalId.Install(nullptr);
    later::Farlo::TekalTipo.Install(nullptr);
    Globales::SetDataBase(nullptr);
    Globales::gAduanaActual.clear();
    Globales::gModoTarjeta = false;
    Globales::gCodSi.clear();
}

// The real connection client gives the installation's identity: the start-up releases
// this installation's locks, removes what a backup killed at an earlier run left, and
// "&Versión" shows its identifier. The main window comes up without the web engine,
// which only a shown web page loads.
class ProgramaCompleto : public testsupport::DbEngineTest {};

TEST_P(ProgramaCompleto, ClosingTheMainWindowEndsTheProgram) {
    testsupport::TestDatabase tdb(GetParam());
    ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
    coretest::ConfiguraServidor(tdb);
    // A backup's work folder and partial archive, of a process that has ended.
    testsupport::process::Child cortado([] {
        rt::work::Folder trabajo(rt::folders::Work(), "resguardo.");
        std::ofstream(trabajo.Path() / "DDT") << "<recordset/>";
        std::string parcial = rt::work::Pattern(rt::folders::Backup(), ".copia.zip.");
        ::_exit(::mkstemp(parcial.data()) >= 0 ? 0 : 1);  // no destructor runs
    });
    ASSERT_EQ(cortado.Wait(), 0);
    ASSERT_FALSE(fs::is_empty(rt::folders::Work()));
    ASSERT_FALSE(fs::is_empty(rt::folders::Backup()));
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "TekalId", "TK-0001"));
    tdb.Insert("DDT", {{"IDDT", "1"}, {"IDDTEXT", "24001IC04000001A"}, {"CDDTTEKALID", "TK-0001"}});
    tdb.Insert("DDT", {{"IDDT", "2"}, {"IDDTEXT", "24001IC04000002B"}, {"CDDTTEKALID", "TK-0002"}});
    int argc = 1;
    char nombre[] = "Tekal";
    char* argv[] = {nombre, nullptr};
    int mostrada = 0;
    std::string version;
    const int codigo = Programa::Ejecuta(argc, argv, [&] {
        ++mostrada;
        EXPECT_FALSE(testsupport::LibraryMapped("libQt6WebEngine"));
        EXPECT_EQ(FMain::Principal().stbStatus.Panel(1).text, "VOR");
        EXPECT_EQ(FMain::Principal().WindowState(), forms::WindowState::Maximized);
        auto* qt = dynamic_cast<qtui::QtHost*>(&forms::Host::Current());
        ASSERT_NE(qt, nullptr);
        qt->SetShownHook([&](forms::Form& forma) {
            if (auto* dialogo = dynamic_cast<frmVersion*>(&forma)) {
                version = dialogo->lblVersion.Caption();
                dialogo->Hide();
            }
        });
        FMain::Principal().Comando("MnuVersion");
        qt->SetShownHook(nullptr);
        FMain::Principal().UserClose();
    });
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(mostrada, 1);
    EXPECT_TRUE(fs::is_empty(rt::folders::Work()));
    EXPECT_TRUE(fs::is_empty(rt::folders::Backup()));
    EXPECT_NE(version.find("TK-0001"), std::string::npos) << version;
    EXPECT_TRUE(forms::LoadedForms().empty());
    EXPECT_TRUE(tdb.Scalar("SELECT CDDTTEKALID FROM DDT WHERE IDDT = '1'").IsNull());
    // Another identifier's mark: on the server another workstation's, left as it is; on the
    // file, which one installation opens, this installation's from before, freed.
    const rt::Variant otra = tdb.Scalar("SELECT CDDTTEKALID FROM DDT WHERE IDDT = '2'");
    if (tdb.OnServer())
        EXPECT_EQ(otra.ToString(), "TK-0002");
    else
        EXPECT_TRUE(otra.IsNull());
    later::Componentes::TekalSp.Install(nullptr);
    later::Farlo::TekalId.Install(nullptr);
    later::Farlo::TekalTipo.Install(nullptr);
    Globales::SetDataBase(nullptr);
}

TEKAL_ON_BOTH_ENGINES(PantallaPrincipal);
TEKAL_ON_BOTH_ENGINES(ProgramaCompleto);

}  // namespace
