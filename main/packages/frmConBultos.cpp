// The packages query and the transfers of its title.
#include "packages/frmConBultos.h"

#include <string>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/FEligeIdso.h"
#include "core/later/ItemDb.h"
#include "core/later/LeeArchivo.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "packages/BultosDb.h"
#include "packages/Comun.h"
#include "packages/Textos.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace packages {

namespace {

// The bare caption; after a query the title's identifier is added to it, as in "Consulta de Bultos
// - " and the identifier.
constexpr const char* kTitulo = "Consulta de Bultos";

// An empty code is read as "no", so a missing indicator still gets a description from "TABON".
std::string TextoSiNo(std::string codigo) {
    if (codigo.empty()) codigo = Globales::gCodNo;
    return Db().NatLNat("TABON", codigo);
}

// Shows two decimals with grouped thousands: 1234.5 becomes 1,234.50.
std::string NumeroDeColumna(ado::Recordset& rs, const char* c) {
    return rt::Format(UtilFnc::NzDec(rs[c]), "#,##0.00");
}

// The description of a code in a reference table valid at the operation date; "" for none.
std::string Referencia(const char* tabla, const char* clave, const std::string& codigo,
                       const char* desde, const char* hasta, const char* desc) {
    ado::RecordsetPtr rs;
    std::string fecha;
    if (!Db().ValidaRef(tabla, clave, codigo, fecha, desde, hasta, rs)) return "";
    return UtilFnc::NzStr((*rs)[desc]);
}

// Does nothing for a null or closed set (state 0), so it can be called on `gRsLineas` before a
// first query has filled it.
void QuitaFiltro(const ado::RecordsetPtr& rs) {
    if (rs && rs->State() != 0) rs->SetFilter(rt::Variant(std::string()));
}

// The picker is modal, so the user needs the normal pointer while it is open. The hourglass comes
// back afterwards because Consulta still has work to do under the one set by dqnNro_ValidateText.
std::string EligeConPuntero(const std::function<std::string()>& picker) {
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    std::string id = picker();
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    return id;
}

}  // namespace

// Builds a set without connection. Its columns are in the order of the reply fields 0 to 6, which
// CargaRsTrans relies on to pair them.
ado::RecordsetPtr CreaRsTrans() {
    auto rs = ado::Recordset::Create();
    auto& f = rs->Fields();
    f.Append("IDSO", ado::adVarChar, 16);
    f.Append("CDSOETA", ado::adVarChar, 20);
    f.Append("LAGE", ado::adVarChar, 50);
    f.Append("LMAG", ado::adVarChar, 50);
    f.Append("DDSOENR", ado::adDate);
    f.Append("NLDSNBRPAR", ado::adDouble);
    f.Append("CLDSNATEMB", ado::adVarChar, 10);
    rs->Open();
    return rs;
}

void CargaRsTrans(const ado::RecordsetPtr& rs, later::ISrvBuf& buf) {
    for (int16_t l = 1; l < buf.MaxLine(); ++l) {
        auto texto = [&](int16_t c) { return rt::Variant(buf.GetField(l, c)); };
        // Empty texts are stored as Null and not converted, as there is no date or number to read.
        // LlenaTraslados tests for that Null and shows an empty date.
        const std::string fecha = buf.GetField(l, 4), cantidad = buf.GetField(l, 5);
        rs->AddNew(
            std::vector<std::string>{"IDSO", "CDSOETA", "LAGE", "LMAG", "DDSOENR", "NLDSNBRPAR",
                                     "CLDSNATEMB"},
            std::vector<rt::Variant>{
                texto(0), texto(1), texto(2), texto(3),
                fecha.empty() ? rt::Variant(rt::Null) : rt::Variant(rt::Variant(fecha).ToDate()),
                cantidad.empty() ? rt::Variant(rt::Null)
                                 : rt::Variant(rt::Variant(cantidad).ToDouble()),
                texto(6)});
        rs->Update();
    }
}

frmConBultos::frmConBultos() : forms::Form("frmConBultos") {
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(9375, 5535);
    // Escape works as this button, and since it causes no validation the user can leave while a
    // field holds text that would be refused.
    cmdExit.SetCancel(true);
    cmdExit.SetCausesValidation(false);
    for (forms::Label* l :
         {&lblCancel, &lblCierre, &lblCons,   &lblFrac,    &lblEstado, &lblTras,    &lblMarca,
          &lblCodDep, &lblDep,    &lblCodVia, &lblVia,     &lblNomTr,  &lblCodBand, &lblBand,
          &lblCodAge, &lblAge,    &lblFec,    &lblCodCEmb, &lblCEmb,   &lblCodTip,  &lblTip,
          &lblCTot,   &lblCPar,   &lblPeso,   &lblUMed,    &lblNroBul, &lblAfec,    &lblFalt})
        l->SetBorderStyle(forms::BorderStyle::FixedSingle);
    for (forms::ListView* l : {&lstTras, &lstTras2}) {
        l->SetView(forms::ListViewMode::Report);
        l->SetFullRowSelect(true);
        l->SetHideSelection(false);
    }
    using dorquin::CK_TIPOS;
    using dorquin::CK_TypeUse;
    for (dorquin::Dorquin* c : {&dqnManif, &dqnPref, &dqnNro}) {
        c->SetTypeMask(CK_TIPOS::TText);
        c->SetUpperCase(true);
    }
    // A full identifier has 16 characters; dqnManif_ValidateText checks the letter and the customs
    // office at that length alone.
    dqnManif.SetMaxLength(16);
    dqnPref.SetMaxLength(5);
    dqnPref.SetTypeOfList(dorquin::CK_List::TValuesWithoutDB);
    dqnPref.SetNColumns(2);
    dqnPref.SetValidateWithList(false);
    dqnPref.SetButtonVisible(true);
    dqnNro.SetMaxLength(18);
    dqnNro.SetReValidate(true);

    // Captions and list columns wait for the load event, which InitForm triggers with Load before
    // it touches them.
    OnLoad.Connect([this] { InitCarteles(); });
    // Captures the pointer by value: the loop variable is gone when the event fires, but the
    // control lives as long as the form.
    for (dorquin::Dorquin* c : {&dqnManif, &dqnPref, &dqnNro})
        c->OnValidate.Connect([c](bool& cancel) { c->NewValidate(cancel); });
    dqnManif.OnValidateText.Connect([this](bool& c) { dqnManif_ValidateText(c); });
    dqnPref.OnValidateText.Connect([this](bool& c) { dqnPref_ValidateText(c); });
    dqnNro.OnValidateText.Connect([this](bool& c) { dqnNro_ValidateText(c); });
    dqnPref.OnBeforeList.Connect([this](std::string&, std::string&, int16_t& colSel,
                                        int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        BultosDb::ListaPrefijos(dqnPref, colSel, colDesc, cols);
    });
    cmdAnt.OnClick.Connect([this] { cmdAnt_Click(); });
    cmdSig.OnClick.Connect([this] { cmdSig_Click(); });
    cmdExit.OnClick.Connect([this] { cmdExit_Click(); });
    cmdOk.OnClick.Connect([this] { cmdOk_Click(); });
    lstTras.OnDblClick.Connect([this] { lstTras_DblClick(); });
    lstTras.OnKeyPress.Connect([this](int& k) { lstTras_KeyPress(k); });
    // Releases both record sets with the form, so no rows of an old query are left when it is
    // loaded again.
    OnUnload.Connect([this](int&) {
        gRsTras.reset();
        gRsLineas.reset();
    });
}

void frmConBultos::InitCarteles() {
    SetCaption(kTitulo);
    LaManif.SetCaption("Manif. de Consulta");
    LaDocTrans.SetCaption("Documento de Transporte:");
    LaCancel.SetCaption("Cancelado:");
    LaCierre.SetCaption("Cierre Ing. Depósito:");
    LaCons.SetCaption("Consolidado:");
    LaFrac.SetCaption("Fraccionado:");
    LaTrasl.SetCaption("Traslados");
    LaEstado.SetCaption("Estado Manif.:");
    LaMarca.SetCaption("Marcas:");
    LaDep.SetCaption("Depósito:");
    LaVia.SetCaption("Vía:");
    LaNomTr.SetCaption("Nombre del Transporte:");
    LaBand.SetCaption("Bandera:");
    LaAge.SetCaption("Agente del Transporte:");
    LaFec.SetCaption("Fecha de Arribo:");
    fraEmb.SetCaption("Embalaje");
    LaCEmb.SetCaption("Código:");
    LaTip.SetCaption("Tipo:");
    LaCTot.SetCaption("Cantidad Total:");
    LaCPar.SetCaption("Cantidad Parcial:");
    LaPeso.SetCaption("Peso/Vol. Manif.:");
    LaUMed.SetCaption("Unidad de Medida:");
    LaNroBul.SetCaption("Nº de Bultos:");
    LaAfec.SetCaption("Cant. a Afectar:");
    LaFalt.SetCaption("Cant. Sob./Faltantes:");
    tabManif.SetTabCaption(0, "Medio de Transporte");
    tabManif.SetTabCaption(1, "Bultos");
    tabManif.SetTabCaption(2, "Traslados");
    cmdAnt.SetCaption("<< &Anterior");
    cmdSig.SetCaption("&Siguiente >>");
    cmdExit.SetCaption("&Salir");
    cmdOk.SetCaption("&Aceptar");
    // Cleared first, so that loading the form again doesn't double the columns.
    lstTras.ClearColumns();
    for (const char* t : {"Ident. Traslado", "Estado", "Depósito", "Registrado"})
        lstTras.AddColumn(t);
    // Carries the agent for lstTras_DblClick, which reads it back as subitem 4. PreparaTraslados
    // gives the column width 0, so it isn't seen.
    lstTras.AddColumn("Transportista", 0, forms::Alignment::Left, "LAGE");
    lstTras2.ClearColumns();
    for (const char* t : {"Ident. Traslado", "Transportista", "Cantidad", "Envase"})
        lstTras2.AddColumn(t);
}

// Covers the same labels as the border loop of the constructor; a new value label belongs in both
// lists.
void frmConBultos::LimpiaCarteles() {
    for (forms::Label* l :
         {&lblCancel, &lblCierre, &lblCons,   &lblFrac,    &lblEstado, &lblTras,    &lblMarca,
          &lblCodDep, &lblDep,    &lblCodVia, &lblVia,     &lblNomTr,  &lblCodBand, &lblBand,
          &lblCodAge, &lblAge,    &lblFec,    &lblCodCEmb, &lblCEmb,   &lblCodTip,  &lblTip,
          &lblCTot,   &lblCPar,   &lblPeso,   &lblUMed,    &lblNroBul, &lblAfec,    &lblFalt})
        l->SetCaption("");
}

// Load has to come first: it runs InitCarteles, and PreparaTraslados sets the widths of the
// columns created there.
void frmConBultos::InitForm() {
    Load();
    LimpiaCarteles();
    dqnManif.SetTypeUse(dorquin::CK_TypeUse::TOptional);
    dqnPref.SetTypeUse(dorquin::CK_TypeUse::TObligatory);
    dqnNro.SetTypeUse(dorquin::CK_TypeUse::TOptional);
    tabManif.SetTab(0);
    // Both tabs stay closed until a query succeeds: CargaBultos opens tab 1, and LlenaManifiesto
    // opens tab 2 if the title has transfers.
    tabManif.SetTabEnabled(1, false);
    tabManif.SetTabEnabled(2, false);
    // Proposes the start of an identifier. With a date ending in "24" and office "001" the text is
    // "24001MANI", which the user completes with number and check letter; left at 9 characters,
    // Consulta treats it as no identifier.
    dqnManif.SetText(rt::Right(Db().OperDate(), 2) + Globales::gAduanaActual + "MANI");
    PreparaTraslados();
    Show(forms::ShowMode::Modal, Globales::gFMain);
}

void frmConBultos::PreparaTraslados() {
    const double anchos[] = {1980.284, 2190.047, 3764.977, 2145.26, 0};
    // Columns are numbered from 1, hence i + 1.
    for (int i = 0; i < 5; ++i) lstTras.Column(i + 1).SetWidth(anchos[i]);
    const double anchos2[] = {1920.189, 2835.213, 1440, 2310.236};
    for (int i = 0; i < 4; ++i) lstTras2.Column(i + 1).SetWidth(anchos2[i]);
    // The starting state, with the list of transfers in front and the detail list and its button
    // hidden; cmdOk_Click returns to it.
    lstTras.SetVisible(true);
    lstTras2.SetVisible(false);
    cmdOk.SetVisible(false);
}

void frmConBultos::dqnManif_ValidateText(bool& cancel) {
    // Refuses by default, so each early return below keeps the text from being accepted.
    cancel = true;
    const std::string texto = dqnManif.Text();
    // In "24001MANI000012K" the first 15 characters must yield the check letter "K", and
    // characters 3 to 5, "001", are the customs office, which must be the current one or one
    // linked to it.
    if (texto.size() == 16) {
        if (texto.substr(15, 1) != Catalogo::LetraControl(texto.substr(0, 15))) {
            Catalogo::MsgError(402);
            return;
        }
        const std::string aduana = texto.substr(2, 3);
        if (aduana != Globales::gAduanaActual &&
            !later::LeeArchivo::EsAduanaVinculada(Globales::gAduanaActual, aduana)) {
            Catalogo::MsgError(9106);
            return;
        }
    } else {
        // Text of another length is not refused but replaced by the proposed start. In a
        // ten-character date, positions 9 and 10 are the same two characters that InitForm takes
        // from the right.
        dqnManif.SetText(rt::Mid(Db().OperDate(), 9, 2) + Globales::gAduanaActual + "MANI");
    }
    // The query hangs on the validation of the number, so a change of manifest has to withdraw the
    // number's approval.
    dqnNro.SetIsTextOk(false);
    cancel = false;
}

void frmConBultos::dqnPref_ValidateText(bool& cancel) {
    // Refuses a value made up of asterisks to the full length of the field: with a maximum of 5
    // that is "*****". The string of 25 limits the lengths this can handle.
    if (dqnPref.Value().ToString() == std::string(25, '*').substr(0, dqnPref.MaxLength())) {
        forms::MsgBox(kSeleccionInvalida, forms::mb::Critical,
                      Recursos::LoadResString(Recursos::kSistema));
        cancel = true;
        return;
    }
    // As above, a new prefix makes the number due for validation again.
    dqnNro.SetIsTextOk(false);
}

// This is where the query is started: the number is accepted if Consulta brought back a title and
// its lines, and refused otherwise.
void frmConBultos::dqnNro_ValidateText(bool& cancel) {
    cancel = true;
    forms::Hourglass reloj;
    if (Consulta()) cancel = false;
}

// Runs in four steps: fetch the titles, let the user settle on one, fetch its lines, fill the
// tabs. It returns true once the last step is done; the earlier returns give false, which keeps
// the number unaccepted.
bool frmConBultos::Consulta() {
    const std::string prefijo = dqnPref.Text(), numero = dqnNro.Text();
    if (prefijo.empty()) {
        // The caller has set the hourglass, so the normal pointer is restored before a box opens.
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        forms::MsgBox(kFaltaPrefijo, forms::mb::Critical,
                      Recursos::LoadResString(Recursos::kSistema));
        if (dqnPref.CanReachFocus()) dqnPref.SetFocus();
        return false;
    }
    // Narrows the search if the identifier is complete; the proposed start "24001MANI" is sent as
    // no identifier.
    gIdManifiesto = dqnManif.Value().ToString().size() == 16 ? dqnManif.Value().ToString() : "";
    int32_t cantidad = 0, mensaje = 0;
    ado::RecordsetPtr titulos;
    if (!later::ItemDb::ConsultaMani(prefijo, numero, gIdManifiesto, "C", cantidad, titulos,
                                     mensaje) ||
        cantidad < 1) {
        // A query that gave no number and counted no title is reported as 210 when a record set
        // exists. If the number is still 0 afterwards there is nothing to show here, and the
        // number is simply refused.
        if (mensaje == 0 && cantidad < 1 && titulos) mensaje = 210;
        if (mensaje != 0) {
            std::string sufijo;
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            forms::MsgBox(Catalogo::GetErrMsg(mensaje, sufijo), forms::mb::Critical,
                          kServicioManifiesto);
        }
        return false;
    }
    ado::Recordset& t = *titulos;
    // Common way out when the picker returns nothing: it reports 213, closes the titles and drops
    // the picker. It returns false so that callers can write `return sinEleccion()`.
    auto sinEleccion = [&] {
        Catalogo::MsgError(213);
        QuitaFiltro(gRsLineas);
        t.Close();
        if (later::FEligeIdso::Unload.Disponible()) later::FEligeIdso::Unload();
        return false;
    };
    // `cantidad` counts titles and not rows, so a single title with several rows needs no choice.
    if (cantidad > 1) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        forms::MsgBox(Catalogo::GetMensaje(222), forms::mb::Information, kInformacion);
        gIdManifiesto =
            EligeConPuntero([&] { return later::FEligeIdso::InitForm(*this, 4, titulos, "", ""); });
        if (gIdManifiesto.empty()) return sinEleccion();
        // The fields read next come from the row this leaves current, so it must follow the choice
        // directly.
        FiltraTitulo(t, gIdManifiesto);
        const std::string ntit = Campo(t, "ntitnumfra"), ctit = Campo(t, "ctitltcfra");
        // A second choice, this time among the fractions of one group, is needed when the chosen
        // title has a fraction number and FraccionEnOtraDec says so. The group's number and letter
        // tell the picker which rows belong to it.
        if (!ntit.empty() && BCompartido::FraccionEnOtraDec(gIdManifiesto, t)) {
            gIdManifiesto = EligeConPuntero(
                [&] { return later::FEligeIdso::InitForm(*this, 5, titulos, ntit, ctit); });
            if (gIdManifiesto.empty()) return sinEleccion();
            FiltraTitulo(t, gIdManifiesto);
        }
    }
    // With one title nobody has chosen, so the identifier may still be blank and is taken from the
    // current row.
    if (rt::Trim(gIdManifiesto).empty() && !t.Eof() && !t.Bof())
        gIdManifiesto = Campo(t, "ititdecper");
    SetCaption(std::string(kTitulo) + " - " + gIdManifiesto);
    // The picker holds the titles set as well, in `gRsMani`, so it is let go before the set is
    // closed below.
    if (later::FEligeIdso::Unload.Disponible()) later::FEligeIdso::Unload();
    ado::RecordsetPtr lineas;
    rt::Decimal peso;
    std::string err;
    // `err` goes in empty, which makes ConsultaLineas show its own failures; a second box here
    // would repeat them.
    if (!later::ItemDb::ConsultaLineas(gIdManifiesto, prefijo, numero, Globales::gCodNo, "C",
                                       lineas, peso, err)) {
        QuitaFiltro(titulos);
        QuitaFiltro(gRsLineas);
        return false;
    }
    // Replaced after success, so a failed query leaves the lines of the previous one in place for
    // the arrow buttons.
    gRsLineas = lineas;
    CargaBultos();
    LlenaManifiesto(t);
    // Must follow LlenaManifiesto, which sets this tab from the title just read.
    if (tabManif.TabEnabled(2)) CargaTraslados();
    t.Close();
    QuitaFiltro(gRsLineas);
    // Shows the identifier in full, then marks both fields as valid, since their content now
    // matches what is on screen.
    dqnManif.SetText(gIdManifiesto);
    dqnManif.SetIsTextOk(true);
    dqnNro.SetIsTextOk(true);
    tabManif.SetTab(0);
    return true;
}

void frmConBultos::LlenaManifiesto(ado::Recordset& t) {
    lblCancel.SetCaption(TextoSiNo(Campo(t, "ctiteta")));
    lblCierre.SetCaption(TextoSiNo(Campo(t, "ttitindcie")));
    lblCons.SetCaption(TextoSiNo(Campo(t, "ttitietgrp")));
    // Derived from the presence of a fraction number, and not from the `ttitindfra` column.
    lblFrac.SetCaption(
        TextoSiNo(Campo(t, "ntitnumfra").empty() ? Globales::gCodNo : Globales::gCodSi));
    lblMarca.SetCaption(Campo(t, "ltitmarbul"));
    lblCodDep.SetCaption(Campo(t, "clma"));
    lblDep.SetCaption(BMain::DescDeposito(Campo(t, "clma")));
    lblCodVia.SetCaption(Campo(t, "tdsomdetrn"));
    lblVia.SetCaption(Db().NatLNat("MODTRN", Campo(t, "tdsomdetrn")));
    lblNomTr.SetCaption(Campo(t, "medio"));
    const rt::Variant arribo = t.Value("ddsoarvdpt");
    lblFec.SetCaption(arribo.IsNull() ? std::string() : rt::Format(arribo.ToDate(), "DD/MM/YYYY"));
    lblCodBand.SetCaption(Campo(t, "cdsontn"));
    lblBand.SetCaption(BMain::DescPais(Campo(t, "cdsontn")));
    lblCodAge.SetCaption(Campo(t, "nageimm"));
    lblAge.SetCaption(Campo(t, "lage"));
    lblEstado.SetCaption(Db().NatLNat("ETADSO", Campo(t, "cdsoeta")));
    lblTras.SetCaption(TextoSiNo(Campo(t, "haytraslado")));
    // Its state is also the condition under which Consulta loads the transfers.
    tabManif.SetTabEnabled(2, Campo(t, "haytraslado") == Globales::gCodSi);
}

void frmConBultos::CargaBultos() {
    // Sorted by line number, so that the arrow buttons walk the lines in order.
    gRsLineas->SetSort("nldsnumlin");
    const bool hay = gRsLineas->RecordCount() > 0;
    if (hay) {
        gRsLineas->MoveFirst();
        LlenaTitBUL();
    }
    cmdAnt.SetEnabled(hay && gRsLineas->RecordCount() > 1);
    cmdSig.SetEnabled(hay && gRsLineas->RecordCount() > 1);
    tabManif.SetTabEnabled(1, true);
}

// Reads the current row of `gRsLineas`, so callers must place the cursor on a row first.
void frmConBultos::LlenaTitBUL() {
    ado::Recordset& l = *gRsLineas;
    const std::string emb = Campo(l, "cldsnatemb");
    lblCodCEmb.SetCaption(emb);
    lblCEmb.SetCaption(Referencia("NEB", "TNEBNATEMB", emb, "DNEBEFF", "DNEBFIN", "LNEBNATEMB"));
    const std::string tipo = Campo(l, "tldsext");
    lblCodTip.SetCaption(tipo);
    const int16_t opcion = Db().NatPtr("TIPEMB", tipo);
    // -1 means that the code is not in "TIPEMB"; the label is then left empty instead of looking
    // up a description.
    lblTip.SetCaption(opcion == -1 ? std::string() : Db().PtrLNat("TIPEMB", opcion));
    lblCTot.SetCaption(NumeroDeColumna(l, "nldsnbrcls"));
    lblCPar.SetCaption(NumeroDeColumna(l, "nldsnbrpar"));
    lblPeso.SetCaption(NumeroDeColumna(l, "nldsmsrbrt"));
    lblUMed.SetCaption(Referencia("UMM", "CUMMUNTMSR", Campo(l, "tldsuntmsr"), "DUMMEFF", "DUMMFIN",
                                  "LUMMUNTMSR"));
    lblNroBul.SetCaption(Campo(l, "lldsnumcls"));
    lblAfec.SetCaption(NumeroDeColumna(l, "nldsdspded"));
    lblFalt.SetCaption(NumeroDeColumna(l, "nldsfalsob"));
}

void frmConBultos::cmdSig_Click() {
    ado::Recordset& l = *gRsLineas;
    l.MoveNext();
    // Steps back from the end, because LlenaTitBUL needs a current row. With 3 lines, going from 2
    // to 3 makes 3 < 3 false and disables this button.
    if (l.Eof()) l.MoveLast();
    LlenaTitBUL();
    cmdSig.SetEnabled(l.AbsolutePosition() < l.RecordCount());
    cmdAnt.SetEnabled(true);
}

void frmConBultos::cmdAnt_Click() {
    ado::Recordset& l = *gRsLineas;
    l.MovePrevious();
    // The mirror case: before the first row there is nothing to read, so the cursor returns to it,
    // and at position 1 the button is disabled.
    if (l.Bof()) l.MoveFirst();
    LlenaTitBUL();
    cmdAnt.SetEnabled(l.AbsolutePosition() > 1);
    cmdSig.SetEnabled(true);
}

void frmConBultos::cmdExit_Click() {
    Unload();
}

// ---- Transfers ---------------------------------------------------------------------------

void frmConBultos::CargaTraslados() {
    forms::Hourglass reloj;
    auto buf = later::NewSrvBuf();
    buf->Clear();
    buf->SetField(0, 0,
                  Catalogo::AlineaDerecha(dqnPref.Value().ToString(), dqnNro.Value().ToString(),
                                          gIdManifiesto));
    buf->SetField(0, 1, Globales::gAduanaActual);
    std::string err;
    if (!TekalSrv::CallSrv("sd_constld", *buf, 2100, 15, err)) return;
    // A reply of the status line alone is reported, but the method goes on: the empty set it then
    // builds makes LlenaTraslados clear the transfers of an earlier title.
    if (buf->MaxLine() == 1) {
        reloj.Normal();
        Catalogo::MsgError(210);
    }
    gRsTras = CreaRsTrans();
    CargaRsTrans(gRsTras, *buf);
    LlenaTraslados();
}

// Shows one row per transfer, although the set can hold several rows for it. Rows T1, T1, T2
// become "+T1" and "T2", and the other columns come from the first row of each transfer.
void frmConBultos::LlenaTraslados() {
    lstTras.Clear();
    if (!gRsTras || gRsTras->RecordCount() == 0) return;
    for (gRsTras->MoveFirst(); !gRsTras->Eof(); gRsTras->MoveNext()) {
        ado::Recordset& t = *gRsTras;
        const std::string id = Campo(t, "IDSO");
        forms::ListItem* existente = nullptr;
        for (int i = 1; i <= lstTras.ItemCount(); ++i) {
            const std::string texto = lstTras.Item(i).Text();
            // Compares with and without the "+", so a third row of the same transfer finds the
            // marked item and doesn't add another.
            if (texto == id || texto == "+" + id) existente = &lstTras.Item(i);
        }
        if (existente) {
            // A transfer of several rows shows a single "+" in front of its identifier.
            existente->SetText("+" + id);
            continue;
        }
        forms::ListItem& item = lstTras.AddItem(id);
        item.SetSubItem(1, Db().NatLNat("ETADSO", Campo(t, "CDSOETA")));
        item.SetSubItem(2, Campo(t, "LMAG"));
        const rt::Variant fecha = t.Value("DDSOENR");
        item.SetSubItem(3,
                        fecha.IsNull() ? std::string() : rt::Format(fecha.ToDate(), "DD/MM/YYYY"));
        item.SetSubItem(4, Campo(t, "LAGE"));
    }
}

// Fills the detail list with a heading row, which has identifier and agent, and below it one row
// per package entry with quantity and packaging. The identifier must come without the "+", as it
// is compared with the record set.
void frmConBultos::CargaTrans2(const std::string& id, const std::string& agente) {
    lstTras2.Clear();
    forms::ListItem& cabeza = lstTras2.AddItem(id);
    cabeza.SetSubItem(1, agente);
    if (!gRsTras) return;
    // The rows of that transfer, in the record set's order.
    for (gRsTras->MoveFirst(); !gRsTras->Eof(); gRsTras->MoveNext()) {
        ado::Recordset& t = *gRsTras;
        if (Campo(t, "IDSO") != id) continue;
        // The blank text leaves the first column empty, as the identifier stands in the heading
        // row.
        forms::ListItem& fila = lstTras2.AddItem(" ");
        fila.SetSubItem(2, rt::Format(UtilFnc::NzDec(t["NLDSNBRPAR"]), "#,##0.00"));
        fila.SetSubItem(3, Referencia("NEB", "TNEBNATEMB", Campo(t, "CLDSNATEMB"), "DNEBEFF",
                                      "DNEBFIN", "LNEBNATEMB"));
    }
}

void frmConBultos::lstTras_DblClick() {
    forms::ListItem* sel = lstTras.SelectedItem();
    // A list can have a current item that isn't selected, and none at all when it is empty; in
    // both cases there is no transfer to open.
    if (!sel || !sel->Selected()) return;
    std::string id = sel->Text();
    if (rt::Left(id, 1) == "+") id = id.substr(1);
    CargaTrans2(id, sel->SubItem(4));
    // The two lists take turns in the same tab, and the button that leads back is shown with the
    // detail list.
    lstTras.SetVisible(false);
    lstTras2.SetVisible(true);
    cmdOk.SetVisible(true);
    if (cmdOk.CanReachFocus()) cmdOk.SetFocus();
}

void frmConBultos::lstTras_KeyPress(int& tecla) {
    // 13 is the Enter key, which opens the transfer just as a double click does.
    if (tecla == 13) lstTras_DblClick();
}

// Undoes the swap made by lstTras_DblClick; the transfers list was not cleared, so it reappears as
// it was.
void frmConBultos::cmdOk_Click() {
    cmdOk.SetVisible(false);
    lstTras2.SetVisible(false);
    lstTras.SetVisible(true);
    if (lstTras.CanReachFocus()) lstTras.SetFocus();
}

// InitForm shows the form over `gFMain`, which is why the owner passed in has no name. The form is
// a local object, and the modal Show keeps it alive until the user is done.
void AbreConBultos(forms::Form&) {
    frmConBultos f;
    f.InitForm();
    // The exit button has already unloaded the form; one that was merely hidden is unloaded here,
    // so that its unload handler runs before the object is destroyed.
    if (f.IsLoaded()) f.Unload();
}

}  // namespace packages
