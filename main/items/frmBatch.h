#pragma once
// The total validation form "Validación Total de Items" (F11): the declaration's
// identifier, a progress bar with its line of text and three buttons. "&Validar Items"
// runs BatchFnc::ValidacionTotal over every item not validated yet; "&Cancelar" asks the
// run to stop at its next cancel point; "&Salir" closes the form before a run. The form
// owns the tariff control every item budget talks through (AraPresup) and the item's
// tariff call (gAraCall), whose events it answers from the local tables. When budgets ask
// for documents the run leaves the form open on the documents frame (frmBatchDocs).
#include <cstdint>
#include <memory>
#include <string>

#include "arancel/arancel.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "items/CAraCall.h"
#include "items/frmBatchDocs.h"

namespace items {

class frmBatch : public forms::Form, public CAraCallHost {
  public:
    frmBatch();
    ~frmBatch() override;

    // The F11 entry: a fresh form for the declaration, shown modally over the main
    // window; returns once it has closed. Warns with 9094 when the destination type asks
    // for gross-income data and the declaration's are not valid.
    static void InitForm(const std::string& idRed, const std::string& iddt);
    // The form open now, nullptr when none.
    static frmBatch* Actual();

    // Program-wide: true from the click on "&Validar Items" until the run ends.
    static inline bool gEnBatch = false;

    // Shows the text and advances the bar; when the bar would reach its maximum it is
    // filled, pending window events run once and it starts again from its minimum.
    void Progreso(const std::string& texto, int incremento);

    // ---- Public variables ----
    bool gCancel = false;
    std::unique_ptr<CAraCall> gAraCall;
    std::string gIdRed;
    std::shared_ptr<arancel::IVedidoz> AraPresup;

    // ---- Controls ----
    forms::Frame& fraDeclara;
    forms::Label& lblDeclara;
    forms::Label& lblProgres;
    forms::ProgressBar& barra;
    forms::CommandButton& cmdCancel;
    forms::CommandButton& cmdValidar;
    forms::CommandButton& cmdSalir;
    // The documents frame (fraDocs, lstBody, gRsDocs, gNartDoc, gDocMon).
    frmBatchDocs docs;

    // ---- The tariff call's events ----
    void Progress(std::string& pCaption, int16_t& pPorcent) override;
    void CallLiqM(bool& Cancel) override;
    void CallLiqMan(bool& Cancel) override;
    void LoadInfoCpl(bool& Cancel) override;
    void LoadVentajas(bool& Cancel) override;
    void LoadItemData(bool& Cancel) override;
    void LoadDDTData(bool& Cancel) override;
    void LoadIngBrutos(bool& Cancel) override;
    void LoadCancelaciones(bool& Cancel) override;
    void LoadTotals(bool& Cancel) override;

  private:
    void Form_Load();
    void Form_Unload();
    void cmdValidar_Click();
    void cmdCancel_Click();
    void cmdSalir_Click();
    void AraPresup_ValidaDatoComp(bool& ok, const std::string& tipo, std::string& dato);
    // A data request answered by a loader: Cancel stays True unless it answers True; an
    // error becomes a batch log row under the operation text.
    template <class F>
    void Carga(bool& cancel, const char* operacion, F&& cargador);
    void LiquidacionManual(bool& cancel, const char* operacion);
    const std::string& Nartext() const;

    int validaDato_ = 0;
};

}  // namespace items

namespace BatchFnc {

// The total validation run over the form's declaration (Globales::gIddt): every item not
// validated, in NARTEXT order, through its checks, budget, storage and upload; each
// failure one row of the batch log. Ends with the error list, the cover adjustment or the
// documents frame; closes the form on every ending but the last. An unexpected error is
// raised again with " - BatchFnc.ValidacionTotal" added to its source.
void ValidacionTotal(items::frmBatch& forma);

}  // namespace BatchFnc
