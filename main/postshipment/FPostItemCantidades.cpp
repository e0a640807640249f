// FPostItem: the item tab's field rules, the quantity rule, the item's storage and
// validation state, the leaving checks and the acceptance.
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/FItem.h"
#include "forms/host.h"
#include "postshipment/BPost.h"
#include "postshipment/FPostCar.h"
#include "postshipment/FPostItem.h"
#include "rt/error.h"
#include "rt/format.h"

namespace {

// Reads the text on screen, so the checks see what the user has typed and not what ART holds.
rt::Decimal ValorCantidad(const dorquin::Dorquin& c) {
    return Catalogo::ValorDecimal(c.Text());
}

// The equality tests of ValidaCantidades all go through here and so share the same setting of 2.
// The ceiling test against Tope() is a plain comparison instead.
bool IgualA2(const rt::Decimal& a, const rt::Decimal& b) {
    return Catalogo::ComparaDecimales(rt::Variant(a), rt::Variant(b), 2);
}

void ErrorCritico(const std::string& texto) {
    forms::MsgBox(texto, forms::mb::Critical, Globales::kTitulo);
}

}  // namespace

// Gives the largest quantity accepted: the declared one plus the percentage stored under PORTOL.
// With 100 declared and "5" stored it is 100 * (1 + 5/100) = 105. A code that does not parse
// counts as 0 percent, so the ceiling is then the declared quantity itself.
rt::Decimal FPostItem::Tope() {
    std::string codigo;
    Globales::DataBase().PtrNat("PORTOL", 1, codigo);
    const auto porcentaje = rt::Decimal::TryParse(codigo);
    const rt::Decimal declarada = Catalogo::ValorDecimal(LaQartuntdclDesc.Caption());
    return declarada *
           (rt::Decimal(1) + (porcentaje ? *porcentaje : rt::Decimal(0)) / rt::Decimal(100));
}

void FPostItem::AcQartuntdcl_ValidateText(bool& cancel) {
    Chequea(
        cancel,
        [&] {
            // A quantity equal to the ceiling passes. The dependent quantities and indicators are
            // refreshed only once the value has been accepted; the return leaves just the lambda,
            // and cancel carries the refusal.
            if (ValorCantidad(AcQartuntdcl) > Tope()) {
                Catalogo::MsgError(9036);
                cancel = true;
                return;
            }
            CargaCantidades(gNart);
            SetItemIndicadores();
        },
        false);
}

void FPostItem::AcQartkgrnet_ValidateText(bool& cancel) {
    Chequea(
        cancel,
        [&] {
            CargaCantidades(gNart);
            // A net weight of zero is accepted only while the shipped quantity is zero too.
            if (!ValorCantidad(AcQartuntdcl).IsZero() && ValorCantidad(AcQartkgrnet).IsZero()) {
                // Refused and the form stays open, so that nothing entered on the item is lost.
                forms::MsgBox(
                    "No es correcto declarar Total Kilo Neto en 0 teniendo la Cantidad de "
                    "Unidades Embarcadas distinta de 0",
                    forms::mb::Critical, "Tekal Novra - Errores");
                cancel = true;
                return;
            }
            SetItemIndicadores();
        },
        false);
}

// Writes the amounts and quantities on screen to the item's ART row, found by the external number
// in the caption. If there is no such row it returns quietly and the caller is not told. It does
// not touch CARTETA, which GrabaEstadoItem keeps.
void FPostItem::ActualizaItem() {
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs("SELECT * FROM ART WHERE IDDT = ? AND NARTEXT = ?",
                                    {rt::Variant(gIddt), rt::Variant(LaNartextDesc.Caption())}, rs,
                                    CDataBase::kCmdText, CDataBase::kRsReadWrite)) {
        rs->Close();
        return;
    }
    auto v = [](const dorquin::Dorquin& c) { return rt::Variant(ValorCantidad(c)); };
    rs->SetValue("MARTFOB", rt::Variant(Catalogo::ValorDecimal(LaMartfobDesc.Caption())));
    rs->SetValue("MARTUNITAR", rt::Variant(Catalogo::ValorDecimal(LaMartunitarDesc.Caption())));
    rs->SetValue("MARTAJUINC", v(AcMartajuinc));
    rs->SetValue("MARTAJUDED", v(AcMartjuded));
    rs->SetValue("MARTINSTMP", v(AcMartinstmp));
    rs->SetValue("MARTINSCON", v(AcMartinscon));
    rs->SetValue("QARTUNTDCL", v(AcQartuntdcl));
    // QARTUNTDSP follows the shipped quantity unless CARTSBITEM holds the yes code, in which case
    // it is 0. With 50 shipped it becomes 50 for a plain item and 0 for a flagged one.
    rs->SetValue("QARTUNTDSP", UtilFnc::NzStr(rs->Value("CARTSBITEM")) != Globales::gCodSi
                                   ? v(AcQartuntdcl)
                                   : rt::Variant(rt::Decimal(0)));
    rs->SetValue("QARTUNTEST", v(AcQartuntest));
    rs->SetValue("QARTDE", v(AcQartde));
    rs->SetValue("QARTKGRNET", v(AcQartkgrnet));
    rs->Update();
    rs->UpdateBatch();
    rs->Close();
}

// Sets the state that ItemValido, ItemsValidos and ActualizaCancel depend on. The row is found by
// NARTEXT from the caption, whereas ItemValido looks it up by NART.
void FPostItem::GrabaEstadoItem(bool valido) {
    Globales::DataBase().ExecuteSQL(
        "UPDATE ART SET CARTETA = ? WHERE IDDT = ? AND NARTEXT = ?",
        {rt::Variant(valido ? Globales::gCodValido : Globales::gCodInvalido), rt::Variant(gIddt),
         rt::Variant(LaNartextDesc.Caption())});
}

bool FPostItem::ItemValido(const std::string& pIddt, const std::string& pNart) {
    ado::RecordsetPtr rs;
    const bool hay =
        Globales::DataBase().GetRs("SELECT CARTETA FROM ART WHERE IDDT = ? AND NART = ?",
                                   {rt::Variant(pIddt), rt::Variant(pNart)}, rs);
    // A missing row, or a state other than gCodValido, counts as not valid.
    const bool valido = hay && UtilFnc::NzStr(rs->Value("CARTETA")) == Globales::gCodValido;
    rs->Close();
    return valido;
}

// Looks for items of the declaration marked with gCodInvalido. Unlike ItemValido, it lets through
// a row whose state is neither of the two codes.
bool FPostItem::ItemsValidos() {
    ado::RecordsetPtr rs;
    const bool hay =
        Globales::DataBase().GetRs("SELECT NART FROM ART WHERE IDDT = ? AND CARTETA = ?",
                                   {rt::Variant(gIddt), rt::Variant(Globales::gCodInvalido)}, rs);
    rs->Close();
    return !hay;
}

// Compares the item's quantities with their reference and with the totals of its sub-items. It
// changes nothing; a false result lets SaleItem finish with cantidadesOk still false.
bool FPostItem::ValidaCantidades(const std::string& nart) {
    try {
        // Without sub-items there are no totals to compare, so the reference tests below are
        // skipped as well.
        if (LVSItem.ItemCount() == 0) return true;
        rt::Decimal sCant, sEsp, sEst;
        SumaSubItems(sCant, sEsp, sEst);
        const rt::Decimal embarcada = ValorCantidad(AcQartuntdcl);
        // In exact mode the shipped quantity must equal the first NARLREAL found in ARL or,
        // without such a row, the declared QARTUNTDCL. Otherwise the sub-item total only has to
        // stay within Tope().
        if (Exacto()) {
            ado::RecordsetPtr arl;
            const bool hay = Globales::DataBase().GetRs(
                "SELECT NARLREAL FROM ARL WHERE IRVI = ? AND NART = ? ORDER BY rowid",
                {rt::Variant(gIddt), rt::Variant(nart)}, arl);
            const rt::Decimal cumplida =
                hay ? UtilFnc::NzDec(arl->Value("NARLREAL")) : rt::Decimal(0);
            arl->Close();
            if (hay) {
                if (!IgualA2(embarcada, cumplida)) {
                    ErrorCritico("Las cantidades deben ser iguales a las cumplidas.");
                    return false;
                }
            } else {
                // The snapshot must be placed on this item first, because gRsArt is read below at
                // its current row.
                const bool fila = PosicionaSnapshot();
                if (!fila) {
                    forms::MsgBox("No se encuentran las cantidades declaradas.",
                                  forms::mb::Critical | forms::mb::OKCancel, Globales::kTitulo);
                    return false;
                }
                if (!IgualA2(embarcada, UtilFnc::NzDec(cover_->gRsArt->Value("QARTUNTDCL")))) {
                    ErrorCritico("Las cantidades deben ser iguales que las declaradas.");
                    return false;
                }
            }
        } else if (sCant > Tope()) {
            Catalogo::MsgError(9036);
            return false;
        }
        const char* cola = "\nPara dejar el ítem válido deberá corregirlas";
        // Each total must match its own item field: shipped, specific duty and statistical
        // quantity. With 10 shipped and sub-items of 4 and 5, the total of 9 is refused. The first
        // mismatch ends the check, so the user sees one message at a time.
        if (!IgualA2(embarcada, sCant)) {
            ErrorCritico(std::string("La suma de las cantidades declaradas de los subitems no "
                                     "coincide con la del ítem.") +
                         cola);
            return false;
        }
        if (!IgualA2(ValorCantidad(AcQartde), sEsp)) {
            ErrorCritico(std::string("La suma de las cantidades de derecho específico de los "
                                     "subitems no coincide con la del ítem.") +
                         cola);
            return false;
        }
        if (!IgualA2(ValorCantidad(AcQartuntest), sEst)) {
            ErrorCritico(std::string("La suma de las cantidades estadísticas de los subitems no "
                                     "coincide con la del ítem.") +
                         cola);
            return false;
        }
        return true;
    } catch (const rt::Error& e) {
        // An error counts as a failed check, so BOk_Click ends up marking the item invalid.
        forms::MsgBox("Error [" + std::to_string(e.Number()) + "]: " + e.Description(),
                      forms::mb::Critical, std::string(Globales::kTitulo) + " - Error");
        return false;
    }
}

// Reports two things. A false return means something must be corrected before leaving. A true
// return with cantidadesOk false means the data was stored but the quantities do not agree, and
// BOk_Click then marks the item invalid. Only true in both lets the acceptance go on.
bool FPostItem::SaleItem(bool& cantidadesOk) {
    cantidadesOk = false;
    if (!gIsbt.empty()) {
        ErrorCritico("Error en los subitems");
        StItem.SetTab(1);
        return false;
    }
    // Text here means a cancellation line is still being entered, perhaps one that
    // lstCancel_DblClick took out of the list. Going on would store the list without it.
    if (!acIddtApu.Text().empty()) {
        forms::MsgBox("Falta insertar lineas de cancelaciones", forms::mb::Critical, Caption());
        StItem.SetTab(2);
        return false;
    }
    if (!UtilFnc::ValidaForm(*this)) return false;
    // Stored before the quantities are checked, so the entered figures are kept even when they do
    // not agree.
    ActualizaItem();
    if (!ValidaCantidades(gNart)) return true;
    // Both sides are rounded to six decimals before comparing, and an equal deduction is allowed.
    // With an FOB of 1000 and an addition of 50 the limit is 1050: 1050 passes and 1050.01 is
    // refused.
    const rt::Decimal deducir = UtilFnc::Redondea(rt::Variant(ValorCantidad(AcMartjuded)), 6);
    const rt::Decimal tope = UtilFnc::Redondea(
        rt::Variant(Catalogo::ValorDecimal(LaMartfobDesc.Caption()) + ValorCantidad(AcMartajuinc)),
        6);
    if (deducir > tope) {
        Catalogo::MsgError(2132);
        return false;
    }
    // Has to come before ActualizaCancel, which hands gCtc to the cancellation check and stores
    // its ICTC and version with the lines.
    if (!gCtc.ICTC().empty()) later::CCtc::CalculoMinIns(gCtc, ValorCantidad(AcQartuntdcl));
    if (!ActualizaInsumosPlaza(gNart)) return false;
    if (!ActualizaCancel(gNart)) return false;
    cantidadesOk = true;
    return true;
}

// Accepts the item: SaleItem stores and checks it, then the state of the whole declaration is
// tested, and only then are the totals updated and the form hidden. Each early return leaves the
// form open.
void FPostItem::BOk_Click() {
    try {
        // Shows the wait cursor for the whole method; the message branches below call Normal()
        // first so that the user gets the usual cursor back.
        forms::Hourglass reloj;
        bool ok = false;
        if (!SaleItem(ok)) return;
        if (!ok) {
            GrabaEstadoItem(false);
            return;
        }
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        // Read after SaleItem, so it adds up the rows ActualizaCancel has just written. A SUM over
        // no rows still returns one row holding null, hence the null test below.
        db.GetRs("SELECT SUM(QDCNAPU) AS T FROM DCN WHERE IDCN = ? AND NDCNART = ?",
                 {rt::Variant(gIddt), rt::Variant(gNart)}, rs);
        const rt::Variant cancelada = rs->Eof() ? rt::Variant() : rs->Value("T");
        rs->Close();
        const rt::Decimal embarcada = ValorCantidad(AcQartuntdcl);
        if (!cancelada.IsNull() && UtilFnc::NzDec(cancelada) != embarcada && embarcada.IsZero()) {
            reloj.Normal();
            forms::MsgBox("No puede cancelar cantidades mayores a : " + AcQartuntdcl.Text(),
                          forms::mb::Critical, "Sistema Novra");
            return;
        }
        // The order matters on both sides. Marked valid any earlier, the item would make
        // ActualizaCancel skip its rewrite; marked later, ItemsValidos could still find this very
        // item invalid.
        GrabaEstadoItem(true);
        if (!ItemsValidos()) {
            reloj.Normal();
            ErrorCritico("Existen ítems invalidos.");
            return;
        }
        // In exact mode ItemsModificados is not called, so unchanged items are acceptable there.
        if (!(Exacto() || BPost::ItemsModificados(gIddt, cover_->gRsArt))) {
            reloj.Normal();
            Catalogo::MsgError(9038);
            return;
        }
        // Adds up MARTFOB over the declaration's ART rows, including the value ActualizaItem has
        // just stored. This one total feeds the cover, DDT and ProrrateaItems, so the three agree.
        const rt::Decimal fob = BPost::SumaCampo("ART", "MARTFOB", "IDDT", gIddt, "");
        ActualizaFobCaratula(fob);
        db.ExecuteSQL("UPDATE DDT SET MDDTFOB = ? WHERE IDDT = ?",
                      {rt::Variant(fob), rt::Variant(gIddt)});
        cover_->ProrrateaItems(gIddt, fob, Catalogo::ValorDecimal(cover_->dqnMddtFle.Text()),
                               Catalogo::ValorDecimal(cover_->dqnMddtAss.Text()));
        Hide();
    } catch (const rt::Error& e) {
        ErrorEvento(e);
    }
}
