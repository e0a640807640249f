// The table writers on a buffer in memory: the row-value formats, the skip-empty flag and
// the line counter, the liquidation switch, header field 0 with no declaration open, the
// special values of single columns and the 16-bit line limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ado/wait.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/later/Farlo.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "rt/action.h"
#include "rt/error.h"
#include "upload/TekalOfic.h"
#include "upload/tests/declaracion.h"

namespace {

using uploadtest::Dec;
using uploadtest::kId;

// A service buffer that only keeps its lines.
class Memoria : public later::ISrvBuf {
  public:
    void Clear() override { lineas.clear(); }
    std::string GetField(int16_t l, int16_t f) override { return lineas.at(l).at(f); }
    void SetField(int16_t l, int16_t f, const std::string& t) override {
        if (lineas.size() <= size_t(l)) lineas.resize(l + 1);
        if (lineas[l].size() <= size_t(f)) lineas[l].resize(f + 1);
        lineas[l][f] = t;
    }
    int16_t MaxLine() const override { return static_cast<int16_t>(lineas.size()); }
    void SetFinBuffer(bool) override {}

    std::vector<std::vector<std::string>> lineas;
};

// Holds what the both-engines suite and the file-only suite share, so it takes no engine parameter
// of its own.
class EscritoresBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        // The lambda reads tekalId at each call instead of keeping a copy, so a test can change
        // the identifier after SetUp and the writers see the new one.
        in.Instala(later::Farlo::TekalId, [this] { return tekalId; });
        Globales::gIddt = kId;
    }
    // Undoes SetUp in reverse: the installed lambda points into this fixture, so it has to go
    // before the fixture does.
    void TearDown() override {
        in.Quita();
        Globales::Reinicia();
        coretest::CoreDb::TearDown();
    }

    std::string tekalId = "TK1";
    coretest::Instalaciones in;
    Memoria buf;
};
class Escritores : public testsupport::OnEngine<EscritoresBase> {};

TEST(Formatos, TheSevenRowValueFormats) {
    struct Caso {
        rt::Variant valor;
        int32_t formato;
        const char* texto;
    };
    // Halves are not treated alike: kEntero rounds them to the even neighbour (2.5 gives 2, 3.5
    // gives 4), while kDec2 takes 0.125 up to 0.13. An empty value gives an empty text or date,
    // but in the numeric formats tried here it gives a bare "0", without the decimals a real value
    // would have.
    const Caso casos[] = {
        {rt::Variant("A'B"), TekalOfic::kTexto, "A'B"},
        {rt::Variant(), TekalOfic::kTexto, ""},
        {rt::Variant(rt::Date(2024, 3, 5)), TekalOfic::kFecha, "05032024"},
        {rt::Variant(), TekalOfic::kFecha, ""},
        {Dec("2.5"), TekalOfic::kEntero, "2"},
        {Dec("3.5"), TekalOfic::kEntero, "4"},
        {Dec("-7"), TekalOfic::kEntero, "-7"},
        {rt::Variant(""), TekalOfic::kEntero, "0"},
        {Dec("1234.5"), TekalOfic::kDec2, "1234.50"},
        {Dec("0.5"), TekalOfic::kDec2, "0.50"},
        {Dec("0.125"), TekalOfic::kDec2, "0.13"},
        {rt::Variant(), TekalOfic::kDec2, "0"},
        {Dec("12.5"), TekalOfic::kDec3, "12.500"},
        {Dec("1"), TekalOfic::kDec4, "1.0000"},
        {Dec("99.5"), TekalOfic::kDec6, "99.500000"},
        {rt::Variant(), TekalOfic::kDec6, "0"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Catalogo::FormatoValor(c.valor, c.formato), c.texto)
            << c.valor.ToString() << " in format " << c.formato;
}

TEST_P(Escritores, TheSkipEmptyFlagDecidesWhetherAnEmptyTableHasABlock) {
    int32_t linea = 3;
    // With the flag on, an empty table returns false and leaves both the counter and the buffer as
    // they were, so the next block can start on the same line.
    EXPECT_FALSE(TekalOfic::TablaLGP(linea, buf, kId, "RED-7", true));
    EXPECT_EQ(linea, 3);
    EXPECT_TRUE(buf.lineas.empty());
    EXPECT_TRUE(TekalOfic::TablaLGP(linea, buf, kId, "RED-7", false));
    EXPECT_EQ(linea, 4);
    // The header is key, five blanks plus the installation identifier, table name, item number and
    // the reference passed in. A table of the whole declaration has "0000" as its item.
    EXPECT_EQ(buf.lineas[3], (std::vector<std::string>{kId, "     TK1", "LGP", "0000", "RED-7"}));

    tdb.Insert("LPP", {{"IDDT", kId}, {"CLPPBOL", "B"}});
    tdb.Insert("LPP", {{"IDDT", kId}});
    EXPECT_TRUE(TekalOfic::TablaLPP(linea, buf, kId, "RED-7", true));
    EXPECT_EQ(linea, 7);
    // The row inserted with its key alone: Null texts come out empty and Null numbers as "0".
    EXPECT_EQ(buf.lineas[6], (std::vector<std::string>{kId, "", "", "", "0", "0", ""}));
}

TEST_P(Escritores, TheLiquidationSwitchCountsOnlyWithTheFlagOn) {
    tdb.Insert("LIQ", {{"ILIQ", kId}});
    struct Caso {
        bool salta, liq, escrito;
        int32_t lineas;
    };
    // The liquidation switch off suppresses the block only while the skip flag is on; in the third
    // case both are off and the block is still written. Two lines are the header and the single
    // LIQ row.
    for (const Caso c :
         {Caso{true, false, false, 0}, Caso{true, true, true, 2}, Caso{false, false, true, 2}}) {
        int32_t linea = 0;
        EXPECT_EQ(TekalOfic::TablaLIQ(linea, buf, kId, "R", c.salta, c.liq), c.escrito);
        EXPECT_EQ(linea, c.lineas) << c.salta << c.liq;
    }
}

TEST_P(Escritores, WithNoDeclarationOpenSomeHeadersFallBackToTheKey) {
    // SetUp left a declaration open; closing it here is what makes the writers differ in header
    // field 0.
    Globales::gIddt.clear();
    using Escritor = bool (*)(int32_t&, later::ISrvBuf&, const std::string&, const std::string&,
                              const std::string&, bool);
    struct Caso {
        const char* tabla;
        Escritor escritor;
        // True when header field 0 takes the key argument, false when it stays empty.
        bool clave;
    };
    const Caso casos[] = {
        {"ICT", TekalOfic::TablaICT, true},
        {"MAPL", TekalOfic::TablaMAPL, true},
        {"DSN", TekalOfic::TablaDSN, true},
        {"RTL", TekalOfic::TablaRTL, true},
        {"CPL", TekalOfic::TablaCPL, true},
        {"DVD", TekalOfic::TablaDVD, true},
        {"MRK", TekalOfic::TablaMRK, true},
        {"RGD",
         [](int32_t& l, later::ISrvBuf& b, const std::string& i, const std::string& n,
            const std::string& r, bool s) { return TekalOfic::TablaRGD(l, b, i, n, r, s); },
         true},
        {"LMSG", TekalOfic::TablaLMSG, true},
        {"MMC", TekalOfic::TablaMMC, true},
        {"SBT", TekalOfic::TablaSBT, false},
        {"SRG", TekalOfic::TablaSRG, false},
        {"AFI", TekalOfic::TablaAFI, false},
        {"CID", TekalOfic::TablaCID, false},
        {"DCN", TekalOfic::TablaDCN, false},
        {"LQA", TekalOfic::TablaLQA, false},
        {"BNF", TekalOfic::TablaBNF, false},
        {"DBK", TekalOfic::TablaDBK, false},
        {"TDB", TekalOfic::TablaTDB, false},
        {"CDB", TekalOfic::TablaCDB, false},
    };
    for (const Caso& c : casos) {
        int32_t linea = 0;
        buf.Clear();
        ASSERT_TRUE(c.escritor(linea, buf, kId, "0001", "R", false)) << c.tabla;
        EXPECT_EQ(buf.lineas[0][0], c.clave ? kId : "") << c.tabla;
        EXPECT_EQ(buf.lineas[0][2], c.tabla);
        EXPECT_EQ(buf.lineas[0][3], "0001") << c.tabla;
    }
    int32_t linea = 0;
    TekalOfic::TablaTRC(linea, buf, kId, "R", false);
    TekalOfic::TablaBUL(linea, buf, kId, "R", false);
    TekalOfic::TablaCIB(linea, buf, kId, "R", false);
    EXPECT_EQ(buf.lineas[0][0], kId);  // TRC
    EXPECT_EQ(buf.lineas[1][0], "");   // BUL
    EXPECT_EQ(buf.lineas[2][0], "");   // CIB
    buf.Clear();
    TekalOfic::TablaDDT(buf, kId, "R");
    EXPECT_EQ(buf.lineas[0][0], kId);
    TekalOfic::TablaART(buf, kId, "R", "0001");
    EXPECT_EQ(buf.lineas[0][0], "");
}

TEST_P(Escritores, CoefficientsOfBenefitsAndConceptsByValue) {
    struct Caso {
        rt::Variant coef;
        const char* bnf;
        const char* lqa;
    };
    // BNF turns 100 and the larger 250 into "0", whereas LQA zeroes 100 alone and keeps 250. A
    // Null gives the bare "0" in both, unlike the "0.000000" of a zeroed LQA coefficient.
    const Caso casos[] = {
        {Dec("100"), "0", "0.000000"},
        {Dec("250"), "0", "250.000000"},
        // LQA keeps two decimals: 99.999999 is stored as 100.
        {Dec("99.999999"), "99.999999", "0.000000"},
        {rt::Variant(), "0", "0"},
        {Dec("99.5"), "99.500000", "99.500000"},
    };
    for (const Caso& c : casos) {
        tdb.Exec("DELETE FROM BNF");
        tdb.Exec("DELETE FROM LQA");
        tdb.Insert("BNF", {{"IBNF", kId}, {"NART", "0001"}, {"MBNFCOEFIC", c.coef}});
        tdb.Insert("LQA", {{"ILIQ", kId}, {"NART", "0001"}, {"QLQACOEFIC", c.coef}});
        int32_t linea = 0;
        buf.Clear();
        TekalOfic::TablaBNF(linea, buf, kId, "0001", "R", true);
        TekalOfic::TablaLQA(linea, buf, kId, "0001", "R", true);
        EXPECT_EQ(buf.lineas[1][5], c.bnf) << c.coef.ToString();
        EXPECT_EQ(buf.lineas[3][5], c.lqa) << c.coef.ToString();
    }
}

TEST_P(Escritores, AnEmptyInstallationIdentifierLeavesTheFiveSpaces) {
    tekalId.clear();
    tdb.Insert("DDT", {{"IDDT", kId}});
    ASSERT_TRUE(TekalOfic::TablaDDT(buf, kId, "R"));
    EXPECT_EQ(buf.lineas[0][1], "     ");
    // Fatal, because operator[] on fields 83 and 97 of a shorter row would read out of bounds.
    ASSERT_EQ(buf.lineas[1].size(), 101u);
    EXPECT_EQ(buf.lineas[1][83], "     ");
    EXPECT_EQ(buf.lineas[1][97], "");
}

TEST_P(Escritores, AMessagePastLine32767Overflows) {
    tdb.Insert("CIB", {{"IDDT", kId}});
    // The counter is 32 bits wide but the buffer takes 16-bit line numbers. 32767 is the last that
    // fits: the header uses it and the row would need 32768.
    int32_t linea = 32767;
    try {
        TekalOfic::TablaCIB(linea, buf, kId, "R", false);
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::err::kOverflow);
    }
    EXPECT_EQ(buf.lineas.size(), 32768u);  // the header went in, the row did not
}

// A text in a number column: only the embedded file holds one (the server refuses it).
class EscritoresEnArchivo : public EscritoresBase {};

TEST_F(EscritoresEnArchivo, AValueItsFormatCannotConvertReachesTheCaller) {
    tdb.Insert("CID", {{"IDDT", kId}, {"NART", "0001"}, {"IETI", "E"}});
    tdb.Exec("UPDATE CID SET NETIVER = 'X'");
    int32_t linea = 0;
    EXPECT_THROW(TekalOfic::TablaCID(linea, buf, kId, "0001", "R", false), rt::Error);
}

// Within a broker's action the first item's read-ahead asks in one round trip for every
// block of its two messages and of the items after it, and opens their RGD rows at once
// (each accepted message's mark has every RGD read asked for anew): an item after the
// first costs no round trip, even without a read-ahead of its own; on the file none.
TEST_P(Escritores, ItemsAfterTheFirstOfAReadAheadCostNoRoundTrip) {
    uploadtest::Declaracion(tdb);
    using Escritor = bool (*)(int32_t&, later::ISrvBuf&, const std::string&, const std::string&,
                              const std::string&, bool);
    const Escritor escritores[] = {
        &TekalOfic::TablaSRG, &TekalOfic::TablaCPL,  &TekalOfic::TablaDVD,  &TekalOfic::TablaLQA,
        &TekalOfic::TablaBNF, &TekalOfic::TablaDBK,  &TekalOfic::TablaTDB,  &TekalOfic::TablaSBT,
        &TekalOfic::TablaMRK, &TekalOfic::TablaLMSG, &TekalOfic::TablaMAPL, &TekalOfic::TablaICT,
        &TekalOfic::TablaAFI, &TekalOfic::TablaCID,  &TekalOfic::TablaDSN,  &TekalOfic::TablaRTL,
        &TekalOfic::TablaDCN};
    rt::UserAction accion;
    auto escribe = [&](const std::string& nart) {
        EXPECT_TRUE(TekalOfic::TablaART(buf, kId, "RED-7", nart));
        int32_t linea = 2;
        for (Escritor e : escritores) e(linea, buf, kId, nart, "RED-7", false);
        TekalOfic::TablaRGD(linea, buf, kId, nart, "RED-7", false);
    };
    TekalOfic::LeeItemAntes(kId, "0001");
    escribe("0001");
    // RoundTrips is a running total, so only differences count; it is taken after the first item,
    // whose read-ahead may cost trips.
    uint64_t antes = ado::RoundTrips();
    escribe("0002");
    EXPECT_EQ(ado::RoundTrips() - antes, 0u);
    // Shows that the second item was really written; otherwise zero round trips could mean that
    // nothing was read.
    EXPECT_EQ(buf.lineas.at(1).at(0), "2");  // the second item's row
    // Its own read-ahead, once its rows are at hand, asks for nothing more.
    antes = ado::RoundTrips();
    TekalOfic::LeeItemAntes(kId, "0002");
    escribe("0002");
    EXPECT_EQ(ado::RoundTrips() - antes, 0u);
}

// GoogleTest runs TEST_P bodies only for an instantiated suite, so this line is needed for them to
// run; the TEST_F above does not depend on it.
TEKAL_ON_BOTH_ENGINES(Escritores);

}  // namespace
