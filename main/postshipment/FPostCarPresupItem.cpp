// FPostCar: the item budget ("&Presup.Items"): each item through the engine and the
// tariff control, the third-agency requests check, the manual liquidation and the
// storage of the results.
#include "arancel/arancel.h"
#include "com/com.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "melquin/melquin.h"
#include "murvo/murvo.h"
#include "pendrix/pendrix.h"
#include "postshipment/BPost.h"
#include "postshipment/FPostCar.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/TekalSrv.h"
#include "tables/TiposDestino.h"

namespace {

constexpr long kSinCancelaciones = -9999;

}  // namespace

void FPostCar::BPresItem_Click() {
    // No step and no cancel while the run waits on a server: nothing re-enters it. The
    // buttons this run does not decide on get their state back afterwards.
    const bool gral = BPresGral.Enabled(), ofic = BOfic.Enabled();
    for (forms::CommandButton* b : {&BItem, &BPresItem, &BPacRom, &BPresGral, &BOfic, &BCancel})
        b->SetEnabled(false);
    bool completo = false;
    {
        forms::Hourglass reloj;
        try {
            // The FOB check comes first: with nothing shipped nothing is priced.
            if (Catalogo::ValorDecimal(LaMddtfobDesc.Caption()).IsZero()) {
                reloj.Normal();
                forms::MsgBox("Al menos un item debe tener cantidades embarcadas mayores a cero",
                              forms::mb::Critical, "TEKAL Novra - Errores");
                forms::MsgBox(
                    "Deberá Cancelar y reintentar realizar el Postembarque con, al "
                    "menos, un item con cantidades embarcadas superiores a cero.",
                    forms::mb::Critical, "TEKAL NOVRA - Errores");
                BCancel.SetEnabled(true);
                BPresGral.SetEnabled(gral);
                BOfic.SetEnabled(ofic);
                return;
            }
            completo = PresupuestaItems();
        } catch (const rt::Error& e) {
            reloj.Normal();
            forms::MsgBox(e.Description(), forms::mb::Critical);
        }
    }
    MuestraEstado("");
    BCancel.SetEnabled(true);
    BPresGral.SetEnabled(gral);
    BOfic.SetEnabled(ofic);
    BPacRom.SetEnabled(completo);
    BPresItem.SetEnabled(!completo);
}

bool FPostCar::PresupuestaItems() {
    CDataBase& db = Globales::DataBase();
    VPost->SetConnectionString(db.GetSConnectAdo("", "", "", ""));
    VPost->SetSrvHost(Globales::gNodoActual);
    VPost->SetTekalId(TekalInfo::GetTekalId());
    if (gRsArt && gRsArt->RecordCount() > 0) gRsArt->MoveFirst();
    std::string sinMensaje;
    if (!TekalSrv::ConfigVedidoz(*AraPost, sinMensaje)) return false;
    for (; gRsArt && !gRsArt->Eof(); gRsArt->MoveNext()) {
        const std::string nartext = UtilFnc::NzStr(gRsArt->Value("NARTEXT"));
        MuestraEstado("Validando Item " + nartext);
        VPost->PresupuestarItem(UtilFnc::NzStr(gRsArt->Value("IDDT")),
                                UtilFnc::NzStr(gRsArt->Value("NART")), LaDddtoficiaDesc.Caption(),
                                gBasdiv, gBasimp);
        gCotizDolar = VPost->ContizacionDolar();
        AraPost->ClearAllData();
        if (!TekalSrv::ConfigVedidoz(*AraPost, sinMensaje)) return false;
        MuestraEstado("Presupuestando Item " + nartext);
        VPost->RGen()->AddVar(std::string("CDDTPRD"), std::string("P"), std::string());
        VPost->RArt()->AddVar(std::string("CARTSBITEM"),
                              UtilFnc::NzStr(gRsArt->Value("CARTSBITEM")), std::string());
        PasaVariablesAlControl();
        gCartnorma = UtilFnc::NzStr(gRsArt->Value("CARTNORMA"));
        if (!AraPost->ExecAra(this)) {
            const std::string mensaje = AraPost->MsgError();
            if (!mensaje.empty())
                forms::MsgBox(mensaje, forms::mb::Critical,
                              Recursos::LoadResString(Recursos::kSistema));
            return false;
        }
        CheckPostSito();
        if (!FinalizaPresupItem()) return false;
    }
    MuestraEstado("");
    db.ExecuteSQL("UPDATE DDT SET CDDTSTUSGG = ? WHERE IDDT = ?",
                  {rt::Variant(Globales::gCodValido), rt::Variant(gIddt)});
    return true;
}

void FPostCar::PasaVariablesAlControl() {
    AraPost->PutArt(VPost->RArt());
    AraPost->PutGen(VPost->RGen());
    AraPost->PutSuf(VPost->RSuf());
    AraPost->PutInfCom(VPost->RCom());
    auto regimenes = VPost->RVen();
    for (int32_t i = 0; i < regimenes->Count(); ++i)
        AraPost->AddBenef(regimenes->Item(rt::Variant(i))->Name().value_or(""));
}

bool FPostCar::CheckPostSito() {
    return CheckPostSito(AraPost ? AraPost->RSol().get() : nullptr);
}

bool FPostCar::CheckPostSito(melquin::IVars* solicitudes) {
    return rt::Extending("FPostCar.CheckPostSito", [&] {
        if (!solicitudes) return true;
        const std::string tipo = rt::Mid(AcIddtext.Text(), 6, 4);
        if (!UtilFnc::EsDestSalida(tipo, Globales::DataBase().OperDate()) ||
            solicitudes->Count() == 0)
            return true;
        ado::RecordsetPtr lineas;
        if (!Globales::DataBase().GetRs(
                "SELECT IDCNAPU FROM DCN WHERE NDCNART = ? AND IDCN = ?",
                {rt::Variant(UtilFnc::NzStr(gRsArt->Value("NART"))), rt::Variant(gIddt)}, lineas)) {
            lineas->Close();
            rt::Raise(kSinCancelaciones, "GetRs",
                      "No se encuentra la información de los cancelaciones");
        }
        for (; !lineas->Eof(); lineas->MoveNext()) {
            const int32_t pos =
                solicitudes->Find(rt::Mid(UtilFnc::NzStr(lineas->Value("IDCNAPU")), 9, 4));
            if (pos != -1) solicitudes->Remove(rt::Variant(pos));
        }
        lineas->Close();
        if (solicitudes->Count() == 0) return true;
        std::string faltan;
        for (int32_t i = 0; i < solicitudes->Count(); ++i)
            faltan += (i ? ", " : "") + solicitudes->Item(rt::Variant(i))->Name().value_or("");
        rt::Raise(kSinCancelaciones, "",
                  "Falta informar las siguientes solicitudes :\r\n" + faltan);
    });
}

bool FPostCar::FinalizaPresupItem() {
    std::string tipo;
    const bool manual = BPost::HayLiqManual(*AraPost, tipo);
    if (manual) {
        // The manual liquidation's control gets the engine's item and declaration
        // variables; the form works on it.
        pendrix::RegisterClasses();
        PendrixGral = com::Create<pendrix::IPendrix>(pendrix::kProgId);
        std::string sinMensaje;
        if (!TekalSrv::ConfigPendrix(*PendrixGral, sinMensaje)) return false;
        PendrixGral->SetArt(VPost->RArt());
        PendrixGral->SetGen(VPost->RGen());
        if (!LiquidacionManual(tipo)) {
            Catalogo::MsgError(58);
            return false;
        }
    }
    GrabaPresupItem(manual);
    return true;
}
