// The prior-intervention query: the service "sd_consip" and its window.
//
// Request line 0, field 0: the declaration's identifier. Reply line 0: the status (empty
// or "!OK" refused, "ERR" failed, both with the text in field 1); lines 1..: "SIP" and the
// fields C1-C7 of one intervention, or anything else and the fields C1-C5 of one item
// balance.
#include "items/frmConTerOrg.h"

#include <string>
#include <utility>
#include <vector>

#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/later/SrvBuf.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "rt/error.h"
#include "server/TekalSrv.h"

namespace TercerorsOrg {

namespace {

constexpr const char* kFuente = "TercerosOrg.VaskCallSrv";
constexpr long kFallaServicio = 16;
constexpr long kRechazo = -9999;

void Define(const ado::RecordsetPtr& rs, const std::vector<std::pair<const char*, long>>& campos) {
    auto& f = rs->Fields();
    for (const auto& [nombre, largo] : campos) f.Append(nombre, ado::adVarChar, largo);
    rs->Open();
}

// One row from fields 1..n of a reply line.
void Fila(const ado::RecordsetPtr& rs, later::ISrvBuf& buf, int16_t linea, int16_t n) {
    rs->AddNew();
    for (int16_t f = 1; f <= n; ++f)
        rs->SetValue("C" + std::to_string(f), rt::Variant(buf.GetField(linea, f)));
    rs->Update();
}

void AlPrimero(const ado::RecordsetPtr& rs) {
    if (!rs->Bof() || !rs->Eof()) rs->MoveFirst();
}

}  // namespace

void CreaRsConSip(ado::RecordsetPtr& intervenciones, ado::RecordsetPtr& saldos) {
    intervenciones = ado::Recordset::Create();
    Define(intervenciones,
           {{"C1", 14}, {"C2", 100}, {"C3", 14}, {"C4", 14}, {"C5", 20}, {"C6", 20}, {"C7", 120}});
    saldos = ado::Recordset::Create();
    Define(saldos, {{"C1", 14}, {"C2", 20}, {"C3", 14}, {"C4", 30}, {"C5", 30}, {"C6", 30}});
}

bool CallSrvConSip(const std::string& iddt, const ado::RecordsetPtr& intervenciones,
                   const ado::RecordsetPtr& saldos) {
    return rt::Extending("TercerorsOrg.CallSrvConSip", [&] {
        auto buf = later::NewSrvBuf();
        buf->SetField(0, 0, iddt);
        std::string mensaje = "0";
        if (!TekalSrv::SendSrv("sd_consip", *buf, mensaje))
            rt::Raise(kFallaServicio, kFuente, Catalogo::GetMensaje(kFallaServicio));
        const std::string estado = buf->GetField(0, 0);
        // "ERR" is the server's failure, not an answer.
        if (estado.empty() || estado == "!OK" || estado == "ERR")
            rt::Raise(kRechazo, kFuente, buf->GetField(0, 1));
        for (int16_t l = 1; l < buf->MaxLine(); ++l) {
            if (buf->GetField(l, 0) == "SIP")
                Fila(intervenciones, *buf, l, 7);
            else
                Fila(saldos, *buf, l, 5);
        }
        AlPrimero(intervenciones);
        AlPrimero(saldos);
        return true;
    });
}

}  // namespace TercerorsOrg

namespace items {

namespace {

using dorquin::CK_List;
using dorquin::CK_TypeUse;

constexpr const char* kSalto = "\r\n";

void Lectura(forms::Label& l) {
    l.SetBorderStyle(forms::BorderStyle::FixedSingle);
}

}  // namespace

frmConTerOrg::frmConTerOrg() : forms::Form("frmConTerOrg") {
    SetCaption("Consulta solicitudes de intervención previa");
    SetBorderStyle(forms::FormBorder::FixedDialog);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::StartUpPosition::CenterOwner);
    SetClientSize(9015, 5715);

    LaDelaracion.SetCaption("Declaración:");
    AcIddtext.SetMaxLength(16);
    AcIddtext.SetUpperCase(true);
    AcIddtext.SetTypeOfList(CK_List::TWithoutList);
    AcIddtext.SetButtonVisible(false);
    Campos::Conecta(AcIddtext);
    BOk.SetCaption("&Consultar");
    BOk.SetDefault(true);
    BCancel.SetCaption("&Salir");
    BCancel.SetCancel(true);
    BCancel.SetCausesValidation(false);

    FraDatos.SetCaption("Datos Generales");
    LaOrganismo.SetCaption("Organismo");
    LaEstado.SetCaption("Estado");
    LaNivel.SetCaption("Nivel Inter.");
    LaFecOfic.SetCaption("Fecha Oficializacion");
    for (forms::Label* l : {&lblCodOrg, &lblOrgDesc, &lblEstado, &lblNivel, &lblFecOfic})
        Lectura(*l);

    FraComentarios.SetCaption("Comentarios");
    LVCor.SetView(forms::ListViewMode::Report);
    LVCor.SetFullRowSelect(true);
    LVCor.SetHideSelection(false);
    LVCor.AddColumn("Fecha de Registro", 1800);
    LVCor.AddColumn("Comentario", 6400);

    FraSaldos.SetCaption("Saldos en Item");
    LVItem.SetView(forms::ListViewMode::Report);
    LVItem.SetFullRowSelect(true);
    LVItem.SetHideSelection(false);
    const std::pair<const char*, double> columnas[] = {{"Item", 900},
                                                       {"Pos.Ara.", 2100},
                                                       {"U. medida", 1300},
                                                       {"cant. decl.", 1900},
                                                       {"cant. disp.", 1900}};
    for (const auto& [titulo, ancho] : columnas) LVItem.AddColumn(titulo, ancho);

    BOk.OnClick.Connect([this] { BOk_Click(); });
    BCancel.OnClick.Connect([this] { BCancel_Click(); });
    LVCor.OnDblClick.Connect([this] { LVCor_DblClick(); });
}

void frmConTerOrg::CallTerOrgFrm(const std::string& iddt, forms::Form* owner) {
    AcIddtext.SetValue(rt::Variant(iddt));
    AcIddtext.SetTypeUse(CK_TypeUse::TStriking);
    BOk.SetEnabled(false);
    BOk_Click();
    Show(forms::ShowMode::Modal, owner);
}

void frmConTerOrg::Limpia() {
    for (forms::Label* l : {&lblCodOrg, &lblOrgDesc, &lblEstado, &lblNivel, &lblFecOfic})
        l->SetCaption("");
    LVCor.Clear();
    LVItem.Clear();
}

void frmConTerOrg::BOk_Click() {
    try {
        forms::Hourglass reloj;
        ado::RecordsetPtr intervenciones, saldos;
        TercerorsOrg::CreaRsConSip(intervenciones, saldos);
        Limpia();
        TercerorsOrg::CallSrvConSip(AcIddtext.Value().ToString(), intervenciones, saldos);
        auto texto = [](const ado::RecordsetPtr& rs, const char* campo) {
            const rt::Variant v = rs->Value(campo);
            return v.IsNull() ? std::string() : v.ToString();
        };
        // The general data are those of the first intervention line.
        if (!intervenciones->Eof()) {
            lblCodOrg.SetCaption(texto(intervenciones, "C1"));
            lblOrgDesc.SetCaption(texto(intervenciones, "C2"));
            lblEstado.SetCaption(texto(intervenciones, "C3"));
            lblNivel.SetCaption(texto(intervenciones, "C4"));
            lblFecOfic.SetCaption(texto(intervenciones, "C5"));
        }
        for (; !intervenciones->Eof(); intervenciones->MoveNext())
            LVCor.AddItem(texto(intervenciones, "C6")).SetSubItem(1, texto(intervenciones, "C7"));
        for (; !saldos->Eof(); saldos->MoveNext()) {
            auto& linea = LVItem.AddItem(texto(saldos, "C1"));
            for (int c = 2; c <= 5; ++c)
                linea.SetSubItem(c - 1, texto(saldos, ("C" + std::to_string(c)).c_str()));
        }
        intervenciones->Close();
        saldos->Close();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e, Globales::kTitulo);
    }
}

void frmConTerOrg::LVCor_DblClick() {
    forms::ListItem* l = LVCor.SelectedItem();
    if (!l || !l->Selected()) return;
    forms::MsgBox(
        "Fecha de Registro: " + l->Text() + kSalto + "Comentario :" + kSalto + l->SubItem(1),
        forms::mb::OKOnly, Globales::kTitulo);
}

void frmConTerOrg::BCancel_Click() {
    Hide();
}

void AbreConTerOrg(forms::Form& owner) {
    frmConTerOrg f;
    f.Show(forms::ShowMode::Modal, &owner);
    f.Unload();
}

void AbreConTerOrg(const std::string& iddt, forms::Form& owner) {
    frmConTerOrg f;
    f.CallTerOrgFrm(iddt, &owner);
    f.Unload();
}

}  // namespace items
