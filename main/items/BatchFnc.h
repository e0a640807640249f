#pragma once
// BatchFnc: the item routines that the item form, the post-shipment item form and the total
// validation of items share. Each block below is one concern.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "ado/connection.h"
#include "ado/recordset.h"

#include "dorquin/types.h"
#include "items/CAraCallCampos.h"
#include "rt/decimal.h"
#include "rt/error.h"

class CCtc;
namespace ado {
class Field;
class Recordset;
}  // namespace ado
namespace arancel {
class IVedidoz;
}
namespace forms {
class Form;
class ListItem;
class ListView;
}  // namespace forms
namespace items {
class CAraCall;
class CCodProd;
class FItem;
}  // namespace items
namespace ItemDb {
class TotalesItems;
}  // namespace ItemDb
namespace quimbel {
class ICatalogo;
class IProducto;
}  // namespace quimbel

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

// ---- Item field rules ----
// One rule per item field, shared by the item forms and the total validation. The last
// argument, the message-number text, chooses the mode: empty (blanks count as empty) shows
// the refusal's catalogue message in the program's error box; anything else receives the
// message number as text and nothing is shown. A rule returns true when the value is
// acceptable, writes nothing to the database and traps no error. "uso" is the field's
// usage code (BCompartido.CodigoIndicador). The current declaration is Globales::gIddt
// (its destination type characters 6 to 9), its import/export code Globales::gCstaImpExp.

// Identification, classification and origin.

// An item of the current declaration with that shown number; else "2010" in the code,
// never a box (the item form shows 2010 itself).
bool ValidaNartext(const std::string& numero, std::string& codigo);
// The associated item (the number's last four digits, "0000"-padded) exists (2030) and is
// of type "G" (2031).
bool ValidaNartPrdFin(const std::string& numero, std::string& codigo);
// A TYPART code (2020) with an STR row of the destination type valid today (2021) that
// does not prohibit it (2022).
bool ValidaCartTyp(const std::string& tipo, const std::string& tipoDest, std::string& codigo);
// A national code of group TABON (2150); without a code argument the message is shown.
bool ValidaCartCalDst(const std::string& valor, std::string& codigo);
bool ValidaCartCalDst(const std::string& valor);
bool ValidaCartPagReg(const std::string& valor, std::string& codigo);
// The tariff position: a 12-character one comes back dotted; its layout (2043) and check
// letter (2041) without a server call, then the tariff-class query ("sa_ktax") and the
// description ("sd_descvor"), whose failures they report through the code (a server text
// may then stand in it, its title in `titulo`). Outputs: the date (the operation date as
// "yyyymmdd"), the statistical unit, the suffix flag ("S" becomes "N" for a courier
// destination type), the specific-duty unit, the "MyM" value and the description.
bool ValidaPosicion(std::string& posicion, std::string& fecha, std::string& unidadEst,
                    std::string& conSufijos, std::string& unidadEsp, std::string& mym,
                    std::string& descripcion, std::string& codigo, std::string& titulo);
// A Naladisa (kind "N") or Gatt ("G") code in its layout (2047), checked by the server
// ("sd_nalad": 2045, 2046); the kind goes out.
bool ValidaIespNalgat(const std::string& nalgat, std::string& tipo, std::string& codigo);
// With usage 0 or 1: an LST row of the code whose kind fits the Naladisa-Gatt code ("G"
// for 11 characters, else "N"), else 2048.
bool ValidaLista(int32_t uso, const std::string& lista, const std::string& nalgat,
                 std::string& codigo);
// "9999.99.99…": points at 5 (9147) and 8 (9148), digits elsewhere (9145).
bool ValidaFormatoNCM(const std::string& posicion, std::string& codigo);
// With usage 0 or 2: an EST row of the state (2080).
bool ValidaCartUso(int32_t uso, const std::string& estado, std::string& codigo);
// The origin country (or province for usages 2 and 4) against the Naladisa-Gatt code and
// the import/export kind: 2090-2093.
bool ValidaCartPayOri(int32_t uso, const std::string& valor, const std::string& nalgat,
                      std::string& codigo);
// The total validation's origin lookup: "2090" is written into the code first, whatever
// the outcome; true when the field's value is a valid country (or, with usage 2 or 4, a
// valid province). Shows nothing.
bool ExistePayOri(int32_t uso, const ado::Field& campo, std::string& codigo);
// A valid country (2090); with usage 2 no PAYLOC country on an import (2095).
bool ValidaCartPayPrc(int32_t uso, const std::string& pais, std::string& codigo);
// A unit of measure valid today (2101); a currency valid today (2140).
bool ValidaUMM(const std::string& unidad, std::string& codigo);
bool ValidaCartUntOfi(const std::string& moneda, std::string& codigo);
// An advantage valid today (2141); its label goes out ("Sin Descripción" when empty).
bool ValidaVentaja(const std::string& ventaja, std::string& etiqueta, std::string& codigo);
// The label of an advantage valid today (an empty one stays empty); "Sin Descripción"
// when there is none.
std::string GetVentajaLbl(const std::string& ventaja);
// A complementary-information code valid today (2000). Outputs by its TIPO option: the
// type letter, the entry mask kind, the maximum length (left alone for dates) and the
// number mask (CZCPMASCAR).
bool ValidaCzcp(const std::string& czcp, std::string& tipo, dorquin::CK_TIPOS& mascara,
                int32_t& largo, std::string& mascaraNum, std::string& codigo);
// The same lookup among the item-level codes (IZCPIG "I"); always shows 2000.
bool ValidaCzcpItem(const std::string& czcp);
// The declaration a cancellation line cancels (BCompartido.VerifIddtCancelada, its result
// out): -1 2055, -2 402, -3 19, -4 410; 0 and 1 pass.
bool ValidaIddtApu(const std::string& iddt, std::string& codigo, int16_t& resultado);

// Amounts and quantities.

// FOB above 0 (2134); for an item not of type "G", at most 0.01 above the cover (2130) and
// with the other items within the cover (2131).
bool ValidaMartFob(const rt::Decimal& fob, const rt::Decimal& fobCaratula, const std::string& tipo,
                   const std::string& nartext, std::string& codigo);
// A sub-item FOB above 0 (2134).
bool ValidaMsbtFob(const rt::Decimal& fob, std::string& codigo);
// Insurance (9074-9076) and freight (9071-9073): a positive amount of an item not of type
// "G" within the cover and, with the other items, within it; usage 0 requires one above 0.
bool ValidaMartAss(int32_t uso, const rt::Decimal& seguro, const rt::Decimal& seguroCaratula,
                   const std::string& tipo, const std::string& nartext, std::string& codigo);
bool ValidaMartFle(int32_t uso, const rt::Decimal& flete, const rt::Decimal& fleteCaratula,
                   const std::string& tipo, const std::string& nartext, std::string& codigo);
// Not negative: the adjustments (4050), the imported inputs (2135).
bool ValidaMartAjuInc(const rt::Decimal& monto, std::string& codigo);
bool ValidaMartAjuDed(const rt::Decimal& monto, std::string& codigo);
bool ValidaMartInsCon(const rt::Decimal& monto, std::string& codigo);
bool ValidaMartInsTmp(const rt::Decimal& monto, std::string& codigo);
// At most 100 on an import (option 0 of IMPEXP), else 2145.
bool ValidaMartCoefic(const rt::Decimal& coeficiente, std::string& codigo);
// Above 0 (2135): an input bought locally, a cancellation line, the sub-item quantities.
bool ValidaQafiCanc(const rt::Decimal& cantidad, std::string& codigo);
bool ValidaQartUntApu(const rt::Decimal& cantidad, std::string& codigo);
bool ValidaQsbtUntEst(const rt::Decimal& cantidad, std::string& codigo);
bool ValidaSCant(const rt::Decimal& cantidad, std::string& codigo);
bool ValidaSCantEsp(const rt::Decimal& cantidad, std::string& codigo);
// The declared quantity above 0 (2135). Then the unit price (FOB ÷ quantity to 5
// decimals) and, with a declared unit, the quantities of the same unit (statistical,
// specific) and the net kilos of unit "01" follow it.
bool ValidaQartUntDcl(const rt::Decimal& cantidad, const rt::Decimal& fob, rt::Decimal& unitario,
                      const std::string& unidad, const std::string& unidadEst,
                      rt::Decimal& cantidadEst, rt::Decimal& kilos, const std::string& unidadEsp,
                      rt::Decimal& cantidadEsp, std::string& codigo);
// The statistical quantity above 0 (2135). The declared quantity becomes it (same units)
// or 0; the net kilos become it for unit "01".
bool ValidaQartUntEst(const rt::Decimal& cantidadEst, const std::string& unidad,
                      const std::string& unidadEst, rt::Decimal& kilos, rt::Decimal& cantidad,
                      std::string& codigo);
// Net kilos above 0 (2135), equal to a statistical quantity of unit "01" (2122).
bool ValidaQartKgrNet(const rt::Decimal& kilos, const std::string& unidadEst,
                      const rt::Decimal& cantidadEst, std::string& codigo);
// The item as a whole: 2134, 2132, 2123, 2122, 2121, 2160, 2161, 2162.
bool ValidaMontosItem(const rt::Decimal& fob, const rt::Decimal& ajuDed, const rt::Decimal& ajuInc,
                      const rt::Decimal& kilos, const std::string& unidad,
                      const rt::Decimal& cantidad, const std::string& unidadEst,
                      const rt::Decimal& cantidadEst, const std::string& unidadEsp,
                      const rt::Decimal& cantidadEsp, std::string& codigo);
// False only when the unit is "01", the net kilos are not 0 and the quantity differs.
bool CoincideKgrNet(const rt::Decimal& kilos, const std::string& unidad,
                    const rt::Decimal& cantidad);
// The yes or no code of TABON (2150).
bool ValidaPresencia(const std::string& presencia, std::string& codigo);
// Accepts every product code; writes nothing.
bool ValidaEAN(std::string& codigo, std::string& mensaje);
// ---- Batch item results writer ----
// The total validation's writer of an item's batch budget results, and the writers of the
// result columns, descriptions, value suffixes and the item's own sub-item row that the
// item store shares. Values are bound; each writer only adds (or, for the sub-item row,
// updates) rows and runs in one transaction that joins the caller's.

// Stores the results of the batch form's item in memory `item` (its Iddt and Nart): clears
// the item's rows with sp_BorraBatch (the declaration in course, `nart`), sets the result
// columns of its ART row and has benefits, liquidation concepts, complementary data,
// descriptions, value suffixes, marks, rules, messages, models, the catalogue flag and
// quotas written. True when every step passed. False, with the reason in `error`, leaves
// every table as it was: "Error en la tabla ART" (no ART row), the complementary-tables
// text with " - SUFVAL" or " - SVL", or "[n] description" of an error ("[0] " for a step
// that answered False). Shows nothing.
bool GuardaResultadosItem(items::CAraCallCampos& item, const std::string& nart,
                          items::CCodProd* catalogo, std::string& error);
// The tariff results of the item onto its open ART row (not sent).
void ActualizaResultadosART(items::CAraCallCampos& item, ado::Recordset& art);
// The goods description (DescVOR) in DSC rows "00", "01", ...; true or raises with
// " - BatchFnc.Actualiza_DSC".
bool Actualiza_DSC(items::CAraCallCampos& item);
// The item's own SBT row "0000" (value suffixes, EAN code; Null for "", "0"), updated in
// place or added; true or raises with " - BatchFnc.Actualiza_SBT_ITEM".
bool Actualiza_SBT_ITEM(const std::string& iddt, const std::string& nart,
                        const std::string& sufijos, const std::string& codEan);
// Every value suffix of SUFVAL into the item's SVL rows: true when written, false when
// SUFVAL is empty; raises with " - BatchFnc.Actualiza_SVL".
bool Actualiza_SVL(const std::string& iddt, const std::string& nart);
// ---- Item state, upload and shared item routines ----
// The declaration in course is Globales::gIddt, its destination type Globales::gTipoDest;
// the item states are the STADDT codes kept at connection (gCodValido, gCodInvalido).

// True for an error the database raised (its provider's: a server out of reach, a lost
// connection, a refused statement): a fault to show, never the answer of a check.
bool EsErrorDeBase(const rt::Error& e);
// The item form's switch between changed (not validated) and validated: gNoUpdate, the
// buttons OK, Store and Budget (kept in delete mode), the state label and the state codes
// of the form's item in memory. Touches neither ART nor any other table.
void SetItemModif(forms::Form& item, bool modificado);
// Uploads the item (kind 1) and writes its state into ART: validated when the server took
// it, not validated otherwise (also when the upload raises, whose error goes on to the
// caller). errText starts "0" and holds the failure's text; flag always comes back false.
bool EnviaItem(const std::string& nart, const std::string& idRed, std::string& errText, bool& flag);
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
// The duplicate checks of a form's lists before a line is added, walking from the first
// line: lVInsPlz holds the document as a line's text and the position as its sub-item 2
// (the seller is not compared); lVCtc the certificate as a line's text and the input line
// as its sub-item 1 read as a whole number; lstCancel the cancelled declaration, item and
// sub-item as a line's text and sub-items 1 and 2. False for a form without that list.
bool ExisteInsPlz(forms::Form& item, const std::string& documento, const std::string& vendedor,
                  const std::string& posicion);
bool ExisteCtc(forms::Form& item, const std::string& ictc, int16_t linea);
bool ExisteCancel(forms::Form& item, const std::string& iddtApu, const std::string& nartApu,
                  const std::string& nsbtApu);
// The line in bold, the text in its sub-item 16 and its tool tip.
void ResaltaFila(forms::ListItem& fila, const std::string& texto);
// The database server setting (SRV) of the installation; "" on any failure.
std::string RegSrv();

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

// ---- Batch field checks of the total validation ----
// One check per ART field of the run's current row. Each takes the field's usage code
// (BCompartido.CodigoIndicador of its GEA letter), the field, what its rule needs and last
// the message-number text ("0" from the run). Usage 0, or 1 with a value (a Null is no
// value; a stored 0 is, but for the FOB), runs the field's rule and gives its verdict,
// the rule's number left in the message text; usage -100 empties the field ("" or 0) and
// passes; any other usage passes untouched. Nothing is shown or logged; the rules are the
// later::BatchFnc entries, and their errors reach the caller.
bool ValidaNartextBatch(int32_t uso, const ado::Field& campo, std::string& mensaje);
bool ValidaCartTypBatch(int32_t uso, const ado::Field& campo, std::string& mensaje);
// The usage as text. The rule gets a copy of the position; the units (the run's own,
// from CARTUNTEST and CARTUNDE) become the position's. Once the rule ran, DescVOR takes
// its description and PosTieneSuf whether its suffix flag is the TABON yes code.
bool ValidaPosicionBatch(const std::string& uso, const ado::Field& campo, std::string& unidadEst,
                         std::string& unidadEsp, items::CAraCallCampos& araCall,
                         std::string& mensaje);
bool ValidaCartPagRegBatch(int32_t uso, const ado::Field& campo, std::string& mensaje);
bool ValidaCartCalDstBatch(int32_t uso, const ado::Field& campo, std::string& mensaje);
// Ruled by the item type alone: type "D" runs the rule (an empty value too), any other
// type empties the field.
bool ValidaNartPrdFinBatch(const std::string& tipoItem, const ado::Field& campo,
                           std::string& mensaje);
bool ValidaIespNalgatBatch(int32_t uso, const ado::Field& campo, std::string& mensaje);
bool ValidaListaBatch(int32_t uso, const ado::Field& campo, const std::string& nalgat,
                      std::string& mensaje);
bool ValidaCartUsoBatch(int32_t uso, const ado::Field& campo, std::string& mensaje);
// Runs also for usage 2 and 4 without a value: the value must exist (ExistePayOri) before
// the country rule runs.
bool ValidaCartPayOriBatch(int32_t uso, const ado::Field& campo, const std::string& nalgat,
                           std::string& mensaje);
bool ValidaCartPayPrcBatch(int32_t uso, const ado::Field& campo, std::string& mensaje);
// With usage 1 an FOB of 0 counts as no value.
bool ValidaMartFobBatch(int32_t uso, const ado::Field& campo, const rt::Decimal& fobCaratula,
                        const std::string& tipoItem, const std::string& nartext,
                        std::string& mensaje);
bool ValidaMartAssBatch(int32_t uso, const ado::Field& campo, const rt::Decimal& seguroCaratula,
                        const std::string& tipoItem, const std::string& nartext,
                        std::string& mensaje);
bool ValidaMartFleBatch(int32_t uso, const ado::Field& campo, const rt::Decimal& fleteCaratula,
                        const std::string& tipoItem, const std::string& nartext,
                        std::string& mensaje);
bool ValidaMartAjuIncBatch(int32_t uso, const ado::Field& campo, std::string& mensaje);
bool ValidaMartAjuDedBatch(int32_t uso, const ado::Field& campo, std::string& mensaje);
bool ValidaMartInsTmpBatch(int32_t uso, const ado::Field& campo, std::string& mensaje);
bool ValidaMartInsConBatch(int32_t uso, const ado::Field& campo, std::string& mensaje);
// Runs for usage 0 only.
bool ValidaCartUntOfiBatch(int32_t uso, const ado::Field& campo, std::string& mensaje);
bool ValidaCartUntDclBatch(int32_t uso, const ado::Field& campo, std::string& mensaje);
// The unit price the rule works out goes back in `unitario`; what it writes into the
// other quantities is dropped.
bool ValidaQartUntDclBatch(int32_t uso, const ado::Field& campo, const rt::Decimal& fob,
                           rt::Decimal& unitario, const std::string& unidadDcl,
                           const std::string& unidadEst, const rt::Decimal& cantidadEst,
                           const rt::Decimal& kilos, const std::string& unidadEsp,
                           const rt::Decimal& cantidadEsp, std::string& mensaje);
// The run passes usage 0. After the rule passed, its net kilos are written into `kilos`
// (QARTKGRNET); with equal units a stored declared quantity (`cantidadDcl`, QARTUNTDCL)
// other than the rule's comparison quantity fails with 1043.
bool ValidaQartUntEstBatch(int32_t uso, const ado::Field& campo, const std::string& unidadDcl,
                           const std::string& unidadEst, const ado::Field& kilos,
                           const ado::Field& cantidadDcl, std::string& mensaje);
bool ValidaQartKgrNetBatch(int32_t uso, const ado::Field& campo, const std::string& unidadEst,
                           const rt::Decimal& cantidadEst, std::string& mensaje);
// The code (a Null read as "") goes through the rule and back into the field; CArtCatal
// becomes true whenever the rule ran.
bool ValidaCartCodEanBatch(int32_t uso, const ado::Field& campo, items::CAraCallCampos& araCall,
                           std::string& mensaje);
// The item's advantages (SRG of the declaration in course), stopping at the first code
// the rule refuses.
bool ValidaVentajasBatch(const std::string& nart, std::string& mensaje);
// One row of the batch error log for a check that failed: ID the item's shown number, the
// operation, the message number as the check left it and its catalogue text; a message
// text that is no number (a server's answer) is logged with the number "-9999".
void GrabaFallaBatch(const std::string& nartext, const std::string& operacion,
                     const std::string& mensaje);

// ---- Sub-item and complementary-information checks of the total validation ----

// The item's CPL rows of that kind: each code must be a ZCP code valid today ("2000 - …
// - code" in the message text) and each value fit it (the value check's own text). The
// stored values are not changed.
bool ValidaCplBatch(const std::string& nart, std::string& mensaje, const std::string& tipoFila);
// The item's sub-items (SBT rows other than "0000"): none passes with the no code in
// CArtSBItem and the item's own suffixes in SufijosIng; exactly one (2136) or more than
// 300 (9082) fail. Each sub-item in ISBT order: no twin of suffixes and unit price (2139),
// the quantity, specific quantity, FOB and statistical quantity rules, the product code
// by the item's product-code usage; then its unit price (FOB ÷ quantity), dispatched
// quantity and suffixes are written at once. Last the FOB sum with the other items must
// stay within the cover FOB (2131). The three sums go out only when it passes with
// sub-items. CArtCatal ends true only when every sub-item carries a product code.
// `sufijosItem`: the item's own suffixes (GetSufValItem) when the caller has read them.
bool ValidaSubItemsBatch(items::CAraCallCampos& araCall, const std::string& nart,
                         const std::string& unidadEsp, const std::string& tipoItem,
                         const std::string& nartext, rt::Decimal& sumaFob, int32_t usoCodEan,
                         rt::Decimal& sumaCantidad, rt::Decimal& sumaEstadistica,
                         std::string& mensaje, const std::string* sufijosItem = nullptr);
// The specific quantity's rule, only when the specific unit is neither "N" nor empty.
bool ValidaSCantEspBatch(const rt::Decimal& cantidad, const std::string& unidadEsp,
                         std::string& mensaje);
// No other sub-item of the row's item has the row's suffixes and stored unit price.
bool ValidaSufPrecioSbt(ado::Recordset& sbt);
// CSBTSVL of the item's row "0000" in SBT of the declaration in course; "" without one.
std::string GetSufValItem(const std::string& nart);

// The reads of the item's own rows (of the declaration in course) that the checks of the
// total validation open for every item, with the text and values they open them with.
namespace lecturas {
inline constexpr const char* kNartext = "SELECT NARTEXT FROM ART WHERE IDDT = ? AND NARTEXT = ?";
inline constexpr const char* kCpl =
    "SELECT * FROM CPL WHERE ICPL = ? AND NART = ? AND ICPLDIF = ? ORDER BY rowid";
inline constexpr const char* kSrg = "SELECT * FROM SRG WHERE ISRG = ? AND NART = ? ORDER BY rowid";
inline constexpr const char* kAfi = "SELECT * FROM AFI WHERE IDDT = ? AND NART = ? ORDER BY rowid";
inline constexpr const char* kSufijos =
    "SELECT CSBTSVL FROM SBT WHERE IDDT = ? AND NART = ? AND ISBT = '0000'";
inline constexpr const char* kCid =
    "SELECT * FROM CID WHERE IDDT = ? AND NART = ? ORDER BY IETI, NIIMORDEN";
inline constexpr const char* kSubitems =
    "SELECT * FROM SBT WHERE IDDT = ? AND NART = ? AND ISBT <> '0000' ORDER BY ISBT";
// The numbers of the item's description blocks and labels (ValidaDescYRotuloBatch, before
// its deletes) and the item's state (the run, before it marks the item not validated).
inline constexpr const char* kPartesDsn = "SELECT ISBT FROM DSN WHERE IDDT = ? AND NART = ?";
inline constexpr const char* kPartesRtl = "SELECT ISBT FROM RTL WHERE IDDT = ? AND NART = ?";
inline constexpr const char* kEstado =
    "SELECT CARTSTUDEV, CARTETA FROM ART WHERE IDDT = ? AND NART = ?";
}  // namespace lecturas
// Those reads for the item (with the numbers of its description blocks and labels and its
// state): its CPL rows of the kind given (as ValidaCplBatch takes it),
// its shown number's check when ValidaNartextBatch runs it for that usage and field, the
// declaration's highest shown number (ProrrateaMontosItem) and the item's own amounts as
// the run's totals read them for its sums (one row).
std::vector<ado::Connection::Query> LecturasItemBatch(const std::string& nart,
                                                      const std::string& tipoCpl,
                                                      int32_t usoNartext, const ado::Field& nartext,
                                                      const ItemDb::TotalesItems& totales);
// Items whose reads the total validation asks for in one round trip.
inline constexpr int kItemsAdelante = 32;
// Those reads for the items from the record set's current row on (at most kItemsAdelante),
// each by its rule row (GEA of the station and item type) as the run reads it, with the
// complementary rows of the kind given; an item without a rule row is left out, as the run
// skips it. The record set's position stays.
std::vector<ado::Connection::Query> LecturasItemsBatch(ado::Recordset& art, const std::string& ista,
                                                       const std::string& tipoCpl,
                                                       const ItemDb::TotalesItems& totales);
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
// destination type admits no certificate. A database error is raised to the caller (it
// refuses nothing); any other error is shown ("Error [n]: ...") and answers False.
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

// ---- The item's cancellations (DCN) and their drawback rows (DBK, TDB) ----

// One DCN row per line of the item form's lstCancel, in list order, under the item in
// memory's IDDT and NART; a drawback line (column 10 the TABON yes code) adds its DBK and
// TDB rows, another line with a certificate marker the item's certificate. Bound inserts,
// in one transaction that joins the caller's: a failure leaves every table as it was,
// shows its box titled with the form's caption (a drawback writer's: "Errores en Draw Back
// - DBK" or "- TDB") and gives false.
bool Actualiza_DCN(items::FItem& item);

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
// the status's text (field 1), message 16's text for a call that failed, or an error's
// description (a field missing or not a number, no reply line) in the error text, or
// shown in a box when the error text came in blank (titled message 16, string 1090 and
// string 145 in that order). The certification group installs it as CtcFnc.CallSdVerCtc.
bool CallSdVerCtc(const std::string& cuit, const std::string& posicion, const std::string& unidad,
                  ado::Recordset& pedido, ado::Recordset& respuesta, std::string& error);

}  // namespace CtcFnc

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
int32_t BuscaFilaCancel(const std::string& id, const std::string& item, const std::string& subItem,
                        forms::ListView& lista);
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
