// fPresupPost: the post-shipment general budget form: its layout, the opening with the
// difference of liquidation, and OK and Cancel.
#include "postshipment/fPresupPost.h"

#include "budget/frmPresupGralComun.h"
#include "postshipment/FPostCar.h"

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "tariff/CalculaCotiz.h"

using budget::presupgral::Columnas;
using budget::presupgral::Db;
using budget::presupgral::FilaPunto;
using budget::presupgral::FilaTotal;
using budget::presupgral::Miles;

namespace {

constexpr forms::Color kRojoTotal = 192;  // RGB 192, 0, 0

// One liquidation line: its tax and motive by their descriptions.
void FilaLit(forms::ListView& l, ado::Recordset& rs) {
    // Serves both the LIT query and RecLit, so each must carry CLITTAX, MLITSAL, CLITTYP and
    // CLITMOT. Trailing blanks are cut from the codes before their descriptions are looked up.
    CDataBase& db = Db();
    forms::ListItem& f =
        l.AddItem(db.NatLNat("CODTAX", rt::RTrim(UtilFnc::NzStr(rs.Value("CLITTAX")))));
    f.SetSubItem(1, Miles(UtilFnc::NzDec(rs.Value("MLITSAL"))));
    f.SetSubItem(2, UtilFnc::NzStr(rs.Value("CLITTYP")));
    f.SetSubItem(3, db.NatLNat("MOTGAR", rt::RTrim(UtilFnc::NzStr(rs.Value("CLITMOT")))));
}

// Returns the first column of the first row, so the query should be a single aggregate. SUM over
// no rows gives one row with a null, which NzDec takes to a number; a result without rows gives
// zero.
rt::Decimal Suma(const std::string& sql, const std::vector<rt::Variant>& valores) {
    ado::RecordsetPtr rs;
    Db().GetRs(sql, valores, rs);
    const rt::Decimal r = rs->Eof() ? rt::Decimal() : UtilFnc::NzDec(rs->Fields().Item(0L).Value());
    rs->Close();
    return r;
}

// An amount text under the program's regional settings (thousands point, decimal comma).
rt::Decimal ImportePresup(const std::string& texto) {
    // The order matters: points go first, then the comma becomes the point. "1.234,56" turns into
    // "1234,56" and then "1234.56"; the other way round it would end as "123456".
    const auto d = rt::Decimal::TryParse(rt::Replace(rt::Replace(texto, ".", ""), ",", "."));
    if (!d) rt::Raise(13, "fPresupPost.BOk_Click", "Type mismatch");
    return *d;
}

}  // namespace

fPresupPost::fPresupPost() : forms::Form("fPresupPost") {
    SetBorderStyle(forms::FormBorder::FixedDialog);
    // Without a control box or caption buttons, BOk and BCancel are the ways out, and each leaves
    // its answer in gOkLPost.
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetMoveable(false);
    SetClientSize(11145, 7050);
    SetCaption("Post Embarque - Presupuesto General");
    Label1.SetCaption("Diferencia de Liquidación");
    forms::Font negrita = Label1.Font();
    negrita.bold = true;
    Label1.SetFont(negrita);
    LaDelaracion.SetCaption("Permiso de Embarque");
    LaIddtextDesc.SetAlignment(forms::Alignment::Center);
    LaIddtextDesc.SetBorderStyle(forms::BorderStyle::FixedSingle);
    Columnas(LvLiqGen, {{"Concepto", 4800}, {"Monto", 1800}, {"Oblig.", 900}, {"Motivo", 3000}});
    TPGral.SetTabCaption(0, "Saldos a Favor");
    TPGral.SetTabCaption(1, "Subcuenta");
    TPGral.SetTabCaption(2, "Garantía");
    Columnas(LvBen, {{"Concepto", 3000}, {"Monto", 1800}, {"Descripción", 4000}});
    lblCartYear.SetCaption("Año");
    lblCartMoneda.SetCaption("Subcuenta");
    lblCartMedio.SetCaption("Medio");
    lblCartNro.SetCaption("Número");
    lblCartSaldo.SetCaption("Monto aplicado");
    lblCartImporte.SetCaption("Monto convertido a U$S");
    Columnas(LvSubCta, {{"Año", 700},
                        {"Cuenta", 1000},
                        {"Medio", 1000},
                        {"Número", 1400},
                        {"Importe a Afectar", 1600},
                        {"Importe en Dolares", 1600}});
    BInsSubCta.SetCaption("&Insertar");
    BBorSubCta.SetCaption("&Dar de baja");
    BConsSubCta.SetCaption("Co&nsultar");
    lblCartPes.SetCaption("Saldo pendiente a pagar en ");
    lblCartDol.SetCaption("Saldo pendiente a pagar en dolares");
    Label9.SetCaption("Número garantía");
    Label10.SetCaption("Motivo");
    Label11.SetCaption("Monto Aplicado");
    // The fourth column has no width; Guarda stores the third, the visible amount.
    Columnas(LVGar,
             {{"Garantia", 2400}, {"Motivo", 2400}, {"Monto", 2000}, {"Monto Invisible", 0}});
    BInsGar.SetCaption("&Insertar");
    BBorGar.SetCaption("&Dar de baja");
    BConsGar.SetCaption("Co&nsultar");
    Label13.SetCaption("Saldo pendiente a garantizar");
    forms::Font saldo = LaSaldoPes.Font();
    saldo.bold = true;
    for (forms::Label* l : {&LaSaldoPes, &LaTotSubCta, &LaTotGar, &lblSaldo}) {
        l->SetAlignment(forms::Alignment::Right);
        l->SetBorderStyle(forms::BorderStyle::FixedSingle);
    }
    for (forms::Label* l : {&LaSaldoPes, &LaTotSubCta, &LaTotGar}) {
        l->SetFont(saldo);
        l->SetForeColor(0x800000);  // dark blue
    }
    // Entry: text or decimal, upper case, optional on the sub-account tab and obligatory
    // on the guarantee tab; the three lists come from the database.
    const auto entrada = [](dorquin::Dorquin& d, bool decimal, dorquin::CK_TypeUse uso) {
        // Common setup comes first; what a single field needs is set after the calls and overrides
        // it.
        d.SetTypeMask(decimal ? dorquin::CK_TIPOS::TDecimal : dorquin::CK_TIPOS::TText);
        d.SetUpperCase(true);
        d.SetTypeUse(uso);
        d.SetButtonVisible(false);
        d.SetTypeOfList(dorquin::CK_List::TWithoutList);
        if (decimal) {
            // 14 integer digits, 4 thousands marks, the decimal mark and 2 decimals make the 21
            // characters allowed.
            d.SetNIntegers(14);
            d.SetNDecimals(2);
            d.SetMaxLength(21);
            d.SetAlignment(forms::Alignment::Right);
        }
        // `d` refers to a control that is a member of the form, so the captured reference stays
        // good after this lambda ends.
        d.OnValidate.Connect([&d](bool& cancel) { d.NewValidate(cancel); });
    };
    using Uso = dorquin::CK_TypeUse;
    for (dorquin::Dorquin* d : {&dqnYear, &AcSubCta, &dqnMedio, &dqnNro})
        entrada(*d, false, Uso::TOptional);
    entrada(dqnImporte, true, Uso::TOptional);
    entrada(AcCLGPGAR, false, Uso::TObligatory);
    entrada(AcCLGPMGA, false, Uso::TObligatory);
    entrada(AcMLGPIMPGAR, true, Uso::TObligatory);
    dqnYear.SetAlignment(forms::Alignment::Center);
    dqnNro.SetAlignment(forms::Alignment::Right);
    AcCLGPGAR.SetFixedLength(12);
    AcCLGPGAR.SetMaxLength(12);
    // Must follow the calls to entrada, which had set these fields to no list and a hidden button.
    for (dorquin::Dorquin* d : {&AcSubCta, &dqnMedio, &AcCLGPMGA}) {
        d->SetTypeOfList(dorquin::CK_List::TValuesOfDB);
        d->SetButtonVisible(true);
    }
    // Moving to these controls does not make the field being left validate, so Cancel can be
    // reached with a half-typed value. TPGral_Click checks the fields of a tab itself when it is
    // left.
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&TPGral, &LvSubCta, &LVGar, &BOk, &BCancel})
        c->SetCausesValidation(false);
    BOk.SetCaption("&Ok");
    BCancel.SetCaption("&Cancel");
    BCancel.SetCancel(true);
    OnLoad.Connect([this] { Form_Load(); });
    BOk.OnClick.Connect([this] { BOk_Click(); });
    BCancel.OnClick.Connect([this] { BCancel_Click(); });
    TPGral.OnTabClick.Connect([this](int previa) { TPGral_Click(previa); });
    ConectaSolapas();
}

// Starting state when the form is loaded: just the balances tab, and OK off until
// CargaDiferenciaLiq has worked out what is owed. InitPostPrgn loads the form only if needed, so a
// form that is still loaded skips this.
void fPresupPost::Form_Load() {
    TPGral.SetTab(0);
    TPGral.SetTabEnabled(0, true);
    TPGral.SetTabEnabled(1, false);
    TPGral.SetTabEnabled(2, false);
    BOk.SetEnabled(false);
    BCancel.SetEnabled(true);
    dqnImporte.SetReValidate(true);
}

// Validates the fields of the tab being left, `previa`. Tab 0 has no fields to check, and a click
// on the current tab changes nothing.
void fPresupPost::TPGral_Click(int previa) {
    if (TPGral.Tab() == previa) return;
    if (previa == 1)
        UtilFnc::ValidaControles({&dqnYear, &AcSubCta, &dqnMedio, &dqnNro, &dqnImporte});
    else if (previa == 2)
        UtilFnc::ValidaControles({&AcCLGPGAR, &AcCLGPMGA, &AcMLGPIMPGAR});
}

// ---- The opening ------------------------------------------------------------------------

void fPresupPost::InitPostPrgn(forms::Form& pForm, const std::string& pIddtext,
                               const std::string& pIddt, const std::string& pCDdtImpExp,
                               ado::RecordsetPtr pLit, ado::RecordsetPtr pDep) {
    // Loading comes first, so that Form_Load's starting state does not overwrite what the steps
    // below set.
    if (!IsLoaded()) Load();
    pForm.SetMousePointer(forms::MousePointer::Hourglass);
    gIddt = pIddt;
    gCddtImpExp = pCDdtImpExp;
    RecLit = std::move(pLit);
    RecDep = std::move(pDep);
    // Without an open cover both values keep what they had.
    if (FPostCar* c = FPostCar::Actual()) {
        gNddtimmioe = c->gNddtimmioe;
        gLddtimmioe = c->gLddtimmioe;
    }
    InitPostPresGral(pIddtext);
    std::string mensaje;
    // Comes before CargaDiferenciaLiq, which lists the DBK rows. A failure is shown but does not
    // stop the opening.
    if (!BCompartido::GrabaDrawBack(pIddt, mensaje)) forms::MsgBox(mensaje, forms::mb::Critical);
    CargaDiferenciaLiq();
    pForm.SetMousePointer(forms::MousePointer::Default);
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    // Modal: the call returns once OK hides the form or Cancel unloads it, and by then gOkLPost
    // holds the answer.
    Show(forms::ShowMode::Modal, &pForm);
    pForm.SetMousePointer(forms::MousePointer::Default);
}

// Clears the form and the totals and reads the codes the rest works with. It must run before
// CargaDiferenciaLiq, whose query and sums compare against gTiptaxP and whose dollar conversion
// depends on gPosdol.
void fPresupPost::InitPostPresGral(const std::string& pIddtext) {
    UtilFnc::LimpiaForm(*this);
    CDataBase& db = Db();
    gTipcmaDol = db.PtrCNat("TIPCMA", 1);
    gTiptaxG = db.PtrCNat("TIPTAX", 1);
    gTiptaxP = db.PtrCNat("TIPTAX", 0);
    gPosdol = db.PtrCNat("POSDOL", 1);
    gDevdol = db.PtrCNat("DEVDOL", 1);
    gDevliq = db.PtrCNat("DEVLIQ", 1);
    gDevloc = db.PtrCNat("DEVLOC", 1);
    // Stays false until BOk_Click has stored the lines.
    gOkLPost = false;
    gTotPag = gTotPagLoc = gTotPagDol = rt::Decimal();
    // gPosdol decides whether dollars are worked out, so a value other than the yes or no code is
    // reported as a fatal data error.
    if (gPosdol != Globales::gCodSi && gPosdol != Globales::gCodNo)
        Catalogo::FatalDataError(rt::Error(0, "fPresupPost", ""), this, "InitPostPresGral",
                                 {rt::Variant("ERROR: No se encuentra el registro PTR:POSDOL")});
    LaIddtextDesc.SetCaption(pIddtext);
    for (forms::ListView* l : {&LvLiqGen, &LVGar, &LvBen, &LvSubCta}) l->Clear();
    SetIngresoSubCta();
    SetIngresoGar();
    AcSubCta.SetTypeUse(dorquin::CK_TypeUse::TOptional);
    AcSubCta.SetValidateWithList(true);
    for (dorquin::Dorquin* d : {&AcSubCta, &dqnMedio, &AcCLGPMGA}) d->SetNColumns(2);
}

// Fills the lists in sequence: new liquidation, difference to pay, deposits, benefits, drawback;
// then it sets the balance. What is owed comes from the difference to pay alone; amounts in favour
// are shown and not set against it.
void fPresupPost::CargaDiferenciaLiq() {
    CDataBase& db = Db();
    for (forms::ListView* l : {&LvLiqGen, &LvBen, &LvSubCta, &LVGar}) l->Clear();
    // The stored payment and guarantee lines stay until an OK replaces them.

    // The new liquidation.
    const rt::Decimal litPagar = Suma("SELECT SUM(MLITSAL) FROM LIT WHERE ILIQ = ? AND CLITTYP = ?",
                                      {rt::Variant(gIddt), rt::Variant(gTiptaxP)});
    // The total counts lines of type gTiptaxP, while the list below shows lines of every type.
    // With a zero total the section is left out, lines of other types included.
    if (!litPagar.IsZero()) {
        ado::RecordsetPtr rs;
        db.GetRs(
            "SELECT CLITTAX, CLITTYP, MLITSAL, CLITMOT FROM LIT WHERE ILIQ = ? "
            "ORDER BY CLITTYP, CLITTAX, rowid",
            {rt::Variant(gIddt)}, rs);
        for (; !rs->Eof(); rs->MoveNext()) FilaLit(LvLiqGen, *rs);
        rs->Close();
        FilaPunto(LvLiqGen);
        FilaTotal(LvLiqGen, "TOTAL de la nueva liquidación ", litPagar, kRojoTotal);
    }

    // The difference to pay.
    rt::Decimal difPagar;
    // RecLit may be null or empty; then the difference stays zero.
    if (RecLit && RecLit->RecordCount() > 0) {
        for (RecLit->MoveFirst(); !RecLit->Eof(); RecLit->MoveNext())
            if (UtilFnc::NzStr(RecLit->Value("CLITTYP")) == gTiptaxP)
                difPagar += UtilFnc::NzDec(RecLit->Value("MLITSAL"));
    }
    // Taken from text so that the threshold is exactly one hundredth. Smaller differences count as
    // nothing to pay.
    const rt::Decimal centavo = *rt::Decimal::TryParse("0.01");
    if (difPagar >= centavo) {
        LvLiqGen.AddItem("Saldos a pagar por diferencia en la liquidación").SetBold(true);
        // The sum left the cursor at the end, hence MoveFirst. RecLit cannot be null here, since
        // difPagar grows only from its lines.
        for (RecLit->MoveFirst(); !RecLit->Eof(); RecLit->MoveNext()) FilaLit(LvLiqGen, *RecLit);
        FilaPunto(LvLiqGen);
        FilaTotal(LvLiqGen, "TOTAL a Pagar", difPagar, kRojoTotal);
    }
    gTotPag = difPagar;

    // Deposits in favour.
    rt::Decimal depositos;
    if (RecDep && RecDep->RecordCount() > 0)
        for (RecDep->MoveFirst(); !RecDep->Eof(); RecDep->MoveNext())
            depositos += UtilFnc::NzDec(RecDep->Value("mdepimpdev"));
    if (depositos >= centavo) {
        for (RecDep->MoveFirst(); !RecDep->Eof(); RecDep->MoveNext()) {
            forms::ListItem& f = LvBen.AddItem(
                db.NatLNat("CODTAX", rt::RTrim(UtilFnc::NzStr(RecDep->Value("cdeptax")))));
            f.SetSubItem(1, Miles(UtilFnc::NzDec(RecDep->Value("mdepimpdev"))));
            f.SetSubItem(2, UtilFnc::NzStr(RecDep->Value("ideppag")));
        }
        FilaPunto(LvBen);
        FilaTotal(LvBen, "TOTAL a Favor", depositos, kRojoTotal);
    }

    // Benefits and refunds.
    const rt::Decimal bnf =
        Suma("SELECT SUM(MBNF) FROM BNF WHERE IBNF = ? AND NART = '0000'", {rt::Variant(gIddt)});
    const rt::Decimal bnc = Suma("SELECT SUM(MBNC) FROM BNC WHERE IBNC = ?", {rt::Variant(gIddt)});
    // The heading needs one of the two amounts, the total below needs a non-zero sum: 50 and -50
    // would show the heading and both groups but no total.
    if (!bnf.IsZero() || !bnc.IsZero()) LvBen.AddItem("Beneficios / Reintegros").SetBold(true);
    // `sql` takes gIddt as its one parameter; `tax` and `monto` name the columns to read from its
    // rows.
    const auto filas = [&](const char* sql, const char* tax, const char* monto) {
        ado::RecordsetPtr rs;
        db.GetRs(sql, {rt::Variant(gIddt)}, rs);
        for (; !rs->Eof(); rs->MoveNext())
            LvBen.AddItem(db.NatLNat("CODTAX", rt::RTrim(UtilFnc::NzStr(rs->Value(tax)))))
                .SetSubItem(1, Miles(UtilFnc::NzDec(rs->Value(monto))));
        rs->Close();
    };
    if (!bnf.IsZero())
        filas("SELECT CBNFTAX, MBNF FROM BNF WHERE IBNF = ? AND NART = '0000' ORDER BY rowid",
              "CBNFTAX", "MBNF");
    if (!bnc.IsZero())
        filas("SELECT CBNCTAX, MBNC FROM BNC WHERE IBNC = ? ORDER BY rowid", "CBNCTAX", "MBNC");
    if (!(bnf + bnc).IsZero()) {
        FilaPunto(LvBen);
        FilaTotal(LvBen, "TOTAL a Favor", bnf + bnc, kRojoTotal);
    }

    // Drawback: the total is the sum of the amounts as shown.
    {
        rt::Decimal total;
        ado::RecordsetPtr rs;
        db.GetRs(
            "SELECT CDBKTAX, MDBKTAX FROM DBK WHERE IDBK = ? AND NDBKARTE = '0000' "
            "ORDER BY rowid",

            {rt::Variant(gIddt)}, rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            const std::string tax = UtilFnc::NzStr(rs->Value("CDBKTAX"));
            const std::string texto = Miles(UtilFnc::NzDec(rs->Value("MDBKTAX")));
            // Here the code itself is the line's text and its description goes in the third
            // column.
            forms::ListItem& f = LvBen.AddItem(tax);
            f.SetSubItem(1, texto);
            f.SetSubItem(2, BMain::DescImpuesto(tax));
            total += ImportePresup(texto);
        }
        rs->Close();
        if (!total.IsZero()) {
            FilaPunto(LvBen);
            FilaTotal(LvBen, "TOTAL DrawBack", total, kRojoTotal);
        }
    }

    // The balance and the buttons.
    BOk.SetEnabled(false);
    TPGral.SetTabEnabled(1, false);
    LaTotGar.SetCaption("0,00");
    if (gTotPag >= centavo) {
        const std::string fecha = db.OperDate();
        std::string error;
        if (!CalculaCotiz::CotizacionLiq(fecha, gCddtImpExp, error)) return;
        if (!CalculaCotiz::ConvLocal(gTotPag, gTotPagLoc, gCddtImpExp, error)) return;
        bool hayDolar = false;
        // Dollar amounts are worked out only when gPosdol is the yes code; otherwise the caption
        // is set to ",00".
        if (gPosdol == Globales::gCodSi) {
            if (!CruceExpo::CotizacionDolar(fecha, gCddtImpExp, error)) return;
            if (!CalculaCotiz::ConvDolar(gTotPag, gTotPagDol, fecha, gCddtImpExp, error)) return;
            hayDolar = true;
        }
        LaSaldoPes.SetCaption(rt::Format(gTotPagLoc, "#,###.00"));
        LaTotSubCta.SetCaption(hayDolar ? rt::Format(gTotPagDol, "#,###.00") : ",00");
        // There is something to pay, so the sub-account tab opens and OK is not enabled here. With
        // nothing due, OK is enabled at once.
        TPGral.SetTabEnabled(1, true);
    } else {
        BOk.SetEnabled(true);
    }
}

// ---- OK and Cancel ----------------------------------------------------------------------

void fPresupPost::Guarda() {
    // Runs in one transaction, so the old lines are given up only together with the arrival of the
    // new ones. An amount that cannot be read raises before Confirma. Empty lists leave the
    // declaration without LPP and LGP rows.
    CDataBase& db = Db();
    CDataBase::Transaccion tx(db);
    // The declaration's lines are replaced as a whole: a repeated OK never duplicates.
    db.ExecuteSQL("DELETE FROM LPP WHERE IDDT = ?", {rt::Variant(gIddt)});
    db.ExecuteSQL("DELETE FROM LGP WHERE IDDT = ?", {rt::Variant(gIddt)});
    for (int i = 1; i <= LvSubCta.ItemCount(); ++i) {
        forms::ListItem& f = LvSubCta.Item(i);
        db.ExecuteSQL(
            "INSERT INTO LPP (IDDT, CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL, MLPPIMPPAG, "
            "MLPPIMPCON) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {rt::Variant(gIddt), rt::Variant(f.Text()), rt::Variant(f.SubItem(1)),
             rt::Variant(f.SubItem(2)), rt::Variant(f.SubItem(3)),
             rt::Variant(ImportePresup(f.SubItem(4))), rt::Variant(ImportePresup(f.SubItem(5)))});
    }
    for (int i = 1; i <= LVGar.ItemCount(); ++i) {
        forms::ListItem& f = LVGar.Item(i);
        db.ExecuteSQL("INSERT INTO LGP (IDDT, CLGPGAR, CLGPMOT, MLGPIMPGAR) VALUES (?, ?, ?, ?)",
                      {rt::Variant(gIddt), rt::Variant(f.Text()), rt::Variant(f.SubItem(1)),
                       rt::Variant(ImportePresup(f.SubItem(2)))});
    }
    tx.Confirma();
}

// On an error the form stays open with gOkLPost still false, so the user can try again or cancel.
void fPresupPost::BOk_Click() {
    try {
        Guarda();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
        return;
    }
    gOkLPost = true;
    // Hidden, not unloaded, so the form's members remain readable after InitPostPrgn returns.
    Hide();
}

// Records the refusal: CDDTSTUSGG of the declaration gets gCodInvalido before the form is
// unloaded.
void fPresupPost::BCancel_Click() {
    gOkLPost = false;
    Db().ExecuteSQL("UPDATE DDT SET CDDTSTUSGG = ? WHERE IDDT = ?",
                    {rt::Variant(Globales::gCodInvalido), rt::Variant(gIddt)});
    Unload();
}
