// The deposits of a cash guarantee.
#include "revenue/frmDeposito.h"

#include <vector>

#include "core/CDataBase.h"
#include "core/Campos.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "revenue/frmSubCuenta.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

using dorquin::CK_List;
using dorquin::CK_TIPOS;
using dorquin::CK_TypeUse;

namespace {

constexpr int kColImporte = 5;  // sub-item of "Importe a Afectar"
constexpr int kColSaldo = 4;    // sub-item of "Saldo Pendiente"

std::string Miles(const rt::Decimal& d) {
    return rt::Format(d, "#,##0.00");
}

rt::Decimal Leido(const std::string& texto) {
    return Catalogo::ValorDecimal(texto);
}

void DatoDep(forms::Label& l, bool derecha) {
    l.SetBorderStyle(forms::BorderStyle::FixedSingle);
    l.SetForeColor(forms::color::DarkBlue);
    if (derecha) l.SetAlignment(forms::Alignment::Right);
}

bool Marcada(const std::string& marca) {
    return !marca.empty() && marca != "0";
}

}  // namespace

frmDeposito::frmDeposito(IGarantiaDepositos& garantia)
    : forms::Form("frmDeposito"), garantia_(garantia) {
    SetBorderStyle(forms::FormBorder::FixedSingle);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetMoveable(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::StartUpPosition::CenterScreen);
    SetClientSize(8115, 4530);

    DatoDep(lblMoneda, false);
    DatoDep(lblSaldo, true);
    DatoDep(lblImpGtia, true);
    DatoDep(lblNumero, true);
    dqnYear.SetTypeMask(CK_TIPOS::TIntCero);
    dqnYear.SetNIntegers(2);
    dqnYear.SetMaxLength(2);
    dqnYear.SetAlignment(forms::Alignment::Right);
    dqnMedio.SetTypeMask(CK_TIPOS::TText);
    dqnMedio.SetTypeOfList(CK_List::TValuesOfDB);
    dqnMedio.SetButtonVisible(true);
    dqnNro.SetTypeMask(CK_TIPOS::TText);
    dqnNro.SetNFormat(false);
    dqnImporte.SetAlignment(forms::Alignment::Right);
    for (dorquin::Dorquin* c : {&dqnYear, &dqnMedio, &dqnNro, &dqnImporte}) {
        c->SetTypeUse(CK_TypeUse::TOptional);
        c->SetUpperCase(true);
    }
    lstDepos.SetView(forms::ListViewMode::Report);
    lstDepos.SetFullRowSelect(true);
    lstDepos.SetHideSelection(false);
    lstDepos.SetLabelEditAutomatic(false);
    cmdCancel.SetCancel(true);
    cmdCancel.SetCausesValidation(false);
    cmdConsulta.SetCausesValidation(false);

    Campos::Conecta(dqnYear, [this](bool& cancel) { ValidaAnio(cancel); });
    Campos::Conecta(dqnMedio, [this](bool& cancel) { ValidaMedio(cancel); });
    Campos::Conecta(dqnNro, [this](bool& cancel) { ValidaNumero(cancel); });
    Campos::Conecta(dqnImporte, [this](bool& cancel) { ValidaImporte(cancel); });
    dqnMedio.OnBeforeList.Connect([this](std::string&, std::string& sql, int16_t& colSel,
                                         int16_t& colDesc, std::vector<dorquin::HFColList>& cols) {
        BCompartido::ListaPtr(dqnMedio, "MEDDEP", sql, colSel, colDesc, cols, 800, 2000);
    });
    dqnImporte.OnChange.Connect([this] { cmdInsert.SetEnabled(true); });

    OnLoad.Connect([this] {
        ArmaRecordset();
        InitCarteles();
        for (dorquin::Dorquin* c : {&dqnYear, &dqnMedio, &dqnNro, &dqnImporte}) c->SetReValidate(true);
        dqnImporte.SetTypeMask(CK_TIPOS::TDecimal);
        dqnImporte.SetNIntegers(12);
        dqnImporte.SetNDecimals(2);
        lblNumero.SetCaption("0");
        lblImpGtia.SetCaption("0");
    });
    OnUnload.Connect([this](int&) { gRsDep.reset(); });
    cmdInsert.OnClick.Connect([this] { cmdInsert_Click(); });
    cmdBaja.OnClick.Connect([this] { cmdBaja_Click(); });
    cmdConsulta.OnClick.Connect([this] { cmdConsulta_Click(); });
    cmdAcept.OnClick.Connect([this] { cmdAcept_Click(); });
    cmdCancel.OnClick.Connect([this] { cmdCancel_Click(); });
    lstDepos.OnItemClick.Connect([this](forms::ListItem& fila) { lstDepos.SetSelectedItem(&fila); });
    lstDepos.OnDblClick.Connect([this] { lstDepos_DblClick(); });
}

frmDeposito::~frmDeposito() = default;

void frmDeposito::InitCarteles() {
    SetCaption(Recursos::LoadResString(528));
    lblCartYear.SetCaption(Recursos::LoadResString(520));
    lblCartMedio.SetCaption(Recursos::LoadResString(521));
    lblCartNro.SetCaption(Recursos::LoadResString(522));
    lblCartMoneda.SetCaption(Recursos::LoadResString(523));
    lblCartSaldo.SetCaption(Recursos::LoadResString(524));
    lblCartImporte.SetCaption(Recursos::LoadResString(525));
    lblCartImpGtia.SetCaption(Recursos::LoadResString(518));
    lblTotal.SetCaption(Recursos::LoadResString(532));
    cmdConsulta.SetCaption(Recursos::LoadResString(529));
    cmdInsert.SetCaption(Recursos::LoadResString(526));
    cmdBaja.SetCaption(Recursos::LoadResString(527));
    cmdAcept.SetCaption(Recursos::LoadResString(12));
    cmdCancel.SetCaption(Recursos::LoadResString(13));
    lstDepos.ClearColumns();
    const struct {
        long recurso;
        double ancho;
        forms::Alignment alineacion;
    } columnas[] = {{520, 800, forms::Alignment::Left},   {521, 800, forms::Alignment::Left},
                    {522, 1200, forms::Alignment::Left},  {523, 800, forms::Alignment::Left},
                    {524, 2150, forms::Alignment::Right}, {525, 2150, forms::Alignment::Right}};
    for (const auto& c : columnas)
        lstDepos.AddColumn(Recursos::LoadResString(c.recurso), c.ancho, c.alineacion);
    dqnNro.SetMaxLength(9);
    dqnMedio.SetNColumns(2);
    cmdInsert.SetEnabled(false);
}

void frmDeposito::ArmaRecordset() {
    gRsDep = ado::Recordset::Create();
    ado::Fields& f = gRsDep->Fields();
    f.Append("ano", ado::adChar, 2);
    f.Append("medio", ado::adChar, 2);
    f.Append("depo", ado::adChar, 12);
    f.Append("mone", ado::adChar, 6);
    // Exact amounts, as every amount of the program.
    f.Append("saldo", ado::adDecimal);
    f.Append("impo", ado::adDecimal);
    f.Append("marca", ado::adInteger);
}

std::string frmDeposito::AnioOperacion() {
    const std::string fecha = Globales::DataBase().OperDate();
    return fecha.size() >= 2 ? fecha.substr(fecha.size() - 2) : fecha;
}

void frmDeposito::InitForm() {
    Load();
    retomada_ = false;
    const int16_t oper = garantia_.gpOper();
    if (oper == 0) {
        LlenaLista();
        SetIngreso();
    } else {
        if (oper == 2)
            SetBaja();
        else
            SetIngreso();
        if (!gRsDep) {
            ArmaRecordset();
            GrabaRecordset();
        } else if (gRsDep->State() == ado::adStateOpen) {
            LlenaLista();
        } else {
            GrabaRecordset();
        }
    }
    Show(forms::ShowMode::Modal, &garantia_.Formulario());
}

std::string frmDeposito::GetCmaPag(const std::string& pNro) {
    return rt::Trim(dqnYear.Text()) + Globales::DataBase().PtrCNat("ADUCEN", 0) +
           garantia_.Moneda() + dqnMedio.Text() + pNro;
}

void frmDeposito::SetIngreso() {
    Prepara(false);
}

void frmDeposito::SetBaja() {
    Prepara(true);
}

// Entry (fields optional, commands enabled, "Cancelar") or deletion (fields greyed,
// commands disabled, string 539 on the cancel button); both start from empty fields.
void frmDeposito::Prepara(bool baja) {
    const CK_TypeUse uso = baja ? CK_TypeUse::TStriking : CK_TypeUse::TOptional;
    dqnYear.SetTypeUse(uso);
    dqnYear.SetText(AnioOperacion());
    for (dorquin::Dorquin* c : {&dqnMedio, &dqnNro, &dqnImporte}) {
        c->SetTypeUse(uso);
        c->SetText("");
        c->SetIsTextOk(true);
    }
    lblMoneda.SetCaption("");
    lblSaldo.SetCaption("");
    lblImpGtia.SetCaption(Miles(garantia_.Importe()));
    for (forms::CommandButton* b : {&cmdAcept, &cmdBaja, &cmdConsulta, &cmdInsert})
        b->SetEnabled(!baja);
    cmdCancel.SetCaption(Recursos::LoadResString(baja ? 539 : 13));
}

// ---- field rules ----

void frmDeposito::ValidaAnio(bool& cancel) {
    cancel = false;
    dqnMedio.SetText("");
    dqnNro.SetText("");
    lblMoneda.SetCaption("");
    lblSaldo.SetCaption("");
}

void frmDeposito::ValidaMedio(bool& cancel) {
    cancel = true;
    try {
        if (Globales::DataBase().NatPtr("MEDDEP", dqnMedio.Text()) == -1)
            return Catalogo::MsgError(7006);
        cancel = false;
        dqnNro.SetText("");
        lblMoneda.SetCaption("");
        lblSaldo.SetCaption("");
    } catch (const rt::Error& e) {
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

void frmDeposito::ValidaNumero(bool& cancel) {
    cancel = true;
    try {
        const std::string clave = GetCmaPag(dqnNro.Text());
        std::string duenio, despachante, moneda, saldo, dato3;
        if (!TekalSrv::ConsultaDeposito(clave, garantia_.CuitImpExp(), duenio, despachante,
                                        moneda, saldo, dato3)) {
            lblMoneda.SetCaption("");
            lblSaldo.SetCaption("");
            return;
        }
        // Hints only: the server refuses a deposit that is not the broker's on its own.
        if (despachante != Globales::gCuit) return Catalogo::MsgError(7015);
        if (duenio != garantia_.CuitImpExp()) return Catalogo::MsgError(7016);
        if (moneda != garantia_.Moneda()) return Catalogo::MsgError(7017);
        lblMoneda.SetCaption(moneda);
        const rt::Decimal balance = Leido(saldo);
        lblSaldo.SetCaption(Miles(balance));
        const rt::Decimal resta = Leido(lblImpGtia.Caption()) - Leido(lblNumero.Caption());
        dqnImporte.SetText(Miles(resta <= balance ? resta : balance));
        cancel = false;
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

void frmDeposito::ValidaImporte(bool& cancel) {
    cancel = true;
    try {
        const rt::Decimal importe = Leido(dqnImporte.Text());
        const rt::Decimal saldo = Leido(lblSaldo.Caption());
        if (importe <= rt::Decimal()) return Catalogo::MsgError(7008);
        if (saldo == rt::Decimal() || importe > saldo) return Catalogo::MsgError(7002);
        if (Leido(lblNumero.Caption()) + importe > garantia_.Importe())
            return Catalogo::MsgError(7001);
        cancel = false;
    } catch (const rt::Error& e) {
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

// ---- commands ----

bool frmDeposito::ValidaIngreso() {
    struct Parte {
        bool falta;
        dorquin::Dorquin& foco;
    };
    const Parte partes[] = {{dqnYear.Text().empty(), dqnYear},
                            {dqnImporte.Text().empty(), dqnImporte},
                            {dqnMedio.Text().empty(), dqnMedio},
                            {dqnNro.Text().empty(), dqnNro},
                            {lblMoneda.Caption().empty() || lblSaldo.Caption().empty(), dqnNro}};
    for (const Parte& p : partes) {
        if (!p.falta) continue;
        Catalogo::MsgError(7018);
        p.foco.SetFocus();
        return false;
    }
    return true;
}

void frmDeposito::cmdInsert_Click() {
    try {
        if (!ValidaIngreso()) return;
        bool cancel = false;
        dqnImporte.OnValidate(cancel);
        if (cancel) return;
        const rt::Decimal importe = Leido(dqnImporte.Text());
        if (importe == rt::Decimal()) {
            Catalogo::MsgError(7008);
            dqnImporte.SetFocus();
            return;
        }
        const std::string medio = rt::Right("00" + dqnMedio.Text(), 2);
        // The same deposit is its year, medium and number.
        for (int i = 1; i <= lstDepos.ItemCount(); ++i) {
            forms::ListItem& l = lstDepos.Item(i);
            if (rt::Trim(l.Text()) == rt::Trim(dqnYear.Text()) && l.SubItem(1) == medio &&
                l.SubItem(2) == dqnNro.Text()) {
                l.EnsureVisible();
                Catalogo::MsgError(2001);
                return;
            }
        }
        const bool marca = dqnImporte.Tag() == "1";
        forms::ListItem& fila = lstDepos.AddItem(dqnYear.Text());
        fila.SetSubItem(1, medio);
        fila.SetSubItem(2, dqnNro.Text());
        fila.SetSubItem(3, lblMoneda.Caption());
        fila.SetSubItem(kColImporte, Miles(importe));
        fila.SetSubItem(kColSaldo,
                        marca ? Miles(Leido(lblSaldo.Caption()) - importe) : lblSaldo.Caption());
        fila.SetTag(dqnImporte.Tag());
        retomada_ = false;
        lblNumero.SetCaption(Miles(Leido(lblNumero.Caption()) + importe));
        dqnYear.SetText(AnioOperacion());
        for (dorquin::Dorquin* c : {&dqnMedio, &dqnNro, &dqnImporte}) c->SetText("");
        dqnImporte.SetTag("");
        lblMoneda.SetCaption("");
        lblSaldo.SetCaption("");
        if (dqnYear.TypeUse() == CK_TypeUse::TStriking)
            dqnImporte.SetFocus();
        else
            dqnYear.SetFocus();
        cmdBaja.SetEnabled(true);
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
    }
}

void frmDeposito::lstDepos_DblClick() {
    try {
        const int16_t oper = garantia_.gpOper();
        if (retomada_ || (oper != 0 && oper != 1)) return;
        forms::ListItem* fila = lstDepos.SelectedItem();
        if (!fila) return;
        SetIngreso();
        const std::string anio = fila->Text(), medio = fila->SubItem(1), nro = fila->SubItem(2);
        const std::string moneda = fila->SubItem(3);
        const rt::Decimal importe = Leido(fila->SubItem(kColImporte));
        const rt::Decimal saldo = Leido(fila->SubItem(kColSaldo));
        const bool marca = Marcada(fila->Tag());
        dqnYear.SetText(anio);
        dqnMedio.SetText(medio);
        dqnNro.SetText(nro);
        bool cancel = false;
        dqnNro.NewValidate(cancel);
        lblNumero.SetCaption(Miles(Leido(lblNumero.Caption()) - importe));
        dqnImporte.SetTag(marca ? "1" : "");
        lblSaldo.SetCaption(Miles(marca ? saldo + importe : saldo));
        lblMoneda.SetCaption(moneda);
        lstDepos.RemoveItem(fila->Index());
        dqnImporte.SetText(Miles(importe));
        retomada_ = true;
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmDeposito::cmdBaja_Click() {
    try {
        forms::ListItem* fila = lstDepos.SelectedItem();
        if (lstDepos.ItemCount() > 0 && fila) {
            lblNumero.SetCaption(
                Miles(Leido(lblNumero.Caption()) - Leido(fila->SubItem(kColImporte))));
            lstDepos.RemoveItem(fila->Index());
        }
        if (lstDepos.ItemCount() == 0) cmdBaja.SetEnabled(false);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmDeposito::cmdConsulta_Click() {
    try {
        frmSubCuenta consulta;
        consulta.Load();
        consulta.gpCuitImp = garantia_.CuitImpExp();
        consulta.gpDescImp = garantia_.NombreImpExp();
        consulta.InitForm("", garantia_.Moneda(), nullptr, false);
        if (garantia_.gpOper() != 2) {
            bool cancel = false;
            const std::pair<dorquin::Dorquin*, std::string> campos[] = {
                {&dqnYear, consulta.gpYear},
                {&dqnMedio, consulta.gpMedioDep},
                {&dqnNro, consulta.gpNroDep}};
            // Each validated as it is set: the year's and the medium's rules empty what
            // follows them, and the number's lookup runs last.
            for (const auto& [campo, valor] : campos) {
                campo->SetText(valor);
                if (!valor.empty()) campo->NewValidate(cancel);
            }
            lblMoneda.SetCaption(consulta.gpSubCta);
            lblSaldo.SetCaption(consulta.gpNroDep.empty() ? std::string() : Miles(consulta.gpSaldo));
            const bool nada =
                consulta.gpYear.empty() && consulta.gpMedioDep.empty() && consulta.gpNroDep.empty();
            if (nada && consulta.gpSaldo != rt::Decimal())
                dqnImporte.SetFocus();
            else if (dqnYear.TypeUse() != CK_TypeUse::TStriking)
                dqnYear.SetFocus();
        }
        if (consulta.IsLoaded()) consulta.Unload();
    } catch (const rt::Error& e) {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        Frontera::MuestraError(e);
    }
}

void frmDeposito::cmdAcept_Click() {
    try {
        if (Leido(lblImpGtia.Caption()) != Leido(lblNumero.Caption()))
            return Catalogo::MsgError(7019);
        GrabaRecordset();
        Hide();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void frmDeposito::cmdCancel_Click() {
    Hide();
}

// ---- list and record set ----

void frmDeposito::LlenaLista() {
    lstDepos.Clear();
    if (!gRsDep) ArmaRecordset();
    if (gRsDep->State() != ado::adStateOpen) gRsDep->Open();
    rt::Decimal total;
    if (gRsDep->RecordCount() > 0) gRsDep->MoveFirst();
    for (; !gRsDep->Eof(); gRsDep->MoveNext()) {
        forms::ListItem& fila = lstDepos.AddItem(UtilFnc::NzStr(gRsDep->Fields().Item("ano")));
        fila.SetSubItem(1, UtilFnc::NzStr(gRsDep->Fields().Item("medio")));
        fila.SetSubItem(2, UtilFnc::NzStr(gRsDep->Fields().Item("depo")));
        fila.SetSubItem(3, UtilFnc::NzStr(gRsDep->Fields().Item("mone")));
        const rt::Decimal impo = gRsDep->Value("impo").ToDecimal();
        fila.SetSubItem(kColImporte, Miles(impo));
        fila.SetSubItem(kColSaldo, Miles(gRsDep->Value("saldo").ToDecimal()));
        const rt::Variant marca = gRsDep->Value("marca");
        fila.SetTag(marca.IsNull() ? std::string() : std::to_string(marca.ToLong()));
        total = total + impo;
    }
    lblNumero.SetCaption(Miles(total));
}

void frmDeposito::GrabaRecordset() {
    if (gRsDep->State() != ado::adStateOpen) gRsDep->Open();
    if (lstDepos.ItemCount() == 0) return;
    if (gRsDep->RecordCount() > 0) {
        gRsDep->SetFilter(rt::Variant());
        gRsDep->MoveFirst();
        while (!gRsDep->Eof()) {
            gRsDep->Delete();
            gRsDep->MoveNext();
        }
    }
    for (int i = 1; i <= lstDepos.ItemCount(); ++i) {
        forms::ListItem& l = lstDepos.Item(i);
        gRsDep->AddNew();
        gRsDep->SetValue("ano", rt::Variant(rt::Trim(l.Text())));
        gRsDep->SetValue("medio", rt::Variant(rt::Trim(l.SubItem(1))));
        gRsDep->SetValue("depo", rt::Variant(rt::Trim(l.SubItem(2))));
        gRsDep->SetValue("mone", rt::Variant(rt::Trim(l.SubItem(3))));
        gRsDep->SetValue("impo", rt::Variant(Leido(l.SubItem(kColImporte))));
        gRsDep->SetValue("saldo", rt::Variant(Leido(l.SubItem(kColSaldo))));
        gRsDep->SetValue("marca", rt::Variant(int32_t(Marcada(l.Tag()) ? 1 : 0)));
    }
    gRsDep->UpdateBatch();
}
