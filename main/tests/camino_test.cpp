// The whole road in the scripted host, driven by the road's script (guion.h): start-up,
// the card logon, the cover sheet, the disconnection and the exit, asserting what the
// broker sees at each step, the services the test servers saw and the boxes shown.
#include <gtest/gtest.h>

#include "tests/guion.h"
#include "testsupport/scripted_host.h"

namespace {

using namespace caminotest;

class Camino : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const PasoForma& p : Guion()) host.OnModal(p.forma, p.accion);
    }
    // "title|prompt|icon" of each box shown.
    std::vector<std::string> Cajas() const {
        std::vector<std::string> r;
        for (const auto& b : host.Boxes())
            r.push_back(b.title + "|" + b.prompt + "|" + std::to_string(b.icon));
        return r;
    }
    testsupport::ScriptedHost host;
    Puesto puesto;
};

TEST_F(Camino, TheBrokerWalksTheWholeRoad) {
    FMain& f = FMain::Principal();
    // Start-up: the main window, not connected.
    ASSERT_EQ(Inicio::Main(), 0);
    EXPECT_EQ(puesto.Estado(), "VOR");
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(puesto.Habilitado("MnuConex"));
    EXPECT_FALSE(puesto.Habilitado("MnuDespa"));

    for (const auto& [paso, menu] : Comandos()) {
        SCOPED_TRACE(paso);
        f.Comando(menu);
        if (paso == "logon") {
            // The messages panel waits for "&Ok"; then the download and the connected menus.
            EXPECT_TRUE(f.FMsgs.Visible());
            EXPECT_EQ(f.TMsgs.Text(), "Bienvenido al camino\r\n");
            f.BMsgOk.UserClick();
            EXPECT_EQ(puesto.Estado(), "Fecha de Operación NOVRA: 17/12/2026");
            EXPECT_EQ(f.Caption(), "VOR Versión 6.5 - 001 BUENOS AIRES");
            EXPECT_TRUE(puesto.Habilitado("MnuDescon"));
            EXPECT_TRUE(puesto.Habilitado("MnuIng"));
            EXPECT_EQ(Globales::gCuit, kCuitDespachante);
            for (const char* t : {"PTR", "BUR", "DEV", "STA", "GEN", "TAX", "ERR"})
                EXPECT_EQ(puesto.tdb.Count(t),
                          static_cast<long>(puesto.tablas.Lineas(t).size() - 1))
                    << t;
        } else if (paso == "cover") {
            EXPECT_EQ(Globales::gIddt, kIddtCamino);
            EXPECT_EQ(f.Caption(),
                      std::string("VOR Versión 6.5 - 001 BUENOS AIRES - ") + kIddtCamino);
            ASSERT_EQ(puesto.subidas.Recibidas("so_ddt_c").size(), 1u);
            EXPECT_EQ(puesto.tdb.Scalar("SELECT LDDTNOMIOE FROM DDT WHERE IDDT = ?", {kIddtCamino})
                          .ToString(),
                      "IMPORTADORA DEL CAMINO SA");
            EXPECT_EQ(puesto.tdb.Scalar("SELECT MDDTFOB FROM DDT WHERE IDDT = ?", {kIddtCamino})
                          .ToString(),
                      "1000");
            EXPECT_TRUE(puesto.Habilitado("MnuIngItem"));
        } else if (paso == "item1" || paso == "item2") {
            const std::string nart = paso == "item1" ? "0001" : "0002";
            EXPECT_EQ(puesto.tdb
                          .Scalar("SELECT CARTETA FROM ART WHERE IDDT = ? AND NART = ?",
                                  {kIddtCamino, nart})
                          .ToString(),
                      "V");
            EXPECT_EQ(puesto.tdb.Count("LQA", "ILIQ = ? AND NART = ?", {kIddtCamino, nart}), 3);
            EXPECT_EQ(puesto.subidas.Recibidas("so_art_c").size(), paso == "item1" ? 2u : 4u);
        } else if (paso == "packages") {
            EXPECT_EQ(puesto.tdb.Count("BUL", "IDDT = ?", {kIddtCamino}), 2);
            EXPECT_EQ(
                puesto.tdb.Scalar("SELECT IDSO FROM DDT WHERE IDDT = ?", {kIddtCamino}).ToString(),
                "26001MANI000011E");
            EXPECT_EQ(puesto.tdb.Scalar("SELECT CDDTSTUBUL FROM DDT WHERE IDDT = ?", {kIddtCamino})
                          .ToString(),
                      "V");
            EXPECT_EQ(puesto.subidas.Recibidas("so_bul_c").size(), 1u);
        } else if (paso == "pacorigen") {
            EXPECT_EQ(Globales::gPacOri, "S");
        } else if (paso == "budget") {
            EXPECT_EQ(puesto.subidas.Recibidas("so_prg_c").size(), 1u);
            EXPECT_EQ(puesto.tdb.Scalar("SELECT CDDTSTUDEV FROM DDT WHERE IDDT = ?", {kIddtCamino})
                          .ToString(),
                      "V");
            EXPECT_TRUE(puesto.Habilitado("MnuOfic"));
        } else if (paso == "disconnection") {
            EXPECT_EQ(puesto.Estado(), "VOR");
            EXPECT_TRUE(puesto.Habilitado("MnuConex"));
            EXPECT_EQ(Globales::gIddt, "");
        } else if (paso == "exit") {
            EXPECT_EQ(puesto.fines, 1);
            EXPECT_TRUE(forms::LoadedForms().empty());
        }
    }

    EXPECT_EQ(Junta(puesto.server.Seen()), Junta(ServiciosEsperados(puesto)));
    EXPECT_EQ(Junta(Cajas()), Junta(CajasEsperadas()));
}

}  // namespace
