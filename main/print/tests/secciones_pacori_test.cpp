// The PAC/origin section's lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/decimal.h"
#include "secciones_fixture.h"

namespace {

using seccionestest::kIddtSecciones;

// Checks the three blocks of the PAC/origin section: marked items, certificates and export
// documents. The helpers insert marks and certificates, the base class inserts the items they
// belong to, and CargarPACORI then builds the whole section in one call. A block appears only if
// it has rows, and the tests cover the blocks together, two of them alone, and none. The remaining
// tests fix the order of several rows of one item and the error source after a failed query.
const std::string kPacoriRule(120, '_');
// 40 + 16 + 64 = 120, the same width as the rule.
const std::string kPacoriFin = std::string(40, '_') + "FIN DE IMPRESION" + std::string(64, '_');

class PacoriSeccionBase : public seccionestest::Seccion {
  protected:
    using seccionestest::Seccion::Seccion;
    // Only a mark with a value other than 0 has an effect in these tests: with 0 the item is not
    // listed and doesn't change the wording of its certificate.
    void Marca(const char* nart, const char* marca, int valor) {
        tdb.Insert("MMC", {{"IDDT", kIddtSecciones},
                           {"NART", nart},
                           {"MARCA", marca},
                           {"VALOR", rt::Decimal(valor)}});
    }
    // Country and quantity are variants so that a test can pass Null for them; the other columns
    // take plain text.
    void Certificado(const char* nart, const char* cidcm, const char* cdcmnart,
                     const rt::Variant& pais, const char* unidad, const rt::Variant& cantidad) {
        tdb.Insert("DCM", {{"IDDT", kIddtSecciones},
                           {"NART", nart},
                           {"CIDCM", cidcm},
                           {"CDCMNART", cdcmnart},
                           {"CDCMPAYPAC", pais},
                           {"CDCMUNTEST", unidad},
                           {"QDCMUNTEST", cantidad}});
    }
};

class PacoriSeccion : public testsupport::OnEngine<PacoriSeccionBase> {};

TEST_P(PacoriSeccion, NoRowsNoLines) {
    // An item without marks, certificates or documents opens no block, so there is no closing line
    // either.
    Item("0001", "0001");
    comp.CargarPACORI(kIddtSecciones);
    EXPECT_EQ(comp.PACORI().lineas.Count(), 0);
}

TEST_P(PacoriSeccion, AllThreeBlocksFromTheFixture) {
    Item("0001", "0001");
    Item("0002", "0002");
    Item("0003", "0003");
    // Stored out of order; a mark of value 0 prints nowhere.
    Marca("0002", "CCROM", 1);
    Marca("0001", "CCPAC", 1);
    Marca("0003", "CCROM", 0);
    // Makes BRA a partner country and gives it the name to print. The certificate's code BRA01
    // finds it by its first three characters.
    Ptr("PAYMRC", 1, "BRA");
    db->ExecuteSQL("UPDATE PTR SET lptrori = 'BRASIL' WHERE ctpt = 'PAYMRC'");
    // Printed with ROM words and shortened codes: the destination loses its first three
    // characters, giving 01EC01000123ABCD, and the unit KGM its first, giving GM. The PAC lines
    // print both in full.
    Certificado("0002", "26001EC01000123ABCD", "0007", "BRA01", "KGM", rt::Decimal::Parse("12.5"));
    // Not a partner country; the item has no mark set: PAC words.
    Certificado("0003", "X1", "0001", "URY", "07", rt::Decimal(3));
    // A Null country code and quantity print empty.
    Certificado("0001", "Y1", "0002", rt::Null, "01", rt::Null);
    tdb.Insert("CCM", {{"IDDT", kIddtSecciones},
                       {"NART", "0001"},
                       {"CCCM", "ABCDEFGHIJ"},
                       {"MCCM", "valor uno"},
                       {"CCCMNART", "0009"}});

    comp.CargarPACORI(kIddtSecciones);
    const std::vector<std::string> esperadas{
        kPacoriRule,
        "CERTIFICACION  PAC - ORIGEN",
        kPacoriRule,
        "ITEM         MARCA                   VALOR",
        std::string(80, '-'),
        "0001        CCPAC                S",
        "0002        CCROM                S",
        " ",
        kPacoriRule,
        kPacoriRule,
        "CERTIFICADO PAC/ROM",
        kPacoriRule,
        "ITEM : 0001 DESTINACION PAC : Y1 ITEM PAC : 0002 PAIS PAC :      U.Estadistica : 01 "
        "Cant.Estadistica : ",
        "ITEM : 0002 DESTINACION ROM : 01EC01000123ABCD ITEM ROM : 0007 PAIS ROM : BRASIL  "
        "U.Estadistica : GM Cant.Estadistica : 12,5",
        "ITEM : 0003 DESTINACION PAC : X1 ITEM PAC : 0001 PAIS PAC :      U.Estadistica : 07 "
        "Cant.Estadistica : 3",
        " ",
        kPacoriRule,
        "DOCUMENTOS DE EXPORTACION",
        kPacoriRule,
        "ITEM         CODIGO         VALOR                  ITEM DEL DOC. EXPORTACION (DCEXP)",
        std::string(107, '-'),
        "0001        ABCDEFGHIJ        valor uno        0009",
        " ",
        kPacoriFin,
    };
    // Items come out by number in the first two blocks although they were stored in another order,
    // and a blank line ends each of the three blocks.
    EXPECT_EQ(Lineas(comp.PACORI()), esperadas);
    // These lengths guard the runs of blanks in the hand-typed headings and rows above.
    EXPECT_EQ(esperadas[3].size(), 42u);
    EXPECT_EQ(esperadas[5].size(), 34u);
    EXPECT_EQ(esperadas[19].size(), 84u);
}

TEST_P(PacoriSeccion, ExportDocumentsAloneCloseTheSection) {
    Item("0001", "0001");
    tdb.Insert("CCM", {{"IDDT", kIddtSecciones},
                       {"NART", "0001"},
                       {"CCCM", "C"},
                       {"MCCM", rt::Null},
                       {"CCCMNART", "1"}});
    comp.CargarPACORI(kIddtSecciones);
    const auto l = Lineas(comp.PACORI());
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[1], "DOCUMENTOS DE EXPORTACION");
    // The Null value prints as nothing, so the 8 blanks before it and the 8 after it meet.
    EXPECT_EQ(l[5], "0001        C        " + std::string(8, ' ') + "1");
    EXPECT_EQ(l.back(), kPacoriFin);
}

TEST_P(PacoriSeccion, MarkedItemsAloneHaveNoClosingLine) {
    Item("0001", "0001");
    Marca("0001", "CCPAC", 1);
    comp.CargarPACORI(kIddtSecciones);
    const auto l = Lineas(comp.PACORI());
    // Rule, title, rule, heading, dashes, one row and the blank line. The closing line appears in
    // the tests that have export documents, not here.
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l.back(), " ");
}

// An item's several certificates and export documents print in the order they were
// stored, also from a server that holds the later one ahead.
TEST_P(PacoriSeccion, AnItemsLinesPrintAsStored) {
    Item("0001", "0001");
    // P2 is stored before P1, and D2 before D1 below, so a sort by code would give the opposite
    // order and fail.
    tdb.InFreedSpace(
        "DCM", "IDDT", [&] { Certificado("0001", "P2", "0001", "URY", "01", rt::Decimal(1)); },
        [&] { Certificado("0001", "P1", "0001", "URY", "01", rt::Decimal(1)); },
        {{"NART", "0000"}});
    const auto documento = [&](const char* codigo) {
        // Copies codigo, because the returned function runs after the outer call has ended and a
        // reference to its parameter would dangle.
        return [=, this] {
            tdb.Insert("CCM", {{"IDDT", kIddtSecciones},
                               {"NART", "0001"},
                               {"CCCM", codigo},
                               {"MCCM", "v"},
                               {"CCCMNART", "1"}});
        };
    };
    tdb.InFreedSpace("CCM", "IDDT", documento("D2"), documento("D1"), {{"NART", "0000"}});
    comp.CargarPACORI(kIddtSecciones);
    // Gathers the codes in the order of their lines. The blanks around a code make it match as a
    // whole word and not as part of a longer one.
    std::vector<std::string> orden;
    for (const std::string& l : Lineas(comp.PACORI()))
        for (const char* c : {"P1", "P2", "D1", "D2"})
            if (l.find(std::string(" ") + c + " ") != std::string::npos) orden.push_back(c);
    EXPECT_EQ(orden, (std::vector<std::string>{"P2", "P1", "D2", "D1"}));
}

TEST_P(PacoriSeccion, AFailingQueryNamesTheLoader) {
    // The query fails for the missing table itself, so no items or rows are needed.
    db->ExecuteSQL("DROP TABLE CCM");
    try {
        comp.CargarPACORI(kIddtSecciones);
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_TRUE(coretest::EndsWith(e.Source(), " - CImpComp.CargarPACORI")) << e.Source();
    }
}

TEKAL_ON_BOTH_ENGINES(PacoriSeccion);

}  // namespace
