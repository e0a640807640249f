// The store of the item's cancellation lines through the real checks: the list checked on
// "sd_canc" before anything is written, and the rows written from the list (DCN, the
// drawback rows DBK by tax order and TDB, the certificate read on "sd_valctc" only on the
// lines that are no drawback imputations).
#include "postshipment/tests/postitem_real.h"

namespace {

using postitemtest::kApu;
using postitemtest::kApuDbk;
using postitemtest::PostItemReal;

constexpr const char* kCtcItem = "CTC00000000077";

class GrabaCancBase : public PostItemReal {
  protected:
    using PostItemReal::PostItemReal;
    std::string Filas(const std::string& sql) {
        std::string r;
        ado::RecordsetPtr rs;
        db->GetRs(sql, {rt::Variant(kIddtExp)}, rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string fila;
            for (long i = 0; i < rs->Fields().Count(); ++i)
                fila += (i ? "|" : "") + (rs->Fields().Item(i).Value().IsNull()
                                              ? std::string("null")
                                              : rs->Fields().Item(i).Value().ToString());
            r += fila + "\n";
        }
        rs->Close();
        return r;
    }
    void Invalida() { tdb.Exec("UPDATE ART SET CARTETA = 'I' WHERE NART = '0001'"); }
    // Item 0001 with a line of the certificate and two drawback imputations.
    void TresLineas() {
        Drawback();
        tdb.Exec("UPDATE STA SET CSTASAL = 'N' WHERE ISTA = 'EC01'");
        auto original = Original(kApu, "4.5");
        original["IDCNCTC"] = kCtcItem;
        original["NDCNVER"] = "2";
        auto dbk1 = Original(kApuDbk, "2");
        auto dbk2 = Original(kApuDbk, "3");
        dbk2["NDCNARTAPU"] = "2";
        declaracion.tablas["DCN"] = {original, dbk1, dbk2};
        valctc.Certificado(kCtcItem, {{kCtcItem, "2", "0101.10.00", "07", "100"},
                                      {"1", "3920.10.00", "07", "50", "0", "0"}});
    }
    // The drawback amounts of the two imputations, as the list holds them.
    static void MontosDbk(FPostItem& f) {
        for (auto [c, v] :
             {std::pair{11, "SRVDBK1"}, {12, "632"}, {13, "3,25"}, {14, "630"}, {15, "12,50"}})
            f.lstCancel.Item(2).SetSubItem(c, v);
        for (auto [c, v] : {std::pair{11, "SRVDBK2"}, {12, "630"}, {13, "1.234,50"}})
            f.lstCancel.Item(3).SetSubItem(c, v);
    }
    // Item 0001's rows of DCN, DBK and TDB, as the program's connection sees them.
    std::string FilasItem() {
        return Filas(
                   "SELECT IDCNAPU, NDCNARTAPU, QDCNAPU, CDCNETA FROM DCN WHERE IDCN = ? AND "
                   "NDCNART = '0001' ORDER BY IDCNAPU, NDCNARTAPU") +
               Filas(
                   "SELECT IDBKAPU, NDBKARTI, CDBKTAX FROM DBK WHERE IDBK = ? AND NDBKARTE = "
                   "'0001' ORDER BY NDBKARTI, CDBKTAX") +
               Filas(
                   "SELECT ITDBIDDTI FROM TDB WHERE ITDBIDDTE = ? AND NTDBARTE = '0001' ORDER "
                   "BY ITDBIDDTI");
    }
};

class GrabaCanc : public testsupport::OnEngine<GrabaCancBase> {};

// The items group's check runs on the list when the item is left: a line whose new
// quantity exceeds what the server and the originals leave is refused and nothing is
// written; within it, the line is stored.
TEST_P(GrabaCanc, LeavingTheItemChecksItsLinesOnSdCanc) {
    Items([&](FPostItem& f) {
        ASSERT_EQ(f.lstCancel.ItemCount(), 1);
        f.lstCancel.Item(1).SetSubItem(4, "60,000000");
        Invalida();
        f.BItemSig.UserClick();
        EXPECT_EQ(f.LaNartextDesc.Caption(), "0001");
        EXPECT_EQ(Pedidos("sd_canc"), 1);
        EXPECT_EQ(f.StItem.Tab(), 2);
        EXPECT_EQ(
            tdb.Scalar("SELECT QDCNAPU FROM DCN WHERE IDCN = ? AND NDCNART = '0001'", {kIddtExp})
                .ToDecimal(),
            rt::Decimal::Parse("4.5"));
        f.lstCancel.Item(1).SetSubItem(4, "54,000000");
        f.BItemSig.UserClick();
        EXPECT_EQ(f.LaNartextDesc.Caption(), "0002");
        EXPECT_EQ(Pedidos("sd_canc"), 2);
        const auto pedido = servicios.Pedidos("sd_canc").back();
        EXPECT_EQ(pedido[0], (std::vector<std::string>{kApu, "1", "1"}));
        EXPECT_EQ(
            tdb.Scalar("SELECT QDCNAPU FROM DCN WHERE IDCN = ? AND NDCNART = '0001'", {kIddtExp})
                .ToDecimal(),
            rt::Decimal(54));
    });
}

// A valid item is left without its lines checked or stored again.
TEST_P(GrabaCanc, AValidItemSkipsTheCheckAndTheStore) {
    Items([&](FPostItem& f) {
        f.lstCancel.Item(1).SetSubItem(4, "60,000000");
        tdb.Exec("UPDATE ART SET CARTETA = 'V' WHERE NART = '0001'");
        f.BItemSig.UserClick();
        EXPECT_EQ(f.LaNartextDesc.Caption(), "0002");
        EXPECT_EQ(Pedidos("sd_canc"), 0);
        EXPECT_EQ(
            tdb.Scalar("SELECT QDCNAPU FROM DCN WHERE IDCN = ? AND NDCNART = '0001'", {kIddtExp})
                .ToDecimal(),
            rt::Decimal::Parse("4.5"));
    });
}

// The golden rows: a line of the certificate and two drawback imputations, one with two
// taxes (two DBK rows in tax order) and one with a single tax.
TEST_P(GrabaCanc, TheRowsWrittenFromTheList) {
    TresLineas();
    Items([&](FPostItem& f) {
        EXPECT_EQ(f.laIctc.Caption(), kCtcItem);
        ASSERT_EQ(valctc.Pedidos().size(), 1u);
        EXPECT_EQ(valctc.Pedidos()[0][0],
                  (std::vector<std::string>{kCtcItem, postitemtest::kCuitExp,
                                            postitemtest::kPosItem, "07"}));
        ASSERT_EQ(f.lstCancel.ItemCount(), 3);
        ASSERT_EQ(f.lstCancel.Item(2).SubItem(10), "S");
        ASSERT_EQ(f.lstCancel.Item(3).SubItem(10), "S");
        MontosDbk(f);
        Invalida();
        f.BItemSig.UserClick();
        ASSERT_EQ(f.LaNartextDesc.Caption(), "0002");
        EXPECT_EQ(
            Filas("SELECT IDCNAPU, NDCNARTAPU, NDCNSBTAPU, QDCNAPU, IDCNCTC, NDCNVER FROM DCN "
                  "WHERE IDCN = ? AND NDCNART = '0001' ORDER BY IDCNAPU, NDCNARTAPU"),
            kApu + "|0001|0001|4,5|" + kCtcItem + "|2\n" + kApuDbk + "|0001|0001|2|null|null\n" +
                kApuDbk + "|0002|0001|3|null|null\n");
        EXPECT_EQ(Filas("SELECT IDBKAPU, NDBKARTI, NDBKSBTI, CDBKNCM, CDBKTAX, MDBKTAX FROM DBK "
                        "WHERE IDBK = ? AND NDBKARTE = '0001' ORDER BY NDBKARTI, CDBKTAX"),
                  kApuDbk + "|1|1|0101.10.00|630|12,5\n" + kApuDbk + "|1|1|0101.10.00|632|3,25\n" +
                      kApuDbk + "|2|1|0101.10.00|630|1234,5\n");
        EXPECT_EQ(Filas("SELECT ITDBEXTI, ITDBIDDTI, NTDBARTI, NTDBSBTI, CTDBNCM, QTDB, MTDBDER, "
                        "MTDBEST, CTDBUMME, CTDBPOSE, CTDBETA FROM TDB WHERE ITDBIDDTE = ? AND "
                        "NTDBARTE = '0001' ORDER BY NTDBARTI"),
                  kApuDbk + "|SRVDBK1|0001|0001|0101.10.00|2|3,25|12,5|07|0101.10.00|ED1\n" +
                      kApuDbk + "|SRVDBK2|0002|0001|0101.10.00|3|1234,5|0|07|0101.10.00|ED1\n");
    });
}

// Inside a caller's open transaction the store joins it, so that the caller's roll-back
// takes the store's rows with it; a drawback row refused half way leaves the item's rows
// as they were.
TEST_P(GrabaCanc, TheStoreJoinsAnOpenTransactionAndARefusedRowUndoesIt) {
    TresLineas();
    Items([&](FPostItem& f) {
        ASSERT_EQ(f.lstCancel.ItemCount(), 3);
        MontosDbk(f);
        Invalida();
        const std::string antes = FilasItem();
        {
            CDataBase::Transaccion externa(*db);
            ASSERT_TRUE(f.ActualizaCancel(f.gNart));
            EXPECT_EQ(FilasItem(), kApu + "|0001|4,5|CAN\n" + kApuDbk + "|0001|2|CAN\n" + kApuDbk +
                                       "|0002|3|CAN\n" + kApuDbk + "|1|630\n" + kApuDbk +
                                       "|1|632\n" + kApuDbk + "|2|630\nSRVDBK1\nSRVDBK2\n");
        }
        EXPECT_FALSE(db->EnTransaccion());
        EXPECT_EQ(FilasItem(), antes);

        tdb.Refuse("TDB_RECHAZA", "BEFORE INSERT", "TDB", "NEW.ITDBIDDTI = 'SRVDBK2'", "rechazada");
        EXPECT_FALSE(f.ActualizaCancel(f.gNart));
        EXPECT_FALSE(db->EnTransaccion());
        EXPECT_EQ(FilasItem(), antes);
    });
}

TEKAL_ON_BOTH_ENGINES(GrabaCanc);

}  // namespace
