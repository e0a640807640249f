// The program as a broker starts it, in a process of its own: a start that cannot open its
// database shows why in one box and ends with a failure status.
#include <gtest/gtest.h>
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

#include "core/Globales.h"
#include "core/Registry.h"
#include "programa/Programa.h"
#include "testsupport/loopback.h"
#include "testsupport/process.h"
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
    // Never a hung test: a program still running after a minute is stopped.
    const int codigo = testsupport::process::RunTestAnew(
        {std::string(kCajaDelHijo) + "=" + archivo}, std::chrono::minutes(1));
    std::ifstream f(archivo);
    std::string caja((std::istreambuf_iterator<char>(f)), {});
    return {codigo, caja};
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
