// The manifest title picker: its lists, the details of a title or of all fractions of its
// group, OK (hides the form with the choice) and Cancel (unloads it).
#include "packages/FEligeIdso.h"

#include <memory>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "packages/Comun.h"
#include "rt/error.h"

namespace packages {

namespace {

constexpr const char* kTitulos = "Manifiestos de titulos no cancelados";
constexpr const char* kFracciones = "Fracciones";
constexpr const char* kManifiesto = "Manifiesto";
constexpr const char* kEstado = "Estado";
constexpr const char* kFraccionado = "Fraccionado";
constexpr const char* kConsolidado = "Consolidado";
constexpr const char* kHabilitado = "Habilitado";
constexpr const char* kMatricula = "Matrícula del medio de transporte : ";
constexpr const char* kMarcaCol = "Marca";
constexpr const char* kFraccion = "Fracción";

// The single default instance. Hiding or unloading the form keeps the object; Libera destroys it.
std::unique_ptr<FEligeIdso> gInstancia;

std::string Comillas(const std::string& v) {
    return UtilFnc::DobleComilla(rt::Variant(v));
}

void SinFiltro(ado::Recordset& rs) {
    // Passes the numeric constant, which ADO reads as removing the filter and not as a criterion.
    rs.SetFilter(rt::Variant(int32_t{ado::adFilterNone}));
}

// Filters the titles and stands on the first match, when there is one.
void Filtra(ado::Recordset& rs, const std::string& criterio) {
    rs.SetFilter(rt::Variant(criterio));
    // ADO raises an error on MoveFirst when there are no rows, hence the count test. Callers then
    // see Eof at once and do nothing.
    if (rs.RecordCount() > 0) rs.MoveFirst();
}

// The number and the letter together identify a group of fractions, so both must match.
std::string FiltroFraccion(const std::string& numero, const std::string& letra) {
    return "ntitnumfra = '" + Comillas(numero) + "' AND ctitltcfra = '" + Comillas(letra) + "'";
}

void SeleccionaPrimera(forms::ListView& lv) {
    // On an empty list nothing gets selected, which Acepta later answers with message 213.
    if (lv.ItemCount() > 0) lv.SetSelectedItem(&lv.Item(1));
}

}  // namespace

FEligeIdso::FEligeIdso() : forms::Form("FEligeIdso") {
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetMoveable(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(7890, 6090);
    BOk.SetCaption("&Aceptar");
    BCancel.SetCaption("&Cancelar");
    BCancel.SetCancel(true);
    BCancel.SetCausesValidation(false);
    cmdOkMan.SetCaption("&Ok");
    cmdOkMan.SetVisible(false);
    LVInfo.SetVisible(false);
    OnLoad.Connect([this] { Form_Load(); });
    BOk.OnClick.Connect([this] { BOk_Click(); });
    BCancel.OnClick.Connect([this] { BCancel_Click(); });
    cmdOkMan.OnClick.Connect([this] { cmdOkMan_Click(); });
    LVLmani.OnDblClick.Connect([this] { LVLmani_DblClick(); });
    LVLmani.OnKeyPress.Connect([this](int& k) { LVLmani_KeyPress(k); });
    // The emptied choice is how a cancel reaches the caller. Hide does not pass through here, so
    // an accepted choice survives it.
    OnUnload.Connect([this](int&) {
        // Unloading releases the form's default instance: the next use starts afresh.
        if (gInstancia.get() == this) gIdso.clear();
    });
}

// Creates the form on first use. The reference is good until Libera.
FEligeIdso& FEligeIdso::Instancia() {
    if (!gInstancia) gInstancia = std::make_unique<FEligeIdso>();
    return *gInstancia;
}

bool FEligeIdso::Existe() {
    // Asks without creating the form, which a call to Instancia would do.
    return gInstancia != nullptr;
}

void FEligeIdso::Libera() {
    // Unloads while gInstancia still owns the form, because the unload handler compares against
    // it; the object is destroyed afterwards.
    if (gInstancia && gInstancia->IsLoaded()) gInstancia->Unload();
    gInstancia.reset();
}

void FEligeIdso::Form_Load() {
    SetCaption(kTitulos);
    for (forms::ListView* lv : {&LVLmani, &LVInfo}) {
        lv->SetView(forms::ListViewMode::Report);
        // Unsorted, so the rows keep the order of the recordset.
        lv->SetSorted(false);
    }
    LVInfo.SetHideColumnHeaders(false);
    LVInfo.ClearColumns();
    LVInfo.AddColumn("", 3550);
    LVInfo.AddColumn("", 3250);
}

// gModo and the recordset must be set before the call, as they decide the columns and the rows.
// Mode 4 lists the manifests, any other mode the fractions of one group. The call returns when the
// form is hidden or unloaded, with the choice in gIdso.
void FEligeIdso::InitForm(forms::Form* owner) {
    // Comes first because loading runs Form_Load, which adds the detail columns that the mode 4
    // branch then addresses by number.
    Load();
    UtilFnc::LimpiaForm(*this);
    LVLmani.Clear();
    LVInfo.Clear();
    Lista(false);
    // Erases the choice of an earlier showing, which would otherwise be returned after a cancel.
    gIdso.clear();
    LVLmani.ClearColumns();
    if (gModo == 4) {
        SetCaption(kTitulos);
        LVLmani.AddColumn(kManifiesto, 2000);
        LVLmani.AddColumn(kEstado, 1500);
        LVLmani.AddColumn(kFraccionado, 1000, forms::Alignment::Center);
        LVLmani.AddColumn(kConsolidado, 1000, forms::Alignment::Center);
        for (int c = 1; c <= LVInfo.ColumnCount(); ++c) LVInfo.Column(c).SetText("");
        LVInfo.Column(1).SetWidth(3550);
        LVInfo.Column(2).SetWidth(3250);
        CargaManifiestos();
    } else {
        SetCaption(kFracciones);
        LVLmani.AddColumn(kManifiesto, 2000);
        LVLmani.AddColumn(kHabilitado, 2500);
        LVLmani.AddColumn(kMatricula, 1500, forms::Alignment::Center);
        LVLmani.AddColumn(kMarcaCol, 1500, forms::Alignment::Center);
        CargaTitulos();
    }
    Show(forms::ShowMode::Modal, owner);
}

// Switches between the list with OK and Cancel and the details with their own button. detalles_
// records which is on view, and Acepta acts on it.
void FEligeIdso::Lista(bool detalles) {
    detalles_ = detalles;
    LVLmani.SetVisible(!detalles);
    BOk.SetVisible(!detalles);
    BCancel.SetVisible(!detalles);
    LVInfo.SetVisible(detalles);
    cmdOkMan.SetVisible(detalles);
}

void FEligeIdso::CargaManifiestos() {
    ado::Recordset& t = *gRsMani;
    SinFiltro(t);
    if (t.RecordCount() > 0) t.MoveFirst();
    for (; !t.Eof(); t.MoveNext()) {
        const rt::Variant primera = t.Value("Primera_Fraccion");
        // A group is listed once, by its first fraction; a Null mark counts as not first. The
        // loop's MoveNext still runs after continue.
        if (primera.IsNull() || !primera.ToBool()) continue;
        forms::ListItem& e = LVLmani.AddItem(Campo(t, "ititdecper"));
        e.SetSubItem(1, Db().NatLNat("ETADSO", Campo(t, "cdsoeta")));
        // LVLmani_DblClick reads this column again to decide between one title's details and those
        // of the whole group.
        e.SetSubItem(2, Campo(t, "ntitnumfra").empty() ? Globales::gCodNo : Globales::gCodSi);
        e.SetSubItem(3, Db().NatLNat("TABON", Campo(t, "ttitietgrp")));
    }
    SeleccionaPrimera(LVLmani);
    SinFiltro(t);
}

void FEligeIdso::CargaTitulos() {
    ado::Recordset& t = *gRsMani;
    // Keeps the rows of the group whose number and letter the caller supplied.
    Filtra(t, FiltroFraccion(gNtitnumfra, gCtitltcfra));
    for (; !t.Eof(); t.MoveNext()) {
        forms::ListItem& e = LVLmani.AddItem(Campo(t, "ititdecper"));
        e.SetSubItem(1, Campo(t, "lage"));
        e.SetSubItem(2, Campo(t, "medio"));
        e.SetSubItem(3, Campo(t, "ltitmarbul"));
    }
    SeleccionaPrimera(LVLmani);
    SinFiltro(t);
}

// Adds the current row's details below whatever is already shown, without clearing the list or
// moving the recordset, so that InfoFracciones can call it once per fraction.
void FEligeIdso::MuestraTitulo() {
    ado::Recordset& t = *gRsMani;
    auto linea = [&](const char* etiqueta, const std::string& valor) {
        LVInfo.AddItem(etiqueta).SetSubItem(1, valor);
    };
    const rt::Variant arribo = t.Value("ddsoarvdpt");
    linea("Manifiesto:", Campo(t, "ititdecper"));
    linea("Transportista : ", Campo(t, "lage"));
    linea("Matrícula del medio de transporte : ", Campo(t, "medio"));
    linea("Fecha de arribo : ", arribo.IsNull() ? std::string() : arribo.ToString());
    linea("Marca : ", Campo(t, "ltitmarbul"));
    linea("Medio de transporte : ", Db().NatLNat("MODTRN", Campo(t, "tdsomdetrn")));
    linea("Nacionalidad medio : ", BMain::DescPais(Campo(t, "cdsontn")));
    linea("Código de depósito : ", BMain::DescDeposito(Campo(t, "clma")));
    linea("Se ha efectuado el cierre de ingreso a depósito : ",
          Db().NatLNat("TABON", Campo(t, "ttitindcie")));
    linea("Cancelado : ", Db().NatLNat("TABON", Campo(t, "ctiteta")));
    // The reason is listed only for a cancelled title.
    if (Campo(t, "ctiteta") == Globales::gCodSi)
        linea("Motivo de cancelación : ", Campo(t, "ievs"));
}

void FEligeIdso::InfoTitulo(const std::string& id) {
    ado::Recordset& t = *gRsMani;
    Filtra(t, FiltroTitulo(id));
    // An id that matches no row leaves the details empty.
    if (!t.Eof()) MuestraTitulo();
    SinFiltro(t);
}

// Needs two searches: the id leads to one row, whose number and letter then select the whole
// group.
void FEligeIdso::InfoFracciones(const std::string& id) {
    ado::Recordset& t = *gRsMani;
    Filtra(t, FiltroTitulo(id));
    std::string numero, letra;
    if (!t.Eof()) {
        numero = Campo(t, "ntitnumfra");
        letra = Campo(t, "ctitltcfra");
    }
    SinFiltro(t);
    Filtra(t, FiltroFraccion(numero, letra));
    for (int n = 1; !t.Eof(); ++n) {
        forms::ListItem& cabeza = LVInfo.AddItem(kFraccion);
        cabeza.SetBold(true);
        cabeza.SetSubItem(1, "( " + std::to_string(n) + " )");
        cabeza.SetSubItemBold(1, true);
        MuestraTitulo();
        t.MoveNext();
        // A blank row separates two fractions but does not follow the last: three fractions give
        // the headings ( 1 ), ( 2 ) and ( 3 ) with two blank rows.
        if (!t.Eof()) LVInfo.AddItem("");
    }
    SinFiltro(t);
}

void FEligeIdso::LVLmani_DblClick() {
    forms::Hourglass reloj;
    // In the fraction list a double click already chooses; in the other it opens the details.
    if (gModo == 5) {
        Acepta();
        return;
    }
    if (LVLmani.ItemCount() == 0) return;
    if (!LVLmani.SelectedItem()) LVLmani.SetSelectedItem(&LVLmani.Item(1));
    LVInfo.Clear();
    const forms::ListItem& e = *LVLmani.SelectedItem();
    if (e.SubItem(2) == Globales::gCodSi)
        InfoFracciones(e.Text());
    else
        InfoTitulo(e.Text());
    Lista(true);
}

void FEligeIdso::LVLmani_KeyPress(int& tecla) {
    // 13 is the Enter key, which acts as the OK button does.
    if (tecla == 13) Acepta();
}

void FEligeIdso::cmdOkMan_Click() {
    // While the details are on view, Acepta only returns to the list, so this button chooses
    // nothing.
    Acepta();
}

void FEligeIdso::BOk_Click() {
    Acepta();
}

void FEligeIdso::Acepta() {
    try {
        // Closing the details is not a choice: the list returns with its selection, and a second
        // OK accepts it.
        if (detalles_ && gModo != 5) {
            Lista(false);
            return;
        }
        if (!LVLmani.SelectedItem()) {
            Catalogo::MsgError(213);
            // Unloading leaves gIdso empty, so the caller sees the same result as after Cancel.
            Unload();
            return;
        }
        // Stored before Hide, because hiding ends the modal showing and the caller then reads the
        // choice.
        gIdso = LVLmani.SelectedItem()->Text();
        Hide();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void FEligeIdso::BCancel_Click() {
    // The unload handler empties gIdso, which tells the caller that nothing was chosen.
    Unload();
}

}  // namespace packages
