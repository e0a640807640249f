// The item form's "SubItem" tab and the quantity rule over an item with sub-items: the
// list and its totals, a line taken out and its FOB, the ceiling when storing, the
// comparisons with the fulfilled quantity and with the sums of the sub-items.
#include "postshipment/tests/postitem_puesto.h"

namespace {

using postcartest::kIddtExp;

class SubItemsBase : public postitemtest::PostItem {
  protected:
    using postitemtest::PostItem::PostItem;
    // Item 0002 on screen, its "SubItem" tab in front.
    static void Segundo(FPostItem& f) {
        f.BItemSig.UserClick();
        ASSERT_EQ(f.LaNartextDesc.Caption(), "0002");
        ASSERT_TRUE(f.StItem.UserSelectTab(1));
    }
    static forms::ListItem& Linea(FPostItem& f, const std::string& isbt) {
        for (int i = 1; i <= f.LVSItem.ItemCount(); ++i)
            if (f.LVSItem.Item(i).Tag() == isbt) return f.LVSItem.Item(i);
        throw std::runtime_error("no line " + isbt);
    }
};

class SubItems : public testsupport::OnEngine<SubItemsBase> {};

TEST_P(SubItems, TheListShowsTheSubItemsWithTotalsInThreeDecimalsAfterTheLoad) {
    Items([&](FPostItem& f) {
        Segundo(f);
        EXPECT_TRUE(f.StItem.TabEnabled(1));
        ASSERT_EQ(f.LVSItem.ItemCount(), 2);
        const forms::ListItem& l = f.LVSItem.Item(1);
        EXPECT_EQ(l.Text() + "|" + l.SubItem(1) + "|" + l.SubItem(2) + "|" + l.SubItem(3) + "|" +
                      l.SubItem(4) + "|" + l.Tag(),
                  "600,00000|2,00|1.200,00|0,00|2|0001");
        EXPECT_EQ(f.LaCantTotDesc.Caption(), "5,000");
        EXPECT_EQ(f.lblTOTFOB.Caption(), "3.000,000");
        EXPECT_EQ(f.LaMartfobDesc.Caption(), "3.000,00");
        // An item with sub-items takes its quantities from them.
        EXPECT_EQ(f.AcQartuntdcl.TypeUse(), dorquin::CK_TypeUse::TStriking);
        EXPECT_EQ(f.AcSCant.TypeUse(), dorquin::CK_TypeUse::TStriking);
        EXPECT_FALSE(f.BInsSbt.Enabled());
    });
}

TEST_P(SubItems, ALineTakenOutGetsItsFobAndTheTotalsTwoDecimals) {
    declaracion.tablas["SBT"][2]["MSBTUNITAR"] = "0.2";
    Items([&](FPostItem& f) {
        Segundo(f);
        f.LVSItem.UserDblClickItem(Linea(f, "0001"));
        EXPECT_EQ(f.gIsbt, "0001");
        EXPECT_EQ(f.LVSItem.ItemCount(), 1);
        EXPECT_EQ(f.lblPunit.Caption(), "0,20000");
        EXPECT_EQ(f.LaMsbtFob.Caption(), ",40");
        // The totals without the line taken out.
        EXPECT_EQ(f.LaCantTotDesc.Caption(), "3,00");
        EXPECT_EQ(f.AcQartuntdcl.Text(), "3,00");
        EXPECT_TRUE(f.BInsSbt.Enabled());
        // Declared and statistical units are equal: the quantity is copied.
        EXPECT_TRUE(Entra(f, f.AcSCant, "2,5"));
        EXPECT_EQ(f.dqnQsbtUntEst.Text(), "2,50");
        EXPECT_EQ(f.LaMsbtFob.Caption(), ",50");
        // The item cannot be left while a line is out.
        f.BItmAnt.UserClick();
        EXPECT_EQ(Textos().back(), "VOR|Error en los subitems");
        EXPECT_EQ(f.StItem.Tab(), 1);
        EXPECT_EQ(f.LaNartextDesc.Caption(), "0002");
    });
}

// Declared 5 with a tolerance of 10 %: the other line (3) plus 2,5 reaches the ceiling
// 5,5 and is stored; one hundredth more is refused and nothing is written.
TEST_P(SubItems, StoringALineIsLimitedByTheCeiling) {
    Items([&](FPostItem& f) {
        Segundo(f);
        f.LVSItem.UserDblClickItem(Linea(f, "0001"));
        ASSERT_TRUE(Entra(f, f.AcSCant, "2,51"));
        f.BInsSbt.UserClick();
        EXPECT_EQ(Textos().back(), "Sistema Informático Novra - Error|9036 - Mensaje 9036");
        EXPECT_EQ(f.gIsbt, "0001");
        EXPECT_EQ(tdb.Scalar("SELECT QSBTUNTDCL FROM SBT WHERE IDDT = ? AND NART = '0002' AND "
                             "ISBT = '0001'",
                             {kIddtExp})
                      .ToDecimal(),
                  rt::Decimal(2));
        ASSERT_TRUE(Entra(f, f.AcSCant, "2,5"));
        f.BInsSbt.UserClick();
        EXPECT_EQ(f.gIsbt, "");
        EXPECT_EQ(f.LVSItem.ItemCount(), 2);
        EXPECT_EQ(tdb.Scalar("SELECT MSBTFOB FROM SBT WHERE IDDT = ? AND NART = '0002' AND "
                             "ISBT = '0001'",
                             {kIddtExp})
                      .ToDecimal(),
                  rt::Decimal(1500));
        EXPECT_EQ(tdb.Scalar("SELECT QSBTUNTEST FROM SBT WHERE IDDT = ? AND NART = '0002' AND "
                             "ISBT = '0001'",
                             {kIddtExp})
                      .ToDecimal(),
                  rt::Decimal::Parse("2.5"));
        EXPECT_EQ(f.LaCantTotDesc.Caption(), "5,50");
        EXPECT_EQ(f.AcQartuntdcl.Text(), "5,50");
        EXPECT_EQ(f.LaMartfobDesc.Caption(), "3.300,00");
        EXPECT_FALSE(f.BInsSbt.Enabled());
    });
}

// The quantity rule over item 0002: the fulfilled quantity (ARL holds two decimals)
// compared to two decimals, the tolerance before the cut-over, and the three sums of the sub-items.
TEST_P(SubItems, TheQuantityRuleComparesWithTheFulfilledQuantityAndTheSums) {
    auto& sbt = declaracion.tablas["SBT"];
    sbt[2]["QSBTUNTDCL"] = "40";
    sbt[2]["QSBTUNTEST"] = "40";
    sbt[3]["QSBTUNTDCL"] = "60";
    sbt[3]["QSBTUNTEST"] = "60";
    declaracion.tablas["ART"][1]["QARTUNTDCL"] = "100";
    Items(
        [&](FPostItem& f) {
            Segundo(f);
            f.AcQartuntdcl.SetText("100,00");
            EXPECT_TRUE(f.ValidaCantidades("0002"));
            f.AcQartuntdcl.SetText("100,01");
            EXPECT_FALSE(f.ValidaCantidades("0002"));
            EXPECT_EQ(Textos().back(), "VOR|Las cantidades deben ser iguales a las cumplidas.");
            tdb.Exec("DELETE FROM ARL");
            EXPECT_FALSE(f.ValidaCantidades("0002"));
            EXPECT_EQ(Textos().back(), "VOR|Las cantidades deben ser iguales que las declaradas.");

            // Before the cut-over: the ceiling 110 on the sum of the sub-items.
            tdb.Exec("UPDATE PTR SET LPTRNAT = '01/01/2027' WHERE CTPT = 'FIS'");
            Linea(f, "0002").SetSubItem(1, "70,01");
            Linea(f, "0002").SetSubItem(4, "70,01");
            EXPECT_FALSE(f.ValidaCantidades("0002"));
            EXPECT_EQ(Textos().back(), "Sistema Informático Novra - Error|9036 - Mensaje 9036");
            Linea(f, "0002").SetSubItem(1, "70,00");
            Linea(f, "0002").SetSubItem(4, "70");
            f.AcQartuntdcl.SetText("110,00");
            f.AcQartuntest.SetText("110,00");
            EXPECT_TRUE(f.ValidaCantidades("0002"));
            const char* cola = "\nPara dejar el ítem válido deberá corregirlas";
            f.AcQartuntdcl.SetText("109,99");
            EXPECT_FALSE(f.ValidaCantidades("0002"));
            EXPECT_EQ(Textos().back(), std::string("VOR|La suma de las cantidades declaradas de "
                                                   "los subitems no coincide con la del ítem.") +
                                           cola);
            f.AcQartuntdcl.SetText("110,00");
            f.AcQartde.SetText("1,00");
            EXPECT_FALSE(f.ValidaCantidades("0002"));
            EXPECT_EQ(Textos().back(),
                      std::string("VOR|La suma de las cantidades de derecho específico de los "
                                  "subitems no coincide con la del ítem.") +
                          cola);
            f.AcQartde.SetText("");
            f.AcQartuntest.SetText("109,00");
            EXPECT_FALSE(f.ValidaCantidades("0002"));
            EXPECT_EQ(Textos().back(), std::string("VOR|La suma de las cantidades estadísticas de "
                                                   "los subitems no coincide con la del ítem.") +
                                           cola);
        },
        [&](FPostCar&) {
            tdb.Insert("ARL", {{"IRVI", kIddtExp}, {"NART", "0002"}, {"NARLREAL", 100}});
        });
}

// "Item &Siguiente" on an item failing the quantity rule writes its row, marks it
// invalid and still moves on; acceptance stops on it.
TEST_P(SubItems, AFailingQuantityRuleMarksTheItemInvalid) {
    declaracion.tablas["ART"][1]["QARTUNTDCL"] = "4";
    declaracion.tablas["ART"][1]["NARTEXT"] = "0001";
    declaracion.tablas["ART"][0]["NARTEXT"] = "0002";
    Items([&](FPostItem& f) {
        ASSERT_EQ(f.gNart, "0002");
        f.BOk.UserClick();
        EXPECT_EQ(Textos().back(), std::string("VOR|La suma de las cantidades declaradas de los "
                                               "subitems no coincide con la del ítem.\nPara dejar "
                                               "el ítem válido deberá corregirlas"));
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(Art("CARTETA", "0002"), "I");
        f.BItemSig.UserClick();
        EXPECT_EQ(f.LaNartextDesc.Caption(), "0002");
        EXPECT_EQ(Art("CARTETA", "0002"), "I");
        EXPECT_EQ(ArtDec("MARTFOB", "0002"), rt::Decimal(3000));
    });
}

TEKAL_ON_BOTH_ENGINES(SubItems);

}  // namespace
