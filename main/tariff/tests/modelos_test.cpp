// The merge of a liquidation model's concepts with the earlier ones by the model's rules.
#include <gtest/gtest.h>

#include "tariff/tests/fixture.h"

namespace {

using namespace tarifftest;

class ModelosBase : public Tarifa {
  protected:
    using Tarifa::Tarifa;
    // One rule of model 2 valid today.
    void Regla(const char* toc1, const char* toc2, const char* dif, int rel, const char* hal = "N",
               const char* marca = "") {
        tdb.Insert("KSCA", {{"kscamod", "2"},
                            {"kscatoc1", toc1},
                            {"kscatoc2", toc2},
                            {"kscadif", dif},
                            {"kscarel", int16_t(rel)},
                            {"KSCAHAL", hal},
                            {"KSCAMARCA", marca},
                            {"kscadebeff", rt::Date::Parse("01/01/2000")},
                            {"kscafineff", rt::Date::Parse("01/01/3000")}});
    }
    // "name kind amount motive" of each concept of the merge.
    std::vector<std::string> Fusion(const std::vector<Con>& anteriores,
                                    const std::vector<Con>& modelo) {
        auto e = NuevosConceptos();
        for (const Con& c : anteriores)
            e->AddCon(c.name, c.result, c.base, c.state, c.percent, c.motivo, c.bocrex);
        auto m = NuevosConceptos();
        for (const Con& c : modelo)
            m->AddCon(c.name, c.result, c.base, c.state, c.percent, c.motivo, c.bocrex);
        r.SetConceptos(m);
        auto res = NuevosConceptos();
        EXPECT_TRUE(r.CalcLiqModelos(e, "2", "MM", res, ""));
        std::vector<std::string> filas;
        for (int32_t i = 0; i < res->Count(); ++i) {
            auto c = res->Item(rt::Variant(i));
            char importe[32];
            std::snprintf(importe, sizeof importe, "%g", c->Result());
            filas.push_back(Texto(c->Name()) + " " + Texto(c->State()) + " " + importe + " " +
                            Texto(c->Motivo()));
        }
        return filas;
    }
    static Con C(const char* n, double v, const char* s = "P", const char* m = "") {
        return {n, v, 100, s, 1, m, 0};
    }
    using Filas = std::vector<std::string>;
};

class Modelos : public testsupport::OnEngine<ModelosBase> {};

TEST_P(Modelos, WithoutRulesTheExcessIsAGuarantee) {
    struct Caso {
        std::vector<Con> e, m;
        Filas esperado;
    };
    const std::vector<Caso> casos = {
        {{}, {C("A", 30)}, {"A G 30 MM"}},  // only the model charges it
        {{C("A", 30)}, {}, {"A P 30 "}},    // only the earlier one
        {{C("A", 100)}, {C("A", 150)}, {"A P 100 ", "A G 50 MM"}},
        {{C("A", 150)}, {C("A", 100)}, {"A P 150 "}},      // kept: kind P
        {{C("A", 150, "X")}, {C("A", 150, "X")}, {}},      // not P, no excess
        {{C("A", 100, "K")}, {C("A", 150, "K")}, {}},      // K4: nothing
        {{C("A", 100)}, {C("A", 100.001)}, {"A P 100 "}},  // an excess of 0.00 goes
    };
    for (const Caso& c : casos) EXPECT_EQ(Fusion(c.e, c.m), c.esperado);
}

TEST_P(Modelos, TheFirstRuleWhoseRelationHoldsGivesTheKind) {
    // relations: 1 C equal, 2 A earlier greater, 3 B earlier smaller, 4 D >=, 5 E <=
    struct Caso {
        int rel;
        double e, m;
        Filas esperado;
    };
    const std::vector<Caso> casos = {
        {1, 100, 100, {"A P 100 "}},
        {2, 150, 100, {"A P 150 "}},
        {3, 100, 150, {"A P 100 ", "A X 50 "}},
        {4, 100, 100, {"A P 100 "}},
        {5, 100, 150, {"A P 100 ", "A X 50 "}},
        {2, 100, 150, {"A P 100 ", "A G 50 MM"}},  // does not hold: as without rules
    };
    for (const Caso& c : casos) {
        tdb.Exec("DELETE FROM KSCA");
        Regla("P", "P", "X", c.rel);
        EXPECT_EQ(Fusion({C("A", c.e)}, {C("A", c.m)}), c.esperado) << c.rel;
    }
    // A relation ordinal without a code never holds; the next row decides.
    tdb.Exec("DELETE FROM KSCA");
    Regla("P", "P", "X", 9);
    Regla("P", "P", "G", 3);
    EXPECT_EQ(Fusion({C("A", 100)}, {C("A", 150)}), (Filas{"A P 100 ", "A G 50 MM"}));
}

TEST_P(Modelos, FirstPassRulesAndNewConceptsTakeTheRulesKind) {
    Regla("+", "-", "G", 1);  // absent from the model: kind G with its own motive
    Regla("-", "P", "X", 1);  // new in the model: kind X, no motive
    EXPECT_EQ(Fusion({C("A", 10, "P", "M1")}, {C("B", 20)}), (Filas{"A G 10 M1", "B X 20 "}));
}

TEST_P(Modelos, AManualLiquidationRuleEndsTheMergeWithAMark) {
    Regla("+", "+", "G", 1, "S", "MK1");
    r.LMan = "S";
    // Met at the model's second concept: what the first pass and the first concept added.
    EXPECT_EQ(Fusion({C("Z", 5), C("A", 10)}, {C("N", 7), C("A", 10), C("B", 20)}),
              (Filas{"Z P 5 ", "N G 7 MM"}));
    EXPECT_EQ(r.LiqM, "S");
    EXPECT_EQ(r.LMan, "");
    auto marca = r.MarcaDesp()->Marcas()->FindObj("MK1");
    ASSERT_TRUE(marca);
    EXPECT_EQ(Texto(marca->Value()), "0");
    EXPECT_EQ(Texto(marca->Id()), "0");
}

TEST_P(Modelos, RulesOutsideTheirValidityOrOfAnotherModelAreNotRead) {
    Regla("P", "P", "X", 3);
    tdb.Exec("UPDATE KSCA SET kscafineff = ?", {rt::Variant(rt::Date::Parse("17/12/2026"))});
    EXPECT_EQ(Fusion({C("A", 100)}, {C("A", 150)}), (Filas{"A P 100 ", "A G 50 MM"}));
}

TEKAL_ON_BOTH_ENGINES(Modelos);

}  // namespace
