// scripts/try --office as a person starts it: a throwaway database server of its own, the
// test servers and two workstations, each its own Tekal folder and installation. The
// workstations are the scripted one (tekal-puesto-guion, through TEKAL_TRY_PROGRAM) on the
// binaries of this build (TEKAL_TRY_BIN); the script runs in a process group of its own,
// which must be empty once it has ended.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/engines.h"
#include "testsupport/temp_root.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Reloj = std::chrono::steady_clock;

std::string Contenido(const fs::path& archivo) {
    std::ifstream in(archivo);
    std::string texto;
    std::getline(in, texto, '\0');
    return texto;
}

// The script started with the office, in a process group of its own, its output into a
// file; the group is killed at the end if anything of it is left.
class TryOficina {
  public:
    explicit TryOficina(const fs::path& datos) : cita_(datos / "cita"), salida_(datos / "try.txt") {
        fs::create_directories(cita_);
        std::vector<std::string> entorno;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("XDG_DATA_HOME=", 0) != 0 && v.rfind("TEKAL_ROOT=", 0) != 0 &&
                v.rfind("QT_QPA_PLATFORM=", 0) != 0)
                entorno.push_back(v);
        }
        entorno.push_back("QT_QPA_PLATFORM=offscreen");
        entorno.push_back("XDG_DATA_HOME=" + datos.string());
        entorno.push_back("TEKAL_TRY_BIN=" + fs::path(TEKAL_TESTSERVERS).parent_path().string());
        entorno.push_back(std::string("TEKAL_TRY_PROGRAM=") + TEKAL_PUESTO_GUION);
        std::vector<char*> env;
        for (std::string& v : entorno) env.push_back(v.data());
        env.push_back(nullptr);

        posix_spawn_file_actions_t acciones;
        posix_spawn_file_actions_init(&acciones);
        posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&acciones, 1, salida_.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_adddup2(&acciones, 1, 2);
        posix_spawnattr_t atributos;
        posix_spawnattr_init(&atributos);
        posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&atributos, 0);
        const std::string cita = cita_.string();
        const char* argv[] = {"bash", TEKAL_TRY, "--office", cita.c_str(), nullptr};
        if (posix_spawn(&pid_, "/bin/bash", &acciones, &atributos, const_cast<char**>(argv),
                        env.data()) != 0)
            pid_ = -1;
        posix_spawnattr_destroy(&atributos);
        posix_spawn_file_actions_destroy(&acciones);
    }
    ~TryOficina() {
        if (pid_ > 0) ::kill(-pid_, SIGKILL);
        Fin(std::chrono::seconds(5));
        if (pid_ > 0) ::kill(-pid_, SIGKILL);
    }

    const fs::path& Cita() const { return cita_; }
    std::string Salida() const { return Contenido(salida_); }
    pid_t Pid() const { return pid_; }

    // Waits for a file of the workstations' meeting, at most `plazo` and while the
    // script runs.
    bool Espera(const std::string& archivo, std::chrono::seconds plazo) {
        for (auto fin = Reloj::now() + plazo; Reloj::now() < fin;) {
            if (fs::exists(cita_ / archivo)) return true;
            if (Fin(std::chrono::seconds(0)) >= 0) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The script's exit status (128 + the signal that ended it), -1 if it still runs after
    // `plazo`.
    int Fin(std::chrono::seconds plazo) {
        for (auto fin = Reloj::now() + plazo; estado_ < 0 && pid_ > 0;) {
            int e = 0;
            if (::waitpid(pid_, &e, WNOHANG) == pid_)
                estado_ = WIFEXITED(e) ? WEXITSTATUS(e) : 128 + WTERMSIG(e);
            else if (Reloj::now() >= fin)
                break;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return estado_;
    }
    // Whether no process of the script's group is left within `plazo`.
    bool GrupoVacio(std::chrono::seconds plazo) const {
        for (auto fin = Reloj::now() + plazo; Reloj::now() < fin;) {
            if (::kill(-pid_, 0) != 0 && errno == ESRCH) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The database server's folder the script's output names ("" when none).
    std::string CarpetaDeLaBase() const {
        const std::string s = Salida();
        const std::size_t a = s.find("a throwaway one (");
        if (a == std::string::npos) return "";
        const std::size_t b = a + std::string("a throwaway one (").size();
        return s.substr(b, s.find(')', b) - b);
    }

  private:
    fs::path cita_, salida_;
    pid_t pid_ = -1;
    int estado_ = -1;
};

class TryOffice : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = testsupport::ServerUnavailable(); !why.empty())
            GTEST_SKIP() << why;
    }
    testsupport::TempRoot datos;
};

TEST_F(TryOffice, TheSecondWorkstationIsRefusedTheDeclarationTheFirstHoldsNamingItsInstallation) {
    TryOficina intento(datos.Path());
    ASSERT_GT(intento.Pid(), 0);
    EXPECT_EQ(intento.Fin(std::chrono::seconds(240)), 0) << intento.Salida();
    const std::string titular = Contenido(intento.Cita() / "titular");
    const std::string iddt = Contenido(intento.Cita() / "iddt");
    EXPECT_TRUE(titular == "TK-0001" || titular == "TK-0002") << titular;
    EXPECT_FALSE(iddt.empty());
    // Refused in the picker, naming the holder; nothing opened.
    EXPECT_EQ(Contenido(intento.Cita() / "negativa"),
              "La Destinación: " + iddt + " está siendo utilizada por otro usuario\r\nTekalID: " +
                  titular + "\r\nEl puesto " + titular + " la tiene abierta en este momento.\n");
    const std::string salida = intento.Salida();
    for (const char* linea :
         {"workstation 1, installation TK-0001", "workstation 2, installation TK-0002"})
        EXPECT_NE(salida.find(linea), std::string::npos) << salida;
    EXPECT_TRUE(intento.GrupoVacio(std::chrono::seconds(10)));
    const std::string base = intento.CarpetaDeLaBase();
    ASSERT_FALSE(base.empty()) << salida;
    EXPECT_FALSE(fs::exists(base));
}

TEST_F(TryOffice, NothingOutlivesTheScriptKilledWhileBothWorkstationsRun) {
    fs::create_directories(datos.Path() / "cita");
    std::ofstream(datos.Path() / "cita" / "queda").close();
    TryOficina intento(datos.Path());
    ASSERT_GT(intento.Pid(), 0);
    ASSERT_TRUE(intento.Espera("negativa", std::chrono::seconds(240))) << intento.Salida();
    const std::string base = intento.CarpetaDeLaBase();
    ASSERT_FALSE(base.empty());
    ASSERT_TRUE(fs::exists(base));
    ::kill(intento.Pid(), SIGKILL);  // no trap runs: the parent-death signals end the rest
    EXPECT_EQ(intento.Fin(std::chrono::seconds(10)), 128 + SIGKILL);
    EXPECT_TRUE(intento.GrupoVacio(std::chrono::seconds(20))) << intento.Salida();
    EXPECT_FALSE(fs::exists(base));
}

// A process of the scripted workstation started by hand in a Tekal folder, as a person
// starts Tekal again there while the try runs; killed at the end if it still runs.
class PuestoAMano {
  public:
    PuestoAMano(const fs::path& carpeta, const fs::path& cita) {
        std::vector<std::string> entorno;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("TEKAL_ROOT=", 0) != 0 && v.rfind("QT_QPA_PLATFORM=", 0) != 0)
                entorno.push_back(v);
        }
        entorno.push_back("QT_QPA_PLATFORM=offscreen");
        entorno.push_back("TEKAL_ROOT=" + carpeta.string());
        std::vector<char*> env;
        for (std::string& v : entorno) env.push_back(v.data());
        env.push_back(nullptr);
        const std::string c = cita.string();
        const char* argv[] = {TEKAL_PUESTO_GUION, "--a-mano", c.c_str(), nullptr};
        if (posix_spawn(&pid_, TEKAL_PUESTO_GUION, nullptr, nullptr, const_cast<char**>(argv),
                        env.data()) != 0)
            pid_ = -1;
    }
    ~PuestoAMano() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t Pid() const { return pid_; }
    // Its exit status, -1 if it still runs after `plazo`.
    int Fin(std::chrono::seconds plazo) {
        for (auto fin = Reloj::now() + plazo; pid_ > 0;) {
            int e = 0;
            if (::waitpid(pid_, &e, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(e) ? WEXITSTATUS(e) : 128 + WTERMSIG(e);
            }
            if (Reloj::now() >= fin) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

  private:
    pid_t pid_ = -1;
};

// Whether a process has ended (gone, or a zombie its parent has not reaped yet).
bool Terminado(pid_t pid) {
    const std::string estado = Contenido("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t p = estado.rfind(')');
    return estado.empty() || (p != std::string::npos && estado.compare(p + 2, 1, "Z") == 0);
}

// One workstation killed and started again by hand in its folder: the other goes on; when
// the last of the try's own has ended, the servers and the office's database stay for the
// one started by hand, which still reads the database; once it has ended, everything stops.
TEST_F(TryOffice, AWorkstationKilledAndStartedAgainByHandKeepsTheOfficeUntilItEnds) {
    const fs::path cita = datos.Path() / "cita";
    fs::create_directories(cita);
    std::ofstream(cita / "queda").close();
    TryOficina intento(datos.Path());
    ASSERT_GT(intento.Pid(), 0);
    ASSERT_TRUE(intento.Espera("negativa", std::chrono::seconds(240))) << intento.Salida();
    const std::string base = intento.CarpetaDeLaBase();
    ASSERT_FALSE(base.empty());
    const std::string titular = Contenido(cita / "titular");
    ASSERT_TRUE(titular == "TK-0001" || titular == "TK-0002") << titular;
    const pid_t muerto = std::stoi(Contenido(cita / ("pid-" + titular)));
    ::kill(muerto, SIGKILL);
    for (int i = 0; i < 500 && !Terminado(muerto); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(Terminado(muerto));
    EXPECT_EQ(intento.Fin(std::chrono::seconds(1)), -1) << "the other workstation still runs";

    const fs::path carpeta = datos.Path() / "tekal-try-office" /
                             (titular == "TK-0001" ? "puesto-1" : "puesto-2");
    PuestoAMano aMano(carpeta, cita);
    ASSERT_GT(aMano.Pid(), 0);
    ASSERT_TRUE(intento.Espera("a-mano", std::chrono::seconds(120))) << intento.Salida();
    fs::remove(cita / "queda");  // the other workstation, the script's last, ends
    ASSERT_TRUE(intento.Espera("hecho", std::chrono::seconds(60)));
    EXPECT_EQ(intento.Fin(std::chrono::seconds(3)), -1) << intento.Salida();
    EXPECT_TRUE(fs::exists(base));

    std::ofstream(cita / "fin-a-mano").close();
    EXPECT_EQ(aMano.Fin(std::chrono::seconds(60)), 0);
    // The killed workstation's status is the script's.
    EXPECT_EQ(intento.Fin(std::chrono::seconds(20)), 128 + SIGKILL) << intento.Salida();
    EXPECT_TRUE(intento.GrupoVacio(std::chrono::seconds(10)));
    EXPECT_FALSE(fs::exists(base));
}

}  // namespace
