// The cancellations section (associated declaration, cancelled declarations, inputs) and
// the conversions section, from the test declaration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_impresion.h"
#include "print/CImpComp.h"
#include "rt/text.h"

namespace {

using impresiontest::kIddt;
using impresiontest::Valores;

// n must not be negative, since the string constructor takes it as an unsigned length.
std::string CancS(int n) {
    return std::string(n, ' ');
}

const std::string kCancGuiones = std::string(170, '-');
// The gaps are part of the printed format: headings and spaces add up to 138 characters, which the
// first test checks together with the width of a detail line.
const std::string kCancColumnas = "  Declaración a canc." + CancS(3) + "Posición arancel." +
                                  CancS(3) + "Nº ítem" + CancS(3) + "Nº subítem" + CancS(3) +
                                  "Cantidad" + CancS(5) + "Fact.Ponderación" + CancS(4) + "Orden" +
                                  CancS(2) + "Cert.Proc.Productivo" + CancS(11);
const std::string kCancColumnasAFI = "  Nº ítem" + CancS(3) + "Posición arancel." + CancS(3) +
                                     "Documento a canc." + CancS(3) + "CUIT Vendedor" + CancS(3) +
                                     "Cantidad" + CancS(5);

class CancelacionesSeccionTestBase : public impresiontest::ImpresionDb {
  protected:
    using impresiontest::ImpresionDb::ImpresionDb;
    // The order matters: the base class prepares the database, then the declaration is loaded, and
    // then comp is given the connection it will query.
    void SetUp() override {
        ImpresionDb::SetUp();
        CargaDeclaracion();
        comp.BaseDeDatos(*db);
    }
    print::CImpComp comp;
};

class CancelacionesSeccionTest : public testsupport::OnEngine<CancelacionesSeccionTestBase> {};

TEST_P(CancelacionesSeccionTest, AssociatedDeclarationThenEachItemsCancellationsAndInputs) {
    // The three calls add to the same list of lines, so their order here is the order of the
    // blocks expected below.
    comp.CargarIdal(kIddt, "23001IC04000099K");
    EXPECT_TRUE(comp.CargarCancelaciones(kIddt, "0001", "0001"));
    EXPECT_TRUE(comp.CargarCancelaciones(kIddt, "0002", "0002"));
    // Each value is padded to the width of its column. The quantity takes 25 characters: 13 spaces
    // before 1.234,500000 and 17 before 7,000000. An empty factor leaves its 10 characters blank,
    // and a missing tariff position is printed as 15 asterisks, as long as 8471.30.12.000A.
    const std::vector<std::string> esperadas = {
        kCancGuiones,
        "  Destinaciones que se Cancelan, ítem: 0000",
        kCancGuiones,
        kCancColumnas,
        "23001IC04000099K",
        // Item 0001: the cancellation of an IC04 declaration (a type naming an agency) is
        // left out.
        kCancGuiones,
        "  Destinaciones que se Cancelan, ítem: 0001",
        kCancGuiones,
        kCancColumnas,
        CancS(2) + "23001EC01000555K" + CancS(5) + "8471.30.12.000A" + CancS(7) + "0001" +
            CancS(9) + "0002" + CancS(2) + CancS(13) + "1.234,500000" + CancS(2) + CancS(7) +
            "0,5" + CancS(15) + " 3" + CancS(6) + CancS(9) + "EXP-1",
        CancS(10) + "CTC: CTC000000001" + CancS(10) + "Version: 2",
        CancS(3) + "23001EC01000557" + CancS(5) + "***************" + CancS(7) + "0012" + CancS(9) +
            "0000" + CancS(2) + CancS(17) + "7,000000" + CancS(2) + CancS(10) + CancS(15) +
            CancS(2) + CancS(6) + CancS(14),
        std::string(150, '-'),
        kCancColumnasAFI,
        CancS(4) + "0001" + CancS(3) + CancS(8) + "8471.30" + CancS(4) + CancS(3) + CancS(2) +
            "FAC-0001-00001234" + CancS(9) + CancS(5) + "20123456789" + CancS(3) + CancS(12) +
            "12,5" + CancS(3),
        // Item 0002 has inputs only: the inputs title opens its block.
        CancS(50) + "Destinaciones que se Cancelan",
        std::string(150, '-'),
        kCancColumnasAFI,
        CancS(4) + "0002" + CancS(3) + "***************" + CancS(4) + CancS(3) + CancS(14) +
            "REM-9" + CancS(9) + CancS(5) + "27000000001" + CancS(3) + CancS(15) + "3" + CancS(3),
    };
    EXPECT_EQ(Valores(comp.Cancelaciones().lineas), esperadas);
    // rt::Len is expected to count characters, not bytes: the headings contain accented letters,
    // which take more than one byte in UTF-8.
    EXPECT_EQ(rt::Len(kCancColumnas), 138);
    EXPECT_EQ(rt::Len(kCancColumnasAFI), 81);
    // Entry 9 is the first detail line, after the five lines of the associated declaration and the
    // four that open item 0001. It must be as wide as its headings.
    EXPECT_EQ(rt::Len(esperadas[9]), 138);
}

TEST_P(CancelacionesSeccionTest, ResultsAndEmptyCases) {
    comp.CargarIdal(kIddt, "");
    EXPECT_EQ(comp.Cancelaciones().lineas.Count(), 0);
    // Leaves every item without inputs, so only the cancellations can add lines from here on.
    tdb.Exec("DELETE FROM AFI");
    // Cancellations without inputs: false, after the block.
    EXPECT_FALSE(comp.CargarCancelaciones(kIddt, "0001", "0001"));
    // Rule, title, rule and headings make four lines; the first cancellation adds two, its detail
    // and its CTC line, and the second adds one.
    EXPECT_EQ(comp.Cancelaciones().lineas.Count(), 7);
    // Neither: nothing.
    EXPECT_FALSE(comp.CargarCancelaciones(kIddt, "0002", "0002"));
    // Item 0002 had inputs only, so with those gone the count stays where item 0001 left it and no
    // title is printed for it.
    EXPECT_EQ(comp.Cancelaciones().lineas.Count(), 7);
}

// A value longer than its column widens the line instead of failing.
TEST_P(CancelacionesSeccionTest, ALongerValueWidensTheLine) {
    // Keeps a single cancellation, so its detail is the fifth line, after the four opening ones.
    // Item counts from 1.
    tdb.Exec("DELETE FROM DCN WHERE IDCNAPU <> '23001EC01000557'");
    // Five characters go into a column of four and eleven into one of ten. Neither value is cut,
    // so the line grows by two and everything to the right moves along.
    tdb.Exec("UPDATE DCN SET NDCNARTAPU = '12345', CDCNRESOL = '12345678901'");
    tdb.Exec("DELETE FROM AFI");
    comp.CargarCancelaciones(kIddt, "0001", "0001");
    EXPECT_EQ(comp.Cancelaciones().lineas.Item(5).Valor,
              CancS(3) + "23001EC01000557" + CancS(5) + "***************" + CancS(7) + "12345" +
                  CancS(9) + "0000" + CancS(2) + CancS(17) + "7,000000" + CancS(2) + "12345678901" +
                  CancS(15) + CancS(2) + CancS(6) + CancS(14));
}

TEST_P(CancelacionesSeccionTest, ConversionsPrintEachAdvanceDeclarationsTitle) {
    EXPECT_TRUE(comp.CargarConversiones(kIddt));
    const std::string titulo = "  Declaraciones Juradas Anticipadas que se Cancelan:      ";
    EXPECT_EQ(Valores(comp.Conversiones().lineas),
              (std::vector<std::string>{kCancGuiones, titulo + "23001EC01000777M", kCancGuiones}));

    // Item 0002 now names a different declaration, so two blocks are due. The 22001 number is
    // expected before the 23001 one, each with its own pair of rules.
    tdb.Exec("UPDATE ART SET IDDTAPU = '22001EC01000111A' WHERE NART = '0002'");
    // A new object is used because comp still holds the three lines of the first call.
    print::CImpComp dos;
    dos.BaseDeDatos(*db);
    EXPECT_TRUE(dos.CargarConversiones(kIddt));
    EXPECT_EQ(Valores(dos.Conversiones().lineas),
              (std::vector<std::string>{kCancGuiones, titulo + "22001EC01000111A", kCancGuiones,
                                        kCancGuiones, titulo + "23001EC01000777M", kCancGuiones}));
}

TEST_P(CancelacionesSeccionTest, ConversionsWithoutAdvanceDeclarationsOrItems) {
    // Covers both forms of absence, blanks in item 0001 and NULL in the others; neither may print
    // a title.
    tdb.Exec("UPDATE ART SET IDDTAPU = CASE NART WHEN '0001' THEN '   ' ELSE NULL END");
    EXPECT_FALSE(comp.CargarConversiones(kIddt));
    // A declaration without items returns true although it adds no line, whereas items without an
    // advance declaration return false. The result therefore does not tell whether anything was
    // printed.
    EXPECT_TRUE(comp.CargarConversiones("SIN ITEMS"));
    EXPECT_EQ(comp.Conversiones().lineas.Count(), 0);
}

TEKAL_ON_BOTH_ENGINES(CancelacionesSeccionTest);

}  // namespace
