// The item field rules of amounts and quantities on the program's database, each in both
// modes, with the quantities that follow one another by unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Globales.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "core/testing/core_db.h"
#include "items/BatchFnc.h"
#include "items/Install.h"
#include "items/tests/modos.h"
#include "rt/decimal.h"
#include "testsupport/scripted_host.h"

namespace {

using itemstest::AmbosModos;
using itemstest::CasoRegla;
using rt::Decimal;

// Runs the amount rules through lambdas that take a code string, handing them to AmbosModos with
// the message number expected, where 0 stands for a pass. The fixture sets the operation date, the
// globals and the message rows, and its Item helper stores the other items that the sum checks add
// up. Rules that also write quantities are called directly as well, with outputs started at 9, so
// that a value left alone can be told from one written as 0. The last test goes through the
// later:: entries, which need items::Install first.
constexpr const char* kIddtReglasMontos = "17001IC04000001K";

// Amounts are parsed from text so that a step such as 0.01 or 0.0000004 reaches Decimal exactly,
// without passing through a binary double.
Decimal DReglasMontos(const char* s) {
    return Decimal::Parse(s);
}

// Shared ground for the amount rules: one import declaration and a message text for each number
// the cases expect. The rules read globals, so a case that changes one affects the calls after it
// in the same test.
class ReglasMontosBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // The base set-up goes first because everything after it works on what the base provides: db,
    // tdb and Ptr.
    void SetUp() override {
        coretest::CoreDb::SetUp();
        db->SetOperDate("15/03/2024");
        // The rules take no declaration number as an argument. This is the declaration under which
        // Item stores its rows by default.
        Globales::gIddt = kIddtReglasMontos;
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gCstaImpExp = "I";
        // Option 0 is import and option 1 export. With gCstaImpExp at "I" the cases start as
        // imports, and the coefficient test switches to "E" half-way.
        Ptr("IMPEXP", 0, "I");
        Ptr("IMPEXP", 1, "E");
        // A case that expects a further number needs its row here too: the texts have the fixed
        // form "Mensaje 2135", so a box can be matched to its number.
        for (int n : {2121, 2122, 2123, 2130, 2131, 2132, 2134, 2135, 2145, 2150,
                      2160, 2161, 2162, 4050, 9071, 9072, 9073, 9074, 9075, 9076})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
    }
    void TearDown() override {
        // The globals outlive the fixture object, so they are reset here. Otherwise an "E" left by
        // one test would turn the next one into an export.
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    // Stores an item whose NART and NARTEXT are the same text, so the nartext a rule receives can
    // single out the item's own row. Insurance and freight default to 0 and so add nothing to a
    // sum.
    void Item(const char* nart, const char* tipo, const char* fob, const char* seguro = "0",
              const char* flete = "0", const char* iddt = kIddtReglasMontos) {
        tdb.Insert("ART", {{"IDDT", iddt},
                           {"NART", nart},
                           {"NARTEXT", nart},
                           {"CARTTYP", tipo},
                           {"MARTFOB", DReglasMontos(fob)},
                           {"MARTASS", DReglasMontos(seguro)},
                           {"MARTFLE", DReglasMontos(flete)}});
    }

    // Collects the message boxes the rules show. GoogleTest builds a new fixture for each test, so
    // the record starts empty.
    testsupport::ScriptedHost host;
};

class ReglasMontos : public testsupport::OnEngine<ReglasMontosBase> {};

TEST_P(ReglasMontos, TheSignRulesZeroPassesTheFirstGroupAndIsRefusedByTheSecond) {
    using Regla = bool (*)(const Decimal&, std::string&);
    // `ceroPasa` separates the two groups. The message number cannot do it, since 2135 occurs in
    // both.
    struct Signo {
        const char* nombre;
        Regla regla;
        bool ceroPasa;
        int mensaje;
    } reglas[] = {
        {"ValidaMartAjuInc", BatchFnc::ValidaMartAjuInc, true, 4050},
        {"ValidaMartAjuDed", BatchFnc::ValidaMartAjuDed, true, 4050},
        {"ValidaMartInsCon", BatchFnc::ValidaMartInsCon, true, 2135},
        {"ValidaMartInsTmp", BatchFnc::ValidaMartInsTmp, true, 2135},
        {"ValidaMsbtFob", BatchFnc::ValidaMsbtFob, false, 2134},
        {"ValidaQafiCanc", BatchFnc::ValidaQafiCanc, false, 2135},
        {"ValidaQartUntApu", BatchFnc::ValidaQartUntApu, false, 2135},
        {"ValidaQsbtUntEst", BatchFnc::ValidaQsbtUntEst, false, 2135},
        {"ValidaSCant", BatchFnc::ValidaSCant, false, 2135},
        {"ValidaSCantEsp", BatchFnc::ValidaSCantEsp, false, 2135},
    };
    // Each rule gets a value just below zero, zero and one just above. For ValidaMartInsCon that
    // gives 2135, pass, pass; for ValidaSCant it gives 2135, 2135, pass.
    for (const Signo& s : reglas)
        for (const char* valor : {"-0.01", "0", "0.01"}) {
            const Decimal v = DReglasMontos(valor);
            const bool pasa = v > Decimal(0) || (v == Decimal(0) && s.ceroPasa);
            // Held in a named string because the case receives a bare pointer to its characters,
            // which must stay valid while AmbosModos runs.
            const std::string que = std::string(s.nombre) + " " + valor;
            AmbosModos(host, {que.c_str(), [&](std::string& c) { return s.regla(v, c); },
                              pasa ? 0 : s.mensaje});
        }
}

TEST_P(ReglasMontos, TheItemFobAgainstTheCoverAndTheOtherItems) {
    // Builds a case from the item's FOB, with a cover of 100 and item "0009", which is not stored,
    // so no row is left out as its own. Zero is refused even for type G, so the sign check comes
    // before the exemption that lets a type G of 500 pass.
    const auto fob = [](const char* f, const char* tipo = "N", const char* caratula = "100",
                        const char* nartext = "0009") {
        // Captures by copy, since the parameters are gone once the outer lambda returns. The
        // pointers copied lead to string literals, which last for the whole run.
        return [=](std::string& c) {
            return BatchFnc::ValidaMartFob(DReglasMontos(f), DReglasMontos(caratula), tipo, nartext,
                                           c);
        };
    };
    // The only item of the declaration.
    for (const CasoRegla& c :
         std::vector<CasoRegla>{{"0", fob("0"), 2134},
                                {"0, type G", fob("0", "G"), 2134},
                                {"negative", fob("-5"), 2134},
                                {"equal", fob("100"), 0},
                                {"equal cut after two", fob("100.004"), 0},
                                {"0.01 above: the sum refuses", fob("100.01"), 2131},
                                {"0.02 above", fob("100.02"), 2130},
                                {"type G above", fob("500", "G"), 0}})
        AmbosModos(host, c);

    // Other items count unless of type "G"; the item's own stored row does not.
    Item("0001", "N", "60");
    // Left out of the sum by its type. If its 30 counted, 60 + 30 + 40 would be 130 and the first
    // case below would fail.
    Item("0002", "G", "30");
    // The own row of the item under check, since the cases below pass nartext "0003". Its stored
    // 90 gives way to the amount being validated.
    Item("0003", "N", "90");
    // Same item number under another declaration. Its 500 would put any sum above the cover of 100
    // if the rule did not filter by declaration.
    Item("0001", "N", "500", "0", "0", "17001IC04000002X");
    // What counts is 60 from item 0001. 60 + 40 = 100 meets the cover and passes, 60 + 40.01 =
    // 100.01 gives 2131, and type G with 90 passes although 60 + 90 is 150.
    for (const CasoRegla& c :
         std::vector<CasoRegla>{{"with the others at the cover", fob("40", "N", "100", "0003"), 0},
                                {"with the others above", fob("40.01", "N", "100", "0003"), 2131},
                                {"type G is not summed", fob("90", "G", "100", "0003"), 0}})
        AmbosModos(host, c);
}

TEST_P(ReglasMontos, InsuranceAndFreightAgainstTheCoverTheOthersAndTheirUsage) {
    // Insurance and freight are both 6, so one set of cases serves the two rules. The type G row
    // after it holds 50 of each and must stay out of the sums.
    Item("0001", "N", "0", "6", "6");
    Item("0002", "G", "0", "50", "50");
    using Regla = bool (*)(int32_t, const Decimal&, const Decimal&, const std::string&,
                           const std::string&, std::string&);
    // The two rules differ in their three numbers: `excede` when the amount alone passes the
    // cover, `suma` when it does so together with the other items, `falta` when usage 0 finds no
    // positive amount.
    struct Monto {
        const char* nombre;
        Regla regla;
        int excede, suma, falta;
    } reglas[] = {{"ValidaMartAss", BatchFnc::ValidaMartAss, 9074, 9075, 9076},
                  {"ValidaMartFle", BatchFnc::ValidaMartFle, 9071, 9072, 9073}};
    for (const Monto& m : reglas) {
        const auto r = [&m](int uso, const char* monto, const char* tipo = "N") {
            return [=](std::string& c) {
                return m.regla(uso, DReglasMontos(monto), DReglasMontos("10"), tipo, "0009", c);
            };
        };
        // The cover is 10 and the other items bring 6. An amount of 4 makes exactly 10 and passes,
        // while 4.01 makes 10.01 and gives `suma`. 10.001 gives `excede`, so the amount alone is
        // compared first and without the cent of tolerance the FOB has. Type G lifts the limits,
        // as 70 shows, but not the need for an amount under usage 0.
        const std::vector<CasoRegla> casos = {
            {"usage 1, 0", r(1, "0"), 0},
            {"usage 0, 0", r(0, "0"), m.falta},
            {"usage 0, type G, 0", r(0, "0", "G"), m.falta},
            {"usage 0, negative", r(0, "-1"), m.falta},
            {"within, with the others", r(0, "4"), 0},
            {"0.001 above the cover", r(1, "10.001"), m.excede},
            {"with the others above", r(1, "4.01"), m.suma},
            {"type G above the cover", r(1, "70", "G"), 0},
        };
        for (const CasoRegla& c : casos) {
            const std::string que = std::string(m.nombre) + ": " + c.que;
            AmbosModos(host, {que.c_str(), c.regla, c.mensaje});
        }
    }
}

TEST_P(ReglasMontos, TheCoefficientIsCappedAtAHundredOnImportsOnly) {
    const auto r = [](const char* v) {
        return [v](std::string& c) { return BatchFnc::ValidaMartCoefic(DReglasMontos(v), c); };
    };
    // The limit itself is allowed: 100 passes and 100.5 is refused.
    AmbosModos(host, {"100", r("100"), 0});
    AmbosModos(host, {"100.5 import", r("100.5"), 2145});
    // The rule reads the global on each call, so the same 100.5 now passes. TearDown puts the
    // global back.
    Globales::gCstaImpExp = "E";
    AmbosModos(host, {"100.5 export", r("100.5"), 0});
}

TEST_P(ReglasMontos, TheDeclaredQuantityGivesTheUnitPriceAndTheQuantitiesOfItsUnit) {
    // `unidad` decides which quantity follows the declared one: the statistical unit fills `est`,
    // the specific unit fills `esp`, "01" fills `kilos`, and an empty unit fills none of them. The
    // unit price is rounded to five decimals, not cut: 20 / 3 gives 6.66667.
    struct Caso {
        const char* cantidad;
        const char* fob;
        const char* unidad;
        const char* unitario;
        const char* est;
        const char* kilos;
        const char* esp;
    } casos[] = {
        // statistical unit "07", specific unit "05"; outputs start at 9
        {"3", "10", "", "3.33333", "9", "9", "9"},
        {"3", "20", "07", "6.66667", "3", "9", "9"},
        {"4", "10", "05", "2.5", "9", "9", "4"},
        {"2", "10", "01", "5", "9", "2", "9"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cantidad) + "|" + c.fob + "|" + c.unidad);
        // 9 is no result of any row above, so an output still at 9 was not touched.
        Decimal unitario(9), est(9), kilos(9), esp(9);
        std::string codigo = "0";
        ASSERT_TRUE(BatchFnc::ValidaQartUntDcl(DReglasMontos(c.cantidad), DReglasMontos(c.fob),
                                               unitario, c.unidad, "07", est, kilos, "05", esp,
                                               codigo));
        EXPECT_EQ(unitario, DReglasMontos(c.unitario));
        EXPECT_EQ(est, DReglasMontos(c.est));
        EXPECT_EQ(kilos, DReglasMontos(c.kilos));
        EXPECT_EQ(esp, DReglasMontos(c.esp));
    }
    // New outputs, declared outside the lambda so that they can be inspected after both modes have
    // run.
    Decimal unitario(9), est(9), kilos(9), esp(9);
    // All three units are "01" here, so an accepted quantity would write every output. Quantity 0
    // is refused before the unit price is divided by it.
    AmbosModos(host, {"0",
                      [&](std::string& c) {
                          return BatchFnc::ValidaQartUntDcl(DReglasMontos("0"), DReglasMontos("10"),
                                                            unitario, "01", "01", est, kilos, "01",
                                                            esp, c);
                      },
                      2135});
    EXPECT_EQ(unitario + est + kilos + esp, Decimal(36));  // nothing written
}

TEST_P(ReglasMontos, TheStatisticalQuantityGivesTheDeclaredOneAndTheKilos) {
    // The statistical quantity is 5 throughout. Equal units copy it to the declared quantity;
    // different units set that one to 0 instead of leaving it at 9. The kilos take the 5 when the
    // statistical unit is "01" and stay as they were otherwise.
    struct Caso {
        const char* unidad;
        const char* unidadEst;
        const char* kilos;
        const char* declarada;
    } casos[] = {
        {"07", "07", "9", "5"},
        {"05", "07", "9", "0"},
        {"05", "01", "5", "0"},
        {"01", "01", "5", "5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.unidad) + "|" + c.unidadEst);
        Decimal kilos(9), declarada(9);
        std::string codigo = "0";
        ASSERT_TRUE(BatchFnc::ValidaQartUntEst(DReglasMontos("5"), c.unidad, c.unidadEst, kilos,
                                               declarada, codigo));
        EXPECT_EQ(kilos, DReglasMontos(c.kilos));
        EXPECT_EQ(declarada, DReglasMontos(c.declarada));
    }
    // A refused quantity must leave both outputs alone, although the units "01" and "01" would
    // fill the two of them on a pass: 9 + 9 stays 18.
    Decimal kilos(9), declarada(9);
    AmbosModos(host, {"0",
                      [&](std::string& c) {
                          return BatchFnc::ValidaQartUntEst(DReglasMontos("0"), "01", "01", kilos,
                                                            declarada, c);
                      },
                      2135});
    EXPECT_EQ(kilos + declarada, Decimal(18));
}

TEST_P(ReglasMontos, TheNetKilosAgainstAStatisticalQuantityInKilos) {
    // Arguments are the net kilos, the statistical unit and the statistical quantity.
    const auto r = [](const char* k, const char* u, const char* q) {
        return [=](std::string& c) {
            return BatchFnc::ValidaQartKgrNet(DReglasMontos(k), u, DReglasMontos(q), c);
        };
    };
    // The sign is checked first, so -1 against an equal -1 still gives 2135. The comparison needs
    // unit "01" and a quantity other than 0: 12.5 against 12 gives 2122 in "01" and passes in
    // "07".
    for (const CasoRegla& c :
         std::vector<CasoRegla>{{"0", r("0", "07", "0"), 2135},
                                {"negative", r("-1", "01", "-1"), 2135},
                                {"equal in 01", r("12.5", "01", "12.5"), 0},
                                {"01 with no quantity", r("12.5", "01", "0"), 0},
                                {"differs in 01", r("12.5", "01", "12"), 2122},
                                {"differs in 07", r("12.5", "07", "12"), 0}})
        AmbosModos(host, c);
}

TEST_P(ReglasMontos, TheWholeItem) {
    // The defaults form an item that passes: FOB 100, and 5 in unit "07" both declared and
    // statistical. A case changes just the fields it is about, so its number can be traced to
    // them.
    struct Datos {
        const char* fob = "100";
        const char* ded = "0";
        const char* inc = "0";
        const char* kilos = "0";
        const char* unidad = "07";
        const char* cantidad = "5";
        const char* unidadEst = "07";
        const char* cantidadEst = "5";
        const char* unidadEsp = "";
        const char* cantidadEsp = "0";
    };
    // Takes and captures the data by value, because the case runs later, when the object built for
    // it no longer exists.
    const auto r = [](Datos i) {
        return [i](std::string& c) {
            return BatchFnc::ValidaMontosItem(
                DReglasMontos(i.fob), DReglasMontos(i.ded), DReglasMontos(i.inc),
                DReglasMontos(i.kilos), i.unidad, DReglasMontos(i.cantidad), i.unidadEst,
                DReglasMontos(i.cantidadEst), i.unidadEsp, DReglasMontos(i.cantidadEsp), c);
        };
    };
    // Applies a change to a fresh set of defaults and returns the copy, so no case inherits
    // another's changes.
    const auto con = [](auto cambia) {
        Datos i;
        cambia(i);
        return i;
    };
    // The deduction may reach FOB plus inclusion, 100 + 10 = 110, compared to six decimals:
    // 110.0000004 passes and 110.000001 gives 2132. Two empty units count as the same unit, so 5
    // declared against 0 statistical gives 2160. With "07" declared and the statistical unit empty
    // the units differ, and nothing is compared.
    const std::vector<CasoRegla> casos = {
        {"consistent", r(Datos{}), 0},
        {"FOB 0", r(con([](Datos& i) { i.fob = "0"; })), 2134},
        {"deduction = FOB + inclusion", r(con([](Datos& i) { i.ded = "110", i.inc = "10"; })), 0},
        {"deduction larger at the 7th decimal",
         r(con([](Datos& i) { i.ded = "110.0000004", i.inc = "10"; })), 0},
        {"deduction larger", r(con([](Datos& i) { i.ded = "110.000001", i.inc = "10"; })), 2132},
        {"declared 01 against the kilos", r(con([](Datos& i) {
             // 12 declared in unit "01" against 12.5 kilos gives 2123. The statistical side is
             // emptied so that it takes no part.
             i.unidad = "01", i.cantidad = "12", i.kilos = "12.5", i.unidadEst = "",
             i.cantidadEst = "0";
         })),
         2123},
        {"declared 01, no kilos", r(con([](Datos& i) {
             // The kilos stay at their default of 0, which counts as not given, so the 12 has
             // nothing to match.
             i.unidad = "01", i.cantidad = "12", i.unidadEst = "", i.cantidadEst = "0";
         })),
         0},
        {"statistical 01 against the kilos",
         r(con([](Datos& i) { i.kilos = "4", i.unidadEst = "01", i.cantidadEst = "5"; })), 2122},
        {"specific 01 against the kilos",
         r(con([](Datos& i) { i.kilos = "4", i.unidadEsp = "01", i.cantidadEsp = "5"; })), 2121},
        {"statistical = declared unit, quantities differ",
         r(con([](Datos& i) { i.cantidadEst = "6"; })), 2160},
        {"empty statistical unit, declared unit set",
         r(con([](Datos& i) { i.unidadEst = "", i.cantidadEst = "0"; })), 0},
        {"both units empty",
         r(con([](Datos& i) { i.unidad = "", i.unidadEst = "", i.cantidadEst = "0"; })), 2160},
        {"specific = declared unit, quantities differ",
         r(con([](Datos& i) { i.unidadEsp = "07", i.cantidadEsp = "4"; })), 2161},
        {"specific = statistical unit, quantities differ", r(con([](Datos& i) {
             // The declared unit stays "07", so neither 2160 nor 2161 can apply and the difference
             // between 3 and 4 is reported as 2162.
             i.unidadEst = "05", i.cantidadEst = "3", i.unidadEsp = "05", i.cantidadEsp = "4";
         })),
         2162},
        {"specific = statistical unit, equal", r(con([](Datos& i) {
             i.unidadEst = "05", i.cantidadEst = "3", i.unidadEsp = "05", i.cantidadEsp = "3";
         })),
         0},
    };
    for (const CasoRegla& c : casos) AmbosModos(host, c);

    // The kilos rule alone.
    EXPECT_TRUE(BatchFnc::CoincideKgrNet(DReglasMontos("3"), "", DReglasMontos("4")));
    EXPECT_TRUE(BatchFnc::CoincideKgrNet(DReglasMontos("0"), "01", DReglasMontos("4")));
    EXPECT_TRUE(BatchFnc::CoincideKgrNet(DReglasMontos("3"), "07", DReglasMontos("4")));
    EXPECT_TRUE(BatchFnc::CoincideKgrNet(DReglasMontos("4"), "01", DReglasMontos("4")));
    // A refusal takes all three conditions at once: unit "01", a first amount other than 0, and a
    // difference. The calls above drop one of them in turn.
    EXPECT_FALSE(BatchFnc::CoincideKgrNet(DReglasMontos("3"), "01", DReglasMontos("4")));
}

TEST_P(ReglasMontos, PresenceIsTheYesOrTheNoCodeAndEveryProductCodePasses) {
    Ptr("TABON", 1, "S");
    Ptr("TABON", 2, "N");
    const auto r = [](const char* p) {
        return [p](std::string& c) { return BatchFnc::ValidaPresencia(p, c); };
    };
    for (const CasoRegla& c : std::vector<CasoRegla>{{"yes", r("S"), 0},
                                                     {"no", r("N"), 0},
                                                     {"empty", r(""), 2150},
                                                     {"other", r("X"), 2150}})
        AmbosModos(host, c);
    // The rule accepts even an empty code or free text, and must leave both strings as they came:
    // the product code and the "0" in the message.
    for (const char* ean : {"", "7791234567890", "no es un código"}) {
        std::string codigo = ean, mensaje = "0";
        EXPECT_TRUE(BatchFnc::ValidaEAN(codigo, mensaje));
        EXPECT_EQ(codigo, ean);
        EXPECT_EQ(mensaje, "0");
    }
}

TEST_P(ReglasMontos, TheItemFormsEntriesRunTheseRules) {
    // The later:: entries are slots that have to be filled before they are called. This call
    // connects them to the rules.
    items::Install();
    int32_t regla = 0;
    // This entry reports through an integer instead of a code string. The unit is "01" with 5
    // declared, so 5 kilos pass and 4 kilos give 2123.
    const auto montos = [&regla](const char* fob, const char* kilos) {
        return later::BatchFnc::ValidaMontosItem(
            DReglasMontos(fob), DReglasMontos("0"), DReglasMontos("0"), DReglasMontos(kilos), "01",
            DReglasMontos("5"), "07", DReglasMontos("3"), "", DReglasMontos("0"), regla);
    };
    EXPECT_TRUE(montos("100", "5"));
    EXPECT_EQ(regla, 0);
    EXPECT_FALSE(montos("0", "5"));
    EXPECT_EQ(regla, 2134);
    // `regla` still holds 2134 from the call before, so this also shows that a new refusal
    // overwrites it.
    EXPECT_FALSE(montos("100", "4"));
    EXPECT_EQ(regla, 2123);
    EXPECT_TRUE(host.Boxes().empty());  // the item form shows the number itself

    // An empty code asks for a message box instead of a written number. The two refusals, 0 and
    // 101 on an import, therefore show one box each, in call order.
    std::string codigo;
    EXPECT_FALSE(later::BatchFnc::ValidaSCant(DReglasMontos("0"), codigo));
    EXPECT_FALSE(later::BatchFnc::ValidaMartCoefic(DReglasMontos("101"), codigo));
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[0].prompt, itemstest::TextoMensaje(2135));
    EXPECT_EQ(host.Boxes()[1].prompt, itemstest::TextoMensaje(2145));
}

// The TEST_P bodies above need this instantiation to run, once per engine.
TEKAL_ON_BOTH_ENGINES(ReglasMontos);

}  // namespace
