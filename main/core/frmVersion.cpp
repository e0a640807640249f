#include "core/frmVersion.h"

frmVersion::frmVersion() : Form("frmVersion") {
    SetCaption("Versión");
    SetBackColor(forms::color::White);
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    Move({0, 0, 6150, 2325});

    lblVersion.SetFont({.size = 9.75});
    lblVersion.SetBackColor(forms::color::White);
    lblVersion.SetWordWrap(true);
    cmdOK.SetCaption("&OK");
    cmdOK.SetDefault(true);
    cmdOK.OnClick.Connect([this] { Unload(); });
}
