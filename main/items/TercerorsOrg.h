#pragma once
// TercerorsOrg: the intervening agencies (ORG) and the labels allowed per destination
// type (RSR). Both lookups show nothing; the callers decide what a false means.
#include <string>

namespace TercerorsOrg {

// True with the agency's name LAGE when ORG holds the code; false leaves the name as it was.
bool ValidaOrganismo(const std::string& codigo, std::string& descripcion);
// True with the label's description when RSR has a row of the destination type and the
// label code valid at the date; false empties the description. An empty date is the
// operation date and receives it.
bool ValidaRotulo(const std::string& tipo, std::string& fecha, const std::string& rotulo,
                  std::string& descripcion);

}  // namespace TercerorsOrg

#include <cstdint>

#include "ado/recordset.h"
#include "rt/decimal.h"

namespace TercerorsOrg {

// The agency check of cancelled quantities ("sd_canito"). The message argument chooses
// the mode: empty shows boxes, any other value (callers pass "0") shows nothing and
// receives the failure's text.

// Empty in-memory request (IddApu, NartApu, IsbtApu, qsbtapu, qsbtapu_ori) and reply
// (OK, C1, C2, C3, C4) tables, open.
void CreaRsCanIto(ado::RecordsetPtr& pedido, ado::RecordsetPtr& respuesta);
// Appends one request line.
void AgregaLineaCanIto(const std::string& iddApu, const std::string& nartApu,
                       const std::string& isbtApu, const rt::Decimal& cantidad,
                       const rt::Decimal& cantidadOri, const ado::RecordsetPtr& pedido);
// Sends the request lines, at most 239 a call, each call with the item's header, and
// appends one reply row per reply line. True when every line was sent and answered; the
// reply table then stands on its first row. Rows appended before a failure stay.
bool CallSrvCanIto(const std::string& iddt, const std::string& paisOrigen,
                   const std::string& paisProcedencia, const std::string& posicion,
                   const rt::Decimal& precioUnitario, const std::string& unidadDecl,
                   const std::string& procDdt, const ado::RecordsetPtr& pedido,
                   const ado::RecordsetPtr& respuesta, const rt::Decimal& cantidadDecl,
                   const std::string& unidadEst, const rt::Decimal& cantidadEst,
                   const std::string& uso, const std::string& sufijos, std::string& mensaje);
// Checks one cancellation line: its own request table, the reply into `respuesta`.
bool ValidaLineaCanIto(const std::string& iddApu, const std::string& nartApu,
                       const std::string& isbtApu, const rt::Decimal& cantidad,
                       ado::RecordsetPtr& respuesta, const std::string& iddt,
                       const std::string& paisOrigen, const std::string& paisProcedencia,
                       const std::string& posicion, const rt::Decimal& precioUnitario,
                       const std::string& unidadDecl, const std::string& procDdt,
                       const rt::Decimal& cantidadOri, const rt::Decimal& cantidadDecl,
                       const std::string& unidadEst, const rt::Decimal& cantidadEst,
                       const std::string& uso, const std::string& sufijos, std::string& mensaje);

}  // namespace TercerorsOrg
