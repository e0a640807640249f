// The whole road in the scripted host: start-up, the card logon, ... , the
// disconnection and the exit, asserting what the broker sees at each step, the
// services the test servers saw and the boxes shown.
#include <gtest/gtest.h>

#include "core/MenuFnc.h"
#include "declaration/FCaratula.h"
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
    // Types a field's text and leaves it, as the user does with Tab.
    static bool Escribe(dorquin::Dorquin& campo, const std::string& texto) {
        campo.SetText(texto);
        bool cancel = false;
        campo.OnValidate(cancel);
        return !cancel;
    }
    void Caratula(FCaratula& c) {
        EXPECT_EQ(c.Caption(), "Declaración Detallada");
        EXPECT_TRUE(Escribe(c.AcIsta, "IC04"));
        EXPECT_TRUE(Escribe(c.AcNddtimmioe, caminotest::kCuitImportador));
        EXPECT_EQ(c.LaLddtnomioeDesc.Caption(), "IMPORTADORA DEL CAMINO SA");
        EXPECT_EQ(c.AcCddtiva.Text(), "1");  // the importer's VAT condition from "sd_ctrvrs"
        for (dorquin::Dorquin* d : {&c.AcCddtdevfob, &c.AcCddtdevfle, &c.AcCddtdevass})
            EXPECT_TRUE(Escribe(*d, "DOL"));
        EXPECT_TRUE(Escribe(c.AcMddtfob, "1000"));
        EXPECT_TRUE(Escribe(c.AcMddtfle, "100"));
        EXPECT_TRUE(Escribe(c.AcMddtass, "10"));
        EXPECT_TRUE(Escribe(c.AcCddtfacpag, "N"));
        EXPECT_TRUE(Escribe(c.AcCddtincote, "FOB"));
        c.BOk.UserClick();
        if (c.Visible()) c.BCancel.UserClick();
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

    // The cover sheet (F3): the destination type, the importer, the amounts.
    host.OnModal("FCaratula", [this](forms::Form& w) { Caratula(static_cast<FCaratula&>(w)); });
    ASSERT_TRUE(f.FindMenu("MnuIng")->UserClick());
    const std::string iddt = "26001IC04000001@";  // local numbering: the first of the year
    EXPECT_EQ(Globales::gIddt, iddt);
    EXPECT_EQ(f.Caption(), "VOR Versión 6.5 - 001 BUENOS AIRES - " + iddt);
    ASSERT_EQ(puesto.subidas.Recibidas("so_ddt_c").size(), 1u);
    EXPECT_EQ(puesto.tdb.Scalar("SELECT LDDTNOMIOE FROM DDT WHERE IDDT = ?", {iddt}).ToString(),
              "IMPORTADORA DEL CAMINO SA");
    EXPECT_EQ(puesto.tdb.Scalar("SELECT MDDTFOB FROM DDT WHERE IDDT = ?", {iddt}).ToString(),
              "1000");
    EXPECT_TRUE(puesto.Habilitado("MnuIngItem"));

    // Disconnection and exit.
    f.Comando("MnuDescon");
    EXPECT_EQ(puesto.Estado(), "VOR");
    EXPECT_TRUE(puesto.Habilitado("MnuConex"));
    f.Comando("MnuSalir");
    EXPECT_EQ(puesto.fines, 1);
    EXPECT_TRUE(forms::LoadedForms().empty());

    // What the servers saw and the boxes shown, in order.
    std::vector<std::string> servicios = {"sd_conexion", "sg_desmsg", "sd_ini"};
    servicios.insert(servicios.end(), puesto.tablas.Lista().size(), "sg_tele2");
    for (const char* s : {"sd_ipr", "sd_ctrvrs", "so_ddt_c"}) servicios.push_back(s);
    EXPECT_EQ(puesto.server.Seen(), servicios);
    EXPECT_EQ(Cajas(), (std::vector<std::string>{
                           "Mensaje de Advertencia|Recuerde mantener la tarjeta dentro del lector\n"
                           "mientras dure la conexión.|64"}));
}

}  // namespace
