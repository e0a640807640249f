/*
 * Edits the gross income tax data of the current declaration: the taxpayer's condition, the
 * multilateral convention flag, the inscription number and a list of jurisdictions with their
 * coefficients. Loading fills the fields from CIB first and the list from DIB second, because the
 * line loader reads the condition and convention already on screen. OK checks and normalises the
 * list, writes CIB, DIB and the importer's defaults in VIB in one transaction, then uploads the
 * segment and marks the CIB row valid if the upload succeeds. The flag gCdibven links loading,
 * inserting, deleting, checking and saving, so a change to where it is set or cleared affects each
 * of those steps.
 */
#include "declaration/FIngBrutos.h"

#include <memory>
#include <vector>

#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/TekalOfic.h"
#include "declaration/BCompartido.h"
#include "declaration/Deshabilitada.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "tables/RestTablas.h"

namespace {

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;
using Columnas = std::vector<dorquin::HFColList>;

// Returns a reference to the global, so each query uses whatever declaration is current when it
// runs; it must not change while the form is open.
const std::string& Iddt() {
    return Globales::gIddt;
}
std::string Titulo() {
    return Recursos::LoadResString(Recursos::kSistema);
}

std::string Coeficiente(const rt::Decimal& c) {
    return rt::Format(c, "#,##0.0000");
}

// Runs fn and raises its error again with the routine named in the source.
template <class F>
void RutinaIngBrutos(const char* nombre, F&& fn) {
    // The error is caught by reference and raised again with a bare throw, so the text added here,
    // such as "FIngBrutos.GrabarCib", reaches the handler that shows the message.
    try {
        fn();
    } catch (rt::Error& e) {
        e.Extend(std::string("FIngBrutos.") + nombre);
        throw;
    }
}

}  // namespace

// Sets the fixed look of the form and connects the handlers; the field formats and data wait for
// Form_Load. The validators lean on each other: the condition decides which fields are in use, the
// convention marks the number for checking again, and the number's check reads both.
FIngBrutos::FIngBrutos() : forms::Form("FIngBrutos") {
    SetCaption("Ingresos Brutos");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetMoveable(false);
    SetClientSize(6810, 5040);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    LaCondIB.SetCaption("Condición frente a los Ingresos Brutos");
    LaInsIB.SetCaption("Inscripción en el convenio multilateral");
    LANumIB.SetCaption("Número de inscripción");
    lblCod.SetCaption("Código de jurisdicción");
    lblCoe.SetCaption("Coeficiente de distribución");
    lstBody.AddColumn("Código de jurisdicción", 1590);
    lstBody.AddColumn("Coeficiente de distribución", 2000);
    // The adhesion flag and the plain code travel with each line, unseen.
    lstBody.AddColumn("", 0);
    lstBody.AddColumn("", 0);
    lstBody.SetFullRowSelect(true);
    // Several lines can be marked at once, which is why cmdSup_Click walks the whole list and not
    // just one selected item.
    lstBody.SetMultiSelect(true);
    CmdOk.SetCaption("&Aceptar");
    cmdCancelar.SetCaption("&Cancelar");
    cmdCancelar.SetCancel(true);
    cmdCancelar.SetCausesValidation(false);
    cmdDef.SetCaption("&Val. por Defecto");
    cmdIns.SetCaption("&Insertar");
    cmdSup.SetCaption("&Suprimir");

    OnLoad.Connect([this] { Form_Load(); });
    CmdOk.OnClick.Connect([this] { CmdOk_Click(); });
    cmdCancelar.OnClick.Connect([this] { cmdCancelar_Click(); });
    cmdDef.OnClick.Connect([this] { cmdDef_Click(); });
    cmdIns.OnClick.Connect([this] { cmdIns_Click(); });
    cmdSup.OnClick.Connect([this] { cmdSup_Click(); });
    lstBody.OnKeyDown.Connect([this](int& tecla, int&) {
        // Key 46 is Delete, so the key does the same as the button.
        if (tecla == 46) cmdSup_Click();
    });

    // Gives a field a fixed list that needs no query. The control is captured by reference, which
    // holds because it is a member of the form. Each row carries the description first and the
    // code second, matching cols[0] and cols[1]; the two must be reordered together.
    const auto listaSinBase = [](dorquin::Dorquin& c, const char* descripcion, bool exento) {
        c.OnBeforeList.Connect([&c, descripcion, exento](std::string&, std::string&, int16_t& sel,
                                                         int16_t& des, Columnas& cols) {
            sel = 1;
            des = 0;
            cols.resize(2);
            cols[1] = {"Código", 700, 0, descripcion};
            cols[0] = {"Descripción", 2500, 0, "Descripción"};
            c.AddItem({rt::Variant("INSCRIPTO"), rt::Variant(Globales::gCodSi)});
            c.AddItem({rt::Variant("NO INSCRIPTO"), rt::Variant(Globales::gCodNo)});
            if (exento) c.AddItem({rt::Variant("EXENTO"), rt::Variant("E")});
        });
    };
    listaSinBase(AcCcibexento, "Condición frente al Ingreso Bruto", true);
    listaSinBase(AcCcibinscon, "Inscripcion Convenio Multilateral", false);
    Campos::ConectaLista(
        AcCdibjuris, {[] {
                          std::string fecha;
                          const std::string d = Globales::DataBase().DBDate(fecha);
                          // Offers adhered jurisdictions in force on the day: the start date is
                          // included and the end date excluded, so one that ends today is no
                          // longer listed. The code is joined into the text of the query, hence
                          // the doubled quotes.
                          return "SELECT LJRDDESC, CJRD FROM JRD WHERE DJRDEFF <= " + d +
                                 " AND DJRDFIN > " + d + " AND CJRDINDADH = '" +
                                 rt::Replace(Globales::gCodSi, "'", "''") + "' ORDER BY LJRDDESC";
                      },
                      800, 3000});

    // Accepts the yes code, the no code or "E", and sets which other fields may be filled.
    // Anything else gives message 2020 and cancels.
    Campos::Conecta(AcCcibexento, [this](bool& cancel) {
        const std::string v = AcCcibexento.Text();
        if (v == Globales::gCodNo) {
            InhabilitaJurisdicciones();
        } else if (v == Globales::gCodSi) {
            HabilitaInscripto();
        } else if (v == "E") {
            // The order matters: InhabilitaJurisdicciones also forbids the convention and the
            // number, which an exempt taxpayer must still give, so both are made obligatory again
            // after it.
            InhabilitaJurisdicciones();
            AcCcibinscon.SetTypeUse(CK_TypeUse::TObligatory);
            AcCcibnumins.SetTypeUse(CK_TypeUse::TObligatory);
            AcCcibnumins.SetIsTextOk(false);
            AcCcibnumins.SetReValidate(true);
        } else {
            Catalogo::MsgError(2020);
            cancel = true;
        }
    });
    AcCcibinscon.OnValidateText.Connect([this](bool& cancel) {
        // What counts as a correct number depends on the convention, so a number accepted earlier
        // has to be checked again.
        AcCcibnumins.SetIsTextOk(false);
        const std::string v = AcCcibinscon.Text();
        if (v != Globales::gCodSi && v != Globales::gCodNo) {
            Catalogo::MsgError(2020);
            cancel = true;
        }
    });
    AcCcibinscon.OnValidate.Connect([this](bool&) {
        if (AcCcibinscon.Text() == Globales::gCodSi) {
            AcCcibnumins.SetText("");
            AcCcibnumins.SetTypeUse(CK_TypeUse::TObligatory);
        }
        // Compared with the value CargarCib read from the database. Lines entered under one
        // convention setting do not hold under the other, so a different value empties the list.
        if (AcCcibinscon.Text() != gCcibinscon) {
            bool propio = false;
            AcCcibinscon.NewValidate(propio);
            if (lstBody.ItemCount() > 0) lstBody.Clear();
        }
    });
    Campos::Conecta(AcCcibnumins, [this](bool& cancel) {
        const std::string texto = AcCcibnumins.Text();
        // In this mode the field holds a jurisdiction code instead of an inscription number, so it
        // is looked up in JRD and neither the format nor the check digit applies.
        if (SoloJurisdiccion()) {
            std::string fecha;
            ado::RecordsetPtr rs;
            if (!Globales::DataBase().ValidaRef("JRD", "CJRD", texto, fecha, "DJRDEFF", "DJRDFIN",
                                                rs)) {
                Catalogo::MsgError(2020);
                cancel = true;
            }
            return;
        }
        const std::string cond = AcCcibexento.Text();
        const std::string conv = AcCcibinscon.Text();
        // A taxpayer not registered, or one outside the convention, has no convention number to
        // verify, so the text is taken as typed.
        if (cond == Globales::gCodNo ||
            (conv == Globales::gCodNo && (cond == Globales::gCodSi || cond == "E")))
            return;
        const std::string numero = FormateaNumIns(texto);
        if (!ValidaFormatoNumIns(numero)) {
            Catalogo::MsgError(9090);
            cancel = true;
            return;
        }
        // Relies on the format check just above: position 11 is known to exist and to be a digit.
        // The formatted number then replaces what was typed, dashes included.
        if (DigitoNumIns(numero) != numero[11] - '0') {
            Catalogo::MsgError(9092);
            cancel = true;
            return;
        }
        AcCcibnumins.SetText(numero);
    });
    Campos::Conecta(AcCdibjuris, [this](bool& cancel) {
        std::string fecha;
        ado::RecordsetPtr rs;
        if (!Globales::DataBase().ValidaRef("JRD", "CJRD", AcCdibjuris.Text(), fecha, "DJRDEFF",
                                            "DJRDFIN", rs)) {
            Catalogo::MsgError(2020);
            cancel = true;
        }
    });
    Campos::Conecta(AcQdibcoefic, [this](bool& cancel) {
        const rt::Decimal c = AcQdibcoefic.Value().ToDecimal();
        // A coefficient is a share of the whole, from 0 to 1 with both ends allowed.
        if (c < rt::Decimal() || c > rt::Decimal(1)) {
            Catalogo::MsgError(9091);
            cancel = true;
            return;
        }
        // A share of 1 leaves nothing for another jurisdiction, which contradicts being in the
        // convention, unless the loaded data carried the gCdibven mark. The pair is emptied and
        // cancel is left false, so the user is not held in the field.
        if (gCdibven.empty() && c == rt::Decimal(1) && AcCcibexento.Text() == Globales::gCodSi &&
            AcCcibinscon.Text() == Globales::gCodSi) {
            Catalogo::MsgError(9096);
            AcCdibjuris.SetText("");
            AcQdibcoefic.SetText("");
            if (AcCdibjuris.CanReachFocus()) AcCdibjuris.SetFocus();
            cancel = false;
        }
    });
}

FIngBrutos::~FIngBrutos() = default;

// A new form is built for each opening and destroyed on return. OK and Cancel just hide it, which
// ends the modal Show, so the unload is done here.
void FIngBrutos::Muestra(forms::Form& owner) {
    auto form = std::make_unique<FIngBrutos>();
    form->Show(forms::ShowMode::Modal, &owner);
    if (form->IsLoaded()) form->Unload();
}

// Tells whether the parameter table switches the number field to a jurisdiction code. It runs a
// query at each call, and loading, validation and saving all ask it, so they must get the same
// answer for a stored number to survive a round trip.
bool FIngBrutos::SoloJurisdiccion() {
    ado::RecordsetPtr rs;
    return Globales::DataBase().GetRs(
        "SELECT cptrnat FROM PTR WHERE ctpt = 'IBSOLOJUR' AND CPTRNAT = 'S'", rs);
}

// Sets type, length and use of the fields before any data arrives. With SoloJurisdiccion the
// number field takes 3 characters and gets another label and width; otherwise it takes 12, the
// length of a number with its two dashes.
void FIngBrutos::SetFormatos() {
    for (dorquin::Dorquin* c :
         {&AcCcibexento, &AcCcibinscon, &AcCcibnumins, &AcCdibjuris, &AcQdibcoefic}) {
        c->SetIsTextOk(false);
        c->SetReValidate(true);
    }
    for (dorquin::Dorquin* c : {&AcCcibexento, &AcCcibinscon}) {
        c->SetTypeOfList(CK_List::TValuesWithoutDB);
        c->SetTypeMask(CK_TIPOS::TText);
        c->SetMaxLength(1);
        c->SetNColumns(2);
        c->SetTypeUse(CK_TypeUse::TObligatory);
        c->SetUpperCase(true);
    }
    AcCcibnumins.SetTypeOfList(CK_List::TWithoutList);
    AcCcibnumins.SetTypeMask(CK_TIPOS::TText);
    AcCcibnumins.SetTypeUse(CK_TypeUse::TObligatory);
    if (SoloJurisdiccion()) {
        AcCcibnumins.SetMaxLength(3);
        LANumIB.SetCaption("Jurisdicción Sede");
        AcCcibnumins.SetWidth(735);
    } else {
        AcCcibnumins.SetMaxLength(12);
    }
    AcCdibjuris.SetTypeOfList(CK_List::TValuesOfDB);
    AcCdibjuris.SetTypeMask(CK_TIPOS::TText);
    AcCdibjuris.SetMaxLength(3);
    AcCdibjuris.SetNColumns(2);
    AcCdibjuris.SetTypeUse(CK_TypeUse::TOptional);
    AcCdibjuris.SetValidateWithList(true);
    AcQdibcoefic.SetTypeOfList(CK_List::TWithoutList);
    AcQdibcoefic.SetTypeMask(CK_TIPOS::TDecimal);
    AcQdibcoefic.SetNIntegers(6);
    AcQdibcoefic.SetNDecimals(4);
    AcQdibcoefic.SetTypeUse(CK_TypeUse::TOptional);
    AcQdibcoefic.SetNFormat(true);
    AcQdibcoefic.SetAlignment(forms::Alignment::Right);
    cmdSup.SetEnabled(false);
}

void FIngBrutos::Form_Load() {
    try {
        SetFormatos();
        // Without a CIB row there is no header for the lines to belong to, so DIB is not read.
        if (CargarCib()) CargarDib();
        // A header never accepted by the server makes the declaration's items invalid as soon as
        // the form opens, before the user changes anything.
        if (CibInvalido()) {
            BCompartido::InvalidaItems(Iddt());
            Globales::gPacOri = "N";
        }
        cmdSup.SetEnabled(lstBody.ItemCount() > 0);
        // CargarCib treats every condition but the no code as registered, which opens the
        // jurisdiction fields. For an exempt taxpayer they are closed again here, after cmdSup was
        // set from the line count, so that this setting wins.
        if (AcCcibexento.Text() == "E") {
            AcCdibjuris.SetTypeUse(CK_TypeUse::TForbidden);
            AcQdibcoefic.SetTypeUse(CK_TypeUse::TForbidden);
            for (forms::CommandButton* b : {&cmdIns, &cmdDef, &cmdSup}) b->SetEnabled(false);
            lstBody.Clear();
        }
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e, Globales::kTitulo);
    }
}

// Reopens what InhabilitaJurisdicciones closed. The number is marked unchecked because it may have
// been skipped while the field was forbidden; deleting is offered if there are lines.
void FIngBrutos::HabilitaInscripto() {
    AcCcibinscon.SetTypeUse(CK_TypeUse::TObligatory);
    AcCcibnumins.SetTypeUse(CK_TypeUse::TObligatory);
    AcCcibnumins.SetIsTextOk(false);
    AcCcibnumins.SetReValidate(true);
    AcCdibjuris.SetTypeUse(CK_TypeUse::TOptional);
    AcQdibcoefic.SetTypeUse(CK_TypeUse::TOptional);
    cmdIns.SetEnabled(true);
    cmdDef.SetEnabled(true);
    cmdSup.SetEnabled(lstBody.ItemCount() > 0);
}

// Closes the convention and number as well as the jurisdictions, and drops the lines. Callers that
// still need the first two must set them again afterwards.
void FIngBrutos::InhabilitaJurisdicciones() {
    for (dorquin::Dorquin* c : {&AcCcibinscon, &AcCcibnumins, &AcCdibjuris, &AcQdibcoefic})
        c->SetTypeUse(CK_TypeUse::TForbidden);
    for (forms::CommandButton* b : {&cmdIns, &cmdDef, &cmdSup}) b->SetEnabled(false);
    lstBody.Clear();
}

// Puts the dashes in place whether or not they were typed: "9011234563" and "901-123456-3" both
// give "901-123456-3". Text under 10 or over 50 characters comes back unchanged, and
// ValidaFormatoNumIns then decides.
std::string FIngBrutos::FormateaNumIns(const std::string& numero) {
    const long largo = rt::Len(numero);
    if (largo < 10 || largo > 50) return numero;
    const std::string s = rt::Replace(numero, "-", "");
    return rt::Mid(s, 1, 3) + "-" + rt::Mid(s, 4, 6) + "-" + rt::Mid(s, 10);
}

// Accepts exactly three digits, a dash, six digits, a dash and one digit. DigitoNumIns indexes
// into the text without checks of its own, so this must pass first.
bool FIngBrutos::ValidaFormatoNumIns(const std::string& n) {
    if (n.size() != 12) return false;
    for (size_t i = 0; i < 12; ++i) {
        const bool guion = i == 3 || i == 10;
        if (guion ? n[i] != '-' : (n[i] < '0' || n[i] > '9')) return false;
    }
    return true;
}

// Weighs the six middle digits and reduces the sum modulo 11. For "901-123456-3": 1 + 6 + 27 + 28
// + 5 + 18 = 85, 85 % 11 = 8, 11 - 8 = 3, which matches the last digit. The final % 10 keeps the
// result to one digit: remainder 1 gives 0 and remainder 0 gives 1.
int FIngBrutos::DigitoNumIns(const std::string& n) {
    static const int kPesos[] = {1, 3, 9, 7, 1, 3};
    int suma = 0;
    for (int i = 0; i < 6; ++i) suma += (n[4 + i] - '0') * kPesos[i];
    return (11 - suma % 11) % 10;
}

// A code not found in JRD is reported as adhered, so its line keeps its coefficient in
// ValidaCoeficientes.
bool FIngBrutos::JurisdiccionNoAdherida(const std::string& codigo) {
    std::string fecha;
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().ValidaRef("JRD", "CJRD", codigo, fecha, "DJRDEFF", "DJRDFIN", rs))
        return false;
    return UtilFnc::NzStr((*rs)["CJRDINDADH"]) == Globales::gCodNo;
}

// Compares the hidden plain code, since the visible column may carry the "(no adh.)" suffix. Rows
// count from 1, so 0 means not found.
int FIngBrutos::BuscaJurisdiccion(const std::string& codigo) const {
    for (int i = 1; i <= lstBody.ItemCount(); ++i)
        if (lstBody.Item(i).SubItem(3) == codigo) return i;
    return 0;
}

// The one place that builds a line, for typed, loaded and default rows alike. A non-adhered "905"
// shows as "905 (no adh.)", keeps the no code in column 2 and "905" in column 3; the checks and
// the saving read those two columns, not the visible text.
void FIngBrutos::AgregaLinea(const std::string& codigo, const rt::Decimal& coeficiente) {
    const bool noAdherida = JurisdiccionNoAdherida(codigo);
    forms::ListItem& fila = lstBody.AddItem(noAdherida ? codigo + " (no adh.)" : codigo);
    fila.SetSubItem(1, Coeficiente(coeficiente));
    fila.SetSubItem(2, noAdherida ? Globales::gCodNo : Globales::gCodSi);
    fila.SetSubItem(3, codigo);
}

void FIngBrutos::Bloquea(bool todos) {
    for (forms::CommandButton* b : {&cmdSup, &cmdDef, &cmdIns}) b->SetEnabled(false);
    for (dorquin::Dorquin* c : {&AcCcibexento, &AcCcibinscon, &AcCcibnumins})
        c->SetTypeUse(CK_TypeUse::TStriking);
    if (todos)
        for (dorquin::Dorquin* c : {&AcCdibjuris, &AcQdibcoefic})
            c->SetTypeUse(CK_TypeUse::TStriking);
}

void FIngBrutos::cmdIns_Click() {
    try {
        forms::Hourglass reloj;
        if (!UtilFnc::ValidaControles({&AcCdibjuris, &AcQdibcoefic, &AcCcibexento})) return;
        const std::string codigo = AcCdibjuris.Text();
        // Both fields are optional in their format, so the form can be accepted with them empty;
        // inserting a line needs both.
        if (codigo.empty() || AcQdibcoefic.Text().empty()) {
            reloj.Normal();
            Catalogo::MsgError(2002);
            return;
        }
        // Outside the convention there can be one jurisdiction, so a second line is refused.
        if (lstBody.ItemCount() > 0 &&
            (AcCcibinscon.Text() == Globales::gCodNo || AcCcibexento.Text() == Globales::gCodNo)) {
            reloj.Normal();
            Catalogo::MsgError(9096);
            return;
        }
        if (BuscaJurisdiccion(codigo) > 0) {
            reloj.Normal();
            Catalogo::MsgError(9097);
            return;
        }
        const rt::Decimal c = AcQdibcoefic.Value().ToDecimal();
        // A coefficient of 1 closes the entry before its line is added. If gCdibven is set and
        // neither of the first two cases applies, the line is refused: with the yes mark, 0.4 is
        // rejected while 1 is accepted. With no mark, as for an ordinary convention line of 0.4,
        // no case applies and the line is simply added.
        if (AcCcibinscon.Text() == Globales::gCodNo && c == rt::Decimal(1)) {
            Bloquea(true);
        } else if (gCdibven == Globales::gCodSi && c == rt::Decimal(1)) {
            Bloquea(false);
        } else if (gCdibven == Globales::gCodSi || gCdibven == Globales::gCodNo) {
            reloj.Normal();
            Catalogo::MsgError(9097);
            return;
        }
        AgregaLinea(codigo, c);
        // Must follow Bloquea, which has just disabled this button: removing the line is the way
        // to undo the blocking.
        cmdSup.SetEnabled(true);
        AcCdibjuris.SetText("");
        AcQdibcoefic.SetText("");
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e, Globales::kTitulo);
    }
}

void FIngBrutos::cmdSup_Click() {
    if (lstBody.SelectedCount() == 0) {
        Catalogo::MsgAdvertencia(9098);
        return;
    }
    // Goes from the last row to the first because removing one shifts those after it; going
    // forward would skip the row that follows a removed one.
    for (int i = lstBody.ItemCount(); i >= 1; --i)
        if (lstBody.Item(i).Selected()) lstBody.RemoveItem(i);
    if (lstBody.ItemCount() == 0) {
        AcCdibjuris.SetTypeUse(CK_TypeUse::TOptional);
        AcQdibcoefic.SetTypeUse(CK_TypeUse::TOptional);
    }
    // The mark describes a list made of a single full share. Once lines are removed down to one or
    // none it no longer holds, and keeping it would make cmdIns_Click refuse ordinary
    // coefficients.
    if (lstBody.ItemCount() <= 1) gCdibven.clear();
    cmdDef.SetEnabled(true);
    cmdIns.SetEnabled(true);
    cmdSup.SetEnabled(lstBody.ItemCount() > 0);
    if (AcCdibjuris.CanReachFocus()) AcCdibjuris.SetFocus();
}

// Replaces the lines with those last saved for this importer in VIB. If there are none, the
// message comes before the list is cleared, so the current lines stay.
void FIngBrutos::cmdDef_Click() {
    if (AcCcibexento.Text() != Globales::gCodSi) return;
    try {
        forms::Hourglass reloj;
        ado::RecordsetPtr rs;
        if (!Globales::DataBase().GetRs("SELECT * FROM VIB WHERE CVIBIPR = ? ORDER BY rowid",
                                        {gCvibipr}, rs)) {
            reloj.Normal();
            Catalogo::MsgError(9101);
            return;
        }
        if (lstBody.ItemCount() > 0 && gCdibven == Globales::gCodSi) gCdibven.clear();
        lstBody.Clear();
        for (; !rs->Eof(); rs->MoveNext())
            AgregaLinea(UtilFnc::NzStr((*rs)["CVIBJURIS"]), UtilFnc::NzDec((*rs)["QVIBCOEFIC"]));
        // Defaults saved under the convention can hold several jurisdictions; outside it they are
        // all dropped, not cut down to one.
        if (lstBody.ItemCount() > 1 && AcCcibinscon.Text() == Globales::gCodNo) {
            reloj.Normal();
            Catalogo::MsgError(9096);
            lstBody.Clear();
        }
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e, Globales::kTitulo);
    }
}

// Checks the list and also rewrites it: the share of non-adhered jurisdictions is spread over the
// adhered ones, and the result must add up to 1. The new figures stay in the list even when it
// returns false; a second pass finds the non-adhered lines at 0 and leaves the rest as they are.
bool FIngBrutos::ValidaCoeficientes() {
    const std::string cond = AcCcibexento.Text();
    const int n = lstBody.ItemCount();
    if (n == 0) {
        if (cond == Globales::gCodNo) return true;
        if (cond == Globales::gCodSi) {
            Catalogo::MsgError(9100);
            return false;
        }
    }
    if (n == 1) {
        // One jurisdiction contradicts being in the convention unless the loaded data was marked
        // in gCdibven.
        if (AcCcibinscon.Text() == Globales::gCodSi && gCdibven.empty()) {
            Catalogo::MsgError(9096);
            return false;
        }
        forms::ListItem& fila = lstBody.Item(1);
        if (Catalogo::ValorDecimal(fila.SubItem(1)) != rt::Decimal(1)) {
            fila.SetSubItem(1, "1");
            forms::MsgBox(
                "El coeficiente se cambió a 1, ya que el Contribuyente está inscripto "
                "en una sola jurisdicción.",
                forms::mb::Critical, Titulo());
        }
    }
    // sn adds up the non-adhered lines and sa the adhered ones. Both totals must be complete
    // before the next loop starts to overwrite the coefficients they come from.
    rt::Decimal sn, sa;
    for (int i = 1; i <= n; ++i) {
        const forms::ListItem& fila = lstBody.Item(i);
        const rt::Decimal c = Catalogo::ValorDecimal(fila.SubItem(1));
        (fila.SubItem(2) == Globales::gCodNo ? sn : sa) += c;
    }
    for (int i = 1; i <= n; ++i) {
        forms::ListItem& fila = lstBody.Item(i);
        if (fila.SubItem(2) == Globales::gCodNo) {
            // Each adhered line grows in proportion to its own share. With 0.3 and 0.5 adhered and
            // 0.2 not, sa is 0.8 and sn 0.2: 0.3 becomes 0.3 + 0.3 * 0.2 / 0.8 = 0.375, 0.5
            // becomes 0.625 and the third 0. The test on sa avoids a division by zero.
            fila.SetSubItem(1, "0");
        } else if (sa > rt::Decimal()) {
            const rt::Decimal c = Catalogo::ValorDecimal(fila.SubItem(1));
            fila.SetSubItem(1, Coeficiente(UtilFnc::Redondea(c + c * sn / sa, 4)));
        }
    }
    rt::Decimal total;
    for (int i = 1; i <= n; ++i) total += Catalogo::ValorDecimal(lstBody.Item(i).SubItem(1));
    // The sum is taken from the rounded texts in the list, the same values that are saved, and
    // there is no tolerance: three lines of 0.3333 make 0.9999 and are refused.
    total = UtilFnc::Redondea(total, 4);
    if (total > rt::Decimal(1)) {
        forms::MsgBox("La suma de los coeficientes es superior a 1", forms::mb::Information,
                      Titulo());
        return false;
    }
    if (total < rt::Decimal(1)) {
        forms::MsgBox("La suma de los coeficientes debe ser igual a 1", forms::mb::Information,
                      Titulo());
        return false;
    }
    return true;
}

// Runs after ValidaCoeficientes, which sets non-adhered lines to 0 on purpose; for that reason the
// check looks just at adhered ones. It stops at the first one found.
bool FIngBrutos::ValidaCoeficientesCero() {
    for (int i = 1; i <= lstBody.ItemCount(); ++i) {
        const forms::ListItem& fila = lstBody.Item(i);
        if (fila.SubItem(2) == Globales::gCodSi &&
            Catalogo::ValorDecimal(fila.SubItem(1)) == rt::Decimal()) {
            forms::MsgBox(
                "La jurisdicción " + fila.SubItem(3) + " no puede tener coeficiente en cero.",
                forms::mb::Critical, Titulo());
            return false;
        }
    }
    return true;
}

void FIngBrutos::CmdOk_Click() {
    try {
        forms::Hourglass reloj;
        // Comes before the checks, so the items need validating again even if this OK is then
        // refused; the menu entry for it is enabled along with that.
        BCompartido::InvalidaItems(Iddt());
        if (forms::Menu* m = FMain::Principal().FindMenu("MnuValItem")) m->SetEnabled(true);
        const std::string cond = AcCcibexento.Text();
        if (cond != Globales::gCodNo &&
            (AcCcibinscon.Text().empty() || AcCcibnumins.Text().empty())) {
            reloj.Normal();
            forms::MsgBox(Recursos::LoadResString(1076), forms::mb::Critical, Titulo());
            dorquin::Dorquin& campo = AcCcibinscon.Text().empty() ? AcCcibinscon : AcCcibnumins;
            if (campo.CanReachFocus()) campo.SetFocus();
            return;
        }
        // An exempt taxpayer has no jurisdictions to add up, so after the two obligatory fields
        // nothing else is checked.
        if (cond != "E") {
            if (!UtilFnc::ValidaForm(*this)) return;
            reloj.Normal();
            if (!ValidaCoeficientes() || !ValidaCoeficientesCero()) return;
        }
        // The form takes no input while it writes and the server answers.
        Deshabilitada deshabilitada(*this);
        // The three tables together, committed before the upload.
        {
            // Confirma is reached when all three routines return; an error in one is raised again
            // by RutinaIngBrutos and leaves the block before it.
            CDataBase::Transaccion tx(Globales::DataBase());
            GrabarCib();
            GrabarDib();
            GrabarVib();
            tx.Confirma();
        }
        Globales::gPacOri = "N";
        std::string err;
        const std::string idRed = FMain::Principal().TekalSp().IdRed();
        const bool enviado =
            later::TekalOfic::EnviarSegmento(Iddt(), "0000", 2, idRed, err, false, false);
        // GrabarCib stored the row as invalid, and it turns valid here once the segment was sent.
        // After a failed upload it therefore stays invalid, the form remains open, and the next
        // opening finds it through CibInvalido.
        if (enviado) {
            Globales::DataBase().ExecuteSQL("UPDATE CIB SET CCIBSTUIB = ? WHERE IDDT = ?",
                                            {Globales::gCodValido, Iddt()});
            if (AcCcibexento.Text() != gCcibexento) RestTablas::InvalidaEstados("I");
        }
        FinOk();
        if (enviado) Hide();
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e, Globales::kTitulo);
    }
}

// Undoes the blocking and forgets the gCdibven mark, on Cancel as well as after an OK that saved.
void FIngBrutos::FinOk() {
    gCdibven.clear();
    for (forms::CommandButton* b : {&cmdSup, &cmdDef, &cmdIns}) b->SetEnabled(true);
    for (dorquin::Dorquin* c : {&AcCcibexento, &AcCcibinscon, &AcCcibnumins})
        c->SetTypeUse(CK_TypeUse::TObligatory);
}

void FIngBrutos::cmdCancelar_Click() {
    FinOk();
    Hide();
}

// Fills the header fields and returns whether a CIB row exists. The importer number is read in
// either case, since cmdDef_Click and GrabarVib use it as the key of the defaults.
bool FIngBrutos::CargarCib() {
    bool hay = false;
    RutinaIngBrutos("CargarCib", [&] {
        lstBody.Clear();
        ado::RecordsetPtr rs;
        if (Globales::DataBase().GetRs("SELECT * FROM CIB WHERE IDDT = ? ORDER BY rowid", {Iddt()},
                                       rs)) {
            const std::string cond = UtilFnc::NzStr((*rs)["CCIBEXENTO"]);
            AcCcibexento.SetText(cond);
            // Marked as checked after the text is set, so stored values are taken as good without
            // asking the user to confirm them.
            AcCcibexento.SetIsTextOk(true);
            if (cond == Globales::gCodNo)
                InhabilitaJurisdicciones();
            else
                HabilitaInscripto();
            // The loaded values are kept to compare with later: the convention to decide whether
            // the lines still hold, the condition to decide whether OK must invalidate the states
            // in RestTablas.
            gCcibexento = cond;
            gCcibinscon = UtilFnc::NzStr((*rs)["CCIBINSCON"]);
            AcCcibinscon.SetText(gCcibinscon);
            AcCcibinscon.SetIsTextOk(true);
            std::string numero = UtilFnc::NzStr((*rs)["CCIBNUMINS"]);
            // GrabarCib stores the 3 character code followed by a text from PTR; here that text is
            // cut off again.
            if (SoloJurisdiccion() && !numero.empty()) numero = rt::Left(numero, 3);
            AcCcibnumins.SetText(numero);
            AcCcibnumins.SetIsTextOk(true);
            AcCcibnumins.SetReValidate(true);
            hay = true;
        }
        ado::RecordsetPtr ddt;
        if (Globales::DataBase().GetRs("SELECT NDDTIMMIOE FROM DDT WHERE IDDTEXT = ?", {Iddt()},
                                       ddt))
            gCvibipr = UtilFnc::NzStr((*ddt)["NDDTIMMIOE"]);
    });
    return hay;
}

void FIngBrutos::CargarDib() {
    RutinaIngBrutos("CargarDib", [&] {
        lstBody.Clear();
        ado::RecordsetPtr rs;
        Globales::DataBase().GetRs("SELECT * FROM DIB WHERE IDDT = ? ORDER BY rowid", {Iddt()}, rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            const rt::Decimal c = UtilFnc::NzDec((*rs)["QDIBCOEFIC"]);
            AgregaLinea(UtilFnc::NzStr((*rs)["CDIBJURIS"]), c);
            // The mark matters just for a full share held by a registered taxpayer in the
            // convention; for other lines gCdibven is left as it was.
            if (c == rt::Decimal(1) && AcCcibexento.Text() == Globales::gCodSi &&
                AcCcibinscon.Text() == Globales::gCodSi)
                gCdibven = UtilFnc::NzStr((*rs)["CDIBVEN"]);
        }
    });
}

// A null status counts as invalid, as does the explicit code. With no CIB row at all the answer is
// false, so a declaration without this data does not invalidate its items.
bool FIngBrutos::CibInvalido() {
    ado::RecordsetPtr rs;
    return Globales::DataBase().GetRs(
        "SELECT * FROM CIB WHERE IDDT = ? AND (CCIBSTUIB = ? OR CCIBSTUIB IS NULL)",
        {Iddt(), Globales::gCodInvalido}, rs);
}

// Replaces the row whole, so no old one needs to exist. The status is written as invalid until the
// server has accepted the segment.
void FIngBrutos::GrabarCib() {
    RutinaIngBrutos("GrabarCib", [&] {
        Globales::DataBase().ExecuteSQL("DELETE FROM CIB WHERE IDDT = ?", {Iddt()});
        std::string numero = AcCcibnumins.Text();
        if (SoloJurisdiccion() && !numero.empty()) {
            ado::RecordsetPtr ptr;
            Globales::DataBase().GetRs(
                "SELECT cptrnat, lptrnat FROM PTR WHERE ctpt = 'IBSOLOJUR' AND CPTRNAT = 'S' "
                "ORDER BY aptr",
                ptr);

            // SoloJurisdiccion has just found a row with this same filter, so there is one to
            // read; when there are several, the first by aptr gives the text to append.
            numero = rt::Left(numero, 3) + UtilFnc::NzStr((*ptr)["lptrnat"]);
        }
        Globales::DataBase().ExecuteSQL(
            "INSERT INTO CIB (IDDT, CCIBEXENTO, CCIBINSCON, CCIBNUMINS, CCIBSTUIB) "
            "VALUES (?, ?, ?, ?, ?)",
            {Iddt(), AcCcibexento.Text(), AcCcibinscon.Text(), numero, Globales::gCodInvalido});
    });
}

void FIngBrutos::GrabarDib() {
    RutinaIngBrutos("GrabarDib", [&] {
        Globales::DataBase().ExecuteSQL("DELETE FROM DIB WHERE IDDT = ?", {Iddt()});
        // Any mark but the yes code is stored as null. The same value goes on each line, and
        // CargarDib reads it back at the next opening.
        const rt::Variant marca =
            gCdibven == Globales::gCodSi ? rt::Variant(gCdibven) : rt::Variant(rt::Null);
        for (int i = 1; i <= lstBody.ItemCount(); ++i) {
            const forms::ListItem& fila = lstBody.Item(i);
            Globales::DataBase().ExecuteSQL(
                "INSERT INTO DIB (IDDT, CDIBJURIS, QDIBCOEFIC, CDIBVEN) VALUES (?, ?, ?, ?)",
                {Iddt(), fila.SubItem(3), Catalogo::ValorDecimal(fila.SubItem(1)), marca});
        }
    });
}

// Keeps the lines as the importer's defaults for later declarations, keyed by importer and not by
// declaration. An empty list, as with an exempt taxpayer, leaves the importer with no defaults.
void FIngBrutos::GrabarVib() {
    RutinaIngBrutos("GrabarVib", [&] {
        // The importer's lock, held to the commit: another workstation saving the same
        // importer's lines at that moment waits, then replaces these whole. It is a row of
        // its own, so that an importer's first save has one to lock too.
        Globales::DataBase().BloqueaNombre("VIB " + gCvibipr);
        Globales::DataBase().ExecuteSQL("DELETE FROM VIB WHERE CVIBIPR = ?", {gCvibipr});
        const rt::Variant marca =
            gCdibven == Globales::gCodSi ? rt::Variant(gCdibven) : rt::Variant(rt::Null);
        for (int i = 1; i <= lstBody.ItemCount(); ++i) {
            const forms::ListItem& fila = lstBody.Item(i);
            Globales::DataBase().ExecuteSQL(
                "INSERT INTO VIB (CVIBIPR, CVIBJURIS, QVIBCOEFIC, CVIBVEN) VALUES (?, ?, ?, ?)",
                {gCvibipr, fila.SubItem(3), Catalogo::ValorDecimal(fila.SubItem(1)), marca});
        }
    });
}
