#pragma once
// The user's steps on the road, one script for both hosts: what the broker does on each
// form it opens (by the form's name), and the order of the menu commands. The scripted
// host runs the form steps as its modal actions; the Qt host runs them from the shown
// hook, after saving the form's picture.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "budget/frmPresup.h"
#include "budget/frmPresupGral.h"
#include "declaration/FCaratula.h"
#include "dorquin/dorquin.h"
#include "items/FItem.h"
#include "packages/FBultos.h"
#include "packages/FEligeIdso.h"
#include "print/frmNewImpresion.h"
#include "rt/text.h"
#include "server/FConexion.h"
#include "tests/camino.h"
#include "testsupport/sim_card.h"
#include "trelvin/card_forms.h"

namespace caminotest {

// Types a field's text and leaves it, as the user does with Tab. A text longer than the
// field takes could not be typed.
inline bool Escribe(dorquin::Dorquin& campo, const std::string& texto) {
    if (campo.MaxLength() > 0 && rt::Len(texto) > campo.MaxLength()) {
        ADD_FAILURE() << campo.Name() << " takes " << campo.MaxLength() << " characters, not \""
                      << texto << "\"";
        return false;
    }
    campo.SetText(texto);
    bool cancel = false;
    campo.OnValidate(cancel);
    return !cancel;
}

// The Qt road saves a picture of a form where the script says (a tab brought to the
// front); the scripted road leaves it empty.
inline std::function<void(forms::Form&, const std::string&)>& Captura() {
    static std::function<void(forms::Form&, const std::string&)> captura;
    return captura;
}
inline void Fotografia(forms::Form& forma, const std::string& vista) {
    if (Captura()) Captura()(forma, vista);
}

struct PasoForma {
    std::string forma;  // the form's name
    std::string paso;   // the road's step it belongs to (names the screenshot)
    std::function<void(forms::Form&)> accion;
};

// One item (F7): type, position, state, origin, FOB, units and quantities, net kilos,
// then "&Presupuesto" (the tariff call and the item budget view, accepted) and OK (what
// happens meanwhile, `antesDeOk`, just before it).
inline void Item(std::vector<PasoForma>& guion, const std::string& paso, const std::string& fob,
                 const std::string& cantidad, const std::string& kilos,
                 std::function<void()> antesDeOk = nullptr) {
    guion.push_back({"FItem", paso, [fob, cantidad, kilos, antesDeOk](forms::Form& w) {
                         auto& it = static_cast<items::FItem&>(w);
                         EXPECT_TRUE(Escribe(it.AcCarttyp, "A"));
                         EXPECT_TRUE(Escribe(it.AcIespnce, kPosicion));
                         EXPECT_TRUE(Escribe(it.AcCartuso, "N"));
                         EXPECT_TRUE(Escribe(it.AcCartpayori, "310"));
                         // The FOB first: the declared quantity prorates the cover's freight
                         // and insurance over it.
                         EXPECT_TRUE(Escribe(it.AcMartfob, fob));
                         EXPECT_TRUE(Escribe(it.AcCartuntdcl, "07"));
                         EXPECT_TRUE(Escribe(it.AcQartuntdcl, cantidad));
                         EXPECT_TRUE(Escribe(it.AcQartuntest, cantidad));
                         EXPECT_TRUE(Escribe(it.AcQartkgrnet, kilos));
                         it.BPresup.UserClick();
                         if (antesDeOk) antesDeOk();
                         it.BOk.UserClick();
                         if (it.IsLoaded()) {
                             ADD_FAILURE() << "the item was not accepted";
                             it.BCancel.UserClick();
                         }
                     }});
    guion.push_back({"frmPresup", paso, [](forms::Form& w) {
                         auto& v = static_cast<budget::frmPresup&>(w);
                         // The concepts the tariff server answered: duty, statistics and
                         // the additional VAT to guarantee.
                         ASSERT_EQ(v.lstHead.ItemCount(), 3);
                         EXPECT_EQ(v.lstHead.Item(1).Text(), "DERECHOS");
                         EXPECT_EQ(v.lstHead.Item(2).Text(), "TASA DE ESTADISTICA");
                         EXPECT_EQ(v.lstHead.Item(3).Text(), "IVA ADICIONAL");
                         v.cmdOk.UserClick();
                     }});
}

// The road as scripted, or a variant of its fixture.
enum class Variante {
    Camino,
    PresupuestoRechazado,  // the server refuses "so_prg_c": the budget is left by "&Cancel"
};

// The forms of the road in the order they open.
inline std::vector<PasoForma> Guion(Variante variante = Variante::Camino) {
    std::vector<PasoForma> guion = {
        {"FIngresTarj", "logon",
         [](forms::Form& w) { static_cast<trelvin::FIngresTarj&>(w).BOk.UserClick(); }},
        {"FBienvenido", "logon",
         [](forms::Form& w) {
             auto& b = static_cast<trelvin::FBienvenido&>(w);
             b.txtPwd.SetFocus();
             b.txtPwd.SetText(testsupport::SimCard::kHolderCode);  // not the default code
             b.bt_ok.UserClick();
         }},
        {"FConexion", "logon",
         [](forms::Form& w) {
             auto& d = static_cast<FConexion&>(w);
             EXPECT_EQ(d.AcAduana.Text(), "001");
             d.BOk.UserClick();
         }},
        {"FCaratula", "cover",
         [](forms::Form& w) {
             auto& c = static_cast<FCaratula&>(w);
             EXPECT_EQ(c.Caption(), "Declaración Detallada");
             EXPECT_TRUE(Escribe(c.AcIsta, "IC04"));
             EXPECT_TRUE(Escribe(c.AcNddtimmioe, kCuitImportador));
             EXPECT_EQ(c.LaLddtnomioeDesc.Caption(), "IMPORTADORA DEL CAMINO SA");
             // The importer's VAT condition comes from "sd_ctrvrs".
             EXPECT_EQ(c.AcCddtiva.Text(), "1");
             for (dorquin::Dorquin* d : {&c.AcCddtdevfob, &c.AcCddtdevfle, &c.AcCddtdevass})
                 EXPECT_TRUE(Escribe(*d, "DOL"));
             EXPECT_TRUE(Escribe(c.AcMddtfob, "1000"));
             EXPECT_TRUE(Escribe(c.AcMddtfle, "100"));
             EXPECT_TRUE(Escribe(c.AcMddtass, "10"));
             EXPECT_TRUE(Escribe(c.AcCddtfacpag, "N"));
             EXPECT_TRUE(Escribe(c.AcCddtincote, "FOB"));
             c.BOk.UserClick();
             if (c.Visible()) {
                 ADD_FAILURE() << "the cover was not accepted";
                 c.BCancel.UserClick();
             }
         }},
    };
    Item(guion, "item1", "600", "10", "25");
    Item(guion, "item2", "400", "4", "12");
    // The packages (F12): the transport document's prefix and number ask "sd_mani", whose
    // two titles come in the picker; the first is chosen and its lines come from
    // "sd_lineas".
    guion.push_back({"FBultos", "packages", [](forms::Form& w) {
                         auto& b = static_cast<packages::FBultos&>(w);
                         EXPECT_TRUE(Escribe(b.AcCddtpfxtit, "BUE"));
                         EXPECT_TRUE(Escribe(b.AcCddtcrpzn1, "12345"));
                         EXPECT_EQ(b.LaIdsoDesc.Caption(), "26001MANI000011E");
                         EXPECT_EQ(b.LVBul.ItemCount(), 2);
                         // The transport document is presented.
                         EXPECT_TRUE(Escribe(b.AcPresenciaDoc, "S"));
                         b.BOk.UserClick();
                         if (b.IsLoaded() && b.Visible()) {
                             ADD_FAILURE() << "the packages were not accepted";
                             b.BCancel.UserClick();
                         }
                     }});
    // The picker: the first title. OK checks the title again, which asks "sd_mani" once
    // more and brings the picker back; the same title is chosen.
    for (int vez = 0; vez < 2; ++vez)
        guion.push_back({"FEligeIdso", "packages", [](forms::Form& w) {
                             auto& e = static_cast<packages::FEligeIdso&>(w);
                             ASSERT_EQ(e.LVLmani.ItemCount(), 2);
                             EXPECT_EQ(e.LVLmani.Item(1).Text(), "26001MANI000011E");
                             EXPECT_EQ(e.LVLmani.Item(2).Text(), "26001MANI000012F");
                             e.LVLmani.UserClickItem(e.LVLmani.Item(1));
                             e.BOk.UserClick();
                         }});
    // The general budget (Ctrl+G): the totals of the items' concepts; the payment from a
    // sub-account ("sd_cma") on tab 2 and the guarantee ("sd_gar") on tab 3 bring the
    // balances to 0,00, and only then "&Ok" is enabled.
    guion.push_back({"frmPresupGral", "budget", [variante](forms::Form& w) {
                         auto& g = static_cast<budget::frmPresupGral&>(w);
                         EXPECT_EQ(g.LaSaldoPes.Caption(), "144.300,00");
                         EXPECT_EQ(g.LaTotGar.Caption(), "222,00");
                         EXPECT_FALSE(g.BOk.Enabled());
                         g.TPGral.SetTab(2);
                         Fotografia(g, "tab2");
                         g.dqnYear.SetText("26");
                         g.AcSubCta.SetText("PES");
                         g.dqnMedio.SetText("EF");
                         g.dqnNro.SetText("123");
                         g.dqnImporte.SetText("144300");
                         EXPECT_TRUE(g.BInsSubCta.UserClick());
                         EXPECT_EQ(g.LvSubCta.ItemCount(), 1);
                         EXPECT_EQ(g.LaSaldoPes.Caption(), "0,00");
                         EXPECT_FALSE(g.BOk.Enabled());
                         g.TPGral.SetTab(3);
                         Fotografia(g, "tab3");
                         g.AcCLGPGAR.SetText(kGarantia);
                         g.AcCLGPMGA.SetText("M1");
                         g.AcMLGPIMPGAR.SetText("222");
                         EXPECT_TRUE(g.BInsGar.UserClick());
                         EXPECT_EQ(g.LVGar.ItemCount(), 1);
                         EXPECT_EQ(g.LaTotGar.Caption(), "0,00");
                         EXPECT_TRUE(g.BOk.Enabled());
                         g.BOk.UserClick();
                         if (variante == Variante::PresupuestoRechazado) {
                             EXPECT_TRUE(g.IsLoaded() && g.Visible());
                             g.BCancel.UserClick();
                         } else if (g.IsLoaded() && g.Visible()) {
                             ADD_FAILURE() << "the general budget was not accepted";
                             g.BCancel.UserClick();
                         }
                     }});
    // The print of the officialisation: to the stored print files, then leave.
    guion.push_back({"frmNewImpresion", "officialisation", [](forms::Form& w) {
                         auto& d = static_cast<print::frmNewImpresion&>(w);
                         EXPECT_EQ(d.lblDeclaracion.Caption(), kOficial);
                         d.chkImprimirArchivo.SetValue(forms::check::Checked);
                         d.cmdImprimir.Press();
                         d.cmdCancelar.Press();
                     }});
    return guion;
}

// The menu commands of the main window, in order; after each, the step's checks.
inline const std::vector<std::pair<std::string, std::string>>& Comandos() {
    // clang-format off
    static const std::vector<std::pair<std::string, std::string>> comandos = {
        {"logon", "MnuConex"},
        {"cover", "MnuIng"},
        {"item1", "MnuIngItem"},
        {"item2", "MnuIngItem"},
        {"packages", "MnuBultos"},
        {"pacorigen", "MnuCerPACORI"},
        {"budget", "MnuPresupGen"},
        {"officialisation", "MnuOfic"},
        {"disconnection", "MnuDescon"},
        {"exit", "MnuSalir"},
    };
    // clang-format on
    return comandos;
}

// Walks the road from the start-up up to and including the step hasta, the forms' steps
// scripted beforehand.
inline void Recorre(const std::string& hasta) {
    ASSERT_EQ(Inicio::Main(), 0);
    for (const auto& [paso, menu] : Comandos()) {
        FMain::Principal().Comando(menu);
        if (paso == "logon") FMain::Principal().BMsgOk.UserClick();
        if (paso == hasta) return;
    }
    FAIL() << "no step " << hasta;
}

// What the test servers must have seen along the road, in order, with that many tables
// listed for the download.
inline std::vector<std::string> ServiciosEsperados(std::size_t tablas) {
    std::vector<std::string> s = {"sd_conexion", "sg_desmsg", "sd_ini"};
    s.insert(s.end(), tablas, "sg_tele2");
    for (const char* c : {"sd_ipr", "sd_ctrvrs", "so_ddt_c"}) s.push_back(c);
    // Each item: its position's class and description, the reference value, the
    // importer's VAT condition for the budget, and the two messages of its upload.
    for (int n = 0; n < 2; ++n)
        for (const char* c :
             {"sa_ktax", "sd_descvor", "sd_edt", "sd_ctrvrs", "so_art_c", "so_art_c"})
            s.push_back(c);
    // The packages: the titles and lines of the chosen one, asked again at OK, the
    // transport agent checked when his field is validated and at OK, the upload.
    for (const char* c :
         {"sd_mani", "sd_lineas", "sd_mani", "sd_lineas", "sd_age", "sd_age", "so_bul_c"})
        s.push_back(c);
    // The general budget: the settings for the filing term, the local currency's rate, the
    // importer's VAT condition, the rate again for the cover's budget, the sub-account, the
    // guarantee and the upload.
    for (const char* c :
         {"sd_cst", "sd_impco", "sd_ctrvrs", "sd_impco", "sd_cma", "sd_gar", "so_prg_c"})
        s.push_back(c);
    s.push_back("sd_tofic");  // the officialisation
    return s;
}

// A list as one text, a line each (so that a failure shows all of it).
inline std::string Junta(const std::vector<std::string>& lista) {
    std::string r;
    for (const std::string& s : lista) r += s + "\n";
    return r;
}

// The boxes shown along the road, "title|prompt|icon" each.
inline std::vector<std::string> CajasEsperadas() {
    return {
        "Mensaje de Advertencia|Recuerde mantener la tarjeta dentro del lector\n"
        "mientras dure la conexión.|64",
        // The picker's notice, at the title's first look-up and again at OK.
        "Informacion|El documento de transporte tiene varios títulos: elija uno|64",
        "Informacion|El documento de transporte tiene varios títulos: elija uno|64",
        // No item carries a Mercosur mark that calls for the certificate.
        "Tekal Novra|No corresponde acceder a la opción Certificación PAC / ORIGEN|64",
        "Estado|Declaración Oficializada: 26001IC04000777Z|64",
    };
}

}  // namespace caminotest
