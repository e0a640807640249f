// The descriptions section's lines from the test declaration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_impresion.h"
#include "print/CImpComp.h"

namespace {

using impresiontest::kIddt;
using impresiontest::Valores;

// Checks how CImpComp prints descriptions and labels for split and unsplit items, and how long
// text is cut. The set-up loads the declaration and hands over the database, after which a test
// calls the loader per item and compares the section's values. Lines pile up in the builder over
// several calls, so a case that needs an exact list starts with a new builder. The separator
// constant carries its own line break, which is part of the expected value.
const std::string kDescSep = std::string(98, '-') + "\r\n";

class DescripcionesSeccionTestBase : public impresiontest::ImpresionDb {
  protected:
    using impresiontest::ImpresionDb::ImpresionDb;
    void SetUp() override {
        ImpresionDb::SetUp();
        CargaDeclaracion();
        comp.BaseDeDatos(*db);
    }
    print::CImpComp comp;
};

class DescripcionesSeccionTest : public testsupport::OnEngine<DescripcionesSeccionTestBase> {};

TEST_P(DescripcionesSeccionTest, SplitItemsPrintTheirSubitemsAndOthersTheirOwn) {
    EXPECT_TRUE(comp.CargarDescripciones(kIddt, "0001"));
    // False doesn't mean that nothing was printed: the block for item 0002 is in the list below.
    EXPECT_FALSE(comp.CargarDescripciones(kIddt, "0002"));
    EXPECT_EQ(Valores(comp.DSN().lineas),
              (std::vector<std::string>{
                  // Item 0001 is split: its own "0000" description is not printed.
                  kDescSep,
                  "Nro. ítem:  0001     Subitem Nro.:  0001",
                  "Rotulo:  R02",
                  "Valor:  ",
                  kDescSep,
                  "Nro. ítem:  0001     Subitem Nro.:  0002",
                  "Descripción:  ",
                  "Subitem dos",
                  // Item 0002: two blocks joined, cut every 120 characters.
                  kDescSep,
                  "Nro. ítem:  0002     Subitem Nro.:  0000",
                  "Descripción:  ",
                  std::string(120, 'A'),
                  std::string(10, 'A') + std::string(20, 'B'),
                  "Rotulo:  R01",
                  "Valor:  ROTULO X",
              }));
}

TEST_P(DescripcionesSeccionTest, DescriptionPiecesAndOwnersWithoutText) {
    struct Caso {
        // Text stored in block 1, and the pieces it has to be cut into.
        std::string descripcion;
        std::vector<std::string> piezas;
    } casos[] = {
        {std::string(120, 'x'), {std::string(120, 'x')}},
        {std::string(121, 'x'), {std::string(120, 'x'), "x"}},
        {std::string(119, 'x') + "ñé", {std::string(119, 'x') + "ñ", "é"}},
    };
    // Without label rows the description pieces are the last lines, so the whole list can be
    // compared.
    tdb.Exec("DELETE FROM RTL");
    for (const Caso& c : casos) {
        // The blocks are joined before the cut, so the others are emptied to leave just the text
        // of the case.
        tdb.Exec(
            "UPDATE DSN SET CDSNDSC = CASE NDSNBLQ WHEN 1 THEN ? ELSE '' END WHERE NART = "
            "'0002'",
            {c.descripcion});
        // A builder used for an earlier case would still hold that case's lines.
        print::CImpComp k;
        k.BaseDeDatos(*db);
        k.CargarDescripciones(kIddt, "0002");
        std::vector<std::string> esperadas = {kDescSep, "Nro. ítem:  0002     Subitem Nro.:  0000",
                                              "Descripción:  "};
        esperadas.insert(esperadas.end(), c.piezas.begin(), c.piezas.end());
        // The third text has 121 characters but 123 bytes; a cut by bytes would not leave "ñ"
        // whole as character 120. The size shown on failure is in bytes.
        EXPECT_EQ(Valores(k.DSN().lineas), esperadas) << c.descripcion.size();
    }
    // Neither description nor label code: not even the separator.
    tdb.Exec("DELETE FROM DSN");
    // The label row has a value but no label code, and that alone must not open a block.
    tdb.Insert("RTL", {{"IDDT", kIddt}, {"NART", "0002"}, {"ISBT", "0000"}, {"CRTLVALOR", "V"}});
    comp.CargarDescripciones(kIddt, "0002");
    EXPECT_EQ(comp.DSN().lineas.Count(), 0);
}

TEKAL_ON_BOTH_ENGINES(DescripcionesSeccionTest);

}  // namespace
