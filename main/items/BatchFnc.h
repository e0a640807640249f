#pragma once
// BatchFnc: the item routines that the item form, the post-shipment item form and the total
// validation of items share. Each block below is one concern.
#include <cstdint>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "items/CAraCallCampos.h"
#include "rt/decimal.h"

namespace forms {
class ListView;
}
namespace quimbel {
class ICatalogo;
}

namespace BatchFnc {

// ---- Cancellation checks ----
// The state read: the declaration in course (Globales::gIddt) and its destination type
// (Globales::gTipoDest), the connection's office, the operation date and the TABON yes and
// no codes kept at connection. None shows a box but the CUIT warning of the line check.

// One cancellation line of an earlier declaration against the customs server ("sd_canc")
// and the local rules. Arguments: the cancelled declaration, item and sub-item; the due
// date (out, set once the reply is read); the available quantity (out, set before the
// quantity test); the requested quantity; this item's tariff position; the position
// indicator (out: "X" outside the customs system, else the TABON yes code when the
// positions differ, the no code when they match); the cancelled line's position (out, on
// success after the call); the message (in: the service call's error slot, "0" for silent;
// out: the reason "n - text" on a refusal, or the position warning); the kind of the
// cancelled identifier (0 the customs system, >0 outside it, <0 invalid).
// True when the line may be cancelled. Database errors, a missing DDT row of the
// declaration in course, a reply without its data line and a failed call with no number in
// the slot raise to the caller.
bool ValidaCancelacionSrv(const std::string& iddtApu, const std::string& nartApu,
                          const std::string& nsbtApu, std::string& vence, rt::Decimal& disponible,
                          const rt::Decimal& cantidad, const std::string& posicion,
                          std::string& indicador, std::string& posicionApu, std::string& mensaje,
                          const int16_t& tipoId);
// The post-shipment twin: no destination-type check of a numeric outside identifier, no
// due-date refusal, and the quantity the same line cancels in the post-shipment
// declaration as loaded (FPostCar.grsDCNORI, filtered on FPostItem.gIddt and gNart) adds
// to the available one. The loaded rows are left unfiltered on every return.
bool ValidaCancelacionSrvPost(const std::string& iddtApu, const std::string& nartApu,
                              const std::string& nsbtApu, std::string& vence,
                              rt::Decimal& disponible, const rt::Decimal& cantidad,
                              const std::string& posicion, std::string& indicador,
                              std::string& posicionApu, std::string& mensaje,
                              const int16_t& tipoId);

// Whether an item's cancellation lines are checked at all: never for type "D"; for type
// "G" unless the destination type's STR row for "G" valid today says "N" (CSTRCANDDT).
bool ItemCancela(std::string tipoItem, std::string tipoDest);
// The agency (CSTAORG) of an entry destination type valid at the date; "" for a type that
// is no entry type or has no valid STA row. An empty date is the operation date.
std::string getOrganismo(const std::string& tipoDest, const std::string& fecha);
// Whether the server ("sd_cansal") lets the destination type in course cancel the other:
// only a reply "OK" does. A failed call gives false with 14 (no SRV row) or 16 in errNo;
// a refusal leaves errNo as it was.
bool ValidaSCT_Srv(const std::string& tipoDest, const std::string& tipoApu, int32_t& errNo);
// Every cancelled declaration (the text of each list line; each identifier) is of a type
// (characters 6 to 9) listed in ECANBI or TRCANBI; true for an empty list.
bool CancelaSoloCanBi(forms::ListView& lista);
bool CancelaSoloCanBiBatch(const std::vector<std::string>& identificadores);
// Whether each file-and-order group of the item's cancellation lines (DCN of the
// declaration in course) stays within the item quantity × QIIM ÷ QETI of its first line.
// False at the first group that exceeds it (or whose QETI is 0), with its order and file
// numbers; a group with a Null QETI or QIIM passes; a line with no file or order number
// belongs to no group.
bool ValidaCantExpediente(const std::string& nart, const rt::Decimal& cantidad, std::string& orden,
                          std::string& expediente);

// ---- Catalogued information and quota lines ----

// The item's quota codes (CupoL, CupoV) with their descriptions into the declaration's DCP:
// the declaration's rows of those codes are replaced, one row per code (the description
// written last wins). True, also when the item has no code. One transaction, joining the
// caller's: a failure leaves DCP as it was and raises with " - BatchFnc.Actualiza_DCP".
bool Actualiza_DCP(items::CAraCallCampos& item);
bool Actualiza_DCP(const std::string& iddt, const std::string& cupoL, const std::string& descCupoL,
                   const std::string& cupoV, const std::string& descCupoV);
// The check value stored with a catalogued item by the total validation: always "" (the
// product code and the catalogue are not used). True.
bool ActualizaInfCatalogada(const std::string& iddt, const std::string& nart,
                            const std::string& codEan, quimbel::ICatalogo* catalogo,
                            std::string& control);

}  // namespace BatchFnc

// ---- Item and batch cancellation checks ----
namespace items {
class IFormaCancelaciones;
}
class CCtc;
namespace BatchFnc {

// The whole cancellation list of the calling form (the item form, or the post-shipment item
// form with `post` true) as one unit: applicability, the destination-type pairings, the
// agencies' permission ("sd_cansal"), each line not yet validated against the server
// ("sd_canc", the certificate service, or the drawback service in one request), the
// certificate's inputs and the quantity balances. Every refusal is shown in a box before it
// answers false; a run-time error is shown as "Error [n]: description" and gives false.
// The date is the operation date (the officialisation date on the post-shipment form). The
// arguments from the origin country on are the agency request's item data (not read).
bool ValidaCancelaciones(items::IFormaCancelaciones& forma, const std::string& fecha,
                         const std::string& posicion, const std::string& untDcl,
                         const rt::Decimal& qartUntDcl, bool post, const std::string& cStaDbk,
                         CCtc& ctc, const std::string& tipoItem, const std::string& payOri,
                         const std::string& payPrc, const rt::Decimal& unitario,
                         const std::string& untEst, const rt::Decimal& qartUntEst,
                         const std::string& uso, const std::string& sufijos);
// The position (from 1) of the first line whose text is the identifier and whose columns 1
// and 2, as whole numbers without leading zeros, are the item and sub-item texts; the line
// count plus 1 when none is.
int32_t BuscaFilaCancel(const std::string& id, const std::string& item,
                        const std::string& subItem, forms::ListView& lista);
// The drawback reply onto the list: reply row k answers request line k, whose line it
// annotates (accepted: the drawback columns and the yes tag; refused: the reason, bold).
// True when some line was refused. A reply row without its line raises.
bool MarcaRespuestaDbk(const ado::RecordsetPtr& pedido, const ado::RecordsetPtr& respuesta,
                       forms::ListView& lista);

// The stored cancellations (DCN) of one item during the total validation: the same rules
// on the rows, the server checks, the drawback rows (DBK, TDB) rewritten from "sd_dbk" in
// one transaction and each row's state stamped. False with the reason in `mensaje`; shows
// nothing itself. A refused drawback line is written to the batch log.
bool ValidaCancelacionesBatch(const std::string& nart, const std::string& ista,
                              const rt::Decimal& qartUntDcl, const std::string& iespnce,
                              const std::string& cartUntDcl, const std::string& cStaDbk,
                              const std::string& cartTyp, CCtc& ctc, const std::string& payOri,
                              const std::string& payPrc, const rt::Decimal& martUnitar,
                              const std::string& cartUntEst, const rt::Decimal& qartUntEst,
                              const std::string& cartUso, const std::string& sufijo,
                              std::string& mensaje);

}  // namespace BatchFnc
