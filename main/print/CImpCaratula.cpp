// The cover sheet builder: the box list of sheet 1, its storage and the print table's
// clearing. The box loaders are added to this class as they are built; until then they
// fail plainly as not available.
#include "print/CImpCaratula.h"

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/later/NotAvailable.h"
#include "print/CaratulaComun.h"
#include "rt/error.h"

namespace print {

CImpCaratula::CImpCaratula() = default;

CImpCaratula::~CImpCaratula() = default;

CDataBase& CImpCaratula::Db() {
    return caratula::Requiere(db_, "CImpCaratula");
}

bool CImpCaratula::CargarCabecera(ado::Recordset&, int16_t) {
    later::NotAvailable("CImpCaratula.CargarCabecera");
}

bool CImpCaratula::CargarDatosItem(const std::string& pIddt, const std::string& pImpExp,
                                   int16_t pTipoOp, const std::string& pEstado, bool& pPresupGral) {
    return rt::Extending("CImpCaratula.CargarDatosItem", [&] {
        (void)pTipoOp, (void)pEstado, (void)pPresupGral;
        ado::RecordsetPtr art;
        // Without item "0001" the sheet has no item boxes.
        if (!Db().GetRs("SELECT * FROM ART WHERE IDDT = ? AND NARTEXT = '0001'",
                        {rt::Variant(pIddt)}, art))
            return false;
        const caratula::Hoja h{Db(), campos_, "CImpCaratula", true};
        caratula::CargarCabItem(h, pIddt, *art, caratula::ImpresoraLaser() ? 10765 : 10000);
        CargarSufijos();
        CargarInfoCpl();
        caratula::CargarMontos(h, pIddt, pImpExp, *art);
        CargarLiquidaciones();
        return false;
    });
}

bool CImpCaratula::CargarPie(ado::Recordset&, int16_t, const std::string&, const std::string&,
                             const std::string&, const std::string&, const std::string&) {
    later::NotAvailable("CImpCaratula.CargarPie");
}

// The item's suffix, complementary-information and liquidation boxes are not built yet.
void CImpCaratula::CargarSufijos() {
    later::NotAvailable("CImpCaratula.CargarSufijos");
}

void CImpCaratula::CargarInfoCpl() {
    later::NotAvailable("CImpCaratula.CargarInfoCpl");
}

void CImpCaratula::CargarLiquidaciones() {
    later::NotAvailable("CImpCaratula.CargarLiquidaciones");
}

void CImpCaratula::ClearImp() {
    rt::Extending("CImpCaratula.ClearImp", [&] { Db().ExecuteSQL("DELETE FROM IMP"); });
}

bool CImpCaratula::GuardarDatos() {
    return rt::Extending("CImpCaratula.GuardarDatos", [&] {
        caratula::GuardarHoja(Db(), campos_, 1);
        return true;
    });
}

}  // namespace print
