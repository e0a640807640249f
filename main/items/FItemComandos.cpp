// The item form's commands: OK checks, stores and uploads the item (in delete mode,
// deletes it), Store keeps it unvalidated, Cancel closes the form, "..." shows the
// position's description. The store and OK's budget results are written in one
// transaction, committed before the upload, so no transaction waits on the server.
#include <string>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/MenuFnc.h"
#include "core/Recursos.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "core/later/TekalOfic.h"
#include "declaration/BCompartido.h"
#include "declaration/Deshabilitada.h"
#include "forms/host.h"
#include "items/BatchFnc.h"
#include "items/CamposItem.h"
#include "items/FItem.h"
#include "items/ItemDb.h"
#include "items/frmDescrip.h"
#include "rt/error.h"

namespace items {
namespace {

constexpr int32_t kModoModif = 1;
constexpr int32_t kModoBaja = 2;
// Segment kinds of the upload: one item, the deletion of one item.
constexpr int16_t kSegmentoItem = 1;
constexpr int16_t kSegmentoBaja = 6;

constexpr const char* kConfirmaBaja = "Se eliminará el item seleccionado. ¿Confirma la operación?";
constexpr const char* kAdvertencia = "Advertencia";
constexpr const char* kItemValido = "El Item es válido ¿Desea salir?";
constexpr const char* kSinPresupuesto =
    "El ítem no tiene un presupuesto vigente: presupuéstelo antes de aceptarlo.";

using campos::Numero;
using campos::Texto;
using campos::Uso;

bool EnviaSegmento(const std::string& nart, int16_t tipo) {
    std::string err;
    const std::string idRed = FMain::Principal().TekalSp().IdRed();
    return later::TekalOfic::EnviarSegmento(Globales::gIddt, nart, tipo, idRed, err, false, true);
}

}  // namespace

bool FItem::SinPresupuesto() const {
    return gModo != kModoBaja && gAraCall.CArtStuDev == Globales::gCodInvalido;
}

void FItem::AvisaSinPresupuesto() {
    const unsigned long gesto = forms::Gestures();
    if (gesto != 0 && gesto == gestoSinPresupuesto_) return;
    gestoSinPresupuesto_ = gesto;
    forms::MsgBox(kSinPresupuesto, forms::mb::Exclamation, Globales::kTitulo);
}

void FItem::BOk_GotFocus() {
    if (!BOk.Enabled() && SinPresupuesto()) AvisaSinPresupuesto();
}

void FItem::BOk_Click() {
    forms::Hourglass reloj;
    Deshabilitada deshabilitada(*this);
    try {
        const bool baja = gModo == kModoBaja;
        // An item not budgeted since its last change is not stored: the box says so (once,
        // when the check of a field on the way to the button voided the budget).
        const auto sinPresupuesto = [&] {
            if (!SinPresupuesto()) return false;
            reloj.Normal();
            AvisaSinPresupuesto();
            return true;
        };
        if (sinPresupuesto()) return;
        if (gNoUpdate && !baja) {
            later::FItem::LimpiaVedidoz(*this);
            return;
        }
        if (!baja) {
            SetEnabled(true);
            if (!UtilFnc::ValidaObligatorios(*this, {&AcMartfob}) || !UtilFnc::ValidaForm(*this)) {
                SetItemModif(true);
                return;
            }
            SetEnabled(false);
        }
        if (sinPresupuesto()) return;
        const FinOk fin = baja ? OkBorra() : OkGuarda();
        if (fin == FinOk::Abierto) return;
        reloj.Normal();
        later::FItem::LimpiaVedidoz(*this);
        if (fin == FinOk::Hecho) {
            BCompartido::ActualizaStuBul(Globales::gIddt, false);
            Globales::gPacOri = "N";
        }
    } catch (const rt::Error& e) {
        // The form stays as it was: a database error is shown as the store shows it.
        reloj.Normal();
        if (IsLoaded()) SetEnabled(true);
        if (BatchFnc::EsErrorDeBase(e))
            Frontera::MuestraErrorNumero(e);
        else
            Frontera::MuestraError(e);
    }
}

FItem::FinOk FItem::OkGuarda() {
    CDataBase& db = Globales::DataBase();
    ItemEnMemoria& m = gAraCall;
    const auto rechazo = [this] {
        SetEnabled(true);
        SetItemModif(true);
        return FinOk::Abierto;
    };
    int32_t regla = 0;
    if (!later::BatchFnc::ValidaMontosItem(
            Numero(AcMartfob), Numero(AcMartjuded), Numero(AcMartajuinc), Numero(AcQartkgrnet),
            Texto(AcCartuntdcl), Numero(AcQartuntdcl), LaCartuntestDesc.Caption(),
            Numero(AcQartuntest), LaCartundeDesc.Caption(), Numero(AcQartunde), regla)) {
        // A FOB the item type does not let the broker enter may be 0.
        const bool fobNoIngresable = regla == 2134 && Uso(AcMartfob) <= -10;
        if (!fobNoIngresable) {
            forms::MsgBox("[" + std::to_string(regla) + "] - " + Catalogo::GetMensaje(regla),
                          forms::mb::Critical, Globales::kTitulo);
            return rechazo();
        }
    }
    later::CCtc::CalculoMinIns(m.CTC, Numero(AcQartuntdcl));
    const std::string fecha = db.OperDate();
    if (!later::BatchFnc::ValidaInsumosPlaza(*this, fecha, Globales::gTipoDest, m.CTC)) {
        TInfo_.SetTab(7);
        SetEnabled(true);
        Enfoca(lVInsPlz);
        return rechazo();
    }
    const std::string sufijos =
        !m.SufijosIng.empty() && m.CArtSBItem != Globales::gCodSi ? m.SufijosIng : "";
    if (!later::BatchFnc::ValidaCancelaciones(
            *this, fecha, Texto(AcIespnce), Texto(AcCartuntdcl), Numero(AcQartuntdcl), 0, m.CStaDbk,
            m.CTC, Texto(AcCarttyp), Texto(AcCartpayori), Texto(AcCartpayprc), Numero(AcMartunitar),
            LaCartuntestDesc.Caption(), Numero(AcQartuntest), Texto(AcCartuso), sufijos)) {
        TInfo_.SetTab(3);
        return rechazo();
    }
    if (!later::FItem::ValidaSubItems(*this)) return rechazo();
    // The budget results of the last tariff call go with the store, all or nothing.
    const auto resultados = [&m] {
        return later::CAraCall::ActualizaBNF(m) && later::CAraCall::ActualizaDVD(m) &&
               later::CAraCall::ActualizaLQA(m);
    };
    // A store that met a database error refused nothing: the form stays as it was, so
    // the next OK stores once the database is back.
    bool errorDeBase = false;
    if (!GuardaItem(resultados, &errorDeBase)) return errorDeBase ? FinOk::Abierto : rechazo();
    gActivo = false;

    if (!EnviaSegmento(m.Nart, kSegmentoItem)) {
        if (gModo == kModoModif) {
            LaCartetaDesc.SetCaption(db.NatLNat("STADDT", Globales::gCodValido));
            m.CArtEta = Globales::gCodValido;
            m.CArtStuDev = Globales::gCodValido;
            BCompartido::ActualizaEstadoItem(Globales::gIddt, m.Nart, false);
        } else {
            BorraItem();
        }
        BOk.SetEnabled(true);
        return FinOk::Abierto;
    }
    BCompartido::ActualizaEstadoItem(Globales::gIddt, m.Nart, true);
    SetItemModif(false);
    ItemDb::BorraDatosLiq(Globales::gIddt);
    db.ExecuteSQL("DELETE FROM SUFVAL WHERE TEKALID = ?", {rt::Variant(TekalInfo::GetTekalId())});
    return FinOk::Hecho;
}

FItem::FinOk FItem::OkBorra() {
    // No item loaded: nothing to delete.
    if (gAraCall.Nart.empty()) {
        SetEnabled(true);
        Enfoca(AcNartext);
        return FinOk::Abierto;
    }
    if (forms::MsgBox(kConfirmaBaja, forms::mb::YesNo | forms::mb::Question, kAdvertencia) !=
        forms::Answer::Yes)
        return FinOk::SinCambios;
    // Refused before the deletion is sent, so the server keeps what this database keeps.
    if (ItemGrupoReferenciado()) {
        Catalogo::MsgError(6003);
        return FinOk::Abierto;
    }
    if (!EnviaSegmento(gAraCall.Nart, kSegmentoBaja)) {
        Catalogo::MsgError(2210);
        return FinOk::Abierto;
    }
    if (!GuardaItem()) return FinOk::Abierto;
    gActivo = false;
    return FinOk::Hecho;
}

void FItem::BAlmacenar_Click() {
    forms::Hourglass reloj;
    try {
        if (!UtilFnc::ValidaMascaras(*this)) return;
        Deshabilitada deshabilitada(*this);
        for (dorquin::Dorquin* c : {&AcIespnce, &AcCarttyp}) {
            bool cancel = false;
            c->NewValidate(cancel);
            if (cancel) {
                SetEnabled(true);
                Enfoca(*c);
                return;
            }
        }
        std::string idal;
        if (ItemDb::GetIdalCanbi(idal) && !idal.empty() &&
            !later::FItem::ExisteRegEnCanc(*this, idal)) {
            SetEnabled(true);
            TInfo_.SetTab(3);
            reloj.Normal();
            std::string sufijo;
            forms::MsgBox(Catalogo::GetErrMsg(6005, sufijo));
            return;
        }
        SetItemModif(true);
        if (!GuardaItem()) return;
        gActivo = false;
        MenuFnc::MenuDeclaracion();
        Globales::gPacOri = "N";
        SetEnabled(true);
        reloj.Normal();
        Unload();
    } catch (const rt::Error& e) {
        reloj.Normal();
        if (IsLoaded()) SetEnabled(true);
        Frontera::MuestraError(e);
    }
}

void FItem::BCancel_Click() {
    if (gAraCall.CArtStuDev == Globales::gCodValido && gModo != kModoBaja &&
        forms::MsgBox(kItemValido, forms::mb::YesNo | forms::mb::Question,
                      Recursos::LoadResString(Recursos::kSistema)) == forms::Answer::No)
        return;
    Unload();
}

void FItem::cmdDesc_Click() {
    try {
        std::string texto;
        for (size_t i = 0; i < gDescPosicion.size(); ++i) {
            if (i > 0) texto += "\r\n";
            texto += gDescPosicion[i];
        }
        frmDescrip descripcion;
        descripcion.Load();
        descripcion.InitDescGral(texto, this);
        descripcion.Unload();
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

void FItem::TInfo_GotFocus() {
    try {
        if (AcCzcp.Text().empty()) return;
        bool cancel = false;
        later::FItem::AcCzcp_Validate(*this, cancel);
    } catch (const rt::Error& e) {
        Frontera::MuestraError(e);
    }
}

}  // namespace items
