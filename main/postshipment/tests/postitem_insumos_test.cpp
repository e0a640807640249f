// The item form's tab of inputs bought locally with the item's certificate read on
// "sd_valctc": insertion and its refusals, the store (every line tested, the used
// quantities summed, AFI rewritten at two decimals, nothing written when a line fails)
// and an item without certificate that still holds lines.
#include "core/later/FItem.h"
#include "core/testing/base_caida.h"
#include "core/testing/caja_con_pista.h"
#include "items/CInsumos.h"
#include "postshipment/tests/postitem_real.h"

namespace {

using postitemtest::kApu;
using postitemtest::PostItemReal;
using ::testing::HasSubstr;

constexpr const char* kCtcInsumos = "CTC00000000088";
constexpr const char* kVendedor = "20123456786";

class InsumosBase : public PostItemReal {
  protected:
    using PostItemReal::PostItemReal;
    void SetUp() override {
        PostItemReal::SetUp();
        tdb.Exec("UPDATE STA SET CSTARCTC = 'S', CSTASAL = 'N' WHERE ISTA = 'EC01'");
        auto original = Original(kApu, "4.5");
        original["IDCNCTC"] = kCtcInsumos;
        original["NDCNVER"] = "1";
        declaracion.tablas["DCN"] = {original};
        valctc.Certificado(kCtcInsumos, {{kCtcInsumos, "1", "0101.10.00", "07", "100"},
                                         {"1", "3920.10.00", "07", "50", "0", "0"},
                                         {"2", "3920.20.00", "07", "30", "0", "0"}});
    }
    void Afi(const std::string& doc, const std::string& cuit, const std::string& ncm,
             const std::string& q) {
        declaracion.tablas["AFI"].push_back({{"IDDT", kIddtExp},
                                             {"NART", "1"},
                                             {"IAFIDOC", doc},
                                             {"CAFICVEN", cuit},
                                             {"CAFIPARA", ncm},
                                             {"QAFICANC", q}});
    }
    void EnInsumos(std::function<void(FPostItem&)> accion) {
        Items([&](FPostItem& f) {
            ASSERT_TRUE(f.StItem.UserSelectTab(3));
            host.ClearRecord();
            accion(f);
        });
    }
    static bool Tipea(FPostItem& f, const std::string& doc, const std::string& cuit,
                      const std::string& ncm, const std::string& q) {
        bool ok = true;
        for (auto [c, t] : {std::pair{&f.AcIafidoc, &doc},
                            {&f.AcCaficVen, &cuit},
                            {&f.ACNcm, &ncm},
                            {&f.AcQaficanc, &q}})
            if (!t->empty()) ok = Entra(f, *c, *t) && ok;
        return ok;
    }
    static std::string FilaAfi(const forms::ListItem& l) {
        return l.Text() + "|" + l.SubItem(1) + "|" + l.SubItem(2) + "|" + l.SubItem(3) + "|" +
               l.SubItem(4) + "|" + l.Tag();
    }
    static rt::Decimal Usado(FPostItem& f, int16_t orden) {
        return later::CCtc::Insumos(f.gCtc).FindOrden(orden)->CantUtil();
    }
};

class Insumos : public testsupport::OnEngine<InsumosBase> {};

TEST_P(Insumos, InsertionAndItsRefusals) {
    EnInsumos([&](FPostItem& f) {
        EXPECT_TRUE(f.BInsPlz.Enabled());
        f.BInsPlz.UserClick();
        EXPECT_THAT(Caja(), HasSubstr("2002"));
        ASSERT_TRUE(Tipea(f, "FAC-1", kVendedor, "3920.10.00", "1234,5"));
        f.BInsPlz.UserClick();
        ASSERT_EQ(f.lVInsPlz.ItemCount(), 1);
        EXPECT_EQ(FilaAfi(f.lVInsPlz.Item(1)),
                  std::string("FAC-1|") + kVendedor + "|3920.10.00|1.234,50|1|S");
        EXPECT_EQ(f.AcIafidoc.Text(), "");
        EXPECT_EQ(Art("CARTETA", "0001"), "I");
        // The same invoice and position from another seller: the seller is not compared.
        host.ClearRecord();
        ASSERT_TRUE(Tipea(f, "FAC-1", "20111111112", "3920.10.00", "1"));
        f.BInsPlz.UserClick();
        EXPECT_THAT(Caja(), HasSubstr("2001"));
        // A position that is no input of the certificate.
        ASSERT_TRUE(Entra(f, f.ACNcm, "3920.90.00"));
        f.BInsPlz.UserClick();
        EXPECT_THAT(Caja(), HasSubstr("154"));
        ASSERT_EQ(f.lVInsPlz.ItemCount(), 1);
        // The same invoice with another position is another line.
        ASSERT_TRUE(Entra(f, f.ACNcm, "3920.20.00"));
        f.BInsPlz.UserClick();
        ASSERT_EQ(f.lVInsPlz.ItemCount(), 2);
        EXPECT_EQ(f.lVInsPlz.Item(2).SubItem(4), "2");
    });
}

// Loaded lines are tested at the store and counted with the inserted ones; AFI is
// rewritten with two decimals.
TEST_P(Insumos, TheStoreSumsTheUsedQuantitiesAndRewritesAfi) {
    Afi("REM-9", kVendedor, "3920.10.00", "7.25");
    EnInsumos([&](FPostItem& f) {
        ASSERT_EQ(f.lVInsPlz.ItemCount(), 1);
        EXPECT_EQ(FilaAfi(f.lVInsPlz.Item(1)),
                  std::string("REM-9|") + kVendedor + "|3920.10.00|7,25||");
        ASSERT_TRUE(Tipea(f, "FAC-1", kVendedor, "3920.10.00", "12,35"));
        f.BInsPlz.UserClick();
        ASSERT_EQ(f.lVInsPlz.ItemCount(), 2);
        later::CCtc::CalculoMinIns(f.gCtc, rt::Decimal(100));
        ASSERT_TRUE(f.ActualizaInsumosPlaza(f.gNart));
        EXPECT_EQ(Usado(f, 1), rt::Decimal::Parse("19.60"));
        EXPECT_EQ(Usado(f, 2), rt::Decimal(0));
        EXPECT_EQ(FilaAfi(f.lVInsPlz.Item(1)),
                  std::string("REM-9|") + kVendedor + "|3920.10.00|7,25|1|S");
        EXPECT_EQ(Leidas("SELECT IAFIDOC, CAFICVEN, CAFIPARA, QAFICANC FROM AFI WHERE IDDT = ? "
                         "AND NART = '0001' ORDER BY rowid",
                         {kIddtExp}),
                  std::string("REM-9|") + kVendedor + "|3920.10.00|7.25;FAC-1|" + kVendedor +
                      "|3920.10.00|12.35");
    });
}

TEST_P(Insumos, AStoreWithAFailingLineWritesNothing) {
    Afi("REM-1", kVendedor, "3920.10.00", "2");
    Afi("REM-2", "123", "3920.10.00", "3");
    Afi("REM-3", kVendedor, "3920.90.00", "4");
    EnInsumos([&](FPostItem& f) {
        later::CCtc::CalculoMinIns(f.gCtc, rt::Decimal(100));
        EXPECT_FALSE(f.ActualizaInsumosPlaza(f.gNart));
        EXPECT_EQ(Caja(), "Post Embarque|Errores en insumos comprados en plaza");
        EXPECT_EQ(host.Boxes().size(), 1u);
        EXPECT_FALSE(f.lVInsPlz.Item(1).Bold());
        EXPECT_TRUE(f.lVInsPlz.Item(2).Bold());
        EXPECT_EQ(f.lVInsPlz.Item(2).SubItem(5), "2003 - Mensaje 2003");
        EXPECT_EQ(f.lVInsPlz.Item(3).SubItem(5), "154 - Mensaje 154");
        // The leaving checks stop on the item.
        tdb.Exec("UPDATE ART SET CARTETA = 'I' WHERE NART = '0001'");
        f.BItemSig.UserClick();
        EXPECT_EQ(f.LaNartextDesc.Caption(), "0001");
        // A double-click shows the line's error before taking it back.
        host.ClearRecord();
        f.lVInsPlz.Item(1).SetSelected(false);
        f.lVInsPlz.UserDblClickItem(f.lVInsPlz.Item(2));
        EXPECT_EQ(Caja(), "REM-2|2003 - Mensaje 2003");
        EXPECT_EQ(f.AcCaficVen.Text(), "123");
        EXPECT_EQ(f.lVInsPlz.ItemCount(), 2);
        EXPECT_EQ(tdb.Count("AFI", "IDDT = ? AND NART = '0001'", {kIddtExp}), 3);
    });
}

// Inside a caller's open transaction the store joins it, so that the caller's roll-back
// takes the store's rows with it; a line refused half way leaves AFI as it was.
TEST_P(Insumos, TheStoreJoinsAnOpenTransactionAndARefusedLineUndoesIt) {
    Afi("REM-9", kVendedor, "3920.10.00", "7.25");
    EnInsumos([&](FPostItem& f) {
        ASSERT_TRUE(Tipea(f, "FAC-1", kVendedor, "3920.10.00", "12,35"));
        f.BInsPlz.UserClick();
        ASSERT_EQ(f.lVInsPlz.ItemCount(), 2);
        later::CCtc::CalculoMinIns(f.gCtc, rt::Decimal(100));
        // The item's AFI rows as the program's connection sees them.
        const auto afi = [&] {
            return Leidas(
                "SELECT IAFIDOC, QAFICANC FROM AFI WHERE IDDT = ? AND NART = '0001' "
                "ORDER BY rowid",
                {kIddtExp});
        };
        ASSERT_EQ(afi(), "REM-9|7.25");
        {
            CDataBase::Transaccion externa(*db);
            ASSERT_TRUE(f.ActualizaInsumosPlaza(f.gNart));
            EXPECT_EQ(afi(), "REM-9|7.25;FAC-1|12.35");
        }
        EXPECT_FALSE(db->EnTransaccion());
        EXPECT_EQ(afi(), "REM-9|7.25");

        tdb.Refuse("AFI_RECHAZA", "BEFORE INSERT", "AFI", "NEW.IAFIDOC = 'FAC-1'", "rechazada");
        host.ClearRecord();
        EXPECT_FALSE(f.ActualizaInsumosPlaza(f.gNart));
        EXPECT_THAT(Caja(), HasSubstr("rechazada"));
        EXPECT_FALSE(db->EnTransaccion());
        EXPECT_EQ(afi(), "REM-9|7.25");
    });
}

// Without a certificate the lines still held can only be taken out; until then no store
// passes.
TEST_P(Insumos, AnItemWithoutCertificateKeepsOnlyTheRemoval) {
    declaracion.tablas["DCN"] = {Original(kApu, "4.5")};
    Afi("REM-1", kVendedor, "3920.10.00", "2");
    Items([&](FPostItem& f) {
        EXPECT_TRUE(f.StItem.TabEnabled(3));
        EXPECT_FALSE(f.BInsPlz.Enabled());
        EXPECT_TRUE(f.BDelPlz.Enabled());
        EXPECT_EQ(f.AcIafidoc.TypeUse(), dorquin::CK_TypeUse::TForbidden);
        EXPECT_FALSE(f.ActualizaInsumosPlaza(f.gNart));
        EXPECT_EQ(Caja(),
                  "Post Embarque|No puede haber insumos comprados en plaza si no existen CTC");
        ASSERT_TRUE(f.StItem.UserSelectTab(3));
        f.lVInsPlz.Item(1).SetSelected(true);
        f.BDelPlz.UserClick();
        EXPECT_EQ(f.lVInsPlz.ItemCount(), 0);
        EXPECT_TRUE(f.ActualizaInsumosPlaza(f.gNart));
        EXPECT_EQ(tdb.Count("AFI", "IDDT = ? AND NART = '0001'", {kIddtExp}), 0);
    });
}

TEKAL_ON_BOTH_ENGINES(Insumos);

// Each field of the inputs tab with a value its rule refuses with a message of the database,
// left while the server is stopped: the first leaving (Tab) shows one box with what to check
// and keeps the focus, the second (to the invoice field) lets it go with no box; "Ac&eptar" checks
// it again (one box, the form open), and once the server is back "Ac&eptar" checks it again and the
// rule refuses the value with its own message, the focus back in the field.
struct CampoInsumo {
    const char *campo, *texto, *mensaje;
};
void PrintTo(const CampoInsumo& c, std::ostream* os) {
    *os << c.campo;
}

class InsumoSinBase : public testsupport::ServerOnly<InsumosBase>,
                      public ::testing::WithParamInterface<CampoInsumo> {};

TEST_P(InsumoSinBase, TheSecondLeavingLetsGoAndAceptarOnceBackChecksAgain) {
    const CampoInsumo& p = GetParam();
    EnInsumos([&](FPostItem& f) {
        auto& campo = dynamic_cast<dorquin::Dorquin&>(*f.Find(p.campo));
        campo.SetFocus();
        campo.SetText(p.texto);
        {
            coretest::BaseCaida caida;
            f.UserPressKey(forms::key::Tab);
            coretest::UnaCajaConLaPista(host);
            EXPECT_TRUE(campo.HasFocus());
            f.AcIafidoc.SetFocus();  // a field: a button the focus reaches checks it again
            EXPECT_FALSE(campo.HasFocus());
            EXPECT_TRUE(host.Boxes().empty()) << Textos().front();
            f.BOk.UserClick();
            EXPECT_TRUE(f.Visible());
            coretest::UnaCajaConLaPista(host);
        }
        f.BOk.UserClick();
        ASSERT_EQ(host.Boxes().size(), 1u) << testing::PrintToString(Textos());
        EXPECT_THAT(Caja(), HasSubstr(p.mensaje));
        EXPECT_TRUE(campo.HasFocus());
        EXPECT_TRUE(f.Visible());
    });
}

INSTANTIATE_TEST_SUITE_P(CamposDeInsumos, InsumoSinBase,
                         ::testing::Values(CampoInsumo{"AcCaficVen", "20123456780", "Mensaje 2003"},
                                           CampoInsumo{"ACNcm", "3920100000", "Mensaje 9147"},
                                           CampoInsumo{"AcQaficanc", "0", "Mensaje 2135"}),
                         [](const auto& info) { return std::string(info.param.campo); });

}  // namespace
