#include "print/CaratulaComun.h"

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/UtilFnc.h"
#include "rt/error.h"
#include "rt/text.h"

namespace print::caratula {

CDataBase& Requiere(CDataBase* db, const char* clase) {
    if (!db) rt::Raise(91, clase, "Object variable or With block variable not set");
    return *db;
}

void GuardarHoja(CDataBase& db, const CColImp& campos, int32_t hoja) {
    CDataBase::Transaccion tr(db);
    for (const auto& imp : campos.ColItems()) {
        if (rt::Trim(imp->Valor).empty()) continue;
        const std::string campo = "c" + imp->Posicion;
        db.ExecuteSQL("DELETE FROM imp WHERE NRO_HOJA = ? AND TIPO = 0 AND NRO_CAMPO = ?",
                      {rt::Variant(hoja), rt::Variant(campo)});
        db.ExecuteSQL("INSERT INTO imp ( NRO_HOJA, TIPO, NRO_CAMPO, Valor) VALUES(?, 0, ?, ?)",
                      {rt::Variant(hoja), rt::Variant(campo), rt::Variant(imp->Valor)});
    }
    tr.Confirma();
}

std::string ColorCanal(const std::string& canal) {
    if (canal == "R") return "ROJO";
    if (canal == "V") return "VERDE";
    if (canal == "N") return "NARANJA";
    return "";
}

bool TprApRegSi(CDataBase& db, const std::string& iddt) {
    ado::RecordsetPtr rs;
    if (!db.GetRs("SELECT ctprdapreg FROM TPR WHERE iddt = ?", {rt::Variant(iddt)}, rs))
        return false;
    return db.NatPtr("TABON", UtilFnc::NzStr(rs->Value("ctprdapreg"))) == 1;
}

bool DestinacionSinCanal(CDataBase& db, const std::string& ista, const std::string& estado) {
    ado::RecordsetPtr rs;
    std::string fecha;  // the operation date
    if (!db.ValidaRef("STA", "ISTA", ista, fecha, "DSTAEFF", "DSTAFIN", rs)) return false;
    if (db.NatPtr("ESN", UtilFnc::NzStr(rs->Value("cstadepalm"))) == 2) return true;
    return db.NatPtr("TABON", UtilFnc::NzStr(rs->Value("cstalicaut"))) == 1 &&
           (estado.empty() || db.NatPtr("ETADDT", estado) == 2);
}

bool CanalDirecto(CDataBase& db, const std::string& ista, const std::string& procedimiento,
                  const std::string& iddt, const std::string& estado, const std::string& impExp) {
    const std::string p = db.PtrCNat("PROCDDT", 2);
    const bool a = TprApRegSi(db, iddt);
    const bool b = DestinacionSinCanal(db, ista, estado);
    const int16_t c = db.NatPtr("IMPEXP", impExp);
    return c != 1 && !b && (procedimiento != p || !a);
}

}  // namespace print::caratula
