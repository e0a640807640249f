// The item form's sub-item tab: the list's totals and unit price, its entry fields, taking
// a line back, removing and inserting lines, and the list's load, save and check.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/Inicio.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/CruceExpo.h"
#include "core/later/FDescItem.h"
#include "core/later/FItem.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "items/DescRotulo.h"
#include "items/FItem.h"
#include "items/Indicadores.h"
#include "items/ItemDb.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace items {
namespace {

using dorquin::CK_TypeUse;

// The list's columns (0 is the line's text).
enum Col : int {
    kUnitario = 0,
    kCantidad = 1,
    kFob = 2,
    kEspecifica = 3,
    kIext = 4,
    kReferencia = 5,
    kFobLiq = 6,
    kEstadistica = 7,
    // The amount returned by ConsultaEdt, saved as QSBTVALST.
    kMontoSrv = 8,
    // Set when a line is inserted; it is not among the columns saved, so loaded lines have it
    // empty.
    kIndicadorSrv = 9,
    // AplicaPosicion empties this column by its bare number, 10, so the two must change together.
    kSufijos = 10,
    // gCodSi on a line just inserted, after ConsultaEdt answered for it. InvalidaLlamadoEDT puts
    // gCodNo on every line, and loaded lines start with "N".
    kMarcaEdt = 11,
    kCodEan = 12,
    kDescripcion = 13,
    kCodRotulo = 14,
    kValRotulo = 15,
};

// The fields of SBT that the list's load reads, in the order it names them.
enum CampoSbt : int {
    sSufijos,
    sUnitario,
    sIsbt,
    sCantidad,
    sFob,
    sEspecifica,
    sIext,
    sReferencia,
    sFobLiq,
    sEstadistica,
    sMontoSrv,
    sCodEan,
};

// An insertion is refused when the list already has 300 lines, and the check before saving refuses
// more than 300, so exactly 300 is allowed.
constexpr int kMaxSubitems = 300;
constexpr const char* kPrecioInvalido = "Precio unitario inválido";
constexpr const char* kDuplicados =
    "Se han encontrado subitems duplicados, los cuales han sido eliminados";
constexpr const char* kCrLf = "\r\n";
constexpr const char* kFormatoMonto = "#,##0.00";
// Five decimals, the same precision to which CalculaPUnit rounds. The price is kept as this text
// and read back from it when lines are compared and saved.
constexpr const char* kFormatoUnitario = "#,##0.00000";

// The texts of a line's summary.
constexpr const char* kResFobUnitario = "Monto FOB Unitario: ";
constexpr const char* kResCantidad = "Cantidad de Unidades: ";
constexpr const char* kResFob = "Monto FOB: ";
constexpr const char* kResEspecifica = "Cantidad de Unidades Específicas: ";
constexpr const char* kResEstadistica = "Cantidad de Unidades Estadísticas: ";
constexpr const char* kResSufijos = "Sufijos de Valor: ";
constexpr const char* kResCodEan = "Código EAN: ";
constexpr const char* kResLapi = "LAPI: ";
constexpr const char* kResItem = "ITEM: ";
constexpr const char* kResSubitem = "SUBITEM: ";

// Hides that the unit price is the line's own text while the other columns are sub-items counted
// from 1. Use it with SetColumna instead of calling SubItem with column 0.
std::string ColumnaSub(const forms::ListItem& l, int c) {
    return c == kUnitario ? l.Text() : l.SubItem(c);
}

void SetColumna(forms::ListItem& l, int c, std::string texto) {
    if (c == kUnitario)
        l.SetText(std::move(texto));
    else
        l.SetSubItem(c, std::move(texto));
}

// The list holds formatted text, not numbers, so every sum, comparison and saved figure goes
// through this reading of what the line shows.
rt::Decimal Numero(const forms::ListItem& l, int c) {
    return Catalogo::ValorDecimal(ColumnaSub(l, c));
}

// A field's value as a number; an empty or non-numeric one is 0.
rt::Decimal ValorSub(const dorquin::Dorquin& c) {
    return Catalogo::ValorDecimal(c.Value().ToString());
}

std::string TextoDe(const dorquin::Dorquin& c) {
    return c.Value().ToString();
}

std::string CuatroCifras(int n) {
    // Pads to the four digits used as sub-item number: 7 gives "0007" and 300 gives "0300". Above
    // 9999 the leading digits would be cut, which the limit of 300 lines keeps out of reach.
    return rt::Right("0000" + std::to_string(n), 4);
}

std::string TipoDestSub() {
    // The four characters of gIddt that start at position 6, used as the destination type in the
    // sub-item lookups.
    return rt::Mid(Globales::gIddt, 6, 4);
}

// An error trapped in a handler of the form: "Error [n]: description".
void MuestraError(const rt::Error& e) {
    Frontera::MuestraErrorNumero(e, forms::AppTitle() + " - Error");
}

void Critico(const std::string& texto) {
    forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical);
}

// The text split at each "-", the part after the last one included.
std::vector<std::string> Parte(const std::string& texto) {
    // Starts with one empty part, so the result is never an empty vector: "A-B" gives "A" and "B",
    // "A-" gives "A" and an empty part.
    std::vector<std::string> partes(1);
    for (char c : texto) {
        if (c == '-')
            partes.emplace_back();
        else
            partes.back() += c;
    }
    return partes;
}

}  // namespace

// Every handler captures this, so the form must outlive its controls' events. Both Validate and
// ValidateText are connected for the four figures: the first drives the unit price, the second
// applies the rule and the copies between equal units.
void FItem::ConectaSubItems() {
    LaCantTot.SetCaption("Cantidad Total");
    LaTotFob.SetCaption("Total FOB");
    LaCantEspTot.SetCaption("Cant. Específica total");
    for (dorquin::Dorquin* c : {&acFob, &AcSCantEsp, &dqnQsbtUntEst})
        c->OnGotFocus.Connect([this] { TInfo_.SetTab(4); });
    acFob.OnValidate.Connect([this](bool& cancel) { acFob_Validate(cancel); });
    AcSCant.OnValidate.Connect([this](bool& cancel) { AcSCant_Validate(cancel); });
    AcSCantEsp.OnValidate.Connect([this](bool& cancel) { AcSCantEsp_Validate(cancel); });
    dqnQsbtUntEst.OnValidate.Connect([this](bool& cancel) { dqnQsbtUntEst_Validate(cancel); });
    acFob.OnValidateText.Connect([this](bool& cancel) { acFob_ValidateText(cancel); });
    AcSCant.OnValidateText.Connect([this](bool& cancel) { AcSCant_ValidateText(cancel); });
    AcSCantEsp.OnValidateText.Connect([this](bool& cancel) { AcSCantEsp_ValidateText(cancel); });
    dqnQsbtUntEst.OnValidateText.Connect(
        [this](bool& cancel) { dqnQsbtUntEst_ValidateText(cancel); });
    BInsSbt.OnClick.Connect([this] { BInsSbt_Click(); });
    BBajSbt.OnClick.Connect([this] { BBajSbt_Click(); });
    LVSItem.OnDblClick.Connect([this] { LVSItem_DblClick(); });
    LVSItem.OnItemClick.Connect([this](forms::ListItem& l) { LVSItem_ItemClick(l); });
    LVSItem.OnKeyDown.Connect([this](int& key, int& shift) { LVSItem_KeyDown(key, shift); });
}

// ---- Unit comparisons ------------------------------------------------------------------

namespace {

bool DeclaradaEsEstadistica(const FItem& f) {
    const std::string u = TextoDe(f.AcCartuntdcl);
    // The test for an empty unit matters: without it, two units not yet filled in would count as
    // equal and quantities would be copied between them.
    return !u.empty() && u == f.LaCartuntestDesc.Caption();
}

bool DeclaradaEsEspecifica(const FItem& f) {
    const std::string u = TextoDe(f.AcCartuntdcl);
    return !u.empty() && u == f.LaCartundeDesc.Caption();
}

bool EstadisticaEsEspecifica(const FItem& f) {
    return !f.LaCartuntestDesc.Caption().empty() &&
           f.LaCartuntestDesc.Caption() == f.LaCartundeDesc.Caption();
}

bool ConEspecifica(const FItem& f) {
    // AplicaPosicion empties this caption when the position has no specific unit, so the label
    // itself is the switch.
    return !f.LaCartundeDesc.Caption().empty();
}

}  // namespace

// ---- Unit price, totals and the list's searches --------------------------------------------

void FItem::CalculaPUnit() {
    const rt::Decimal cantidad = ValorSub(AcSCant), fob = ValorSub(acFob);
    // Amount over quantity, rounded to five decimals: 100 over 3 shows 33.33333. If either is zero
    // or less, the old caption stays, and emptying it is left to the caller, as ValidaMonto does.
    if (cantidad > rt::Decimal(0) && fob > rt::Decimal(0))
        lblPunit.SetCaption(rt::Format(UtilFnc::Redondea(fob / cantidad, 5), kFormatoUnitario));
}

void FItem::ClearLineSBT() {
    lblPunit.SetCaption("");
    // The tag carries the line's reference between taking a line back and inserting it again, so
    // it must be emptied with the caption or the next line would inherit it.
    lblPunit.SetTag("");
    for (dorquin::Dorquin* c : {&AcSCant, &acFob, &AcSCantEsp, &dqnQsbtUntEst, &dqnCodEANSBT})
        c->SetText("");
    later::FDescItem::SetCodRotulo(*this, "");
    later::FDescItem::SetValRotulo(*this, "");
    later::FDescItem::SetDescArt(*this, "");
}

// Adds a line to the totals with factor 1 and takes it away with -1, then passes the totals on to
// the item's own fields. The line must still exist with its columns filled, so call it after
// filling a new line and before removing an old one.
void FItem::ActSumas(forms::ListItem& linea, int16_t factor) {
    const rt::Decimal f(factor), cero(0);
    auto total = [&](const forms::Label& l, int c) {
        // The running total is read back from the label, so the caption is the stored figure and
        // not just its display.
        const rt::Decimal v = Catalogo::ValorDecimal(l.Caption()) + f * Numero(linea, c);
        // Totals never go below zero: 150.00 less a line of 200 gives 0.
        return v < cero ? cero : v;
    };
    const rt::Decimal cantidad = total(LaCantTotDesc, kCantidad);
    const rt::Decimal fob = total(lblTOTFOB, kFob);
    const rt::Decimal especifica = total(LaCantEspTotDesc, kEspecifica);
    // The statistical total has no label; it lives in gTotCantEst and keeps its full precision
    // between calls.
    rt::Decimal estadistica = gTotCantEst + f * Numero(linea, kEstadistica);
    if (estadistica < cero) estadistica = cero;
    LaCantTotDesc.SetCaption(rt::Format(cantidad, kFormatoMonto));
    lblTOTFOB.SetCaption(rt::Format(fob, kFormatoMonto));
    LaCantEspTotDesc.SetCaption(rt::Format(especifica, kFormatoMonto));
    gTotCantEst = estadistica;

    bool cancel = false;
    AcMartfob.SetValue(fob);
    AcMartfob_Validate(cancel);
    // Marked as not accepted after the Validate, so that the new FOB still has to pass its check.
    // The answer in cancel is not used.
    AcMartfob.SetIsTextOk(false);
    auto pon = [](dorquin::Dorquin& c, const rt::Decimal& v, bool siempre) {
        c.SetValue(v);
        c.SetIsTextOk(false);
        bool cancelar = false;
        // Runs the handlers connected in ConectaMontos, which copy the quantity into fields of the
        // same unit. A zero total skips them unless siempre is set, as it is for the specific
        // quantity. A refusal is dropped here.
        if (siempre || !v.IsZero()) c.OnValidateText(cancelar);
    };
    // The order counts, since each check may write into the other quantity fields: declared goes
    // first, then specific, then statistical.
    pon(AcQartuntdcl, cantidad, false);
    pon(AcQartunde, especifica, true);
    pon(AcQartuntest, estadistica, false);
}

// Returns the position of the first match counted from 1, or 0 for none. Suffixes are compared as
// text and prices as numbers, so the way a price is formatted makes no difference.
int16_t FItem::BuscaLineaSBT(const std::string& sufijos, const rt::Decimal& unitario) const {
    for (int i = 1; i <= LVSItem.ItemCount(); ++i) {
        const forms::ListItem& l = LVSItem.Item(i);
        if (ColumnaSub(l, kSufijos) == sufijos && Numero(l, kUnitario) == unitario)
            return static_cast<int16_t>(i);
    }
    return 0;
}

rt::Decimal FItem::GetCantEstSBT() const {
    rt::Decimal suma;
    // Adds up the lines afresh instead of using gTotCantEst, so it does not depend on ActSumas
    // having been called for each change.
    for (int i = 1; i <= LVSItem.ItemCount(); ++i) suma += Numero(LVSItem.Item(i), kEstadistica);
    return suma;
}

void FItem::InvalidaLlamadoEDT() {
    rt::Extending("FItem.InvalidaLlamadoEDT", [&] {
        for (int i = 1; i <= LVSItem.ItemCount(); ++i)
            SetColumna(LVSItem.Item(i), kMarcaEdt, Globales::gCodNo);
    });
}

// Disabling is destructive: the lines are dropped, not hidden. Enabling again only opens the tab
// and does not bring them back.
void FItem::HabilitaSubItems(bool habilitar) {
    if (!habilitar) {
        LVSItem.Clear();
        gAraCall.CArtSBItem = Globales::gCodNo;
        gTotCantEst = rt::Decimal(0);
    }
    TInfo_.SetTabEnabled(4, habilitar);
}

// ---- Entry fields --------------------------------------------------------------------------

namespace {

// The unit price shown reaches 10^12: refused.
bool PrecioInvalido(const forms::Label& precio) {
    const std::string t = rt::Trim(precio.Caption());
    // An empty price passes. The limit itself is refused: 1,000,000,000,000 is invalid and
    // 999,999,999,999.99 is not.
    if (t.empty() || Catalogo::ValorDecimal(t) < rt::Decimal(1000000000000LL)) return false;
    Critico(kPrecioInvalido);
    return true;
}

}  // namespace

namespace {

// The Validate of a quantity or amount field: its own check, then (when it passed) the
// copies, the unit price and the price's limit; the unit price and the specific unit's
// description are emptied when borra says so.
template <class Copias, class Borra>
void ValidaMonto(FItem& f, dorquin::Dorquin& campo, bool& cancel, Copias copias, Borra borra) {
    campo.NewValidate(cancel);
    if (!cancel) {
        copias();
        f.CalculaPUnit();
        if (PrecioInvalido(f.lblPunit)) {
            cancel = true;
            // Leaves before the emptying below, so the refused price stays on screen.
            return;
        }
    }
    // borra is called only now because two of the callers look at cancel, which NewValidate may
    // have changed.
    if (borra()) {
        f.lblPunit.SetCaption("");
        f.LaCartdeDesc.SetCaption("");
    }
}

}  // namespace

void FItem::acFob_Validate(bool& cancel) {
    ValidaMonto(
        *this, acFob, cancel,
        [this] {
            // The copies need a quantity already entered; an empty one must not wipe out the other
            // fields. The statistical quantity is written last from the specific one, so that pair
            // ends up equal even if the declared unit differs from both.
            if (DeclaradaEsEstadistica(*this) && !AcSCant.Text().empty())
                dqnQsbtUntEst.SetValue(AcSCant.Value());
            if (DeclaradaEsEspecifica(*this) && !AcSCant.Text().empty())
                AcSCantEsp.SetValue(AcSCant.Value());
            if (EstadisticaEsEspecifica(*this) && !AcSCantEsp.Text().empty())
                dqnQsbtUntEst.SetValue(AcSCantEsp.Value());
        },
        [&] { return ValorSub(acFob).IsZero() || cancel; });
}

void FItem::AcSCant_Validate(bool& cancel) {
    ValidaMonto(
        *this, AcSCant, cancel, [] {}, [&] { return ValorSub(AcSCant).IsZero() || cancel; });
}

void FItem::AcSCantEsp_Validate(bool& cancel) {
    // Nothing to copy here, and a refused quantity does not by itself empty the price: the price
    // depends on the declared quantity and the amount, so only a zero in one of those does.
    ValidaMonto(
        *this, AcSCantEsp, cancel, [] {},
        [this] { return ValorSub(AcSCant).IsZero() || ValorSub(acFob).IsZero(); });
}

void FItem::dqnQsbtUntEst_Validate(bool& cancel) {
    ValidaMonto(
        *this, dqnQsbtUntEst, cancel, [] {},
        [this] { return ValorSub(AcSCant).IsZero() || ValorSub(acFob).IsZero(); });
}

void FItem::acFob_ValidateText(bool& cancel) {
    std::string error;
    // cancel is only ever raised, never cleared, so a refusal already present in it stands.
    if (!later::BatchFnc::ValidaMsbtFob(ValorSub(acFob), error)) cancel = true;
}

void FItem::AcSCant_ValidateText(bool& cancel) {
    std::string error;
    if (!later::BatchFnc::ValidaSCant(ValorSub(AcSCant), error)) {
        cancel = true;
        return;
    }
    // The specific field is opened or forbidden again at each quantity, following the unit the
    // position has at that moment.
    if (ConEspecifica(*this))
        BMain::AplicaIndicador(AcSCantEsp, "");
    else
        AcSCantEsp.SetTypeUse(CK_TypeUse::TForbidden);
    const bool conSufijos = gAraCall.PosTieneSuf;
    Inicio::HabilitaControl(BSufItem, conSufijos, -1);
    // Suffixes can be copied only if there is a line to copy from, or in mode 2.
    Inicio::HabilitaControl(cmdCopySuf, conSufijos && (LVSItem.ItemCount() > 0 || gModo == 2), -1);
    if (DeclaradaEsEstadistica(*this)) dqnQsbtUntEst.SetValue(AcSCant.Value());
    if (DeclaradaEsEspecifica(*this)) AcSCantEsp.SetValue(AcSCant.Value());
    // Must follow the two copies above, because it reads the specific field. With all three units
    // equal, typing 5 gives 5 in the statistical field, then 5 in the specific one, then the same
    // 5 again.
    if (EstadisticaEsEspecifica(*this)) dqnQsbtUntEst.SetValue(AcSCantEsp.Value());
    SetItemModif(true);
}

void FItem::AcSCantEsp_ValidateText(bool& cancel) {
    std::string error;
    if (!later::BatchFnc::ValidaSCantEsp(ValorSub(AcSCantEsp), error)) {
        cancel = true;
        return;
    }
    if (EstadisticaEsEspecifica(*this)) dqnQsbtUntEst.SetValue(AcSCantEsp.Value());
    if (DeclaradaEsEspecifica(*this)) AcSCant.SetValue(AcSCantEsp.Value());
    // Reads the statistical field after it may have taken the specific quantity, so with three
    // equal units the 8 typed here reaches the declared quantity through either path.
    if (DeclaradaEsEstadistica(*this)) AcSCant.SetValue(dqnQsbtUntEst.Value());
    SetItemModif(true);
}

void FItem::dqnQsbtUntEst_ValidateText(bool& cancel) {
    std::string error;
    if (!later::BatchFnc::ValidaQsbtUntEst(ValorSub(dqnQsbtUntEst), error)) {
        cancel = true;
        return;
    }
    if (EstadisticaEsEspecifica(*this)) AcSCantEsp.SetValue(dqnQsbtUntEst.Value());
    if (DeclaradaEsEstadistica(*this)) AcSCant.SetValue(dqnQsbtUntEst.Value());
    // The mirror of AcSCantEsp_ValidateText: the specific field is updated first, then serves as
    // source for the declared one.
    if (DeclaradaEsEspecifica(*this)) AcSCant.SetValue(AcSCantEsp.Value());
}

// ---- Removing a line and taking it back -------------------------------------------------------

namespace {

// The product of that code leaves the item's catalogue cache (a line without a code has
// none there).
void QuitaDelCatalogo(FItem& f, const std::string& codigo) {
    if (!codigo.empty()) later::FItem::QuitaProducto(f, codigo);
}

// After a line left the list, the statistical quantity and the net kilograms follow the
// declared quantity where the units are the same.
void CopiaCantidadDeclarada(FItem& f) {
    // Both copies read the declared quantity of the item, so ActSumas must have brought it up to
    // date before this is called.
    if (f.AcCartuntdcl.Text() == f.LaCartuntestDesc.Caption())
        f.AcQartuntest.SetValue(f.AcQartuntdcl.Value());
    if (f.AcCartuntdcl.Text() == "01") f.AcQartkgrnet.SetValue(f.AcQartuntdcl.Value());
}

}  // namespace

// The line's figures and code are read before RemoveItem, since the pointer must not be used once
// the line is gone.
void FItem::BBajSbt_Click() {
    try {
        forms::ListItem* linea = LVSItem.SelectedItem();
        if (!linea) return;
        // Taking away the last line must leave nothing behind. ActSumas then subtracts from 0 and
        // its floor brings the result back to 0, so no remainder from earlier sums survives.
        if (LVSItem.ItemCount() == 1) gTotCantEst = rt::Decimal(0);
        ActSumas(*linea, -1);
        CopiaCantidadDeclarada(*this);
        QuitaDelCatalogo(*this, ColumnaSub(*linea, kCodEan));
        LVSItem.RemoveItem(linea->Index());
        if (gModo != 2) SetItemModif(true);
        // The budget is closed for exactly one line, the count that ValidaSubItems refuses, and
        // open for none or for two and more.
        Inicio::HabilitaControl(BPresup, LVSItem.ItemCount() != 1, -1);
        // Past this point the item has no lines left and goes back to carrying its own figures, so
        // the indicators that the lines had imposed are replaced.
        if (LVSItem.ItemCount() > 0) return;
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr gea;
        std::string fecha;
        // If the GEA row is missing, the line is already gone and the totals are adjusted; only
        // the return to the item's own indicators is skipped.
        if (!db.ValidaRefCompuestos("GEA", "ista", TipoDestSub(), "carttyp", AcCarttyp.Text(),
                                    fecha, "dgeaeff", "dgeafin", gea)) {
            forms::MsgBox(Recursos::LoadResString(437), forms::mb::OKOnly | forms::mb::Critical,
                          Recursos::LoadResString(Recursos::kSistema));
            return;
        }
        SetItemIndicadoresMon(*this, gea);
        if (ConEspecifica(*this)) BMain::AplicaIndicador(AcQartunde, "O");
        gAraCall.CArtSBItem = Globales::gCodNo;
        BSufijos.SetEnabled(gAraCall.PosTieneSuf);
        // Gives the item's own product code back its usage, which BInsSbt_Click had set to
        // forbidden when a line was inserted.
        BMain::AplicaIndicador(dqnCodEAN, "");
    } catch (const rt::Error& e) {
        MuestraError(e);
    }
}

void FItem::LVSItem_KeyDown(int& keyCode, int&) {
    if (keyCode == forms::key::Delete) BBajSbt_Click();
}

void FItem::LVSItem_ItemClick(forms::ListItem& linea) {
    Inicio::HabilitaControl(cmdCopySuf, gAraCall.PosTieneSuf, -1);
    Inicio::HabilitaControl(BSufItem, gAraCall.PosTieneSuf, -1);
    linea.SetSelected(true);
}

std::string FItem::ResumenLinea(int posicion) const {
    const forms::ListItem& l = LVSItem.Item(posicion);
    std::string r = kResFobUnitario + ColumnaSub(l, kUnitario) + kCrLf;
    r += kResCantidad + ColumnaSub(l, kCantidad) + kCrLf;
    r += kResFob + ColumnaSub(l, kFob) + kCrLf;
    // The specific quantity appears only if the position has such a unit, and the suffixes only if
    // it takes them.
    if (ConEspecifica(*this)) r += kResEspecifica + ColumnaSub(l, kEspecifica) + kCrLf;
    r += kResEstadistica + ColumnaSub(l, kEstadistica) + kCrLf;
    if (gAraCall.PosTieneSuf) r += kResSufijos + ColumnaSub(l, kSufijos) + kCrLf;
    if (!ColumnaSub(l, kCodEan).empty()) r += kResCodEan + ColumnaSub(l, kCodEan) + kCrLf;
    if (!gAraCall.IddtApu.empty()) {
        r += kResLapi + gAraCall.IddtApu + kCrLf;
        r += kResItem + AcNartext.Text() + kCrLf;
        // The number shown is the position in the list, the same numbering Actualiza_SBT saves:
        // the third line is "0003".
        r += kResSubitem + CuatroCifras(posicion);
    }
    return r;
}

void FItem::LVSItem_DblClick() {
    try {
        forms::ListItem* linea = LVSItem.SelectedItem();
        if (!linea) return;
        const std::string resumen = ResumenLinea(linea->Index());
        // In mode 2 the summary is for reading only; the line cannot be taken back to the entry
        // fields.
        if (gModo == 2) {
            forms::MsgBox(resumen, forms::mb::OKOnly | forms::mb::Information,
                          Recursos::LoadResString(Recursos::kSistema));
            return;
        }
        // A quantity already in the entry field means a line is being typed, and taking another
        // back would overwrite it.
        if (!ValorSub(AcSCant).IsZero()) return;
        std::string sufijo;
        const std::string pregunta = resumen + kCrLf + Catalogo::GetErrMsg(9081, sufijo);
        if (forms::MsgBox(pregunta, forms::mb::YesNo | forms::mb::Question,
                          Catalogo::GetMensaje(9080)) != forms::Answer::Yes)
            return;
        forms::ListItem& l = *linea;
        // The price is taken as the line shows it, not computed again from amount and quantity.
        lblPunit.SetCaption(ColumnaSub(l, kUnitario));
        AcSCant.SetValue(Numero(l, kCantidad));
        acFob.SetValue(Numero(l, kFob));
        AcSCantEsp.SetValue(Numero(l, kEspecifica));
        // Keeps the line's reference while it is edited; BInsSbt_Click writes the tag into the
        // reference column again.
        lblPunit.SetTag(ColumnaSub(l, kReferencia));
        dqnQsbtUntEst.SetValue(Numero(l, kEstadistica));
        // The suffixes wait here as if they had just been entered, so the line can be inserted
        // again without choosing them anew.
        gAraCall.SufijosIng = ColumnaSub(l, kSufijos);
        dqnCodEANSBT.SetValue(ColumnaSub(l, kCodEan));
        ActSumas(l, -1);
        // Within ActSumas, the checks of the specific and statistical quantities may write the
        // declared one. It is set to the list's total again before CopiaCantidadDeclarada copies
        // from it.
        AcQartuntdcl.SetValue(Catalogo::ValorDecimal(LaCantTotDesc.Caption()));
        CopiaCantidadDeclarada(*this);
        QuitaDelCatalogo(*this, ColumnaSub(l, kCodEan));
        later::FDescItem::SetCodRotulo(*this, ColumnaSub(l, kCodRotulo));
        later::FDescItem::SetValRotulo(*this, ColumnaSub(l, kValRotulo));
        later::FDescItem::SetDescArt(*this, ColumnaSub(l, kDescripcion));
        // Last, because everything above still reads columns through l.
        LVSItem.RemoveItem(l.Index());
    } catch (const rt::Error& e) {
        MuestraError(e);
    }
}

// ---- Inserting a line ---------------------------------------------------------------------------

void FItem::BInsSbt_Click() {
    try {
        forms::Hourglass reloj;
        auto rechaza = [&](int32_t mensaje, dorquin::Dorquin* foco) {
            // The normal pointer comes back before the message opens, instead of the hourglass
            // staying over it. foco may be null when no single field is to blame.
            reloj.Normal();
            Catalogo::MsgError(mensaje);
            if (foco) foco->SetFocus();
        };
        if (!UtilFnc::ValidaControles(
                {&AcSCant, &acFob, &AcSCantEsp, &dqnQsbtUntEst, &dqnCodEANSBT}))
            return;
        // A line needs amount, declared quantity and statistical quantity, and the specific
        // quantity as well if the position has that unit. Zero counts as missing.
        if (ValorSub(acFob).IsZero() || ValorSub(AcSCant).IsZero() ||
            ValorSub(dqnQsbtUntEst).IsZero() ||
            (ConEspecifica(*this) && ValorSub(AcSCantEsp).IsZero()))
            return rechaza(2002, &AcSCant);
        // An obligatory product code of the item's type: the sub-item must carry its own.
        if (dqnCodEAN.Tag() == "0" && rt::Trim(dqnCodEANSBT.Text()).empty())
            return rechaza(2002, &dqnCodEANSBT);
        bool cancel = false;
        // The comparisons below depend on the declared unit, so it is checked again even if nobody
        // touched it.
        AcCartuntdcl.NewValidate(cancel);
        if (cancel) {
            AcCartuntdcl.SetFocus();
            return;
        }
        // Tested before adding, hence >=: with 299 lines one more fits, with 300 it does not.
        if (LVSItem.ItemCount() >= kMaxSubitems) return rechaza(9082, nullptr);
        // The same unit cannot carry two quantities: 10 declared and 12 statistical in one unit is
        // refused with 2160. The specific quantity has the same rule further down.
        if (TextoDe(AcCartuntdcl) == LaCartuntestDesc.Caption() &&
            ValorSub(dqnQsbtUntEst) != ValorSub(AcSCant))
            return rechaza(2160, &AcSCant);
        if (gAraCall.PosTieneSuf && gAraCall.SufijosIng.empty()) {
            rechaza(2137, nullptr);
            if (BSufItem.Enabled()) BSufItem.SetFocus();
            return;
        }
        if (DeclaradaEsEspecifica(*this) && ValorSub(AcSCantEsp) != ValorSub(AcSCant))
            return rechaza(2161, nullptr);

        const std::string descArt = later::FDescItem::DescArt(*this);
        const std::string codRotulo = later::FDescItem::CodRotulo(*this);
        const std::string valRotulo = later::FDescItem::ValRotulo(*this);
        // The check works on copies: what it may change in d, c and v is not what the line stores,
        // which is the text read above.
        std::string d = descArt, c = codRotulo, v = valRotulo;
        if (!BatchFnc::ValidaDescYRotulo(TipoDestSub(), AcCarttyp.Text(), d, c, v)) return;
        const rt::Decimal unitario = Catalogo::ValorDecimal(lblPunit.Caption());
        // A line is identified by its suffixes and unit price. Two lines with the same pair are
        // refused even if their quantities differ.
        if (BuscaLineaSBT(gAraCall.SufijosIng, unitario) != 0) return rechaza(2139, &AcSCant);

        rt::Decimal montoSrv;
        std::string indicador, error;
        if (!TekalSrv::ConsultaEdt(AcIespnce.Text(), gAraCall.SufijosIng, AcCartpayori.Text(),
                                   AcCartpayprc.Text(), AcCartuso.Text(), acCartPagReg.Text(),
                                   acCartCalDst.Text(), Globales::gCstaImpExp, montoSrv, indicador,
                                   error))
            return;
        CDataBase& db = Globales::DataBase();
        // cotizacion starts from the rate in gAraCall and is a local copy, so the call does not
        // alter the stored one.
        rt::Decimal convertido, cotizacion = gAraCall.CotDivisa;
        if (!later::CruceExpo::CalculoCotizacion(
                gAraCall.cddtdevfob, db.PtrCNat("DEVLIQ", 1), db.OperDate(), ValorSub(acFob), "LIQ",
                Globales::gCstaImpExp, convertido, cotizacion, error))
            return;
        // From here on the products belong to the lines, so the item's own code leaves the
        // catalogue cache and its field is forbidden until the last line is removed.
        QuitaDelCatalogo(*this, TextoDe(dqnCodEAN));
        dqnCodEAN.SetTypeUse(CK_TypeUse::TForbidden);

        forms::ListItem& l = LVSItem.AddItem(rt::Trim(lblPunit.Caption()), {}, 1);
        SetColumna(l, kCantidad, AcSCant.Text());
        SetColumna(l, kFob, acFob.Text());
        // A missing specific quantity is stored as a space, as CargoSubItm does for a null one.
        SetColumna(l, kEspecifica, AcSCantEsp.Text().empty() ? " " : AcSCantEsp.Text());
        SetColumna(l, kIext, "");
        SetColumna(l, kReferencia, lblPunit.Tag());
        SetColumna(l, kFobLiq, rt::Format(convertido, kFormatoMonto));
        SetColumna(l, kEstadistica, dqnQsbtUntEst.Text());
        SetColumna(l, kMontoSrv, rt::Format(montoSrv, kFormatoMonto));
        SetColumna(l, kIndicadorSrv, indicador);
        SetColumna(l, kSufijos, gAraCall.SufijosIng);
        SetColumna(l, kMarcaEdt, Globales::gCodSi);
        SetColumna(l, kCodEan, TextoDe(dqnCodEANSBT));
        SetColumna(l, kDescripcion, descArt);
        SetColumna(l, kCodRotulo, codRotulo);
        SetColumna(l, kValRotulo, valRotulo);

        // ActSumas reads the columns, so it has to come after all of them are set.
        ActSumas(l, 1);
        BBajSbt.SetEnabled(true);
        ClearLineSBT();
        // ClearLineSBT does not touch the suffixes; if they stayed, the next line would take them
        // without asking.
        gAraCall.SufijosIng.clear();
        std::vector<dorquin::Dorquin*> calculados = {&AcQartuntest, &AcQartunde, &AcQartuntdcl};
        // The net weight becomes a calculated field only when the declared unit is "01", since
        // only then does it follow the lines' quantities.
        if (TextoDe(AcCartuntdcl) == "01") calculados.push_back(&AcQartkgrnet);
        calculados.push_back(&AcMartfob);
        for (dorquin::Dorquin* q : calculados)
            if (q->TypeUse() != CK_TypeUse::TForbidden) BMain::AplicaIndicador(*q, "V");
        if (gModo != 2) SetItemModif(true);
        Inicio::HabilitaControl(BPresup, LVSItem.ItemCount() != 1, -1);
        gAraCall.CArtSBItem = Globales::gCodSi;
        AcSCant.SetFocus();
    } catch (const rt::Error& e) {
        MuestraError(e);
    }
}

// ---- Load, save and check of the list -----------------------------------------------------------

void FItem::CargoSubItm() {
    bool duplicados = false;
    try {
        CDataBase& db = Globales::DataBase();
        const std::string& iddt = Globales::gIddt;
        const std::string& nart = gAraCall.Nart;
        ado::RecordsetPtr rs;
        // The order by ISBT gives the lines their positions and decides which duplicate prevails:
        // the later row overwrites the earlier one's line.
        if (db.GetRs("SELECT * FROM SBT WHERE IDDT = ? AND NART = ? AND ISBT <> '0000' "
                     "ORDER BY ISBT",
                     {iddt, nart}, rs)) {
            gAraCall.CArtSBItem = Globales::gCodSi;
            LVSItem.Clear();
            auto descripciones = BatchFnc::RecuperoDescYRotulos(iddt, nart);
            rt::Decimal cantidad, fob, especifica, estadistica;
            // Called with -1 to withdraw a line's old figures before it is rewritten, and with 1
            // once it is filled.
            auto suma = [&](const forms::ListItem& l, int signo) {
                const rt::Decimal s(signo);
                cantidad += s * Numero(l, kCantidad);
                fob += s * Numero(l, kFob);
                especifica += s * Numero(l, kEspecifica);
                estadistica += s * Numero(l, kEstadistica);
            };
            // The lines by their suffixes and unit price, as BuscaLineaSBT compares them:
            // the first line of each.
            std::map<std::pair<std::string, rt::Decimal>, int16_t> lineas;
            const auto clave = [](const forms::ListItem& l) {
                return std::pair(ColumnaSub(l, kSufijos), Numero(l, kUnitario));
            };
            // The names must stay in the same order as CampoSbt, whose values index the row.
            // Adding or moving one without the other shifts the columns that follow.
            BatchFnc::LeeFilas(
                *rs,
                {"CSBTSVL", "MSBTUNITAR", "ISBT", "QSBTUNTDCL", "MSBTFOB", "QSBTDE", "IEXT",
                 "ISBTREF", "MSBTFOBDOL", "QSBTUNTEST", "QSBTVALST", "CSBTCODEAN"},
                [&](const rt::Variant* const* v) {
                    auto texto = [v](int c) { return UtilFnc::NzStr(*v[c]); };
                    auto monto = [v](int c) {
                        return rt::Format(UtilFnc::NzDec(*v[c]), kFormatoMonto);
                    };
                    const std::string sufijos = texto(sSufijos);
                    const rt::Decimal unitario = UtilFnc::NzDec(*v[sUnitario]);
                    const auto hallada = lineas.find(std::pair(sufijos, unitario));
                    const int16_t pos = hallada == lineas.end() ? 0 : hallada->second;
                    const BatchFnc::DescYRotulo& dr = descripciones[texto(sIsbt)];
                    forms::ListItem* l = nullptr;
                    if (pos != 0) {
                        l = &LVSItem.Item(pos);
                        suma(*l, -1);
                        duplicados = true;
                    } else {
                        l = &LVSItem.AddItem("");
                    }
                    SetColumna(*l, kUnitario, rt::Format(unitario, kFormatoUnitario));
                    SetColumna(*l, kCantidad, monto(sCantidad));
                    SetColumna(*l, kFob, monto(sFob));
                    SetColumna(*l, kEspecifica,
                               v[sEspecifica]->IsNull() ? " " : monto(sEspecifica));
                    SetColumna(*l, kIext, texto(sIext));
                    SetColumna(*l, kReferencia, texto(sReferencia));
                    SetColumna(*l, kFobLiq, texto(sFobLiq));
                    SetColumna(*l, kEstadistica, texto(sEstadistica));
                    SetColumna(*l, kMontoSrv, texto(sMontoSrv));
                    SetColumna(*l, kIndicadorSrv, "");
                    SetColumna(*l, kSufijos, sufijos);
                    SetColumna(*l, kMarcaEdt, "N");
                    SetColumna(*l, kCodEan, texto(sCodEan));
                    SetColumna(*l, kDescripcion, dr.descripcion);
                    SetColumna(*l, kCodRotulo, dr.codRotulo);
                    SetColumna(*l, kValRotulo, dr.valRotulo);
                    // The sums are taken from the line's formatted columns, so the totals agree
                    // with what the list shows.
                    suma(*l, 1);
                    if (pos == 0) {
                        // The key is built from the line as written, with the price at five
                        // decimals, and a new line is the last one, so the count is its position.
                        lineas.emplace(clave(*l), static_cast<int16_t>(LVSItem.ItemCount()));
                    } else if (clave(*l) != hallada->first) {
                        // The line rewritten no longer compares as it did: the first line of
                        // each key is found again.
                        lineas.clear();
                        for (int i = 1; i <= LVSItem.ItemCount(); ++i)
                            lineas.emplace(clave(LVSItem.Item(i)), static_cast<int16_t>(i));
                    }
                });
            rs->Close();
            LaCantTotDesc.SetCaption(rt::Format(cantidad, kFormatoMonto));
            lblTOTFOB.SetCaption(rt::Format(fob, kFormatoMonto));
            LaCantEspTotDesc.SetCaption(rt::Format(especifica, kFormatoMonto));
            // The totals are placed straight in the fields; the checks that ActSumas runs are not
            // called while loading.
            AcMartfob.SetValue(fob);
            AcQartuntest.SetValue(estadistica);
            AcQartunde.SetValue(especifica);
            AcQartuntdcl.SetValue(cantidad);
            gTotCantEst = estadistica;
        } else {
            rs->Close();
            gAraCall.CArtSBItem = Globales::gCodNo;
            ado::RecordsetPtr propio;
            if (db.GetRs("SELECT CSBTSVL FROM SBT WHERE IDDT = ? AND NART = ? AND ISBT = '0000'",
                         {iddt, nart}, propio)) {
                gAraCall.SufijosIng = UtilFnc::NzStr(propio->Value("CSBTSVL"));
                // gSufijos holds the same suffixes split at the dashes, so both must be filled
                // together.
                if (!gAraCall.SufijosIng.empty()) gSufijos = Parte(gAraCall.SufijosIng);
            } else {
                gAraCall.SufijosIng.clear();
            }
            propio->Close();
        }
    } catch (const rt::Error& e) {
        Critico(e.Description());
        return;
    }
    // Shown once after the whole load, however many rows were merged. A failed load has returned
    // before this.
    if (duplicados) forms::MsgBox(kDuplicados, forms::mb::OKOnly | forms::mb::Information, "Item");
}

// Writes every line of the list as a new SBT row inside one transaction. It inserts and deletes
// nothing, so rows already stored for the item are not replaced here.
bool FItem::Actualiza_SBT() {
    return rt::Extending("FItem.Actualiza_SBT", [&] {
        CDataBase& db = Globales::DataBase();
        CDataBase::Transaccion tx(db);
        // Decided for all lines at once by the item's total: with a zero specific quantity, each
        // row stores null in QSBTDE whatever its column holds.
        const bool conEspecifica = !ValorSub(AcQartunde).IsZero();
        std::vector<rt::Variant> valores;
        for (int i = 1; i <= LVSItem.ItemCount(); ++i) {
            const forms::ListItem& l = LVSItem.Item(i);
            auto n = [&l](int c) { return rt::Variant(Numero(l, c)); };
            // Fifteen values per line, in the order of the column list below and matching the 15
            // passed with it. The quantity appears twice on purpose, for QSBTUNTDCL and
            // QSBTUNTDSP. The number comes from the position, so lines loaded as 0001 and 0003 are
            // saved as 0001 and 0002.
            valores.insert(valores.end(), {Globales::gIddt, gAraCall.Nart, CuatroCifras(i), n(kFob),
                                           n(kCantidad), n(kCantidad), n(kUnitario), n(kFobLiq),
                                           n(kMontoSrv), n(kEstadistica), ColumnaSub(l, kIext),
                                           ColumnaSub(l, kReferencia), ColumnaSub(l, kSufijos),
                                           conEspecifica ? n(kEspecifica) : rt::Variant(rt::Null),
                                           UtilFnc::NuloSiVacio(ColumnaSub(l, kCodEan))});
        }
        BatchFnc::InsertaFilas(
            "INSERT INTO SBT (IDDT, NART, ISBT, MSBTFOB, QSBTUNTDCL, QSBTUNTDSP, MSBTUNITAR, "
            "MSBTFOBDOL, QSBTVALST, QSBTUNTEST, IEXT, ISBTREF, CSBTSVL, QSBTDE, CSBTCODEAN)",
            15, valores);
        // Reached only if the insertion did not throw.
        tx.Confirma();
        return true;
    });
}

namespace {

// A refused line: selected, bold, the message as its tool tip, scrolled into view.
void Marca(forms::ListItem& l, const std::string& mensaje) {
    l.SetSelected(true);
    l.SetBold(true);
    l.SetToolTipText(mensaje);
    l.EnsureVisible();
}

}  // namespace

bool FItem::ValidaSubItems() {
    const int lineas = LVSItem.ItemCount();
    // A single sub-item is refused with 2136. An empty list is allowed and goes on to the sum of
    // the items.
    if (lineas == 1) {
        Catalogo::MsgError(2136);
        return false;
    }
    if (lineas > kMaxSubitems) {
        Catalogo::MsgError(9082);
        return false;
    }
    // Stops at the first line refused, marking it and bringing tab 4 to the front. Lines before it
    // have already been rewritten with the checked texts.
    for (int i = 1; i <= lineas; ++i) {
        forms::ListItem& l = LVSItem.Item(i);
        if (gAraCall.PosTieneSuf && rt::Trim(ColumnaSub(l, kSufijos)).empty()) {
            const std::string mensaje = Catalogo::GetMensaje(9024);
            Critico(mensaje);
            Marca(l, mensaje);
            TInfo_.SetTab(4);
            return false;
        }
        // A position without suffixes must not save any left over in the line.
        if (!gAraCall.PosTieneSuf) SetColumna(l, kSufijos, "");
        std::string d = ColumnaSub(l, kDescripcion), c = ColumnaSub(l, kCodRotulo),
                    v = ColumnaSub(l, kValRotulo);
        try {
            BatchFnc::ValidaDescYRotulo(TipoDestSub(), AcCarttyp.Text(), d, c, v);
        } catch (const rt::Error& e) {
            Critico(e.Description());
            Marca(l, e.Description());
            TInfo_.SetTab(4);
            return false;
        }
        // Here what the check left in the three texts is stored in the line, and from there it is
        // used again if the line is taken back for editing.
        SetColumna(l, kDescripcion, d);
        SetColumna(l, kCodRotulo, c);
        SetColumna(l, kValRotulo, v);
    }
    // A database that cannot be read refuses nothing: its error goes to the caller, which
    // says what to check and leaves the item as it was.
    ado::RecordsetPtr ddt;
    // The answer of GetRs is not needed: whether a row exists is read from Eof below.
    Globales::DataBase().GetRs("SELECT MDDTFOB FROM DDT WHERE IDDTEXT = ?", {Globales::gIddt}, ddt);
    // No cover: another workstation removed the declaration meanwhile.
    if (ddt->Eof()) MarcaPropia::NoEsta();
    // Without a cover row the declaration's FOB is taken as 0, and a null amount goes through
    // NzDec, so SumaItems gets a number either way.
    const rt::Variant fobDeclaracion = ddt->Eof()
                                           ? rt::Variant(rt::Decimal(0))
                                           : rt::Variant(UtilFnc::NzDec(ddt->Value("MDDTFOB")));
    ddt->Close();
    // The last test compares the items' FOB with the declaration's through SumaItems; if it fails,
    // message 2131 is shown and tab 4 opened, where the lines can be corrected.
    if (ItemDb::SumaItems(ValorSub(AcMartfob), "MARTFOB", fobDeclaracion, AcCarttyp.Text(),
                          AcNartext.Text()))
        return true;
    Catalogo::MsgError(2131);
    TInfo_.SetTab(4);
    return false;
}

}  // namespace items
