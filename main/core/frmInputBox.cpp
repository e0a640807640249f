/*
 * Asks for one obligatory upper-case text and keeps the answer in selection_. InitForm shows the
 * window modally, either button stores its result and hides the form, and the caller then reads
 * Selection.
 */
#include "core/frmInputBox.h"

#include "core/Campos.h"
#include "core/Recursos.h"
#include "core/later/frmSufijos.h"
#include "forms/host.h"

frmInputBox::frmInputBox() : Form("frmInputBox") {
    SetCaption(" Ingrese un Valor");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(5250, 1695);

    dqnInput.SetTypeMask(dorquin::CK_TIPOS::TText);
    dqnInput.SetUpperCase(true);
    dqnInput.SetTypeOfList(dorquin::CK_List::TWithoutList);
    dqnInput.SetButtonVisible(false);
    dqnInput.SetTypeUse(dorquin::CK_TypeUse::TObligatory);
    dqnInput.SetTabIndex(0);
    cmdAceptar.SetCaption("&Aceptar");
    cmdAceptar.SetTabIndex(1);
    cmdCancelar.SetCaption("&Cancelar");
    cmdCancelar.SetCancel(true);
    // Moving to Cancel skips the field's validation, so the user can leave while the obligatory
    // value is still missing.
    cmdCancelar.SetCausesValidation(false);
    cmdCancelar.SetTabIndex(2);

    Campos::Conecta(dqnInput);
    cmdAceptar.OnClick.Connect([this] {
        selection_ = dqnInput.Text();
        // Hiding ends the modal Show but keeps the form and its controls loaded for the caller.
        Hide();
    });
    cmdCancelar.OnClick.Connect([this] {
        selection_.clear();
        Hide();
    });
}

void frmInputBox::InitForm(const std::string& pMsg) {
    lblInput.SetCaption(pMsg);
    SetCaption(Recursos::LoadResString(554));
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    Show(forms::ShowMode::Modal, &later::frmSufijos::Ventana());
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
}
