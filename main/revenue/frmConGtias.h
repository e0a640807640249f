#pragma once
// frmConGtias ("Consulta de Garantías"): the guarantees the customs server holds for the
// connected broker in a range of creation dates, optionally of one importer ("sd_consgar").
// The 17 fields of every listed guarantee are kept in CGAR.TMP of the installation folder
// (17 records of the one field CONTENIDO per guarantee, in list order before sorting) for
// the detail form, which hands the guarantee last shown back through gpCGAR_*. The file is
// replaced by each query and deleted when the form closes or unloads.
#include <filesystem>
#include <string>

#include "core/later/Entrada.h"
#include "core/later/SrvBuf.h"
#include "core/later/frmConGtias.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

class frmConGtias : public forms::Form {
  public:
    frmConGtias();
    ~frmConGtias() override;

    // A fresh query with the filters (state, type; "" none), shown modally and unloaded.
    static later::frmConGtias::Garantia Abre(const std::string& pEtaGar,
                                             const std::string& pTipoGar, forms::Form& owner);
    // A fresh query fixed to the importer (CUIT and name), as the budgets open it.
    static later::frmConGtias::Garantia Consulta(const std::string& cuit, const std::string& nombre,
                                                 forms::Form& owner);
    // The work file: the installation folder and "CGAR.TMP".
    static std::filesystem::path RutaCgar();

    // Keeps the filters, presets the dates and the importer lock, shows the form modally.
    void InitForm(const std::string& pEtaGar, const std::string& pTipoGar, forms::Form* owner);
    void InitCarteles();
    // The list and CGAR.TMP from a reply: the lines that pass both filters.
    void CargaGtias(later::ISrvBuf& buf);

    void cmdCons_Click();
    void cmdExit_Click();
    void lstDec_DblClick();
    void lstDec_ColumnClick(forms::ColumnHeader& columna);

    std::string gpCuitImp, gpCGARETA, gpCGarTip, gpCiprgoper;
    std::string gpCGAR_IGAR, gpCGAR_CGARMOT, gpCGAR_TOTALD;

    forms::Label& lblDesp = Add<forms::Label>("lblDesp", {795, 315, 1125, 255});
    forms::Label& lblNombre = Add<forms::Label>("lblNombre", {1995, 240, 4140, 330});
    forms::Label& lblFecDde = Add<forms::Label>("lblFecDde", {908, 795, 1080, 255});
    dorquin::Dorquin& dqnDde = Add<dorquin::Dorquin>("dqnDde", {1988, 720, 1485, 330});
    forms::Label& lblFecHta = Add<forms::Label>("lblFecHta", {3548, 795, 1080, 255});
    dorquin::Dorquin& dqnHta = Add<dorquin::Dorquin>("dqnHta", {4628, 720, 1485, 330});
    forms::Label& lblDisp = Add<forms::Label>("lblDisp", {6188, 795, 825, 255});
    dorquin::Dorquin& dqnDisp = Add<dorquin::Dorquin>("dqnDisp", {7028, 720, 645, 330});
    forms::Label& lblImport = Add<forms::Label>("lblImport", {908, 1275, 1005, 255});
    dorquin::Dorquin& dqnCUIT = Add<dorquin::Dorquin>("dqnCUIT", {1988, 1200, 1485, 330});
    forms::Label& lblNomImp = Add<forms::Label>("lblNomImp", {3668, 1200, 4035, 330});
    forms::ListView& lstDec = Add<forms::ListView>("lstDec", {165, 1680, 8295, 3015});
    forms::Label& lblTotal = Add<forms::Label>("lblTotal", {135, 4995, 1335, 255});
    forms::Label& lblNumero = Add<forms::Label>("lblNumero", {1500, 4920, 1065, 330});
    forms::CommandButton& cmdCons = Add<forms::CommandButton>("cmdCons", {5940, 4800, 1215, 495});
    forms::CommandButton& cmdExit = Add<forms::CommandButton>("cmdExit", {7260, 4800, 1215, 495});

  private:
    void ValidaDesde(bool& cancel);
    void ValidaHasta(bool& cancel);
    void ValidaImportador(bool& cancel);
    void Vacia();
};

// The guarantee detail, a later step: shows the guarantee selected in the query's list
// from CGAR.TMP and writes it back into the query's gpCGAR_* members when it closes.
namespace frmDetGar {
inline later::Entrada<void(frmConGtias& consulta)> InitForm{"frmDetGar.InitForm"};
}  // namespace frmDetGar
