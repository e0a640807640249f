#pragma once
// ItemDb: stateless routines that answer item questions of the current declaration from
// the local database (numbering, sums, states, parameter membership, documents,
// Naladisa codes, decimal texts for server messages), the value-suffix cache and the
// position description from the customs server, the cancellation rules between
// destination types, and the payment request's compensation section.
//
// None of them traps a database error: it reaches the caller unchanged. The current
// declaration is Globales::gIddt (its characters 6 to 9 are its destination type).
#include <cstdint>
#include <string>

#include "ado/connection.h"
#include "core/later/SrvBuf.h"
#include "rt/variant.h"

namespace melquin {
class IVar;
}

namespace ItemDb {

// ---- Item numbers ----

// The highest item number of the declaration (mode 0 by NARTEXT, any other by NART);
// 0 when it has no item.
int16_t UltimoItem(const std::string& iddt, int16_t modo);
// The query UltimoItem runs, its text and values.
ado::Connection::Query ConsultaUltimoItem(const std::string& iddt, int16_t modo);
// The next internal and shown numbers, each the highest plus 1 as "0000". A number past
// 9999 does not fit the four-digit key and is refused with error 6.
void NuevoNart(const std::string& iddt, std::string& nart, std::string& nartext);

// ---- Sums, formats, codes ----

// True when the column's total over the current declaration's other items (not of type
// "G", not the edited one), plus the edited item's own value unless its type is "G",
// does not exceed the limit (equal at two decimals passes). The column must be one of
// ART's; another name raises.
bool SumaItems(const rt::Variant& valor, const std::string& columna, const rt::Variant& limite,
               const std::string& tipoItem, const std::string& nartext);
// The value rounded half away from zero and written with "." and exactly `decimales`
// decimals, at least one integer digit, no grouping.
std::string FormatoDecimal(const rt::Variant& valor, int16_t decimales);
// 1 for the layout NNNN.NN.NN, 2 for NN.NN.NN.NN, 0 for anything else.
int16_t FormatoNaladisa(const std::string& codigo);
// 0 when the origin country fits the Naladisa code; 2090 for a country not valid today,
// 2091 for a non-Naladisa country on an export-kind Naladisa item.
int16_t ValidaPaisNaladisa(const std::string& pais, const std::string& naladisa);
// True when the tariff result's document (Name: code, Value: the answer) is required
// and blocks the item.
bool VerifDocumento(const melquin::IVar& documento);
// NDDTIMMIOE of the declaration with that external identifier; "" when there is none.
std::string GetImportador(const rt::Variant& iddtext);
// True when the declaration has items; algunoInvalido when one has both states invalid.
bool EstadoItems(const std::string& iddt, bool& algunoInvalido);
// True when the current declaration's type is listed in CANBI or TRCANBI and its
// associated declaration (IDAL, given back; "" when none) is of a type it may cancel.
bool GetIdalCanbi(std::string& idal);

// Membership in the parameter table: group and national code (ExistePtrLNat: national
// text), the object text when not empty; mode 1 gives back the row's group key, mode 2
// requires the group key passed in.
bool ExistePtr(const std::string& ctpt, const std::string& cptrnat, const std::string& lptrnatobj,
               std::string& cptrgr1, int16_t modo);
bool ExistePtrLNat(const std::string& ctpt, const std::string& lptrnat,
                   const std::string& lptrnatobj, std::string& cptrgr1, int16_t modo);

// Drops the declaration's stale liquidation (sp_BorraDatosLiq); its outcome is not looked at.
void BorraDatosLiq(const std::string& iddt);

// ---- Value suffixes and the position's description (customs server) ----

// True when SUFVAL holds the position's suffixes: asked of "sg_sufval" when the table
// holds another position (or none). errOut as TekalSrv::CallSrv's.
bool ActualizaSUFVAL(const std::string& posicion, std::string& errOut);
// The suffix check before pricing: without suffixes on the position the suffixes become
// "", else the suffix validator checks them (a destination type of SINSUFVAL only starts
// it) and they become its list. A failure raises (-9999 "InitTiravo" for the validator's)
// with " - ItemDB.CheckSuf0000" added to its source, the suffixes left empty.
bool CheckSuf0000(const std::string& posicion, std::string& sufijos, bool& tieneSufijos,
                  std::string& errOut);
// The goods description of the position (without its check character) at the date
// (ddmmyyyy) from "sd_descvor"; a reply without it is message 2042, shown when `muestra`.
bool DescPosicion(const std::string& posicion, const std::string& fecha, std::string& descripcion,
                  std::string& errOut, bool muestra);

// ---- Cancellations ----

// 0 when the cancelling destination type may cancel the cancelled one at the date
// (dd/mm/yyyy), else the number of the message that explains the refusal. The earlier
// declaration (iddtext) is asked of the server only where the rules need its reason.
int16_t ValidaIstaCancelada(const std::string& cancelante, const std::string& cancelado,
                            const std::string& fecha, const std::string& iddtext);

// ---- Payment request ----

// The compensation section of a payment request: the marker line "LCF", one line per
// LCF row of the identifier (iddt, ilcf, clcfdgi, clcftax, mlcfimppag with two
// decimals), the marker again; from line `linea` on, which is advanced past it.
void CargaLCF(later::ISrvBuf& buf, const std::string& iddt, int32_t& linea);

}  // namespace ItemDb
