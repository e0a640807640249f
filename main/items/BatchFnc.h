#pragma once
// BatchFnc: the item routines that the item form, the post-shipment item form and the total
// validation of items share. Each block below is one concern.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "items/CAraCallCampos.h"
#include "rt/decimal.h"

class CCtc;
namespace forms {
class Form;
class ListView;
}
namespace items {
class FItem;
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

// ---- Certificate lines and inputs bought locally ----
// The writers of the item form's lVCtc (CID) and lVInsPlz (AFI), the check of the drawback
// lines' input groups and the checks of the two lists. The form passed reaches its
// controls by name (lVCtc, lVInsPlz, AcICtc, lstCancel, AcQartuntdcl), so the item form or
// the post-shipment item form may be given.

// The item's certificate lines into CID: one row per list line, then one per input of
// the item's own certificate (AcCtc, gAraCall.CTC) that the list does not hold already.
// One transaction, joining the caller's; a failure rolls it back, is shown titled with the
// form's caption and gives False.
bool Actualiza_CID(items::FItem& item);
// The item's inputs bought locally into AFI, replacing its earlier rows; as above.
bool Actualiza_AFI(items::FItem& item);
// The drawback lines of the form's lstCancel grouped by order and file number (work table
// GRP): False at the first group, by ORDEN then EXPTE, whose discharged quantity exceeds
// QIIM × declared quantity ÷ QETI of its first line, with its order and file numbers.
// Errors (a text that is no number, a QETI of 0) are raised with
// " - BatchFnc.ValInsumoProducto" added to the source.
bool ValInsumoProducto(std::string& orden, std::string& expediente, forms::Form& item);
// The lines of lVInsPlz not passed yet: CUIT (2003), NCM format, quantity and the input
// of the certificate with that position (154); a passing line takes its input's order
// number and adds its quantity to the input's used quantity, as every passed line does.
// Failing lines are marked and one box is shown; True when nothing failed or the
// destination type admits no certificate.
bool ValidaInsumosPlaza(forms::Form& item, const std::string& fecha, const std::string& ista,
                        CCtc& ctc);
// The lines of lVCtc not confirmed yet, sent to the certificate service: 152 without a
// line when the declaration's motive requires certificates; refused lines are marked and
// one box is shown. True when every line is confirmed or none is required.
bool ValidaCertificadosCtc(forms::Form& item, const std::string& posicion,
                           const std::string& unidad);

}  // namespace BatchFnc

// ---- Certificate and input checks of the total validation (BatchFncCtcBatch.cpp) ----
// Both work on the declaration in course (Globales::gIddt) and the operation date. The
// error text comes in "0" (silent): the certificate services and the rules write their
// message into it. Each failing line adds a row of its own to the batch error log
// (identifier the item's NART, empty number); the summary text comes back to the run.
// Database and service errors are not trapped.
class CCtc;
namespace ado {
class Recordset;
}

namespace BatchFnc {

// The item's certificate lines (CID) through the certificate verification service
// ("sd_verctc") when the declaration's motive requires certificates: accepted lines are
// stamped (version, NCIDSRES 0, DCIDEFF the operation date, DCIDFIN "31/12/2003").
// No line where certificates are required: false with message 152's text.
bool ValidaCertificadosBatch(const std::string& nart, const std::string& posicion,
                             const std::string& unidad, std::string& error);
// The item's inputs bought locally (AFI) against the certificate its cancellations cite,
// when the destination type asks for it (CSTARCTC): seller CUIT (2003), position format,
// quantity and an input of that position in the certificate (154). The certificate comes
// back with the quantities used per input. 154 for lines where none are allowed, 156 when
// no cancellation cites a certificate.
bool ValidaInsumosPlazaBatch(const std::string& nart, CCtc& certificado,
                             const std::string& posicion, const std::string& unidad,
                             const rt::Decimal& cantidad, std::string& error);

}  // namespace BatchFnc

// The certificate verification service of the certificate routines, as these checks use it.
namespace CtcFnc {

// True when the declaration's motive (MOT of DDT.CDDTMOT, valid at the operation date)
// requires classification certificates (CMOTCTC the TABON yes code).
bool VerifIngCtc(const std::string& iddt);
// Request: ICTC (text 14), NLINS (whole number). Reply: OK (text 100), C1 (text 14),
// C2 and C3 (whole numbers), C4 (double). Both open and empty.
void CreaRsVerCtc(std::shared_ptr<ado::Recordset>& pedido,
                  std::shared_ptr<ado::Recordset>& respuesta);
void AgregaLineaVerCtc(const std::string& ictc, int32_t linea, ado::Recordset& pedido);
// "sd_verctc": line 0 the CUIT, the position's first 10 characters and the unit; one line
// per request row. True when the status is neither empty nor "!OK"; the reply rows then
// hold one row per answer line ("OK" lines: OK, C1 to C4 from fields 0 to 4, C4 read with
// "." as the decimal point; others: OK, C1, C2 from fields 1 to 3). Otherwise false with
// the status's text (field 1) or message 16's text in the error text, or shown in a box
// when the error text came in blank.
bool CallSdVerCtc(const std::string& cuit, const std::string& posicion, const std::string& unidad,
                  ado::Recordset& pedido, ado::Recordset& respuesta, std::string& error);

}  // namespace CtcFnc
