#pragma once
// frmMercaderia ("Consulta de Mercadería"): the free-zone merchandise of a CUIT between two
// dates, by deposit ("CON1") or by tariff position ("CON2"), as the server answers it
// ("sd_zonfra"). The kind is the caption of the hidden LATipoConsdesc. Read-only.
#include <string>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

class frmMercaderia : public forms::Form {
  public:
    frmMercaderia();

    // Builds and sends the request from the fields and fills LVMerc; true when rows were
    // shown.
    bool ConsultaMercaderia();

    void adECcuit_ValidateText(bool& cancel);
    void adECDep_ValidateText(bool& cancel);
    void adECPos_ValidateText(bool& cancel);
    void adECPos_ClickButton();
    void BConzfAceptar_Click();
    void BConzfRecomenzar_Click();
    void BConzfSalir_Click();

    forms::Frame& adSFcri = Add<forms::Frame>("adSFcri", {120, 60, 10620, 1695});
    forms::Label& LAdesde = AddTo<forms::Label>(adSFcri, "LAdesde", {240, 330, 1215, 255});
    dorquin::Dorquin& adECDesde =
        AddTo<dorquin::Dorquin>(adSFcri, "adECDesde", {1500, 270, 1695, 375});
    forms::Label& LAhasta = AddTo<forms::Label>(adSFcri, "LAhasta", {4320, 330, 1335, 255});
    dorquin::Dorquin& adECHasta =
        AddTo<dorquin::Dorquin>(adSFcri, "adECHasta", {5700, 270, 1695, 375});
    forms::Label& LAcuit = AddTo<forms::Label>(adSFcri, "LAcuit", {240, 750, 1215, 255});
    dorquin::Dorquin& adECcuit =
        AddTo<dorquin::Dorquin>(adSFcri, "adECcuit", {1500, 690, 1695, 375});
    forms::Label& LApos = AddTo<forms::Label>(adSFcri, "LApos", {4320, 750, 1335, 255});
    dorquin::Dorquin& adECPos = AddTo<dorquin::Dorquin>(adSFcri, "adECPos", {5700, 690, 2175, 375});
    forms::Label& LAdepo = AddTo<forms::Label>(adSFcri, "LAdepo", {240, 1170, 1215, 255});
    dorquin::Dorquin& adECDep =
        AddTo<dorquin::Dorquin>(adSFcri, "adECDep", {1500, 1110, 1695, 375});
    forms::Label& LAdepodesc = AddTo<forms::Label>(adSFcri, "LAdepodesc", {3300, 1170, 4575, 255});
    forms::CheckBox& OPdetalle =
        AddTo<forms::CheckBox>(adSFcri, "OPdetalle", {8100, 330, 1800, 255});
    forms::Label& LATipoConsdesc =
        AddTo<forms::Label>(adSFcri, "LATipoConsdesc", {8100, 750, 1000, 255});
    forms::CommandButton& BConzfAceptar =
        AddTo<forms::CommandButton>(adSFcri, "BConzfAceptar", {9240, 1110, 1215, 375});

    forms::Frame& adSFgeneral = Add<forms::Frame>("adSFgeneral", {120, 1800, 10620, 3495});
    forms::ListView& LVMerc =
        AddTo<forms::ListView>(adSFgeneral, "LVMerc", {120, 240, 10380, 3135});

    forms::CommandButton& BConzfRecomenzar =
        Add<forms::CommandButton>("BConzfRecomenzar", {120, 5400, 1455, 375});
    forms::CommandButton& BConzfSalir =
        Add<forms::CommandButton>("BConzfSalir", {9285, 5400, 1455, 375});
};
