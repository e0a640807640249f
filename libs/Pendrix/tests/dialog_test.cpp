// The complementary-datum dialog in the scripted host.
#include "pendrix/dialog.h"
#include "forms/forms.h"
#include "helpers.h"

namespace pendrix::test {
namespace {

// Runs the dialog without a screen: each test registers a handler for CDatoCompDlg, and DoModal
// runs it with the open form so that it can type, click and check. After DoModal returns, Value
// tells the outcome: the accepted text, or nullopt for a cancel. The event is passed to the dialog
// as its validator; where no test code is connected to it, the typed text is accepted as it is.
class Dialog : public ::testing::Test {
  protected:
    testsupport::ScriptedHost host_;
    forms::Event<bool&, const std::string&, std::string&> event_;
};

TEST_F(Dialog, OpensWithItsTextsAndLayout) {
    CDatoCompDlg dlg(event_, "PESO NETO");
    host_.OnModal("CDatoCompDlg", [](forms::Form& f) {
        auto& d = static_cast<CDatoCompDlg&>(f);
        EXPECT_EQ(d.Caption(), "Ingreso de dato complementario");
        EXPECT_EQ(d.lbl211.Caption(),
                  "El arancel ha detectado el uso de un dato complementario no especificado en "
                  "el despacho !");
        // The name given to the constructor takes the place of %s in the table's text.
        EXPECT_EQ(d.lbl212.Caption(), "Ingrese por favor el valor de PESO NETO :");
        EXPECT_EQ(d.cmd209.Caption(), "Validar lo ingresado");
        EXPECT_EQ(d.cmd210.Caption(), "Terminar el tratamiento");
        EXPECT_TRUE(d.cmd209.Default());
        EXPECT_EQ(d.txt208.Text(), "");
        EXPECT_EQ(d.txt208.MaxLength(), 40);
        EXPECT_EQ(d.ScaleWidth(), DluX(293));
        EXPECT_EQ(d.ScaleHeight(), DluY(84));
        EXPECT_EQ(d.txt208.Left(), 165);  // 7 units: 10.5 pixels, rounded to 11
        d.cmd210.UserClick();
    });
    dlg.DoModal(nullptr);
    EXPECT_EQ(dlg.Value(), std::nullopt);
}

TEST_F(Dialog, TheFortyFirstCharacterCannotBeTyped) {
    CDatoCompDlg dlg(event_, "X");
    host_.OnModal("CDatoCompDlg", [](forms::Form& f) {
        auto& d = static_cast<CDatoCompDlg&>(f);
        d.txt208.SetFocus();
        // One character more than MaxLength is typed, so the last 7 has to be lost.
        d.UserType(std::string(41, '7'));
        EXPECT_EQ(d.txt208.Text(), std::string(40, '7'));
        d.UserPressKey(forms::key::Return);  // the default button
    });
    dlg.DoModal(nullptr);
    EXPECT_EQ(dlg.Value(), std::string(40, '7'));
}

TEST_F(Dialog, ARefusedValueKeepsTheDialogOpenAndAReplacedOneIsTaken) {
    int calls = 0;
    event_.Connect([&](bool& ok, const std::string& tipo, std::string& dato) {
        EXPECT_EQ(tipo, "MARCA");
        ++calls;
        if (dato == "mal") {
            // The validator gets the text by reference and changes it before refusing; the box
            // must still show "mal", which proves that a change made along with a refusal is
            // discarded.
            dato = "ignored";
            ok = false;
        } else {
            dato = "BIEN";
        }
    });
    CDatoCompDlg dlg(event_, "MARCA");
    host_.OnModal("CDatoCompDlg", [](forms::Form& f) {
        auto& d = static_cast<CDatoCompDlg&>(f);
        d.txt208.SetText("mal");
        d.cmd209.UserClick();
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(d.txt208.Text(), "mal");  // the typed text when refused
        EXPECT_EQ(d.ActiveControl(), &d.txt208);
        d.txt208.SetText("bien");
        d.cmd209.UserClick();
        // On acceptance the validator's replacement is also written back to the box, not just
        // returned by Value.
        EXPECT_EQ(d.txt208.Text(), "BIEN");
    });
    dlg.DoModal(nullptr);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(dlg.Value(), "BIEN");
}

TEST_F(Dialog, EscapeAndTheCloseBoxCancel) {
    // Each way of closing gets a new dialog and handler, and the text typed beforehand must not
    // come back as a value.
    for (bool escape : {true, false}) {
        CDatoCompDlg dlg(event_, "X");
        host_.OnModal("CDatoCompDlg", [escape](forms::Form& f) {
            auto& d = static_cast<CDatoCompDlg&>(f);
            d.txt208.SetText("algo");
            if (escape)
                d.UserPressKey(forms::key::Escape);
            else
                d.UserClose();
        });
        dlg.DoModal(nullptr);
        EXPECT_EQ(dlg.Value(), std::nullopt);
    }
}

TEST_F(Dialog, AnEmptyTextIsAValue) {
    CDatoCompDlg dlg(event_, "X");
    host_.OnModal("CDatoCompDlg",
                  [](forms::Form& f) { static_cast<CDatoCompDlg&>(f).cmd209.UserClick(); });
    dlg.DoModal(nullptr);
    // An empty string is an accepted answer and must stay distinct from nullopt, which means
    // cancelled.
    EXPECT_EQ(dlg.Value(), "");
}

}  // namespace
}  // namespace pendrix::test
