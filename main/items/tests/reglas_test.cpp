// The item field rules of identification, classification and origin on the program's
// database, each in both modes; the position and Naladisa-Gatt rules against the test
// customs server over loopback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/later/FItem.h"
#include "core/testing/core_db.h"
#include "items/BatchFnc.h"
#include "items/Install.h"
#include "items/tests/modos.h"
#include "rt/date.h"
#include "server/tests/servidor.h"
#include "testsupport/scripted_host.h"

namespace {

using itemstest::AmbosModos;
using itemstest::CasoRegla;

// Calls the field rules against reference rows whose validity dates are set around the operation
// date, 15/03/2024. Most cases are a label, a lambda taking the code string, and the message
// number expected, with 0 for a pass; AmbosModos runs them. In direct calls a code of "0" gets the
// number written into it, while an empty one brings up a message box in the rules that have that
// mode. ReglasBase needs just the database. ReglasSrvBase adds customs server replies prepared
// with Responde and counts the calls through Pedidos.
constexpr const char* kIddt = "17001IC04000001K";

// The reference rows the rules read: valid from 2000 on, or ended in 2020 (`vigente` false).
class Referencias {
  public:
    // Keeps a reference to the database, which therefore has to outlive this object.
    explicit Referencias(testsupport::TestDatabase& tdb) : tdb_(tdb) {}
    // Inserts one row and adds its validity period. The names of the two date columns come from
    // the caller because they differ by table, such as DPAYEFF and DPAYFIN for PAY. The values are
    // taken by copy since the dates are appended to them.
    void Fila(const char* tabla, std::vector<std::pair<std::string, rt::Variant>> valores,
              const char* desde, const char* hasta, bool vigente = true) {
        valores.emplace_back(desde, rt::Variant(rt::Date(2000, 1, 1)));
        // An ended row runs from 2000 to 2020, before the operation date in 2024, and a valid one
        // runs to 3001. Apart from the dates the two are alike, so a refusal of an ended row comes
        // from its period.
        valores.emplace_back(hasta, rt::Variant(rt::Date(vigente ? 3001 : 2020, 1, 1)));
        std::string columnas, marcas;
        testsupport::TestDatabase::Values v;
        // Column names, placeholders and values grow in the same pass, which keeps them in step.
        // One value plus the two dates gives three names and "?, ?, ?".
        for (const auto& [columna, valor] : valores) {
            columnas += (columnas.empty() ? "" : ", ") + columna;
            marcas += marcas.empty() ? "?" : ", ?";
            v.push_back(valor);
        }
        tdb_.Exec(
            std::string("INSERT INTO ") + tabla + " (" + columnas + ") VALUES (" + marcas + ")", v);
    }

  private:
    testsupport::TestDatabase& tdb_;
};

// Gives each number the text "Mensaje n", the form against which the boxes are compared.
void Mensajes(testsupport::TestDatabase& tdb, std::initializer_list<int> numeros) {
    for (int n : numeros)
        tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
}

// Fixture of the rules that need no server: an import declaration, the yes/no and import/export
// codes, and the message texts.
class ReglasBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // Runs the base set-up first, then sets the operation date that decides which reference rows
    // are in force, so it has to be in place before a rule is called.
    void SetUp() override {
        coretest::CoreDb::SetUp();
        db->SetOperDate("15/03/2024");
        Globales::gIddt = kIddt;
        // The same destination type that kIddt carries after its first five characters. The STR
        // rows of the item type test use it too.
        Globales::gTipoDest = "IC04";
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCstaImpExp = "I";
        Ptr("TABON", 1, "S");
        Ptr("TABON", 2, "N");
        Ptr("IMPEXP", 0, "I");
        Ptr("IMPEXP", 1, "E");
        Mensajes(tdb, {2000, 2020, 2021, 2022, 2030, 2031, 2048, 2080, 2090, 2091, 2092, 2093,
                       2095, 2101, 2140, 2141, 2150, 9145, 9147, 9148, 2055, 402,  19,   410});
    }
    void TearDown() override {
        // Clears the globals, which would otherwise carry this declaration, or an export set by a
        // test, into the next test.
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // NART and NARTEXT are separate here, unlike in the amount tests, because these rules search
    // by NARTEXT. Different values show which of the two columns was used.
    void Item(const char* nart, const char* nartext, const char* tipo, const char* iddt = kIddt) {
        tdb.Insert("ART",
                   {{"IDDT", iddt}, {"NART", nart}, {"NARTEXT", nartext}, {"CARTTYP", tipo}});
    }
    // The countries and provinces shared by the origin and provenance tests. AR is an Aladi
    // country and local, CN is neither and is listed in PAYNOVRA, B is a valid province, and YU
    // and X have ended.
    void Paises() {
        ref.Fila("PAY", {{"CPAY", "AR"}, {"CPAYALA", "S"}, {"LPAYABR", "Argentina"}}, "DPAYEFF",
                 "DPAYFIN");
        ref.Fila("PAY", {{"CPAY", "CN"}, {"CPAYALA", "N"}, {"LPAYABR", "China"}}, "DPAYEFF",
                 "DPAYFIN");
        // Marked as an Aladi country, so its refusals can come from nothing but the ended period.
        ref.Fila("PAY", {{"CPAY", "YU"}, {"CPAYALA", "S"}}, "DPAYEFF", "DPAYFIN", false);
        ref.Fila("PRV", {{"CPRV", "B"}, {"LPRV", "Buenos Aires"}}, "DPRVEFF", "DPRVFIN");
        ref.Fila("PRV", {{"CPRV", "X"}}, "DPRVEFF", "DPRVFIN", false);
        Ptr("PAYNOVRA", 1, "CN");
        Ptr("PAYLOC", 1, "AR");
    }

    testsupport::ScriptedHost host;
    // Built after the base class, so the `tdb` it refers to already exists.
    Referencias ref{tdb};
};

class Reglas : public testsupport::OnEngine<ReglasBase> {};

// ---- Item numbers ----

TEST_P(Reglas, TheItemNumberIsLookedUpAsGivenAndNeverShowsABox) {
    // The number is stored in NARTEXT while NART holds "0001", so finding "0007" proves the search
    // goes by NARTEXT.
    Item("0001", "0007", "N");
    // The rule is called directly because it does not follow the two modes: even with an empty
    // code it writes 2010 and shows no box. On a pass the code stays as it was given.
    for (const char* vacio : {"", "0"}) {
        std::string codigo = vacio;
        EXPECT_TRUE(BatchFnc::ValidaNartext("0007", codigo));
        EXPECT_EQ(codigo, vacio);
        EXPECT_FALSE(BatchFnc::ValidaNartext("7", codigo));  // no padding here
        EXPECT_EQ(codigo, "2010");
    }
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Reglas, TheAssociatedItemIsPaddedToFourAndMustBeAGroupItem) {
    // Two type G items to be found, and one of type N to be refused by its type once its number
    // has matched.
    Item("0001", "0007", "G");
    Item("0002", "2345", "G");
    Item("0003", "0009", "N");
    Item("0001", "0011", "G", "17001IC04000002X");  // another declaration's items do not count
    const auto r = [](const char* n) {
        return [n](std::string& c) { return BatchFnc::ValidaNartPrdFin(n, c); };
    };
    // Short numbers are filled with zeros on the left and long ones keep their last four digits: 7
    // becomes 0007 and 12345 becomes 2345. 11 becomes 0011, which exists just in the other
    // declaration, so it counts as not found.
    for (const CasoRegla& c : std::vector<CasoRegla>{{"7 is 0007", r("7"), 0},
                                                     {"12345 is 2345", r("12345"), 0},
                                                     {"missing", r("8"), 2030},
                                                     {"other declaration", r("11"), 2030},
                                                     {"not of type G", r("9"), 2031}})
        AmbosModos(host, c);
}

// ---- Item type and the yes/no fields ----

TEST_P(Reglas, TheItemTypeNeedsItsGroupAValidRowAndNoProhibition) {
    // The types the form knows. "Z" is left out on purpose, although it gets a valid STR row
    // below.
    Ptr("TYPART", 1, "N");
    Ptr("TYPART", 2, "G");
    Ptr("TYPART", 3, "D");
    ref.Fila("STR", {{"ISTA", "IC04"}, {"CSTRTYPART", "N"}, {"CSTRPROHIB", "N"}}, "DSTREFF",
             "DSTRFIN");
    // In force but prohibited, which leads to 2022 instead of 2021.
    ref.Fila("STR", {{"ISTA", "IC04"}, {"CSTRTYPART", "G"}, {"CSTRPROHIB", "S"}}, "DSTREFF",
             "DSTRFIN");
    // Not prohibited, so the ended period is the one reason to refuse "D".
    ref.Fila("STR", {{"ISTA", "IC04"}, {"CSTRTYPART", "D"}, {"CSTRPROHIB", "N"}}, "DSTREFF",
             "DSTRFIN", false);
    // A valid and allowed row, which shows that the type list is checked before STR: "Z" gives
    // 2020 all the same.
    ref.Fila("STR", {{"ISTA", "IC04"}, {"CSTRTYPART", "Z"}, {"CSTRPROHIB", "N"}}, "DSTREFF",
             "DSTRFIN");
    // The destination type is a parameter of the rule. With "EC01" no STR row matches, and the
    // otherwise allowed "N" gives 2021.
    const auto r = [](const char* tipo, const char* dest = "IC04") {
        return [=](std::string& c) { return BatchFnc::ValidaCartTyp(tipo, dest, c); };
    };
    for (const CasoRegla& c :
         std::vector<CasoRegla>{{"allowed", r("N"), 0},
                                {"not in TYPART despite STR", r("Z"), 2020},
                                {"STR row ended", r("D"), 2021},
                                {"other destination type", r("N", "EC01"), 2021},
                                {"prohibited", r("G"), 2022}})
        AmbosModos(host, c);
}

TEST_P(Reglas, TheYesNoFieldsTakeAnyTabonCode) {
    // A third code besides yes and no. Both rules must accept it, since they look the value up in
    // TABON instead of comparing it with the yes and no globals.
    Ptr("TABON", 3, "X");
    std::vector<CasoRegla> casos;
    // The cast picks the two-argument overload of ValidaCartCalDst, which also has a form without
    // the code. With it both list elements have the same pointer type, which the loop needs.
    for (auto* regla :
         {static_cast<bool (*)(const std::string&, std::string&)>(BatchFnc::ValidaCartCalDst),
          &BatchFnc::ValidaCartPagReg})
        for (auto [valor, mensaje] :
             std::vector<std::pair<const char*, int>>{{"S", 0}, {"X", 0}, {"Q", 2150}, {"", 2150}})
            casos.push_back(
                {valor, [regla, v = valor](std::string& c) { return regla(v, c); }, mensaje});
    for (const CasoRegla& c : casos) AmbosModos(host, c);
    // Without the code argument the quality field shows its message.
    host.ClearRecord();
    // The record was cleared just before, so the one box counted here comes from this call and not
    // from the cases above.
    EXPECT_FALSE(BatchFnc::ValidaCartCalDst("Q"));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, itemstest::TextoMensaje(2150));
}

// ---- Agreement list, NCM layout, state of the goods ----

TEST_P(Reglas, TheListMustBeOfTheKindOfTheNaladisaGattCode) {
    // One list of each kind. The kind a list must have is not an argument: it follows from the
    // layout of the code.
    tdb.Insert("LST", {{"CODLISTA", "LN"}, {"INDNALGAT", "N"}});
    tdb.Insert("LST", {{"CODLISTA", "LG"}, {"INDNALGAT", "G"}});
    const auto r = [](int uso, const char* lista, const char* nalgat) {
        return [=](std::string& c) { return BatchFnc::ValidaLista(uso, lista, nalgat, c); };
    };
    for (const CasoRegla& c :
         std::vector<CasoRegla>{{"Naladisa list", r(0, "LN", "1234.56.78"), 0},
                                {"Gatt list", r(1, "LG", "12.34.56.78"), 0},
                                {"empty code wants N", r(0, "LN", ""), 0},
                                {"Gatt list for Naladisa", r(0, "LG", "1234.56.78"), 2048},
                                {"Naladisa list for Gatt", r(1, "LN", "12.34.56.78"), 2048},
                                {"unknown list", r(0, "ZZ", "1234.56.78"), 2048},
                                {"usage 2: no lookup", r(2, "ZZ", "1234.56.78"), 0},
                                {"usage -100: no lookup", r(-100, "", ""), 0}})
        AmbosModos(host, c);
}

TEST_P(Reglas, TheNcmLayout) {
    // Wraps one layout as a case. The rule looks at the text alone, so no rows are needed.
    const auto r = [](const char* p) {
        return [p](std::string& c) { return BatchFnc::ValidaFormatoNCM(p, c); };
    };
    // The number tells where the layout breaks: 9147 when the first point does not follow four
    // characters, 9148 when the second does not follow two more, 9145 when a character between
    // them is not a digit. "1234.5678" has its first point in place and no second, hence 9148.
    // After the second point the length is free, from nothing to "7890123", but the characters
    // must be digits, so "7B" gives 9145.
    for (const CasoRegla& c : std::vector<CasoRegla>{{"1234.56.78", r("1234.56.78"), 0},
                                                     {"ends after second point", r("1234.56."), 0},
                                                     {"long tail", r("1234.56.7890123"), 0},
                                                     {"1234.5678", r("1234.5678"), 9148},
                                                     {"123.4.56.78", r("123.4.56.78"), 9147},
                                                     {"too short", r("1234"), 9147},
                                                     {"empty", r(""), 9147},
                                                     {"12A4.56.78", r("12A4.56.78"), 9145},
                                                     {"1234.", r("1234."), 9148},
                                                     {"1234.5A.78", r("1234.5A.78"), 9145},
                                                     {"1234.56.7B", r("1234.56.7B"), 9145}})
        AmbosModos(host, c);
}

TEST_P(Reglas, TheStateOfTheGoodsIsLookedUpForUsagesZeroAndTwo) {
    // A single known state. "USA" below is a state code without a row, not a country.
    tdb.Insert("EST", {{"CESTCOD", "NUE"}});
    const auto r = [](int uso, const char* e) {
        return [=](std::string& c) { return BatchFnc::ValidaCartUso(uso, e, c); };
    };
    // Usages 1 and 3 let the unknown state through, so a pass there says nothing about whether the
    // state exists.
    for (const CasoRegla& c : std::vector<CasoRegla>{{"known, usage 0", r(0, "NUE"), 0},
                                                     {"unknown, usage 0", r(0, "USA"), 2080},
                                                     {"unknown, usage 2", r(2, "USA"), 2080},
                                                     {"unknown, usage 1", r(1, "USA"), 0},
                                                     {"unknown, usage 3", r(3, "USA"), 0}})
        AmbosModos(host, c);
}

// ---- Countries ----

TEST_P(Reglas, TheOriginByUsageNaladisaCodeAndImportExportKind) {
    Paises();
    // Arguments are the usage, the country or province, and the Naladisa or Gatt code. The last
    // one matters by its layout and is not looked up here.
    const auto r = [](int uso, const char* v, const char* nalgat) {
        return [=](std::string& c) { return BatchFnc::ValidaCartPayOri(uso, v, nalgat, c); };
    };
    // Usages 0, 1 and 3 refuse with 2090 what is not a country in force; usages 2 and 4 also know
    // provinces and refuse with 2092. A country outside Aladi combined with a Naladisa code gives
    // 2091. Usage 2 goes by length: 10 characters are refused even without points, as in
    // "1234567890", and the 11 of a Gatt code pass.
    const std::vector<CasoRegla> importacion = {
        {"0: Aladi country", r(0, "AR", "1234.56.78"), 0},
        {"0: non-Aladi country, Naladisa code", r(0, "CN", "1234.56.78"), 2091},
        {"0: non-Aladi country, no code", r(0, "CN", ""), 0},
        {"0: non-Aladi country, Gatt code", r(0, "CN", "12.34.56.78"), 0},
        {"0: a province", r(0, "B", ""), 2090},
        {"3: ended country", r(3, "YU", ""), 2090},
        {"1: non-Aladi, Naladisa code", r(1, "CN", "1234.56.78"), 2091},
        {"2: province, 10 characters", r(2, "B", "1234.56.78"), 2091},
        {"2: province, 11 characters", r(2, "B", "12.34.56.78"), 0},
        {"2: ended province", r(2, "X", ""), 2092},
        {"2: non-Aladi country, 10 characters", r(2, "CN", "1234567890"), 2091},
        {"2: non-Aladi country, no code", r(2, "CN", ""), 0},
        {"4: province", r(4, "B", "1234.56.78"), 0},
        {"4: nothing", r(4, "ZZ", ""), 2092},
        {"4: PAYNOVRA country on an import", r(4, "CN", ""), 0},
        {"5: no lookup", r(5, "ZZ", ""), 0},
    };
    // These run while the global still says import. The export cases change it, so the order of
    // the two loops matters.
    for (const CasoRegla& c : importacion) AmbosModos(host, c);

    Globales::gCstaImpExp = "E";  // option 1
    // On an export the 2091 refusals fall away: CN and province B pass with the same Naladisa code
    // that was refused before. PAYNOVRA works the other way round: with usage 4, CN passed on an
    // import and now gives 2093, while AR, which is not in that list, passes.
    for (const CasoRegla& c : std::vector<CasoRegla>{
             {"0: non-Aladi, Naladisa code, export", r(0, "CN", "1234.56.78"), 0},
             {"2: province, 10 characters, export", r(2, "B", "1234.56.78"), 0},
             {"4: PAYNOVRA country, export", r(4, "CN", ""), 2093},
             {"4: other country, export", r(4, "AR", ""), 0}})
        AmbosModos(host, c);
}

TEST_P(Reglas, TheTotalValidationsOriginLookupAlwaysLeaves2090) {
    Paises();
    // The function under test takes a recordset field instead of a string, so the value is sent
    // through a query. A null pointer selects NULL, standing for a record without an origin. The
    // recordset stays in a local variable while its field is in use.
    const auto existe = [&](int uso, const char* valor) {
        ado::RecordsetPtr rs =
            valor ? tdb.Query("SELECT ? AS V", {valor}) : tdb.Query("SELECT NULL AS V");
        std::string codigo = "0";
        const bool r = BatchFnc::ExistePayOri(uso, rs->Fields()["V"], codigo);
        // 2090 is left after a success as well, so a caller has to go by the return value and
        // cannot read the code as a sign of failure.
        EXPECT_EQ(codigo, "2090");
        return r;
    };
    // Usage 0 searches countries, so province B is not found; usages 2 and 4 find it. YU has ended
    // and fails even where both kinds are accepted, and a NULL value fails without an error.
    EXPECT_TRUE(existe(0, "AR"));
    EXPECT_FALSE(existe(0, "B"));
    EXPECT_TRUE(existe(2, "B"));
    EXPECT_TRUE(existe(4, "B"));
    EXPECT_FALSE(existe(4, "YU"));
    EXPECT_FALSE(existe(0, nullptr));
    // Even an empty code leaves the number and shows nothing.
    auto rs = tdb.Query("SELECT 'AR' AS V");
    // In the two-mode rules an empty code would ask for a box. Here the number is written into it
    // instead.
    std::string codigo;
    EXPECT_TRUE(BatchFnc::ExistePayOri(0, rs->Fields()["V"], codigo));
    EXPECT_EQ(codigo, "2090");
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Reglas, TheProvenanceIsAValidCountryAndWithUsageTwoNotALocalOne) {
    Paises();
    // Takes no Naladisa code, unlike the origin rule: the outcome depends on the usage, the
    // country and the import/export kind.
    const auto r = [](int uso, const char* v) {
        return [=](std::string& c) { return BatchFnc::ValidaCartPayPrc(uso, v, c); };
    };
    // The country must be in force whatever the usage, so YU gives 2090 under usage 2 before the
    // local check matters. Provinces are not accepted. AR is listed in PAYLOC, which counts
    // against it under usage 2 with 2095 and not under usage 1.
    for (const CasoRegla& c : std::vector<CasoRegla>{{"valid", r(0, "CN"), 0},
                                                     {"ended", r(2, "YU"), 2090},
                                                     {"province", r(1, "B"), 2090},
                                                     {"local, usage 2", r(2, "AR"), 2095},
                                                     {"local, usage 1", r(1, "AR"), 0}})
        AmbosModos(host, c);
    // The same AR and usage 2 that gave 2095 pass on an export, so the local check belongs to
    // imports.
    Globales::gCstaImpExp = "E";
    AmbosModos(host, {"local, usage 2, export", r(2, "AR"), 0});
}

// ---- Units, currency, advantages ----

TEST_P(Reglas, UnitsCurrenciesAndAdvantagesMustBeValidToday) {
    // Each table gets a valid row and an ended one with the same kind of data, so the refusals
    // below come from the period.
    ref.Fila("UMM", {{"CUMMUNTMSR", "07"}}, "DUMMEFF", "DUMMFIN");
    ref.Fila("UMM", {{"CUMMUNTMSR", "99"}}, "DUMMEFF", "DUMMFIN", false);
    ref.Fila("DEV", {{"CDEV", "DOL"}}, "DDEVEFF", "DDEVFIN");
    ref.Fila("DEV", {{"CDEV", "AUS"}}, "DDEVEFF", "DDEVFIN", false);
    ref.Fila("VEN", {{"CVEN", "V1"}, {"LVENLBL", "Ventaja uno"}}, "DVENEFF", "DVENFIN");
    // In force but without a label, which is a different case from an advantage that does not
    // exist. The label checks further down depend on it.
    ref.Fila("VEN", {{"CVEN", "V2"}}, "DVENEFF", "DVENFIN");
    ref.Fila("VEN", {{"CVEN", "V3"}, {"LVENLBL", "Vieja"}}, "DVENEFF", "DVENFIN", false);
    std::string etiqueta;
    const auto umm = [](const char* u) {
        return [u](std::string& c) { return BatchFnc::ValidaUMM(u, c); };
    };
    const auto dev = [](const char* m) {
        return [m](std::string& c) { return BatchFnc::ValidaCartUntOfi(m, c); };
    };
    // The label is an output of the rule, so it is captured by reference. The other two lambdas
    // have no output besides the code.
    const auto ven = [&etiqueta](const char* v) {
        return [v, &etiqueta](std::string& c) { return BatchFnc::ValidaVentaja(v, etiqueta, c); };
    };
    for (const CasoRegla& c : std::vector<CasoRegla>{{"unit", umm("07"), 0},
                                                     {"ended unit", umm("99"), 2101},
                                                     {"no unit", umm(""), 2101},
                                                     {"currency", dev("DOL"), 0},
                                                     {"ended currency", dev("AUS"), 2140},
                                                     {"advantage", ven("V1"), 0},
                                                     {"ended advantage", ven("V3"), 2141}})
        AmbosModos(host, c);

    std::string codigo = "0";
    // A recognisable earlier value, to see whether the rule replaces it.
    etiqueta = "previa";
    ASSERT_TRUE(BatchFnc::ValidaVentaja("V1", etiqueta, codigo));
    EXPECT_EQ(etiqueta, "Ventaja uno");
    ASSERT_TRUE(BatchFnc::ValidaVentaja("V2", etiqueta, codigo));
    // A valid advantage without a label gets the substitute text, so the caller does not keep the
    // label of the one before.
    EXPECT_EQ(etiqueta, "Sin Descripción");
    etiqueta = "previa";
    EXPECT_FALSE(BatchFnc::ValidaVentaja("V3", etiqueta, codigo));
    // A refusal leaves the earlier label in place, so the label means something only after a true
    // result.
    EXPECT_EQ(etiqueta, "previa");

    // This function treats the two gaps the other way round from ValidaVentaja: a valid row
    // without a label gives an empty text, and the substitute text means that no row in force was
    // found, whether it has ended (V3) or does not exist (V9).
    EXPECT_EQ(BatchFnc::GetVentajaLbl("V1"), "Ventaja uno");
    EXPECT_EQ(BatchFnc::GetVentajaLbl("V2"), "");
    EXPECT_EQ(BatchFnc::GetVentajaLbl("V3"), "Sin Descripción");
    EXPECT_EQ(BatchFnc::GetVentajaLbl("V9"), "Sin Descripción");
}

// ---- Complementary-information codes ----

TEST_P(Reglas, TheComplementaryCodeGivesItsEntryFormByItsType) {
    // The options of TIPO link a type code to its entry form, so the codes can be any text: option
    // 1 is the numeric one, whatever its code is called.
    for (auto [opcion, codigo] : std::vector<std::pair<int, const char*>>{
             {1, "NUM"}, {2, "TXT"}, {3, "BOO"}, {4, "FEC"}, {5, "OTR"}})
        Ptr("TIPO", opcion, codigo);
    // Stores a complementary code. Without a mask the column is left out of the insert, so the
    // rule meets a row that has no mask.
    const auto zcp = [&](const char* czcp, const char* tipo, const char* ig, bool vigente = true,
                         const char* mascara = nullptr) {
        std::vector<std::pair<std::string, rt::Variant>> v = {
            {"CZCP", czcp}, {"CZCPTYP", tipo}, {"IZCPIG", ig}};
        if (mascara) v.emplace_back("CZCPMASCAR", mascara);
        ref.Fila("ZCP", v, "DZCPINI", "DZCPFIN", vigente);
    };
    zcp("C1", "NUM", "I", true, "9999.99");
    // The one code here with "G" in IZCPIG. ValidaCzcp accepts it and the item-level lookup at the
    // end refuses it.
    zcp("C2", "TXT", "G");
    zcp("C3", "BOO", "I");
    zcp("C4", "FEC", "I");
    zcp("C5", "OTR", "I");
    // A type that is not among the TIPO options. It falls back to a text of length 1, the same
    // result as option 5.
    zcp("C6", "???", "I");
    // Ended, and otherwise a normal text code, for the refusals of both lookups.
    zcp("C7", "TXT", "I", false);
    // The outputs expected for each code: type letter, kind of entry, length and numeric mask.
    struct Caso {
        const char* czcp;
        const char* tipo;
        dorquin::CK_TIPOS mascara;
        int32_t largo;
        const char* mascaraNum;
    } casos[] = {
        {"C1", "N", dorquin::CK_TIPOS::TDecimal, 13, "9999.99"},
        {"C2", "T", dorquin::CK_TIPOS::TText, 40, ""},
        {"C3", "B", dorquin::CK_TIPOS::TText, 1, ""},
        {"C4", "D", dorquin::CK_TIPOS::TDate, 77, ""},  // the length as it came
        {"C5", "T", dorquin::CK_TIPOS::TText, 1, ""},
        {"C6", "T", dorquin::CK_TIPOS::TText, 1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.czcp);
        // The outputs start with values that no row expects, so each one shows whether it was
        // written. "previa" must give way to an empty mask for the types without one, TLong must
        // be replaced, and 77 survives for the date alone, whose length the rule leaves untouched.
        std::string tipo, mascaraNum = "previa", codigo = "0";
        dorquin::CK_TIPOS mascara = dorquin::CK_TIPOS::TLong;
        int32_t largo = 77;
        ASSERT_TRUE(BatchFnc::ValidaCzcp(c.czcp, tipo, mascara, largo, mascaraNum, codigo));
        EXPECT_EQ(tipo, c.tipo);
        EXPECT_EQ(mascara, c.mascara);
        EXPECT_EQ(largo, c.largo);
        EXPECT_EQ(mascaraNum, c.mascaraNum);
        EXPECT_EQ(codigo, "0");
    }
    // Outputs for the refusal cases. Their contents are not checked; they exist because the rule
    // needs somewhere to write.
    std::string tipo;
    dorquin::CK_TIPOS mascara{};
    int32_t largo = 0;
    std::string mascaraNum;
    const auto r = [&](const char* czcp) {
        return [&, czcp](std::string& c) {
            return BatchFnc::ValidaCzcp(czcp, tipo, mascara, largo, mascaraNum, c);
        };
    };
    AmbosModos(host, {"ended", r("C7"), 2000});
    AmbosModos(host, {"unknown", r("C9"), 2000});

    // The item-level lookup always shows its message.
    host.ClearRecord();
    // Takes no code argument, so there is no mode to choose. It accepts C1, which is in force and
    // marked "I".
    EXPECT_TRUE(BatchFnc::ValidaCzcpItem("C1"));
    EXPECT_TRUE(host.Boxes().empty());
    // Three reasons lead to the same 2000: C2 is marked "G", C7 has ended and C9 does not exist.
    // The record is cleared on each round, so the count of one box holds for each code by itself.
    for (const char* czcp : {"C2", "C7", "C9"}) {
        host.ClearRecord();
        EXPECT_FALSE(BatchFnc::ValidaCzcpItem(czcp)) << czcp;
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt, itemstest::TextoMensaje(2000));
    }
}

// ---- Declaration to cancel ----

TEST_P(Reglas, TheDeclarationToCancelHandsBackItsCheckResult) {
    // One customs office and one destination type in force. The numbers below differ from these to
    // reach the last two checks.
    ref.Fila("BUR", {{"CBUR", "001"}}, "DBUREFF", "DBURFIN");
    ref.Fila("STA", {{"ISTA", "IC04"}}, "DSTAEFF", "DSTAFIN");
    // The number without its control letter: year 24, office 001, type IC04 and a sequence. The
    // letter is computed with the program's own function, so the sample stays valid without a
    // letter written here.
    const std::string base = "24001IC04000123";
    const std::string bien = base + Catalogo::LetraControl(base);
    // Any letter but the right one will do: "A", or "B" when "A" happens to be right.
    const std::string mal = base + (Catalogo::LetraControl(base) == "A" ? "B" : "A");
    // The results tell the outcomes apart: 0 for a good number, 1 for the older numbering, and
    // from -1 to -4 the layout, the letter, the office and the destination type. The samples for
    // office 999 and type ZZ99 carry a correct letter, so they get past the letter check and fail
    // where intended.
    struct Caso {
        std::string iddt;
        int16_t resultado;
        int mensaje;
    } casos[] = {
        {bien, 0, 0},
        {"X12345678901", 1, 0},  // older numbering
        {"X1234567890A", -1, 2055},
        {"123", -1, 2055},
        {mal, -2, 402},
        {"24999IC04000123" + Catalogo::LetraControl("24999IC04000123"), -3, 19},
        {"24001ZZ99000123" + Catalogo::LetraControl("24001ZZ99000123"), -4, 410},
    };
    for (const Caso& c : casos) {
        // 99 is not a result of the rule. It is set again inside the lambda so that each mode has
        // to write its own result, and a value left by the first run cannot pass for the second.
        int16_t resultado = 99;
        AmbosModos(host, {c.iddt.c_str(),
                          [&](std::string& codigo) {
                              resultado = 99;
                              return BatchFnc::ValidaIddtApu(c.iddt, codigo, resultado);
                          },
                          c.mensaje});
        EXPECT_EQ(resultado, c.resultado) << c.iddt;
    }
}

// ---- Position and Naladisa-Gatt code on the test customs server ----

class ReglasSrvBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    // Prepares an answer for one position, 8471.30.00.100, on the operation date written as
    // 20240315. The control letter is not part of what is sent, so the replies are registered
    // without it.
    void SetUp() override {
        servertest::Servidor::SetUp();
        db->SetOperDate("15/03/2024");
        Globales::gIddt = kIddt;
        Mensajes(tdb, {2041, 2043, 2047, 59});
        servicios.Responde(
            "sa_ktax", {"8471.30.00.100", "20240315"},
            testsupport::Ok({{"UMM", "07"}, {"SUFV", "S"}, {"UDE", "N"}, {"MyM", "M"}}));
        servicios.Responde("sd_descvor", {"8471.30.00.100", "20240315"},
                           testsupport::Ok({{"Máquinas para tratamiento de datos"}}));
    }
    // Gathers the arguments of ValidaPosicion together with its result, so a test can read one
    // object. `posicion` and `codigo` go in as well as out: the first comes back with its points,
    // the second chooses the mode and receives the refusal.
    struct Salida {
        std::string posicion, fecha, unidadEst, sufijos, unidadEsp, mym, descripcion, codigo,
            titulo;
        bool ok = false;
    };
    // Starts from empty outputs on each call, so nothing from an earlier position can be mistaken
    // for a new answer.
    Salida Posicion(const std::string& posicion, const std::string& codigo) {
        Salida s;
        s.posicion = posicion;
        s.codigo = codigo;
        s.ok = BatchFnc::ValidaPosicion(s.posicion, s.fecha, s.unidadEst, s.sufijos, s.unidadEsp,
                                        s.mym, s.descripcion, s.codigo, s.titulo);
        return s;
    }
    // Counts the requests a service has received, to show when a rule stops before asking.
    size_t Llamadas(const char* servicio) { return servicios.Pedidos(servicio).size(); }
};

class ReglasSrv : public testsupport::OnEngine<ReglasSrvBase> {};

TEST_P(ReglasSrv, APositionIsDottedCheckedAndDescribedByTheServer) {
    // Given without points and with its letter G: the points are put in, the letter is checked,
    // and 8471.30.00.100 is what goes to both services. The code is empty, so a refusal would show
    // a box, and the check for no boxes at the end covers that.
    const Salida s = Posicion("84713000100G", "");
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.posicion, "8471.30.00.100G");
    EXPECT_EQ(s.fecha, "20240315");
    EXPECT_EQ(s.unidadEst, "07");
    EXPECT_EQ(s.sufijos, "S");
    EXPECT_EQ(s.unidadEsp, "N");
    EXPECT_EQ(s.mym, "M");
    EXPECT_EQ(s.descripcion, "Máquinas para tratamiento de datos");
    EXPECT_EQ(servicios.Pedidos("sa_ktax")[0][0],
              (std::vector<std::string>{"8471.30.00.100", "20240315"}));
    EXPECT_EQ(servicios.Pedidos("sd_descvor")[0][0],
              (std::vector<std::string>{"8471.30.00.100", "20240315"}));
    EXPECT_TRUE(host.Boxes().empty());

    // A courier destination type turns "S" into "N"; other flags stay as given.
    Ptr("COURIER", 1, "IC04");
    // The server still answers "S" for this position. The "N" comes from the destination type now
    // being listed under COURIER.
    EXPECT_EQ(Posicion("8471.30.00.100G", "0").sufijos, "N");
    // A second reply for the same service and arguments takes the place of the one from the
    // set-up. It has neither UDE nor MyM, to show what a pair left out turns into.
    servicios.Responde("sa_ktax", {"8471.30.00.100", "20240315"},
                       testsupport::Ok({{"UMM", "07"}, {"SUFV", "X"}}));
    // The courier row is still there, so "X" coming back unchanged shows that the conversion
    // applies to "S" and not to whatever flag arrives.
    const Salida x = Posicion("8471.30.00.100G", "0");
    EXPECT_EQ(x.sufijos, "X");
    EXPECT_EQ(x.unidadEsp, "");  // a missing pair is empty
}

TEST_P(ReglasSrv, ALayoutOrCheckLetterFailureNeverCallsTheServer) {
    // Posicion works on its own copy of the code, so the result is copied back into `c`. Without
    // that AmbosModos would not see the number written.
    const auto r = [this](const char* p) {
        return [this, p](std::string& c) {
            const Salida s = Posicion(p, c);
            c = s.codigo;
            return s.ok;
        };
    };
    // A digit in the place of the letter or a wrong length gives 2043. When the layout fits and
    // the letter is wrong, the number is 2041, with or without points in the input: H stands where
    // G is right.
    for (const CasoRegla& c :
         std::vector<CasoRegla>{{"last is a digit", r("8471.30.00.1001"), 2043},
                                {"no layout", r("8471300010"), 2043},
                                {"wrong letter", r("8471.30.00.100H"), 2041},
                                {"wrong letter, plain", r("84713000100H"), 2041}})
        AmbosModos(host, c);
    EXPECT_EQ(Llamadas("sa_ktax") + Llamadas("sd_descvor"), 0u);
}

TEST_P(ReglasSrv, TheServersRefusalsComeBackByTheMode) {
    // A refusal by the server itself: a status other than OK, with its text. The letter Q used
    // below is right for this position, so the rule gets as far as asking.
    servicios.Responde("sa_ktax", {"0101.21.00.000", "20240315"},
                       {{"!OK", "Posición inexistente"}, {}});
    // With "0" the code receives the server's own text instead of a number, and the title is
    // handed back apart for the caller to show. The second service is not asked once the first has
    // refused.
    Salida s = Posicion("0101.21.00.000Q", "0");
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.codigo, "Posición inexistente");
    EXPECT_EQ(s.titulo, "57 - Mensaje 57");
    EXPECT_EQ(Llamadas("sd_descvor"), 0u);
    // With an empty code the same title and text go into a box, listed by Cajas as title, bar,
    // text.
    s = Posicion("0101.21.00.000Q", "");
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(Cajas(), (std::vector<std::string>{"57 - Mensaje 57|Posición inexistente"}));

    // No description: 2042, written or shown under the description's title.
    host.ClearRecord();
    // The first service now accepts the position, while no description has been prepared for it,
    // so the refusal comes from the second step.
    servicios.Responde("sa_ktax", {"0101.21.00.000", "20240315"}, testsupport::Ok({{"UMM", "01"}}));
    // A blank code acts like an empty one: a box is shown and the code comes back empty.
    s = Posicion("0101.21.00.000Q", " ");
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(Cajas(), (std::vector<std::string>{"59 - Mensaje 59|2042 - Mensaje 2042"}));
    EXPECT_EQ(s.codigo, "");
    s = Posicion("0101.21.00.000Q", "0");
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.codigo, "2042");
    // The unit from the first service is already written when the description fails, so filled
    // outputs do not mean that the position was accepted.
    EXPECT_EQ(s.unidadEst, "01");
    // Still the one box from the blank code. The call with "0" added none.
    EXPECT_EQ(host.Boxes().size(), 1u);
}

TEST_P(ReglasSrv, TheNaladisaGattCodeSendsItsKind) {
    // The kind sent as the last argument follows from the layout: four digits before the first
    // point give "N", two give "G". The replies cover the outcomes: "1" accepts, "0" gives 2045,
    // and an answer without rows gives 2046.
    servicios.Responde("sd_nalad", {"20240315", "1234.56.78", "N"}, testsupport::Ok({{"1"}}));
    servicios.Responde("sd_nalad", {"20240315", "12.34.56.78", "G"}, testsupport::Ok({{"1"}}));
    servicios.Responde("sd_nalad", {"20240315", "9999.99.99", "N"}, testsupport::Ok({{"0"}}));
    servicios.Responde("sd_nalad", {"20240315", "99.99.99.99", "G"}, testsupport::Ok());
    std::string tipo, codigo = "0";
    ASSERT_TRUE(BatchFnc::ValidaIespNalgat("1234.56.78", tipo, codigo));
    EXPECT_EQ(tipo, "N");
    ASSERT_TRUE(BatchFnc::ValidaIespNalgat("12.34.56.78", tipo, codigo));
    EXPECT_EQ(tipo, "G");
    EXPECT_FALSE(BatchFnc::ValidaIespNalgat("9999.99.99", tipo, codigo));
    EXPECT_EQ(codigo, "2045");
    // Set back to "0" because the code holds 2045 from the call before, and this one has to start
    // in the writing mode again.
    codigo = "0";
    EXPECT_FALSE(BatchFnc::ValidaIespNalgat("99.99.99.99", tipo, codigo));
    EXPECT_EQ(codigo, "2046");
    EXPECT_EQ(Llamadas("sd_nalad"), 4u);
    // An empty code repeats the refused search in the box mode. It asks the server again, which
    // makes the fifth call.
    codigo.clear();
    EXPECT_FALSE(BatchFnc::ValidaIespNalgat("9999.99.99", tipo, codigo));
    EXPECT_EQ(Cajas().back(), "38 - Mensaje 38|2045 - Mensaje 2045");

    const auto r = [&tipo](const char* n) {
        return [&tipo, n](std::string& c) { return BatchFnc::ValidaIespNalgat(n, tipo, c); };
    };
    // Neither text has a layout from which a kind could be told, so both are refused with 2047
    // before the server is asked. The count after the loop stays at five.
    for (const CasoRegla& c :
         std::vector<CasoRegla>{{"1234.5678", r("1234.5678"), 2047}, {"empty", r(""), 2047}})
        AmbosModos(host, c);
    EXPECT_EQ(Llamadas("sd_nalad"), 5u);
}

TEST_P(ReglasSrv, TheItemFormsPositionEntryRunsTheRule) {
    // Connects the later:: entries to the rules; ValidaPosicion is called through its entry below.
    items::Install();
    // The form's entry has fewer outputs than the rule: the date, the MyM flag and the title are
    // not handed over.
    std::string posicion = "84713000100G", unidadEst, sufijos, unidadEsp, descripcion, error;
    ASSERT_TRUE(later::BatchFnc::ValidaPosicion(posicion, unidadEst, sufijos, unidadEsp,
                                                descripcion, error));
    // Joined into one text so that a single comparison covers the five values and a failure shows
    // them together.
    EXPECT_EQ(posicion + "|" + unidadEst + "|" + sufijos + "|" + unidadEsp + "|" + descripcion,
              "8471.30.00.100G|07|S|N|Máquinas para tratamiento de datos");
    posicion = "8471.30.00.100H";
    // "0" chooses the writing mode, so the wrong letter H comes back as 2041 in `error` and no box
    // appears.
    error = "0";
    EXPECT_FALSE(later::BatchFnc::ValidaPosicion(posicion, unidadEst, sufijos, unidadEsp,
                                                 descripcion, error));
    EXPECT_EQ(error, "2041");
    EXPECT_TRUE(host.Boxes().empty());
}

// Each fixture needs its own instantiation; without it the TEST_P bodies of that fixture would not
// run.
TEKAL_ON_BOTH_ENGINES(Reglas);
TEKAL_ON_BOTH_ENGINES(ReglasSrv);

}  // namespace
