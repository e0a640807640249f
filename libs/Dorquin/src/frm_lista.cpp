#include "dorquin/frm_lista.h"

#include "dorquin/mod_dorquin.h"
#include "dorquin/recursos.h"
#include "dorquin/selectores.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/text.h"

namespace dorquin {
namespace {

constexpr forms::Color kGris = 0xC0C0C0;
constexpr forms::Color kBlanco = 0xFFFFFF;

bool EsTipoTexto(long t) {
    return t == ado::adBSTR || t == ado::adChar || t == ado::adWChar || t == ado::adVarChar ||
           t == ado::adVarWChar;
}

std::string Texto(const rt::Variant& v) {
    return v.IsNull() ? std::string() : v.ToString();
}

void SinLista() {
    forms::MsgBox(Recurso(res::kSinLista), forms::mb::SystemModal | forms::mb::Exclamation,
                  Recurso(res::kAdvertencia));
}

}  // namespace

frmLista::frmLista()
    : Form("frmLista"),
      LAfind(Add<forms::Label>("LAfind", {120, 105, 1455, 255})),
      TEbusca(Add<forms::TextBox>("TEbusca", {105, 420, 1590, 330})),
      lstLista(Add<forms::ListView>("lstLista", {120, 840, 8310, 1800})),
      PIdesc(Add<forms::Frame>("PIdesc", {120, 2730, 7050, 1065})),
      LAtitulo(AddTo<forms::Label>(PIdesc, "LAtitulo", {105, 105, 1815, 255})),
      TEdesclarga(AddTo<forms::TextBox>(PIdesc, "TEdesclarga", {105, 315, 3060, 600})),
      SCsalir(Add<forms::CommandButton>("SCsalir", {7350, 3360, 1065, 435})) {
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);

    forms::Font negrita = LAfind.Font();
    negrita.bold = true;
    LAfind.SetFont(negrita);
    TEbusca.SetMaxLength(50);
    lstLista.SetView(forms::ListViewMode::Report);
    lstLista.SetFullRowSelect(true);
    lstLista.SetHideSelection(false);
    lstLista.SetLabelEditAutomatic(false);
    PIdesc.SetBorderStyle(forms::BorderStyle::None);
    forms::Font arial;
    arial.name = "Arial";
    arial.size = 8.25;
    arial.bold = true;
    arial.weight = 700;
    LAtitulo.SetFont(arial);
    TEdesclarga.SetMultiLine(true);
    TEdesclarga.SetEnabled(false);
    TEdesclarga.SetBorderStyle(forms::BorderStyle::None);
    TEdesclarga.SetBackColor(forms::color::SysMenu);
    SCsalir.SetCancel(true);
    lstLista.SetTabIndex(0);
    SCsalir.SetTabIndex(1);
    TEbusca.SetTabIndex(2);
    Disena();

    OnLoad.Connect([this] { Form_Load(); });
    OnUnload.Connect([this](int&) { Form_Unload(); });
    OnActivate.Connect([this] { Form_Activate(); });
    lstLista.OnGotFocus.Connect([this] { busquedaHabilitada_ = true; });
    TEbusca.OnChange.Connect([this] {
        if (busquedaHabilitada_) Busca();
    });
    TEbusca.OnGotFocus.Connect([this] {
        TEbusca.SetSelStart(0);
        TEbusca.SetSelLength(static_cast<int>(rt::Len(TEbusca.Text())));
    });
    TEbusca.OnKeyPress.Connect([this](int& k) {
        if (k >= 'a' && k <= 'z') k -= 32;
        if (k == forms::key::Return) {
            k = 0;
            Elige();
        }
    });
    TEbusca.OnKeyDown.Connect([this](int& k, int&) {
        if (k != forms::key::Down) return;
        int enter = forms::key::Return;
        Mod_Dorquin::EnterComoTab(enter, *this);
        k = 0;
    });
    lstLista.OnColumnClick.Connect([this](forms::ColumnHeader& col) {
        colBusca_ = col.Index();
        lstLista.SetSortKey(col.Index() - 1);
        lstLista.SetSortOrder(lstLista.SortOrder() == forms::SortOrder::Ascending
                                  ? forms::SortOrder::Descending
                                  : forms::SortOrder::Ascending);
        lstLista.SetSorted(true);
    });
    lstLista.OnDblClick.Connect([this] { Elige(); });
    lstLista.OnKeyPress.Connect([this](int& k) {
        if (k == forms::key::Return) {
            k = 0;
            Elige();
        }
    });
    SCsalir.OnClick.Connect([this] {
        codigo_.clear();
        Hide();
    });
}

// The window as designed, which every load starts from.
void frmLista::Disena() {
    SetClientSize(8520, 3870);  // the window's inside, as designed
    lstLista.Move({120, 840, 8310, 1800});
    PIdesc.Move({120, 2730, 7050, 1065});
    LAtitulo.Move({105, 105, 1815, 255});
    TEdesclarga.Move({105, 315, 3060, 600});
    SCsalir.Move({7350, 3360, 1065, 435});
    TEbusca.SetEnabled(true);
    TEbusca.SetBackColor(kBlanco);
    TEbusca.SetText("");
    LAtitulo.SetCaption("");
    TEdesclarga.SetText("");
    lstLista.SetSorted(false);
    // Before the first header click the list is unsorted; that click sorts ascending.
    lstLista.SetSortOrder(forms::SortOrder::Descending);
    lstLista.SetSortKey(0);
    lstLista.Clear();
    lstLista.ClearColumns();
}

void frmLista::Form_Load() {
    SetCaption(Recurso(res::kTituloLista));
    SCsalir.SetCaption(Recurso(res::kSalir));
    if (TEbusca.Visible()) LAfind.SetCaption(Recurso(res::kBuscador));
    colBusca_ = 1;
}

void frmLista::Form_Unload() {
    codigo_.clear();
    desc_.clear();
    colValor_ = 0;
    colDesc_ = 0;
    colBusca_ = 0;
    Libera();
    Disena();
}

void frmLista::Form_Activate() {
    if (TEbusca.Enabled() && TEbusca.Visible() && TEbusca.CanFocus()) {
        TEbusca.SetFocus();
    } else if (lstLista.CanFocus()) {
        lstLista.SetFocus();
    }
    busquedaHabilitada_ = true;
}

void frmLista::Libera() {
    rs_.reset();
    if (propia_ && conn_ && conn_->State() == ado::adStateOpen) {
        try {
            conn_->Close();
        } catch (const rt::Error&) {
        }
    }
    conn_.reset();
    propia_ = false;
}

bool frmLista::Ordered(std::string_view pSQL) {
    return !pSQL.empty() && rt::InStr(1, pSQL, "ORDER BY", true) > 0;
}

int16_t frmLista::RunList(const std::string& ConnectionString, const std::string& CommandSQL,
                          const std::vector<HFColList>& pStructCol, int16_t pColSel,
                          int16_t pColDesc, std::string& pCodigo_Elegido,
                          std::string& pDesc_Elegida, int16_t P_TipoLista,
                          const ado::ConnectionPtr& pConn, const std::string& pConten,
                          const std::vector<rt::Variant>& args) {
    if (!IsLoaded()) Load();
    forms::Hourglass reloj;
    int16_t result = kFallo;
    if (P_TipoLista == kListaBase) {
        try {
            conn_ = pConn;
            propia_ = false;
            if (!conn_) {
                conn_ = ado::Connection::Create();
                conn_->SetCursorLocation(ado::adUseClient);
                propia_ = true;
                conn_->Open(ConnectionString);
            }
            rs_ = ado::Recordset::Create();
            Mod_Dorquin::AbreLista(*rs_, CommandSQL, conn_, args);
            CargaListaDB(pColDesc);
        } catch (const rt::Error& e) {
            Libera();
            reloj.Normal();
            Mod_Dorquin::Mensaje(res::kErrorControl, "ERROR", true, {e.Description()});
            return kFallo;
        }
        if (lstLista.ItemCount() == 0) {
            Libera();
            return kFallo;
        }
        TEbusca.SetText(pConten);
        colValor_ = pColSel + 1;
        colDesc_ = pColDesc + 1;
        ArmaColumnas(pStructCol, pColSel + 1, kListaBase);
        Libera();
        result = kExito;
    } else if (P_TipoLista == kListaItems) {
        if (lstLista.ItemCount() == 0) {
            lstLista.Clear();
            reloj.Normal();
            SinLista();
            return kFallo;
        }
        colValor_ = pColSel + 1;
        colDesc_ = pColDesc + 1;
        ArmaColumnas(pStructCol, pColSel + 1, kListaItems);
        TEbusca.SetText(pColSel == 0 ? pConten : std::string());
        result = kExito;
    } else {
        return kFallo;  // no other kind of list exists
    }
    // The search text positions the list from the first opening on, not only once the
    // window has been activated.
    if (!busquedaHabilitada_ && !TEbusca.Text().empty()) Busca();
    reloj.Normal();
    Show(forms::ShowMode::Modal);
    if (!codigo_.empty()) pCodigo_Elegido = codigo_;
    if (!desc_.empty()) pDesc_Elegida = desc_;
    Libera();
    return result;
}

void frmLista::CargaListaDB(int16_t pColDesc) {
    ado::Recordset& rs = *rs_;
    if (rs.Bof() && rs.Eof()) {
        SinLista();
        lstLista.Clear();
        return;
    }
    ado::Fields& campos = rs.Fields();
    const long n = campos.Count();
    for (long i = 0; i < n; ++i) lstLista.AddColumn("");
    // A description column of -1 means none: such a list has no row tool tips.
    const bool conTip = n > 1 && pColDesc >= 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        forms::ListItem& item = lstLista.AddItem(Texto(campos.Item(0).Value()));
        for (long i = 1; i < n; ++i)
            item.SetSubItem(static_cast<int>(i), Texto(campos.Item(i).Value()));
        if (conTip) item.SetToolTipText(Texto(campos.Item(pColDesc).Value()));
    }
}

void frmLista::ArmaColumnas(const std::vector<HFColList>& pStructCol, int column, int16_t kind) {
    try {
        textos_.clear();
        for (const HFColList& c : pStructCol) textos_.emplace_back(c.ColCaption, c.ColDescription);
        double total = 0;
        for (size_t i = 0; i < pStructCol.size(); ++i) {
            forms::ColumnHeader& col = lstLista.Column(static_cast<int>(i) + 1);
            col.SetText(pStructCol[i].ColCaption);
            const int ancho = i == 0 && pStructCol[i].ColWidth == 0 ? 1000 : pStructCol[i].ColWidth;
            col.SetWidth(ancho);
            col.SetAlignment(i == 0 ? forms::Alignment::Left
                                    : static_cast<forms::Alignment>(pStructCol[i].ColAlign));
            total += ancho;
        }
        int extra = 0;
        if (total < 1000.0 * lstLista.ColumnCount()) {
            extra = 0;
        } else if (total > 8600) {
            extra = 5100;
        } else {
            extra = static_cast<int>(total) - 2100;
        }
        lstLista.SetWidth(extra + 3000);
        SCsalir.SetLeft(extra + 2000);
        PIdesc.SetWidth(extra + 1500);
        LAtitulo.SetWidth(extra + 1500);
        TEdesclarga.SetWidth(extra + 1400);
        SetWidth(extra + 3300);
        if (lstLista.ItemCount() > 8) {
            PIdesc.SetTop(4800);
            lstLista.SetHeight(3855);
            SCsalir.SetTop(5040);
            SetHeight(5970);
        } else {
            PIdesc.SetTop(2900);
            lstLista.SetHeight(2000);
            SCsalir.SetTop(3140);
            SetHeight(4070);
        }
        if (kind == kListaBase) {
            const bool texto = EsTipoTexto(rs_->Fields().Item(column - 1).Type());
            TEbusca.SetEnabled(texto);
            TEbusca.SetBackColor(texto ? kBlanco : kGris);
        }
        if (column < 1 || column > static_cast<int>(textos_.size())) {
            rt::Raise(rt::err::kSubscriptOutOfRange, "frmLista.ArmaColumnas",
                      "Subscript out of range");
        }
        LAtitulo.SetCaption(textos_[static_cast<size_t>(column - 1)].first);
        TEdesclarga.SetText(textos_[static_cast<size_t>(column - 1)].second);
    } catch (const rt::Error& e) {
        Mod_Dorquin::Mensaje(res::kErrorControl, "ERROR", true, {e.Description()});
    }
}

void frmLista::Busca() {
    const std::string buscado = rt::Trim(TEbusca.Text());
    const forms::FindWhere donde =
        colBusca_ > 1 ? forms::FindWhere::SubItem : forms::FindWhere::Text;
    forms::ListItem* item =
        lstLista.ItemCount() > 0 ? lstLista.FindItem(buscado, donde, 1, true) : nullptr;
    if (item) {
        item->EnsureVisible();
        lstLista.SetSelectedItem(item);
        return;
    }
    forms::Beep();
    if (lstLista.ItemCount() > 0) lstLista.SetSelectedItem(&lstLista.Item(1));
}

void frmLista::Elige() {
    forms::ListItem* item = lstLista.SelectedItem();
    if (!item) return;  // nothing chosen yet: the window stays open
    codigo_ = colValor_ == 1 ? item->Text() : item->SubItem(colValor_ - 1);
    if (colDesc_ > 1 && colDesc_ <= lstLista.ColumnCount()) {
        desc_ = item->SubItem(colDesc_ - 1);
    } else if (colDesc_ == 1) {
        desc_ = item->Text();
    }
    Hide();
}

// ---- The shared instances ---------------------------------------------------------------

namespace Selectores {
namespace {
// Never destroyed, so that no window outlives the form model at the end of the process;
// the entry controls discard the windows themselves.
forms::Instance<frmLista>& ListaCompartida() {
    static auto* instancia = new forms::Instance<frmLista>();
    return *instancia;
}
forms::Instance<FODay>& CalendarioCompartido() {
    static auto* instancia = new forms::Instance<FODay>();
    return *instancia;
}
}  // namespace

frmLista& Lista() {
    frmLista& lista = ListaCompartida().Get();
    if (!lista.IsLoaded()) lista.Load();
    return lista;
}

bool HayLista() {
    return ListaCompartida().Exists();
}

FODay& Calendario() {
    return CalendarioCompartido().Get();
}

void Descarta() {
    ListaCompartida().Reset();
    CalendarioCompartido().Reset();
}

void DescartaCalendario() {
    CalendarioCompartido().Reset();
}

}  // namespace Selectores

}  // namespace dorquin
