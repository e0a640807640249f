// The pending-liquidation download over loopback: "sd_liq" on the test customs server, the
// LIQ and LIT rows it leaves, its refusals, and the delete of the local copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/later/LiqMan.h"
#include "revenue/Install.h"
#include "revenue/LiqMan.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_recaudacion.h"

namespace {

using Linea = std::vector<std::string>;

// A header line: the liquidation 26001LMAN000001A of declaration 26001IC04000001X.
Linea CabeceraLiq() {
    // Twenty-three fields, read by position: index 0 is the declaration, 6 the liquidation, 8 the
    // value that lands in CLIQDSP, and 21 and 22 the amounts. Index 15 holds an impossible date,
    // 16 nothing and 20 "abc", so one row shows how dates that don't convert are stored.
    return {"26001IC04000001X", "EXE01", "001", "IC04", "7",          "LTE", "26001LMAN000001A",
            "30999999994",      "20123456789", "TR", "DOC-REF-1", "EXP-9", "IMP", "",
            "15/03/2004",       "31/02/2004", "",   "PEN", "16/03/2004", "DOL", "abc",
            "1234.56",          ""};
}

// Each test scripts the customs reply through `recaudacion`, calls the download, then reads LIQ
// and LIT back through `tdb`. The helpers look at whole tables, so a test that needs rows of its
// own inserts them first.
class DescargaLiqBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        // The expected boxes quote these texts, for instance "7030 - Mensaje 7030".
        for (int n : {7027, 7030})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        // The current declaration is a global and outlives a test; a leftover value would break
        // the refusals test, which expects it empty.
        Globales::gIddt.clear();
    }
    long Filas(const char* tabla) { return tdb.Count(tabla); }
    // There is no WHERE, so the answer has a meaning only while LIQ holds a single row; the caller
    // asserts that count first. The column name is joined into the SQL as it stands.
    rt::Variant Liq(const char* columna) {
        return tdb.Scalar(std::string("SELECT ") + columna + " FROM LIQ");
    }
    // Takes a value that holds a date; columns expected to be null are checked with IsNull
    // instead.
    static std::string Fecha(const rt::Variant& v) { return v.ToDate().ToDmy(); }

    testsupport::Recaudacion recaudacion{server};
};

class DescargaLiq : public testsupport::OnEngine<DescargaLiqBase> {};

TEST_P(DescargaLiq, TheListAsksWithFlagOneAndNamesEveryPendingLiquidation) {
    recaudacion.Pendiente("26001IC04000001X", "26001LMAN000001A");
    recaudacion.Pendiente("26001IC04000001X", "26002LMAN000002B");
    auto buf = later::NewSrvBuf();
    ASSERT_TRUE(LiqMan::CallSdLiq(*buf, "26001IC04000001X", "1"));
    EXPECT_EQ(recaudacion.Pedidos("sd_liq").at(0),
              (testsupport::Pedido{{"26001IC04000001X", "1"}}));
    ASSERT_EQ(buf->MaxLine(), 3);
    EXPECT_EQ(buf->GetField(1, 0), "26001LMAN000001A");
    EXPECT_EQ(buf->GetField(2, 0), "26002LMAN000002B");
    EXPECT_TRUE(Cajas().empty());
}

TEST_P(DescargaLiq, AStatusLineAloneSays7030Or7027UnderLiquidacionManual) {
    for (const char* flag : {"1", "0"}) {
        SCOPED_TRACE(flag);
        // Without this the second pass would still find the box of the first and the comparison
        // with a single box would fail.
        host.ClearRecord();
        auto buf = later::NewSrvBuf();
        EXPECT_FALSE(LiqMan::CallSdLiq(*buf, "26001IC04000009Z", flag));
        EXPECT_EQ(buf->MaxLine(), 1) << "the reply stays in the buffer";
        // The flag picks the message: "1", the list of a declaration, ends in 7030, and "0", the
        // download of one liquidation, in 7027.
        const std::string numero = *flag == '1' ? "7030" : "7027";
        EXPECT_EQ(Cajas(), (std::vector<std::string>{"Liquidación Manual|" + numero +
                                                     " - Mensaje " + numero}));
        EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    }
}

TEST_P(DescargaLiq, RefusalsAreTheCallLayersAndStoreNothing) {
    struct Caso {
        const char* nombre;
        std::vector<std::string> linea0;
        const char* caja;
    };
    const Caso casos[] = {
        {"ERR", {"ERR", "Liquidación bloqueada"}, "2100 - Mensaje 2100|Liquidación bloqueada"},
        {"!OK", {"!OK"}, "2100 - Mensaje 2100|15 - Mensaje 15"},
        {"empty status", {}, "2100 - Mensaje 2100|15 - Mensaje 15"},
    };
    // The liquidation does exist on the server, so each refusal below comes from the status line
    // and not from a lack of data.
    recaudacion.Liquidacion("26001LMAN000001A", {CabeceraLiq()});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        recaudacion.Estado("sd_liq", c.linea0);
        auto buf = later::NewSrvBuf();
        EXPECT_FALSE(LiqMan::CallSdLiq(*buf, "26001LMAN000001A", "0"));
        EXPECT_EQ(Cajas(), std::vector<std::string>{c.caja});
    }
    // CargaLIT_LIQ is not called here, so these counts show that a refused call writes no rows by
    // itself.
    EXPECT_EQ(Filas("LIQ"), 0);
    EXPECT_EQ(Filas("LIT"), 0);
    EXPECT_EQ(Globales::gIddt, "");
}

TEST_P(DescargaLiq, TheDownloadStoresTheHeaderAndItsTaxLinesByTheirKinds) {
    recaudacion.Liquidacion(
        "26001LMAN000001A",
        {CabeceraLiq(),
         {"26001LMAN000001A", "DIE", "01", "100.5", "", "abc", "MOT", "15/03/2004"},
         {"26001LMAN000001A", "IVA", "01", "21", "0.00", "21.00", "", ""}});
    auto buf = later::NewSrvBuf();
    ASSERT_TRUE(LiqMan::CallSdLiq(*buf, "26001LMAN000001A", "0"));
    // Works on the buffer that CallSdLiq has just filled, hence the order and the ASSERT on the
    // call before it.
    ASSERT_TRUE(LiqMan::CargaLIT_LIQ(*buf));

    // The request named the liquidation; the declaration comes from index 0 of the header.
    EXPECT_EQ(Globales::gIddt, "26001IC04000001X");
    ASSERT_EQ(Filas("LIQ"), 1);
    EXPECT_EQ(Liq("ILIQ").ToString(), "26001LMAN000001A");
    EXPECT_EQ(Liq("CLIQDSP").ToString(), "20123456789");
    EXPECT_EQ(Liq("NLIQSEQ").ToLong(), 7);
    // An empty text stays an empty text.
    EXPECT_FALSE(Liq("CLIQAUT").IsNull());
    EXPECT_EQ(Liq("CLIQAUT").ToString(), "");
    EXPECT_EQ(Fecha(Liq("DLIQEMI")), "15/03/2004");
    EXPECT_TRUE(Liq("DLIQVTO").IsNull()) << "31/02/2004 is no date";
    EXPECT_TRUE(Liq("DLIQMIM").IsNull()) << "empty";
    EXPECT_TRUE(Liq("DLIQFAL").IsNull()) << "abc";
    // Amounts are compared as decimals, so the number of decimal places an engine gives back
    // doesn't matter.
    EXPECT_EQ(Liq("MLIQ").ToDecimal(), rt::Decimal::Parse("1234.56"));
    EXPECT_TRUE(Liq("MLIQGAR").IsNull());

    // The order by tax code fixes DIE as the first row and IVA as the second for the checks that
    // follow.
    auto rs = tdb.Query("SELECT CLITTAX, MLIT, MLITBOC, MLITSAL, CLITMOT, DLITVEN FROM LIT "
                        "WHERE ILIQ = ? ORDER BY CLITTAX",
                        {"26001LMAN000001A"});
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Value("CLITTAX").ToString(), "DIE");
    EXPECT_EQ(rs->Value("MLIT").ToDecimal(), rt::Decimal::Parse("100.5"));
    EXPECT_TRUE(rs->Value("MLITBOC").IsNull());
    EXPECT_TRUE(rs->Value("MLITSAL").IsNull());
    EXPECT_EQ(Fecha(rs->Value("DLITVEN")), "15/03/2004");
    rs->MoveNext();
    EXPECT_EQ(rs->Value("CLITTAX").ToString(), "IVA");
    // The line carried "21.00", which is equal to 21 as a decimal; the "abc" in the same position
    // of the DIE line became null.
    EXPECT_EQ(rs->Value("MLITSAL").ToDecimal(), rt::Decimal::Parse("21"));
    EXPECT_EQ(rs->Value("CLITMOT").ToString(), "");
    EXPECT_TRUE(rs->Value("DLITVEN").IsNull());
}

TEST_P(DescargaLiq, AHeaderWithoutTaxLinesStoresOneLiqRow) {
    recaudacion.Liquidacion("26001LMAN000001A", {CabeceraLiq()});
    auto buf = later::NewSrvBuf();
    ASSERT_TRUE(LiqMan::CallSdLiq(*buf, "26001LMAN000001A", "0"));
    EXPECT_TRUE(LiqMan::CargaLIT_LIQ(*buf));
    EXPECT_EQ(Filas("LIQ"), 1);
    EXPECT_EQ(Filas("LIT"), 0);
}

TEST_P(DescargaLiq, ATaxLineFailingMidWayLeavesLiqAndLitAsBefore) {
    // These rows tell an undone load from an emptied table: after the failure they must still be
    // there.
    tdb.Insert("LIQ", {{"ILIQ", "OTRA"}, {"ILIQEXT", "26001IC04000007Q"}});
    tdb.Insert("LIT", {{"ILIQ", "OTRA"}, {"CLITTAX", "DIE"}});
    // Four fields where a tax line has eight. It goes last, after a good header and a good line,
    // so there is earlier work to undo when it fails.
    Linea corta = {"26001LMAN000001A", "IVA", "01", "21"};
    recaudacion.Liquidacion(
        "26001LMAN000001A",
        {CabeceraLiq(), {"26001LMAN000001A", "DIE", "01", "1", "1", "1", "", ""}, corta});
    auto buf = later::NewSrvBuf();
    ASSERT_TRUE(LiqMan::CallSdLiq(*buf, "26001LMAN000001A", "0"));
    // Stays empty if nothing is thrown, and then the check on the ending fails too.
    std::string fuente;
    try {
        LiqMan::CargaLIT_LIQ(*buf);
    } catch (const rt::Error& e) {
        fuente = e.Source();
    }
    EXPECT_TRUE(coretest::EndsWith(fuente, " - LiqMan.CargaLIT_LIQ")) << fuente;
    EXPECT_EQ(Filas("LIQ"), 1);
    EXPECT_EQ(Filas("LIT"), 1);
    EXPECT_EQ(tdb.Count("LIQ", "ILIQ = ?", {"OTRA"}), 1);
}

TEST_P(DescargaLiq, AShortHeaderStoresNothingAndLeavesTheCurrentDeclaration) {
    Globales::gIddt = "26001IC04000007Q";
    Linea corta = CabeceraLiq();
    // Drops index 22, the last field, leaving 22 of the 23.
    corta.resize(22);
    recaudacion.Liquidacion("26001LMAN000001A", {corta});
    auto buf = later::NewSrvBuf();
    ASSERT_TRUE(LiqMan::CallSdLiq(*buf, "26001LMAN000001A", "0"));
    // The call itself accepted the short header; the missing field only matters when the rows are
    // loaded.
    EXPECT_THROW(LiqMan::CargaLIT_LIQ(*buf), rt::Error);
    EXPECT_EQ(Filas("LIQ"), 0);
    // Index 0 of the short header is present, yet the global must not take it when the load fails.
    EXPECT_EQ(Globales::gIddt, "26001IC04000007Q");
}

TEST_P(DescargaLiq, TheInstalledDeleteRemovesOnlyThatIdentifierQuotesIncluded) {
    // Puts the real delete behind the `later::LiqMan::BorraLiquidacion` hook that the calls below
    // go through.
    revenue::Install();
    for (const char* id : {"26001LMAN000001A", "O'NEIL", "OTRA"}) {
        tdb.Insert("LIQ", {{"ILIQ", id}});
        tdb.Insert("LIT", {{"ILIQ", id}, {"CLITTAX", "DIE"}});
        tdb.Insert("LIT", {{"ILIQ", id}, {"CLITTAX", "IVA"}});
    }
    later::LiqMan::BorraLiquidacion("26001LMAN000001A");
    later::LiqMan::BorraLiquidacion("O'NEIL");
    later::LiqMan::BorraLiquidacion("NINGUNA");
    // The text must be compared as a plain value. Joined into the SQL, its condition would hold
    // for all rows and the OTRA rows would go as well.
    later::LiqMan::BorraLiquidacion("' OR '1'='1");
    // Three LIQ and six LIT rows went in; two identifiers matched, which leaves one and two.
    EXPECT_EQ(Filas("LIQ"), 1);
    EXPECT_EQ(Filas("LIT"), 2);
    EXPECT_EQ(tdb.Count("LIT", "ILIQ = ?", {"OTRA"}), 2);
    // The hook is not part of the fixture, so it is emptied here or it would stay installed for
    // later tests.
    later::LiqMan::BorraLiquidacion.Install(nullptr);
}

TEKAL_ON_BOTH_ENGINES(DescargaLiq);

}  // namespace
