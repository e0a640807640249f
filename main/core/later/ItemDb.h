#pragma once
// Item storage routines that the core calls. Installed at start-up by the item group;
// until then each entry fails plainly as not available.
#include <cstdint>
#include <string>

#include "core/later/Entrada.h"

namespace later::ItemDb {

// (declaration identifier, out some-invalid flag) → the declaration has items.
inline Entrada<bool(const std::string& iddt, bool& algunoInvalido)> EstadoItems{
    "ItemDb.EstadoItems"};
// (group, national code, object text, group-1 code in/out, mode) → a PTR row exists.
inline Entrada<bool(const std::string& ctpt, const std::string& cptrnat,
                    const std::string& lptrnatobj, std::string& cptrgr1, int16_t mode)>
    ExistePtr{"ItemDb.ExistePtr"};

}  // namespace later::ItemDb
