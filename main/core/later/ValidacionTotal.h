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

// ---- Batch item results writer ----
namespace items {
struct CAraCallCampos;
class CCodProd;
}  // namespace items

namespace later::BatchFnc {

// (the batch form's item in memory after its batch budget, item number, the run's
// product-code catalogue, error text in/out) → the item's results are stored. False hands
// back the reason ("Error en la tabla ART", "[n] description", ...) and leaves every table
// as it was; it joins the caller's transaction.
inline Entrada<bool(items::CAraCallCampos& item, const std::string& nart,
                    items::CCodProd* catalogo, std::string& error)>
    GuardaResultadosItem{"BatchFnc.GuardaResultadosItem"};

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

// ---- The tariff request loaders the total validation form answers the tariff call with ----
namespace arancel {
class IVedidoz;
}
namespace items {
class CAraCall;
}

namespace later::AraCallFnc {

// (the form's tariff call) → every third-agency request of the budget is informed by the
// item's cancellations; otherwise raises -9999 naming the missing ones.
inline Entrada<bool(items::CAraCall& call)> CheckSito_DB{"AraCallFnc.CheckSito_DB"};
// (declaration, item number, the form's tariff control) → the item's complementary data,
// suffixes and advantages from CPL and SRG onto the control.
inline Entrada<bool(const std::string& iddt, const std::string& nart, arancel::IVedidoz& control)>
    AraLoadInfoCpl_DB{"AraCallFnc.AraLoadInfoCpl_DB"};
inline Entrada<bool(const std::string& iddt, const std::string& nart, arancel::IVedidoz& control)>
    AraLoadVen_DB{"AraCallFnc.AraLoadVen_DB"};
// (destination type, future operation date, taxable-moment date, control, item) → the item
// block from the local tables (the batch's reading of the transshipment datum).
inline Entrada<bool(const std::string& tipoDest, const std::string& fechaFutura,
                    const std::string& fechaImponible, arancel::IVedidoz& control,
                    items::CAraCallCampos& call)>
    AraLoadInfoART{"AraCallFnc.AraLoadInfoART"};
// (declaration, control) → the cover block, the gross income, the cancellations' NCM mark.
inline Entrada<bool(const std::string& iddt, arancel::IVedidoz& control)> AraLoadInfoDDT{
    "AraCallFnc.AraLoadInfoDDT"};
inline Entrada<bool(const std::string& iddt, arancel::IVedidoz& control)> AraLoadIngBr{
    "AraCallFnc.AraLoadIngBr"};
inline Entrada<bool(const std::string& iddt, arancel::IVedidoz& control)> AraLoadDCN_DB{
    "AraCallFnc.AraLoadDCN_DB"};
// (item) → the item's totals from its own fields, or from its SBT rows.
inline Entrada<bool(items::CAraCallCampos& call)> TotalARANoSBT{"AraCallFnc.TotalARANoSBT"};
inline Entrada<bool(items::CAraCallCampos& call)> TotalAraSBT_DB{"AraCallFnc.TotalAraSBT_DB"};

}  // namespace later::AraCallFnc
