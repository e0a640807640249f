// The connection commands of the main window with the simulated card, the test customs
// server and a download stand-in: the card logon up to the messages panel and the
// connected menus, the disconnection and where each failing step ends, the logon-mode
// switch, and the change of the card's personal code.
#include <gtest/gtest.h>

#include "core/MenuFnc.h"
#include "server/Conexion.h"
#include "server/Secuencia.h"
#include "server/tests/puesto.h"

namespace {

using servertest::kCuitTarjeta;
using servertest::kSerieTarjeta;

// Adds the check of the disconnected state to the connected workstation of Puesto. Its SetUp
// leaves the card in the reader, office "001" stored as the last one used, a message answer with
// two notices and the main window shown. A test queues its dialog answers before it calls Comando,
// because the dialogs open and close inside that call.
class SecuenciaBase : public servertest::Puesto {
  protected:
    using servertest::Puesto::Puesto;
    // The state of an explicit disconnection.
    void EsperaDesconectado() {
        // Node and office were also empty after SetUp, so a logon that got further must have had
        // them cleared again.
        EXPECT_EQ(Globales::gNodoActual, "");
        EXPECT_EQ(Globales::gAduanaActual, "");
        EXPECT_EQ(Globales::gDescHabil, "");
        EXPECT_EQ(Globales::gIddt, "");
        // The operation date must no longer be the one the message service gave, "17/12/2026" in
        // these tests.
        EXPECT_EQ(db->OperDate(), "30/12/3000");
        EXPECT_EQ(Globales::gVersion, "65.0");
        // The caption loses the office part, " - 001 Capital", that a finished connection adds.
        EXPECT_EQ(FMain::Principal().Caption(), "VOR Versión 6.5");
        EXPECT_EQ(Estado(), "VOR");
        // Both logon menus come back because the parameter table as installed allows both ways;
        // with another MNLDAP row one of these checks would fail.
        EXPECT_TRUE(Habilitado("MnuConex"));
        EXPECT_TRUE(Habilitado("MnuConexClave"));
        EXPECT_FALSE(Habilitado("MnuDescon"));
        EXPECT_FALSE(FMain::Principal().FMsgs.Visible());
    }
};

class Secuencia : public testsupport::OnEngine<SecuenciaBase> {};

// Follows one logon in two halves. Comando returns while the messages panel is still open, and the
// click on BMsgOk runs the rest: the download, the date, the caption and the connected menus.
TEST_P(Secuencia, ACardLogonStopsAtTheMessagesAndOkDownloadsAndConnects) {
    IngresaTarjeta();
    AceptaOficina();
    FMain::Principal().Comando("MnuConex");

    EXPECT_EQ(Cajas(), (std::vector<std::string>{
                           "Mensaje de Advertencia|Recuerde mantener la tarjeta dentro del lector\n"
                           "mientras dure la conexión."}));
    EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
    EXPECT_TRUE(Globales::gModoTarjeta);
    // SetUp cleared gCuit, so this value can have come only from the logon.
    EXPECT_EQ(Globales::gCuit, kCuitTarjeta);
    EXPECT_EQ(Globales::gNroSerieTarjeta, kSerieTarjeta);
    EXPECT_EQ(Globales::gTipoUsuario, "T");
    EXPECT_EQ(Globales::gNumOrden, "01");
    EXPECT_EQ(Globales::gFechPers, "15032003");
    EXPECT_EQ(server.Calls("sd_conexion"), 1);
    EXPECT_EQ(server.Calls("sg_desmsg"), 1);
    // The office was cleared too; "001" is what the registry value "ADU" held and the logon dialog
    // offered.
    EXPECT_EQ(Globales::gAduanaActual, "001");
    // Name and agent kind match the entry that SetUp put in the provider's fixture for this CUIT.
    EXPECT_EQ(Globales::gDescHabil, "PEREZ JUAN");
    EXPECT_EQ(Globales::gTipoAgente, "D");
    // Waiting for "&Ok": the messages shown, only "Salir" enabled, nothing downloaded.
    FMain& f = FMain::Principal();
    EXPECT_TRUE(f.FMsgs.Visible());
    // The answer's first line, the date, is not part of the text. Each line after it is a message
    // and ends in CR LF, the last one included.
    EXPECT_EQ(f.TMsgs.Text(), "Bienvenido\r\nSegundo aviso\r\n");
    EXPECT_EQ(f.BMsgOk.Caption(), "&Ok");
    EXPECT_EQ(descargas, 0);
    EXPECT_TRUE(Habilitado("MnuSalir"));
    EXPECT_FALSE(Habilitado("MnuConex"));
    EXPECT_FALSE(Habilitado("MnuDescon"));

    f.BMsgOk.UserClick();
    EXPECT_FALSE(f.FMsgs.Visible());
    EXPECT_EQ(descargas, 1);
    EXPECT_EQ(db->OperDate(), "17/12/2026");
    EXPECT_EQ(Estado(), "Fecha de Operación NOVRA: 17/12/2026");
    // The office name is that of the BUR row for "001".
    EXPECT_EQ(f.Caption(), "VOR Versión 6.5 - 001 Capital");
    EXPECT_TRUE(Habilitado("MnuDescon"));
    EXPECT_TRUE(Habilitado("MnuClave"));  // card mode
    EXPECT_FALSE(Habilitado("MnuConex"));
    EXPECT_FALSE(Habilitado("MnuConexClave"));
    // Still the reminder alone: neither the click nor the download added a box.
    EXPECT_EQ(host.Boxes().size(), 1u);
    EXPECT_TRUE(forms::LoadedForms().size() == 1u);  // the main window alone
}

TEST_P(Secuencia, WithoutMessagesTheDownloadFollowsAtOnce) {
    // Replaces the answer of SetUp by one with the date line and no messages, so the panel has
    // nothing to show and no click is needed.
    servicios.Responde("sg_desmsg", {kCuitTarjeta}, testsupport::Ok({{"17/12/2026"}}));
    IngresaTarjeta();
    AceptaOficina();
    FMain::Principal().Comando("MnuConex");
    EXPECT_FALSE(FMain::Principal().FMsgs.Visible());
    EXPECT_EQ(descargas, 1);
    EXPECT_EQ(Estado(), "Fecha de Operación NOVRA: 17/12/2026");
}

TEST_P(Secuencia, DisconnectionClearsTheOfficeReleasesTheLockAndShowsVor) {
    servicios.Responde("sg_desmsg", {kCuitTarjeta}, testsupport::Ok({{"17/12/2026"}}));
    IngresaTarjeta();
    AceptaOficina();
    FMain::Principal().Comando("MnuConex");
    ASSERT_TRUE(Habilitado("MnuDescon"));
    // Both declarations are locked by this same installation, and just the first is the open one.
    // That tells a release by declaration from a release of all locks the installation holds.
    tdb.Insert("DDT", {{"IDDT", "7"}, {"IDDTEXT", "26001IC04000001X"}, {"CDDTTEKALID", "TK-0001"}});
    tdb.Insert("DDT", {{"IDDT", "8"}, {"IDDTEXT", "26001IC04000002X"}, {"CDDTTEKALID", "TK-0001"}});
    Globales::gIddt = "26001IC04000001X";

    FMain::Principal().Comando("MnuDescon");
    EsperaDesconectado();
    // A released lock is a null CDDTTEKALID; the row itself stays.
    EXPECT_TRUE(tdb.Scalar("SELECT CDDTTEKALID FROM DDT WHERE IDDT = '7'").IsNull());
    EXPECT_EQ(tdb.Scalar("SELECT CDDTTEKALID FROM DDT WHERE IDDT = '8'").ToString(), "TK-0001");
    // The card's values of the last logon stay.
    EXPECT_EQ(Globales::gCuit, kCuitTarjeta);
    EXPECT_EQ(Globales::gNroSerieTarjeta, kSerieTarjeta);
    EXPECT_EQ(server.Calls("sd_conexion"), 1);  // the server is not told

    FMain::Principal().Comando("MnuDescon");  // no declaration open: no lock to release
    EsperaDesconectado();
}

// Each step that fails or is cancelled ends in the state of "&Desconexión".
TEST_P(Secuencia, EveryFailingStepEndsDisconnected) {
    // One way for the logon to go wrong. prepara queues the dialog answers and sets up the
    // failure, cajas lists the boxes expected from it, and conCuit tells whether gCuit must hold
    // the card's CUIT at the end.
    struct Caso {
        const char* nombre;
        std::function<void()> prepara;
        std::vector<std::string> cajas;  // after the steps' own
        bool conCuit;                    // the card was read
    };
    // The reminder comes once the card has been read, so the cases that stop earlier expect no
    // box.
    const std::string aviso =
        "Mensaje de Advertencia|Recuerde mantener la tarjeta dentro del lector\nmientras dure la "
        "conexión.";
    const std::vector<Caso> casos = {
        {"card cancelled",
         [this] {
             // The reader dialog is confirmed but the personal code is not given, so the card
             // counts as not read.
             host.OnModal("FIngresTarj", [](forms::Form& f) {
                 static_cast<trelvin::FIngresTarj&>(f).BOk.UserClick();
             });
             host.OnModal("FBienvenido", [](forms::Form& f) {
                 static_cast<trelvin::FBienvenido&>(f).bt_cancel.UserClick();
             });
         },
         {},
         false},
        {"no card",
         [this] {
             card->SetPresent(false);
             host.OnEveryModal("FIngresTarj", [](forms::Form& f) {
                 static_cast<trelvin::FIngresTarj&>(f).BCancel.UserClick();
             });
         },
         {},
         false},
        {"logon dialog cancelled",
         [this] {
             IngresaTarjeta();
             host.OnModal("FConexion",
                          [](forms::Form& f) { static_cast<FConexion&>(f).BCancel.UserClick(); });
         },
         {aviso},
         true},
        {"message service failed",
         [this] {
             IngresaTarjeta();
             AceptaOficina();
             // This answer stays in force for the following cases, which is why each of them sets
             // a good one of its own.
             servicios.Responde("sg_desmsg", {kCuitTarjeta}, testsupport::NoOk());
         },
         {aviso},
         true},
        {"download failed",
         [this] {
             IngresaTarjeta();
             AceptaOficina();
             // The download runs and reports failure by its result alone; no box beyond the
             // reminder is expected.
             descargaOk = false;
             servicios.Responde("sg_desmsg", {kCuitTarjeta}, testsupport::Ok({{"17/12/2026"}}));
         },
         {aviso},
         true},
        {"download not available",
         [this] {
             IngresaTarjeta();
             AceptaOficina();
             // With nothing installed the call raises error 429, which must end in a box and still
             // leave the program disconnected.
             later::Telecarga::Telecargar.Install(nullptr);
             servicios.Responde("sg_desmsg", {kCuitTarjeta}, testsupport::Ok({{"17/12/2026"}}));
         },
         {aviso, "VOR - Error|Error: 429 (Telecarga.Telecargar is not available in this build)"},
         true},
    };
    // The cases share one workstation, so each starts with an empty CUIT and an empty record, and
    // the end of the loop undoes what prepara changed.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Globales::gCuit.clear();
        host.ClearRecord();
        c.prepara();
        FMain::Principal().Comando("MnuConex");
        std::vector<std::string> cajas;
        // Keeps the boxes whose title is one of these two, since rfind with position 0 tests for a
        // prefix. Boxes with other titles, such as those of a service call, are not compared.
        for (const std::string& caja : Cajas())
            if (caja.rfind("Mensaje de Advertencia|", 0) == 0 || caja.rfind("VOR - Error|", 0) == 0)
                cajas.push_back(caja);
        EXPECT_EQ(cajas, c.cajas);
        EsperaDesconectado();
        // Disconnecting keeps the card's values, so the CUIT remains wherever the card was read
        // before the failure.
        EXPECT_EQ(Globales::gCuit, c.conCuit ? kCuitTarjeta : "");
        EXPECT_EQ(forms::LoadedForms().size(), 1u);
        // Drops the answers left over; otherwise the lasting one of "no card" would cancel the
        // reader dialog of the next case.
        host.ClearScript();
        card->SetPresent(true);
        later::Telecarga::Telecargar.Install([this] {
            ++descargas;
            return descargaOk;
        });
        descargaOk = true;
    }
}

// The logon-mode switch of the parameter table.
TEST_P(Secuencia, TheLogonModeSwitchOffersCardPasswordOrBoth) {
    const std::string noDisponible = "TEKAL NOVRA|Funcionalidad no disponible";
    // Runs the password logon and returns the boxes it showed: an empty list means the menu was
    // accepted. The record is emptied first, so Forms().front() is afterwards the first form this
    // command opened.
    auto claveFiscal = [this] {
        host.ClearRecord();
        // A password logon gets as far as the web logon, which the user closes.
        host.OnModal("FConexionLDAP", [](forms::Form& f) { f.Unload(); });
        FMain::Principal().Comando("MnuConexClaveTit");
        // A refused command opens no dialog, and its unused answer must not remain for the next
        // one.
        host.ClearScript();
        return Cajas();
    };
    // The same for the card logon, given up at the reader dialog.
    auto tarjeta = [this] {
        host.ClearRecord();
        host.OnModal("FIngresTarj", [](forms::Form& f) {
            static_cast<trelvin::FIngresTarj&>(f).BCancel.UserClick();
        });
        FMain::Principal().Comando("MnuConex");
        host.ClearScript();
        return Cajas();
    };
    // Neither code: the password menus are refused and their submenus stay disabled.
    tdb.Exec("DELETE FROM PTR WHERE ctpt = 'MNLDAP'");
    // The menus were set when the window was shown, so they are set again from the changed table.
    MenuFnc::MenuDesconectado();
    EXPECT_EQ(claveFiscal(), (std::vector<std::string>{noDisponible}));
    EXPECT_FALSE(Habilitado("MnuConexClave"));
    EXPECT_FALSE(Habilitado("MnuConexUsuEsp"));
    EXPECT_TRUE(Habilitado("MnuConex"));
    EXPECT_EQ(Globales::gTipoUsuario, "T");
    EXPECT_EQ(tarjeta(), std::vector<std::string>{});
    EXPECT_EQ(host.Forms().front().name, "FIngresTarj");

    // "F" (as installed): both ways.
    Ptr("MNLDAP", 1, "F");
    EXPECT_EQ(claveFiscal(), std::vector<std::string>{});
    EXPECT_FALSE(Globales::gModoTarjeta);
    EXPECT_EQ(host.Forms().front().name, "FConexionLDAP");
    EXPECT_EQ(tarjeta(), std::vector<std::string>{});

    // "O": the password menus work, the card menu is refused and disabled.
    tdb.Exec("UPDATE PTR SET aptr = 2 WHERE ctpt = 'MNLDAP'");
    // The earlier row is still there with aptr 2; the switch follows the new row, numbered 1.
    Ptr("MNLDAP", 1, "O");
    EXPECT_EQ(tarjeta(), (std::vector<std::string>{noDisponible}));
    EXPECT_FALSE(Habilitado("MnuConex"));
    // The refusal comes before the reader dialog is opened.
    EXPECT_TRUE(host.Forms().empty());
    EXPECT_EQ(claveFiscal(), std::vector<std::string>{});
    EXPECT_EQ(host.Forms().front().name, "FConexionLDAP");
}

// With "O" as the single row, a password logon goes through without a box. The "Simp" command
// leaves user type "S", where the "Tit" command of the previous test goes with "T".
TEST_P(Secuencia, OnlyPasswordLogonDisablesTheCardMenu) {
    tdb.Exec("DELETE FROM PTR WHERE ctpt = 'MNLDAP'");
    Ptr("MNLDAP", 1, "O");
    MenuFnc::MenuDesconectado();
    host.OnModal("FConexionLDAP", [](forms::Form& f) { f.Unload(); });
    FMain::Principal().Comando("MnuConexClaveSimp");
    EXPECT_EQ(Globales::gTipoUsuario, "S");
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Secuencia, TheCodeChangeRunsTheCardsCommandUnderTheHourglass) {
    // Starts in password mode, so the check after the command shows that the command itself
    // switches to card mode.
    Globales::gModoTarjeta = false;
    host.OnModal("FIngresTarj",
                 [](forms::Form& f) { static_cast<trelvin::FIngresTarj&>(f).BOk.UserClick(); });
    host.OnModal("FChkPasswd", [](forms::Form& f) {
        // Checked inside the dialog's answer, because the pointer is back to normal when Comando
        // returns, even though the change was cancelled.
        EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Hourglass);
        static_cast<trelvin::FChkPasswd&>(f).bt_cancel.UserClick();
    });
    FMain::Principal().Comando("MnuClave");
    EXPECT_TRUE(Globales::gModoTarjeta);
    EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
}

TEST_P(Secuencia, InPasswordModeTheCardOnlyCommandsDoNothing) {
    Globales::gModoTarjeta = false;
    for (const char* comando : {"Hist", "ChkPass"}) {
        // CallTrj gets named strings, made anew for each command so that nothing carries over from
        // the one before.
        std::string cmd = comando, tipo = "T", a, b, c, d;
        EXPECT_TRUE(Inicio::CallTrj(cmd, tipo, a, b, c, d, false, nullptr)) << comando;
    }
    // The main window shown by SetUp is the one form allowed in the record, and the card must have
    // received no command.
    for (const auto& f : host.Forms()) EXPECT_EQ(f.name, "FMain");
    EXPECT_TRUE(card->Log().empty());
}

TEKAL_ON_BOTH_ENGINES(Secuencia);

}  // namespace
