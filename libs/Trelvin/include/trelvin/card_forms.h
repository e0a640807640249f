#pragma once
// The card control's four modal dialogs: the card request, the personal code at
// logon, the change of the personal code and the extension-card warning. Each
// reports its outcome through G_Ok (true = accepted), read after it closes.
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "trelvin/card_func.h"

namespace trelvin {

// "Por favor, ingrese su tarjeta": &Ok or &Abandonar.
class FIngresTarj : public forms::Form {
  public:
    FIngresTarj();
    bool G_Ok = false;

    forms::Label& LaDesc = Add<forms::Label>("LaDesc", {120, 240, 4095, 615});
    forms::CommandButton& BOk = Add<forms::CommandButton>("BOk", {600, 1080, 1335, 420});
    forms::CommandButton& BCancel = Add<forms::CommandButton>("BCancel", {2280, 1080, 1335, 420});
};

// An extension card cannot officialise: &Continuar or &Abandonar.
class FTarjExt : public forms::Form {
  public:
    FTarjExt();
    bool G_Ok = false;

    forms::Label& Label5 = Add<forms::Label>("Label5", {240, 240, 5175, 495});
    forms::Label& Label7 = Add<forms::Label>("Label7", {240, 840, 5175, 495});
    forms::CommandButton& BOk = Add<forms::CommandButton>("BOk", {1200, 1560, 1335, 420});
    forms::CommandButton& BCancel = Add<forms::CommandButton>("BCancel", {3120, 1560, 1335, 420});
};

// The personal code at logon, presented to the card.
class FBienvenido : public forms::Form {
  public:
    FBienvenido();
    // Keeps the record (the installation kind is not used), fills the name and CUIT
    // and shows the form modally; the caller reads G_Ok afterwards.
    void InitForm(const Despachante& desp, const std::string& pTipoTekal);
    bool G_Ok = false;

    forms::Label& Label5 = Add<forms::Label>("Label5", {240, 240, 855, 255});
    forms::Label& Nombre = Add<forms::Label>("Nombre", {1140, 240, 3615, 255});
    forms::Label& Label6 = Add<forms::Label>("Label6", {240, 600, 855, 255});
    forms::Label& lblCUIT = Add<forms::Label>("lblCUIT", {1140, 600, 1935, 255});
    forms::Label& Label1 = Add<forms::Label>("Label1", {240, 1080, 2415, 255});
    forms::TextBox& txtPwd = Add<forms::TextBox>("txtPwd", {2760, 1020, 1455, 315});
    forms::CommandButton& bt_ok = Add<forms::CommandButton>("bt_ok", {1080, 1680, 1335, 420});
    forms::CommandButton& bt_cancel =
        Add<forms::CommandButton>("bt_cancel", {2640, 1680, 1335, 420});

  private:
    void Validar();
    void Abandonar();
    Despachante desp_;
};

// The change of the personal code: the current one, the new one and its confirmation.
class FChkPasswd : public forms::Form {
  public:
    FChkPasswd();
    // Fills the name and CUIT and shows the form modally; it closes itself after a
    // successful change or on &Cancelar.
    void InitForm(const Despachante& desp);

    forms::Label& Label5 = Add<forms::Label>("Label5", {240, 240, 855, 255});
    forms::Label& Nombre = Add<forms::Label>("Nombre", {1140, 240, 3615, 255});
    forms::Label& Label6 = Add<forms::Label>("Label6", {240, 600, 855, 255});
    forms::Label& lblCUIT = Add<forms::Label>("lblCUIT", {1140, 600, 1935, 255});
    forms::Label& Label1a = Add<forms::Label>({"Label1", 0}, {240, 1080, 2655, 255});
    forms::TextBox& txtActual = Add<forms::TextBox>("txtActual", {3000, 1020, 1455, 315});
    forms::Label& Label1b = Add<forms::Label>({"Label1", 1}, {240, 1500, 2655, 255});
    forms::TextBox& txtNew = Add<forms::TextBox>("txtNew", {3000, 1440, 1455, 315});
    forms::Label& Label1c = Add<forms::Label>({"Label1", 2}, {240, 1920, 2655, 255});
    forms::TextBox& txtRetry = Add<forms::TextBox>("txtRetry", {3000, 1860, 1455, 315});
    forms::CommandButton& bt_ok = Add<forms::CommandButton>("bt_ok", {1080, 2520, 1335, 420});
    forms::CommandButton& bt_cancel =
        Add<forms::CommandButton>("bt_cancel", {2640, 2520, 1335, 420});

  private:
    void Validar();
};

}  // namespace trelvin
