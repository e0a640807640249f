// The query of officialised declarations: the service "sd_consddt" and its window.
//
// Request line 0: field 0 the from-date, 1 the to-date (dd/mm/yyyy), 2 the importer's CUIT
// (only when given), 3 the broker's CUIT, 4 the customs office. Reply line 0: the status;
// lines 1..: one declaration each, fields 0 identifier, 1 officialisation date, 2
// importer's name, 3 state, 4 channel, 5 total to pay and 6 total to guarantee ("." as
// decimal point), 7 the AVC's date or "NO", 8 the AVC's identifier.
#include "upload/frmDecOfic.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "ado/recordset.h"
#include "core/BCompartido.h"
#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/Fechas.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/Recursos.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "core/later/Reimpresion.h"
#include "core/later/frmConTerOrg.h"
#include "forms/host.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"
#include "upload/GenerarInterfaz.h"

namespace {

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

// CargaLista writes this many rows per declaration and lstDec_DblClick steps through the file by
// the same number, so the two must change together. Three declarations make 27 rows, and the
// identifiers stand in rows 0, 9 and 18.
constexpr int kCamposLinea = 9;
// A click on the header with this index leaves the order of the rows as it is.
constexpr int kColumnaInerte = 3;
constexpr const char* kSalto = "\r\n";

// The writer, the reader and the clean-up on leaving all ask here, so they mean the same file. The
// name is appended as plain text, so the folder must come with its closing separator.
std::filesystem::path ArchivoConsulta() {
    return Registry::RegGetExe(Globales::gAppKey) + "CDDT.TMP";
}

void Etiqueta(forms::Label& l, long recurso) {
    l.SetCaption(Recursos::LoadResString(recurso));
    l.SetAlignment(forms::Alignment::Right);
}

void Dato(forms::Label& l) {
    l.SetBorderStyle(forms::BorderStyle::FixedSingle);
    l.SetForeColor(forms::color::DarkBlue);
}

void CampoFecha(dorquin::Dorquin& c) {
    c.SetTypeMask(CK_TIPOS::TDate);
    c.SetTypeOfList(CK_List::TAlmanac);
    c.SetButtonVisible(true);
}

// One line of the detail: blanks, the label, two blanks and the value.
std::string Linea(int blancos, long recurso, const std::string& valor) {
    return rt::Space(blancos) + Recursos::LoadResString(recurso) + "  " + valor;
}

// The reply writes its decimals with a point, so the text goes through DecimalPunto before Format
// reads it as a number. The mask groups the thousands and gives two decimals: 1234.5 is shown with
// its 1234 grouped and 50 after the decimal sign.
std::string Importe(const std::string& punto) {
    return rt::Format(UtilFnc::DecimalPunto(punto), "#,##0.00");
}

}  // namespace

// Sets only what stays the same for the form's whole life and connects the handlers. Captions and
// columns wait for OnLoad, and values and field uses for InitForm.
frmDecOfic::frmDecOfic() : forms::Form("frmDecOfic") {
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetMoveable(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(8520, 6240);

    Dato(lblNombre);
    Dato(lblNomImp);
    Dato(lblNumero);
    lblNumero.SetAlignment(forms::Alignment::Right);
    CampoFecha(dqnDde);
    CampoFecha(dqnHta);
    dqnImp.SetTypeMask(CK_TIPOS::TText);
    dqnImp.SetUpperCase(true);
    dqnImp.SetTypeOfList(CK_List::TWithoutList);
    dqnImp.SetButtonVisible(false);
    // Each check receives cancel by reference, sets it to true first and clears it only once the
    // value has passed.
    Campos::Conecta(dqnDde, [this](bool& cancel) { ValidaDesde(cancel); });
    Campos::Conecta(dqnHta, [this](bool& cancel) { ValidaHasta(cancel); });
    Campos::Conecta(dqnImp, [this](bool& cancel) { ValidaImportador(cancel); });

    lstDec.SetView(forms::ListViewMode::Report);
    lstDec.SetFullRowSelect(true);
    // The selection stays visible when the focus moves to a button, since the buttons act on the
    // selected row.
    lstDec.SetHideSelection(false);
    // The row's text is the identifier that the handlers read back, so the user must not be able
    // to edit it in place.
    lstDec.SetLabelEditAutomatic(false);

    cmdGenerar.SetCaption("&Generar archivos");
    // Generating works on the selected row and not on the criteria, so a half-typed field need not
    // pass its check first.
    cmdGenerar.SetCausesValidation(false);
    CmdVerSip.SetCaption("&Ver Intervenciones");
    CmdVerSip.SetEnabled(false);
    CmdVerSip.SetCancel(true);
    CmdVerSip.SetCausesValidation(false);
    cmdExit.SetCausesValidation(false);

    OnLoad.Connect([this] { InitCarteles(); });
    // Read at each activation, so a changed registry setting counts without opening the form
    // again.
    OnActivate.Connect([this] { cmdGenerar.SetEnabled(Registry::RegGenInter(Globales::gAppKey)); });
    cmdCons.OnClick.Connect([this] { CargaConsulta(); });
    cmdGenerar.OnClick.Connect([this] { cmdGenerar_Click(); });
    CmdVerSip.OnClick.Connect([this] { CmdVerSip_Click(); });
    cmdExit.OnClick.Connect([this] { cmdExit_Click(); });
    lstDec.OnDblClick.Connect([this] { lstDec_DblClick(); });
    lstDec.OnKeyPress.Connect([this](int& tecla) {
        if (tecla == forms::key::Return) lstDec_DblClick();
    });
    lstDec.OnColumnClick.Connect([this](forms::ColumnHeader& c) { lstDec_ColumnClick(c); });
}

// The result is cleared first, so an opening that fails leaves it empty and not with the previous
// pick. The free date-to has to be marked before InitForm, which makes that field obligatory
// unless it finds the mark. InitForm comes back only when the modal form is left; gDeclaracion is
// then copied out, because f ends with this function.
void frmDecOfic::Abre(forms::Form& owner, bool hastaLibre) {
    gUltimaDeclaracion.clear();
    frmDecOfic f;
    if (hastaLibre) f.dqnHta.SetTypeUse(CK_TypeUse::TStriking);
    f.InitForm(owner);
    gUltimaDeclaracion = f.gDeclaracion;
    // "&Salir" only hides the form, so the unloading is left to this point.
    if (f.IsLoaded()) f.Unload();
}

void frmDecOfic::InitCarteles() {
    SetCaption(Recursos::LoadResString(708));
    Etiqueta(lblDesp, 306);
    Etiqueta(lblFecDde, 307);
    Etiqueta(lblFecHta, 308);
    Etiqueta(lblImport, 309);
    Etiqueta(lblTotal, 317);
    cmdCons.SetCaption(Recursos::LoadResString(315));
    cmdExit.SetCaption(Recursos::LoadResString(316));
    // Loading again must not add a second set of columns.
    lstDec.ClearColumns();
    // The order here is the order of the list's cells: the row's text, then sub-items 1 to 5 as
    // CargaLista fills them. A column moved here must be moved there too.
    const std::pair<long, double> columnas[] = {{310, 1635.024}, {164, 3585.26}, {312, 1049.953},
                                                {313, 750.047},  {314, 734.740}, {1097, 750.047}};
    for (const auto& [recurso, ancho] : columnas)
        lstDec.AddColumn(Recursos::LoadResString(recurso), ancho);
}

void frmDecOfic::InitForm(forms::Form& owner) {
    Load();
    dqnImp.SetTypeUse(CK_TypeUse::TOptional);
    dqnImp.SetFixedLength(11);
    dqnImp.SetMaxLength(11);
    dqnDde.SetTypeUse(CK_TypeUse::TObligatory);
    // Keeps the use that Abre may have set for a date-to that is not checked.
    if (dqnHta.TypeUse() != CK_TypeUse::TStriking) dqnHta.SetTypeUse(CK_TypeUse::TObligatory);
    const rt::Variant hoy(Fechas::Operacion());
    dqnDde.SetValue(hoy);
    dqnHta.SetValue(hoy);
    // There is nothing to choose until the first reply with declarations enables the list.
    lstDec.SetEnabled(false);
    lblNombre.SetCaption(Globales::gDescHabil);
    lblNumero.SetCaption("");
    gDeclaracion.clear();
    // Blocks until the form is hidden, so whatever the user should find ready must be set above.
    Show(forms::ShowMode::Modal, &owner);
}

// Clears only what is on screen. CDDT.TMP and gDeclaracion stay; with no rows, lstDec_DblClick
// stops before it looks at the file.
void frmDecOfic::Vacia() {
    lstDec.Clear();
    lblNumero.SetCaption("");
}

// Refusal is the starting point: a range error returns with cancel still true. The list is emptied
// only after the date has passed, so a refused date leaves the earlier rows in place.
void frmDecOfic::ValidaDesde(bool& cancel) {
    cancel = true;
    try {
        // The last argument tells which of the two dates is being checked: true here, false in
        // ValidaHasta.
        if (const int32_t n = Fechas::ErrorRango(dqnDde, dqnHta, true))
            return Catalogo::MsgError(n);
        cancel = false;
        Vacia();
    } catch (const rt::Error& e) {
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

void frmDecOfic::ValidaHasta(bool& cancel) {
    cancel = true;
    try {
        if (const int32_t n = Fechas::ErrorRango(dqnDde, dqnHta, false))
            return Catalogo::MsgError(n);
        cancel = false;
        Vacia();
    } catch (const rt::Error& e) {
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

// Looks the CUIT up and shows the importer's name beside it. An empty field passes and clears the
// name, since the importer is optional. A failed lookup also clears the name, but cancel stays
// true and the list is kept.
void frmDecOfic::ValidaImportador(bool& cancel) {
    cancel = true;
    try {
        forms::Hourglass reloj;
        const std::string cuit = dqnImp.Value().ToString();
        if (!cuit.empty()) {
            std::vector<std::string> datos;
            std::string error;
            if (!TekalSrv::ConsultaImpExp(cuit, datos, true, error)) {
                lblNomImp.SetCaption("");
                return;
            }
            // The name is the sixth element; a shorter answer gives an empty caption instead of a
            // read past the end.
            lblNomImp.SetCaption(datos.size() > 5 ? datos[5] : std::string());
        } else {
            lblNomImp.SetCaption("");
        }
        cancel = false;
        Vacia();
    } catch (const rt::Error& e) {
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

// Checks the form, sends the criteria and hands the reply to CargaLista. Each early return comes
// before CargaLista, so the rows on screen and the file still belong to the same reply.
void frmDecOfic::CargaConsulta() {
    try {
        forms::Hourglass reloj;
        if (!UtilFnc::ValidaForm(*this)) return;
        const auto desde = Fechas::DeCampo(dqnDde);
        const auto hasta = Fechas::DeCampo(dqnHta);
        // Compares the two dates together, which also covers a date-to opened without its own
        // check: from 17/12 to 10/12 stops here. A missing date skips the comparison.
        if (desde && hasta && *desde > *hasta) {
            // Gives the normal pointer back before a message waits for the user.
            reloj.Normal();
            Catalogo::MsgError(5204);
            dqnDde.SetFocus();
            return;
        }
        auto buf = later::NewSrvBuf();
        buf->Clear();
        buf->SetField(0, 0, Fechas::TextoDeCampo(dqnDde));
        buf->SetField(0, 1, Fechas::TextoDeCampo(dqnHta));
        const std::string importador = dqnImp.Value().ToString();
        // Without an importer the field is left unset, not sent empty.
        if (!importador.empty()) buf->SetField(0, 2, importador);
        buf->SetField(0, 3, Globales::gCuit);
        buf->SetField(0, 4, Globales::gAduanaActual);
        std::string error;
        if (!TekalSrv::CallSrv("sd_consddt", *buf, 2100, 15, error)) return;
        // MaxLine counts the status line as well, so 1 means a reply without declarations and 2
        // means a single one.
        if (buf->MaxLine() < 2) {
            reloj.Normal();
            Catalogo::MsgError(8023);
            return;
        }
        lstDec.SetEnabled(true);
        CargaLista(*buf);
        // Has to follow CargaLista, whose call to Vacia blanks the count.
        lblNumero.SetCaption(std::to_string(lstDec.ItemCount()));
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
    }
}

// Walks the reply once and fills both the list and the file, because the list has no cells for
// fields 5 to 8 that the detail needs. The file has a single column, one row per field, in field
// order.
void frmDecOfic::CargaLista(later::ISrvBuf& buf) {
    auto rs = ado::Recordset::Create();
    rs->Fields().Append("CONTENIDO", ado::adVarChar, 300, ado::adFldIsNullable);
    // The recordset has no source: its column and client cursor have to be in place before Open.
    rs->SetCursorLocation(ado::adUseClient);
    rs->Open({}, nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic);
    Vacia();
    for (int16_t l = 1; l < buf.MaxLine(); ++l) {
        forms::ListItem& fila = lstDec.AddItem(buf.GetField(l, 0));
        // The list shows the name before the date, the reply the date before the name, so fields 1
        // and 2 change places.
        fila.SetSubItem(1, buf.GetField(l, 2));
        fila.SetSubItem(2, buf.GetField(l, 1));
        fila.SetSubItem(3, buf.GetField(l, 3));
        fila.SetSubItem(4, buf.GetField(l, 4));
        fila.SetSubItem(5, "");
        for (int16_t f = 0; f < kCamposLinea; ++f) {
            rs->AddNew();
            rs->SetValue("CONTENIDO", rt::Variant(buf.GetField(l, f)));
            rs->Update();
        }
    }
    rs->UpdateBatch();
    rs->Save(ArchivoConsulta());
    rs->Close();
}

// Shows the detail from CDDT.TMP, not from the list. It compares the identifier only with the
// first row of each block of nine, so an equal text in another field cannot match. With no rows,
// no selection or no file it does nothing.
void frmDecOfic::lstDec_DblClick() {
    try {
        forms::ListItem* fila = lstDec.SelectedItem();
        std::error_code ec;
        if (lstDec.ItemCount() == 0 || !fila || !std::filesystem::exists(ArchivoConsulta(), ec))
            return;
        auto rs = ado::Recordset::Create();
        rs->Open(ArchivoConsulta().string(), nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic,
                 ado::adCmdFile);
        const std::string id = fila->Text();
        // Set before the search, so the pick holds even if the file lacks the declaration. It also
        // wins over the selection on leaving: detail of A, then a click on B, still hands over A.
        gDeclaracion = id;
        // Each declaration fills nine rows, its identifier first.
        while (!rs->Eof() && UtilFnc::NzStr(rs->Fields().Item("CONTENIDO")) != id)
            for (int f = 0; f < kCamposLinea && !rs->Eof(); ++f) rs->MoveNext();
        if (rs->Eof()) {
            rs->Close();
            return;
        }
        std::vector<std::string> campo;
        for (int f = 0; f < kCamposLinea && !rs->Eof(); ++f, rs->MoveNext())
            campo.push_back(UtilFnc::NzStr(rs->Fields().Item("CONTENIDO")));
        // A file cut short leaves the missing fields empty, so the indexes up to 8 below stay
        // valid.
        campo.resize(kCamposLinea);
        std::string texto = Linea(15, 698, id) + kSalto + Linea(19, 699, campo[2]) + kSalto +
                            Linea(0, 700, campo[1]) + kSalto + Linea(20, 701, campo[3]) + kSalto +
                            Linea(22, 702, campo[4]) + kSalto + Linea(10, 703, Importe(campo[5])) +
                            kSalto + Linea(4, 704, Importe(campo[6])) + kSalto;
        // "NO" stands in place of the AVC's date; the text then ends with the total to guarantee.
        // With 17/12/2026 and AVC0001 two more lines follow.
        if (campo[7] != "NO") texto += Linea(13, 705, campo[7]) + kSalto + Linea(4, 706, campo[8]);
        forms::MsgBox(texto, forms::mb::OKOnly, Recursos::LoadResString(707));
        rs->Close();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmDecOfic::lstDec_ColumnClick(forms::ColumnHeader& columna) {
    if (columna.Index() == kColumnaInerte) return;
    UtilFnc::OrdenaLista(lstDec, static_cast<int16_t>(columna.Index()));
}

void frmDecOfic::cmdGenerar_Click() {
    try {
        forms::ListItem* fila = lstDec.SelectedItem();
        // The row must also be highlighted; being the list's current item is not enough.
        if (!fila || !fila->Selected()) {
            forms::MsgBox(Recursos::LoadResString(843), forms::mb::OKOnly | forms::mb::Critical,
                          Recursos::LoadResString(303));
            return;
        }
        const std::string id = fila->Text();
        // Gives the buttons back on every way out, a thrown error included, and does so before the
        // catch block shows its message. It notes the states when built, so it must stand before
        // the lines that disable the buttons.
        struct Botones {
            frmDecOfic& f;
            bool cons = f.cmdCons.Enabled();
            bool salir = f.cmdExit.Enabled();
            ~Botones() {
                f.cmdCons.SetEnabled(cons);
                f.cmdExit.SetEnabled(salir);
                f.cmdGenerar.SetEnabled(true);
            }
        } botones{*this};
        cmdCons.SetEnabled(false);
        cmdGenerar.SetEnabled(false);
        cmdExit.SetEnabled(false);
        // The retrieved copy is this workstation's from the commit that stores it until it is
        // deleted again; the documents only read it.
        MarcaPropia::Apertura apertura(id);
        Inicio::GenerarInterfaz(id, false, "", "", "");
        // Only the copy this retrieval stored: a local declaration it refused to replace stays.
        const std::string traida = later::Reimpresion::UltimoIddt();
        // An empty identifier means that nothing was stored, so there is nothing to delete.
        if (!traida.empty()) BCompartido::BorraODebe(id, traida);
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
    }
}

void frmDecOfic::CmdVerSip_Click() {
    try {
        forms::ListItem* fila = lstDec.SelectedItem();
        if (fila) later::frmConTerOrg::CallTerOrgFrm(fila->Text(), *this);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

// Deletes the file, settles the pick and hides the form. The error_code overloads keep a file that
// cannot be deleted from stopping the exit.
void frmDecOfic::cmdExit_Click() {
    // The installation folder's file (the download's own clean-up names its folder only
    // while a download runs).
    std::error_code ec;
    if (std::filesystem::is_regular_file(ArchivoConsulta(), ec))
        std::filesystem::remove(ArchivoConsulta(), ec);
    // With no detail shown, the selected row becomes the pick. This must come before Hide, which
    // lets Abre go on and read it.
    if (gDeclaracion.empty() && lstDec.ItemCount() > 0) {
        forms::ListItem* fila = lstDec.SelectedItem();
        if (fila) gDeclaracion = fila->Text();
    }
    Hide();
}
