#pragma once
// The operations of a classification certificate (CCtc, whose state the declaration group
// declares in declaration/BCompartido.h): its input lines, the bounds of each input for a
// declared quantity, and the two checks of the quantities discharged. No database or
// server code; errors reach the caller unchanged.
#include <cstdint>
#include <memory>

#include "declaration/BCompartido.h"
#include "items/CInsumos.h"
#include "rt/decimal.h"

namespace Ctc {

// The certificate's input lines; a certificate without any gets an empty collection,
// kept for every later read.
CInsumos& Insumos(CCtc& ctc);
// Replaces the held input lines by the collection given (a null one empties them).
void SetInsumos(CCtc& ctc, std::shared_ptr<CInsumos> insumos);

// For every input line, in collection order: CantMin = input Cantidad × pQDec ÷ the
// certificate's Cantidad (multiplied first), and CantUtil back to 0. A certificate
// quantity of 0 raises 11 (division by zero) on the first line, before anything changes.
void CalculoMinIns(CCtc& ctc, const rt::Decimal& pQDec);

// Every input's CantUtil within [CantMin, CantMax]; else false with the first failure's
// number in pErrNro: 159 nothing used, 160 below the minimum, 161 above the maximum.
// pErrNro is left as it came when all pass.
bool VerifInsProd(CCtc& ctc, int32_t& pErrNro);
// The same walk with the residue bounds [CantMinResId, CantMaxResId]: 159, 163, 164.
bool VerifResProd(CCtc& ctc, int32_t& pErrNro);

}  // namespace Ctc
