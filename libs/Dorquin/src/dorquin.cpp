/*
 * Runs an entry box whose keys pass through a mask, whose text is checked and rewritten by
 * NewValidate, and whose value can come from a list or a calendar. The box holds the current text;
 * Value and SetValue convert it on demand through the mask settings. Three fields decide how much
 * checking a text gets: isTextOk_ lets it through at once, textAnterior_ marks it as unchanged
 * since it was accepted, and textoRechazado_ keeps a refused text from becoming the accepted one.
 * The pickers are shared by all controls of the process, so rows and windows are dropped after
 * use. Setters have side effects on one another, which makes their order matter.
 */
#include "dorquin/dorquin.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "ado/errors.h"
#include "ado/recordset.h"
#include "com/com.h"
#include "dorquin/mod_dorquin.h"
#include "dorquin/recursos.h"
#include "dorquin/selectores.h"
#include "forms/host.h"
#include "mascara.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace dorquin {
namespace {

// SetForeColor ignores this colour, much as SetBackColor ignores kGris.
constexpr forms::Color kAzulOscuro = 0x800000;

bool EsLista(CK_List l) {
    return l == CK_List::TValuesOfDB || l == CK_List::TValuesWithoutDB;
}

// In these usages the colour setters do nothing and NewValidate accepts without looking at the
// text.
bool NoEditable(CK_TypeUse u) {
    return u == CK_TypeUse::TStriking || u == CK_TypeUse::TForbidden;
}

// Clamps as int before narrowing, so lo and hi must fit int16_t. Imagen also uses this function's
// address to find the module it was loaded from.
int16_t Acota(int v, int lo, int hi) {
    return static_cast<int16_t>(std::clamp(v, lo, hi));
}

// A picture of the list button: share/dorquin beside the library's lib folder; "" when
// it is not installed (the button then shows none).
std::string Imagen(const char* name) {
    // Worked out once per process. The two parent_path steps drop the file name and then its
    // folder: /opt/app/lib/x.so gives /opt/app/share/dorquin.
    static const std::filesystem::path carpeta = [] {
        const std::string modulo = com::ModulePathOf(reinterpret_cast<const void*>(&Acota));
        if (modulo.empty()) return std::filesystem::path();
        return std::filesystem::path(modulo).parent_path().parent_path() / "share" / "dorquin";
    }();
    const std::filesystem::path p = carpeta / name;
    // With the error_code overload a missing or unreadable folder yields "" instead of an
    // exception in the constructor.
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) ? p.string() : std::string();
}

}  // namespace

// Creates the two parts, connects their events and then runs the setters once, so that parts and
// fields start from the same values.
Dorquin::Dorquin(std::string name, int index)
    : UserControl(std::move(name), index),
      caja_(AddPart<forms::TextBox>("CajaText", {0, 0, kAncho - kAnchoBoton, kAlto})),
      boton_(AddPart<forms::CommandButton>("BotonLista",
                                           {kAncho - kAnchoBoton, 5, kAnchoBoton, kAlto})) {
    Move({Left(), Top(), kAncho, kAlto});
    boton_.SetGraphical(true);
    boton_.SetBackColor(kGris);
    boton_.SetPicture(Imagen("lista.png"));
    boton_.SetDisabledPicture(Imagen("lista_deshabilitada.png"));
    boton_.SetDownPicture(Imagen("lista_pulsada.png"));
    boton_.SetMaskColor(0x808080);
    boton_.SetUseMaskColor(true);
    boton_.SetToolTipText("Lista Desplegable");
    // Pressing the button must not count as leaving the field, or a half-typed text would be
    // validated before the list could open.
    boton_.SetCausesValidation(false);
    // Tab and Enter go on to the next field; the button is for the mouse and Shift+Down.
    boton_.SetTabStop(false);

    // An edit withdraws the earlier acceptance, so the next NewValidate runs its checks again. The
    // flag falls before the host's Change handler runs, which therefore already reads IsTextOk as
    // false.
    caja_.OnChange.Connect([this] {
        isTextOk_ = false;
        OnChange();
    });
    caja_.OnGotFocus.Connect([this] { SeleccionaTexto(); });
    caja_.OnLostFocus.Connect([this] { CajaLostFocus(); });
    caja_.OnClick.Connect([this] { OnClick(); });
    caja_.OnDblClick.Connect([this] { OnDblClick(); });
    caja_.OnKeyPress.Connect([this](int& k) { CajaKeyPress(k); });
    caja_.OnKeyDown.Connect([this](int& k, int& s) { CajaKeyDown(k, s); });
    caja_.OnKeyUp.Connect([this](int& k, int& s) { OnKeyUp(k, s); });
    boton_.OnClick.Connect([this] { AccionBoton(); });
    OnResize.Connect([this] { Acomoda(); });

    // Creation values, in the order the setters' side effects need.
    Selectores::Descarta();
    textAnterior_.clear();
    SetButtonEnabled(true);
    SetTextBoxEnabled(true);
    SetTextBoxLocked(false);
    // SetTypeUse below paints the box with this colour for an editable usage, so it has to be set
    // before that call.
    backColorAnterior_ = kBlanco;
    SetButtonVisible(true);
    SetBackColor(kBlanco);
    SetTypeUse(CK_TypeUse::TOptional);
    SetFont(forms::Font{});
    SetText("");
    SetForeColor(0);
    SetIsTextOk(false);
    SetUpperCase(true);
    SetNDecimals(0);
    SetNIntegers(0);
    SetNColumns(0);
    SetAlignment(forms::Alignment::Left);
    SetMaxLength(0);
    SetNFormat(true);
    SetValidateWithList(false);
    SetObjDescription(nullptr);
    SetConnection(nullptr);
    SetTypeOfList(CK_List::TValuesOfDB);
    SetFixedLength(0);
    SetPasswordChar("");
    SetReValidate(false);
    SetTypeMask(CK_TIPOS::TText);
    SetNegative(false);
    SetHelpText("");
    // The separators are globals, so creating a control renews them for the controls that already
    // exist too.
    Mod_Dorquin::LeeSeparadores();
    // Rows put in by AddItem live in the shared list picker, so creating a control drops those
    // waiting there; the destructor does the same.
    Selectores::Descarta();
}

Dorquin::~Dorquin() {
    Selectores::Descarta();
}

// Takes a fresh copy of the settings at each use, so a changed property applies from the next key,
// conversion or validation.
mascara::Ajustes Dorquin::AjustesMascara() const {
    mascara::Ajustes a;
    a.tipo = typeMask_;
    a.upperCase = upperCase_;
    a.nIntegers = nIntegers_;
    a.nDecimals = nDecimals_;
    a.fixedLength = fixedLength_;
    a.nFormat = nFormat_;
    a.negative = negative_;
    return a;
}

// Setters call this once the new value is stored, so a handler that reads the property gets the
// new one. Nothing compares old and new: setting the same value again still notifies.
void Dorquin::Cambio(const char* name) {
    NotifyChanged(forms::Prop::Other);
    OnPropertyChanged(std::string(name));
}

// ---- Layout and focus ----------------------------------------------------------------

void Dorquin::Acomoda() {
    // A hidden button is not switched off but placed beyond the right edge. With a width of 2880
    // the box takes 2617 and the button starts there; hidden, the box takes all 2880 and the
    // button starts at 2880.
    const int ancho = buttonVisible_ ? Width() - kAnchoBoton : Width();
    caja_.Move({0, 0, ancho, Height()});
    boton_.Move({ancho, 5, kAnchoBoton, Height()});
}

// With everything selected, the next character typed replaces the old text. Runs when the box gets
// the focus and at the end of most validations.
void Dorquin::SeleccionaTexto() {
    caja_.SetSelStart(0);
    caja_.SetSelLength(static_cast<int>(rt::Len(caja_.Text())));
}

void Dorquin::CajaLostFocus() {
    // Only free text is cleaned here; number and date texts are left as typed until NewValidate
    // rewrites them.
    if (typeMask_ == CK_TIPOS::TText) caja_.SetText(Mod_Dorquin::LimpiaTexto(caja_.Text()));
}

// ---- Properties ----------------------------------------------------------------------

int16_t Dorquin::SelLength() const {
    return static_cast<int16_t>(caja_.SelLength());
}
void Dorquin::SetSelLength(int16_t v) {
    // A negative length counts as 0, as does a negative start in SetSelStart.
    caja_.SetSelLength(std::max<int>(v, 0));
    Cambio("SelLength");
}
int16_t Dorquin::SelStart() const {
    return static_cast<int16_t>(caja_.SelStart());
}
void Dorquin::SetSelStart(int16_t v) {
    caja_.SetSelStart(std::max<int>(v, 0));
    Cambio("SelStart");
}
std::string Dorquin::SelText() const {
    return caja_.SelText();
}
void Dorquin::SetSelText(std::string_view v) {
    caja_.SetSelText(v);
    Cambio("SelText");
}

void Dorquin::SetTypeOfList(CK_List v) {
    if (v == CK_List::TAlmanac) {
        // The field is set directly because SetTypeMask would also empty the text. Leaving
        // TAlmanac later does not bring the former mask back.
        typeMask_ = CK_TIPOS::TDate;
        Cambio("TypeMask");
    }
    typeOfList_ = v;
    Cambio("TypeOfList");
    SetButtonVisible(v != CK_List::TWithoutList);
}

// Goes through SetMaxLength, so a smaller result also shortens the text already in the box.
void Dorquin::RecalculaLargo() {
    SetMaxLength(Mod_Dorquin::LargoNumero(nIntegers_, nDecimals_, nFormat_, negative_));
}

void Dorquin::SetNFormat(bool v) {
    nFormat_ = v;
    Cambio("NFormat");
    // TInteger and TLong keep their length here; for them it is recomputed only when NDecimals or
    // NIntegers is set.
    if (EsDecimal(typeMask_)) RecalculaLargo();
}

void Dorquin::SetNegative(bool v) {
    const bool sinSigno = typeMask_ == CK_TIPOS::TText || typeMask_ == CK_TIPOS::TIntCero ||
                          typeMask_ == CK_TIPOS::TDate;
    // Tested against the mask in force now, and SetTypeMask does not test it again, so set
    // TypeMask first: True given under TDate is stored as False and stays so after a change to
    // TDouble.
    negative_ = sinSigno ? false : v;
    Cambio("Negative");
    if (EsDecimal(typeMask_)) RecalculaLargo();
}

void Dorquin::SetValidateWithList(bool v) {
    validateWithList_ = v;
    Cambio("ValidateWithList");
}

forms::Color Dorquin::BackColor() const {
    return caja_.BackColor();
}
void Dorquin::SetBackColor(forms::Color c) {
    // Grey marks the forbidden usage. Were it accepted here, backColorAnterior_ would hold it and
    // an editable usage would be painted as if forbidden. A refused colour sends no notification.
    if (NoEditable(typeUse_) || c == kGris) return;
    caja_.SetBackColor(c);
    backColorAnterior_ = c;
    Cambio("BackColor");
}

forms::Color Dorquin::ForeColor() const {
    return caja_.ForeColor();
}
void Dorquin::SetForeColor(forms::Color c) {
    if (NoEditable(typeUse_) || c == kAzulOscuro) return;
    caja_.SetForeColor(c);
    Cambio("ForeColor");
}

forms::Alignment Dorquin::Alignment() const {
    return caja_.Alignment();
}
void Dorquin::SetAlignment(forms::Alignment a) {
    caja_.SetAlignment(a);
    Cambio("Alignment");
}

int16_t Dorquin::MaxLength() const {
    return static_cast<int16_t>(caja_.MaxLength());
}
void Dorquin::SetMaxLength(int16_t v) {
    const int largo = std::clamp<int>(v, 0, 300);
    // Lowering the limit trims and cuts the text: from 10 to 4, " abcdef " becomes "abcd", and
    // from 10 to 0 the box is emptied. The box is written directly, so textAnterior_ keeps its
    // value.
    if (largo < caja_.MaxLength()) {
        caja_.SetText(rt::Left(rt::Trim(caja_.Text()), largo));
        Cambio("Text");
    }
    caja_.SetMaxLength(largo);
    Cambio("MaxLength");
}

void Dorquin::SetNDecimals(int16_t v) {
    // Out-of-range counts are moved to the nearest limit without an error: 8 becomes 6 and -1
    // becomes 0.
    nDecimals_ = Acota(v, 0, 6);
    Cambio("NDecimals");
    if (EsNumerico(typeMask_)) RecalculaLargo();
}

void Dorquin::SetNIntegers(int16_t v) {
    nIntegers_ = Acota(v, 0, 14);
    Cambio("NIntegers");
    if (EsNumerico(typeMask_)) RecalculaLargo();
}

void Dorquin::SetNColumns(int16_t v) {
    // Depends on the list kind and mask in force now, so set both before NColumns. The resulting 0
    // also keeps AccionBoton from opening a list.
    const bool conColumnas = typeOfList_ != CK_List::TWithoutList &&
                             typeOfList_ != CK_List::TButton && typeMask_ != CK_TIPOS::TDate;
    nColumns_ = conColumnas ? Acota(v, 0, 20) : 0;
    Cambio("NColumns");
}

void Dorquin::SetFixedLength(int16_t v) {
    fixedLength_ = std::max<int16_t>(v, 0);
    Cambio("FixedLength");
}

void Dorquin::SetTypeMask(CK_TIPOS v) {
    // Stored first because the setters called below test it.
    typeMask_ = v;
    Cambio("TypeMask");
    SetText("");
    if (EsNumerico(v)) {
        SetAlignment(forms::Alignment::Right);
        SetNDecimals(0);
        SetNIntegers(0);
        SetFixedLength(0);
        // Has to come last: SetNDecimals and SetNIntegers each recompute the length for a numeric
        // mask. Hosts therefore set the digit counts after TypeMask, which wipes earlier ones.
        SetMaxLength(0);
    } else {
        SetAlignment(forms::Alignment::Left);
    }
}

void Dorquin::SetTypeUse(CK_TypeUse v) {
    typeUse_ = v;
    Cambio("TypeUse");
    switch (v) {
        case CK_TypeUse::TObligatory:
        case CK_TypeUse::TObligatoryAtEnd:
        case CK_TypeUse::TOptional:
            caja_.SetBackColor(backColorAnterior_);
            Cambio("BackColor");
            SetTextBoxEnabled(true);
            // The enabled state follows the usage only while the button is visible.
            if (buttonVisible_) SetButtonEnabled(true);
            break;
        case CK_TypeUse::TStriking:
            // Unlike TForbidden, this usage keeps both text and colour and only disables the
            // parts.
            SetTextBoxEnabled(false);
            if (buttonVisible_) SetButtonEnabled(false);
            break;
        case CK_TypeUse::TForbidden:
            // Forbidding a control twice would otherwise remember grey as its normal colour and
            // lose the real one.
            if (caja_.BackColor() != kGris) backColorAnterior_ = caja_.BackColor();
            caja_.SetBackColor(kGris);
            Cambio("BackColor");
            SetText("");
            SetTextBoxEnabled(false);
            if (buttonVisible_) SetButtonEnabled(false);
            break;
    }
}

void Dorquin::SetIsTextOk(bool v) {
    // Set to True by a host, this makes the next NewValidate accept without any check, until the
    // text is edited.
    isTextOk_ = v;
    Cambio("IsTextOk");
}

const std::string& Dorquin::Text() const {
    return caja_.Text();
}
void Dorquin::SetText(std::string v) {
    // Read before the box is overwritten. If "A1" stands there and was not refused, putting "B2"
    // makes "A1" the accepted text; if "A1" was refused, the accepted text becomes empty. An unset
    // textoRechazado_ equals no text, not even an empty one.
    textAnterior_ = caja_.Text() == textoRechazado_ ? std::string() : caja_.Text();
    caja_.SetText(std::move(v));
    Cambio("Text");
}

void Dorquin::SetUpperCase(bool v) {
    upperCase_ = v;
    Cambio("UpperCase");
}

const std::string& Dorquin::PasswordChar() const {
    return caja_.PasswordChar();
}
void Dorquin::SetPasswordChar(std::string v) {
    caja_.SetPasswordChar(std::move(v));
    Cambio("PasswordChar");
}

const forms::Font& Dorquin::Font() const {
    return caja_.Font();
}
void Dorquin::SetFont(const forms::Font& f) {
    caja_.SetFont(f);
    Cambio("Font");
}

void Dorquin::SetObjDescription(forms::Control* c) {
    objDescription_ = c;
    Cambio("ObjDescription");
}

void Dorquin::SetConnection(ado::ConnectionPtr c) {
    connection_ = std::move(c);
    Cambio("Connection");
}

void Dorquin::SetReValidate(bool v) {
    reValidate_ = v;
    Cambio("ReValidate");
}

void Dorquin::SetHelpText(std::string v) {
    helpText_ = std::move(v);
    caja_.SetToolTipText(helpText_);
    Cambio("HelpText");
}

void Dorquin::SetButtonVisible(bool v) {
    buttonVisible_ = v;
    Cambio("ButtonVisible");
    // Needs the new buttonVisible_, from which the widths are worked out.
    Acomoda();
}

bool Dorquin::ButtonEnabled() const {
    return boton_.Enabled();
}
void Dorquin::SetButtonEnabled(bool v) {
    boton_.SetEnabled(v);
    Cambio("ButtonEnabled");
}

bool Dorquin::TextBoxEnabled() const {
    return caja_.Enabled();
}
void Dorquin::SetTextBoxEnabled(bool v) {
    caja_.SetEnabled(v);
    SetEnabled(v);
    Cambio("TextBoxEnabled");
}

bool Dorquin::TextBoxLocked() const {
    return caja_.Locked();
}
void Dorquin::SetTextBoxLocked(bool v) {
    caja_.SetLocked(v);
    Cambio("TextBoxLocked");
}

// ---- Typed value -----------------------------------------------------------------------

rt::Variant Dorquin::Value() const {
    return mascara::Lee(AjustesMascara(), caja_.Text());
}

void Dorquin::SetValue(const rt::Variant& v) {
    // A forbidden control stays empty, so the value is dropped without notice.
    if (typeUse_ == CK_TypeUse::TForbidden) return;
    const mascara::Ajustes a = AjustesMascara();
    std::string text = mascara::Escribe(a, v);
    // Written to the box directly, not through SetText, so textAnterior_ still holds the last
    // accepted text and a value picked from a list is validated as a change.
    caja_.SetText(text);
    // This is the mask's own function, not the clamp at the top; the box is then written again
    // with the text as it stands after the call.
    mascara::Acota(a, v, text);
    caja_.SetText(text);
    Cambio("Text");
}

// ---- Validation ------------------------------------------------------------------------

void Dorquin::PoneTexto(const std::string& text) {
    // Skipping an equal text spares a write that could raise Change and clear isTextOk_ for
    // nothing.
    if (text != caja_.Text()) caja_.SetText(text);
}

// Checks run in order: usage, mask, list, numeric range, then the host's event; the first refusal
// ends them. Pass Cancel as False: a True that gets past the first checks skips the list and ends
// as a refusal.
void Dorquin::NewValidate(bool& Cancel) {
    forms::Hourglass reloj;
    // Reads Cancel by reference, so Cancel must be set before the call: on a refusal the text in
    // the box, already rewritten by the mask, is what gets remembered.
    const auto fin = [&] {
        reloj.Normal();
        if (Cancel) textoRechazado_ = caja_.Text();
        SeleccionaTexto();
    };
    if (isTextOk_ || NoEditable(typeUse_)) {
        Cancel = false;
        fin();
        return;
    }
    const std::string texto = caja_.Text();
    // An empty box passes for both usages, so TObligatoryAtEnd is not enforced at this point. A
    // text of blanks is not empty and goes on to the mask.
    if (texto.empty() &&
        (typeUse_ == CK_TypeUse::TObligatoryAtEnd || typeUse_ == CK_TypeUse::TOptional)) {
        Cancel = false;
        fin();
        MuestraDescripcion("", 0);
        return;
    }
    if (rt::Trim(texto).empty() && typeUse_ == CK_TypeUse::TObligatory) {
        Mod_Dorquin::Mensaje(res::kDebeIngresar, "ERROR", false, {});
        Cancel = true;
        fin();
        return;
    }
    const mascara::Ajustes a = AjustesMascara();
    if (!texto.empty()) {
        std::string revisado = texto;
        const auto rechazo = mascara::Chequea(a, revisado);
        // The rewritten text goes back even when it is refused. The steps below read the box,
        // since texto still holds what was typed.
        PoneTexto(revisado);
        if (rechazo) {
            Mod_Dorquin::Mensaje(rechazo->id, "ERROR", true, rechazo->args);
            Cancel = true;
            fin();
            return;
        }
    }
    // The lookup is skipped for a text equal to the last accepted one unless ReValidate is set. If
    // it throws, Cancel keeps its value and the steps below do not run.
    if (!Cancel && validateWithList_ && EsLista(typeOfList_) &&
        (caja_.Text() != textAnterior_ || reValidate_)) {
        if (BuscaEnLista(false) != kExito) Cancel = true;
    }
    if (Cancel) {
        fin();
        return;
    }
    if (EsNumerico(typeMask_) && mascara::ExcedeRango(a, caja_.Text())) {
        Mod_Dorquin::Mensaje(res::kFueraDeRango, "ERROR", false, {});
        Cancel = true;
        fin();
        return;
    }
    // Typing "B2" over an accepted "A1" and then "A1" again ends here: accepted without raising
    // ValidateText.
    if (caja_.Text() == textAnterior_ && !reValidate_) {
        Cancel = false;
        isTextOk_ = true;
        textoRechazado_.reset();
        fin();
        return;
    }
    // Cancel is False here, so the host refuses by setting it to True.
    OnValidateText(Cancel);
    isTextOk_ = !Cancel;
    if (Cancel) {
        // Forgetting the accepted text keeps a value the host refused from passing as unchanged
        // next time.
        textAnterior_.clear();
        fin();
    } else {
        reloj.Normal();
        textAnterior_ = caja_.Text();
        textoRechazado_.reset();
    }
}

// ---- Keys --------------------------------------------------------------------------------

void Dorquin::CajaKeyPress(int& keyAscii) {
    const int antes = keyAscii;
    mascara::FiltraTecla(AjustesMascara(), caja_.Text(), keyAscii);
    // A key the mask drops never reaches the host. Only a key that came in as non-zero beeps, so
    // one already cancelled stays silent.
    if (keyAscii == 0) {
        if (antes != 0) forms::Beep();
        return;
    }
    OnKeyPress(keyAscii);
    // Tested after the event, so a host handler can cancel or replace Enter before the focus
    // moves. Outside a form there is no next control and the key is just dropped.
    if (keyAscii == forms::key::Return) {
        if (forms::Form* form = GetForm()) {
            Mod_Dorquin::EnterComoTab(keyAscii, *form);
        } else {
            keyAscii = 0;
        }
    }
}

void Dorquin::CajaKeyDown(int& keyCode, int& shift) {
    // The bit test also accepts Shift together with other modifiers. The list runs before the
    // host's KeyDown, and the key is passed on unchanged.
    if (keyCode == forms::key::Down && (shift & forms::shift::Shift) != 0) AccionBoton();
    OnKeyDown(keyCode, shift);
}

// ---- Lists ---------------------------------------------------------------------------------

void Dorquin::MuestraDescripcion(const std::string& text, int16_t colDesc) {
    // A command button takes the text whatever colDesc is, while a label is left alone at -1. With
    // no ObjDescription both casts give null and nothing happens.
    if (auto* boton = dynamic_cast<forms::CommandButton*>(objDescription_)) {
        boton->SetCaption(text);
    } else if (auto* label = dynamic_cast<forms::Label*>(objDescription_)) {
        if (colDesc != -1) label->SetCaption(text);
    }
}

void Dorquin::DescripcionVacia(int16_t colDesc) {
    // The test here protects a command button too, which MuestraDescripcion would blank even at
    // -1.
    if (colDesc != -1) MuestraDescripcion("", colDesc);
}

void Dorquin::AccionBoton() {
    switch (typeOfList_) {
        case CK_List::TValuesOfDB:
        case CK_List::TValuesWithoutDB: {
            // Without columns BeforeList is not even raised. Like the other early exits, this
            // still returns the focus and drops the connection at the end.
            if (nColumns_ == 0) break;
            std::string cs, sql;
            int16_t colSel = -1, colDesc = -1;
            std::vector<HFColList> cols(static_cast<size_t>(nColumns_));
            OnBeforeList(cs, sql, colSel, colDesc, cols);
            const bool base = typeOfList_ == CK_List::TValuesOfDB;
            // connection_ is looked at after the event, so a BeforeList handler may set Connection
            // instead of filling in a connection string. colSel starts at -1, so a handler that
            // leaves it alone opens no list.
            if (base && ((cs.empty() && !connection_) || sql.empty())) break;
            if (colSel < 0) break;
            std::string codigo, desc;
            frmLista& lista = Selectores::Lista();
            const int16_t r =
                base ? lista.RunList(cs, sql, cols, colSel, colDesc, codigo, desc,
                                     frmLista::kListaBase, connection_, caja_.Text(), listArgs_)
                     : lista.RunList("", "", cols, colSel, colDesc, codigo, desc,
                                     frmLista::kListaItems, nullptr, caja_.Text());
            // Success only says that the window was shown. Empty texts mean that nothing was
            // chosen, and then the present value and description stay.
            if (r == kExito) {
                if (!codigo.empty()) SetValue(rt::Variant(codigo));
                if (!desc.empty() && colDesc >= 0) MuestraDescripcion(desc, colDesc);
            }
            Selectores::Lista().Unload();
            break;
        }
        case CK_List::TAlmanac: {
            // A typed date is validated first so that Value can read it; if it is refused, the
            // calendar stays closed. An empty box skips this and starts from a default date.
            if (!caja_.Text().empty()) {
                bool cancel = false;
                NewValidate(cancel);
                if (cancel) break;
            }
            const rt::Variant valor = Value();
            rt::Date fecha = valor.Type() == rt::VarType::Date ? valor.ToDate() : rt::Date();
            const int16_t r = Selectores::Calendario().PUB_RunCalender(fecha);
            Selectores::DescartaCalendario();
            // The calendar may change fecha by clamping it even when the user cancels, so the
            // result code decides, not the date.
            if (r == kExito) SetValue(rt::Variant(fecha));
            break;
        }
        case CK_List::TButton:
            OnClickButton();
            break;
        case CK_List::TWithoutList:
            break;
    }
    if (caja_.CanFocus()) caja_.SetFocus();
    // The connection serves one press only: the host has to set it again, for instance in
    // BeforeList, or give a connection string.
    SetConnection(nullptr);
}

// Adds the row to the shared list, not to this control. {"01", "Norte", 5} needs three columns and
// gives the item text "01" with sub-items 1 "Norte" and 2 "5"; Null becomes an empty text.
void Dorquin::AddItem(const std::vector<rt::Variant>& pCols) {
    if (pCols.empty()) rt::Raise(rt::err::kInvalidProcedureCall, "Dorquin.AddItem", "No values");
    forms::ListView& lista = Selectores::Lista().lstLista;
    while (lista.ColumnCount() < static_cast<int>(pCols.size())) lista.AddColumn("");
    const auto texto = [](const rt::Variant& v) {
        return v.IsNull() ? std::string() : v.ToString();
    };
    forms::ListItem& item = lista.AddItem(texto(pCols[0]));
    for (size_t i = 1; i < pCols.size(); ++i) item.SetSubItem(static_cast<int>(i), texto(pCols[i]));
}

void Dorquin::SetDescription() {
    // Quiet mode: a value that is not found clears the description instead of showing a message,
    // and errors are raised to the caller.
    if (EsLista(typeOfList_)) BuscaEnLista(true);
}

int16_t Dorquin::BuscaEnLista(bool quiet) {
    // At least one column, even when NColumns is 0, so a handler can fill the first one;
    // validation thus works without NColumns, unlike the button.
    std::vector<HFColList> cols(static_cast<size_t>(std::max<int16_t>(nColumns_, 1)));
    std::string cs, sql;
    int16_t colSel = -1, colDesc = -1;
    // Raised outside the try block, so an error from the host's own handler reaches the caller as
    // it is.
    OnBeforeList(cs, sql, colSel, colDesc, cols);
    try {
        if (typeOfList_ == CK_List::TValuesOfDB)
            return BuscaEnBase(quiet, cs, sql, colSel, colDesc);
        return BuscaEnItems(quiet, colSel, colDesc);
    } catch (const rt::Error& e) {
        Selectores::Descarta();
        // The database server out of reach or its connection lost is no refusal of the value:
        // the form shows it and lets the user leave the field, as for any check that cannot
        // run. A list statement the database refuses stays the control's own error.
        if (!quiet && e.Number() == ado::err::kFail &&
            (e.Source().find(ado::kProviderSource) != std::string::npos ||
             e.Description().find(ado::kProviderSource) != std::string::npos))
            throw;
        if (quiet) rt::Raise(res::kErrorControl, "dorquin", e.Description());
        Mod_Dorquin::Mensaje(res::kErrorControl, "ERROR", true, {e.Description()});
        return kFallo;
    }
}

namespace {

bool EsTipoFecha(long t) {
    return t == ado::adDate || t == ado::adDBDate || t == ado::adDBTime || t == ado::adDBTimeStamp;
}

// The criterion that finds `valor` in column `campo` of the list's record set, in the
// literals the record set's find reads: texts quoted with their apostrophes doubled,
// numbers with "." and dates between "#". Empty when the value cannot be in a column
// of that type.
std::string Criterio(const std::string& campo, const rt::Variant& valor, long tipo) {
    const std::string texto = valor.IsEmpty() || valor.IsNull() ? "" : valor.ToString();
    std::string literal;
    if (texto.empty()) {
        literal = Mod_Dorquin::ValorSql(texto, static_cast<int16_t>(tipo));
    } else if (ado::IsNumericType(tipo)) {
        // A text that is no number cannot match a numeric column; the empty criterion makes
        // BuscaEnBase treat it as not found.
        if (!valor.IsNumeric()) return {};
        // Regional separators must not get in: 12.5 for column Precio gives [Precio] = 12.5 even
        // where the box shows "12,5".
        literal = rt::FormatInvariant(valor.ToDecimal());
    } else if (EsTipoFecha(tipo)) {
        const auto fecha = valor.Type() == rt::VarType::Date ? std::optional(valor.ToDate())
                                                             : rt::Date::TryParse(texto);
        if (!fecha) return {};
        literal = "#" + fecha->ToDmy() + "#";
    } else {
        literal = Mod_Dorquin::ValorSql(texto, static_cast<int16_t>(tipo));
    }
    // The brackets let names with blanks through; a "]" inside the name would close them early.
    return "[" + rt::Replace(campo, "]", "") + "] = " + literal;
}

// Closes what a list lookup opened, however it ends.
struct CierreLista {
    ado::RecordsetPtr rs;
    ado::ConnectionPtr conn;  // only when the lookup opened it
    // The record set goes first because it works over the connection. Errors are swallowed, since
    // an exception leaving a destructor would end the program.
    ~CierreLista() {
        try {
            if (rs && rs->State() == ado::adStateOpen) rs->Close();
            if (conn && conn->State() == ado::adStateOpen) conn->Close();
        } catch (const rt::Error&) {
        }
    }
};

}  // namespace

int16_t Dorquin::BuscaEnBase(bool quiet, const std::string& cs, const std::string& sql,
                             int16_t colSel, int16_t colDesc) {
    if ((cs.empty() && !connection_) || sql.empty() || colSel < 0) {
        Selectores::Descarta();
        return kFallo;
    }
    int16_t result = kExito;
    {
        CierreLista cierre;
        // The host's connection wins over the connection string and is left open; one opened here
        // is handed to cierre before Open, so it is closed on each way out.
        ado::ConnectionPtr conn = connection_;
        if (!conn) {
            conn = ado::Connection::Create();
            conn->SetCursorLocation(ado::adUseClient);
            cierre.conn = conn;
            conn->Open(cs, "", "");
        }
        cierre.rs = ado::Recordset::Create();
        ado::Recordset& rs = *cierre.rs;
        Mod_Dorquin::AbreLista(rs, sql, conn, listArgs_);
        // Both ends at once mean that the query gave no rows.
        if (rs.Bof() && rs.Eof()) {
            if (!quiet) {
                Mod_Dorquin::Mensaje(res::kValorIncorrecto, "ERROR", false, {});
                return kFallo;
            }
            DescripcionVacia(colDesc);
            return kExito;
        }
        rs.MoveFirst();
        const ado::Field codigo = rs.Fields().Item(colSel);
        const std::string criterio = Criterio(codigo.Name(), Value(), codigo.Type());
        // Find searches from the current row, hence the MoveFirst above, and leaves the record set
        // at Eof when nothing matches.
        if (!criterio.empty()) rs.Find(criterio, 0, ado::adSearchForward);
        if (criterio.empty() || rs.Eof()) {
            if (quiet) {
                DescripcionVacia(colDesc);
            } else {
                Mod_Dorquin::Mensaje(res::kValorIncorrecto, "ERROR", false, {});
                result = kFallo;
            }
        } else if (colDesc != -1) {
            const rt::Variant desc = rs.Fields().Item(colDesc).Value();
            MuestraDescripcion(desc.IsNull() ? std::string() : desc.ToString(), colDesc);
        }
    }
    Selectores::Descarta();
    return result;
}

int16_t Dorquin::BuscaEnItems(bool quiet, int16_t colSel, int16_t colDesc) {
    forms::ListView& lista = Selectores::Lista().lstLista;
    if (lista.ItemCount() == 0) {
        if (!quiet) {
            Mod_Dorquin::Mensaje(res::kValorIncorrecto, "ERROR", false, {});
            return kFallo;
        }
        DescripcionVacia(colDesc);
        return kExito;
    }
    int16_t result = kExito;
    // For colSel 0 the first column is compared ignoring case; for any other value the later
    // columns are searched for an exact match.
    const forms::ListItem* item = Mod_Dorquin::FindItemLvw(lista, colSel != 0, Value().ToString());
    if (!item) {
        if (quiet) {
            DescripcionVacia(colDesc);
        } else {
            Mod_Dorquin::Mensaje(res::kValorIncorrecto, "ERROR", false, {});
            result = kFallo;
        }
    } else if (colDesc == 0) {
        MuestraDescripcion(item->Text(), colDesc);
    } else if (colDesc > 0) {
        MuestraDescripcion(item->SubItem(colDesc), colDesc);
    }
    Selectores::Lista().Unload();
    // The added rows go with the picker, so the host adds them anew for each lookup; BeforeList,
    // raised just before, is the place for it.
    Selectores::Descarta();
    return result;
}

}  // namespace dorquin
