#include "items/frmConCodProd.h"

#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "forms/host.h"
#include "items/BatchFnc.h"
#include "items/CCodProd.h"
#include "items/CajaError.h"
#include "rt/error.h"

namespace items {
namespace {

using dorquin::CK_List;
using dorquin::CK_TypeUse;

constexpr int kSinValores = 75;
constexpr int kSinProductosLista = 74;
constexpr const char* kSalto = "\r\n";

// A text field without a pick list.
void Campo(dorquin::Dorquin& c, int16_t largo, bool derecha) {
    c.SetMaxLength(largo);
    c.SetUpperCase(true);
    c.SetTypeOfList(CK_List::TWithoutList);
    c.SetButtonVisible(false);
    if (derecha) c.SetAlignment(forms::Alignment::Right);
}

// The value of a catalogue entry of the product, by its code.
std::string Entrada(quimbel::IProducto& p, const char* codigo) {
    return p.Catalogado()->Item(rt::Variant(std::string(codigo)))->Valor().value_or("");
}

}  // namespace

frmConCodProd::frmConCodProd() : forms::Form("frmConCodProd") {
    SetCaption("Consulta de Código de Producto");
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(11055, 5655);

    lblDesp.SetCaption("Despachante:");
    lblNombre.SetBorderStyle(forms::BorderStyle::FixedSingle);
    lblNombre.SetForeColor(forms::color::DarkBlue);
    lblCodProd.SetCaption("Código de Producto");
    lblMarca.SetCaption("Marca Comercial");
    lblPublicador.SetCaption("Publicador");
    lblDescCom.SetCaption("Descripción Comercial");
    Campo(dqnCodProd, 14, true);
    Campo(dqnMarca, 50, false);
    Campo(dqnPublicador, 13, true);
    Campo(dqnDesc, 50, false);
    dqnMarca.SetReValidate(true);
    dqnDesc.SetReValidate(true);
    dqnPublicador.SetTypeUse(CK_TypeUse::TStriking);
    Campos::Conecta(dqnCodProd, [this](bool& cancel) { ValidaCodigo(dqnCodProd, cancel); });
    Campos::Conecta(dqnMarca);
    Campos::Conecta(dqnPublicador, [this](bool& cancel) {
        forms::Hourglass reloj;
        ValidaCodigo(dqnPublicador, cancel);
    });
    Campos::Conecta(dqnDesc);

    lstProd.SetView(forms::ListViewMode::Report);
    lstProd.SetFullRowSelect(true);
    lstProd.SetHideSelection(false);
    const std::pair<const char*, double> columnas[] = {
        {"Cod. Prod.", 1300},           {"Marca", 1500},       {"Publicador", 1300},
        {"Posición Vedidozaria", 1700}, {"Descripción", 2300}, {"Sufijos de valor", 1300},
        {"País de origen", 1100}};
    for (const auto& [titulo, ancho] : columnas) lstProd.AddColumn(titulo, ancho);

    cmdCons.SetCaption("&Consultar");
    cmdExit.SetCaption("&Salir");
    cmdExit.SetCancel(true);
    cmdExit.SetCausesValidation(false);
    cmdCons.OnClick.Connect([this] { cmdCons_Click(); });
    cmdExit.OnClick.Connect([this] { cmdExit_Click(); });
    lstProd.OnColumnClick.Connect([this](forms::ColumnHeader& c) { lstProd_ColumnClick(c); });
    lstProd.OnDblClick.Connect([this] { lstProd_DblClick(); });
}

void frmConCodProd::InitForm(forms::Form* owner) {
    lstProd.Clear();
    UtilFnc::LimpiaForm(*this);
    lblNombre.SetCaption(Globales::gDescHabil);
    Show(forms::ShowMode::Modal, owner);
}

void frmConCodProd::ValidaCodigo(dorquin::Dorquin& campo, bool& cancel) {
    cancel = true;
    try {
        std::string valor = campo.Value().ToString();
        std::string mensaje;
        if (!later::BatchFnc::ValidaEAN(valor, mensaje)) return;
        campo.SetValue(rt::Variant(valor));
        cancel = false;
    } catch (const rt::Error& e) {
        if (BatchFnc::EsErrorDeBase(e)) throw;  // no refusal: the form's own way
        CajaError(e);
    }
}

void frmConCodProd::cmdCons_Click() {
    if (dqnCodProd.Text().empty() && dqnDesc.Text().empty() && dqnMarca.Text().empty() &&
        dqnPublicador.Text().empty()) {
        Catalogo::MsgError(kSinValores);
        dqnCodProd.SetFocus();
        return;
    }
    forms::Hourglass reloj;
    try {
        auto cliente = com::Create<quimbel::ICodEan>(quimbel::kClsidCodEan);
        cliente->SetFecha(FechaIso(Globales::DataBase().OperDate()));
        cliente->SetCuit(Globales::gCuit);
        std::shared_ptr<quimbel::IProductos> productos;
        {
            SetEnabled(false);
            struct Rehabilita {
                forms::Form& f;
                ~Rehabilita() { f.SetEnabled(true); }
            } rehabilita{*this};
            productos = cliente->ConsCatalog(dqnCodProd.Text(), dqnMarca.Text(),
                                             dqnPublicador.Text(), dqnDesc.Text());
        }
        if (productos && productos->Count() > 0)
            CargarLista(*productos);
        else
            Catalogo::MsgError(kSinProductosLista);
    } catch (const rt::Error& e) {
        reloj.Normal();
        Frontera::MuestraError(e, Globales::kTitulo);
    }
}

void frmConCodProd::CargarLista(quimbel::IProductos& productos) {
    rt::Extending("frmConCodProd.CargarLista", [&] {
        lstProd.Clear();
        for (int32_t i = 0; i < productos.Count(); ++i) {
            auto p = productos.Item(rt::Variant(i));
            auto& linea = lstProd.AddItem(p->Codigo().value_or(""), {}, 1);
            linea.SetSubItem(1, Entrada(*p, "MARCA"));
            linea.SetSubItem(2, Entrada(*p, "CODIGOPUBLICADOR"));
            linea.SetSubItem(3, p->NCM().value_or(""));
            linea.SetSubItem(4, Entrada(*p, "DESCRIPCION"));
            linea.SetSubItem(5, p->Sufijos().value_or(""));
            linea.SetSubItem(6, DescPaisDeOrigen(p->PaisOrigen().value_or("")));
        }
    });
}

std::string frmConCodProd::DescPaisDeOrigen(const std::string& codigo) {
    return rt::Extending("frmConCodProd.DescPaisDeOrigen", [&] {
        ado::RecordsetPtr rs;
        std::string fecha;
        std::string nombre;
        if (Globales::DataBase().ValidaRef("PAY", "CPAY", codigo, fecha, "DPAYEFF", "DPAYFIN", rs))
            nombre = UtilFnc::NzStr(rs->Value("LPAYABR"));
        rs->Close();
        return nombre;
    });
}

void frmConCodProd::lstProd_ColumnClick(forms::ColumnHeader& columna) {
    UtilFnc::OrdenaLista(lstProd, static_cast<int16_t>(columna.Index()));
}

void frmConCodProd::lstProd_DblClick() {
    forms::ListItem* l = lstProd.SelectedItem();
    if (!l || !l->Selected()) return;
    const std::string texto =
        "Código de producto: " + l->Text() + kSalto + "Marca Comercial: " + l->SubItem(1) + kSalto +
        "Publicador: " + l->SubItem(2) + kSalto + "Posición arancelaria NCM VOR: " + l->SubItem(3) +
        kSalto + "Descripción Comercial: " + l->SubItem(4) + kSalto +
        "Sufijos de valor: " + l->SubItem(5) + kSalto + "País de Origen: " + l->SubItem(6) + kSalto;
    forms::MsgBox(texto, forms::mb::OKOnly, Recursos::LoadResString(Recursos::kSistema));
}

void frmConCodProd::cmdExit_Click() {
    dqnCodProd.SetFocus();
    Hide();
}

void AbreConCodProd(forms::Form& owner) {
    frmConCodProd f;
    f.InitForm(&owner);
    f.Unload();
}

}  // namespace items
