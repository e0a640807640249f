/*
 * Lists the batch log's records in a modal window and deletes the log once it has been read.
 * Construction adds three untitled columns, loading gives them their headings, and InitForm then
 * sizes them, fills the rows and shows the window. The shared flag Globales::gErroresCargados
 * decides whether the log is read, so a new run has to clear it through IniciaCorrida first.
 */
#include "core/frmErroresComp.h"

#include <filesystem>

#include "ado/recordset.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "rt/error.h"

frmErroresComp::frmErroresComp() : Form("frmErroresComp") {
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(10380, 5025);
    lstErr.SetView(forms::ListViewMode::Report);
    lstErr.SetFullRowSelect(true);
    lstErr.SetLabelEditAutomatic(false);
    for (int i = 0; i < 3; ++i) lstErr.AddColumn("");
    lstErr.SetTabIndex(0);
    cmdOk.SetTabIndex(1);
    OnLoad.Connect([this] { Form_Load(); });
    cmdOk.OnClick.Connect([this] { Unload(); });
}

void frmErroresComp::Form_Load() {
    SetCaption(Recursos::LoadResString(614));
    lstErr.Column(1).SetText(Recursos::LoadResString(615));
    lstErr.Column(2).SetText(Recursos::LoadResString(616));
    lstErr.Column(3).SetText(Recursos::LoadResString(618));
    cmdOk.SetCaption(Recursos::LoadResString(12));
}

void frmErroresComp::InitForm(const std::string& p_pathArch, const std::string& p_nomArch,
                              forms::Form* owner) {
    Load();
    // The widths add up to 10184.9, just inside the list's 10200.
    lstErr.Column(1).SetWidth(764.8);
    lstErr.Column(2).SetWidth(2970.1);
    lstErr.Column(3).SetWidth(6450.0);
    gBatch = true;
    if (!Globales::gErroresCargados) CargaErrores(p_pathArch, p_nomArch, gBatch);
    Show(forms::ShowMode::Modal, owner);
    // The modal Show returns once the list is closed, so the owner stays open behind it until
    // then.
    if (owner != nullptr) owner->Unload();
}

void frmErroresComp::CargaErrores(const std::string&, const std::string&, bool pBatch) {
    if (!pBatch) {
        rt::Raise(rt::err::kInvalidProcedureCall, "frmErroresComp.CargaErrores",
                  "Only the batch error list is offered");
    }
    const std::string ruta = Globales::gPathBatchLog;
    {
        auto rs = ado::Recordset::Create();
        rs->Open(ruta);
        for (; !rs->Eof(); rs->MoveNext()) {
            // AddItem fills column 1 and sub-item n fills column n + 1, so ERRDESC, sub-item 2,
            // lands in column 3.
            forms::ListItem& item = lstErr.AddItem(UtilFnc::NzStr(rs->Value("ID")));
            item.SetSubItem(1, UtilFnc::NzStr(rs->Value("OPERAC")));
            item.SetSubItem(2, UtilFnc::NzStr(rs->Value("ERRDESC")));
        }
        rs->Close();
    }
    // The recordset is closed and out of scope here, before its file is deleted.
    std::error_code ec;
    if (std::filesystem::exists(ruta, ec)) std::filesystem::remove(ruta);
}

void frmErroresComp::IniciaCorrida() {
    Globales::gErroresCargados = false;
}
