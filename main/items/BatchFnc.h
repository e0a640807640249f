#pragma once
// BatchFnc: the item routines that the item form, the post-shipment item form and the total
// validation of items share. Each block below is one concern.
#include <cstdint>
#include <string>
#include <vector>

#include "items/CAraCallCampos.h"
#include "rt/decimal.h"

namespace forms {
class ListView;
}
namespace quimbel {
class ICatalogo;
}
namespace items {
class FItem;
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

// ---- The item's cancellations (DCN) and their drawback rows (DBK, TDB) ----

// One DCN row per line of the item form's lstCancel, in list order, under the item in
// memory's IDDT and NART; a drawback line (column 10 the TABON yes code) adds its DBK and
// TDB rows, another line with a certificate marker the item's certificate. Bound inserts,
// in one transaction that joins the caller's: a failure leaves every table as it was,
// shows its box titled with the form's caption (a drawback writer's: "Errores en Draw Back
// - DBK" or "- TDB") and gives false.
bool Actualiza_DCN(items::FItem& item);

}  // namespace BatchFnc

namespace DrawBack {

// The drawback tax rows of one imputation: one DBK row for the first pair and one for the
// second when both codes are filled, one for the second pair when the first code is
// empty; CDBKNCM the NCM's first 10 characters, DDBKREG the operation date. Item and
// sub-item are kept with four digits, as DCN keeps them. True; on an error nothing is
// written, the error's description goes into `error` and the result is false.
bool GrabaDBK(const std::string& idbk, const std::string& ndbkarte, const std::string& idbkapu,
              int16_t ndbkarti, int16_t ndbksbti, const std::string& ncm, const std::string& tax1,
              const rt::Decimal& monto1, const std::string& tax2, const rt::Decimal& monto2,
              std::string& error);
// One TDB row of an imputation (CTDBNCM and CTDBPOSE the first 10 characters of the NCM and
// of the declared position, CTDBETA PTR "ETADBK" option 1, ITDBEXTE the current
// declaration only when `marca` is not 0). True; false on an error, nothing written.
bool GrabaTDB(const std::string& iddte, const std::string& narte, const std::string& iddtExti,
              const std::string& iddti, const std::string& narti, const std::string& nsbti,
              const std::string& ncm, const rt::Decimal& cantidad, const rt::Decimal& derechos,
              const rt::Decimal& estimulo, const std::string& unidad,
              const rt::Decimal& cantidadDcl, const std::string& posicion, int16_t marca);

}  // namespace DrawBack
