// The compensation section of the payment request, read from LCF.
#include <gtest/gtest.h>

#include "core/later/ItemDb.h"
#include "core/testing/core_db.h"
#include "items/Install.h"
#include "items/ItemDb.h"
#include "rt/decimal.h"

namespace {

// The lines and fields written, as the server would read them.
class Buffer : public later::ISrvBuf {
  public:
    void Clear() override { lineas.clear(); }
    std::string GetField(int16_t l, int16_t f) override { return lineas.at(l).at(f); }
    void SetField(int16_t l, int16_t f, const std::string& t) override {
        if (lineas.size() <= static_cast<size_t>(l)) lineas.resize(l + 1);
        if (lineas[l].size() <= static_cast<size_t>(f)) lineas[l].resize(f + 1);
        lineas[l][f] = t;
    }
    int16_t MaxLine() const override { return static_cast<int16_t>(lineas.size()); }
    std::vector<std::vector<std::string>> lineas;
};

class CargaLCF : public coretest::CoreDb {};

TEST_F(CargaLCF, WritesTheRowsOfTheIdentifierBetweenTwoMarkersFromTheCountersLine) {
    tdb.Insert("LCF", {{"IDDT", "17001LIQ0000012K"},
                       {"ILCF", "C1"},
                       {"CLCFDGI", "D"},
                       {"CLCFTAX", "010"},
                       {"MLCFIMPPAG", rt::Decimal::Parse("1234.5")}});
    tdb.Insert("LCF", {{"IDDT", "17001LIQ0000012K"}, {"ILCF", "C2"}});  // no amount: "0"
    tdb.Insert("LCF", {{"IDDT", "OTRA"}, {"ILCF", "C3"}});
    Buffer buf;
    buf.SetField(2, 0, "LIQ");
    int32_t linea = 3;
    ItemDb::CargaLCF(buf, "17001LIQ0000012K", linea);
    EXPECT_EQ(linea, 7);
    using L = std::vector<std::string>;
    EXPECT_EQ(buf.lineas[3], L{"LCF"});
    EXPECT_EQ(buf.lineas[4], (L{"17001LIQ0000012K", "C1", "D", "010", "1234.50"}));
    EXPECT_EQ(buf.lineas[5], (L{"17001LIQ0000012K", "C2", "", "", "0"}));
    EXPECT_EQ(buf.lineas[6], L{"LCF"});
}

TEST_F(CargaLCF, AnIdentifierWithoutRowsGivesTheTwoMarkersAndTheIdentifierTravelsBound) {
    tdb.Insert("LCF", {{"IDDT", "X"}, {"ILCF", "C1"}});
    Buffer buf;
    int32_t linea = 0;
    ItemDb::CargaLCF(buf, "X' OR '1'='1", linea);
    EXPECT_EQ(linea, 2);
    EXPECT_EQ(buf.lineas, (std::vector<std::vector<std::string>>{{"LCF"}, {"LCF"}}));
}

TEST_F(CargaLCF, IsTheEntryPointTheGroupInstalls) {
    later::ItemDb::CargaLCF.Install(nullptr);
    EXPECT_FALSE(later::ItemDb::CargaLCF.Disponible());
    items::Install();
    Buffer buf;
    int32_t linea = 0;
    later::ItemDb::CargaLCF(buf, "X", linea);
    EXPECT_EQ(linea, 2);
    later::ItemDb::CargaLCF.Install(nullptr);
}

}  // namespace
