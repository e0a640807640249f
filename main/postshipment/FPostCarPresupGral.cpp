// FPostCar: the general budget ("Presup.&General"): the declaration through the engine
// and the tariff control, the storage of the declaration-level results, the difference
// of liquidation in fPresupPost and, when the broker refuses it, the item liquidation
// lines back as loaded.
#include "arancel/arancel.h"
#include "com/com.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "melquin/melquin.h"
#include "murvo/murvo.h"
#include "postshipment/FPostCar.h"
#include "postshipment/fPresupPost.h"
#include "rt/error.h"
#include "server/CMsgDesp.h"
#include "server/TekalSrv.h"
#include "tariff/CMarcarDesp.h"

namespace {

constexpr const char* kNartGral = "0000";
constexpr int16_t kControlFilaGral = 1;

// Same 2-place rounding as the item storage, so the declaration-level LQA rows are on the scale
// ControlTolerancia reads.
rt::Variant RedondeadoGral(double d) {
    return rt::Variant(UtilFnc::Redondea(rt::Variant(rt::Decimal::FromDouble(d)), 2));
}

}  // namespace

// Locks the buttons, runs the general budget and puts the buttons back. The previous states are
// saved because the steps open before the run must be the ones open after it; only the
// officialisation and the general budget itself can come out different. Cancel is enabled at the
// end in each case.
void FPostCar::BPresGral_Click() {
    // No step and no cancel while the run waits on a server.
    const bool item = BItem.Enabled(), presItem = BPresItem.Enabled(), pac = BPacRom.Enabled();
    bool ofic = BOfic.Enabled();
    for (forms::CommandButton* b : {&BItem, &BPresItem, &BPacRom, &BPresGral, &BOfic, &BCancel})
        b->SetEnabled(false);
    bool gral = true;
    {
        forms::Hourglass reloj;
        try {
            gral = PresupuestoGeneral(ofic);
        } catch (const rt::Error& e) {
            reloj.Normal();
            forms::MsgBox(e.Description(), forms::mb::Critical);
            // When the run raises, its return value is lost, so the flag decides. An error before
            // the budget was closed on the server lets the broker try again; one after it keeps
            // the button off.
            gral = !gralCerrado_;
        }
    }
    MuestraEstado("");
    BItem.SetEnabled(item);
    BPresItem.SetEnabled(presItem);
    BPacRom.SetEnabled(pac);
    BOfic.SetEnabled(ofic);
    BPresGral.SetEnabled(gral);
    BCancel.SetEnabled(true);
}

// Runs the whole general budget and returns whether its button should be enabled afterwards. True
// means the run stopped early or the broker refused the result, so it can be repeated; false means
// it was accepted. ofic keeps the caller's value unless the broker accepts, when it becomes true.
bool FPostCar::PresupuestoGeneral(bool& ofic) {
    CDataBase& db = Globales::DataBase();
    // Cleared before anything can raise, or an error in this run would be judged by the flag of an
    // earlier one.
    gralCerrado_ = false;
    if (!VPost || !AraPost || !gMarcarDesp)
        rt::Raise(91, "FPostCar.BPresGral_Click", "Object variable not set");
    VPost->SetConnectionString(db.GetSConnectAdo("", "", "", ""));
    std::string sinMensaje;
    // The engine is configured here so that a failure ends the run before the server has started
    // the budget, and once more after ClearAllData has emptied it.
    if (!TekalSrv::ConfigVedidoz(*AraPost, sinMensaje)) return true;
    VPost->SetSrvHost(Globales::gNodoActual);
    VPost->SetTekalId(TekalInfo::GetTekalId());
    MuestraEstado("Validacion General");
    VPost->IniciarPresupuestoGeneral(gIddt, LaDddtoficiaDesc.Caption());
    AraPost->ClearAllData();
    if (!TekalSrv::ConfigVedidoz(*AraPost, sinMensaje)) return true;
    VPost->RGen()->AddVar(std::string("CDDTPRD"), std::string("P"), std::string());
    PasaVariablesAlControl();
    MuestraEstado("Presupuesto General");
    // The marks go through three hands in this order: TransfMarcas builds them, PutMDes gives them
    // to the engine, and ExecAra uses them. GrabaPresupGral later stores the same ones.
    if (!gMarcarDesp->TransfMarcas(gIddt, db.OperDate())) return true;
    AraPost->PutMDes(gMarcarDesp->Marcas());
    if (!AraPost->ExecAra(this)) {
        const std::string mensaje = AraPost->MsgError();
        if (!mensaje.empty())
            forms::MsgBox(mensaje, forms::mb::Critical,
                          Recursos::LoadResString(Recursos::kSistema));
        return true;
    }
    MuestraEstado("Generando Liquidacion");
    GrabaPresupGral();
    // The engine runs outside any transaction: the results above are already stored.
    VPost->FinalizaPresupuestoGeneral(gIddt, db.OperDate());
    // From here the budget is closed on the server. BPresGral_Click reads this flag if something
    // below raises, for instance while the difference form is open.
    gralCerrado_ = true;
    BPresGral.SetEnabled(false);
    bool ok = false;
    {
        fPresupPost p;
        p.InitPostPrgn(*this, AcIddtext.Text(), gIddt, gCddtImpExp, VPost->RecLit(),
                       VPost->RecDep());
        // The answer is read before the unload and only while the form is still loaded; a form
        // that is already gone counts as a refusal.
        ok = p.IsLoaded() && p.gOkLPost;
        if (p.IsLoaded()) p.Unload();
    }
    if (ok) {
        // HabilitaBotones reads this status back from DDT, so the officialisation stays open when
        // the declaration is evaluated again, not just for the current screen.
        db.ExecuteSQL("UPDATE DDT SET CDDTSTUSGG = ? WHERE IDDT = ?",
                      {rt::Variant(Globales::gCodValido), rt::Variant(gIddt)});
        ofic = true;
        return false;
    }
    // Refused: the lines go back first and the status is set to invalid afterwards, which closes
    // the officialisation the next time HabilitaBotones runs. Returning true leaves the general
    // budget ready to be repeated.
    RestauraApt();
    db.ExecuteSQL("UPDATE DDT SET CDDTSTUSGG = ? WHERE IDDT = ?",
                  {rt::Variant(Globales::gCodInvalido), rt::Variant(gIddt)});
    return true;
}

// Replaces the declaration's APT rows with the copy held in gRsApt. Delete and inserts share one
// transaction, so an error in between leaves the table as it was. gRsApt must hold its rows
// independently of the table, since they are read after the delete.
void FPostCar::RestauraApt() {
    CDataBase& db = Globales::DataBase();
    CDataBase::Transaccion tx(db);
    db.ExecuteSQL("DELETE FROM APT WHERE ILIQ = ?", {rt::Variant(gIddt)});
    // Eof and Bof are both true only for an empty recordset. In that case nothing was loaded, and
    // the delete alone restores that state.
    if (gRsApt && !(gRsApt->Eof() && gRsApt->Bof())) {
        ado::RecordsetPtr apt;
        // The condition matches no row on purpose: the query gives an empty, writable recordset
        // with the table's columns, to which the saved rows are added.
        db.GetRs("SELECT * FROM APT WHERE 1 = 0", {}, apt, CDataBase::kCmdText,
                 CDataBase::kRsReadWrite);
        for (gRsApt->MoveFirst(); !gRsApt->Eof(); gRsApt->MoveNext()) {
            apt->AddNew();
            for (long i = 0; i < gRsApt->Fields().Count(); ++i) {
                // Copied by name and not by position, so the order of the columns in the two
                // recordsets does not matter.
                const auto& campo = gRsApt->Fields().Item(i);
                apt->SetValue(campo.Name(), campo.Value());
            }
            apt->Update();
        }
        apt->UpdateBatch();
        apt->Close();
        // Back to the first row, because the copy loop left the cursor past the end.
        gRsApt->MoveFirst();
    }
    tx.Confirma();
}

// Declaration-level counterpart of GrabaPresupItem: the same tables under item "0000", with BNC in
// place of BNF and DDT in place of ART. Everything from the CPL rows to the messages is in one
// transaction, which is confirmed before FinalizaPresupuestoGeneral is called.
void FPostCar::GrabaPresupGral() {
    CDataBase& db = Globales::DataBase();
    // The rules of run "1" and the messages of this answer, as the item call keeps them;
    // the marks are those TransfMarcas built.
    auto reglas = com::Create<melquin::IVars>(melquin::kProgIdVars);
    auto respuesta = AraPost->RRegla();
    for (int32_t i = 0; respuesta && i < respuesta->Count(); ++i) {
        auto r = respuesta->Item(rt::Variant(i));
        reglas->AddVar(r->Name(), r->Value(), std::string("1"));
    }
    gMarcarDesp->SetReglas(reglas);
    gMsgDesp->SetMsgGrl(AraPost->RMsgs()->Clone());

    CDataBase::Transaccion tx(db);
    ActualizaCPLGral();
    std::string codigos;
    // Joins the message codes, each followed by "@": codes A1 and B2 give "A1@B2@". Without
    // messages the text is empty, and it still overwrites the one in lddttxt.
    auto msgs = AraPost->RMsgs();
    for (int32_t i = 0; msgs && i < msgs->Count(); ++i)
        codigos += msgs->Item(rt::Variant(i))->Name().value_or("") + "@";
    DescGralLqaPost();
    ActualizaBNCGral();
    ado::RecordsetPtr ddt;
    if (db.GetRs("SELECT * FROM DDT WHERE IDDT = ?", {rt::Variant(gIddt)}, ddt, CDataBase::kCmdText,
                 CDataBase::kRsReadWrite)) {
        ddt->SetValue("cddtcircar", rt::Variant(ValorRItem("CANAL")));
        ddt->SetValue("cddtregla", rt::Variant(ValorRItem("RGLID")));
        ddt->SetValue("lddttxt", rt::Variant(codigos));
        ddt->Update();
        ddt->UpdateBatch();
    }
    ddt->Close();
    db.ExecuteSQL("DELETE FROM MRK WHERE IDDT = ? AND NART = ?",
                  {rt::Variant(gIddt), rt::Variant(kNartGral)});
    // Same chain as for an item: a false answer leaves the remaining tables with their earlier
    // "0000" rows, and the transaction is confirmed all the same.
    if (gMarcarDesp->ActualizaMarcas(gIddt, kNartGral)) {
        db.ExecuteSQL("DELETE FROM RGD WHERE IDDT = ? AND NART = ?",
                      {rt::Variant(gIddt), rt::Variant(kNartGral)});
        if (gMarcarDesp->ActualizaReglas(gIddt, kNartGral)) {
            db.ExecuteSQL("DELETE FROM LMSG WHERE IDDT = ? AND NART = ?",
                          {rt::Variant(gIddt), rt::Variant(kNartGral)});
            std::string iddt = gIddt, nart = kNartGral;
            gMsgDesp->ActualizaMsgs(iddt, nart);
        }
    }
    tx.Confirma();
}

// Adds the missing CPL rows at declaration level. Unlike ActualizaCPLItem it looks for "0000" rows
// alone, so a row stored for a single item does not stand in for the declaration's own.
void FPostCar::ActualizaCPLGral() {
    CDataBase& db = Globales::DataBase();
    for (auto [lista, dif] : {std::pair{AraPost->RInfCom(), "D"}, {AraPost->RSuf(), "S"}}) {
        for (int32_t i = 0; lista && i < lista->Count(); ++i) {
            auto v = lista->Item(rt::Variant(i));
            const std::string nombre = v->Name().value_or("");
            ado::RecordsetPtr rs;
            const bool hay =
                db.GetRs("SELECT ICPL FROM CPL WHERE ICPL = ? AND NART = ? AND CCPL = ?",
                         {rt::Variant(gIddt), rt::Variant(kNartGral), rt::Variant(nombre)}, rs);
            rs->Close();
            if (hay) continue;
            db.ExecuteSQL(
                "INSERT INTO CPL (ICPL, NART, CCPL, ICPLDIF, MCPL) VALUES (?, ?, ?, ?, ?)",
                {rt::Variant(gIddt), rt::Variant(kNartGral), rt::Variant(nombre), rt::Variant(dif),
                 rt::Variant(v->Value().value_or(""))});
        }
    }
}

// Replaces the "0000" rows of LQA. It differs from GrabaLqa in choosing concepts by table POSTAX
// and in leaving gBasdiv and gBasimp untouched, as those belong to an item.
void FPostCar::DescGralLqaPost() {
    rt::WithSource("DescGralLqaPost", [&] {
        CDataBase& db = Globales::DataBase();
        db.ExecuteSQL("DELETE FROM LQA WHERE ILIQ = ? AND NART = ?",
                      {rt::Variant(gIddt), rt::Variant(kNartGral)});
        auto conceptos = AraPost->RLqa();
        for (int32_t i = 0; conceptos && i < conceptos->Count(); ++i) {
            auto c = conceptos->Item(rt::Variant(i));
            const std::string nombre = c->Name().value_or("");
            // A concept is kept when its result is not 0 and POSTAX gives -1 for its name. The
            // lookup comes second, so it is skipped for zero results.
            if (c->Result() == 0 || db.NatPtr("POSTAX", nombre) != -1) continue;
            const std::string tipo = c->State().value_or(""), motivo = c->Motivo().value_or("");
            const int16_t control = BCompartido::CalculaControlFila(
                {rt::Variant(kControlFilaGral), rt::Variant(gIddt), rt::Variant(kNartGral),
                 rt::Variant(nombre), rt::Variant(tipo), rt::Variant(motivo),
                 rt::Variant(rt::Decimal::FromDouble(c->Result())),
                 rt::Variant(rt::Decimal::FromDouble(c->Base())),
                 rt::Variant(rt::Decimal::FromDouble(c->Percent()))});
            db.ExecuteSQL(
                "INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA, MLQABOC, MLQABAS, "
                "QLQACOEFIC, CLQAMOTGAR, Clqa_) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {rt::Variant(gIddt), rt::Variant(kNartGral), rt::Variant(nombre), rt::Variant(tipo),
                 RedondeadoGral(c->Result()), RedondeadoGral(c->Bocrex()),
                 RedondeadoGral(c->Base()), RedondeadoGral(c->Percent()),
                 rt::Variant(motivo.empty() ? "NULO" : motivo), rt::Variant(control)});
        }
    });
}

// Replaces the declaration's benefits. BNC has no item column in these statements, so the delete
// goes by declaration alone, and an answer without benefits leaves no rows. The decimals are
// stored unrounded, as in GrabaBnf.
void FPostCar::ActualizaBNCGral() {
    CDataBase& db = Globales::DataBase();
    db.ExecuteSQL("DELETE FROM BNC WHERE IBNC = ?", {rt::Variant(gIddt)});
    auto conceptos = AraPost->RBnf();
    for (int32_t i = 0; conceptos && i < conceptos->Count(); ++i) {
        auto c = conceptos->Item(rt::Variant(i));
        if (c->Result() == 0) continue;
        db.ExecuteSQL(
            "INSERT INTO BNC (IBNC, CBNCTAX, MBNC, MBNCBAS, MBNCCOEFIC) VALUES (?, ?, ?, ?, ?)",
            {rt::Variant(gIddt), rt::Variant(c->Name().value_or("")),
             rt::Variant(rt::Decimal::FromDouble(c->Result())),
             rt::Variant(rt::Decimal::FromDouble(c->Base())),
             rt::Variant(rt::Decimal::FromDouble(c->Percent()))});
    }
}
