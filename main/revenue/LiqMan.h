#pragma once
// LiqMan: the local copy of a liquidation the customs server holds as pending, so that the
// general budget can pay or guarantee it. "sd_liq" lists the pending liquidations of a
// declaration (flag "1") or sends one liquidation (flag "0"); the copy is stored as one
// LIQ row and one LIT row per tax line, and deleted by its liquidation identifier.
#include <string>

#include "core/later/SrvBuf.h"

namespace LiqMan {

// Asks "sd_liq" for the identifier and flag ("1" list, "0" data). True when the answer
// holds data in buf; false when the call failed (the service layer told the user) or the
// answer is the status line alone (7030 for "1", 7027 for "0", shown here).
bool CallSdLiq(later::ISrvBuf& buf, const std::string& id, const std::string& flag);

// Stores a flag-"0" answer: line 1 the 23 header fields into LIQ, lines 2.. the 8 fields of
// each tax line into LIT, all or nothing; the header's iliqext becomes the current
// declaration (Globales::gIddt). Raises every failure with " - LiqMan.CargaLIT_LIQ".
bool CargaLIT_LIQ(later::ISrvBuf& buf);

// Deletes the LIQ and LIT rows of the liquidation identifier, both or neither.
void BorraLiquidacion(const std::string& id);

// A critical box of the text under "Liquidación Manual" (string 677), the mouse pointer
// back to normal first.
void Caja(const std::string& texto);

}  // namespace LiqMan
