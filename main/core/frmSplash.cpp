/*
 * Shows start-up progress in a borderless window that stays up while the program goes on working.
 * InitForm turns the hourglass on, sets the texts and returns at once; the start-up code then
 * calls Progreso with values from 0 to 100. The pointer guard reloj_ is a member because it must
 * outlive InitForm, and unloading the window releases it.
 */
#include "core/frmSplash.h"

#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/Version.h"
#include "forms/host.h"
#include "rt/error.h"

frmSplash::frmSplash() : Form("frmSplash") {
    SetBorderStyle(forms::FormBorder::None);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetBackColor(forms::color::SysWindowText);
    Move({0, 0, 7620, 4110});

    Frame1.SetBorderStyle(forms::BorderStyle::None);
    Frame1.SetBackColor(forms::color::White);
    lblName.SetFont({.name = "Arial", .size = 18, .bold = true, .weight = 700});
    lblName.SetForeColor(0xC00000);
    lblName.SetAutoSize(true);
    const forms::Font texto{.size = 9.75};
    for (forms::Label* l : {&lblName, &lblVer, &lblInit}) l->SetBackColor(forms::color::White);
    lblVer.SetFont(texto);
    lblInit.SetFont(texto);
    PBStatus.SetMin(0);
    PBStatus.SetMax(100);
    OnUnload.Connect([this](int&) { reloj_.reset(); });
}

bool frmSplash::InitForm() {
    try {
        reloj_.emplace();
        lblName.SetCaption(Recursos::LoadResString(Recursos::kSistema));
        lblVer.SetCaption(Recursos::LoadResString(601) + Version::GetVersionTexto());
        lblInit.SetCaption(Recursos::LoadResString(602));
        Show(forms::ShowMode::Modeless);
        return true;
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
        // Releases the pointer here too, without relying on the unload event.
        reloj_.reset();
        Unload();
        return false;
    }
}

void frmSplash::Progreso(int valor) {
    PBStatus.SetValue(valor);
    // Start-up keeps this thread busy, so pending messages are handled here for the bar to
    // repaint; other waiting events run as well.
    forms::DoEvents();
}
