/*
 * Checks an identifier, then drives a modal form that turns it into a temporary local copy, a
 * print and a deletion. The field's validation calls IdentificadorAdmitido, and Enter chains on to
 * cmdAceptar_Click once that validation passes; the accept handler does no identifier check of its
 * own. Retrieval, printing and deletion run in that order within one click, and the deletion
 * depends only on whether the retrieval succeeded. The database connection, the current office and
 * the cancel flag are shared through Globales.
 */
#include "retrieval/frmReimpresion.h"

#include "ado/recordset.h"
#include "core/BCompartido.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/Impresion.h"
#include "core/later/frmDecOfic.h"
#include "forms/host.h"
#include "retrieval/Reimpresion.h"
#include "rt/error.h"
#include "rt/text.h"
#include "tables/TipoDest.h"

namespace {

using dorquin::CK_List;
using dorquin::CK_TypeUse;

constexpr long kTitulo = 673;    // "Reimpresión de Declaraciones"
constexpr long kEtiqueta = 674;  // "Ingrese la Declaración a Reimprimir:"

// True when the query yields a row. `primera` is written only then, from the first column with
// Null turned into text by NzStr; without a row the caller's string keeps its earlier value.
bool HayFila(const std::string& sql, const std::vector<rt::Variant>& valores,
             std::string* primera = nullptr) {
    ado::RecordsetPtr rs;
    const bool hay = Globales::DataBase().GetRs(sql, valores, rs);
    if (hay && primera) *primera = UtilFnc::NzStr(rs->Fields().Item(0L).Value());
    rs->Close();
    return hay;
}

}  // namespace

namespace Reimpresion {

bool IdentificadorAdmitido(const std::string& iddtext) {
    forms::Hourglass reloj;
    // The length comes first because the fixed positions cut below rely on 16 characters; substr
    // raises when its start lies past the end of a shorter text.
    if (iddtext.size() != 16) {
        reloj.Normal();
        Catalogo::MsgError(7031);
        return false;
    }
    if (iddtext.substr(15, 1) != Catalogo::LetraControl(iddtext.substr(0, 15))) {
        reloj.Normal();
        Catalogo::MsgError(402);
        return false;
    }
    // Positions count from 0: in "26001IC04000888" plus its check letter, the office is "001" and
    // the four characters at 5 are "IC04".
    const std::string oficina = iddtext.substr(2, 3);
    const bool propia = oficina == Globales::gAduanaActual;
    std::string familia;
    bool admitido = propia;
    // Two steps: the first row by APTR that pairs the current office with the identifier's office
    // gives a CTPT value, and that value must then have a row for the identifier's four characters
    // at 5. Without a pairing only the connection's own office is admitted, and a failed second
    // lookup does not exclude it.
    if (HayFila("SELECT LPTRORIOBJ FROM PTR WHERE CTPT = 'TEKALNUMEXT' AND CPTRNAT = ? AND "
                "CPTRORI = ? ORDER BY APTR",

                {rt::Variant(Globales::gAduanaActual), rt::Variant(oficina)}, &familia))
        admitido = HayFila("SELECT CPTRNAT FROM PTR WHERE CTPT = ? AND CPTRNAT = ?",
                           {rt::Variant(familia), rt::Variant(iddtext.substr(5, 4))}) ||
                   propia;
    if (admitido) return true;
    reloj.Normal();
    std::string sufijo;
    forms::MsgBox(Catalogo::GetErrMsg(9106, sufijo), forms::mb::OKOnly | forms::mb::Critical,
                  Recursos::LoadResString(kTitulo));
    return false;
}

}  // namespace Reimpresion

frmReimpresion::frmReimpresion() : forms::Form("frmReimpresion") {
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(5550, 1920);
    fraDec.SetCaption("Declaración");
    dqnID.SetUpperCase(true);
    dqnID.SetMaxLength(16);
    dqnID.SetTypeOfList(CK_List::TButton);
    dqnID.SetButtonVisible(true);
    // Enter has to reach the field's key handler, so no default button may take it.
    cmdAceptar.SetDefault(false);
    cmdCancel.SetCancel(true);
    // Lets the user leave while the field holds an identifier that would be refused.
    cmdCancel.SetCausesValidation(false);
    OnLoad.Connect([this] { InitCarteles(); });
    // The key only leaves a mark in the tag; the reprint waits for the validation, which reads the
    // mark.
    dqnID.OnKeyPress.Connect([this](int& tecla) {
        if (tecla == 13) dqnID.SetTag("OK");
    });
    // The field's own check first; Enter then starts the reprint at once.
    dqnID.OnValidate.Connect([this](bool& cancel) {
        dqnID.NewValidate(cancel);
        if (dqnID.Tag().empty() || cancel) return;
        // Cleared before the click so that a later validation without Enter does not start another
        // reprint.
        dqnID.SetTag("");
        cmdAceptar_Click();
    });
    dqnID.OnValidateText.Connect([this](bool& cancel) { dqnID_ValidateText(cancel); });
    dqnID.OnClickButton.Connect([this] { dqnID_ClickButton(); });
    cmdAceptar.OnClick.Connect([this] { cmdAceptar_Click(); });
    cmdCancel.OnClick.Connect([this] { cmdCancel_Click(); });
}

void frmReimpresion::Abre(forms::Form& owner) {
    frmReimpresion f;
    f.InitForm(owner);
    // Cancelling has already unloaded the form, while a successful retrieval only hides it, so it
    // may still be loaded here.
    if (f.IsLoaded()) f.Unload();
}

void frmReimpresion::InitCarteles() {
    SetCaption(Recursos::LoadResString(kTitulo));
    lblID.SetCaption(Recursos::LoadResString(kEtiqueta));
    cmdAceptar.SetCaption(Recursos::LoadResString(12));
    cmdCancel.SetCaption(Recursos::LoadResString(13));
}

void frmReimpresion::InitForm(forms::Form& owner) {
    // Loading first fires OnLoad, which sets the captions before the controls are cleared and the
    // form is shown.
    Load();
    UtilFnc::LimpiaForm(*this);
    dqnID.SetTypeUse(CK_TypeUse::TObligatory);
    Show(forms::ShowMode::Modal, &owner);
}

void frmReimpresion::dqnID_ValidateText(bool& cancel) {
    try {
        cancel = !Reimpresion::IdentificadorAdmitido(dqnID.Text());
    } catch (const rt::Error& e) {
        // When the check raises, the assignment above never happens, so the refusal has to be set
        // here to keep an unchecked identifier from passing.
        cancel = true;
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

void frmReimpresion::dqnID_ClickButton() {
    try {
        later::frmDecOfic::InitForm(*this);
        dqnID.SetText(later::frmDecOfic::gDeclaracion());
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmReimpresion::cmdCancel_Click() {
    Unload();
}

void frmReimpresion::cmdAceptar_Click() {
    const std::string id = dqnID.Text();
    // The retrieved copy is this workstation's from the commit that stores it until it is
    // deleted again: its writes (the print's) are fenced meanwhile, and not after.
    MarcaPropia::Apertura apertura(id);
    // Declared outside the try so that the deletion at the end still knows of the copy when
    // printing raises.
    bool traida = false;
    forms::Hourglass reloj;
    Globales::gCancelar = false;
    try {
        std::string organismo = " ";
        std::string canal, ramo, fecha, estado;
        traida = Reimpresion::ReimprimirDeclaracion(id, canal, ramo, fecha, estado);
        if (traida) {
            Hide();
            // Mid counts from 1, so this is the same "IC04" the identifier check cuts with
            // substr(5, 4). When no organism is found, the initial blank is replaced by an empty
            // text.
            if (!TipoDest::GetOrganismo(rt::Mid(id, 6, 4), Globales::DataBase().OperDate(),
                                        organismo))
                organismo.clear();
            later::Impresion::ImprimirDeclaracion(4, canal, ramo, "", id, "", fecha, organismo,
                                                  estado);
            Globales::gIddt.clear();
        }
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
    }
    // Only the copy this reprint retrieved: a local declaration refused (405) stays.
    if (traida) BCompartido::BorraODebe(id, Reimpresion::UltimoIddt());
    reloj.Normal();
    Globales::gCancelar = false;
}
