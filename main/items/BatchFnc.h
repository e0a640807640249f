#pragma once
// BatchFnc: the item routines that the item form, the post-shipment item form and the total
// validation of items share. Each block below is one concern.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "items/CAraCallCampos.h"
#include "rt/decimal.h"

namespace ado {
class Field;
class Recordset;
}
namespace arancel {
class IVedidoz;
}
namespace forms {
class Form;
class ListView;
}
namespace quimbel {
class ICatalogo;
class IProducto;
}
namespace items {
class CAraCall;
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

// ---- Item state, upload and shared item routines ----
// The declaration in course is Globales::gIddt, its destination type Globales::gTipoDest;
// the item states are the STADDT codes kept at connection (gCodValido, gCodInvalido).

// The item form's switch between changed (not validated) and validated: gNoUpdate, the
// buttons OK, Store and Budget (kept in delete mode), the state label and the state codes
// of the form's item in memory. Touches neither ART nor any other table.
void SetItemModif(forms::Form& item, bool modificado);
// Uploads the item (kind 1) and writes its state into ART: validated when the server took
// it, not validated otherwise (also when the upload raises, whose error goes on to the
// caller). errText starts "0" and holds the failure's text; flag always comes back false.
bool EnviaItem(const std::string& nart, const std::string& idRed, std::string& errText,
               bool& flag);
// The amount when the destination type in course suspends (CSTASUSTRS or CSTASUSPEN of its
// STA row valid today is option 2 of ESN), else 0. Without that row: message 491 shown,
// false, the result not written.
bool MontoSuspension(const rt::Decimal& monto, rt::Decimal& suspendido);
// The text in pieces of 250 characters (at most 99 of them, the rest whole in a 100th); a
// blank rest after the last piece taken is dropped. The pieces replace what partes held.
void PartirTexto(const std::string& texto, std::vector<std::string>& partes);
// Declared against statistical unit and quantity: message 2121 (unit "01", quantity other
// than the net kilos) or 9017 (quantities differ) shown and false; else true.
bool ValidaCantUnidad(const std::string& unidadDcl, const std::string& unidadEst,
                      const rt::Decimal& cantidadDcl, const rt::Decimal& cantidadEst,
                      const rt::Decimal& kilos);
// True when the product's code, Naladisa, NCM, origin and suffixes equal the five texts
// (a missing property reads as ""); raises 73 with its catalogue text otherwise.
bool MatchInfoEANItem(quimbel::IProducto& producto, const std::string& codigo,
                      const std::string& naladisa, const std::string& posicion,
                      const std::string& origen, const std::string& sufijos);

// ---- Item amounts from the cover: prorating and sums ----

// The sum of an ART column over the declaration's items other than that shown number,
// type "G" left out; 0 when none. A name that is no ART column raises; every error comes
// back with " - BatchFnc.SumaItems" added to its source.
rt::Decimal SumaItems(const std::string& columna, const std::string& nartext);
// The item's share of the cover's amounts (MDDTFOB, MDdtAss, MDDTFLE, PorcAJUINC,
// PorcAJUDED of the tariff call record): the last item (by shown number) whose FOB
// completes the cover FOB takes the rest of insurance and freight, never below 0, unless
// its own value already completes the cover; otherwise the shares are proportional to the
// FOB, rounded to 2 decimals (with no cover FOB both stay as they came). Adjustments are
// FOB × ratio when the ratio is not 0, the unit price FOB ÷ quantity (5 decimals) when the
// quantity is above 0. What is not assigned keeps the value it came with.
void ProrrateaMontosItem(const items::CAraCallCampos& araCall, const rt::Decimal& fob,
                         rt::Decimal& seguro, rt::Decimal& flete, rt::Decimal& ajuInc,
                         rt::Decimal& ajuDed, rt::Decimal& unitario, const rt::Decimal& cantidad,
                         const std::string& nartext);
// When the items' FOB sum equals the cover FOB exactly and the cover's freight and
// insurance (read from DDT; the two arguments are not used) exceed the items' sums by no
// more than the tolerance, the differences go to the non-"G" item with the lowest NART.
// A difference that would make that item's amount negative stays unabsorbed. True when
// something was written.
bool AjustaDiferenciasCaratula(const rt::Decimal& fobCaratula, const rt::Decimal& fleCaratula,
                               const rt::Decimal& assCaratula, double tolerancia);

// ---- Tariff properties of a batch item ----

// The tariff call record of the total validation takes the item of the ART row the record
// set stands on (Nulls as "" and 0), the destination type in course, the form's tariff
// control and the form itself as the owner of the control's boxes. The record set does
// not move. Errors come back with " - BatchFnc.LoadAraProperties" added to their source;
// what was written before stays.
void LoadAraProperties(ado::Recordset& art, items::CAraCall& araCall,
                       const std::shared_ptr<arancel::IVedidoz>& araPresup, forms::Form& ventana);

}  // namespace BatchFnc
