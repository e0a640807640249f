#pragma once
// Drawback imputations: whether an item's cancellation line is one, their check with the
// customs server ("sd_dbk"), and the writers and the reader of their local rows (DBK, one
// row per tax; TDB, one row per imputation). The drawback code of a destination type,
// DrawBack::ObtieneCstaDbk, lives with the tariff call (tariff/DrawBack.h).
//
// Error text (mensaje): blank on entry shows the routine's own box; any other text
// receives the message and nothing is shown.
#include <cstdint>
#include <memory>
#include <string>

#include "rt/decimal.h"
#include "rt/variant.h"

namespace ado {
class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>;
}  // namespace ado

namespace DrawBack {

// True when the cancellation is a drawback imputation: a kind of 0 or 2, the own code is
// ESN option 3 and the cancelled declaration's type (characters 6 to 9) has ESN option 2.
// A kind other than 0 and 2 is refused without a look-up; a type without a valid STA row
// gives 410 by the error-text rule.
bool EsImputacionDbk(const std::string& cStaDbk, const std::string& iddtApu, int16_t tipo,
                     std::string& mensaje);

// The empty, open, in-memory request and reply tables of "sd_dbk".
//   request: IddApu, NartApu, IsbtApu, qsbtapu, expte, nroorden, certif, qsbtapu_ori
//   reply:   OK, C1, C2, C3, Q630, TAX632, Q632, NCMS, QIIM, QETI
// Quantities and amounts are decimal fields.
void CreaRsDbk(ado::RecordsetPtr& pedido, ado::RecordsetPtr& respuesta);

// Appends and saves one request row, the fields in the order above.
void AgregaLineaDbk(const std::string& iddApu, const std::string& nartApu,
                    const std::string& isbtApu, const rt::Decimal& cantidad,
                    const std::string& expte, const std::string& nroOrden,
                    const std::string& certif, const rt::Decimal& cantidadOri,
                    const ado::RecordsetPtr& pedido);

// Sends every request row in one "sd_dbk" call and appends one reply row per reply line.
// True when the server answered with lines; the reply is then on its first row. A failed
// call, a refused status ("" or "!OK", the lines not read) or any error on the way (a
// number that does not convert, no reply line) gives false by the error-text rule; the
// reply keeps the rows appended so far.
bool CallSdDbk(const std::string& cuit, const std::string& posicion, const std::string& unidad,
               const rt::Decimal& cantidad, const std::string& proceso,
               const ado::RecordsetPtr& pedido, const ado::RecordsetPtr& respuesta,
               std::string& mensaje);

// One imputation checked alone: fresh tables (the reply into `respuesta`), one request row,
// CallSdDbk's answer.
bool VerificaApuDbk(const std::string& iddtApu, const std::string& nartApu,
                    const std::string& nsbtApu, const rt::Decimal& cantidad,
                    const std::string& expediente, int16_t orden, const std::string& certif,
                    ado::RecordsetPtr& respuesta, const std::string& cuit,
                    const std::string& posicion, const std::string& unidad,
                    const rt::Decimal& cantidadDcl, const std::string& procDdt,
                    const rt::Decimal& cantidadOri, std::string& mensaje);

// The DBK rows of one imputation: both codes given, two rows (first, second); only the
// first, one row; otherwise one row with the second code and amount. CDBKNCM the first
// 10 characters of the position, DDBKREG the operation date. Joins the caller's
// transaction and writes all or nothing; false with the error's description in `error`.
bool GrabaDBK(const std::string& idbk, const std::string& ndbkarte, const std::string& idbkapu,
              int16_t ndbkarti, int16_t ndbksbti, const std::string& ncm, const std::string& tax1,
              const rt::Decimal& monto1, const std::string& tax2, const rt::Decimal& monto2,
              std::string& error);

// The TDB row of one imputation (CTDBETA the ETADBK option 1 code; ITDBEXTE the
// declaration in course only when `marca` is not 0). Joins the caller's transaction;
// false on any error, nothing written or reported.
bool GrabaTDB(const std::string& iddte, const std::string& narte, const std::string& exti,
              const std::string& iddti, const std::string& narti, const std::string& sbti,
              const std::string& ncm, const rt::Decimal& qtdb, const rt::Decimal& mder,
              const rt::Decimal& mest, const std::string& umme, const rt::Decimal& qdcle,
              const std::string& posicion, int16_t marca);

// The stored taxes of one imputation by tax code: the first row gives the position and the
// first tax, a second row the second tax. Item and sub-item are compared as numbers
// ("0003" finds 3). With no row every output keeps its value.
void LeeDBK(const std::string& idbk, const std::string& ndbkarte, const std::string& idbkapu,
            const std::string& ndbkarti, const std::string& ndbksbti, std::string& tax1,
            rt::Variant& monto1, std::string& tax2, rt::Variant& monto2, std::string& ncm);

}  // namespace DrawBack
