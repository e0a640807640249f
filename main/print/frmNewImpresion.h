#pragma once
// frmNewImpresion ("Impresiones"): the one entry of every print of a declaration. It has
// the print job fill IMP while the main window shows progress and a cancel button, then
// lets the broker choose copies, laser or dot-matrix output, file, preview and a range of
// sheets, and hands each print to the job's output methods and to the preview.
#include <cstdint>
#include <memory>
#include <string>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "print/CImpresion.h"

namespace print {

class frmNewImpresion : public forms::Form {
  public:
    frmNewImpresion();
    ~frmNewImpresion() override;

    static constexpr int kAltoCerrado = 3900;
    static constexpr int kAltoAbierto = 8430;

    // False when no printer is installed (message 876); true once the dialog has been
    // shown and closed. Other failures are raised with " - frmNewImpresion.
    // ImprimirDeclaracion" appended to their source.
    bool ImprimirDeclaracion(int16_t pOper, const std::string& pCanal, const std::string& pRamo,
                             const std::string& pMorado, const std::string& pIdOrig,
                             const std::string& pIdProv, const std::string& pFecOfi,
                             const std::string& pOrg, const std::string& pEta);
    // All sheets (1 to gNro_Hojas) or the range in dqnDesde and dqnHasta.
    void EnviarAImprimir(bool pImprimirTodo);
    std::string GetCaratulaHasta() const;
    std::string GetNumeroCopias() const;
    void gImp_Progreso(const std::string& pMsg, double pPrc);

    // The print job of the call in course (nullptr outside ImprimirDeclaracion).
    CImpresion* gImp() { return gImp_.get(); }
    int32_t PrimeraHoja() const { return primeraHoja_; }
    int32_t UltimaHoja() const { return ultimaHoja_; }

    // ---- Handlers
    void optImprimirLaser_Click();
    void optImprimirPunto_Click();
    void chkImprimirArchivo_Click();
    void cmdImprimir_Click();
    void cmdMasInfo_Click();
    void cmdDesdeHasta_Click();
    void cmdCancelar_Click();

    // ---- Controls
    forms::Label& lblTitDeclaracion = Add<forms::Label>("lblTitDeclaracion", {120, 150, 1095, 255});
    forms::Label& lblDeclaracion = Add<forms::Label>("lblDeclaracion", {1260, 105, 2700, 315});
    forms::Label& lblTitCopias = Add<forms::Label>("lblTitCopias", {4005, 150, 615, 255});
    dorquin::Dorquin& dqnCopias = Add<dorquin::Dorquin>("dqnCopias", {4650, 105, 555, 315});
    forms::CommandButton& cmdMasInfo =
        Add<forms::CommandButton>("cmdMasInfo", {120, 555, 5085, 375});
    forms::Frame& fraTipo = Add<forms::Frame>("fraTipo", {120, 1050, 3300, 1335});
    forms::CheckBox& chkImprimirArchivo =
        AddTo<forms::CheckBox>(fraTipo, "chkImprimirArchivo", {150, 270, 3000, 255});
    forms::OptionButton& optImprimirPunto =
        AddTo<forms::OptionButton>(fraTipo, "optImprimirPunto", {150, 600, 3000, 255});
    forms::OptionButton& optImprimirLaser =
        AddTo<forms::OptionButton>(fraTipo, "optImprimirLaser", {150, 930, 3000, 255});
    forms::CheckBox& ChVistaPrevia = Add<forms::CheckBox>("ChVistaPrevia", {270, 2520, 2000, 255});
    forms::CommandButton& cmdImprimir =
        Add<forms::CommandButton>("cmdImprimir", {3585, 1140, 1620, 435});
    forms::CommandButton& cmdCancelar =
        Add<forms::CommandButton>("cmdCancelar", {3585, 1710, 1620, 435});
    forms::Frame& fraDetalles = Add<forms::Frame>("fraDetalles", {120, 3600, 5085, 3195});
    // The value labels of the sheet ranges, in the order the dialog fills them.
    forms::Label *lblCaratula, *lblSubitem, *lblTercero, *lblCancelacion, *lblConversiones,
        *lblAdicional, *lblIBrutos, *lblCertifPac, *lblCatalogada, *lblCtc, *lbldsn, *lblCupos;
    forms::Label& lblTitDesde = Add<forms::Label>("lblTitDesde", {120, 6930, 1215, 255});
    dorquin::Dorquin& dqnDesde = Add<dorquin::Dorquin>("dqnDesde", {1380, 6885, 1005, 315});
    forms::Label& lblTitHasta = Add<forms::Label>("lblTitHasta", {2640, 6930, 1215, 255});
    dorquin::Dorquin& dqnHasta = Add<dorquin::Dorquin>("dqnHasta", {3930, 6885, 1005, 315});
    forms::CommandButton& cmdDesdeHasta =
        Add<forms::CommandButton>("cmdDesdeHasta", {120, 7380, 5085, 435});

  private:
    void Form_Load();
    void Form_Activate();
    void ValidaCopias(bool& cancel);
    void DetalleSecciones();

    std::unique_ptr<CImpresion> gImp_;
    int32_t primeraHoja_ = 0;
    int32_t ultimaHoja_ = 0;
};

}  // namespace print
