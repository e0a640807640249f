// The item form's "Cancelaciones" tab: the list loaded from DCN, a line taken back, the
// removal of lines, and the store that rewrites the item's DCN rows in one transaction.
#include "postshipment/tests/postitem_puesto.h"

namespace {

using postcartest::kIddtExp;

class CancelacionesBase : public postitemtest::PostItem {
  protected:
    using postitemtest::PostItem::PostItem;
    void SetUp() override {
        postitemtest::PostItem::SetUp();
        declaracion.tablas["DCN"] = {{{"IDCN", kIddtExp},
                                      {"NDCNART", "1"},
                                      {"IDCNAPU", "26001IT04000001J"},
                                      {"NDCNARTAPU", "1"},
                                      {"NDCNSBTAPU", "12"},
                                      {"IDCNESPNCE", "0101.10.00.000A"},
                                      {"QDCNAPU", "4.5"},
                                      {"CDCNEXPAPU", "EXP-1"},
                                      {"NDCNORDEN", "12"},
                                      {"CDCNRESOL", "100"},
                                      {"CDCNNCM", "N"},
                                      {"QETI", "1.5"},
                                      {"QIIM", "2"}}};
    }
    // Appends a copy of the first line with a QETI that is no number.
    static void LineaCancelDoble(FPostItem& f) {
        forms::ListItem& l = f.lstCancel.AddItem(f.lstCancel.Item(1).Text());
        for (int i = 1; i <= 20; ++i) l.SetSubItem(i, f.lstCancel.Item(1).SubItem(i));
        l.SetSubItem(2, "0013");
        l.SetSubItem(18, "abc");
    }
    // The retrieval brings no QETI and QIIM: the local rows get them before the form opens.
    void Items(std::function<void(FPostItem&)> accion) {
        postitemtest::PostItem::Items(accion, [&](FPostCar&) {
            tdb.Exec("UPDATE DCN SET QETI = 1.5, QIIM = 2 WHERE IDCN = ?", {kIddtExp});
        });
    }
    long Dcn() { return tdb.Count("DCN", "IDCN = ? AND NDCNART = '0001'", {kIddtExp}); }
    std::string Fila(const forms::ListItem& l) {
        std::string r = l.Text();
        for (int i = 1; i <= 20; ++i) r += "|" + l.SubItem(i);
        return r;
    }
};

class Cancelaciones : public testsupport::OnEngine<CancelacionesBase> {};

TEST_P(Cancelaciones, TheListHoldsTheItemsLinesInTheirLayout) {
    Items([&](FPostItem& f) {
        EXPECT_TRUE(f.StItem.TabEnabled(2));
        ASSERT_EQ(f.lstCancel.ItemCount(), 1);
        EXPECT_EQ(Fila(f.lstCancel.Item(1)),
                  "26001IT04000001J|0001|0012|0101.10.00.000A|4,500000|EXP-1|12|100|N|0|N||||||"
                  "|4,500000|1,50|2,00|");
        EXPECT_EQ(f.lstCancel.Item(1).Tag(), "");
        // Item 0002 has no line and its destination type is not in SINCTRL.
        tdb.Exec("UPDATE ART SET CARTETA = 'V' WHERE NART = '0001'");
        f.BItemSig.UserClick();
        EXPECT_FALSE(f.StItem.TabEnabled(2));
    });
}

// The store rewrites the item's rows from the list: the golden row, then a failure in
// the middle of the writes leaves the rows as they were.
TEST_P(Cancelaciones, TheStoreRewritesTheRowsInOneTransaction) {
    Items([&](FPostItem& f) {
        f.lstCancel.Item(1).SetSubItem(4, "4,25");
        f.BItemSig.UserClick();
        EXPECT_EQ(f.LaNartextDesc.Caption(), "0002");
        EXPECT_EQ(chequeos, 1);
        EXPECT_EQ(Leidas("SELECT IDCNAPU, NDCNARTAPU, NDCNSBTAPU, IDCNESPNCE, QDCNAPU, CDCNETA, "
                         "CDCNEXPAPU, NDCNORDEN, CDCNRESOL, CDCNNCM, QETI, QIIM, IDCNCTC FROM DCN "
                         "WHERE IDCN = ? AND NDCNART = '0001'",
                         {kIddtExp}),
                  "26001IT04000001J|0001|0012|0101.10.00.000A|4.25|CAN|EXP-1|12|100|N|1.5|2|null");
        EXPECT_EQ(Art("CARTETA", "0001"), "V");
        // The stage's date is the operation date, stored as a date.
        EXPECT_EQ(
            tdb.Scalar("SELECT DDCNETA FROM DCN WHERE IDCN = ? AND NDCNART = '0001'", {kIddtExp})
                .ToDate(),
            rt::Date::Parse(db->OperDate()));

        // Back on item 0001, invalid again: a second line whose QETI is no number.
        f.BItmAnt.UserClick();
        ASSERT_EQ(f.LaNartextDesc.Caption(), "0001");
        tdb.Exec("UPDATE ART SET CARTETA = 'I' WHERE NART = '0001'");
        LineaCancelDoble(f);
        f.BItemSig.UserClick();
        EXPECT_EQ(f.LaNartextDesc.Caption(), "0001");
        EXPECT_EQ(Textos().back().substr(0, 5), "Item|");
        EXPECT_EQ(Dcn(), 1);
        EXPECT_EQ(
            tdb.Scalar("SELECT QDCNAPU FROM DCN WHERE IDCN = ? AND NDCNART = '0001'", {kIddtExp})
                .ToDecimal(),
            rt::Decimal::Parse("4.25"));
        EXPECT_EQ(Art("CARTETA", "0001"), "I");
    });
}

TEST_P(Cancelaciones, RefusedChecksStopOnTheTabAndAValidItemSkipsThem) {
    cancelacionesOk = false;
    Items([&](FPostItem& f) {
        f.BItemSig.UserClick();
        EXPECT_EQ(f.LaNartextDesc.Caption(), "0001");
        EXPECT_EQ(f.StItem.Tab(), 2);
        EXPECT_EQ(Dcn(), 1);
        EXPECT_EQ(Art("CARTETA", "0001"), "I");
        tdb.Exec("UPDATE ART SET CARTETA = 'V' WHERE NART = '0001'");
        f.BItemSig.UserClick();
        EXPECT_EQ(f.LaNartextDesc.Caption(), "0002");
        EXPECT_EQ(chequeos, 1);
    });
}

// Taking a line out by double-click or removing lines marks the item invalid.
TEST_P(Cancelaciones, ChangingTheLinesMarksTheItemInvalid) {
    Items([&](FPostItem& f) {
        ASSERT_TRUE(f.StItem.UserSelectTab(2));
        f.lstCancel.UserDblClickItem(f.lstCancel.Item(1));
        EXPECT_EQ(f.lstCancel.ItemCount(), 0);
        EXPECT_EQ(f.acIddtApu.Text(), "26001IT04000001J");
        EXPECT_EQ(f.gLineaApu.QETI, rt::Decimal::Parse("1.5"));
        EXPECT_EQ(Art("CARTETA", "0001"), "I");
        // Not inserted again: the item cannot be left.
        f.BItemSig.UserClick();
        EXPECT_EQ(Textos().back(), "Post Embarque|Falta insertar lineas de cancelaciones");
        EXPECT_EQ(f.StItem.Tab(), 2);
        tdb.Exec("UPDATE ART SET CARTETA = 'V' WHERE NART = '0001'");
        f.cmdDelCanc.UserClick();
        EXPECT_EQ(Art("CARTETA", "0001"), "I");
    });
}

TEKAL_ON_BOTH_ENGINES(Cancelaciones);

}  // namespace
