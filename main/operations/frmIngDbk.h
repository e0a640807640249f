#pragma once
// frmIngDbk ("Ingreso Ventaja Draw - Back"): the broker types, or picks from the query of
// officialised declarations, a declaration's identifier; leaving the field checks it with
// the customs server ("sd_ingdbk", action "VAL") and shows its importer, the importer's
// name, its state and the state's date; "&Aceptar" registers the drawback benefit
// (action "INS") and closes the screen. Nothing is stored locally.
#include <string>

#include "core/later/SrvBuf.h"
#include "dorquin/dorquin.h"
#include "forms/controls.h"
#include "forms/form.h"

class frmIngDbk : public forms::Form {
  public:
    frmIngDbk();

    // Opens a fresh form modally over the owner and unloads it when it returns.
    static void Abre(forms::Form& owner);
    // Shows the form modally over the owner; returns when it is hidden.
    void InitForm(forms::Form& owner);

    void DqnDec_Change();
    void DqnDec_ClickButton();
    void DqnDec_Validate(bool& cancel);
    // The server's check of the declaration typed: cancel stays set on any refusal.
    void DqnDec_ValidateText(bool& cancel);
    void cmdAceptar_Click();
    void cmdSalir_Click();

    forms::Label& lblDec = Add<forms::Label>("lblDec", {240, 300, 1335, 255});
    dorquin::Dorquin& DqnDec = Add<dorquin::Dorquin>("DqnDec", {1680, 240, 2655, 375});
    forms::Label& Label5 = Add<forms::Label>("Label5", {240, 840, 1335, 255});
    forms::Label& lblDatos0 = Add<forms::Label>(forms::Name{"lblDatos", 0}, {1680, 780, 1455, 315});
    forms::Label& lblDatos1 = Add<forms::Label>(forms::Name{"lblDatos", 1}, {3240, 780, 4215, 315});
    forms::Label& Label1 = Add<forms::Label>("Label1", {240, 1320, 1335, 255});
    forms::Label& lblDatos2 =
        Add<forms::Label>(forms::Name{"lblDatos", 2}, {1680, 1260, 1455, 315});
    forms::Label& Label2 = Add<forms::Label>("Label2", {3480, 1320, 1575, 255});
    forms::Label& lblDatos3 =
        Add<forms::Label>(forms::Name{"lblDatos", 3}, {5160, 1260, 1455, 315});
    forms::CommandButton& cmdAceptar =
        Add<forms::CommandButton>("cmdAceptar", {4920, 1860, 1215, 375});
    forms::CommandButton& cmdSalir = Add<forms::CommandButton>("cmdSalir", {6240, 1860, 1215, 375});

    forms::Label* lblDatos[4] = {&lblDatos0, &lblDatos1, &lblDatos2, &lblDatos3};

  private:
    // One "sd_ingdbk" request with that action; false when the call failed (its own
    // message already shown). The reply stays in `buf`.
    bool Pide(const std::string& accion, later::ISrvBuf& buf);
    void LimpiaDatos();
};
