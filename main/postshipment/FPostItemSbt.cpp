// FPostItem: the "SubItem" tab: the list of the item's sub-items, taking a line out for
// change, its quantities and FOB, the totals and the storing of the line.
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "postshipment/FPostItem.h"
#include "rt/error.h"
#include "rt/format.h"

namespace {

rt::Decimal ValorSbt(const dorquin::Dorquin& c) {
    return Catalogo::ValorDecimal(c.Text());
}

}  // namespace

// Loads the list from SBT, leaving out row '0000'. Each line keeps its ISBT in the tag, and its
// text is the unit price that CalculaFobSubItem multiplies by. Sub-items 1 to 4 hold the declared
// quantity, the FOB, the specific quantity and the statistical quantity.
void FPostItem::CargaSubItems(const std::string& nart) {
    LVSItem.Clear();
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs(
            "SELECT * FROM SBT WHERE IDDT = ? AND NART = ? AND ISBT <> '0000' ORDER BY ISBT",
            {rt::Variant(gIddt), rt::Variant(nart)}, rs)) {
        rs->Close();
        return;
    }
    rt::Decimal t1, t2, t3, t4;
    for (; !rs->Eof(); rs->MoveNext()) {
        forms::ListItem& l =
            LVSItem.AddItem(rt::Format(UtilFnc::NzDec(rs->Value("MSBTUNITAR")), "#,##0.00000"));
        l.SetTag(UtilFnc::NzStr(rs->Value("ISBT")));
        l.SetSubItem(1, rt::Format(UtilFnc::NzDec(rs->Value("QSBTUNTDCL")), "#,##0.00"));
        l.SetSubItem(2, rt::Format(UtilFnc::NzDec(rs->Value("MSBTFOB")), "#,##0.00"));
        l.SetSubItem(3, rt::Format(UtilFnc::NzDec(rs->Value("QSBTDE")), "#,##0.00"));
        l.SetSubItem(4, UtilFnc::NzStr(rs->Value("QSBTUNTEST")));
        // Adds the figures as shown, not as stored: two quantities of 1.004 appear as 1.00 each
        // and total 2.000, not 2.008. Sub-item 4 is not formatted, so it adds in full.
        t1 += Catalogo::ValorDecimal(l.SubItem(1));
        t2 += Catalogo::ValorDecimal(l.SubItem(2));
        t3 += Catalogo::ValorDecimal(l.SubItem(3));
        t4 += Catalogo::ValorDecimal(l.SubItem(4));
    }
    rs->Close();
    LaCantTotDesc.SetCaption(rt::Format(t1, "##,#0.000"));
    lblTOTFOB.SetCaption(rt::Format(t2, "##,#0.000"));
    LaCantEspTotDesc.SetCaption(rt::Format(t3, "##,#0.000"));
    AcQartuntest.SetValue(rt::Variant(t4));
}

// gIsbt is the switch: while it names a sub-item taken out of the list, the three quantities can
// be entered and stored; when it is empty, the fields are cleared and the button is disabled.
void FPostItem::HabilitaSubItem() {
    if (!gIsbt.empty()) {
        for (dorquin::Dorquin* c : {&AcSCant, &dqnQsbtUntEst, &AcSCantEsp}) {
            BMain::AplicaIndicador(*c, "F");
            c->SetReValidate(true);
        }
        AcSCant.SetIsTextOk(false);
        dqnQsbtUntEst.SetIsTextOk(true);
        AcSCantEsp.SetIsTextOk(true);
        BInsSbt.SetEnabled(true);
    } else {
        LaMsbtFob.SetCaption("");
        lblPunit.SetCaption("");
        for (dorquin::Dorquin* c : {&AcSCant, &dqnQsbtUntEst, &AcSCantEsp}) {
            c->SetText("");
            BMain::AplicaIndicador(*c, "V");
        }
        BInsSbt.SetEnabled(false);
    }
}

// Takes one line out for change; a second double click is ignored until gIsbt is empty again. The
// line leaves the list, so the totals then cover only the others.
void FPostItem::LVSItem_DblClick() {
    forms::ListItem* l = LVSItem.SelectedItem();
    if (!l || !gIsbt.empty()) return;
    lblPunit.SetCaption(l->Text());
    AcSCant.SetValue(rt::Variant(Catalogo::ValorDecimal(l->SubItem(1))));
    LaMsbtFob.SetCaption(l->SubItem(2));
    AcSCantEsp.SetValue(rt::Variant(Catalogo::ValorDecimal(l->SubItem(3))));
    dqnQsbtUntEst.SetValue(rt::Variant(Catalogo::ValorDecimal(l->SubItem(4))));
    // Must be set before CalculaFobSubItem and HabilitaSubItem, which both test it, and while `l`
    // still exists.
    gIsbt = l->Tag();
    LVSItem.RemoveItem(l->Index());
    CalculaFobSubItem(Catalogo::ValorDecimal(lblPunit.Caption()));
    HabilitaSubItem();
    // Comes after HabilitaSubItem, which gives all three fields the "F" indicator. An item without
    // a specific unit gets "P" here instead.
    if (LaCartundeDesc.Caption().empty()) BMain::AplicaIndicador(AcSCantEsp, "P");
    AcSCant.SetFocus();
}

void FPostItem::AcSCant_ValidateText(bool& cancel) {
    if (ValorSbt(AcSCant).IsNegative()) {
        forms::MsgBox("La cantidad no puede ser menor a cero.", forms::mb::Critical,
                      "Post Embarque");
        cancel = true;
        return;
    }
    const std::string dcl = LaCartuntdclDesc.Caption(), est = LaCartuntestDesc.Caption(),
                      esp = LaCartundeDesc.Caption();
    // Fields whose units are the same must hold the same quantity, so the typed one is copied to
    // them. The other two quantity fields do likewise.
    if (dcl == est) dqnQsbtUntEst.SetValue(AcSCant.Value());
    if (dcl == esp) AcSCantEsp.SetValue(AcSCant.Value());
    CalculaFobSubItem(Catalogo::ValorDecimal(lblPunit.Caption()));
}

void FPostItem::AcSCantEsp_ValidateText(bool& cancel) {
    if (ValorSbt(AcSCantEsp).IsNegative()) {
        Catalogo::MsgError(2135);
        cancel = true;
        return;
    }
    const std::string dcl = LaCartuntdclDesc.Caption(), est = LaCartuntestDesc.Caption(),
                      esp = LaCartundeDesc.Caption();
    if (esp == est) dqnQsbtUntEst.SetValue(AcSCantEsp.Value());
    // May change the declared quantity, which is the one the FOB is worked out from, so the
    // recalculation comes after.
    if (dcl == esp) AcSCant.SetValue(AcSCantEsp.Value());
    CalculaFobSubItem(Catalogo::ValorDecimal(lblPunit.Caption()));
}

void FPostItem::dqnQsbtUntEst_ValidateText(bool& cancel) {
    if (ValorSbt(dqnQsbtUntEst).IsNegative()) {
        Catalogo::MsgError(2135);
        cancel = true;
        return;
    }
    const std::string dcl = LaCartuntdclDesc.Caption(), est = LaCartuntestDesc.Caption(),
                      esp = LaCartundeDesc.Caption();
    if (dcl == est) AcSCant.SetValue(dqnQsbtUntEst.Value());
    if (esp == est) AcSCantEsp.SetValue(dqnQsbtUntEst.Value());
    CalculaFobSubItem(Catalogo::ValorDecimal(lblPunit.Caption()));
}

// While a line is out, its FOB is the declared quantity by the unit price, rounded by the format:
// 3 at 0.33333 gives 0.99999, shown as "1.00". BInsSbt_Click stores that caption, so the rounded
// figure is kept. The totals are refreshed in either case.
void FPostItem::CalculaFobSubItem(const rt::Decimal& unitario) {
    if (!gIsbt.empty()) LaMsbtFob.SetCaption(rt::Format(ValorSbt(AcSCant) * unitario, "#,##.00"));
    TotalizaSBTPost();
}

void FPostItem::SumaSubItems(rt::Decimal& declarada, rt::Decimal& especifica,
                             rt::Decimal& estadistica) {
    declarada = especifica = estadistica = rt::Decimal(0);
    for (int i = 1; i <= LVSItem.ItemCount(); ++i) {
        const forms::ListItem& l = LVSItem.Item(i);
        declarada += Catalogo::ValorDecimal(l.SubItem(1));
        especifica += Catalogo::ValorDecimal(l.SubItem(3));
        estadistica += Catalogo::ValorDecimal(l.SubItem(4));
    }
}

void FPostItem::TotalizaSBTPost() {
    rt::Decimal t1, t3, t4, t2;
    SumaSubItems(t1, t3, t4);
    for (int i = 1; i <= LVSItem.ItemCount(); ++i)
        t2 += Catalogo::ValorDecimal(LVSItem.Item(i).SubItem(2));
    LaCantTotDesc.SetCaption(rt::Format(t1, "#,##0.00"));
    LaCantEspTotDesc.SetCaption(rt::Format(t3, "#,##0.00"));
    lblTOTFOB.SetCaption(rt::Format(t2, "#,##0.00"));
    // Read back from the caption, so the item's quantity has the two decimals shown.
    AcQartuntdcl.SetValue(rt::Variant(Catalogo::ValorDecimal(LaCantTotDesc.Caption())));
    // With equal units the statistical quantity is the declared one; otherwise it is the sum of
    // sub-item 4.
    AcQartuntest.SetValue(LaCartuntdclDesc.Caption() == LaCartuntestDesc.Caption()
                              ? AcQartuntdcl.Value()
                              : rt::Variant(t4));
    if (LaCartuntdclDesc.Caption() == "01") AcQartkgrnet.SetValue(AcQartuntdcl.Value());
}

// Stores the line taken out and puts the form back to having no line in course. If an error comes
// before gIsbt is cleared, the line stays out and can be stored again.
void FPostItem::BInsSbt_Click() {
    if (gIsbt.empty()) return;
    try {
        // AcQartuntdcl covers the lines still listed, so adding the open one gives the new total.
        // With 100 listed and 60 typed, 160 is compared with Tope(); reaching the limit exactly is
        // allowed.
        if (ValorSbt(AcQartuntdcl) + ValorSbt(AcSCant) > Tope()) {
            Catalogo::MsgError(9036);
            return;
        }
        ado::RecordsetPtr rs;
        if (!Globales::DataBase().GetRs(
                "SELECT * FROM SBT WHERE IDDT = ? AND NART = ? AND ISBT = ?",
                {rt::Variant(gIddt), rt::Variant(gNart), rt::Variant(gIsbt)}, rs,
                CDataBase::kCmdText, CDataBase::kRsReadWrite)) {
            rs->Close();
            forms::MsgBox("Error: No hay subitems, debe recuperar el postembarque nuevamente",
                          forms::mb::Critical, Globales::kTitulo);
            return;
        }
        forms::Hourglass reloj;
        rs->SetValue("QSBTUNTDCL", rt::Variant(ValorSbt(AcSCant)));
        rs->SetValue("QSBTUNTDSP", rt::Variant(ValorSbt(AcSCant)));
        rs->SetValue("MSBTFOB", rt::Variant(Catalogo::ValorDecimal(LaMsbtFob.Caption())));
        rs->SetValue("QSBTUNTEST", rt::Variant(ValorSbt(dqnQsbtUntEst)));
        rs->SetValue("QSBTDE", rt::Variant(ValorSbt(AcSCantEsp)));
        rs->Update();
        rs->UpdateBatch();
        gIsbt.clear();
        rs->Close();
        LaMsbtFob.SetCaption("");
        lblPunit.SetCaption("");
        for (dorquin::Dorquin* c : {&AcSCant, &dqnQsbtUntEst, &AcSCantEsp}) c->SetText("");
        // Runs after the row has been written. TotalizaSBTPost comes last because it sums the
        // lines the list holds by then.
        MuestraSubItems(gNart);
        CargaCantidades(gNart);
        SetItemIndicadores();
        TotalizaSBTPost();
    } catch (const rt::Error& e) {
        ErrorEvento(e);
    }
}
