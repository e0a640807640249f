// The post-shipment item form opened from the cover's "&Items" over a declaration loaded
// from the test server's reprint service: the load and the shipped-quantity proposal,
// the fields' usage, navigation, the quantity rule, leaving and acceptance, sub-items.
#include "core/Frontera.h"
#include "postshipment/tests/postitem_puesto.h"

namespace {

using postcartest::kExportacion;
using postcartest::kIddtExp;

class PostItem : public testsupport::OnEngine<postitemtest::PostItem> {};

TEST_P(PostItem, ItemsOpensTheFirstItemAfterTheReminder) {
    bool visto = false;
    nrec.Agrega(declaracion);
    Abre([&](FPostCar& c) {
        Escribe(c, kExportacion);
        host.ClearRecord();
        host.OnModal("FPostItem", [&](forms::Form& f) {
            auto& i = static_cast<FPostItem&>(f);
            visto = true;
            EXPECT_EQ(Textos(), (std::vector<std::string>{
                                    "Sistema Novra|Recuerde ajustar las cancelaciones en caso de "
                                    "corresponder"}));
            EXPECT_EQ(i.Caption(), "Post Embarque");
            EXPECT_EQ(i.LaIddtextDesc.Caption(), kExportacion);
            EXPECT_EQ(i.LaNartextDesc.Caption(), "0001");
            EXPECT_EQ(i.gNart, "0001");
            EXPECT_EQ(i.LaQartuntdclDesc.Caption(), "100,000");
            EXPECT_EQ(i.LaMartfobDesc.Caption(), "1.000,00");
            EXPECT_EQ(i.AcQartuntdcl.Text(), "100,00");
            EXPECT_FALSE(i.BItmAnt.Enabled());
            EXPECT_TRUE(i.BItemSig.Enabled());
            EXPECT_FALSE(i.StItem.TabEnabled(1));
            i.BCancelar.UserClick();
        });
        c.BItem.UserClick();
    });
    EXPECT_TRUE(visto);
}

// The shipped quantity proposed and its usage by the cut-over rule: circuit "R" or an
// officialisation on or after the FIS date takes the fulfilled quantity of ARL (or keeps
// the stored one) display only; otherwise the broker enters it.
TEST_P(PostItem, ShippedQuantityFollowsTheCutOverRule) {
    struct Caso {
        const char* fis;
        const char* circuito;
        bool arl;
        const char* embarcada;
        const char* fob;
        dorquin::CK_TypeUse uso;
    };
    const Caso casos[] = {
        {"01/06/2026", "V", true, "95,00", "950,00", dorquin::CK_TypeUse::TStriking},
        {"01/12/2026", "V", true, "95,00", "950,00", dorquin::CK_TypeUse::TStriking},
        // Only the date part of the cut-over description counts.
        {"01/12/2026 12:00:00", "V", true, "95,00", "950,00", dorquin::CK_TypeUse::TStriking},
        {"02/12/2026", "V", true, "100,00", "1.000,00", dorquin::CK_TypeUse::TObligatory},
        {"02/12/2026", "R", true, "95,00", "950,00", dorquin::CK_TypeUse::TStriking},
        {"01/06/2026", "V", false, "100,00", "1.000,00", dorquin::CK_TypeUse::TStriking},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.fis) + " " + caso.circuito + (caso.arl ? " ARL" : ""));
        tdb.Exec("UPDATE PTR SET LPTRNAT = ? WHERE CTPT = 'FIS'", {std::string(caso.fis)});
        abierto = false;
        Items(
            [&](FPostItem& f) {
                EXPECT_EQ(f.AcQartuntdcl.Text(), caso.embarcada);
                EXPECT_EQ(f.LaMartfobDesc.Caption(), caso.fob);
                EXPECT_EQ(f.AcQartuntdcl.TypeUse(), caso.uso);
                // Statistical unit equal to the declared one: it follows, display only.
                EXPECT_EQ(f.AcQartuntest.Text(), caso.embarcada);
                EXPECT_EQ(f.AcQartuntest.TypeUse(), dorquin::CK_TypeUse::TStriking);
                EXPECT_EQ(f.AcQartde.Text(), "");
                EXPECT_EQ(f.AcQartkgrnet.TypeUse(), dorquin::CK_TypeUse::TObligatory);
                // Adjustments: declared 20 is optional, declared 0 display only.
                EXPECT_EQ(f.AcMartajuinc.TypeUse(), dorquin::CK_TypeUse::TOptional);
                EXPECT_EQ(f.AcMartjuded.TypeUse(), dorquin::CK_TypeUse::TStriking);
            },
            [&](FPostCar& c) {
                c.gCddtcirvis = caso.circuito;
                tdb.Exec("DELETE FROM ARL");
                if (caso.arl)
                    tdb.Insert("ARL", {{"IRVI", kIddtExp}, {"NART", "0001"}, {"NARLREAL", 95}});
            });
        host.ClearScript();
    }
}

TEST_P(PostItem, ShippedZeroEmptiesTheOtherQuantitiesAndDeclaredZeroGivesFobZero) {
    tdb.Exec("UPDATE PTR SET LPTRNAT = '01/01/2027' WHERE CTPT = 'FIS'");
    declaracion.tablas["ART"][0]["MARTINSTMP"] = "7";
    Items([&](FPostItem& f) {
        EXPECT_TRUE(Entra(f, f.AcQartuntdcl, "0"));
        EXPECT_EQ(f.AcQartuntest.Text(), "0,00");
        EXPECT_EQ(f.AcQartkgrnet.Text(), "0,0000");
        EXPECT_EQ(f.AcMartinstmp.Text(), "0,00");
        EXPECT_EQ(f.LaMartfobDesc.Caption(), "0,00");
        EXPECT_EQ(f.AcQartkgrnet.TypeUse(), dorquin::CK_TypeUse::TStriking);
        EXPECT_EQ(f.AcQartuntest.TypeUse(), dorquin::CK_TypeUse::TStriking);
        // Above the ceiling (100 + 10 %) the entry is refused; the ceiling itself passes.
        EXPECT_FALSE(Entra(f, f.AcQartuntdcl, "110,01"));
        EXPECT_EQ(Textos().back(), "Sistema Informático Novra - Error|9036 - Mensaje 9036");
        EXPECT_TRUE(Entra(f, f.AcQartuntdcl, "110"));
        EXPECT_EQ(f.LaMartfobDesc.Caption(), "1.100,00");
    });
}

// The shipped FOB is priced at the declared unit price every time the item is shown: the
// FOB stored when the item was left does not become the next price.
TEST_P(PostItem, ShippedFobStaysWhenTheItemIsShownAgain) {
    tdb.Exec("UPDATE PTR SET LPTRNAT = '01/01/2027' WHERE CTPT = 'FIS'");
    declaracion.tablas["ART"][1]["CARTSBITEM"] = "N";
    Items([&](FPostItem& f) {
        ASSERT_TRUE(Entra(f, f.AcQartuntdcl, "50"));
        EXPECT_EQ(f.LaMartfobDesc.Caption(), "500,00");
        for (int vuelta = 1; vuelta <= 2; ++vuelta) {
            SCOPED_TRACE(vuelta);
            f.BItemSig.UserClick();
            ASSERT_EQ(f.LaNartextDesc.Caption(), "0002");
            EXPECT_EQ(ArtDec("MARTFOB", "0001"), rt::Decimal(500));
            f.BItmAnt.UserClick();
            ASSERT_EQ(f.LaNartextDesc.Caption(), "0001");
            EXPECT_EQ(f.AcQartuntdcl.Text(), "50,00");
            EXPECT_EQ(f.LaMartfobDesc.Caption(), "500,00");
        }
    });
}

TEST_P(PostItem, DeclaredQuantityZeroGivesShippedFobZero) {
    declaracion.tablas["ART"][0]["QARTUNTDCL"] = "0";
    Items(
        [&](FPostItem& f) {
            EXPECT_EQ(f.AcQartuntdcl.Text(), "3,00");
            EXPECT_EQ(f.LaMartfobDesc.Caption(), "0,00");
        },
        [&](FPostCar&) {
            tdb.Insert("ARL", {{"IRVI", kIddtExp}, {"NART", "0001"}, {"NARLREAL", 3}});
        });
}

TEST_P(PostItem, NetKilogramsZeroWithShippedUnitsIsRefusedAndTheFormStaysOpen) {
    Items([&](FPostItem& f) {
        EXPECT_FALSE(Entra(f, f.AcQartkgrnet, "0"));
        EXPECT_EQ(Textos().back(),
                  "Tekal Novra - Errores|No es correcto declarar Total Kilo Neto en 0 teniendo la "
                  "Cantidad de Unidades Embarcadas distinta de 0");
        EXPECT_TRUE(f.Visible());
        EXPECT_TRUE(Entra(f, f.AcQartkgrnet, "75"));
    });
}

// Items 0001, 0003 and 0004: "Item &Siguiente" and "Item &Anterior" walk them both ways
// over the gap, storing each item left as valid.
TEST_P(PostItem, NavigationWalksItemsWithGapsBothWays) {
    auto& t = declaracion.tablas;
    t["ART"][1]["NARTEXT"] = "0003";
    t["ART"][1]["CARTSBITEM"] = "N";
    auto tercero = t["ART"][0];
    tercero["NART"] = "3";
    tercero["NARTEXT"] = "0004";
    t["ART"].push_back(tercero);
    std::vector<std::string> vistos;
    Items([&](FPostItem& f) {
        auto paso = [&](forms::CommandButton& b) {
            b.UserClick();
            vistos.push_back(f.LaNartextDesc.Caption() + (f.BItmAnt.Enabled() ? "A" : "-") +
                             (f.BItemSig.Enabled() ? "S" : "-"));
        };
        vistos.push_back(f.LaNartextDesc.Caption() + (f.BItmAnt.Enabled() ? "A" : "-") +
                         (f.BItemSig.Enabled() ? "S" : "-"));
        paso(f.BItemSig);
        paso(f.BItemSig);
        paso(f.BItmAnt);
        paso(f.BItmAnt);
        EXPECT_EQ(tdb.Count("ART", "IDDT = ? AND CARTETA = 'V'", {kIddtExp}), 3);
    });
    EXPECT_EQ(vistos, (std::vector<std::string>{"0001-S", "0003AS", "0004A-", "0003AS", "0001-S"}));
    // Item 0003, valid when left the second time, skips the cancellation checks.
    EXPECT_EQ(chequeos, 3);
}

// A failure while moving to the next item is shown as every error of the program is.
TEST_P(PostItem, AFailedMoveShowsTheProgramsErrorBox) {
    Items([&](FPostItem& f) {
        tdb.Refuse("ART_RECHAZA", "BEFORE UPDATE", "ART", "NEW.CARTETA = 'V'", "rechazada");
        f.BItemSig.UserClick();
        tdb.Unrefuse("ART_RECHAZA");
        ASSERT_FALSE(host.Boxes().empty());
        const auto& caja = host.Boxes().back();
        EXPECT_EQ(caja.title, Frontera::TituloError());
        EXPECT_EQ(caja.prompt.rfind("Error: ", 0), 0u) << caja.prompt;
        EXPECT_NE(caja.prompt.find("rechazada"), std::string::npos) << caja.prompt;
        EXPECT_EQ(f.LaNartextDesc.Caption(), "0001");
    });
}

TEST_P(PostItem, ASingleItemDisablesBothButtons) {
    declaracion.tablas["ART"].pop_back();
    Items([&](FPostItem& f) {
        EXPECT_FALSE(f.BItmAnt.Enabled());
        EXPECT_FALSE(f.BItemSig.Enabled());
        EXPECT_TRUE(f.BOk.Enabled());
    });
}

TEST_P(PostItem, DeductionsAboveFobPlusInclusionsKeepTheItemButItsRowIsWritten) {
    declaracion.tablas["ART"][0]["MARTAJUDED"] = "5";
    Items([&](FPostItem& f) {
        ASSERT_TRUE(Entra(f, f.AcMartjuded, "1020,01"));
        f.BItemSig.UserClick();
        EXPECT_EQ(Textos().back(), "Sistema Informático Novra - Error|2132 - Mensaje 2132");
        EXPECT_EQ(f.LaNartextDesc.Caption(), "0001");
        EXPECT_EQ(ArtDec("MARTAJUDED", "0001"), rt::Decimal::Parse("1020.01"));
        EXPECT_EQ(Art("CARTETA", "0001"), "I");
        ASSERT_TRUE(Entra(f, f.AcMartjuded, "1020"));
        f.BItemSig.UserClick();
        EXPECT_EQ(f.LaNartextDesc.Caption(), "0002");
        EXPECT_EQ(Art("CARTETA", "0001"), "V");
    });
}

TEST_P(PostItem, AcceptanceNeedsEveryItemValid) {
    Items(
        [&](FPostItem& f) {
            f.BOk.UserClick();
            EXPECT_EQ(Textos().back(), "VOR|Existen ítems invalidos.");
            EXPECT_TRUE(f.Visible());
            EXPECT_EQ(Art("CARTETA", "0001"), "V");
        },
        [&](FPostCar&) { tdb.Exec("UPDATE ART SET CARTETA = 'I' WHERE NART = '0002'"); });
}

TEST_P(PostItem, AcceptanceBeforeTheCutOverWithNothingChangedIsRefused) {
    tdb.Exec("UPDATE PTR SET LPTRNAT = '01/01/2027' WHERE CTPT = 'FIS'");
    Items(
        [&](FPostItem& f) {
            f.BOk.UserClick();
            EXPECT_EQ(Textos().back(), "Sistema Informático Novra - Error|9038 - Mensaje 9038");
            EXPECT_TRUE(f.Visible());
        },
        [&](FPostCar&) { tdb.Exec("UPDATE ART SET CARTETA = 'V' WHERE NART = '0002'"); });
}

// Acceptance writes the declaration's FOB (item 0001 fulfilled 95 × 10, item 0002 its
// sub-items 3 000), rescales the cover's display-only freight and prorates it.
TEST_P(PostItem, AcceptanceWritesTheFobToTheCoverAndProrates) {
    std::string etiqueta, flete;
    rt::Decimal fob, fob1, flete1;
    FPostCar* cubierta = nullptr;
    Items(
        [&](FPostItem& f) {
            f.BOk.UserClick();
            EXPECT_FALSE(f.Visible());
            etiqueta = cubierta->LaMddtfobDesc.Caption();
            flete = cubierta->dqnMddtFle.Text();
            fob = tdb.Scalar("SELECT MDDTFOB FROM DDT WHERE IDDT = ?", {kIddtExp}).ToDecimal();
            fob1 = ArtDec("MARTFOB", "0001");
            flete1 = ArtDec("MARTFLE", "0001");
        },
        [&](FPostCar& c) {
            tdb.Insert("ARL", {{"IRVI", kIddtExp}, {"NART", "0001"}, {"NARLREAL", 95}});
            tdb.Exec("UPDATE ART SET CARTETA = 'V' WHERE NART = '0002'");
            cubierta = &c;
            // The freight display only: it follows the FOB.
            BMain::AplicaIndicador(c.dqnMddtFle, "V");
        });
    EXPECT_EQ(etiqueta, "3.950,00");
    EXPECT_EQ(flete, "98,75");
    EXPECT_EQ(fob, rt::Decimal(3950));
    EXPECT_EQ(fob1, rt::Decimal(950));
    // Freight 98,75 over FOB 3 950: item 0001 gets 98,75 × 950 / 3 950.
    EXPECT_EQ(flete1.RoundHalfAwayFromZero(2), rt::Decimal::Parse("23.75"));
}

TEKAL_ON_BOTH_ENGINES(PostItem);

}  // namespace
