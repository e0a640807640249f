#pragma once
// The certification of PAC/origin lines. Installed at start-up by the group that builds it; until
// then each entry fails plainly as not available.
#include <cstdint>
#include <string>

#include "core/later/Entrada.h"

namespace later::PacOrigen {

inline Entrada<void()> MnuCerPACORI{"MnuCerPACORI"};
// The certification form "CERTIFICACION PAC/ORIGEN" of the open declaration, modal over
// the owner; its OK sets Globales::gPacOri to "S".
inline Ventana FPacOri{"FPacOri"};

// The certification form's line check and the item picker, built after the form. The form
// passes itself: ControlesPAC reads the PAC/ROM line from the tab's six fields.
// FPacOri.CheckPACFmtNovra: 0 for a declaration identifier, 1 for a DUA number with a
// right check digit, -1 with a wrong one.
inline Entrada<int16_t(const std::string& destino)> CheckPACFmtNovra{"FPacOri.CheckPACFmtNovra"};
// FPacOri.ControlesPAC: true when the line may be inserted for that item (already shown
// its own message otherwise).
inline Entrada<bool(forms::Form& fPacOri, const std::string& item)> ControlesPAC{
    "FPacOri.ControlesPAC"};
// FPacOriBus, modal over the certification form: the chosen item as the picker writes it
// into the mode's item field ("1" export documents, "2" PAC/ROM), "" when closed without.
inline Entrada<std::string(forms::Form& fPacOri, const std::string& modo)> FPacOriBus{"FPacOriBus"};

}  // namespace later::PacOrigen
