// Drawback recording: the declaration's mark and the rebuilt declaration-level totals.
#include <gtest/gtest.h>

#include "core/Globales.h"
#include "core/testing/core_db.h"
#include "declaration/BCompartido.h"
#include "declaration/testing/declaracion_db.h"
#include "rt/date.h"
#include "rt/decimal.h"

namespace {

const char* const kIdDrawback = "24001TR03000001@";
using decltest::kHoy;

rt::Decimal D(const char* s) {
    return rt::Decimal::Parse(s);
}

class DrawBackBase : public decltest::DeclaracionDb {
  protected:
    using decltest::DeclaracionDb::DeclaracionDb;
    void SetUp() override {
        DeclaracionDb::SetUp();
        for (auto [ista, dbk] : {std::pair{"IC04", ""}, {"TR02", "E2"}, {"TR03", "E3"}})
            Sta(ista, {{"CSTADBK", dbk}});
        Ptr("ESN", 2, "E2");
        Ptr("ESN", 3, "E3");
        Ptr("DRAWBK", 1, "DB", "DRAWBACK");
        Ptr("TRADBK", 2, "T2");
        Ptr("PAGORE", 1, "P1");
        Ptr("ETADBK", 1, "EB1");
        Ptr("CODTAX", 31, "031");
        Ptr("CODTAX", 115, "115");
        Err(9151, "No cancela una destinación con drawback");
        tdb.Insert("DDT", {{"IDDT", kIdDrawback},
                           {"IDDTEXT", kIdDrawback},
                           {"CDDTDWB", "OLD"},
                           {"DDDTDWB", rt::Date(2023, 1, 1)},
                           {"CDDTPAGDWB", "OLD"}});
    }
    void Cancela(const char* apu) { tdb.Insert("DCN", {{"IDCN", kIdDrawback}, {"IDCNAPU", apu}}); }
    void Dbk(const char* nart, const char* tax, const char* monto) {
        tdb.Insert(
            "DBK",
            {{"IDBK", kIdDrawback}, {"NDBKARTE", nart}, {"CDBKTAX", tax}, {"MDBKTAX", D(monto)}});
    }
    rt::Variant Col(const char* col) {
        return tdb.Scalar(std::string("SELECT ") + col + " FROM DDT");
    }
    // The declaration-level rows, "tax=amount;".
    std::string Totales() {
        std::string out;
        auto rs =
            tdb.Query("SELECT CDBKTAX, MDBKTAX FROM DBK WHERE NDBKARTE = '0000' ORDER BY CDBKTAX");
        for (; !rs->Eof(); rs->MoveNext())
            out += rs->Value("CDBKTAX").ToString() + "=" +
                   rs->Value("MDBKTAX").ToDecimal().ToString() + ";";
        return out;
    }
    void Grabados(const std::string& tipo, bool esperado, const std::string& msgEsperado = "") {
        Globales::gTipoDest = tipo;
        std::string msg = "previo";
        EXPECT_EQ(BCompartido::GrabaDrawBack(kIdDrawback, msg), esperado);
        EXPECT_EQ(msg, msgEsperado);
    }
};

class DrawBack : public testsupport::OnEngine<DrawBackBase> {};

TEST_P(DrawBack, ATypeWithoutDrawbackOnlyClearsTheMark) {
    Grabados("IC04", true);
    EXPECT_TRUE(Col("CDDTDWB").IsNull());
    EXPECT_TRUE(Col("DDDTDWB").IsNull());
    EXPECT_TRUE(Col("CDDTPAGDWB").IsNull());
    EXPECT_EQ(tdb.Count("DBK") + tdb.Count("CDB"), 0);
}

TEST_P(DrawBack, AnOption2TypeIsMarkedOnlyWithTheDrawbackAdvantage) {
    Grabados("TR02", true);
    EXPECT_TRUE(Col("CDDTDWB").IsNull());
    tdb.Insert("SRG", {{"ISRG", kIdDrawback}, {"NART", "0001"}, {"CSRG", "DRAWBACK"}});
    Grabados("TR02", true);
    EXPECT_EQ(Col("CDDTDWB").ToString(), "T2");
    EXPECT_EQ(Col("DDDTDWB").ToDate(), kHoy);
    EXPECT_TRUE(Col("CDDTPAGDWB").IsNull());
}

TEST_P(DrawBack, AnOption3TypeRebuildsTheTotalsFromTheItems) {
    Cancela("24001IC04000001A");
    Cancela("24001IC04000002A");
    Cancela("24001TR02000003A");  // only the last cancels a drawback declaration
    Dbk("0001", "031", "10.50");
    Dbk("0002", "031", "4.25");
    Dbk("0000", "031", "99");  // an earlier run's total
    tdb.Insert("CDB", {{"ICDB", kIdDrawback}, {"MCDB", D("99")}});
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        Grabados("TR03", true);
        EXPECT_EQ(Totales(), "031=14.75;115=0.00;");
        EXPECT_EQ(tdb.Count("DBK",
                            "NDBKARTE = '0000' AND IDBKAPU = '0' AND NDBKARTI = '0' AND "
                            "NDBKSBTI = '0' AND CDBKNCM = '0' AND DDBKREG = ?",
                            {rt::Variant(kHoy)}),
                  2);
        EXPECT_EQ(tdb.Count("CDB"), 1);
        auto cdb = tdb.Query("SELECT * FROM CDB");
        EXPECT_EQ(cdb->Value("MCDB").ToDecimal(), D("14.75"));
        EXPECT_EQ(cdb->Value("CCDBETA").ToString(), "EB1");
        EXPECT_EQ(cdb->Value("DCDBCRE").ToDate(), kHoy);
        EXPECT_TRUE(cdb->Value("CCDBRESOL").IsNull());
        EXPECT_EQ(Col("CDDTPAGDWB").ToString(), "P1");
        EXPECT_TRUE(Col("CDDTDWB").IsNull());
        EXPECT_EQ(tdb.Count("DBK"), 4);  // the two items' rows stay
    }
}

TEST_P(DrawBack, AnOption3TypeThatCancelsNoDrawbackDeclarationGives9151) {
    const std::string msg = "9151 - No cancela una destinación con drawback";
    Grabados("TR03", false, msg);             // cancels nothing
    EXPECT_TRUE(Col("CDDTPAGDWB").IsNull());  // the mark was cleared first
    Cancela("24001IC04000001A");
    Dbk("0000", "031", "5");
    Grabados("TR03", false, msg);
    EXPECT_EQ(Totales(), "031=5.00;");  // left as it was
}

TEST_P(DrawBack, AFailureWhileRebuildingLeavesTheTablesAsBefore) {
    Cancela("24001TR02000003A");
    Dbk("0001", "031", "10.50");
    Dbk("0000", "031", "99");
    tdb.Insert("CDB", {{"ICDB", kIdDrawback}, {"MCDB", D("99")}});
    tdb.Exec("UPDATE DDT SET CDDTPAGDWB = 'P0'");
    // The last insert of the rebuild fails.
    tdb.Refuse("falla", "BEFORE INSERT", "CDB", "", "falla inyectada");
    Globales::gTipoDest = "TR03";
    std::string msg;
    const std::string fuente =
        coretest::SourceOf([&] { BCompartido::GrabaDrawBack(kIdDrawback, msg); });
    EXPECT_TRUE(coretest::EndsWith(fuente, " - BCompartido.InsertoCDB - BCompartido.GrabaDrawBack"))
        << fuente;
    EXPECT_FALSE(db->EnTransaccion());
    EXPECT_EQ(Totales(), "031=99.00;");
    EXPECT_EQ(tdb.Scalar("SELECT MCDB FROM CDB").ToDecimal(), D("99"));
    EXPECT_EQ(tdb.Count("DBK"), 2);
}

TEKAL_ON_BOTH_ENGINES(DrawBack);

}  // namespace
