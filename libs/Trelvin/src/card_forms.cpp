#include "trelvin/card_forms.h"

#include <initializer_list>

#include "forms/host.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "textos.h"
#include "trelvin/trelvin.h"

namespace trelvin {

namespace {

// The card forms' look: fixed dialogs without control box, centred on the screen,
// bold "MS Sans Serif" 8.25 on the form and regular on the controls.
void Dialogo(forms::Form& f, const char* caption, int width, int height) {
    f.SetCaption(caption);
    f.SetBorderStyle(forms::FormBorder::FixedDialog);
    f.SetControlBox(false);
    f.SetMinButton(false);
    f.SetMaxButton(false);
    f.SetShowInTaskbar(false);
    f.SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    f.SetClientSize(width, height);
    f.SetFont({.name = "MS Sans Serif", .size = 8.25, .bold = true, .weight = 700});
    for (forms::Control* c : f.Controls()) c->SetFont({.name = "MS Sans Serif", .size = 8.25});
}

void Botones(forms::CommandButton& ok, const char* okCaption, forms::CommandButton& cancel,
             const char* cancelCaption) {
    ok.SetCaption(okCaption);
    cancel.SetCaption(cancelCaption);
    cancel.SetCancel(true);
    cancel.SetCausesValidation(false);
}

// A yes-or-no dialog: either button sets the flag and hides the form.
void Responde(forms::Form& f, bool& gOk, forms::CommandButton& ok, forms::CommandButton& cancel) {
    ok.OnClick.Connect([&f, &gOk] {
        gOk = true;
        f.Hide();
    });
    cancel.OnClick.Connect([&f, &gOk] {
        gOk = false;
        f.Hide();
    });
}

// A code box: "*" for each character, at most 8; the whole text selected on entry;
// leaving it refuses an empty text and pads the code with blanks to 8; Enter moves on
// as Tab does (after `alEnter`, when given).
void CajaClave(forms::Form& f, forms::TextBox& box, std::function<void()> alEnter = {}) {
    box.SetPasswordChar("*");
    box.SetMaxLength(CardFunc::kLargoClave);
    box.OnGotFocus.Connect([&box] { CardFunc::Selecciona(box); });
    box.OnKeyPress.Connect([&f, alEnter](int& key) {
        if (key != forms::key::Return) return;
        key = 0;
        if (alEnter) alEnter();
        f.FocusNext();
    });
}

// The validation of a code box, as leaving it runs it.
bool ValidaCaja(forms::TextBox& box) {
    if (!CardFunc::NoVacio(box)) return false;
    box.SetText(CardFunc::Rellena(box.Text(), CardFunc::kLargoClave));
    return true;
}

void Identidad(forms::Label& nombre, forms::Label& cuit, const Despachante& desp) {
    nombre.SetCaption(rt::Left(desp.ApellNom, 33));
    cuit.SetCaption(rt::Format(rt::Variant(desp.CUIT), "00-00000000-0"));
}

// A run-time error of a form's action: "n - description", titled "Error".
void MuestraError(const rt::Error& e) {
    forms::MsgBox(std::to_string(e.Number()) + " - " + e.Description(), forms::mb::Critical,
                  textos::kError);
}

}  // namespace

FIngresTarj::FIngresTarj() : Form("FIngresTarj") {
    LaDesc.SetCaption("Por favor, ingrese su tarjeta");
    LaDesc.SetAlignment(forms::Alignment::Center);
    Botones(BOk, "&Ok", BCancel, "&Abandonar");
    BOk.SetDefault(true);
    Dialogo(*this, "Control de acceso", 4335, 1680);
    LaDesc.SetFont({.name = "Arial", .size = 12.75});
    LaDesc.SetForeColor(forms::color::DarkBlue);
    Responde(*this, G_Ok, BOk, BCancel);
}

FTarjExt::FTarjExt() : Form("FTarjExt") {
    Label5.SetCaption("Con esta tarjeta extensión Usted no podrá oficializar una declaración.");
    Label7.SetCaption(
        "Para poder oficializar Ud. debe utilizar, para conectarse, una tarjeta titular.");
    for (forms::Label* l : {&Label5, &Label7}) l->SetWordWrap(true);
    Botones(BOk, "&Continuar", BCancel, "&Abandonar");
    BOk.SetDefault(true);
    Dialogo(*this, "Aviso tarjeta extensión", 5655, 2160);
    Responde(*this, G_Ok, BOk, BCancel);
}

FBienvenido::FBienvenido() : Form("FBienvenido") {
    Label5.SetCaption("Bienvenido");
    Label6.SetCaption("C.U.I.T. :");
    Label1.SetCaption("Ingrese su clave personal");
    Botones(bt_ok, "&Validar", bt_cancel, "&Abandonar");
    Dialogo(*this, "Ingreso de clave personal", 4995, 2340);
    txtPwd.SetTabIndex(0);
    bt_ok.SetTabIndex(1);
    bt_cancel.SetTabIndex(2);

    // Enter marks the Validar button and moves on; the validation that the move runs
    // then submits the code.
    CajaClave(*this, txtPwd, [this] { bt_ok.SetTag("OK"); });
    txtPwd.OnValidate.Connect([this](bool& cancel) {
        if (!ValidaCaja(txtPwd)) {
            cancel = true;
            return;
        }
        if (bt_ok.Tag() == "OK") {
            bt_ok.SetTag("");
            Validar();
        }
    });
    bt_ok.OnClick.Connect([this] { Validar(); });
    bt_cancel.OnClick.Connect([this] { Abandonar(); });
    OnLoad.Connect([this] { Label5.SetCaption("Señor: "); });
}

void FBienvenido::InitForm(const Despachante& desp, const std::string& /*pTipoTekal*/) {
    desp_ = desp;
    Load();
    Identidad(Nombre, lblCUIT, desp_);
    Show(forms::ShowMode::Modal);
}

void FBienvenido::Validar() {
    try {
        if (!ValidaCaja(txtPwd)) {
            txtPwd.SetFocus();
            return;
        }
        forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
        // The default code is never presented: the broker must change it first.
        if (EsClaveDefecto(txtPwd.Text())) {
            forms::MsgBox(textos::kClaveDefecto, forms::mb::Information, textos::kControlAcceso);
            G_Ok = false;
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            return;
        }
        if (!CardFunc::ChequeaClave(CardFunc::kClavePersonal, txtPwd.Text())) {
            G_Ok = false;
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            return;
        }
        G_Ok = true;
        if (desp_.TipoTarj == "E") {
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            FTarjExt aviso;
            aviso.G_Ok = false;
            aviso.Show(forms::ShowMode::Modal, this);
            forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
            G_Ok = aviso.G_Ok;
            aviso.Unload();
        }
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Hide();
    } catch (const rt::Error& e) {
        MuestraError(e);
        try {
            CardFunc::Apagar();
        } catch (const rt::Error&) {
        }
        G_Ok = false;
        forms::SetScreenMousePointer(forms::MousePointer::Default);
    }
}

void FBienvenido::Abandonar() {
    if (forms::ScreenMousePointer() == forms::MousePointer::Hourglass) return;  // busy
    G_Ok = false;
    Hide();
}

FChkPasswd::FChkPasswd() : Form("FChkPasswd") {
    Label5.SetCaption("Señor :");
    Label6.SetCaption("C.U.I.T. :");
    Label1a.SetCaption("Ingrese su actual clave personal");
    Label1b.SetCaption("Ingrese su nueva clave personal");
    Label1c.SetCaption("Confirme su nueva clave personal");
    Botones(bt_ok, "&Validar", bt_cancel, "&Cancelar");
    Dialogo(*this, "Actualización de clave personal", 4755, 3180);
    int orden = 0;
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&txtActual, &txtNew, &txtRetry, &bt_ok, &bt_cancel})
        c->SetTabIndex(orden++);
    for (forms::TextBox* box : {&txtActual, &txtNew, &txtRetry}) {
        CajaClave(*this, *box);
        box->OnValidate.Connect([box](bool& cancel) { cancel = !ValidaCaja(*box); });
    }
    bt_ok.OnClick.Connect([this] { Validar(); });
    bt_cancel.OnClick.Connect([this] { Unload(); });
}

void FChkPasswd::InitForm(const Despachante& desp) {
    Load();
    Identidad(Nombre, lblCUIT, desp);
    Show(forms::ShowMode::Modal);
}

void FChkPasswd::Validar() {
    try {
        for (forms::TextBox* box : {&txtActual, &txtNew, &txtRetry}) {
            if (!ValidaCaja(*box)) {
                box->SetFocus();
                return;
            }
        }
        const auto otraVez = [this](const char* texto, int icono) {
            forms::MsgBox(texto, icono, textos::kControlAcceso);
            txtNew.SetText("");
            txtRetry.SetText("");
            txtNew.SetFocus();
        };
        if (txtRetry.Text() != txtNew.Text()) {
            otraVez(textos::kDiferencia, forms::mb::Critical);
            return;
        }
        // The default code cannot be the new one.
        if (EsClaveDefecto(txtNew.Text())) {
            otraVez(textos::kClaveDefecto, forms::mb::Information);
            return;
        }
        if (!CardFunc::ChequeaClave(CardFunc::kClavePersonal, txtActual.Text())) return;
        if (!CardFunc::CambiaClave(CardFunc::kClavePersonal, txtNew.Text())) return;
        Unload();
    } catch (const rt::Error& e) {
        MuestraError(e);
    }
}

}  // namespace trelvin
