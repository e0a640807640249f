// The catalogued information and additional information sections' lines from the test
// declaration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_impresion.h"
#include "print/CImpComp.h"
#include "rt/text.h"

namespace {

using impresiontest::kIddt;
using impresiontest::Valores;

// Runs the catalogue and additional information loaders of CImpComp on the test declaration and
// compares the appended lines, blanks included, with hand-built lists. The set-up fills the
// database and hands it to the builder; a test may then change tables before it calls a loader and
// reads the section back. CodProdS returns n blanks, so the expected rows spell out the gaps
// between columns.
std::string CodProdS(int n) {
    return std::string(n, ' ');
}

class CodProdSeccionTestBase : public impresiontest::ImpresionDb {
  protected:
    using impresiontest::ImpresionDb::ImpresionDb;
    void SetUp() override {
        ImpresionDb::SetUp();
        CargaDeclaracion();
        // Db() raises error 91 while the builder has no database, so this has to come before any
        // loader call.
        comp.BaseDeDatos(*db);
    }
    print::CImpComp comp;
};

class CodProdSeccionTest : public testsupport::OnEngine<CodProdSeccionTestBase> {};

TEST_P(CodProdSeccionTest, CatalogueCodesByItemAndSubitem) {
    EXPECT_TRUE(comp.CargarCodProd(kIddt, "0001"));
    EXPECT_FALSE(comp.CargarCodProd(kIddt, "0002"));
    const std::string sep(58, '-');
    // The label takes 8 of the 80 characters, so 72 of the value's 84 fit and the other 12 go on a
    // line of their own without a label. Item 0002 returned false and added nothing.
    EXPECT_EQ(Valores(comp.InfoCatalogada().lineas),
              (std::vector<std::string>{
                  sep,
                  "Información Catalogada     Nro. Item: 0001     Nro. Subitem: 0001",
                  "Código:  ANCHO",
                  "Valor:  " + std::string(72, 'A'),  // 80 characters, then the rest
                  "AAABCDEFGHIJ",
                  "Código:  COLOR",
                  "Valor:  ROJO",
                  sep,
                  "Información Catalogada     Nro. Item: 0001     Nro. Subitem: 0002",
                  "Código:  MODELO",
                  "Valor:  X1",
              }));
}

TEST_P(CodProdSeccionTest, ValueLinesOfEightyCharactersStayWhole) {
    tdb.Exec("DELETE FROM ICT");
    tdb.Insert("ICT", {{"IDDT", kIddt},
                       {"NART", "0002"},
                       {"ISBT", "0000"},
                       {"CCTG", "K"},
                       {"CICT", std::string(72, 'v')}});
    comp.CargarCodProd(kIddt, "0002");
    // 8 label characters and 72 of value make exactly 80, so no continuation line may follow. Item
    // counts from 1: the fourth line is the last.
    EXPECT_EQ(comp.InfoCatalogada().lineas.Item(4).Valor, "Valor:  " + std::string(72, 'v'));
    EXPECT_EQ(comp.InfoCatalogada().lineas.Count(), 4);
}

TEST_P(CodProdSeccionTest, AdditionalInformationDeclarationRowsFirstThenItemsByNumber) {
    EXPECT_TRUE(comp.CargarInformacionAdicional(kIddt));
    const std::string guiones(170, '-');
    const std::string cabecera = " Nro.Item" + CodProdS(8) + "Código" + CodProdS(65) + "Valor";
    // 9 + 8 + 6 + 65 + 5 = 93 characters. The accented letter counts as one, which a byte count
    // would not give.
    EXPECT_EQ(rt::Len(cabecera), 93);
    const std::vector<std::string> esperadas = {
        guiones,
        "  Información Adicional",
        guiones,
        cabecera,
        // "OCULTO" is listed in NOIMPRICPL.
        CodProdS(5) + "0000" + CodProdS(8) + "CODDECL" + CodProdS(33) + CodProdS(25) + "VALOR DECL",
        // A code of 19 characters prints 16 and its value starts three characters earlier.
        CodProdS(5) + "0001" + CodProdS(8) + "CODIGO-LARGO-20C" + CodProdS(21) + CodProdS(25) +
            std::string(40, 'X'),
        CodProdS(5) + "0002" + CodProdS(8) + "CODITEM2" + CodProdS(32) + CodProdS(25) + "V2",
    };
    EXPECT_EQ(Valores(comp.InformacionAdicional().lineas), esperadas);
    // 5 + 4 + 8 + 7 + 33 + 25 = 82 characters come before the value, so it starts at 83. For the
    // 19-character code the gap is still 40 - 19 = 21 although 16 are printed, which puts its
    // value at 80.
    EXPECT_EQ(rt::InStr(esperadas[4], "VALOR DECL"), 83);
}

TEST_P(CodProdSeccionTest, AdditionalInformationWithEveryCodeLeftOutHasNoLines) {
    tdb.Exec("UPDATE PTR SET lptrnat = 'CODDECL' WHERE ctpt = 'NOIMPRICPL'");
    for (const char* c : {"OCULTO", "CODITEM2", "CODIGO-LARGO-20CHAR"})
        tdb.Insert("PTR", {{"ctpt", "NOIMPRICPL"},
                           {"aptr", int16_t(2 + rt::Len(c))},
                           {"cptrnat", "X"},
                           {"lptrnat", c}});
    // The result is true even though nothing is printed, so it can't be used to tell whether the
    // section has lines.
    EXPECT_TRUE(comp.CargarInformacionAdicional(kIddt));
    EXPECT_EQ(comp.InformacionAdicional().lineas.Count(), 0);
}

TEKAL_ON_BOTH_ENGINES(CodProdSeccionTest);

}  // namespace
