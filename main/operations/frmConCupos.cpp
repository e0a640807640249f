/*
 * Runs a modal query screen for the quotas of one agreement. The agreement codes are fetched from
 * the server just before their list opens. The query button sends the agreement, an optional quota
 * code and the in-force code in one buffer, and that same buffer brings back quota and balance
 * lines mixed together. Quotas go straight into the upper list, while balances wait in saldos_
 * tagged with their quota code, so a click on a quota filters them without another server call.
 */
#include "operations/frmConCupos.h"

#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "server/TekalSrv.h"

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

namespace {

// This and the next constant are passed to CallSrv with both requests of this screen.
constexpr int32_t kTituloCupos = 2100;
constexpr int32_t kFalloCupos = 401;
// Catalogue message shown when the server answers but sends no line after the status; the resource
// string below titles that box.
constexpr int32_t kSinCupos = 74;
constexpr long kServicioManifiesto = 46;

}  // namespace

frmConCupos::frmConCupos() : forms::Form("frmConCupos") {
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterOwner);
    SetClientSize(11775, 6690);
    SetCaption("Consulta de Cupos");
    lblDesp.SetCaption("Despachante:");
    lblNombre.SetBorderStyle(forms::BorderStyle::FixedSingle);
    lblCodAcuerdo.SetCaption("Código de Acuerdo");
    lblCupo.SetCaption("Código de Cupo");
    lblVigentes.SetCaption("Sólo Vigentes?");

    dqnCodAcuerdo.SetTypeMask(CK_TIPOS::TText);
    dqnCodAcuerdo.SetMaxLength(16);
    // The agreement list takes its rows from CargaAcuerdos through AddItem, not from a query;
    // dqnVigente below is the database case, where ListaPtr receives the SQL text to work on.
    dqnCodAcuerdo.SetTypeOfList(CK_List::TValuesWithoutDB);
    dqnCodAcuerdo.SetNColumns(1);
    dqnCodAcuerdo.SetValidateWithList(true);
    dqnCodAcuerdo.SetButtonVisible(true);
    dqnCodCupo.SetTypeMask(CK_TIPOS::TLong);
    dqnCodCupo.SetNIntegers(8);
    dqnCodCupo.SetMaxLength(10);
    dqnCodCupo.SetAlignment(forms::Alignment::Right);
    dqnCodCupo.SetReValidate(true);
    dqnVigente.SetTypeMask(CK_TIPOS::TText);
    dqnVigente.SetUpperCase(true);
    dqnVigente.SetMaxLength(1);
    dqnVigente.SetTypeOfList(CK_List::TValuesOfDB);
    dqnVigente.SetNColumns(2);
    dqnVigente.SetValidateWithList(true);
    dqnVigente.SetButtonVisible(true);
    dqnVigente.SetReValidate(true);

    lstCupos.SetView(forms::ListViewMode::Report);
    for (const char* c :
         {"Cod. Cupo", "Desc. Cupo", "Inicio Vigencia", "Hora activación", "Fin Vigencia",
          "Régimen arancelario", "Efecto aplicación cupo", "Prc. máx. permitido", "Tipo unidad",
          "Cod. unidad", "Saldo Inicial", "Saldo disponible"})
        lstCupos.AddColumn(c, 1440);
    lstSaldos.SetView(forms::ListViewMode::Report);
    lstSaldos.AddColumn("Posición arancelaria", 2400);
    lstSaldos.AddColumn("Saldo", 1800);
    cmdCons.SetCaption("&Consultar");
    cmdExit.SetCaption("&Salir");
    cmdExit.SetCancel(true);
    cmdExit.SetCausesValidation(false);

    // The obligatory and optional marks are set on load, which InitForm triggers through Load()
    // before the form is shown.
    OnLoad.Connect([this] {
        dqnCodAcuerdo.SetTypeUse(CK_TypeUse::TObligatory);
        dqnCodCupo.SetTypeUse(CK_TypeUse::TOptional);
        dqnVigente.SetTypeUse(CK_TypeUse::TObligatory);
    });
    // The pointer c is captured by value because the handlers run long after this loop variable is
    // gone; a capture by reference would dangle.
    for (dorquin::Dorquin* c : {&dqnCodAcuerdo, &dqnCodCupo, &dqnVigente})
        c->OnValidate.Connect([c](bool& cancel) { c->NewValidate(cancel); });
    dqnCodAcuerdo.OnBeforeList.Connect([this](std::string&, std::string&, int16_t& colSel, int16_t&,
                                              std::vector<dorquin::HFColList>& cols) {
        try {
            colSel = 0;
            // cols may arrive empty, and writing cols[0] then would be out of range. One column is
            // enough, as a row holds just the agreement code.
            if (cols.empty()) cols.resize(1);
            cols[0].ColCaption = "Código";
            cols[0].ColDescription = "Código de Acuerdo";
            cols[0].ColWidth = 2500;
            CargaAcuerdos(dqnCodAcuerdo);
        } catch (const rt::Error& e) {
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            // This screen titles its error box with the application title alone.
            Frontera::MuestraError(e, Globales::kTitulo);
        }
    });
    dqnVigente.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& colSel,
                                           int16_t& colDesc,
                                           std::vector<dorquin::HFColList>& cols) {
        BCompartido::ListaPtr(dqnVigente, "TABON", sql, colSel, colDesc, cols, 800, 2000);
    });
    cmdCons.OnClick.Connect([this] { cmdCons_Click(); });
    cmdExit.OnClick.Connect([this] { cmdExit_Click(); });
    lstCupos.OnItemClick.Connect([this](forms::ListItem& fila) { lstCupos_ItemClick(fila); });
}

void frmConCupos::Abre(forms::Form& owner) {
    frmConCupos f;
    f.InitForm(owner);
    // cmdExit_Click has normally unloaded the form by the time the modal call returns, so Unload
    // is called here only if it is still loaded.
    if (f.IsLoaded()) f.Unload();
}

void frmConCupos::InitForm(forms::Form& owner) {
    Load();
    lstCupos.Clear();
    lblNombre.SetCaption(Globales::gDescHabil);
    Show(forms::ShowMode::Modal, &owner);
}

// "sd_consacuerdos": no request field; each reply line after the status holds one
// agreement code in field 0.
void frmConCupos::CargaAcuerdos(dorquin::Dorquin& control) {
    rt::Extending("frmConCupos.CargaAcuerdos", [&] {
        auto buf = later::NewSrvBuf();
        buf->Clear();
        std::string muestra;
        // On a false result the list simply gets no items; no message is shown from here.
        if (!TekalSrv::CallSrv("sd_consacuerdos", *buf, kTituloCupos, kFalloCupos, muestra)) {
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            return;
        }
        for (int16_t l = 1; l < buf->MaxLine(); ++l)
            control.AddItem({rt::Variant(buf->GetField(l, 0))});
    });
}

// Reply lines of "sd_conscupos" by their field 0: "1" a quota (field 1 its code, fields 2
// to 12 its columns), "2" a balance of the quota above (field 1 the position, field 2 the
// balance); any other is ignored.
void frmConCupos::CargarCupos(later::ISrvBuf& buf) {
    rt::Extending("frmConCupos.CargarCupos", [&] {
        // All three stores are emptied together, so no balance of an earlier reply can be matched
        // to a quota of this one.
        lstCupos.Clear();
        lstSaldos.Clear();
        saldos_.clear();
        std::string cupo;
        for (int16_t l = 1; l < buf.MaxLine(); ++l) {
            const std::string tipo = buf.GetField(l, 0);
            if (tipo == "1") {
                // Each row is inserted at position 1, so the last quota of the reply ends up on
                // top of the list.
                forms::ListItem& fila = lstCupos.AddItem(buf.GetField(l, 1), {}, 1);
                // Field 1 is already the row's own text, hence the shift by one: field 2 fills
                // subitem 1 and field 12 fills subitem 11, the last of the twelve columns. The
                // column captions must keep this order.
                for (int16_t c = 2; c <= 12; ++c) fila.SetSubItem(c - 1, buf.GetField(l, c));
                cupo = buf.GetField(l, 1);
            } else if (tipo == "2") {
                // The balance takes the code of the last quota line read. Quota 100, balance P1,
                // quota 200, balance P2 gives P1 under 100 and P2 under 200; a balance ahead of
                // any quota line would get an empty code.
                saldos_.push_back({cupo, buf.GetField(l, 1), buf.GetField(l, 2)});
            }
        }
    });
}

// Request, line 0: the agreement, the quota code as typed ("0" sent as "-1"), the
// in-force code.
void frmConCupos::cmdCons_Click() {
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    try {
        // dqnCodCupo is not in this list because the quota code may be left blank.
        if (!UtilFnc::ValidaObligatorios(*this, {&dqnCodAcuerdo, &dqnVigente})) {
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            return;
        }
        auto buf = later::NewSrvBuf();
        buf->Clear();
        buf->SetField(0, 0, dqnCodAcuerdo.Value().ToString());
        // Only the exact text "0" is swapped for "-1"; a blank box is sent as an empty string.
        const std::string cupo = dqnCodCupo.Text();
        buf->SetField(0, 1, cupo == "0" ? "-1" : cupo);
        buf->SetField(0, 2, dqnVigente.Value().ToString());
        std::string muestra;
        // When the call fails, the lists keep the rows of the previous query.
        if (!TekalSrv::CallSrv("sd_conscupos", *buf, kTituloCupos, kFalloCupos, muestra)) {
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            return;
        }
        if (buf->MaxLine() > 1) {
            CargarCupos(*buf);
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            return;
        }
        std::string sufijo;
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        forms::MsgBox(Catalogo::GetErrMsg(kSinCupos, sufijo),
                      forms::mb::OKOnly | forms::mb::Critical,
                      Recursos::LoadResString(kServicioManifiesto));
        // The lists are emptied so that earlier quotas don't stay on screen as if they answered
        // this query, and the focus returns to the agreement to try another.
        dqnCodAcuerdo.SetFocus();
        lstCupos.Clear();
        lstSaldos.Clear();
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e, Globales::kTitulo);
    }
    forms::SetScreenMousePointer(forms::MousePointer::Default);
}

void frmConCupos::cmdExit_Click() {
    Unload();
}

// Matches by quota code, not by row position, because the list order is the reverse of the reply.
// Two rows with the same code would show the same balances.
void frmConCupos::lstCupos_ItemClick(forms::ListItem& fila) {
    lstSaldos.Clear();
    for (const Saldo& s : saldos_)
        if (s.cupo == fila.Text()) lstSaldos.AddItem(s.posicion, {}, 1).SetSubItem(1, s.saldo);
}
