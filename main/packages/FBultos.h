#pragma once
// FBultos ("Manifiesto/Medio de transporte - Bultos"): the manifest title that the
// declaration in course discharges, its means of transport and its list of packages. The
// main window opens it with "B&ultos" (F12); each opening works on a fresh instance, modal
// over the main window, until OK stores and uploads it or Cancel discards it.
//
// The list LVBul holds nine cells a line: code, type, available quantity ("#,##"), weight
// ("#,##0.000"), quantity to dispatch ("#,##"), and hidden the package numbers, the unit,
// QBULDSP and the line number. Every writer of the list keeps that order.
#include <cstdint>
#include <string>

#include "ado/recordset.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "rt/decimal.h"

namespace packages {

class FBultos : public forms::Form {
  public:
    FBultos();
    ~FBultos() override;

    // Opens a fresh form for the declaration in course; returns once it has closed, or at
    // once when it cannot be opened (5011, 492).
    static void InitForm();
    // The open form, nullptr when none is open (the loaders reach it through this).
    static FBultos* Actual();

    // ---- Public state (shared with the storage routines and the list loaders) ------
    std::string gIddt, gIdal, gItit, gFraccionado, gAfectaFraccion, gFalSob, gCddtstubul;
    bool gEstadoLdsBul = false;
    std::string gCddtprd;
    rt::Decimal gBulDeclar, gPesoBruto;
    std::string gltransp, gctprtld, gIgco, gCtprdapreg;
    rt::Decimal gNldsmsrbrt;
    bool gAcCddtcrpzn1 = false;
    std::string gAgranel, gContenedor;
    std::string gNbullig, gCbuluntmsr, gQbuldsp;

    // Where the packages come from: 0 the manifest title's lines, 1 the deposit entry's
    // packages, 2 lines entered by hand.
    int32_t gOrigenBultos() const { return origen_; }
    bool Editando() const { return editandoBul_; }

    // ---- Form procedures ----------------------------------------------------------
    void SetFormatos();
    bool SetIndicadores();
    bool CargaListaBultos(bool& inicial);
    bool fLoadMani();
    bool ValidaTransportista();
    // The usage code kept in a field's Tag.
    static int32_t Uso(const forms::Control& c);
    // Adds a line of nine cells.
    forms::ListItem& AgregaLinea(const std::string (&celdas)[9]);

    // ---- Handlers ------------------------------------------------------------------
    void BOk_Click();
    void BCancel_Click();
    void BInsBul_Click();
    void BBajaBul_Click();
    void LVBul_DblClick();
    // Field rules (ValidateText) and own Validate handlers.
    void AcCbulnatemb_Validate(bool& cancel);
    void AcCbulnatemb_ValidateText(bool& cancel);
    void AcCbulext_ValidateText(bool& cancel);
    void AcQbulummbrt_ValidateText(bool& cancel);
    void AcQbuldeclar_ValidateText(bool& cancel);
    void AcCddtpfxtit_ValidateText(bool& cancel);
    void AcCddtmrqnum_Validate(bool& cancel);
    void AcCddtdep_Validate(bool& cancel);
    void AcCddtdep_ValidateText(bool& cancel);
    void AcCddtdep_GotFocus();
    void AcSrvIdso_Validate(bool& cancel);
    void AcSrvIdso_ValidateText(bool& cancel);
    void AcPresenciaDoc_ValidateText(bool& cancel);
    void AcCddtmdetrn_ValidateText(bool& cancel);
    void AcCddtpaytrn_ValidateText(bool& cancel);
    void AcCddttransp_ValidateText(bool& cancel);
    void AcDddtvenemb_Validate(bool& cancel);
    void AcDddtvenemb_ValidateText(bool& cancel);
    void AcCddtcrpzn1_Validate(bool& cancel);
    void AcCddtcrpzn1_ValidateText(bool& cancel);

    // ---- Controls ------------------------------------------------------------------
    forms::Label& LaDelaracion = Add<forms::Label>("LaDelaracion", {120, 150, 2895, 255});
    forms::Label& LaIddtextDesc = Add<forms::Label>("LaIddtextDesc", {3060, 120, 2055, 285});
    forms::Label& LaMani = Add<forms::Label>("LaMani", {5400, 150, 1455, 255});
    dorquin::Dorquin& AcSrvIdso = Add<dorquin::Dorquin>("AcSrvIdso", {6900, 120, 2415, 315});

    forms::Frame& FraMani = Add<forms::Frame>("FraMani", {120, 540, 9255, 1575});
    forms::Label& LaDocTrans = AddTo<forms::Label>(FraMani, "LaDocTrans", {120, 300, 1575, 255});
    dorquin::Dorquin& AcCddtpfxtit =
        AddTo<dorquin::Dorquin>(FraMani, "AcCddtpfxtit", {1740, 270, 1095, 315});
    dorquin::Dorquin& AcCddtcrpzn1 =
        AddTo<dorquin::Dorquin>(FraMani, "AcCddtcrpzn1", {2880, 270, 2415, 315});
    forms::Label& LaIdMani = AddTo<forms::Label>(FraMani, "LaIdMani", {5400, 300, 2055, 255});
    forms::Label& LaIdsoDesc = AddTo<forms::Label>(FraMani, "LaIdsoDesc", {7500, 270, 1635, 285});
    forms::Label& LaCddtcrpzn2Desc =
        AddTo<forms::Label>(FraMani, "LaCddtcrpzn2Desc", {7500, 630, 855, 285});
    forms::Label& LaCddtcrpzn3Desc =
        AddTo<forms::Label>(FraMani, "LaCddtcrpzn3Desc", {8400, 630, 375, 285});
    forms::Label& LaMarca = AddTo<forms::Label>(FraMani, "LaMarca", {120, 660, 1575, 255});
    dorquin::Dorquin& AcCddtmrqnum =
        AddTo<dorquin::Dorquin>(FraMani, "AcCddtmrqnum", {1740, 630, 4815, 315});
    forms::Label& LADepo = AddTo<forms::Label>(FraMani, "LADepo", {120, 1020, 1575, 255});
    dorquin::Dorquin& AcCddtdep =
        AddTo<dorquin::Dorquin>(FraMani, "AcCddtdep", {1740, 990, 1095, 315});
    forms::Label& LaDepDesc = AddTo<forms::Label>(FraMani, "LaDepDesc", {2880, 990, 6255, 285});

    forms::Frame& FraTrans = Add<forms::Frame>("FraTrans", {120, 2175, 9255, 1455});
    forms::Label& LaVia = AddTo<forms::Label>(FraTrans, "LaVia", {120, 300, 975, 255});
    dorquin::Dorquin& AcCddtmdetrn =
        AddTo<dorquin::Dorquin>(FraTrans, "AcCddtmdetrn", {1140, 270, 735, 315});
    forms::Label& LaNomTrans = AddTo<forms::Label>(FraTrans, "LaNomTrans", {2040, 300, 1815, 255});
    dorquin::Dorquin& AcNddtimmtrn =
        AddTo<dorquin::Dorquin>(FraTrans, "AcNddtimmtrn", {3900, 270, 2655, 315});
    forms::Label& LaBandera = AddTo<forms::Label>(FraTrans, "LaBandera", {6720, 300, 855, 255});
    dorquin::Dorquin& AcCddtpaytrn =
        AddTo<dorquin::Dorquin>(FraTrans, "AcCddtpaytrn", {7620, 270, 855, 315});
    forms::Label& LaVencEmb = AddTo<forms::Label>(FraTrans, "LaVencEmb", {120, 660, 1335, 255});
    dorquin::Dorquin& AcDddtvenemb =
        AddTo<dorquin::Dorquin>(FraTrans, "AcDddtvenemb", {1500, 630, 1455, 315});
    forms::Label& laAgrTrn = AddTo<forms::Label>(FraTrans, "laAgrTrn", {3120, 660, 1815, 255});
    dorquin::Dorquin& AcCddttransp =
        AddTo<dorquin::Dorquin>(FraTrans, "AcCddttransp", {4980, 630, 1575, 315});
    forms::Label& LaFecArribo =
        AddTo<forms::Label>(FraTrans, "LaFecArribo", {6720, 660, 1095, 255});
    dorquin::Dorquin& AcDdtarvtrn =
        AddTo<dorquin::Dorquin>(FraTrans, "AcDdtarvtrn", {7800, 630, 1335, 315});
    forms::Label& LaTransportista =
        AddTo<forms::Label>(FraTrans, "LaTransportista", {120, 1020, 2055, 255});
    forms::Label& LaLageDesc = AddTo<forms::Label>(FraTrans, "LaLageDesc", {2220, 990, 6915, 285});

    forms::Label& LaPresenciaDoc = Add<forms::Label>("LaPresenciaDoc", {120, 3750, 3375, 255});
    dorquin::Dorquin& AcPresenciaDoc =
        Add<dorquin::Dorquin>("AcPresenciaDoc", {3540, 3720, 735, 315});

    forms::Frame& FraBultos = Add<forms::Frame>("FraBultos", {120, 4155, 9255, 3135});
    forms::ListView& LVBul = AddTo<forms::ListView>(FraBultos, "LVBul", {120, 270, 5055, 2295});
    forms::Frame& FraEmb = AddTo<forms::Frame>(FraBultos, "FraEmb", {5280, 180, 3855, 735});
    forms::Label& LaCodEmb = AddTo<forms::Label>(FraEmb, "LaCodEmb", {120, 330, 615, 255});
    dorquin::Dorquin& AcCbulnatemb =
        AddTo<dorquin::Dorquin>(FraEmb, "AcCbulnatemb", {780, 300, 975, 315});
    forms::Label& LaTipEmb = AddTo<forms::Label>(FraEmb, "LaTipEmb", {1920, 330, 615, 255});
    dorquin::Dorquin& AcCbulext =
        AddTo<dorquin::Dorquin>(FraEmb, "AcCbulext", {2580, 300, 975, 315});
    forms::Frame& FraCant = AddTo<forms::Frame>(FraBultos, "FraCant", {5280, 960, 3855, 1275});
    forms::Label& LaCanDisp = AddTo<forms::Label>(FraCant, "LaCanDisp", {120, 270, 1815, 255});
    dorquin::Dorquin& AcQbuldso =
        AddTo<dorquin::Dorquin>(FraCant, "AcQbuldso", {1980, 240, 1695, 315});
    forms::Label& LaPeso = AddTo<forms::Label>(FraCant, "LaPeso", {120, 600, 1815, 255});
    dorquin::Dorquin& AcQbulummbrt =
        AddTo<dorquin::Dorquin>(FraCant, "AcQbulummbrt", {1980, 570, 1695, 315});
    forms::Label& LaCanDesp = AddTo<forms::Label>(FraCant, "LaCanDesp", {120, 930, 1815, 255});
    dorquin::Dorquin& AcQbuldeclar =
        AddTo<dorquin::Dorquin>(FraCant, "AcQbuldeclar", {1980, 900, 1695, 315});
    forms::Label& LaNumBul = AddTo<forms::Label>(FraBultos, "LaNumBul", {5400, 2280, 1215, 255});
    dorquin::Dorquin& AcLbulnumcls =
        AddTo<dorquin::Dorquin>(FraBultos, "AcLbulnumcls", {6660, 2250, 2475, 315});
    forms::CommandButton& BInsBul =
        AddTo<forms::CommandButton>(FraBultos, "BInsBul", {120, 2640, 1335, 375});
    forms::CommandButton& BBajaBul =
        AddTo<forms::CommandButton>(FraBultos, "BBajaBul", {1560, 2640, 1335, 375});

    forms::CommandButton& BOk = Add<forms::CommandButton>("BOk", {6480, 7410, 1335, 375});
    forms::CommandButton& BCancel = Add<forms::CommandButton>("BCancel", {7980, 7410, 1335, 375});

  private:
    void Form_Load();
    void Abre();
    // OK from its field checks to the upload; false when the form stays open.
    bool Acepta();
    // The title check's steps after the query (choice of the manifest to the list reload).
    void TituloConsultado(bool& cancel, int32_t cantidad, const ado::RecordsetPtr& titulos);
    bool EligeManifiesto(const ado::RecordsetPtr& titulos, int32_t cantidad, std::string& id);
    bool TituloAdmitido(ado::Recordset& titulo);
    void ConectaCampos();
    // The quantity to dispatch was given: a text, or a validated 0 shown empty.
    bool CantidadDada() const;

    int32_t origen_ = 0;
    bool editandoBul_ = false;
    // The quantity to dispatch last accepted was 0 (shown as an empty text).
    bool cantidadCero_ = false;
};

}  // namespace packages
