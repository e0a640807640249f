// tekal-testservers: the road's test servers as a program of their own, for a person
// trying Tekal by hand (scripts/try) and for the road run across processes. It serves
// on 127.0.0.1 at ports of the system's choice the test customs server with the road's
// fixture, the test tariff server, the officialisation provider, the fiscal-password
// logon site and a stand-in print server with one printer; writes each workstation's
// settings for them into the Tekal folder given; prints what it serves, then one line
// for each request answered. It ends on SIGINT, SIGTERM or SIGHUP, and when the process
// that started it ends.
//
//     tekal-testservers [--oficina] --puesto DIR [--id ID] [--puesto DIR --id ID ...]
//                       [--puertos FILE]
//
// A declaration officialised through the customs server is served from then on by its
// reprint service ("sd_nrec", as it was uploaded, with what the officialisation granted),
// so that the reprint and the post-shipment can fetch it.
//
// Every workstation given is served by the same servers, each with the installation
// identifier given (TK-0001 by default; two workstations never share one). --oficina
// also starts a throwaway database server of its own, the office's, and names it in
// every workstation's settings; it stops with the program.
// FILE gets "name=port" lines (customs, tariff, provider, logon, printer, and database
// with --oficina) once every server listens and the settings are written; it is removed
// at the end.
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

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "reg/registry.h"
#include "rt/folders.h"
#include "testsupport/camino_servidores.h"
#include "testsupport/customs_reimpresion.h"
#include "testsupport/impresora.h"
#include "testsupport/logon_site.h"
#include "testsupport/pg_server.h"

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
    std::fputs(
        "usage: tekal-testservers [--oficina] --puesto DIR [--id ID] [--puesto DIR --id ID "
        "...] [--puertos FILE]\n",
        stderr);
    return 2;
}

struct Puesto {
    fs::path carpeta;
    std::string id;
};

// The current Tekal folder becomes `carpeta` (made when missing), its settings read anew.
void EntraEn(const fs::path& carpeta) {
    std::error_code ec;
    fs::create_directories(carpeta, ec);
    ::setenv("TEKAL_ROOT", carpeta.c_str(), 1);
    rt::folders::Reset();
    reg::ResetForTests();
}

// The customs server's reprint service for the declarations officialised through it.
class Reimpresiones {
  public:
    explicit Reimpresiones(testsupport::camino::Servidores& s) : s_(s), nrec_(s.server) {
        s_.provider.Answer("ROFC!", "OK");  // the provider told of each reprint
    }
    // After an officialisation was answered, before its answer goes out: every declaration
    // the server officialised joins the service, as its uploads left it.
    void Oficializada() {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto& otorgadas = s_.farlos.Fixture().declaraciones;  // fixed once it serves
        for (const auto& linea : s_.farlos.Line0("sd_tofic")) {
            if (linea.empty() || servidas_.count(linea[0])) continue;
            const auto it = otorgadas.find(linea[0]);
            if (it == otorgadas.end() || it->second.rechazo) continue;
            const testsupport::Oficializada& o = it->second;
            testsupport::DeclaracionNrec d =
                testsupport::DesdeSubidas(s_.subidas.Recibidas(), linea[0],
                                          {o.idOfic, o.canal, o.ramo, o.fecha,
                                           testsupport::camino::kEstadoOficial});
            for (testsupport::FilaNrec& f : d.tablas["DDT"]) f["ROTDDT"] = o.morado;  // its mark
            nrec_.Agrega(std::move(d));
            servidas_.insert(linea[0]);
            Linea("reprint: " + o.idOfic + " (" + linea[0] + "), as officialised");
        }
    }

  private:
    testsupport::camino::Servidores& s_;
    testsupport::Reimpresiones nrec_;
    std::mutex mutex_;
    std::set<std::string> servidas_;  // the declarations the service holds
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<Puesto> puestos;
    fs::path puertos;
    bool oficina = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--oficina") {
            oficina = true;
        } else if (a == "--puesto" && i + 1 < argc) {
            puestos.push_back({fs::absolute(argv[++i]), ""});
        } else if (a == "--id" && i + 1 < argc && !puestos.empty() && puestos.back().id.empty()) {
            puestos.back().id = argv[++i];
        } else if (a == "--puertos" && i + 1 < argc) {
            puertos = argv[++i];
        } else {
            return Uso();
        }
    }
    if (puestos.empty()) return Uso();
    // Two workstations of one identifier would free each other's locks.
    std::set<std::string> ids;
    for (Puesto& p : puestos) {
        if (p.id.empty()) p.id = testsupport::camino::kTekalId;
        if (!ids.insert(p.id).second) {
            std::fprintf(stderr, "tekal-testservers: two workstations with the identifier %s\n",
                         p.id.c_str());
            return 2;
        }
    }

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
    try {
        // The office's database first: the workstations' rows go there.
        std::unique_ptr<testsupport::PgServer> base;
        if (oficina) {
            if (const std::string falta = testsupport::PgServer::Missing(); !falta.empty())
                throw std::runtime_error(falta);
            // It proves itself as an office's does (scripts/office-db): TLS, its authority.
            base = std::make_unique<testsupport::PgServer>(testsupport::PgOptions{.tls = true});
            base->OwnDatabase();
        }
        EntraEn(puestos.front().carpeta);
        testsupport::camino::Servidores servidores;
        Reimpresiones reimpresiones(servidores);
        testsupport::LogonSite sitio(rt::folders::Install());
        testsupport::Impresora impresora;
        servidores.server.SetWatcher(
            [&reimpresiones, vigia = Vigia("customs")](const std::string& linea) {
                vigia(linea);
                if (linea == "sd_tofic: OK") reimpresiones.Oficializada();
            });
        servidores.tarifa.SetWatcher(Vigia("tariff"));
        servidores.provider.SetWatcher(Vigia("provider"));
        sitio.Server().SetWatcher(Vigia("logon"));
        impresora.SetWatcher(Vigia("printer"));
        if (base)
            Linea("database server 127.0.0.1:" + std::to_string(base->Port()) +
                  ": the office's TekalSQL, a throwaway one (" + base->Folder().string() + ")");
        for (const Puesto& p : puestos) {
            EntraEn(p.carpeta);
            if (&p != &puestos.front())
                fs::copy_file(sitio.PublicKeyPath(), rt::folders::Install() / "pubkey.pem",
                              fs::copy_options::overwrite_existing);
            testsupport::camino::AjustesPuesto ajustes;
            ajustes.vask = TEKAL_VASK_HOME;
            ajustes.lector = TEKAL_LECTOR_SIMULADO;
            ajustes.tekalId = p.id;
            if (base) {
                ajustes.servidor = base->Host() + "," + std::to_string(base->Port());
                ajustes.clave = base->Password();
                ajustes.autoridad = base->CaCert();
            }
            testsupport::camino::PreparaPuesto(servidores, ajustes);
        }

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
        for (const Puesto& p : puestos)
            Linea("workstation " + p.carpeta.string() + ", installation " + p.id +
                  ": settings written, card " + TEKAL_LECTOR_SIMULADO);
        if (!puertos.empty()) {
            const fs::path nuevo = puertos.string() + ".tmp";
            {
                std::ofstream out(nuevo);
                out << "customs=" << servidores.server.Port() << "\n"
                    << "tariff=" << servidores.tarifa.Port() << "\n"
                    << "provider=" << servidores.provider.Port() << "\n"
                    << "logon=" << sitio.Server().Port() << "\n"
                    << "printer=" << impresora.Port() << "\n";
                if (base) out << "database=" << base->Port() << "\n";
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
