/*
 * Edits a provisional typification certificate with its input lines, stores it locally, and
 * registers it with the server. InitForm prepares the form for one of three modes (0 new, 1
 * change, 2 delete) and shows it; the field handlers then validate each entry and open the
 * input-lines frame once the header is complete. The list view is the working copy of the input
 * lines, and a line's tag "S" says it has passed its checks. Storing reads everything back from
 * the controls, and registering stores first, calls the server, and deletes the local copy once it
 * is accepted.
 */
#include "certification/frmCtc.h"

#include <string>
#include <vector>

#include "certification/CajaError.h"
#include "certification/CtcRegistro.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/frmConPosAra.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "items/BatchFnc.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"
#include "tables/TipoDest.h"

namespace certification {

namespace {

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

// Zero appears as 0.00, not as an empty text. The amounts are read back from this text when
// storing, and since the fields take two decimals at most, nothing typed is lost on the way.
constexpr const char* kFormato = "#,##0.00";

std::string ValorCtc(const dorquin::Dorquin& c) {
    return UtilFnc::NzStr(c.Value());
}

void Texto(dorquin::Dorquin& c, CK_TypeUse uso, int16_t largo, bool fijo) {
    c.SetTypeUse(uso);
    c.SetTypeMask(CK_TIPOS::TText);
    c.SetMaxLength(largo);
    // A fixed length of 0 stands for no fixed length: with largo 11 and fijo true the text must
    // have eleven characters, while with false eleven is just the upper limit.
    c.SetFixedLength(fijo ? largo : 0);
}

void Numerico(dorquin::Dorquin& c, CK_TypeUse uso, CK_TIPOS tipo, int16_t enteros,
              int16_t decimales) {
    c.SetTypeUse(uso);
    c.SetTypeMask(tipo);
    c.SetNIntegers(enteros);
    c.SetNDecimals(decimales);
}

}  // namespace

frmCtc::frmCtc() : forms::Form("frmCtc") {
    SetCaption("Certificado de tipificación y clasificación");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(9840, 7320);
    LaKieti.SetCaption("Certificado");
    LaCuit.SetCaption("Cuit Impo/Expo");
    LaIespnce.SetCaption("Posición NCM");
    LaKcetiunivta.SetCaption("Unidad declarada");
    LaKQetiunivta.SetCaption("Cantidad declarada");
    LaClaseCert.SetCaption("Clase Cert.");
    LaDocInicio.SetCaption("Documento");
    LaDictamen.SetCaption("Dictamen");
    FKiim.SetCaption("Insumos");
    BIns.SetCaption("&Insertar");
    BDel.SetCaption("&Eliminar");
    BReg.SetCaption("Registrar");
    BOk.SetCaption("&Aceptar");
    BSalir.SetCaption("&Salir");
    // These buttons can be clicked without first validating the field being left, so a wrong entry
    // does not trap the user in the form. BOk makes up for it by validating the whole form itself.
    for (forms::CommandButton* b : {&BOk, &BSalir, &BIns, &BDel}) b->SetCausesValidation(false);
    LVIns.SetView(forms::ListViewMode::Report);
    LVIns.SetFullRowSelect(true);
    LVIns.SetHideSelection(false);
    // The position is the line's text and the other four columns are sub-items 1 to 4, in this
    // order. Storing, checking and editing a line all rely on these numbers.
    LVIns.AddColumn("Posicion Ara", 1400, forms::Alignment::Left);
    LVIns.AddColumn("Unidad", 1400, forms::Alignment::Center);
    LVIns.AddColumn("Cantidad", 1600, forms::Alignment::Right);
    LVIns.AddColumn("Porc.Merma", 1600, forms::Alignment::Right);
    LVIns.AddColumn("Porc.Res.o Desp.", 1600, forms::Alignment::Right);
    // The handlers are connected in the constructor and not in InitForm, so showing the form again
    // does not connect them a second time and run each one twice.
    ConectaCampos();
}

// Wires each control's events to the methods below. The handlers keep a pointer to this form or to
// its member controls, which live exactly as long as the form does.
void frmCtc::ConectaCampos() {
    AcKieti.OnValidateText.Connect([this](bool& c) { AcKieti_ValidateText(c); });
    AcKieti.OnValidate.Connect([this](bool& c) { AcKieti.NewValidate(c); });
    AcKieti.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& colSel,
                                        int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        // The control runs the statement itself: the CUIT goes in as a quoted literal.
        sql = "SELECT KIETI, KCETIIMPEXP, KCETICLASE, KCETINCM FROM KETI WHERE KCETIAGR = '" +
              UtilFnc::DobleComilla(rt::Variant(Globales::gCuit)) + "' ORDER BY KIETI";

        colSel = 0;
        colDesc = 1;
        cols = {{"Certificado", 1200, 0, "Identificador del certificado provisorio"},
                {"Imp/Exp", 1200, 0, "CUIT Importador/exportador"},
                {"Clase", 1200, 0, "Clase del certificado"},
                {"Pos.NCM", 1200, 0, "Posicion arancelaria producto final"}};
        // The control gets the connection each time its list is about to open, so it uses the one
        // the program holds at that moment.
        AcKieti.SetConnection(Globales::DataBase().Connection());
    });

    // The header fields: each one left updates the input-lines frame.
    for (dorquin::Dorquin* c : {&AcCuit, &AcIespnce, &AcKcetiunivta, &AcKQetiunivta, &AcClaseCert,
                                &AcDocInicio, &AcDictamen}) {
        // The pointer is captured by value because the loop variable is gone by the time the event
        // fires. The frame is re-examined whether or not the validation cancelled, since the text
        // may have changed in either case.
        c->OnValidate.Connect([this, c](bool& cancel) {
            c->NewValidate(cancel);
            HabilitaInsumos();
        });
    }
    // The fields of an input line validate themselves and leave the frame alone, as its state
    // depends on the header fields.
    for (dorquin::Dorquin* c :
         {&AcKciimncm, &AcKciimumm, &AcKQiimumm, &AcKniimmerma, &AcKniimresid})
        c->OnValidate.Connect([c](bool& cancel) { c->NewValidate(cancel); });

    AcCuit.OnValidateText.Connect([this](bool& c) { AcCuit_ValidateText(c); });
    AcIespnce.OnValidateText.Connect([this](bool& c) { AcIespnce_ValidateText(c); });
    AcKciimncm.OnValidateText.Connect([this](bool& c) { AcKciimncm_ValidateText(c); });
    AcIespnce.OnClickButton.Connect([this] { AcIespnce_ClickButton(); });
    AcKciimncm.OnClickButton.Connect([this] { AcKciimncm_ClickButton(); });
    AcKcetiunivta.OnValidateText.Connect([this](bool& c) { AcKcetiunivta_ValidateText(c); });
    AcKciimumm.OnValidateText.Connect([this](bool& c) { AcKciimumm_ValidateText(c); });
    AcKQetiunivta.OnValidateText.Connect([this](bool& c) { AcKQetiunivta_ValidateText(c); });
    AcKQiimumm.OnValidateText.Connect([this](bool& c) { AcKQiimumm_ValidateText(c); });
    for (dorquin::Dorquin* c : {&AcKcetiunivta, &AcKciimumm}) {
        c->OnBeforeList.Connect([c](std::string&, std::string& sql, int16_t& colSel,
                                    int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
            // The date is read when the list opens, so the units offered are those in force on the
            // current operation date.
            std::string fecha = Globales::DataBase().OperDate();
            TipoDest::ListaVigentes(*c, "UMM", "CUMMUNTMSR", "LUMMUNTMSR", fecha, "DUMMEFF",
                                    "DUMMFIN", sql, colSel, colDesc, cols, 800, 2000, 1, 0);
        });
    }
    AcClaseCert.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& colSel,
                                            int16_t& colDesc,
                                            std::vector<dorquin::HFColList>& cols) {
        BCompartido::ListaPtr(AcClaseCert, "CLACER", sql, colSel, colDesc, cols, 800, 2000);
    });

    BIns.OnClick.Connect([this] { BIns_Click(); });
    BDel.OnClick.Connect([this] { BDel_Click(); });
    LVIns.OnDblClick.Connect([this] { LVIns_DblClick(); });
    BOk.OnClick.Connect([this] { BOk_Click(); });
    BReg.OnClick.Connect([this] { BReg_Click(); });
    BSalir.OnClick.Connect([this] { BSalir_Click(); });
}

// ---- Opening ----------------------------------------------------------------------------

void frmCtc::SetFormatos() {
    // Sets the use, mask and length of every field. It gives AcKieti the optional use, so whoever
    // needs another use for it has to set it after this call, as InitForm does.
    Numerico(AcKieti, CK_TypeUse::TOptional, CK_TIPOS::TLong, 7, 0);
    AcKieti.SetTypeOfList(CK_List::TValuesOfDB);
    AcKieti.SetNColumns(4);
    Texto(AcCuit, CK_TypeUse::TObligatory, 11, true);
    Texto(AcIespnce, CK_TypeUse::TObligatory, 10, true);
    AcIespnce.SetTypeOfList(CK_List::TButton);
    Texto(AcKcetiunivta, CK_TypeUse::TObligatory, 2, false);
    AcKcetiunivta.SetTypeOfList(CK_List::TValuesOfDB);
    AcKcetiunivta.SetNColumns(2);
    Numerico(AcKQetiunivta, CK_TypeUse::TObligatory, CK_TIPOS::TDecimal, 16, 2);
    Texto(AcClaseCert, CK_TypeUse::TObligatory, 3, false);
    AcClaseCert.SetTypeOfList(CK_List::TValuesOfDB);
    AcClaseCert.SetNColumns(2);
    // The class has no validation handler of its own; checking it against its list is what keeps
    // unknown classes out.
    AcClaseCert.SetValidateWithList(true);
    Texto(AcDocInicio, CK_TypeUse::TOptional, 39, false);
    Texto(AcDictamen, CK_TypeUse::TOptional, 39, false);
    // The input fields are optional because they are empty whenever no line is being typed, and
    // the form must still pass validation then. BIns_Click demands them when a line is inserted.
    Texto(AcKciimncm, CK_TypeUse::TOptional, 10, true);
    AcKciimncm.SetTypeOfList(CK_List::TButton);
    Texto(AcKciimumm, CK_TypeUse::TOptional, 2, false);
    AcKciimumm.SetTypeOfList(CK_List::TValuesOfDB);
    AcKciimumm.SetNColumns(2);
    Numerico(AcKQiimumm, CK_TypeUse::TOptional, CK_TIPOS::TDecimal, 16, 2);
    // Two integers and two decimals make 99.99 the highest percentage that can be entered; 100
    // does not fit.
    Numerico(AcKniimmerma, CK_TypeUse::TOptional, CK_TIPOS::TDecimal, 2, 2);
    Numerico(AcKniimresid, CK_TypeUse::TOptional, CK_TIPOS::TDecimal, 2, 2);
    for (dorquin::Dorquin* c :
         {&AcKieti, &AcCuit, &AcIespnce, &AcKcetiunivta, &AcKQetiunivta, &AcClaseCert, &AcDocInicio,
          &AcDictamen, &AcKciimncm, &AcKciimumm, &AcKQiimumm, &AcKniimmerma, &AcKniimresid}) {
        c->SetUpperCase(true);
        // With negatives barred here, the quantity rules below mainly have to catch zero.
        c->SetNegative(false);
    }
    // The fields without a list show no list button.
    for (dorquin::Dorquin* c : {&AcCuit, &AcKQetiunivta, &AcDocInicio, &AcDictamen, &AcKQiimumm,
                                &AcKniimmerma, &AcKniimresid}) {
        c->SetTypeOfList(CK_List::TWithoutList);
        c->SetButtonVisible(false);
    }
    for (dorquin::Dorquin* c : {&AcKQetiunivta, &AcKQiimumm, &AcKniimmerma, &AcKniimresid})
        c->SetAlignment(forms::Alignment::Right);
    LaDescCuit.SetCaption("");
    const double anchos[] = {1400, 1400, 1600, 1600, 1600};
    const forms::Alignment alineados[] = {forms::Alignment::Left, forms::Alignment::Center,
                                          forms::Alignment::Right, forms::Alignment::Right,
                                          forms::Alignment::Right};
    // List columns count from 1 and the arrays from 0, hence the i - 1.
    for (int i = 1; i <= 5; ++i) {
        LVIns.Column(i).SetWidth(anchos[i - 1]);
        // The first column of a list view stays left-aligned.
        if (i > 1) LVIns.Column(i).SetAlignment(alineados[i - 1]);
    }
}

void frmCtc::InitForm(int16_t pModo, forms::Form* owner) {
    // Loading comes first because the steps below work on the form's controls.
    if (!IsLoaded()) Load();
    forms::Hourglass reloj;
    try {
        UtilFnc::LimpiaForm(*this);
        LVIns.Clear();
        // The mode must be set before any handler can run, since the buttons and the loading of a
        // certificate choose their behaviour by it.
        modo_ = pModo;
        UtilFnc::BloqueaControles(*this);
        SetFormatos();
        // Deleting and registering stay off until there is a line, and the input frame until the
        // header is complete. Loading a certificate or inserting a line turns them on.
        BDel.SetEnabled(false);
        BReg.SetEnabled(false);
        FKiim.SetEnabled(false);
        // A new certificate gets its number from the program, while changing or deleting requires
        // the user to give an existing one. This has to follow SetFormatos, which would otherwise
        // reset the use.
        if (modo_ == 0)
            GenNroCtc();
        else
            AcKieti.SetTypeUse(CK_TypeUse::TObligatory);
    } catch (const rt::Error& e) {
        // The pointer goes back to normal before a box is shown; otherwise the hourglass would
        // stay on while the box waits. The other handlers follow the same order.
        reloj.Normal();
        CajaErrorComando(e);
        Unload();
        return;
    }
    // Show is modal and does not return until the form closes, so the hourglass must end before it
    // and not at the end of the scope.
    reloj.Normal();
    Show(forms::ShowMode::Modal, owner);
}

void frmCtc::Cierra() {
    Unload();
}

// This number together with Globales::gCuit is the key under which the certificate is loaded,
// stored, registered and deleted.
int32_t frmCtc::Numero() const {
    return AcKieti.Value().ToLong();
}

void frmCtc::GenNroCtc() {
    rt::WithSource("GenNroCtc", [this] {
        AcKieti.SetValue(rt::Variant(CtcRegistro::NroLibre()));
        // The same use that mode 2 gives to the header fields. It is set after the value, once the
        // number is in place.
        AcKieti.SetTypeUse(CK_TypeUse::TStriking);
    });
}

// ---- Storing and registering --------------------------------------------------------------

bool frmCtc::GraboCtc() {
    // Builds the certificate from what the controls hold and hands it over whole. It answers true
    // or raises, so callers can ignore the result and rely on the exception.
    try {
        CtcRegistro::CertificadoCtc c;
        c.kieti = Numero();
        c.impExp = ValorCtc(AcCuit);
        c.ncm = ValorCtc(AcIespnce);
        c.clase = ValorCtc(AcClaseCert);
        c.unidad = ValorCtc(AcKcetiunivta);
        c.cantidad = AcKQetiunivta.Value().ToDecimal();
        c.docInicio = ValorCtc(AcDocInicio);
        c.dictamen = ValorCtc(AcDictamen);
        for (int i = 1; i <= LVIns.ItemCount(); ++i) {
            const forms::ListItem& l = LVIns.Item(i);
            // The list texts are turned back into decimals here, and the lines are stored in the
            // order the list shows them.
            c.insumos.push_back({l.Text(), l.SubItem(1), Catalogo::ValorDecimal(l.SubItem(2)),
                                 Catalogo::ValorDecimal(l.SubItem(3)),
                                 Catalogo::ValorDecimal(l.SubItem(4))});
        }
        CtcRegistro::Graba(c, Globales::gCuit);
        return true;
    } catch (rt::Error& e) {
        // The method's name is added to the error's source, which BOk_Click shows in the title of
        // its box.
        e.Extend("GraboCtc");
        throw;
    }
}

bool frmCtc::CallSdRegCtc(std::string& identificador) {
    // Just the number and the CUIT are passed, none of the fields on screen, so the certificate
    // has to be stored before this call.
    return CtcRegistro::CallSdRegCtc(Numero(), Globales::gCuit, identificador);
}

bool frmCtc::CallSaCons(const std::string& clave) {
    return CtcRegistro::CallSaCons(clave);
}

// ---- Field rules ------------------------------------------------------------------------

void frmCtc::HabilitaInsumos() {
    // The five obligatory header fields decide; document and opinion do not count. Emptying one of
    // the five closes the frame again, and the lines already in the list stay there.
    bool completo = true;
    for (const dorquin::Dorquin* c :
         {&AcCuit, &AcIespnce, &AcKcetiunivta, &AcKQetiunivta, &AcClaseCert})
        if (c->Text().empty()) completo = false;
    FKiim.SetEnabled(completo);
}

bool frmCtc::ExisteInsumo(const std::string& posicion, const std::string& unidad) const {
    for (int i = 1; i <= LVIns.ItemCount(); ++i) {
        const forms::ListItem& l = LVIns.Item(i);
        // Position and unit together identify a line: the same position may appear twice with
        // different units, but not twice with the same one. The texts are compared exactly, so
        // both must be trimmed alike.
        if (l.Text() == posicion && l.SubItem(1) == unidad) return true;
    }
    return false;
}

// Checks the lines still without the tag "S" and stops at the first that fails. Lines that passed
// keep their tag: if the third of four fails, the next run starts its real work at the third.
bool frmCtc::ValidaInsumos() {
    for (int i = 1; i <= LVIns.ItemCount(); ++i) {
        forms::ListItem& l = LVIns.Item(i);
        if (l.Tag() == "S") continue;
        const std::string posicion = rt::Trim(l.Text());
        std::string mensaje;
        // The format is tested before CallSaCons, so a malformed position costs no query.
        if (!BatchFnc::ValidaFormatoNCM(posicion, mensaje)) return false;
        if (!CallSaCons(posicion)) return false;
        mensaje.clear();
        if (!BatchFnc::ValidaUMM(l.SubItem(1), mensaje)) return false;
        // Zero is refused as well: 0.00 gives message 2135 and 0.01 passes.
        if (Catalogo::ValorDecimal(l.SubItem(2)) <= rt::Decimal(0)) {
            Catalogo::MsgError(2135);
            return false;
        }
        l.SetTag("S");
    }
    return true;
}

void frmCtc::AcKieti_ValidateText(bool& cancel) {
    // Refusal is the starting answer, so every early return and every error leaves the field
    // invalid. Only a certificate loaded to the end sets it to false.
    cancel = true;
    forms::Hourglass reloj;
    try {
        CtcRegistro::CertificadoCtc c;
        if (!CtcRegistro::Carga(Numero(), Globales::gCuit, c)) {
            reloj.Normal();
            forms::MsgBox("No existe el certificado solicitado", forms::mb::Critical,
                          Recursos::LoadResString(100));
            return;
        }
        BReg.SetEnabled(false);
        AcCuit.SetValue(rt::Variant(c.impExp));
        AcIespnce.SetValue(rt::Variant(c.ncm));
        AcClaseCert.SetValue(rt::Variant(c.clase));
        AcKcetiunivta.SetValue(rt::Variant(c.unidad));
        AcKQetiunivta.SetValue(rt::Variant(c.cantidad));
        AcDocInicio.SetValue(rt::Variant(c.docInicio));
        AcDictamen.SetValue(rt::Variant(c.dictamen));
        // This has to follow the header values, because the frame opens according to their texts.
        HabilitaInsumos();
        LVIns.Clear();
        // The lines in their stored order from the top, so that storing them again
        // unchanged keeps that order.
        for (const CtcRegistro::InsumoCtc& i : c.insumos) {
            forms::ListItem& l = LVIns.AddItem(i.ncm);
            l.SetSubItem(1, i.umm);
            l.SetSubItem(2, rt::Format(i.cantidad, kFormato));
            l.SetSubItem(3, rt::Format(i.merma, kFormato));
            l.SetSubItem(4, rt::Format(i.resid, kFormato));
            // Loaded lines start without the tag, so ValidaInsumos checks them before they are
            // registered, even if nobody touches them.
            l.SetTag("");
        }
        // Must come before the mode is examined below, which in the deletion case turns both
        // buttons off again.
        if (!c.insumos.empty()) {
            BDel.SetEnabled(true);
            BReg.SetEnabled(true);
        }
        dorquin::Dorquin* const cabecera[] = {&AcCuit,        &AcIespnce,   &AcKcetiunivta,
                                              &AcKQetiunivta, &AcClaseCert, &AcDocInicio,
                                              &AcDictamen};
        if (modo_ == 1) {
            for (dorquin::Dorquin* f : cabecera)
                f->SetTypeUse(f == &AcDocInicio || f == &AcDictamen ? CK_TypeUse::TOptional
                                                                    : CK_TypeUse::TObligatory);
            BIns.SetEnabled(true);
            // Registering is offered here even for a certificate without lines; BReg_Click then
            // refuses it with its own message.
            BReg.SetEnabled(true);
        } else {
            // Outside mode 1 the certificate is shown for confirmation and not for editing: the
            // header takes the striking use and the line buttons are off, whatever the block above
            // enabled.
            for (dorquin::Dorquin* f : cabecera) f->SetTypeUse(CK_TypeUse::TStriking);
            BDel.SetEnabled(false);
            BIns.SetEnabled(false);
            BReg.SetEnabled(false);
        }
        cancel = false;
    } catch (const rt::Error& e) {
        reloj.Normal();
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        CajaErrorComando(e);
    }
}

void frmCtc::AcCuit_ValidateText(bool& cancel) {
    forms::Hourglass reloj;
    std::vector<std::string> datos;
    std::string error;
    // The description is the sixth element of the reply, so a reply of five or fewer is treated
    // like a failed query: the caption is emptied and the entry refused.
    if (TekalSrv::ConsultaImpExp(ValorCtc(AcCuit), datos, true, error) && datos.size() > 5) {
        LaDescCuit.SetCaption(datos[5]);
    } else {
        LaDescCuit.SetCaption("");
        cancel = true;
    }
}

void frmCtc::ValidaPosicion(dorquin::Dorquin& campo, bool& cancel) {
    forms::Hourglass reloj;
    const std::string posicion = ValorCtc(campo);
    std::string mensaje;
    // The format test comes first and, when it fails, CallSaCons is not called. The flag is only
    // ever raised here, so a refusal decided earlier is kept.
    if (!BatchFnc::ValidaFormatoNCM(posicion, mensaje) || !CallSaCons(posicion)) cancel = true;
}

void frmCtc::AcIespnce_ValidateText(bool& cancel) {
    ValidaPosicion(AcIespnce, cancel);
}

void frmCtc::AcKciimncm_ValidateText(bool& cancel) {
    ValidaPosicion(AcKciimncm, cancel);
}

void frmCtc::EligePosicion(dorquin::Dorquin& campo) {
    const std::string elegida = later::frmConPosAra::EligePosicion(*this, ValorCtc(campo));
    // An empty answer means nothing was chosen and leaves the field as it was. The cut to 10
    // matches the fixed length SetFormatos gives both position fields.
    if (!elegida.empty()) campo.SetValue(rt::Variant(rt::Left(elegida, 10)));
}

void frmCtc::AcIespnce_ClickButton() {
    EligePosicion(AcIespnce);
}

void frmCtc::AcKciimncm_ClickButton() {
    EligePosicion(AcKciimncm);
}

void frmCtc::AcKcetiunivta_ValidateText(bool& cancel) {
    std::string mensaje;
    if (!BatchFnc::ValidaUMM(AcKcetiunivta.Text(), mensaje)) cancel = true;
}

void frmCtc::AcKciimumm_ValidateText(bool& cancel) {
    std::string mensaje;
    if (!BatchFnc::ValidaUMM(AcKciimumm.Text(), mensaje)) cancel = true;
}

void frmCtc::AcKQetiunivta_ValidateText(bool& cancel) {
    // The certificate needs a quantity above zero, so the smallest one accepted with two decimals
    // is 0.01.
    if (AcKQetiunivta.Value().ToDecimal() <= rt::Decimal(0)) {
        Catalogo::MsgError(2135);
        cancel = true;
    }
}

void frmCtc::AcKQiimumm_ValidateText(bool& cancel) {
    // The same rule as for the declared quantity. ValidaInsumos repeats it because lines loaded
    // from storage do not pass through this field.
    if (AcKQiimumm.Value().ToDecimal() <= rt::Decimal(0)) {
        Catalogo::MsgError(2135);
        cancel = true;
    }
}

// ---- Input lines --------------------------------------------------------------------------

void frmCtc::LimpiaInsumo() {
    for (dorquin::Dorquin* c :
         {&AcKciimncm, &AcKciimumm, &AcKQiimumm, &AcKniimmerma, &AcKniimresid}) {
        c->SetText("");
        // Asks for the emptied fields to be validated again, so that the next line is not covered
        // by the checks made for this one.
        c->SetReValidate(true);
    }
}

// Moves the five input fields into a new list line, after validating them, requiring all of them
// and ruling out a duplicate. The fields are cleared as the last step, so a refused line stays in
// them for correction.
void frmCtc::BIns_Click() {
    if (modo_ == 2) return;
    forms::Hourglass reloj;
    try {
        if (!UtilFnc::ValidaControles(
                {&AcKciimncm, &AcKciimumm, &AcKQiimumm, &AcKniimmerma, &AcKniimresid}))
            return;
        // Waste and residue must be filled in even when they are nothing: a typed 0 is accepted
        // and an empty field is not. The quantity, in contrast, may not be zero.
        if (AcKciimncm.Text().empty() || AcKciimumm.Text().empty() || AcKQiimumm.Text().empty() ||
            AcKQiimumm.Value().ToDecimal() == rt::Decimal(0) || AcKniimmerma.Text().empty() ||
            AcKniimresid.Text().empty()) {
            reloj.Normal();
            Catalogo::MsgError(2002);
            AcKciimncm.SetFocus();
            return;
        }
        // Trimmed before the duplicate search, because the list holds the trimmed text and the
        // search compares exactly.
        const std::string posicion = rt::Trim(ValorCtc(AcKciimncm));
        const std::string unidad = ValorCtc(AcKciimumm);
        if (ExisteInsumo(posicion, unidad)) {
            reloj.Normal();
            forms::MsgBox("Insumo duplicado. Ha ingresado un insumo con los mismos datos",
                          forms::mb::Critical, Recursos::LoadResString(100));
            AcKciimncm.SetFocus();
            return;
        }
        // Index 1 puts the new line at the top: inserting A and then B gives B, A, and that is the
        // order GraboCtc stores. Lines loaded from storage are appended, which keeps their stored
        // order.
        forms::ListItem& l = LVIns.AddItem(posicion, {}, 1);
        l.SetSubItem(1, unidad);
        l.SetSubItem(2, rt::Format(AcKQiimumm.Value().ToDecimal(), kFormato));
        l.SetSubItem(3, rt::Format(AcKniimmerma.Value().ToDecimal(), kFormato));
        l.SetSubItem(4, rt::Format(AcKniimresid.Value().ToDecimal(), kFormato));
        // The fields have just been validated, so ValidaInsumos can skip this line when the
        // certificate is registered.
        l.SetTag("S");
        BDel.SetEnabled(true);
        BReg.SetEnabled(true);
        LimpiaInsumo();
    } catch (const rt::Error& e) {
        reloj.Normal();
        CajaErrorComando(e);
    }
}

void frmCtc::BDel_Click() {
    forms::ListItem* l = LVIns.SelectedItem();
    if (l == nullptr || modo_ == 2) return;
    LVIns.RemoveItem(l->Index());
    // Registering needs at least one line, so removing the last one switches the button off.
    BReg.SetEnabled(LVIns.ItemCount() > 0);
}

// Takes a line back into the fields for editing and removes it from the list. Until BIns_Click
// inserts it again it is not part of what GraboCtc stores, and when it returns it goes to the top.
void frmCtc::LVIns_DblClick() {
    forms::ListItem* l = LVIns.SelectedItem();
    if (l == nullptr || modo_ == 2) return;
    AcKciimncm.SetText(l->Text());
    AcKciimumm.SetText(l->SubItem(1));
    AcKQiimumm.SetValue(rt::Variant(Catalogo::ValorDecimal(l->SubItem(2))));
    AcKniimmerma.SetValue(rt::Variant(Catalogo::ValorDecimal(l->SubItem(3))));
    AcKniimresid.SetValue(rt::Variant(Catalogo::ValorDecimal(l->SubItem(4))));
    // Removal comes last because l points into the list and must not be read afterwards. With the
    // line gone, inserting it again unchanged is not taken for a duplicate.
    LVIns.RemoveItem(l->Index());
    BReg.SetEnabled(LVIns.ItemCount() > 0);
}

// ---- Commands -----------------------------------------------------------------------------

void frmCtc::BOk_Click() {
    forms::Hourglass reloj;
    try {
        if (modo_ == 2) {
            CtcRegistro::Borra(Numero(), Globales::gCuit);
            reloj.Normal();
            Cierra();
            return;
        }
        if (!UtilFnc::ValidaForm(*this)) return;
        GraboCtc();
        reloj.Normal();
        Cierra();
    } catch (const rt::Error& e) {
        reloj.Normal();
        // The title carries the error's source, so the trail added by GraboCtc can be seen.
        forms::MsgBox(e.Description(), forms::mb::Critical,
                      Recursos::LoadResString(100) + " - " + e.Source());
    }
}

// Registers in a fixed order: validate form and lines, store, call the server, show the
// identifier, delete the local copy. Each step that fails ends the method with the form still
// open.
void frmCtc::BReg_Click() {
    forms::Hourglass reloj;
    try {
        if (!UtilFnc::ValidaForm(*this)) return;
        // Needed although the button depends on the list, since in mode 1 it is enabled for a
        // certificate without lines.
        if (LVIns.ItemCount() == 0) {
            reloj.Normal();
            forms::MsgBox("Error: Debe informar lineas de insumos", forms::mb::Critical,
                          Frontera::TituloError());
            return;
        }
        if (!ValidaInsumos()) return;
        // Comes before the server call, which is given just the number and the CUIT and not the
        // values on screen.
        GraboCtc();
        std::string identificador;
        // When the server refuses, the stored certificate stays, so the user can correct it and
        // register again under the same number.
        if (!CallSdRegCtc(identificador)) return;
        reloj.Normal();
        forms::MsgBox("Identificador del Certificado : " + identificador, forms::mb::Information,
                      Globales::kTitulo);
        // Once registered, the provisional copy has served its purpose and is removed by the same
        // key it was stored under.
        CtcRegistro::Borra(Numero(), Globales::gCuit);
        Cierra();
    } catch (const rt::Error& e) {
        reloj.Normal();
        CajaErrorComando(e);
    }
}

void frmCtc::BSalir_Click() {
    // Leaves without storing: whatever was typed or changed in the list since the certificate was
    // loaded is dropped, and no confirmation is asked.
    Cierra();
}

}  // namespace certification
