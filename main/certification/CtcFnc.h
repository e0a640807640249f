#pragma once
// CtcFnc: the classification certificate services of the customs server and the routines
// that show their answers on a form's certificate list. The "sd_verctc" client and the
// motive test live in the items group (items/BatchFnc.h), whose total validation calls
// them directly; this module adds the rest.
//
// errOut, the last argument of every service routine: blank means interactive (each
// failure shown in a critical box, the text left as it was); anything else means silent
// (no box; the failure's text replaces it). Every routine returns false on a failure with
// the pointer back to the default.
#include <cstdint>
#include <memory>
#include <string>

#include "ado/recordset.h"
#include "declaration/BCompartido.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "items/BatchFnc.h"
#include "rt/decimal.h"

namespace CtcFnc {

// ---- "sd_verctc", "sd_canctc" and the motive test ----

// One certificate line through "sd_verctc": a new reply set in `respuesta`, the request
// set released. The result is CallSdVerCtc's.
bool VerificaCtc(const std::string& ictc, int16_t nlins, ado::RecordsetPtr& respuesta,
                 const std::string& cuit, const std::string& posicion, const std::string& unidad,
                 std::string& errOut);
// New empty "sd_canctc" sets. Request: IddApu (text 16), NartApu (text 4), IsbtApu (text
// 4), qsbtapu and qsbtapu_ori (doubles). Reply: OK (text 100), C1 (text 16), C2 (text 20),
// C3 (text 10), C4 (text 20), C5 (whole number).
void CreaRsCanCtc(ado::RecordsetPtr& pedido, ado::RecordsetPtr& respuesta);
void AgregaLineaCanCtc(const std::string& iddApu, const std::string& nartApu,
                       const std::string& isbtApu, const rt::Decimal& qsbtapu,
                       const rt::Decimal& qsbtapuOri, ado::Recordset& pedido);
// "sd_canctc": line 0 the CUIT, the position's first 10 characters, the unit, the
// certificate and the procedure code; one line per request row. True on a status other
// than empty and "!OK"; the reply then holds one row per answer line, on its first row.
bool CallSdCanCtc(const std::string& cuit, const std::string& posicion, const std::string& unidad,
                  const std::string& ictc, const std::string& procDdt, ado::Recordset& pedido,
                  ado::Recordset& respuesta, std::string& errOut);
// The declaration's motive requires certificates; the second text is not read.
bool VerifIngCtc(const std::string& iddt, const std::string& codigo);

// ---- "sd_valctc", "sd_conctc", one cancellation, the certificate list ----

// Reads the certificate into `ctc`: true only when the whole answer was read; on any
// failure `ctc` is left as it came.
bool CallSdValCtc(const std::string& ictc, const std::string& cuit, const std::string& posicion,
                  const std::string& unidad, CCtc& ctc, std::string& errOut);
// New empty query sets: certificates (C1 text 14, C2 whole number, C3-C15 text) and
// inputs (CTC, VERSION, C1-C6, text).
void CreaRsConCtc(ado::RecordsetPtr& certificados, ado::RecordsetPtr& insumos);
// "sd_conctc" with the criteria (any may be empty) and the broker's CUIT of the
// connection: "CTC" rows into the certificates, every other row into the inputs.
bool CallSdConCtc(const std::string& ictc, const std::string& estado, const std::string& cuit,
                  ado::Recordset& certificados, ado::Recordset& insumos, std::string& errOut);
// One cancellation through "sd_canctc": a new reply set in `respuesta`.
bool VerificaCanCtc(const std::string& iddtApu, const std::string& nartApu,
                    const std::string& nsbtApu, const rt::Decimal& qsbtapu, const std::string& ictc,
                    ado::RecordsetPtr& respuesta, const std::string& cuit,
                    const std::string& posicion, const std::string& unidad,
                    const std::string& procDdt, const rt::Decimal& qsbtapuOri, std::string& errOut);
// The 1-based line of the form's lVCtc with that certificate as text and that input line
// in sub-item 1; the line count plus 1 when none (or the form has no such list).
int32_t BuscaLineaCtc(const std::string& ictc, int16_t nlins, forms::Form& form);
// The line in bold, the text in sub-item 4 (MarcaLineaVerCtc) or 5 (MarcaLineaError) and
// as its tool tip.
void MarcaLineaVerCtc(forms::ListItem& linea, const std::string& texto);
void MarcaLineaError(forms::ListItem& linea, const std::string& texto);
// The "sd_verctc" reply from its current row on, onto the form's lVCtc: refused lines
// marked, accepted ones given the version and residue and the TABON yes code as tag.
// True when some row was refused. A row naming no line of the list is passed over.
bool MuestraResultadoVerCtc(ado::Recordset& respuesta, forms::Form& form);

}  // namespace CtcFnc
