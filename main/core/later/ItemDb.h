#pragma once
// Item storage routines that the core calls. Installed at start-up by the item group;
// until then each entry fails plainly as not available.
#include <cstdint>
#include <string>

#include "core/later/Entrada.h"
#include "core/later/SrvBuf.h"

namespace later::ItemDb {

// (declaration identifier, out some-invalid flag) → the declaration has items.
inline Entrada<bool(const std::string& iddt, bool& algunoInvalido)> EstadoItems{
    "ItemDb.EstadoItems"};
// (group, national code, object text, group-1 code in/out, mode) → a PTR row exists.
inline Entrada<bool(const std::string& ctpt, const std::string& cptrnat,
                    const std::string& lptrnatobj, std::string& cptrgr1, int16_t mode)>
    ExistePtr{"ItemDb.ExistePtr"};
// (buffer, identifier, line counter in/out): writes the compensation section of a payment
// request from the counter's line on and advances the counter past it.
inline Entrada<void(ISrvBuf& buf, const std::string& iddt, int32_t& linea)> CargaLCF{
    "ItemDb.CargaLCF"};

// (declaration identifier): drops the declaration's stored liquidation data.
inline Entrada<void(const std::string& iddt)> BorraDatosLiq{"ItemDb.BorraDatosLiq"};

}  // namespace later::ItemDb
