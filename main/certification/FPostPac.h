#pragma once
// FPostPac ("Certificacion PAC/ROM"): the PAC/ROM lines of the declaration under
// post-shipment (the cover's declaration, later::FPostCar::gIddt). The list is the working
// copy of its DCM rows from loading until "Aceptar", which checks the quantities of the
// items that had lines and rewrites DCM; only then is gOkPostPac true. "Cancelar" and the
// close box write nothing. Both buttons hide the form, so the cover reads the flag after
// the modal call returns.
//
// The fields are shown but not typable at loading: a line is changed by double-clicking
// it, which takes it out of the list and makes its quantity typable, and inserting it
// again through the line check ("sd_pac").
#include <string>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/listview.h"

namespace certification {

class FPostPac : public forms::Form {
  public:
    FPostPac();

    // True only after an "Aceptar" whose check passed and whose DCM rewrite completed.
    bool gOkPostPac = false;

    void Form_Load();
    // Fills the list from the declaration's DCM rows.
    void CargarDCM(const std::string& iddt);
    void aceptarPAC_Click();
    void LstPAC_DblClick();
    void AceptarForm_Click();
    void CancelarForm_Click();
    // True when the line of the fields may enter the list for that item ("0000"); a
    // refusal has been shown when false comes back. `mensaje` is left as it is.
    bool ControlesPACPost(std::string& mensaje, const std::string& item);
    // "sd_pac" for the line of the fields with the item's mark ("CCPAC" or "CCROM"): true
    // when accepted.
    bool SrvSdPacPost(const std::string& marca);
    // Rewrites the declaration's DCM rows from the list, in one transaction joining the
    // caller's. A line whose item names no item of the declaration raises.
    void GrabarDCM();

    // ---- Controls ----
    forms::Label& lblNartextPac = Add<forms::Label>("lblNartextPac", {120, 120, 1320, 255});
    dorquin::Dorquin& AcNartextPac = Add<dorquin::Dorquin>("AcNartextPac", {120, 390, 1320, 315});
    forms::Label& lblDest = Add<forms::Label>("lblDest", {1560, 120, 2220, 255});
    dorquin::Dorquin& acDest = Add<dorquin::Dorquin>("acDest", {1560, 390, 2220, 315});
    forms::Label& lblItem = Add<forms::Label>("lblItem", {3900, 120, 2040, 255});
    dorquin::Dorquin& AcItem = Add<dorquin::Dorquin>("AcItem", {3900, 390, 2040, 315});
    forms::Label& lblPais = Add<forms::Label>("lblPais", {6060, 120, 1200, 255});
    dorquin::Dorquin& AcPais = Add<dorquin::Dorquin>("AcPais", {6060, 390, 1200, 315});
    forms::Label& lblUEst = Add<forms::Label>("lblUEst", {7380, 120, 1500, 255});
    dorquin::Dorquin& AcUEst = Add<dorquin::Dorquin>("AcUEst", {7380, 390, 1500, 315});
    forms::Label& lblCEst = Add<forms::Label>("lblCEst", {9000, 120, 1800, 255});
    dorquin::Dorquin& AcCEst = Add<dorquin::Dorquin>("AcCEst", {9000, 390, 1800, 315});
    forms::CommandButton& aceptarPAC =
        Add<forms::CommandButton>("aceptarPAC", {10920, 360, 1260, 375});
    forms::ListView& LstPAC = Add<forms::ListView>("LstPAC", {120, 900, 12060, 3600});
    forms::CommandButton& AceptarForm =
        Add<forms::CommandButton>("AceptarForm", {9360, 4680, 1335, 375});
    forms::CommandButton& CancelarForm =
        Add<forms::CommandButton>("CancelarForm", {10845, 4680, 1335, 375});

  private:
    // The cover's declaration ("" without an open cover).
    static std::string Iddt();
    void Ajusta();
};

}  // namespace certification
