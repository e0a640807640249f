// The payment request against the test customs server: the request built from LIQ, LIT,
// LCF, LGP and LPP, and how the answer decides.
#include <gtest/gtest.h>

#include "core/later/ItemDb.h"
#include "items/Install.h"
#include "rt/date.h"
#include "rt/decimal.h"
#include "server/TekalSrvDb.h"
#include "server/tests/servidor.h"

namespace {

using testsupport::Pedido;
using L = std::vector<std::string>;

// One identifier links all the tables: it is ILIQ in LIQ and LIT, and IDDT in LCF, LGP and LPP.
constexpr const char* kIddt = "17001LIQ0000012K";

class PagoTestBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    // Message 50 titles the box for an OK answer without a further line. The item group is
    // installed because the request cannot be built without its CargaLCF hook.
    void SetUp() override {
        Servidor::SetUp();
        tdb.Insert("ERR", {{"NUMERO", 50}, {"MENSAJE", "Mensaje 50"}});
        items::Install();
    }
    void TearDown() override {
        // Emptied before the base is torn down, so that no later test finds the hook of this one.
        later::ItemDb::CargaLCF.Install(nullptr);
        Servidor::TearDown();
    }

    // One liquidation line, one guarantee, no compensation, no payment; and rows of
    // another liquidation that must not travel.
    void Liquidacion() {
        // The NULL columns are there on purpose. A missing text or date travels as an empty field,
        // but the missing amount MLIQGAR travels as "0", while 1234.5 becomes "1234.50". Dates go
        // as day, month and year without separators: 5 March 2017 is "05032017".
        tdb.Exec(
            "INSERT INTO LIQ (ILIQ, CLIQEXE, CLIQBUR, CLIQTYPDEC, NLIQSEQ, CLIQLTECLE, ILIQEXT, "
            "CLIQIMPEXP, CLIQDSP, CLIQTIPREF, CLIQDOCREF, CLIQNUMEXP, CLIQIMP, CLIQAUT, DLIQEMI, "
            "DLIQVTO, DLIQMIM, CLIQETA, DLIQETA, CLIQMON, DLIQFAL, MLIQ, MLIQGAR, CLIQMOTLIQ, "
            "CLIQTRAPEN) VALUES (?, 'E1', '001', 'IC04', 7, 'L', '17001IC04000012K', "
            "'30500010912', '20123456789', 'D', 'DOC1', '', 'I', NULL, ?, NULL, ?, 'P', ?, "
            "'DOL', NULL, ?, NULL, 'M1', 'N')",
            {kIddt, rt::Date(2017, 3, 5), rt::Date(2017, 12, 31), rt::Date(2017, 3, 6),
             rt::Decimal::Parse("1234.5")});
        // One amount column is left unset, and its place in the expected line is "0" between
        // "0.50" and "M".
        tdb.Insert("LIT", {{"ILIQ", kIddt},
                           {"CLITTAX", "010"},
                           {"CLITTYP", "P"},
                           {"MLIT", rt::Decimal::Parse("1000")},
                           {"MLITBOC", rt::Decimal::Parse("0.5")},
                           {"CLITMOT", "M"},
                           {"DLITVEN", rt::Date(2017, 4, 1)}});
        tdb.Insert("LGP", {{"IDDT", kIddt},
                           {"CLGPGAR", "G-001"},
                           {"CLGPMOT", "GM"},
                           {"MLGPIMPGAR", rt::Decimal::Parse("234.56")}});
        tdb.Insert("LIT", {{"ILIQ", "OTRA"}, {"CLITTAX", "020"}});
        tdb.Insert("LPP", {{"IDDT", "OTRA"}, {"CLPPBOL", "B1"}});
    }
    // The last request sent, or an empty one if there was none. A test then fails on the
    // comparison instead of calling back() on an empty vector.
    Pedido Enviado() {
        const auto pedidos = servicios.Pedidos("sd_pago");
        return pedidos.empty() ? Pedido{} : pedidos.back();
    }
};

class PagoTest : public testsupport::OnEngine<PagoTestBase> {};

TEST_P(PagoTest, SendsTheLiquidationWithItsLinesGuaranteesAndEmptySectionsLineForLine) {
    Liquidacion();
    servicios.PorDefecto("sd_pago", testsupport::Ok({{"REGISTRADO"}}));
    EXPECT_TRUE(TekalSrvDb::EnviaPago(kIddt));
    EXPECT_TRUE(host.Boxes().empty());
    // The first line is the liquidation itself, with its identifier in sixth place. Four sections
    // follow, each between two equal markers, and a section without rows still sends both markers.
    const Pedido esperado = {
        {"E1",
         "001",
         "IC04",
         "7",
         "L",
         kIddt,
         "17001IC04000012K",
         "30500010912",
         "20123456789",
         "D",
         "DOC1",
         "",
         "I",
         "",
         "05032017",
         "",
         "31122017",
         "P",
         "06032017",
         "DOL",
         "",
         "1234.50",
         "0",
         "M1",
         "N"},
        {"LIQ"},
        {kIddt, "010", "P", "1000.00", "0.50", "0", "M", "01042017"},
        {"LIQ"},
        {"LCF"},
        {"LCF"},
        {"LGP"},
        {kIddt, "G-001", "GM", "234.56"},
        {"LGP"},
        {"LPP"},
        {"LPP"},
    };
    EXPECT_EQ(Enviado(), esperado);
}

// The liquidation lines travel in the order they were stored, also from a server that
// holds the later one ahead.
TEST_P(PagoTest, TheLinesTravelInTheOrderTheyWereStored) {
    tdb.InFreedSpace(
        "LIT", "ILIQ", [&] { Liquidacion(); },
        [&] {
            tdb.Insert("LIT", {{"ILIQ", kIddt},
                               {"CLITTAX", "011"},
                               {"CLITTYP", "G"},
                               {"MLIT", rt::Decimal::Parse("5")}});
        });
    servicios.PorDefecto("sd_pago", testsupport::Ok({{"REGISTRADO"}}));
    EXPECT_TRUE(TekalSrvDb::EnviaPago(kIddt));
    L impuestos;
    // Only the tax lines have eight fields: the liquidation has 25, the guarantee 4 and a marker
    // 1. Field 1 is the tax code.
    for (const auto& linea : Enviado())
        if (linea.size() == 8) impuestos.push_back(linea[1]);
    EXPECT_EQ(impuestos, (L{"010", "011"}));
}

TEST_P(PagoTest, WithoutTheLiquidationRowTheRequestIsTheEightMarkersAndTheServerDecides) {
    // There is no LIQ row, so the request starts directly with a marker. The compensation and
    // payment rows hang on the identifier alone and still travel. Unset texts go empty and the
    // unset amount of LPP goes as "0".
    tdb.Insert("LCF", {{"IDDT", kIddt}, {"ILCF", "C1"}, {"MLCFIMPPAG", rt::Decimal::Parse("3")}});
    tdb.Insert("LPP", {{"IDDT", kIddt},
                       {"CLPPTIPCTA", "CC"},
                       {"CLPPMDPAGO", "E"},
                       {"CLPPBOL", "B-9"},
                       {"MLPPIMPPAG", rt::Decimal::Parse("10.1")},
                       {"CLPPEXE", "X"}});
    servicios.PorDefecto("sd_pago", testsupport::Ok({{"REGISTRADO"}}));
    // A missing liquidation is not refused on this side; the result follows the server's answer.
    EXPECT_TRUE(TekalSrvDb::EnviaPago(kIddt));
    const Pedido esperado = {
        {"LIQ"},
        {"LIQ"},
        {"LCF"},
        {kIddt, "C1", "", "", "3.00"},
        {"LCF"},
        {"LGP"},
        {"LGP"},
        {"LPP"},
        {kIddt, "CC", "E", "B-9", "10.10", "0", "X"},
        {"LPP"},
    };
    EXPECT_EQ(Enviado(), esperado);
}

// Success needs both the status OK and a line after it. OK alone shows box 50 with the text that
// came along, another success status fails without a box, and the refused, empty and error answers
// show box 2100. An error answer's own text replaces message 15 in that box.
TEST_P(PagoTest, OnlyOkWithAFurtherLineRegistersThePayment) {
    struct Caso {
        const char* nombre;
        testsupport::Respuesta respuesta;
        bool resultado;
        const char* caja;  // "title|prompt", "" for none
    } casos[] = {
        {"OK and a line", testsupport::Ok({{"REGISTRADO"}}), true, ""},
        {"OK alone", testsupport::Ok({}, {"Liquidación ya pagada"}), false,
         "50 - Mensaje 50|Liquidación ya pagada"},
        {"another success status", {{"SI"}, {{"REGISTRADO"}}}, false, ""},
        {"!OK", testsupport::NoOk(), false, "2100 - Mensaje 2100|15 - Mensaje 15"},
        {"empty", testsupport::Vacia(), false, "2100 - Mensaje 2100|15 - Mensaje 15"},
        {"ERR", testsupport::Err("Saldo insuficiente"), false,
         "2100 - Mensaje 2100|Saldo insuficiente"},
    };
    Liquidacion();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The answer is registered for "E1", the first field of the liquidation line, so the row
        // stored above the loop is needed for it to match.
        servicios.Responde("sd_pago", {"E1"}, c.respuesta);
        // Clears the box of the case before; otherwise the count of one box would fail.
        host.ClearRecord();
        EXPECT_EQ(TekalSrvDb::EnviaPago(kIddt), c.resultado);
        const auto cajas = Cajas();
        if (*c.caja) {
            ASSERT_EQ(cajas.size(), 1u);
            EXPECT_EQ(cajas[0], c.caja);
            EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
        } else {
            EXPECT_TRUE(cajas.empty());
        }
    }
    // Even after the registered payment of the first case the guarantee row is still there.
    // EnviaPago sends and reports but does not delete it.
    EXPECT_EQ(tdb.Count("LGP", "IDDT = ?", {kIddt}), 1) << "the payment rows are the caller's";
}

TEST_P(PagoTest, WithoutTheItemGroupNothingIsSent) {
    // Undoes what SetUp installed. The liquidation is still stored, so the error comes from the
    // empty hook and not from missing rows.
    later::ItemDb::CargaLCF.Install(nullptr);
    Liquidacion();
    try {
        TekalSrvDb::EnviaPago(kIddt);
        ADD_FAILURE() << "expected not available";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::err::kNotAvailable);
    }
    // The error is raised before the service is called, so no half-built request reaches the
    // server.
    EXPECT_TRUE(servicios.Pedidos("sd_pago").empty());
}

TEKAL_ON_BOTH_ENGINES(PagoTest);

}  // namespace
