// FPostItem: the tab "Insumos Comprados en plaza": the inputs of the item's goods bought
// on the local market, each one an input of the item's classification certificate. The
// list lVInsPlz is the working copy of the item's AFI rows from the load to the store.
//
// lVInsPlz: text the invoice or delivery note, 1 seller's CUIT, 2 NCM position, 3 quantity
// "#,##0.00", 4 order number of the certificate input matched, 5 the last store's error;
// the tag is the yes code once the line has been matched.
#include <memory>
#include <string>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "core/later/Certificados.h"
#include "core/later/frmConPosAra.h"
#include "forms/host.h"
#include "items/CInsumos.h"
#include "items/LineasSolapa.h"
#include "postshipment/FPostItem.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace {

namespace solapa = items::solapa;

// Serves both for showing a quantity and, at the store, for rounding it, so AFI keeps the figure
// the list shows.
constexpr const char* kFormatoInsumo = solapa::kFormatoDos;
constexpr const char* kSinCtc = "No puede haber insumos comprados en plaza si no existen CTC";
// String 1095.
constexpr const char* kErroresInsumos = "Errores en insumos comprados en plaza";

std::string TextoInsumo(const dorquin::Dorquin& c) {
    return UtilFnc::NzStr(c.Value());
}

// Reads sub-item 4 back as a number. It accepts one to four digits only, so std::stoi cannot throw
// and the result, at most 9999, fits an int16_t. " 12 " gives 12; "", "-3" and "12345" give 0.
int16_t OrdenInsumo(const std::string& texto) {
    const std::string t = rt::Trim(texto);
    if (t.empty() || t.size() > 4 || t.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return static_cast<int16_t>(std::stoi(t));
}

// The number of the first rule a stored line breaks; 0 when it passes. `insumo` gets the
// certificate input the position names.
int32_t ReglaInsumo(const forms::ListItem& l, CInsumos& insumos, std::shared_ptr<CInsumo>& insumo) {
    // The tests run from the line alone to the certificate, and the first refusal ends them, so
    // `insumo` is written only once CUIT, position and quantity have passed.
    if (!Catalogo::ValidaCuit(l.SubItem(1))) return 2003;
    std::string codigo = "0";  // the rules answer their message number, showing nothing
    if (!later::BatchFnc::ValidaFormatoNCM(l.SubItem(2), codigo)) return std::atoi(codigo.c_str());
    codigo = "0";
    // A refused quantity gets the fixed number 2135; the position's refusal above returns the
    // number the rule put in `codigo`.
    if (!later::BatchFnc::ValidaQafiCanc(Catalogo::ValorDecimal(l.SubItem(3)), codigo)) return 2135;
    insumo = insumos.FindPosNcm(l.SubItem(2));
    return insumo ? 0 : 154;
}

}  // namespace

// Each entry field has NewValidate on OnValidate; three of them add a rule of their own on
// OnValidateText. The invoice has none: the insert just requires it not to be empty.
void FPostItem::ConectaInsumos() {
    LaIafidoc.SetCaption("Factura / Remito :");
    LaCaficVen.SetCaption("CUIT del vendedor :");
    LaNcm.SetCaption("Posicion NCM :");
    LaQaficanc.SetCaption("Cantidad de Insumo :");
    BInsPlz.SetCaption("&Insertar");
    BDelPlz.SetCaption("&Dar de baja");
    for (dorquin::Dorquin* c : {&AcIafidoc, &AcCaficVen, &ACNcm}) {
        c->SetTypeMask(dorquin::CK_TIPOS::TText);
        c->SetUpperCase(true);
    }
    for (dorquin::Dorquin* c : {&AcIafidoc, &AcCaficVen, &AcQaficanc})
        c->SetTypeOfList(dorquin::CK_List::TWithoutList);
    AcIafidoc.SetMaxLength(39);
    AcCaficVen.SetMaxLength(11);
    AcCaficVen.SetFixedLength(11);
    ACNcm.SetMaxLength(10);
    ACNcm.SetFixedLength(10);
    ACNcm.SetTypeOfList(dorquin::CK_List::TButton);
    AcQaficanc.SetTypeMask(dorquin::CK_TIPOS::TDecimal);
    AcQaficanc.SetNIntegers(14);
    AcQaficanc.SetNDecimals(2);
    // 21 characters hold the largest amount with its separators: 14 integer digits, 4 thousands
    // marks, the decimal mark and 2 decimals.
    AcQaficanc.SetMaxLength(21);
    AcQaficanc.SetNFormat(true);
    AcQaficanc.SetAlignment(forms::Alignment::Right);
    lVInsPlz.SetView(forms::ListViewMode::Report);
    lVInsPlz.SetFullRowSelect(true);
    lVInsPlz.SetMultiSelect(true);
    lVInsPlz.AddColumn("Factura / remito", 2800);
    lVInsPlz.AddColumn("CUIT Vendedor", 1700);
    lVInsPlz.AddColumn("Posicion NCM", 1700);
    lVInsPlz.AddColumn("Cantidad", 1900, forms::Alignment::Right);
    // Zero width keeps sub-items 4 and 5 out of sight, while the store and the double click still
    // use them.
    lVInsPlz.AddColumn("", 0);
    lVInsPlz.AddColumn("", 0);

    AcIafidoc.OnGotFocus.Connect([this] { EnfocaSolapa(3); });
    // `c` is captured by value: the copied pointer outlives the loop variable and leads to a
    // control of the form.
    for (dorquin::Dorquin* c : {&AcIafidoc, &AcCaficVen, &ACNcm, &AcQaficanc})
        c->OnValidate.Connect([c](bool& cancel) { c->NewValidate(cancel); });
    AcCaficVen.OnValidateText.Connect([this](bool& cancel) { AcCaficVen_ValidateText(cancel); });
    ACNcm.OnValidateText.Connect([this](bool& cancel) { ACNcm_ValidateText(cancel); });
    AcQaficanc.OnValidateText.Connect([this](bool& cancel) { AcQaficanc_ValidateText(cancel); });
    ACNcm.OnClickButton.Connect([this] { ACNcm_ClickButton(); });
    BInsPlz.OnClick.Connect([this] { BInsPlz_Click(); });
    BDelPlz.OnClick.Connect([this] { BDelPlz_Click(); });
    lVInsPlz.OnDblClick.Connect([this] { lVInsPlz_DblClick(); });
    lVInsPlz.OnKeyDown.Connect([this](int& key, int& shift) { lVInsPlz_KeyDown(key, shift); });
}

// Fills the list from the table in rowid order. gIddt must already name the declaration. Without
// rows the list just stays empty.
void FPostItem::CargaInsumosPlaza(const std::string& nart) {
    lVInsPlz.Clear();
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs(
        "SELECT IAFIDOC, CAFICVEN, CAFIPARA, QAFICANC FROM AFI WHERE IDDT = ? AND NART = ? "
        "ORDER BY rowid",

        {rt::Variant(gIddt), rt::Variant(nart)}, rs);
    for (; !rs->Eof(); rs->MoveNext()) {
        forms::ListItem& l = lVInsPlz.AddItem(UtilFnc::NzStr(rs->Value("IAFIDOC")));
        l.SetSubItem(1, UtilFnc::NzStr(rs->Value("CAFICVEN")));
        l.SetSubItem(2, UtilFnc::NzStr(rs->Value("CAFIPARA")));
        l.SetSubItem(3, rt::Format(UtilFnc::NzDec(rs->Value("QAFICANC")), kFormatoInsumo));
        l.SetSubItem(4, "");
        l.SetSubItem(5, "");
        // An empty tag marks the line as not yet matched, so ActualizaInsumosPlaza puts it through
        // ReglaInsumo and looks up its input again.
        l.SetTag("");
    }
    rs->Close();
}

// Clears the entry fields and decides what the tab allows. It counts the lines in lVInsPlz, so the
// list must be loaded before. Entry needs both a certificate and a yes from StaRctc; with a
// certificate but without that yes the tab is closed even if it has lines.
void FPostItem::HabilitaInsumosPlaza() {
    for (dorquin::Dorquin* c : {&AcIafidoc, &AcCaficVen, &ACNcm, &AcQaficanc}) c->SetText("");
    // A local copy, so nothing StaRctc might write to it reaches gDddtoficia.
    std::string fecha = gDddtoficia;
    const std::string tipo = rt::Mid(gIddtext, 6, 4);
    const bool usable = !gCtc.ICTC().empty() && Catalogo::StaRctc(fecha, tipo);
    for (dorquin::Dorquin* c : {&AcIafidoc, &AcCaficVen, &ACNcm, &AcQaficanc})
        BMain::AplicaIndicador(*c, usable ? "F" : "P");
    BInsPlz.SetEnabled(usable);
    // Lines left without a certificate can still be taken out (else no acceptance passes).
    const bool soloBaja = !usable && gCtc.ICTC().empty() && lVInsPlz.ItemCount() > 0;
    BDelPlz.SetEnabled(usable || soloBaja);
    StItem.SetTabEnabled(3, usable || soloBaja);
}

void FPostItem::AcCaficVen_ValidateText(bool& cancel) {
    Chequea(cancel, [&] {
        if (Catalogo::ValidaCuit(AcCaficVen.Text())) return;
        Catalogo::MsgError(2003);
        cancel = true;
    });
}

// The rules below are asked for the number of their refusal ("0": not shown), which
// Rechazo shows.
void FPostItem::ACNcm_ValidateText(bool& cancel) {
    Chequea(cancel, [&] {
        std::string codigo = "0";
        if (later::BatchFnc::ValidaFormatoNCM(TextoInsumo(ACNcm), codigo)) return;
        Rechazo(codigo);
        cancel = true;
    });
}

void FPostItem::AcQaficanc_ValidateText(bool& cancel) {
    Chequea(cancel, [&] {
        std::string codigo = "0";
        if (later::BatchFnc::ValidaQafiCanc(Catalogo::ValorDecimal(AcQaficanc.Text()), codigo))
            return;
        Rechazo(codigo);
        cancel = true;
    });
}

void FPostItem::ACNcm_ClickButton() {
    try {
        const std::string elegida = later::frmConPosAra::EligePosicion(*this, TextoInsumo(ACNcm));
        if (!elegida.empty()) ACNcm.SetValue(rt::Variant(elegida));
    } catch (const rt::Error& e) {
        ErrorEvento(e);
    }
}

// Checks the entry in order (complete, not repeated, matched by the certificate) and adds the line
// only when all three hold. Each refusal restores the pointer before its message, keeps what was
// typed and leaves the list untouched.
void FPostItem::BInsPlz_Click() {
    forms::Hourglass reloj;
    try {
        const rt::Decimal cantidad = Catalogo::ValorDecimal(AcQaficanc.Text());
        if (AcIafidoc.Text().empty() || AcCaficVen.Text().empty() || ACNcm.Text().empty() ||
            !(cantidad > rt::Decimal(0))) {
            reloj.Normal();
            Catalogo::MsgError(2002);
            if (AcIafidoc.CanReachFocus()) AcIafidoc.SetFocus();
            return;
        }
        // The quantity is not part of the comparison: invoice, seller and position identify a
        // line.
        if (later::BatchFnc::ExisteInsPlz(*this, AcIafidoc.Text(), AcCaficVen.Text(),
                                          ACNcm.Text())) {
            reloj.Normal();
            Catalogo::MsgError(2001);
            return;
        }
        const std::shared_ptr<CInsumo> insumo = later::CCtc::Insumos(gCtc).FindPosNcm(ACNcm.Text());
        if (!insumo) {
            reloj.Normal();
            Catalogo::MsgError(154);
            return;
        }
        forms::ListItem& l = lVInsPlz.AddItem(AcIafidoc.Text());
        l.SetSubItem(1, AcCaficVen.Text());
        l.SetSubItem(2, ACNcm.Text());
        l.SetSubItem(3, rt::Format(cantidad, kFormatoInsumo));
        l.SetSubItem(4, std::to_string(insumo->Orden()));
        l.SetSubItem(5, "");
        // The input has just been found, so the line goes in already matched and the store takes
        // its order number from sub-item 4 without testing it again.
        l.SetTag(Globales::gCodSi);
        for (dorquin::Dorquin* c : {&AcIafidoc, &AcCaficVen, &ACNcm, &AcQaficanc}) {
            c->SetText("");
            BMain::AplicaIndicador(*c, "F");
        }
        GrabaEstadoItem(false);
    } catch (const rt::Error& e) {
        reloj.Normal();
        solapa::ErrorInsercion(e);
    }
}

// Takes a line back to the entry fields for change, overwriting what they held. It leaves the list
// at once and comes back through BInsPlz_Click, which looks up the certificate input anew.
void FPostItem::lVInsPlz_DblClick() {
    try {
        forms::ListItem* l = lVInsPlz.SelectedItem();
        if (!l) return;
        if (!l->SubItem(5).empty()) forms::MsgBox(l->SubItem(5), forms::mb::Exclamation, l->Text());
        AcIafidoc.SetText(l->Text());
        AcCaficVen.SetText(l->SubItem(1));
        ACNcm.SetText(l->SubItem(2));
        AcQaficanc.SetText(l->SubItem(3));
        // Last use of `l`: the fields are filled before, since the item is gone after this call.
        lVInsPlz.RemoveItem(l->Index());
        GrabaEstadoItem(false);
    } catch (const rt::Error& e) {
        ErrorEvento(e);
    }
}

void FPostItem::BDelPlz_Click() {
    try {
        solapa::QuitaSeleccionadas(lVInsPlz);
        GrabaEstadoItem(false);
    } catch (const rt::Error& e) {
        ErrorEvento(e);
    }
}

void FPostItem::lVInsPlz_KeyDown(int& keyCode, int&) {
    if (keyCode == solapa::kTeclaSupr) BDelPlz_Click();
}

// Works in two passes: first it matches the lines and stops if one fails, then it replaces the
// item's AFI rows with the list. True means the rows were stored. An empty list passes straight to
// the second pass and so just deletes the rows.
bool FPostItem::ActualizaInsumosPlaza(const std::string& nart) {
    const int lineas = lVInsPlz.ItemCount();
    if (gCtc.ICTC().empty() && lineas > 0) {
        forms::MsgBox(kSinCtc, forms::mb::Critical, Caption());
        return false;
    }
    bool errores = false;
    if (lineas > 0) {
        CInsumos& insumos = later::CCtc::Insumos(gCtc);
        for (int i = 1; i <= lineas; ++i) {
            forms::ListItem& l = lVInsPlz.Item(i);
            const rt::Decimal cantidad = Catalogo::ValorDecimal(l.SubItem(3));
            // Lines matched earlier, by an insert or a previous store, skip the rules; their
            // quantity goes to the input whose order number they carry.
            if (l.Tag() == Globales::gCodSi) {
                insumos.SumaCantUtil(OrdenInsumo(l.SubItem(4)), cantidad);
                continue;
            }
            std::shared_ptr<CInsumo> insumo;
            // A non-zero rule number is a refusal. The loop goes on, so one attempt marks all the
            // refused lines and the broker can correct them together.
            if (const int32_t regla = ReglaInsumo(l, insumos, insumo)) {
                std::string sufijo;
                later::CtcFnc::MarcaLineaError(l, Catalogo::GetErrMsg(regla, sufijo));
                errores = true;
                continue;
            }
            l.SetSubItem(4, std::to_string(insumo->Orden()));
            // Removes the marks an earlier refused attempt may have left on the line.
            l.SetSubItem(5, "");
            l.SetToolTipText("");
            l.SetBold(false);
            l.SetTag(Globales::gCodSi);
            insumos.SumaCantUtil(insumo->Orden(), cantidad);
        }
    }
    if (errores) {
        forms::MsgBox(kErroresInsumos, forms::mb::Critical, Caption());
        return false;
    }
    CDataBase& db = Globales::DataBase();
    try {
        // The delete and the inserts form one transaction, confirmed only after the last line, so
        // an error in between does not confirm a half-written list.
        CDataBase::Transaccion tx(db);
        db.ExecuteSQL("DELETE FROM AFI WHERE IDDT = ? AND NART = ?",
                      {rt::Variant(gIddt), rt::Variant(nart)});
        for (int i = 1; i <= lineas; ++i) {
            const forms::ListItem& l = lVInsPlz.Item(i);
            // Formatting and parsing again rounds to two decimals: 10.456 would become "10.46" and
            // be stored as 10.46.
            const rt::Decimal cantidad = Catalogo::ValorDecimal(
                rt::Format(Catalogo::ValorDecimal(l.SubItem(3)), kFormatoInsumo));
            db.ExecuteSQL(
                "INSERT INTO AFI (IDDT, NART, IAFIDOC, CAFICVEN, CAFIPARA, QAFICANC) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {rt::Variant(gIddt), rt::Variant(gNart), rt::Variant(l.Text()),
                 rt::Variant(l.SubItem(1)), rt::Variant(l.SubItem(2)), rt::Variant(cantidad)});
        }
        tx.Confirma();
        return true;
    } catch (const rt::Error& e) {
        forms::MsgBox(e.Description(), forms::mb::Critical, Caption());
        return false;
    }
}
