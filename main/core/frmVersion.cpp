/*
 * Builds the fixed-size version dialog with its text label still empty: the caller fills
 * lblVersion before showing it, and OK, also the default button, unloads the form.
 */
#include "core/frmVersion.h"

frmVersion::frmVersion() : Form("frmVersion") {
    SetCaption("Versión");
    SetBackColor(forms::color::White);
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(6150, 2325);  // the window's inside, as designed

    lblVersion.SetFont({.size = 9.75});
    lblVersion.SetBackColor(forms::color::White);
    lblVersion.SetWordWrap(true);
    cmdOK.SetCaption("&OK");
    cmdOK.SetDefault(true);
    cmdOK.OnClick.Connect([this] { Unload(); });
}
