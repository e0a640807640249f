#pragma once
// A workstation that connects from the main window: the connection client's peers, the
// simulated card
// in its reader, the connection, card and server groups installed, the office "001" of
// node "NODO1", and a download stand-in that counts its runs.
#include <gtest/gtest.h>

#include "conexion/Install.h"
#include "core/FMain.h"
#include "core/Registry.h"
#include "core/later/Conexion.h"
#include "core/later/Telecarga.h"
#include "farlo/farlo.h"
#include "server/FConexion.h"
#include "server/Install.h"
#include "server/tests/servidor.h"
#include "tarjeta/Install.h"
#include "testsupport/farlo_provider.h"
#include "testsupport/farlo_services.h"
#include "testsupport/sim_card.h"
#include "trelvin/card_forms.h"

namespace servertest {

inline constexpr const char* kCuitTarjeta = "20123456786";
inline constexpr const char* kSerieTarjeta = "000AFF1002030405";

// The connection client's peers: its services on the test customs server and the test
// officialisation provider, for an installation "TK-0001" of kind "T".
class ConCliente : public Servidor {
  protected:
    using Servidor::Servidor;
    void SetUp() override {
        Servidor::SetUp();
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        Valor(farlo::kValueTekalId, "TK-0001");
        Valor(farlo::kValueTekalTipo, "T");
        Valor(farlo::kValuePuesto, "PC-07");
        provider.RegisterService();
        ASSERT_EQ(farlo::InstallProviderHost("TK-0001", testsupport::FarloProvider::kHost), 0);
        provider.Answer("CONN!", testsupport::FarloProvider::Ok({"ID77", "TOK9"}));
        conexion::Install();
        Globales::gNodoActual.clear();
        Globales::gAduanaActual.clear();
        Globales::gVersion = "65.0";
    }
    void TearDown() override {
        FMain::Reinicia();
        later::Componentes::TekalSp.Install(nullptr);
        Servidor::TearDown();
    }
    void Valor(const char* nombre, const std::string& texto) {
        reg::HKEY k = 0;
        reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, "Software\\Ralvec\\TekalNovra",
                            reg::KEY_ALL_ACCESS, &k, nullptr);
        reg::RegSetValueEx(k, nombre, reg::REG_SZ, reg::EncodeString(texto));
        reg::RegCloseKey(k);
    }
    void Bur(const char* codigo, const char* nombre, const char* nodo) {
        tdb.Insert("BUR", {{"CBUR", codigo},
                           {"LBUR", nombre},
                           {"CBURNODO", nodo ? rt::Variant(nodo) : rt::Variant(rt::Null)},
                           {"DBUREFF", rt::Date(2000, 1, 1)},
                           {"DBURFIN", rt::Date(3001, 1, 1)}});
    }

    testsupport::FarloProvider provider;
    testsupport::FarloServices farlos{server, {}};
};

class Puesto : public ConCliente {
  protected:
    using ConCliente::ConCliente;
    void SetUp() override {
        ConCliente::SetUp();
        farlos.Fixture().despachantes[kCuitTarjeta] = {
            kSerieTarjeta, "PEREZ JUAN", "D", "", "", {}};
        tarjeta::Install();
        server::Install();
        later::Telecarga::Telecargar.Install([this] {
            ++descargas;
            return descargaOk;
        });
        Globales::gCuit.clear();
        card->FreshHistory();
        Bur("001", "Capital", "NODO1");
        Registry::RegSetString(Globales::gAppKey, "ADU", "001");
        servicios.Responde("sg_desmsg", {kCuitTarjeta},
                           testsupport::Ok({{"17/12/2026"}, {"Bienvenido"}, {"Segundo aviso"}}));
        FMain::Principal().Show();
    }
    void TearDown() override {
        FMain::Reinicia();
        later::Componentes::RalvecTrjChipM1.Install(nullptr);
        later::Telecarga::Telecargar.Install(nullptr);
        for (later::Entrada<void()>* e :
             {&later::Conexion::MnuConex, &later::Conexion::MnuDescon, &later::Conexion::MnuClave,
              &later::Conexion::BMsgOk, &later::Conexion::Conectar, &later::Conexion::ConectarTekal,
              &later::Conexion::ConectarClaveFiscal})
            e->Install(nullptr);
        ConCliente::TearDown();
    }
    // The broker's part at the card: the card is in, the code typed and confirmed.
    void IngresaTarjeta(const std::string& clave = testsupport::SimCard::kHolderCode) {
        host.OnModal("FIngresTarj",
                     [](forms::Form& f) { static_cast<trelvin::FIngresTarj&>(f).BOk.UserClick(); });
        host.OnModal("FBienvenido", [clave](forms::Form& f) {
            auto& w = static_cast<trelvin::FBienvenido&>(f);
            w.txtPwd.SetFocus();
            w.txtPwd.SetText(clave);
            w.bt_ok.UserClick();
        });
    }
    // The logon dialog confirmed with the office it shows.
    void AceptaOficina() {
        host.OnModal("FConexion", [](forms::Form& f) {
            auto& d = static_cast<FConexion&>(f);
            EXPECT_EQ(d.AcAduana.Text(), "001");
            d.BOk.UserClick();
        });
    }
    bool Habilitado(const char* menu) { return FMain::Principal().FindMenu(menu)->Enabled(); }
    // Connected with the card at the office shown, no messages waiting; the caller checks
    // HasFatalFailure() after it.
    void Conecta() {
        servicios.Responde("sg_desmsg", {kCuitTarjeta}, testsupport::Ok({{"17/12/2026"}}));
        IngresaTarjeta();
        AceptaOficina();
        FMain::Principal().Comando("MnuConex");
        ASSERT_TRUE(Habilitado("MnuDescon"));
    }
    std::string Estado() { return FMain::Principal().stbStatus.Panel(1).text; }

    testsupport::ScopedSimCard card;
    int descargas = 0;
    bool descargaOk = true;
};

}  // namespace servertest
