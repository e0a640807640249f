// The continuation sheet builder: the sheet's box list, its footer with the channel and
// its storage.
#include "print/CImpCarItem.h"

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/UtilFnc.h"
#include "print/CaratulaComun.h"
#include "rt/error.h"
#include "rt/text.h"

namespace print {

CImpCarItem::CImpCarItem() = default;

CImpCarItem::~CImpCarItem() = default;

// db_ is null until BaseDeDatos is called, so statements go through here rather than through the
// pointer.
CDataBase& CImpCarItem::Db() {
    return caratula::Requiere(db_, "CImpCarItem");
}

// pRsArt must stand on the item's row: its NART selects the suffixes, complementary data and
// liquidation lines. Boxes are appended to whatever the list already holds, so LimpiarColCampos
// has to run between items.
bool CImpCarItem::CargarDatosItem(const std::string& pIddt, const std::string& pImpExp,
                                  ado::Recordset& pRsArt, bool pPresupGral, int32_t pNroHoja) {
    return rt::Extending("CImpCarItem.CargarDatosItem", [&]() -> bool {
        (void)pPresupGral, (void)pNroHoja;
        const caratula::Hoja h{Db(), colCampos_, "CImpCarItem", false};
        caratula::CargarCabItem(h, pIddt, pRsArt, 10765);
        const std::string nart = UtilFnc::NzStr(pRsArt.Value("nart"));
        caratula::CargarSufijos(h, pIddt, nart, 8265);
        CargarInfoCpl(pIddt, nart);
        caratula::CargarMontos(h, pIddt, pImpExp, pRsArt);
        CargarLiqItem(pIddt, nart);
        return true;
    });
}

bool CImpCarItem::CargarLiqItem(const std::string& pIddt, const std::string& pNart) {
    return rt::Extending("CImpCarItem.CargarLiqItem", [&] {
        const caratula::Hoja h{Db(), colCampos_, "CImpCarItem", false};
        caratula::TotalesLiqItem(h, pIddt, pNart);
        // The gross-income registration: its "900" lines carry no coefficient.
        std::string inscripto = "N";
        ado::RecordsetPtr rs;
        // Only the first CIB row counts. Without a row the declaration is taken as not registered
        // ("N").
        if (Db().GetRs("SELECT CCIBINSCON FROM CIB WHERE IDDT = ? ORDER BY rowid",
                       {rt::Variant(pIddt)}, rs))
            inscripto = rt::Trim(UtilFnc::NzStr(rs->Value("CCIBINSCON")));
        std::vector<caratula::LineaLiq> lineas;
        // Registration "S" switches on the grouped listing. Concepts, benefits and drawback lines
        // share one vector, which is placed on the grid only once it is complete.
        caratula::LineasConceptos(Db(), pIddt, pNart, true, inscripto == "S", false, true, lineas);
        caratula::LineasBeneficios(Db(), pIddt, pNart, lineas);
        caratula::LineasDrawback(Db(), pIddt, pNart, lineas, true);
        caratula::ColocarLiqPropia(h, lineas);
        return true;
    });
}

bool CImpCarItem::CargarPie(ado::Recordset& pDdt, int16_t pTipoOp, const std::string& pCanal,
                            const std::string& pMorado, const std::string& pRotulo,
                            const std::string& pRamo, const std::string& pFecOfi) {
    return rt::Extending("CImpCarItem.CargarPie", [&] {
        // For kinds other than 0, box 143 is added even when the channel may not be shown, and is
        // then empty. Kind 0 gets no box 143 at all.
        if (pTipoOp != 0) {
            std::string v;
            if (caratula::CanalDirecto(
                    Db(), UtilFnc::NzStr(pDdt.Value("Ista")), UtilFnc::NzStr(pDdt.Value("cddtprd")),
                    UtilFnc::NzStr(pDdt.Value("iddt")), UtilFnc::NzStr(pDdt.Value("cddteta")),
                    UtilFnc::NzStr(pDdt.Value("cddtimpexp"))))
                v = caratula::LineaCanal(pDdt, pTipoOp, pCanal, pMorado, pRamo);
            colCampos_.Add("CanalAsignado", v, "143");
        }
        // With label "COPIA" and date "01/12/2026", a kind other than 0 prints "COPIA
        // 01/12/2026"; kind 0 prints "COPIA" alone.
        colCampos_.Add("CanalAsignado", pTipoOp != 0 ? pRotulo + "    " + pFecOfi : pRotulo, "144");
        return true;
    });
}

// Storing does not empty the list: the boxes stay in colCampos_ until LimpiarColCampos is called.
bool CImpCarItem::GuardarDatos(int16_t pNroHoja) {
    return rt::Extending("CImpCarItem.GuardarDatos", [&] {
        caratula::GuardarHoja(Db(), colCampos_, pNroHoja);
        return true;
    });
}

void CImpCarItem::LimpiarColCampos() {
    rt::Extending("CImpCarItem.LimpiarColCampos", [&] { colCampos_.Clear(); });
}

}  // namespace print
