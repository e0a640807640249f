// The cover block of the cover-level tariff call, as the real tariff control receives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "com/com.h"
#include "core/Globales.h"
#include "core/later/LeeArchivo.h"
#include "core/later/Presupuesto.h"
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

class PrgnTestBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        // The base goes first, since the rows below are written through the database it sets up.
        coretest::CoreDb::SetUp();
        // The classes are registered before the control is created by its program id further down.
        melquin::RegisterClasses();
        arancel::RegisterClasses();
        // The operation date comes back in the expected requests: FacturaPresentada is asked with
        // 15/06/2025.
        db->SetOperDate("15/06/2025");
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        // This row supplies CSTAREGARA and CSTAGOPER for destination IC04. A load for a
        // destination without such a row leaves both out of the block.
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"DSTAEFF", "2020-01-01"},
                           {"DSTAFIN", "3000-01-01"},
                           {"CSTAREGARA", "RG1"},
                           {"CSTAGOPER", "GO"}});
        tdb.Insert("DDT", {{"IDDT", iddt},
                           {"CDDTBUR", "001"},
                           {"ISTA", "IC04"},
                           {"CDDTIMPEXP", "I"},
                           {"CDDTAGR", "20123456789"},
                           {"NDDTIMMIOE", "30111111118"},
                           {"CDDTMOT", "M1"},
                           {"CDDTIVA", "S"},
                           {"CDDTTRANSP", "4"},
                           {"DDDTARVTRN", "2025-06-01"},
                           {"CDDTMDETRN", "8"},
                           {"CDDTPAYTRN", "203"},
                           {"CDDTBURDST", "033"},
                           {"CDDTPAIDST", "203"},
                           {"CDDTMRQNUM", "MATR1"},
                           {"NDDTIMMTRN", "VUELO 12"},
                           {"QDDTREGSUS", int32_t(30)},
                           {"CDDTINCOTE", "FOB"},
                           {"CDDTDEP", "DEP01"},
                           {"NDDTNUMCVT", "12"},
                           {"DDDTDJV", "2025-05-02"},
                           {"CDDTFACPAG", "S"},
                           {"LDDTNOMFOD", std::string(41, 'F')},
                           {"CDDTDEVFOB", "DOL"},
                           {"CDDTDEVFLE", "EUR"},
                           {"CDDTDEVASS", "DOL"},
                           {"ITIT", "TIT01"},
                           {"CDDTPFXTIT", "PFX"},
                           {"IDSO", "SO1"},
                           {"CDDTFALSOB", "N"},
                           {"CDDTFRAAFE", "S"}});
        call.Iddt = iddt;
        call.Nart = "0000";
        // The FOB is written with two decimals, so a third one here lets the golden block show how
        // it is rounded.
        call.MDDTFOB = rt::Decimal::Parse("1000.505");
        call.ConvMARTASS = rt::Decimal::Parse("10");
        call.ConvMARTFLE = rt::Decimal::Parse("20.5");
        call.MDdtBasImp = rt::Decimal::Parse("1030.125");
        call.Melquin = com::Create<arancel::IVedidoz>(arancel::kProgId);
        using namespace later::BPrgn;
        PrgnAraCalcula.Install(
            [this](const std::string& id, std::string& a, std::string& b, std::string& c) {
                pedidos.push_back("PrgnAraCalcula " + id);
                a = "12.5";
                b = "100";
                c = "0";
            });
        CalculaMultaPlazo.Install([this](const std::string& id, const std::string& llegada,
                                         std::string& m, std::string& i) {
            pedidos.push_back("CalculaMultaPlazo " + id + " " + llegada);
            m = "N";
            i = "S";
            // The result is read from the member when the function is called, so a test can still
            // change it after SetUp has run.
            return multaOk;
        });
        FacturaPresentada.Install(
            [this](const std::string& t, const std::string& id, const std::string& f) {
                pedidos.push_back("FacturaPresentada " + t + " " + id + " " + f);
                return std::string("S");
            });
        DocTransportePresentado.Install([](const std::string&, const std::string&,
                                           const std::string&) { return std::string("N"); });
        DocsNoPresentados.Install([](const std::string&) { return std::string("S"); });
        NatEmbalaje.Install([](const std::string&) { return std::string("VS"); });
        TipoTraslado.Install([](const std::string&) { return std::string("T"); });
    }
    // Several of the installed lambdas capture this fixture, so they must be gone before it is
    // destroyed; otherwise a later test could call into an object that no longer exists.
    void TearDown() override {
        using namespace later::BPrgn;
        PrgnAraCalcula.Install(nullptr);
        CalculaMultaPlazo.Install(nullptr);
        FacturaPresentada.Install(nullptr);
        DocTransportePresentado.Install(nullptr);
        DocsNoPresentados.Install(nullptr);
        NatEmbalaje.Install(nullptr);
        TipoTraslado.Install(nullptr);
        // SetUp does not install this one, some tests do. Removing it here also covers a test that
        // a failed ASSERT ends early.
        later::LeeArchivo::CallCtrVrs.Install(nullptr);
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }

    std::string iddt = "04001IC04000001A";
    tariff::CAraCall call;
    std::vector<std::string> pedidos;
    bool multaOk = true;
    testsupport::ScriptedHost host;
};

class PrgnTest : public testsupport::OnEngine<PrgnTestBase> {};

TEST_P(PrgnTest, TheCoverLevelBlock) {
    // Switches on the check of the VAT condition, so the load asks CallCtrVrs.
    Ptr("CTRLIVA", 1, "S");
    later::LeeArchivo::CallCtrVrs.Install([](const std::string&, bool&, int16_t, std::string& cond,
                                             int32_t& cat, forms::Form*, std::string&) {
        // The same condition as CDDTIVA in the declaration, which lets the check pass. The test
        // further down answers "N" and gets an error.
        cond = "S";
        cat = 5;
    });
    ASSERT_TRUE(AraCallFnc::AraLoadInfoPrgn(call, "IC04", ""));
    // The full block has 53 rows. The next test counts down from this number, so a row added to
    // the block changes both.
    ASSERT_EQ(call.Melquin->Gen()->Count(), 53);
    const std::string bloque = Lineas(call.Melquin->Gen());
    EXPECT_EQ(bloque, Golden("cover_level_block.txt", bloque));
    // The order counts as well as the arguments. The arrival date stored as 2025-06-01 is passed
    // on as 01/06/2025.
    EXPECT_EQ(pedidos, (std::vector<std::string>{
                           "PrgnAraCalcula " + iddt, "CalculaMultaPlazo " + iddt + " 01/06/2025",
                           "FacturaPresentada IC04 " + iddt + " 15/06/2025"}));
}

// Separates two ways of having no value: some rows are missing from the block, while others stay
// in it with an empty text, a zero or a substitute.
TEST_P(PrgnTest, RowsLeftOutAndTheirForms) {
    multaOk = false;
    tdb.Exec("UPDATE DDT SET CDDTIVA = '', DDDTARVTRN = NULL, DDDTVENEMB = NULL, DDDTDJV = NULL");
    call.MDdtBasImp = {};
    // ZZ99 has no row in STA, and the date passed in is written to the block without its slashes,
    // as 01072030.
    ASSERT_TRUE(AraCallFnc::AraLoadInfoPrgn(call, "ZZ99", "01/07/2030"));
    auto gen = call.Melquin->Gen();
    // Valor answers "<absent>" for a row that is not there, which tells it apart from a row
    // holding an empty text.
    for (const char* v : {"CSTAREGARA", "CSTAGOPER", "MPLAZO", "MIGCO", "FACTURAS", "CORIGEN",
                          "TITULO", "FOBVERIF", "CDDTCATIVA"})
        EXPECT_EQ(Valor(gen, v), "<absent>") << v;
    // Nine names are listed above, so 44 rows must remain. This catches a further row going
    // missing that the list does not name.
    EXPECT_EQ(gen->Count(), 53 - 9);
    // An empty condition in the declaration travels as "MT", not as an empty text.
    EXPECT_EQ(Valor(gen, "CDDTIVA"), "MT");
    EXPECT_EQ(Valor(gen, "DDDTOFICIA"), "01072030");
    EXPECT_EQ(Valor(gen, "DDDTARVTRN"), "");
    EXPECT_EQ(Valor(gen, "DDDTDJV"), "");
    EXPECT_EQ(Valor(gen, "MDDTBASIMP"), "0");
    // The missing arrival date does not prevent the request; it is passed as an empty text, hence
    // the trailing space.
    EXPECT_EQ(pedidos[1], "CalculaMultaPlazo " + iddt + " ");

    auto antes = call.Melquin->Gen();
    call.Iddt = "04001IC04999999Z";
    EXPECT_FALSE(AraCallFnc::AraLoadInfoPrgn(call, "IC04", ""));
    // Compares the object itself and not its rows: an unknown declaration returns false and leaves
    // the earlier block in the control.
    EXPECT_EQ(call.Melquin->Gen(), antes);
}

// Insurance and freight tell "not set" from zero. Unset they travel empty, whereas the FOB and the
// taxable base of the same fresh call are written as "0.00" and "0".
TEST_P(PrgnTest, AnInsuranceOrFreightNeverSetTravelsEmpty) {
    tariff::CAraCall nuevo;  // a cover FOB of 0: the cover totals never set the amounts
    nuevo.Iddt = iddt;
    nuevo.Nart = "0000";
    nuevo.Melquin = call.Melquin;
    ASSERT_TRUE(AraCallFnc::AraLoadInfoPrgn(nuevo, "IC04", ""));
    auto gen = nuevo.Melquin->Gen();
    EXPECT_EQ(Valor(gen, "MDDTFOB"), "0.00");
    EXPECT_EQ(Valor(gen, "MDDTASS"), "");
    EXPECT_EQ(Valor(gen, "MDDTFLE"), "");
    EXPECT_EQ(Valor(gen, "MDDTBASIMP"), "0");
    // Assigning a default Decimal counts as setting the amount, so the same row changes from empty
    // to "0.00".
    nuevo.ConvMARTASS = rt::Decimal();
    ASSERT_TRUE(AraCallFnc::AraLoadInfoPrgn(nuevo, "IC04", ""));
    EXPECT_EQ(Valor(nuevo.Melquin->Gen(), "MDDTASS"), "0.00") << "a 0 that was set stays 0";
}

TEST_P(PrgnTest, AVatConditionOtherThanTheDeclaredOneFails) {
    Ptr("CTRLIVA", 1, "S");
    tdb.Insert("ERR", {{"NUMERO", int32_t(76)}, {"MENSAJE", "Condición distinta"}});
    tdb.Insert("ERR", {{"NUMERO", int32_t(16)}, {"MENSAJE", "Sin respuesta"}});
    std::string condicion = "N", falla;
    later::LeeArchivo::CallCtrVrs.Install([&](const std::string&, bool& f, int16_t,
                                              std::string& cond, int32_t&, forms::Form*,
                                              std::string& m) {
        if (!falla.empty()) {
            // A failure is reported through the flag and the message together, and the message
            // holds an error number as text.
            f = true;
            m = falla;
        }
        cond = condicion;
    });
    auto antes = call.Melquin->Gen();
    // The method appears twice in the source because it is both the step that raises the error and
    // the method it passes through.
    EXPECT_EQ(coretest::SourceOf([&] { AraCallFnc::AraLoadInfoPrgn(call, "IC04", ""); }),
              "AraCallFnc.AraLoadInfoPrgn - AraCallFnc.AraLoadInfoPrgn");
    // "16" becomes the number of the error, and its description is looked up in ERR. The source
    // now starts with CallCtrVrs, which tells a failed check from a mismatch.
    falla = "16";
    try {
        AraCallFnc::AraLoadInfoPrgn(call, "IC04", "");
        // Reached only if the load did not throw, which would otherwise let the test pass without
        // checking anything.
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 16);
        EXPECT_EQ(e.Source(), "CallCtrVrs - AraCallFnc.AraLoadInfoPrgn");
        EXPECT_EQ(e.Description(), "Sin respuesta");
    }
    EXPECT_EQ(call.Melquin->Gen(), antes) << "nothing reaches the control";
}

TEKAL_ON_BOTH_ENGINES(PrgnTest);

}  // namespace
