// The rules by which the destination type of the current declaration may cancel the
// destination type of an earlier one (ItemDb.ValidaIstaCancelada).
#include <set>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "items/ItemDb.h"
#include "server/TekalSrv.h"

namespace ItemDb {

namespace {

// The attributes of a destination type's STA row valid at the date.
struct Sta {
    std::string sustrs, suspen, regzf, tipzf, dbk;
};

bool LeeSta(const std::string& tipo, const std::string& fecha, Sta& sta) {
    std::string f = fecha;
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().ValidaRef("STA", "ISTA", tipo, f, "DSTAEFF", "DSTAFIN", rs))
        return false;
    sta.sustrs = UtilFnc::NzStr(rs->Value("CSTASUSTRS"));
    sta.suspen = UtilFnc::NzStr(rs->Value("CSTASUSPEN"));
    sta.regzf = UtilFnc::NzStr(rs->Value("CSTAREGZF"));
    sta.tipzf = UtilFnc::NzStr(rs->Value("CSTATIPZF"));
    sta.dbk = UtilFnc::NzStr(rs->Value("CSTADBK"));
    return true;
}

bool En(const char* grupo, const std::string& tipo) {
    std::string clave;
    return ExistePtr(grupo, tipo, "", clave, 0);
}

// The earlier declaration's reason code must be one of MOTCONS; no box is shown.
int16_t ChequeoMotivo(const std::string& iddtext) {
    TekalSrv::Ddt ddt;
    std::string err = "0";
    if (TekalSrv::ConsultaDdt(iddtext, ddt, err)) {
        std::string clave;
        return ExistePtrLNat("MOTCONS", ddt.size() > 5 ? ddt[5] : "", "", clave, 0) ? 0 : 450;
    }
    if (err != "0" && !err.empty() && err.find_first_not_of("0123456789") == std::string::npos &&
        err.size() <= 5)
        return static_cast<int16_t>(std::stoi(err));
    return 16;
}

// Rows of a PTR group whose national code is the type.
bool GrupoTiene(const std::string& grupo, const std::string& tipo) {
    ado::RecordsetPtr rs;
    return Globales::DataBase().GetRs("SELECT cptrnat FROM PTR WHERE ctpt = ? AND cptrnat = ?",
                                      {rt::Variant(grupo), rt::Variant(tipo)}, rs);
}

// Step 7: a type reserved to designated cancellers may only be cancelled by them.
int16_t Designados(const std::string& cancelante, const std::string& cancelado) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr rs;
    if (db.GetRs("SELECT lptrnat FROM PTR WHERE ctpt = 'ISTADEF' AND cptrnat = ? ORDER BY aptr",

                 {rt::Variant(cancelante)}, rs)) {
        const std::string grupo = UtilFnc::NzStr(rs->Value("lptrnat"));
        ado::RecordsetPtr filas;
        const bool tieneFilas =
            db.GetRs("SELECT cptrnat FROM PTR WHERE ctpt = ?", {rt::Variant(grupo)}, filas);
        return tieneFilas && !GrupoTiene(grupo, cancelado) ? 2077 : 0;
    }
    ado::RecordsetPtr grupos;
    std::set<std::string> vistos;
    if (db.GetRs("SELECT lptrnat FROM PTR WHERE ctpt = 'ISTADEF'", {}, grupos)) {
        for (; !grupos->Eof(); grupos->MoveNext()) {
            const std::string g = UtilFnc::NzStr(grupos->Value("lptrnat"));
            if (!vistos.insert(g).second) continue;
            if (GrupoTiene(g, cancelado)) return 2077;
        }
    }
    return 0;
}

}  // namespace

int16_t ValidaIstaCancelada(const std::string& cancelante, const std::string& cancelado,
                            const std::string& fecha, const std::string& iddtext) {
    // 1. Both types valid at the date.
    Sta cdo, cte;
    if (!LeeSta(cancelado, fecha, cdo)) return 491;
    if (!LeeSta(cancelante, fecha, cte)) return 491;

    // 2. Types paired by group key in CTRLDEF / CTRLTMP.
    std::string clave;
    if (ExistePtr("CTRLDEF", cancelante, "", clave, 1))
        return ExistePtr("CTRLTMP", cancelado, "", clave, 2) ? 0 : 2077;
    if (En("CTRLTMP", cancelado)) return 2077;

    // 3. CANBI and TRCANBI types.
    const bool cdoEcanbi = En("ECANBI", cancelado);
    const bool cdoCanbiOTr = cdoEcanbi || En("TRCANBI", cancelado);
    if (ExistePtr("CANBI", cancelante, "N", clave, 0)) return cdoCanbiOTr ? 0 : 2077;
    if (ExistePtr("CANBI", cancelante, "S", clave, 0) ||
        ExistePtr("CANBI", cancelante, "C", clave, 0)) {
        if (cdoCanbiOTr) return 0;
    } else if (En("TRCANBI", cancelante)) {
        if (!cdoEcanbi) return 2077;
    } else if (cdoCanbiOTr) {
        return 2077;
    }

    // 4. Consumption pairs and the types that always need the reason check.
    if (ExistePtr("ECONSUM", cancelante, "", clave, 1))
        return ExistePtr("ECONSIG", cancelado, "", clave, 2) ? 0 : ChequeoMotivo(iddtext);
    if (ExistePtrLNat("ECONSUMVS", cancelante, "", clave, 1))
        return ExistePtrLNat("ECONSIGVS", cancelado, "", clave, 2) ? 0 : ChequeoMotivo(iddtext);
    if (En("EXTEMP", cancelante)) return ChequeoMotivo(iddtext);

    CDataBase& db = Globales::DataBase();
    // 5. Free-zone cancelling type.
    if (cte.regzf != Globales::gCodNo) {
        const std::string t1 = db.PtrCNat("TIPEMS", 1);
        const std::string t2 = db.PtrCNat("TIPEMS", 2);
        const std::string t3 = db.PtrCNat("TIPEMS", 3);
        if (cdo.regzf == Globales::gCodNo) return 9085;
        if (cte.tipzf != t2 && cte.tipzf != t3) return 9086;
        if (cdo.tipzf != t2 && cdo.tipzf != t1) return 9087;
        return 0;
    }

    // 6. Suspensive types.
    const std::string e2 = db.PtrCNat("ESN", 2);
    const std::string e3 = db.PtrCNat("ESN", 3);
    if (cdo.sustrs != e2 && cdo.suspen != e2) return cte.dbk == e3 ? 9152 : 2075;
    if (cte.sustrs != e3 && cte.suspen != e3) return 2076;
    if (!((cdo.sustrs == e2 && cte.sustrs == e3) || (cdo.suspen == e2 && cte.suspen == e3)))
        return 2077;

    // 7. Designated cancellers.
    return Designados(cancelante, cancelado);
}

}  // namespace ItemDb
