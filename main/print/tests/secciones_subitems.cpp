// The subitems section's lines from the test declaration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_impresion.h"
#include "print/CImpComp.h"

namespace {

using impresiontest::kIddt;
using impresiontest::Valores;

// Checks the subitem blocks that CImpComp prints for split items, from the heading and amounts
// down to the value suffixes. The set-up loads the declaration and hands over the database; the
// tests then mark items as split, change amounts or suffixes, and read back the section. Suffix
// descriptions are looked up while the block is being built, so a failed lookup leaves a partly
// filled section.
class SubItemsSeccionTestBase : public impresiontest::ImpresionDb {
  protected:
    using impresiontest::ImpresionDb::ImpresionDb;
    void SetUp() override {
        ImpresionDb::SetUp();
        CargaDeclaracion();
        comp.BaseDeDatos(*db);
    }
    print::CImpComp comp;
};

class SubItemsSeccionTest : public testsupport::OnEngine<SubItemsSeccionTestBase> {};

const std::string kSubitemsSep = std::string(98, '-') + "\r\n";

TEST_P(SubItemsSeccionTest, EachSubitemOfASplitItemPrintsItsBlock) {
    EXPECT_TRUE(comp.CargarSubItems(kIddt, "0001"));
    // Item 0002 is not split: its subitem row prints nothing.
    EXPECT_FALSE(comp.CargarSubItems(kIddt, "0002"));
    // The suffix text is split at "-" and a piece is looked up by its first two characters.
    // Subitem 0002 has no suffixes, so one sentence replaces that list.
    EXPECT_EQ(Valores(comp.Subitems().lineas),
              (std::vector<std::string>{
                  kSubitemsSep,
                  "Nro. ítem:  0001     Posición VOR:  8471.30.12.000A     Subitem Nro.:  0001",
                  "Monto FOB: 1.234,50     Cantidad:  10,00     Precio unitario:  123,45000     "
                  "Cant. unid. especif12,50",
                  "Marca modelo y versión:  ACME X1 v2",
                  "Código de Producto:  7790001000011",
                  "Sufijos de valor:",
                  "ZA01 = Zona\ralta",  // by its first two characters; line feeds dropped
                  "BB00 = Ninguno",
                  "CC11 = Color celeste",
                  "DD22 = Sin descripción",  // after the last "-", without a row in SVL
                  kSubitemsSep,
                  "Nro. ítem:  0001     Posición VOR:  8471.30.12.000A     Subitem Nro.:  0002",
                  "Monto FOB: 50,00     Cantidad:  2,00     Precio unitario:  25,00000",
                  "No hay sufijos de valor",
              }));
}

TEST_P(SubItemsSeccionTest, AmountsLineShowsTheSpecificQuantityOnlyAboveZero) {
    // Marks the item as split; otherwise the loader would print nothing for it, as the first test
    // shows.
    tdb.Exec("UPDATE ART SET CARTSBITEM = 'S' WHERE NART = '0002'");
    for (const char* q : {"0", "-1"}) {
        tdb.Exec("UPDATE SBT SET QSBTDE = ?, MSBTUNITAR = NULL WHERE NART = '0002'", {q});
        // Lines add up in a builder, so a new one keeps the amounts line at position 3 for both
        // quantities.
        print::CImpComp c;
        c.BaseDeDatos(*db);
        c.CargarSubItems(kIddt, "0002");
        // Neither 0 nor -1 adds the specific quantity at the end, and the Null unit price leaves
        // its label with nothing after it.
        EXPECT_EQ(c.Subitems().lineas.Item(3).Valor,
                  "Monto FOB: 1,00     Cantidad:       Precio unitario:  ")
            << q;
    }
}

TEST_P(SubItemsSeccionTest, AnEmptySuffixPieceKeepsItsLine) {
    tdb.Exec("UPDATE ART SET CARTSBITEM = 'S' WHERE NART = '0002'");
    // Splits into AB01, an empty piece, CD02 and an empty end. The empty piece in the middle
    // prints a line, but the end after the last "-" does not.
    tdb.Exec("UPDATE SBT SET CSBTSVL = 'AB01--CD02-' WHERE NART = '0002'");
    comp.CargarSubItems(kIddt, "0002");
    const auto lineas = Valores(comp.Subitems().lineas);
    EXPECT_EQ(std::vector<std::string>(lineas.end() - 4, lineas.end()),
              (std::vector<std::string>{"Sufijos de valor:", "AB01 = Sin descripción",
                                        " = Sin descripción", "CD02 = Sin descripción"}));
}

TEST_P(SubItemsSeccionTest, AFailingReadNamesTheLoader) {
    // The table is first needed for the suffix descriptions, so the load fails in the middle of
    // the first block.
    tdb.Exec("DROP TABLE SVL");
    try {
        comp.CargarSubItems(kIddt, "0001");
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_TRUE(coretest::EndsWith(e.Source(), " - CImpComp.CargarSubItems")) << e.Source();
    }
    // The lines before the failing lookup stay.
    EXPECT_EQ(comp.Subitems().lineas.Count(), 6);
}

TEKAL_ON_BOTH_ENGINES(SubItemsSeccionTest);

}  // namespace
