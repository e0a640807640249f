// The start-up sequence: the checks that end the program before any window, the single
// instance, the splash window, and the main window in the "not connected" state with
// this installation's declarations cleaned up.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ado/ado.h"
#include "core/CDataBase.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/InstanciaUnica.h"
#include "core/Menus.h"
#include "core/Registry.h"
#include "core/frmSplash.h"
#include "core/testing/puesto.h"
#include "db/database.h"
#include "loc/locale.h"
#include "reg/registry.h"
#include "rt/folders.h"
#include "rt/text.h"
#include "testsupport/pg_fake.h"
#include "testsupport/process.h"
#include "testsupport/temp_root.h"
#include "testsupport/tls.h"

namespace {

using iniciotest::Puesto;
namespace fs = std::filesystem;

class ArranqueBase : public Puesto {
  protected:
    using Puesto::Puesto;
    void SetUp() override {
        Puesto::SetUp();
        Inicio::SetFin([this] { ++fines_; });
        exe_ = fs::path(Registry::RegGetString(Globales::gAppKey, "EXE"));
        fs::create_directories(exe_);
    }
    void TearDown() override {
        Inicio::Fin();  // drops the single-instance lock of a started program
        Inicio::SetFin(nullptr);
        Puesto::TearDown();
    }
    void ArchivosDeTrabajo() {
        for (const char* nombre : {"BATCHLOG.LOG", "PRESUPDOC.TEKAL"})
            std::ofstream(exe_ / nombre) << "en uso";
    }
    bool HayArchivosDeTrabajo() {
        return fs::exists(exe_ / "BATCHLOG.LOG") && fs::exists(exe_ / "PRESUPDOC.TEKAL");
    }
    // Expects the start to end with its one box "Error: …" titled "VOR - Error", saying each
    // of `dice`; gives its text.
    std::string TerminaConLaCaja(const std::vector<std::string>& dice) {
        EXPECT_NE(Inicio::Main(), 0);
        EXPECT_EQ(host.Boxes().size(), 1u);
        if (host.Boxes().empty()) return "";
        const std::string caja = host.LastBox().prompt;
        EXPECT_EQ(caja.rfind("Error: ", 0), 0u) << caja;
        for (const std::string& d : dice) EXPECT_NE(caja.find(d), std::string::npos) << caja;
        EXPECT_EQ(host.LastBox().title, "VOR - Error");
        return caja;
    }
    bool SeMostro(const char* forma) {
        for (const auto& f : host.Forms())
            if (f.name == forma) return true;
        return false;
    }
    fs::path exe_;
    int fines_ = 0;
};

class Arranque : public testsupport::OnEngine<ArranqueBase> {};

// Start-ups that never reach the test database (they end before it, or their settings
// name another server): they run once, on the embedded engine's settings.
class ArranqueSinLaBase : public ArranqueBase {};

TEST_P(Arranque, StartsNotConnectedAfterTheSplash) {
    ArchivosDeTrabajo();
    Declaracion("1", "24001IC04000001A", "OFI", iniciotest::kTekalId);     // finished, ours
    Declaracion("2", "24001IC04000002B", rt::Null, iniciotest::kTekalId);  // ours, open
    tdb.Insert("ART", {{"IDDT", "1"}, {"NART", "0001"}});

    ASSERT_EQ(Inicio::Main(), 0);

    EXPECT_TRUE(host.Boxes().empty());
    ASSERT_GE(host.Forms().size(), 2u);
    EXPECT_EQ(host.Forms()[0].name, "frmSplash");
    EXPECT_FALSE(host.Forms()[0].modal);
    EXPECT_EQ(host.Forms().back().name, "FMain");
    EXPECT_FALSE(host.Forms().back().modal);
    FMain& f = FMain::Principal();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.WindowState(), forms::WindowState::Maximized);
    EXPECT_EQ(f.Caption(), "VOR Versión 6.5");
    EXPECT_EQ(f.stbStatus.Panel(1).text, "VOR");
    EXPECT_EQ(Globales::DataBase().OperDate(), "30/12/3000");
    EXPECT_EQ(Globales::gVersion, "65.0");
    EXPECT_TRUE(f.FindMenu("MnuConex")->Enabled());
    EXPECT_TRUE(f.FindMenu("MnuAuxiliar")->Enabled());
    EXPECT_FALSE(f.FindMenu("MnuDespa")->Enabled());
    EXPECT_EQ(host.PointerHistory().front(), forms::MousePointer::Hourglass);
    EXPECT_EQ(host.PointerHistory().back(), forms::MousePointer::Default);
    EXPECT_GE(host.DoEventsCalls(), 3003);  // the splash window's wait

    // The work files start afresh; this installation's finished declarations are gone,
    // its others freed.
    EXPECT_FALSE(fs::exists(exe_ / "BATCHLOG.LOG"));
    EXPECT_FALSE(fs::exists(exe_ / "PRESUPDOC.TEKAL"));
    EXPECT_EQ(Globales::gPathBatchLog, (exe_ / "BATCHLOG.LOG").string());
    EXPECT_TRUE(Titular("24001IC04000001A").IsEmpty());
    EXPECT_EQ(tdb.Count("ART", "IDDT = '1'"), 0);
    EXPECT_TRUE(Titular("24001IC04000002B").IsNull());
    EXPECT_EQ(tdb.Count("DDT", "CDDTTEKALID = ?", {iniciotest::kTekalId}), 0);
}

// Declarations marked under another identifier: this installation's own from before it
// was installed again under a new one, or another workstation's. On the file, which one
// installation opens, they are this installation's: the start deletes the finished one
// with its items and frees the other. On the server the start frees only this
// identifier's: another's stay marked (each route takes them once their workstation is
// not connected).
TEST_P(Arranque, AFormerIdentifiersDeclarationsAreFreedAtTheStartOnTheFile) {
    Declaracion("3", "24001IC04000003C", "OFI", "TK-ANTES");  // finished
    Declaracion("4", "24001IC04000004D", rt::Null, "TK-ANTES");
    tdb.Insert("ART", {{"IDDT", "3"}, {"NART", "0001"}});

    ASSERT_EQ(Inicio::Main(), 0);

    EXPECT_TRUE(host.Boxes().empty());
    if (tdb.OnServer()) {
        EXPECT_EQ(Titular("24001IC04000003C").ToString(), "TK-ANTES");
        EXPECT_EQ(tdb.Count("ART", "IDDT = '3'"), 1);
        EXPECT_EQ(Titular("24001IC04000004D").ToString(), "TK-ANTES");
        return;
    }
    EXPECT_TRUE(Titular("24001IC04000003C").IsEmpty());  // deleted
    EXPECT_EQ(tdb.Count("ART", "IDDT = '3'"), 0);
    EXPECT_TRUE(Titular("24001IC04000004D").IsNull());
    EXPECT_EQ(tdb.Count("DDT", "CDDTTEKALID IS NOT NULL"), 0);
}

// An installation identifier the declarations' lock cannot keep (longer than it, bytes that
// are no text, or a control character inside): refused at the start on both engines (the file holds no identifier of
// its own, but its locks do), with what to set and where in a sentence of its own, before
// anything is written.
TEST_P(Arranque, AnIdentifierTheDeclarationsLockCannotKeepIsRefusedAtTheStart) {
    const std::string largo(ado::kWorkstationIdLength + 1, 'T');
    const std::string ansi = std::string("TK-\xFF") + "01";
    const struct {
        std::string id, iddtext;
        std::vector<std::string> dice;
    } casos[] = {
        {largo,
         "24001IC04000001A",
         {"The workstation identifier \"" + largo + "\" has 21 characters",
          "tiene más de 20 caracteres"}},
        {ansi,
         "24001IC04000002B",
         {"The workstation identifier \"TK-\\xFF01\" is not UTF-8 text",
          "tiene bytes que no forman texto (cada uno se ve como \\x y su valor)"}},
        {std::string("TK-N9\0X", 7),
         "24001IC04000003C",
         {"The workstation identifier \"TK-N9\\x00X\" holds a control character",
          "tiene caracteres de control (cada uno se ve como \\x y su valor)"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.dice.front());
        host.ClearRecord();
        // A finished declaration of that identifier, which the start would delete (the
        // server takes no such bytes into a row).
        const bool guardable =
            (rt::IsValidUtf8(caso.id) || !tdb.OnServer()) && caso.id.find('\0') == std::string::npos;
        if (guardable) Declaracion(caso.iddtext.substr(15), caso.iddtext, "OFI", caso.id);
        later::Farlo::TekalId.Install([id = caso.id] { return id; });
        std::vector<std::string> dice = caso.dice;
        dice.push_back("Revise el identificador de instalación de este puesto (el valor TekalId");
        const std::string caja = TerminaConLaCaja(dice);
        // The hint is a sentence of its own, after the data layer's text.
        const size_t revise = caja.find(" Revise el identificador");
        ASSERT_NE(revise, std::string::npos) << caja;
        EXPECT_EQ(caja[revise - 1], '.') << caja;
        EXPECT_FALSE(Globales::HasDataBase());
        EXPECT_TRUE(forms::LoadedForms().empty());
        if (guardable) EXPECT_EQ(Titular(caso.iddtext).ToString(), caso.id);
    }
}

TEST_P(Arranque, SplashWindowTexts) {
    bool visto = false;
    host.OnDoEvents([&] {
        for (forms::Form* forma : forms::LoadedForms()) {
            if (forma->Name() != "frmSplash" || visto) continue;
            auto& s = static_cast<frmSplash&>(*forma);
            visto = true;
            EXPECT_EQ(s.lblName.Caption(), "Sistema Informático Novra");
            EXPECT_EQ(s.lblVer.Caption(), "Versión: 6.5");
            EXPECT_EQ(s.lblInit.Caption(), "Inicializando...");
            EXPECT_EQ(s.PBStatus.Value(), 10);
            EXPECT_EQ(s.BorderStyle(), forms::FormBorder::None);
            EXPECT_FALSE(s.ShowInTaskbar());
        }
    });
    ASSERT_EQ(Inicio::Main(), 0);
    EXPECT_TRUE(visto);
    for (forms::Form* forma : forms::LoadedForms()) EXPECT_NE(forma->Name(), "frmSplash");
}

TEST_F(ArranqueSinLaBase, WrongRegionalSettingsEndBeforeAnyWindow) {
    reg::HKEY k = 0;
    ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, loc::kInternationalKey,
                                  reg::KEY_ALL_ACCESS, &k),
              0);
    reg::RegSetValueEx(k, "sDecimal", reg::REG_SZ, reg::EncodeString("."));
    reg::RegCloseKey(k);
    ArchivosDeTrabajo();
    EXPECT_NE(Inicio::Main(), 0);
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().title, "Error en la configuración regional de Windows");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_TRUE(host.Forms().empty());
    EXPECT_TRUE(HayArchivosDeTrabajo());
    EXPECT_FALSE(Globales::HasDataBase());
}

TEST_P(Arranque, ASecondInstanceLeavesTheFirstOnesWorkFiles) {
    InstanciaUnica primera;
    ASSERT_TRUE(primera.Toma());
    ArchivosDeTrabajo();
    Declaracion("2", "24001IC04000002B", rt::Null, iniciotest::kTekalId);
    EXPECT_NE(Inicio::Main(), 0);
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "Hay una instancia de la aplicación activa");
    EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_TRUE(host.Forms().empty());
    EXPECT_TRUE(HayArchivosDeTrabajo());
    EXPECT_EQ(Titular("24001IC04000002B").ToString(), iniciotest::kTekalId);
    EXPECT_FALSE(Globales::HasDataBase());

    // Once the first program has ended, the next start goes ahead.
    primera.Suelta();
    host.ClearRecord();
    EXPECT_EQ(Inicio::Main(), 0);
    EXPECT_FALSE(HayArchivosDeTrabajo());
}

TEST_F(ArranqueSinLaBase, LocalDatabaseMustBeUsable) {
    // The data folder replaced by a file: nowhere to keep the database.
    const fs::path datos = rt::folders::Data();
    for (const char* srv : {"", "(LOCAL)", "(local)"}) {
        host.ClearRecord();
        fs::rename(datos, datos.string() + ".aparte");
        std::ofstream(datos) << "no es una carpeta";
        Registry::RegSetString(Globales::gAppKey, "SRV", srv);
        EXPECT_NE(Inicio::Main(), 0) << srv;
        ASSERT_EQ(host.Boxes().size(), 1u) << srv;
        EXPECT_EQ(host.LastBox().prompt, "El sistema no esta instalado correctamente.");
        EXPECT_EQ(host.LastBox().title, "VOR");
        EXPECT_TRUE(host.Forms().empty());
        fs::remove(datos);
        fs::rename(datos.string() + ".aparte", datos);
        EXPECT_TRUE(Inicio::ServidorLocalInstalado());
    }
}

TEST_F(ArranqueSinLaBase, ADatabaseThatCannotBeOpenedEndsStartUp) {
    // A named server gets no local check; the database object cannot reach it.
    Registry::RegSetString(Globales::gAppKey, "SRV", "OFICINA01");
    EXPECT_NE(Inicio::Main(), 0);
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt.rfind("Error: ", 0), 0u) << host.LastBox().prompt;
    EXPECT_EQ(host.LastBox().title, "VOR - Error");
    EXPECT_FALSE(Globales::HasDataBase());
    for (forms::Form* forma : forms::LoadedForms()) EXPECT_NE(forma->Name(), "frmSplash");
    // It ended at once: no exit sequence ran.
    EXPECT_EQ(fines_, 0);
}

// A database that a newer program upgraded: the start ends with the box saying to update
// this workstation, and the database is left byte for byte as it was.
TEST_F(ArranqueSinLaBase, ADatabaseANewerProgramUpgradedEndsStartUpSayingToUpdate) {
    testsupport::TempRoot otra;  // a database this process has not opened yet
    ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
    fs::create_directories(rt::folders::Data());
    ado::SetDatabaseInitializer([](ado::Connection& c, bool created) {
        if (!created) return;
        db::CreateDatabase(c);
        c.Execute("UPDATE ESQGEN SET NESQGEN = " + std::to_string(db::SchemaGeneration() + 1) +
                      "; PRAGMA user_version = " + std::to_string(db::SchemaStamp() + 1),
                  nullptr, ado::adCmdText | ado::adExecuteNoRecords);
    });
    ado::Connection::Create()->Open("Driver={SQL SERVER};Server=(local);Database=TekalSQL;");
    db::Install();
    const auto bytes = [] {
        std::ifstream f(rt::folders::Data() / "TekalSQL.db", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    const std::string antes = bytes();
    TerminaConLaCaja({"upgraded by a newer version of the program",
                      "Revise la versión del programa de este puesto",
                      "Actualice el programa de este puesto"});
    EXPECT_FALSE(Globales::HasDataBase());
    EXPECT_EQ(bytes(), antes);
}

// Start-ups whose database server cannot be opened: the server's port closed, or the
// server refusing the workstation's password.
class ArranqueSinElServidor : public testsupport::ServerOnly<ArranqueBase> {
  protected:
    // Whether a file of the Tekal folder other than the settings holds the text.
    static bool EnAlgunArchivo(const std::string& texto) {
        for (const auto& e : fs::recursive_directory_iterator(rt::folders::Root())) {
            if (!e.is_regular_file()) continue;
            if (e.path().string().rfind(rt::folders::Registry().string(), 0) == 0) continue;
            std::ifstream f(e.path(), std::ios::binary);
            const std::string contenido((std::istreambuf_iterator<char>(f)), {});
            if (contenido.find(texto) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(ArranqueSinElServidor, ShowsWhyAndEndsCleanly) {
    // A port of this machine that takes no connections: bound, never listening.
    const int ocupado = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(ocupado, reinterpret_cast<sockaddr*>(&dir), sizeof dir), 0);
    socklen_t largo = sizeof dir;
    ::getsockname(ocupado, reinterpret_cast<sockaddr*>(&dir), &largo);
    const std::string cerrado = "127.0.0.1," + std::to_string(ntohs(dir.sin_port));
    const std::string clave = "Equivocada-7Q";
    // Servers with a certificate of the office's authority: one asks for the password in
    // clear, the other's certificate has expired.
    const testsupport::TestCa oficina("La autoridad de la oficina");
    const std::string ca = oficina.WriteCert(rt::folders::Root() / "oficina-ca.crt").string();
    testsupport::PgFake enClaro(testsupport::PgFake::Ask::ClearText, oficina);
    testsupport::PgFake vencido(testsupport::PgFake::Ask::ClearText, oficina, true);
    const auto en = [](const testsupport::PgFake& f) {
        return "127.0.0.1," + std::to_string(f.Port());
    };
    struct Caso {
        std::string servidor, clave;
        std::vector<std::string> dice;
        std::string ca = "";  // DBCA: the test server's authority when empty
    } casos[] = {
        {cerrado,
         tdb.Password(),
         {"The database server \"" + cerrado + "\" cannot be reached",
          "Revise el valor SRV de la configuración"}},
        {tdb.ServerName(),
         clave,
         {"Login failed for user 'TEKAL' on the database server \"" + tdb.ServerName() + "\"",
          "DBPWD"}},
        // No certificate of the authority where DBCA says: the server cannot prove itself.
        {tdb.ServerName(),
         tdb.Password(),
         {"did not prove who it is", "Revise que el valor SRV", "el valor DBCA"},
         "otra-ca.crt"},
        {en(enClaro),
         tdb.Password(),
         {"proved who it is but did not ask for the password by SCRAM",
          "probó quién es con el certificado de la oficina, pero pide la clave en claro o como MD5",
          "Revise su autenticación: su pg_hba.conf"},
         ca},
        {en(vencido),
         tdb.Password(),
         {"its certificate expired on",
          "Revise el certificado del servidor de la base de datos: venció",
          "sudo scripts/office-db le emite uno nuevo"},
         ca},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.servidor);
        host.ClearRecord();
        ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "SRV", c.servidor));
        ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, CDataBase::kCaSetting,
                                           c.ca.empty() ? tdb.CaCert() : c.ca));
        ASSERT_TRUE(
            Registry::RegSetString(Globales::gAppKey, CDataBase::kPasswordSetting, c.clave));
        const std::string caja = TerminaConLaCaja(c.dice);
        // The password is neither shown nor written to any trace, log or work file.
        EXPECT_EQ(caja.find(c.clave), std::string::npos) << caja;
        EXPECT_FALSE(EnAlgunArchivo(c.clave));
        EXPECT_EQ(enClaro.Passwords() + vencido.Passwords(), 0);
        // Ended at once and cleanly: no database object, no window, no exit sequence, and
        // the next start is no second instance.
        EXPECT_FALSE(Globales::HasDataBase());
        EXPECT_TRUE(forms::LoadedForms().empty());
        EXPECT_EQ(fines_, 0);
        InstanciaUnica otra;
        EXPECT_TRUE(otra.Toma());
    }
    ::close(ocupado);
    // With the settings mended the workstation starts.
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "SRV", tdb.ServerName()));
    ASSERT_TRUE(
        Registry::RegSetString(Globales::gAppKey, CDataBase::kPasswordSetting, tdb.Password()));
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, CDataBase::kCaSetting, tdb.CaCert()));
    host.ClearRecord();
    EXPECT_EQ(Inicio::Main(), 0);
    EXPECT_TRUE(host.Boxes().empty());
}

// Start-ups on a server as an installation that another workstation connected now holds,
// or as none: refused before anything is written, with what to set and where.
class ArranqueDelPuesto : public testsupport::ServerOnly<ArranqueBase> {};

TEST_F(ArranqueDelPuesto, AnIdentifierInUseOrEmptyIsRefusedAndTheOtherOnesLocksStay) {
    namespace proc = testsupport::process;
    const std::string tomada = "24001IC04000124Y";
    Declaracion("1", tomada, rt::Null, iniciotest::kTekalId);  // held by the other one
    // A copied installation: a process of the same identifier, connected.
    proc::Child otro([](const proc::Child& yo) {
        auto base = std::make_shared<CDataBase>();
        if (base->OpenDB("")) yo.HaltAt("conectado");
    });
    ASSERT_EQ(otro.Receive(), "conectado");
    struct Caso {
        std::string id;
        std::vector<std::string> dice;
    } casos[] = {
        {iniciotest::kTekalId,
         {"The workstation identifier \"TK-PRUEBA\" is in use by another workstation",
          "Revise el identificador de instalación de este puesto (el valor TekalId",
          "otro puesto conectado ahora", "espere un minuto"}},
        {"", {"The workstation identifier is empty", "TekalId", "está vacío"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        host.ClearRecord();
        later::Farlo::TekalId.Install([id = c.id] { return id; });
        // A new identifier comes only with a new installation, which the office makes; the
        // box sends the broker to no file, and its sentences end once.
        std::vector<std::string> dice = c.dice;
        dice.push_back("un identificador nuevo llega solo con una instalación nueva");
        dice.push_back(
            "pida a la oficina, que da a cada puesto el suyo al instalarlo, que instale este"
            " puesto de nuevo");
        const std::string caja = TerminaConLaCaja(dice);
        for (const char* nunca : {"README", "HKLM.reg", ".,"})
            EXPECT_EQ(caja.find(nunca), std::string::npos) << nunca << " in " << caja;
        EXPECT_FALSE(Globales::HasDataBase());
        EXPECT_TRUE(forms::LoadedForms().empty());
        // Nothing written: the other workstation's declaration stays held by it.
        EXPECT_EQ(Titular(tomada).ToString(), iniciotest::kTekalId);
    }
    otro.Kill();
    otro.Wait();
    // Ended: its session ends with it, and the identifier is this workstation's to take.
    later::Farlo::TekalId.Install([] { return std::string(iniciotest::kTekalId); });
    int fin = -1;
    for (int i = 0; i < 50 && fin != 0; ++i) {
        host.ClearRecord();
        fin = Inicio::Main();
        if (fin != 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(fin, 0);
    EXPECT_TRUE(Titular(tomada).IsNull());  // its own start frees its locks
}

TEST_P(Arranque, ExitAfterStartUpEndsTheProgram) {
    ASSERT_EQ(Inicio::Main(), 0);
    FMain::Principal().Comando("MnuSalir");
    EXPECT_EQ(fines_, 1);
    EXPECT_TRUE(forms::LoadedForms().empty());
    // The lock is dropped, so the next start is not a second instance.
    InstanciaUnica otra;
    EXPECT_TRUE(otra.Toma());
}

TEKAL_ON_BOTH_ENGINES(Arranque);

}  // namespace
