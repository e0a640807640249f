/*
 * Declares the history screen and builds its layout: the criteria in a frame at the top, the
 * answers in a larger frame below, and two buttons under both. The controls are created by the
 * member initialisers, so the layout exists before the constructor's body runs. The two queries
 * depend on each other in order, because CallSdMerItem yields the two numbers that CallSdHisto
 * takes.
 */
#pragma once
// frmHistorico ("Historico de Destinaciones"): for one item of a free-zone declaration and
// a tariff position, the item's data ("sd_meritem", picked in frmPosiCuit when the server
// answers several) and its preceding ("PRE") and derived ("DEV") declarations
// ("sd_histo"). Read-only.
#include <cstdint>
#include <string>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "forms/tabstrip.h"

// Members are initialised in the order they are declared, so a frame or tab strip has to stand
// before the controls that AddTo or AddToPage puts into it; moved below them, its reference would
// be used before it is bound.
class frmHistorico : public forms::Form {
  public:
    frmHistorico();

    void InitCarteles();
    // The item query and the choice of the item; both outputs receive its number.
    bool CallSdMerItem(int32_t& primero, int32_t& segundo);
    // Copies the picker's row (from 1) into the item frame.
    void MuestraItem(int16_t fila);
    // The history of the item; sends segundo in field 1 and primero in field 2.
    bool CallSdHisto(int32_t primero, int32_t segundo);

    void adECdest_ValidateText(bool& cancel);
    void adECpos_ValidateText(bool& cancel);
    void adECdest_ClickButton();
    void adECpos_ClickButton();
    void BConzfAceptar_Click();
    void BConzfRecomenzar_Click();
    void BConzfSalir_Click();

    // The numbers are left, top, width and height, and a child's are counted from its container.
    // This frame ends at 60 + 855 = 915, and adSFgeneral starts at 975.
    forms::Frame& fraSFcri = Add<forms::Frame>("fraSFcri", {120, 60, 9855, 855});
    forms::Label& LAdestinacion =
        AddTo<forms::Label>(fraSFcri, "LAdestinacion", {240, 330, 1815, 255});
    dorquin::Dorquin& adECdest =
        AddTo<dorquin::Dorquin>(fraSFcri, "adECdest", {2100, 270, 2175, 375});
    forms::Label& LApos = AddTo<forms::Label>(fraSFcri, "LApos", {4440, 330, 1695, 255});
    dorquin::Dorquin& adECpos =
        AddTo<dorquin::Dorquin>(fraSFcri, "adECpos", {6180, 270, 2055, 375});
    forms::CommandButton& BConzfAceptar =
        AddTo<forms::CommandButton>(fraSFcri, "BConzfAceptar", {8400, 270, 1215, 375});

    forms::Frame& adSFgeneral = Add<forms::Frame>("adSFgeneral", {120, 975, 9855, 5055});
    forms::Frame& adSFitem = AddTo<forms::Frame>(adSFgeneral, "adSFitem", {120, 180, 9615, 1035});
    // The nine columns of this frame each have a title at top 270 over a value at top 540, with
    // the same left and width. The next column starts 60 further on: 120 + 855 + 60 = 1035.
    // Widening one means moving those to its right.
    forms::Label& LAnumItem = AddTo<forms::Label>(adSFitem, "LAnumItem", {120, 270, 855, 225});
    forms::Label& laitemdesc = AddTo<forms::Label>(adSFitem, "laitemdesc", {120, 540, 855, 315});
    forms::Label& LAfecha = AddTo<forms::Label>(adSFitem, "LAfecha", {1035, 270, 1095, 225});
    forms::Label& lafechadesc =
        AddTo<forms::Label>(adSFitem, "lafechadesc", {1035, 540, 1095, 315});
    forms::Label& LAdepo = AddTo<forms::Label>(adSFitem, "LAdepo", {2190, 270, 1095, 225});
    forms::Label& LAdepdesc = AddTo<forms::Label>(adSFitem, "LAdepdesc", {2190, 540, 1095, 315});
    forms::Label& LApropietario =
        AddTo<forms::Label>(adSFitem, "LApropietario", {3345, 270, 1395, 225});
    forms::Label& LAcuitdesc = AddTo<forms::Label>(adSFitem, "LAcuitdesc", {3345, 540, 1395, 315});
    forms::Label& LAunidad = AddTo<forms::Label>(adSFitem, "LAunidad", {4800, 270, 795, 225});
    forms::Label& LAunidesc = AddTo<forms::Label>(adSFitem, "LAunidesc", {4800, 540, 795, 315});
    forms::Label& LAcdeclar = AddTo<forms::Label>(adSFitem, "LAcdeclar", {5655, 270, 1095, 225});
    forms::Label& LAcantdesc = AddTo<forms::Label>(adSFitem, "LAcantdesc", {5655, 540, 1095, 315});
    forms::Label& LAmonto = AddTo<forms::Label>(adSFitem, "LAmonto", {6810, 270, 915, 225});
    forms::Label& LAmondesc = AddTo<forms::Label>(adSFitem, "LAmondesc", {6810, 540, 915, 315});
    forms::Label& LAsaldo = AddTo<forms::Label>(adSFitem, "LAsaldo", {7785, 270, 915, 225});
    forms::Label& LAsaldesc = AddTo<forms::Label>(adSFitem, "LAsaldesc", {7785, 540, 915, 315});
    forms::Label& LAestado = AddTo<forms::Label>(adSFitem, "LAestado", {8760, 270, 795, 225});
    forms::Label& LAetadesc = AddTo<forms::Label>(adSFitem, "LAetadesc", {8760, 540, 795, 315});
    // The last argument gives two pages, which AddToPage addresses from 0. Both lists can share
    // one rectangle since one page shows at a time.
    forms::TabStrip& STdest =
        AddTo<forms::TabStrip>(adSFgeneral, "STdest", {120, 1320, 9615, 3615}, 2);
    forms::ListView& LVPre = AddToPage<forms::ListView>(STdest, 0, "LVPre", {120, 420, 9375, 3075});
    forms::ListView& LVDev = AddToPage<forms::ListView>(STdest, 1, "LVDev", {120, 420, 9375, 3075});

    forms::CommandButton& BConzfRecomenzar =
        Add<forms::CommandButton>("BConzfRecomenzar", {120, 6150, 1455, 375});
    // 8520 + 1455 = 9975, which is also the right edge of both frames (120 + 9855).
    forms::CommandButton& BConzfSalir =
        Add<forms::CommandButton>("BConzfSalir", {8520, 6150, 1455, 375});
};
