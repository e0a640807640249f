#pragma once
// The cover sheet of a declaration, as the main window and the numbering reach it.
// Installed at start-up by the cover-sheet group; until then each entry fails plainly
// as not available.
#include <cstdint>
#include <string>

#include "core/later/Entrada.h"

namespace later::FCaratula {

inline Entrada<void(int16_t gModo)> SetModo{"FCaratula.gModo"};
inline Entrada<void()> InitForm{"FCaratula.InitForm"};
inline Ventana FIngBrutos{"FIngBrutos"};
// The destination-type field's Value as text.
inline Entrada<std::string()> AcIstaValue{"FCaratula.AcIsta"};
// Gives the destination-type field the input focus.
inline Entrada<void()> AcIstaSetFocus{"FCaratula.AcIsta"};

}  // namespace later::FCaratula
