// The balance of fPresupPost in the local currency, its rate asked of the test customs
// server's "sd_impco": converted and offered on the sub-account tab, or, when the rate
// is refused, only Cancel left.
#include <gtest/gtest.h>

#include "postshipment/fPresupPost.h"
#include "server/tests/servidor.h"
#include "tariff/CalculaCotiz.h"
#include "tariff/Install.h"

namespace {

constexpr const char* kIddtCotiz = "LOC000000000557";

class CotizGralPostBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    // The liquidation currency DOL and the local one PES differ, so the balance cannot be shown
    // without a rate. Rates are cleared here and again in TearDown, so that one test's rate cannot
    // serve the next and hide a refusal.
    void SetUp() override {
        servertest::Servidor::SetUp();
        tariff::Install();
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Ptr("TABON", 1, "S");
        Ptr("TABON", 2, "N");
        Ptr("TIPTAX", 0, "P");
        Ptr("POSDOL", 1, "N");
        Ptr("DEVLIQ", 1, "DOL");
        Ptr("DEVLOC", 1, "PES");
        CalculaCotiz::LimpiaCotizaciones();
        tdb.Insert("DDT", {{"IDDT", kIddtCotiz}, {"IDDTEXT", "26001EC01000557X"}});
        // This is the only balance row: 10 in the liquidation currency, the figure the conversion
        // starts from.
        tdb.Insert("LIT", {{"ILIQ", "RECLIT"},
                           {"CLITTAX", "010"},
                           {"CLITTYP", "P"},
                           {"MLITSAL", rt::Decimal(10)}});
    }
    void TearDown() override {
        if (p.IsLoaded()) p.Unload();
        CalculaCotiz::LimpiaCotizaciones();
        servertest::Servidor::TearDown();
    }
    // The service's answer must be scripted before this call. The declaration, the direction and
    // the balance recordset are set before the form's own initialisation, and the difference is
    // loaded last.
    void AbreCotiz() {
        p.Load();
        p.gIddt = kIddtCotiz;
        p.gCddtImpExp = "E";
        db->GetRs("SELECT CLITTAX, CLITTYP, MLITSAL, CLITMOT FROM LIT WHERE ILIQ = 'RECLIT'", {},
                  p.RecLit);
        p.InitPostPresGral("26001EC01000557X");
        p.CargaDiferenciaLiq();
    }
    fPresupPost p;
};

class CotizGralPost : public testsupport::OnEngine<CotizGralPostBase> {};

TEST_P(CotizGralPost, TheBalanceIsConvertedAtTheServicesRate) {
    servicios.Responde("sd_impco", {"DOL", "PES"}, testsupport::Ok({{"95000.00", "950"}}));
    AbreCotiz();
    EXPECT_TRUE(host.Boxes().empty());
    // 10 × 950, the second value of the answer, gives 9500; the caption shows it with a point for
    // thousands and a comma for decimals.
    EXPECT_EQ(p.gTotPagLoc, rt::Decimal(9500));
    EXPECT_EQ(p.LaSaldoPes.Caption(), "9.500,00");
    EXPECT_EQ(p.LaTotSubCta.Caption(), ",00");  // POSDOL no: no dollar balance
    EXPECT_TRUE(p.TPGral.TabEnabled(1));
    EXPECT_FALSE(p.BOk.Enabled());
}

TEST_P(CotizGralPost, ARefusedRateLeavesOnlyCancel) {
    servicios.Responde("sd_impco", {"DOL", "PES"}, testsupport::Err("Sin cotizacion"));
    AbreCotiz();
    // The refusal is told to the user, and the local balance stays blank rather than showing an
    // unconverted amount.
    EXPECT_FALSE(host.Boxes().empty());
    EXPECT_FALSE(p.TPGral.TabEnabled(1));
    EXPECT_FALSE(p.BOk.Enabled());
    EXPECT_TRUE(p.BCancel.Enabled());
    EXPECT_EQ(p.LaSaldoPes.Caption(), "");
}

TEKAL_ON_BOTH_ENGINES(CotizGralPost);

}  // namespace
