// The item's share of the cover amounts, the sums over the other items and the absorption
// of a small cover difference, on a declaration of five items and a group item.
#include <gtest/gtest.h>

#include <string>

#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/testing/core_db.h"
#include "items/BatchFnc.h"
#include "items/CAraCallCampos.h"
#include "items/TotalesItems.h"
#include "rt/decimal.h"
#include "rt/error.h"

namespace {

constexpr const char* kIddtProrrateo = "17001IC04000001K";

rt::Decimal DProrrateo(const char* t) {
    return rt::Decimal::Parse(t);
}

// A group item "G" 0001 of FOB 999 (never summed); items 0002-0005 of FOB 200 each,
// insurance 20 and freight 10; item 0006 is the last. Cover FOB 1000, insurance 100,
// freight 50.
class ProrrateoBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        Globales::gIddt = kIddtProrrateo;
        Item("0001", "G", "999", "999", "999");
        for (const char* n : {"0002", "0003", "0004", "0005"}) Item(n, "A", "200", "20", "10");
        Item("0006", "A", "0", "0", "0");
        ara.MDDTFOB = DProrrateo("1000");
        ara.MDdtAss = DProrrateo("100");
        ara.MDDTFLE = DProrrateo("50");
    }
    void TearDown() override {
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }
    void Item(const char* nart, const char* tipo, const char* fob, const char* ass,
              const char* fle) {
        tdb.Insert("ART", {{"IDDT", kIddtProrrateo},
                           {"NART", nart},
                           {"NARTEXT", nart},
                           {"CARTTYP", tipo},
                           {"MARTFOB", DProrrateo(fob)},
                           {"MARTASS", DProrrateo(ass)},
                           {"MARTFLE", DProrrateo(fle)}});
    }
    rt::Decimal Columna(const char* nart, const char* columna) {
        return tdb
            .Scalar(std::string("SELECT ") + columna + " FROM ART WHERE IDDT = ? AND NART = ?",
                    {rt::Variant(kIddtProrrateo), rt::Variant(nart)})
            .ToDecimal();
    }

    items::CAraCallCampos ara;
};

class Prorrateo : public testsupport::OnEngine<ProrrateoBase> {};

TEST_P(Prorrateo, SumsLeaveOutTheItemAndGroupItemsAndRefuseANameThatIsNoColumn) {
    EXPECT_EQ(BatchFnc::SumaItems("MARTFOB", "0006"), DProrrateo("800"));
    EXPECT_EQ(BatchFnc::SumaItems("MARTFOB", "0002"), DProrrateo("600"));
    Globales::gIddt = "OTRA";
    EXPECT_EQ(BatchFnc::SumaItems("MARTFOB", "0002"), DProrrateo("0"));
    try {
        BatchFnc::SumaItems("MARTFOB) FROM DDT --", "0001");
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_TRUE(coretest::EndsWith(e.Source(), " - BatchFnc.SumaItems")) << e.Source();
    }
}

// The totals a run keeps answer as a re-sum of the table does: items without a type or a
// shown number, a group item in small letters, a shown number held twice or with a trailing
// blank, empty amounts; and, once written items are read again, a group item turned into
// another type, a changed shown number and an emptied amount.
TEST_P(Prorrateo, KeptTotalsAnswerAsTheTablesSums) {
    auto fila = [&](const char* nart, const rt::Variant& nartext, const rt::Variant& tipo,
                    const rt::Variant& fob, const rt::Variant& ass) {
        tdb.Insert("ART", {{"IDDT", kIddtProrrateo},
                           {"NART", nart},
                           {"NARTEXT", nartext},
                           {"CARTTYP", tipo},
                           {"MARTFOB", fob},
                           {"MARTASS", ass},
                           {"MARTFLE", DProrrateo("0.01")}});
    };
    const rt::Variant nulo(rt::Null);
    fila("0007", nulo, "A", DProrrateo("1.25"), DProrrateo("0.1"));
    fila("0008", "0002", nulo, DProrrateo("3.5"), nulo);
    fila("0009", "0009 ", "g", DProrrateo("70"), DProrrateo("7"));
    fila("0010", "0010 ", "A", DProrrateo("7"), nulo);
    auto compara = [&] {
        for (const char* columna : {"MARTFOB", "MARTASS", "MARTFLE"})
            for (const char* nartext : {"0002", "0006", "0009", "0010", "0011", ""}) {
                const rt::Variant suma = tdb.Scalar(
                    std::string("SELECT SUM(") + columna +
                        ") FROM ART WHERE IDDT = ? AND (CARTTYP IS NULL OR CARTTYP <> 'G') AND "
                        "(NARTEXT IS NULL OR NARTEXT <> ?)",
                    {kIddtProrrateo, nartext});
                EXPECT_EQ(ItemDb::SumaOtros(columna, nartext), UtilFnc::NzDec(suma))
                    << columna << " " << nartext;
            }
    };
    ItemDb::TotalesItems totales(kIddtProrrateo);
    compara();
    tdb.Exec("UPDATE ART SET CARTTYP = 'B', MARTFOB = 5 WHERE NART = '0001'");
    tdb.Exec("UPDATE ART SET MARTASS = NULL, NARTEXT = '0011' WHERE NART = '0002'");
    tdb.Exec("UPDATE ART SET MARTFLE = 2.5 WHERE NART = '0010'");
    for (const char* nart : {"0001", "0002", "0010"}) totales.Cambiara(nart);
    totales.Relee();
    compara();
}

TEST_P(Prorrateo, TheLastItemTakesTheRestAndTheOthersTheirProportionalShare) {
    struct Caso {
        const char* nombre;
        const char* nartext;
        const char* fob;
        const char* seguroIn;
        const char* fleteIn;
        const char* seguro;  // expected
        const char* flete;
    };
    const Caso casos[] = {
        // Not the last: proportional whatever the others hold (0.2 of the cover).
        {"item 0003 of 6", "0003", "200", "1", "1", "20.00", "10.00"},
        // The rest of insurance and freight: 100 - 80 and 50 - 40.
        {"last, completes the FOB", "0006", "200", "0", "0", "20", "10"},
        // Completion to one decimal, cut: 800 + 200.09 reads 1000.0.
        {"last, completes cut to one decimal", "0006", "200.09", "0", "0", "20", "10"},
        // Its own insurance already completes the cover (100.05 reads 100.0): it stays.
        {"last, own insurance completes", "0006", "200", "20.05", "3", "20.05", "10"},
        // Does not complete the FOB: proportional, rounded to 2 decimals.
        {"last, FOB short", "0006", "123.45", "0", "0", "12.35", "6.17"},
        // A new item numbered above every stored one is the last.
        {"new item 0007", "0007", "200", "0", "0", "20", "10"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        rt::Decimal seguro = DProrrateo(c.seguroIn), flete = DProrrateo(c.fleteIn), inc(7), ded(8),
                    unit(9);
        BatchFnc::ProrrateaMontosItem(ara, DProrrateo(c.fob), seguro, flete, inc, ded, unit,
                                      rt::Decimal(0), c.nartext);
        EXPECT_EQ(seguro, DProrrateo(c.seguro));
        EXPECT_EQ(flete, DProrrateo(c.flete));
        // Ratios of 0 and a quantity of 0 leave the adjustments and the unit price.
        EXPECT_EQ(inc, rt::Decimal(7));
        EXPECT_EQ(ded, rt::Decimal(8));
        EXPECT_EQ(unit, rt::Decimal(9));
    }
}

TEST_P(Prorrateo, TheLastItemsRestIsNeverNegative) {
    tdb.Exec("UPDATE ART SET MARTASS = 50 WHERE NART = '0002'");  // the others hold 110
    rt::Decimal seguro, flete, inc, ded, unit;
    BatchFnc::ProrrateaMontosItem(ara, DProrrateo("200"), seguro, flete, inc, ded, unit,
                                  rt::Decimal(0), "0006");
    EXPECT_EQ(seguro, DProrrateo("0"));
    EXPECT_EQ(flete, DProrrateo("10"));
}

TEST_P(Prorrateo, AdjustmentsFollowTheRatiosAndTheUnitPriceTheQuantity) {
    ara.PorcAJUINC = DProrrateo("0.0123");
    ara.PorcAJUDED = DProrrateo("0.5");
    rt::Decimal seguro, flete, inc(7), ded(8), unit(9);
    BatchFnc::ProrrateaMontosItem(ara, DProrrateo("123.45"), seguro, flete, inc, ded, unit,
                                  rt::Decimal(7), "0002");
    EXPECT_EQ(inc, DProrrateo("1.518435"));  // not rounded
    EXPECT_EQ(ded, DProrrateo("61.725"));
    EXPECT_EQ(unit, DProrrateo("17.63571"));  // 17.635714… to 5 decimals
}

TEST_P(Prorrateo, WithoutACoverFobInsuranceAndFreightStayAsTheyCame) {
    ara.MDDTFOB = rt::Decimal();
    rt::Decimal seguro = DProrrateo("3"), flete = DProrrateo("4"), inc, ded, unit;
    BatchFnc::ProrrateaMontosItem(ara, DProrrateo("200"), seguro, flete, inc, ded, unit,
                                  rt::Decimal(0), "0002");
    EXPECT_EQ(seguro, DProrrateo("3"));
    EXPECT_EQ(flete, DProrrateo("4"));
}

// ---- The cover difference ----

TEST_P(Prorrateo, ASmallCoverDifferenceGoesToTheFirstItemOnlyWithinTheTolerance) {
    struct Caso {
        const char* nombre;
        const char* fob;  // the last item's FOB
        const char* fleDdt;
        const char* assDdt;
        bool escribe;
        const char* fle0002;  // expected
        const char* ass0002;
    };
    // The items hold FOB 800 + the last item's, freight 40 and insurance 80; item 0002,
    // the first that is no group item, takes the difference.
    const Caso casos[] = {
        {"freight 0.09 over", "200", "40.09", "80", true, "10.09", "20"},
        {"freight 0.10 over", "200", "40.10", "80", false, "10", "20"},
        {"insurance 0.10 over", "200", "40", "80.10", false, "10", "20"},
        {"items 5 above the cover", "200", "35", "80", true, "5", "20"},
        {"FOB differs", "200.01", "40.05", "80", false, "10", "20"},
        // Would leave item 0002 with a freight of -5: only the insurance is absorbed.
        {"negative freight", "200", "25", "80.05", true, "10", "20.05"},
        {"both would be negative", "200", "25", "59", false, "10", "20"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        tdb.Exec("UPDATE ART SET MARTFLE = 10, MARTASS = 20 WHERE NART = '0002'");
        tdb.Exec("UPDATE ART SET MARTFOB = ? WHERE NART = '0006'",
                 {rt::Variant(DProrrateo(c.fob))});
        tdb.Exec("DELETE FROM DDT");
        tdb.Insert("DDT", {{"IDDT", kIddtProrrateo},
                           {"MDDTFLE", DProrrateo(c.fleDdt)},
                           {"MDDTASS", DProrrateo(c.assDdt)}});
        const bool escrito = BatchFnc::AjustaDiferenciasCaratula(
            DProrrateo("1000"), DProrrateo("1"), DProrrateo("1"), 0.09);
        EXPECT_EQ(escrito, c.escribe);
        EXPECT_EQ(Columna("0002", "MARTFLE"), DProrrateo(c.fle0002));
        EXPECT_EQ(Columna("0002", "MARTASS"), DProrrateo(c.ass0002));
        // No other item and never the group item moves.
        EXPECT_EQ(Columna("0003", "MARTFLE"), DProrrateo("10"));
        EXPECT_EQ(Columna("0001", "MARTFLE"), DProrrateo("999"));
    }
}

TEKAL_ON_BOTH_ENGINES(Prorrateo);

}  // namespace
