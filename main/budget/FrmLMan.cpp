// The manual liquidation form: opening, the concept list (insert, load back, delete), OK,
// Cancel; and the two dialogs whose lists it shares.
#include "budget/FrmLMan.h"

#include <string>
#include <vector>

#include "budget/FrmLManReglas.h"
#include "budget/FrmLMan_internal.h"
#include "budget/LMan.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/FPostCar.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "items/CAraCall.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "tables/TipoDest.h"
#include "tariff/AraCallFnc.h"

namespace budget {

namespace {

using dorquin::CK_TypeUse;

}  // namespace

namespace lman {

// Without a control box the window has no close button of its own, so leaving it goes through the
// form's commands.
void Ventana(forms::Form& f, const char* texto, int ancho, int alto) {
    f.SetCaption(texto);
    f.SetBorderStyle(forms::FormBorder::FixedSingle);
    f.SetControlBox(false);
    f.SetMinButton(false);
    f.SetMaxButton(false);
    f.SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    f.SetClientSize(ancho, alto);
}

void Lista(forms::ListView& l) {
    l.SetView(forms::ListViewMode::Report);
    l.SetFullRowSelect(true);
    // Keeps the chosen row marked after the focus moves to a button, so the user still sees which
    // row a command will act on.
    l.SetHideSelection(false);
}

// Rows count from 1. Cell 0 is the row's text and cells 1 to ColumnCount - 1 are its subitems, so
// a seven-column list gives seven cells per row. RestituyeFilas relies on this same layout.
FilasLista TomaFilas(const forms::ListView& l) {
    FilasLista filas;
    for (int r = 1; r <= l.ItemCount(); ++r) {
        std::vector<std::string> celdas{l.Item(r).Text()};
        for (int c = 1; c < l.ColumnCount(); ++c) celdas.push_back(l.Item(r).SubItem(c));
        filas.push_back(std::move(celdas));
    }
    return filas;
}

// Replaces the whole content of the list with the copy; a row without cells comes back as a row
// with blank text.
void RestituyeFilas(forms::ListView& l, const FilasLista& filas) {
    l.Clear();
    for (const auto& celdas : filas) {
        forms::ListItem& fila = l.AddItem(celdas.empty() ? std::string() : celdas[0]);
        for (size_t c = 1; c < celdas.size(); ++c) fila.SetSubItem(static_cast<int>(c), celdas[c]);
    }
}

void FiltroPorcentaje(int& tecla) {
    if (tecla == 13 || tecla == 8 || tecla == '*' || tecla == ',' || tecla == '.') return;
    if (tecla >= '0' && tecla <= '9') return;
    // A key code of 0 discards the keystroke. Enter (13), Backspace (8), the asterisk, both
    // decimal signs and the digits have already returned above.
    tecla = 0;
    forms::Beep();
}

// Cancel is set first, so each early return refuses the value. The normalised text is written back
// before the range test, which means a value out of range is refused but shown in its normalised
// form. NewValidate runs last and can still set cancel again.
void ValidaPorcentaje(dorquin::Dorquin& campo, bool beneficio, bool& cancel) {
    std::string texto = campo.Text();
    cancel = true;
    if (!(beneficio ? FrmLManReglas::NormalizaCoeficienteBeneficio(texto)
                    : FrmLManReglas::NormalizaCoeficiente(texto)))
        return;
    campo.SetValue(rt::Variant(texto));
    if (!FrmLManReglas::RangoCoeficiente(texto)) return;
    cancel = false;
    campo.NewValidate(cancel);
}

}  // namespace lman

using lman::Lista;
using lman::Ventana;

namespace {

// The form is held in a function-local static, built on first use, and the returned reference to
// the pointer lets UnloadFrmLMan empty it and FrmLManActual fill it again.
std::unique_ptr<FrmLMan>& Instancia() {
    static std::unique_ptr<FrmLMan> f;
    return f;
}

}  // namespace

// ---- the form -----------------------------------------------------------------------

FrmLMan::FrmLMan() : forms::Form("FrmLMan") {
    Ventana(*this, "Liquidación Manual", 8895, 4485);
    lblDecl.SetCaption("Declaración");
    lblItem.SetCaption("Nro. Item ");
    lblNorma.SetCaption("Norma");
    lblConcepto.SetCaption("Concepto");
    lblCoefic.SetCaption("Porcentaje");
    lblBase.SetCaption("Base Imponible");
    lblOblig.SetCaption("Oblig");
    lblMotivo.SetCaption("Motivo");
    cmdBenef.SetCaption("&Beneficios");
    cmdDocu.SetCaption("&Documentos");
    cmdInsert.SetCaption("&Insertar");
    cmdBaja.SetCaption("&Eliminar");
    cmdOk.SetCaption("&Aceptar");
    cmdCancel.SetCaption("&Cancelar");
    cmdCancel.SetCancel(true);
    // Lets the user cancel while the field being left holds a value that its validation would
    // refuse.
    cmdCancel.SetCausesValidation(false);
    Lista(lstLiq);
    // The column order fixes the subitem numbers used throughout: 1 percentage, 2 base, 3 amount,
    // 4 obligation, 5 motive, 6 tax code. The last column has width 0 because the first shows only
    // a description, while the duplicate test, ControlPost and the double click need the code
    // itself. Moving a column means changing all those indexes.
    const std::pair<const char*, double> cols[] = {
        {"Concepto", 2500}, {"Porcentaje", 900}, {"Base Imponible", 1700},
        {"Importe", 1700},  {"Oblig", 600},      {"Motivo", 772},
        {"clqatax", 0}};
    for (int i = 0; i < 7; ++i)
        lstLiq.AddColumn(cols[i].first, cols[i].second,
                         i >= 1 && i <= 3 ? forms::Alignment::Right : forms::Alignment::Left);

    for (dorquin::Dorquin* d : {&dqnNorma, &DqnConcepto, &dqnCoefic, &dqnOblig, &dqnMotivo}) {
        d->SetTypeMask(dorquin::CK_TIPOS::TText);
        d->SetUpperCase(true);
    }
    dqnNorma.SetMaxLength(16);
    dqnNorma.SetTypeOfList(dorquin::CK_List::TWithoutList);
    dqnNorma.SetButtonVisible(false);
    dqnCoefic.SetMaxLength(5);
    dqnCoefic.SetUpperCase(false);
    dqnCoefic.SetAlignment(forms::Alignment::Right);
    dqnCoefic.SetTypeOfList(dorquin::CK_List::TWithoutList);
    dqnCoefic.SetButtonVisible(false);
    dqnBase.SetAlignment(forms::Alignment::Right);
    dqnBase.SetTypeOfList(dorquin::CK_List::TWithoutList);
    dqnBase.SetButtonVisible(false);
    dqnOblig.SetMaxLength(1);
    for (dorquin::Dorquin* d : {&DqnConcepto, &dqnOblig, &dqnMotivo}) {
        d->SetTypeOfList(dorquin::CK_List::TValuesOfDB);
        d->SetNColumns(2);
    }

    DqnConcepto.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& sel,
                                            int16_t& des, std::vector<dorquin::HFColList>& cols) {
        // The operating date is read when the handler runs, not when the form is built, as the
        // form object can outlive one opening.
        std::string fecha = Globales::DataBase().OperDate();
        TipoDest::ListaVigentesCond(DqnConcepto, "TAX", "CTAX", "LTAXABR", fecha, "DTAXEFF",
                                    "DTAXFIN", "BTAXCON", "=", "'S'", sql, sel, des, cols, 1500,
                                    3000, 1, 0);
    });
    dqnMotivo.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& sel,
                                          int16_t& des, std::vector<dorquin::HFColList>& cols) {
        std::string fecha = Globales::DataBase().OperDate();
        TipoDest::ListaVigentes(dqnMotivo, "MGA", "CMGA", "LMGAABR", fecha, "DMGAEFF", "DMGAFIN",
                                sql, sel, des, cols, 800, 2000, 1, 0);
    });
    dqnOblig.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& sel, int16_t& des,
                                         std::vector<dorquin::HFColList>& cols) {
        BCompartido::ListaPtr(dqnOblig, "TIPTAX", sql, sel, des, cols, 800, 2000);
    });
    // The pointer is captured by value: d is the loop variable and is gone by the time the event
    // fires.
    for (dorquin::Dorquin* d : {&DqnConcepto, &dqnBase, &dqnOblig, &dqnMotivo})
        d->OnValidate.Connect([d](bool& cancel) { d->NewValidate(cancel); });
    dqnCoefic.OnValidate.Connect(
        [this](bool& cancel) { lman::ValidaPorcentaje(dqnCoefic, false, cancel); });
    dqnCoefic.OnKeyPress.Connect([](int& tecla) { lman::FiltroPorcentaje(tecla); });
    // Keeps gNorma in step with the field; InitForm hands it back to the caller in pNorma.
    dqnNorma.OnValidate.Connect([this](bool&) { gNorma = Val(dqnNorma); });
    // The description label also serves as state. While it holds text, a concept is pending in the
    // entry fields: Acepta refuses to close and lstLiq_DblClick does not load another row.
    DqnConcepto.OnValidateText.Connect([this](bool& cancel) {
        std::string desc;
        cancel = !FrmLManReglas::ValidaConcepto(Val(DqnConcepto), desc);
        lblDesc.SetCaption(desc);
    });
    dqnBase.OnValidateText.Connect([this](bool& cancel) {
        // gAraSrc is dereferenced here and throughout Abre, so it has to point to the item before
        // InitForm is called.
        cancel = !FrmLManReglas::ValidaBase(Val(dqnBase), gLlamado == "POST", *gAraSrc);
        if (cancel) dqnBase.SetIsTextOk(false);
    });
    dqnOblig.OnValidateText.Connect([this](bool& cancel) {
        std::string indicador;
        cancel = !FrmLManReglas::ValidaObligacion(Val(dqnOblig), indicador);
        // The obligation decides how the motive field behaves; an empty indicator leaves that
        // field as it is.
        if (!indicador.empty()) BMain::AplicaIndicador(dqnMotivo, indicador);
    });
    dqnMotivo.OnValidateText.Connect(
        [this](bool& cancel) { cancel = !FrmLManReglas::ValidaMotivo(Val(dqnMotivo)); });

    lstLiq.OnDblClick.Connect([this] { lstLiq_DblClick(); });
    cmdInsert.OnClick.Connect([this] { cmdInsert_Click(); });
    cmdBaja.OnClick.Connect([this] { cmdBaja_Click(); });
    cmdBenef.OnClick.Connect([this] { cmdBenef_Click(); });
    cmdDocu.OnClick.Connect([this] { cmdDocu_Click(); });
    cmdOk.OnClick.Connect([this] { cmdOk_Click(); });
    cmdCancel.OnClick.Connect([this] { cmdCancel_Click(); });
}

FrmLMan::~FrmLMan() = default;

// Built at the first request and owned by this form, to which it receives a reference. DVD works
// the same way, so neither dialog may be kept beyond the form's life.
frmBNF& FrmLMan::BNF() {
    if (!bnf_) bnf_ = std::make_unique<frmBNF>(*this);
    return *bnf_;
}

frmDVD& FrmLMan::DVD() {
    if (!dvd_) dvd_ = std::make_unique<frmDVD>(*this);
    return *dvd_;
}

std::string FrmLMan::Val(const dorquin::Dorquin& d) const {
    return UtilFnc::NzStr(d.Value());
}

// Runs one complete session: Abre loads the fields and working copies, the modal Show holds
// control until OK or Cancel hides the form, and gAcepta then tells which it was. An error is
// shown here and reported as pOk false, leaving pNorma as it came.
void FrmLMan::InitForm(std::string& pLlamado, std::string& pNorma, std::string& pTipoLiq,
                       bool& pOk) {
    try {
        gLlamado = pLlamado;
        gTipoLiq = pTipoLiq;
        gNorma = pNorma;
        gAcepta = true;
        Abre(pNorma);
        Show(forms::ShowMode::Modal);
        // Accepted, the working collections become the item's; cancelled, the item keeps
        // its own.
        if (gAcepta) {
            // The collections are given away by move, so the form must not use them afterwards;
            // the next Abre makes new copies.
            gAraSrc->SetBeneficios(std::move(Beneficios));
            gAraSrc->SetDocumentos(std::move(Documentos));
            gAraSrc->SetConceptos(std::move(Conceptos));
        } else {
            Beneficios.reset();
            Documentos.reset();
            Conceptos.reset();
        }
        pOk = gAcepta;
        // The norm is returned after a cancel too, so the caller has to look at pOk before using
        // it.
        pNorma = gNorma;
    } catch (const rt::Error& e) {
        pOk = false;
        Frontera::MuestraErrorNumero(e);
    }
}

// Brings the reused form to a known state for the mode in gLlamado ("POST", "ITEM") and the kind
// in gTipoLiq. Common settings come first and the mode then overrides them, so the order of the
// blocks matters.
void FrmLMan::Abre(std::string& /*pNorma*/) {
    const bool post = gLlamado == "POST";
    for (dorquin::Dorquin* d : {&DqnConcepto, &dqnCoefic, &dqnBase, &dqnOblig, &dqnMotivo}) {
        BMain::AplicaIndicador(*d, "F");
        d->SetReValidate(true);
    }
    BMain::AplicaIndicador(dqnNorma, "V");
    dqnBase.SetTypeMask(dorquin::CK_TIPOS::TDecimal);
    dqnBase.SetNIntegers(12);
    dqnBase.SetNDecimals(2);
    lblIddtext.SetCaption(Globales::gIddt);
    lblNartext.SetCaption(gAraSrc->nartext);
    lblDesc.SetCaption("");
    // The session edits copies, which is what lets a cancel leave the item's own collections
    // untouched.
    Conceptos = AraCallFnc::CopyConcepts(*gAraSrc->Conceptos());
    Beneficios = AraCallFnc::CopyConcepts(*gAraSrc->Beneficios());
    Documentos = AraCallFnc::CopyVars(*gAraSrc->Documentos());
    lstLiq.Clear();
    // The two dialogs live as long as this form, so their lists still hold the rows of the
    // previous opening until cleared.
    BNF().lstBNF.Clear();
    DVD().lstDVD.Clear();
    if (post) {
        ado::RecordsetPtr rs;
        if (Globales::DataBase().GetRs("SELECT CDDTIMPEXP FROM DDT WHERE IDDTEXT = ?",
                                       {rt::Variant(Globales::gIddt)}, rs))
            Globales::gCddtImpExp = UtilFnc::NzStr(rs->Value("CDDTIMPEXP"));
        rs->Close();
        for (dorquin::Dorquin* d : {&DqnConcepto, &dqnCoefic, &dqnOblig, &dqnMotivo})
            BMain::AplicaIndicador(*d, "V");
        dqnNorma.SetValue(rt::Variant(gNorma));
        BMain::AplicaIndicador(dqnNorma, "V");
        cmdBaja.SetEnabled(false);
        // In POST only LIQM leaves the list, the insert button and the base field open to work;
        // the other entry fields have been given "V" above in either case.
        const bool liqm = gTipoLiq == "LIQM";
        lstLiq.SetEnabled(liqm);
        cmdInsert.SetEnabled(liqm);
        BMain::AplicaIndicador(dqnBase, liqm ? "F" : "V");
        LMan::LlenarLstBNF(BNF().lstBNF, *Beneficios);
        ado::RecordsetPtr dvd;
        // The stored DVD rows come first; the item's own collection fills the list only when the
        // query finds none.
        if (Globales::DataBase().GetRs(
                "SELECT CDVDDOC, LDVDREFDOC FROM DVD WHERE IDVD = ? ORDER BY NART, rowid",

                {rt::Variant(later::FPostCar::gIddt())}, dvd))
            LMan::LlenarLstDVDRs(DVD().lstDVD, *dvd);
        else
            LMan::LlenarLstDVD(DVD().lstDVD, *Documentos);
        dvd->Close();
    } else if (gLlamado == "ITEM") {
        LMan::LlenarLstBNF(BNF().lstBNF, *Beneficios);
        LMan::LlenarLstDVD(DVD().lstDVD, *Documentos);
    }
    LMan::LlenarLstLQA(lstLiq, *Conceptos, gTipoLiq);
    if (gTipoLiq == "LIQM" && !post) BMain::AplicaIndicador(dqnNorma, "F");
    ado::RecordsetPtr art;
    const bool hay = Globales::DataBase().GetRs(
        "SELECT CARTNORMA FROM ART WHERE IDDT = ? AND NARTEXT = ?",
        {rt::Variant(gAraSrc->Iddt), rt::Variant(gAraSrc->nartext)}, art);
    // The field shows the norm of the item's ART row, or blank when there is no such row.
    dqnNorma.SetValue(rt::Variant(hay ? UtilFnc::NzStr(art->Value("CARTNORMA")) : std::string()));
    art->Close();
    SetMousePointer(forms::MousePointer::Default);
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    // Has to follow the filling of lstLiq, since it depends on the row count. In POST it stays
    // disabled whatever the list holds.
    cmdBaja.SetEnabled(lstLiq.ItemCount() > 0 && !post);
}

void FrmLMan::cmdInsert_Click() {
    try {
        Inserta();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

// Turns the entry fields into a list row. The completeness, duplicate and concept 900 checks all
// come before AddItem, so a refused entry leaves both the list and the fields as they were and the
// user can correct it.
void FrmLMan::Inserta() {
    const LMan::LineaLMan linea{Val(DqnConcepto), Val(dqnCoefic), Val(dqnBase), Val(dqnOblig),
                                Val(dqnMotivo)};
    if (!LMan::LineaCompleta(linea, gTipoLiq)) {
        Catalogo::MsgError(2202);
        return;
    }
    ado::RecordsetPtr rs;
    std::string fecha = Globales::DataBase().OperDate();
    // Stays as the row's text when the concept has no valid TAX row at the operating date; that
    // case does not stop the insertion.
    std::string desc = "Sin descripción";
    if (Globales::DataBase().ValidaRef("TAX", "CTAX", linea.concepto, fecha, "DTAXEFF", "DTAXFIN",
                                       rs))
        desc = UtilFnc::NzStr(rs->Value("ltaxabr"));
    // The lookup may leave the pointer unset, hence the test before closing.
    if (rs) rs->Close();
    const bool garantia = Globales::DataBase().NatPtr("TIPTAX", linea.obligacion) == 1;
    // Concept and obligation together identify a row, and for a guarantee obligation the motive
    // does too. The same concept and guarantee obligation can therefore appear once with motive
    // "A" and once with "B", while without a guarantee the second entry is refused with 2001.
    for (int f = 1; f <= lstLiq.ItemCount(); ++f) {
        const forms::ListItem& fila = lstLiq.Item(f);
        if (fila.SubItem(6) != linea.concepto || fila.SubItem(4) != linea.obligacion) continue;
        if (!garantia || fila.SubItem(5) == linea.motivo) {
            Catalogo::MsgError(2001);
            return;
        }
    }
    const bool liqm = gTipoLiq == "LIQM";
    const bool asterisco = linea.coeficiente == "*";
    const std::string porcentaje =
        asterisco ? "*" : rt::Format(Catalogo::ValorDecimal(linea.coeficiente), "#,##0.0000");
    // For this concept the amount comes from coNtrolo_IIBB, which also decides whether the entry
    // is acceptable. An asterisk is refused beforehand, so that call gets an actual percentage.
    if (linea.concepto == "900") {
        if (asterisco) {
            Catalogo::MsgError(301);
            return;
        }
        int16_t nmerror = 0;
        std::string adicional;
        rt::Decimal importe;
        if (!FrmLManReglas::coNtrolo_IIBB(gAraSrc->Iddt, linea.concepto, linea.coeficiente,
                                          linea.base, nmerror, adicional, importe)) {
            Catalogo::MsgError(nmerror, adicional);
            return;
        }
        forms::ListItem& fila = lstLiq.AddItem(desc);
        fila.SetSubItem(1, porcentaje);
        fila.SetSubItem(2, dqnBase.Text());
        fila.SetSubItem(3, rt::Variant(importe).ToString());
        fila.SetSubItem(4, linea.obligacion);
        fila.SetSubItem(6, "900");
    } else {
        forms::ListItem& fila = lstLiq.AddItem(desc);
        fila.SetSubItem(1, porcentaje);
        // Outside LIQM the base and the amount stay blank in the row; only LIQM works out an
        // amount here.
        fila.SetSubItem(2, liqm ? dqnBase.Text() : " ");
        if (!liqm) {
            fila.SetSubItem(3, " ");
        } else if (asterisco) {
            // An asterisk in place of a percentage makes the base itself the amount.
            fila.SetSubItem(3, dqnBase.Text());
        } else {
            // A percentage of 2.5 on a base of 1000 gives 2.5 * 1000 / 100 = 25, shown with two
            // decimals.
            const rt::Decimal monto = Catalogo::ValorDecimal(linea.coeficiente) *
                                      Catalogo::ValorDecimal(linea.base) / rt::Decimal(100);
            fila.SetSubItem(3, rt::Format(monto, "#,##0.00"));
        }
        fila.SetSubItem(4, linea.obligacion);
        fila.SetSubItem(5, garantia ? linea.motivo : " ");
        fila.SetSubItem(6, linea.concepto);
    }
    for (dorquin::Dorquin* d : {&DqnConcepto, &dqnCoefic, &dqnBase, &dqnOblig, &dqnMotivo})
        d->SetValue(rt::Variant(std::string()));
    // Validating an obligation or loading a row back may have changed the motive's indicator, so
    // it is reset for the next entry.
    BMain::AplicaIndicador(dqnMotivo, "F");
    // Emptying the label marks that no line is pending, which Acepta requires before it accepts.
    lblDesc.SetCaption("");
    if (gLlamado != "POST") cmdBaja.SetEnabled(true);
}

// Moves a row back into the entry fields for editing: it leaves the list and returns only through
// Inserta. Nothing happens while the label still holds text, which protects a line already loaded
// from being overwritten.
void FrmLMan::lstLiq_DblClick() {
    if (lstLiq.ItemCount() == 0 || !lblDesc.Caption().empty()) return;
    forms::ListItem* fila = lstLiq.SelectedItem();
    if (!fila) return;
    const bool post = gLlamado == "POST";
    DqnConcepto.SetValue(rt::Variant(fila->SubItem(6)));
    lblDesc.SetCaption(fila->Text());
    dqnOblig.SetValue(rt::Variant(fila->SubItem(4)));
    if (Globales::DataBase().NatPtr("TIPTAX", fila->SubItem(4)) == 1)
        BMain::AplicaIndicador(dqnMotivo, post ? "V" : "F");
    else
        BMain::AplicaIndicador(dqnMotivo, "P");
    dqnMotivo.SetValue(rt::Variant(fila->SubItem(5)));
    const std::string pct = fila->SubItem(1);
    // A row with a blank percentage is loaded as "*", the form in which the entry field expresses
    // having no percentage.
    if (rt::Trim(pct).empty() || rt::Trim(pct) == "*")
        dqnCoefic.SetValue(rt::Variant(std::string("*")));
    else if (Catalogo::ValorDecimal(pct) > rt::Decimal(0))
        dqnCoefic.SetValue(rt::Variant(pct));
    dqnBase.SetValue(rt::Variant(fila->SubItem(2)));
    // Comes after all the reads, because fila points into the list and must not be used once its
    // row is removed.
    lstLiq.RemoveItem(fila->Index());
    if (dqnBase.CanFocus()) dqnBase.SetFocus();
}

void FrmLMan::cmdBaja_Click() {
    if (lstLiq.ItemCount() > 0 && lstLiq.SelectedItem())
        lstLiq.RemoveItem(lstLiq.SelectedItem()->Index());
    // Checked after the removal, so deleting the last row also disables the button.
    if (lstLiq.ItemCount() == 0) cmdBaja.SetEnabled(false);
}

void FrmLMan::cmdBenef_Click() {
    BNF().SetMousePointer(forms::MousePointer::Default);
    BNF().InitForm(gTipoLiq, gLlamado == "POST");
}

void FrmLMan::cmdDocu_Click() {
    DVD().SetMousePointer(forms::MousePointer::Default);
    DVD().InitForm(gTipoLiq, gLlamado == "POST");
}

// Compares the list with the amounts in Conceptos and, in POST, demands that all rows move the
// same way: all up, all down or all unchanged. Amounts of 100 and 50 changed to 120 and 60 pass;
// 120 and 50 set both sube and igual and are refused with 9144. A different number of rows is
// refused as well. The check applies only when the IMPEXP pointer of gCddtImpExp is 1.
bool FrmLMan::ControlPost() {
    if (Globales::DataBase().NatPtr("IMPEXP", Globales::gCddtImpExp) != 1) return true;
    bool sube = false, baja = false, igual = false;
    if (Conceptos->Count() > 0) {
        for (int f = 1; f <= lstLiq.ItemCount(); ++f) {
            forms::ListItem& fila = lstLiq.Item(f);
            lstLiq.SetSelectedItem(&fila);
            // The motive is trimmed because Inserta stores a single blank in the rows that have
            // none.
            auto iguales =
                Conceptos->FindObjs(fila.SubItem(6), fila.SubItem(4), rt::Trim(fila.SubItem(5)));
            if (iguales->Count() == 0) {
                // A row without a counterpart in Conceptos counts as a decrease.
                baja = true;
                continue;
            }
            const rt::Decimal monto = Catalogo::ValorDecimal(fila.SubItem(3));
            const rt::Decimal antes =
                rt::Decimal::FromDouble(iguales->Item(rt::Variant(int32_t(0)))->Result());
            if (monto > antes)
                sube = true;
            else if (monto < antes)
                baja = true;
            else
                igual = true;
        }
    }
    // In the other modes the comparison never refuses the list.
    if (gLlamado != "POST") return true;
    if ((sube && baja) || lstLiq.ItemCount() != Conceptos->Count() || (sube && igual) ||
        (baja && igual)) {
        Catalogo::MsgError(9144);
        return false;
    }
    return true;
}

// Runs the checks and then stores the result; true tells cmdOk_Click to close the form.
// ControlPost has to come before Lst2LqaItem, because it needs Conceptos with the amounts it had
// before the list is written into it.
bool FrmLMan::Acepta() {
    const bool post = gLlamado == "POST";
    // A line loaded back and not inserted again would be lost.
    if (!lblDesc.Caption().empty()) {
        Catalogo::MsgError(2202);
        return false;
    }
    if (!FrmLManReglas::ValidaVigenciasLMan(post, BNF().lstBNF, lstLiq, DVD().lstDVD)) return false;
    if (!ControlPost()) return false;
    if (!post && !LMan::ValidaDocsExigidos(*Documentos, DVD().lstDVD)) return false;
    // For LIQM the three lists are written into the working collections, which InitForm passes to
    // the item once the form is hidden.
    if (gTipoLiq == "LIQM") {
        gAcepta = true;
        LMan::Lst2LqaItem(lstLiq, *Conceptos);
        LMan::Lst2DvdItem(DVD().lstDVD, *Documentos);
        LMan::Lst2BnfItem(BNF().lstBNF, *Beneficios);
        return true;
    }
    // Only kinds other than LIQM need this object. The error raised is caught in cmdOk_Click,
    // which shows it and leaves the form open.
    if (!gAraSrc->PendrixObj)
        rt::Raise(rt::err::kNotAvailable, "FrmLMan.cmdOk_Click",
                  "The manual-liquidation control was not handed to this item");
    if (LMan::CallPendrix(*gAraSrc->PendrixObj, *gAraSrc, this, lstLiq, BNF().lstBNF, *Conceptos,
                          *Beneficios))
        gAcepta = true;
    return true;
}

// A refusal or an error returns before Hide, so the modal Show in InitForm goes on and what the
// user typed is kept.
void FrmLMan::cmdOk_Click() {
    try {
        if (!Acepta()) return;
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
        return;
    }
    Hide();
}

// The list is refilled from Conceptos first; if that fails the error is shown and the form closes
// all the same. Setting gAcepta to false makes InitForm drop the working copies.
void FrmLMan::cmdCancel_Click() {
    try {
        LMan::LlenarLstLQA(lstLiq, *Conceptos, gTipoLiq);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
    gAcepta = false;
    Hide();
}

// Gives all callers the same instance until UnloadFrmLMan runs; a later call then builds a new
// one.
FrmLMan& FrmLManActual() {
    auto& f = Instancia();
    if (!f) f = std::make_unique<FrmLMan>();
    return *f;
}

// Destroys the form along with its two dialogs, so references obtained earlier from FrmLManActual,
// BNF or DVD are no longer valid. Calling it when no form exists does nothing.
void UnloadFrmLMan() {
    Instancia().reset();
}

}  // namespace budget
