#pragma once
// Classification certificates and declaration transfer. Installed at start-up by the group that
// builds it; until then each entry fails plainly as not available.
#include <cstdint>
#include <memory>
#include <string>

#include "core/later/Entrada.h"

namespace later::Certificados {

inline Ventana FConCtc{"FConCtc.InitForm"};
inline Entrada<void(int16_t pModo, forms::Form& owner)> frmCtc{"frmCtc.InitForm"};
inline Ventana FTrfDec{"FTrfDec.InitForm"};

}  // namespace later::Certificados

// ---- The item's certificate field: the query and the server check ----
class CCtc;

namespace later::Certificados {

// Opens the certificate query modal over the owner with its identifier field preset;
// returns the chosen certificate (gpIctc, "" when none) once the query has been unloaded.
inline Entrada<std::string(forms::Form& owner, const std::string& ictc)> EligeCtc{"FConCtc.gpIctc"};

}  // namespace later::Certificados

namespace later::CtcFnc {

// (certificate identifier, importer's CUIT, tariff position, declared unit, certificate
// filled, code-out) → the server ("sd_valctc") accepted the certificate; a refusal shows
// the server's message when the code-out is empty, else writes its code there.
inline Entrada<bool(const std::string& ictc, const std::string& cuit, const std::string& posicion,
                    const std::string& unidad, ::CCtc& ctc, std::string& codigo)>
    CallSdValCtc{"CtcFnc.CallSdValCtc"};

}  // namespace later::CtcFnc

// ---- The item form's certificate lines and inputs bought locally ----
// What the certificate-line and local-input tabs, their writers and their checks use of
// the certificate service "sd_verctc" (the certificate's inputs are CCtc.Insumos of
// core/later/BatchFnc.h).
namespace ado {
class Recordset;
}
namespace forms {
class ListItem;
}

namespace later::CtcFnc {

// (declaration identifier, a text it does not read) → the declaration's motive requires
// type and classification certificates (MOT.CMOTCTC is the TABON yes code).
inline Entrada<bool(const std::string& iddt, const std::string& otro)> VerifIngCtc{
    "CtcFnc.VerifIngCtc"};
// Empty in-memory request (ICTC, NLINS) and reply (OK, C1, C2, C3, C4) sets of "sd_verctc".
inline Entrada<void(std::shared_ptr<ado::Recordset>& pedido,
                    std::shared_ptr<ado::Recordset>& respuesta)>
    CreaRsVerCtc{"CtcFnc.CreaRsVerCtc"};
// Appends one request row (certificate identifier, input line).
inline Entrada<void(const std::string& ictc, int16_t linea, ado::Recordset& pedido)>
    AgregaLineaVerCtc{"CtcFnc.AgregaLineaVerCtc"};
// (CUIT, tariff position, declared unit, request, reply, error in/out) → the service
// answered, one reply row per request row, the reply on its first row. An empty error
// text shows a failure in a box; any other receives its text.
inline Entrada<bool(const std::string& cuit, const std::string& posicion,
                    const std::string& unidad, ado::Recordset& pedido, ado::Recordset& respuesta,
                    std::string& error)>
    CallSdVerCtc{"CtcFnc.CallSdVerCtc"};
// One certificate line: (certificate, input line, reply out, CUIT, tariff position,
// declared unit, error in/out) → the service answered.
inline Entrada<bool(const std::string& ictc, int16_t linea,
                    std::shared_ptr<ado::Recordset>& respuesta, const std::string& cuit,
                    const std::string& posicion, const std::string& unidad, std::string& error)>
    VerificaCtc{"CtcFnc.VerificaCtc"};
// The reply written into the item form's lVCtc (confirmed lines and refused ones); true
// when at least one row refused its line. A row naming no line is passed over.
inline Entrada<bool(ado::Recordset& respuesta, forms::Form& item)> MuestraResultadoVerCtc{
    "CtcFnc.MuestraResultadoVerCtc"};
// The line in bold with the text in its column 5 and as its tool tip.
inline Entrada<void(forms::ListItem& linea, const std::string& texto)> MarcaLineaError{
    "CtcFnc.MarcaLineaError"};

}  // namespace later::CtcFnc

// ---- The transfer to the centraliser: finding a certificate line again ----
namespace later::CtcFnc {

// (certificate identifier, input line, form) → the 1-based index of the first line of the
// form's list view "lVCtc" with that text and, read as a whole number, that sub-item 1;
// the line count plus 1 when none matches.
inline Entrada<int32_t(const std::string& ictc, int16_t linea, forms::Form& form)> BuscaLineaCtc{
    "CtcFnc.BuscaLineaCtc"};

}  // namespace later::CtcFnc
