// The two dialogs of the tariff control in the scripted host.
#include <gtest/gtest.h>

#include "arancel/control.h"
#include "arancel/dialogs.h"
#include "testsupport/scripted_host.h"
#include "testsupport/temp_root.h"

namespace arancel {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// owner_ stands for the host's window; the dialogs are given its address, so it has to outlive
// them, as a fixture member does.
class DialogsTest : public ::testing::Test {
  protected:
    testsupport::TempRoot root_;
    testsupport::ScriptedHost host_;
    forms::Form owner_{"frmItem"};
};

TEST_F(DialogsTest, DialogUnitsBecomeTwipsAtTheSansSerifsBaseUnits) {
    // Four horizontal units make 6 pixels, eight vertical units make 13, and a pixel is 15 twips.
    // At that ratio a width of 300 units is 450 pixels, or 6750 twips.
    EXPECT_EQ(DluX(4), 6 * 15);
    EXPECT_EQ(DluY(8), 13 * 15);
    Rows rows;
    CSeleccionDlg d(&owner_, 0, true, rows);
    EXPECT_EQ(d.ScaleWidth(), DluX(300));
    EXPECT_EQ(d.ScaleHeight(), DluY(210));
    EXPECT_EQ(d.lstOpciones.Left(), DluX(7));
    EXPECT_EQ(d.lstOpciones.Width(), DluX(286));
    EXPECT_EQ(d.btnCancelar.Top(), DluY(182));
}

TEST_F(DialogsTest, OptionDialogOpensWithItsTextsAndTheFirstOptionMarked) {
    // The list shows the second field of each row. The third row has only one field and must still
    // appear, with an empty text, so that positions keep matching the rows.
    const Rows rows = {{"1", "Uno"}, {"2", "Dos"}, {"3"}};
    for (int lang : {0, 1}) {
        CSeleccionDlg d(&owner_, lang, true, rows);
        // The handler plays the user while DoModal runs, so it is set before that call, and its
        // last click is what ends the dialog.
        host_.OnModal("CSeleccionDlg", [&](forms::Form&) {
            EXPECT_EQ(d.Caption(), lang ? "Sélection d'une option" : "Seleccion de una opcion");
            EXPECT_EQ(d.btnNinguna.Caption(),
                      lang ? "Ne choisir aucune option" : "No seleccionar ninguna");
            EXPECT_EQ(d.btnSeleccionar.Caption(),
                      lang ? "Choisir l'option sélectionnée" : "Seleccionar la opción marcada");
            EXPECT_EQ(d.btnCancelar.Caption(),
                      lang ? "Arrêter le traitement" : "Cancelar el  tratamiento");
            ASSERT_EQ(d.lstOpciones.ListCount(), 3);
            EXPECT_EQ(d.lstOpciones.List(1), "Dos");
            EXPECT_EQ(d.lstOpciones.List(2), "");  // a row without field 2
            EXPECT_EQ(d.lstOpciones.ListIndex(), 0);
            EXPECT_EQ(d.ActiveControl(), &d.btnNinguna);  // first in tab order
            d.btnSeleccionar.UserClick();
        });
        // The result is the marked row's position counted from 0, not the "1" in the row's first
        // field.
        EXPECT_EQ(d.DoModal(), 0);
    }
    EXPECT_EQ(host_.Forms().back().owner, "frmItem");
}

TEST_F(DialogsTest, NoneCannotBeChosenWhenTheButtonIsOff) {
    const Rows rows = {{"1", "Uno"}};
    CSeleccionDlg d(&owner_, 0, false, rows);
    host_.OnModal("CSeleccionDlg", [&](forms::Form&) {
        EXPECT_FALSE(d.btnNinguna.Enabled());
        // With the none button disabled, the opening focus passes over it to the cancel button.
        EXPECT_EQ(d.ActiveControl(), &d.btnCancelar);
        d.btnNinguna.UserClick();  // does nothing
        // Still visible means the click on the disabled button did not end the dialog; the cancel
        // click below does.
        EXPECT_TRUE(d.Visible());
        d.btnCancelar.UserClick();
    });
    EXPECT_EQ(d.DoModal(), kSelectionCancelled);
}

TEST_F(DialogsTest, DoubleClickShowsTheWholeOptionOnOneLine) {
    const Rows rows = {{"1", "Uno"}, {"2", "Dos\nlíneas\ny más"}};
    CSeleccionDlg d(&owner_, 0, true, rows);
    host_.OnModal("CSeleccionDlg", [&](forms::Form&) {
        d.lstOpciones.UserSelectItem(1);
        // A double click only shows the option in a message box, with each line break turned into
        // a blank. The dialog stays open and the row stays marked, so the choice still needs the
        // button.
        d.lstOpciones.UserDblClickItem(1);
        EXPECT_TRUE(d.Visible());
        EXPECT_EQ(d.lstOpciones.ListIndex(), 1);
        d.btnSeleccionar.UserClick();
    });
    EXPECT_EQ(d.DoModal(), 1);
    ASSERT_EQ(host_.Boxes().size(), 1u);
    EXPECT_EQ(host_.Boxes()[0].prompt, "Dos líneas y más");
    EXPECT_EQ(host_.Boxes()[0].title, "Mensaje de Informacion ...");
}

TEST_F(DialogsTest, AnEmptyOptionListChoosesNone) {
    const Rows rows;
    CSeleccionDlg d(&owner_, 0, true, rows);
    host_.OnModal("CSeleccionDlg", [&](forms::Form&) { d.btnSeleccionar.UserClick(); });
    // With no row to mark, the select button yields the same result as choosing none, never
    // position 0.
    EXPECT_EQ(d.DoModal(), kSelectionNone);
}

TEST_F(DialogsTest, DatumDialogTextsAndItsLimit) {
    CVedidozCtrl c;
    c.SetLang(1);
    // The datum's name is empty here, so the %s of the request text vanishes and two blanks remain
    // before the colon.
    CDatoCompDlg d(c, "", &owner_);
    host_.OnModal("CDatoCompDlg", [&](forms::Form&) {
        EXPECT_EQ(d.Caption(), "Saisie de donnée complémentaire");
        EXPECT_EQ(d.lblAviso.Caption(),
                  "Le tarif a détecté l'utilisation d'une donnée "
                  "complémentaire non spécifiée dans la déclaration !");
        EXPECT_EQ(d.lblPedido.Caption(), "Saisir s'il vous-plaît la valeur de  :");
        EXPECT_EQ(d.btnValidar.Caption(), "Valider");
        EXPECT_EQ(d.btnTerminar.Caption(), "Terminer le traitement");
        EXPECT_EQ(d.ActiveControl(), &d.txtDato);
        // Of 50 typed characters the field keeps the first 40. Escape then gives the cancel value,
        // whatever had been typed.
        d.UserType(std::string(50, '7'));
        EXPECT_EQ(d.txtDato.Text(), std::string(40, '7'));
        d.UserPressKey(forms::key::Escape);
    });
    EXPECT_EQ(d.DoModal(), kCancelValue);
}

}  // namespace
}  // namespace arancel
