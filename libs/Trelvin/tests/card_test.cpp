// The card control on the simulated card, with a scripted user: each command from
// the card request to the card powered off, the dialogs' answers and messages, and
// what lands on the card.
#include <gtest/gtest.h>

#include <algorithm>

#include "forms/host.h"
#include "reg/registry.h"
#include "testsupport/scripted_host.h"
#include "testsupport/sim_card.h"
#include "testsupport/temp_root.h"
#include "trelvin/card_forms.h"
#include "trelvin/trelvin.h"

namespace {

using testsupport::SimCard;
using trelvin::FBienvenido;
using trelvin::FChkPasswd;
using trelvin::FIngresTarj;
using trelvin::FTarjExt;

// Serial number of the simulated card. Its 16 characters are exactly the length that MismaTarjeta
// compares.
constexpr const char* kSerie = "000AFF1002030405";

// The code appears twice: Lector(-4201, "x") gives "Error en interfase del lector [-4201] - x
// (-4201)".
std::string Lector(int code, const std::string& texto) {
    return "Error en interfase del lector [" + std::to_string(code) + "] - " + texto + " (" +
           std::to_string(code) + ")";
}

class CardTest : public ::testing::Test {
  protected:
    // HIST results depend on the index stored on the card, so each test starts from a new history.
    void SetUp() override { card->FreshHistory(); }
    // Checked after each test, whatever its command did: a path through CallTarjeta that leaves
    // the card powered fails here.
    void TearDown() override { EXPECT_FALSE(card->Powered()); }

    // CallTarjeta takes its texts by non-const reference, hence the local copies. The optional
    // arguments are left out, which HIST doesn't accept; that command has its own helper below.
    bool Llama(const std::string& cmd, std::string serieAnt = kSerie) {
        std::string c = cmd, tipo = "D";
        return ctl.CallTarjeta(c, tipo, serieAnt);
    }
    bool Hist(std::string nro, std::string fecha, int16_t& slot) {
        std::string c = "HIST", tipo = "D", serie = kSerie, ver = "6.5";
        return ctl.CallTarjeta(c, tipo, serie, &nro, &fecha, &ver, &slot);
    }
    void IngresaTarjeta() {
        host.OnModal("FIngresTarj",
                     [](forms::Form& f) { static_cast<FIngresTarj&>(f).BOk.UserClick(); });
    }
    // Types a code into txtPwd (its whole text selected on entry) and presses Enter.
    static void Clave(FBienvenido& w, const std::string& code) {
        w.txtPwd.SetFocus();
        // Clears what an earlier refused try left behind, so a second call types into an empty
        // box.
        w.txtPwd.SetText("");
        w.UserType(code);
        w.UserPressKey(forms::key::Return);
    }
    // The codes presented to the card, in order.
    std::vector<std::string> Presentados() const {
        std::vector<std::string> out;
        // Picks the exchanges whose instruction byte is 0x20, the presentation of a code; file
        // reads and writes are left out. The data is taken as sent, padding included.
        for (const auto& x : card->Exchanges())
            if (x.header[1] == 0x20) out.emplace_back(x.data.begin(), x.data.end());
        return out;
    }
    std::vector<std::string> Mensajes() const {
        std::vector<std::string> out;
        for (const auto& b : host.Boxes()) out.push_back(b.prompt);
        return out;
    }

    testsupport::TempRoot root;
    testsupport::ScriptedHost host;
    testsupport::ScopedSimCard card;
    // Declared last and so destroyed first, while the card, the scripted host and the temporary
    // root still exist.
    trelvin::RalvecTrjChipM ctl;
};

// ---- CONEXION ---------------------------------------------------------------------

TEST_F(CardTest, ConexionReadsTheIdentityAndLogsOnWithTheCode) {
    // The answers have to be scripted before the command runs, because CallTarjeta returns only
    // after its modal forms have closed.
    IngresaTarjeta();
    host.OnModal("FBienvenido", [](forms::Form& f) {
        auto& w = static_cast<FBienvenido&>(f);
        EXPECT_EQ(w.Label5.Caption(), "Señor: ");
        // The form shows 33 characters of the name, while the ApellNom property checked further
        // down keeps the 35 of the card's field.
        EXPECT_EQ(w.Nombre.Caption(), "PEREZ JUAN CARLOS                ");  // 33 characters
        EXPECT_EQ(w.lblCUIT.Caption(), "20-12345678-6");
        Clave(w, "CLAVE1");  // Enter pads and submits
    });
    // Blanks and lower case on purpose: the command word is trimmed and put in upper case before
    // it is compared.
    EXPECT_TRUE(Llama("  conexion "));
    EXPECT_EQ(ctl.CUIT(), "20123456786");
    EXPECT_EQ(ctl.ApellNom(), "PEREZ JUAN CARLOS                  ");
    EXPECT_EQ(ctl.TipoTarj(), "T");
    EXPECT_EQ(ctl.NumOrden(), "01");
    EXPECT_EQ(ctl.FechPers(), "15032003");
    EXPECT_EQ(ctl.NroSerieTarjeta(), kSerie);
    // Six characters typed, eight presented: Enter filled the code up with two blanks.
    EXPECT_EQ(Presentados(), (std::vector<std::string>{"CLAVE1  "}));
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_TRUE(forms::LoadedForms().empty());
}

TEST_F(CardTest, TheNameKeepsTheCardsFillerBytes) {
    testsupport::CardIdentity id = SimCard::Holder();
    id.apellNom = "NUÑEZ ANA";
    // With a zero byte as filler the test can tell a name kept as it was read from one that was
    // trimmed or padded with blanks.
    id.filler = '\0';
    card->SetIdentity(id);
    IngresaTarjeta();
    host.OnModal("FBienvenido",
                 [](forms::Form& f) { static_cast<FBienvenido&>(f).bt_cancel.UserClick(); });
    EXPECT_FALSE(Llama("CONEXION"));
    // Nine characters and 26 fillers make the field of 35; the Ñ counts as one character although
    // it takes two bytes in UTF-8. The property is set although the logon was abandoned, since the
    // card is read before the dialog opens.
    EXPECT_EQ(ctl.ApellNom(), "NUÑEZ ANA" + std::string(26, '\0'));
}

TEST_F(CardTest, AbandoningTheCardRequestKeepsThePropertiesAndTouchesNoCard) {
    // Values the simulated card doesn't have, so a read that happened in spite of the refusal
    // would show.
    ctl.SetCUIT("27000000001");
    ctl.SetNroSerieTarjeta("ANTERIOR");
    host.OnModal("FIngresTarj",
                 [](forms::Form& f) { static_cast<FIngresTarj&>(f).BCancel.UserClick(); });
    EXPECT_FALSE(Llama("CONEXION"));
    EXPECT_EQ(ctl.CUIT(), "27000000001");
    EXPECT_EQ(ctl.NroSerieTarjeta(), "ANTERIOR");
    EXPECT_TRUE(card->Exchanges().empty());
    EXPECT_TRUE(forms::LoadedForms().empty());
}

TEST_F(CardTest, WrongCodesAreCountedByTheCardUntilItLocks) {
    IngresaTarjeta();
    host.OnModal("FBienvenido", [](forms::Form& f) {
        auto& w = static_cast<FBienvenido&>(f);
        // Three refusals are counted by the card, and the fourth try meets a card that is already
        // locked, which gives another code (-4010).
        for (int i = 0; i < 4; ++i) {
            Clave(w, "OTRA");
            EXPECT_TRUE(w.Visible());  // refused: the form stays open
            EXPECT_FALSE(w.G_Ok);
        }
        w.bt_cancel.UserClick();
    });
    EXPECT_FALSE(Llama("CONEXION"));
    const std::string base = "Error en la verificacion del codigo secreto (";
    // The fourth entry is taken from the box itself, so this comparison fixes the first three
    // texts and the number of boxes; the beginning of the fourth is checked right after it.
    EXPECT_EQ(Mensajes(),
              (std::vector<std::string>{Lector(-4201, base + "Primera presentacion erronea)."),
                                        Lector(-4202, base + "Segunda presentacion erronea)."),
                                        Lector(-4203, base + "Tercera presentacion erronea)."),
                                        host.Boxes().back().prompt}));
    EXPECT_EQ(host.Boxes().back().prompt.rfind("Error en interfase del lector [-4010] - ", 0), 0u)
        << host.Boxes().back().prompt;
    EXPECT_EQ(host.LastBox().title, "Error");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_TRUE(card->Locked());
}

TEST_F(CardTest, ARightCodeOnTheSecondTryIsAccepted) {
    IngresaTarjeta();
    host.OnModal("FBienvenido", [](forms::Form& f) {
        auto& w = static_cast<FBienvenido&>(f);
        Clave(w, "OTRA");
        Clave(w, "CLAVE1");
    });
    EXPECT_TRUE(Llama("CONEXION"));
    // The one box belongs to the first, refused code; a successful logon shows none.
    EXPECT_EQ(host.Boxes().size(), 1u);
}

TEST_F(CardTest, ABlankCodeIsRefusedWithoutAskingTheCard) {
    IngresaTarjeta();
    host.OnModal("FBienvenido", [](forms::Form& f) {
        auto& w = static_cast<FBienvenido&>(f);
        // Three blanks are text in the box but count as an empty code.
        w.UserType("   ");
        w.bt_ok.UserClick();
        EXPECT_TRUE(w.txtPwd.HasFocus());
        w.bt_cancel.UserClick();
    });
    EXPECT_FALSE(Llama("CONEXION"));
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{"Debe ingresar un valor."}));
    EXPECT_EQ(host.LastBox().title, "Control de Acceso");
    // The card was powered and read before the dialog opened, so the test looks for presented
    // codes and not for an empty exchange list.
    EXPECT_TRUE(Presentados().empty());
}

TEST_F(CardTest, TheDefaultCodeIsNeverPresented) {
    // The card would accept this code. The refusal therefore comes from the program, not from the
    // card.
    card->UseDefaultCode();
    IngresaTarjeta();
    host.OnModal("FBienvenido", [](forms::Form& f) {
        auto& w = static_cast<FBienvenido&>(f);
        // The leading blank and the lower case must not get the default code past the check.
        Clave(w, " tropel");
        EXPECT_TRUE(w.Visible());
        EXPECT_FALSE(w.G_Ok);
        w.bt_cancel.UserClick();  // the pointer is back to normal: Abandonar works
    });
    EXPECT_FALSE(Llama("CONEXION"));
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{
                              "Usted ha ingresado la clave por defecto, para continuar primero "
                              "debe actualizar su clave personal"}));
    EXPECT_EQ(host.LastBox().title, "Control de Acceso");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
    EXPECT_TRUE(Presentados().empty());
    // Refusing the code before it reaches the card also costs the holder none of the limited
    // tries.
    EXPECT_EQ(card->WrongPresentations(), 0);
    EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
}

TEST_F(CardTest, AnExtensionCardAsksWhetherToGoOn) {
    card->SetIdentity(SimCard::Extension());
    for (const bool sigue : {true, false}) {
        // Scripted again in each pass, since each pass runs a whole command with its own forms.
        IngresaTarjeta();
        host.OnModal("FBienvenido",
                     [](forms::Form& f) { Clave(static_cast<FBienvenido&>(f), "CLAVE1"); });
        host.OnModal("FTarjExt", [sigue](forms::Form& f) {
            auto& w = static_cast<FTarjExt&>(f);
            (sigue ? w.BOk : w.BCancel).UserClick();
        });
        // The right code alone doesn't decide for an extension card: the result follows the answer
        // given in FTarjExt.
        EXPECT_EQ(Llama("CONEXION"), sigue);
        EXPECT_EQ(ctl.TipoTarj(), "E");
        // Checked inside the loop because TearDown would only see the state after the second pass.
        EXPECT_FALSE(card->Powered());
    }
    EXPECT_TRUE(forms::LoadedForms().empty());
}

TEST_F(CardTest, AnUnreadableDateKeepsTheFieldsAlreadyReplaced) {
    // Marks the fields that come after the failing read. CUIT and NumOrden get the card's values,
    // while the date and the serial number must keep these.
    ctl.SetFechPers("01012000");
    ctl.SetNroSerieTarjeta("ANTERIOR");
    card->FailAt(0xB2, 3, 0x6A82);  // file 1 is two reads on this card; the third is file 2
    IngresaTarjeta();
    // FBienvenido has no script here: Conexion returns before it creates the form.
    EXPECT_FALSE(Llama("CONEXION"));
    EXPECT_EQ(ctl.CUIT(), "20123456786");
    EXPECT_EQ(ctl.NumOrden(), "01");
    EXPECT_EQ(ctl.FechPers(), "01012000");
    EXPECT_EQ(ctl.NroSerieTarjeta(), "ANTERIOR");
    // Two messages for one failure: the reader error first, then the one Conexion adds when
    // LeeDespachante gives false.
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[0].prompt.rfind("Error en interfase del lector [", 0), 0u);
    EXPECT_EQ(host.Boxes()[1].prompt, "No se han podido recuperar los datos.");
    EXPECT_EQ(host.Boxes()[1].title, "Error");
}

TEST_F(CardTest, NoCardInTheReaderIsAReaderError) {
    card->SetPresent(false);
    IngresaTarjeta();
    EXPECT_FALSE(Llama("CONEXION"));
    // A failed power-on ends the command at once, so the "No se han podido recuperar los datos."
    // box doesn't follow.
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt.rfind("Error en interfase del lector [-1] - ", 0), 0u)
        << host.LastBox().prompt;
}

// ---- CHKPASS ----------------------------------------------------------------------

class ChkPassTest : public CardTest {
  protected:
    // Fills the three boxes and presses Validar.
    static void Cambia(FChkPasswd& w, const std::string& actual, const std::string& nueva,
                       const std::string& otra) {
        // Sets the texts directly instead of typing them, so the padding done by Enter plays no
        // part and Validar gets the codes as given.
        w.txtActual.SetText(actual);
        w.txtNew.SetText(nueva);
        w.txtRetry.SetText(otra);
        w.bt_ok.UserClick();
    }
    // Returns the command's own answer, which is false however the change went; the tests look at
    // the card's code and the boxes to tell the outcome.
    bool ChkPass(testsupport::ScriptedHost::FormAction accion) {
        IngresaTarjeta();
        host.OnModal("FChkPasswd", std::move(accion));
        return Llama("CHKPASS");
    }
};

TEST_F(ChkPassTest, AThreeCharacterCodeIsStoredPaddedAndTheCommandStillGivesFalse) {
    EXPECT_FALSE(ChkPass(
        [](forms::Form& f) { Cambia(static_cast<FChkPasswd&>(f), "CLAVE1", "abc", "abc"); }));
    // Three letters and five blanks fill the eight places of the code, and the lower case is kept.
    EXPECT_EQ(card->Code(), "abc     ");
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_TRUE(forms::LoadedForms().empty());
}

TEST_F(ChkPassTest, AConfirmationThatDiffersOnlyInCaseIsRefused) {
    EXPECT_FALSE(ChkPass([](forms::Form& f) {
        auto& w = static_cast<FChkPasswd&>(f);
        // The two new codes are compared exactly, unlike the default code, where case doesn't
        // count.
        Cambia(w, "CLAVE1", "Nueva1", "NUEVA1");
        EXPECT_EQ(w.txtNew.Text(), "");
        EXPECT_EQ(w.txtRetry.Text(), "");
        EXPECT_TRUE(w.txtNew.HasFocus());
        w.bt_cancel.UserClick();
    }));
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{"Se ha encontrado una diferencia en la "
                                                    "confirmación de la nueva clave personal."}));
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_EQ(card->Code(), "CLAVE1  ");
    // The confirmation is checked before the card is asked, so a typing slip uses up no try.
    EXPECT_TRUE(Presentados().empty());
}

TEST_F(ChkPassTest, TheDefaultCodeCannotBeTheNewOne) {
    EXPECT_FALSE(ChkPass([](forms::Form& f) {
        auto& w = static_cast<FChkPasswd&>(f);
        // Mixed case, and a correct current code with a matching confirmation: only the check
        // against the default code is left to refuse it.
        Cambia(w, "CLAVE1", "Tropel", "Tropel");
        EXPECT_TRUE(w.Visible());
        w.bt_cancel.UserClick();
    }));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt.rfind("Usted ha ingresado la clave por defecto", 0), 0u);
    EXPECT_EQ(card->Code(), "CLAVE1  ");
}

TEST_F(ChkPassTest, AWrongCurrentCodeKeepsTheFormOpenAndTheCode) {
    EXPECT_FALSE(ChkPass([](forms::Form& f) {
        auto& w = static_cast<FChkPasswd&>(f);
        Cambia(w, "OTRA", "NUEVA1", "NUEVA1");
        EXPECT_TRUE(w.Visible());
        // Fills the three boxes again, so the second try doesn't depend on what the refusal left
        // in them.
        Cambia(w, "CLAVE1", "NUEVA1", "NUEVA1");  // a second try goes through
    }));
    // Only the wrong code shows a box; the change that succeeds closes the form silently.
    EXPECT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(card->Code(), "NUEVA1  ");
}

TEST_F(ChkPassTest, EnterMovesOnAndAnEmptyBoxKeepsTheFocus) {
    EXPECT_FALSE(ChkPass([](forms::Form& f) {
        auto& w = static_cast<FChkPasswd&>(f);
        w.txtActual.SetFocus();
        w.UserType("abc");
        w.UserPressKey(forms::key::Return);
        // Enter fills the box up to eight characters before it moves the focus, so the text seen
        // here is already padded.
        EXPECT_EQ(w.txtActual.Text(), "abc     ");
        EXPECT_TRUE(w.txtNew.HasFocus());
        w.UserPressKey(forms::key::Return);  // empty: refused, the focus stays
        EXPECT_TRUE(w.txtNew.HasFocus());
        w.bt_cancel.UserClick();
    }));
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{"Debe ingresar un valor."}));
}

// ---- ALTO -------------------------------------------------------------------------

TEST_F(CardTest, AltoRefusesAnotherCardWithoutReadingIt) {
    // A value that no card of the test has. It survives because the serial number is compared
    // before the holder's data is read.
    ctl.SetCUIT("27000000001");
    EXPECT_FALSE(Llama("ALTO", "000AFF1002030499"));
    EXPECT_EQ(Mensajes(), (std::vector<std::string>{
                              "La tarjeta ingresada no es la misma que la que Ud. utilizó para "
                              "la conexión. Recuerde no retirar la tarjeta del lector"}));
    EXPECT_EQ(host.LastBox().title, "Error");
    EXPECT_EQ(ctl.CUIT(), "27000000001");
}

TEST_F(CardTest, AltoRefusesAnExtensionCardAfterReadingIt) {
    card->SetIdentity(SimCard::Extension());
    // The four blanks after the serial must not matter, so the refusal comes from the card type
    // and not from the serial.
    EXPECT_FALSE(Llama("ALTO", std::string(kSerie) + "    "));
    EXPECT_EQ(Mensajes(),
              (std::vector<std::string>{"Ud. NO puede oficializar con una tarjeta extensión"}));
    // The type is known only after reading, so the refused command has already replaced the
    // properties with the extension card's data.
    EXPECT_EQ(ctl.TipoTarj(), "E");
    EXPECT_EQ(ctl.NumOrden(), "02");
}

TEST_F(CardTest, AltoAcceptsTheHolderCardOfTheLogon) {
    EXPECT_TRUE(Llama("ALTO"));
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(ctl.CUIT(), "20123456786");
    // Powered off after its last command to the card.
    const auto& log = card->Log();
    const auto apagado = std::find(log.begin(), log.end(), "power off");
    ASSERT_NE(apagado, log.end());
    // Log entries that begin with "00 " are commands sent to the card; none may come after the
    // first "power off".
    EXPECT_TRUE(std::none_of(apagado, log.end(),
                             [](const std::string& l) { return l.rfind("00 ", 0) == 0; }));
}

// ---- HIST -------------------------------------------------------------------------

TEST_F(CardTest, HistWritesTheEntryIntoTheSlotAfterTheIndex) {
    // The next slot is the index plus one, modulo 20: a new card has index 0 and gives 1, 19 wraps
    // to 0, and 255 gives 256 modulo 20, which is 16.
    struct Caso {
        int indice;  // -1: a fresh card
        int16_t slot;
    };
    for (const Caso c : {Caso{-1, 1}, Caso{19, 0}, Caso{255, 16}, Caso{4, 5}}) {
        // The index written in one pass would otherwise be the starting point of the next.
        card->FreshHistory();
        if (c.indice >= 0) card->SetHistoryIndex(static_cast<uint8_t>(c.indice));
        // Set to -1, which is no slot, so that a reported slot 0 can be told from a value never
        // written.
        int16_t slot = -1;
        EXPECT_TRUE(Hist("04001IC04000123X", "05/03/2004", slot)) << c.indice;
        EXPECT_EQ(slot, c.slot);
        EXPECT_EQ(card->HistoryIndex(), c.slot);
        // Slots are 28 bytes apart, so slot 5 begins at byte 140. The 24 bytes checked are the 16
        // of the number and the date without its slashes: 05/03/2004 becomes 05032004.
        EXPECT_EQ(card->FileText(4, 28 * c.slot, 24), "04001IC04000123X05032004");
    }
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(CardTest, HistKeepsSlotZerosOtherBytes) {
    auto& f4 = card->File(4);
    // A running alphabet makes an overwritten byte visible. Bytes 24 to 26 are "yza", because the
    // letters start over at 26.
    for (int i = 0; i < 28; ++i) f4[i] = static_cast<uint8_t>('a' + i % 26);
    // The last byte of slot 0 holds the index of the whole history. With 19 the next entry goes
    // into slot 0 itself, the one slot that shares its 28 bytes with the index.
    f4[27] = 19;
    int16_t slot = -1;
    EXPECT_TRUE(Hist("04001IC04000123X", "31/12/2025", slot));
    EXPECT_EQ(slot, 0);
    // The entry covers bytes 0 to 23 and the three after it keep their letters; byte 27 is checked
    // separately as the index.
    EXPECT_EQ(card->FileText(4, 0, 27), "04001IC04000123X31122025yza");
    EXPECT_EQ(card->HistoryIndex(), 0);
}

TEST_F(CardTest, AFailedEntryWriteLeavesTheIndexAsItWas) {
    card->SetHistoryIndex(7);
    // Makes the first write fail, which is the entry's. The index is updated only after the entry
    // is stored, so it must still be 7.
    card->FailAt(0xD6, 1, 0x6581);
    int16_t slot = -1;
    EXPECT_FALSE(Hist("04001IC04000123X", "05/03/2004", slot));
    // The caller's variable is left alone on failure, so it can't be taken for a slot that was
    // written.
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(card->HistoryIndex(), 7);
    EXPECT_EQ(host.Boxes().size(), 1u);
}

TEST_F(CardTest, HistRefusesAnotherCard) {
    std::string c = "HIST", tipo = "D", serie = "FFFFFFFFFFFFFFFF", nro = "X", fecha = "01/01/2024";
    int16_t slot = -1;
    // Called directly because the Hist helper always passes the card's own serial. The version
    // argument may be null, since CallTarjeta doesn't use it.
    EXPECT_FALSE(ctl.CallTarjeta(c, tipo, serie, &nro, &fecha, nullptr, &slot));
    EXPECT_EQ(host.LastBox().prompt.rfind("La tarjeta ingresada no es la misma", 0), 0u);
    EXPECT_EQ(card->HistoryIndex(), 0);
}

}  // namespace
