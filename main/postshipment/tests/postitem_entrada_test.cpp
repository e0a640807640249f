// The item form's cancellation entry ("&Insertar") through the real checks: the mandatory
// fields, duplicates, a line of the originals back unchanged (no server call), the
// cancellation check on "sd_canc", the drawback check on "sd_dbk", the temporary-import
// rule, lines of kind 1 and the weighting factor's rule.
#include "postshipment/tests/postitem_real.h"

namespace {

using postitemtest::kApu;
using postitemtest::kApuDbk;
using postitemtest::kApuNueva;
using postitemtest::kApuOtraPos;
using postitemtest::PostItemReal;
using ::testing::HasSubstr;

class EntradaCancBase : public PostItemReal {
  protected:
    using PostItemReal::PostItemReal;
    // The item form on item 0001 with its "Cancelaciones" tab in front.
    void EnCancelaciones(std::function<void(FPostItem&)> accion) {
        Items([&](FPostItem& f) {
            ASSERT_TRUE(f.StItem.UserSelectTab(2));
            host.ClearRecord();
            accion(f);
        });
    }
    static std::string Columna(const std::string& fila, int c) {
        size_t desde = 0;
        for (int i = 0; i < c; ++i) desde = fila.find('|', desde) + 1;
        return fila.substr(desde, fila.find('|', desde) - desde);
    }
    long Carteta(const char* valor) {
        return tdb.Count("ART", "IDDT = ? AND NART = '0001' AND CARTETA = ?", {kIddtExp, valor});
    }
};

class EntradaCanc : public testsupport::OnEngine<EntradaCancBase> {};

TEST_P(EntradaCanc, MandatoryFieldsAndDuplicatesAreRefusedBeforeAnyServerCall) {
    EnCancelaciones([&](FPostItem& f) {
        ASSERT_EQ(f.lstCancel.ItemCount(), 1);
        f.cmdInsCanc.UserClick();
        EXPECT_THAT(Caja(), HasSubstr("2002"));
        // Item 1 is shown as 0001: the line of the originals is already listed.
        ASSERT_TRUE(TipeaLinea(f, kApu, "1", "1", "3", "", "", "10"));
        EXPECT_EQ(f.acNartApu.Text(), "0001");
        f.cmdInsCanc.UserClick();
        EXPECT_THAT(Caja(), HasSubstr("2001"));
        EXPECT_EQ(f.lstCancel.ItemCount(), 1);
        EXPECT_EQ(Pedidos("sd_canc"), 0);
    });
}

// A line of the originals taken out and inserted again with its quantity makes no server
// call and keeps its hidden values; with another quantity it is checked again, against
// its original quantity plus what the server reports free.
TEST_P(EntradaCanc, ALineOfTheOriginalsBackUnchangedOrCheckedOnSdCanc) {
    EnCancelaciones([&](FPostItem& f) {
        const std::string antes = FilaCanc(f.lstCancel.Item(1));
        f.lstCancel.UserDblClickItem(f.lstCancel.Item(1));
        ASSERT_EQ(f.lstCancel.ItemCount(), 0);
        f.cmdInsCanc.UserClick();
        EXPECT_EQ(Pedidos("sd_canc"), 0);
        ASSERT_EQ(f.lstCancel.ItemCount(), 1);
        const std::string despues = FilaCanc(f.lstCancel.Item(1));
        // Every column as it was but 9 (the available quantity, formatted) and 20 ("0").
        for (int c : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})
            EXPECT_EQ(Columna(despues, c), Columna(antes, c)) << c;
        EXPECT_EQ(Columna(despues, 9), "0,000000");
        EXPECT_EQ(f.lstCancel.Item(1).SubItem(3), postitemtest::kPosItem);
        EXPECT_EQ(f.lstCancel.Item(1).SubItem(4), "4,500000");
        EXPECT_EQ(f.lstCancel.Item(1).SubItem(17), "4,500000");
        EXPECT_EQ(f.lstCancel.Item(1).SubItem(20), "0");
        EXPECT_EQ(f.acIddtApu.Text(), "");
        EXPECT_EQ(Carteta("I"), 1);  // every insertion marks the item invalid

        // Another quantity: 4.5 of the originals + 50 free = 54.5 available.
        f.lstCancel.UserDblClickItem(f.lstCancel.Item(1));
        ASSERT_TRUE(Entra(f, f.acQartuntApu, "54,6"));
        f.cmdInsCanc.UserClick();
        EXPECT_EQ(Pedidos("sd_canc"), 1);
        EXPECT_EQ(Caja(), "Cancelaciones...|2112 - Mensaje 2112");
        EXPECT_EQ(f.lblDDDTVenSus.Caption(), "31/12/2026");
        EXPECT_EQ(f.lblQARTUNTDSP.Caption(), "54,500000");
        EXPECT_EQ(f.lstCancel.ItemCount(), 0);
        ASSERT_TRUE(Entra(f, f.acQartuntApu, "54,5"));
        f.cmdInsCanc.UserClick();
        EXPECT_EQ(Pedidos("sd_canc"), 2);
        ASSERT_EQ(f.lstCancel.ItemCount(), 1);
        EXPECT_EQ(FilaCanc(f.lstCancel.Item(1)),
                  kApu +
                      "|0001|0001|0101.10.00.000A|54,500000||||N|54,500000|N||||||"
                      "|4,500000|0,00|0,00|0");
        EXPECT_EQ(f.lblDDDTVenSus.Caption(), "");
        const auto pedido = servicios.Pedidos("sd_canc").back();
        EXPECT_EQ(pedido[0], (std::vector<std::string>{kApu, "1", "1"}));
    });
}

TEST_P(EntradaCanc, ANewLineIsCheckedAndAnotherPositionOnlyWarns) {
    declaracion.tablas["DCN"].push_back(Original(kApuOtraPos, "1"));
    EnCancelaciones([&](FPostItem& f) {
        ASSERT_EQ(f.lstCancel.ItemCount(), 2);
        f.lstCancel.Item(2).SetSelected(true);
        f.lstCancel.Item(1).SetSelected(false);
        f.cmdDelCanc.UserClick();
        ASSERT_EQ(f.lstCancel.ItemCount(), 1);
        ASSERT_TRUE(TipeaLinea(f, kApuOtraPos, "1", "1", "2", "", "", "10"));
        f.cmdInsCanc.UserClick();
        ASSERT_EQ(f.lstCancel.ItemCount(), 2);
        EXPECT_EQ(Caja(), "Cancelaciones...|Advertencia - 2064 - Mensaje 2064");
        EXPECT_EQ(f.lstCancel.Item(2).SubItem(3), "0202.20.00.000B");
        EXPECT_EQ(f.lstCancel.Item(2).SubItem(8), "S");
        EXPECT_EQ(f.lstCancel.Item(2).SubItem(17), "0,000000");
    });
}

// Only the originals' declarations may be cancelled, unless the type is listed in
// SINCTRL; there a line of kind 1 passes without a server call.
TEST_P(EntradaCanc, TheTemporaryImportRuleAndLinesOfKindOne) {
    EnCancelaciones([&](FPostItem& f) {
        EXPECT_FALSE(Entra(f, f.acIddtApu, kApuNueva));
        EXPECT_EQ(Caja(), " TEKAL NOVRA -  " + kApuNueva +
                              "|La Temporal NO fue declarada en el embarque original. No podrá "
                              "utilizarla");
        f.acIddtApu.SetText("");
        ASSERT_TRUE(f.FocusNext());
        Ptr("SINCTRL", 1, "EC01");
        ASSERT_TRUE(TipeaLinea(f, kApuNueva, "1", "1", "2", "", "", "10"));
        f.cmdInsCanc.UserClick();
        ASSERT_EQ(f.lstCancel.ItemCount(), 2);
        EXPECT_EQ(Pedidos("sd_canc"), 1);
        ASSERT_TRUE(TipeaLinea(f, "123456789012", "3", "4", "1", "", "", "10"));
        f.cmdInsCanc.UserClick();
        ASSERT_EQ(f.lstCancel.ItemCount(), 3);
        EXPECT_EQ(Pedidos("sd_canc"), 1);
        EXPECT_EQ(f.lstCancel.Item(3).SubItem(3), " ");
        EXPECT_EQ(f.lstCancel.Item(3).SubItem(8), "X");
        EXPECT_EQ(f.lstCancel.Item(3).SubItem(10), "N");
    });
}

// A drawback imputation needs its three data and is checked on "sd_dbk": the certificate
// of the production process in EXPTE, the weighting factor in CERTIF.
TEST_P(EntradaCanc, ADrawbackLineIsCheckedOnSdDbk) {
    Drawback();
    declaracion.tablas["DCN"].push_back(Original(kApuDbk, "2"));
    dbk.Acepta(kApuDbk, "SRVDBK0000000005", {});
    EnCancelaciones([&](FPostItem& f) {
        ASSERT_EQ(f.lstCancel.ItemCount(), 2);
        EXPECT_EQ(f.lstCancel.Item(2).SubItem(10), "S");
        f.lstCancel.Item(1).SetSelected(false);
        f.lstCancel.UserDblClickItem(f.lstCancel.Item(2));
        EXPECT_EQ(f.dqnNroOr.TypeUse(), dorquin::CK_TypeUse::TOptional);
        ASSERT_TRUE(Entra(f, f.acQartuntApu, "10"));
        f.cmdInsCanc.UserClick();
        EXPECT_THAT(Caja(), HasSubstr("2002"));
        EXPECT_TRUE(dbk.Pedidos().empty());
        ASSERT_TRUE(Entra(f, f.dqnExpte, "CPP-7"));
        ASSERT_TRUE(Entra(f, f.dqnNroOr, "3"));
        ASSERT_TRUE(Entra(f, f.dqnCertif, "50"));
        f.cmdInsCanc.UserClick();
        ASSERT_EQ(dbk.Pedidos().size(), 1u);
        const auto pedido = dbk.Pedidos()[0];
        EXPECT_EQ(pedido[0],
                  (std::vector<std::string>{postitemtest::kCuitExp, postitemtest::kPosItem, "07",
                                            "100.00", "P3", "0"}));
        // Sent with its quantity in the originals as the original quantity.
        EXPECT_EQ(pedido[1], (std::vector<std::string>{kApuDbk, "1", "1", "10.000000", "CPP-7", "3",
                                                       "50,00", "2.000000"}));
        ASSERT_EQ(f.lstCancel.ItemCount(), 2);
        EXPECT_EQ(FilaCanc(f.lstCancel.Item(2)),
                  kApuDbk +
                      "|0001|0001|0101.10.00.000A|10,000000|CPP-7|3|50,00|N|0,000000|S|"
                      "SRVDBK0000000005|630|12,50|632|3,25||2,000000|1,00|2,00|");
        // A refused imputation is shown and nothing is added.
        dbk.Rechaza(kApuDbk, "Imputacion rechazada");
        f.lstCancel.Item(1).SetSelected(false);
        f.lstCancel.UserDblClickItem(f.lstCancel.Item(2));
        ASSERT_TRUE(Entra(f, f.acQartuntApu, "11"));
        f.cmdInsCanc.UserClick();
        EXPECT_EQ(Caja(), "Cancelaciones...|Imputacion rechazada");
        EXPECT_EQ(f.lstCancel.ItemCount(), 1);
    });
}

TEST_P(EntradaCanc, TheWeightingFactorRule) {
    struct Caso {
        const char* texto;
        const char* caja;  // "" accepted
        const char* queda;
    };
    const Caso casos[] = {
        {"100", "", "100,00"},
        {"0,01", "", "0,01"},
        {"12.5", "", "12,50"},
        {"0", "El valor ingresado debe ser mayor a cero y menor o igual a 100.", ""},
        {"100,01", "El valor ingresado debe ser mayor a cero y menor o igual a 100.", ""},
        {"1000", "El valor ingresado debe ser mayor a cero y menor o igual a 100.", ""},
        {"abc", "El campo solo admite valores numéricos.", ""},
        {"1.234,5", "Formato numérico incorrecto. ( Formato NNN,NN ) ", ""},
    };
    EnCancelaciones([&](FPostItem& f) {
        ASSERT_TRUE(TipeaLinea(f, kApu, "1", "1", "3"));
        for (const Caso& c : casos) {
            host.ClearRecord();
            const bool ok = Entra(f, f.dqnCertif, c.texto);
            EXPECT_EQ(ok, std::string(c.caja).empty()) << c.texto;
            if (ok) {
                EXPECT_EQ(f.dqnCertif.Text(), c.queda) << c.texto;
                EXPECT_TRUE(host.Boxes().empty()) << c.texto;
            } else {
                EXPECT_EQ(Caja(), std::string("Error|") + c.caja) << c.texto;
                f.dqnCertif.SetText("");
                f.FocusNext();
            }
        }
    });
}

TEKAL_ON_BOTH_ENGINES(EntradaCanc);

}  // namespace
