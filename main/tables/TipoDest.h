#pragma once
// TipoDest: the attributes of a destination type (STA) valid at a date, its item
// rules (GEA) and agency (ORG), and the pick lists of reference rows valid at a date.
// No state: every call reads the database again. An empty date is the operation date.
#include <cstdint>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "dorquin/dorquin.h"

namespace TipoDest {

// UtilFnc::EsTipoStatd with option 1, 2, 3 or 5.
bool EsStatd1(const std::string& tipo, const std::string& fecha);
bool EsStatd2(const std::string& tipo, const std::string& fecha);
bool EsStatd3(const std::string& tipo, const std::string& fecha);
bool EsStatd5(const std::string& tipo, const std::string& fecha);
// CSTAGOPER, CSTAREGZF of the valid row is "TABON" option 1.
bool EsGoper(const std::string& tipo, const std::string& fecha);
bool EsRegimenZF(const std::string& tipo, const std::string& fecha);
// The trimmed CSTATIPZF of a valid free-zone type; "" otherwise.
std::string TipoZF(const std::string& tipo, const std::string& fecha);
// The free-zone type is "TIPEMS" option 2 or 3.
bool EsZFTipo2(const std::string& tipo, const std::string& fecha);
bool EsZFTipo3(const std::string& tipo, const std::string& fecha);
// Whether an agent of that type (national code) may act on declarations of the type.
bool HabilitadoAgente(const std::string& tipoAgente, const std::string& tipo,
                      const std::string& fecha);
// -1, or CGEAQBLQ when the GEA row of an entry type and the item type asks for a
// description; the outs tell whether a description and a label are required.
int16_t IndicadoresDescRotulo(const std::string& tipo, const std::string& tipoItem,
                              const std::string& fecha, bool& descripcion, bool& rotulo);
// Whether the valid type names an agency; a non-empty text becomes the agency's name.
bool GetOrganismo(const std::string& tipo, const std::string& fecha, std::string& organismo);
// Suspensive types (the date is not used; the operation date counts).
bool EsSuspensivo(const std::string& tipo, const std::string& fecha);
bool EsSuspensivoActual(const std::string& tipo, const std::string& fecha);

// The pick list of an entry control: the statement of the table's rows valid at the
// date (description first, code second, by code), the selected and description
// columns, their headings and widths, and the program's connection on the control.
// The date is written back as CDataBase::DBDate leaves it.
void ListaVigentes(dorquin::Dorquin& control, const std::string& tabla,
                   const std::string& colCodigo, const std::string& colDesc, std::string& fecha,
                   const std::string& desde, const std::string& hasta, std::string& commandSql,
                   int16_t& colSel, int16_t& colDescOut, std::vector<dorquin::HFColList>& cols,
                   int32_t anchoCodigo, int32_t anchoDesc, int16_t idxCodigo, int16_t idxDesc);
// The same with one more condition: a column, an operator (=, <>, <, <=, >, >=, LIKE)
// and one literal ('text' with apostrophes doubled, or a number).
void ListaVigentesCond(dorquin::Dorquin& control, const std::string& tabla,
                       const std::string& colCodigo, const std::string& colDesc, std::string& fecha,
                       const std::string& desde, const std::string& hasta,
                       const std::string& colCond, const std::string& operador,
                       const std::string& valor, std::string& commandSql, int16_t& colSel,
                       int16_t& colDescOut, std::vector<dorquin::HFColList>& cols,
                       int32_t anchoCodigo, int32_t anchoDesc, int16_t idxCodigo, int16_t idxDesc);
// The table's rows of the key valid at the date that meet the condition (as above;
// the literal is bound). True when there is one; the caller closes the set.
bool ValidaRefCond(const std::string& tabla, const std::string& colClave, const std::string& clave,
                   std::string& fecha, const std::string& desde, const std::string& hasta,
                   const std::string& colCond, const std::string& operador,
                   const std::string& valor, ado::RecordsetPtr& rs);

}  // namespace TipoDest
