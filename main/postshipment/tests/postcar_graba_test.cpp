// The storage of one budgeted item over a fresh local database, with the tariff
// control's result collections filled as an answer fills them: the stored rows as golden
// tables, the main duty's bases, and a failing last writer that leaves every table as it
// was.
#include <gtest/gtest.h>

#include "arancel/arancel.h"
#include "com/com.h"
#include "core/Globales.h"
#include "core/later/Farlo.h"
#include "core/later/FrmLMan.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "items/CAraCall.h"
#include "melquin/melquin.h"
#include "murvo/murvo.h"
#include "postshipment/FPostCar.h"
#include "postshipment/tests/motor_post.h"
#include "postshipment/tests/postcar_puesto.h"
#include "tariff/tests/vedidoz_doble.h"
#include "testsupport/scripted_host.h"

namespace {

constexpr const char* kIddtGraba = "LOC000000000888";

// Puts one item, 0001, both in the tables and in the form's own fields, so that a test can call
// the storage directly instead of running a whole budget first. The host is declared before the
// form and so is destroyed after it.
class GrabaPostBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        Globales::gCodSi = "S";
        Globales::gCodValido = "V";
        Globales::gCodInvalido = "I";
        // IMPEXP holds the two directions, and CODTAX 1 and 15 name the main duty of each: 010 for
        // import, 020 for export. The answer below carries a 020 line, so the default export cover
        // finds its base there.
        Ptr("IMPEXP", 0, "I");
        Ptr("IMPEXP", 1, "E");
        Ptr("CODTAX", 1, "010");
        Ptr("CODTAX", 15, "020");
        tdb.Insert("DDT", {{"IDDT", kIddtGraba}, {"IDDTEXT", "26001EC01000888X"}});
        // FOB 100 over a quantity of 3 gives the unit value 33,33333 of the golden row. The 9 in
        // MARTVALDE is there to be overwritten by the answer's 1.5.
        tdb.Insert("ART", {{"IDDT", kIddtGraba},
                           {"NART", "0001"},
                           {"NARTEXT", "0001"},
                           {"MARTFOB", rt::Decimal(100)},
                           {"QARTUNTDCL", rt::Decimal(3)},
                           {"MARTVALDE", rt::Decimal(9)}});
        // The answer brings CPL0 and CPL2 again with other texts. CPL0 is stored under item 0000
        // and CPL2 under 0001, and both stored texts are expected to win.
        tdb.Insert("CPL",
                   {{"ICPL", kIddtGraba}, {"NART", "0000"}, {"CCPL", "CPL0"}, {"MCPL", "cab"}});
        tdb.Insert("CPL",
                   {{"ICPL", kIddtGraba}, {"NART", "0001"}, {"CCPL", "CPL2"}, {"MCPL", "viejo"}});
        // Tax 999 is not in the answer, so its absence afterwards shows that the item's old duties
        // are deleted and not merely updated.
        tdb.Insert("LQA", {{"ILIQ", kIddtGraba}, {"NART", "0001"}, {"CLQATAX", "999"}});
        f.Load();
        f.gIddt = kIddtGraba;
        f.gCddtImpExp = "E";
        f.gCartnorma = "N1";
        f.gCotizDolar = 2;
        // Values that no calculation here yields, so the failure test can tell whether the form's
        // bases were touched.
        f.gBasdiv = 7;
        f.gBasimp = 8;
        ado::RecordsetPtr rs;
        db->GetRs("SELECT * FROM ART WHERE IDDT = ?", {rt::Variant(kIddtGraba)}, rs,
                  CDataBase::kCmdText, CDataBase::kRsReadWrite);
        // Detached from its connection, the recordset keeps its rows and its current row in
        // memory, where the form reads the item from.
        rs->SetActiveConnection(nullptr);
        f.gRsArt = rs;
        // The answer.
        auto& a = *f.AraPost;
        // Amounts chosen to show the rounding to two decimals, halves going up: 100.555 is stored
        // as 100,56, 10.005 as 10,01 and 0.125 as 0,13, while the base 1000.004 becomes 1000. The
        // empty motive is stored as the text "NULO".
        a.RLqa()->AddCon(std::string("020"), 100.555, 1000.004, std::string("1"), 10.005,
                         std::string(""), 0.125);
        // An amount of 0 leaves no row, even with a base of 50; benefit 062 below is dropped in
        // the same way.
        a.RLqa()->AddCon(std::string("030"), 0, 50, std::string("1"), 1, std::string(""), 0);
        a.RLqa()->AddCon(std::string("040"), 5, 50, std::string("2"), 10, std::string("M5"), 0);
        // Benefits keep more decimals than duties: 3.333333 comes back whole.
        a.RBnf()->AddCon(std::string("061"), 3.333333, 100, std::string(""), 3.3333,
                         std::string(""), 0);
        a.RBnf()->AddCon(std::string("062"), 0, 100, std::string(""), 1, std::string(""), 0);
        // These end up in the item's ART row, for example CANAL in CARTCIRVIS and DERECHOESPECIFI
        // in MARTVALDE. CARTPRO is the exception, as its golden value is Null.
        for (auto [n, v] : {std::pair{"CANAL", "V"},
                            {"RGLID", "R1"},
                            {"VERIF", "S"},
                            {"DERECHOESPECIFI", "1.5"},
                            {"CARTPRO", "P1"}})
            a.RItem()->AddVar(std::string(n), std::string(v));
        a.RInfCom()->AddVar(std::string("CPL1"), std::string("x"));
        a.RInfCom()->AddVar(std::string("CPL0"), std::string("y"));
        a.RInfCom()->AddVar(std::string("CPL2"), std::string("nuevo"));
        a.RSuf()->AddVar(std::string("SUF1"), std::string("z"));
        // This message makes the storage insert into LMSG, the table whose refusal drives the
        // failure test.
        a.RMsgs()->AddVar(std::string("MSG1"), std::string(""), std::string("ID1"));
    }
    // The form goes first, while the database is still up; the globals are reset so that no code
    // set here reaches another test.
    void TearDown() override {
        if (f.IsLoaded()) f.Unload();
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    std::vector<std::string> Filas(const std::string& sql) { return postcartest::Filas(tdb, sql); }

    testsupport::ScriptedHost host;
    FPostCar f;
};

class GrabaPost : public testsupport::OnEngine<GrabaPostBase> {};

TEST_P(GrabaPost, TheItemsRowsAreReplacedByTheAnswer) {
    // With false the rows come from the tariff control's answer; with true, as the manual
    // liquidation tests do it, from the form's own lists.
    f.GrabaPresupItem(false);
    EXPECT_EQ(
        Filas("SELECT CLQATAX, CLQATYP, MLQA, MLQABOC, MLQABAS, QLQACOEFIC, CLQAMOTGAR "
              "FROM LQA ORDER BY CLQATAX"),
        (std::vector<std::string>{"020|1|100,56|0,13|1000|10,01|NULO", "040|2|5|0|50|10|M5"}));
    EXPECT_EQ(Filas("SELECT CBNFTAX, MBNF, MBNFBAS, MBNFCOEFIC FROM BNF"),
              (std::vector<std::string>{"061|3,333333|100|3,3333"}));
    // CPL1 is new and gets ICPLDIF "D", the supplementary SUF1 gets "S", and the two rows stored
    // beforehand keep their text and their Null mark.
    EXPECT_EQ(Filas("SELECT NART, CCPL, ICPLDIF, MCPL FROM CPL ORDER BY NART, CCPL"),
              (std::vector<std::string>{"0000|CPL0|NULL|cab", "0001|CPL1|D|x",
                                        "0001|CPL2|NULL|viejo", "0001|SUF1|S|z"}));
    // Export (not IMPEXP option 0): the main duty is CODTAX 15, its base over the dollar
    // rate 2; the specific duty from the answer; CARTPRO empty at load stays empty.
    EXPECT_EQ(Filas("SELECT CARTNORMA, CARTCIRVIS, CARTREGLA, CARTVERIF, MARTBASDIV, "
                    "MARTBASIMP, MARTVALDE, CARTPRO, MARTUNITAR FROM ART"),
              (std::vector<std::string>{"N1|V|R1|S|500|1000|1,5|NULL|33,33333"}));
    EXPECT_EQ(Filas("SELECT NART, CLMSGTPL, CLMSGRID FROM LMSG"),
              (std::vector<std::string>{"0001|MSG1|ID1"}));
    // The row check values cover what was written.
    EXPECT_EQ(tdb.Count("LQA", "Clqa_ IS NULL"), 0);
    EXPECT_EQ(tdb.Count("BNF", "CBNF_ IS NULL"), 0);
    // A second storage of the same answer gives the same rows.
    const auto lqa = Filas("SELECT * FROM LQA ORDER BY CLQATAX");
    // The deletion has to cover the rows of the first storage as well, or duties and supplementary
    // codes would double; CPL stays at 4 rows.
    f.GrabaPresupItem(false);
    EXPECT_EQ(Filas("SELECT * FROM LQA ORDER BY CLQATAX"), lqa);
    EXPECT_EQ(tdb.Count("CPL"), 4);
}

TEST_P(GrabaPost, ImportMainDutyAndAZeroDollarRate) {
    f.gCddtImpExp = "I";
    f.gCotizDolar = 0;
    // For import the main duty is CODTAX 1, so the answer needs a 010 line; its base is 400.
    f.AraPost->RLqa()->AddCon(std::string("010"), 1, 400, std::string("1"), 1, std::string(""), 0);
    f.GrabaPresupItem(false);
    // With a dollar rate of 0 there is nothing to divide by: the three columns are stored as 0, in
    // spite of the base of 400 and the specific duty of 1.5 in the answer.
    EXPECT_EQ(Filas("SELECT MARTBASDIV, MARTBASIMP, MARTVALDE FROM ART"),
              (std::vector<std::string>{"0|0|0"}));
}

TEST_P(GrabaPost, AFailureInTheLastWriterLeavesEveryTableAsItWas) {
    // A trigger refuses the insert into LMSG, so the error comes when duties, benefits, codes and
    // the ART row have already been written and must be rolled back.
    tdb.Refuse("LMSG_RECHAZA", "BEFORE INSERT", "LMSG", "", "disco lleno");
    const auto antes = Filas("SELECT * FROM LQA");
    const auto art = Filas("SELECT * FROM ART");
    EXPECT_THROW(f.GrabaPresupItem(false), rt::Error);
    EXPECT_EQ(Filas("SELECT * FROM LQA"), antes);
    EXPECT_EQ(Filas("SELECT * FROM ART"), art);
    EXPECT_EQ(tdb.Count("BNF"), 0);
    EXPECT_EQ(tdb.Count("CPL"), 2);
    // The form's fields are outside the transaction, so they are checked apart: they still hold
    // the values given in SetUp.
    EXPECT_EQ(f.gBasdiv, 7);
    EXPECT_EQ(f.gBasimp, 8);
}

}  // namespace

namespace {

// Adds what a manual liquidation starts from: a stored duty, a benefit and a document. The
// liquidation form itself is replaced by functions installed in its place.
class LManPostBase : public GrabaPostBase {
  protected:
    using GrabaPostBase::GrabaPostBase;
    void SetUp() override {
        GrabaPostBase::SetUp();
        // The 999 row of the parent has no amounts; a complete duty takes its place, 12 being 10
        // per cent of 120.
        tdb.Exec("DELETE FROM LQA");
        tdb.Insert("LQA", {{"ILIQ", kIddtGraba},
                           {"NART", "0001"},
                           {"CLQATAX", "020"},
                           {"CLQATYP", "1"},
                           {"MLQA", rt::Decimal(12)},
                           {"MLQABAS", rt::Decimal(120)},
                           {"QLQACOEFIC", rt::Decimal(10)},
                           {"CLQAMOTGAR", "NULO"}});
        tdb.Insert(
            "BNF",
            {{"IBNF", kIddtGraba}, {"NART", "0001"}, {"CBNFTAX", "061"}, {"MBNF", rt::Decimal(3)}});
        tdb.Insert(
            "DVD",
            {{"IDVD", kIddtGraba}, {"NART", "0001"}, {"CDVDDOC", "FAC"}, {"LDVDREFDOC", "A-1"}});
        instalados.Instala(later::FrmLMan::Unload, [this] { ++descargas; });
        instalados.Instala(later::Farlo::TekalId, [] { return std::string("TK-0001"); });
    }
    void TearDown() override {
        // The installed functions capture this fixture, so they are removed before anything else
        // is torn down.
        instalados.Quita();
        GrabaPostBase::TearDown();
    }
    // The form as the broker leaves it: what it was handed, its answer and its norm.
    void Formulario(bool acepta) {
        // The function notes what it receives in visto, then changes the norm and the duties
        // through its references whatever acepta says. A refusal therefore also has changes to
        // discard.
        instalados.Instala(
            later::FrmLMan::InitForm,
            [this, acepta](items::CAraCall& src, const std::string& quien, std::string& norma,
                           const std::string& tipo, bool& aceptado, int32_t&) {
                visto = quien + "|" + tipo + "|" + src.Iddt + "|" + src.Nart + "|" + src.nartext +
                        "|" + norma + "|";
                if (src.Conceptos()->Count() > 0) {
                    auto c = src.Conceptos()->Item(rt::Variant(0));
                    // The amount prints with six decimals, as std::to_string writes a double, and
                    // "?" would show a motive that is missing rather than empty.
                    visto += c->Name().value_or("") + "=" + std::to_string(c->Result()) + "/" +
                             c->Motivo().value_or("?");
                }
                visto += "|" + std::to_string(src.Beneficios()->Count()) + "|";
                if (src.Documentos()->Count() > 0)
                    visto += src.Documentos()->Item(rt::Variant(0))->Value().value_or("");
                norma = "N-FORM";
                src.Conceptos()->AddCon(std::string("040"), 1, 10, std::string("1"), 10,
                                        std::string(""), 0);
                aceptado = acepta;
            });
    }
    coretest::Instalaciones instalados;
    std::string visto;
    int descargas = 0;
};

class LManPost : public testsupport::OnEngine<LManPostBase> {};

TEST_P(LManPost, TheStoredLiquidationGoesToTheFormAndTheAcceptedListsComeBack) {
    Formulario(true);
    EXPECT_TRUE(f.LiquidacionManual("LIQM"));
    // The stored "NULO" reaches the form as an empty motive, hence nothing after the slash; the 1
    // counts the benefits and A-1 is the document's reference.
    EXPECT_EQ(visto, "POST|LIQM|" + std::string(kIddtGraba) + "|0001|0001|N1|020=12.000000/|1|A-1");
    EXPECT_EQ(f.gCartnorma, "N-FORM");
    EXPECT_EQ(f.gConceptos->Count(), 2);
    EXPECT_EQ(descargas, 1);
    // Stored as the broker left them, "NULO" again for the empty motive.
    f.GrabaPresupItem(true);
    EXPECT_EQ(Filas("SELECT CLQATAX, MLQA, CLQAMOTGAR FROM LQA ORDER BY CLQATAX"),
              (std::vector<std::string>{"020|12|NULO", "040|1|NULO"}));
    EXPECT_EQ(Filas("SELECT CARTNORMA FROM ART"), (std::vector<std::string>{"N-FORM"}));
}

TEST_P(LManPost, ARefusalKeepsTheStoredRowsAndTheLoadedLists) {
    Formulario(false);
    const auto lqa = Filas("SELECT * FROM LQA");
    EXPECT_FALSE(f.LiquidacionManual("LMAN"));
    // The form added duty 040 before refusing, yet the list still has just the stored 020.
    EXPECT_EQ(f.gConceptos->Count(), 1);
    EXPECT_EQ(Filas("SELECT * FROM LQA"), lqa);
    EXPECT_EQ(descargas, 1);
}

TEST_P(LManPost, WithoutTheFormTheLiquidationFailsPlainly) {
    try {
        // InitForm is not installed here, so the call has to raise error 429; returning normally
        // is reported as a failure.
        f.LiquidacionManual("LMAN");
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 429);
    }
}

}  // namespace

namespace {

// An engine that has budgeted the item: its variable collections, nothing else.
class MotorPresupuestado : public postcartest::MotorQuieto {
  public:
    double ContizacionDolar() const override { return 1; }
    std::shared_ptr<melquin::IVars> RCom() const override { return vars_; }
    std::shared_ptr<melquin::IVars> RSuf() const override { return vars_; }
    std::shared_ptr<melquin::IVars> RVen() const override { return vars_; }
    std::shared_ptr<melquin::IVars> RArt() const override { return vars_; }
    std::shared_ptr<melquin::IVars> RGen() const override { return vars_; }

  private:
    // One collection serves the five accessors, so a variable added through one of them shows in
    // the others.
    std::shared_ptr<melquin::IVars> vars_ = com::Create<melquin::IVars>(melquin::kProgIdVars);
};

TEST_P(LManPost, ARefusedManualLiquidationStoresNothingAndShows58) {
    f.VPost = std::make_shared<MotorPresupuestado>();
    Globales::gNodoActual = "NODO1";
    // The route is looked up for the current node, so MAINHOST has to equal gNodoActual.
    tdb.Insert("SRV", {{"MAINHOST", "NODO1"},
                       {"SERVICE", "pendrix"},
                       {"SRVHOST", "127.0.0.1"},
                       {"INSTANCE", "1"},
                       {"PORT", "1"}});
    tdb.Insert("ERR", {{"NUMERO", 58}, {"MENSAJE", "Liquidacion manual no aceptada"}});
    // LMAN set to "S" in the item's answer is what sends the end of the budget to the manual
    // liquidation, with "LMAN" as its type.
    f.AraPost->RItem()->AddVar(std::string("LMAN"), std::string("S"));
    Formulario(false);
    const auto lqa = Filas("SELECT * FROM LQA");
    EXPECT_FALSE(f.FinalizaPresupItem());
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].prompt, "58 - Liquidacion manual no aceptada");
    EXPECT_EQ(Filas("SELECT * FROM LQA"), lqa);
    EXPECT_EQ(tdb.Count("CPL"), 2);
    // Shows that the form was really reached, and that error 58 comes from its refusal and not
    // from an earlier stop.
    EXPECT_NE(visto.find("POST|LMAN|"), std::string::npos);
}

}  // namespace

namespace {

// Three items budgeted by a scripted engine and tariff control, as a run over them goes.
class CorridaPostBase : public LManPostBase {
  protected:
    using LManPostBase::LManPostBase;
    void SetUp() override {
        LManPostBase::SetUp();
        Globales::gNodoActual = "NODO1";
        // A full run uses both services, the tariff control and the engine, so each needs its row
        // for this node.
        for (const char* s : {"arasrv", "pendrix"})
            tdb.Insert("SRV", {{"MAINHOST", "NODO1"},
                               {"SERVICE", s},
                               {"SRVHOST", "127.0.0.1"},
                               {"INSTANCE", "1"},
                               {"PORT", "1"}});
        tdb.Insert("ERR", {{"NUMERO", 58}, {"MENSAJE", "Liquidacion manual no aceptada"}});
        tdb.Exec("DELETE FROM LQA");
        // The cover starts invalid, which makes the change to "V" at the end of a complete run
        // visible.
        tdb.Exec("UPDATE DDT SET CDDTSTUSGG = 'I'");
        for (const char* nart : {"0002", "0003"})
            tdb.Insert("ART", {{"IDDT", kIddtGraba},
                               {"NART", nart},
                               {"NARTEXT", nart},
                               {"MARTFOB", rt::Decimal(100)}});
        // The parent's recordset was read with one item; it is read again so that the run walks
        // over the three in order.
        ado::RecordsetPtr rs;
        db->GetRs("SELECT * FROM ART WHERE IDDT = ? ORDER BY NARTEXT", {rt::Variant(kIddtGraba)},
                  rs, CDataBase::kCmdText, CDataBase::kRsReadWrite);
        rs->SetActiveConnection(nullptr);
        f.gRsArt = rs;
        // Three items of FOB 100 in the regional format. A total of 0 would stop the run before
        // the first item.
        f.LaMddtfobDesc.SetCaption("300,00");
        for (forms::CommandButton* b : {&f.BPacRom, &f.BPresGral, &f.BOfic}) b->SetEnabled(false);
        f.VPost = std::make_shared<MotorPresupuestado>();
        // The same double is held twice: the form uses it as its tariff control, the tests script
        // its answers and read what was sent.
        tarifa = std::make_shared<tarifftest::VedidozDoble>();
        f.AraPost = tarifa;
    }
    // One answer per item: a duty of 10 times the item's position; the third asks for a
    // manual liquidation.
    void Respuestas() {
        // Items 0001, 0002 and 0003 get duties of 10, 20 and 30. An interrupted run has used up
        // its answers, so a second run needs this call again.
        for (int i = 1; i <= 3; ++i) {
            tarifftest::Respuesta r;
            r.lqa = {{"020", 10.0 * i, 100, "1", 10, "", 0}};
            if (i == 3) r.vars["RItem"] = {{"LMAN", "S", ""}};
            tarifa->respuestas.push_back(r);
        }
    }
    std::shared_ptr<tarifftest::VedidozDoble> tarifa;
};

class CorridaPost : public testsupport::OnEngine<CorridaPostBase> {};

TEST_P(CorridaPost, ARefusedManualLiquidationAtTheThirdItemKeepsTheFirstTwoAndARunAgainFinishes) {
    Respuestas();
    Formulario(false);
    f.BPresItem_Click();
    // Items are stored one by one: the refusal undoes nothing of 0001 and 0002, and 0003 has no
    // row although its answer had arrived.
    EXPECT_EQ(Filas("SELECT NART, MLQA FROM LQA ORDER BY NART"),
              (std::vector<std::string>{"0001|10", "0002|20"}));
    EXPECT_EQ(host.Boxes().back().prompt, "58 - Liquidacion manual no aceptada");
    EXPECT_EQ(tdb.Scalar("SELECT CDDTSTUSGG FROM DDT").ToString(), "I");
    EXPECT_EQ(postcartest::Botones(f), "BPresItem BCancel");
    EXPECT_EQ(tarifa->envios.size(), 3u);
    EXPECT_EQ(tarifa->envios[0].bloque.back(),
              (std::pair<std::string, std::string>{"CARTSBITEM", ""}));

    // Started again and accepted: the same rows for the first two, the third as the
    // broker left it, the cover valid and the PAC/ROM step offered.
    Respuestas();
    Formulario(true);
    f.BPresItem_Click();
    // Item 0003 had no stored duties to hand to the form, so its one row is the 040 of amount 1
    // that the form adds, not the 30 of the answer.
    EXPECT_EQ(Filas("SELECT NART, MLQA FROM LQA ORDER BY NART, CLQATAX"),
              (std::vector<std::string>{"0001|10", "0002|20", "0003|1"}));
    EXPECT_EQ(tdb.Scalar("SELECT CDDTSTUSGG FROM DDT").ToString(), "V");
    EXPECT_EQ(postcartest::Botones(f), "BPacRom BCancel");
    EXPECT_EQ(f.LaMensajeDesc.Caption(), "");
}

TEST_P(CorridaPost, UncoveredRequestsOfAnExitDestinationStopTheRunBeforeTheItemIsStored) {
    Ptr("TABON", 1, "S");
    tdb.Insert("STA", {{"ISTA", "EC01"},
                       {"DSTAEFF", rt::Date(2000, 1, 1)},
                       {"DSTAFIN", rt::Date(3001, 1, 1)},
                       {"CSTASAL", "S"}});
    f.AcIddtext.SetText("26001EC01000888X");
    // The request code stands at positions 9 to 12 of the identifier: 26001IT0SOLB0001 covers
    // SOLB, which leaves SOLA and SOLC out of the three requested below.
    tdb.Insert("DCN", {{"IDCN", kIddtGraba},
                       {"NDCNART", "0001"},
                       {"IDCNAPU", "26001IT0SOLB0001"},
                       {"NDCNARTAPU", "0001"}});
    tarifftest::Respuesta r;
    r.lqa = {{"020", 10, 100, "1", 10, "", 0}};
    r.vars["RSol"] = {{"SOLA", "1", ""}, {"SOLB", "1", ""}, {"SOLC", "1", ""}};
    tarifa->respuestas.push_back(r);
    f.BPresItem_Click();
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].prompt, "Falta informar las siguientes solicitudes :\r\nSOLA, SOLC");
    // The answer did carry duty 020, so an empty table shows that the requests are checked before
    // the storage.
    EXPECT_EQ(tdb.Count("LQA"), 0);
}

TEKAL_ON_BOTH_ENGINES(GrabaPost);
TEKAL_ON_BOTH_ENGINES(LManPost);
TEKAL_ON_BOTH_ENGINES(CorridaPost);

}  // namespace
