#include "operations/frmIngDbk.h"

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/frmDecOfic.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

namespace {

constexpr long kTitulo = 863;                    // "Ingreso Ventaja Draw - Back"
constexpr long kInsertada = 864;                 // "La ventaja fue Insertada"
constexpr forms::Color kResaltado = 0x8000000D;  // the system's highlight colour

void Caja(const std::string& texto) {
    forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical, Recursos::LoadResString(kTitulo));
}

void CajaMensaje16() {
    std::string sufijo;
    Caja(Catalogo::GetErrMsg(16, sufijo));
}

// The reply's status refuses the request: "" or "!OK".
bool Refusa(later::ISrvBuf& buf) {
    const std::string estado = buf.GetField(0, 0);
    return estado.empty() || estado == "!OK";
}

}  // namespace

frmIngDbk::frmIngDbk() : forms::Form("frmIngDbk") {
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(7680, 2400);
    SetCaption(Recursos::LoadResString(kTitulo));
    lblDec.SetCaption("Declaración");
    Label5.SetCaption("Importador");
    Label1.SetCaption("Estado");
    Label2.SetCaption("Fecha del Estado");
    for (forms::Label* l : lblDatos) {
        l->SetBorderStyle(forms::BorderStyle::FixedSingle);
        l->SetForeColor(kResaltado);
    }
    DqnDec.SetTypeMask(CK_TIPOS::TText);
    DqnDec.SetTypeUse(CK_TypeUse::TObligatory);
    DqnDec.SetUpperCase(true);
    DqnDec.SetMaxLength(0);
    DqnDec.SetTypeOfList(CK_List::TButton);
    DqnDec.SetButtonVisible(true);
    cmdAceptar.SetCaption("&Aceptar");
    cmdSalir.SetCaption("&Salir");
    cmdSalir.SetCausesValidation(false);

    DqnDec.OnChange.Connect([this] { DqnDec_Change(); });
    DqnDec.OnClickButton.Connect([this] { DqnDec_ClickButton(); });
    DqnDec.OnValidate.Connect([this](bool& cancel) { DqnDec_Validate(cancel); });
    DqnDec.OnValidateText.Connect([this](bool& cancel) { DqnDec_ValidateText(cancel); });
    cmdAceptar.OnClick.Connect([this] { cmdAceptar_Click(); });
    cmdSalir.OnClick.Connect([this] { cmdSalir_Click(); });
}

void frmIngDbk::Abre(forms::Form& owner) {
    frmIngDbk f;
    f.InitForm(owner);
    if (f.IsLoaded()) f.Unload();
}

void frmIngDbk::InitForm(forms::Form& owner) {
    Show(forms::ShowMode::Modal, &owner);
}

void frmIngDbk::LimpiaDatos() {
    for (forms::Label* l : lblDatos) l->SetCaption("");
}

void frmIngDbk::DqnDec_Change() {
    LimpiaDatos();
}

void frmIngDbk::DqnDec_ClickButton() {
    try {
        later::frmDecOfic::InitForm(*this);
        DqnDec.SetValue(rt::Variant(later::frmDecOfic::gDeclaracion()));
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmIngDbk::DqnDec_Validate(bool& cancel) {
    cancel = false;
    // Checked with the server every time the field is left.
    DqnDec.SetIsTextOk(false);
    DqnDec.NewValidate(cancel);
}

// Request, line 0: the identifier (blanks at both ends removed), the connected office,
// the broker's CUIT, the action ("VAL" or "INS").
bool frmIngDbk::Pide(const std::string& accion, later::ISrvBuf& buf) {
    buf.Clear();
    buf.SetField(0, 0, rt::Trim(DqnDec.Text()));
    buf.SetField(0, 1, Globales::gAduanaActual);
    buf.SetField(0, 2, Globales::gCuit);
    buf.SetField(0, 3, accion);
    std::string muestra;  // blank: a failed call shows the call layer's own message too
    return TekalSrv::SendSrv("sd_ingdbk", buf, muestra);
}

// Reply of "VAL": line 0 the status; two lines, line 1 the refusal's text; five or more,
// lines 1 to 4 the importer, its name, the state and the state's date.
void frmIngDbk::DqnDec_ValidateText(bool& cancel) {
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    cancel = true;
    try {
        auto buf = later::NewSrvBuf();
        if (!Pide("VAL", *buf) || Refusa(*buf)) {
            CajaMensaje16();
        } else if (buf->MaxLine() == 2) {
            Caja(buf->GetField(1, 0));
        } else if (buf->MaxLine() < 5) {
            // An answer without the four data lines is no check.
            CajaMensaje16();
        } else {
            for (int16_t i = 0; i < 4; ++i) lblDatos[i]->SetCaption(buf->GetField(i + 1, 0));
            cancel = false;
        }
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
    forms::SetScreenMousePointer(forms::MousePointer::Default);
}

// Reply of "INS": two lines are a refusal (line 1 its text); any other count registers.
void frmIngDbk::cmdAceptar_Click() {
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    try {
        auto buf = later::NewSrvBuf();
        if (!Pide("INS", *buf) || Refusa(*buf)) {
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            CajaMensaje16();
            return;
        }
        if (buf->MaxLine() == 2) {
            const std::string texto = buf->GetField(1, 0);
            LimpiaDatos();
            DqnDec.SetText("");
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            Caja(texto);
            DqnDec.SetFocus();
            return;
        }
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        forms::MsgBox(Recursos::LoadResString(kInsertada),
                      forms::mb::OKOnly | forms::mb::Exclamation, Globales::kTitulo);
        Hide();
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
    }
}

void frmIngDbk::cmdSalir_Click() {
    Hide();
}
