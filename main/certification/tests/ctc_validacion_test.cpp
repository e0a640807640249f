// The total validation's check of an item's inputs bought locally with the whole program's
// entries installed: the certificate its cancellations cite is read from the test customs
// server ("sd_valctc"), its bounds computed for the declared quantity and the quantities
// bought added to its inputs, which the certificate object then checks.
#include <gtest/gtest.h>

#include <string>

#include "certification/Install.h"
#include "core/Globales.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "declaration/BCompartido.h"
#include "items/BatchFnc.h"
#include "items/CInsumos.h"
#include "items/Install.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_certificados.h"

namespace {

constexpr const char* kDdtValidacion = "24001IC04000001K";

class ValidacionInsumosBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        items::Install();
        certification::Install();
        Ptr("TABON", 1, "S");
        Globales::gIddt = kDdtValidacion;
        Globales::gPathBatchLog = (tdb.Root().Path() / "BATCHLOG.LOG").string();
        tdb.Insert(
            "DDT",
            {{"IDDT", kDdtValidacion}, {"IDDTEXT", kDdtValidacion}, {"NDDTIMMIOE", "30500000001"}});
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"CSTARCTC", "S"},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(9999, 1, 1)}});
        tdb.Insert("DCN", {{"IDCN", kDdtValidacion},
                           {"NDCNART", "0002"},
                           {"IDCNCTC", "CTC00000000077"},
                           {"NDCNVER", int16_t(2)}});
        for (int n : {154, 156, 2003})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        // Certificate 100 of the product; inputs 50 (waste 10) and 20 (no waste).
        valctc.Certificado("CTC00000000077", {{"CTC00000000077", "2", "8471.30.00", "07", "100"},
                                              {"1", "1234.56.78", "01", "50", "10", "20"},
                                              {"2", "1111.22.33", "01", "20", "0", "0"}});
    }
    void Afi(const char* factura, const char* posicion, const char* cantidad) {
        tdb.Insert("AFI", {{"IDDT", kDdtValidacion},
                           {"NART", "0002"},
                           {"IAFIDOC", factura},
                           {"CAFICVEN", "20123456786"},
                           {"CAFIPARA", posicion},
                           {"QAFICANC", rt::Decimal::Parse(cantidad)}});
    }

    testsupport::ValCtc valctc{server};
    CCtc ctc;
};

class ValidacionInsumos : public testsupport::OnEngine<ValidacionInsumosBase> {};

TEST_P(ValidacionInsumos, TheInputsBoughtAreCheckedAgainstTheCertificateReadFromTheServer) {
    Afi("F-1", "1234.56.78", "3");
    Afi("F-2", "1234.56.78", "2.2");
    Afi("F-3", "1111.22.33", "2");
    std::string error = "0";
    ASSERT_TRUE(BatchFnc::ValidaInsumosPlazaBatch("0002", ctc, "8471.30.00.100A", "07",
                                                  rt::Decimal(10), error))
        << error;
    EXPECT_EQ(valctc.Pedidos()[0][0],
              (testsupport::Linea{"CTC00000000077", "30500000001", "8471.30.00.100A", "07"}));
    EXPECT_EQ(later::CCtc::PosNCM(ctc), "8471.30.00");
    CInsumos& insumos = later::CCtc::Insumos(ctc);
    EXPECT_EQ(insumos.FindOrden(1)->CantUtil(), rt::Decimal::Parse("5.2"));
    EXPECT_EQ(insumos.FindOrden(2)->CantUtil(), rt::Decimal(2));
    int32_t numero = 0;
    EXPECT_TRUE(later::CCtc::VerifInsProd(ctc, numero));

    // Declared 20: the same purchases are now below the first input's minimum of 10.
    later::CCtc::CalculoMinIns(ctc, rt::Decimal(20));
    insumos.FindOrden(1)->SetCantUtil(rt::Decimal::Parse("5.2"));
    insumos.FindOrden(2)->SetCantUtil(rt::Decimal(4));
    EXPECT_FALSE(later::CCtc::VerifInsProd(ctc, numero));
    EXPECT_EQ(numero, 160);
}

TEKAL_ON_BOTH_ENGINES(ValidacionInsumos);

}  // namespace
