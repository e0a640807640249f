#pragma once
// The post-shipment routines that the post-shipment item form shares with the cover.
// Installed at start-up by the group that builds them; until then each entry fails
// plainly as not available.
#include <string>

#include "core/later/Entrada.h"
#include "rt/decimal.h"

namespace later::BPost {

// (declaration IDDT) → the declaration's ART rows differ from those the cover loaded.
inline Entrada<bool(const std::string& iddt)> ItemsModificados{"BPost.ItemsModificados"};
// (table, column, key column, key, item or "") → the column's sum, 0 when nothing matches.
inline Entrada<rt::Decimal(const std::string& tabla, const std::string& campo,
                           const std::string& campoClave, const std::string& clave,
                           const std::string& item)>
    SumaCampo{"BPost.SumaCampo"};

}  // namespace later::BPost
