#include "core/FMain.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "core/BCompartido.h"
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Inicio.h"
#include "core/MarcaPropia.h"
#include "core/MenuFnc.h"
#include "core/Menus.h"
#include "core/Recursos.h"
#include "core/Registry.h"
#include "core/UtilFnc.h"
#include "core/Version.h"
#include "core/frmVersion.h"
#include "core/later/BCompartido.h"
#include "core/later/BPresGralDb.h"
#include "core/later/Certificados.h"
#include "core/later/Componentes.h"
#include "core/later/Conexion.h"
#include "core/later/Conversiones.h"
#include "core/later/Entrada.h"
#include "core/later/Exportacion.h"
#include "core/later/FBultos.h"
#include "core/later/FCaratula.h"
#include "core/later/FDdtModelo.h"
#include "core/later/FEligeIddt.h"
#include "core/later/FItem.h"
#include "core/later/FPostCar.h"
#include "core/later/Farlo.h"
#include "core/later/Impresion.h"
#include "core/later/LeeArchivo.h"
#include "core/later/LiqMan.h"
#include "core/later/NotAvailable.h"
#include "core/later/Oficializacion.h"
#include "core/later/PacOrigen.h"
#include "core/later/Resguardo.h"
#include "core/later/TipoDest.h"
#include "core/later/ZonaFranca.h"
#include "core/later/frmBatch.h"
#include "core/later/frmConBultos.h"
#include "core/later/frmConCodProd.h"
#include "core/later/frmConGtias.h"
#include "core/later/frmConPosAra.h"
#include "core/later/frmConTerOrg.h"
#include "core/later/frmConstitGtias.h"
#include "core/later/frmDecOfic.h"
#include "core/later/frmLiqMan.h"
#include "core/later/frmMsgs.h"
#include "core/later/frmPresupGral.h"
#include "core/later/frmReimpresion.h"
#include "core/later/frmSubCuenta.h"
#include "core/later/frmTablas.h"
#include "forms/host.h"
#include "rt/date.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace {

using later::EntradaBase;

// The main window's components, by the control's name.
later::Entrada<rt::ObjectPtr()>* const kComponentes[] = {
    &later::Componentes::TekalSp, &later::Componentes::RalvecTrjChipM1, &later::Componentes::GZip,
    &later::Componentes::ZintelDll};
const later::EntradaBase& kTekalSp = later::Componentes::TekalSp;

later::Entrada<rt::ObjectPtr()>* Fabrica(const std::string& control) {
    for (auto* c : kComponentes)
        if (control == c->Nombre()) return c;
    return nullptr;
}

// The runtime's description of a file that could not be deleted: 70 for a refused
// access, 75 for any other failure.
std::string DescripcionDeBorrado(const std::error_code& ec) {
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
        return "Permission denied";
    return "Path/File access error";
}

std::string SinAmpersand(std::string caption) {
    std::erase(caption, '&');
    return caption;
}

forms::Instance<FMain>& Unica() {
    static forms::Instance<FMain> principal;
    return principal;
}

}  // namespace

// A menu command: the entries of later subsystems it needs and what it does.
struct FMain::Orden {
    const char* menu;
    std::vector<const EntradaBase*> necesita;
    std::function<void(FMain&)> cuerpo;
};

FMain& FMain::Principal() {
    return Unica().Get();
}

void FMain::Reinicia() {
    Unica().Reset();
}

FMain::FMain() : Form("FMain") {
    Globales::gFMain = this;
    SetCaption("-");
    SetBackColor(forms::color::SysAppWorkspace);
    SetWindowState(forms::WindowState::Maximized);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetMoveable(false);
    Move({0, 0, 11130, 7800});

    stbStatus.SetPanelText(1, "Fecha de Operación NOVRA");
    forms::StatusPanel panel = stbStatus.Panel(1);
    panel.autoSizeContents = true;
    stbStatus.SetPanel(1, panel);

    for (forms::Control* panelOculto : std::initializer_list<forms::Control*>{
             &picImp, &filePreDesp, &picCancelar, &FMsgs, &FTelecarga, &FTele})
        panelOculto->SetVisible(false);
    lblImp.SetAlignment(forms::Alignment::Center);
    lblMensajes.SetAlignment(forms::Alignment::Center);
    cmdCancelar.SetCaption("&Cancelar");
    cmdCancelar.SetDefault(true);
    cmdCancelar.SetInputWhileBusy(true);  // the one way to stop a wait on a server
    TMsgs.SetMultiLine(true);
    TMsgs.SetLocked(true);
    TMsgs.SetScrollBars(forms::ScrollBars::Vertical);
    TMsgs.SetBackColor(forms::color::LightYellow);
    TMsgs.SetMousePointer(forms::MousePointer::Arrow);
    BMsgOk.SetCaption("&Ok");
    lstTele.SetView(forms::ListViewMode::Report);
    for (const char* columna : {"Tabla", "Estado", "Cod"}) lstTele.AddColumn(columna);
    FTele.SetBorderStyle(forms::BorderStyle::None);
    LaTele.SetCaption("Telecargando :");
    LaTele.SetFont({.name = "Arial", .size = 12, .bold = true, .weight = 700});
    LaTele.SetTransparent(true);
    LaTabTele.SetFont({.bold = true, .weight = 700});
    LaTabTele.SetAlignment(forms::Alignment::Center);
    LaTabTele.SetForeColor(forms::color::DarkBlue);
    LaTabTele.SetTransparent(true);
    TTele.SetInterval(50);
    TTele.SetEnabled(false);

    CreaMenus();

    OnLoad.Connect([this] { Form_Load(); });
    OnResize.Connect([this] { Form_Resize(); });
    OnQueryUnload.Connect(
        [this](int& cancel, forms::UnloadMode mode) { Form_QueryUnload(cancel, mode); });
    OnUnload.Connect([this](int& cancel) { Form_Unload(cancel); });
    OnKeyDown.Connect([this](int& keyCode, int& shift) { Form_KeyDown(keyCode, shift); });
    OnMouseDown.Connect([this](int b, int s, int x, int y) { Form_MouseDown(b, s, x, y); });
    cmdCancelar.OnClick.Connect([this] { cmdCancelar_Click(); });
    BMsgOk.OnClick.Connect([this] { Ejecuta("BMsgOk"); });
}

FMain::~FMain() {
    if (Globales::gFMain == this) Globales::gFMain = nullptr;
    SueltaIdentidad();
}

// ---- Menus and their commands ---------------------------------------------------------

void FMain::CreaMenus() {
    for (const Menus::Item& item : Menus::Arbol()) {
        const forms::Shortcut atajo = forms::Shortcut::Parse(item.atajo);
        forms::Menu& menu = *item.padre == '\0'
                                ? AddMenu(item.nombre, item.caption, atajo)
                                : FindMenu(item.padre)->Add(item.nombre, item.caption, atajo);
        if (item.nuncaHabilitado) menu.SetEnabled(false);
        if (!Menus::EsSeparador(item.nombre))
            menu.OnClick.Connect([this, nombre = std::string(item.nombre)] { Ejecuta(nombre); });
    }
}

const std::vector<FMain::Orden>& FMain::Ordenes() {
    using F = FMain;
    // A window of a later subsystem opened over the main window.
    auto abre = [](later::Ventana& v) { return [&v](FMain& f) { v(f); }; };
    // A later subsystem's window opened in a mode (or kind) over the main window.
    auto enModo = [](auto& entrada, auto modo) {
        return [&entrada, modo](FMain& f) { entrada(modo, f); };
    };
    auto claveFiscal = [](const char* tipo) {
        return [tipo](FMain& f) {
            Globales::gTipoUsuario = tipo;
            f.ConectarClaveFiscal();
        };
    };
    static const std::vector<Orden> ordenes = {
        {"MnuConex", {&later::Conexion::MnuConex}, [](F&) { later::Conexion::MnuConex(); }},
        {"MnuConexClaveTit", {&later::Conexion::ConectarClaveFiscal}, claveFiscal("T")},
        {"MnuConexClaveExt", {&later::Conexion::ConectarClaveFiscal}, claveFiscal("E")},
        {"MnuConexClaveCompExt", {&later::Conexion::ConectarClaveFiscal}, claveFiscal("P")},
        {"MnuConexClaveComp", {&later::Conexion::ConectarClaveFiscal}, claveFiscal("C")},
        {"MnuConexClaveSimp", {&later::Conexion::ConectarClaveFiscal}, claveFiscal("S")},
        {"MnuDescon", {&later::Conexion::MnuDescon}, [](F&) { later::Conexion::MnuDescon(); }},
        {"MnuClave", {&later::Conexion::MnuClave}, [](F&) { later::Conexion::MnuClave(); }},
        {"BMsgOk", {&later::Conexion::BMsgOk}, [](F&) { later::Conexion::BMsgOk(); }},
        {"mnuInterLectArchivos",
         {&later::LeeArchivo::LecturaArchivo},
         &F::mnuInterLectArchivos_Click},
        {"mnuInterGenArchivos", {}, &F::mnuInterGenArchivos_Click},
        {"mnuInterDepuRetornos", {}, &F::mnuInterDepuRetornos_Click},
        {"MnuSalir", {}, &F::MnuSalir_Click},
        {"MnuIng",
         {&later::FEligeIddt::SetModo, &later::FCaratula::SetModo, &later::FCaratula::InitForm},
         &F::MnuIng_Click},
        {"mnuModif",
         {&later::FEligeIddt::SetModo, &later::FEligeIddt::InitForm, &later::FCaratula::SetModo,
          &later::FCaratula::InitForm, &later::BCompartido::VerifModifDDT},
         &F::mnuModif_Click},
        {"mnuSuprimir",
         {&later::FEligeIddt::SetModo, &later::FEligeIddt::InitForm},
         [](F&) {
             later::FEligeIddt::SetModo(2);
             later::FEligeIddt::InitForm();
         }},
        {"MnuTerminar", {}, &F::MnuTerminar_Click},
        {"MnuIngBr", {&later::FCaratula::FIngBrutos}, abre(later::FCaratula::FIngBrutos)},
        {"MnuIngItem", {&later::FItem::InitForm}, [](F&) { later::FItem::InitForm(0); }},
        {"MnuModItem", {&later::FItem::InitForm}, [](F&) { later::FItem::InitForm(1); }},
        {"MnuSupItem", {&later::FItem::InitForm}, [](F&) { later::FItem::InitForm(2); }},
        {"MnuValItem", {&kTekalSp, &later::frmBatch::InitForm}, &F::MnuValItem_Click},
        {"MnuBultos", {&later::FBultos::InitForm}, abre(later::FBultos::InitForm)},
        {"MnuCerPACORI",
         {&later::PacOrigen::MnuCerPACORI},
         [](F&) { later::PacOrigen::MnuCerPACORI(); }},
        {"MnuPresupGen", {}, &F::MnuPresupGen_Click},
        {"MnuImpProv",
         {&later::TipoDest::GetOrganismo, &later::Impresion::ImprimirDeclaracion},
         &F::MnuImpProv_Click},
        {"MnuReimp", {&later::frmReimpresion::InitForm}, abre(later::frmReimpresion::InitForm)},
        {"menuPostEmbarque", {}, &F::menuPostEmbarque_Click},
        {"mnuPreDdt",
         {&later::ZonaFranca::MuestraPresentacion},
         abre(later::ZonaFranca::MuestraPresentacion)},
        {"mnuAnuDdt",
         {&later::ZonaFranca::MuestraAnulacion},
         abre(later::ZonaFranca::MuestraAnulacion)},
        {"mnuConvLAPI2", {&later::Conversiones::frmLAPI2}, abre(later::Conversiones::frmLAPI2)},
        {"mnuConvLAPI", {&later::Conversiones::frmLAPI}, abre(later::Conversiones::frmLAPI)},
        {"mnuTrans", {&later::Certificados::FTrfDec}, abre(later::Certificados::FTrfDec)},
        {"mnuIngDbk", {&later::Exportacion::frmIngDbk}, abre(later::Exportacion::frmIngDbk)},
        {"mnuAvisoCarga", {&later::Exportacion::frmAvCarga}, abre(later::Exportacion::frmAvCarga)},
        {"MnuGuardaDecMod",
         {&later::FDdtModelo::Init},
         enModo(later::FDdtModelo::Init, int16_t{1})},
        {"mnuRecDec", {&later::FDdtModelo::Init}, enModo(later::FDdtModelo::Init, int16_t{0})},
        {"MnuBorrarDec", {&later::FDdtModelo::Init}, enModo(later::FDdtModelo::Init, int16_t{2})},
        {"MnuOfic",
         {&later::Oficializacion::MnuOfic},
         [](F&) { later::Oficializacion::MnuOfic(); }},
        {"MnuNomenclador", {&later::frmConPosAra::InitForm}, abre(later::frmConPosAra::InitForm)},
        {"MnuSubcuenta",
         {&later::frmSubCuenta::InitForm},
         [](F& f) { later::frmSubCuenta::InitForm("MENU", "", nullptr, true, f); }},
        {"MnuDecOfic", {&later::frmDecOfic::InitForm}, abre(later::frmDecOfic::InitForm)},
        {"MnuGarantias",
         {&later::frmConGtias::InitForm},
         [](F& f) { later::frmConGtias::InitForm("", "", f); }},
        {"MnuConsBul", {&later::frmConBultos::InitForm}, abre(later::frmConBultos::InitForm)},
        {"mnuHistorico",
         {&later::ZonaFranca::MuestraHistorico},
         abre(later::ZonaFranca::MuestraHistorico)},
        {"mnuPorDeposito",
         {&later::ZonaFranca::MuestraMercaderia},
         [](F& f) { later::ZonaFranca::MuestraMercaderia("CON1", f); }},
        {"mnuPorPosicion",
         {&later::ZonaFranca::MuestraMercaderia},
         [](F& f) { later::ZonaFranca::MuestraMercaderia("CON2", f); }},
        {"mnuConsCruceExp",
         {&later::Exportacion::frmCruceExpo},
         abre(later::Exportacion::frmCruceExpo)},
        {"mnuMsgs", {&later::frmMsgs::InitForm}, [](F& f) { later::frmMsgs::InitForm(&f, false); }},
        {"mnuCodProd", {&later::frmConCodProd::InitForm}, abre(later::frmConCodProd::InitForm)},
        {"mnuConsCupos", {&later::Exportacion::frmConCupos}, abre(later::Exportacion::frmConCupos)},
        {"mnuResCup",
         {&later::Exportacion::frmConsResCupos},
         abre(later::Exportacion::frmConsResCupos)},
        {"mnuIntPrev", {&later::frmConTerOrg::Show}, abre(later::frmConTerOrg::Show)},
        {"MnuIngCtc",
         {&later::Certificados::frmCtc},
         enModo(later::Certificados::frmCtc, int16_t{0})},
        {"MnuModCtc",
         {&later::Certificados::frmCtc},
         enModo(later::Certificados::frmCtc, int16_t{1})},
        {"MnuSupCtc",
         {&later::Certificados::frmCtc},
         enModo(later::Certificados::frmCtc, int16_t{2})},
        {"MnuConCtc", {&later::Certificados::FConCtc}, abre(later::Certificados::FConCtc)},
        {"mnuIngresar",
         {&later::frmConstitGtias::InitForm},
         enModo(later::frmConstitGtias::InitForm, int16_t{0})},
        {"mnuModificar",
         {&later::frmConstitGtias::InitForm},
         enModo(later::frmConstitGtias::InitForm, int16_t{1})},
        {"mnuBorrar",
         {&later::frmConstitGtias::InitForm},
         enModo(later::frmConstitGtias::InitForm, int16_t{2})},
        {"MnuPagGar",
         {&later::frmLiqMan::InitForm, &later::frmPresupGral::InitPrgn,
          &later::LiqMan::BorraLiquidacion},
         &F::MnuPagGar_Click},
        {"MnuVersion", {}, &F::MnuVersion_Click},
        {"mnuPasIC05aIC04",
         {&later::Conversiones::frmIC05aIC04},
         [](F& f) { later::Conversiones::frmIC05aIC04(false, f); }},
        {"MnuCopiaResg",
         {&later::Resguardo::MnuCopiaResg},
         [](F&) { later::Resguardo::MnuCopiaResg(); }},
        {"MnuRecResg", {&later::Resguardo::MnuRecResg}, [](F&) { later::Resguardo::MnuRecResg(); }},
        {"mnuTabAplic", {&later::frmTablas::InitForm}, enModo(later::frmTablas::InitForm, "A")},
        {"mnuTabRef", {&later::frmTablas::InitForm}, enModo(later::frmTablas::InitForm, "R")},
        {"mnuCopArch", {&later::frmTablas::InitForm}, enModo(later::frmTablas::InitForm, "C")},
        {"MnuForTele", {&later::frmTablas::InitForm}, enModo(later::frmTablas::InitForm, "T")},
        {"mnuDesdeArchivo",
         {&later::Impresion::Impresoras, &later::Impresion::frmImpArchivo},
         [](F& f) { f.Imprime([&f] { later::Impresion::frmImpArchivo(f); }); }},
        {"mnuDeReversos",
         {&later::Impresion::Impresoras, &later::Impresion::ImprimirReversos},
         [](F& f) { f.Imprime([] { later::Impresion::ImprimirReversos(); }); }},
    };
    return ordenes;
}

void FMain::Comando(const std::string& menu) {
    Ejecuta(menu);
}

bool FMain::Falta(const std::string& menu, const std::vector<const EntradaBase*>& necesita) {
    if (!later::FaltaAlguna(necesita)) return false;
    const forms::Menu* item = FindMenu(menu);
    const std::string nombre = item ? SinAmpersand(item->Caption()) : menu;
    forms::MsgBox("La función \"" + nombre + "\" todavía no está disponible.",
                  forms::mb::Information, Globales::kTitulo);
    return true;
}

void FMain::Ejecuta(const std::string& menu) {
    const Orden* orden = nullptr;
    for (const Orden& o : Ordenes())
        if (menu == o.menu) orden = &o;
    if (!orden) return;  // a submenu
    // A declaration another workstation took meanwhile ends first; a command of it is
    // then no longer there.
    if (TerminaPerdida()) {
        const forms::Menu* item = FindMenu(menu);
        if (item && !item->Enabled()) return;
    }
    if (Falta(menu, orden->necesita)) return;
    try {
        MenuFnc::ComoEstaban antes;  // a command that fails leaves the menus as they were
        orden->cuerpo(*this);
    } catch (const rt::Error& e) {
        // Refused for the declaration another took: its one box, then it ends.
        Frontera::MuestraError(e);
    }
    TerminaPerdida();
}

void FMain::CierraPerdida() {
    if (!MarcaPropia::Perdida()) return;
    if (!MarcaPropia::Dicha()) {
        MarcaPropia::Dice();
        forms::MsgBox(MarcaPropia::Texto(), forms::mb::Critical, Globales::kTitulo);
    }
    FMain& f = Principal();
    if (f.perdidaCerrada_) return;
    f.perdidaCerrada_ = true;
    // Its windows close while every write is still refused, so none of them writes it.
    UtilFnc::CierraForms(&f);
    // Not released: the mark is another workstation's, or the row is gone.
    Globales::gIddt.clear();
    Globales::gTipoDest.clear();
    Globales::gPacOri = "N";
    try {
        MenuFnc::MenuConectado();
    } catch (const rt::Error& e) {
        // Every call refuses the loss until the command that met it ends: the menus of no
        // declaration as far as they read nothing.
        if (MarcaPropia::EsRechazo(e))
            MenuFnc::MenuConectadoSinLeer();
        else
            Frontera::MuestraError(e);
    }
    // Every call of the database raises the loss again until the command that met it ends
    // (TerminaPerdida): the title names no declaration without another read, so that nothing
    // raises it again out of the handler that showed its box.
    Inicio::ArmaCaptionSinLeer(f);
}

bool FMain::TerminaPerdida() {
    if (!MarcaPropia::Perdida()) return false;
    CierraPerdida();
    perdidaCerrada_ = false;
    MarcaPropia::Olvida();
    return true;
}

void FMain::Conectar() {
    later::Conexion::Conectar();
}
void FMain::ConectarTekal() {
    later::Conexion::ConectarTekal();
}
void FMain::ConectarClaveFiscal() {
    later::Conexion::ConectarClaveFiscal();
}

// ---- Components -------------------------------------------------------------------------

void FMain::CreaComponentes() {
    for (auto* c : kComponentes)
        if (c->Disponible()) Componente(c->Nombre());
}

namespace {
// The main window whose connection client gives the installation identity now.
const FMain* gIdentidadDe = nullptr;
}  // namespace

rt::Object& FMain::Componente(const std::string& control) {
    auto it = componentes_.find(control);
    if (it == componentes_.end() || !it->second) {
        auto* fabrica = Fabrica(control);
        if (!fabrica) later::NotAvailable(control);
        rt::ObjectPtr objeto = (*fabrica)();
        if (!objeto) later::NotAvailable(control);
        // The connection client is the installation's identity from now on, whichever
        // window is current: the entries hold the client itself, for as long as the
        // window that keeps it lives (a connection client made anew answers in its place).
        if (control == "TekalSp") {
            if (auto cliente = std::dynamic_pointer_cast<later::IFarlo>(objeto)) {
                later::Farlo::TekalId.Install([cliente] { return cliente->TekalId(); });
                later::Farlo::TekalTipo.Install([cliente] { return cliente->TekalTipo(); });
                gIdentidadDe = this;
            }
        }
        it = componentes_.insert_or_assign(control, std::move(objeto)).first;
    }
    return *it->second;
}

// The client goes with its window, and the identity it gave with it: the installation's
// settings, which the client read, answer then (CDataBase::IdentificadorDelPuesto).
void FMain::SueltaIdentidad() {
    if (gIdentidadDe != this) return;
    gIdentidadDe = nullptr;
    later::Farlo::TekalId.Install(nullptr);
    later::Farlo::TekalTipo.Install(nullptr);
}

later::IFarlo& FMain::TekalSp() {
    auto* cliente = dynamic_cast<later::IFarlo*>(&Componente("TekalSp"));
    if (!cliente) later::NotAvailable("TekalSp");
    return *cliente;
}

// ---- Window events ----------------------------------------------------------------------

void FMain::Form_Load() {
    SetCaption(Recursos::LoadResString(Recursos::kSistema));
    cerrando_ = false;
    salidaPorMenu_ = false;
    CreaComponentes();
}

void FMain::Form_Resize() {
    UtilFnc::CentrarForm(FTelecarga);
    StatusNovra("");
}

void FMain::StatusNovra(const std::string& pLabel) {
    std::string texto = pLabel;
    if (texto.empty()) {
        const std::string fecha = Globales::HasDataBase() ? Globales::DataBase().OperDate() : "";
        if (!fecha.empty() && fecha != "30/12/3000") {
            const auto d = rt::Date::TryParse(fecha);
            texto = "Fecha de Operación NOVRA: " + (d ? rt::Format(*d, "dd/mm/yyyy") : fecha);
        } else {
            texto = "VOR";
        }
    }
    stbStatus.SetPanelText(1, texto);
}

void FMain::Form_KeyDown(int& keyCode, int&) {
    if (keyCode != forms::key::Apps) return;
    bool conectado = false;
    try {
        conectado = !BMain::DescAduana("").empty();
    } catch (const rt::Error& e) {
        // The office's description could not be read (the database out of reach): shown
        // in the program's box, with the menus as they were.
        Frontera::MuestraError(e);
        return;
    }
    if (!conectado)
        Ejecuta("MnuConex");
    else
        PopupMenu(*FindMenu("MnuDespa"), 3900, 1300);
}

void FMain::Form_MouseDown(int button, int, int, int) {
    if (button == forms::button::Right) PopupMenu(*FindMenu("MnuDespa"));
}

void FMain::cmdCancelar_Click() {
    Globales::gCancelar = true;
    forms::DoEvents();
}

// ---- Exit -------------------------------------------------------------------------------

void FMain::EmpiezaSalida() {
    cerrando_ = true;
    if (!Globales::gIddt.empty()) BCompartido::UnlockDDT(Globales::gIddt);
}

void FMain::MnuSalir_Click() {
    EmpiezaSalida();
    salidaPorMenu_ = true;
    Unload();
    UtilFnc::CierraForms();
    Inicio::Fin();
}

void FMain::Form_QueryUnload(int&, forms::UnloadMode) {
    // A close request starts the exit sequence; the unload under way is its own step.
    if (!cerrando_) EmpiezaSalida();
}

void FMain::Form_Unload(int&) {
    BCompartido::UnlockTodas();
    try {
        if (Globales::HasDataBase()) Globales::DataBase().Disconnect();
    } catch (const rt::Error&) {
        // Closing never stops for a connection that is already gone.
    }
    if (!salidaPorMenu_) {
        UtilFnc::CierraForms();
        Inicio::Fin();
    }
}

// ---- Commands -----------------------------------------------------------------------------

void FMain::MnuIng_Click() {
    MenuFnc::DeshabilitaMenus();
    later::FEligeIddt::SetModo(0);
    later::FCaratula::SetModo(0);
    later::FCaratula::InitForm();
}

void FMain::mnuModif_Click() {
    later::FEligeIddt::SetModo(1);
    later::FCaratula::SetModo(1);
    if (Globales::gIddt.empty()) {
        later::FEligeIddt::InitForm();
        return;
    }
    const int resultado = [] {
        forms::Hourglass reloj;
        return later::BCompartido::VerifModifDDT(Globales::gIddt);
    }();
    switch (resultado) {
        case -1:
            MenuFnc::MenuConectado();
            // The refused declaration is no longer open, so it is no longer held.
            BCompartido::UnlockDDT(Globales::gIddt);
            Globales::gIddt.clear();
            break;
        case 0:
            later::FCaratula::InitForm();
            break;
        case 1:
        case 2:
            Globales::gTipoDest = rt::Mid(Globales::gIddt, 6, 4);
            Inicio::ArmaCaption(*this);
            if (resultado == 1)
                MenuFnc::MenuDeclaracion();
            else
                MenuFnc::MenuDeclaracionLista();
            break;
        default:
            break;
    }
}

void FMain::MnuTerminar_Click() {
    MenuFnc::MenuConectado();
    BCompartido::UnlockDDT(Globales::gIddt);
    Globales::gIddt.clear();
    Globales::gTipoDest.clear();
    Globales::gPacOri = "N";
    Inicio::ArmaCaption(*this);
}

void FMain::MnuValItem_Click() {
    Globales::gMarcasValidas = true;
    const std::string idRed = TekalSp().IdRed();
    later::frmBatch::InitForm(idRed, Globales::gIddt);
    forms::DoEvents();
}

void FMain::MnuPresupGen_Click() {
    if (Globales::gPacOri != "S") {
        forms::MsgBox("Debe ingresar datos de Certificacion Pac / Origen ", forms::mb::Critical,
                      "Tekal Novra");
        return;
    }
    if (Falta("MnuPresupGen", {&later::BPresGralDb::ChequeaPrgn, &later::BPresGralDb::VerifDDTPrgn,
                               &later::frmPresupGral::InitPrgn}))
        return;
    try {
        MenuFnc::ComoEstaban antes;
        Globales::gMarcasValidas = true;
        forms::Hourglass reloj;
        MenuFnc::DeshabilitaMenus();
        bool vedidoz = false;
        bool resultado = false;
        if (later::BPresGralDb::ChequeaPrgn(Globales::gIddt, vedidoz))
            resultado = later::frmPresupGral::InitPrgn(0, vedidoz, "", *this);
        if (resultado && later::BPresGralDb::VerifDDTPrgn(Globales::gIddt))
            MenuFnc::MenuDeclaracionLista();
        else
            MenuFnc::MenuDeclaracion();
    } catch (const rt::Error& e) {
        Frontera::MuestraErrorComando(e);
        try {
            MenuFnc::MenuDeclaracion();
        } catch (const rt::Error&) {
            // The menus stay as they were before the budget; the first error has been shown.
        }
    }
}

void FMain::MnuPagGar_Click() {
    const later::frmLiqMan::Eleccion eleccion = later::frmLiqMan::InitForm(*this);
    if (eleccion.gCancel) return;  // a cancelled choice keeps the liquidation's local copy
    later::frmPresupGral::InitPrgn(1, true, eleccion.gCuitImpExp, *this);
    if (!eleccion.dqnIddt.empty()) later::LiqMan::BorraLiquidacion(eleccion.dqnIddt);
}

void FMain::MnuImpProv_Click() {
    try {
        Globales::gCancelar = false;
        const std::string fecha = Globales::DataBase().OperDate();
        std::string organismo = " ";
        if (!later::TipoDest::GetOrganismo(Globales::gTipoDest, fecha, organismo))
            organismo.clear();
        later::Impresion::ImprimirDeclaracion(0, "", "", "", "", Globales::gIddt, fecha, organismo,
                                              "");
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Globales::gCancelar = false;
        Frontera::MuestraError(e);
    }
}

void FMain::menuPostEmbarque_Click() {
    if (!Globales::gIddt.empty()) {
        std::string sufijo;
        forms::MsgBox(Catalogo::GetErrMsg(1001, sufijo), forms::mb::Critical,
                      Recursos::LoadResString(Recursos::kSistema));
        return;
    }
    if (Falta("menuPostEmbarque", {&later::FPostCar::InitForm})) return;
    later::FPostCar::InitForm(*this);
}

void FMain::mnuInterLectArchivos_Click() {
    MenuFnc::DeshabilitaMenus();
    later::LeeArchivo::LecturaArchivo(*this, "");
    MenuFnc::MenuConectado();
    forms::SetScreenMousePointer(forms::MousePointer::Default);
}

void FMain::mnuInterGenArchivos_Click() {
    forms::Menu& item = *FindMenu("mnuInterGenArchivos");
    item.SetChecked(!item.Checked());
    GrabaGenInter(item.Checked());
}

void FMain::GrabaGenInter(bool generar) {
    Registry::RegSetString(Globales::gAppKey, "GenInter", generar ? "S" : "N");
}

void FMain::mnuInterDepuRetornos_Click() {
    namespace fs = std::filesystem;
    const std::string sistema = Recursos::LoadResString(Recursos::kSistema);
    std::string carpeta = Registry::RegGetString(Globales::gAppKey, "TEKALOUT");
    if (!carpeta.empty() && (carpeta.back() == '\\' || carpeta.back() == '/')) carpeta.pop_back();
    if (carpeta.empty()) {
        forms::MsgBox(Recursos::LoadResString(687), forms::mb::Critical, sistema);
        return;
    }
    std::error_code ec;
    if (!fs::is_directory(carpeta, ec)) {
        forms::MsgBox(Recursos::LoadResString(687) + "\"" + carpeta + "\"", forms::mb::Critical,
                      sistema);
        return;
    }
    std::error_code fallo;
    for (const fs::directory_entry& e : fs::directory_iterator(carpeta, ec)) {
        if (!e.is_regular_file(ec) && !e.is_symlink(ec)) continue;
        if (rt::UCase(e.path().extension().string()) != ".RET") continue;
        std::error_code borrado;
        if (!fs::remove(e.path(), borrado) && borrado && !fallo) fallo = borrado;
    }
    if (ec && !fallo) fallo = ec;
    if (fallo) {
        forms::MsgBox(DescripcionDeBorrado(fallo), forms::mb::Critical,
                      Recursos::LoadResString(303));
        return;
    }
    forms::MsgBox("Depuración de Entorno Completa", forms::mb::Information, Globales::kTitulo);
}

void FMain::MnuVersion_Click() {
    frmVersion dialogo;
    Version::MuestraVersion(&dialogo, this);
}

void FMain::Imprime(const std::function<void()>& imprime) {
    if (later::Impresion::Impresoras() == 0) {
        forms::MsgBox(Recursos::LoadResString(876), forms::mb::Critical,
                      Recursos::LoadResString(Recursos::kSistema));
        return;
    }
    imprime();
}
