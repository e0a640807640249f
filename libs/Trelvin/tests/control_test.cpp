// The card control apart from the card: its creation, properties, size and stored
// settings, the command words, the default code's setting, and a library that is
// missing or lacks a function.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "com/com.h"
#include "dorquin/property_bag.h"
#include "nalvet.h"
#include "reg/registry.h"
#include "testsupport/scripted_host.h"
#include "testsupport/temp_root.h"
#include "trelvin/card_forms.h"
#include "trelvin/trelvin.h"

namespace {

// Uses no simulated card: the tests choose the library through its folder, so they can run with
// none at all or with one that lacks functions.
class ControlTest : public ::testing::Test {
  protected:
    // The folder is state of the whole process, so a test that changed it would pass it on to the
    // next. Going back to "" also closes the library.
    void TearDown() override { trelvin::nalvet::UseFolderForTests(""); }

    bool Llama(std::string cmd) {
        std::string tipo = "D";
        std::string serie = "000AFF1002030405";
        return ctl.CallTarjeta(cmd, tipo, serie);
    }

    testsupport::TempRoot root;
    testsupport::ScriptedHost host;
    trelvin::RalvecTrjChipM ctl;
};

TEST_F(ControlTest, IsCreatedByItsProgIdWithEmptyPropertiesAndKeepsItsSize) {
    // Lower case on purpose: the ProgID is found whatever its case.
    auto c = com::Create<trelvin::IRalvecTrjChipM>("trelvin.ralvectrjchipm");
    ASSERT_TRUE(c);
    for (const std::string& v : {c->CUIT(), c->ApellNom(), c->TipoTarj(), c->FechPers(),
                                 c->NroSerieTarjeta(), c->NumOrden()})
        EXPECT_EQ(v, "");
    // One measure above and one below the fixed size; neither has an effect.
    ctl.Resize(2000, 90);
    EXPECT_EQ(ctl.Width(), 500);
    EXPECT_EQ(ctl.Height(), 350);
}

TEST_F(ControlTest, PropertiesAreStoredAndReadUnderTheirNamesInTheirOrder) {
    ctl.SetCUIT("20123456786");
    ctl.SetApellNom("PEREZ JUAN");
    ctl.SetTipoTarj("T");
    ctl.SetFechPers("15032003");
    ctl.SetNroSerieTarjeta("000AFF1002030405");
    ctl.SetNumOrden("01");
    dorquin::PropertyBag bag;
    ctl.WriteProperties(bag);
    std::vector<std::string> nombres;
    for (const auto& [n, v] : bag.Entries()) nombres.push_back(n);
    // The order is that in which WriteProperties writes, not that of the setters above.
    EXPECT_EQ(nombres, (std::vector<std::string>{"ApellNom", "FechPers", "NroSerieTarjeta",
                                                 "NumOrden", "CUIT", "TipoTarj"}));

    trelvin::RalvecTrjChipM otro;
    // A value that differs from the stored one shows that reading replaces what the control held.
    otro.SetNumOrden("99");
    otro.ReadProperties(bag);
    EXPECT_EQ(otro.CUIT(), "20123456786");
    EXPECT_EQ(otro.ApellNom(), "PEREZ JUAN");
    EXPECT_EQ(otro.NroSerieTarjeta(), "000AFF1002030405");
    EXPECT_EQ(otro.NumOrden(), "01");
    // A bag with one name: the five others become empty instead of keeping their earlier values.
    otro.ReadProperties(dorquin::PropertyBag{{"CUIT", "1"}});
    EXPECT_EQ(otro.CUIT(), "1");
    EXPECT_EQ(otro.NumOrden(), "");  // missing names read as empty
}

TEST_F(ControlTest, AnUnknownCommandWordTouchesNoCard) {
    // No library at all: any card access would show its error.
    trelvin::nalvet::UseFolderForTests(root.Path().string());
    // CONEXIONES begins with a valid word and must still be refused, as the whole word is
    // compared.
    for (const char* cmd : {"", "CONEXIONES", "BAJA"}) {
        EXPECT_FALSE(Llama(cmd)) << cmd;
        EXPECT_EQ(host.LastBox().prompt, "Error en los parámetros");
        EXPECT_EQ(host.LastBox().title, "Error - Acción");
        EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    }
    EXPECT_EQ(host.Boxes().size(), 3u);
}

TEST_F(ControlTest, AMissingLibraryIsShownAndTheCommandFails) {
    trelvin::nalvet::UseFolderForTests(root.Path().string());
    EXPECT_FALSE(Llama("  alto "));  // trimmed and in upper case: ALTO
    // One box although the library is needed twice: powering the card off at the end fails in the
    // same way, and Termina drops that second error.
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt,
              "53 - No se encontró el archivo: " + (root.Path() / "libNalvet.so").string());
    EXPECT_EQ(host.LastBox().title, "Error");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
}

TEST_F(ControlTest, AMissingFunctionIsShownTheCardIsPoweredOffAndTheRequestUnloaded) {
    // This library has the two power functions but no RdFil, so CONEXION gets past its power-on
    // and fails at the first read.
    trelvin::nalvet::UseFolderForTests(TRELVIN_PARTIAL_DIR);
    host.OnModal("FIngresTarj",
                 [](forms::Form& f) { static_cast<trelvin::FIngresTarj&>(f).BOk.UserClick(); });
    // Must survive, because the failing read comes before any field is replaced.
    ctl.SetCUIT("20123456786");
    EXPECT_FALSE(Llama("CONEXION"));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt,
              "453 - No se encuentra el punto de entrada RdFil en la biblioteca Nalvet");
    EXPECT_EQ(host.LastBox().title, "Error");
    EXPECT_EQ(ctl.CUIT(), "20123456786");
    EXPECT_TRUE(forms::LoadedForms().empty());

    // RTLD_NOLOAD gives a handle only if the library is already loaded, so the counters read below
    // belong to the copy the control has called. It also takes a reference, which has to be given
    // back for the library to be unloaded.
    void* lib = ::dlopen(TRELVIN_PARTIAL_DIR "/libNalvet.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(::dlsym(lib, "g_powerOn")), 1);
    // Exactly one power-off for one power-on: the command that raised still went through Termina.
    EXPECT_EQ(*static_cast<int32_t*>(::dlsym(lib, "g_powerOff")), 1);
    ::dlclose(lib);
}

// A run-time error inside Validar: shown as "n - description"; FBienvenido powers the
// card off and stays open, FChkPasswd only shows it.
TEST_F(ControlTest, AMissingFunctionInsideADialogIsShownAndTheDialogStaysOpen) {
    // The dialogs are created directly and not through CallTarjeta, so no Termina runs and a
    // counted power-off can only come from the dialog.
    trelvin::nalvet::UseFolderForTests(TRELVIN_PARTIAL_DIR);
    const std::string falta =
        "453 - No se encuentra el punto de entrada ChkCod en la biblioteca Nalvet";
    const trelvin::Despachante desp{"20123456786", "PEREZ", "T", "01", "15032003", ""};
    host.OnModal("FBienvenido", [](forms::Form& f) {
        auto& w = static_cast<trelvin::FBienvenido&>(f);
        w.txtPwd.SetText("CLAVE1");
        w.bt_ok.UserClick();
        EXPECT_TRUE(w.Visible());
        EXPECT_FALSE(w.G_Ok);
        // An error raised inside Validar must not leave the wait pointer on the screen.
        EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
        w.bt_cancel.UserClick();
    });
    trelvin::FBienvenido bienvenido;
    bienvenido.InitForm(desp, "D");
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, falta);
    EXPECT_EQ(host.LastBox().title, "Error");
    void* lib = ::dlopen(TRELVIN_PARTIAL_DIR "/libNalvet.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(::dlsym(lib, "g_powerOff")), 1);

    host.OnModal("FChkPasswd", [](forms::Form& f) {
        auto& w = static_cast<trelvin::FChkPasswd&>(f);
        // The same text in the three boxes passes the confirmation, and it isn't the default code,
        // so the change gets as far as ChkCod, which the library lacks.
        for (forms::TextBox* b : {&w.txtActual, &w.txtNew, &w.txtRetry}) b->SetText("NUEVA1");
        w.bt_ok.UserClick();
        EXPECT_TRUE(w.Visible());
        w.bt_cancel.UserClick();
    });
    trelvin::FChkPasswd cambio;
    cambio.InitForm(desp);
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.LastBox().prompt, falta);
    // Still the one power-off counted for FBienvenido: FChkPasswd added none.
    EXPECT_EQ(*static_cast<int32_t*>(::dlsym(lib, "g_powerOff")), 1);
    ::dlclose(lib);
}

TEST_F(ControlTest, TheLibraryIsLoadedFromTheProgramsOwnFolder) {
    const std::string propia = trelvin::nalvet::Folder();
    ASSERT_FALSE(propia.empty());
    EXPECT_TRUE(std::filesystem::path(propia).is_absolute());
    // Finding libTrelvin.so there shows that the folder is taken from the file that holds the
    // code, not from the working directory.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(propia) / "libTrelvin.so"));
}

TEST_F(ControlTest, TheDefaultCodeIsASettingDeliveredAsTropel) {
    // Nothing has been stored yet in the test's temporary root, so the delivered code is the
    // answer.
    EXPECT_EQ(trelvin::ClaveDefecto(), "TROPEL");
    EXPECT_TRUE(trelvin::EsClaveDefecto(" tropel  "));
    reg::HKEY k = 0;
    reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, "Software\\Ralvec\\Trelvin", reg::KEY_ALL_ACCESS,
                        &k, nullptr);
    reg::RegSetValueEx(k, "ClaveDefecto", reg::REG_SZ, reg::EncodeString("INICIO"));
    reg::RegCloseKey(k);
    // The new setting works at once because it is read on each call. It replaces the delivered
    // code, so TROPEL is no longer refused as the default.
    EXPECT_TRUE(trelvin::EsClaveDefecto("inicio"));
    EXPECT_FALSE(trelvin::EsClaveDefecto("TROPEL"));
}

// Lengths are counted in characters, not bytes: "ÑANDU" takes three blanks to reach 8 although its
// UTF-8 form has six bytes. A text of nine characters comes back whole instead of being cut to 8.
TEST(CardFuncText, RellenaPadsWithBlanksAndKeepsLongerTexts) {
    struct Caso {
        std::string in;
        int n;
        std::string out;
    };
    for (const Caso& c : {Caso{"ABC", 8, "ABC     "}, Caso{"", 8, "        "},
                          Caso{"ÑANDU", 8, "ÑANDU   "}, Caso{"ABCDEFGHI", 8, "ABCDEFGHI"}})
        EXPECT_EQ(trelvin::CardFunc::Rellena(c.in, c.n), c.out) << c.in;
}

}  // namespace
