#pragma once
// The workstation of the whole road: its own Tekal folder with the installation's
// settings ("GenInter" "S", "TekalOut" inside it), every group installed as the program
// installs them, the test customs server (reference tables, the broker, the upload and
// officialisation services) and the test officialisation provider on 127.0.0.1 at ports
// of the system's choice, and the simulated card in its reader. The host is the
// caller's: the scripted one or the Qt one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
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
#include "farlo/farlo.h"
#include "programa/Programa.h"
#include "quimbel/quimbel.h"
#include "reg/registry.h"
#include "server/TekalSrv.h"
#include "testsupport/camino_fixtures.h"
#include "testsupport/customs_manifiesto.h"
#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"
#include "testsupport/customs_subidas.h"
#include "testsupport/customs_tables.h"
#include "testsupport/farlo_provider.h"
#include "testsupport/farlo_services.h"
#include "testsupport/sim_card.h"
#include "testsupport/tariff_server.h"
#include "testsupport/test_database.h"

namespace caminotest {

inline constexpr const char* kCuitDespachante = "20123456786";  // the card's holder
inline constexpr const char* kCuitImportador = "30712345674";
inline constexpr const char* kSerieTarjeta = "000AFF1002030405";
inline constexpr const char* kTekalId = "TK-0001";
inline constexpr const char* kPosicion = "8471.30.00.100G";     // both items'
inline constexpr const char* kIddtCamino = "26001IC04000001@";  // local numbering: the first
inline constexpr const char* kGarantia = "26001GA00001";
inline constexpr const char* kOficial = "26001IC04000777Z";  // the official identifier
inline constexpr const char* kFechaOperacion = "17/12/2026";

class Puesto {
  public:
    Puesto() {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::setenv("VASK_AGT_PORT", server.PortText().c_str(), 1);
        reg::ResetForTests();
        Globales::Reinicia();
        if (Registry::InstallDefaults(Globales::gAppKey) != 0) ADD_FAILURE() << "settings";
        Registry::RegSetString(Globales::gAppKey, "GenInter", "S");
        Registry::RegSetString(Globales::gAppKey, "TekalOut",
                               (tdb.Root().Path() / "TekalOut").string());
        Registry::RegSetString(Globales::gAppKey, "ADU", "001");
        Valor(farlo::kValueTekalId, kTekalId);
        Valor(farlo::kValueTekalTipo, "T");
        Valor(farlo::kValuePuesto, "PC-07");
        provider.RegisterService();
        if (farlo::InstallProviderHost(kTekalId, testsupport::FarloProvider::kHost) != 0)
            ADD_FAILURE() << "provider host";
        provider.Answer("CONN!", testsupport::FarloProvider::Ok({"ID77", "TOK9"}));
        testsupport::camino::CargaLocal(tdb);
        // The tariff server of node NODO1, at its port of the system's choice.
        tdb.Insert("SRV", {{"MAINHOST", "NODO1"},
                           {"SERVICE", "arasrv"},
                           {"SRVHOST", testsupport::TariffServer::kHost},
                           {"PORT", tarifa.PortText()}});
        // Each item (level "I"): the channel, duty and statistics to pay, the additional VAT
        // to guarantee for motive M1 (code, kind, -, rate, amount, base, motive); the
        // cover (level "C"): no concept of its own.
        tarifa.SetPriced({{"NIVEL",
                           "I",
                           {{"CANAL", "R"}, {"VERIF", "S"}},
                           {{"010", "P", "", "10", "50", "500", ""},
                            {"011", "P", "", "3", "15", "500", ""},
                            {"020", "G", "", "20", "100", "500", "M1"}}},
                          {"NIVEL", "C", {{"CANAL", "R"}}, {}}});
        tablas.CargaSet(testsupport::camino::Tablas());
        farlos.Fixture().despachantes[kCuitDespachante] = {
            kSerieTarjeta, "PEREZ JUAN", "DE", "", "", {}};
        testsupport::camino::RespondeServicios(
            servicios, [this](const testsupport::camino::RespuestaServicio& r) {
                if (r.servicio == "sd_mani" && r.clave.size() == 2)
                    manifiestos.Titulos(r.clave[0], r.clave[1], r.respuesta);
                else if (r.servicio == "sd_lineas" && r.clave.size() == 1)
                    manifiestos.Lineas(r.clave[0], r.respuesta);
                else
                    ADD_FAILURE() << "no handler for the answer of " << r.servicio;
            });
        // The officialisation: the provider's authorisation and answer, the identifier,
        // channel, branch, colour flag and date the server gives.
        provider.Answer("AUTO!", testsupport::FarloProvider::Ok({"AUT5"}));
        provider.Answer("OFIC!", "OK");
        farlos.Fixture().declaraciones[kIddtCamino] = {kOficial,        "R", "07", "N",
                                                       kFechaOperacion, {}};
        card->FreshHistory();
        Programa::InstalaGrupos();
        // The test machine has no printer; the print dialog asks for one even to print to
        // file, so the workstation counts one. The print itself goes to the stored files.
        later::Impresion::Impresoras.Install([] { return 1; });
        quimbel::SetEventLoop(forms::DoEvents);
        Inicio::SetFin([this] { ++fines; });
        // A fatal error fails the test instead of ending the process.
        Catalogo::SetFinPrograma([] { throw std::runtime_error("fin del programa"); });
    }
    ~Puesto() {
        Inicio::Fin();  // drops the single-instance lock when the test stopped early
        Inicio::SetFin(nullptr);
        Catalogo::SetFinPrograma(nullptr);
        later::Impresion::Impresoras.Install(nullptr);
        FMain::Reinicia();
        TekalSrv::Reinicia();
        Globales::SetDataBase(nullptr);
        Globales::Reinicia();
        ::unsetenv("VASK_AGT_PORT");
        reg::ResetForTests();
    }
    Puesto(const Puesto&) = delete;
    Puesto& operator=(const Puesto&) = delete;

    static void Valor(const char* nombre, const std::string& texto) {
        reg::HKEY k = 0;
        reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, "Software\\Ralvec\\TekalNovra",
                            reg::KEY_ALL_ACCESS, &k, nullptr);
        reg::RegSetValueEx(k, nombre, reg::REG_SZ, reg::EncodeString(texto));
        reg::RegCloseKey(k);
    }
    static bool Habilitado(const char* menu) {
        return FMain::Principal().FindMenu(menu)->Enabled();
    }
    static std::string Estado() { return FMain::Principal().stbStatus.Panel(1).text; }
    // The official identifier written into the card's history.
    bool EnLaTarjeta(const std::string& texto) const {
        return card->FileText(4, 0, card->File(4).size()).find(texto) != std::string::npos;
    }

    testsupport::TestDatabase tdb;  // first: the Tekal folder of everything below
    testsupport::CustomsServer server;
    testsupport::CustomsServices servicios{server};
    testsupport::TablasAduana tablas{server};
    testsupport::FarloServices farlos{server, {}};
    testsupport::Subidas subidas{server};
    testsupport::Manifiestos manifiestos{server};
    testsupport::FarloProvider provider;
    testsupport::TariffServer tarifa;
    testsupport::ScopedSimCard card;
    int fines = 0;
};

}  // namespace caminotest
