// The liquidation list and its stored lines: LIT written from the sorted list (equal keys
// summed, "NULO" and the zero date), BNF benefit rows, LIT loaded back; the declaration's
// concepts aggregated into lines with "900" shared out, and the guarantee-motive file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "budget/BPrgn.h"
#include "budget/CLitMen.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/testing/core_db.h"
#include "rt/date.h"
#include "rt/decimal.h"
#include "rt/format.h"
#include "testsupport/scripted_host.h"

namespace {

using budget::CLitMen;
using rt::Decimal;

constexpr const char* kIddt = "26001IC04000001K";

Decimal D(const char* s) {
    return Decimal::Parse(s);
}

rt::Variant SinFecha() {
    return rt::Variant(rt::Date());
}

class LitMenTest : public coretest::CoreDb {
  protected:
    void SetUp() override {
        coretest::CoreDb::SetUp();
        db->SetOperDate("15/03/2026");
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
    }
    // The LIT lines of the declaration, "tax|kind|motive|mlit|mlitsal|mlitboc|due".
    std::vector<std::string> Lit() {
        std::vector<std::string> r;
        auto rs = tdb.Query(
            "SELECT CLITTAX, CLITTYP, CLITMOT, MLIT, MLITSAL, MLITBOC, DLITVEN FROM LIT "
            "WHERE ILIQ = ? ORDER BY CLITTAX, CLITTYP, CLITMOT",
            {rt::Variant(kIddt)});
        while (!rs->Eof()) {
            std::string fila;
            for (const char* c : {"CLITTAX", "CLITTYP", "CLITMOT"})
                fila += rs->Value(c).IsNull() ? "<null>|" : rs->Value(c).ToString() + "|";
            for (const char* c : {"MLIT", "MLITSAL", "MLITBOC"})
                fila += rs->Value(c).ToDecimal().Normalized().ToString() + "|";
            fila += rs->Value("DLITVEN").IsNull()
                        ? "NULL"
                        : rt::Format(rs->Value("DLITVEN").ToDate(), "dd/mm/yyyy");
            r.push_back(fila);
            rs->MoveNext();
        }
        return r;
    }
    testsupport::ScriptedHost host;
};

TEST_F(LitMenTest, ANewListIsEmptyAndOneConceptFillsIt) {
    CLitMen l;
    EXPECT_TRUE(l.HayLiquidacion());
    EXPECT_TRUE(l.FinLiquidacion());
    l.AddConc("10", "P", D("1"), D("1"), D("0"), SinFecha(), "");
    EXPECT_FALSE(l.HayLiquidacion());
    l.PrimerConcepto();
    EXPECT_FALSE(l.FinLiquidacion());
    EXPECT_EQ(l.GetCodigo(), "10 ");  // fixed width 3
    EXPECT_FALSE(l.HayConcepto("99"));
    EXPECT_TRUE(l.HayConcepto("10"));
}

TEST_F(LitMenTest, AddVerifConcAccumulatesByTaxCodeOnly) {
    CLitMen l;
    l.AddVerifConc("10", "P", D("1.5"), D("1.5"), D("0.5"), SinFecha(), "");
    l.AddVerifConc("10", "G", D("2"), D("3"), D("1"), SinFecha(), "M1");
    ASSERT_EQ(l.Filas().size(), 1u);
    const auto& f = l.Filas()[0];
    EXPECT_EQ(*f.clittyp, "P");
    EXPECT_FALSE(f.clitmot.has_value());
    EXPECT_EQ(*f.mlit, D("3.5"));
    EXPECT_EQ(*f.mlitsal, D("4.5"));
    EXPECT_EQ(*f.mlitboc, D("1.5"));
}

TEST_F(LitMenTest, ToArchivoLitWritesTheSortedLinesSummingEqualKeys) {
    struct Caso {
        const char* nombre;
        std::vector<std::vector<std::string>> filas;  // tax, kind, amount, motive, due date
        std::vector<std::string> lit;
    };
    const std::vector<Caso> casos = {
        {"10.004 and 5 under one key: insert 10, then +5",
         {{"10", "P", "10.004", "", ""}, {"10", "P", "5", "", ""}},
         {"10|P||15|15|15|NULL"}},
        {"NULO is written as the empty motive",
         {{"20", "G", "1.005", "NULO", "20/03/2026"}},
         {"20|G||1.01|1.01|1.01|20/03/2026"}},
        {"kind or motive apart: separate lines; a benefit is skipped",
         {{"30", "G", "2", "M2", ""},
          {"30", "P", "1", "", ""},
          {"30", "G", "3", "M1", ""},
          {"40", " ", "9", "", ""}},
         {"30|G|M1|3|3|3|NULL", "30|G|M2|2|2|2|NULL", "30|P||1|1|1|NULL"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        tdb.Exec("DELETE FROM LIT");
        CLitMen l;
        for (const auto& f : c.filas) {
            const rt::Variant vence =
                f[4].empty() ? SinFecha() : rt::Variant(rt::Date::Parse(f[4]));
            l.AddConc(f[0], f[1], D(f[2].c_str()), D(f[2].c_str()), D(f[2].c_str()), vence, f[3]);
        }
        l.ToArchivoLit(kIddt);
        EXPECT_EQ(Lit(), c.lit);
        EXPECT_TRUE(l.FinLiquidacion());
    }
}

TEST_F(LitMenTest, BenefitsGoToBnfAndLitLoadsBackByKind) {
    CLitMen l;
    l.AddConc("50", "", D("7.25"), D("0"), D("0"), SinFecha(), "");
    l.AddConc("10", "P", D("4"), D("4"), D("0"), SinFecha(), "");
    l.ToArchivoBnf(kIddt);
    EXPECT_EQ(
        tdb.Scalar("SELECT CBNFTAX || '/' || NART FROM BNF WHERE IBNF = ?", {rt::Variant(kIddt)})
            .ToString(),
        "50 /0000");
    l.ToArchivoLit(kIddt);

    CLitMen todos;
    EXPECT_TRUE(todos.Carga(kIddt, "*"));
    EXPECT_EQ(todos.Filas().size(), 1u);
    CLitMen otros;
    EXPECT_TRUE(otros.Carga(kIddt, "G"));
    EXPECT_TRUE(otros.HayLiquidacion());
    CLitMen nada;
    EXPECT_FALSE(nada.Carga("OTRA", "*"));
}

}  // namespace
