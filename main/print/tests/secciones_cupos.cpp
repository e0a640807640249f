// The quotas and certificates sections' lines from the test declaration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_impresion.h"
#include "print/CImpComp.h"

namespace {

using impresiontest::kIddt;
using impresiontest::Valores;

// Checks the quota and certificate lines that CImpComp builds for one item, including their names
// and positions. The set-up loads the declaration and gives the builder its database; the tests
// then call a loader per item and read the section. Detalle flattens a line to one string, so a
// single list comparison covers name, position and value together. Other tests alter or drop a
// table first, to see how linked rows merge and how a failed read is reported.
class CuposSeccionTestBase : public impresiontest::ImpresionDb {
  protected:
    using impresiontest::ImpresionDb::ImpresionDb;
    void SetUp() override {
        ImpresionDb::SetUp();
        CargaDeclaracion();
        comp.BaseDeDatos(*db);
    }
    // The lines as "name@position=value".
    static std::vector<std::string> Detalle(const print::CColImp& col) {
        std::vector<std::string> r;
        for (const auto& imp : col.ColItems())
            r.push_back(imp->Nombre + "@" + imp->Posicion + "=" + imp->Valor);
        return r;
    }
    print::CImpComp comp;
};

class CuposSeccionTest : public testsupport::OnEngine<CuposSeccionTestBase> {};

TEST_P(CuposSeccionTest, QuotasOfAnItemWithTheirAgreements) {
    // The third argument ends up in the heading after "Acuerdo:"; an empty one, as in the next
    // test, leaves that part out.
    EXPECT_TRUE(comp.CargarCupos(kIddt, "0001", "L1"));
    EXPECT_FALSE(comp.CargarCupos(kIddt, "0002", ""));
    // Numbering starts at 5 and goes up by one per line, with the heading ahead of the rule. In
    // the certificates section the rule comes first.
    EXPECT_EQ(Detalle(comp.Cupos().lineas),
              (std::vector<std::string>{
                  "CuposTitulo@5=Información de Cupos    Nro. Item: 0001 Acuerdo:L1",
                  "Cupo6@6=" + std::string(58, '-'),
                  "Cupo7@7=Cupo:  Cupo uno",
                  "Cupo8@8=Acuerdo:  AC1",
                  "Cupo9@9=Cupo:  " + std::string(73, 'Q'),  // cut to 80 characters
                  "Cupo10@10=Acuerdo:  AC2",
              }));
}

TEST_P(CuposSeccionTest, BothLinksToTheSameQuotaAndAgreementGiveOnePair) {
    // This overwrites the link held in the item's own row, so the second pair of the previous test
    // goes away and the new one repeats CUP1 with AC1, which the item already reaches by its other
    // link.
    tdb.Exec("UPDATE ART SET NARTOCUPO = 'CUP1', CARTOCUPO = 'AC1' WHERE NART = '0001'");
    comp.CargarCupos(kIddt, "0001", "");
    EXPECT_EQ(Valores(comp.Cupos().lineas),
              (std::vector<std::string>{"Información de Cupos    Nro. Item: 0001",
                                        std::string(58, '-'), "Cupo:  Cupo uno", "Acuerdo:  AC1"}));
}

TEST_P(CuposSeccionTest, CertificatesOfAnItemInIdentifierOrder) {
    EXPECT_TRUE(comp.CargarCTC(kIddt, "0001"));
    EXPECT_FALSE(comp.CargarCTC(kIddt, "0002"));
    EXPECT_EQ(Detalle(comp.Ctc().lineas),
              (std::vector<std::string>{
                  "CTC5@5=" + std::string(58, '-'),
                  "CTCTitulo@6=Información de CTC    Nro. Item: 0001",
                  "CTC7@7=CTC:  CTC20240000000",
                  "CTC8@8=Version:  ",  // a Null version leaves the label alone
                  "CTC9@9=CTC:  CTC20240000001",
                  "CTC10@10=Version:  3",
              }));
}

TEST_P(CuposSeccionTest, AFailingReadNamesTheLoader) {
    tdb.Exec("DROP TABLE CID");
    try {
        comp.CargarCTC(kIddt, "0001");
        // Reached only if the load didn't throw; without it a loader that swallowed the error
        // would pass.
        FAIL();
    } catch (const rt::Error& e) {
        // The suffix spells the loader CargarCtc, while the method is CargarCTC.
        EXPECT_TRUE(coretest::EndsWith(e.Source(), " - CImpComp.CargarCtc")) << e.Source();
    }
}

TEKAL_ON_BOTH_ENGINES(CuposSeccionTest);

}  // namespace
