// The sub-account query.
//
// "sd_ccm" request line 0: 0 customs office, 1 sub-account type (empty when none), 2
// importer/exporter CUIT, 3 broker CUIT, 4 from date, 5 to date (dd/mm/yyyy), 6 the
// pending-balance-only code (empty when none). Reply: line 0 the status ("OK"); lines 1..
// one deposit each, fields 0 year, 1 sub-account type, 2 deposit medium, 3 number, 4 amount
// deposited, 5 accreditation date, 6 pending balance ("." as decimal point).
#include "revenue/frmSubCuenta.h"

#include <optional>
#include <vector>

#include "ado/recordset.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/Fechas.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/format.h"
#include "server/TekalSrv.h"

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

namespace {

// Asks the customs server which deposits match a set of criteria and lets the user take one back
// to the caller. Abre sets the importer and calls InitForm, which shows the window modally and
// comes back once it has been closed. In between, validators check the fields as they are left,
// cmdCons_Click builds the request and MuestraRespuesta turns the reply into rows and a total. A
// double click copies the selected row into the public gp fields, and cmdExit_Click wipes them
// when no row is selected. Abre reads those fields last, before it unloads the form.
constexpr int32_t kTitulo = 2100;
constexpr int32_t kFallo = 15;
// Catalogue number whose text titles the box shown for a bad status; CajaMensaje uses its own text
// as title instead.
constexpr int32_t kTituloImpExp = 34;
// List columns count from 1. This first one holds the accreditation date, and a click on its
// heading leaves the order of the rows alone.
constexpr int kColumnaSinEdicion = 1;
// A reply with exactly this many deposit lines brings up message 5201 before the rows are listed.
constexpr int kFilasTope = 100;
// Shown in place of the total when no sub-account type was given, since the rows may then belong
// to different types and are not added up.
constexpr const char* kSinTotal = "**********************";

// A box whose text and title are both the catalogue's text of the number.
void CajaMensaje(int32_t numero) {
    std::string sufijo;
    const std::string texto = Catalogo::GetErrMsg(numero, sufijo);
    forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical, texto);
}

// The service's status was not "OK".
void CajaEstado() {
    std::string sufijo;
    const std::string texto = Catalogo::GetErrMsg(kFallo, sufijo);
    forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical,
                  Catalogo::GetErrMsg(kTituloImpExp, sufijo));
}

// Takes a number as the service writes it, with "." for decimals, and gives the text shown in the
// list. Where the comma is the decimal separator, "1234.5" becomes "1.234,50".
// Catalogo::ValorDecimal later reads that same text back into a number.
std::string Monto(const std::string& punto) {
    return rt::Format(UtilFnc::DecimalPunto(punto), "#,##0.00");
}

void Dato(forms::Label& l) {
    l.SetBorderStyle(forms::BorderStyle::FixedSingle);
    l.SetForeColor(forms::color::DarkBlue);
}

}  // namespace

// Holds only what is the same for each opening: masks, list kinds and event handlers. What depends
// on the caller, such as which fields are fixed, is set in InitForm.
frmSubCuenta::frmSubCuenta() : forms::Form("frmSubCuenta") {
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(9855, 6675);

    for (forms::Label* l : {&lblNomImp, &lblCuitDesp, &lblDescDesp, &lblTotal}) Dato(*l);
    lblTotal.SetAlignment(forms::Alignment::Right);
    DqnAduReg.SetTypeMask(CK_TIPOS::TText);
    DqnAduReg.SetUpperCase(true);
    DqnAduReg.SetMaxLength(3);
    // The choices for this field come from the AddItem calls in its OnBeforeList handler, whereas
    // the two code fields have theirs prepared through the sql argument by BCompartido::ListaPtr.
    DqnAduReg.SetTypeOfList(CK_List::TValuesWithoutDB);
    DqnAduReg.SetButtonVisible(true);
    dqnImport.SetTypeMask(CK_TIPOS::TText);
    dqnImport.SetUpperCase(true);
    dqnImport.SetTypeOfList(CK_List::TWithoutList);
    dqnImport.SetButtonVisible(false);
    for (dorquin::Dorquin* c : {&dqnTipCta, &dqnSalPen}) {
        c->SetTypeMask(CK_TIPOS::TText);
        c->SetUpperCase(true);
        c->SetTypeOfList(CK_List::TValuesOfDB);
        c->SetButtonVisible(true);
    }
    for (dorquin::Dorquin* c : {&dqnDde, &dqnHta}) {
        c->SetTypeMask(CK_TIPOS::TDate);
        c->SetTypeOfList(CK_List::TAlmanac);
        c->SetButtonVisible(true);
        c->SetTypeUse(CK_TypeUse::TObligatory);
    }
    lstResp.SetView(forms::ListViewMode::Report);
    lstResp.SetFullRowSelect(true);
    lstResp.SetHideSelection(false);
    lstResp.SetLabelEditAutomatic(false);
    cmdExit.SetCancel(true);
    // Lets the user leave while the current field is empty or wrong; otherwise that field's
    // validator would run first and could hold the focus.
    cmdExit.SetCausesValidation(false);

    Campos::Conecta(DqnAduReg, [this](bool& cancel) { ValidaAduana(cancel); });
    Campos::Conecta(dqnImport, [this](bool& cancel) { ValidaImportador(cancel); });
    // This field and the next share one validator and differ in the code group they are looked up
    // in.
    Campos::Conecta(dqnTipCta, [this](bool& cancel) { ValidaCodigo(dqnTipCta, "TIPCMA", cancel); });
    Campos::Conecta(dqnSalPen, [this](bool& cancel) { ValidaCodigo(dqnSalPen, "TABON", cancel); });
    Campos::Conecta(dqnDde, [this](bool& cancel) { ValidaDesde(cancel); });
    Campos::Conecta(dqnHta, [this](bool& cancel) { ValidaHasta(cancel); });
    DqnAduReg.OnBeforeList.Connect([this](std::string&, std::string&, int16_t& colSel,
                                          int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        try {
            // The columns are description first, code second, in the same order as the pairs given
            // to AddItem. Index 1 therefore selects the code, which is what ValidaAduana checks.
            // Swapping one side alone would put the name into the field.
            colSel = 1;
            colDesc = 0;
            // Both entries are written by index just below, so the vector must hold at least two.
            if (cols.size() < 2) cols.resize(2);
            cols[0].ColCaption = Recursos::LoadResString(107);
            cols[0].ColDescription = Recursos::LoadResString(108);
            cols[0].ColWidth = 3000;
            cols[1].ColCaption = Recursos::LoadResString(105);
            cols[1].ColDescription = Recursos::LoadResString(106);
            cols[1].ColWidth = 800;
            CDataBase& db = Globales::DataBase();
            DqnAduReg.AddItem(
                {rt::Variant(db.PtrLNat("ADUCEN", 0)), rt::Variant(db.PtrCNat("ADUCEN", 0))});
            // Read when the list is opened, not when the handler is connected, so the value
            // InitForm stored for this opening applies.
            if (gpAduanaLocal)
                DqnAduReg.AddItem({rt::Variant(BMain::DescAduana(Globales::gAduanaActual)),
                                   rt::Variant(Globales::gAduanaActual)});
        } catch (const rt::Error& e) {
            Frontera::MuestraError(e);
        }
    });
    dqnTipCta.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& colSel,
                                          int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        BCompartido::ListaPtr(dqnTipCta, "TIPCMA", sql, colSel, colDesc, cols, 800, 2000);
    });
    dqnSalPen.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& colSel,
                                          int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        BCompartido::ListaPtr(dqnSalPen, "TABON", sql, colSel, colDesc, cols, 800, 2000);
    });

    OnLoad.Connect([this] {
        InitCarteles();
        gpSaldo = rt::Decimal();
    });
    cmdCons.OnClick.Connect([this] { cmdCons_Click(); });
    cmdExit.OnClick.Connect([this] { cmdExit_Click(); });
    lstResp.OnItemClick.Connect([this](forms::ListItem& fila) { lstResp.SetSelectedItem(&fila); });
    lstResp.OnDblClick.Connect([this] { lstResp_DblClick(); });
    lstResp.OnColumnClick.Connect([this](forms::ColumnHeader& c) { lstResp_ColumnClick(c); });
}

later::frmSubCuenta::Deposito frmSubCuenta::Abre(const std::string& cuit, const std::string& nombre,
                                                 const std::string& origen, const std::string& tipo,
                                                 forms::Form* pForm, bool pAduanaLocal) {
    frmSubCuenta f;
    // The load handler sets captions, columns and a zero gpSaldo before anything else. The
    // importer's data must then be in place before InitForm, which copies them into the fields and
    // does not return until the window closes.
    f.Load();
    f.gpCuitImp = cuit;
    f.gpDescImp = nombre;
    f.InitForm(origen, tipo, pForm, pAduanaLocal);
    // Copied while the form still exists. If the user chose nothing, the texts are empty and the
    // balance is zero.
    later::frmSubCuenta::Deposito d{f.gpYear, f.gpSubCta, f.gpMedioDep, f.gpNroDep, f.gpSaldo};
    if (f.IsLoaded()) f.Unload();
    return d;
}

void frmSubCuenta::InitCarteles() {
    SetCaption(Recursos::LoadResString(332));
    lblCartelAdReg.SetCaption(Recursos::LoadResString(319));
    lblImport.SetCaption(Recursos::LoadResString(321));
    lblDesp.SetCaption(Recursos::LoadResString(306));
    lblTipCta.SetCaption(Recursos::LoadResString(333));
    lblSalPen.SetCaption(Recursos::LoadResString(334));
    fraAcreditacion.SetCaption(Recursos::LoadResString(335));
    lblFecDde.SetCaption(Recursos::LoadResString(307));
    lblFecHta.SetCaption(Recursos::LoadResString(308));
    lblCartel.SetCaption(Recursos::LoadResString(343) + ": " + Recursos::LoadResString(342));
    cmdCons.SetCaption(Recursos::LoadResString(315));
    cmdExit.SetCaption(Recursos::LoadResString(316));
    // Columns are added again below, so the old ones go first; without this a second call would
    // double them.
    lstResp.ClearColumns();
    const std::pair<long, double> columnas[] = {{336, 1049.953}, {337, 525},  {338, 830},
                                                {339, 1600},     {340, 1190}, {341, 1440},
                                                {342, 1679.811}};
    for (const auto& [recurso, ancho] : columnas)
        lstResp.AddColumn(Recursos::LoadResString(recurso), ancho);
    // Eighth column with no width. It carries the code of the deposit medium, because the visible
    // column shows just the abbreviation. lstResp_DblClick reads the code from here as SubItem(7).
    lstResp.AddColumn("", 0);
}

// Sets the fields up for one opening and then shows the window. The modal Show has to stay last,
// since anything after it would run once the user has finished.
void frmSubCuenta::InitForm(const std::string& p_Origen_LLamada, const std::string& p_TipoSubCuenta,
                            forms::Form* pForm, bool pAduanaLocal) {
    Load();
    gpAduanaLocal = pAduanaLocal;
    // Starting state for the three code fields. The steps further down fix some of them, so this
    // loop must come before those.
    for (dorquin::Dorquin* c : {&dqnTipCta, &dqnSalPen, &DqnAduReg}) {
        c->SetTypeUse(CK_TypeUse::TOptional);
        c->SetValidateWithList(true);
        c->SetNColumns(2);
    }
    // Without the local office there is a single possible value, the central one, so it is filled
    // in and fixed.
    if (!gpAduanaLocal) {
        DqnAduReg.SetTypeUse(CK_TypeUse::TStriking);
        DqnAduReg.SetValue(rt::Variant(Globales::DataBase().PtrCNat("ADUCEN", 0)));
    }
    lstResp.Clear();
    dqnDde.SetTypeUse(CK_TypeUse::TObligatory);
    // The range starts as a single day, the operation date. Older deposits appear only after the
    // user moves the first date back.
    const rt::Variant hoy(Fechas::Operacion());
    dqnDde.SetValue(hoy);
    dqnHta.SetValue(hoy);
    // A CUIT has eleven digits, so both lengths are set to that.
    dqnImport.SetFixedLength(11);
    dqnImport.SetMaxLength(11);
    if (p_Origen_LLamada != "MENU") {
        dqnImport.SetTypeUse(CK_TypeUse::TStriking);
        dqnImport.SetValue(rt::Variant(gpCuitImp));
        lblNomImp.SetCaption(gpDescImp);
    } else {
        dqnImport.SetTypeUse(CK_TypeUse::TObligatory);
        lblNomImp.SetCaption("");
    }
    lblCuitDesp.SetCaption(Globales::gCuit);
    lblDescDesp.SetCaption(Globales::gDescHabil);
    // Stays disabled until a query has listed deposits; cmdCons_Click turns it on.
    lstResp.SetEnabled(false);
    // A fixed type also means that the total is worked out, because MuestraRespuesta adds up the
    // balances when this field has a value.
    if (!p_TipoSubCuenta.empty()) {
        dqnTipCta.SetValue(rt::Variant(p_TipoSubCuenta));
        dqnTipCta.SetTypeUse(CK_TypeUse::TStriking);
    }
    Show(forms::ShowMode::Modal, pForm ? pForm : Globales::gFMain);
}

// Clears rows and total together, so that no sum is left over an empty list. The gp fields are not
// touched here; cmdExit_Click deals with a choice whose row has gone.
void frmSubCuenta::Vacia() {
    lstResp.Clear();
    lblTotal.SetCaption("");
}

void frmSubCuenta::ValidaAduana(bool& cancel) {
    // Refusal is the starting point, as in the other validators. Only the accepted path sets it to
    // false, so a message or a caught error keeps the user in the field.
    cancel = true;
    try {
        const std::string valor = DqnAduReg.Value().ToString();
        // A code passes if the ADUCEN group has it (-1 means not found) or, when the local office
        // is allowed, if it is the connected one, which need not be in that group.
        if (Globales::DataBase().NatPtr("ADUCEN", valor) != -1 ||
            (gpAduanaLocal && valor == Globales::gAduanaActual)) {
            cancel = false;
            return;
        }
        CajaMensaje(2020);
    } catch (const rt::Error& e) {
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

void frmSubCuenta::ValidaCodigo(dorquin::Dorquin& campo, const char* grupo, bool& cancel) {
    cancel = true;
    try {
        // Emptied before the lookup, so the old rows go even when the new code is refused.
        Vacia();
        if (Globales::DataBase().NatPtr(grupo, campo.Value().ToString()) != -1) {
            cancel = false;
            return;
        }
        CajaMensaje(2020);
    } catch (const rt::Error& e) {
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

void frmSubCuenta::ValidaDesde(bool& cancel) {
    cancel = true;
    try {
        // Each date is checked against the other. The last argument tells which of the two is
        // being left: true for the start, false for the end. A result other than zero is the
        // number of the message to show, and the rows then stay as they are.
        if (const int32_t n = Fechas::ErrorRango(dqnDde, dqnHta, true)) return Catalogo::MsgError(n);
        cancel = false;
        Vacia();
    } catch (const rt::Error& e) {
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

void frmSubCuenta::ValidaHasta(bool& cancel) {
    cancel = true;
    try {
        if (const int32_t n = Fechas::ErrorRango(dqnDde, dqnHta, false)) return Catalogo::MsgError(n);
        cancel = false;
        Vacia();
    } catch (const rt::Error& e) {
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

// Checks the importer on the server instead of in the local tables, sending the CUIT and the
// customs office, and fills in the name from the reply.
void frmSubCuenta::ValidaImportador(bool& cancel) {
    cancel = true;
    try {
        forms::Hourglass reloj;
        auto buf = later::NewSrvBuf();
        buf->Clear();
        buf->SetField(0, 0, dqnImport.Value().ToString());
        buf->SetField(0, 1, DqnAduReg.Text());
        std::string error;
        // A failed call leaves before the list is emptied and with the refusal still set.
        if (!TekalSrv::CallSrv("sd_ipr", *buf, kTitulo, kFallo, error)) return;
        Vacia();
        // The normal pointer is restored before any of the boxes below can appear.
        reloj.Normal();
        if (buf->GetField(0, 0) != "OK") return CajaEstado();
        if (buf->MaxLine() < 2) return CajaMensaje(422);
        lblNomImp.SetCaption(buf->GetField(1, 5));
        cancel = false;
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

void frmSubCuenta::cmdCons_Click() {
    try {
        forms::Hourglass reloj;
        // Disabled first, so that each early return below leaves it that way. Only a reply that
        // has been listed in full enables it again.
        lstResp.SetEnabled(false);
        // The dates have to be present here because the result of DeCampo is dereferenced further
        // down when the request is filled.
        if (dqnImport.Value().ToString().empty() || dqnDde.Value().IsEmpty() ||
            dqnHta.Value().IsEmpty() || dqnDde.Text().empty() || dqnHta.Text().empty()) {
            reloj.Normal();
            return CajaMensaje(5202);
        }
        if (!UtilFnc::ValidaForm(*this)) return;
        auto buf = later::NewSrvBuf();
        buf->Clear();
        buf->SetField(0, 0, DqnAduReg.Value().ToString());
        const std::string tipo = dqnTipCta.Value().ToString();
        // Optional criteria are written only when given; otherwise the field stays empty, which
        // the service takes as no filter. The same goes for the pending-balance code.
        if (!tipo.empty()) buf->SetField(0, 1, tipo);
        buf->SetField(0, 2, dqnImport.Value().ToString());
        buf->SetField(0, 3, lblCuitDesp.Caption());
        buf->SetField(0, 4, Fechas::DeCampo(dqnDde)->ToDmy());
        buf->SetField(0, 5, Fechas::DeCampo(dqnHta)->ToDmy());
        const std::string pendiente = dqnSalPen.Value().ToString();
        if (!pendiente.empty()) buf->SetField(0, 6, pendiente);
        std::string error;
        if (!TekalSrv::CallSrv("sd_ccm", *buf, kTitulo, kFallo, error)) return;
        reloj.Normal();
        if (buf->GetField(0, 0) != "OK") return CajaEstado();
        // A count of 1 is the status line alone: the query worked but found no deposits.
        if (buf->MaxLine() == 1) return Catalogo::MsgError(5200);
        MuestraRespuesta(*buf);
        lstResp.SetEnabled(true);
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
    }
}

void frmSubCuenta::MuestraRespuesta(later::ISrvBuf& buf) {
    rt::Extending("frmSubCuenta.MuestraRespuesta", [&] {
        Vacia();
        rt::Decimal total;
        // The status line is not a deposit, so it is taken off the count: 101 lines are 100
        // deposits. The rows are still listed after the message.
        if (buf.MaxLine() - 1 == kFilasTope) {
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            Catalogo::MsgError(5201);
        }
        CDataBase& db = Globales::DataBase();
        const bool conTipo = !dqnTipCta.Value().ToString().empty();
        for (int16_t l = 1; l < buf.MaxLine(); ++l) {
            forms::ListItem& fila = lstResp.AddItem(buf.GetField(l, 5));
            std::string fecha;
            // Declared inside the loop so that each row starts without a recordset. The
            // abbreviation is read before the close, and a medium that is not found gives an empty
            // cell.
            ado::RecordsetPtr rs;
            const std::string medio =
                db.ValidaRef("MPA", "CMPA", buf.GetField(l, 2), fecha, "DMPAEFF", "DMPAFIN", rs)
                    ? rs->Value("LMPAABR").ToString()
                    : std::string();
            if (rs) rs->Close();
            // The formatted text serves both the cell and the sum, so the total agrees with what
            // the rows show: 500,00 and 300,50 give 800,50.
            const std::string saldo = Monto(buf.GetField(l, 6));
            fila.SetSubItem(1, buf.GetField(l, 0));
            fila.SetSubItem(2, buf.GetField(l, 1));
            fila.SetSubItem(3, medio);
            fila.SetSubItem(4, buf.GetField(l, 3));
            fila.SetSubItem(5, Monto(buf.GetField(l, 4)));
            fila.SetSubItem(6, saldo);
            fila.SetSubItem(7, buf.GetField(l, 2));
            if (conTipo) total = total + Catalogo::ValorDecimal(saldo);
        }
        lblTotal.SetCaption(conTipo ? rt::Format(total, "#,##0.00") : kSinTotal);
    });
}

void frmSubCuenta::lstResp_ColumnClick(forms::ColumnHeader& columna) {
    if (columna.Index() == kColumnaSinEdicion) return;
    UtilFnc::OrdenaLista(lstResp, static_cast<int16_t>(columna.Index()));
}

void frmSubCuenta::lstResp_DblClick() {
    try {
        forms::ListItem* fila = lstResp.SelectedItem();
        if (!fila) return;
        // Column numbers run one ahead of SubItem numbers, because column 1 is the item's own
        // text. The heading of column 7 thus goes with SubItem(6), the pending balance.
        auto linea = [&](int columna, const std::string& valor) {
            return lstResp.Column(columna).Text() + ": " + valor;
        };
        const std::string texto =
            linea(2, fila->SubItem(1)) + "\r\n" +
            linea(3, Globales::DataBase().NatLNat("TIPCMA", fila->SubItem(2))) + "\r\n" +
            linea(4, fila->SubItem(3)) + "\r\n" + linea(5, fila->SubItem(4)) + "\r\n" +
            linea(7, fila->SubItem(6));
        forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Information, "Subcuenta seleccionada");
        // Stored after the box, so an error in the type lookup leaves the earlier choice as it
        // was. The window stays open, and a later double click replaces the values.
        gpYear = fila->SubItem(1);
        gpSubCta = fila->SubItem(2);
        gpMedioDep = fila->SubItem(7);
        gpNroDep = fila->SubItem(4);
        gpSaldo = Catalogo::ValorDecimal(fila->SubItem(6));
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmSubCuenta::cmdExit_Click() {
    Hide();
    forms::ListItem* fila = lstResp.SelectedItem();
    // A double click counts only while a row is still selected. If a validator has since emptied
    // the list, the stored deposit no longer matches the screen, and the caller gets empty texts
    // and zero.
    if (!fila || !fila->Selected()) {
        gpYear.clear();
        gpSubCta.clear();
        gpNroDep.clear();
        gpMedioDep.clear();
        gpSaldo = rt::Decimal();
    }
}
