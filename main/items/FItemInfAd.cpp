// The item form's complementary-information tab: the code and value fields, inserting,
// removing and showing lines, the list's load, save and check before the budget, the
// tab's switch, and the check of the export-document number against the provenance
// country's format.
#include <string>
#include <vector>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "items/CamposItem.h"
#include "items/DescRotulo.h"
#include "items/FItem.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace items {
namespace {

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

constexpr int16_t kSolapaInfAd = 1;
constexpr const char* kLineaIncompleta = "Línea Incompleta";                          // 757
constexpr const char* kYaIngresado = "Código ya ingresado. ¿Desea sobreescribirlo?";  // 844
constexpr const char* kNroDocExport = "NRODOCEXPORT";
// Start value of the failure text in ValidaInfCpl; finding it unchanged at the end is what counts
// as a pass.
constexpr const char* kSinFalla = "-1";

}  // namespace

// Lines count from 1 and the text must match exactly, case included. The result points at the
// list's own line, so a caller can edit it in place; null means that the code is not listed.
forms::ListItem* FItem::LineaDeCodigo(const forms::ListView& lista, const std::string& codigo) {
    for (int i = 1; i <= lista.ItemCount(); ++i)
        if (lista.Item(i).Text() == codigo) return &lista.Item(i);
    return nullptr;
}

void FItem::QuitaSeleccionada(forms::ListView& lista) {
    forms::ListItem* linea = lista.SelectedItem();
    if (!linea) return;
    lista.RemoveItem(linea->Index());
    // In delete mode, where gModo is 2, taking a line off the list does not mark the item as
    // changed.
    if (gModo != 2) SetItemModif(true);
}

// Sets up both the complementary-information tab and the LVVen tab. The handlers capture this
// form, so it has to outlive its controls' events.
void FItem::ConectaInfAdVentajas() {
    LaCzcp.SetCaption("Código :");
    LaMcpl.SetCaption("Valor :");
    LaCVen.SetCaption("Código :");
    LaVenDesc.SetCaption("Descripción :");
    for (forms::CommandButton* b : {&BInsertar, &BInsVen}) b->SetCaption("&Insertar");
    for (forms::CommandButton* b : {&BBaja, &BBajaVen}) b->SetCaption("&Dar de baja");
    AcCzcp.SetReValidate(true);
    AcMcpl.SetReValidate(true);
    // Just the starting state: AcCzcp_ValidateText chooses the list again for each code it
    // accepts.
    AcMcpl.SetTypeOfList(CK_List::TWithoutList);
    AcMcpl.SetButtonVisible(false);
    for (dorquin::Dorquin* c : {&AcCzcp, &AcMcpl}) {
        c->SetTypeUse(CK_TypeUse::TStriking);
        // Focus can arrive from code as well as from the user, as when BInsertar_Click sends it
        // back to the code field, so the tab is brought to the front here.
        c->OnGotFocus.Connect([this] { TInfo_.SetTab(kSolapaInfAd); });
    }
    AcCzcp.OnBeforeList.Connect([this](std::string& cn, std::string& sql, int16_t& sel,
                                       int16_t& des, std::vector<dorquin::HFColList>& cols) {
        campos::Atrapa([&] { AcCzcp_BeforeList(cn, sql, sel, des, cols); });
    });
    AcCzcp.OnValidate.Connect([this](bool& c) { campos::Atrapa(c, [&] { AcCzcp_Validate(c); }); });
    AcMcpl.OnValidate.Connect([this](bool& c) { campos::Atrapa(c, [&] { AcMcpl_Validate(c); }); });
    AcCzcp.OnValidateText.Connect(
        [this](bool& c) { campos::Atrapa(c, [&] { AcCzcp_ValidateText(c); }); });
    AcMcpl.OnValidateText.Connect(
        [this](bool& c) { campos::Atrapa(c, [&] { AcMcpl_ValidateText(c); }); });
    BInsertar.OnClick.Connect([this] { campos::Atrapa([&] { BInsertar_Click(); }); });
    BBaja.OnClick.Connect([this] { campos::Atrapa([&] { BBaja_Click(); }); });
    LVInfAd.OnKeyDown.Connect([this](int& k, int& s) { LVInfAd_KeyDown(k, s); });
    LVInfAd.OnColumnClick.Connect([this](forms::ColumnHeader& c) {
        UtilFnc::OrdenaLista(LVInfAd, static_cast<int16_t>(c.Index()));
    });
    LVInfAd.OnDblClick.Connect([this] { LVInfAd_DblClick(); });

    AcCVen.SetReValidate(false);
    AcCVen.OnGotFocus.Connect([this] { TInfo_.SetTab(2); });
    AcCVen.OnBeforeList.Connect([this](std::string& cn, std::string& sql, int16_t& sel,
                                       int16_t& des, std::vector<dorquin::HFColList>& cols) {
        campos::Atrapa([&] { AcCVen_BeforeList(cn, sql, sel, des, cols); });
    });
    AcCVen.OnValidate.Connect([this](bool& c) { campos::Atrapa(c, [&] { AcCVen_Validate(c); }); });
    AcCVen.OnValidateText.Connect(
        [this](bool& c) { campos::Atrapa(c, [&] { AcCVen_ValidateText(c); }); });
    BInsVen.OnClick.Connect([this] { campos::Atrapa([&] { BInsVen_Click(); }); });
    BBajaVen.OnClick.Connect([this] { campos::Atrapa([&] { BBajaVen_Click(); }); });
    LVVen.OnKeyDown.Connect([this](int& k, int& s) { LVVen_KeyDown(k, s); });
    LVVen.OnDblClick.Connect([this] { campos::Atrapa([&] { LVVen_DblClick(); }); });
}

// ---- Fields ------------------------------------------------------------------------------

void FItem::AcCzcp_BeforeList(std::string&, std::string& sql, int16_t& colSel, int16_t& colDesc,
                              std::vector<dorquin::HFColList>& columnas) {
    CDataBase& db = Globales::DataBase();
    std::string fecha;
    const std::string hoy = db.DBDate(fecha);
    // The start date is included and the end date is not: a code whose DZCPFIN is the 10th is
    // offered on the 9th but no longer on the 10th. The date is joined in as text, so DBDate has
    // to deliver it in a form SQL accepts.
    sql = "SELECT LZCPDESC, CZCP FROM ZCP WHERE IZCPIG = 'I' AND DZCPINI <= " + hoy +
          " And DZCPFIN > " + hoy + " ORDER BY LZCPDESC";
    // Column numbers follow the SELECT: 0 is the description and 1 the code. Changing the order of
    // the fields means changing these two and the headings below.
    colSel = 1;
    colDesc = 0;
    // Grows the vector when it is short but never shrinks it, so further columns supplied by the
    // caller stay.
    if (columnas.size() < 2) columnas.resize(2);
    const std::string codigo = Recursos::LoadResString(Recursos::kColCodigo);
    const std::string descripcion = Recursos::LoadResString(Recursos::kColDescripcion);
    columnas[1] = {codigo, 3000, 0, codigo};
    columnas[0] = {descripcion, 5000, 0, descripcion};
    AcCzcp.SetConnection(db.Connection());
}

void FItem::AcCzcp_Validate(bool& cancel) {
    AcCzcp.NewValidate(cancel);
}

void FItem::AcMcpl_Validate(bool& cancel) {
    AcMcpl.NewValidate(cancel);
}

// An accepted code decides how the value field behaves: its mask, its length and the list it
// offers. A refused code returns before the value field is touched, leaving its text and format as
// they were.
void FItem::AcCzcp_ValidateText(bool& cancel) {
    const std::string codigo = AcCzcp.Text();
    std::string letra, mascara, error;
    CK_TIPOS tipo{};
    int32_t largo = 0;
    if (!later::BatchFnc::ValidaCzcp(codigo, letra, tipo, largo, mascara, error)) {
        cancel = true;
        return;
    }
    // The export-document number has to pass a second check besides the general one.
    if (codigo == kNroDocExport && !later::BatchFnc::ValidaCzcpItem(codigo)) {
        cancel = true;
        return;
    }
    // The old value was typed for the previous code and may not fit the new format. Validating the
    // same code again empties it too.
    AcMcpl.SetText("");
    // Set back to true first, so that the false left by an earlier numeric code does not carry
    // over to a text or date.
    AcMcpl.SetNFormat(true);
    if (letra == "N") {
        // A numeric code takes its format from the mask alone; the type and length returned by
        // ValidaCzcp are used for the other letters.
        BMain::SetMascaraNum(AcMcpl, mascara);
        AcMcpl.SetNFormat(false);
    } else {
        AcMcpl.SetTypeMask(tipo);
        AcMcpl.SetMaxLength(largo);
    }
    AcMcpl.SetTag(letra);
    AcMcpl.SetIsTextOk(false);
    // "D" offers a calendar and "B" a list of database values; another letter, such as "N", leaves
    // plain typing.
    AcMcpl.SetTypeOfList(letra == "D"   ? CK_List::TAlmanac
                         : letra == "B" ? CK_List::TValuesOfDB
                                        : CK_List::TWithoutList);
    AcMcpl.SetTypeUse(CK_TypeUse::TOptional);
}

void FItem::AcMcpl_ValidateText(bool& cancel) {
    // Refused until the check succeeds, so an exception on the way leaves the value refused.
    cancel = true;
    bool aceptado = false;
    std::string valor = AcMcpl.Value().ToString(), mensaje;
    if (TekalSrv::ValidaDatoComplementario(aceptado, AcCzcp.Text(), valor, mensaje)) cancel = false;
}

// ---- Lines ---------------------------------------------------------------------------------

void FItem::BInsertar_Click() {
    // Keeps one line per code: a new code adds a line and a known one is overwritten after asking.
    // If either field is empty nothing changes in the list.
    const std::string codigo = AcCzcp.Text();
    if (codigo.empty() || AcMcpl.Text().empty()) {
        forms::MsgBox(kLineaIncompleta, forms::mb::OKOnly | forms::mb::Exclamation,
                      Recursos::LoadResString(560));
        AcCzcp.SetFocus();
        return;
    }
    forms::ListItem* linea = LineaDeCodigo(LVInfAd, codigo);
    bool sobreescribe = true;
    if (!linea) {
        linea = &LVInfAd.AddItem(codigo);
    } else {
        // Answering No keeps the line's value and tag, though the entry fields are emptied all the
        // same.
        sobreescribe =
            forms::MsgBox(kYaIngresado,
                          forms::mb::YesNo | forms::mb::Question | forms::mb::SystemModal,
                          Recursos::LoadResString(Recursos::kSistema)) == forms::Answer::Yes;
    }
    if (sobreescribe) {
        std::string valor = AcMcpl.Text();
        // The three decimal masks are stored with a point, so "1234,5" becomes "1234.5". Under
        // other masks a comma is part of the text and stays.
        const CK_TIPOS m = AcMcpl.TypeMask();
        if (m == CK_TIPOS::TCurrency || m == CK_TIPOS::TDecimal || m == CK_TIPOS::TDouble)
            valor = rt::Replace(valor, ",", ".");
        linea->SetSubItem(1, valor);
        // The tag is saved as ICPLDIF, and "N" makes ValidaInfCpl check the line. Overwriting a
        // line tagged "S", which that check skips, therefore brings it under the check.
        linea->SetTag("N");
    }
    AcCzcp.SetText("");
    AcMcpl.SetText("");
    SetItemModif(true);
    AcCzcp.SetFocus();
}

void FItem::BBaja_Click() {
    QuitaSeleccionada(LVInfAd);
}

void FItem::LVInfAd_KeyDown(int& keyCode, int&) {
    if (keyCode == forms::key::Delete) campos::Atrapa([&] { BBaja_Click(); });
}

void FItem::LVInfAd_DblClick() {
    const forms::ListItem* linea = LVInfAd.SelectedItem();
    // The tooltip is where ValidaInfCpl leaves the reason for a refusal, so a double click shows
    // that message again. Lines without one do nothing.
    if (!linea || linea->ToolTipText().empty()) return;
    forms::MsgBox(linea->ToolTipText(), forms::mb::OKOnly | forms::mb::Information);
}

// ---- Load, save, check and switch ----------------------------------------------------------

void FItem::CargaInfoAd() {
    rt::Extending("FItem.CargaInfoAd", [&] {
        ado::RecordsetPtr rs;
        // The lines in the order they were stored: the server keeps none of its own.
        const bool hay = Globales::DataBase().GetRs(
            "SELECT * FROM CPL WHERE ICPL = ? AND NART = ? ORDER BY rowid",
            {Globales::gIddt, gAraCall.Nart}, rs);
        // The list is emptied just when stored rows are found. With none it keeps what it shows,
        // so a caller changing items cannot count on this to clear it.
        if (hay) {
            LVInfAd.Clear();
            for (; !rs->Eof(); rs->MoveNext()) {
                forms::ListItem& l = LVInfAd.AddItem(UtilFnc::NzStr(rs->Value("ccpl")));
                // Restores the tag that Actualiza_CPL saved, so a line tagged "S" stays exempt
                // from the check after a reload.
                l.SetTag(UtilFnc::NzStr(rs->Value("icpldif")));
                l.SetSubItem(1, UtilFnc::NzStr(rs->Value("mcpl")));
            }
        }
        rs.reset();
    });
}

// Inserts without deleting, so the item's earlier CPL rows must be gone before it runs. Its own
// transaction keeps the lines together: either all are stored or none.
bool FItem::Actualiza_CPL() {
    return rt::Extending("FItem.Actualiza_CPL", [&] {
        CDataBase::Transaccion tx(Globales::DataBase());
        std::vector<rt::Variant> valores;
        // Lines go out in list order, which is the order CargaInfoAd reads back by rowid.
        for (int i = 1; i <= LVInfAd.ItemCount(); ++i) {
            const forms::ListItem& l = LVInfAd.Item(i);
            // Five values per line in the order of the column list below; three lines give fifteen
            // values. A new column has to be added here, in that list and in the count passed with
            // it.
            valores.insert(valores.end(),
                           {gAraCall.Nart, l.Text(), Globales::gIddt, l.Tag(), l.SubItem(1)});
        }
        BatchFnc::InsertaFilas("INSERT INTO CPL (NART, CCPL, ICPL, ICPLDIF, MCPL)", 5, valores);
        tx.Confirma();
        return true;
    });
}

// Stops at the first refused line, so the user sees one failure at a time. An empty list passes.
bool FItem::ValidaInfCpl() {
    std::string falla = kSinFalla;
    forms::ListItem* fallida = nullptr;
    for (int i = 1; i <= LVInfAd.ItemCount() && !fallida; ++i) {
        forms::ListItem& l = LVInfAd.Item(i);
        if (l.Tag() == "S") continue;
        std::string letra, mascara;
        CK_TIPOS tipo{};
        int32_t largo = 0;
        if (!later::BatchFnc::ValidaCzcp(l.Text(), letra, tipo, largo, mascara, falla)) {
            std::string sufijo;
            // On this path falla comes back as an error number in text form and has to be turned
            // into a message. The value check further down puts its message in falla directly.
            falla = Catalogo::GetErrMsg(std::atoi(falla.c_str()), sufijo);
            fallida = &l;
            break;
        }
        bool aceptado = false;
        // A copy, because the check takes the value by a changeable reference; whatever it alters
        // does not reach the line.
        std::string valor = l.SubItem(1);
        if (!TekalSrv::ValidaDatoComplementario(aceptado, l.Text(), valor, falla)) fallida = &l;
    }
    if (falla == kSinFalla) return true;
    if (!fallida) return false;
    const std::string texto = falla + " - " + fallida->Text();
    forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical, Caption());
    // The line is marked so that it can be found once the box is closed, and the tab is brought
    // forward because the check may run while another one is showing.
    fallida->SetSelected(true);
    fallida->SetToolTipText(texto);
    fallida->SetBold(true);
    fallida->EnsureVisible();
    TInfo_.SetTab(kSolapaInfAd);
    return false;
}

void FItem::HabilitaInfCpl(bool habilitar) {
    // Switching the tab off discards its lines, and switching it on again does not bring them
    // back. An item saved in between gets a Null ICPL link.
    if (!habilitar) LVInfAd.Clear();
    TInfo_.SetTabEnabled(kSolapaInfAd, habilitar);
}

std::string FItem::BuscaOPT() const {
    const forms::ListItem* l = LineaDeCodigo(LVInfAd, "CERTOPC");
    // An empty result can mean either that the code is not listed or that its value is blank.
    return l ? l->SubItem(1) : std::string();
}

bool FItem::EsTipoNumero(const std::string& codigo) {
    std::string fecha;
    ado::RecordsetPtr rs;
    const bool hay =
        Globales::DataBase().ValidaRef("ZCP", "CZCP", codigo, fecha, "DZCPINI", "DZCPFIN", rs);
    // The row is read only when the code was found for the date; an unknown or expired code
    // answers false, as does one of another type.
    const bool numero = hay && UtilFnc::NzStr(rs->Value("CZCPTYP")) == "N";
    rs.reset();
    return numero;
}

// The number in the form's list is checked first; without one, the number stored for the
// declaration under item '0000' is used. With neither there is nothing to check and the item
// passes.
bool FItem::ValidarInfComplMercosur(const std::string& nart) {
    try {
        const std::string pais = AcCartpayprc.Value().ToString();
        const std::string& iddt = Globales::gIddt;
        // What both refusals share: the message, the item's state set to false, the gross-income
        // data invalidated and gPacOri set to "N".
        auto rechaza = [&](const std::string& mensaje) {
            forms::MsgBox(mensaje, forms::mb::OKOnly);
            BCompartido::ActualizaEstadoItem(iddt, nart, false);
            BCompartido::InvalidaIngBrutos(iddt);
            Globales::gPacOri = "N";
        };
        std::string mensaje;
        // A line in the form settles the matter either way: the number stored under '0000' is not
        // looked at, even when this one is refused.
        if (const forms::ListItem* l = LineaDeCodigo(LVInfAd, kNroDocExport)) {
            if (later::BatchFnc::ValidaFormatoDocMercosur(l->SubItem(1), pais, mensaje))
                return true;
            rechaza(mensaje);
            return false;
        }
        ado::RecordsetPtr rs;
        const bool hay = Globales::DataBase().GetRs(
            "SELECT MCPL FROM CPL WHERE NART = '0000' AND ICPL = ? AND CCPL = ?",
            {iddt, std::string(kNroDocExport)}, rs);
        const std::string numero = hay ? UtilFnc::NzStr(rs->Value("MCPL")) : "";
        rs.reset();
        if (!hay || later::BatchFnc::ValidaFormatoDocMercosur(numero, pais, mensaje)) return true;
        rechaza(mensaje);
        // That number belongs to the row under '0000' and not to this item, so its refusal also
        // sets these two states, kept by gIddt alone, to false.
        BCompartido::ActualizaStuSgg(iddt, false);
        BCompartido::ActualizaStuDev(iddt, false);
        return false;
    } catch (const rt::Error& e) {
        // An error also answers false, but by itself it does not make the state changes that a
        // refusal makes.
        forms::MsgBox(e.Description(), forms::mb::OKOnly | forms::mb::Critical, Caption());
        return false;
    }
}

}  // namespace items
