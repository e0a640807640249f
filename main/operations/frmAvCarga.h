#pragma once
// frmAvCarga ("Aviso de Carga"): the broker types, or picks, an officialised declaration;
// the look-up ("sd_acar") shows its importer, officialisation date and deposit, and "&Ok"
// registers the notice typed ("sd_avc") and shows the identifier the server gives it.
// Nothing is stored locally; every refusal leaves the form open with its values.
#include <string>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"

class frmAvCarga : public forms::Form {
  public:
    frmAvCarga();

    // Opens a fresh screen modally over the owner and unloads it.
    static void Muestra(forms::Form& owner);

    // The look-up; true when the declaration may take a notice (labels filled).
    bool ConsultaDeclaracion(const std::string& identificador);
    // The registration; true when the server gave a notice identifier.
    bool RegistraAviso();

    void Form_Load();
    void dqnIddt_ClickButton();
    void dqnIddt_ValidateText(bool& cancel);
    void adFecha_ValidateText(bool& cancel);
    void AdHora_ValidateText(bool& cancel);
    void BOk_Click();
    void BCancel_Click();

    // Filled by the look-up and sent with the registration.
    std::string gpRamo;
    std::string gpCDdtCirvis;

    forms::Frame& Fmani = Add<forms::Frame>("Fmani", {120, 60, 8400, 735});
    forms::Label& LaDocTrans = AddTo<forms::Label>(Fmani, "LaDocTrans", {120, 330, 1095, 255});
    forms::Label& LaDespIden = AddTo<forms::Label>(Fmani, "LaDespIden", {1260, 285, 1455, 315});
    forms::Label& LaMarca = AddTo<forms::Label>(Fmani, "LaMarca", {2880, 330, 1095, 255});
    forms::Label& LaDespDesc = AddTo<forms::Label>(Fmani, "LaDespDesc", {4020, 285, 4215, 315});

    forms::Frame& FDeclaracion = Add<forms::Frame>("FDeclaracion", {120, 900, 8400, 1635});
    forms::Label& Label1 = AddTo<forms::Label>(FDeclaracion, "Label1", {120, 330, 1095, 255});
    dorquin::Dorquin& dqnIddt =
        AddTo<dorquin::Dorquin>(FDeclaracion, "dqnIddt", {1260, 270, 2400, 375});
    forms::Label& Label4 = AddTo<forms::Label>(FDeclaracion, "Label4", {4020, 330, 1695, 255});
    forms::Label& LaFoFi = AddTo<forms::Label>(FDeclaracion, "LaFoFi", {5760, 285, 1455, 315});
    forms::Label& Label5 = AddTo<forms::Label>(FDeclaracion, "Label5", {120, 780, 1095, 255});
    forms::Label& LaImpoIden =
        AddTo<forms::Label>(FDeclaracion, "LaImpoIden", {1260, 735, 1455, 315});
    forms::Label& LaImpoDesc =
        AddTo<forms::Label>(FDeclaracion, "LaImpoDesc", {2820, 735, 5415, 315});
    forms::Label& Label7 = AddTo<forms::Label>(FDeclaracion, "Label7", {120, 1230, 1095, 255});
    forms::Label& LaDepoIden =
        AddTo<forms::Label>(FDeclaracion, "LaDepoIden", {1260, 1185, 1455, 315});
    forms::Label& LaDepoDesc =
        AddTo<forms::Label>(FDeclaracion, "LaDepoDesc", {2820, 1185, 5415, 315});

    forms::Frame& FAviso = Add<forms::Frame>("FAviso", {120, 2640, 8400, 2415});
    forms::Label& Label18 = AddTo<forms::Label>(FAviso, "Label18", {120, 330, 1095, 255});
    dorquin::Dorquin& AdCalle = AddTo<dorquin::Dorquin>(FAviso, "AdCalle", {1260, 270, 4200, 375});
    forms::Label& Label15 = AddTo<forms::Label>(FAviso, "Label15", {5580, 330, 975, 255});
    dorquin::Dorquin& AdNroPta =
        AddTo<dorquin::Dorquin>(FAviso, "AdNroPta", {6600, 270, 1635, 375});
    forms::Label& Label14 = AddTo<forms::Label>(FAviso, "Label14", {120, 780, 1095, 255});
    dorquin::Dorquin& AdLocalidad =
        AddTo<dorquin::Dorquin>(FAviso, "AdLocalidad", {1260, 720, 3360, 375});
    forms::Label& Label3 = AddTo<forms::Label>(FAviso, "Label3", {4740, 780, 975, 255});
    dorquin::Dorquin& AdTelefono =
        AddTo<dorquin::Dorquin>(FAviso, "AdTelefono", {5760, 720, 2475, 375});
    forms::Label& Label12 = AddTo<forms::Label>(FAviso, "Label12", {120, 1230, 1095, 255});
    dorquin::Dorquin& adFecha = AddTo<dorquin::Dorquin>(FAviso, "adFecha", {1260, 1170, 1695, 375});
    forms::Label& Label2 = AddTo<forms::Label>(FAviso, "Label2", {3180, 1230, 615, 255});
    dorquin::Dorquin& AdHora = AddTo<dorquin::Dorquin>(FAviso, "AdHora", {3840, 1170, 975, 375});
    forms::Label& Label13 = AddTo<forms::Label>(FAviso, "Label13", {120, 1680, 1095, 255});
    dorquin::Dorquin& AdObvs = AddTo<dorquin::Dorquin>(FAviso, "AdObvs", {1260, 1620, 6975, 375});

    forms::CommandButton& BOk = Add<forms::CommandButton>("BOk", {5760, 5160, 1335, 375});
    forms::CommandButton& BCancel = Add<forms::CommandButton>("BCancel", {7185, 5160, 1335, 375});
};
