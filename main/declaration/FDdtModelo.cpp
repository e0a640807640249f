// Model declarations: the row copier, saving a declaration as a model, generating a
// declaration from a model, deleting a model, the model list and the name prompt.
#include "declaration/FDdtModelo.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/RegistryNro.h"
#include "core/UtilFnc.h"
#include "db/database.h"
#include "declaration/SeleccionTextos.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/text.h"

namespace declaration {

namespace {

// Set by Init while a command runs and null otherwise. InitModelos finds the form through it, so
// there is room for one command at a time.
FDdtModelo* gActual = nullptr;

// Columns that carry the declaration's key and receive the new one.
constexpr const char* kClaves[] = {"IDDT", "IBNF", "ICPL",      "IDVD", "ILIQ", "ISRG",
                                   "IRVI", "IDCN", "ITDBIDDTE", "IDBK", "ICDB", "IDDTEXT"};

// The tables of a model: declaration table, model table, key column.
struct TablaModelo {
    const char* declaracion;
    const char* modelo;
    const char* clave;
};
// The key columns have different names but hold the same key within one declaration or model. CIB
// and DIB stand on both sides, so there the key value alone separates a model's rows from a
// declaration's. DDT and DDT_MOD are not listed because each operation handles them separately,
// and a table added here takes part in saving, generating and deleting.
constexpr TablaModelo kHijas[] = {{"ART", "ART_MOD", "IDDT"}, {"CPL", "CPL_MOD", "ICPL"},
                                  {"SRG", "SRG_MOD", "ISRG"}, {"SBT", "SBT_MOD", "IDDT"},
                                  {"CIB", "CIB", "IDDT"},     {"DIB", "DIB", "IDDT"}};

// The comparison is case sensitive and relies on Columnas giving the names in upper case.
bool EsClave(const std::string& columna) {
    return std::any_of(std::begin(kClaves), std::end(kClaves),
                       [&](const char* c) { return columna == c; });
}

// The rows of a table whose key column holds the value.
ado::RecordsetPtr Filas(const std::string& tabla, const std::string& columna,
                        const std::string& valor) {
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs("SELECT * FROM " + tabla + " WHERE " + columna + " = ?",
                               {rt::Variant(valor)}, rs);
    return rs;
}

// A table's columns by name, upper case, each with its declared default (empty: none).
std::map<std::string, std::string> Columnas(const std::string& tabla) {
    std::map<std::string, std::string> r;
    ado::RecordsetPtr rs;
    // The default comes back as SQL text, with quotes around a string literal, so CopiaRegistros
    // can paste it into its statement as it is.
    Globales::DataBase().GetRs("SELECT name, dflt_value FROM pragma_table_info(?)",
                               {rt::Variant(tabla)}, rs);
    for (; !rs->Eof(); rs->MoveNext())
        r.emplace(rt::UCase(UtilFnc::NzStr(rs->Value("name"))),
                  UtilFnc::NzStr(rs->Value("dflt_value")));
    return r;
}

bool ExisteDeclaracion(const std::string& id) {
    ado::RecordsetPtr rs;
    // Looks in both the internal key and the visible identifier, so a name that matches either one
    // counts as taken. ExisteModelo does the same for models.
    return Globales::DataBase().GetRs("SELECT IDDT FROM DDT WHERE IDDT = ? OR IDDTEXT = ?",
                                      {rt::Variant(id), rt::Variant(id)}, rs);
}

bool ExisteModelo(const std::string& nombre) {
    ado::RecordsetPtr rs;
    return Globales::DataBase().GetRs("SELECT IDDT FROM DDT_MOD WHERE IDDTEXT = ? OR IDDT = ?",
                                      {rt::Variant(nombre), rt::Variant(nombre)}, rs);
}

}  // namespace

// ---- The row copier ---------------------------------------------------------------

void FDdtModelo::CopiaRegistros(const std::string& tabla, const std::string& origen,
                                const std::string& columna, const std::string& valor,
                                const std::string& clave) {
    // One INSERT ... SELECT: the rows never leave the database. A key column that holds a
    // value receives the new key; a Null gives the target column its default.
    const std::map<std::string, std::string> destino = Columnas(tabla);
    // Both lists grow together, one entry per column, so that names and values stay aligned. With
    // A (default '0') and IDDT (no default) they become "A, IDDT" and "COALESCE(A, '0'), CASE WHEN
    // IDDT IS NULL THEN NULL ELSE ? END".
    std::string columnas, valores;
    std::vector<rt::Variant> valoresClave;
    for (const auto& [nombre, _] : Columnas(origen)) {
        const auto d = destino.find(nombre);
        // A column left out of the INSERT takes the target's own default, or Null if it has none.
        // Without the second test, a column found just in the source would make the statement
        // fail.
        if (nombre == "CDDTTEKALID" || d == destino.end()) continue;
        const std::string& defecto = d->second;
        columnas += (columnas.empty() ? "" : ", ") + nombre;
        valores += valores.empty() ? "" : ", ";
        if (EsClave(nombre)) {
            valores += "CASE WHEN " + nombre + " IS NULL THEN " +
                       (defecto.empty() ? "NULL" : defecto) + " ELSE ? END";
            // One value is added for each placeholder written, as parameters are bound by
            // position. Two key columns therefore need the new key twice.
            valoresClave.emplace_back(clave);
        } else {
            valores += defecto.empty() ? nombre : "COALESCE(" + nombre + ", " + defecto + ")";
        }
    }
    // Must come last, because the placeholder of the WHERE clause follows those of the SELECT
    // list.
    valoresClave.emplace_back(valor);
    Globales::DataBase().ExecuteSQL(
        "INSERT INTO " + tabla + " (" + columnas + ") SELECT " + valores + " FROM " + origen +
            " WHERE " + columna + " = ?" +
            // A table without a key gives its rows as stored.
            (db::SchemaTableWithoutKey(origen) ? " ORDER BY rowid" : ""),
        std::move(valoresClave));
}

// ---- Saving, generating, deleting ---------------------------------------------------

bool FDdtModelo::GrabaModelo(const std::string& clave, const std::string& nombre) {
    try {
        forms::Hourglass reloj;
        CDataBase::Transaccion tx(Globales::DataBase());
        // Checked before copying, since an INSERT ... SELECT that finds no rows succeeds and would
        // report a model that was never written.
        if (Filas("DDT", "IDDT", clave)->Eof()) return false;
        // IDDT and IDDTEXT are both key columns, so each one that holds a value receives the
        // model's name. That is why RecuperaModelo can use the name to find the header by IDDTEXT
        // and the child rows by their keys.
        CopiaRegistros("DDT_MOD", "DDT", "IDDT", clave, nombre);
        for (const TablaModelo& t : kHijas)
            CopiaRegistros(t.modelo, t.declaracion, t.clave, clave, nombre);
        tx.Confirma();
    } catch (const rt::Error& e) {
        forms::MsgBox(std::to_string(e.Number()) + " - " + e.Description(), forms::mb::Critical,
                      seleccion::kSistema);
        return false;
    }
    // Stands after the try block, so the hourglass and the transaction have ended before the
    // message waits for the user.
    forms::MsgBox(seleccion::kModeloGenerado, forms::mb::Information, seleccion::kAuxiliar);
    return true;
}

// Has no catch of its own: a database error passes to the caller, and BOk_Click shows it. A false
// result covers the expected refusals, all decided before the first row is written.
bool FDdtModelo::RecuperaModelo(const std::string& nombre, std::string* nuevo) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr modelo = Filas("DDT_MOD", "IDDTEXT", nombre);
    if (modelo->Bof() && modelo->Eof()) return false;
    const std::string ista = UtilFnc::NzStr(modelo->Value("ISTA"));
    const std::string oficina = UtilFnc::NzStr(modelo->Value("CDDTBUR"));
    // The number is asked for the office the new identifier carries.
    const int32_t numero = Registry::RegGetNroInt(ista, oficina);
    if (numero <= 0) {
        Catalogo::MsgError(490);
        return false;
    }
    // Takes two characters from position 9, counting from 1: in a date written dd/mm/yyyy, such as
    // 15/03/2024, that is "24".
    const std::string anio = rt::Mid(db.OperDate(), 9, 2);
    const std::string id = Catalogo::ArmaIddtext(anio, oficina, ista, numero, "@");
    // The new identifier must be free among the models too, because the CIB and DIB rows of both
    // kinds share a table and would mix under an equal key.
    if (ExisteDeclaracion(id) || ExisteModelo(id)) return false;
    {
        forms::Hourglass reloj;
        CDataBase::Transaccion tx(db);
        CopiaRegistros("DDT", "DDT_MOD", "IDDTEXT", nombre, id);
        for (const TablaModelo& t : kHijas)
            CopiaRegistros(t.declaracion, t.modelo, t.clave, nombre, id);
        // The copied header still has the model's states, year and sequence, so they are reset
        // inside the same transaction. The year and number are cut from the identifier:
        // 24001IC04000123@ gives "24" from position 1 and "000123" from position 10.
        db.ExecuteSQL(
            "UPDATE DDT SET CDDTSTUDEV = 'I', CDDTSTUBUL = 'I', CDDTSTUSGG = 'I', CDDTEXE = ?, "
            "NDDTSEQ = ?, CDDTLTECLE = '@' WHERE IDDTEXT = ?",
            {rt::Variant(rt::Mid(id, 1, 2)), rt::Variant(rt::Mid(id, 10, 6)), rt::Variant(id)});
        tx.Confirma();
    }
    if (nuevo) *nuevo = id;
    forms::MsgBox(seleccion::kSeHaGenerado + id, forms::mb::Information);
    return true;
}

bool FDdtModelo::BorraModelo(const std::string& nombre) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr rs;
    if (!db.GetRs("SELECT IDDT FROM DDT_MOD WHERE IDDTEXT = ?", {rt::Variant(nombre)}, rs))
        return false;
    // The child rows are deleted by the internal key, read here before the header that holds it is
    // removed. The recordset is closed before the transaction starts.
    const rt::Variant clave = rs->Value("IDDT");
    rs->Close();
    CDataBase::Transaccion tx(db);
    for (const TablaModelo& t : kHijas)
        db.ExecuteSQL(std::string("DELETE FROM ") + t.modelo + " WHERE " + t.clave + " = ?",
                      {clave});
    db.ExecuteSQL("DELETE FROM DDT_MOD WHERE IDDTEXT = ?", {rt::Variant(nombre)});
    tx.Confirma();
    return true;
}

// ---- The model list ---------------------------------------------------------------

FDdtModelo::FDdtModelo() : forms::Form("FDdtModelo") {
    SetCaption("Declaracion");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(4815, 4050);
    LVDdt.SetView(forms::ListViewMode::Report);
    // Unsorted, so the rows stay in the order CargarGrilla gives them and its first row remains
    // the top one.
    LVDdt.SetSorted(false);
    LVDdt.SetFullRowSelect(true);
    LVDdt.SetHideSelection(false);
    BCancel.SetCancel(true);
    // Lets the user leave without the validation of the field that has the focus.
    BCancel.SetCausesValidation(false);
    BOk.OnClick.Connect([this] { BOk_Click(); });
    BCancel.OnClick.Connect([this] { BCancel_Click(); });
    LVDdt.OnDblClick.Connect([this] { BOk_Click(); });
    LVDdt.OnKeyDown.Connect([this](int& k, int& s) { LVDdt_KeyDown(k, s); });
}

FDdtModelo* FDdtModelo::Actual() {
    return gActual;
}

// The mode and the list's column are set before InitModelos is called, since that call shows the
// form modally and returns when the command is over.
void FDdtModelo::Init(int16_t modo, forms::Form& owner) {
    auto forma = std::make_unique<FDdtModelo>();
    gActual = forma.get();
    // Cleans up on each way out, an exception included. It is declared after forma and so
    // destroyed before it, which keeps the reference valid while the form is unloaded.
    struct Fin {
        FDdtModelo& f;
        ~Fin() {
            gActual = nullptr;
            if (f.IsLoaded()) f.Unload();
        }
    } fin{*forma};
    forma->LVDdt.ClearColumns();
    forma->LVDdt.AddColumn("", 4455, forms::Alignment::Left);
    forma->gpModo = modo;
    forma->BOk.SetCaption(seleccion::kAceptar);
    forma->BCancel.SetCaption(seleccion::kCancelar);
    Inicio::InitModelos(modo, owner);
}

void FDdtModelo::CargarGrilla() {
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs("SELECT IDDTEXT FROM DDT_MOD WHERE CDDTAGR = ?",
                               {rt::Variant(Globales::gCuit)}, rs);
    for (; !rs->Eof(); rs->MoveNext()) LVDdt.AddItem(UtilFnc::NzStr(rs->Value("IDDTEXT")), {}, 1);
    rs->Close();
    // An empty list has no first item to select; BOk_Click then just hides the form.
    if (LVDdt.ItemCount() > 0) LVDdt.SetSelectedItem(&LVDdt.Item(1));
}

bool FDdtModelo::fGuardarModelo(const std::string& iddt) {
    std::string nombre, clave;
    bool confirmado = false;
    {
        FrmIngMod prompt;
        confirmado = prompt.InitFrm(*this, nombre, iddt, clave);
        if (prompt.IsLoaded()) prompt.Unload();
    }
    // A cancelled prompt counts as success, otherwise InitModelos would report an error for a
    // model that nobody asked to save.
    if (!confirmado) return true;
    return GrabaModelo(clave, nombre);
}

// Serves the button, the double click and the Enter key. Answering No, or a failed deletion,
// leaves the list open for another choice; a finished command hides it, which ends the modal Show
// in InitModelos.
void FDdtModelo::BOk_Click() {
    try {
        forms::Hourglass reloj;
        if (LVDdt.ItemCount() == 0) {
            Hide();
            return;
        }
        if (!LVDdt.SelectedItem()) LVDdt.SetSelectedItem(&LVDdt.Item(1));
        forms::ListItem& fila = *LVDdt.SelectedItem();
        // A copy of the text, as the messages and the storage methods need the name independently
        // of the row, which is removed after a deletion.
        const std::string nombre = fila.Text();
        const int pregunta = forms::mb::Question | forms::mb::YesNo;
        if (gpModo == 2) {
            if (forms::MsgBox(seleccion::kPreguntaBorrar + nombre + "?", pregunta,
                              seleccion::kSistema) != forms::Answer::Yes)
                return;
            if (!BorraModelo(nombre)) {
                forms::MsgBox(seleccion::kErrorEliminar, forms::mb::Critical, seleccion::kSistema);
                return;
            }
            forms::MsgBox(std::string(seleccion::kModeloBorrado) + " " + nombre,
                          forms::mb::Information, seleccion::kInformacion);
            LVDdt.RemoveItem(fila.Index());
            Hide();
        } else if (gpModo == 0) {
            if (forms::MsgBox(seleccion::kPreguntaGenerar + nombre + "  ?", pregunta,
                              seleccion::kSistema) != forms::Answer::Yes)
                return;
            // A refusal and a success both close the list; an rt::Error skips Hide and leaves it
            // open.
            if (!RecuperaModelo(nombre))
                forms::MsgBox(seleccion::kErrorRecuperar, forms::mb::Critical, seleccion::kSistema);
            Hide();
        }
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void FDdtModelo::BCancel_Click() {
    Hide();
}

void FDdtModelo::LVDdt_KeyDown(int& tecla, int&) {
    if (tecla == 13) BOk_Click();
}

// ---- The name prompt --------------------------------------------------------------

FrmIngMod::FrmIngMod() : forms::Form("FrmIngMod") {
    SetCaption("Modelos");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetStartUpPosition(forms::StartUpPosition::CenterOwner);
    SetClientSize(4575, 1800);
    cmdOk.SetCaption("&Ok");
    cmdCancel.SetCaption("&Cancel");
    cmdCancel.SetCancel(true);
    cmdCancel.SetCausesValidation(false);
    Campos::Conecta(dqnName, [this](bool& cancel) { dqnName_ValidateText(cancel); });
    cmdOk.OnClick.Connect([this] { cmdOk_Click(); });
    cmdCancel.OnClick.Connect([this] { cmdCancel_Click(); });
}

// The outputs are emptied at the start and filled after a confirmation, so a cancelled prompt
// leaves both blank. Show returns once cmdOk_Click or cmdCancel_Click hides the form, and
// resultado_ tells which of them it was.
bool FrmIngMod::InitFrm(forms::Form& owner, std::string& nombre, const std::string& iddt,
                        std::string& clave) {
    resultado_ = false;
    iddt_ = iddt;
    clave_.clear();
    nombre.clear();
    clave.clear();
    LaDesc.SetCaption(seleccion::kIngresarDescripcion);
    dqnName.SetText("");
    dqnName.SetTypeMask(dorquin::CK_TIPOS::TText);
    dqnName.SetMaxLength(16);
    dqnName.SetTypeOfList(dorquin::CK_List::TWithoutList);
    dqnName.SetTypeUse(dorquin::CK_TypeUse::TObligatory);
    dqnName.SetUpperCase(true);
    Show(forms::ShowMode::Modal, &owner);
    if (!resultado_) return false;
    nombre = dqnName.Text();
    clave = clave_;
    return true;
}

void FrmIngMod::dqnName_ValidateText(bool& cancel) {
    // Neither the open declaration's identifier nor another declaration's key: a model's
    // CIB and DIB rows live under its name in the declaration tables.
    const std::string nombre = dqnName.Text();
    if (nombre == iddt_ || ExisteDeclaracion(nombre)) {
        forms::MsgBox(seleccion::kDescripcionInvalida, forms::mb::Critical, seleccion::kAuxiliar);
        // Refuses the entry. A name already used by another model is not tested here but in
        // cmdOk_Click, when the user confirms.
        cancel = true;
    }
}

void FrmIngMod::cmdOk_Click() {
    if (!UtilFnc::ValidaForm(*this)) return;
    try {
        // Held in an optional so that it can be ended early: each message below resets it first,
        // and the hourglass is not shown while the user has to answer.
        std::optional<forms::Hourglass> reloj(std::in_place);
        if (ExisteModelo(dqnName.Text())) {
            reloj.reset();
            std::string sufijo;
            forms::MsgBox(Catalogo::GetErrMsg(6002, sufijo), forms::mb::Information,
                          seleccion::kInformacion);
            return;
        }
        ado::RecordsetPtr rs;
        // iddt_ is the visible identifier, while the copy works on the internal key. This lookup
        // translates one into the other and fails if the declaration has not been stored yet.
        if (!Globales::DataBase().GetRs("SELECT IDDT FROM DDT WHERE IDDTEXT = ?",
                                        {rt::Variant(iddt_)}, rs)) {
            reloj.reset();
            forms::MsgBox(seleccion::kErrorModelo, forms::mb::Critical, seleccion::kInformacion);
            return;
        }
        clave_ = UtilFnc::NzStr(rs->Value("IDDT"));
        // Set last, once the name is free and the key is known. The earlier returns leave it false
        // and the prompt open, so the user can type another name or cancel.
        resultado_ = true;
        Hide();
    } catch (const rt::Error& e) {
        forms::MsgBox(e.Description(), forms::mb::Critical, seleccion::kInformacion);
    }
}

void FrmIngMod::cmdCancel_Click() {
    resultado_ = false;
    Hide();
}

}  // namespace declaration

namespace Inicio {

// Does nothing unless Init has a form running. Mode 1 works through the name prompt and never
// shows the list, so it returns before the list is prepared.
void InitModelos(int16_t modo, forms::Form& owner) {
    declaration::FDdtModelo* f = declaration::FDdtModelo::Actual();
    if (!f) return;
    if (modo == 1) {
        if (!f->fGuardarModelo(Globales::gIddt))
            forms::MsgBox(seleccion::kErrorModelo, forms::mb::Critical);
        return;
    }
    // The form is cleared first, because clearing it after CargarGrilla could take the loaded rows
    // away. The heading goes to the column that Init added, which must exist by now.
    UtilFnc::LimpiaForm(*f);
    f->SetCaption(modo == 0 ? seleccion::kCaptionGenerar : seleccion::kCaptionBorrar);
    f->LVDdt.Column(1).SetText(seleccion::kColModelo);
    f->CargarGrilla();
    f->Show(forms::ShowMode::Modal, &owner);
}

}  // namespace Inicio
