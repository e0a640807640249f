#pragma once
// frmLiqMan ("Liquidación Manual"): the picker of a liquidation pending on an officialised
// declaration. Leaving the identifier asks "sd_liq" for the declaration's pending
// liquidations and lists those of the connected office; OK downloads the one chosen into
// LIQ and LIT (LiqMan), checks it is the connected broker's and hands its importer or
// exporter to the general budget's payment mode through later::frmLiqMan::Eleccion.
#include <string>

#include "core/later/SrvBuf.h"
#include "core/later/frmLiqMan.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"

class frmLiqMan : public forms::Form {
  public:
    frmLiqMan();

    // A fresh picker shown modally over the owner; the choice read back before unloading.
    static later::frmLiqMan::Eleccion Abre(forms::Form& owner);

    void InitForm(forms::Form* owner);
    void InitCarteles();
    // The list from a list answer: field 0 of each line of the connected office.
    void CargaLiq(later::ISrvBuf& buf);

    void dqnIddt_ClickButton();
    void dqnIddt_ValidateText(bool& cancel);
    void cmdOk_Click();
    void lstLiq_DblClick();
    void cmdCancel_Click();

    bool gCancel = false;
    std::string gCuitImpExp;
    // The entry whose copy was stored by the successful OK (the payment's clean-up key).
    std::string gEntrada;

    forms::Label& lblIddt = Add<forms::Label>("lblIddt", {240, 240, 2895, 255});
    dorquin::Dorquin& dqnIddt = Add<dorquin::Dorquin>("dqnIddt", {240, 540, 2895, 330});
    forms::Label& lblLiq = Add<forms::Label>("lblLiq", {240, 1020, 2895, 255});
    forms::ListBox& lstLiq = Add<forms::ListBox>("lstLiq", {240, 1320, 2895, 1620});
    forms::CommandButton& cmdOk = Add<forms::CommandButton>("cmdOk", {3360, 540, 1215, 435});
    forms::CommandButton& cmdCancel =
        Add<forms::CommandButton>("cmdCancel", {3360, 1080, 1215, 435});

  private:
    // Deletes the copy stored under the entry; a failure here is shown, never raised.
    void BorraEntrada(const std::string& entrada);
};
