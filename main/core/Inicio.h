#pragma once
// Inicio: the program's start-up (regional settings, the local database, the splash
// window, the main window in the "not connected" state), the main window's caption
// rule, and two small routines the windows share.
#include <functional>
#include <string>

namespace forms {
class Control;
class Form;
}  // namespace forms

namespace Inicio {

// The start-up sequence. Returns 0 once the main window is shown (the program then
// lives in the host's event loop), or the exit status when start-up ended the
// program: wrong regional settings, no local database, a second instance, or an error
// (shown as "Error: n (description)" titled "VOR - Error").
int Main();
// Behind the splash window: the database opened, the main window loaded with its
// caption and its menus off, the progress from 10 to 100, the splash window closed.
void CargaInicial();
// 1001 passes of message processing, so that the splash window can paint.
void EsperaSplash();

// True when the embedded database can be used: its data folder exists or can be made,
// and is writable.
bool ServidorLocalInstalado();

// The caption: "VOR Versión 6.5", then " - ", the office and its description when an
// office is chosen, and then " - " and the declaration when one is open.
void ArmaCaption(forms::Form& form);
// The same caption with the office's description as it was read last, reading nothing (the
// caption of a declaration that ended because another workstation took it, while every
// call of the database still raises that loss).
void ArmaCaptionSinLeer(forms::Form& form);
// Enables or disables the control, or one tab of a tab strip (tab index -1: the whole
// control).
void HabilitaControl(forms::Control& control, bool habilitado, int tab);
// Shows the server's messages in the main window's message panel: every line feed
// becomes CR LF and one final carriage return is dropped (written back to the text).
void MuestraMensajes(std::string& texto);

// How the program ends after the exit sequence; the executable installs its host's
// quit. Ending also drops the single-instance lock.
void SetFin(std::function<void()> fin);
void Fin();

}  // namespace Inicio
