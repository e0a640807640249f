// The road against the servers program (tekal-testservers) in a process of its own: the
// workstation's settings are the ones it writes (its ports, the simulated reader library
// that holds the card), the script is the road's, and the walk ends with the printed
// sheets in the print folder; the officialised declaration, gone from the workstation's
// tables once printed, is then retrieved from the servers, reprinted (Ctrl+R) and loaded
// into the post-shipment (Ctrl+P). The services it answered come back in its output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "core/later/SrvBuf.h"
#include "postshipment/FPostCar.h"
#include "qtui/qt_host.h"
#include "retrieval/Reimpresion.h"
#include "retrieval/frmReimpresion.h"
#include "tests/guion.h"
#include "tests/hojas.h"
#include "testsupport/camino_fixtures.h"
#include "testsupport/scripted_host.h"

extern char** environ;

namespace {

using namespace caminotest;
namespace fs = std::filesystem;

// The servers program started for the workstation's folder, its output into a file;
// stopped with SIGTERM at the end.
class ServidoresAparte {
  public:
    explicit ServidoresAparte(const fs::path& puesto)
        : puertos_(puesto / "puertos.txt"), salida_(puesto / "servidores.txt") {
        posix_spawn_file_actions_t acciones;
        posix_spawn_file_actions_init(&acciones);
        posix_spawn_file_actions_addopen(&acciones, 1, salida_.c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string p = puesto.string(), f = puertos_.string();
        const char* argv[] = {TEKAL_TESTSERVERS, "--puesto", p.c_str(),
                              "--puertos",       f.c_str(),  nullptr};
        if (posix_spawn(&pid_, TEKAL_TESTSERVERS, &acciones, nullptr, const_cast<char**>(argv),
                        environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&acciones);
    }
    ~ServidoresAparte() { Para(); }

    // Whether it listens with the settings written, within ten seconds.
    bool Listo() {
        for (int i = 0; i < 1000 && pid_ > 0; ++i) {
            if (fs::exists(puertos_)) return true;
            int estado = 0;
            if (::waitpid(pid_, &estado, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The port a server listens on, from the program's file.
    std::string Puerto(const std::string& nombre) const {
        std::ifstream in(puertos_);
        for (std::string l; std::getline(in, l);)
            if (l.rfind(nombre + "=", 0) == 0) return l.substr(nombre.size() + 1);
        return "";
    }
    // Stops it; its exit status (-1 when it was not running).
    int Para() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        int estado = 0;
        ::waitpid(pid_, &estado, 0);
        pid_ = -1;
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
    }
    // The services the customs server answered, from its output lines "customs: <service>: ...".
    std::vector<std::string> Servicios() const {
        std::vector<std::string> r;
        std::ifstream in(salida_);
        for (std::string l; std::getline(in, l);)
            if (l.rfind("customs: ", 0) == 0) r.push_back(l.substr(9, l.find(':', 9) - 9));
        return r;
    }
    bool Dijo(const std::string& linea) const {
        std::ifstream in(salida_);
        for (std::string l; std::getline(in, l);)
            if (l == linea) return true;
        return false;
    }

  private:
    fs::path puertos_, salida_;
    pid_t pid_ = -1;
};

std::string Ajuste(const char* clave, const char* nombre) {
    reg::HKEY k = 0;
    std::string dato;
    uint32_t tipo = 0;
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, clave, reg::KEY_READ, &k) == 0) {
        reg::RegQueryValueEx(k, nombre, &tipo, &dato);
        reg::RegCloseKey(k);
    }
    return reg::DecodeString(dato);
}

// On both engines: on the server the workstation's settings name the test server before
// the servers program writes the rest, and it loads the workstation's rows there.
class CaminoEnProcesos : public testsupport::DbEngineTest {};

TEST_P(CaminoEnProcesos,
       TheRoadAgainstTheServersProgramEndsWithThePrintedSheetsTheReprintAndThePostShipment) {
    { qtui::QtHost qt; }  // the printed pages are drawn by Qt
    testsupport::ScriptedHost host;
    testsupport::TestDatabase tdb(GetParam());
    Instalacion::Ajustes();
    coretest::ConfiguraServidor(tdb);
    ServidoresAparte servidores(tdb.Root().Path());
    ASSERT_TRUE(servidores.Listo());
    Instalacion::Ajustes();
    EXPECT_EQ(Ajuste("Software\\Ralvec\\Vask", "AGT_PORT"), servidores.Puerto("customs"));
    Instalacion instalacion;
    for (const PasoForma& p : Guion()) host.OnModal(p.forma, p.accion);
    host.AnswerInput("Oficializada");

    ASSERT_EQ(Inicio::Main(), 0);
    for (const auto& [paso, menu] : Comandos()) {
        SCOPED_TRACE(paso);
        FMain::Principal().Comando(menu);
        if (paso == "logon") FMain::Principal().BMsgOk.UserClick();
        // The packages' declared quantities, which the post-shipment shows again.
        if (paso == "packages")
            EXPECT_EQ(tdb.Scalar("SELECT SUM(QBULDECLAR) FROM BUL").ToString(), "1502");
        if (paso == "officialisation") break;
    }
    EXPECT_EQ(Globales::gIdOficial, kOficial);
    const fs::path hoja =
        tdb.Root().Path() / "TekalOut" / (std::string("CL") + kIddtCamino + ".imp");
    const auto hojas = Hojas(hoja, CarpetaImagenes(), "road-processes-print");
    ASSERT_EQ(hojas.size(), 2u);
    for (const Hoja& h : hojas) EXPECT_NE(h.texto.find("26 001 IC04 000777 Z"), std::string::npos);
    EXPECT_EQ(tdb.Count("IMP_FILE", "tipo = 'CL'"), 1);
    EXPECT_TRUE(servidores.Dijo(std::string("reprint: ") + kOficial + " (" + kIddtCamino +
                                "), as officialised"));

    // The retrieval of the officialised declaration, which the workstation no longer
    // holds, through its connection client: the servers serve it as it was uploaded and
    // officialised, the cover with its two items, then each item and its sub-items.
    EXPECT_EQ(tdb.Count("DDT"), 0);
    host.ClearRecord();
    const auto nrec = [](const std::string& c0, const std::string& c1, const std::string& c2,
                         const std::string& c3, const std::string& c4) {
        std::unique_ptr<later::ISrvBuf> buf = later::NewSrvBuf();
        EXPECT_TRUE(Reimpresion::LlamaNrec(*buf, c0, c1, c2, c3, c4)) << c0 << " " << c2;
        return buf;
    };
    const auto cabecera = nrec("DDT", kOficial, "0000", "1", kCuitDespachante);
    EXPECT_EQ(cabecera->GetField(0, 0), "OK");
    EXPECT_EQ(cabecera->GetField(0, 1), kFechaOperacion);
    EXPECT_EQ(cabecera->GetField(1, 0), "2");
    EXPECT_EQ(cabecera->GetField(2, 0), kOficial);
    EXPECT_EQ(cabecera->GetField(2, 1), kIddtCamino);
    for (const auto& [k, n] : {std::pair{"0001", "1"}, std::pair{"0002", "2"}}) {
        const auto item = nrec("ART", kIddtCamino, k, "1", "");
        EXPECT_EQ(item->GetField(0, 0), "OK");
        EXPECT_EQ(item->GetField(1, 1), n) << k;  // its external number
        nrec("SBT", kIddtCamino, item->GetField(1, 0), "", "");
    }
    EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{});

    // The broker's reprint (Ctrl+R): the official identifier and Enter retrieve the
    // declaration from the servers, print it as a reprint to a stored file and delete the
    // copy again.
    bool reimpresa = false;
    host.OnModal("frmReimpresion", [](forms::Form& w) {
        auto& r = static_cast<frmReimpresion&>(w);
        EXPECT_EQ(r.Caption(), "Reimpresión de Declaraciones");
        r.dqnID.SetFocus();
        r.UserType(kOficial);
        r.UserPressKey(forms::key::Return);
        if (r.IsLoaded() && r.Visible()) {
            ADD_FAILURE() << "the reprint did not start";
            r.cmdCancel.UserClick();
        }
    });
    host.OnModal("frmNewImpresion", [&](forms::Form& w) {
        auto& d = static_cast<print::frmNewImpresion&>(w);
        reimpresa = true;
        EXPECT_EQ(d.lblDeclaracion.Caption(), kOficial);
        EXPECT_EQ(tdb.Count("ART", "IDDT = ?", {kIddtCamino}), 2);
        d.chkImprimirArchivo.SetValue(forms::check::Checked);
        d.cmdImprimir.Press();
        d.cmdCancelar.Press();
    });
    host.AnswerInput("Reimpresa");
    FMain::Principal().UserKeyDown('R', forms::shift::Ctrl);
    EXPECT_TRUE(reimpresa);
    EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{});
    const fs::path reimpreso =
        tdb.Root().Path() / "TekalOut" / (std::string("CL") + kOficial + ".imp");
    ASSERT_TRUE(fs::exists(reimpreso));
    const auto reimpresion = Hojas(reimpreso, CarpetaImagenes(), "road-processes-reprint");
    ASSERT_EQ(reimpresion.size(), 2u);
    for (const Hoja& h : reimpresion) {
        EXPECT_NE(h.texto.find("26 001 IC04 000777 Z"), std::string::npos) << h.texto;
        // The channel with the mark the officialisation granted, then the reprint's label.
        EXPECT_TRUE(std::regex_search(h.texto, std::regex(R"(ROJO \(N\) 07\s+REIMPRESIÓN)")))
            << h.texto;
    }
    EXPECT_EQ(tdb.Count("IMP_FILE", "tipo = 'CL' AND descri = 'Reimpresa'"), 1);
    EXPECT_TRUE(servidores.Dijo("provider: ROFC!: OK"));
    EXPECT_EQ(tdb.Count("DDT"), 0);

    // The post-shipment (Ctrl+P): the official identifier loads the declaration from the
    // servers into the cover; "&Cancelar" deletes the copy.
    bool abierta = false;
    host.OnModal("FPostCar", [&](forms::Form& w) {
        auto& c = static_cast<FPostCar&>(w);
        c.AcIddtext.SetFocus();
        c.UserType(kOficial);
        c.FocusNext();
        abierta = true;
        EXPECT_EQ(c.gIddt, kIddtCamino);
        EXPECT_EQ(c.LaNddtimmioeDesc.Caption(), kCuitImportador);
        EXPECT_EQ(c.LaExpDesc.Caption(), "IMPORTADORA DEL CAMINO SA");
        EXPECT_EQ(c.LaDddtoficiaDesc.Caption(), kFechaOperacion);
        EXPECT_EQ(c.LaMddtfobDesc.Caption(), "1.000,00");
        EXPECT_EQ(c.LaPagDesc.Caption(), "144,30");  // the general budget's payment
        EXPECT_EQ(c.LaGarDesc.Caption(), "222,00");  // and its guarantee
        EXPECT_EQ(c.LaBulDecDesc.Caption(), "1.502");
        EXPECT_TRUE(c.BItem.Enabled());
        EXPECT_EQ(c.gRsArt ? c.gRsArt->RecordCount() : -1, 2);  // its two items
        c.BCancel.UserClick();
    });
    FMain::Principal().UserKeyDown('P', forms::shift::Ctrl);
    EXPECT_TRUE(abierta);
    EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(tdb.Count("DDT"), 0);

    EXPECT_EQ(servidores.Para(), 0);
    EXPECT_TRUE(servidores.Dijo("stopping: Terminated"));
    const std::size_t tablas =
        testsupport::TablasAduana::LeeArchivo(testsupport::camino::Tablas() / "lista.txt").size();
    std::vector<std::string> servicios = ServiciosEsperados(tablas);
    // The retrieval, then the reprint's and the post-shipment's: the cover, then each item
    // and its sub-items.
    for (int vez = 0; vez < 3; ++vez)
        for (const char* c : {"sd_nrec", "sd_nrec", "sd_nrec", "sd_nrec", "sd_nrec"})
            servicios.push_back(c);
    EXPECT_EQ(Junta(servidores.Servicios()), Junta(servicios));
    host.ClearScript();
}

TEKAL_ON_BOTH_ENGINES(CaminoEnProcesos);

}  // namespace
