// The manual liquidation of an item: the manual-liquidation control's blocks, and the
// hand-over to the manual-liquidation form with the taxable bases it derives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/com.h"
#include "core/Globales.h"
#include "core/later/FrmLMan.h"
#include "core/testing/core_db.h"
#include "rt/error.h"
#include "tariff/AraCallFnc.h"
#include "tariff/CAraCall.h"
#include "tariff/tests/bloques.h"
#include "testsupport/scripted_host.h"

namespace {

using tarifftest::Golden;
using tarifftest::Lineas;
using tarifftest::Valor;

// Drives the manual liquidation of one item, from the data handed to the control to the form's
// answer taken back into the record. SetUp stores a declaration and fills the record to match it.
// Some tests then load the control and read its two lists, while others install a scripted form
// and run the hand-over. The scripted form logs its calls in order and writes into the record as a
// user's entry would. Its hooks are global, so they are removed after each test.
class PendrixTestBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        // The control and the concept lists are created by their program ids, which requires their
        // classes to be registered before that.
        melquin::RegisterClasses();
        pendrix::RegisterClasses();
        db->SetOperDate("15/06/2025");
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCstaImpExp = "I";
        Ptr("IMPEXP", 0, "I");
        Ptr("CONTRI", 1, "I", "RESPONSABLE INSCRIPTO");
        Ptr("DEVLIQ", 1, "DOL");
        // The base of concept 010 is what becomes the item's taxable base in the tests below; 020
        // is a concept that must not count.
        Ptr("CODTAX", 1, "010");
        Ptr("CODTAX", 15, "011");
        // The validity must include the operation date 15/06/2025, and the type must be the
        // declaration's. A type without such a row, like ZZ99, is refused.
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"DSTAEFF", "2020-01-01"},
                           {"DSTAFIN", "3000-01-01"},
                           {"CSTAREGARA", "RG1"}});
        tdb.Insert("DDT", {{"IDDT", iddt},
                           {"CDDTBUR", "001"},
                           {"ISTA", "IC04"},
                           {"CDDTIMPEXP", "I"},
                           {"NDDTIMMIOE", "30111111118"},
                           {"CDDTIVA", "I"},
                           {"LDDTNOMFOD", "FOD"},
                           {"CDDTDEVFOB", "DOL"},
                           {"QDDTREGSUS", int32_t(30)},
                           {"DDDTDJV", "2025-05-02"},
                           {"MDDTFOB", rt::Decimal::Parse("1000.5")}});
        tdb.Insert("DCN", {{"IDCN", iddt}, {"NDCNART", "0001"}, {"CDCNNCM", "S"}});
        control = com::Create<pendrix::IPendrix>(pendrix::kProgId);
        call.Iddt = iddt;
        call.Nart = "0001";
        call.Iespnce = "8471.30.12.000A";
        call.Iespnalgat = "84713012";
        call.CallNumber = 1;
        call.Qartuntdcl = rt::Decimal::Parse("3");
        call.ConvMARTFOB = rt::Decimal::Parse("100");
        // Figures with more than two decimals make the expected blocks depend on how each one is
        // rounded.
        call.ConvMARTAJUINC = rt::Decimal::Parse("2.125");
        call.Martinstmp = rt::Decimal::Parse("1.5");
        call.QartUnst = rt::Decimal::Parse("33.333333");
        call.gTotFobgarst = rt::Decimal::Parse("100");
        call.InvalidARA = true;
        call.Dartimponi = "10/06/2025";
        call.Carttyp = "NORMAL";
    }
    void TearDown() override {
        // The installed functions point to this fixture, so they must be gone before it is
        // destroyed.
        later::FrmLMan::InitForm.Install(nullptr);
        later::FrmLMan::Unload.Install(nullptr);
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // The form: accepts or not, with these concepts (name, base) put into the record.
    void Formulario(bool acepta, std::vector<std::pair<const char*, double>> conceptos) {
        // The form opens after this method has returned, so the concepts and the answer are
        // captured by copy.
        later::FrmLMan::InitForm.Install([=, this](items::CAraCall& src, const std::string& quien,
                                                   std::string& norma, const std::string& tipo,
                                                   bool& aceptado, int32_t& filas) {
            // The norm is logged as it arrives, before it is overwritten. The suffix " record"
            // appears when the form works on the caller's own object and not on a copy of it.
            vistos.push_back(quien + " " + norma + " " + tipo + (&src == &call ? " record" : ""));
            norma = "TYPED";
            auto c = com::Create<melquin::IConcepts>(melquin::kProgIdConcepts);
            for (const auto& [nombre, base] : conceptos) c->AddCon(nombre, 1, base, "1", 0, "", 0);
            // The concepts go into the record before the answer is given, also when the form is
            // then refused.
            src.SetConceptos(c);
            aceptado = acepta;
            filas = static_cast<int32_t>(conceptos.size());
        });
        later::FrmLMan::Unload.Install([this] { vistos.push_back("Unload"); });
    }

    std::string iddt = "04001IC04000001A";
    tariff::CAraCall call;
    std::shared_ptr<pendrix::IPendrix> control;
    std::vector<std::string> vistos;
    testsupport::ScriptedHost host;
};

class PendrixTest : public testsupport::OnEngine<PendrixTestBase> {};

TEST_P(PendrixTest, TheManualLiquidationBlocks) {
    ASSERT_TRUE(AraCallFnc::PendrixLoadInfo(iddt, "IC04", "", *control, call));
    // An entry added to or dropped from a block fails here first, so such a change has to update
    // the counts as well as the expected text files.
    ASSERT_EQ(control->Gen()->Count(), 26);
    ASSERT_EQ(control->Art()->Count(), 30);
    const std::string gen = Lineas(control->Gen()), art = Lineas(control->Art());
    EXPECT_EQ(gen, Golden("pendrix_cover_block.txt", gen));
    EXPECT_EQ(art, Golden("pendrix_item_block.txt", art));
}

TEST_P(PendrixTest, NoDeclarationOrNoValidTypeHandsNothingOver) {
    // The two lists are kept to compare them by identity: a refused load must leave the same
    // objects in the control, not new lists with equal content.
    auto gen = control->Gen(), art = control->Art();
    EXPECT_FALSE(AraCallFnc::PendrixLoadInfo("04001IC04999999Z", "IC04", "", *control, call));
    EXPECT_FALSE(AraCallFnc::PendrixLoadInfo(iddt, "ZZ99", "", *control, call));
    EXPECT_EQ(control->Gen(), gen);
    EXPECT_EQ(control->Art(), art);
    call.CallNumber = 0;
    // A date passed in goes out without its separators, 01/07/2030 as 01072030.
    ASSERT_TRUE(AraCallFnc::PendrixLoadInfo(iddt, "IC04", "01/07/2030", *control, call));
    EXPECT_EQ(Valor(control->Gen(), "DDDTOFICIA"), "01072030");
    EXPECT_EQ(Valor(control->Art(), "CARTACU"), "*");
    EXPECT_EQ(Valor(control->Art(), "SLLAMA"), "0");
}

TEST_P(PendrixTest, AnAcceptedLiquidationGivesTheTaxableBases) {
    struct Caso {
        const char* nombre;
        const char *devfob, *cotizacion;
        std::vector<std::pair<const char*, double>> conceptos;
        const char *basImp, *basDiv;
    };
    // In the declaration's own currency both bases equal the concept's and the rate is ignored,
    // even at 0. In another currency the second base is divided by the rate, 200 / 2 = 100, and a
    // rate of 0 gives 0 for both instead of a division error. Without concept 010 the earlier
    // values stay.
    const Caso casos[] = {
        {"same currency", "DOL", "0", {{"020", 5}, {"010", 200}}, "200", "200"},
        {"other currency", "EUR", "2", {{"010", 200}}, "200", "100"},
        {"no rate", "EUR", "0", {{"010", 200}}, "0", "0"},
        {"no main concept", "DOL", "0", {{"020", 5}}, "7", "8"},
        {"empty list", "DOL", "0", {}, "7", "8"},
        {"the last one decides", "DOL", "0", {{"010", 1}, {"010", 3}}, "3", "3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        call.cddtdevfob = c.devfob;
        call.CotDivisa = rt::Decimal::Parse(c.cotizacion);
        // The starting values 7 and 8 differ from each other and from the computed results, so
        // bases left untouched can be recognised.
        call.MArtBasImp = rt::Decimal(7);
        call.MArtBasDiv = rt::Decimal(8);
        // An accepted form leaves its own text in this field, so it is set again for each row.
        call.CArtNorma = "NORMA";
        Formulario(true, c.conceptos);
        vistos.clear();
        EXPECT_TRUE(AraCallFnc::LiqManualItem(iddt, "0001", "LMAN", call));
        EXPECT_EQ(call.MArtBasImp, rt::Decimal::Parse(c.basImp));
        EXPECT_EQ(call.MArtBasDiv, rt::Decimal::Parse(c.basDiv));
        EXPECT_EQ(vistos, (std::vector<std::string>{"ITEM NORMA LMAN record", "Unload"}));
        EXPECT_EQ(call.CArtNorma, "TYPED") << "the typed norm stays with the item";
    }
}

TEST_P(PendrixTest, ACancelOrAnErrorClearsBothFlags) {
    call.LMan = "S";
    call.LiqM = "S";
    // The refused form still supplies a concept with a base, so the record has been written to
    // when the cancel is handled.
    Formulario(false, {{"010", 200}});
    EXPECT_FALSE(AraCallFnc::LiqManualItem(iddt, "0001", "LIQM", call));
    EXPECT_EQ(call.LMan, "");
    EXPECT_EQ(call.LiqM, "");
    // A cancel is silent; the error further down is what shows a box.
    EXPECT_TRUE(host.Boxes().empty());

    // The cancel has cleared the flag, so it is raised again to see the error path clear it too.
    call.LMan = "S";
    later::FrmLMan::InitForm.Install(nullptr);  // the form is not available
    EXPECT_FALSE(AraCallFnc::LiqManualItem(iddt, "0001", "LMAN", call));
    EXPECT_EQ(call.LMan, "");
    ASSERT_EQ(host.Boxes().size(), 1u);
    // Just the start of the message is compared, so the description behind the number 429 may
    // vary.
    EXPECT_EQ(host.LastBox().prompt.rfind("Error [429]: ", 0), 0u) << host.LastBox().prompt;
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
}

TEKAL_ON_BOTH_ENGINES(PendrixTest);

}  // namespace
