/*
 * Fetches the declarant's messages, lists them in a modal window and reports the ones read when it
 * closes. InitForm runs one opening through Abre, which loads the form, fills the list from msgs_
 * and waits in the modal Show. Reading a line marks it both in msgs_, which holds the count sent
 * to the server, and in the list's hidden sub-items, which drive its look. Form_Unload sends the
 * result, so msgs_ must live until then.
 */
#include "server/frmMsgs.h"

#include <filesystem>

#include "core/CDataBase.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/TekalInfo.h"
#include "forms/host.h"
#include "rt/error.h"
#include "server/frmReadMsg.h"

namespace {

forms::Instance<frmMsgs> gInstancia;

// List positions of a line: sub-item 3 the text, 4 the read state, 5 the identifier.
constexpr int kTexto = 3;
constexpr int kEstado = 4;
constexpr int kId = 5;
const char* const kNoLeido = "1";
const char* const kLeido = "2";

// The pictures of the list, in share/tekal beside the program's folder; none when
// they are missing.
std::string Icono(const char* nombre) {
    // Worked out on the first call and kept: a program at /opt/x/bin/prog gives
    // /opt/x/share/tekal.
    static const std::filesystem::path carpeta = [] {
        std::error_code ec;
        const std::filesystem::path programa = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) return std::filesystem::path();
        return programa.parent_path().parent_path() / "share" / "tekal";
    }();
    const std::filesystem::path p = carpeta / nombre;
    // The error code keeps a missing picture from throwing; the list then gets an empty name.
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) ? p.string() : std::string();
}

// The unread look (icon 1, bold) or the read one (icon 2).
void Aspecto(forms::ListItem& linea, bool leido) {
    linea.SetSmallIcon(leido ? "2" : "1");
    // Bold covers the line's own text and sub-items 1 and 2, the three columns that have a width.
    linea.SetBold(!leido);
    linea.SetSubItemBold(1, !leido);
    linea.SetSubItemBold(2, !leido);
}

}  // namespace

frmMsgs::frmMsgs() : Form("frmMsgs") {
    SetCaption("Mensajes");
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    Move({0, 0, 9600, 5880});

    // The order matters: Aspecto picks the pictures by position, "1" for unread and "2" for read.
    imlIconos.Add(Icono("msg_noleido.png"));
    imlIconos.Add(Icono("msg_leido.png"));
    lvwMsgs.SetView(forms::ListViewMode::Report);
    lvwMsgs.SetFullRowSelect(true);
    lvwMsgs.SetLabelEditAutomatic(false);
    lvwMsgs.SetHideSelection(false);
    lvwMsgs.SetSmallIcons(&imlIconos);
    lvwMsgs.SetTabIndex(0);
    lblCount.SetCaption("Mensajes:");
    lblLeidos.SetCaption("Leídos:");
    cmdOk.SetCaption("&Cerrar");
    cmdOk.SetCancel(true);
    cmdOk.SetTabIndex(1);

    OnLoad.Connect([this] { Form_Load(); });
    lvwMsgs.OnDblClick.Connect([this] { LeeMensaje(); });
    lvwMsgs.OnKeyPress.Connect([this](int& tecla) {
        if (tecla == forms::key::Return) LeeMensaje();
    });
    cmdOk.OnClick.Connect([this] { cmdOk_Click(); });
    OnUnload.Connect([this](int&) { Form_Unload(); });
}

void frmMsgs::Form_Load() {
    lvwMsgs.ClearColumns();
    lvwMsgs.AddColumn("De", 3030.24);
    lvwMsgs.AddColumn("Asunto", 3404.98);
    lvwMsgs.AddColumn("Fecha", 2129.95);
    // The text, the read state and the identifier ride along without a column.
    for (int i = 0; i < 3; ++i) lvwMsgs.AddColumn("", 0);
}

void frmMsgs::InitForm(forms::Form* parent, bool silent) {
    gInstancia->Abre(parent, silent);
    // Reached after an rt::Error too, since Abre shows those itself instead of passing them on.
    gInstancia.Reset();
}

void frmMsgs::Abre(forms::Form* parent, bool silent) {
    forms::Hourglass reloj;
    try {
        Load();
        msgs_ = std::make_unique<CMsgs>();
        if (msgs_->GetMessages(Globales::gCuit)) {
            LlenaLista();
            // The pointer goes back to normal before the modal Show, which would otherwise keep
            // the hourglass for as long as the list is open.
            reloj.Normal();
            Show(forms::ShowMode::Modal, parent);
            return;
        }
        reloj.Normal();
        if (!silent) {
            forms::MsgBox("No hay mensajes para el declarante",
                          forms::mb::OKOnly | forms::mb::Information,
                          Recursos::LoadResString(Recursos::kSistema));
        }
        // The form was loaded but not shown, so no user action will close it.
        Unload();
    } catch (const rt::Error& e) {
        reloj.Normal();
        forms::MsgBox("Error: [" + std::to_string(e.Number()) + "] " + e.Description(),
                      forms::mb::OKOnly | forms::mb::Critical, Frontera::TituloError());
    }
}

void frmMsgs::LlenaLista() {
    lvwMsgs.Clear();
    for (CMsg* m : msgs_->NewEnum()) {
        forms::ListItem& linea = lvwMsgs.AddItem(m->From(), {}, 0, "1");
        linea.SetSubItem(1, m->Subject());
        linea.SetSubItem(2, m->MessageDate());
        linea.SetSubItem(kTexto, m->MessageText());
        // Every line starts unread, and its state text must agree with the look that Aspecto gives
        // it.
        linea.SetSubItem(kEstado, kNoLeido);
        linea.SetSubItem(kId, std::to_string(m->MessageID()));
        Aspecto(linea, false);
    }
    lblCount.SetCaption("Mensajes: " + std::to_string(lvwMsgs.ItemCount()));
    lblCountRead.SetCaption(std::to_string(msgs_->ReadCount()));
}

void frmMsgs::LeeMensaje() {
    forms::ListItem* linea = lvwMsgs.SelectedItem();
    // The list can hand back an item that is not selected at the moment; that one is not opened.
    if (linea == nullptr || !linea->Selected()) return;
    frmReadMsg::InitForm(linea->Text(), linea->SubItem(2), linea->SubItem(1),
                         linea->SubItem(kTexto), this);
    // The message has been shown and closed by now. Only user type "T" marks it as read; for other
    // types the line stays unread however often it is opened.
    if (Globales::gTipoUsuario != "T" || linea->SubItem(kEstado) == kLeido) return;
    std::string id = linea->SubItem(kId);
    msgs_->ReadMessages(id);
    // Lines are matched by identifier, not by position, so those sharing one change together: with
    // identifiers 7, 9, 7, opening the first marks the third as well. Items count from 1.
    for (int i = 1; i <= lvwMsgs.ItemCount(); ++i) {
        forms::ListItem& otra = lvwMsgs.Item(i);
        if (otra.SubItem(kId) != id || otra.SubItem(kEstado) == kLeido) continue;
        Aspecto(otra, true);
        otra.SetSubItem(kEstado, kLeido);
    }
    lblCountRead.SetCaption(std::to_string(msgs_->ReadCount()));
}

void frmMsgs::cmdOk_Click() {
    // A reminder only: with three lines and two read the box appears, and the form closes all the
    // same.
    if (Globales::gTipoUsuario == "T" && msgs_->ReadCount() != lvwMsgs.ItemCount()) {
        forms::MsgBox("No ha leído todos sus mensajes.", forms::mb::OKOnly | forms::mb::Information,
                      Globales::kTitulo);
    }
    Unload();
}

void frmMsgs::Form_Unload() {
    try {
        // With nothing read, the server is not called.
        if (msgs_->ReadCount() > 0) {
            std::string tarjeta = Globales::gNroSerieTarjeta;
            std::string tekalId = TekalInfo::GetTekalId();
            std::string cuit = Globales::gCuit;
            std::string fecha = Globales::DataBase().OperDate();
            msgs_->UpdateMessages(tarjeta, tekalId, cuit, fecha);
        }
    } catch (const rt::Error& e) {
        // Shown here rather than raised, so a failed update does not stop the form from closing.
        Frontera::MuestraError(e);
    }
    // Replaced whether or not the update worked, so the read marks do not outlive this closing and
    // Mensajes() still has an object to return.
    msgs_ = std::make_unique<CMsgs>();
}
