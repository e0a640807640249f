#pragma once
// frmConBultos ("Consulta de Bultos"): the read-only query of a manifest title. Given the
// prefix and number of a transport document (and optionally the manifest that carries it) it
// asks the server for the titles, lets the broker choose one, and shows its manifest data,
// its package lines one at a time and, when it has any, its transfers ("sd_constld").
// Nothing is stored.
#include <string>

#include "ado/recordset.h"
#include "core/later/SrvBuf.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "forms/tabstrip.h"

namespace packages {

// The transfers of a title: a new empty record set of transfer rows (IDSO, CDSOETA, LAGE,
// LMAG, DDSOENR, NLDSNBRPAR, CLDSNATEMB).
ado::RecordsetPtr CreaRsTrans();
// Appends one row per reply line 1.. (fields 0 to 6) to the record set.
void CargaRsTrans(const ado::RecordsetPtr& rs, later::ISrvBuf& buf);

class frmConBultos : public forms::Form {
  public:
    frmConBultos();

    // Opens the query modally over the main window; returns when it closes.
    void InitForm();
    // The transfers tab as an opening leaves it: column widths, the list shown, its detail
    // and the return button hidden.
    void PreparaTraslados();
    void InitCarteles();
    void LimpiaCarteles();
    void LlenaManifiesto(ado::Recordset& titulos);
    void CargaBultos();
    void LlenaTitBUL();
    // Transfers.
    void CargaTraslados();
    void LlenaTraslados();
    void CargaTrans2(const std::string& id, const std::string& agente);

    // Handlers.
    void dqnManif_ValidateText(bool& cancel);
    void dqnPref_ValidateText(bool& cancel);
    void dqnNro_ValidateText(bool& cancel);
    void cmdAnt_Click();
    void cmdSig_Click();
    void cmdExit_Click();
    void lstTras_DblClick();
    void lstTras_KeyPress(int& tecla);
    void cmdOk_Click();

    std::string gIdManifiesto;
    ado::RecordsetPtr gRsLineas;
    ado::RecordsetPtr gRsTras;

    // ---- Controls --------------------------------------------------------------------
    forms::Label& LaManif = Add<forms::Label>("LaManif", {120, 150, 1575, 255});
    dorquin::Dorquin& dqnManif = Add<dorquin::Dorquin>("dqnManif", {1740, 120, 2055, 315});
    forms::Label& LaDocTrans = Add<forms::Label>("LaDocTrans", {3900, 150, 2415, 255});
    dorquin::Dorquin& dqnPref = Add<dorquin::Dorquin>("dqnPref", {6360, 120, 1035, 315});
    dorquin::Dorquin& dqnNro = Add<dorquin::Dorquin>("dqnNro", {7440, 120, 1815, 315});

    forms::Label& LaCancel = Add<forms::Label>("LaCancel", {120, 570, 1215, 255});
    forms::Label& lblCancel = Add<forms::Label>("lblCancel", {1380, 540, 735, 285});
    forms::Label& LaCierre = Add<forms::Label>("LaCierre", {2280, 570, 1815, 255});
    forms::Label& lblCierre = Add<forms::Label>("lblCierre", {4140, 540, 735, 285});
    forms::Label& LaCons = Add<forms::Label>("LaCons", {5040, 570, 1215, 255});
    forms::Label& lblCons = Add<forms::Label>("lblCons", {6300, 540, 735, 285});
    forms::Label& LaFrac = Add<forms::Label>("LaFrac", {7200, 570, 1215, 255});
    forms::Label& lblFrac = Add<forms::Label>("lblFrac", {8460, 540, 735, 285});
    forms::Label& LaEstado = Add<forms::Label>("LaEstado", {120, 930, 1215, 255});
    forms::Label& lblEstado = Add<forms::Label>("lblEstado", {1380, 900, 2655, 285});
    forms::Label& LaTrasl = Add<forms::Label>("LaTrasl", {7200, 930, 1215, 255});
    forms::Label& lblTras = Add<forms::Label>("lblTras", {8460, 900, 735, 285});
    forms::Label& LaMarca = Add<forms::Label>("LaMarca", {120, 1290, 1215, 255});
    forms::Label& lblMarca = Add<forms::Label>("lblMarca", {1380, 1260, 7815, 285});
    forms::Label& LaDep = Add<forms::Label>("LaDep", {120, 1650, 1215, 255});
    forms::Label& lblCodDep = Add<forms::Label>("lblCodDep", {1380, 1620, 735, 285});
    forms::Label& lblDep = Add<forms::Label>("lblDep", {2160, 1620, 7035, 285});

    forms::TabStrip& tabManif = Add<forms::TabStrip>("tabManif", {120, 2040, 9135, 2895}, 3);
    // Tab 0.
    forms::Label& LaVia = AddToPage<forms::Label>(tabManif, 0, "LaVia", {240, 540, 2055, 255});
    forms::Label& lblCodVia =
        AddToPage<forms::Label>(tabManif, 0, "lblCodVia", {2340, 510, 735, 285});
    forms::Label& lblVia = AddToPage<forms::Label>(tabManif, 0, "lblVia", {3120, 510, 5775, 285});
    forms::Label& LaNomTr = AddToPage<forms::Label>(tabManif, 0, "LaNomTr", {240, 900, 2055, 255});
    forms::Label& lblNomTr =
        AddToPage<forms::Label>(tabManif, 0, "lblNomTr", {2340, 870, 6555, 285});
    forms::Label& LaBand = AddToPage<forms::Label>(tabManif, 0, "LaBand", {240, 1260, 2055, 255});
    forms::Label& lblCodBand =
        AddToPage<forms::Label>(tabManif, 0, "lblCodBand", {2340, 1230, 735, 285});
    forms::Label& lblBand =
        AddToPage<forms::Label>(tabManif, 0, "lblBand", {3120, 1230, 5775, 285});
    forms::Label& LaAge = AddToPage<forms::Label>(tabManif, 0, "LaAge", {240, 1620, 2055, 255});
    forms::Label& lblCodAge =
        AddToPage<forms::Label>(tabManif, 0, "lblCodAge", {2340, 1590, 1575, 285});
    forms::Label& lblAge = AddToPage<forms::Label>(tabManif, 0, "lblAge", {3960, 1590, 4935, 285});
    forms::Label& LaFec = AddToPage<forms::Label>(tabManif, 0, "LaFec", {240, 1980, 2055, 255});
    forms::Label& lblFec = AddToPage<forms::Label>(tabManif, 0, "lblFec", {2340, 1950, 1575, 285});
    // Tab 1.
    forms::Frame& fraEmb = AddToPage<forms::Frame>(tabManif, 1, "fraEmb", {240, 420, 8655, 735});
    forms::Label& LaCEmb = AddTo<forms::Label>(fraEmb, "LaCEmb", {120, 330, 735, 255});
    forms::Label& lblCodCEmb = AddTo<forms::Label>(fraEmb, "lblCodCEmb", {900, 300, 615, 285});
    forms::Label& lblCEmb = AddTo<forms::Label>(fraEmb, "lblCEmb", {1560, 300, 2895, 285});
    forms::Label& LaTip = AddTo<forms::Label>(fraEmb, "LaTip", {4560, 330, 615, 255});
    forms::Label& lblCodTip = AddTo<forms::Label>(fraEmb, "lblCodTip", {5220, 300, 495, 285});
    forms::Label& lblTip = AddTo<forms::Label>(fraEmb, "lblTip", {5760, 300, 2775, 285});
    forms::Label& LaCTot = AddToPage<forms::Label>(tabManif, 1, "LaCTot", {240, 1290, 1815, 255});
    forms::Label& lblCTot =
        AddToPage<forms::Label>(tabManif, 1, "lblCTot", {2100, 1260, 1575, 285});
    forms::Label& LaCPar = AddToPage<forms::Label>(tabManif, 1, "LaCPar", {4560, 1290, 1815, 255});
    forms::Label& lblCPar =
        AddToPage<forms::Label>(tabManif, 1, "lblCPar", {6420, 1260, 1575, 285});
    forms::Label& LaPeso = AddToPage<forms::Label>(tabManif, 1, "LaPeso", {240, 1650, 1815, 255});
    forms::Label& lblPeso =
        AddToPage<forms::Label>(tabManif, 1, "lblPeso", {2100, 1620, 1575, 285});
    forms::Label& LaUMed = AddToPage<forms::Label>(tabManif, 1, "LaUMed", {4560, 1650, 1815, 255});
    forms::Label& lblUMed =
        AddToPage<forms::Label>(tabManif, 1, "lblUMed", {6420, 1620, 2475, 285});
    forms::Label& LaNroBul =
        AddToPage<forms::Label>(tabManif, 1, "LaNroBul", {240, 2010, 1815, 255});
    forms::Label& lblNroBul =
        AddToPage<forms::Label>(tabManif, 1, "lblNroBul", {2100, 1980, 6795, 285});
    forms::Label& LaAfec = AddToPage<forms::Label>(tabManif, 1, "LaAfec", {240, 2370, 1815, 255});
    forms::Label& lblAfec =
        AddToPage<forms::Label>(tabManif, 1, "lblAfec", {2100, 2340, 1575, 285});
    forms::Label& LaFalt = AddToPage<forms::Label>(tabManif, 1, "LaFalt", {3840, 2370, 1935, 255});
    forms::Label& lblFalt =
        AddToPage<forms::Label>(tabManif, 1, "lblFalt", {5820, 2340, 1095, 285});
    forms::CommandButton& cmdAnt =
        AddToPage<forms::CommandButton>(tabManif, 1, "cmdAnt", {7080, 2340, 1815, 375});
    forms::CommandButton& cmdSig =
        AddToPage<forms::CommandButton>(tabManif, 1, "cmdSig", {7080, 1860, 1815, 375});
    // Tab 2.
    forms::ListView& lstTras =
        AddToPage<forms::ListView>(tabManif, 2, "lstTras", {240, 420, 8655, 1935});
    forms::ListView& lstTras2 =
        AddToPage<forms::ListView>(tabManif, 2, "lstTras2", {240, 420, 8655, 1935});
    forms::CommandButton& cmdOk =
        AddToPage<forms::CommandButton>(tabManif, 2, "cmdOk", {7560, 2400, 1335, 375});

    forms::CommandButton& cmdExit = Add<forms::CommandButton>("cmdExit", {7920, 5040, 1335, 375});

  private:
    // The query behind the number field; false leaves the field refused.
    bool Consulta();
};

// Opened from "&Consultas" > "&Bultos": a fresh form each opening.
void AbreConBultos(forms::Form& owner);

}  // namespace packages
