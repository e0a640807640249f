// Reference descriptions, program-wide codes, the status reset, work-file paths, field
// indicators and number masks, and the installation identity.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/BMain.h"
#include "core/Globales.h"
#include "core/TekalInfo.h"
#include "core/later/BCompartido.h"
#include "core/later/Farlo.h"
#include "core/testing/core_db.h"
#include "dorquin/dorquin.h"
#include "rt/folders.h"

namespace {

using coretest::CoreDb;

// Checks BMain's lookups, codes, log paths, field indicators and number masks, and TekalInfo's
// identity, each against rows or entry points that the test sets up itself. Tests that read tables
// take the engine as a parameter through OnEngine and are instantiated for both engines at the
// end; the others use plain fixtures or none. What they share is program-wide: the Globales values
// and the installed entry points of later subsystems. Whoever installs an entry point here removes
// it again, so the order of the tests does not matter to it.
class BMainDb : public testsupport::OnEngine<CoreDb> {};

class DescripcionesBase : public CoreDb {
  protected:
    using CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        // Rows run from 2000 to 3001 except the one that ends on `vencida`, 1 January 2004, which
        // has lapsed by the operation date of 15 March 2004 set below.
        const rt::Date desde(2000, 1, 1), hasta(3001, 1, 1), vencida(2004, 1, 1);
        tdb.Insert("BUR",
                   {{"CBUR", "001"}, {"LBUR", "Capital"}, {"DBUREFF", desde}, {"DBURFIN", hasta}});
        tdb.Insert("MAG", {{"CMAGCODBUR", "001"},
                           {"CMAG", "D1"},
                           {"LMAG", "Depósito"},
                           {"DMAGEFF", desde},
                           {"DMAGFIN", hasta}});
        tdb.Insert("MAG", {{"CMAGCODBUR", "001"},
                           {"CMAG", "D2"},
                           {"LMAG", "Viejo"},
                           {"DMAGEFF", desde},
                           {"DMAGFIN", vencida}});
        tdb.Insert(
            "PAY",
            {{"CPAY", "200"}, {"LPAYNAT", "Argentina"}, {"DPAYEFF", desde}, {"DPAYFIN", hasta}});
        // LPAYNAT is left out, so this country is found and in date but has no text to give.
        tdb.Insert("PAY", {{"CPAY", "201"}, {"DPAYEFF", desde}, {"DPAYFIN", hasta}});
        tdb.Insert("TAX",
                   {{"ctax", "010"}, {"ltaxabr", "DI"}, {"dtaxeff", desde}, {"dtaxfin", hasta}});
        db->SetOperDate("15/03/2004");
    }
    void TearDown() override {
        // The office is program-wide and the test sets it to 001; left in place, a later test
        // would start as if connected to that office.
        Globales::gAduanaActual.clear();
        CoreDb::TearDown();
    }
};

class Descripciones : public testsupport::OnEngine<DescripcionesBase> {};

TEST_P(Descripciones, AtTheOperationDate) {
    EXPECT_EQ(BMain::DescAduana("001"), "Capital");
    EXPECT_EQ(BMain::DescAduana(""), "");  // not connected: empty office
    // DescDeposito takes no office, and its rows are filed under 001, so the current office is set
    // before the warehouses are asked for.
    Globales::gAduanaActual = "001";
    EXPECT_EQ(BMain::DescAduana(""), "Capital");
    EXPECT_EQ(BMain::DescDeposito("D1"), "Depósito");
    EXPECT_EQ(BMain::DescDeposito("D2"), "D2");  // expired: the code itself
    EXPECT_EQ(BMain::DescPais("200"), "Argentina");
    EXPECT_EQ(BMain::DescPais("201"), "");  // Null description
    // An unknown country gives an empty text, whereas a warehouse that is not found gives back its
    // own code.
    EXPECT_EQ(BMain::DescPais("999"), "");
    EXPECT_EQ(BMain::DescImpuesto("010"), "DI");
    // The lookups must leave the operation date as they found it, since it belongs to the shared
    // database object.
    EXPECT_EQ(db->OperDate(), "15/03/2004");
}

TEST_P(BMainDb, CargaCodigosAndInvalidaEstados) {
    Ptr("TABON", 1, "S");
    Ptr("TABON", 2, "N");
    Ptr("STADDT", 1, "V");
    Ptr("STADDT", 2, "X");
    BMain::CargaCodigos();
    EXPECT_EQ(Globales::gCodSi, "S");
    EXPECT_EQ(Globales::gCodNo, "N");
    EXPECT_EQ(Globales::gCodValido, "V");
    EXPECT_EQ(Globales::gCodInvalido, "X");

    tdb.Insert("DDT",
               {{"IDDT", "D1"}, {"CDDTSTUDEV", "V"}, {"CDDTSTUBUL", "V"}, {"CDDTSTUSGG", "V"}});
    tdb.Insert("ART", {{"IDDT", "D1"}, {"NART", "0001"}, {"CARTETA", "V"}, {"CARTSTUDEV", "V"}});
    BMain::InvalidaEstados();
    EXPECT_EQ(tdb.Count("DDT", "CDDTSTUDEV = 'I' AND CDDTSTUBUL = 'I' AND CDDTSTUSGG = 'I'"), 1);
    EXPECT_EQ(tdb.Count("ART", "CARTETA = 'I' AND CARTSTUDEV = 'I'"), 1);
}

TEST(InitArchivosLog, PathsFromTheFolderAndFilesDeleted) {
    testsupport::TempRoot root;
    // The trailing slash is needed because the file name is appended to the folder as it stands.
    const std::string carpeta = root.Path().string() + "/";
    for (const char* f : {"BATCHLOG.LOG", "PRESUPDOC.TEKAL"}) std::ofstream(carpeta + f) << "x";
    // Both variables go in holding a folder and come out holding a full file path, so the call
    // changes the meaning of its own input.
    Globales::gPathBatchLog = Globales::gPathPresupDoc = carpeta;
    BMain::InitArchivosLog();
    EXPECT_EQ(Globales::gPathBatchLog, carpeta + "BATCHLOG.LOG");
    EXPECT_EQ(Globales::gPathPresupDoc, carpeta + "PRESUPDOC.TEKAL");
    EXPECT_FALSE(std::filesystem::exists(Globales::gPathBatchLog));
    EXPECT_FALSE(std::filesystem::exists(Globales::gPathPresupDoc));

    // After the first call the variables hold file paths, so they are emptied before the routine
    // runs again.
    Globales::gPathBatchLog = Globales::gPathPresupDoc = "";
    BMain::InitArchivosLog();  // no installation folder: the Tekal folder itself
    EXPECT_EQ(Globales::gPathBatchLog, (rt::folders::Root() / "BATCHLOG.LOG").string());
    EXPECT_EQ(Globales::gPathPresupDoc, (rt::folders::Root() / "PRESUPDOC.TEKAL").string());
}

// The shared routine's letter table, written from its interface.
int32_t CodigoIndicadorDePrueba(const std::string& l) {
    static const std::map<std::string, int32_t> t = {{"O", 0},   {"P", -100}, {"F", 1},  {"V", -10},
                                                     {"S", -11}, {"D", -12},  {"C", -5}, {"1", 2},
                                                     {"2", 3},   {"3", 4},    {"4", 5},  {"5", 6}};
    auto it = t.find(l);
    // A letter outside the table, such as Z, gives -10000, which AplicaIndicador treats as
    // forbidden.
    return it == t.end() ? -10000 : it->second;
}

// Puts the letter table in place for each test and takes it out afterwards. The control is new in
// each test, but within a test it carries its tag and type of use from one case to the next.
class Indicadores : public ::testing::Test {
  protected:
    void SetUp() override { later::BCompartido::CodigoIndicador.Install(CodigoIndicadorDePrueba); }
    void TearDown() override {
        later::BCompartido::CodigoIndicador.Install(nullptr);
        later::BCompartido::TextoAntesDeBarra.Install(nullptr);
    }
    dorquin::Dorquin ctl{"dqnCampo"};
};

// The tag receives the indicator's number as text, and the type of use follows that number: O
// gives 0 and 3 gives 4, both obligatory, F gives 1, optional, and V gives -10, striking. C, P and
// the unknown Z end up forbidden.
TEST_F(Indicadores, UsageFromTheIndicatorOrTheTag) {
    using U = dorquin::CK_TypeUse;
    struct Case {
        const char* indicador;
        const char* tag;
        U uso;
    };
    const Case cases[] = {
        {"O", "0", U::TObligatory},     {"F", "1", U::TOptional},   {"3", "4", U::TObligatory},
        {"V", "-10", U::TStriking},     {"C", "-5", U::TForbidden}, {"P", "-100", U::TForbidden},
        {"Z", "-10000", U::TForbidden},
    };
    for (const auto& c : cases) {
        BMain::AplicaIndicador(ctl, c.indicador);
        EXPECT_EQ(ctl.Tag(), c.tag) << c.indicador;
        EXPECT_EQ(ctl.TypeUse(), c.uso) << c.indicador;
    }
    BMain::AplicaIndicador(ctl, "V");
    BMain::AplicaIndicador(ctl, "");  // keeps the code in the tag
    EXPECT_EQ(ctl.Tag(), "-10");
    EXPECT_EQ(ctl.TypeUse(), U::TStriking);
    // A control that never had an indicator has no earlier code to keep, so it falls to -10000 and
    // forbidden.
    dorquin::Dorquin otro("dqnOtro");
    BMain::AplicaIndicador(otro, "");
    EXPECT_EQ(otro.Tag(), "-10000");
    EXPECT_EQ(otro.TypeUse(), U::TForbidden);
}

// The digits on each side of the point are counted: 999999.99 gives 6 and 2, and .9 gives 0 and 1.
// An empty mask means 14 and 2. The one control serves all the cases, so each call must replace
// the counts of the one before.
TEST_F(Indicadores, NumberMasks) {
    struct Case {
        const char* mascara;
        int enteros, decimales;
    };
    const Case cases[] = {{"999999.99", 6, 2}, {"999999", 6, 0}, {"", 14, 2}, {".9", 0, 1}};
    for (const auto& c : cases) {
        BMain::SetMascaraNum(ctl, c.mascara);
        EXPECT_EQ(ctl.TypeMask(), dorquin::CK_TIPOS::TDecimal);
        EXPECT_EQ(ctl.NIntegers(), c.enteros) << c.mascara;
        EXPECT_EQ(ctl.NDecimals(), c.decimales) << c.mascara;
    }
}

// Keys are compared with their case and the first match wins: NRO appears with 1 and 3 and gives
// 1. A missing key gives an empty text.
TEST(BMainTexts, PairsAndDates) {
    const std::vector<std::pair<std::string, std::string>> pares = {
        {"NRO", "1"}, {"nro", "2"}, {"NRO", "3"}};
    EXPECT_EQ(BMain::BuscaPar(pares, "NRO"), "1");
    EXPECT_EQ(BMain::BuscaPar(pares, "nro"), "2");
    EXPECT_EQ(BMain::BuscaPar(pares, "X"), "");
    EXPECT_EQ(BMain::FechaDmy("05/03/2004"), "05032004");
}

TEST(TekalInfoTest, IdentifierAndSuffix) {
    std::string id = "TK0001";
    // The identifier is captured by reference, so clearing `id` further down changes what the
    // entry point returns without installing it again.
    later::Farlo::TekalId.Install([&] { return id; });
    later::Farlo::TekalTipo.Install([] { return std::string("T"); });
    EXPECT_EQ(TekalInfo::GetTekalId(), "TK0001");
    EXPECT_EQ(TekalInfo::TekalIdSufijo("LOCK-"), "LOCK-TK0001");
    EXPECT_EQ(TekalInfo::GetTekalTipo(), "T");
    id.clear();
    // With an empty identifier the whole result is empty, not the bare prefix.
    EXPECT_EQ(TekalInfo::TekalIdSufijo("LOCK-"), "");
    // The entry point refers to a local variable, so it must be removed before the test returns;
    // the last check also needs it gone.
    later::Farlo::TekalId.Install(nullptr);
    later::Farlo::TekalTipo.Install(nullptr);
    EXPECT_THROW(TekalInfo::GetTekalId(), rt::Error);  // no client: plainly not available
}

TEKAL_ON_BOTH_ENGINES(BMainDb);
TEKAL_ON_BOTH_ENGINES(Descripciones);

}  // namespace
