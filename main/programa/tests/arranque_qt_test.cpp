// The program as a broker starts it, in a process of its own: a start that cannot open its
// database shows why in one box and ends with a failure status.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Globales.h"
#include "core/Registry.h"
#include "programa/Programa.h"
#include "testsupport/loopback.h"
#include "testsupport/temp_root.h"

namespace {

// Answers the first message box the program shows, writing its text to `archivo`.
void ContestaLaCaja(const std::string& archivo, std::atomic<bool>& fin) {
    while (!fin) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!QCoreApplication::instance()) continue;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [archivo, &fin] {
                auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!caja || fin) return;
                std::ofstream(archivo) << caja->text().toStdString();
                fin = true;
                caja->done(0);
            },
            Qt::QueuedConnection);
    }
}

// Set in the environment of the program's own process: the file for its box's text.
constexpr const char* kCajaDelHijo = "TEKAL_ARRANQUE_CAJA";

// The program started as a broker starts it, in this process (a new one, started for it
// alone: a process that had a window host already cannot run another after a fork, as
// Qt's threads stay behind); ends the process with the program's exit status.
[[noreturn]] void ComoElPrograma(const std::string& archivo) {
    std::atomic<bool> fin{false};
    std::thread contesta(ContestaLaCaja, archivo, std::ref(fin));
    int argc = 1;
    char nombre[] = "Tekal";
    char* argv[] = {nombre, nullptr};
    const int codigo = Programa::Ejecuta(argc, argv);
    fin = true;
    contesta.join();
    std::exit(codigo);
}

// The program's exit status and the text of its one box, started on `servidor` in a
// process of its own: this test binary started anew to run this test as the program.
std::pair<int, std::string> Arranca(const std::string& servidor) {
    testsupport::TempRoot root;
    Globales::gAppKey = "TekalNovra";
    EXPECT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
    EXPECT_TRUE(Registry::RegSetString(Globales::gAppKey, "SRV", servidor));
    const std::string archivo = (root.Path() / "caja.txt").string();
    const auto* prueba = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filtro =
        std::string("--gtest_filter=") + prueba->test_suite_name() + "." + prueba->name();
    std::string exe = "startup_qt_tests";
    char* argv[] = {exe.data(), filtro.data(), nullptr};
    std::vector<std::string> entorno{std::string(kCajaDelHijo) + "=" + archivo};
    for (char** e = environ; *e; ++e) entorno.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : entorno) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t hijo = 0;
    if (::posix_spawn(&hijo, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) {
        ADD_FAILURE() << "the program's process was not started";
        return {-1, ""};
    }
    // Never a hung test: a program still running after a minute is stopped.
    int estado = 0;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (::waitpid(hijo, &estado, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > limite) {
            ADD_FAILURE() << "the program did not end within a minute";
            ::kill(hijo, SIGKILL);
            ::waitpid(hijo, &estado, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream f(archivo);
    std::string caja((std::istreambuf_iterator<char>(f)), {});
    return {WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado), caja};
}

// As the broker starts it: one box in the program's Spanish naming the setting to check,
// and a failure status for whoever started it.
TEST(ArranqueDelPrograma, AServerThatCannotBeReachedEndsWithAFailureStatus) {
    if (const char* archivo = std::getenv(kCajaDelHijo)) ComoElPrograma(archivo);
    int port = 0;
    ::close(testsupport::ListenLoopback(&port, "closed port"));  // nobody listens there now
    const auto [codigo, caja] = Arranca("127.0.0.1," + std::to_string(port));
    EXPECT_NE(codigo, 0) << caja;
    EXPECT_NE(caja.find("cannot be reached"), std::string::npos) << caja;
    EXPECT_NE(caja.find("Revise el valor SRV de la configuración"), std::string::npos) << caja;
}

}  // namespace
