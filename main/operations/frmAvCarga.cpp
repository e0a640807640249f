// The cargo notice of an officialised declaration.
//
// "sd_acar" request line 0: identifier, customs office. Reply line 1 field 0 "NOAVC" or
// "NOBUR" when no notice may be given; line 2: importer's CUIT, officialisation date,
// importer's name, state (ETADDT), deposit code and text, ramo, circuit.
// "sd_avc" request line 0: office, identifier, importer's CUIT, broker's CUIT, deposit,
// date "dd/mm/yyyy", time "hh:mm", ramo, circuit, street, door, locality, telephone and,
// when typed, observations. Reply line 0 field 1 a refusal code, else line 1 field 0 the
// notice identifier.
#include "operations/frmAvCarga.h"

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/SrvBuf.h"
#include "core/later/frmDecOfic.h"
#include "forms/host.h"
#include "operations/ZonaFrancaForms.h"
#include "retrieval/Reimpresion.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace {

using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

constexpr const char* kFechaLejana =
    "Fecha inválida. No debe ser mayor a un mes desde el día de la fecha";
constexpr const char* kAvisoGenerado = "Se ha generado el Identificador de Aviso De Carga: ";

// A catalogue text in a critical box with the program's title.
void Mensaje(int32_t numero) {
    // GetErrMsg takes this string beside the number; only the text it returns is shown.
    std::string sufijo;
    forms::MsgBox(Catalogo::GetErrMsg(numero, sufijo), forms::mb::OKOnly | forms::mb::Critical,
                  Globales::kTitulo);
}

// A field that the reply may leave out reads as empty.
std::string Campo(later::ISrvBuf& buf, int16_t linea, int16_t campo) {
    // Meant for fields whose absence has a meaning, such as a refusal mark. Fields that must be
    // there are read with GetField directly, so that a missing one raises an error to the caller.
    try {
        return buf.GetField(linea, campo);
    } catch (const rt::Error&) {
        return "";
    }
}

// The type decides the helper: a date field gets the almanac and its button, another type gets
// neither.
void Entrada(dorquin::Dorquin& d, CK_TIPOS tipo, CK_TypeUse uso) {
    d.SetTypeMask(tipo);
    d.SetTypeUse(uso);
    d.SetUpperCase(true);
    d.SetTypeOfList(tipo == CK_TIPOS::TDate ? dorquin::CK_List::TAlmanac
                                            : dorquin::CK_List::TWithoutList);
    d.SetButtonVisible(tipo == CK_TIPOS::TDate);
}

}  // namespace

frmAvCarga::frmAvCarga() : forms::Form("frmAvCarga") {
    ZonaFrancaForms::Dialogo(*this, 8640, 5655);
    SetStartUpPosition(forms::StartUpPosition::CenterOwner);
    SetCaption("Aviso de Carga");
    Fmani.SetCaption("Habilitado");
    FDeclaracion.SetCaption("Declaración");
    FAviso.SetCaption("Aviso");
    const std::pair<forms::Label*, const char*> rotulos[] = {
        {&LaDocTrans, "Despachante:"}, {&LaMarca, "Descripción"},
        {&Label1, "Identificador"},    {&Label4, "Fecha Oficialización"},
        {&Label5, "Importador"},       {&Label7, "Depósito"},
        {&Label18, "Calle"},           {&Label15, "Nro. Pta"},
        {&Label14, "Localidad"},       {&Label3, "Teléfono"},
        {&Label12, "Fecha"},           {&Label2, "Hora"},
        {&Label13, "Observaciones"}};
    for (const auto& [l, t] : rotulos) l->SetCaption(t);
    for (forms::Label* l :
         {&LaDespIden, &LaDespDesc, &LaFoFi, &LaImpoIden, &LaImpoDesc, &LaDepoIden, &LaDepoDesc})
        ZonaFrancaForms::Caja(*l);
    ZonaFrancaForms::CampoIdentificador(dqnIddt);
    dqnIddt.SetTypeUse(CK_TypeUse::TObligatory);
    for (dorquin::Dorquin* d : {&AdCalle, &AdNroPta, &AdLocalidad, &AdTelefono, &AdHora})
        Entrada(*d, CK_TIPOS::TText, CK_TypeUse::TObligatory);
    Entrada(adFecha, CK_TIPOS::TDate, CK_TypeUse::TObligatory);
    Entrada(AdObvs, CK_TIPOS::TText, CK_TypeUse::TOptional);
    BOk.SetCaption("&Ok");
    BCancel.SetCaption("&Cancelar");
    BCancel.SetCancel(true);
    // Cancelling must not run the pending field's validation, which for the identifier includes a
    // server call.
    BCancel.SetCausesValidation(false);

    OnLoad.Connect([this] { Form_Load(); });
    dqnIddt.OnClickButton.Connect([this] { dqnIddt_ClickButton(); });
    dqnIddt.OnValidateText.Connect([this](bool& c) { dqnIddt_ValidateText(c); });
    adFecha.OnValidateText.Connect([this](bool& c) { adFecha_ValidateText(c); });
    AdHora.OnValidateText.Connect([this](bool& c) { AdHora_ValidateText(c); });
    // The pointer is captured by value because the loop variable is gone by the time the event
    // fires. AdObvs, the optional field, is not in the list.
    for (dorquin::Dorquin* d :
         {&dqnIddt, &AdCalle, &AdNroPta, &AdLocalidad, &AdTelefono, &adFecha, &AdHora})
        d->OnValidate.Connect([d](bool& c) { d->NewValidate(c); });
    BOk.OnClick.Connect([this] { BOk_Click(); });
    BCancel.OnClick.Connect([this] { BCancel_Click(); });
}

// The form is a local object, so every opening starts with new fields. Show returns once the modal
// window closes; Ok and Cancel have already unloaded it by then, hence the test before Unload.
void frmAvCarga::Muestra(forms::Form& owner) {
    frmAvCarga f;
    f.Show(forms::ShowMode::Modal, &owner);
    if (f.IsLoaded()) f.Unload();
}

void frmAvCarga::Form_Load() {
    LaDespIden.SetCaption(Globales::gCuit);
    LaDespDesc.SetCaption(Globales::gDescHabil);
    for (forms::Label* l : {&LaImpoDesc, &LaImpoIden, &LaDepoDesc, &LaDepoIden, &LaFoFi})
        l->SetCaption("");
    for (dorquin::Dorquin* d :
         {&dqnIddt, &AdCalle, &AdNroPta, &AdLocalidad, &AdTelefono, &adFecha, &AdHora, &AdObvs})
        d->SetText("");
    dqnIddt.SetMaxLength(16);
    AdCalle.SetMaxLength(40);
    AdLocalidad.SetMaxLength(30);
    AdNroPta.SetMaxLength(5);
    AdTelefono.SetMaxLength(30);
    AdHora.SetMaxLength(10);
    AdObvs.SetMaxLength(250);
}

void frmAvCarga::dqnIddt_ClickButton() {
    try {
        // InitForm has to come first: the choice is read afterwards from the query's static value.
        later::frmDecOfic::InitForm(*this);
        dqnIddt.SetText(later::frmDecOfic::gDeclaracion());
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmAvCarga::dqnIddt_ValidateText(bool& cancel) {
    forms::Hourglass reloj;
    // Refusal is the starting answer, so each early return and each caught error keeps the user in
    // the field. Only a text that passes the identifier check and then the look-up clears it.
    cancel = true;
    try {
        const std::string id = dqnIddt.Text();
        if (!Reimpresion::ValidaIddtExt(id)) return;
        if (ConsultaDeclaracion(id)) cancel = false;
    } catch (const rt::Error& e) {
        reloj.Normal();
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

// Sets cancel only to refuse; for an accepted date it leaves the value it was given.
void frmAvCarga::adFecha_ValidateText(bool& cancel) {
    const rt::Date hoy = UtilFnc::FechaDate(Globales::DataBase().OperDate());
    const rt::Date fecha = UtilFnc::FechaDate(adFecha.Text());
    // Accepts today and the 29 days after it. With an operation date of 1 March, 30 March passes
    // and 31 March, exactly 30 days on, is refused.
    if (fecha < hoy) {
        Catalogo::MsgError(8000);
        cancel = true;
    } else if (fecha >= hoy.AddDays(30)) {
        forms::MsgBox(kFechaLejana, forms::mb::OKOnly | forms::mb::Critical,
                      Recursos::LoadResString(Recursos::kSistema));
        cancel = true;
    }
}

void frmAvCarga::AdHora_ValidateText(bool& cancel) {
    cancel = true;
    const std::string h = AdHora.Text();
    // Exactly five characters with the first colon in third place, so "09:30" goes on and "9:30"
    // is refused.
    if (rt::Len(h) == 5 && rt::InStr(h, ":") == 3) {
        const std::string hh = rt::Mid(h, 1, 2);
        const std::string mm = rt::Mid(h, 4, 2);
        if (rt::IsNumeric(hh) && rt::IsNumeric(mm)) {
            const double horas = rt::ParseRegionalDouble(hh);
            const double minutos = rt::ParseRegionalDouble(mm);
            // The upper bounds are exclusive: "23:59" passes and "24:00" does not. The lower
            // bounds turn away a signed part, as in "-1:30".
            cancel = !(horas >= 0 && horas < 24 && minutos >= 0 && minutos < 60);
        }
    }
    if (cancel) Catalogo::MsgError(8018);
}

// Runs its refusals in sequence and fills the labels only after the last one, so a refused
// declaration never puts its data on screen.
bool frmAvCarga::ConsultaDeclaracion(const std::string& identificador) {
    auto buf = later::NewSrvBuf();
    buf->Clear();
    buf->SetField(0, 0, identificador);
    buf->SetField(0, 1, Globales::gAduanaActual);
    std::string error;
    if (!TekalSrv::CallSrv("sd_acar", *buf, 2100, 16, error)) return false;
    // The buffer that carried the request now holds the reply. The mark may be missing, which
    // reads as "" and means there is no refusal here.
    const std::string marca = Campo(*buf, 1, 0);
    // The comma operator shows the message first and then makes false the value returned.
    if (marca == "NOAVC") return Mensaje(8013), false;
    if (marca == "NOBUR") return Mensaje(9106), false;
    const std::string importador = buf->GetField(2, 0);
    if (importador.empty()) return Mensaje(8014), false;
    std::string deposito = buf->GetField(2, 4);
    std::string textoDeposito = buf->GetField(2, 5);
    // Without a deposit in the reply, code and text are both taken from entry 2 of the PROCDDT
    // table, so that the two still describe the same thing.
    if (deposito.empty()) {
        CDataBase& db = Globales::DataBase();
        deposito = db.PtrCNat("PROCDDT", 2);
        textoDeposito = db.PtrLNat("PROCDDT", 2);
    }
    const std::string ramo = buf->GetField(2, 6);
    // Ramo and circuit are sent with the registration, so a declaration lacking either is stopped
    // here.
    if (ramo.empty()) return Mensaje(8016), false;
    gpRamo = ramo;
    const std::string circuito = buf->GetField(2, 7);
    if (circuito.empty()) return Mensaje(8017), false;
    gpCDdtCirvis = circuito;
    const std::string estado = buf->GetField(2, 3);
    bool admite = false;
    // The state must equal the code of one of the ETADDT entries 2 to 5. Once one matches, the ||
    // skips the remaining table look-ups.
    for (int16_t opcion : {2, 3, 4, 5})
        admite = admite || estado == Globales::DataBase().PtrCNat("ETADDT", opcion);
    if (!admite) {
        std::string sufijo;
        forms::MsgBox(Catalogo::GetErrMsg(9134, sufijo), forms::mb::OKOnly | forms::mb::Critical,
                      Recursos::LoadResString(303));
        return false;
    }
    // The labels are storage as well as display: RegistraAviso reads the importer and deposit
    // codes back from their captions, so any change of format here would reach the server.
    LaImpoIden.SetCaption(importador);
    LaImpoDesc.SetCaption(buf->GetField(2, 2));
    LaFoFi.SetCaption(buf->GetField(2, 1));
    LaDepoIden.SetCaption(deposito);
    LaDepoDesc.SetCaption(textoDeposito);
    return true;
}

bool frmAvCarga::RegistraAviso() {
    auto buf = later::NewSrvBuf();
    buf->Clear();
    // The order of the array is the order of the request fields, 0 to 12. A new entry anywhere but
    // at the end would renumber the ones after it.
    const std::string campos[] = {Globales::gAduanaActual,
                                  dqnIddt.Text(),
                                  LaImpoIden.Caption(),
                                  LaDespIden.Caption(),
                                  LaDepoIden.Caption(),
                                  rt::Format(UtilFnc::FechaDate(adFecha.Text()), "dd/mm/yyyy"),
                                  AdHora.Text(),
                                  gpRamo,
                                  gpCDdtCirvis,
                                  AdCalle.Text(),
                                  AdNroPta.Text(),
                                  AdLocalidad.Text(),
                                  AdTelefono.Text()};
    int16_t f = 0;
    for (const std::string& c : campos) buf->SetField(0, f++, c);
    // After the loop f is 13, so observations go in field 13, and the field is not set at all when
    // nothing was typed.
    if (!AdObvs.Text().empty()) buf->SetField(0, f, AdObvs.Text());
    std::string error;
    if (!TekalSrv::CallSrv("sd_avc", *buf, 2100, 15, error)) return false;
    const std::string codigo = Campo(*buf, 0, 1);
    int32_t mensaje = 0;
    if (codigo == "NOPRA")
        mensaje = 8019;
    else if (codigo == "NONUMEROSEC")
        mensaje = 8020;
    else if (codigo == "MALFECHA")
        mensaje = 8021;
    else if (codigo == "NODDT")
        mensaje = 8022;
    else {
        // Reached with no code and also with one not listed above. The notice identifier alone
        // decides: if present the registration succeeded, otherwise message 8023 is shown.
        const std::string aviso = Campo(*buf, 1, 0);
        if (!aviso.empty()) {
            forms::MsgBox(kAvisoGenerado + aviso, forms::mb::OKOnly | forms::mb::Information,
                          Globales::kTitulo);
            return true;
        }
        mensaje = 8023;
    }
    Mensaje(mensaje);
    // A refused date can be corrected at once, so the focus goes to that field; after the other
    // refusals it goes to Cancel.
    if (mensaje == 8021)
        adFecha.SetFocus();
    else
        BCancel.SetFocus();
    return false;
}

// Unloads only after a successful registration. Failed validation, a refusal or an error leaves
// the window open for another try.
void frmAvCarga::BOk_Click() {
    forms::Hourglass reloj;
    try {
        if (!UtilFnc::ValidaForm(*this)) return;
        if (RegistraAviso()) {
            // The pointer is restored before the window goes, while reloj is still in scope.
            reloj.Normal();
            Unload();
        }
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
    }
}

void frmAvCarga::BCancel_Click() {
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    Unload();
}
