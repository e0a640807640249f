// The guarantee query.
//
// "sd_consgar" request line 0: 0 from date, 1 to date (dd/mm/yyyy), 2 the importer's CUIT
// (only when given), 3 the broker's CUIT, 4 the available code (TABON), 5 the customs
// office, 6 the importer's further code of its lookup (only when not empty). Reply: line 0
// the status; lines 1.. one guarantee each, fields 0 identifier, 1 class, 2 type, 3 motive,
// 4 guarantor code, 5 external number, 6 amount, 7 creation date, 8 state, 9 blocked, 10
// blocking date, 11 used, 12 available, 13 importer, 14 currency, 15 state date, 16
// guarantor ("." as decimal point).
#include "revenue/frmConGtias.h"

#include <optional>
#include <system_error>
#include <vector>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/Fechas.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "rt/date.h"
#include "rt/error.h"
#include "server/TekalSrv.h"

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

namespace {

// Number of CONTENIDO records written per listed guarantee, one for each field 0 to 16. It fixes
// the layout of CGAR.TMP: counting from 0, field f of the k-th listed guarantee is record k * 17 +
// f, so the amount (field 6) of the third one is record 2 * 17 + 6 = 40.
constexpr int kCamposGarantia = 17;
// Compared with ColumnHeader::Index() in lstDec_ColumnClick: a click on this column leaves the
// order of the list as it stands.
constexpr int kColumnaInerte = 3;

void DatoGtia(forms::Label& l) {
    l.SetBorderStyle(forms::BorderStyle::FixedSingle);
    l.SetForeColor(forms::color::DarkBlue);
}

// Uses the error_code overloads, so a file that is absent or cannot be deleted does not stop the
// form from closing. The is_regular_file test leaves a folder or other special entry of that name
// alone.
void BorraCgar() {
    std::error_code ec;
    if (std::filesystem::is_regular_file(frmConGtias::RutaCgar(), ec))
        std::filesystem::remove(frmConGtias::RutaCgar(), ec);
}

}  // namespace

// Handlers are connected here, before any Load, because the OnLoad handler is what fills the
// captions and the list columns.
frmConGtias::frmConGtias() : forms::Form("frmConGtias") {
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetMoveable(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(8610, 5385);

    DatoGtia(lblNombre);
    DatoGtia(lblNomImp);
    DatoGtia(lblNumero);
    forms::Font negrita = lblNumero.Font();
    negrita.bold = true;
    lblNumero.SetFont(negrita);
    lblNumero.SetAlignment(forms::Alignment::Right);
    for (dorquin::Dorquin* c : {&dqnDde, &dqnHta}) {
        c->SetTypeMask(CK_TIPOS::TDate);
        c->SetTypeOfList(CK_List::TAlmanac);
        c->SetButtonVisible(true);
    }
    dqnDisp.SetTypeMask(CK_TIPOS::TText);
    dqnDisp.SetUpperCase(true);
    dqnDisp.SetTypeOfList(CK_List::TValuesOfDB);
    dqnDisp.SetValidateWithList(true);
    dqnDisp.SetButtonVisible(true);
    dqnCUIT.SetTypeMask(CK_TIPOS::TText);
    dqnCUIT.SetTypeOfList(CK_List::TWithoutList);
    dqnCUIT.SetButtonVisible(false);
    dqnCUIT.SetTypeUse(CK_TypeUse::TOptional);
    dqnCUIT.SetFixedLength(11);
    dqnCUIT.SetReValidate(true);

    lstDec.SetView(forms::ListViewMode::Report);
    lstDec.SetFullRowSelect(true);
    lstDec.SetHideSelection(false);
    lstDec.SetLabelEditAutomatic(false);
    cmdExit.SetCancel(true);
    cmdExit.SetCausesValidation(false);

    Campos::Conecta(dqnDde, [this](bool& cancel) { ValidaDesde(cancel); });
    Campos::Conecta(dqnHta, [this](bool& cancel) { ValidaHasta(cancel); });
    // Accepts the code without a check of its own and empties the list, since the guarantees
    // listed were fetched for the code entered before.
    Campos::Conecta(dqnDisp, [this](bool& cancel) {
        cancel = false;
        Vacia();
    });
    dqnDisp.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& colSel,
                                        int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        BCompartido::ListaPtr(dqnDisp, "TABON", sql, colSel, colDesc, cols, 800, 2000);
    });
    // Wired by hand instead of through Campos::Conecta because of one extra step: once an empty
    // CUIT has been accepted, the name of the previous importer must not stay beside it.
    dqnCUIT.OnValidate.Connect([this](bool& cancel) {
        dqnCUIT.NewValidate(cancel);
        if (!cancel && dqnCUIT.Text().empty()) lblNomImp.SetCaption("");
    });
    dqnCUIT.OnValidateText.Connect([this](bool& cancel) { ValidaImportador(cancel); });

    // Runs inside Load, so whatever a caller presets in the controls has to be set after Load.
    // Clearing gpCGAR_IGAR makes an empty identifier mean that no guarantee was handed back.
    OnLoad.Connect([this] {
        InitCarteles();
        UtilFnc::LimpiaForm(*this);
        gpCGAR_IGAR.clear();
    });
    OnUnload.Connect([](int&) { BorraCgar(); });
    cmdCons.OnClick.Connect([this] { cmdCons_Click(); });
    cmdExit.OnClick.Connect([this] { cmdExit_Click(); });
    lstDec.OnItemClick.Connect([this](forms::ListItem& fila) { lstDec.SetSelectedItem(&fila); });
    lstDec.OnDblClick.Connect([this] { lstDec_DblClick(); });
    lstDec.OnColumnClick.Connect([this](forms::ColumnHeader& c) { lstDec_ColumnClick(c); });
}

frmConGtias::~frmConGtias() {
    // An unloaded form has already deleted the file through OnUnload. This covers one destroyed
    // while still loaded, as when an exception leaves Abre or Consulta before their Unload.
    if (IsLoaded()) BorraCgar();
}

std::filesystem::path frmConGtias::RutaCgar() {
    // The name is appended directly, with no separator added, so the folder text must already end
    // in one. Writing, protecting and deleting the file all take the path from here, which keeps
    // them on the same file.
    return Registry::RegGetExe(Globales::gAppKey) + "CGAR.TMP";
}

later::frmConGtias::Garantia frmConGtias::Abre(const std::string& pEtaGar,
                                               const std::string& pTipoGar, forms::Form& owner) {
    frmConGtias f;
    // Returns only when the modal form ends. cmdExit_Click hides the form without unloading it, so
    // the gpCGAR_* values are copied first and the Unload below then deletes the work file.
    f.InitForm(pEtaGar, pTipoGar, &owner);
    later::frmConGtias::Garantia g{f.gpCGAR_IGAR, f.gpCGAR_CGARMOT, f.gpCGAR_TOTALD};
    if (f.IsLoaded()) f.Unload();
    return g;
}

later::frmConGtias::Garantia frmConGtias::Consulta(const std::string& cuit,
                                                   const std::string& nombre,
                                                   forms::Form& owner) {
    frmConGtias f;
    // Loaded first, so that the load's clearing runs before the presets.
    f.Load();
    // InitForm decides by this member, not by the control: when it is not empty the importer is
    // locked and the name set below survives; when it is empty the CUIT becomes optional and the
    // name is blanked again.
    f.gpCuitImp = cuit;
    f.dqnCUIT.SetValue(rt::Variant(cuit));
    f.lblNomImp.SetCaption(nombre);
    f.InitForm("", "", &owner);
    later::frmConGtias::Garantia g{f.gpCGAR_IGAR, f.gpCGAR_CGARMOT, f.gpCGAR_TOTALD};
    if (f.IsLoaded()) f.Unload();
    return g;
}

void frmConGtias::InitCarteles() {
    SetCaption(Recursos::LoadResString(348));
    lblDesp.SetCaption(Recursos::LoadResString(306));
    lblFecDde.SetCaption(Recursos::LoadResString(307));
    lblFecHta.SetCaption(Recursos::LoadResString(308));
    lblImport.SetCaption(Recursos::LoadResString(309));
    cmdCons.SetCaption(Recursos::LoadResString(315));
    cmdExit.SetCaption(Recursos::LoadResString(316));
    lblTotal.SetCaption(Recursos::LoadResString(352));
    lblDisp.SetCaption(Recursos::LoadResString(349));
    lstDec.SetToolTipText(Recursos::LoadResString(368));
    // Emptied first so that a second call does not double the columns. Their order must match
    // CargaGtias: identifier as the item text, then importer, creation date and currency as
    // subitems 1 to 3.
    lstDec.ClearColumns();
    const std::pair<long, double> columnas[] = {{350, 1600}, {309, 3900}, {324, 1200}, {351, 1300}};
    for (const auto& [recurso, ancho] : columnas)
        lstDec.AddColumn(Recursos::LoadResString(recurso), ancho);
}

void frmConGtias::InitForm(const std::string& pEtaGar, const std::string& pTipoGar,
                           forms::Form* owner) {
    Load();
    gpCGARETA = pEtaGar;
    gpCGarTip = pTipoGar;
    // The same date that ValidaDesde and ValidaHasta compare against, so the preset range, a
    // single day, passes both checks.
    const rt::Variant hoy(Fechas::Operacion());
    dqnDde.SetTypeUse(CK_TypeUse::TObligatory);
    dqnHta.SetTypeUse(CK_TypeUse::TObligatory);
    dqnDde.SetValue(hoy);
    dqnHta.SetValue(hoy);
    // Stays disabled until cmdCons_Click receives a reply with guarantee lines.
    lstDec.SetEnabled(false);
    lblNombre.SetCaption(Globales::gDescHabil);
    lblNumero.SetCaption("");
    dqnDisp.SetNColumns(2);
    dqnDisp.SetTypeUse(CK_TypeUse::TObligatory);
    // Has to come after the general settings above, because it replaces the obligatory use just
    // given to dqnHta.
    if (!gpCuitImp.empty()) {
        dqnCUIT.SetTypeUse(CK_TypeUse::TStriking);
        dqnHta.SetTypeUse(CK_TypeUse::TStriking);
    } else {
        dqnCUIT.SetTypeUse(CK_TypeUse::TOptional);
        dqnCUIT.SetFixedLength(11);
        dqnCUIT.SetMaxLength(11);
        lblNomImp.SetCaption("");
    }
    // Modal, so it returns only when the form is closed or hidden; all presets must be in place
    // before it. Without an owner the main form takes that role.
    Show(forms::ShowMode::Modal, owner ? owner : Globales::gFMain);
}

// Clears the rows and their count together, so the total never describes a list that is gone.
// CGAR.TMP is not touched here.
void frmConGtias::Vacia() {
    lstDec.Clear();
    lblNumero.SetCaption("");
}

void frmConGtias::ValidaDesde(bool& cancel) {
    // Refusal is the starting point, so an early return or an exception leaves the field refused.
    // The operation date itself is accepted and only a later one gives 5206; an empty date passes
    // here.
    cancel = true;
    try {
        const auto desde = Fechas::DeCampo(dqnDde);
        if (desde && *desde > Fechas::Operacion()) return Catalogo::MsgError(5206);
        cancel = false;
        Vacia();
    } catch (const rt::Error& e) {
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

void frmConGtias::ValidaHasta(bool& cancel) {
    // Same pattern as ValidaDesde, with message 1065. Whether the range is crossed is not tested
    // here, because that needs both fields; cmdCons_Click does it.
    cancel = true;
    try {
        const auto hasta = Fechas::DeCampo(dqnHta);
        if (hasta && *hasta > Fechas::Operacion()) return Catalogo::MsgError(1065);
        cancel = false;
    } catch (const rt::Error& e) {
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

void frmConGtias::ValidaImportador(bool& cancel) {
    cancel = true;
    try {
        forms::Hourglass reloj;
        // Done before the lookup, so the old list disappears even when the new CUIT is refused.
        Vacia();
        const std::string cuit = dqnCUIT.Value().ToString();
        if (cuit.empty()) {
            lblNomImp.SetCaption("");
            return;
        }
        std::vector<std::string> datos;
        std::string error;
        if (!TekalSrv::ConsultaImpExp(cuit, datos, true, error)) {
            dqnCUIT.SetFocus();
            return;
        }
        // The reply may be shorter than expected, so each index is guarded. With 6 fields,
        // datos[5] gives the name but gpCiprgoper ends up empty, and the query then leaves out
        // request field 6.
        lblNomImp.SetCaption(datos.size() > 5 ? datos[5] : std::string());
        gpCiprgoper = datos.size() > 9 ? datos[9] : std::string();
        cancel = false;
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

void frmConGtias::cmdCons_Click() {
    try {
        forms::Hourglass reloj;
        const auto desde = Fechas::DeCampo(dqnDde);
        const auto hasta = Fechas::DeCampo(dqnHta);
        // Equal dates are a valid one-day range. The test needs both dates.
        if (desde && hasta && *hasta < *desde) {
            reloj.Normal();
            Catalogo::MsgError(8001);
            dqnDde.SetFocus();
            return;
        }
        // Emptied before the call, so a query that fails or finds nothing does not leave the
        // previous results on screen.
        Vacia();
        // ValidaImportador returns with cancel still true for an empty CUIT, so the field may be
        // marked as not valid. Here the importer is optional, and the mark is set by hand before
        // ValidaForm looks at the fields.
        if (dqnCUIT.Value().ToString().empty()) dqnCUIT.SetIsTextOk(true);
        if (!UtilFnc::ValidaForm(*this)) return;
        auto buf = later::NewSrvBuf();
        buf->Clear();
        buf->SetField(0, 0, Fechas::TextoDeCampo(dqnDde));
        buf->SetField(0, 1, Fechas::TextoDeCampo(dqnHta));
        const std::string importador = dqnCUIT.Value().ToString();
        // Fields are addressed by position: leaving this one out creates a gap at 2 and does not
        // move the ones that follow.
        if (!importador.empty()) buf->SetField(0, 2, importador);
        buf->SetField(0, 3, Globales::gCuit);
        buf->SetField(0, 4, dqnDisp.Value().ToString());
        buf->SetField(0, 5, Globales::gAduanaActual);
        if (!gpCiprgoper.empty()) buf->SetField(0, 6, gpCiprgoper);
        std::string error;
        if (!TekalSrv::CallSrv("sd_consgar", *buf, 2100, 401, error)) return;
        if (buf->MaxLine() < 2) {
            reloj.Normal();
            Catalogo::MsgError(9099);
            return;
        }
        lstDec.SetEnabled(true);
        // The file is written in reply order and the sort afterwards moves only the rows on
        // screen, so a row's position in the list does not give its position in CGAR.TMP.
        CargaGtias(*buf);
        UtilFnc::OrdenaLista(lstDec, 1);
        lblNumero.SetCaption(std::to_string(lstDec.ItemCount()));
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
    }
}

void frmConGtias::CargaGtias(later::ISrvBuf& buf) {
    rt::Extending("frmConGtias.CargaGtias", [&] {
        // A record set with no connection behind it, used as a file format. ADO accepts new fields
        // and a cursor location only while it is closed, so both come before Open.
        auto rs = ado::Recordset::Create();
        rs->Fields().Append("CONTENIDO", ado::adBSTR, 300, ado::adFldIsNullable);
        rs->SetCursorLocation(ado::adUseClient);
        rs->Open({}, nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic);
        Vacia();
        CDataBase& db = Globales::DataBase();
        for (int16_t l = 1; l < buf.MaxLine(); ++l) {
            // The request has no field for type or state, so these filters are applied to the
            // reply; an empty filter lets every line through. A skipped line goes neither to the
            // list nor to the file, which keeps the two in step.
            if (!gpCGarTip.empty() && gpCGarTip != buf.GetField(l, 2)) continue;
            if (!gpCGARETA.empty() && gpCGARETA != buf.GetField(l, 8)) continue;
            forms::ListItem& fila = lstDec.AddItem(buf.GetField(l, 0));
            fila.SetSubItem(1, buf.GetField(l, 13));
            fila.SetSubItem(2, buf.GetField(l, 7));
            fila.SetSubItem(3, db.NatLNat("DEVPAG", buf.GetField(l, 14)));
            // Writes the full 17 records whatever the fields contain, because a guarantee with
            // fewer would shift all those after it.
            for (int16_t f = 0; f < kCamposGarantia; ++f) {
                rs->AddNew();
                rs->SetValue("CONTENIDO", rt::Variant(buf.GetField(l, f)));
                rs->Update();
            }
        }
        // Reached when the reply did hold guarantees but the filters rejected them all;
        // cmdCons_Click catches only the reply without lines. The save below still runs, so the
        // file of an earlier query is replaced by an empty one.
        if (lstDec.ItemCount() == 0) {
            forms::SetScreenMousePointer(forms::MousePointer::Default);
            Catalogo::MsgError(9099);
        }
        if (rs->RecordCount() > 0) rs->UpdateBatch();
        // Replaced whole (written beside and renamed over) and readable by the owner only.
        rs->Save(RutaCgar(), ado::adPersistADTG);
        rs->Close();
        std::filesystem::permissions(RutaCgar(),
                                     std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace);
    });
}

void frmConGtias::cmdExit_Click() {
    // The installation folder's file (the download's own clean-up names its folder only
    // while a download runs).
    BorraCgar();
    // Hidden, not unloaded: this ends the modal Show, and Abre or Consulta then read the result
    // and unload the form.
    Hide();
}

void frmConGtias::lstDec_ColumnClick(forms::ColumnHeader& columna) {
    if (columna.Index() == kColumnaInerte) return;
    UtilFnc::OrdenaLista(lstDec, static_cast<int16_t>(columna.Index()));
}

void frmConGtias::lstDec_DblClick() {
    try {
        // A double click with no row selected does nothing. The detail form receives this form
        // itself, since it reads the selection from it and writes the gpCGAR_* members back.
        if (!lstDec.SelectedItem()) return;
        frmDetGar::InitForm(*this);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}
