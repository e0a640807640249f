// The tariff request loaders: the item block, the cover block, complementary information,
// suffixes and advantages, as the real tariff control receives them, and the check of
// third-agency requests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "arancel/control.h"
#include "com/com.h"
#include "core/Globales.h"
#include "core/later/LeeArchivo.h"
#include "core/testing/core_db.h"
#include "forms/listview.h"
#include "rt/error.h"
#include "rt/folders.h"
#include "tariff/AraCallFnc.h"
#include "tariff/tests/bloques.h"
#include "testsupport/scripted_host.h"

namespace {

using tarifftest::Golden;
using tarifftest::Lineas;
using tarifftest::Valor;

// A list view with that many columns (the line's text and n - 1 sub-items).
std::unique_ptr<forms::ListView> Lista(int columnas) {
    auto l = std::make_unique<forms::ListView>("lista", 0);
    for (int i = 0; i < columnas; ++i) l->AddColumn("C" + std::to_string(i));
    return l;
}

// Gives the loader tests a database with a valid STA row for IC04, an empty tariff control and one
// complete item. A test changes single fields or adds rows, runs a loader and reads the control's
// blocks back by name.
class CargasTestBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // The base set-up comes first because the later steps need its database, and the classes must
    // be registered before com::Create asks for the control.
    void SetUp() override {
        coretest::CoreDb::SetUp();
        melquin::RegisterClasses();
        arancel::RegisterClasses();
        // This operation date lies inside the validity of the STA row below. Tests that insert
        // dated rows choose their limits around it.
        db->SetOperDate("15/06/2025");
        Globales::gPathBatchLog = (rt::folders::Install() / "BATCHLOG.LOG").string();
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gIddt = iddt;
        Globales::gTipoDest = "IC04";
        Globales::gCstaImpExp = "I";
        Ptr("IMPEXP", 0, "I");
        Ptr("IMPEXP", 1, "E");
        Ptr("CONTRI", 1, "I", "RESPONSABLE INSCRIPTO");
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"DSTAEFF", "2020-01-01"},
                           {"DSTAFIN", "3000-01-01"},
                           {"CSTAREGARA", "RG1"}});
        control = com::Create<arancel::IVedidoz>(arancel::kProgId);
        Item();
    }
    // The hook is emptied first: the one that Iva installs captures the fixture and must not
    // outlive it.
    void TearDown() override {
        later::LeeArchivo::CallCtrVrs.Install(nullptr);
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // An item with every field set.
    void Item() {
        // Starting from a fresh record also clears fields not set below, such as CallNumber and
        // CArtAcu, so nothing carries over from an earlier case.
        call = items::CAraCallCampos{};
        call.Iddt = iddt;
        call.Nart = "0001";
        call.nartext = "0001";
        call.Iespnce = "8471.30.12.000A";
        call.Iespnalgat = "84713012";
        call.Cartpayori = "212";
        call.Cartuso = "01";
        call.Cartpayprc = "203";
        call.Qartuntdcl = rt::Decimal::Parse("3");
        call.Cartuntdcl = "07";
        call.Qartkgrnet = rt::Decimal::Parse("12.34565");
        call.ConvMARTFOB = rt::Decimal::Parse("100");
        // Amounts that end exactly on a half show the rounding: 1.005 must leave as 1.01, and the
        // 2.125 below as 2.13.
        call.ConvMARTASS = rt::Decimal::Parse("1.005");
        call.ConvMARTFLE = rt::Decimal::Parse("20.5");
        call.ConvMARTJUDED = rt::Decimal::Parse("0");
        call.ConvMARTAJUINC = rt::Decimal::Parse("2.125");
        call.IddtApu = "";
        call.QartValst = rt::Decimal::Parse("35.5");
        call.QartUnst = rt::Decimal::Parse("33.333333");
        call.gTotFobgarst = rt::Decimal::Parse("100");
        call.gTotFobRecom = rt::Decimal::Parse("106.5");
        call.InvalidARA = true;
        call.Martcoefic = rt::Decimal::Parse("0");
        call.Qartunde = rt::Decimal::Parse("2");
        call.QartuntEst = rt::Decimal::Parse("3");
        call.Nartprdfin = "N";
        call.Carttyp = "NORMAL";
        call.CArtUntEst = "07";
        call.CArtUnDE = "N";
        call.CArtSBItem = "N";
        call.CArtCatal = true;
        call.Martinstmp = rt::Decimal::Parse("1.5");
        call.Martinscon = rt::Decimal::Parse("0");
        call.Dartimponi = "10/06/2025";
    }
    void Cpl(const char* nart, const char* codigo, const char* valor, const char* dif) {
        tdb.Insert(
            "CPL",
            {{"ICPL", iddt}, {"NART", nart}, {"CCPL", codigo}, {"MCPL", valor}, {"ICPLDIF", dif}});
    }
    // The defaults stand for a batch load: data come from the CPL table. A test of the screen path
    // passes lote as false and, where needed, a list with the item's data.
    bool Art(bool lote = true, const forms::ListView* infAd = nullptr,
             const std::string& futura = "") {
        return AraCallFnc::AraLoadInfoART("IC04", futura, call.Dartimponi, *control, call, lote,
                                          infAd);
    }

    std::string iddt = "04001IC04000001A";
    items::CAraCallCampos call;
    std::shared_ptr<arancel::IVedidoz> control;
    testsupport::ScriptedHost host;
};

class CargasTest : public testsupport::OnEngine<CargasTestBase> {};

// Runs three loaders in a row on the same block and compares the whole text, so a change in the
// order, name or format of a variable shows up as well as a wrong value.
TEST_P(CargasTest, TheItemBlockWithCancellationsAndGrossIncome) {
    Ptr("CTRLTRBE", 1, "IC04");
    Cpl("0000", "TRASBORDOMANI", "MANI01", "");
    Cpl("0001", "TRASBORDO-TIT", "TIT", "");
    tdb.Insert("CIB", {{"IDDT", iddt}, {"CCIBEXENTO", "N"}, {"CCIBINSCON", "S"}});
    // The cancellation belongs to article 0002 while the loaded item is 0001; AraLoadDCN_DB
    // receives only the declaration's identifier, so the article plays no part in the call.
    tdb.Insert("DCN", {{"IDCN", iddt}, {"NDCNART", "0002"}, {"CDCNNCM", "S"}});
    tdb.Insert("JRD", {{"CJRD", "901"}, {"DJRDEFF", "2020-01-01"}, {"DJRDFIN", "3000-01-01"}});
    tdb.Insert("JRD", {{"CJRD", "902"}, {"DJRDEFF", "2020-01-01"}, {"DJRDFIN", "3000-01-01"}});
    // The third jurisdiction ends on the operation date itself, which puts the limit of the
    // validity range into the golden file.
    tdb.Insert("JRD", {{"CJRD", "903"}, {"DJRDEFF", "2020-01-01"}, {"DJRDFIN", "2025-06-15"}});
    // Of the three jurisdictions, only 902 has a coefficient row for this declaration, so the
    // block covers both the present and the missing row.
    tdb.Insert("DIB",
               {{"IDDT", iddt}, {"CDIBJURIS", "902"}, {"QDIBCOEFIC", rt::Decimal::Parse("0.25")}});
    ASSERT_TRUE(Art());
    // The count is taken here because the next two loaders write into the same block.
    ASSERT_EQ(control->Art()->Count(), 41);
    ASSERT_TRUE(AraCallFnc::AraLoadDCN_DB(iddt, *control));
    ASSERT_TRUE(AraCallFnc::AraLoadIngBr(iddt, *control));
    const std::string bloque = Lineas(control->Art());
    // With TEKAL_UPDATE_GOLDEN set, Golden first writes this very text to the file, so the
    // comparison then proves nothing; read the changed file before keeping it.
    EXPECT_EQ(bloque, Golden("item_block.txt", bloque));
}

// Each case changes one thing in the complete item and checks the one variable that depends on it.
TEST_P(CargasTest, ConditionalItemVariables) {
    struct Caso {
        const char* nombre;
        std::function<void(items::CAraCallCampos&)> cambia;
        const char* variable;
        const char* esperado;
    };
    // The unit price is 100 over 3 units, 33.33333, and an unset quantity gives 0.00000 instead of
    // a division by zero. A recommended FOB of -1 counts as unset, so both give 100.00. A zero
    // coefficient stays 0 for code "I" but becomes 1 for "E" and for the unknown "Z"; a
    // coefficient of 0.5 is kept.
    const Caso casos[] = {
        {"no statistical value", [](auto& c) { c.QartValst = {}; }, "QARTVALPST", "33.3333"},
        {"no recommended FOB", [](auto& c) { c.gTotFobRecom = {}; }, "FOBNOVRA", "100.00"},
        {"negative recommended FOB", [](auto& c) { c.gTotFobRecom = rt::Decimal(-1); }, "FOBNOVRA",
         "100.00"},
        {"import code, no coefficient", [](auto&) {}, "MARTCOEFIC", "0.000000"},
        {"export code, no coefficient", [](auto&) { Globales::gCstaImpExp = "E"; }, "MARTCOEFIC",
         "1.000000"},
        {"unknown code, no coefficient", [](auto&) { Globales::gCstaImpExp = "Z"; }, "MARTCOEFIC",
         "1.000000"},
        {"export code, coefficient",
         [](auto& c) {
             Globales::gCstaImpExp = "E";
             c.Martcoefic = rt::Decimal::Parse("0.5");
         },
         "MARTCOEFIC", "0.500000"},
        {"unit price", [](auto&) {}, "MARTUNITAR", "33.33333"},
        {"no declared quantity", [](auto& c) { c.Qartuntdcl = {}; }, "MARTUNITAR", "0.00000"},
        {"second call: position", [](auto& c) { c.CallNumber = 1; }, "IESPNALGAT", ""},
        {"second call: agreement", [](auto& c) { c.CallNumber = 1; }, "CARTACU", ""},
        {"first call, no agreement", [](auto&) {}, "CARTACU", "*"},
        {"first call, agreement", [](auto& c) { c.CArtAcu = "ACE18"; }, "CARTACU", "ACE18"},
        {"no EAN", [](auto&) {}, "CARTCODEAN", "*"},
        {"cited document", [](auto& c) { c.IddtApu = "04001EC01000001X"; }, "LAPI", "S"},
        {"not under transshipment", [](auto&) {}, "ITITREG", ""},
        {"not in the catalogue", [](auto& c) { c.CArtCatal = false; }, "CARTCATAL", "N"},
        {"valid ARA", [](auto& c) { c.InvalidARA = false; }, "INDVALARA", "N"},
        {"rounding half away", [](auto&) {}, "MARTASS", "1.01"},
        {"rounding half away 2", [](auto&) {}, "MARTAJUINC", "2.13"},
        {"no CIB row", [](auto&) {}, "IBINSCR", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A case may change the item or the global import/export code, so both are restored before
        // it runs.
        Item();
        Globales::gCstaImpExp = "I";
        c.cambia(call);
        // Art() has to replace the block of the previous case, not add to it: Valor returns the
        // first variable of a name and would otherwise find the old value.
        ASSERT_TRUE(Art());
        EXPECT_EQ(Valor(control->Art(), c.variable), c.esperado);
    }
    Item();
    // The date is sent without separators, so 01/07/2030 becomes 01072030, and it takes the place
    // of the dates already set.
    ASSERT_TRUE(Art(true, nullptr, "01/07/2030"));
    EXPECT_EQ(Valor(control->Art(), "DDDTOFICIA"), "01072030") << "the future date wins";
    call.Iespnce = "";
    // The empty position raises an error, and the test looks at its source text to see that the
    // loader's own name was added to it.
    EXPECT_EQ(coretest::SourceOf([&] { Art(); }).find(" - AraCallFnc.AraLoadInfoART") !=
                  std::string::npos,
              true)
        << "an empty position cannot lose its check letter";
}

// Follows one loader through its refusals. Where a load is refused, the block stays empty; the
// later steps then add the missing data one by one, first for the batch and then on screen.
TEST_P(CargasTest, NoValidDestinationTypeOrAMissingTransshipmentDatumHandsNothingOver) {
    EXPECT_FALSE(AraCallFnc::AraLoadInfoART("ZZ99", "", call.Dartimponi, *control, call));
    EXPECT_EQ(control->Art()->Count(), 0);

    // This row turns the transshipment check on for IC04. From here the loader needs a manifest
    // datum and a title datum, and neither exists yet.
    Ptr("CTRLTRBE", 1, "IC04");
    tdb.Insert("ERR", {{"NUMERO", int32_t(20)}, {"MENSAJE", "Falta dato."}});
    EXPECT_FALSE(Art()) << "no manifest datum";
    EXPECT_EQ(control->Art()->Count(), 0);
    EXPECT_TRUE(host.Boxes().empty()) << "an item number: only the batch log";
    EXPECT_TRUE(std::filesystem::exists(Globales::gPathBatchLog));
    // The log is removed so that the next check on the file speaks only for the on-screen call.
    std::filesystem::remove(Globales::gPathBatchLog);
    EXPECT_FALSE(Art(false)) << "on screen: the message, no log row";
    EXPECT_FALSE(std::filesystem::exists(Globales::gPathBatchLog));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_NE(host.LastBox().prompt.find(" Debe declarar el DATO TRASBORDO-TIT"),
              std::string::npos);

    // The manifest datum is stored under article 0000, the cover, while the title datum belongs to
    // the item. With only the first present the batch still refuses.
    Cpl("0000", "TRASBORDOMANI", "MA", "");
    EXPECT_FALSE(Art(true)) << "the batch needs the item's title datum";
    ASSERT_TRUE(std::filesystem::exists(Globales::gPathBatchLog));
    // On screen a list without the title still passes: spaces and the manifest.
    auto listaP = Lista(12);
    forms::ListView& lista = *listaP;
    // The title is looked for in the list and the manifest still comes from the table. The title
    // takes 37 places, so without one ControlTrasbordo returns 37 spaces and "MA", while the
    // variable in the block holds just "MA".
    ASSERT_TRUE(Art(false, &lista));
    EXPECT_EQ(Valor(control->Art(), "ITITREG"), "MA");
    EXPECT_EQ(AraCallFnc::ControlTrasbordo("0001", false, &lista).ToString(),
              std::string(37, ' ') + "MA");
    // "TIT" is filled up with 34 spaces to its 37 places, and the manifest follows.
    lista.AddItem("TRASBORDO-TIT").SetSubItem(1, "TIT");
    ASSERT_TRUE(Art(false, &lista));
    EXPECT_EQ(Valor(control->Art(), "ITITREG"), "TIT" + std::string(34, ' ') + "MA");
    // A title longer than its 37 places is not cut: 38 letters are followed directly by the
    // manifest, 40 characters in all. List items count from 1.
    lista.Item(1).SetSubItem(1, std::string(38, 'T'));
    EXPECT_EQ(AraCallFnc::ControlTrasbordo("0001", false, &lista).ToString(),
              std::string(38, 'T') + "MA");
}

TEST_P(CargasTest, CancellationIndicatorAndGrossIncomeEdges) {
    ASSERT_TRUE(Art());
    auto cancelP = Lista(12);
    forms::ListView& cancel = *cancelP;
    // Sub-item 8 carries the indicator. One "S" among the rows is enough to give "S", even when an
    // earlier row says "N".
    cancel.AddItem("04001IC04000009X").SetSubItem(8, "N");
    ASSERT_TRUE(AraCallFnc::AraLoadDCN(*control, cancel));
    EXPECT_EQ(Valor(control->Art(), "INDNCM"), "N");
    // The block is rebuilt before the next indicator is loaded; otherwise Valor could still find
    // the earlier INDNCM.
    ASSERT_TRUE(Art());
    cancel.AddItem("04001IC04000010X").SetSubItem(8, "S");
    ASSERT_TRUE(AraCallFnc::AraLoadDCN(*control, cancel));
    EXPECT_EQ(Valor(control->Art(), "INDNCM"), "S");
    ASSERT_TRUE(Art());
    // The table has no cancellation row for this declaration, and that gives "N", not an absent
    // variable.
    ASSERT_TRUE(AraCallFnc::AraLoadDCN_DB(iddt, *control));
    EXPECT_EQ(Valor(control->Art(), "INDNCM"), "N");

    ASSERT_TRUE(Art());
    // Without a CIB row the loader succeeds and adds exactly one variable, the exemption with "*".
    const int32_t antes = control->Art()->Count();
    ASSERT_TRUE(AraCallFnc::AraLoadIngBr(iddt, *control));
    EXPECT_EQ(control->Art()->Count(), antes + 1);
    EXPECT_EQ(Valor(control->Art(), "CCIBEXENTO"), "*");

    // A CIB row that is not exempt makes the loader read the jurisdictions. The JRD table is empty
    // here, which is an error and not an empty result.
    tdb.Insert("CIB", {{"IDDT", iddt}, {"CCIBEXENTO", "N"}});
    try {
        AraCallFnc::AraLoadIngBr(iddt, *control);
        FAIL() << "no jurisdiction raised nothing";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), -9999);
        EXPECT_EQ(e.Source(), "GetRs - AraCallFnc.AraLoadIngBr");
        EXPECT_EQ(e.Description(), "No hay registros en la tabla de jurisdicciones.");
    }
}

class CoverTestBase : public CargasTestBase {
  protected:
    using CargasTestBase::CargasTestBase;
    void SetUp() override {
        CargasTestBase::SetUp();
        tdb.Insert("DDT", {{"IDDT", iddt},
                           {"CDDTBUR", "001"},
                           {"ISTA", "IC04"},
                           {"CDDTIMPEXP", "I"},
                           {"CDDTAGR", "20123456789"},
                           {"NDDTIMMIOE", "30111111118"},
                           {"CDDTMOT", "M1"},
                           {"CDDTIVA", "I"},
                           {"LDDTNOMFOD", std::string(45, 'N')},
                           {"CDDTDEVFOB", "DOL"},
                           {"CDDTDEVFLE", "EUR"},
                           {"CDDTDEVASS", "DOL"},
                           {"CDDTBURDST", "033"},
                           {"CDDTPAIDST", "203"},
                           {"CDDTINCOTE", "FOB"},
                           {"IDAL", ""},
                           {"DDDTDJV", "2025-05-02"},
                           {"MDDTFOB", rt::Decimal::Parse("1000.5")},
                           {"MDDTASS", rt::Decimal::Parse("10")},
                           {"CDDTFACPAG", "S"}});
    }
    // The VAT condition the server answers: condition, category, failure message.
    void Iva(std::string condicion, int32_t categoria, std::string falla = "") {
        // The arguments of Iva are captured by copy because the hook runs after Iva has returned;
        // the fixture is captured by pointer so that the questions can be recorded.
        later::LeeArchivo::CallCtrVrs.Install(
            [=, this](const std::string& cuit, bool& fallo, int16_t modo, std::string& cond,
                      int32_t& cat, forms::Form*, std::string& mensaje) {
                preguntas.push_back(cuit + "/" + std::to_string(modo));
                // A failing answer sets only the flag and the message; condition and category stay
                // as the caller passed them.
                if (!falla.empty()) {
                    fallo = true;
                    mensaje = falla;
                    return;
                }
                cond = condicion;
                cat = categoria;
            });
    }
    std::vector<std::string> preguntas;
};

class CoverTest : public testsupport::OnEngine<CoverTestBase> {};

TEST_P(CoverTest, TheCoverBlockWithTheVatCheck) {
    // The row with "S" switches the check on. The answered condition "I" agrees with CDDTIVA of
    // the cover, so the load goes through.
    Ptr("CTRLIVA", 1, "S");
    Iva("I", 3);
    ASSERT_TRUE(AraCallFnc::AraLoadInfoDDT(iddt, *control));
    // One question is sent, with the number held in NDDTIMMIOE and mode 0.
    EXPECT_EQ(preguntas, (std::vector<std::string>{"30111111118/0"}));
    const std::string bloque = Lineas(control->Gen());
    EXPECT_EQ(bloque, Golden("cover_block.txt", bloque));
}

TEST_P(CoverTest, VatCheckOffMinusOneMismatchAndFailure) {
    // Without the CTRLIVA row the category is missing from the block altogether. With the check on
    // and a category of -1, below, the variable is there but empty.
    ASSERT_TRUE(AraCallFnc::AraLoadInfoDDT(iddt, *control));
    EXPECT_EQ(Valor(control->Gen(), "CDDTCATIVA"), "<absent>");
    EXPECT_TRUE(preguntas.empty()) << "the server is not asked";

    Ptr("CTRLIVA", 1, "S");
    Iva("I", -1);
    ASSERT_TRUE(AraCallFnc::AraLoadInfoDDT(iddt, *control));
    EXPECT_EQ(Valor(control->Gen(), "CDDTCATIVA"), "");

    tdb.Insert("ERR", {{"NUMERO", int32_t(76)}, {"MENSAJE", "Condición de IVA distinta"}});
    tdb.Insert("ERR", {{"NUMERO", int32_t(77)}, {"MENSAJE", "Sin datos"}});
    // The server now says "E" while the cover holds "I", which raises message 76 with its text
    // from the ERR table.
    Iva("E", 1);
    // The pointer itself is kept: comparing it later shows that the control still holds the same
    // block object, not merely an equal one.
    auto antes = control->Gen();
    try {
        AraCallFnc::AraLoadInfoDDT(iddt, *control);
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 76);
        EXPECT_EQ(e.Source(), "AraCallFnc.AraLoadInfoDDT - AraCallFnc.AraLoadInfoDDT");
        EXPECT_EQ(e.Description(), "Condición de IVA distinta");
    }
    EXPECT_EQ(control->Gen(), antes) << "nothing handed over";
    // The failure message is a number here, and the error takes its description from row 77 of the
    // ERR table.
    Iva("", 0, "77");
    try {
        AraCallFnc::AraLoadInfoDDT(iddt, *control);
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 77);
        EXPECT_EQ(e.Source(), "CallEdt - AraCallFnc.AraLoadInfoDDT");
        EXPECT_EQ(e.Description(), "Sin datos");
    }
    // The hook is still set to fail, yet this returns false without raising: a missing cover ends
    // the load before the server is asked.
    EXPECT_FALSE(AraCallFnc::AraLoadInfoDDT("04001IC04999999Z", *control)) << "no DDT row";
}

// The fourth argument of Cpl decides the target: "S" rows become suffixes, the others
// complementary information. A cover row marked "D" also reaches the items, so D1 appears in all
// four cases, while C0 and S0 appear only when the cover itself is loaded.
TEST_P(CargasTest, ComplementaryInformationAndSuffixOrders) {
    Cpl("0000", "D1", "v1", "D");
    Cpl("0000", "C0", "v0", "");
    Cpl("0000", "S0", "s0", "S");
    Cpl("0001", "I1", "i1", "");
    Cpl("0001", "S1", "s1", "S");
    // Written as plain SQL to leave ICPLDIF out; such a row counts as complementary information,
    // like a blank one.
    tdb.Exec("INSERT INTO CPL (ICPL, NART, CCPL, MCPL) VALUES (?, '0001', 'N1', 'n1')", {iddt});
    auto listaP = Lista(12);
    forms::ListView& lista = *listaP;
    lista.AddItem("S9").SetSubItem(1, "s9");
    lista.Item(1).SetTag("S");
    lista.AddItem("I9").SetSubItem(1, "i9");
    lista.Item(2).SetTag("D");
    struct Caso {
        const char* nombre;
        std::function<bool()> carga;
        const char *infCom, *suf;
    };
    // The order is part of the expectation: on screen the list's entries come before the cover's
    // D1, from the database D1 comes first. An item without rows still receives D1.
    const Caso casos[] = {
        {"screen", [&] { return AraCallFnc::AraLoadInfCpl(iddt, lista, *control); },
         "I9=i9\nD1=v1\n", "S9=s9\n"},
        {"database, item", [&] { return AraCallFnc::AraLoadInfoCpl_DB(iddt, "0001", *control); },
         "D1=v1\nI1=i1\nN1=n1\n", "S1=s1\n"},
        {"database, cover", [&] { return AraCallFnc::AraLoadInfoCpl_DB(iddt, "0000", *control); },
         "D1=v1\nC0=v0\n", "S0=s0\n"},
        {"database, item without rows",
         [&] { return AraCallFnc::AraLoadInfoCpl_DB(iddt, "0002", *control); }, "D1=v1\n", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Emptying the control makes the expected texts the whole content of both blocks, with
        // nothing left from the case before.
        control->ClearAllData();
        ASSERT_TRUE(c.carga());
        EXPECT_EQ(Lineas(control->InfCom()), c.infCom);
        EXPECT_EQ(Lineas(control->Suf()), c.suf);
    }
}

TEST_P(CargasTest, AdvantageCodes) {
    // BenefitList is reached through the concrete control class, hence the cast from the
    // interface.
    auto* ctrl = dynamic_cast<arancel::CVedidozCtrl*>(control.get());
    ASSERT_TRUE(ctrl);
    auto venP = Lista(2);
    forms::ListView& ven = *venP;
    ASSERT_TRUE(AraCallFnc::AraLoadVen(ven, *control));
    EXPECT_EQ(ctrl->BenefitList(), "*");
    control->ClearAllData();
    ven.AddItem("V1");
    ven.AddItem("V2");
    ASSERT_TRUE(AraCallFnc::AraLoadVen(ven, *control));
    // The screen's result is kept as the yardstick: the same two codes read from the SRG table
    // must give the same list. No code at all gives "*" by either way.
    const std::string dosPantalla = ctrl->BenefitList();
    control->ClearAllData();
    ASSERT_TRUE(AraCallFnc::AraLoadVen_DB(iddt, "0001", *control));
    EXPECT_EQ(ctrl->BenefitList(), "*");
    control->ClearAllData();
    tdb.Insert("SRG", {{"ISRG", iddt}, {"NART", "0001"}, {"CSRG", "V1"}});
    tdb.Insert("SRG", {{"ISRG", iddt}, {"NART", "0001"}, {"CSRG", "V2"}});
    ASSERT_TRUE(AraCallFnc::AraLoadVen_DB(iddt, "0001", *control));
    EXPECT_EQ(ctrl->BenefitList(), dosPantalla);
    // Guards the comparison above, which would also hold if both ways lost the second code.
    EXPECT_NE(dosPantalla.find("V2"), std::string::npos);
}

// The parameterized tests run only through these instantiations, once per database engine.
TEKAL_ON_BOTH_ENGINES(CargasTest);
TEKAL_ON_BOTH_ENGINES(CoverTest);

}  // namespace
