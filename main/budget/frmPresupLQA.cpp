/*
 * Settles the presence and reference of the listed documents one line at a time. A double click
 * takes a line out of lstDVD into the fields below, and Insert checks the answers and puts it
 * back; in between, OK is disabled, so the list cannot be accepted with that line absent. InitForm
 * snapshots both lists before the modal Show, and Cancel rebuilds them from there. The outcome
 * reaches the caller through frmPresupGral::gOkLQA, which InitForm lowers and OK raises.
 */
#include "budget/frmPresupLQA.h"

#include <string>
#include <vector>

#include "budget/frmPresupGral.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "items/PresupDoc.h"
#include "rt/error.h"

namespace budget {

namespace {

using dorquin::CK_TypeUse;

void FocoSiPuede(forms::Control& c) {
    if (c.CanFocus()) c.SetFocus();
}

}  // namespace

frmPresupLQA::frmPresupLQA() : forms::Form("frmPresupLQA") {
    SetCaption("Presupuesto Caratula");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(9300, 5595);
    for (forms::ListView* l : {&lstLQA, &lstDVD}) {
        l->SetView(forms::ListViewMode::Report);
        l->SetFullRowSelect(true);
        l->SetHideSelection(false);
    }
    const std::pair<const char*, double> lqa[] = {{"Concepto", 2310},       {"Importe", 1125},
                                                  {"Base Imponible", 1260}, {"Porcentaje", 980},
                                                  {"Obligación", 945},      {"Motivo", 2010}};
    for (int i = 0; i < 6; ++i)
        lstLQA.AddColumn(lqa[i].first, lqa[i].second,
                         i >= 1 && i <= 4 ? forms::Alignment::Right : forms::Alignment::Left);
    // The cells are read by position: the item text is the description, subitem 1 the moment, 2
    // the presence, 3 the reference and 4 the document code. The last column has width 0, so the
    // code travels with the line without being seen.
    const std::pair<const char*, double> dvd[] = {{"Documento", 2280},
                                                  {"Descripción", 3345},
                                                  {"Presencia", 990},
                                                  {"Referencia", 2265},
                                                  {"Valor", 0}};
    for (const auto& [titulo, ancho] : dvd) lstDVD.AddColumn(titulo, ancho);
    lblDoc.SetCaption("Documento a Presentar");
    lblDesc.SetCaption("Descripción");
    lblPres.SetCaption("Presencia");
    lblRef.SetCaption("Referencia");
    for (forms::Label* l : {&lblDvdDoc, &lblDvdDesc})
        l->SetBorderStyle(forms::BorderStyle::FixedSingle);
    cmdInsert.SetCaption("&Insertar");
    cmdOk.SetCaption("&Aceptar");
    cmdCancel.SetCaption("&Cancelar");
    cmdInsert.SetEnabled(false);
    cmdCancel.SetCancel(true);
    // Cancel does not trigger the validation of the field being left, so an unfinished presence
    // cannot hold the user in the view.
    cmdCancel.SetCausesValidation(false);
    dqnPresen.SetTypeMask(dorquin::CK_TIPOS::TText);
    dqnPresen.SetUpperCase(true);
    dqnPresen.SetTypeOfList(dorquin::CK_List::TValuesOfDB);
    dqnRef.SetTypeMask(dorquin::CK_TIPOS::TText);
    dqnRef.SetUpperCase(true);
    dqnRef.SetMaxLength(39);
    dqnRef.SetButtonVisible(false);
    dqnRef.SetTypeOfList(dorquin::CK_List::TWithoutList);

    dqnPresen.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& sel,
                                          int16_t& des, std::vector<dorquin::HFColList>& cols) {
        BCompartido::ListaPtr(dqnPresen, "TABON", sql, sel, des, cols, 800, 2000);
    });
    dqnPresen.OnValidateText.Connect([this](bool& cancel) { dqnPresen_ValidateText(cancel); });
    dqnPresen.OnValidate.Connect([this](bool& cancel) { dqnPresen.NewValidate(cancel); });
    dqnRef.OnValidate.Connect([this](bool& cancel) { dqnRef.NewValidate(cancel); });
    lstDVD.OnDblClick.Connect([this] { lstDVD_DblClick(); });
    cmdInsert.OnClick.Connect([this] { cmdInsert_Click(); });
    cmdOk.OnClick.Connect([this] { cmdOk_Click(); });
    cmdCancel.OnClick.Connect([this] { cmdCancel_Click(); });
}

void frmPresupLQA::InitForm() {
    // Lowered before the view opens, because cmdCancel_Click does not touch the flag: leaving by
    // Cancel must read as false.
    frmPresupGral::gOkLQA = false;
    {
        // The inner block ends before Show, so the hourglass is destroyed before the modal wait
        // begins.
        forms::Hourglass reloj;
        dqnPresen.SetValue(rt::Variant(std::string()));
        dqnPresen.SetReValidate(true);
        dqnRef.SetValue(rt::Variant(std::string()));
        lblDvdDoc.SetCaption("");
        lblDvdDesc.SetCaption("");
        dqnPresen.SetTypeUse(CK_TypeUse::TStriking);
        dqnRef.SetTypeUse(CK_TypeUse::TStriking);
        dqnPresen.SetNColumns(2);
        cmdInsert.SetEnabled(false);
        cmdOk.SetEnabled(true);
        gRsLQA.clear();
        gRsDVD.clear();
        gCDocMon.clear();
        GuardaLstTemp(lstLQA, gRsLQA);
        GuardaLstTemp(lstDVD, gRsDVD);
    }
    Show(forms::ShowMode::Modal);
}

// Copies the cells as text, hidden columns included. Subitems sit one below their column: with 5
// columns, n runs from 2 to 5 and reads subitems 1 to 4.
void frmPresupLQA::GuardaLstTemp(forms::ListView& lista, Instantanea& rs) {
    rs.clear();
    const int columnas = lista.ColumnCount();
    for (int i = 1; i <= lista.ItemCount(); ++i) {
        const forms::ListItem& linea = lista.Item(i);
        std::vector<std::string> registro{linea.Text()};
        for (int n = 2; n <= columnas; ++n) registro.push_back(linea.SubItem(n - 1));
        rs.push_back(std::move(registro));
    }
}

// Clears the list and adds the saved records in order, then empties the snapshot, so a second call
// changes nothing. A record shorter than the list's columns leaves the remaining cells unset.
void frmPresupLQA::RecuperaLstTemp(forms::ListView& lista, Instantanea& rs) {
    if (rs.empty()) return;
    lista.Clear();
    const int columnas = lista.ColumnCount();
    for (const auto& registro : rs) {
        forms::ListItem& linea = lista.AddItem(registro.empty() ? "" : registro[0]);
        for (int n = 2; n <= columnas && n <= static_cast<int>(registro.size()); ++n)
            linea.SetSubItem(n - 1, registro[n - 1]);
    }
    rs.clear();
}

std::string frmPresupLQA::Presencia() const {
    return UtilFnc::NzStr(dqnPresen.Value());
}

std::string frmPresupLQA::Respuesta(const std::string& codigo) const {
    if (!gDoc) return {};
    auto d = gDoc->FindObj(codigo);
    return d ? d->Value().value_or("") : std::string();
}

// Ties the reference to the presence: gCodSi makes dqnRef obligatory, gCodNo empties it, and
// another text, blank included, is refused with message 2150 and cancel set.
void frmPresupLQA::dqnPresen_ValidateText(bool& cancel) {
    cancel = false;
    const std::string presencia = Presencia();
    if (presencia == Globales::gCodSi) {
        dqnRef.SetTypeUse(CK_TypeUse::TObligatory);
        return;
    }
    if (presencia != Globales::gCodNo) {
        Catalogo::MsgError(2150);
        cancel = true;
        return;
    }
    dqnRef.SetTypeUse(CK_TypeUse::TStriking);
    dqnRef.SetValue(rt::Variant(std::string()));
    dqnRef.SetIsTextOk(true);
}

void frmPresupLQA::lstDVD_DblClick() {
    // A caption in lblDvdDoc means a line is already out of the list; taking a second would
    // overwrite the fields and lose the first.
    if (lstDVD.ItemCount() == 0 || !lblDvdDoc.Caption().empty() || !lstDVD.SelectedItem()) return;
    forms::ListItem& linea = *lstDVD.SelectedItem();
    lblDvdDoc.SetCaption(linea.SubItem(4));
    lblDvdDesc.SetCaption(linea.Text());
    dqnPresen.SetValue(rt::Variant(linea.SubItem(2)));
    dqnRef.SetValue(rt::Variant(linea.SubItem(3)));
    if (Presencia() == Globales::gCodNo) dqnRef.SetIsTextOk(true);
    gCDocMon = linea.SubItem(1);
    // linea refers to the item itself, so its cells are copied to the fields and gCDocMon before
    // the item is removed.
    lstDVD.RemoveItem(linea.Index());
    dqnPresen.SetTypeUse(CK_TypeUse::TOptional);
    dqnRef.SetTypeUse(CK_TypeUse::TOptional);
    // OK stays off until Insert returns the line; Cancel remains usable because the snapshot still
    // holds it.
    cmdOk.SetEnabled(false);
    cmdInsert.SetEnabled(true);
    FocoSiPuede(dqnPresen);
}

void frmPresupLQA::cmdInsert_Click() {
    try {
        if (!UtilFnc::ValidaForm(*this)) return;
        const std::string presencia = Presencia();
        const std::string referencia = UtilFnc::NzStr(dqnRef.Value());
        const std::string codigo = lblDvdDoc.Caption();
        const std::string respuesta = Respuesta(codigo);
        if (presencia.empty() || Globales::DataBase().NatPtr("TABON", presencia) < 0) {
            Catalogo::MsgError(2202);
            FocoSiPuede(dqnPresen);
            return;
        }
        // A tariff answer of SI or NO must agree with the presence: SI with gCodNo, or NO with
        // gCodSi, stops with message 71. Another answer, such as "", lets both through to the next
        // checks.
        if ((respuesta == "SI" && presencia == Globales::gCodNo) ||
            (respuesta == "NO" && presencia == Globales::gCodSi)) {
            Catalogo::MsgError(71);
            FocoSiPuede(dqnPresen);
            return;
        }
        if (presencia == Globales::gCodSi && referencia.empty()) {
            Catalogo::MsgError(2203);
            FocoSiPuede(dqnRef);
            return;
        }
        // A document can be declared absent only if DocumentoRequerido does not demand it for this
        // code and answer; cmdOk_Click applies the same test to the list.
        if (presencia == Globales::gCodNo && BatchFnc::DocumentoRequerido(codigo, respuesta)) {
            Catalogo::MsgError(2230);
            FocoSiPuede(dqnPresen);
            return;
        }
        for (int i = 1; i <= lstDVD.ItemCount(); ++i)
            if (lstDVD.Item(i).SubItem(4) == codigo) return;
        forms::ListItem& linea = lstDVD.AddItem(lblDvdDesc.Caption());
        // Same cell order as lstDVD_DblClick reads. gCDocMon gives back the moment, which has no
        // field on the form to hold it.
        linea.SetSubItem(1, gCDocMon);
        linea.SetSubItem(2, presencia);
        linea.SetSubItem(3, referencia);
        linea.SetSubItem(4, codigo);
        lblDvdDoc.SetCaption("");
        lblDvdDesc.SetCaption("");
        dqnPresen.SetValue(rt::Variant(std::string()));
        dqnRef.SetValue(rt::Variant(std::string()));
        dqnPresen.SetTypeUse(CK_TypeUse::TForbidden);
        dqnRef.SetTypeUse(CK_TypeUse::TForbidden);
        cmdInsert.SetEnabled(false);
        cmdOk.SetEnabled(true);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

// Goes over the list again before accepting, since lines nobody opened have not passed through
// Insert. On an error message the view stays open with the snapshots intact.
void frmPresupLQA::cmdOk_Click() {
    try {
        if (!UtilFnc::ValidaForm(*this)) return;
        for (int i = 1; i <= lstDVD.ItemCount(); ++i) {
            const forms::ListItem& linea = lstDVD.Item(i);
            const std::string presencia = linea.SubItem(2);
            // The lines are loaded with a blank presence, so a document still to be settled stops
            // here with message 2200.
            if (presencia != Globales::gCodSi && presencia != Globales::gCodNo) {
                Catalogo::MsgError(2200);
                return;
            }
            const std::string codigo = linea.SubItem(4);
            if (presencia != Globales::gCodSi &&
                BatchFnc::DocumentoRequerido(codigo, Respuesta(codigo))) {
                Catalogo::MsgError(2230);
                return;
            }
        }
        gRsDVD.clear();
        gRsLQA.clear();
        // The flag is raised before Hide, because hiding ends the modal Show and the caller then
        // reads it.
        frmPresupGral::gOkLQA = true;
        Hide();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

// Also brings back a line that was out for editing, as the snapshot dates from before it was
// taken. The flag stays false from InitForm.
void frmPresupLQA::cmdCancel_Click() {
    RecuperaLstTemp(lstLQA, gRsLQA);
    RecuperaLstTemp(lstDVD, gRsDVD);
    Hide();
}

}  // namespace budget
