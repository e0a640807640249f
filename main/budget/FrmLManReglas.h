#pragma once
// The rules of the manual liquidation form's entry fields, the validity checks its OK runs
// over the three lists, and the gross-income control of concept "900". They take the
// values and lists they judge, so the form and the tests call them alike. The operation
// date, the open declaration's import/export code (Globales::gCddtImpExp) and the
// reference tables are read as they stand.
#include <cstdint>
#include <string>

#include "rt/decimal.h"

namespace forms {
class ListView;
}
namespace items {
class CAraCall;
}

namespace FrmLManReglas {

// ---- field rules: each shows its catalogue message and gives false on a refusal ------

// The percentage as the broker leaves it: "." becomes ","; a number is written back as its
// decimal value ("12.5" → "12,5"), "*" and "" stay; any other text gives 9145.
bool NormalizaCoeficiente(std::string& texto);
// The rule on the field's text once normalised: a number must lie strictly between 0 and
// 100 (else 2301); "*" and "" pass.
bool RangoCoeficiente(const std::string& texto);
// Both, in that order.
bool ValidaCoeficiente(std::string& texto);
// The concept: a TAX row valid at the operation date with BTAXCON 'S' (else 2300), not a
// benefit of "DEOCON" (2307), of the declaration's import/export code or "A" (2309).
// `descripcion` gets its short description ("Sin descripción" when empty), "" on refusal.
bool ValidaConcepto(const std::string& codigo, std::string& descripcion);
// The base: outside post-shipment a base of 0 or less gives 520. In post-shipment, with
// the item's declared quantity 0 (or none) a negative base shows "Debe ingresar una base
// imponible positiva."; with another quantity a base of 0 or less gives 520; an item
// without ART row is not checked. An empty base is not judged.
bool ValidaBase(const std::string& base, bool post, const items::CAraCall& item);
// The obligation, an option of "TIPTAX": 1 sets `indicadorMotivo` "F" (the motive may be
// typed), 2 or none gives 2302 (indicator left ""), any other "P" (the motive forbidden).
bool ValidaObligacion(const std::string& codigo, std::string& indicadorMotivo);
// The motive: an MGA row valid at the operation date, else 2306.
bool ValidaMotivo(const std::string& codigo);

// The benefits dialog's rules: the percentage as ValidaCoeficiente, but an empty one gives
// 9145; the concept a "DEOCON" code (2303) with a TAX row valid (2300) of the declaration's
// import/export code (2309), `descripcion` its DEOCON text; the base above 0 (520).
bool NormalizaCoeficienteBeneficio(std::string& texto);
bool ValidaCoeficienteBeneficio(std::string& texto);
bool ValidaBeneficio(const std::string& codigo, std::string& descripcion);
bool ValidaBaseBeneficio(const std::string& base);
// The documents dialog's rule: a DOC row valid at the operation date (2304) whose internal
// kind, when it has one, is not option 1, 2, 4, 5 or 6 of "CODDOC" (2305).
bool ValidaDocumento(const std::string& codigo);
// True for an internal document kind that is never offered nor accepted.
bool DocumentoExcluido(const std::string& interno);

// ---- the OK's validity checks ---------------------------------------------------------
// Each walks its list and raises, at the first failing row, an error numbered by the
// message, described by the catalogue text, " - " and the code, whose source names the
// check and the routine (" - FrmLMan.<routine>").

// Benefits (code in column 5): a "DEOCON" code (2303), a TAX row valid (2300), of the
// declaration's import/export code ("A" is not accepted: 2309).
bool ValBenefLMan(const forms::ListView& lstBNF);
// Concepts (code in column 7): a TAX row valid (2300), not "DEOCON" (2307), of the
// import/export code or "A" (2309).
bool ValConcLMan(const forms::ListView& lstLiq);
// Documents (code in column 1): a DOC row valid (2304) whose internal kind is not option
// 1, 2, 4, 5 or 6 of "CODDOC" (2305).
bool ValDocsLMan(const forms::ListView& lstDVD);
// True at once in post-shipment; else the three checks in this order.
bool ValidaVigenciasLMan(bool post, const forms::ListView& lstBNF, const forms::ListView& lstLiq,
                         const forms::ListView& lstDVD);

// ---- the gross-income control ------------------------------------------------------------

// Concept "900" of the declaration `iddt`: its percentage must be the sum, over the
// declaration's jurisdictions (DIB) whose JRD row ends after the operation date, of the
// coefficient times the aliquot (the non-local one when registered, "S", in the
// multilateral agreement, "S"; else the local one), within 0.001. True with `importe` =
// sum × base / 100. False with 303 and the concept when the declaration is exempt ("E")
// or not registered ("N"); with 302 and the sum as text (followed, when the sum is the
// larger, by a carriage return and " [Sumatoria (Coeficiente x Alícuota) de cada
// Jurisdicción]"). A declaration without CIB row or condition, or without any counted
// jurisdiction, raises an error.
bool coNtrolo_IIBB(const std::string& iddt, const std::string& concepto,
                   const std::string& coeficiente, const std::string& base, int16_t& nmerror,
                   std::string& adicional, rt::Decimal& importe);

}  // namespace FrmLManReglas
