// The cover sheet builder: the box list of sheet 1, its storage and the print table's
// clearing. The box loaders are added to this class as they are built; until then they
// fail plainly as not available.
#include "print/CImpCaratula.h"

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

bool CImpCaratula::CargarDatosItem(const std::string&, const std::string&, int16_t,
                                   const std::string&, bool&) {
    later::NotAvailable("CImpCaratula.CargarDatosItem");
}

bool CImpCaratula::CargarPie(ado::Recordset&, int16_t, const std::string&, const std::string&,
                             const std::string&, const std::string&, const std::string&) {
    later::NotAvailable("CImpCaratula.CargarPie");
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
