#pragma once
// The continuation sheet builder: the boxes of one further item's sheet of the cover
// form and its footer; GuardarDatos stores them under the sheet's number (IMP tipo 0),
// LimpiarColCampos empties the list for the next item.
#include <cstdint>
#include <string>

#include "core/later/ImpCaratula.h"
#include "print/CImp.h"

class CDataBase;

namespace print {

class CImpCarItem final : public later::ImpCaratula::ICImpCarItem {
  public:
    CImpCarItem();
    ~CImpCarItem() override;
    CImpCarItem(const CImpCarItem&) = delete;
    CImpCarItem& operator=(const CImpCarItem&) = delete;

    // The database object every statement runs through. Not owned.
    void BaseDeDatos(CDataBase& db) override { db_ = &db; }

    bool CargarDatosItem(const std::string& pIddt, const std::string& pImpExp,
                         ado::Recordset& pRsArt, bool pPresupGral, int32_t pNroHoja) override;
    // Box 143 (the channel, when shown) for every kind but provisional (0), and box 144
    // (the label, and for kinds other than 0 four spaces and the officialisation date).
    bool CargarPie(ado::Recordset& pDdt, int16_t pTipoOp, const std::string& pCanal,
                   const std::string& pMorado, const std::string& pRotulo, const std::string& pRamo,
                   const std::string& pFecOfi) override;
    // Stores the sheet's boxes in one transaction; a failure stores none of them.
    bool GuardarDatos(int16_t pNroHoja) override;
    void LimpiarColCampos() override;
    // The item's liquidation grid (rows 71 to 130) and its totals (131 to 133).
    bool CargarLiqItem(const std::string& pIddt, const std::string& pNart);

    // The sheet's boxes, in the order of appending.
    const CColImp& ColCampos() const { return colCampos_; }
    CColImp& ColCampos() { return colCampos_; }

  private:
    CDataBase& Db();
    void CargarInfoCpl(const std::string& pIddt, const std::string& pNart);

    CColImp colCampos_;
    CDataBase* db_ = nullptr;
};

}  // namespace print
