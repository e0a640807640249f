// tekal-testservers: the road's test servers as a program of their own, for a person
// trying Tekal by hand (scripts/try) and for the road run across processes. It serves
// on 127.0.0.1 at ports of the system's choice the test customs server with the road's
// fixture, the test tariff server, the officialisation provider, the fiscal-password
// logon site and a stand-in print server with one printer; writes the workstation's
// settings for them into the Tekal folder given; prints what it serves, then one line
// for each request answered. It ends on SIGINT, SIGTERM or SIGHUP, and when the process
// that started it ends.
//
//     tekal-testservers --puesto DIR [--puertos FILE]
//
// FILE gets "name=port" lines (customs, tariff, provider, logon, printer) once every
// server listens and the settings are written; it is removed at the end.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "rt/folders.h"
#include "testsupport/camino_servidores.h"
#include "testsupport/impresora.h"
#include "testsupport/logon_site.h"

namespace {

namespace fs = std::filesystem;

std::mutex salida;

void Linea(const std::string& texto) {
    std::lock_guard<std::mutex> lock(salida);
    std::fputs((texto + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// "who: line" for each request a server answers.
std::function<void(const std::string&)> Vigia(const std::string& quien) {
    return [quien](const std::string& l) { Linea(quien + ": " + l); };
}

int Uso() {
    std::fputs("usage: tekal-testservers --puesto DIR [--puertos FILE]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path puesto, puertos;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--puesto" || a == "--puertos") && i + 1 < argc)
            (a == "--puesto" ? puesto : puertos) = argv[++i];
        else
            return Uso();
    }
    if (puesto.empty()) return Uso();

    // The signals that end it are waited for here; every server thread leaves them. A
    // shell starts background commands with SIGINT ignored: it is taken back.
    sigset_t fin;
    sigemptyset(&fin);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) {
        ::signal(s, SIG_DFL);
        sigaddset(&fin, s);
    }
    pthread_sigmask(SIG_BLOCK, &fin, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    // Never outlives the process that started it.
    const pid_t padre = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != padre) return 0;

    std::error_code ec;
    fs::create_directories(puesto, ec);
    ::setenv("TEKAL_ROOT", fs::absolute(puesto).c_str(), 1);
    try {
        testsupport::camino::Servidores servidores;
        testsupport::LogonSite sitio(rt::folders::Install());
        testsupport::Impresora impresora;
        servidores.server.SetWatcher(Vigia("customs"));
        servidores.tarifa.SetWatcher(Vigia("tariff"));
        servidores.provider.SetWatcher(Vigia("provider"));
        sitio.Server().SetWatcher(Vigia("logon"));
        impresora.SetWatcher(Vigia("printer"));
        testsupport::camino::PreparaPuesto(servidores, {TEKAL_VASK_HOME, TEKAL_LECTOR_SIMULADO});

        namespace c = testsupport::camino;
        const std::string host = "127.0.0.1:";
        Linea("customs server " + host + servidores.server.PortText() +
              ": the road's reference tables, the broker " + c::kCuitDespachante + " (card " +
              c::kSerieTarjeta + "), the importer " + c::kCuitImportador +
              ", the uploads and the officialisation of " + c::kIddtCamino);
        Linea("tariff server " + host + servidores.tarifa.PortText() + ": the items' prices");
        Linea("officialisation provider " + host + std::to_string(servidores.provider.Port()));
        Linea("logon site " + sitio.FirstUrl());
        Linea(std::string("printer ") + testsupport::Impresora::kNombre + " at " + host +
              std::to_string(impresora.Port()) + " (CUPS_SERVER)");
        Linea("workstation " + fs::absolute(puesto).string() + ": settings written, card " +
              TEKAL_LECTOR_SIMULADO);
        if (!puertos.empty()) {
            const fs::path nuevo = puertos.string() + ".tmp";
            {
                std::ofstream out(nuevo);
                out << "customs=" << servidores.server.Port() << "\n"
                    << "tariff=" << servidores.tarifa.Port() << "\n"
                    << "provider=" << servidores.provider.Port() << "\n"
                    << "logon=" << sitio.Server().Port() << "\n"
                    << "printer=" << impresora.Port() << "\n";
            }
            fs::rename(nuevo, puertos);
        }
        Linea("ready");
        for (;;) {
            timespec medio{0, 500'000'000};
            const int s = ::sigtimedwait(&fin, nullptr, &medio);
            if (s > 0) {
                Linea(std::string("stopping: ") + ::strsignal(s));
                break;
            }
            if (::getppid() != padre) {
                Linea("stopping: the starting process ended");
                break;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tekal-testservers: %s\n", e.what());
        if (!puertos.empty()) fs::remove(puertos, ec);
        return 1;
    }
    if (!puertos.empty()) fs::remove(puertos, ec);
    return 0;
}
