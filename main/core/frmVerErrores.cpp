/*
 * Shows an error recordset as a list and can append the same records to a text file. InitForm
 * keeps a shared reference to the recordset and fills the rows from it; saving reads the recordset
 * again, not the list, so it must stay open until the form unloads. Both passes move the cursor
 * that the caller shares and leave it at the end.
 */
#include "core/frmVerErrores.h"

#include "core/CDataBase.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "core/later/BCompartido.h"
#include "forms/host.h"
#include "loc/locale.h"
#include "rt/error.h"

namespace {
constexpr long kCancelError = 32755;
constexpr long kOfnHideReadOnly = 0x4;
}  // namespace

frmVerErrores::frmVerErrores() : Form("frmVerErrores") {
    SetCaption("Errores Producidos en el Proceso");
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(10440, 5145);
    lstErr.SetView(forms::ListViewMode::Report);
    lstErr.SetFullRowSelect(true);
    lstErr.SetLabelEditAutomatic(false);
    for (const char* c : {"Causante", "Item", "Número", "Descripción"}) lstErr.AddColumn(c);
    lstErr.SetTabIndex(0);
    cmdSave.SetCaption("&Guardar");
    cmdSave.SetTabIndex(1);
    cmdAceptar.SetCaption("&Salir");
    cmdAceptar.SetDefault(true);
    cmdAceptar.SetTabIndex(2);
    OnLoad.Connect([this] { Form_Load(); });
    lstErr.OnDblClick.Connect([this] { lstErr_DblClick(); });
    cmdSave.OnClick.Connect([this] { cmdSave_Click(); });
    cmdAceptar.OnClick.Connect([this] { Unload(); });
    // Drops this form's share of the recordset; GuardaLista can't be called after this.
    OnUnload.Connect([this](int&) { rsErr_.reset(); });
}

void frmVerErrores::Form_Load() {
    // Columns count from 1. The widths add up to 9745 of the list's 10215, which leaves room for a
    // vertical scroll bar.
    lstErr.Column(1).SetWidth(1300);
    lstErr.Column(2).SetWidth(840.2);
    lstErr.Column(3).SetWidth(885.0);
    lstErr.Column(4).SetWidth(6719.8);
}

void frmVerErrores::InitForm(const std::string& pIddt, const ado::RecordsetPtr& pRsErr,
                             forms::Form* owner) {
    // Loading first runs Form_Load, so the columns have their widths before the rows arrive.
    // pRsErr must not be null, since it is used without a check.
    Load();
    if (!pIddt.empty()) SetCaption(Caption() + " - " + pIddt);
    rsErr_ = pRsErr;
    lstErr.Clear();
    // MoveFirst raises on an empty recordset, so it is skipped when the count is 0; the loop then
    // ends at once and the list is shown empty.
    if (rsErr_->RecordCount() != 0) rsErr_->MoveFirst();
    for (; !rsErr_->Eof(); rsErr_->MoveNext()) {
        const std::string source = UtilFnc::NzStr(rsErr_->Value("SOURCE"));
        forms::ListItem& item = lstErr.AddItem(later::BCompartido::TextoAntesDeBarra(source));
        item.SetSubItem(1, UtilFnc::NzStr(rsErr_->Value("NARTEXT")));
        item.SetSubItem(2, UtilFnc::NzStr(rsErr_->Value("ERRNRO")));
        item.SetSubItem(3, UtilFnc::NzStr(rsErr_->Value("DESC")));
        // The first column shows only the part before the first "|", so "A|B" appears as "A"; the
        // tag keeps the whole "A|B" for the double-click message.
        item.SetTag(source);
    }
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    Show(forms::ShowMode::Modal, owner);
}

void frmVerErrores::lstErr_DblClick() {
    forms::ListItem* item = lstErr.SelectedItem();
    // The list can have a current item that is not selected, or none at all; neither opens a
    // message.
    if (item == nullptr || !item->Selected()) return;
    forms::MsgBox(item->Tag(), forms::mb::Exclamation, "Detalle del Error");
}

void frmVerErrores::cmdSave_Click() {
    try {
        cdlGuardar.FileName.clear();
        cdlGuardar.DefaultExt = ".txt";
        cdlGuardar.Filter = "Archivos de Texto|*.txt";
        cdlGuardar.InitDir = Registry::RegGetExe(Globales::gAppKey);
        cdlGuardar.Flags = kOfnHideReadOnly;
        cdlGuardar.FileName = "ErrTEKAL.txt";
        // A cancel must not save under the proposed name: it raises and is taken here.
        cdlGuardar.CancelError = true;
        try {
            cdlGuardar.ShowSave();
        } catch (const rt::Error& e) {
            // A cancel ends the save silently; any other failure goes on to the outer handler,
            // which shows it.
            if (e.Number() == kCancelError) return;
            throw;
        }
        if (cdlGuardar.FileName.empty()) return;
        forms::Hourglass reloj;
        GuardaLista(cdlGuardar.FileName);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

// Builds the whole text before writing, so a failure while reading a record leaves the file
// untouched. Each record gives three lines and a rule of 80 hyphens, and the end adds the date
// line, a rule and a blank line: two records with single-line fields make 2 x 4 + 3 = 11 lines.
void frmVerErrores::GuardaLista(const std::string& ruta) {
    const std::string crlf = "\r\n";
    const std::string guiones = std::string(80, '-') + crlf;
    std::string texto;
    // InitForm left the cursor at the end, so without this rewind no record would be written.
    if (rsErr_->RecordCount() != 0) rsErr_->MoveFirst();
    for (; !rsErr_->Eof(); rsErr_->MoveNext()) {
        texto += "Err. Nro.: " + UtilFnc::NzStr(rsErr_->Value("ERRNRO")) + crlf;
        texto += "Descripción: " + UtilFnc::NzStr(rsErr_->Value("DESC")) + crlf;
        texto += "Causas: " + UtilFnc::NzStr(rsErr_->Value("SOURCE")) + crlf;
        texto += guiones;
    }
    // Written even when there are no records. The date is the database's operation date, while the
    // time comes from this computer's clock.
    texto += "Fecha: " + Globales::DataBase().OperDate() +
             " - Hora del Equipo: " + loc::TimeText(rt::Date::Now()) + crlf;
    texto += guiones;
    texto += crlf;
    UtilFnc::EscribeArchivo(ruta, texto, true);
}
