#pragma once
// The officialised-declarations window. Installed at start-up by the group that builds it; until
// then each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"

namespace later::frmDecOfic {

inline Ventana InitForm{"frmDecOfic.InitForm"};
// The identifier of the declaration last chosen in the query; empty when none.
inline Entrada<std::string()> gDeclaracion{"frmDecOfic.gDeclaracion"};
// The same query with its date-to field left unchecked (usage TStriking), as the free-zone
// screens open it; the choice is read from gDeclaracion afterwards.
inline Ventana InitFormHastaLibre{"frmDecOfic.InitForm (dqnHta TStriking)"};

}  // namespace later::frmDecOfic
