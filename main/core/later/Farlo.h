#pragma once
// The connection client's installation identity, read from the main window's
// connection control. Installed by the main window when it makes that control; until
// then each entry fails plainly as not available, and a failure of the client raises
// to the reader.
#include <string>

#include "core/later/Entrada.h"

namespace later::Farlo {

// Installation identifier, empty when none.
inline Entrada<std::string()> TekalId{"TekalSp.TekalId"};
// Installation kind, one letter.
inline Entrada<std::string()> TekalTipo{"TekalSp.TekalTipo"};

}  // namespace later::Farlo
