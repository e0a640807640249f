// The print dialog: preparing the print job with progress and cancel, the print kind and
// its stored choice, copies, the range of sheets, and sending each print.
#include "print/frmNewImpresion.h"

#include <string>
#include <utility>

#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/FMain.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/Registry.h"
#include "core/later/Impresion.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "print/Informes.h"
#include "print/Reportes.h"
#include "print/frmPreviewImpresion.h"
#include "rt/error.h"
#include "rt/text.h"
#include "rt/variant.h"

namespace print {

namespace {

using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

constexpr const char* kAvisoLaser =
    "La impresion fué generada para ser impresa en una impresora matriz de punto. Deje "
    "seleccionada la opción Impresion Laser y vuelva a lanzar la impresión";
constexpr const char* kAvisoPunto =
    "La impresion fué generada para ser impresa en una impresora laser. Deje seleccionada la "
    "opción Impresion Matriz de Punto y vuelva a lanzar la impresión";

// The whole number a field holds; 0 for an empty field.
long DialogoEntero(const dorquin::Dorquin& d) {
    // An empty field never reaches ToLong. For the copies field the resulting 0 is what
    // ValidaCopias refuses.
    if (rt::Trim(d.Text()).empty()) return 0;
    return d.Value().ToLong();
}

// Limits a field to whole numbers of the given length. One digit leaves at most 9 copies, and nine
// digits keep a sheet number within 32 bits.
void DialogoNumero(dorquin::Dorquin& d, int16_t digitos) {
    d.SetTypeMask(CK_TIPOS::TLong);
    d.SetNIntegers(digitos);
    d.SetNDecimals(0);
    d.SetAlignment(forms::Alignment::Center);
}

// Gives an empty text for a section without sheets, whose last sheet is 0 or less. For example, 3
// and 5 give "de 3 a 5", while 0 and 0 give "".
std::string DialogoRango(int16_t desde, int16_t hasta) {
    if (hasta <= 0) return "";
    return "de " + std::to_string(desde) + " a " + std::to_string(hasta);
}

// The stored kind is "L" for laser or "P" for dot-matrix. Form_Activate takes anything but "P", an
// empty value included, as laser.
std::string TipoGuardado() {
    return Registry::RegGetString(Globales::gAppKey, "IMP");
}

// A failed write is reported but raises nothing, so the option just clicked still applies to the
// current print.
void GuardaTipo(const char* tipo) {
    if (!Registry::RegSetString(Globales::gAppKey, "IMP", tipo))
        forms::MsgBox(Recursos::LoadResString(813), forms::mb::Critical);
}

// A print's failure in the dialog's box, titled with the application title; the database
// server out of reach or lost in the box every other window shows for it.
void MuestraFalla(const rt::Error& e) {
    if (CDataBase::SinServidor(e))
        Frontera::MuestraError(e);
    else
        Frontera::MuestraError(e, Globales::kTitulo);
}

}  // namespace

// Builds the closed dialog, creates the section labels and connects the events. There is no
// control box, so the user leaves through Salir.
frmNewImpresion::frmNewImpresion() : Form("frmNewImpresion") {
    SetCaption("Impresiones");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    // The sheet builders measure printed texts with this font.
    SetFont({.name = "Arial", .size = 6.75});
    Move({0, 0, 5415, kAltoCerrado});

    lblTitDeclaracion.SetCaption("Declaración");
    lblDeclaracion.SetBorderStyle(forms::BorderStyle::FixedSingle);
    lblDeclaracion.SetBackColor(forms::color::White);
    lblDeclaracion.SetAlignment(forms::Alignment::Center);
    lblTitCopias.SetCaption("Copias");
    DialogoNumero(dqnCopias, 1);
    dqnCopias.SetTypeUse(CK_TypeUse::TObligatory);
    cmdMasInfo.SetCaption("&Mas Información");
    fraTipo.SetCaption("Tipo de Impresión");
    chkImprimirArchivo.SetCaption("Imprimir en Archivo");
    optImprimirPunto.SetCaption("Impresión Matriz de Punto");
    optImprimirLaser.SetCaption("Impresión Laser");
    ChVistaPrevia.SetCaption("Vista Previa");
    cmdImprimir.SetCaption("&Imprimir");
    cmdCancelar.SetCaption("&Salir");
    // Lets the user leave while the copies field holds a value that ValidaCopias would refuse.
    cmdCancelar.SetCausesValidation(false);
    fraDetalles.SetCaption("Detalles");
    // Each entry pairs a title with the address of the member pointer that will receive the label
    // created in the loop. DetalleSecciones dereferences these pointers, so they must all be set
    // here.
    const std::pair<const char*, forms::Label**> filas[] = {
        {"Carátulas :", &lblCaratula},        {"Subítems :", &lblSubitem},
        {"Terceros :", &lblTercero},          {"Cancelaciones :", &lblCancelacion},
        {"Conversiones :", &lblConversiones}, {"Inf.Adicional :", &lblAdicional},
        {"Ing. Brutos:", &lblIBrutos},        {"Cert.Pac/Origen:", &lblCertifPac},
        {"Inf. Catalogada:", &lblCatalogada}, {"Certificados :", &lblCtc},
        {"Descripciones :", &lbldsn},         {"Cupos:", &lblCupos}};
    // Control names in the same order as filas: entry i of both describes the same row, so a
    // section added or moved in one must change in the other and in the loop's count.
    static const char* const kNombres[] = {"lblCaratula",    "lblSubitem",      "lblTercero",
                                           "lblCancelacion", "lblConversiones", "lblAdicional",
                                           "lblIBrutos",     "lblCertifPac",    "lblCatalogada",
                                           "lblCtc",         "lbldsn",          "lblCupos"};
    for (int i = 0; i < 12; ++i) {
        // Rows are 240 twips apart: the first is at 285 and the twelfth at 285 + 11 * 240 = 2925.
        const int y = 285 + i * 240;
        AddTo<forms::Label>(fraDetalles, {"lblTitDetalle", i}, {240, y, 1800, 240})
            .SetCaption(filas[i].first);
        *filas[i].second = &AddTo<forms::Label>(fraDetalles, kNombres[i], {2160, y, 2700, 240});
    }
    lblTitDesde.SetCaption("Imprimir Desde");
    DialogoNumero(dqnDesde, 9);
    lblTitHasta.SetCaption("Imprimir hasta");
    DialogoNumero(dqnHasta, 9);
    cmdDesdeHasta.SetCaption("Imprimir   &Desde    Hasta");

    Campos::Conecta(dqnCopias, [this](bool& cancel) { ValidaCopias(cancel); });
    Campos::Conecta(dqnDesde);
    Campos::Conecta(dqnHasta);
    OnLoad.Connect([this] { Form_Load(); });
    OnActivate.Connect([this] { Form_Activate(); });
    optImprimirLaser.OnClick.Connect([this] { optImprimirLaser_Click(); });
    optImprimirPunto.OnClick.Connect([this] { optImprimirPunto_Click(); });
    chkImprimirArchivo.OnClick.Connect([this] { chkImprimirArchivo_Click(); });
    cmdImprimir.OnClick.Connect([this] { cmdImprimir_Click(); });
    cmdMasInfo.OnClick.Connect([this] { cmdMasInfo_Click(); });
    cmdDesdeHasta.OnClick.Connect([this] { cmdDesdeHasta_Click(); });
    cmdCancelar.OnClick.Connect([this] { cmdCancelar_Click(); });
    // The next print starts with fresh layouts, whatever a failed one left behind.
    OnUnload.Connect([](int&) { Informes::DescargaTodas(); });
}

frmNewImpresion::~frmNewImpresion() = default;

void frmNewImpresion::Form_Load() {
    // Zero means that the limits have not been taken yet; Form_Activate fills them on the first
    // activation after this load.
    primeraHoja_ = 0;
    ultimaHoja_ = 0;
    SetHeight(kAltoCerrado);
    cmdImprimir.SetEnabled(true);
    if (Globales::gFMain) {
        const forms::Form& m = *Globales::gFMain;
        // Centres the dialog across the main window's width and places it above the middle of its
        // height. With a main window 12000 wide and the dialog 5415 wide, the left edge is (12000
        // - 5415) / 2 = 3292.
        Move({(m.Width() - Width()) / 2, static_cast<int>((m.Height() - Height()) / 3.5), Width(),
              Height()});
    }
}

// Runs on each activation, not just the first, so it sets the origin and the stored print kind
// again every time.
void frmNewImpresion::Form_Activate() {
    gOrigen_Impresion = "B";
    if (TipoGuardado() == "P")
        optImprimirPunto.SetValue(true);
    else
        optImprimirLaser.SetValue(true);
    // The fields still hold 1 and the number of sheets, as ImprimirDeclaracion set them. The
    // values are kept once as the limits for cmdDesdeHasta_Click; reading them again later would
    // take a range typed by the user for the limits of the job.
    if (primeraHoja_ == 0) {
        primeraHoja_ = static_cast<int32_t>(DialogoEntero(dqnDesde));
        ultimaHoja_ = static_cast<int32_t>(DialogoEntero(dqnHasta));
    }
}

// Prepares the job with CImpresion, fills the dialog from it and shows it modally. It gives false
// when there is no printer, and true once the dialog has closed, whether or not something was
// printed. A failed preparation cleans up and raises the error again.
bool frmNewImpresion::ImprimirDeclaracion(int16_t pOper, const std::string& pCanal,
                                          const std::string& pRamo, const std::string& pMorado,
                                          const std::string& pIdOrig, const std::string& pIdProv,
                                          const std::string& pFecOfi, const std::string& pOrg,
                                          const std::string& pEta) {
    if (later::Impresion::Impresoras() == 0) {
        forms::MsgBox(Recursos::LoadResString(876), forms::mb::Critical,
                      Recursos::LoadResString(Recursos::kSistema));
        return false;
    }
    FMain& principal = FMain::Principal();
    // The declaration the program had open before the print took this one's: a preparation
    // that fails leaves it as it was, never the printed copy open (and so fenced).
    const std::string abierta = Globales::gIddt;
    try {
        forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
        // The job lives from here until the modal dialog closes. The button handlers use gImp_
        // without testing it, so the dialog must not be shown without a job.
        gImp_ = std::make_unique<CImpresion>(Globales::DataBase());
        CImpresion& imp = *gImp_;
        imp.gOfic = pFecOfi;
        imp.gTipoOperacion = pOper;
        imp.gCanal = pCanal;
        imp.gRamo = pRamo;
        imp.gMorado = pMorado;
        // Each identifier falls back on the other when its own is empty. With only pIdOrig given,
        // both become pIdOrig; with both given, the printed one is pIdOrig and the internal one
        // pIdProv.
        imp.gIddtext_Imp = pIdOrig.empty() ? pIdProv : pIdOrig;
        imp.gIddtext_Int = pIdProv.empty() ? pIdOrig : pIdProv;
        imp.DefineRotulo(pOper, pOrg, pEta);
        imp.gPres_General = true;
        // Must be connected before CargarCampos, which does the long work. The dialog is not
        // visible during it, so gImp_Progreso reports on the main window.
        imp.Progreso = [this](const std::string& m, double p) { gImp_Progreso(m, p); };
        Globales::gIddt = imp.gIddtext_Int;

        principal.picCancelar.Move({(principal.Width() - principal.picCancelar.Width()) / 2,
                                    (principal.Height() - principal.picCancelar.Height()) / 3,
                                    principal.picCancelar.Width(), principal.picCancelar.Height()});
        principal.picCancelar.SetVisible(true);
        std::string fecha = pFecOfi;
        imp.CargarCampos(Globales::gIddt, pIdOrig, fecha);
        principal.picCancelar.SetVisible(false);

        dqnCopias.SetText("1");
        dqnDesde.SetText("1");
        // The number of sheets is known only after CargarCampos. This field and the one above
        // become the range limits when the dialog is first activated.
        dqnHasta.SetText(std::to_string(imp.gNro_Hojas));
        lblDeclaracion.SetCaption(imp.gIddtext_Imp);
        // Reads the section limits from the job, so it has to follow CargarCampos.
        DetalleSecciones();
        forms::SetScreenMousePointer(forms::MousePointer::Default);
    } catch (rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        principal.picCancelar.SetVisible(false);
        gImp_.reset();
        Globales::gIddt = abierta;
        // Adds this method's name to the error on its way up. The pointer, the panel, the job and
        // the open declaration have been put back before it leaves.
        e.Extend("frmNewImpresion.ImprimirDeclaracion");
        throw;
    }
    Show(forms::ShowMode::Modal, &principal);
    gImp_.reset();
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    return true;
}

// Shows which sheets belong to each section. The cover's range always starts at 1; the others come
// from DialogoRango and stay blank for a section without sheets.
void frmNewImpresion::DetalleSecciones() {
    const CImpresion& i = *gImp_;
    lblCaratula->SetCaption("de 1 a " + std::to_string(i.gCaratula_Hasta));
    const std::pair<forms::Label*, std::string> valores[] = {
        {lblSubitem, DialogoRango(i.gSubitems_Desde, i.gSubitems_Hasta)},
        {lblTercero, DialogoRango(i.gTerceros_Desde, i.gTerceros_Hasta)},
        {lblCancelacion, DialogoRango(i.gCancelaciones_Desde, i.gCancelaciones_Hasta)},
        {lblConversiones, DialogoRango(i.gConversiones_Desde, i.gConversiones_Hasta)},
        {lblAdicional, DialogoRango(i.gInformacionAdicional_Desde, i.gInformacionAdicional_Hasta)},
        {lblIBrutos, DialogoRango(i.gIBrutos_Desde, i.gIBrutos_Hasta)},
        {lblCertifPac, DialogoRango(i.gPACORI_Desde, i.gPACORI_Hasta)},
        {lblCatalogada, DialogoRango(i.gInfCatalogada_Desde, i.gInfCatalogada_Hasta)},
        {lblCtc, DialogoRango(i.gCtc_Desde, i.gCtc_Hasta)},
        {lbldsn, DialogoRango(i.gDSN_Desde, i.gDSN_Hasta)},
        {lblCupos, DialogoRango(i.gCupos_Desde, i.gCupos_Hasta)}};
    for (const auto& [l, texto] : valores) l->SetCaption(texto);
}

// Warns when the stored kind was dot-matrix, then stores laser, so a second click finds "L" and
// shows nothing.
void frmNewImpresion::optImprimirLaser_Click() {
    if (TipoGuardado() == "P") forms::MsgBox(kAvisoLaser, forms::mb::Exclamation);
    GuardaTipo("L");
    dqnCopias.SetTypeUse(CK_TypeUse::TObligatory);
}

void frmNewImpresion::optImprimirPunto_Click() {
    if (TipoGuardado() == "L") forms::MsgBox(kAvisoPunto, forms::mb::Exclamation);
    GuardaTipo("P");
    // Dot-matrix prints are always one copy.
    dqnCopias.SetText("1");
    dqnCopias.SetTypeUse(CK_TypeUse::TStriking);
}

// An empty field counts as 0 and is refused like a typed 0; 1 and above pass.
void frmNewImpresion::ValidaCopias(bool& cancel) {
    if (DialogoEntero(dqnCopias) < 1) {
        forms::MsgBox(Recursos::LoadResString(750), forms::mb::Critical);
        cancel = true;
    }
}

void frmNewImpresion::chkImprimirArchivo_Click() {
    // Range prints never go to a file.
    cmdDesdeHasta.SetEnabled(chkImprimirArchivo.Value() != forms::check::Checked);
}

void frmNewImpresion::cmdImprimir_Click() {
    try {
        const bool archivo = chkImprimirArchivo.Value() == forms::check::Checked;
        // Codes the two choices in one number: 0 is laser to file, 1 laser to printer, 2
        // dot-matrix to file and 3 dot-matrix to printer. EnviarAImprimir picks the layouts from
        // it, so it must be set first.
        gImp_->gTipo_Impresion = optImprimirLaser.Value() ? (archivo ? 0 : 1) : (archivo ? 2 : 3);
        // Prints every sheet and ignores the range fields.
        EnviarAImprimir(true);
    } catch (const rt::Error& e) {
        MuestraFalla(e);
    }
}

// Opens or closes the lower part of the dialog, using the current height as its state. While it is
// open the full print is disabled; closing enables it again and resets the range to all sheets,
// dropping what was typed.
void frmNewImpresion::cmdMasInfo_Click() {
    if (Height() == kAltoAbierto) {
        cmdImprimir.SetEnabled(true);
        SetHeight(kAltoCerrado);
        dqnDesde.SetText("1");
        dqnHasta.SetText(std::to_string(ultimaHoja_));
    } else {
        cmdImprimir.SetEnabled(false);
        SetHeight(kAltoAbierto);
    }
}

// Checks the typed range against the limits kept at activation and prints it. The first failing
// test picks the message: with sheets 1 to 5, a last sheet of 7 gives 835, the range 4 to 2 gives
// 811 and 0 to 3 gives 812.
void frmNewImpresion::cmdDesdeHasta_Click() {
    try {
        const long desde = DialogoEntero(dqnDesde);
        const long hasta = DialogoEntero(dqnHasta);
        long mensaje = 0;
        if (hasta < primeraHoja_)
            mensaje = 834;
        else if (hasta > ultimaHoja_)
            mensaje = 835;
        else if (desde > hasta)
            mensaje = 811;
        else if (desde > ultimaHoja_)
            mensaje = 810;
        else if (desde < 1)
            mensaje = 812;
        if (mensaje != 0) {
            forms::MsgBox(Recursos::LoadResString(mensaje), forms::mb::Critical);
            return;
        }
        // A range goes straight to the printer, so only the two printer codes are used;
        // chkImprimirArchivo_Click disables this button while printing to a file is checked.
        gImp_->gTipo_Impresion = optImprimirLaser.Value() ? 1 : 3;
        EnviarAImprimir(false);
    } catch (const rt::Error& e) {
        MuestraFalla(e);
    }
}

// Fills the run's context and prints the covers, then the complementary sheets. Errors leave with
// this method's name added and are shown by the calling handler.
void frmNewImpresion::EnviarAImprimir(bool pImprimirTodo) {
    rt::Extending("frmNewImpresion.EnviarAImprimir", [&] {
        CImpresion& imp = *gImp_;
        // A reference into the job, not a copy. A data layout copies the context when it is
        // created, so these fields must be complete before the preview or a Print call creates
        // one.
        ContextoCorrida& c = imp.corrida;
        c.label47 = kLabel47;
        c.lblDestCodBar = TextoCodigoBarras(lblDeclaracion.Caption());
        c.label96 = TextoLabel96();
        const int16_t desde =
            pImprimirTodo ? int16_t{1} : static_cast<int16_t>(DialogoEntero(dqnDesde));
        const int16_t hasta = pImprimirTodo ? static_cast<int16_t>(imp.gNro_Hojas)
                                            : static_cast<int16_t>(DialogoEntero(dqnHasta));
        c.desde = desde;
        c.hasta = hasta;
        c.caratulaHasta = imp.gCaratula_Hasta;
        imp.gNom_Archivo.clear();
        // Read from the field at each print, so a change made between two prints in the same
        // dialog counts.
        imp.Copias = static_cast<int16_t>(DialogoEntero(dqnCopias));
        if (imp.gTipo_Impresion == 0 || imp.gTipo_Impresion == 1) {
            imp.Copias_Nro = 1;
            c.copiaNro = 1;
            // Tells the preview which kinds of sheet the range holds. With covers up to sheet 1,
            // the range 1 to 4 has both, 2 to 4 has complementary sheets only and 1 to 1 has the
            // cover only.
            const bool caratula = imp.gCaratula_Hasta >= desde;
            const bool complementarias = imp.gCaratula_Hasta < hasta;
            // The preview exists for the laser layouts only. Once ShowPreview returns, printing
            // goes on with the same range.
            if (ChVistaPrevia.Value() == forms::check::Checked) {
                frmPreviewImpresion vista;
                vista.ShowPreview(caratula, complementarias, imp);
            }
            // The complementary sheets follow only when the cover step returns true; false ends
            // the run there. The dot-matrix branch works the same way.
            if (imp.PrintCaratulaLaser(desde, hasta)) imp.PrintSubItemLaser(desde, hasta);
        } else {
            if (imp.PrintCaratulaPunto(desde, hasta)) imp.PrintSubItemPunto(desde, hasta);
        }
    });
}

// Gives "0" while no job is prepared, that is, before ImprimirDeclaracion creates it and after the
// dialog has closed.
std::string frmNewImpresion::GetCaratulaHasta() const {
    return gImp_ ? std::to_string(gImp_->gCaratula_Hasta) : "0";
}

std::string frmNewImpresion::GetNumeroCopias() const {
    return gImp_ ? std::to_string(gImp_->Copias_Nro) : "0";
}

// Shows the job's progress on the main window. A value at or above the bar's maximum changes the
// message but leaves the bar where it is; below it the fraction is cut, so 37.9 shows as 37.
void frmNewImpresion::gImp_Progreso(const std::string& pMsg, double pPrc) {
    FMain& m = FMain::Principal();
    m.lblMensajes.SetCaption(pMsg);
    if (pPrc < m.pgrLee.Max()) m.pgrLee.SetValue(static_cast<int>(static_cast<float>(pPrc)));
}

void frmNewImpresion::cmdCancelar_Click() {
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    // Unloading ends the modal Show, so ImprimirDeclaracion goes on to release the job. The
    // OnUnload handler also unloads the shared layouts.
    Unload();
}

}  // namespace print
