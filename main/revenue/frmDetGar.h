#pragma once
// frmDetGar ("Detalle de Garantías"): the read-only detail of the guarantee selected in the
// guarantee query, read from its CGAR.TMP (17 records per guarantee, found by the first
// record). Its exit hands the guarantee number, the motive and the total available shown
// back into the query's gpCGAR_* members.
#include "forms/controls.h"
#include "forms/form.h"
#include "revenue/frmConGtias.h"

// The form lives in the namespace of its entry (frmDetGar::InitForm, which the query calls).
namespace frmDetGar {

class Ventana : public forms::Form {
  public:
    Ventana();

    // Shows the detail of the query's selected guarantee modally over the query; returns
    // without showing anything when CGAR.TMP is missing or does not hold that guarantee.
    static void Abre(frmConGtias& consulta);

    void InitCarteles();
    // Fills the window from CGAR.TMP; false when the guarantee is not there.
    bool Carga(const std::string& garantia);
    void cmdExit_Click();

    frmConGtias* consulta = nullptr;

    forms::Label& lblGar = Add<forms::Label>("lblGar", {240, 120, 2400, 255});
    forms::Label& lblIGAR = Add<forms::Label>("lblIGAR", {2760, 90, 2400, 315});
    // Left column: caption, code and description boxes.
    forms::Label& lblImpExp = Add<forms::Label>("lblImpExp", {240, 600, 2100, 255});
    forms::Label& lblCIMPEXP = Add<forms::Label>("lblCIMPEXP", {2400, 570, 1800, 315});
    forms::Label& lblClase = Add<forms::Label>("lblClase", {240, 960, 2100, 255});
    forms::Label& lblCGARCLA = Add<forms::Label>("lblCGARCLA", {2400, 930, 600, 315});
    forms::Label& lblDCGARCLA = Add<forms::Label>("lblDCGARCLA", {3060, 930, 2400, 315});
    forms::Label& lblTipo = Add<forms::Label>("lblTipo", {240, 1320, 2100, 255});
    forms::Label& lblCGARTIP = Add<forms::Label>("lblCGARTIP", {2400, 1290, 600, 315});
    forms::Label& lblDCGARTIP = Add<forms::Label>("lblDCGARTIP", {3060, 1290, 2400, 315});
    forms::Label& lblMotivo = Add<forms::Label>("lblMotivo", {240, 1680, 2100, 255});
    forms::Label& lblCGARMOT = Add<forms::Label>("lblCGARMOT", {2400, 1650, 600, 315});
    forms::Label& lblDCGARMOT = Add<forms::Label>("lblDCGARMOT", {3060, 1650, 2400, 315});
    forms::Label& lblGarante = Add<forms::Label>("lblGarante", {240, 2040, 2100, 255});
    forms::Label& lblCGARGTE = Add<forms::Label>("lblCGARGTE", {2400, 2010, 600, 315});
    forms::Label& lblDCGARGTE = Add<forms::Label>("lblDCGARGTE", {3060, 2010, 2400, 315});
    forms::Label& lblNroExt = Add<forms::Label>("lblNroExt", {240, 2400, 2100, 255});
    forms::Label& lblNGAREXT = Add<forms::Label>("lblNGAREXT", {2400, 2370, 1800, 315});
    forms::Label& lblMoneda = Add<forms::Label>("lblMoneda", {240, 2760, 2100, 255});
    forms::Label& lblCGARMON = Add<forms::Label>("lblCGARMON", {2400, 2730, 600, 315});
    forms::Label& lblDCGARMON = Add<forms::Label>("lblDCGARMON", {3060, 2730, 2400, 315});
    forms::Label& lblImporte = Add<forms::Label>("lblImporte", {240, 3120, 2100, 255});
    forms::Label& lblMGAR = Add<forms::Label>("lblMGAR", {2400, 3090, 1800, 315});
    forms::Label& lblAfectado = Add<forms::Label>("lblAfectado", {240, 3480, 2100, 255});
    forms::Label& lblMGARAFE = Add<forms::Label>("lblMGARAFE", {2400, 3450, 1800, 315});
    forms::Label& lblDisponible = Add<forms::Label>("lblDisponible", {240, 3840, 2100, 255});
    forms::Label& lblMGARDIS = Add<forms::Label>("lblMGARDIS", {2400, 3810, 1800, 315});
    // Right column.
    forms::Label& lblFecCrea = Add<forms::Label>("lblFecCrea", {5640, 600, 1800, 255});
    forms::Label& lblDGARCRE = Add<forms::Label>("lblDGARCRE", {7500, 570, 1300, 315});
    forms::Label& lblEstado = Add<forms::Label>("lblEstado", {5640, 960, 1800, 255});
    forms::Label& lblCGARETA = Add<forms::Label>("lblCGARETA", {7500, 930, 600, 315});
    forms::Label& lblDCGARETA = Add<forms::Label>("lblDCGARETA", {8160, 930, 1800, 315});
    forms::Label& lblFecEstado = Add<forms::Label>("lblFecEstado", {5640, 1320, 1800, 255});
    forms::Label& lblDGARETA = Add<forms::Label>("lblDGARETA", {7500, 1290, 1300, 315});
    forms::Label& lblBloqueada = Add<forms::Label>("lblBloqueada", {5640, 1680, 1800, 255});
    forms::Label& lblCGARBLO = Add<forms::Label>("lblCGARBLO", {7500, 1650, 600, 315});
    forms::Label& lblDCGARBLO = Add<forms::Label>("lblDCGARBLO", {8160, 1650, 1800, 315});
    forms::Label& lblFecBloqueo = Add<forms::Label>("lblFecBloqueo", {5640, 2040, 1800, 255});
    forms::Label& lblDGARBLO = Add<forms::Label>("lblDGARBLO", {7500, 2010, 1300, 315});
    forms::CommandButton& cmdExit = Add<forms::CommandButton>("cmdExit", {8760, 4320, 1215, 495});
};

}  // namespace frmDetGar
