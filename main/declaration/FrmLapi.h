#pragma once
// The conversion of an officialised declaration (the origin, retrieved from the server's
// reprint service) into a new declaration in preparation of another destination type.
// frmLAPI also records, per new item or sub-item, the origin's item it discharges (DCN);
// frmLAPI2 skips the office check for the types of parameter group "SINCTRLAD" and sets
// the new declaration's states to invalid. Module LAPI holds the regime list, the driver
// and the rewrite.
#include <string>

#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace declaration {

class FrmLapi : public forms::Form {
  public:
    // conCancelaciones: frmLAPI (true) or frmLAPI2 (false).
    explicit FrmLapi(bool conCancelaciones);

    // Shows a fresh form modally over the owner; it is gone afterwards.
    static void Abre(bool conCancelaciones, forms::Form& owner);

    void InitCarteles();
    void cmdAcept_Click();
    void cmdCancel_Click();
    void dqnLAPI_Dec_ValidateText(bool& cancel);
    void dqnLAPI_Ista_ValidateText(bool& cancel);

    forms::Frame& fraLAPI = Add<forms::Frame>("fraLAPI", {120, 120, 5415, 1335});
    forms::Label& lblLAPI_Ista =
        AddTo<forms::Label>(fraLAPI, "lblLAPI_Ista", {180, 330, 2055, 255});
    dorquin::Dorquin& dqnLAPI_Ista =
        AddTo<dorquin::Dorquin>(fraLAPI, "dqnLAPI_Ista", {2340, 300, 975, 315});
    forms::Label& lblLAPI_Dec = AddTo<forms::Label>(fraLAPI, "lblLAPI_Dec", {180, 810, 2055, 255});
    dorquin::Dorquin& dqnLAPI_Dec =
        AddTo<dorquin::Dorquin>(fraLAPI, "dqnLAPI_Dec", {2340, 780, 2295, 315});
    forms::CommandButton& cmdAcept = Add<forms::CommandButton>("cmdAcept", {1200, 1620, 1335, 405});
    forms::CommandButton& cmdCancel =
        Add<forms::CommandButton>("cmdCancel", {3120, 1620, 1335, 405});

  private:
    bool conCancelaciones_;
};

}  // namespace declaration

namespace LAPI {

// The destination types with an exit allowed at the operation date (code, description).
std::string ListaRegimenes();
// Numbers, rewrites the retrieved origin into the new declaration and deletes what is
// left of the origin, in one transaction; states "I" when `estados`. On any failure it
// has shown its message and nothing of the origin's copy or the new declaration is left.
bool GeneraConversion(const std::string& origen, const std::string& tipo, std::string& nuevo,
                      bool cancelaciones, bool estados, const std::string& tituloError);
// Rewrites the origin's rows under the new identifier and type (no transaction of its
// own); false after message 1103 or 492. Raises with " - LAPI.ConviertoGral".
bool ConviertoGral(const std::string& origen, const std::string& tipo, int32_t numero,
                   const std::string& nuevo, std::string& clave, bool cancelaciones);

}  // namespace LAPI
