#pragma once
// What the total validation of a declaration's items asks of the items group. Installed
// at start-up by the items group; until then each entry fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"
#include "rt/decimal.h"

namespace later::BatchFnc {

// (item number, item type, error code out, the item's sub-item mark CArtSBItem) → the
// item's stored description and label fit the destination-type rules; false hands back
// the code (2238-2243). Rows that do not fit the item are deleted.
inline Entrada<bool(const std::string& nart, const std::string& tipoItem, std::string& error,
                    const std::string& cArtSBItem)>
    ValidaDescYRotuloBatch{"BatchFnc.ValidaDescYRotuloBatch"};

}  // namespace later::BatchFnc

// ---- The batch cancellation check ----
class CCtc;
namespace later::BatchFnc {

// (item number, destination type, declared quantity, tariff position, declared unit,
// drawback code, item type, certificate, origin, provenance, unit price, statistical unit,
// statistical quantity, state of the goods, value suffix, message in/out) → the item's
// stored cancellations pass; on false the message holds the reason for the batch log.
inline Entrada<bool(const std::string& nart, const std::string& ista,
                    const rt::Decimal& qartUntDcl, const std::string& iespnce,
                    const std::string& cartUntDcl, const std::string& cStaDbk,
                    const std::string& cartTyp, ::CCtc& ctc, const std::string& payOri,
                    const std::string& payPrc, const rt::Decimal& martUnitar,
                    const std::string& cartUntEst, const rt::Decimal& qartUntEst,
                    const std::string& cartUso, const std::string& sufijo, std::string& mensaje)>
    ValidaCancelacionesBatch{"BatchFnc.ValidaCancelacionesBatch"};

}  // namespace later::BatchFnc
