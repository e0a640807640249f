#include "items/frmSufijos.h"

#include <memory>
#include <set>
#include <vector>

#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "core/frmInputBox.h"
#include "forms/host.h"
#include "items/ItemDb.h"
#include "rt/error.h"
#include "rt/text.h"

namespace items {
namespace {

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

// The dialog's texts (string table 544 … 697 of the original).
constexpr const char* kCaption = "Selección de sufijos de valor";
constexpr const char* kSufijo = "Sufijo";
constexpr const char* kDescripcion = "Descripción";
constexpr const char* kPideTexto = "Ingrese el TEXTO correspondiente al sufijo";
constexpr const char* kPideValor = "Ingrese el VALOR correspondiente al sufijo";
constexpr const char* kParamInvalido = "Parámetro inválido para el sufijo.";
constexpr const char* kTextoInvalido = "Caracteres prohibidos o longitud mayor a 20.";
constexpr const char* kValorInvalido = "No es un número o longitud mayor a 6";
constexpr const char* kErrorParametros = "Error de parámetros";
constexpr const char* kNinguna = "NINGUNA";
constexpr int kCodigoInvalido = 2140;
constexpr int kGrupoRepetido = 9023;
constexpr int kGruposIncompletos = 1062;

std::unique_ptr<frmSufijos> gVentana;

struct Fila {
    std::string codigo;
    std::string descripcion;
    std::string nro;
};

// The SUFVAL rows of a query, in its order.
std::vector<Fila> Filas(const std::string& sql, const std::vector<rt::Variant>& args) {
    std::vector<Fila> filas;
    ado::RecordsetPtr rs;
    if (Globales::DataBase().GetRs(sql, args, rs)) {
        for (; !rs->Eof(); rs->MoveNext())
            filas.push_back({UtilFnc::NzStr(rs->Value("SUFVAL")),
                             UtilFnc::NzStr(rs->Value("DESCRIP")),
                             UtilFnc::NzStr(rs->Value("NRO_SUF"))});
    }
    rs->Close();
    return filas;
}

// The position's rows in the order the server sent them.
std::vector<Fila> FilasPosicion(const std::string& vor) {
    return Filas(
        "SELECT SUFVAL, DESCRIP, NRO_SUF FROM SUFVAL WHERE TEKALID = ? AND VOR = ? ORDER BY "
        "NRO_SUF",
        {rt::Variant(TekalInfo::GetTekalId()), rt::Variant(vor)});
}

// Every row of this installation (which holds one position at a time).
std::vector<Fila> FilasTabla() {
    return Filas("SELECT SUFVAL, DESCRIP, NRO_SUF FROM SUFVAL WHERE TEKALID = ? ORDER BY NRO_SUF",
                 {rt::Variant(TekalInfo::GetTekalId())});
}

bool EmpiezaCon(const std::string& texto, const std::string& prefijo) {
    return rt::Left(texto, rt::Len(prefijo)) == prefijo;
}

// Text ("A…") and number ("Z…") groups carry a value typed by the broker.
bool GrupoConValor(const std::string& codigo) {
    const std::string c = rt::Left(codigo, 1);
    return c == "A" || c == "Z";
}

void Enfoca(forms::Control& c) {
    if (c.CanFocus()) c.SetFocus();
}

}  // namespace

std::vector<std::string> PiezasSufijos(const std::string& texto) {
    std::vector<std::string> piezas;
    std::string resto = texto;
    for (long p; (p = rt::InStr(resto, "-")) > 0; resto = rt::Mid(resto, p + 1))
        piezas.push_back(rt::Left(resto, p - 1));
    piezas.push_back(resto);
    return piezas;
}

frmSufijos::frmSufijos() : forms::Form("frmSufijos") {
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(9120, 5250);
    CargaTextos();
    lblSel.SetCaption("Sufijos Seleccionados y Validados:");
    lblTit.SetCaption("Selección Automática:");
    Label1.SetCaption("Manuales:");
    Label2.SetCaption("Ingreso Manual:");
    lstMan.AddColumn(kSufijo);
    for (forms::ListView* l : {&lstSelect, &lstAuto, &lstMan}) {
        l->SetView(forms::ListViewMode::Report);
        l->SetFullRowSelect(true);
        l->SetHideSelection(false);
    }
    lstMan.SetMultiSelect(true);

    dqnSufVal.SetTypeMask(CK_TIPOS::TText);
    dqnSufVal.SetTypeUse(CK_TypeUse::TOptional);
    dqnSufVal.SetUpperCase(true);
    dqnSufVal.SetButtonVisible(true);
    dqnSufVal.SetTypeOfList(CK_List::TValuesOfDB);
    dqnSufVal.SetValidateWithList(false);
    dqnSufVal.SetNColumns(2);
    cmdDel.SetCausesValidation(false);
    cmdCancel.SetCancel(true);
    cmdCancel.SetCausesValidation(false);

    dqnSufVal.OnValidate.Connect([this](bool& cancel) { dqnSufVal_Validate(cancel); });
    dqnSufVal.OnValidateText.Connect([this](bool& cancel) { dqnSufVal_ValidateText(cancel); });
    dqnSufVal.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& colSel,
                                          int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        sql = "SELECT SUFVAL, DESCRIP AS DESCRIP FROM SUFVAL WHERE TEKALID = ? ORDER BY rowid";
        dqnSufVal.SetListArgs({rt::Variant(TekalInfo::GetTekalId())});
        colSel = 0;
        colDesc = 1;
        cols = {{kSufijo, 800, 0, kDescripcion}, {"Descripcion", 3000, 0, "Descripcion"}};
        dqnSufVal.SetConnection(Globales::DataBase().Connection());
    });
    cmdAuto.OnClick.Connect([this] { cmdAuto_Click(); });
    cmdSel.OnClick.Connect([this] { cmdSel_Click(); });
    cmdNinguna.OnClick.Connect([this] { cmdNinguna_Click(); });
    cmdRecomen.OnClick.Connect([this] { cmdRecomen_Click(); });
    cmdValid.OnClick.Connect([this] { cmdValid_Click(); });
    cmdCancel.OnClick.Connect([this] { cmdCancel_Click(); });
    cmdInsert.OnClick.Connect([this] { cmdInsert_Click(); });
    cmdDel.OnClick.Connect([this] { cmdDel_Click(); });
    lstAuto.OnDblClick.Connect([this] { lstAuto_DblClick(); });
}

frmSufijos& frmSufijos::Ventana() {
    if (!gVentana) {
        gVentana = std::make_unique<frmSufijos>();
        gVentana->Load();
    }
    return *gVentana;
}

void frmSufijos::Descarga() {
    if (!gVentana) return;
    gVentana->Unload();
    gVentana.reset();
}

void frmSufijos::CargaTextos() {
    SetCaption(kCaption);
    lstAuto.AddColumn(kSufijo);
    lstAuto.AddColumn(kDescripcion);
    lstSelect.AddColumn(kSufijo);
    lstSelect.AddColumn(kDescripcion);
    cmdCancel.SetCaption("&Cancelar");
    cmdNinguna.SetCaption("&Ninguno");
    cmdRecomen.SetCaption("&Recomenzar");
    cmdSel.SetCaption("&Seleccionar");
    cmdValid.SetCaption("&Validar");
    cmdDel.SetCaption("&Borrar");
    cmdInsert.SetCaption("&Insertar");
    cmdAuto.SetCaption("&Automático");
}

void frmSufijos::AnchosColumnas() {
    for (forms::ListView* l : {&lstAuto, &lstSelect}) {
        l->Column(1).SetWidth(1440);
        l->Column(2).SetWidth(2865.26);
    }
    lstMan.Column(1).SetWidth(3060.28);
}

void frmSufijos::InitForm(forms::Form* owner) {
    {
        forms::Hourglass reloj;
        std::string error;
        if (!ItemDb::ActualizaSUFVAL(gVOR, error)) return;
        UtilFnc::LimpiaForm(*this);
        BMain::AplicaIndicador(dqnSufVal, "F");
        for (forms::CommandButton* b : {&cmdInsert, &cmdAuto, &cmdDel}) b->SetEnabled(true);
        cmdNinguna.SetEnabled(false);
        cmdSel.SetEnabled(false);
        AnchosColumnas();
        if (!gSufijo.empty()) {
            BMain::AplicaIndicador(dqnSufVal, "P");
            cmdInsert.SetEnabled(false);
            cmdDel.SetEnabled(false);
            std::vector<std::string> piezas = PiezasSufijos(gSufijo);
            piezas.pop_back();  // the piece after the last "-" is not shown
            for (const std::string& pieza : piezas) AgregaSeleccion(pieza, DescSufijo(pieza), "");
        }
        reloj.Normal();
    }
    Show(forms::ShowMode::Modal, owner);
}

void frmSufijos::AgregaSeleccion(const std::string& texto, const std::string& descripcion,
                                 const std::string& tag) {
    auto& e = lstSelect.AddItem(texto);
    e.SetSubItem(1, descripcion);
    e.SetToolTipText(descripcion);
    e.SetTag(tag);
}

void frmSufijos::cmdAuto_Click() {
    forms::Hourglass reloj;
    try {
        for (forms::CommandButton* b : {&cmdInsert, &cmdAuto, &cmdDel, &cmdValid})
            b->SetEnabled(false);
        dqnSufVal.SetTypeUse(CK_TypeUse::TStriking);
        lstMan.Clear();
        cmdNinguna.SetEnabled(true);
        cmdSel.SetEnabled(true);
        lstSelect.Clear();
        const auto filas = FilasPosicion(gVOR);
        if (filas.empty()) return;
        CargaGrupo(rt::Left(filas.front().codigo, 2));
        Enfoca(cmdSel);
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
    }
}

void frmSufijos::CargaGrupo(const std::string& prefijo) {
    lstAuto.Clear();
    std::string ultimo;
    for (const Fila& f : FilasPosicion(gVOR)) {
        if (!EmpiezaCon(f.codigo, prefijo)) continue;
        auto& e = lstAuto.AddItem(f.codigo);
        e.SetSubItem(1, f.descripcion);
        e.SetToolTipText(f.descripcion);
        e.SetTag(f.nro);
        ultimo = f.codigo;
    }
    if (ultimo.empty()) return;
    // A text or number group has no "none" entry.
    cmdNinguna.SetEnabled(!GrupoConValor(ultimo));
    cmdSel.SetEnabled(true);
}

void frmSufijos::SiguienteGrupo() {
    const std::string tag = lstAuto.Item(lstAuto.ItemCount()).Tag();
    std::vector<Fila> siguientes;
    for (const Fila& f : FilasTabla())
        if (rt::Variant(f.nro).ToLong() > rt::Variant(tag).ToLong()) siguientes.push_back(f);
    if (!siguientes.empty()) {
        cmdSel.SetEnabled(true);
        lstAuto.Clear();
        CargaGrupo(rt::Left(siguientes.front().codigo, 2));
        cmdSel.SetEnabled(true);
        cmdValid.SetEnabled(false);
        cmdRecomen.SetEnabled(true);
        Enfoca(cmdSel);
    } else {
        lstAuto.Clear();
        cmdSel.SetEnabled(false);
        cmdRecomen.SetEnabled(true);
        cmdValid.SetEnabled(true);
        cmdNinguna.SetEnabled(false);
        Enfoca(cmdValid);
    }
}

void frmSufijos::cmdSel_Click() {
    try {
        Seleccionar(lstAuto);
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
    }
}

bool frmSufijos::Seleccionar(forms::ListView& lista) {
    forms::ListItem* fuente = lista.SelectedItem();
    if (!fuente || !fuente->Selected()) return false;
    forms::Hourglass reloj;
    const std::string texto = fuente->Text();
    const std::string grupo = rt::Left(texto, 2);
    const std::string inicial = rt::Left(texto, 1);
    std::string nuevo;
    if (inicial == "A" || inicial == "Z") {
        const bool esTexto = inicial == "A";
        frmInputBox pide;
        pide.Load();
        if (esTexto) {
            pide.dqnInput.SetTypeMask(CK_TIPOS::TText);
            pide.dqnInput.SetMaxLength(20);
        } else {
            pide.dqnInput.SetTypeMask(CK_TIPOS::TIntCero);
            pide.dqnInput.SetNIntegers(6);
            pide.dqnInput.SetNFormat(false);
        }
        pide.InitForm(std::string(esTexto ? kPideTexto : kPideValor) + ": " + grupo);
        std::string valor = pide.Selection();
        pide.Unload();
        const bool valido = esTexto ? ValidaTexto(valor) : ValidaValor(valor);
        if (!valido) {
            reloj.Normal();
            forms::MsgBox(
                std::string(kParamInvalido) + " - " + (esTexto ? kTextoInvalido : kValorInvalido),
                forms::mb::OKOnly | forms::mb::Critical, kErrorParametros);
            return false;
        }
        nuevo = grupo + "(" + valor + ")";
        cmdNinguna.SetEnabled(false);
        AgregaSeleccion(nuevo, DescSufijo(grupo), fuente->Tag());
    } else {
        nuevo = texto;
        cmdNinguna.SetEnabled(true);
        AgregaSeleccion(nuevo, DescSufijo(rt::Trim(texto)), fuente->Tag());
    }
    if (lstAuto.ItemCount() > 0) SiguienteGrupo();
    return true;
}

void frmSufijos::cmdNinguna_Click() {
    forms::Hourglass reloj;
    try {
        if (lstAuto.ItemCount() == 0) return;
        const forms::ListItem& ultimo = lstAuto.Item(lstAuto.ItemCount());
        AgregaSeleccion(rt::Left(ultimo.Text(), 2) + "00", "(NINGUNA)", ultimo.Tag());
        SiguienteGrupo();
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
    }
}

void frmSufijos::lstAuto_DblClick() {
    forms::ListItem* e = lstAuto.SelectedItem();
    if (!e) return;
    forms::MsgBox("Sufijo de Valor: " + e->Text() + " - " + e->SubItem(1),
                  forms::mb::OKOnly | forms::mb::Information,
                  Recursos::LoadResString(Recursos::kSistema));
}

void frmSufijos::dqnSufVal_ValidateText(bool& cancel) {
    cancel = true;
    const std::string codigo = dqnSufVal.Text();
    const std::string grupo = rt::Left(codigo, 2);
    const bool ningunoDeGrupoConValor =
        rt::Mid(codigo, 3, 2) == "00" && GrupoConValor(codigo) && rt::Len(codigo) >= 2;
    for (const Fila& f : FilasTabla()) {
        if (f.codigo == codigo || (ningunoDeGrupoConValor && EmpiezaCon(f.codigo, grupo))) {
            cancel = false;
            return;
        }
    }
    Catalogo::MsgError(kCodigoInvalido);
}

void frmSufijos::dqnSufVal_Validate(bool& cancel) {
    if (dqnSufVal.TypeUse() == CK_TypeUse::TStriking) return;
    dqnSufVal.NewValidate(cancel);
    for (forms::CommandButton* b : {&cmdAuto, &cmdSel, &cmdNinguna}) b->SetEnabled(false);
    cmdRecomen.SetEnabled(true);
    cmdValid.SetEnabled(true);
    lstSelect.Clear();
}

void frmSufijos::cmdInsert_Click() {
    const std::string valor = dqnSufVal.Value().ToString();
    if (valor.empty()) {
        forms::MsgBox("Sufijo inválido", forms::mb::OKOnly | forms::mb::Critical,
                      Recursos::LoadResString(Recursos::kSistema) + " - Error");
        Enfoca(dqnSufVal);
        return;
    }
    const std::string grupo = rt::Left(valor, 2);
    for (int i = 1; i <= lstMan.ItemCount(); ++i) {
        if (EmpiezaCon(lstMan.Item(i).Text(), grupo)) {
            Catalogo::MsgError(kGrupoRepetido);
            return;
        }
    }
    lstMan.AddItem(valor);
    dqnSufVal.SetText("");
}

void frmSufijos::cmdDel_Click() {
    for (int i = lstMan.ItemCount(); i >= 1; --i)
        if (lstMan.Item(i).Selected()) lstMan.RemoveItem(i);
}

void frmSufijos::cmdValid_Click() {
    forms::Hourglass reloj;
    try {
        if (lstAuto.ItemCount() == 0) {
            for (int i = 1; i <= lstMan.ItemCount(); ++i) {
                lstMan.SetSelectedItem(&lstMan.Item(i));
                // An invalid or cancelled value of a text or number group is asked again.
                while (!Seleccionar(lstMan)) {
                }
            }
        }
        if (ValidaGrupos()) {
            std::string texto;
            for (int i = 1; i <= lstSelect.ItemCount(); ++i)
                texto += lstSelect.Item(i).Text() + "-";
            gSufijo = texto;
            reloj.Normal();
            Hide();
            return;
        }
        lstSelect.Clear();
        reloj.Normal();
        Catalogo::MsgError(kGruposIncompletos);
        cmdNinguna.SetEnabled(false);
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e);
    }
}

bool frmSufijos::ValidaGrupos() {
    std::set<std::string> grupos;
    for (const Fila& f : FilasTabla()) grupos.insert(rt::Left(f.codigo, 2));
    return !grupos.empty() && static_cast<int>(grupos.size()) == lstSelect.ItemCount();
}

void frmSufijos::cmdRecomen_Click() {
    forms::Hourglass reloj;
    lstSelect.Clear();
    lstAuto.Clear();
    lstMan.Clear();
    for (forms::CommandButton* b : {&cmdInsert, &cmdAuto, &cmdDel}) b->SetEnabled(true);
    cmdValid.SetEnabled(false);
    dqnSufVal.SetTypeUse(CK_TypeUse::TOptional);
    cmdNinguna.SetEnabled(false);
    cmdSel.SetEnabled(false);
}

void frmSufijos::cmdCancel_Click() {
    Hide();
}

bool frmSufijos::ValidaTexto(std::string& texto) {
    if (rt::Len(texto) > 20 || rt::Trim(texto).empty()) return false;
    for (const char* prohibido : {"(", ")", "-"})
        if (rt::InStr(texto, prohibido) > 0) return false;
    UtilFnc::LimpiaTexto(texto);
    return true;
}

bool frmSufijos::ValidaValor(const std::string& texto) {
    return rt::Len(texto) <= 6 && !rt::Trim(texto).empty() && rt::IsNumeric(texto) &&
           rt::InStr(texto, ",") == 0;
}

std::string frmSufijos::DescSufijo(const std::string& codigo) {
    std::string buscado;
    if (GrupoConValor(codigo))
        buscado = rt::Left(codigo, 2);
    else if (rt::Mid(codigo, 3, 2) == "00")
        return kNinguna;
    else
        buscado = rt::Left(codigo, 4);
    const auto filas =
        Filas("SELECT SUFVAL, DESCRIP, NRO_SUF FROM SUFVAL WHERE TEKALID = ? AND SUFVAL = ?",
              {rt::Variant(TekalInfo::GetTekalId()), rt::Variant(buscado)});
    return filas.empty() ? std::string() : filas.front().descripcion;
}

}  // namespace items
