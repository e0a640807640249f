#pragma once
// frmPresupGral ("Presupuesto General"): the general budget of the declaration in course
// (mode 0) or the payment of a pending liquidation (mode 1). It builds the liquidation
// totals, lets the broker cover the total to pay with sub-account payments (tab 2), the
// total to guarantee with guarantees (tab 3) and list the inspection certificates the
// cover-level result asks for (tab 1); OK stores the budget and uploads it (mode 0) or
// sends the payment (mode 1). Its members are the form's state that the budget routines
// read and write by name.
#include <cstdint>
#include <memory>
#include <string>

#include "ado/recordset.h"
#include "arancel/arancel.h"
#include "budget/BPresGralDb.h"
#include "budget/frmPresupLQA.h"
#include "core/later/Presupuesto.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "forms/tabstrip.h"
#include "items/CAraCall.h"
#include "rt/decimal.h"

namespace budget {

class CLitMen;
namespace presupgral {
struct SolapaSubCta;
struct SolapaGar;
}  // namespace presupgral

class frmPresupGral : public forms::Form, public later::IPresupGral, public items::CAraCallHost {
  public:
    frmPresupGral();
    ~frmPresupGral() override;

    // The flag of the cover budget view: accepted (or nothing to accept).
    static inline bool gOkLQA = false;

    // Builds the budget and shows the form modally over the owner; gOk when it returns.
    // The caller has set gModo, gVedidoz and (mode 1) gCuitImpExp.
    bool InitPrgn(forms::Form& owner);
    // Tabs, buttons and balance labels once the budget is built.
    void EvtSetBotonW512();
    // "&Ok" is available: the certificate condition holds and the three balances read 0.
    void AplicaReglaOk();

    // ---- Entry states of the tabs
    void SetIngresoSubCta();
    void SetSubCtaModif();
    void SetIngresoGar();
    void SetGarModif();
    // "D-YY-NNNNNN-C" of a 10-digit certificate number.
    static std::string AsignaFormatoCertif(const std::string& numero);

    // ---- Handlers
    void BPresCar_Click();
    void BCancel_Click();
    void BOk_Click();
    void BAlacenar_Click();
    void TPGral_Click(int previa);
    // Tab 1.
    void dqnNroCertInsp_ValidateText(bool& cancel);
    void cmdInsCertInsp_Click();
    void cmdBorraCerInsp_Click();
    // Tab 2.
    void AcSubCta_ValidateText(bool& cancel);
    void dqnMedio_ValidateText(bool& cancel);
    void dqnNro_Change();
    void dqnImporte_ValidateText(bool& cancel);
    void BInsSubCta_Click();
    void BBorSubCta_Click();
    void BConsSubCta_Click();
    void LvSubCta_DblClick();
    // Tab 3.
    void AcCLGPMGA_ValidateText(bool& cancel);
    void AcMLGPIMPGAR_ValidateText(bool& cancel);
    void BInsGar_Click();
    void BBorGar_Click();
    void BConsGar_Click();
    void LVGar_DblClick();

    // ---- Events of the cover-level tariff call
    void LoadInfoCpl(bool& Cancel) override;
    void LoadVentajas(bool& Cancel) override;
    void LoadDDTData(bool& Cancel) override;
    void LoadInfoMarcas(bool& Cancel) override;

    // ---- What the budget routines read of the form
    ado::Recordset& gRsDDT() override;
    rt::Variant gVedidoz() const override { return rt::Variant(gVedidozFlag); }
    later::IAraCall& gAraCall() override;
    forms::ListView& LstCertInsp() override { return LstCertInspLista; }
    std::string gTiptaxG() const override { return gTiptaxGCodigo; }
    // What the writers read.
    BPresGralDb::EstadoPresup Estado();
    // The tariff call record (nullptr before InitPrgn).
    items::CAraCall* Call() const { return gAraCallRecord.get(); }

    // ---- State
    int16_t gModo = 0;
    bool gVedidozFlag = false;
    bool gOk = false;
    bool gOkCI = false;
    std::string gTipcmaDol;
    std::string gTiptaxGCodigo;
    std::string gPosdol;
    rt::Decimal gTotPag, gTotGar, gTotPagLoc, gTotPagDol;
    ado::RecordsetPtr gRsDDTSet;
    std::string gCuitImpExp;
    std::unique_ptr<items::CAraCall> gAraCallRecord;
    // The tariff control the cover-level call drives.
    std::shared_ptr<arancel::IVedidoz> AraGral;
    // The cover budget view, loaded with the form.
    frmPresupLQA vistaLQA;

    // ---- Controls
    forms::Label& lblDecl = Add<forms::Label>("lblDecl", {120, 150, 2055, 255});
    forms::Label& LaIddtextDesc = Add<forms::Label>("LaIddtextDesc", {2220, 120, 2535, 285});
    forms::Label& lblLiqGen = Add<forms::Label>("lblLiqGen", {120, 540, 3015, 255});
    forms::ListView& LvLiqGen = Add<forms::ListView>("LvLiqGen", {120, 810, 9495, 1935});
    forms::TabStrip& TPGral = Add<forms::TabStrip>("TPGral", {120, 2880, 9495, 3615}, 4);
    // Tab 0.
    forms::ListView& LvBen = AddToPage<forms::ListView>(TPGral, 0, "LvBen", {240, 420, 9255, 3015});
    // Tab 1.
    forms::Label& lblCertInsp =
        AddToPage<forms::Label>(TPGral, 1, "lblCertInsp", {240, 540, 3015, 255});
    dorquin::Dorquin& dqnNroCertInsp =
        AddToPage<dorquin::Dorquin>(TPGral, 1, "dqnNroCertInsp", {240, 810, 2055, 315});
    forms::CommandButton& cmdInsCertInsp =
        AddToPage<forms::CommandButton>(TPGral, 1, "cmdInsCertInsp", {2520, 780, 1335, 375});
    forms::CommandButton& cmdBorraCerInsp =
        AddToPage<forms::CommandButton>(TPGral, 1, "cmdBorraCerInsp", {3960, 780, 1335, 375});
    forms::ListView& LstCertInspLista =
        AddToPage<forms::ListView>(TPGral, 1, "LstCertInsp", {240, 1320, 5055, 2115});
    // Tab 2.
    forms::Label& lblYear = AddToPage<forms::Label>(TPGral, 2, "lblYear", {240, 480, 735, 255});
    forms::Label& lblSubCta =
        AddToPage<forms::Label>(TPGral, 2, "lblSubCta", {1080, 480, 1215, 255});
    forms::Label& lblMedio = AddToPage<forms::Label>(TPGral, 2, "lblMedio", {2400, 480, 1215, 255});
    forms::Label& lblNro = AddToPage<forms::Label>(TPGral, 2, "lblNro", {3720, 480, 1455, 255});
    forms::Label& lblImporte =
        AddToPage<forms::Label>(TPGral, 2, "lblImporte", {5280, 480, 1815, 255});
    forms::Label& lblCartImporte =
        AddToPage<forms::Label>(TPGral, 2, "lblCartImporte", {7200, 480, 2055, 255});
    dorquin::Dorquin& dqnYear =
        AddToPage<dorquin::Dorquin>(TPGral, 2, "dqnYear", {240, 750, 735, 315});
    dorquin::Dorquin& AcSubCta =
        AddToPage<dorquin::Dorquin>(TPGral, 2, "AcSubCta", {1080, 750, 1215, 315});
    dorquin::Dorquin& dqnMedio =
        AddToPage<dorquin::Dorquin>(TPGral, 2, "dqnMedio", {2400, 750, 1215, 315});
    dorquin::Dorquin& dqnNro =
        AddToPage<dorquin::Dorquin>(TPGral, 2, "dqnNro", {3720, 750, 1455, 315});
    dorquin::Dorquin& dqnImporte =
        AddToPage<dorquin::Dorquin>(TPGral, 2, "dqnImporte", {5280, 750, 1815, 315});
    forms::Label& lblSaldo = AddToPage<forms::Label>(TPGral, 2, "lblSaldo", {7200, 750, 2055, 315});
    forms::CommandButton& BInsSubCta =
        AddToPage<forms::CommandButton>(TPGral, 2, "BInsSubCta", {240, 1200, 1335, 375});
    forms::CommandButton& BBorSubCta =
        AddToPage<forms::CommandButton>(TPGral, 2, "BBorSubCta", {1680, 1200, 1335, 375});
    forms::CommandButton& BConsSubCta =
        AddToPage<forms::CommandButton>(TPGral, 2, "BConsSubCta", {3120, 1200, 1335, 375});
    forms::ListView& LvSubCta =
        AddToPage<forms::ListView>(TPGral, 2, "LvSubCta", {240, 1680, 9255, 1215});
    forms::Label& lblCartPes =
        AddToPage<forms::Label>(TPGral, 2, "lblCartPes", {240, 3060, 2895, 255});
    forms::Label& LaSaldoPes =
        AddToPage<forms::Label>(TPGral, 2, "LaSaldoPes", {3180, 3030, 1575, 285});
    forms::Label& lblCartDol =
        AddToPage<forms::Label>(TPGral, 2, "lblCartDol", {4920, 3060, 2775, 255});
    forms::Label& LaTotSubCta =
        AddToPage<forms::Label>(TPGral, 2, "LaTotSubCta", {7740, 3030, 1575, 285});
    // Tab 3.
    forms::Label& lblGar = AddToPage<forms::Label>(TPGral, 3, "lblGar", {240, 480, 2055, 255});
    forms::Label& lblMotGar =
        AddToPage<forms::Label>(TPGral, 3, "lblMotGar", {2400, 480, 1455, 255});
    forms::Label& lblMontoGar =
        AddToPage<forms::Label>(TPGral, 3, "lblMontoGar", {3960, 480, 2055, 255});
    dorquin::Dorquin& AcCLGPGAR =
        AddToPage<dorquin::Dorquin>(TPGral, 3, "AcCLGPGAR", {240, 750, 2055, 315});
    dorquin::Dorquin& AcCLGPMGA =
        AddToPage<dorquin::Dorquin>(TPGral, 3, "AcCLGPMGA", {2400, 750, 1455, 315});
    dorquin::Dorquin& AcMLGPIMPGAR =
        AddToPage<dorquin::Dorquin>(TPGral, 3, "AcMLGPIMPGAR", {3960, 750, 2055, 315});
    forms::CommandButton& BInsGar =
        AddToPage<forms::CommandButton>(TPGral, 3, "BInsGar", {240, 1200, 1335, 375});
    forms::CommandButton& BBorGar =
        AddToPage<forms::CommandButton>(TPGral, 3, "BBorGar", {1680, 1200, 1335, 375});
    forms::CommandButton& BConsGar =
        AddToPage<forms::CommandButton>(TPGral, 3, "BConsGar", {3120, 1200, 1335, 375});
    forms::ListView& LVGar =
        AddToPage<forms::ListView>(TPGral, 3, "LVGar", {240, 1680, 9255, 1215});
    forms::Label& lblCartGar =
        AddToPage<forms::Label>(TPGral, 3, "lblCartGar", {240, 3060, 2775, 255});
    forms::Label& LaTotGar =
        AddToPage<forms::Label>(TPGral, 3, "LaTotGar", {3060, 3030, 1575, 285});
    // Buttons.
    forms::CommandButton& BPresCar = Add<forms::CommandButton>("BPresCar", {120, 6660, 1695, 435});
    forms::CommandButton& BAlacenar =
        Add<forms::CommandButton>("BAlacenar", {5400, 6660, 1335, 435});
    forms::CommandButton& BOk = Add<forms::CommandButton>("BOk", {6840, 6660, 1335, 435});
    forms::CommandButton& BCancel = Add<forms::CommandButton>("BCancel", {8280, 6660, 1335, 435});

  private:
    void Carteles();
    void Conecta();
    // The budget's set-up: parameters, cover row, totals, lists and entry states.
    void InitPresGral();
    // The totals and lists of the budget; false when it cannot be built.
    bool ArmaPresupuesto();
    void MuestraConcepto(CLitMen& lista, rt::Decimal& sumaPag, rt::Decimal& sumaGar);
    void RegistraMotivosGar(CLitMen& lista);
    void MuestraBeneficios();
    void FinPresGral();
    // The cover results (when the tariff call is on), the cover amounts and the certificates.
    void GrabaCaratula(const BPresGralDb::EstadoPresup& e);
    // Re-validates the entry fields of one tab; false for tab 0.
    bool ValidaSolapa(int tab);
    // The balances to pay from the sub-account list.
    void CalculaSaldos();
    // The sub-account and guarantee tabs' controls, for their shared routines.
    presupgral::SolapaSubCta SubCta();
    presupgral::SolapaGar Gar();
    // The guarantee line's server and motive-file check.
    bool ValidaGarantia();
    // The holder of the declaration or liquidation.
    std::string CuitTitular();
    std::string NombreTitular();
    // The tabs and "&Ok"/"&Cancel" on or off around a writer or a server call.
    void Habilita(bool v);

    class Caratula;
    std::unique_ptr<Caratula> caratula_;
    forms::Form* owner_ = nullptr;
};

}  // namespace budget
