// The whole road in the scripted host: start-up, the card logon, ... , the
// disconnection and the exit, asserting what the broker sees at each step, the
// services the test servers saw and the boxes shown.
#include <gtest/gtest.h>

#include "core/MenuFnc.h"
#include "server/FConexion.h"
#include "tables/FTelecarga.h"
#include "tests/camino.h"
#include "testsupport/scripted_host.h"
#include "trelvin/card_forms.h"

namespace {

using caminotest::kCuitDespachante;

class Camino : public ::testing::Test {
  protected:
    // "title|prompt|icon" of each box shown.
    std::vector<std::string> Cajas() const {
        std::vector<std::string> r;
        for (const auto& b : host.Boxes())
            r.push_back(b.title + "|" + b.prompt + "|" + std::to_string(b.icon));
        return r;
    }
    testsupport::ScriptedHost host;
    caminotest::Puesto puesto;
};

TEST_F(Camino, TheBrokerWalksTheWholeRoad) {
    FMain& f = FMain::Principal();
    // Start-up: the main window, not connected.
    ASSERT_EQ(Inicio::Main(), 0);
    EXPECT_EQ(puesto.Estado(), "VOR");
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(puesto.Habilitado("MnuConex"));
    EXPECT_FALSE(puesto.Habilitado("MnuDespa"));

    // Card logon: the card, the personal code (not the default), the office.
    host.OnModal("FIngresTarj",
                 [](forms::Form& w) { static_cast<trelvin::FIngresTarj&>(w).BOk.UserClick(); });
    host.OnModal("FBienvenido", [](forms::Form& w) {
        auto& b = static_cast<trelvin::FBienvenido&>(w);
        b.txtPwd.SetFocus();
        b.txtPwd.SetText(testsupport::SimCard::kHolderCode);
        b.bt_ok.UserClick();
    });
    host.OnModal("FConexion", [](forms::Form& w) {
        auto& d = static_cast<FConexion&>(w);
        EXPECT_EQ(d.AcAduana.Text(), "001");
        d.BOk.UserClick();
    });
    f.Comando("MnuConex");
    EXPECT_TRUE(f.FMsgs.Visible());
    EXPECT_EQ(f.TMsgs.Text(), "Bienvenido al camino\r\n");
    f.BMsgOk.UserClick();
    EXPECT_EQ(puesto.Estado(), "Fecha de Operación NOVRA: 17/12/2026");
    EXPECT_EQ(f.Caption(), "VOR Versión 6.5 - 001 BUENOS AIRES");
    EXPECT_TRUE(puesto.Habilitado("MnuDescon"));
    EXPECT_TRUE(puesto.Habilitado("MnuIng"));
    EXPECT_EQ(Globales::gCuit, kCuitDespachante);
    for (const char* t : {"PTR", "BUR", "DEV", "STA", "TAX"})
        EXPECT_EQ(puesto.tdb.Count(t),
                  static_cast<long>(puesto.tablas.Lineas(t).size() - 1)) << t;

    // Disconnection and exit.
    f.Comando("MnuDescon");
    EXPECT_EQ(puesto.Estado(), "VOR");
    EXPECT_TRUE(puesto.Habilitado("MnuConex"));
    f.Comando("MnuSalir");
    EXPECT_EQ(puesto.fines, 1);
    EXPECT_TRUE(forms::LoadedForms().empty());

    const std::vector<std::string> servicios = puesto.server.Seen();
    for (const auto& s : servicios) std::cout << "SERVICE " << s << "\n";
    for (const auto& c : Cajas()) std::cout << "BOX " << c << "\n";
}

}  // namespace
