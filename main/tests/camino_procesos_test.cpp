// The road against the servers program (tekal-testservers) in a process of its own: the
// workstation's settings are the ones it writes (its ports, the simulated reader library
// that holds the card), the script is the road's, and the walk ends with the printed
// sheets in the print folder. The services it answered come back in its output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "qtui/qt_host.h"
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

TEST_P(CaminoEnProcesos, TheRoadAgainstTheServersProgramEndsWithThePrintedSheets) {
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
        if (paso == "officialisation") break;
    }
    EXPECT_EQ(Globales::gIdOficial, kOficial);
    const fs::path hoja =
        tdb.Root().Path() / "TekalOut" / (std::string("CL") + kIddtCamino + ".imp");
    const auto hojas = Hojas(hoja, CarpetaImagenes(), "road-processes-print");
    ASSERT_EQ(hojas.size(), 2u);
    for (const Hoja& h : hojas) EXPECT_NE(h.texto.find("26 001 IC04 000777 Z"), std::string::npos);
    EXPECT_EQ(tdb.Count("IMP_FILE", "tipo = 'CL'"), 1);

    EXPECT_EQ(servidores.Para(), 0);
    EXPECT_TRUE(servidores.Dijo("stopping: Terminated"));
    const std::size_t tablas =
        testsupport::TablasAduana::LeeArchivo(testsupport::camino::Tablas() / "lista.txt").size();
    EXPECT_EQ(Junta(servidores.Servicios()), Junta(ServiciosEsperados(tablas)));
    host.ClearScript();
}

TEKAL_ON_BOTH_ENGINES(CaminoEnProcesos);

}  // namespace
