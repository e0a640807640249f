// The manual liquidation form's field rules (each refusal with its catalogue box) and the
// validity checks of its OK, with the error each raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "budget/FrmLManReglas.h"
#include "budget/FrmLMan_internal.h"
#include "budget/tests/lman_fixture.h"
#include "core/Recursos.h"
#include "tariff/CAraCall.h"

namespace {

using lmantest::Fila;
namespace R = FrmLManReglas;

// Covers the two levels of checking in the manual liquidation form. The field rules judge one
// typed value, show a box when they refuse it and may rewrite the field or its description. The
// checks behind OK go over the benefit, concept and document lists in that order and raise
// rt::Error at the first bad row, without a box. Because the host keeps every box shown during a
// test, CajasDe separates those of a single call, and the tables of cases rely on that.
class LManReglasTestBase : public lmantest::LManDb {
  protected:
    using lmantest::LManDb::LManDb;
    // The boxes shown by f, as prompts.
    template <class F>
    std::vector<std::string> CajasDe(F&& f) {
        // Remembering the count lets one test run many cases on the same host and still see only
        // the boxes of this call.
        const size_t antes = host.Boxes().size();
        f();
        std::vector<std::string> v;
        for (size_t i = antes; i < host.Boxes().size(); ++i) v.push_back(host.Boxes()[i].prompt);
        return v;
    }
};

class LManReglasTest : public testsupport::OnEngine<LManReglasTestBase> {};

TEST_P(LManReglasTest, FieldRules) {
    struct Caso {
        const char* nombre;
        std::function<bool()> regla;
        bool acepta;
        int mensaje;  // 0: no box
    };
    // The rules below hold references to these variables, so they must be declared before the
    // table and live as long as it does.
    std::string texto, desc, indicador;
    tariff::CAraCall item;
    // The text pointer is captured by value because the parameter is gone by the time the inner
    // function runs.
    auto coef = [&](const char* t) {
        return [&, t] {
            texto = t;
            return R::ValidaCoeficiente(texto);
        };
    };
    // Both ends of the percentage range are refused, so 99,99 passes but a typed 100 does not; a
    // full hundred is entered as "*". Text that is no number gets 9145, not the range message
    // 2301. For the base, false means not post-shipment, and then it must be above zero.
    const std::vector<Caso> casos = {
        {"percentage 12.5", coef("12.5"), true, 0},
        {"percentage *", coef("*"), true, 0},
        {"percentage empty", coef(""), true, 0},
        {"percentage 0", coef("0"), false, 2301},
        {"percentage 100", coef("100"), false, 2301},
        {"percentage 150", coef("150"), false, 2301},
        {"percentage 99,99", coef("99,99"), true, 0},
        {"percentage 1,2,3", coef("1,2,3"), false, 9145},
        {"percentage **", coef("**"), false, 9145},
        {"concept 010", [&] { return R::ValidaConcepto("010", desc); }, true, 0},
        {"concept of kind A", [&] { return R::ValidaConcepto("011", desc); }, true, 0},
        {"concept unknown", [&] { return R::ValidaConcepto("NADA", desc); }, false, 2300},
        {"concept not BTAXCON", [&] { return R::ValidaConcepto("030", desc); }, false, 2300},
        {"concept expired", [&] { return R::ValidaConcepto("099", desc); }, false, 2300},
        {"concept from tomorrow", [&] { return R::ValidaConcepto("098", desc); }, false, 2300},
        {"concept a benefit", [&] { return R::ValidaConcepto("050", desc); }, false, 2307},
        {"concept of exports", [&] { return R::ValidaConcepto("020", desc); }, false, 2309},
        {"base 0", [&] { return R::ValidaBase("0", false, item); }, false, 520},
        {"base -1", [&] { return R::ValidaBase("-1", false, item); }, false, 520},
        {"base 0,01", [&] { return R::ValidaBase("0,01", false, item); }, true, 0},
        {"obligation G", [&] { return R::ValidaObligacion("G", indicador); }, true, 0},
        {"obligation P", [&] { return R::ValidaObligacion("P", indicador); }, true, 0},
        {"obligation X", [&] { return R::ValidaObligacion("X", indicador); }, false, 2302},
        {"obligation unknown", [&] { return R::ValidaObligacion("Q", indicador); }, false, 2302},
        {"motive M01", [&] { return R::ValidaMotivo("M01"); }, true, 0},
        {"motive expired", [&] { return R::ValidaMotivo("M99"); }, false, 2306},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        bool acepta = false;
        const auto cajas = CajasDe([&] { acepta = c.regla(); });
        EXPECT_EQ(acepta, c.acepta);
        if (c.mensaje == 0) {
            EXPECT_TRUE(cajas.empty());
        } else {
            // Comparing the whole vector also proves that a refusal shows exactly one box.
            EXPECT_EQ(cajas, std::vector<std::string>{Caja(c.mensaje)});
            EXPECT_EQ(host.Boxes().back().title, Recursos::LoadResString(100) + " - Error");
            EXPECT_EQ(host.Boxes().back().icon, forms::mb::Critical);
        }
    }
}

// The arguments are also outputs. The percentage is rewritten with a decimal comma, and the
// description is replaced even on refusal, so a stale text never stays beside a bad code. The
// obligation's indicator is not simply its code: G gives F, P gives P, and a refused X gives an
// empty one.
TEST_P(LManReglasTest, WhatTheRulesLeaveInTheFields) {
    std::string texto = "12.5";
    ASSERT_TRUE(R::ValidaCoeficiente(texto));
    EXPECT_EQ(texto, "12,5");
    std::string desc = "vieja";
    ASSERT_TRUE(R::ValidaConcepto("010", desc));
    EXPECT_EQ(desc, "Derechos");
    ASSERT_TRUE(R::ValidaConcepto("011", desc));
    // A valid concept without text gets a default here, whereas the list filler leaves the cell
    // blank for the same code.
    EXPECT_EQ(desc, "Sin descripción");
    EXPECT_FALSE(R::ValidaConcepto("NADA", desc));
    EXPECT_EQ(desc, "");
    std::string indicador;
    R::ValidaObligacion("G", indicador);
    EXPECT_EQ(indicador, "F");
    R::ValidaObligacion("P", indicador);
    EXPECT_EQ(indicador, "P");
    R::ValidaObligacion("X", indicador);
    EXPECT_EQ(indicador, "");
}

// After shipment the limit depends on the article's declared quantity. With quantity 0 a base of 0
// is accepted and only a negative one is refused, with a text of its own. With quantity 5 the base
// must be above zero, as in the normal case. Without an article row nothing is refused, not even
// -1.
TEST_P(LManReglasTest, PostShipmentBaseByTheDeclaredQuantity) {
    tariff::CAraCall item;
    // Only these two fields are set, so the article has to be found through them; Nart stays
    // unset.
    item.Iddt = "I1";
    item.nartext = "0001";
    struct Caso {
        const char* cantidad;  // nullptr: no ART row
        const char* base;
        bool acepta;
        std::string caja;
    } casos[] = {
        {"0", "0", true, ""},
        {"0", "-1", false, "Debe ingresar una base imponible positiva."},
        {"5", "0", false, Caja(520)},
        {"5", "1", true, ""},
        {nullptr, "-1", true, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cantidad ? c.cantidad : "none") + "/" + c.base);
        // Removes the previous case's article, which the case without a row would otherwise find.
        tdb.Exec("DELETE FROM ART");
        if (c.cantidad)
            tdb.Insert("ART", {{"IDDT", "I1"},
                               {"NART", "0001"},
                               {"NARTEXT", "0001"},
                               {"QARTUNTDCL", rt::Decimal::Parse(c.cantidad)}});
        bool acepta = false;
        const auto cajas = CajasDe([&] { acepta = R::ValidaBase(c.base, true, item); });
        EXPECT_EQ(acepta, c.acepta);
        EXPECT_EQ(cajas,
                  c.caja.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.caja});
    }
    // The first box is the one for a negative base with quantity 0. Its title lacks the " - Error"
    // ending that the catalogue boxes carry.
    EXPECT_EQ(host.Boxes()[0].title, Recursos::LoadResString(100));
}

// The source reads from the inside out: the check that failed, the routine for that list, then the
// common entry point. The first benefit case has two bad codes and must name 010, the earlier one.
// The last case has a fault in all three lists and must report only the benefit.
TEST_P(LManReglasTest, OkChecksRaiseTheFirstFailureWithItsSource) {
    struct Caso {
        const char* nombre;
        std::vector<std::vector<std::string>> bnf, liq, dvd;
        long numero;  // 0: passes
        std::string descripcion, fuente;
    };
    const std::string v = " - FrmLMan.ValidaVigenciasLMan";
    // The two levels are not equally strict: concept 030 passes here, although the field rule
    // refuses it with 2300.
    const std::vector<Caso> casos = {
        {"all valid",
         {{"B", "*", "", "", "050"}},
         {{"D", "1", "", "", "P", "", "030"}, {"D", "1", "", "", "P", "", "011"}},
         {{"SIN", ""}, {"K3D", "x"}},
         0,
         "",
         ""},
        {"benefit not DEOCON",
         {{"B", "*", "", "", "010"}, {"B", "*", "", "", "NADA"}},
         {},
         {},
         2303,
         "Mensaje 2303 - 010",
         "Comprobación DEOCON - FrmLMan.ValBenefLMan" + v},
        {"benefit of kind A",
         {{"B", "*", "", "", "051"}},
         {},
         {},
         2309,
         "Mensaje 2309 - 051",
         "Comprobación CTAXIMPCO - FrmLMan.ValBenefLMan" + v},
        {"concept expired",
         {},
         {{"D", "1", "", "", "P", "", "099"}},
         {},
         2300,
         "Mensaje 2300 - 099",
         "Comprobación TAX - FrmLMan.ValConcLMan" + v},
        {"concept a benefit",
         {},
         {{"D", "1", "", "", "P", "", "050"}},
         {},
         2307,
         "Mensaje 2307 - 050",
         "Comprobación DEOCON - FrmLMan.ValConcLMan" + v},
        {"concept of exports",
         {},
         {{"D", "1", "", "", "P", "", "020"}},
         {},
         2309,
         "Mensaje 2309 - 020",
         "Comprobación Ctaxtipcto - FrmLMan.ValConcLMan" + v},
        {"document expired",
         {},
         {},
         {{"VEN", ""}},
         2304,
         "Mensaje 2304 - VEN",
         "Comprobación DOC - FrmLMan.ValDocsLMan" + v},
        {"document of kind 2",
         {},
         {},
         {{"K2D", "x"}},
         2305,
         "Mensaje 2305 - K2D",
         "Comprobación DOC - FrmLMan.ValDocsLMan" + v},
        {"benefits first, then nothing else",
         {{"B", "*", "", "", "051"}},
         {{"D", "1", "", "", "P", "", "099"}},
         {{"VEN", ""}},
         2309,
         "Mensaje 2309 - 051",
         "Comprobación CTAXIMPCO - FrmLMan.ValBenefLMan" + v},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // New lists for each case, so no row carries over from the one before.
        lmantest::Lista bnf("lstBNF", 5), liq("lstLiq", 7), dvd("lstDVD", 2);
        for (const auto& f : c.bnf) Fila(bnf, f);
        for (const auto& f : c.liq) Fila(liq, f);
        for (const auto& f : c.dvd) Fila(dvd, f);
        // Post-shipment runs none of the checks.
        EXPECT_TRUE(R::ValidaVigenciasLMan(true, bnf, liq, dvd));
        if (c.numero == 0) {
            EXPECT_TRUE(R::ValidaVigenciasLMan(false, bnf, liq, dvd));
            continue;
        }
        try {
            R::ValidaVigenciasLMan(false, bnf, liq, dvd);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), c.numero);
            EXPECT_EQ(e.Description(), c.descripcion);
            EXPECT_EQ(e.Source(), c.fuente);
        }
    }
    // These checks report only by raising; showing the message is left to whoever catches the
    // error.
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(LManReglasTest, AConceptOfKindAPassesInBothDirections) {
    lmantest::Lista bnf("lstBNF", 5), liq("lstLiq", 7), dvd("lstDVD", 2);
    Fila(liq, {"D", "1", "", "", "P", "", "011"});
    for (const char* impexp : {"I", "E"}) {
        SCOPED_TRACE(impexp);
        // Neither rule takes the direction as an argument, so it is set in this global before they
        // are called.
        Globales::gCddtImpExp = impexp;
        EXPECT_TRUE(R::ValConcLMan(liq));
        std::string desc;
        EXPECT_TRUE(R::ValidaConcepto("011", desc));
    }
}

// The filter changes the key in place: an accepted key keeps its value and a refused one becomes
// 0. Both the comma and the dot pass, because the percentage rule later turns 12.5 into 12,5. The
// control codes 13 and 8, Enter and Backspace, must pass too or the field could not be left or
// corrected.
TEST_P(LManReglasTest, PercentageKeys) {
    for (int tecla : {int('0'), int('9'), int('*'), int(','), int('.'), 13, 8}) {
        int k = tecla;
        budget::lman::FiltroPorcentaje(k);
        EXPECT_EQ(k, tecla);
    }
    EXPECT_EQ(host.Beeps(), 0);
    for (int tecla : {int('a'), int('Z'), int('-'), int(' ')}) {
        // A copy, because the filter overwrites the key it is given.
        int k = tecla;
        budget::lman::FiltroPorcentaje(k);
        EXPECT_EQ(k, 0);
    }
    // One beep for each of the four refused keys, and none from the accepted ones before.
    EXPECT_EQ(host.Beeps(), 4);
}

TEKAL_ON_BOTH_ENGINES(LManReglasTest);

}  // namespace
