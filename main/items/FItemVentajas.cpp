// The item form's benefits tab: the code field and its description, inserting, removing
// and taking back lines, the list's load, save and check before the budget, and the
// field's usage from the item type.
#include <string>
#include <vector>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "items/CamposItem.h"
#include "items/DescRotulo.h"
#include "items/FItem.h"
#include "rt/error.h"
#include "rt/text.h"
#include "tables/TipoDest.h"

namespace items {
namespace {

constexpr int16_t kSolapaVentajas = 2;
constexpr const char* kModificaVentaja = "Desea modificar la ventaja?";  // 937
constexpr const char* kTituloVentajas = "Ventajas...";                   // 414
constexpr long kSinDescripcion = 720;
// Starting value of the failure code in ValidaVentajas, before a line has been checked.
constexpr const char* kVentajaSinFalla = "-1";

}  // namespace

// Leaves the query, the two column positions and the column list to TipoDest::ListaVigentes, which
// fills them for the VEN table; DVENEFF and DVENFIN are the columns that bound a code's validity.
void FItem::AcCVen_BeforeList(std::string&, std::string& sql, int16_t& colSel, int16_t& colDesc,
                              std::vector<dorquin::HFColList>& columnas) {
    std::string fecha;
    TipoDest::ListaVigentes(AcCVen, "VEN", "cven", "lvenlbl", fecha, "DVENEFF", "DVENFIN", sql,
                            colSel, colDesc, columnas, 3000, 5000, 1, 0);
}

void FItem::AcCVen_Validate(bool& cancel) {
    AcCVen.NewValidate(cancel);
}

// A rejected code only sets cancel: the old description stays and the error text is not shown
// here. An accepted one puts its description in txtVenDesc, where BInsVen_Click later picks it up.
void FItem::AcCVen_ValidateText(bool& cancel) {
    std::string descripcion, error;
    if (!later::BatchFnc::ValidaVentaja(AcCVen.Text(), descripcion, error)) {
        cancel = true;
        return;
    }
    txtVenDesc.SetCaption(descripcion);
    txtVenDesc.SetToolTipText(descripcion);
    SetItemModif(true);
}

void FItem::BInsVen_Click() {
    const std::string codigo = AcCVen.Text();
    if (codigo.empty()) {
        Catalogo::MsgError(2002);
        AcCVen.SetFocus();
        return;
    }
    // A code may appear once in the list. A repeated one gives message 2142, and the entry field
    // is emptied below just as after an insertion.
    if (LineaDeCodigo(LVVen, codigo)) {
        Catalogo::MsgError(2142);
    } else {
        forms::ListItem& l = LVVen.AddItem(codigo, {}, 1);
        // No lookup is made here: the description is the one that AcCVen_ValidateText left in the
        // label for this code.
        l.SetSubItem(1, txtVenDesc.Caption());
    }
    AcCVen.SetText("");
    txtVenDesc.SetCaption("");
    txtVenDesc.SetToolTipText(txtVenDesc.Caption());
    // A new item needs no mark here, because IndicadoresAlta has already set the item-changed
    // switch.
    if (gModo == 1) SetItemModif(true);
    AcCVen.SetFocus();
}

void FItem::BBajaVen_Click() {
    QuitaSeleccionada(LVVen);
}

void FItem::LVVen_KeyDown(int& keyCode, int&) {
    if (keyCode == forms::key::Delete) campos::Atrapa([&] { BBajaVen_Click(); });
}

// Moves a line back to the entry field so that it can be corrected and inserted again. Nothing
// happens in delete mode, without a selected line, or while the field holds a code, which would
// otherwise be overwritten.
void FItem::LVVen_DblClick() {
    forms::ListItem* linea = LVVen.SelectedItem();
    if (gModo == 2 || !linea || !AcCVen.Value().ToString().empty()) return;
    const std::string codigo = linea->Text();
    const std::string pregunta =
        std::string(kModificaVentaja) + "\r\n" + codigo + " - " + GetVenLBL(codigo);
    if (forms::MsgBox(pregunta, forms::mb::YesNo | forms::mb::Question, kTituloVentajas) !=
        forms::Answer::Yes)
        return;
    AcCVen.SetValue(codigo);
    txtVenDesc.SetCaption(linea->SubItem(1));
    // Removal comes last because linea points into the list and its description is read just
    // above; codigo is a copy, so it does not depend on the line.
    LVVen.RemoveItem(linea->Index());
    SetItemModif(true);
}

// Looks the code up among the valid VEN rows. A code without one is no error: the caller gets the
// text of resource 720 to show in place of the description.
std::string FItem::GetVenLBL(const std::string& codigo) {
    std::string fecha;
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().ValidaRef("VEN", "CVEN", codigo, fecha, "DVENEFF", "DVENFIN", rs)) {
        rs.reset();
        return Recursos::LoadResString(kSinDescripcion);
    }
    const std::string descripcion = UtilFnc::NzStr(rs->Value("LVENLBL"));
    rs.reset();
    return descripcion;
}

void FItem::CargaVentajas() {
    rt::Extending("FItem.CargaVentajas", [&] {
        ado::RecordsetPtr rs;
        // The lines in the order they were stored: the server keeps none of its own.
        const bool hay = Globales::DataBase().GetRs(
            "SELECT * FROM SRG WHERE ISRG = ? AND NART = ? ORDER BY rowid",
            {Globales::gIddt, gAraCall.Nart}, rs);
        // The list is cleared only when there are rows to load, so an item without stored benefits
        // leaves LVVen as it was.
        if (hay) {
            LVVen.Clear();
            for (; !rs->Eof(); rs->MoveNext()) {
                const std::string codigo = UtilFnc::NzStr(rs->Value("csrg"));
                LVVen.AddItem(codigo).SetSubItem(1, later::BatchFnc::GetVentajaLbl(codigo));
            }
        }
        rs.reset();
    });
}

// Only inserts: rows already stored for the item are not removed here. The lines go in list order,
// which is the order that CargaVentajas reads back by rowid.
bool FItem::Actualiza_SRG() {
    return rt::Extending("FItem.Actualiza_SRG", [&] {
        CDataBase::Transaccion tx(Globales::DataBase());
        std::vector<rt::Variant> valores;
        // Flattens the list into three values per line, matching the three columns of the insert:
        // two lines give six values, hence two rows.
        for (int i = 1; i <= LVVen.ItemCount(); ++i)
            valores.insert(valores.end(), {Globales::gIddt, gAraCall.Nart, LVVen.Item(i).Text()});
        BatchFnc::InsertaFilas("INSERT INTO SRG (ISRG, NART, CSRG)", 3, valores);
        // Confirmed last, so an error while inserting leaves this method before the transaction is
        // confirmed.
        tx.Confirma();
        return true;
    });
}

// Stops at the first line that fails, so one message is shown per call, and returns true for an
// empty list.
bool FItem::ValidaVentajas() {
    std::string falla = kVentajaSinFalla;
    for (int i = 1; i <= LVVen.ItemCount(); ++i) {
        forms::ListItem& l = LVVen.Item(i);
        std::string descripcion;
        if (later::BatchFnc::ValidaVentaja(l.Text(), descripcion, falla)) continue;
        // The failure code arrives as text and the message functions take a number; atoi turns
        // "2142" into 2142 and a text without leading digits into 0.
        const int32_t numero = std::atoi(falla.c_str());
        std::string sufijo = " - " + l.Text();
        forms::MsgBox(Catalogo::GetErrMsg(numero, sufijo), forms::mb::OKOnly | forms::mb::Critical);
        l.SetSelected(true);
        l.EnsureVisible();
        // Once the box is closed, the bold line and its tooltip still show which code failed and
        // why.
        l.SetToolTipText(Catalogo::GetMensaje(numero) + " - " + l.Text());
        l.SetBold(true);
        // The failing line may be on a tab that is not in front, so the benefits tab is brought
        // forward.
        TInfo_.SetTab(kSolapaVentajas);
        return false;
    }
    return true;
}

void FItem::SetItemIndicadoresVen() {
    if (gModo == 2) {
        BMain::AplicaIndicador(AcCVen, "V");
        Inicio::HabilitaControl(BInsVen, false, -1);
        Inicio::HabilitaControl(BBajaVen, false, -1);
        return;
    }
    Inicio::HabilitaControl(BInsVen, true, -1);
    Inicio::HabilitaControl(BBajaVen, true, -1);
    std::string fecha;
    ado::RecordsetPtr gea;
    // The destination type is taken from the declaration number, four characters from position 6,
    // and not from gTipoDest as SetItemIndicadoresCab does. Without a valid row the field gets "F"
    // and no message is shown.
    if (Globales::DataBase().ValidaRefCompuestos("GEA", "ISTA", rt::Mid(Globales::gIddt, 6, 4),
                                                 "CARTTYP", AcCarttyp.Value().ToString(), fecha,
                                                 "DGEAEFF", "DGEAFIN", gea))
        BMain::AplicaIndicador(AcCVen, UtilFnc::NzStr(gea->Value("ISRG")));
    else
        BMain::AplicaIndicador(AcCVen, "F");
    gea.reset();
}

}  // namespace items
