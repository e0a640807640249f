// The manual liquidation's benefits and documents dialogs: insert, load back, delete, OK
// and Cancel over the lists they share with the form.
#include <string>
#include <vector>

#include "budget/FrmLMan.h"
#include "budget/FrmLManReglas.h"
#include "budget/FrmLMan_internal.h"
#include "budget/LMan.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace budget {

namespace {

// Two modal dialogs edit the benefit and document rows of the manual liquidation. Each InitForm
// sets what the mode allows, snapshots the rows and blocks in a modal Show. Insert checks the
// fields and turns them into a row, and a double click moves a row back into the fields and sets
// filaTomada_. While that flag is set OK refuses, so a half-edited row cannot vanish. Cancel
// restores the snapshot. The field rules come from FrmLManReglas, and lists and fields live as
// long as the dialog object, since closing only hides it.
std::string ValorDe(const dorquin::Dorquin& d) {
    return UtilFnc::NzStr(d.Value());
}

// Writes an empty string, which leaves the field free for the double-click handlers: they load a
// row only when the code field's text is empty.
void Vacia(dorquin::Dorquin& d) {
    d.SetValue(rt::Variant(std::string()));
}

}  // namespace

// ---- benefits -------------------------------------------------------------------------

frmBNF::frmBNF(FrmLMan& padre) : forms::Form("frmBNF"), padre_(padre) {
    lman::Ventana(*this, "Beneficios", 7575, 3495);
    lman::Lista(lstBNF);
    // Column 0 is the row's own text and column n is SubItem(n). The benefit code therefore sits
    // in SubItem(4), kept out of sight by its zero width, and the checks on the rows read it
    // there.
    const std::pair<const char*, double> cols[] = {{"Concepto", 2500},
                                                   {"Porcentaje", 1000},
                                                   {"Base Imponible", 1600},
                                                   {"Importe", 1600},
                                                   {"Cod Taza", 0}};
    for (int i = 0; i < 5; ++i)
        lstBNF.AddColumn(cols[i].first, cols[i].second,
                         i >= 1 && i <= 3 ? forms::Alignment::Right : forms::Alignment::Left);
    lblConcepto.SetCaption("Concepto");
    lblCoefic.SetCaption("Porcentaje");
    lblBase.SetCaption("Base Imponible");
    cmdInsert.SetCaption("&Insertar");
    cmdBaja.SetCaption("&Dar de Baja");
    cmdOk.SetCaption("&Aceptar");
    cmdCancel.SetCaption("&Cancelar");
    cmdCancel.SetCancel(true);
    // Without this, leaving a field that holds a bad value would run its validation and could keep
    // the user from cancelling.
    cmdCancel.SetCausesValidation(false);
    for (dorquin::Dorquin* d : {&DqnConcepto, &dqnCoefic, &dqnBase}) {
        d->SetUpperCase(true);
        // A blank field passes its own validation; cmdInsert_Click decides which of the three are
        // required, because that depends on the liquidation type.
        d->SetTypeUse(dorquin::CK_TypeUse::TOptional);
    }
    DqnConcepto.SetTypeMask(dorquin::CK_TIPOS::TText);
    DqnConcepto.SetTypeOfList(dorquin::CK_List::TValuesOfDB);
    DqnConcepto.SetNColumns(2);
    dqnCoefic.SetTypeMask(dorquin::CK_TIPOS::TText);
    dqnCoefic.SetMaxLength(5);
    dqnCoefic.SetAlignment(forms::Alignment::Right);
    dqnCoefic.SetTypeOfList(dorquin::CK_List::TWithoutList);
    dqnCoefic.SetButtonVisible(false);
    dqnBase.SetTypeMask(dorquin::CK_TIPOS::TDecimal);
    dqnBase.SetNIntegers(12);
    dqnBase.SetNDecimals(2);
    dqnBase.SetAlignment(forms::Alignment::Right);
    dqnBase.SetTypeOfList(dorquin::CK_List::TWithoutList);
    dqnBase.SetButtonVisible(false);

    DqnConcepto.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& sel,
                                            int16_t& des, std::vector<dorquin::HFColList>& cols) {
        BCompartido::ListaPtr(DqnConcepto, "DEOCON", sql, sel, des, cols, 800, 2000);
    });
    DqnConcepto.OnValidate.Connect([this](bool& cancel) { DqnConcepto.NewValidate(cancel); });
    dqnBase.OnValidate.Connect([this](bool& cancel) { dqnBase.NewValidate(cancel); });
    dqnCoefic.OnKeyPress.Connect([](int& tecla) { lman::FiltroPorcentaje(tecla); });
    // The percentage has no OnValidateText handler as the other two fields do: its whole rule runs
    // from here, after the key filter has screened what was typed.
    dqnCoefic.OnValidate.Connect(
        [this](bool& cancel) { lman::ValidaPorcentaje(dqnCoefic, true, cancel); });
    DqnConcepto.OnValidateText.Connect([this](bool& cancel) {
        forms::Hourglass reloj;
        std::string desc;
        cancel = !FrmLManReglas::ValidaBeneficio(ValorDe(DqnConcepto), desc);
        // ValidaBeneficio clears desc first and fills it only on acceptance, so a refused code
        // also wipes the previous description from the label.
        lblDesc.SetCaption(desc);
    });
    dqnBase.OnValidateText.Connect([this](bool& cancel) {
        cancel = !FrmLManReglas::ValidaBaseBeneficio(ValorDe(dqnBase));
        dqnBase.SetIsTextOk(!cancel);
    });
    lstBNF.OnDblClick.Connect([this] { lstBNF_DblClick(); });
    cmdInsert.OnClick.Connect([this] { cmdInsert_Click(); });
    cmdBaja.OnClick.Connect([this] { cmdBaja_Click(); });
    cmdOk.OnClick.Connect([this] { cmdOk_Click(); });
    cmdCancel.OnClick.Connect([this] { cmdCancel_Click(); });
}

// Outside POST every field is open. In POST the code and percentage are locked, and only a LIQM
// liquidation still lets the base be changed and rows be inserted.
void frmBNF::InitForm(const std::string& pTipoLiq, bool pPost) {
    tipoLiq_ = pTipoLiq;
    post_ = pPost;
    const bool liqm = pTipoLiq == "LIQM";
    if (!pPost) {
        for (dorquin::Dorquin* d : {&DqnConcepto, &dqnCoefic, &dqnBase})
            BMain::AplicaIndicador(*d, "F");
        cmdInsert.SetEnabled(true);
        cmdBaja.SetEnabled(true);
    } else {
        BMain::AplicaIndicador(DqnConcepto, "V");
        BMain::AplicaIndicador(dqnCoefic, "V");
        BMain::AplicaIndicador(dqnBase, liqm ? "F" : "V");
        lstBNF.SetEnabled(liqm);
        cmdInsert.SetEnabled(liqm);
        cmdBaja.SetEnabled(false);
    }
    // The snapshot has to be taken before Show, which does not return until the dialog is hidden;
    // cmdCancel_Click puts these rows back.
    alAbrir_ = lman::TomaFilas(lstBNF);
    filaTomada_ = false;
    Show(forms::ShowMode::Modal, &padre_);
}

void frmBNF::VaciaCampos() {
    Vacia(DqnConcepto);
    Vacia(dqnCoefic);
    Vacia(dqnBase);
    lblDesc.SetCaption("");
}

// Turns the fields into a list row, or shows a message and leaves both fields and list as they
// were. The form's Beneficios is untouched until OK.
void frmBNF::cmdInsert_Click() {
    try {
        if (!UtilFnc::ValidaForm(*this)) return;
        const std::string codigo = ValorDe(DqnConcepto);
        const std::string coef = dqnCoefic.Text();
        const std::string base = dqnBase.Text();
        const bool liqm = padre_.gTipoLiq == "LIQM";
        // Code and percentage are needed in both cases. The base is required only for LIQM, where
        // the amount is worked out here from it.
        if (codigo.empty() || coef.empty() || (liqm && base.empty())) {
            Catalogo::MsgError(2202);
            return;
        }
        // A benefit code may appear only once. The comparison uses the hidden code column, not the
        // description, and rows count from 1.
        for (int f = 1; f <= lstBNF.ItemCount(); ++f)
            if (lstBNF.Item(f).SubItem(4) == codigo) {
                Catalogo::MsgError(2001);
                return;
            }
        forms::ListItem& fila = lstBNF.AddItem(Globales::DataBase().NatLNat("DEOCON", codigo));
        // An asterisk stands for the whole base. It is needed because RangoCoeficiente refuses a
        // numeric 100.
        const bool todo = rt::Trim(coef) == "*";
        fila.SetSubItem(1, todo ? "*" : coef);
        fila.SetSubItem(2, base);
        // Outside LIQM the amount stays blank. For LIQM, "*" copies the base as it is, and a
        // number takes that percentage: 12.5 on a base of 2000 gives 12.5 * 2000 / 100 = 250,
        // shown with two decimals.
        if (!liqm)
            fila.SetSubItem(3, "");
        else if (todo)
            fila.SetSubItem(3, base);
        else
            fila.SetSubItem(3, rt::Format(Catalogo::ValorDecimal(coef) *
                                              Catalogo::ValorDecimal(base) / rt::Decimal(100),
                                          "#,##0.00"));
        fila.SetSubItem(4, codigo);
        // Cleared only once the row is in the list; the early returns above leave it set, so OK
        // stays blocked while a loaded row is still in the fields.
        filaTomada_ = false;
        VaciaCampos();
        cmdBaja.SetEnabled(lstBNF.ItemCount() > 0);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

// Moves the selected row into the fields for editing. It does nothing when the code field is
// already filled, which would overwrite an unfinished entry, or when the type is not LIQM.
void frmBNF::lstBNF_DblClick() {
    forms::ListItem* fila = lstBNF.SelectedItem();
    if (!fila || !DqnConcepto.Text().empty() || tipoLiq_ != "LIQM") return;
    DqnConcepto.SetValue(rt::Variant(fila->SubItem(4)));
    lblDesc.SetCaption(fila->Text());
    dqnCoefic.SetValue(rt::Variant(fila->SubItem(1)));
    dqnBase.SetValue(rt::Variant(fila->SubItem(2)));
    // The row leaves the list last, because fila points into it and must not be read afterwards.
    // Its removal also lets the same code pass the duplicate test when it is inserted again.
    lstBNF.RemoveItem(fila->Index());
    filaTomada_ = true;
}

// Removes the selected row from the list only. Cancel brings it back from the snapshot, and
// Beneficios changes only at OK.
void frmBNF::cmdBaja_Click() {
    if (lstBNF.ItemCount() > 0 && lstBNF.SelectedItem())
        lstBNF.RemoveItem(lstBNF.SelectedItem()->Index());
    cmdBaja.SetEnabled(lstBNF.ItemCount() > 0);
}

void frmBNF::cmdOk_Click() {
    // A row loaded back and not inserted again would be lost.
    if (filaTomada_) {
        Catalogo::MsgError(2202);
        return;
    }
    try {
        // Rebuilds the form's collection from the rows. If it fails, the error is shown and the
        // dialog stays open with its list intact.
        LMan::Lst2BnfItem(lstBNF, *padre_.Beneficios);
    } catch (rt::Error& e) {
        Frontera::MuestraError(e.Extend("frmBNF.CmdOk_Click"));
        return;
    }
    Hide();
}

// A row that was loaded into the fields returns with the snapshot, so the fields can simply be
// emptied. filaTomada_ needs no reset here because the next InitForm does it.
void frmBNF::cmdCancel_Click() {
    VaciaCampos();
    lman::RestituyeFilas(lstBNF, alAbrir_);
    Hide();
}

// ---- documents ------------------------------------------------------------------------

frmDVD::frmDVD(FrmLMan& padre) : forms::Form("frmDVD"), padre_(padre) {
    lman::Ventana(*this, "Documentos", 8175, 3495);
    lman::Lista(lstDVD);
    const std::string documentos = Recursos::LoadResString(611);
    lstDVD.AddColumn(documentos, 3870);
    lstDVD.AddColumn("Referencia", 3945.26);
    lblCodigo.SetCaption(documentos);
    lblRefer.SetCaption("Referencia");
    cmdInsert.SetCaption("&Insertar");
    cmdBaja.SetCaption("&Dar de Baja");
    cmdOk.SetCaption("&Aceptar");
    cmdCancel.SetCaption("&Cancelar");
    cmdCancel.SetCancel(true);
    cmdCancel.SetCausesValidation(false);
    for (dorquin::Dorquin* d : {&DqnCodigo, &dqnRefer}) {
        d->SetTypeMask(dorquin::CK_TIPOS::TText);
        d->SetUpperCase(true);
        d->SetTypeUse(dorquin::CK_TypeUse::TOptional);
    }
    DqnCodigo.SetMaxLength(20);
    // The list is not drawn from a query by the control: the OnBeforeList handler below adds the
    // rows itself, so that it can leave some out.
    DqnCodigo.SetTypeOfList(dorquin::CK_List::TValuesWithoutDB);
    DqnCodigo.SetNColumns(2);
    dqnRefer.SetMaxLength(39);
    dqnRefer.SetTypeOfList(dorquin::CK_List::TWithoutList);
    dqnRefer.SetButtonVisible(false);

    DqnCodigo.OnBeforeList.Connect([this](std::string&, std::string&, int16_t& sel, int16_t& des,
                                          std::vector<dorquin::HFColList>& cols) {
        forms::Hourglass reloj;
        const std::string codigo = Recursos::LoadResString(148);
        const std::string desc = Recursos::LoadResString(107);
        // The indexes are zero-based positions in cols: column 1, the code, is the value chosen
        // and column 0 its description. The AddItem call must keep the same order.
        sel = 1;
        des = 0;
        cols = {{desc, 4000, 0, desc}, {codigo, 2000, 0, codigo}};
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        // The same date fills both placeholders, with the start inclusive and the end exclusive.
        // For an operation date of the 10th, a document starting on the 10th is listed and one
        // ending on the 10th is not.
        const rt::Variant fecha(UtilFnc::FechaDate(db.OperDate()));
        db.GetRs(
            "SELECT LDOCDESC, CDOC, CDOCINT FROM DOC WHERE DDOCINI <= ? AND DDOCFIN > ? "
            "ORDER BY LDOCDESC",
            {fecha, fecha}, rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            // Applies the same exclusion as ValidaDocumento, so the list does not offer a code
            // that the field would then refuse.
            if (FrmLManReglas::DocumentoExcluido(UtilFnc::NzStr(rs->Value("CDOCINT")))) continue;
            DqnCodigo.AddItem({rt::Variant(UtilFnc::NzStr(rs->Value("LDOCDESC"))),
                               rt::Variant(UtilFnc::NzStr(rs->Value("CDOC")))});
        }
        rs->Close();
    });
    DqnCodigo.OnValidate.Connect([this](bool& cancel) { DqnCodigo.NewValidate(cancel); });
    dqnRefer.OnValidate.Connect([this](bool& cancel) { dqnRefer.NewValidate(cancel); });
    DqnCodigo.OnValidateText.Connect(
        [this](bool& cancel) { cancel = !FrmLManReglas::ValidaDocumento(ValorDe(DqnCodigo)); });
    lstDVD.OnDblClick.Connect([this] { lstDVD_DblClick(); });
    cmdInsert.OnClick.Connect([this] { cmdInsert_Click(); });
    cmdBaja.OnClick.Connect([this] { cmdBaja_Click(); });
    cmdOk.OnClick.Connect([this] { cmdOk_Click(); });
    cmdCancel.OnClick.Connect([this] { cmdCancel_Click(); });
}

// POST only shows the documents: fields, insert and delete are all disabled. The liquidation type
// makes no difference here.
void frmDVD::InitForm(const std::string& /*pTipoLiq*/, bool pPost) {
    post_ = pPost;
    for (dorquin::Dorquin* d : {&DqnCodigo, &dqnRefer})
        BMain::AplicaIndicador(*d, pPost ? "V" : "F");
    cmdInsert.SetEnabled(!pPost);
    cmdBaja.SetEnabled(!pPost);
    alAbrir_ = lman::TomaFilas(lstDVD);
    filaTomada_ = false;
    Show(forms::ShowMode::Modal, &padre_);
}

void frmDVD::cmdInsert_Click() {
    try {
        if (!UtilFnc::ValidaControles({&DqnCodigo, &dqnRefer})) return;
        const std::string codigo = DqnCodigo.Text();
        const std::string referencia = dqnRefer.Text();
        // The reference may be left blank only for documents that LMan::EsDocMomento2 accepts; the
        // code is always required.
        if (codigo.empty() || (referencia.empty() && !LMan::EsDocMomento2(codigo))) {
            Catalogo::MsgError(2202);
            return;
        }
        // The code is this list's visible text, so the duplicate test reads Text() where the
        // benefits dialog reads a hidden column.
        for (int f = 1; f <= lstDVD.ItemCount(); ++f)
            if (lstDVD.Item(f).Text() == codigo) {
                Catalogo::MsgError(2001);
                return;
            }
        lstDVD.AddItem(codigo).SetSubItem(1, referencia);
        filaTomada_ = false;
        Vacia(DqnCodigo);
        Vacia(dqnRefer);
        cmdBaja.SetEnabled(lstDVD.ItemCount() > 0);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmDVD::lstDVD_DblClick() {
    forms::ListItem* fila = lstDVD.SelectedItem();
    if (!fila || !DqnCodigo.Text().empty() || post_) return;
    DqnCodigo.SetValue(rt::Variant(fila->Text()));
    dqnRefer.SetValue(rt::Variant(fila->SubItem(1)));
    // Values loaded from a row must not count as already validated; the false mark is the one
    // dqnBase gets in the benefits dialog when its text is refused.
    DqnCodigo.SetIsTextOk(false);
    dqnRefer.SetIsTextOk(false);
    lstDVD.RemoveItem(fila->Index());
    filaTomada_ = true;
    if (DqnCodigo.CanFocus()) DqnCodigo.SetFocus();
}

void frmDVD::cmdBaja_Click() {
    try {
        if (lstDVD.ItemCount() > 0 && lstDVD.SelectedItem())
            lstDVD.RemoveItem(lstDVD.SelectedItem()->Index());
        cmdBaja.SetEnabled(lstDVD.ItemCount() > 0);
    } catch (const rt::Error& e) {
        Frontera::MuestraErrorNumero(e);
    }
}

// Closes the dialog only if no row is still in the fields and the required documents are present.
// In POST the second test is skipped, as nothing can be edited there.
void frmDVD::cmdOk_Click() {
    if (filaTomada_) {
        Catalogo::MsgError(2202);
        return;
    }
    try {
        if (!post_ && !LMan::ValidaDocsExigidos(*padre_.Documentos, lstDVD)) return;
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
        return;
    }
    Hide();
}

void frmDVD::cmdCancel_Click() {
    lman::RestituyeFilas(lstDVD, alAbrir_);
    Hide();
}

}  // namespace budget
