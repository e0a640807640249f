#pragma once
// The printed cover-form builders the print job drives: the builder of cover sheet 1 and
// the builder of one item's continuation sheet. Installed at start-up by the group that
// builds them (each entry makes a new builder for one fill of the print table); until then
// each entry fails plainly as not available.
#include <cstdint>
#include <memory>
#include <string>

#include "core/later/Entrada.h"

class CDataBase;
namespace ado {
class Recordset;
}

namespace later::ImpCaratula {

// Cover sheet 1: its boxes go to the print table in GuardarDatos.
class ICImpCaratula {
  public:
    virtual ~ICImpCaratula() = default;
    virtual void BaseDeDatos(CDataBase& db) = 0;
    // (DDT row, kind of print) → the general boxes of sheet 1.
    virtual bool CargarCabecera(ado::Recordset& pDdt, int16_t pTipoOp) = 0;
    // The boxes of item "0001"; may clear pPresupGral.
    virtual bool CargarDatosItem(const std::string& pIddt, const std::string& pImpExp,
                                 int16_t pTipoOp, const std::string& pEstado,
                                 bool& pPresupGral) = 0;
    virtual bool CargarPie(ado::Recordset& pDdt, int16_t pTipoOp, const std::string& pCanal,
                           const std::string& pMorado, const std::string& pRotulo,
                           const std::string& pRamo, const std::string& pFecOfi) = 0;
    virtual bool GuardarDatos() = 0;
};

// One item's continuation sheet; the list is emptied between items.
class ICImpCarItem {
  public:
    virtual ~ICImpCarItem() = default;
    virtual void BaseDeDatos(CDataBase& db) = 0;
    // (declaration, import/export, ART row of the item, general-budget flag, sheet).
    virtual bool CargarDatosItem(const std::string& pIddt, const std::string& pImpExp,
                                 ado::Recordset& pRsArt, bool pPresupGral, int32_t pNroHoja) = 0;
    virtual bool CargarPie(ado::Recordset& pDdt, int16_t pTipoOp, const std::string& pCanal,
                           const std::string& pMorado, const std::string& pRotulo,
                           const std::string& pRamo, const std::string& pFecOfi) = 0;
    virtual bool GuardarDatos(int16_t pNroHoja) = 0;
    virtual void LimpiarColCampos() = 0;
};

inline Entrada<std::unique_ptr<ICImpCaratula>()> NuevaCaratula{"CImpCaratula"};
inline Entrada<std::unique_ptr<ICImpCarItem>()> NuevaCarItem{"CImpCarItem"};

}  // namespace later::ImpCaratula
