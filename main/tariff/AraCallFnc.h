#pragma once
// The tariff request loaders: they fill the tariff controls' inputs from the item form's
// lists or from the local tables, compute an item's totals from its sub-items, check its
// third-agency requests and show an item budget's results.
//
// Every routine raises its errors again with " - AraCallFnc.<routine>" added to the
// source. The item in memory is passed as the fields it reads and writes.
#include <memory>
#include <string>

#include "arancel/arancel.h"
#include "items/CAraCall.h"
#include "items/CAraCallCampos.h"
#include "melquin/melquin.h"
#include "pendrix/pendrix.h"
#include "rt/variant.h"

namespace forms {
class ListView;
}

namespace AraCallFnc {

// ---- Item totals from sub-items ----
// The value-control totals of the item (QartUnst, QartValst, MontoFOBEstadistico,
// gTotFobgarst, gTotFobRecom, InvalidARA, CotDivisa): from the item form's sub-item
// lines (LVSItem), from the item alone, or from its SBT rows. True, or an error; the
// result fields change only when the whole run succeeds.
bool TotalAraSBT(forms::ListView& lvsItem, items::CAraCallCampos& call);
bool TotalARANoSBT(items::CAraCallCampos& call);
bool TotalAraSBT_DB(items::CAraCallCampos& call);

// ---- Item variables ----
// The item block into the control's Art: false, with nothing handed over, when the
// destination type has no STA row valid at the operation date or a transshipment datum
// is missing. infAd is the item form's complementary-information list (on screen), or
// nullptr in the total validation (lote true).
bool AraLoadInfoART(const std::string& tipoDest, const std::string& fechaFutura,
                    const std::string& fechaImponible, arancel::IVedidoz& control,
                    items::CAraCallCampos& call, bool lote = false,
                    const forms::ListView* infAd = nullptr);
// The item's transshipment reference: Empty when the declaration's destination type is
// not under the control, the integer -1 when a datum is missing (on screen a missing
// manifest datum is shown), else the text. The batch reads the item's (NART) title datum.
rt::Variant ControlTrasbordo(const std::string& nart, bool lote,
                             const forms::ListView* infAd = nullptr);
// INDNCM onto the control's Art: from the item form's cancellations list, or from the
// declaration's DCN rows.
bool AraLoadDCN(arancel::IVedidoz& control, const forms::ListView& lstCancel);
bool AraLoadDCN_DB(const std::string& iddt, arancel::IVedidoz& control);
// The gross-income variables onto the control's Art.
bool AraLoadIngBr(const std::string& iddt, arancel::IVedidoz& control);

// ---- Cover variables, complementary information, advantages ----
// The cover block into Gen; false when the declaration has no DDT row.
bool AraLoadInfoDDT(const std::string& iddt, arancel::IVedidoz& control);
// Suffix data into Suf and complementary information into InfCom.
bool AraLoadInfCpl(const std::string& iddt, const forms::ListView& infAd,
                   arancel::IVedidoz& control);
bool AraLoadInfoCpl_DB(const std::string& iddt, const std::string& nart,
                       arancel::IVedidoz& control);
// Appends the declaration's cover data of kind "D".
bool AraLoadInfoCplGral(const std::string& iddt, melquin::IVars& vars);
// The advantage codes, "*" when there is none.
bool AraLoadVen(const forms::ListView& lvVen, arancel::IVedidoz& control);
bool AraLoadVen_DB(const std::string& iddt, const std::string& nart, arancel::IVedidoz& control);

// ---- Manual liquidation ----
// The manual-liquidation control's cover block (Gen) and item block (Art); false, with
// nothing handed over, when the declaration has no DDT row or the destination type no
// STA row valid at the operation date.
bool PendrixLoadInfo(const std::string& iddt, const std::string& tipoDest,
                     const std::string& fechaFutura, pendrix::IPendrix& control,
                     items::CAraCall& call);
// The item's stored liquidation reloaded and the manual-liquidation form run over it:
// true when accepted (the main tax concept's base then gives MArtBasImp and MArtBasDiv);
// false when cancelled or after an error shown in a box (both LMan and LiqM emptied).
bool LiqManualItem(const std::string& iddt, const std::string& nart, const std::string& tipo,
                   items::CAraCall& call);

// ---- Cover-level budget variables ----
// The cover block of the cover-level call into the Gen of call.Melquin; false when the
// declaration (call.Iddt) has no DDT row. tipoDest gives the STA variables, fechaFutura
// (empty when none) the date sent.
bool AraLoadInfoPrgn(items::CAraCall& call, const std::string& tipoDest,
                     const std::string& fechaFutura);

// ---- Budget results on screen ----
// The record's concepts, documents and benefits into the budget form's lists.
void LlenaScreenPresup(items::CAraCall& call, forms::ListView& lstHead, forms::ListView& lstBody,
                       forms::ListView& lstBenef);
// The documents list's references back into the documents (rows the user added become
// new documents with an empty value).
void UpdateDocsAra(melquin::IVars& documentos, const forms::ListView& lstBody);
// The complementary information ("D") and suffixes ("S") the server returned merged into
// the item form's list; a datum declared on the cover is not added again.
void UpdateInfCplAra(items::CAraCall& call, forms::ListView& lvInfAd);
// New collections over the same elements, in the same order.
std::shared_ptr<melquin::IConcepts> CopyConcepts(melquin::IConcepts& conceptos);
std::shared_ptr<melquin::IVars> CopyVars(melquin::IVars& vars);

// ---- Third-agency requests ----
// The requests of the last tariff call (gSito) that the item's cancellations do not
// inform raise -9999; true. The informed ones are taken out of gSito.
bool CheckSito(const forms::ListView& lstCancel, items::CAraCall& call);
bool CheckSito_DB(items::CAraCall& call);

}  // namespace AraCallFnc
