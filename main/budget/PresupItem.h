#pragma once
// The item form's budget: "&Presupuesto" (the checks, the tariff call, the stored budget),
// the item screen handed to the tariff call, the answers to the call's events, the
// budget view's fillers and the closing of the form after OK. One PresupItem is kept per
// open item form (made at its first budget, released with the form): it holds the
// form's tariff control, the budget view and the benefits dialog.
#include <memory>

#include "arancel/arancel.h"
#include "budget/frmPresup.h"
#include "items/CAraCall.h"
#include "pendrix/pendrix.h"

namespace items {
class FItem;
}

namespace budget {

class PresupItem : public items::CAraCallHost {
  public:
    explicit PresupItem(items::FItem& item);
    ~PresupItem() override;
    PresupItem(const PresupItem&) = delete;
    PresupItem& operator=(const PresupItem&) = delete;

    // The item form's budget, made on first use; nullptr when it has none yet.
    static PresupItem& De(items::FItem& item);
    static PresupItem* Si(items::FItem& item);

    // The click of "&Presupuesto".
    void BPresup_Click();
    // The item screen into the tariff call record.
    void LoadAraProperties();
    // A fresh budget onto the view, shown, and the view's documents back into the item.
    void PutPresupScreen();
    // The budget held in the record's collections onto the view, shown when not empty.
    void MuestraDatosDB();
    void CargaPresupDB();
    void CargaBenefDB();
    // The budget view (loaded on first use, unloaded with the item form).
    frmPresup& Vista();
    // The tariff call record of the form; raises 429 when the tariff group made none.
    items::CAraCall& Call();

    // ---- Events of the tariff call ----
    void Progress(std::string& pCaption, int16_t& pPorcent) override;
    void CallLiqM(bool& Cancel) override;
    void CallLiqMan(bool& Cancel) override;
    void LoadInfoPendrix(bool& Cancel) override;
    void LoadInfoCpl(bool& Cancel) override;
    void LoadVentajas(bool& Cancel) override;
    void LoadItemData(bool& Cancel) override;
    void LoadDDTData(bool& Cancel) override;
    void LoadIngBrutos(bool& Cancel) override;
    void LoadCancelaciones(bool& Cancel) override;
    void LoadTotals(bool& Cancel) override;

    items::FItem& item;
    // The form's tariff control and the manual-liquidation control it hands the call.
    std::shared_ptr<arancel::IVedidoz> Ara;
    std::shared_ptr<pendrix::IPendrix> PendrixGral;

  private:
    // The new-budget road's checks and the tariff call; false when one stopped it.
    bool NuevoPresupuesto(items::CAraCall& call);
    // The end of a failed road: progress bar hidden, control emptied, form enabled.
    void Recupera();

    std::unique_ptr<frmPresup> vista_;
};

// The item form closed after its OK: menus of an open declaration, the tariff control
// emptied, the pointer restored, the form enabled and unloaded.
void LimpiaVedidoz(items::FItem& item);

}  // namespace budget
