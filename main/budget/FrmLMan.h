#pragma once
// FrmLMan ("Liquidación Manual"): the broker states an item's liquidation by hand — its
// concepts in lstLiq, its benefits (frmBNF) and documents (frmDVD) — over copies of the
// item's three collections. Type "LIQM" takes the lists as the liquidation; any other
// type has the manual-liquidation control price them on the tariff server. The caller
// sets gAraSrc, calls InitForm, reads what it needs and unloads the form (Unload).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "melquin/melquin.h"

namespace items {
class CAraCall;
}

namespace budget {

class FrmLMan;

// The benefits dialog: its list lstBNF (description, percentage, base, amount, hidden
// code) is shared state with the manual liquidation form, whose Beneficios its OK
// rebuilds; its Cancel puts the list back as it was when the dialog opened.
class frmBNF : public forms::Form {
  public:
    explicit frmBNF(FrmLMan& padre);
    // Shows the dialog modally over the form; returns when OK or Cancel hid it.
    void InitForm(const std::string& pTipoLiq, bool pPost);

    forms::Label& lblConcepto = Add<forms::Label>("lblConcepto", {120, 120, 1095, 255});
    forms::Label& lblCoefic = Add<forms::Label>("lblCoefic", {3480, 120, 975, 255});
    forms::Label& lblBase = Add<forms::Label>("lblBase", {4560, 120, 1575, 255});
    dorquin::Dorquin& DqnConcepto = Add<dorquin::Dorquin>("DqnConcepto", {120, 390, 1095, 315});
    forms::Label& lblDesc = Add<forms::Label>("lblDesc", {1260, 420, 2115, 255});
    dorquin::Dorquin& dqnCoefic = Add<dorquin::Dorquin>("dqnCoefic", {3480, 390, 975, 315});
    dorquin::Dorquin& dqnBase = Add<dorquin::Dorquin>("dqnBase", {4560, 390, 1575, 315});
    forms::ListView& lstBNF = Add<forms::ListView>("lstBNF", {120, 840, 7335, 2055});
    forms::CommandButton& cmdInsert =
        Add<forms::CommandButton>("cmdInsert", {120, 3000, 1215, 375});
    forms::CommandButton& cmdBaja = Add<forms::CommandButton>("cmdBaja", {1440, 3000, 1215, 375});
    forms::CommandButton& cmdOk = Add<forms::CommandButton>("cmdOk", {4920, 3000, 1215, 375});
    forms::CommandButton& cmdCancel =
        Add<forms::CommandButton>("cmdCancel", {6240, 3000, 1215, 375});

    void cmdInsert_Click();
    void lstBNF_DblClick();
    void cmdBaja_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

  private:
    void VaciaCampos();
    FrmLMan& padre_;
    std::string tipoLiq_;
    bool post_ = false;
    bool filaTomada_ = false;  // a row loaded back into the fields, not inserted again
    std::vector<std::vector<std::string>> alAbrir_;
};

// The documents dialog: its list lstDVD (code, reference) is shared state with the
// manual liquidation form; its OK runs the required-documents check, its Cancel puts the
// list back as it was when the dialog opened.
class frmDVD : public forms::Form {
  public:
    explicit frmDVD(FrmLMan& padre);
    void InitForm(const std::string& pTipoLiq, bool pPost);

    forms::Label& lblCodigo = Add<forms::Label>("lblCodigo", {120, 120, 2415, 255});
    forms::Label& lblRefer = Add<forms::Label>("lblRefer", {2640, 120, 2415, 255});
    dorquin::Dorquin& DqnCodigo = Add<dorquin::Dorquin>("DqnCodigo", {120, 390, 2415, 315});
    dorquin::Dorquin& dqnRefer = Add<dorquin::Dorquin>("dqnRefer", {2640, 390, 5415, 315});
    forms::ListView& lstDVD = Add<forms::ListView>("lstDVD", {120, 840, 7935, 2055});
    forms::CommandButton& cmdInsert =
        Add<forms::CommandButton>("cmdInsert", {120, 3000, 1215, 375});
    forms::CommandButton& cmdBaja = Add<forms::CommandButton>("cmdBaja", {1440, 3000, 1215, 375});
    forms::CommandButton& cmdOk = Add<forms::CommandButton>("cmdOk", {5520, 3000, 1215, 375});
    forms::CommandButton& cmdCancel =
        Add<forms::CommandButton>("cmdCancel", {6840, 3000, 1215, 375});

    void cmdInsert_Click();
    void lstDVD_DblClick();
    void cmdBaja_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

  private:
    FrmLMan& padre_;
    bool post_ = false;
    bool filaTomada_ = false;
    std::vector<std::vector<std::string>> alAbrir_;
};

class FrmLMan : public forms::Form {
  public:
    FrmLMan();
    ~FrmLMan() override;

    // Opens the form modally in mode pLlamado ("ITEM" or "POST") over copies of gAraSrc's
    // collections; when OK hid it, the working collections replace gAraSrc's (after Cancel
    // the item keeps its own). pOk: accepted; pNorma: the norm field's value when it was
    // validated. An opening that fails shows "Error [n]: …" and gives pOk false.
    void InitForm(std::string& pLlamado, std::string& pNorma, std::string& pTipoLiq, bool& pOk);

    std::string gLlamado;
    std::string gTipoLiq;
    items::CAraCall* gAraSrc = nullptr;
    std::shared_ptr<melquin::IConcepts> Conceptos;
    std::shared_ptr<melquin::IConcepts> Beneficios;
    std::shared_ptr<melquin::IVars> Documentos;

    frmBNF& BNF();
    frmDVD& DVD();

    forms::Label& lblDecl = Add<forms::Label>("lblDecl", {120, 120, 1095, 255});
    forms::Label& lblIddtext = Add<forms::Label>("lblIddtext", {1260, 120, 2055, 255});
    forms::Label& lblItem = Add<forms::Label>("lblItem", {3480, 120, 975, 255});
    forms::Label& lblNartext = Add<forms::Label>("lblNartext", {4500, 120, 615, 255});
    forms::Label& lblNorma = Add<forms::Label>("lblNorma", {5280, 120, 615, 255});
    dorquin::Dorquin& dqnNorma = Add<dorquin::Dorquin>("dqnNorma", {5940, 90, 2115, 315});
    forms::Label& lblConcepto = Add<forms::Label>("lblConcepto", {120, 600, 1455, 255});
    forms::Label& lblCoefic = Add<forms::Label>("lblCoefic", {3480, 600, 975, 255});
    forms::Label& lblBase = Add<forms::Label>("lblBase", {4560, 600, 1575, 255});
    forms::Label& lblOblig = Add<forms::Label>("lblOblig", {6240, 600, 615, 255});
    forms::Label& lblMotivo = Add<forms::Label>("lblMotivo", {6960, 600, 1095, 255});
    dorquin::Dorquin& DqnConcepto = Add<dorquin::Dorquin>("DqnConcepto", {120, 870, 1095, 315});
    forms::Label& lblDesc = Add<forms::Label>("lblDesc", {1260, 900, 2115, 255});
    dorquin::Dorquin& dqnCoefic = Add<dorquin::Dorquin>("dqnCoefic", {3480, 870, 975, 315});
    dorquin::Dorquin& dqnBase = Add<dorquin::Dorquin>("dqnBase", {4560, 870, 1575, 315});
    dorquin::Dorquin& dqnOblig = Add<dorquin::Dorquin>("dqnOblig", {6240, 870, 615, 315});
    dorquin::Dorquin& dqnMotivo = Add<dorquin::Dorquin>("dqnMotivo", {6960, 870, 1095, 315});
    forms::ListView& lstLiq = Add<forms::ListView>("lstLiq", {120, 1320, 8655, 2535});
    forms::CommandButton& cmdBenef = Add<forms::CommandButton>("cmdBenef", {120, 3990, 1335, 375});
    forms::CommandButton& cmdDocu = Add<forms::CommandButton>("cmdDocu", {1560, 3990, 1335, 375});
    forms::CommandButton& cmdInsert =
        Add<forms::CommandButton>("cmdInsert", {3000, 3990, 1335, 375});
    forms::CommandButton& cmdBaja = Add<forms::CommandButton>("cmdBaja", {4440, 3990, 1335, 375});
    forms::CommandButton& cmdOk = Add<forms::CommandButton>("cmdOk", {5880, 3990, 1335, 375});
    forms::CommandButton& cmdCancel =
        Add<forms::CommandButton>("cmdCancel", {7320, 3990, 1335, 375});

    void cmdInsert_Click();
    void lstLiq_DblClick();
    void cmdBaja_Click();
    void cmdBenef_Click();
    void cmdDocu_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

  private:
    void Abre(std::string& pNorma);
    void Inserta();
    bool Acepta();
    // The post-shipment direction check; false after showing 9144.
    bool ControlPost();
    std::string Val(const dorquin::Dorquin& d) const;

    bool gAcepta = false;
    std::string gNorma;
    std::unique_ptr<frmBNF> bnf_;
    std::unique_ptr<frmDVD> dvd_;
};

// The form of the run, made on first use and dropped by UnloadFrmLMan.
FrmLMan& FrmLManActual();
void UnloadFrmLMan();

}  // namespace budget
