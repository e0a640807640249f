#pragma once
// The package-list loaders of the packages subsystem that fill the packages form's list from
// the server. Installed at start-up by the group that builds them; until then each entry
// fails plainly as not available.
#include "core/later/Entrada.h"

namespace later::Inicio {

// (the packages form) → the deposit entry's packages replaced the stored ones and fill the
// list.
inline Entrada<bool(forms::Form& bultos)> RecargaBultos{"Inicio.RecargaBultos"};
// (the packages form, initial-load flag) → the list holds the stored lines or the manifest
// title's lines.
inline Entrada<bool(forms::Form& bultos, bool& inicial)> CargaBultosLineas{
    "Inicio.CargaBultosLineas"};

}  // namespace later::Inicio
