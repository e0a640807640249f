#pragma once
// The item storage routines of the declaration's items.
#include <cstdint>
#include <string>

#include "core/later/SrvBuf.h"

namespace ItemDb {

// The compensation section of a payment request: the marker line "LCF", one line per
// LCF row of the identifier (iddt, ilcf, clcfdgi, clcftax, mlcfimppag with two
// decimals), the marker again; from line `linea` on, which is advanced past it.
void CargaLCF(later::ISrvBuf& buf, const std::string& iddt, int32_t& linea);

}  // namespace ItemDb
