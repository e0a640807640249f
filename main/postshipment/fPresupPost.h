#pragma once
// fPresupPost ("Post Embarque - Presupuesto General"): the difference of liquidation of a
// post-shipment declaration after the engine wrote its new liquidation. It shows the new
// liquidation and the balance to pay, the amounts in favour (deposits, benefits and
// refunds, drawback), and takes the payment and guarantee lines that settle the balance;
// OK stores those lines, Cancel marks the general segment invalid.
#include <string>

#include "ado/recordset.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "forms/tabstrip.h"
#include "rt/decimal.h"

namespace budget::presupgral {
struct SolapaSubCta;
struct SolapaGar;
}  // namespace budget::presupgral

class fPresupPost : public forms::Form {
  public:
    fPresupPost();

    // Opens the form for a declaration modally over pForm; the outcome is gOkLPost.
    // pLit and pDep are the engine's balance lines and amounts in favour.
    void InitPostPrgn(forms::Form& pForm, const std::string& pIddtext, const std::string& pIddt,
                      const std::string& pCDdtImpExp, ado::RecordsetPtr pLit,
                      ado::RecordsetPtr pDep);
    // Resets the form and its state.
    void InitPostPresGral(const std::string& pIddtext);
    // Fills the lists, converts the balance and decides on OK and tab 1; the stored
    // payment and guarantee lines stay until OK replaces them.
    void CargaDiferenciaLiq();

    void BOk_Click();
    void BCancel_Click();
    void TPGral_Click(int previa);

    // ---- The guarantee tab ----
    void SetIngresoGar();
    void SetGarModif();
    void AcCLGPMGA_ValidateText(bool& cancel);
    void BInsGar_Click();
    void BBorGar_Click();
    void BConsGar_Click();
    void LVGar_DblClick();

    // ---- The sub-account tab ----
    void SetIngresoSubCta();
    void SetSubCtaModif();
    void AcSubCta_ValidateText(bool& cancel);
    void dqnMedio_ValidateText(bool& cancel);
    void dqnNro_Change();
    void dqnImporte_ValidateText(bool& cancel);
    void BInsSubCta_Click();
    void BBorSubCta_Click();
    void BConsSubCta_Click();
    void LvSubCta_DblClick();

    // ---- State ----
    bool gOkLPost = false;
    std::string gIddt, gCddtImpExp;
    std::string gTipcmaDol, gTiptaxG, gTiptaxP, gPosdol, gDevdol, gDevliq, gDevloc;
    rt::Decimal gTotPag, gTotPagLoc, gTotPagDol;
    // The declaration's exporter (CUIT and name), from the open cover.
    std::string gNddtimmioe, gLddtimmioe;
    ado::RecordsetPtr RecLit, RecDep;

    // ---- Controls ----
    forms::Label& Label1 = Add<forms::Label>("Label1", {120, 120, 3015, 255});
    forms::Label& LaDelaracion = Add<forms::Label>("LaDelaracion", {6000, 120, 2055, 255});
    forms::Label& LaIddtextDesc = Add<forms::Label>("LaIddtextDesc", {8160, 90, 2535, 285});
    forms::ListView& LvLiqGen = Add<forms::ListView>("LvLiqGen", {120, 480, 10815, 2175});
    forms::TabStrip& TPGral = Add<forms::TabStrip>("TPGral", {120, 2760, 9255, 3735}, 3);
    // Tab 0.
    forms::ListView& LvBen = AddToPage<forms::ListView>(TPGral, 0, "LvBen", {240, 420, 9015, 3135});
    // Tab 1.
    forms::Label& lblCartYear =
        AddToPage<forms::Label>(TPGral, 1, "lblCartYear", {240, 480, 735, 255});
    forms::Label& lblCartMoneda =
        AddToPage<forms::Label>(TPGral, 1, "lblCartMoneda", {1080, 480, 1215, 255});
    forms::Label& lblCartMedio =
        AddToPage<forms::Label>(TPGral, 1, "lblCartMedio", {2400, 480, 1215, 255});
    forms::Label& lblCartNro = AddToPage<forms::Label>(TPGral, 1, "lblCartNro", {3720, 480, 1455, 255});
    forms::Label& lblCartSaldo =
        AddToPage<forms::Label>(TPGral, 1, "lblCartSaldo", {5280, 480, 1575, 255});
    forms::Label& lblCartImporte =
        AddToPage<forms::Label>(TPGral, 1, "lblCartImporte", {6960, 480, 2055, 255});
    dorquin::Dorquin& dqnYear = AddToPage<dorquin::Dorquin>(TPGral, 1, "dqnYear", {240, 750, 735, 315});
    dorquin::Dorquin& AcSubCta =
        AddToPage<dorquin::Dorquin>(TPGral, 1, "AcSubCta", {1080, 750, 1215, 315});
    dorquin::Dorquin& dqnMedio =
        AddToPage<dorquin::Dorquin>(TPGral, 1, "dqnMedio", {2400, 750, 1215, 315});
    dorquin::Dorquin& dqnNro = AddToPage<dorquin::Dorquin>(TPGral, 1, "dqnNro", {3720, 750, 1455, 315});
    dorquin::Dorquin& dqnImporte =
        AddToPage<dorquin::Dorquin>(TPGral, 1, "dqnImporte", {5280, 750, 1575, 315});
    forms::Label& lblSaldo = AddToPage<forms::Label>(TPGral, 1, "lblSaldo", {6960, 750, 2055, 315});
    forms::ListView& LvSubCta =
        AddToPage<forms::ListView>(TPGral, 1, "LvSubCta", {240, 1200, 7455, 1695});
    forms::CommandButton& BInsSubCta =
        AddToPage<forms::CommandButton>(TPGral, 1, "BInsSubCta", {7800, 1200, 1215, 375});
    forms::CommandButton& BBorSubCta =
        AddToPage<forms::CommandButton>(TPGral, 1, "BBorSubCta", {7800, 1680, 1215, 375});
    forms::CommandButton& BConsSubCta =
        AddToPage<forms::CommandButton>(TPGral, 1, "BConsSubCta", {7800, 2160, 1215, 375});
    forms::Label& lblCartPes = AddToPage<forms::Label>(TPGral, 1, "lblCartPes", {240, 3060, 2895, 255});
    forms::Label& LaSaldoPes = AddToPage<forms::Label>(TPGral, 1, "LaSaldoPes", {3180, 3030, 1575, 285});
    forms::Label& lblCartDol = AddToPage<forms::Label>(TPGral, 1, "lblCartDol", {4800, 3060, 2775, 255});
    forms::Label& LaTotSubCta =
        AddToPage<forms::Label>(TPGral, 1, "LaTotSubCta", {7620, 3030, 1395, 285});
    // Tab 2.
    forms::Label& Label9 = AddToPage<forms::Label>(TPGral, 2, "Label9", {240, 480, 2055, 255});
    forms::Label& Label10 = AddToPage<forms::Label>(TPGral, 2, "Label10", {2400, 480, 1455, 255});
    forms::Label& Label11 = AddToPage<forms::Label>(TPGral, 2, "Label11", {3960, 480, 2055, 255});
    dorquin::Dorquin& AcCLGPGAR =
        AddToPage<dorquin::Dorquin>(TPGral, 2, "AcCLGPGAR", {240, 750, 2055, 315});
    dorquin::Dorquin& AcCLGPMGA =
        AddToPage<dorquin::Dorquin>(TPGral, 2, "AcCLGPMGA", {2400, 750, 1455, 315});
    dorquin::Dorquin& AcMLGPIMPGAR =
        AddToPage<dorquin::Dorquin>(TPGral, 2, "AcMLGPIMPGAR", {3960, 750, 2055, 315});
    forms::ListView& LVGar = AddToPage<forms::ListView>(TPGral, 2, "LVGar", {240, 1200, 7455, 1695});
    forms::CommandButton& BInsGar =
        AddToPage<forms::CommandButton>(TPGral, 2, "BInsGar", {7800, 1200, 1215, 375});
    forms::CommandButton& BBorGar =
        AddToPage<forms::CommandButton>(TPGral, 2, "BBorGar", {7800, 1680, 1215, 375});
    forms::CommandButton& BConsGar =
        AddToPage<forms::CommandButton>(TPGral, 2, "BConsGar", {7800, 2160, 1215, 375});
    forms::Label& Label13 = AddToPage<forms::Label>(TPGral, 2, "Label13", {240, 3060, 2775, 255});
    forms::Label& LaTotGar = AddToPage<forms::Label>(TPGral, 2, "LaTotGar", {3060, 3030, 1575, 285});
    // Buttons.
    forms::CommandButton& BOk = Add<forms::CommandButton>("BOk", {9540, 5400, 1395, 435});
    forms::CommandButton& BCancel = Add<forms::CommandButton>("BCancel", {9540, 5940, 1395, 435});

  private:
    void Form_Load();
    void Guarda();
    void ConectaSolapas();
    // The balances to pay from the sub-account list.
    void RecalculaSaldos();
    // OK enabled exactly when the three balances read as zero.
    void AplicaReglaOk();
    // The sub-account and guarantee tabs' controls, for the general budget's tab routines.
    budget::presupgral::SolapaSubCta SubCta();
    budget::presupgral::SolapaGar Gar();
};
