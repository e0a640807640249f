#pragma once
// The PAC/origin format rules of the batch functions, and the cancellation checks and the
// quota writer of an item. Installed at start-up by the group that builds them; until then
// each entry fails plainly as not available.
// The PAC/origin format rules of the batch functions. Installed at start-up by the group
// that builds them; until then each entry fails plainly as not available.
#include <cstdint>
#include <string>
#include <vector>

#include "core/later/Entrada.h"
#include "rt/decimal.h"

class CCtc;
namespace ado {
class Recordset;
}
namespace forms {
class Form;
class ListView;
}
namespace items {
struct CAraCallCampos;
}

namespace later::BatchFnc {

// (country code) → the partner's name in group PAYMRC; "" when it is no partner.
inline Entrada<std::string(const std::string& pais)> DescPaisMercosur{"BatchFnc.DescPaisMercosur"};
// (certificate number, country code, error text out) → the number has the partner's format.
inline Entrada<bool(const std::string& numero, const std::string& pais, std::string& error)>
    ValidaFormatoPACMercosur{"BatchFnc.ValidaFormatoPACMercosur"};
// (export-document number, country code, error text out) → the same for the export document.
inline Entrada<bool(const std::string& numero, const std::string& pais, std::string& error)>
    ValidaFormatoDocMercosur{"BatchFnc.ValidaFormatoDocMercosur"};

// ---- The tariff call's amount under suspension ----
// (amount, out result) → the amount when the open declaration's destination type
// suspends, else 0; false after its message when the type has no valid row.
inline Entrada<bool(const rt::Decimal& monto, rt::Decimal& resultado)> MontoSuspension{
    "BatchFnc.MontoSuspension"};

}  // namespace later::BatchFnc

// ---- Cancellation checks and quota lines ----
namespace later::BatchFnc {

// One cancellation line against the customs server ("sd_canc"): (cancelled declaration,
// cancelled item, cancelled sub-item, due date out, available quantity out, requested
// quantity, this item's tariff position, position indicator out, cancelled line's position
// out, message in/out (the error slot on entry, the reason on a refusal), kind of the
// cancelled identifier) → the line may be cancelled. Shows only the CUIT warning.
using ValidaCancelacion = bool(const std::string& iddtApu, const std::string& nartApu,
                               const std::string& nsbtApu, std::string& vence,
                               rt::Decimal& disponible, const rt::Decimal& cantidad,
                               const std::string& posicion, std::string& indicador,
                               std::string& posicionApu, std::string& mensaje,
                               const int16_t& tipoId);
inline Entrada<ValidaCancelacion> ValidaCancelacionSrv{"BatchFnc.ValidaCancelacionSrv"};
// The post-shipment item form's twin: the quantity the line already cancels in the
// post-shipment declaration as loaded counts as available; no due-date refusal.
inline Entrada<ValidaCancelacion> ValidaCancelacionSrvPost{"BatchFnc.ValidaCancelacionSrvPost"};
// (item type, destination type) → the item's cancellation lines are checked at all.
inline Entrada<bool(const std::string& tipoItem, const std::string& tipoDest)> ItemCancela{
    "BatchFnc.ItemCancela"};
// (destination type, date) → the agency of an entry destination type; "" otherwise.
inline Entrada<std::string(const std::string& tipoDest, const std::string& fecha)> getOrganismo{
    "BatchFnc.getOrganismo"};
// (destination type in course, cancelled declaration's type, error number out) → the server
// ("sd_cansal") lets the first cancel the second; a failed call sets 14 or 16.
inline Entrada<bool(const std::string& tipoDest, const std::string& tipoApu, int32_t& errNo)>
    ValidaSCT_Srv{"BatchFnc.ValidaSCT_Srv"};
// Every cancelled declaration (a list line's text; an identifier of the collection) is of
// a type listed in ECANBI or TRCANBI; true for none.
inline Entrada<bool(forms::ListView& lista)> CancelaSoloCanBi{"BatchFnc.CancelaSoloCanBi"};
inline Entrada<bool(const std::vector<std::string>& identificadores)> CancelaSoloCanBiBatch{
    "BatchFnc.CancelaSoloCanBiBatch"};
// (item number, item quantity, order number out, file number out) → no file and order
// group of the item's cancellation lines exceeds its share of the quantity.
inline Entrada<bool(const std::string& nart, const rt::Decimal& cantidad, std::string& orden,
                    std::string& expediente)>
    ValidaCantExpediente{"BatchFnc.ValidaCantExpediente"};
// The item's quota codes into the declaration's DCP: (declaration, first code, its
// description, second code, its description) → true (also with no code). One transaction,
// joining the caller's.
inline Entrada<bool(const std::string& iddt, const std::string& cupoL, const std::string& descCupoL,
                    const std::string& cupoV, const std::string& descCupoV)>
    Actualiza_DCP{"BatchFnc.Actualiza_DCP"};

}  // namespace later::BatchFnc

// ---- The item form's OK checks and the item store's writers ---------------------------
// The form passed is the item form; the item in memory is its gAraCall.
namespace later::BatchFnc {

// (FOB, adjustment to deduct, adjustment to include, net kilos, declared unit and
// quantity, statistical unit and quantity, specific unit and quantity, rule out) → the
// amounts agree; otherwise the number of the first broken rule (2134: FOB not above 0).
inline Entrada<bool(const rt::Decimal& fob, const rt::Decimal& ajuDed, const rt::Decimal& ajuInc,
                    const rt::Decimal& kgrNet, const std::string& untDcl,
                    const rt::Decimal& qartUntDcl, const std::string& untEst,
                    const rt::Decimal& qartUntEst, const std::string& untEsp,
                    const rt::Decimal& qartUntEsp, int32_t& regla)>
    ValidaMontosItem{"BatchFnc.ValidaMontosItem"};
// (form, operation date, destination type, certificate) → every new line of the inputs
// bought locally fits the certificate's inputs; shows its own messages.
inline Entrada<bool(forms::Form& item, const std::string& fecha, const std::string& ista,
                    ::CCtc& ctc)>
    ValidaInsumosPlaza{"BatchFnc.ValidaInsumosPlaza"};
// (form, operation date, position, declared unit, declared quantity, flag, drawback flag,
// certificate, item type, origin, provenance, unit FOB, statistical unit, statistical
// quantity, state of the goods, suffixes) → the cancellation list passes; shows its own
// messages.
inline Entrada<bool(
    forms::Form& item, const std::string& fecha, const std::string& posicion,
    const std::string& untDcl, const rt::Decimal& qartUntDcl, int16_t flag,
    const std::string& cStaDbk, ::CCtc& ctc, const std::string& tipoItem, const std::string& payOri,
    const std::string& payPrc, const rt::Decimal& unitario, const std::string& untEst,
    const rt::Decimal& qartUntEst, const std::string& uso, const std::string& sufijos)>
    ValidaCancelaciones{"BatchFnc.ValidaCancelaciones"};

// The tariff results of the item in memory onto the open ART row; writes nothing itself.
inline Entrada<void(items::CAraCallCampos& item, ado::Recordset& art)> ActualizaResultadosART{
    "BatchFnc.ActualizaResultadosART"};
// The goods-description lines (DSC) of the item in memory; errors are raised.
inline Entrada<bool(items::CAraCallCampos& item)> Actualiza_DSC{"BatchFnc.Actualiza_DSC"};
// The writers of the form's cancellations (DCN), certificate lines (CID), inputs (AFI),
// labels (RTL) and description blocks (DSN), each in a transaction of its own that joins
// the caller's: a failure rolls it back, shows an error box titled with the form's
// caption and gives False.
inline Entrada<bool(forms::Form& item)> Actualiza_DCN{"BatchFnc.Actualiza_DCN"};
inline Entrada<bool(forms::Form& item)> Actualiza_CID{"BatchFnc.Actualiza_CID"};
inline Entrada<bool(forms::Form& item)> Actualiza_AFI{"BatchFnc.Actualiza_AFI"};
inline Entrada<bool(forms::Form& item)> Actualiza_RTL{"BatchFnc.Actualiza_RTL"};
inline Entrada<bool(forms::Form& item)> Actualiza_DSN{"BatchFnc.Actualiza_DSN"};
// (IDDT, NART) → the item's value suffixes (SVL) from the chosen ones and SUFVAL.
inline Entrada<bool(const std::string& iddt, const std::string& nart)> Actualiza_SVL{
    "BatchFnc.Actualiza_SVL"};
// (IDDT, NART, value suffixes, EAN code) → the item's SBT line "0000", added when missing.
inline Entrada<bool(const std::string& iddt, const std::string& nart, const std::string& sufijos,
                    const std::string& codEan)>
    Actualiza_SBT_ITEM{"BatchFnc.Actualiza_SBT_ITEM"};

}  // namespace later::BatchFnc

// ---- Field rules of the item form's header and amounts ----
// Each takes the value (and what the rule needs), then the code-out: true accepts; a
// refusal shows its message when the code-out is empty, else writes the message's number
// there as text and shows nothing. "uso" is the usage code the field keeps in its Tag.
namespace later::BatchFnc {

// A code of parameter group TABON, else 2150.
inline Entrada<bool(const std::string& valor, std::string& codigo)> ValidaCartCalDst{
    "BatchFnc.ValidaCartCalDst"};
inline Entrada<bool(const std::string& valor, std::string& codigo)> ValidaCartPagReg{
    "BatchFnc.ValidaCartPagReg"};
// The state of the goods (EST), 2080.
inline Entrada<bool(int32_t uso, const std::string& estado, std::string& codigo)> ValidaCartUso{
    "BatchFnc.ValidaCartUso"};
// The origin country or province against the Naladisa-Gatt code (2090-2093).
inline Entrada<bool(int32_t uso, const std::string& pais, const std::string& nalgat,
                    std::string& codigo)>
    ValidaCartPayOri{"BatchFnc.ValidaCartPayOri"};
// The country of provenance or destination (2090, 2095).
inline Entrada<bool(int32_t uso, const std::string& pais, std::string& codigo)> ValidaCartPayPrc{
    "BatchFnc.ValidaCartPayPrc"};
// The associated item: a group item of the declaration (2030, 2031).
inline Entrada<bool(const std::string& nart, std::string& codigo)> ValidaNartPrdFin{
    "BatchFnc.ValidaNartPrdFin"};
// The agreement list of the Naladisa-Gatt code's kind (2048).
inline Entrada<bool(int32_t uso, const std::string& lista, const std::string& nalgat,
                    std::string& codigo)>
    ValidaLista{"BatchFnc.ValidaLista"};
// The item type for the destination type (2020-2022).
inline Entrada<bool(const std::string& tipo, const std::string& tipoDest, std::string& codigo)>
    ValidaCartTyp{"BatchFnc.ValidaCartTyp"};
// An item of the current declaration with that shown number; else "2010" in the code-out.
inline Entrada<bool(const std::string& nartext, std::string& codigo)> ValidaNartext{
    "BatchFnc.ValidaNartext"};
// A Naladisa (10 characters) or Gatt (11) code checked by the server; its kind "N" or
// "G" goes out (2047).
inline Entrada<bool(const std::string& nalgat, std::string& tipo, std::string& codigo)>
    ValidaIespNalgat{"BatchFnc.ValidaIespNalgat"};
// The EAN code (in/out) with its text out.
inline Entrada<bool(std::string& ean, std::string& texto)> ValidaEAN{"BatchFnc.ValidaEAN"};

// (item FOB, cover FOB, item type, item number): 2134, 2130, 2131.
inline Entrada<bool(const rt::Decimal& fob, const rt::Decimal& fobCaratula, const std::string& tipo,
                    const std::string& nartext, std::string& codigo)>
    ValidaMartFob{"BatchFnc.ValidaMartFob"};
// (usage, item insurance, cover insurance, item type, item number): 9074-9076.
inline Entrada<bool(int32_t uso, const rt::Decimal& seguro, const rt::Decimal& seguroCaratula,
                    const std::string& tipo, const std::string& nartext, std::string& codigo)>
    ValidaMartAss{"BatchFnc.ValidaMartAss"};
// (usage, item freight, cover freight, item type, item number): 9071-9073.
inline Entrada<bool(int32_t uso, const rt::Decimal& flete, const rt::Decimal& fleteCaratula,
                    const std::string& tipo, const std::string& nartext, std::string& codigo)>
    ValidaMartFle{"BatchFnc.ValidaMartFle"};
// The coefficient (2145).
inline Entrada<bool(const rt::Decimal& coeficiente, std::string& codigo)> ValidaMartCoefic{
    "BatchFnc.ValidaMartCoefic"};
// The adjustments (4050) and the imported inputs (2135): no negative amount.
inline Entrada<bool(const rt::Decimal& monto, std::string& codigo)> ValidaMartAjuInc{
    "BatchFnc.ValidaMartAjuInc"};
inline Entrada<bool(const rt::Decimal& monto, std::string& codigo)> ValidaMartAjuDed{
    "BatchFnc.ValidaMartAjuDed"};
inline Entrada<bool(const rt::Decimal& monto, std::string& codigo)> ValidaMartInsTmp{
    "BatchFnc.ValidaMartInsTmp"};
inline Entrada<bool(const rt::Decimal& monto, std::string& codigo)> ValidaMartInsCon{
    "BatchFnc.ValidaMartInsCon"};
// The official price's currency (DEV, 2140).
inline Entrada<bool(const std::string& moneda, std::string& codigo)> ValidaCartUntOfi{
    "BatchFnc.ValidaCartUntOfi"};
// The declared unit (UMM, 2101).
inline Entrada<bool(const std::string& unidad, std::string& codigo)> ValidaUMM{
    "BatchFnc.ValidaUMM"};
// (declared quantity, FOB, unit price out, declared unit, statistical unit, statistical
// quantity out, net kilos out, specific unit, specific quantity out): 2135.
inline Entrada<bool(const rt::Decimal& cantidad, const rt::Decimal& fob, rt::Decimal& unitario,
                    const std::string& unidad, const std::string& unidadEst,
                    rt::Decimal& cantidadEst, rt::Decimal& kilos, const std::string& unidadEsp,
                    rt::Decimal& cantidadEsp, std::string& codigo)>
    ValidaQartUntDcl{"BatchFnc.ValidaQartUntDcl"};
// (statistical quantity, declared unit, statistical unit, net kilos in/out, declared
// quantity out): 2135.
inline Entrada<bool(const rt::Decimal& cantidadEst, const std::string& unidad,
                    const std::string& unidadEst, rt::Decimal& kilos, rt::Decimal& cantidad,
                    std::string& codigo)>
    ValidaQartUntEst{"BatchFnc.ValidaQartUntEst"};
// (net kilos, statistical unit, statistical quantity): 2135, 2122.
inline Entrada<bool(const rt::Decimal& kilos, const std::string& unidadEst,
                    const rt::Decimal& cantidadEst, std::string& codigo)>
    ValidaQartKgrNet{"BatchFnc.ValidaQartKgrNet"};

}  // namespace later::BatchFnc

// ---- Product-code rules of the item fields ----
namespace quimbel {
class IProducto;
}

namespace later::BatchFnc {

// (product, code, NALADISA code, position, origin, suffixes) → True when the product's code,
// NALADISA, NCM, origin and suffixes equal the five texts; raises 73 otherwise.
inline Entrada<bool(quimbel::IProducto& producto, const std::string& codigo,
                    const std::string& naladisa, const std::string& posicion,
                    const std::string& origen, const std::string& sufijos)>
    MatchInfoEANItem{"BatchFnc.MatchInfoEANItem"};

}  // namespace later::BatchFnc

// ---- Field rules the total validation's checks call ----
// Each takes the value, what the rule needs, then the code-out, as the field rules above.
namespace ado {
class Field;
}
namespace dorquin {
enum class CK_TIPOS : int32_t;
}

namespace later::BatchFnc {

// (usage, the item's origin field, code-out) → the value is a country code of PAY valid
// today, or for usage 2 or 4 a province code of PRV. Always leaves "2090" in the code-out;
// shows nothing.
inline Entrada<bool(int32_t uso, const ado::Field& campo, std::string& codigo)> ExistePayOri{
    "BatchFnc.ExistePayOri"};
// (code, type letter out, entry mask kind out, maximum length in/out, number mask out,
// code-out) → a ZCP code valid today (2000).
inline Entrada<bool(const std::string& czcp, std::string& tipo, dorquin::CK_TIPOS& mascara,
                    int32_t& largo, std::string& mascaraNumero, std::string& codigo)>
    ValidaCzcp{"BatchFnc.ValidaCzcp"};
// (advantage code, label out, code-out) → a VEN code valid today (2141).
inline Entrada<bool(const std::string& cven, std::string& etiqueta, std::string& codigo)>
    ValidaVentaja{"BatchFnc.ValidaVentaja"};

}  // namespace later::BatchFnc
// ---- What the total validation's documents frame and certificate checks call ----
class CInsumos;

namespace later::BatchFnc {

// (presence code, code-out) → the yes or the no code of TABON; else 2150.
inline Entrada<bool(const std::string& presencia, std::string& codigo)> ValidaPresencia{
    "BatchFnc.ValidaPresencia"};
// (NCM position of an input, code-out): 9147, 9145, 9148.
inline Entrada<bool(const std::string& posicion, std::string& codigo)> ValidaFormatoNCM{
    "BatchFnc.ValidaFormatoNCM"};
// (quantity of an input bought locally, code-out): 2135 for 0 or below.
inline Entrada<bool(const rt::Decimal& cantidad, std::string& codigo)> ValidaQafiCanc{
    "BatchFnc.ValidaQafiCanc"};
// (NART, the connection's network identifier, error text in/out, flag out) → the item
// was uploaded (kind 1); writes the item valid or invalid by the result; a failure
// leaves its message number in the error text.
inline Entrada<bool(const std::string& nart, const std::string& idRed, std::string& error,
                    bool& flag)>
    EnviaItem{"BatchFnc.EnviaItem"};
// (cover FOB, cover freight, cover insurance, tolerance) → a small difference between the
// cover and the items' sums was written into one item.
inline Entrada<bool(const rt::Decimal& fob, const rt::Decimal& flete, const rt::Decimal& seguro,
                    double tolerancia)>
    AjustaDiferenciasCaratula{"BatchFnc.AjustaDiferenciasCaratula"};

}  // namespace later::BatchFnc

namespace later::CCtc {

// The certificate's input lines (filled by CtcFnc.CallSdValCtc).
inline Entrada<CInsumos&(::CCtc& ctc)> Insumos{"CCtc.Insumos"};

}  // namespace later::CCtc

// ---- Certificate lines and inputs bought locally ----
// The shared list searches the certificate-line and local-input tabs call (their field
// rules ValidaFormatoNCM and ValidaQafiCanc are above), and the certificate-line check of
// the budget. The form passed is the item form.
namespace later::BatchFnc {

// A line of the form's lVCtc has this certificate as its text and this input line in
// its column 1 (read as a whole number).
inline Entrada<bool(forms::Form& item, const std::string& ictc, int16_t linea)> ExisteCtc{
    "BatchFnc.ExisteCtc"};
// A line of the form's lVInsPlz has this document as its text and this position in its
// column 2; the seller is not compared.
inline Entrada<bool(forms::Form& item, const std::string& documento, const std::string& vendedor,
                    const std::string& posicion)>
    ExisteInsPlz{"BatchFnc.ExisteInsPlz"};
// (form, tariff position, declared unit) → every certificate line not yet confirmed is
// confirmed by the certificate service; shows its own messages.
inline Entrada<bool(forms::Form& item, const std::string& posicion, const std::string& unidad)>
    ValidaCertificadosCtc{"BatchFnc.ValidaCertificadosCtc"};

}  // namespace later::BatchFnc

// ---- Cancellations tab and cancellation line entry ------------------------------------
// The field rules, the duplicate check and the drawback and certificate services the
// item form's cancellations tab calls. Rules: a refusal shows its message when the
// code-out is empty, else writes the message's number there and shows nothing.
#include <memory>

namespace rt {
class Variant;
}

namespace later::BatchFnc {

// (cancelled declaration, code-out, kind out) → kinds 0 and 1 pass; -1 gives 2055, -2 402,
// -3 19, -4 410. The kind is BCompartido.VerifIddtCancelada's, handed back in every case.
inline Entrada<bool(const std::string& iddt, std::string& codigo, int16_t& tipo)> ValidaIddtApu{
    "BatchFnc.ValidaIddtApu"};
// (quantity to cancel, code-out) → above 0, else 2135.
inline Entrada<bool(const rt::Decimal& cantidad, std::string& codigo)> ValidaQartUntApu{
    "BatchFnc.ValidaQartUntApu"};
// (item form, cancelled declaration, item text, sub-item text) → the form's lstCancel has
// a line whose text and columns 1 and 2 are exactly those.
inline Entrada<bool(forms::Form& item, const std::string& iddtApu, const std::string& nartApu,
                    const std::string& nsbtApu)>
    ExisteCancel{"BatchFnc.ExisteCancel"};

}  // namespace later::BatchFnc

namespace later::DrawBack {

// (own drawback code, cancelled declaration, its kind, message in/out) → the line is a
// drawback imputation; 410 (shown, or written into a non-empty message) when the cancelled
// declaration's destination type has no valid row.
inline Entrada<bool(const std::string& cStaDbk, const std::string& iddtApu, int16_t tipo,
                    std::string& mensaje)>
    EsImputacionDbk{"DrawBack.EsImputacionDbk"};
// (IDBK, NDBKARTE, IDBKAPU, NDBKARTI, NDBKSBTI, first tax code out, its amount out, second
// tax code out, its amount out, NCM out): the imputation's DBK rows by tax code; the outs
// stay untouched where there is no row.
inline Entrada<void(const std::string& idbk, const std::string& ndbkarte,
                    const std::string& idbkapu, const std::string& ndbkarti,
                    const std::string& ndbksbti, std::string& tax1, rt::Variant& monto1,
                    std::string& tax2, rt::Variant& monto2, std::string& ncm)>
    LeeDBK{"DrawBack.LeeDBK"};
// The drawback service ("sd_dbk") for one line: (cancelled declaration, item, sub-item,
// quantity, production-process certificate, order number, weighting factor, reply out,
// importer's CUIT, tariff position, declared unit, declared quantity, process code, second
// quantity, message in/out) → answered; the reply then holds one row per reply line.
inline Entrada<bool(
    const std::string& iddtApu, const std::string& nartApu, const std::string& nsbtApu,
    const rt::Decimal& cantidad, const std::string& expediente, int16_t orden,
    const std::string& factor, std::shared_ptr<ado::Recordset>& respuesta, const std::string& cuit,
    const std::string& posicion, const std::string& unidad, const rt::Decimal& cantidadDcl,
    const std::string& procDdt, const rt::Decimal& cantidadOri, std::string& mensaje)>
    VerificaApuDbk{"DrawBack.VerificaApuDbk"};

}  // namespace later::DrawBack

namespace later::CtcFnc {

// The certificate cancellation service ("sd_canctc") for one line: (cancelled declaration,
// item, sub-item, quantity, certificate, reply out, importer's CUIT, tariff position,
// declared unit, process code, second quantity, message in/out) → answered; the reply then
// holds one row per reply line ("OK" in OK for an accepted one).
inline Entrada<bool(const std::string& iddtApu, const std::string& nartApu,
                    const std::string& nsbtApu, const rt::Decimal& cantidad,
                    const std::string& ictc, std::shared_ptr<ado::Recordset>& respuesta,
                    const std::string& cuit, const std::string& posicion, const std::string& unidad,
                    const std::string& procDdt, const rt::Decimal& cantidadOri,
                    std::string& mensaje)>
    VerificaCanCtc{"CtcFnc.VerificaCanCtc"};

}  // namespace later::CtcFnc

// ---- What the item and batch cancellation checks call of later groups ------------------
// The certificate object, the drawback services and writers, the
// certificate-input group check and the row highlight. The form passed is the calling
// form (the item form or the post-shipment item form).
class CInsumos;
namespace forms {
class ListItem;
}
namespace ado {
using RecordsetPtr = std::shared_ptr<Recordset>;
}

namespace later::CCtc {

// The tariff position and the unit of the certificate's final product.
inline Entrada<std::string(::CCtc& ctc)> PosNCM{"CCtc.PosNCM"};
inline Entrada<std::string(::CCtc& ctc)> UniMed{"CCtc.UniMed"};
// (certificate, message number out) → every input's used quantity is within its bounds;
// else the number of the first failure (159, 160, 161).
inline Entrada<bool(::CCtc& ctc, int32_t& error)> VerifInsProd{"CCtc.VerifInsProd"};

}  // namespace later::CCtc

namespace later::DrawBack {

// The empty request and reply tables of "sd_dbk".
inline Entrada<void(ado::RecordsetPtr& pedido, ado::RecordsetPtr& respuesta)> CreaRsDbk{
    "DrawBack.CreaRsDbk"};
// Appends one request line: declaration, item, sub-item, quantity, file number, order
// number, certificate, second quantity.
inline Entrada<void(const std::string& iddApu, const std::string& nartApu,
                    const std::string& isbtApu, const rt::Decimal& cantidad,
                    const std::string& expte, const std::string& nroOrden,
                    const std::string& certif, const rt::Decimal& cantidadOri,
                    const ado::RecordsetPtr& pedido)>
    AgregaLineaDbk{"DrawBack.AgregaLineaDbk"};
// (importer's CUIT, position, unit, quantity, process code, request, reply, message
// in/out) → "sd_dbk" answered; the reply holds one row per reply line, on its first.
inline Entrada<bool(const std::string& cuit, const std::string& posicion,
                    const std::string& unidad, const rt::Decimal& cantidad,
                    const std::string& proceso, const ado::RecordsetPtr& pedido,
                    const ado::RecordsetPtr& respuesta, std::string& mensaje)>
    CallSdDbk{"DrawBack.CallSdDbk"};
// The drawback tax rows (DBK) of one imputation; false with the error's text.
inline Entrada<bool(const std::string& idbk, const std::string& ndbkarte,
                    const std::string& idbkapu, int16_t ndbkarti, int16_t ndbksbti,
                    const std::string& ncm, const std::string& tax1, const rt::Decimal& monto1,
                    const std::string& tax2, const rt::Decimal& monto2, std::string& error)>
    GrabaDBK{"DrawBack.GrabaDBK"};
// The drawback detail row (TDB) of one imputation; false on an error.
inline Entrada<bool(const std::string& iddte, const std::string& narte, const std::string& exti,
                    const std::string& iddti, const std::string& narti, const std::string& sbti,
                    const std::string& ncm, const rt::Decimal& qtdb, const rt::Decimal& mder,
                    const rt::Decimal& mest, const std::string& umme,
                    const rt::Decimal& qdcle, const std::string& posicion, int16_t flag)>
    GrabaTDB{"DrawBack.GrabaTDB"};

}  // namespace later::DrawBack

namespace later::BatchFnc {

// (form, order number out, file number out) → every file-and-order group of the form's
// drawback lines stays within its share of the declared quantity.
inline Entrada<bool(forms::Form& item, std::string& orden, std::string& expediente)>
    ValInsumoProducto{"BatchFnc.ValInsumoProducto"};
// The line bold, the text in its note column (sub-item 16) and tooltip.
inline Entrada<void(forms::ListItem& linea, const std::string& texto)> ResaltaFila{
    "BatchFnc.ResaltaFila"};

}  // namespace later::BatchFnc

// ---- Complementary-information and benefit rules of the item fields ----
// The code text is the rules' error slot: empty on entry, a refusal shows its message;
// otherwise it receives the message number and nothing is shown.
namespace later::BatchFnc {

// (code) → the code is an item-level ZCP row (IZCPIG "I") valid at the operation date; else
// message 2000 is shown.
inline Entrada<bool(const std::string& codigo)> ValidaCzcpItem{"BatchFnc.ValidaCzcpItem"};
// (code) → LVENLBL of the VEN row valid at the operation date ("" when Null), or
// "Sin Descripción" when there is none.
inline Entrada<std::string(const std::string& codigo)> GetVentajaLbl{"BatchFnc.GetVentajaLbl"};

}  // namespace later::BatchFnc
