// The package list from the deposit entry ("sd_bul"), from the stored lines and from the
// lines of the manifest title, with the real loaders installed and the test customs server.
#include <gtest/gtest.h>

#include "core/later/FEligeIdso.h"
#include "core/later/Inicio.h"
#include "core/later/ItemDb.h"
#include "packages/BultosManifiesto.h"
#include "packages/Install.h"
#include "packages/tests/bultos_puesto.h"
#include "testsupport/customs_manifiesto.h"

namespace {

using bultostest::kIddt;
using packages::FBultos;
using testsupport::Err;
using testsupport::Ok;
namespace carga = packages::BultosManifiesto;

constexpr const char* kIdal = "24001ALMA000001X";
constexpr const char* kTitulo = "24001MANI000002Y";

class CargaBase : public bultostest::BultosBase {
  protected:
    using bultostest::BultosBase::BultosBase;
    // The base set-up runs first because the rows, the update and the loaders that follow work on
    // what it prepares. The message rows supply the wording of the boxes, so number 45 comes out
    // as "45 - Mensaje 45".
    void SetUp() override {
        BultosBase::SetUp();
        for (int n : {44, 45, 5030, 5031, 5032})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        Actualiza("DDT", "IDDT", kIddt, {{"IDAL", kIdal}});
        packages::InstallManifiesto();
    }
    // Takes the loaders out before the base fixture they were installed on goes down, the reverse
    // of SetUp.
    void TearDown() override {
        bultostest::QuitaManifiesto();
        BultosBase::TearDown();
    }
    // The stored lines, every column.
    std::vector<std::string> Guardadas() {
        std::vector<std::string> r;
        ado::RecordsetPtr rs;
        // Ordering by declaration and line number lets two snapshots be compared row by row.
        // Columns are read by position, so a change in any of them shows, and a null is written as
        // <Null> to keep it apart from an empty string.
        db->GetRs("SELECT * FROM BUL ORDER BY IDDT, NBULLIG", rs);
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string s;
            for (long i = 0; i < rs->Fields().Count(); ++i) {
                const rt::Variant v = rs->Fields().Item(i).Value();
                s += (v.IsNull() ? "<Null>" : v.ToString()) + "|";
            }
            r.push_back(s);
        }
        return r;
    }
    testsupport::Manifiestos manifiestos{server};
};
class Carga : public testsupport::OnEngine<CargaBase> {};

TEST_P(Carga, TheDepositEntrysPackagesFillTheListOnly) {
    Sta({{"CSTACANDSO", "N"}, {"CSTADEPALM", "D"}});
    const std::vector<std::string> antes = Guardadas();
    using V = std::vector<std::string>;
    // The expected lines matter after a failure too. A quantity of 0.4 ends in message 5032 and
    // still leaves its line listed with a blank quantity, while the quantity "X" leaves no line at
    // all.
    struct Caso {
        const char* nombre;
        testsupport::Respuesta r;
        bool carga;
        V lineas, cajas;
    } casos[] = {
        {"two packages",
         Ok({{"1", "01", "B", "1234.5", "61", "4", "1234", "1-4", "4"},
             {"2", "05", "C", "0.25", "61", "0", "0", "", "0"}}),
         true,
         {"01|B|1.234|1.234,500|0|1-4|61|1234,000|1", "05|C||0,250|0||61|0,000|2"},
         {}},
        {"no packages", Ok(), false, {}, {"45 - Mensaje 45|5030 - Mensaje 5030"}},
        {"quantities summing to 0",
         Ok({{"1", "01", "B", "10", "61", "1", "0.4", "", "1"}}),
         false,
         {"01|B||10,000|0||61|0,400|1"},
         {"45 - Mensaje 45|5032 - Mensaje 5032"}},
        {"refused", Err("SIN ALMACEN"), false, {}, {"45 - Mensaje 45|SIN ALMACEN"}},
        {"a quantity that is no number",
         Ok({{"1", "01", "B", "10", "61", "1", "X", "", "1"}}),
         false,
         {},
         {"VOR - Error|Error: 13 (Type mismatch)"}},
    };
    for (auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        manifiestos.Bultos(kIdal, c.r);
        // The load runs while the form opens, so the action only looks at the outcome. In the
        // first case the weight 1234.5 reads "1.234,500" and the quantity 1234 reads "1.234"; the
        // second line's quantity of 0 is blank.
        Abre([&](FBultos& f) {
            EXPECT_EQ(Lineas(f), c.lineas);
            EXPECT_EQ(f.BOk.Enabled(), c.carga);
            // Locked after a load; left as they were after a failure.
            EXPECT_EQ(f.BInsBul.Enabled(), !c.carga);
            EXPECT_EQ(f.AcCbulnatemb.TypeUse() == dorquin::CK_TypeUse::TStriking, c.carga);
            EXPECT_EQ(Cajas(), c.cajas);
        });
        // This holds after a successful load as well: the loader fills the form's list and stores
        // nothing in BUL.
        EXPECT_EQ(Guardadas(), antes);
        EXPECT_EQ(manifiestos.Pedidos("sd_bul").back(), (testsupport::Pedido{{kIdal}}));
    }
}

class DelTituloBase : public CargaBase {
  protected:
    using CargaBase::CargaBase;
    void SetUp() override {
        CargaBase::SetUp();
        Sta({{"CSTACANDSO", "S"}});
        // A third stored line with zero amounts, next to the two that the inherited set-up leaves.
        // It is listed with a blank quantity and the range "1-0".
        Bul(3, "32", "B", 0, rt::Decimal(0), 0);
    }
    const std::vector<std::string> guardadas = {
        "01|B|4|100,000|4|1-4|61|4|1", "05|B|5|1.234,500|5|1-5|61|5|2", "32|B||0,000|0|1-0|61|0|3"};
};
class DelTitulo : public testsupport::OnEngine<DelTituloBase> {};

TEST_P(DelTitulo, OpeningListsTheStoredLinesWithoutAsking) {
    Abre([&](FBultos& f) {
        EXPECT_EQ(Lineas(f), guardadas);
        EXPECT_TRUE(f.BOk.Enabled());
        EXPECT_FALSE(f.BInsBul.Enabled());
        EXPECT_FALSE(f.BBajaBul.Enabled());
    });
    EXPECT_TRUE(manifiestos.Pedidos("sd_lineas").empty());
}

TEST_P(DelTitulo, ATitleEnteredAnew) {
    // From the first row the list takes the weight 12.5 as "12,500", the quantity 1500 as "1.500"
    // and the line number 7, which closes the listed text. The second row gives "0,500", 2 and 8
    // in the same places.
    manifiestos.Lineas(
        kTitulo, Ok({{"01", "2", "10", "12.5", "KG", "1-10", "3", "B", "7", "0", "1500", "14", "0"},
                     {"05", "1", "2", "0.5", "KG", "1-2", "2", "C", "8", "0", "2", "0.5", "0"}}));
    Abre([&](FBultos& f) {
        ASSERT_EQ(f.LaIdsoDesc.Caption(), kTitulo);
        bool inicial = false;
        struct Caso {
            const char* nombre;
            bool valido, sinGuardadas, falla;
            bool ok;
            std::vector<std::string> lineas;
        } casos[] = {
            {"packages part valid", true, false, false, true, guardadas},
            {"the title's lines replace the stored ones",
             false,
             false,
             false,
             true,
             {"01|B|1.500|12,500|1.500|1-10|KG|1.500|7", "05|C|2|0,500|2|1-2|KG|2|8"}},
            {"the query fails", false, false, true, false, guardadas},
            {"valid without stored lines", true, true, false, false, {}},
        };
        // The cases share one open form and one database, so their order counts: the failing query
        // must bring the stored lines back over the title's, and the rows deleted for the last
        // case stay deleted.
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            if (c.sinGuardadas) db->ExecuteSQL("DELETE FROM BUL");
            if (c.falla) manifiestos.Lineas(kTitulo, Err("NO"));
            f.gEstadoLdsBul = c.valido;
            // Enabled again before each call, so that the check below proves that the call itself
            // disables it, also when it returns false.
            f.BInsBul.SetEnabled(true);
            EXPECT_EQ(carga::CargaBultosLineas(f, inicial), c.ok);
            EXPECT_EQ(Lineas(f), c.lineas);
            EXPECT_FALSE(f.BInsBul.Enabled());
        }
        // 12.5 + 0.5 from the two title lines. The cases after the successful query leave this
        // total as it was.
        EXPECT_EQ(f.gNldsmsrbrt, rt::Decimal(13));
        EXPECT_EQ(f.gFalSob, "S");  // the allocation's verdict on the last line
        // Only the two cases whose packages part is not valid ask the server; the other two settle
        // for the stored lines, even when there are none.
        const auto pedidos = manifiestos.Pedidos("sd_lineas");
        ASSERT_EQ(pedidos.size(), 2u);
        EXPECT_EQ(pedidos[0][0],
                  (std::vector<std::string>{kTitulo, "BUE12345" + std::string(15, ' ') + kTitulo,
                                            "S", "B", "001"}));
    });
}

// A TEST_P body runs only through an instantiation of its suite, so a new fixture needs its own
// line here.
TEKAL_ON_BOTH_ENGINES(Carga);
TEKAL_ON_BOTH_ENGINES(DelTitulo);

}  // namespace
