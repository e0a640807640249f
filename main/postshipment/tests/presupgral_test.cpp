// The post-shipment general budget over a fresh local database, with a scripted engine
// (it writes the new liquidation and changes the item liquidation lines as the real one
// does) and the tariff group's scripted control: the stored declaration-level rows, the
// accept and cancel roads, the difference of liquidation as golden list rows, and OK's
// storage as one transaction.
#include <gtest/gtest.h>

#include "com/com.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/Farlo.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "melquin/melquin.h"
#include "murvo/murvo.h"
#include "postshipment/FPostCar.h"
#include "postshipment/fPresupPost.h"
#include "postshipment/tests/motor_post.h"
#include "postshipment/tests/presupgral_datos.h"
#include "tariff/CalculaCotiz.h"
#include "tariff/tests/vedidoz_doble.h"
#include "testsupport/scripted_host.h"

namespace {

// Two identifiers for one declaration: this one keys its rows (IDDT, ILIQ, IBNC, ICPL), while
// kIdGral is the text stored in IDDTEXT and set in the form's AcIddtext.
constexpr const char* kIddtGral = "LOC000000000555";
constexpr const char* kIdGral = "26001EC01000555X";

// An engine whose general budget writes one new liquidation line and replaces the item
// liquidation lines; it notes each call and whether a transaction was open then.
class MotorGralPost : public postcartest::MotorQuieto {
  public:
    std::vector<std::string> llamadas;
    // Count of 'A1' item lines in APT at each start. Finaliza deletes those lines, so a second run
    // sees 1 here only if they were put back in between.
    std::vector<long> aptAlIniciar;

    void IniciarPresupuestoGeneral(const std::string& iddt, const std::string& fecha) override {
        Nota("Iniciar " + iddt + " " + fecha);
        ado::RecordsetPtr rs;
        Globales::DataBase().GetRs("SELECT COUNT(*) FROM APT WHERE ILIQ = ? AND CAPTTAX = 'A1'",
                                   {rt::Variant(iddt)}, rs);
        aptAlIniciar.push_back(
            static_cast<long>(UtilFnc::NzDec(rs->Fields().Item(0L).Value()).ToDouble()));
        rs->Close();
    }
    // Acts on the real tables so that a cancel has something to undo: lines A1 and A2 give way to
    // a single 'NUEVO', and the liquidation becomes one line of 50. RecLit and RecDep are read
    // from rows under the keys 'RECLIT' and 'RECDEP', not from this declaration's own.
    void FinalizaPresupuestoGeneral(const std::string& iddt, const std::string&) override {
        Nota("Finaliza " + iddt);
        CDataBase& db = Globales::DataBase();
        db.ExecuteSQL("DELETE FROM APT WHERE ILIQ = ?", {rt::Variant(iddt)});
        db.ExecuteSQL("INSERT INTO APT (ILIQ, CAPTTAX, CAPTTIP) VALUES (?, 'NUEVO', 'P')",
                      {rt::Variant(iddt)});
        db.ExecuteSQL("DELETE FROM LIT WHERE ILIQ = ?", {rt::Variant(iddt)});
        db.ExecuteSQL(
            "INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLITSAL) VALUES (?, '010', 'P', 50)",
            {rt::Variant(iddt)});
        db.GetRs("SELECT CLITTAX, CLITTYP, MLITSAL, CLITMOT FROM LIT WHERE ILIQ = 'RECLIT'", {},
                 lit_);
        db.GetRs("SELECT CDEPTAX, MDEPIMPDEV, IDEPPAG FROM DEP WHERE ILIQ = 'RECDEP'", {}, dep_);
    }
    double ContizacionDolar() const override { return 1; }
    ado::RecordsetPtr RecLit() const override { return lit_; }
    ado::RecordsetPtr RecDep() const override { return dep_; }
    std::shared_ptr<melquin::IVars> RCom() const override { return com_; }
    std::shared_ptr<melquin::IVars> RSuf() const override { return suf_; }
    std::shared_ptr<melquin::IVars> RVen() const override { return ven_; }
    std::shared_ptr<melquin::IVars> RArt() const override { return art_; }
    std::shared_ptr<melquin::IVars> RGen() const override { return gen_; }

  private:
    // The " (tx)" suffix makes an open transaction visible in the call list, so comparing with
    // plain texts also checks that none was open.
    void Nota(const std::string& s) {
        llamadas.push_back(s + (Globales::DataBase().EnTransaccion() ? " (tx)" : ""));
    }
    // Creates the object by program id. The five members below call this while the engine is being
    // constructed, and SetUp registers the melquin classes before it makes the engine.
    static std::shared_ptr<melquin::IVars> Vars() {
        return com::Create<melquin::IVars>(melquin::kProgIdVars);
    }
    ado::RecordsetPtr lit_, dep_;
    std::shared_ptr<melquin::IVars> com_ = Vars(), suf_ = Vars(), ven_ = Vars(), art_ = Vars(),
                                    gen_ = Vars();
};

// Fixture with one declaration that already has stored results, a loaded form, and the scripted
// engine and tariff control plugged into it. The tests queue tariff answers, click the budget
// button and compare table rows and enabled buttons.
class GralPostBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        melquin::RegisterClasses();
        presupposttest::DatosPresupPost(tdb);
        Globales::gNodoActual = "NODO1";
        tdb.Insert("SRV", {{"MAINHOST", "NODO1"},
                           {"SERVICE", "arasrv"},
                           {"SRVHOST", "127.0.0.1"},
                           {"INSTANCE", "1"},
                           {"PORT", "1"}});
        // Registers tax "099" under POSTAX, which is why the "099" line of the scripted answer is
        // expected to be missing from LQA.
        Ptr("POSTAX", 1, "099");
        CalculaCotiz::LimpiaCotizaciones();
        tdb.Insert("DDT", {{"IDDT", kIddtGral}, {"IDDTEXT", kIdGral}, {"CDDTSTUSGG", "V"}});
        // The item liquidation lines that the engine replaces and a cancel must restore.
        for (const char* tax : {"A1", "A2"})
            tdb.Insert("APT",
                       {{"ILIQ", kIddtGral}, {"CAPTTAX", tax}, {"CAPTTIP", "P"}, {"NAPTCOM", 1}});
        // Results of an earlier budget. The 'VIEJO' rows are at declaration level and must
        // disappear when new results are stored; the LQA row of item "0001" must survive.
        tdb.Insert("BNC", {{"IBNC", kIddtGral}, {"CBNCTAX", "VIEJO"}, {"MBNC", rt::Decimal(1)}});
        tdb.Insert("LQA", {{"ILIQ", kIddtGral}, {"NART", "0000"}, {"CLQATAX", "VIEJO"}});
        tdb.Insert("LQA", {{"ILIQ", kIddtGral}, {"NART", "0001"}, {"CLQATAX", "ITEM"}});
        // C1 is also in the scripted answer with the value "nuevo", so this row shows that a
        // stored text wins over an incoming one.
        tdb.Insert("CPL",
                   {{"ICPL", kIddtGral}, {"NART", "0000"}, {"CCPL", "C1"}, {"MCPL", "guardado"}});
        tdb.Insert("LPP", {{"IDDT", kIddtGral}, {"CLPPBOL", "GUARDADA"}});
        f.Load();
        f.gIddt = kIddtGral;
        f.gCddtImpExp = "E";
        f.AcIddtext.SetText(kIdGral);
        // The engine receives this caption as its date, as the expected "Iniciar" entry shows.
        f.LaDddtoficiaDesc.SetCaption("01/12/2026");
        ado::RecordsetPtr rs;
        db->GetRs("SELECT * FROM APT WHERE ILIQ = ?", {rt::Variant(kIddtGral)}, rs,
                  CDataBase::kCmdText, CDataBase::kRsReadWrite);
        // Disconnecting the recordset lets the form keep lines A1 and A2 in memory after the
        // engine has deleted them from APT.
        rs->SetActiveConnection(nullptr);
        f.gRsApt = rs;
        motor = std::make_shared<MotorGralPost>();
        f.VPost = motor;
        tarifa = std::make_shared<tarifftest::VedidozDoble>();
        f.AraPost = tarifa;
        // Known starting state for BotonesGral: of these five buttons only BPresGral is on, so a
        // change in the list comes from the click under test.
        for (forms::CommandButton* b : {&f.BItem, &f.BPresItem, &f.BPacRom, &f.BOfic})
            b->SetEnabled(false);
        f.BPresGral.SetEnabled(true);
        instalados.Instala(later::Farlo::TekalId, [] { return std::string("TK-0001"); });
    }
    void TearDown() override {
        // The form goes first, while the database and the global state it may use still exist; the
        // base fixture's TearDown comes last.
        if (f.IsLoaded()) f.Unload();
        instalados.Quita();
        CalculaCotiz::LimpiaCotizaciones();
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // Queues one successful tariff answer; a test that runs the budget twice calls this before
    // each click. The values exercise rounding (100.555 is stored as 100,56 and 0.125 as 0,13),
    // zero results ("070" and "062" are dropped) and the POSTAX exclusion ("099").
    void Respuesta() {
        tarifftest::Respuesta r;
        r.lqa = {{"010", 100.555, 1000, "P", 10, "", 0.125},
                 {"099", 7, 70, "P", 10, "", 0},
                 {"070", 0, 10, "P", 1, "", 0}};
        r.bnf = {{"061", 3.333333, 100, "", 3.3333, "", 0}, {"062", 0, 1, "", 1, "", 0}};
        r.vars["RItem"] = {{"CANAL", "R", ""}};
        // The two messages end up joined in lddttxt, each followed by "@": "A@B@".
        r.vars["RMsgs"] = {{"A", "", ""}, {"B", "", ""}};
        r.vars["RInfCom"] = {{"C1", "nuevo", ""}, {"C2", "x", ""}};
        r.vars["RSuf"] = {{"S1", "z", ""}};
        tarifa->respuestas.push_back(r);
    }
    std::vector<std::string> FilasGral(const std::string& sql) {
        return presupgraltest::Filas(*tdb.Query(sql));
    }
    // Names of the enabled buttons in this fixed order, separated by one space, so one text
    // comparison covers all six.
    std::string BotonesGral() {
        std::string r;
        for (forms::CommandButton* b :
             {&f.BItem, &f.BPresItem, &f.BPacRom, &f.BPresGral, &f.BOfic, &f.BCancel})
            if (b->Enabled()) r += (r.empty() ? "" : " ") + b->Name();
        return r;
    }

    // Members are destroyed in reverse order, so the host and the installed doubles outlive the
    // form. The engine and tariff pointers are shared with the form, which lets a test inspect
    // them after the click.
    testsupport::ScriptedHost host;
    coretest::Instalaciones instalados;
    FPostCar f;
    std::shared_ptr<MotorGralPost> motor;
    std::shared_ptr<tarifftest::VedidozDoble> tarifa;
};

class GralPost : public testsupport::OnEngine<GralPostBase> {};

TEST_P(GralPost, AnAcceptedBudgetStoresTheDeclarationLevelRowsAndOffersTheOfficialisation) {
    Respuesta();
    // Proves that the dialog opened; otherwise the expectation inside the handler would be skipped
    // without a failure.
    bool visto = false;
    host.OnModal("fPresupPost", [&](forms::Form& p) {
        auto& fp = static_cast<fPresupPost&>(p);
        visto = true;
        // The new liquidation of 50 and no difference to pay: OK at once.
        EXPECT_TRUE(fp.BOk.Enabled());
        fp.BOk.UserClick();
    });
    f.BPresGral_Click();
    EXPECT_TRUE(visto);
    // gtest evaluates the streamed text only when the expectation fails, so Boxes()[0] is read
    // only when there is a box.
    EXPECT_TRUE(host.Boxes().empty()) << host.Boxes()[0].prompt;
    // The engine runs outside every transaction, the tariff call between its two halves.
    EXPECT_EQ(motor->llamadas,
              (std::vector<std::string>{"Iniciar " + std::string(kIddtGral) + " 01/12/2026",
                                        "Finaliza " + std::string(kIddtGral)}));
    ASSERT_EQ(tarifa->envios.size(), 1u);
    EXPECT_EQ(tarifa->envios[0].bloque, (tarifftest::Pares{{"CDDTPRD", "P"}}));
    // POSTAX codes and zero results are left out; the item's own rows stay.
    EXPECT_EQ(FilasGral("SELECT NART, CLQATAX, CLQATYP, MLQA, MLQABOC, MLQABAS, QLQACOEFIC, "
                        "CLQAMOTGAR FROM LQA ORDER BY NART, CLQATAX"),
              (std::vector<std::string>{"0000|010|P|100,56|0,13|1000|10|NULO",
                                        "0001|ITEM|NULL|NULL|NULL|NULL|NULL|NULL"}));
    EXPECT_EQ(FilasGral("SELECT CBNCTAX, MBNC, MBNCBAS, MBNCCOEFIC FROM BNC"),
              (std::vector<std::string>{"061|3,33|100|3,33"}));
    // C1 keeps its stored text and null ICPLDIF, C2 from RInfCom is added with "D", and S1 from
    // RSuf is added with "S".
    EXPECT_EQ(FilasGral("SELECT CCPL, ICPLDIF, MCPL FROM CPL ORDER BY CCPL"),
              (std::vector<std::string>{"C1|NULL|guardado", "C2|D|x", "S1|S|z"}));
    EXPECT_EQ(FilasGral("SELECT cddtcircar, cddtregla, lddttxt, CDDTSTUSGG FROM DDT"),
              (std::vector<std::string>{"R||A@B@|V"}));
    EXPECT_EQ(BotonesGral(), "BOfic BCancel");
    EXPECT_EQ(f.LaMensajeDesc.Caption(), "");
    // The engine's new item lines stay.
    EXPECT_EQ(FilasGral("SELECT CAPTTAX FROM APT"), (std::vector<std::string>{"NUEVO"}));
}

TEST_P(GralPost, ACancelledBudgetPutsTheItemLinesBackAndASecondRunStartsFromThem) {
    // Whole rows are compared, so a restored line that lost a column such as NAPTCOM would also
    // fail.
    const auto antes = FilasGral("SELECT * FROM APT ORDER BY CAPTTAX");
    const auto cancela = [](forms::Form& p) { static_cast<fPresupPost&>(p).BCancel.UserClick(); };
    host.OnModal("fPresupPost", cancela);
    Respuesta();
    f.BPresGral_Click();
    EXPECT_EQ(FilasGral("SELECT * FROM APT ORDER BY CAPTTAX"), antes);
    // The state was "V" before the run; a cancelled budget leaves "I", and the officialisation
    // button stays off.
    EXPECT_EQ(tdb.Scalar("SELECT CDDTSTUSGG FROM DDT").ToString(), "I");
    EXPECT_EQ(BotonesGral(), "BPresGral BCancel");
    // The stored payment lines are kept.
    EXPECT_EQ(FilasGral("SELECT CLPPBOL FROM LPP"), (std::vector<std::string>{"GUARDADA"}));

    host.OnModal("fPresupPost", cancela);
    Respuesta();
    f.BPresGral_Click();
    // One 'A1' line at both starts. Had the first cancel left 'NUEVO' in place, the second count
    // would be 0.
    EXPECT_EQ(motor->aptAlIniciar, (std::vector<long>{1, 1}));
    EXPECT_EQ(FilasGral("SELECT * FROM APT ORDER BY CAPTTAX"), antes);
}

// The call fails after the engine's first half, so "Iniciar" is the only entry noted and the
// engine's replacement of APT and LIT never happens.
TEST_P(GralPost, AFailedTariffCallStoresNothingAndLeavesTheButtonEnabled) {
    tarifftest::Respuesta r;
    r.ok = false;
    r.msgError = "Sin servicio";
    tarifa->respuestas.push_back(r);
    const auto lqa = FilasGral("SELECT * FROM LQA");
    f.BPresGral_Click();
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].prompt, "Sin servicio");
    EXPECT_EQ(FilasGral("SELECT * FROM LQA"), lqa);
    EXPECT_EQ(motor->llamadas.size(), 1u);
    EXPECT_EQ(BotonesGral(), "BPresGral BCancel");
    EXPECT_EQ(f.LaMensajeDesc.Caption(), "");
}

TEST_P(GralPost, AFailingWriterLeavesEveryDeclarationLevelRowAsItWas) {
    Respuesta();
    // The refusal hits BNC alone, so unchanged LQA, CPL and DDT rows show that the writes to the
    // other tables were undone or never made.
    tdb.Refuse("BNC_RECHAZA", "BEFORE INSERT", "BNC");
    const auto lqa = FilasGral("SELECT * FROM LQA"), cpl = FilasGral("SELECT * FROM CPL"),
               ddt = FilasGral("SELECT * FROM DDT");
    f.BPresGral_Click();
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(FilasGral("SELECT * FROM LQA"), lqa);
    EXPECT_EQ(FilasGral("SELECT * FROM CPL"), cpl);
    EXPECT_EQ(FilasGral("SELECT * FROM DDT"), ddt);
    EXPECT_EQ(motor->llamadas.size(), 1u);  // no engine finish over half-stored results
    EXPECT_EQ(BotonesGral(), "BPresGral BCancel");
}

}  // namespace

namespace {

// Same failure as with "Sin servicio" but with an empty message: no box appears, the message
// column stays null and the budget can be tried again.
TEST_P(GralPost, AFailedTariffCallWithoutATextShowsNothing) {
    tarifftest::Respuesta r;
    r.ok = false;
    tarifa->respuestas.push_back(r);
    f.BPresGral_Click();
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(tdb.Scalar("SELECT lddttxt FROM DDT").IsNull(), true);
    EXPECT_EQ(BotonesGral(), "BPresGral BCancel");
}

TEKAL_ON_BOTH_ENGINES(GralPost);

}  // namespace
