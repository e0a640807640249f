#pragma once
// The workstation of the whole road: its own Tekal folder with the installation's
// settings and the road's (testsupport::camino::PreparaPuesto), every group installed as
// the program installs them, the road's servers (testsupport::camino::Servidores: the
// test customs server, the officialisation provider and the tariff server on 127.0.0.1
// at ports of the system's choice), and the simulated card in its reader. The host is
// the caller's: the scripted one or the Qt one.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/Registry.h"
#include "core/later/Componentes.h"
#include "core/later/Impresion.h"
#include "core/testing/core_db.h"
#include "programa/Programa.h"
#include "quimbel/quimbel.h"
#include "reg/registry.h"
#include "server/TekalSrv.h"
#include "testsupport/camino_servidores.h"
#include "testsupport/sim_card.h"
#include "testsupport/test_database.h"

namespace caminotest {

using testsupport::camino::kCuitDespachante;
using testsupport::camino::kCuitImportador;
using testsupport::camino::kFechaOperacion;
using testsupport::camino::kGarantia;
using testsupport::camino::kIddtCamino;
using testsupport::camino::kOficial;
using testsupport::camino::kPosicion;
using testsupport::camino::kSerieTarjeta;
using testsupport::camino::kTekalId;

// What the workstation of the road holds in this process, whichever process its servers
// run in: every group installed, the test machine's printer and the event loop.
class Instalacion {
  public:
    Instalacion() {
        Programa::InstalaGrupos();
        // The test machine has no printer; the print dialog asks for one even to print to
        // file, so the workstation counts one. The print itself goes to the stored files.
        later::Impresion::Impresoras.Install([] { return 1; });
        quimbel::SetEventLoop(forms::DoEvents);
        Inicio::SetFin([this] { ++fines; });
        // A fatal error fails the test instead of ending the process.
        Catalogo::SetFinPrograma([] { throw std::runtime_error("fin del programa"); });
    }
    ~Instalacion() {
        Inicio::Fin();  // drops the single-instance lock when the test stopped early
        Inicio::SetFin(nullptr);
        Catalogo::SetFinPrograma(nullptr);
        later::Impresion::Impresoras.Install(nullptr);
        FMain::Reinicia();
        TekalSrv::Reinicia();
        Globales::SetDataBase(nullptr);
        Globales::Reinicia();
        reg::ResetForTests();
    }
    Instalacion(const Instalacion&) = delete;
    Instalacion& operator=(const Instalacion&) = delete;

    // The installation's settings of a fresh Tekal folder, as the program writes them.
    static void Ajustes() {
        reg::ResetForTests();
        Globales::Reinicia();
        if (Registry::InstallDefaults(Globales::gAppKey) != 0) ADD_FAILURE() << "settings";
    }

    int fines = 0;
};

// The workstation of the road in the current Tekal folder, with the installation
// identifier given, on the database `base` names: on the server engine the settings name
// its server (SRV, DBPWD), so the program opens the database there. Where no server can
// be made nothing is prepared (the test skips).
class Estacion {
  public:
    explicit Estacion(const testsupport::TestDatabase& base,
                      const std::string& tekalId = testsupport::camino::kTekalId) {
        if (base.OnServer() && !testsupport::ServerUnavailable().empty()) return;
        Instalacion::Ajustes();
        coretest::ConfiguraServidor(base);
        testsupport::camino::PreparaPuesto(servidores, {VOSTRIN_TEST_HOME, "", tekalId});
        card->FreshHistory();
        instalacion = std::make_unique<Instalacion>();
    }
    Estacion(const Estacion&) = delete;
    Estacion& operator=(const Estacion&) = delete;

    static bool Habilitado(const char* menu) {
        return FMain::Principal().FindMenu(menu)->Enabled();
    }
    static std::string Estado() { return FMain::Principal().stbStatus.Panel(1).text; }
    // The official identifier written into the card's history.
    bool EnLaTarjeta(const std::string& texto) const {
        return card->FileText(4, 0, card->File(4).size()).find(texto) != std::string::npos;
    }

    testsupport::camino::Servidores servidores;
    testsupport::CustomsServer& server = servidores.server;
    testsupport::TablasAduana& tablas = servidores.tablas;
    testsupport::FarloServices& farlos = servidores.farlos;
    testsupport::Subidas& subidas = servidores.subidas;
    testsupport::FarloProvider& provider = servidores.provider;
    testsupport::ScopedSimCard card;
    std::unique_ptr<Instalacion> instalacion;
    int& fines() { return instalacion->fines; }
};

// The test's database with its Tekal folder, made before the workstation that uses them.
struct BaseDelPuesto {
    explicit BaseDelPuesto(testsupport::DbEngine engine) : tdb(engine) {}
    testsupport::TestDatabase tdb;
};

// The road's workstation with a database of its own, on the engine given.
class Puesto : public BaseDelPuesto, public Estacion {
  public:
    explicit Puesto(testsupport::DbEngine engine = testsupport::DbEngine::Embedded)
        : BaseDelPuesto(engine), Estacion(tdb) {}
};

}  // namespace caminotest
