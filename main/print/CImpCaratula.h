#pragma once
// The cover sheet builder: its loaders turn one declaration into the texts of the boxes
// of sheet 1 of the cover form; GuardarDatos stores them in IMP (sheet 1, tipo 0).
#include <cstdint>
#include <string>
#include <vector>

#include "core/later/ImpCaratula.h"
#include "print/CImp.h"

class CDataBase;

namespace print {

class CImpCaratula final : public later::ImpCaratula::ICImpCaratula {
  public:
    CImpCaratula();
    ~CImpCaratula() override;
    CImpCaratula(const CImpCaratula&) = delete;
    CImpCaratula& operator=(const CImpCaratula&) = delete;

    // The database object every statement runs through. Not owned.
    void BaseDeDatos(CDataBase& db) override { db_ = &db; }
    // The working lines of the liquidation table.
    std::vector<std::string>& GetColLiq() { return colLiq_; }

    bool CargarCabecera(ado::Recordset& pDdt, int16_t pTipoOp) override;
    bool CargarDatosItem(const std::string& pIddt, const std::string& pImpExp, int16_t pTipoOp,
                         const std::string& pEstado, bool& pPresupGral) override;
    bool CargarPie(ado::Recordset& pDdt, int16_t pTipoOp, const std::string& pCanal,
                   const std::string& pMorado, const std::string& pRotulo, const std::string& pRamo,
                   const std::string& pFecOfi) override;

    // The declaration side of the liquidation grid (concept boxes 74 to 140 and the marker
    // row); may clear pPresupGral. Starts a new liquidation-line list.
    bool CargarLiquidaciones(const std::string& pIddt, const std::string& pNart, int16_t pTipoOp,
                             const std::string& pEstado, bool& pPresupGral);
    // The item side (beside the declaration lines, or with pPresupGral false in a grid of
    // its own) and the item totals 131 to 133.
    bool CargarLiqItem(const std::string& pIddt, bool pPresupGral, const std::string& pNart);

    // Empties the whole print table (every sheet and form kind).
    void ClearImp();
    // Stores the boxes of sheet 1 in one transaction; a failure leaves IMP as it was.
    bool GuardarDatos() override;

    // The boxes collected so far, in the order of appending.
    const CColImp& Campos() const { return campos_; }
    CColImp& Campos() { return campos_; }

  private:
    CDataBase& Db();
    // Boxes 36 and 37: the exchange rate and the declaration's data rows; the guide weight
    // and the invoices, inspection certificates and third kind of documents.
    void CargarInfoComplementaria(const std::string& pIddt);
    // The codes of the document kinds of options 1, 4 and 5 (CODDOC), in option order.
    void DameDescripcionDocs(std::string& pDoc1, std::string& pDoc4, std::string& pDoc5);
    // Box 35: the guarantees, then the payments after "Pagos: ".
    void CargarGarantias(const std::string& pIddt);
    void CargarInfoCpl(const std::string& pIddt, const std::string& pNart);
    // Whether box 143 shows the channel: the straight rule, or for the destination types
    // of IMPCCN the choice recorded in CPL or asked of the user and told to the server.
    bool ImprimirConCanal(int16_t pTipoOp, const std::string& pIsta, const std::string& pPrd,
                          const std::string& pIddt, const std::string& pEstado,
                          const std::string& pImpExp);

    CColImp campos_;
    std::vector<std::string> colLiq_;
    CDataBase* db_ = nullptr;
};

}  // namespace print
