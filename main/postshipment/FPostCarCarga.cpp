// FPostCar: the load of a post-shipment declaration from the identifier field.
#include "core/BMain.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/Plazos.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "core/later/Reimpresion.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "postshipment/BPost.h"
#include "postshipment/FPostCar.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace {

// Declarations officialised before this date cannot be post-shipped.
const rt::Date kPrimeraOficializacion(1995, 3, 28);
constexpr int16_t kDiasCumplimiento = 5;

std::string Fecha(const rt::Variant& v) {
    return v.IsNull() || v.IsEmpty() ? std::string() : rt::Format(v.ToDate(), "dd/mm/yyyy");
}

std::string Importe(const rt::Decimal& d, const char* patron = "#,##0.00") {
    return rt::Format(d, patron);
}

// The record set of the query, updatable and disconnected from the database.
ado::RecordsetPtr Desconectado(const std::string& sql, const std::string& clave) {
    ado::RecordsetPtr rs;
    Globales::DataBase().GetRs(sql, {rt::Variant(clave)}, rs, CDataBase::kCmdText,
                               CDataBase::kRsReadWrite);
    rs->SetActiveConnection(nullptr);
    return rs;
}

}  // namespace

void FPostCar::AcIddtext_ValidateText(bool& cancel) {
    forms::Hourglass reloj;
    cancel = true;
    try {
        Carga(AcIddtext.Text(), cancel);
    } catch (const rt::Error& e) {
        cancel = true;
        reloj.Normal();
        MuestraEstado("");
        if (CDataBase::SinServidor(e)) throw;  // no refusal: the form's own way
        Frontera::MuestraError(e);
    }
}

void FPostCar::Carga(const std::string& id, bool& cancel) {
    CDataBase& db = Globales::DataBase();
    // 1-2: the identifier itself, before anything is touched.
    if (rt::Mid(id, 16, 1) != Catalogo::LetraControl(rt::Left(id, 15))) {
        Catalogo::MsgError(402);
        return;
    }
    if (rt::Mid(id, 3, 3) != Globales::gAduanaActual) {
        Catalogo::MsgError(9106);
        return;
    }
    // From the retrieval's commit, which stores the copy under this installation's mark,
    // its writes are fenced; once loaded it stays fenced as the declaration open, and a load
    // that ends before takes the fence off.
    MarcaPropia::Apertura apertura(id);
    // 3: the local copy is replaced, unless another installation that is there holds it.
    // It is kept, held by this installation, until the retrieved one replaces it in the
    // retrieval's own write, so the declaration never is without its row meanwhile; none at
    // all (or one gone meanwhile) leaves nothing to keep.
    std::string titular;
    const bool conservada = BCompartido::LockDDT(id, TekalInfo::GetTekalId(), titular);
    if (!conservada && !titular.empty()) {
        BCompartido::MuestraBloqueo(id, titular);
        return;
    }
    MuestraEstado("Preparando Archivos");
    reemplazada_ = true;
    idReemplazado_ = id;
    // 4: the officialised declaration from the reprint service.
    MuestraEstado("Recibiendo Perm-Embarque");
    std::string canal, ramo, fecha, otro;
    if (!later::Reimpresion::TraeDeclaracion(id, "0", canal, ramo, fecha, otro)) {
        // Not retrieved: the kept copy goes, as the load deleted it before.
        if (conservada) BCompartido::BorraPropia(id);
        MuestraEstado("");
        return;
    }
    // 5
    MuestraEstado("Leyendo Archivos");
    ado::RecordsetPtr ddt;
    if (!db.GetRs("SELECT * FROM DDT WHERE IDDTEXT = ?", {rt::Variant(id)}, ddt)) {
        ddt->Close();
        MuestraEstado("");
        Catalogo::MsgError(9079);
        return;
    }
    // 6: the post-shipment's term after fulfilment (none without a fulfilment date).
    const std::string cumplido = Fecha(ddt->Value("DDDTCUMPLI"));
    if (!cumplido.empty()) {
        std::string desde = cumplido;
        const std::string vence =
            Plazos::CalculaPlazo(Globales::gAduanaActual, desde, kDiasCumplimiento);
        if (BCompartido::TextoAFecha(vence) < BCompartido::TextoAFecha(db.OperDate())) {
            MuestraEstado("");
            Catalogo::MsgAdvertencia(9035);
        }
    }
    // 7
    const rt::Variant oficia = ddt->Value("DDDTOFICIA");
    if (!oficia.IsNull() && oficia.ToDate() < kPrimeraOficializacion) {
        MuestraEstado("");
        Catalogo::MsgError(9002);
    } else {
        // 8
        Globales::gIddt = id;
        Globales::gTipoDest = rt::Mid(id, 6, 4);
        gIddt = UtilFnc::NzStr(ddt->Value("IDDT"));
        // 9: every part invalid until the post-shipment validates it again.
        {
            CDataBase::Transaccion tx(db);
            BCompartido::InvalidaItems(gIddt);
            BCompartido::InvalidaIngBrutos(gIddt);
            db.ExecuteSQL("UPDATE DDT SET CDDTSTUSGG = ?, CDDTSTUDEV = ? WHERE IDDT = ?",
                          {rt::Variant(Globales::gCodInvalido), rt::Variant(Globales::gCodInvalido),
                           rt::Variant(gIddt)});
            tx.Confirma();
        }
        Globales::gPacOri = "N";
        // 10
        LaCddtagrDesc.SetCaption(UtilFnc::NzStr(ddt->Value("CDDTAGR")));
        LaLddtagrDesc.SetCaption(Globales::gApellNom);
        LaNddtimmioeDesc.SetCaption(UtilFnc::NzStr(ddt->Value("NDDTIMMIOE")));
        LaExpDesc.SetCaption(UtilFnc::NzStr(ddt->Value("LDDTNOMIOE")));
        LaDddtoficiaDesc.SetCaption(Fecha(oficia));
        LaDddtvenembDesc.SetCaption(Fecha(ddt->Value("DDDTVENEMB")));
        LaDddtembarqDesc.SetCaption(Fecha(ddt->Value("DDDTEMBARQ")));
        LaMddtfobDesc.SetCaption(Importe(UtilFnc::NzDec(ddt->Value("MDDTFOB"))));
        for (auto [campo, columna] :
             {std::pair{&dqnMddtFle, "MDDTFLE"}, {&dqnMddtAss, "MDDTASS"}}) {
            const rt::Decimal monto = UtilFnc::NzDec(ddt->Value(columna));
            campo->SetText(Importe(monto));
            BMain::AplicaIndicador(*campo, monto.IsZero() ? "P" : "O");
        }
        // 11
        const std::string cddteco = UtilFnc::NzStr(ddt->Value("CDDTECO"));
        LaPagDesc.SetCaption(Importe(BPost::SumaCampo("LIQ", "MLIQ", "ILIQ", gIddt, "")));
        LaGarDesc.SetCaption(Importe(BPost::SumaCampo("LIQ", "MLIQGAR", "ILIQ", gIddt, "")));
        LaReintDesc.SetCaption(Importe(BPost::SumaCampo("BNF", "MBNF", "IBNF", gIddt, "0000") +
                                       BPost::SumaCampo("BNC", "MBNC", "IBNC", gIddt, "")));
        LaBulDecDesc.SetCaption(
            Importe(BPost::SumaCampo("BUL", "QBULDECLAR", "IDDT", gIddt, ""), "#,##0"));
        LaBulCumpDesc.SetCaption(
            Importe(BPost::SumaCampo("BUL", "QBULCANCUM", "IDDT", gIddt, ""), "#,##0"));
        LaCtrlUnidDesc.SetCaption(cddteco);
        gCddtcirvis = UtilFnc::NzStr(ddt->Value("CDDTCIRVIS"));
        gCddtImpExp = UtilFnc::NzStr(ddt->Value("CDDTIMPEXP"));
        gNddtimmioe = UtilFnc::NzStr(ddt->Value("NDDTIMMIOE"));
        gLddtimmioe = UtilFnc::NzStr(ddt->Value("LDDTNOMIOE"));
        // 12: the form's record sets.
        cancel = false;
        gRsArt = Desconectado("SELECT * FROM ART WHERE IDDT = ? ORDER BY NARTEXT", gIddt);
        if (gRsArt->RecordCount() == 0) {
            gRsArt.reset();
            ddt->Close();
            Catalogo::MsgError(1068);
            return;
        }
        gRsSbt = Desconectado("SELECT * FROM SBT WHERE IDDT = ? ORDER BY NART, ISBT", gIddt);
        gRsApt = Desconectado("SELECT * FROM APT WHERE ILIQ = ? ORDER BY rowid", gIddt);
        grsDCN = Desconectado(
            "SELECT * FROM DCN WHERE IDCN = ? ORDER BY NDCNART,IDCNAPU,NDCNARTAPU,NDCNSBTAPU",
            gIddt);
        grsAFI = Desconectado(
            "SELECT * FROM AFI WHERE IDDT = ? ORDER BY NART,CAFIPARA,IAFIDOC,CAFICVEN", gIddt);
        grsDCNORI = grsDCN;
    }
    // 13-14
    ddt->Close();
    BItem.SetEnabled(true);
    MuestraEstado("");
    if (!cancel) {
        AcIddtext.SetTypeUse(dorquin::CK_TypeUse::TStriking);
        HabilitaBotones();
    }
}
