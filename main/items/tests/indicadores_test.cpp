// The usage of the item form's fields from the mode and the GEA row, on a stand-in form
// with the item form's fields, buttons and tabs.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Globales.h"
#include "core/later/BCompartido.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "dorquin/dorquin.h"
#include "forms/form.h"
#include "items/Indicadores.h"
#include "rt/date.h"
#include "rt/error.h"
#include "testsupport/item_fixtures.h"
#include "testsupport/scripted_host.h"

namespace {

using dorquin::CK_TypeUse;

// FormItem makes one control for each name here, and the new-item test walks the whole list. A
// field that the indicator code starts to ask for has to be added, or Campo raises 438 in the
// middle of a test.
const char* const kCampos[] = {
    "AcNartext",     "AcCarttyp",    "AcIespnce",    "AcIespnalgat", "AcLista",      "AcCartuso",
    "AcCartpayori",  "AcCartpayprc", "acCartPagReg", "acCartCalDst", "dqnCodEAN",    "AcNartprdfin",
    "AcMartfob",     "AcMartass",    "AcMartfle",    "AcMartcoefic", "AcMartajuinc", "AcMartjuded",
    "AcMartunitar",  "AcMartinstmp", "AcMartinscon", "AcMartpreofi", "AcCartuntofi", "AcQartkgrnet",
    "AcCartuntdcl",  "AcQartuntdcl", "AcQartuntest", "AcQartunde",   "AcCVen",       "AcCzcp",
    "AcMcpl",        "acIddtApu",    "acNartApu",    "acNSbtAPu",    "acQartuntApu", "acFob",
    "dqnQsbtUntEst", "AcSCant",      "AcSCantEsp",   "dqnExpte",     "dqnNroOr",     "dqnCertif",
    "dqnCodEANSBT",
};

// The item form as the indicators see it: its fields, and what was asked of the rest.
class FormItem : public forms::Form, public items::IFItem {
  public:
    // The map holds plain pointers to the controls that Add returns by reference; nothing in this
    // class deletes them.
    FormItem() : Form("FItem") {
        for (const char* c : kCampos) campos[c] = &Add<dorquin::Dorquin>(c, {0, 0, 2000, 300});
    }
    int16_t Modo() const override { return modo; }
    // An unknown name raises instead of creating a field, so a misspelt name stops the test at the
    // call and cannot pass as an untouched field.
    dorquin::Dorquin& Campo(std::string_view nombre) override {
        auto it = campos.find(std::string(nombre));
        if (it == campos.end()) rt::Raise(438, "FormItem", std::string(nombre));
        return *it->second;
    }
    // A name goes into the set of the state asked for and is not taken out of the other, so a
    // button switched both ways stands in both sets. Repeated calls count once, which matters
    // where the tests compare sizes.
    void HabilitaBoton(std::string_view nombre, bool si) override {
        (si ? habilitados : deshabilitados).insert(std::string(nombre));
    }
    // Only the last state asked for each tab is kept. The tests read it with at(), which throws
    // when the tab was never set.
    void HabilitaTab(int16_t tab, bool si) override { tabs[tab] = si; }
    void VaciaInfCat() override { ++vaciados; }
    void SetAyuCartPayOri(int16_t v) override { ayuPayOri = v; }
    void SetNart(const std::string& n) override { nart = n; }
    rt::Decimal MDdtAjuInc() const override { return ajuInc; }
    rt::Decimal MDdtAjuDed() const override { return ajuDed; }
    std::string CDdtPaiDst() const override { return pais; }
    void SetItemModif(bool m) override { modif.push_back(m); }
    // These six calls share one list, so a test can compare both which were made and in what
    // order.
    void Hab_InfCpl() override { llamadas.push_back("Hab_InfCpl"); }
    void DesHab_InfCpl() override { llamadas.push_back("DesHab_InfCpl"); }
    void Hab_Canc() override { llamadas.push_back("Hab_Canc"); }
    void DesHab_Canc() override { llamadas.push_back("DesHab_Canc"); }
    void Hab_SBT() override { llamadas.push_back("Hab_SBT"); }
    void DesHab_SBT() override { llamadas.push_back("DesHab_SBT"); }

    // The code kept in the field's Tag and its usage.
    std::string Tag(const char* c) { return Campo(c).Tag(); }
    // Tag holds the numeric code as text, while the usage is the state derived from it. Several
    // codes give one usage: 0, 2, 3 and 4 all end as obligatory in the tests below, so both are
    // compared.
    CK_TypeUse Uso(const char* c) { return Campo(c).TypeUse(); }

    int16_t modo = 0;
    std::map<std::string, dorquin::Dorquin*> campos;
    std::set<std::string> habilitados, deshabilitados;
    std::map<int16_t, bool> tabs;
    int vaciados = 0;
    // Starts at -1 because the tests expect 0 or 1; a call that was never made therefore shows.
    int16_t ayuPayOri = -1;
    // Country 200 has the PAY row that SetUp inserts; a test that needs a country without one
    // changes pais.
    std::string nart, pais = "200";
    rt::Decimal ajuInc, ajuDed;
    std::vector<bool> modif;
    std::vector<std::string> llamadas;
};

// Gives a separate code to each letter the rows here use. A letter outside the table, such as the
// X given to MARTCOEFIC, falls to -10000, and the field ends forbidden.
int32_t CodigoIndicadorIndicadores(const std::string& l) {
    static const std::map<std::string, int32_t> codigos = {
        {"O", 0},  {"P", -100}, {"F", 1}, {"V", -10}, {"S", -11}, {"D", -12},
        {"C", -5}, {"1", 2},    {"2", 3}, {"3", 4},   {"4", 5},   {"5", 6}};
    auto it = codigos.find(l);
    return it == codigos.end() ? -10000 : it->second;
}

constexpr const char* kIddtIndicadores = "17001IC04000001K";

class IndicadoresBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // Installs the letter rule, sets the globals and stores the table rows that Cab and Mon work
    // from. Tests change single globals afterwards, so these values are the starting point of each
    // case.
    void SetUp() override {
        coretest::CoreDb::SetUp();
        instalados.Instala(later::BCompartido::CodigoIndicador, CodigoIndicadorIndicadores);
        Globales::gIddt = kIddtIndicadores;
        // Must be the destination type that Gea writes into its rows; if the two differ, Aplica
        // finds no row and returns false.
        Globales::gTipoDest = "IC04";
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Ptr("FP", 2, "P");
        Ptr("IMPEXP", 1, "I");
        // The declaration's import/export code and its destination type's start equal, so a test
        // can change one alone and see which of them counts.
        Globales::gCstaImpExp = "I";
        Globales::gCddtImpExp = "I";
        tdb.Insert("PAY", {{"CPAY", "200"},
                           {"CPAYALA", "S"},
                           {"DPAYEFF", rt::Date(2000, 1, 1)},
                           {"DPAYFIN", rt::Date(9999, 1, 1)}});
    }
    // The installed rule and the globals outlive the fixture object, so both are put back here
    // before the base closes its part; otherwise the next test would start with them.
    void TearDown() override {
        instalados.Quita();
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // A GEA row of the current destination type for item type "A" with these letters.
    void Gea(std::initializer_list<std::pair<std::string_view, rt::Variant>> letras) {
        testsupport::FilaGea(tdb, "IC04", "A", letras);
    }
    // Cab then Mon, as applying an item type runs them.
    bool Aplica() {
        form.Campo("AcCarttyp").SetText("A");
        ado::RecordsetPtr gea;
        if (!items::SetItemIndicadoresCab(form, gea)) return false;
        items::SetItemIndicadoresMon(form, gea);
        return true;
    }
    testsupport::ScriptedHost host;
    coretest::Instalaciones instalados;
    FormItem form;
};

class Indicadores : public testsupport::OnEngine<IndicadoresBase> {};

TEST_P(Indicadores, ANewItemIsNumberedAndOpensOnlyTheTypeThePositionAndTheProductCode) {
    // The third row has NART 0003 but NARTEXT 0005, so the two numberings can be told apart: the
    // visible number becomes 0006 and the internal one 0004.
    for (auto [nart, nartext] : {std::pair{"0001", "0001"}, {"0002", "0002"}, {"0003", "0005"}})
        tdb.Insert("ART", {{"IDDT", kIddtIndicadores}, {"NART", nart}, {"NARTEXT", nartext}});
    items::IndicadoresAlta(form);
    EXPECT_EQ(form.Campo("AcNartext").Text(), "0006");
    EXPECT_EQ(form.nart, "0004");
    EXPECT_EQ(form.modif, std::vector<bool>{true});
    for (const char* c : kCampos) {
        SCOPED_TRACE(c);
        const std::string nombre = c;
        if (nombre == "AcCarttyp" || nombre == "AcIespnce") {
            EXPECT_EQ(form.Tag(c), "0");
            EXPECT_EQ(form.Uso(c), CK_TypeUse::TObligatory);
        } else if (nombre == "dqnCodEAN") {
            EXPECT_EQ(form.Tag(c), "1");
            EXPECT_EQ(form.Uso(c), CK_TypeUse::TOptional);
        } else {
            // Every other field gets -10, the code of letter V, which shows as TStriking.
            EXPECT_EQ(form.Tag(c), "-10");
            EXPECT_EQ(form.Uso(c), CK_TypeUse::TStriking);
        }
    }
    EXPECT_TRUE(form.habilitados.empty());
    // The set holds distinct names, so this is 17 different buttons; adding or removing one in the
    // new-item code changes the number.
    EXPECT_EQ(form.deshabilitados.size(), 17u);
    EXPECT_TRUE(form.deshabilitados.count("BOk") && form.deshabilitados.count("BAlmacenar") &&
                form.deshabilitados.count("cmdInsCanc"));
}

TEST_P(Indicadores, TheGeaLettersSetTheHeaderTheTabsAndTheAmounts) {
    items::IndicadoresAlta(form);
    // Each letter passes through the code table into the field's Tag, and the sign of the code
    // then mostly decides the usage: CARTPAYORI 3 gives 4 and is obligatory, CARTCALDST S gives
    // -11 and is forbidden. F gives 1, optional, and V gives -10, striking.
    Gea({{"IESPNCE", "O"},    {"IESPNALGAT", "F"},  {"CARTUSO", "1"},    {"CARTPAYORI", "3"},
         {"CARTPAYPRC", "C"}, {"CARTPAGREGS", "O"}, {"CARTCALDST", "S"}, {"CARTCODEAN", "F"},
         {"ICPL", "P"},       {"IAPU", "O"},        {"ISBT", "O"},       {"CLISTA", "D"},
         {"MARTFOB", "O"},    {"MARTASS", "F"},     {"MARTFLE", "2"},    {"MARTCOEFIC", "X"},
         {"MARTAJUINC", "F"}, {"MARTAJUDED", "F"},  {"MARTPREOFI", "F"}, {"MARTUNITAR", "V"},
         {"CARTUNTDCL", "O"}, {"QARTUNTDCL", "O"},  {"QARTKGRNET", "O"}, {"MARTINSTMP", "P"},
         {"MARTINSCON", "F"}});
    ASSERT_TRUE(Aplica());
    struct Caso {
        const char* campo;
        const char* tag;
        CK_TypeUse uso;
    } casos[] = {
        {"AcNartext", "-10", CK_TypeUse::TStriking},
        {"AcIespnce", "0", CK_TypeUse::TObligatory},
        {"AcIespnalgat", "1", CK_TypeUse::TOptional},
        {"AcCartuso", "2", CK_TypeUse::TObligatory},
        {"AcCartpayori", "4", CK_TypeUse::TObligatory},
        {"AcCartpayprc", "-5", CK_TypeUse::TForbidden},
        {"acCartPagReg", "0", CK_TypeUse::TObligatory},
        {"acCartCalDst", "-11", CK_TypeUse::TForbidden},
        {"dqnCodEAN", "1", CK_TypeUse::TOptional},
        {"dqnCodEANSBT", "1", CK_TypeUse::TOptional},
        {"AcLista", "-12", CK_TypeUse::TForbidden},
        {"AcMartfob", "0", CK_TypeUse::TObligatoryAtEnd},  // obligatory at the end, not at once
        {"AcMartass", "1", CK_TypeUse::TOptional},
        {"AcMartfle", "3", CK_TypeUse::TObligatory},
        {"AcMartcoefic", "-10000", CK_TypeUse::TForbidden},
        {"AcCartuntofi", "1", CK_TypeUse::TOptional},  // follows MARTPREOFI
        {"AcMartpreofi", "1", CK_TypeUse::TOptional},
        {"AcMartunitar", "-10", CK_TypeUse::TStriking},
        {"AcQartuntest", "0", CK_TypeUse::TObligatory},  // always
        {"AcMartinstmp", "-100", CK_TypeUse::TForbidden},
        {"AcQartunde", "-10", CK_TypeUse::TStriking},  // not set here
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        EXPECT_EQ(form.Tag(c.campo), c.tag);
        EXPECT_EQ(form.Uso(c.campo), c.uso);
    }
    // CARTPAYORI has a letter here and the value is 1; with that column empty the test further
    // down expects 0.
    EXPECT_EQ(form.ayuPayOri, 1);
    EXPECT_TRUE(form.tabs.at(5));
    // The catalogue data is emptied once in each application, even though the tab ends open.
    EXPECT_EQ(form.vaciados, 1);
    // The order is that of the letters ICPL, IAPU and ISBT: P closes the first tab, O opens the
    // other two.
    EXPECT_EQ(form.llamadas, (std::vector<std::string>{"DesHab_InfCpl", "Hab_Canc", "Hab_SBT"}));
}

TEST_P(Indicadores, TheProductCodeLetterDecidesTheSubItemCodeAndTheCatalogueTab) {
    items::IndicadoresAlta(form);
    Gea({{"CARTCODEAN", "P"}});
    ASSERT_TRUE(Aplica());
    EXPECT_EQ(form.Uso("dqnCodEAN"), CK_TypeUse::TForbidden);
    EXPECT_EQ(form.Tag("dqnCodEANSBT"), "-100");
    EXPECT_EQ(form.Uso("dqnCodEANSBT"), CK_TypeUse::TForbidden);
    EXPECT_FALSE(form.tabs.at(5));
    // Changes the stored row in place; a second Gea call would leave two rows for the same item
    // type.
    tdb.Exec("UPDATE GEA SET CARTCODEAN = 'V'");
    ASSERT_TRUE(Aplica());
    EXPECT_EQ(form.Uso("dqnCodEAN"), CK_TypeUse::TStriking);
    // Letter V locks the item's own code but leaves the sub-item's optional, so the two fields do
    // not simply share one usage. P above forbids both.
    EXPECT_EQ(form.Uso("dqnCodEANSBT"), CK_TypeUse::TOptional);
    EXPECT_TRUE(form.tabs.at(5));
    EXPECT_EQ(form.vaciados, 2);
}

TEST_P(Indicadores, AnEmptyColumnKeepsTheUsageTheFieldHad) {
    items::IndicadoresAlta(form);
    Gea({{"MARTASS", "O"}});
    // The new-item step left this field striking with -10. Changing only the Tag shows that an
    // empty column makes the usage be worked out again from the code already there.
    form.Campo("AcMartfle").SetTag("1");
    ASSERT_TRUE(Aplica());
    EXPECT_EQ(form.Uso("AcMartfle"), CK_TypeUse::TOptional);
    EXPECT_EQ(form.Tag("AcMartfle"), "1");
    EXPECT_EQ(form.Uso("AcIespnce"), CK_TypeUse::TObligatory);  // Alta's letter stays
    EXPECT_EQ(form.Uso("AcMartass"), CK_TypeUse::TObligatory);
    EXPECT_EQ(form.ayuPayOri, 0);
}

TEST_P(Indicadores, TheCancellationsTabOfAForbiddenIapuOpensForACanbiDeclaration) {
    Gea({{"IAPU", "P"}, {"ICPL", "O"}, {"ISBT", "P"}});
    ASSERT_TRUE(Aplica());
    EXPECT_EQ(form.llamadas, (std::vector<std::string>{"Hab_InfCpl", "DesHab_Canc", "DesHab_SBT"}));
    // The IDAL stored below carries EC01, the value of the ECANBI row, and IC04 is the current
    // destination type. With these rows in place the same letter P opens the tab instead of
    // closing it.
    Ptr("CANBI", 1, "IC04");
    Ptr("ECANBI", 1, "EC01");
    tdb.Insert("DDT", {{"IDDT", kIddtIndicadores}, {"IDAL", "16001EC01000003Z"}});
    // The calls add up over applications, so the list is emptied to compare the second one alone.
    form.llamadas.clear();
    ASSERT_TRUE(Aplica());
    EXPECT_EQ(form.llamadas, (std::vector<std::string>{"Hab_InfCpl", "Hab_Canc", "DesHab_SBT"}));
}

TEST_P(Indicadores, TheNaladisaFieldOfLetterOneTurnsOptionalOutsideAdmittedCases) {
    Gea({{"IESPNALGAT", "1"}});
    ASSERT_TRUE(Aplica());
    EXPECT_EQ(form.Tag("AcIespnalgat"), "2");  // admitted: obligatory, code 2 kept
    // The declaration's import/export code counts, not its destination type's.
    Globales::gCstaImpExp = "E";
    ASSERT_TRUE(Aplica());
    EXPECT_EQ(form.Tag("AcIespnalgat"), "2");
    // Each changed value is put back before the next is tried, so that one condition at a time is
    // off.
    Globales::gCstaImpExp = "I";
    Globales::gCddtImpExp = "E";  // not the import/export code of option 1
    ASSERT_TRUE(Aplica());
    EXPECT_EQ(form.Tag("AcIespnalgat"), "1");
    Globales::gCddtImpExp = "I";
    form.pais = "999";  // a country not valid today
    ASSERT_TRUE(Aplica());
    EXPECT_EQ(form.Uso("AcIespnalgat"), CK_TypeUse::TOptional);
}

TEST_P(Indicadores, ACoverAdjustmentMakesTheItemsAdjustmentReadOnly) {
    // Both columns get the same letter, so the difference between the two fields can come only
    // from the cover's amounts: the increase is 0.01 and the deduction keeps its default.
    Gea({{"MARTAJUINC", "O"}, {"MARTAJUDED", "O"}});
    form.ajuInc = rt::Decimal::Parse("0.01");
    ASSERT_TRUE(Aplica());
    EXPECT_EQ(form.Uso("AcMartajuinc"), CK_TypeUse::TStriking);
    EXPECT_EQ(form.Uso("AcMartjuded"), CK_TypeUse::TObligatory);
}

TEST_P(Indicadores, DeleteModeLocksTheAmountsAndOpensTheItemNumber) {
    Gea({{"MARTFOB", "O"}, {"MARTASS", "F"}});
    // In mode 2 the letters give way: MARTFOB has O, which makes it obligatory at the end for a
    // new item, yet it ends striking.
    form.modo = 2;
    ASSERT_TRUE(Aplica());
    EXPECT_EQ(form.Uso("AcNartext"), CK_TypeUse::TObligatory);
    for (const char* c : {"AcMartfob", "AcMartass", "AcQartunde", "AcQartuntest", "AcCartuntofi"})
        EXPECT_EQ(form.Uso(c), CK_TypeUse::TStriking) << c;
}

TEST_P(Indicadores, WithoutAGeaRowTheItemIsLockedAfterMessage437) {
    items::IndicadoresAlta(form);
    ado::RecordsetPtr gea;
    // No GEA row is stored in this test. The new-item step ran first and opened AcCarttyp,
    // AcIespnce and dqnCodEAN, so finding them striking shows that Cab locked them again.
    form.Campo("AcCarttyp").SetText("Z");
    EXPECT_FALSE(items::SetItemIndicadoresCab(form, gea));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].prompt, "No se encuentra la destinación en GEA.");
    EXPECT_EQ(host.Boxes()[0].title, "Sistema Informático Novra");
    for (const char* c : {"AcCarttyp", "AcIespnce", "dqnCodEAN", "AcMartfob", "AcQartunde",
                          "acIddtApu", "acNartApu"})
        EXPECT_EQ(form.Uso(c), CK_TypeUse::TStriking) << c;
    // Cab gave up before it reached the tab letters, so none of the tab calls was made.
    EXPECT_TRUE(form.llamadas.empty());
}

// The TEST_P bodies above run only through this instantiation, once for each engine.
TEKAL_ON_BOTH_ENGINES(Indicadores);

}  // namespace
