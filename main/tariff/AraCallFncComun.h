#pragma once
// What the loaders of AraCallFnc share: not for other callers.
#include <memory>
#include <string>

#include "ado/recordset.h"
#include "melquin/melquin.h"
#include "rt/decimal.h"
#include "rt/variant.h"

namespace AraCallFnc::detail {

// A new empty block of variables.
std::shared_ptr<melquin::IVars> NuevasVars();
// A column of the row as text, Null as "".
std::string Col(const ado::RecordsetPtr& rs, const char* columna);
// A date "dd/mm/yyyy" as the server takes it, "ddmmyyyy"; empty stays empty.
std::string FechaServidor(const std::string& fecha);
// A date text "dd/mm/yyyy" as a bound date value.
rt::Variant FechaSql(const std::string& fecha);
// MARTCOEFIC: six decimals; "1.000000" for a 0 under an import/export code other than
// option 0 of IMPEXP (a code missing from the group counts as other).
std::string Coeficiente(const rt::Decimal& coeficiente);
// MARTUNITAR: FOB over the declared quantity, five decimals; "0.00000" for no quantity.
std::string Unitario(const rt::Decimal& fob, const rt::Decimal& cantidad);
// CCIBEXENTO of the declaration's first CIB row; "" when there is none.
std::string ExentoIB(const std::string& iddt);
// MCPL of the declaration's CPL row of that item and code: false when there is none.
bool DatoCpl(const std::string& iddt, const std::string& nart, const std::string& codigo,
             std::string& valor);
// Whether any cancellation of the declaration carries the yes code in CDCNNCM.
bool CancelacionMarcada(const std::string& iddt);

// The server's VAT condition of the CUIT (failures handed back): the category. A
// failure raises its catalogue message with source fuenteFallo; a condition other than
// the declared one raises 76 with source rutina.
int32_t CategoriaIva(const std::string& cuit, const std::string& declarada, const char* fuenteFallo,
                     const char* rutina);
// Whether option 1 of "CTRLIVA" switches the VAT check on.
bool ControlIva();

}  // namespace AraCallFnc::detail
