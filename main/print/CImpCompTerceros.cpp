// The third-parties section: the declarant's sworn statement and the third parties
// named in the declaration.
#include <string>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/UtilFnc.h"
#include "print/CImpComp.h"
#include "rt/error.h"
#include "rt/variant.h"

namespace print {

namespace {

// Stores one line under the next number: with n at 0 the entry is "Terceros1" with key "1". The
// count is taken by reference so that the title and the rows after it share one sequence.
void TercerosLinea(CImpComp::Seccion& s, int16_t& n, const std::string& valor) {
    ++n;
    s.lineas.Add("Terceros" + std::to_string(n), valor, std::to_string(n));
}

}  // namespace

// Adds five lines and leaves the count advanced by five, so a caller starting from 0 continues
// with "Terceros6". The statement is split by hand, with words hyphenated across lines, so a
// change of wording means breaking the lines again.
void CImpComp::TituloTerceros(int16_t& linea) {
    const std::string raya(180, '-');
    TercerosLinea(terceros_, linea, raya);
    TercerosLinea(terceros_, linea,
                  "Declaramos bajo juramento que no existen inhibiciones de ningún tipo para "
                  "cursar la documentación de la presente operación. Asumiendo la res-");
    TercerosLinea(terceros_, linea,
                  "ponsabilidad solidaria por cualquier situación relativa a la concesión de "
                  "beneficios promocionales, como también al aspecto tributario y/o in-");
    TercerosLinea(terceros_, linea, "fraccional de esta operación.");
    TercerosLinea(terceros_, linea, raya);
}

bool CImpComp::CargarTerceros(const std::string& iddt) {
    return rt::Extending("CImpComp.CargarTerceros", [&] {
        ado::RecordsetPtr rs;
        // Without third parties the section stays empty: the sworn statement is not printed
        // either.
        if (!Db().GetRs("SELECT * FROM TRC WHERE iddt = ? ORDER BY rowid", {rt::Variant(iddt)}, rs))
            return false;

        int16_t n = 0;
        TituloTerceros(n);
        for (; !rs->Eof(); rs->MoveNext()) {
            TercerosLinea(terceros_, n,
                          "Documento:  " + UtilFnc::NzStr(rs->Value("CTRCTIPDOC")) + "  " +
                              UtilFnc::NzStr(rs->Value("CTRCNUMDOC")));
            TercerosLinea(terceros_, n, "Nombre:  " + UtilFnc::NzStr(rs->Value("LTRCNOMBRE")));
            TercerosLinea(terceros_, n, "Domicilio:  " + UtilFnc::NzStr(rs->Value("LTRCDOMIC")));
            TercerosLinea(terceros_, n, std::string(58, '-'));
        }
        TercerosLinea(terceros_, n, "*********** FIN IMPRESION TERCEROS **************");
        return true;
    });
}

}  // namespace print
