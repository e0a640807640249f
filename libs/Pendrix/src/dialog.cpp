// The complementary-datum dialog.
#include "pendrix/dialog.h"

#include "internal.h"

namespace pendrix {

CDatoCompDlg::CDatoCompDlg(const forms::Event<bool&, const std::string&, std::string&>& event,
                           std::string datum)
    : Form("CDatoCompDlg"), event_(event), datum_(std::move(datum)) {
    SetCaption("Ingreso de dato complementario");
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterOwner);
    SetClientSize(DluX(293), DluY(84));

    txt208.SetTabIndex(0);
    txt208.SetText("");
    cmd209.SetCaption("Validar lo ingresado");
    cmd209.SetDefault(true);
    cmd209.SetTabIndex(1);
    // Escape, as the close box, ends the dialog with the cancel marker.
    cmd210.SetCaption("Terminar el tratamiento");
    cmd210.SetCancel(true);
    cmd210.SetTabIndex(2);
    lbl211.SetCaption(
        "El arancel ha detectado el uso de un dato complementario no especificado en el "
        "despacho !");
    lbl211.SetWordWrap(true);
    lbl212.SetCaption("Ingrese por favor el valor de :");

    // Loading replaces the constructor's captions with those of the string table, limits the entry
    // to 40 characters and clears any earlier value.
    OnLoad.Connect([this] {
        SetCaption(Text(1063));
        lbl211.SetCaption(Text(1059));
        lbl212.SetCaption(tariffdialogue::Fill(Text(1060), {datum_}));
        cmd209.SetCaption(Text(1061));
        cmd210.SetCaption(Text(1062));
        txt208.SetText("");
        txt208.SetMaxLength(40);
        value_.reset();
    });
    cmd209.OnClick.Connect([this] { Validate(); });
    cmd210.OnClick.Connect([this] {
        value_.reset();
        Unload();
    });
}

// Unloads the form if the modal Show returns while it is still loaded.
void CDatoCompDlg::DoModal(forms::Form* owner) {
    Show(forms::ShowMode::Modal, owner);
    if (IsLoaded()) Unload();
}

// ok starts true, so with no handler connected the typed text is accepted as it stands. The
// handler may rewrite dato: if "12" is typed and it sets "12.00", value_ becomes "12.00". If it
// refuses, "12" is put back and the dialog stays open for another try. Only this method fills
// value_, so closing the dialog any other way leaves it empty, which Com reads as a cancel.
void CDatoCompDlg::Validate() {
    bool ok = true;
    const std::string typed = txt208.Text();
    std::string dato = typed;
    event_(ok, datum_, dato);
    // The host's value when accepted, the typed text when refused.
    txt208.SetText(ok ? dato : typed);
    if (ok) {
        value_ = dato;
        Unload();
    } else {
        txt208.SetFocus();
    }
}

}  // namespace pendrix
