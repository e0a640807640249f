/*
 * Checks the card commands against a simulated card: the exact exchanges they send, the arguments
 * they refuse, the result codes they make of status words, and the error texts. Most cases power
 * the card through the fixture's PowerOn, which also empties the log, so that the log and the
 * exchange list hold only the command under test. Commands return a mapped code, while Status
 * keeps the card's raw word. The TarjError cases need neither reader nor card, and the last test
 * loads the built library and looks up its functions by name.
 */
#include <dlfcn.h>

#include <cstring>
#include <functional>

#include "nalvet_fixture.h"

namespace nalvet_test {
namespace {

using testsupport::CardKind;
using Lines = std::vector<std::string>;

// One command and everything it may send. An empty log means that the call must end without any
// exchange, whether it is refused or has nothing to do.
struct Golden {
    const char* name;
    CardKind kind;
    std::function<int32_t()> run;
    int32_t result;
    Lines log;
};

// Global because the lambdas in the table capture nothing. At 300 bytes it is larger than the
// longest length tried, 257.
unsigned char g_buffer[300];
// The code the simulated card starts with, padded with blanks to its fixed 8 bytes.
const unsigned char kCode[8] = {'C', 'L', 'A', 'V', 'E', '1', ' ', ' '};

TEST_F(CardTest, GoldenExchanges) {
    // Offsets count words of 4 bytes and go into P1, while lengths count bytes. Slot 3 of 28-byte
    // slots is thus word 3 * 28 / 4 = 21, or 0x15. A chunk of 32 bytes advances P1 by 8: 40 bytes
    // at word 7 go as 32 at 0x07 and 8 at 0x0F. The rows with -7305 are refused before anything is
    // sent; length 0 succeeds without an exchange. Code number 0 is valid for ChkCod but not for
    // LoaCod.
    const std::vector<Golden> cases = {
        {"RdFil 49 on kind 1: 32 at P1 0, 17 at P1 8",
         CardKind::Kind1,
         [] { return RdFil(1, 49, g_buffer, 0); },
         0,
         {"00 B2 00 01 Le=32 -> 9000", "00 B2 08 01 Le=17 -> 9000"}},
        {"RdFil 49 on kind 2: one exchange",
         CardKind::Kind2,
         [] { return RdFil(1, 49, g_buffer, 0); },
         0,
         {"00 B2 00 01 Le=49 -> 9000"}},
        {"RdFil of slot 3 of the history",
         CardKind::Kind1,
         [] { return RdFil(4, 28, g_buffer, 21); },
         0,
         {"00 B2 15 04 Le=28 -> 9000"}},
        {"UpdFil 40 bytes at word 7",
         CardKind::Kind1,
         [] { return UpdFil(4, 40, g_buffer, 7); },
         0,
         {"00 D6 07 04 Lc=32 -> 9000", "00 D6 0F 04 Lc=8 -> 9000"}},
        {"LokFil sends 0x89",
         CardKind::Kind1,
         [] { return LokFil(7, 1, 0, 1, 1); },
         0,
         {"00 D8 00 07 Lc=1 -> 9000"}},
        {"ChkCod 0 is sent",
         CardKind::Kind1,
         [] { return ChkCod(0, kCode); },
         22222,
         {"00 20 00 00 Lc=8 -> 6A88"}},
        {"LoaCodX adds the value's two bytes",
         CardKind::Kind1,
         [] { return LoaCodX(1, kCode, 0x1234); },
         0,
         {"00 22 00 01 Lc=10 -> 9000"}},
        {"MkFilX orders its values",
         CardKind::Kind1,
         [] { return MkFilX(9, 8, 1, 2, 3); },
         0,
         {"00 D4 00 00 Lc=5 -> 9000"}},
        {"RdMem puts the address in P1 P2",
         CardKind::Kind1,
         [] { return RdMem(0x0003, 4, g_buffer); },
         0,
         {"00 B0 00 03 Le=4 -> 9000"}},
        {"StCard",
         CardKind::Kind1,
         [] { return StCard(g_buffer); },
         0,
         {"00 F2 00 00 Le=14 -> 9000"}},
        {"file 256", CardKind::Kind1, [] { return RdFil(256, 4, g_buffer, 0); }, -7305, {}},
        {"length 257", CardKind::Kind1, [] { return RdFil(1, 257, g_buffer, 0); }, -7305, {}},
        {"offset -1", CardKind::Kind1, [] { return RdFil(1, 4, g_buffer, -1); }, -7305, {}},
        {"length 0", CardKind::Kind1, [] { return RdFil(1, 0, g_buffer, 0); }, 0, {}},
        {"ChkCod 8", CardKind::Kind1, [] { return ChkCod(8, kCode); }, -7305, {}},
        {"LoaCod 0", CardKind::Kind1, [] { return LoaCod(0, kCode); }, -7305, {}},
        {"MkFilX third value 16",
         CardKind::Kind1,
         [] { return MkFilX(1, 1, 16, 0, 0); },
         -7305,
         {}},
        {"RdMem 33 bytes", CardKind::Kind1, [] { return RdMem(0, 33, g_buffer); }, -7305, {}},
        {"WrFil length -1", CardKind::Kind1, [] { return WrFil(1, -1, g_buffer, 0); }, -7305, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The kind has to be set before the power-on, since the answer to reset is what tells the
        // library how to split reads.
        card->SetKind(c.kind);
        PowerOn();
        EXPECT_EQ(c.run(), c.result);
        EXPECT_EQ(card->Log(), c.log);
        // Comes after the log comparison because a power-off writes lines of its own, and lets the
        // next row start with another kind.
        CardPowerOff();
    }
}

TEST_F(CardTest, CommandDataBytes) {
    PowerOn();
    ASSERT_EQ(LokFil(7, 1, 0, 1, 1), 0);
    ASSERT_EQ(LoaCodX(3, kCode, 0x1234), 22222);  // the card holds code 1 only
    ASSERT_EQ(MkFil(5, 6), 0);
    // Also lists the LoaCodX that the card turned down: an exchange is recorded whatever its
    // status.
    const auto& x = card->Exchanges();
    ASSERT_EQ(x.size(), 3u);
    // The four values after the file number, 1, 0, 1 and 1, travel packed into this single byte.
    EXPECT_EQ(x[0].data, (std::vector<uint8_t>{0x89}));
    // The 16-bit value follows the code with its high byte first: 0x1234 becomes 0x12, 0x34.
    EXPECT_EQ(x[1].data,
              (std::vector<uint8_t>{'C', 'L', 'A', 'V', 'E', '1', ' ', ' ', 0x12, 0x34}));
    EXPECT_EQ(x[1].header[3], 3);
    EXPECT_EQ(x[2].data, (std::vector<uint8_t>{5, 0, 0, 6, 0}));
}

TEST_F(CardTest, RefusedSecondChunkKeepsTheFirst) {
    PowerOn();
    // Makes the second exchange with instruction 0xD6 fail. 64 bytes go as two chunks of 32, so
    // the first is already written by then.
    card->FailAt(0xD6, 2, 0x6A82);
    std::vector<uint8_t> data(64, 'x');
    // An update is not atomic: on an error the caller must assume that part of the data may be on
    // the card.
    EXPECT_EQ(UpdFil(4, 64, data.data(), 0), -7300);
    EXPECT_EQ(card->FileText(4, 0, 32), std::string(32, 'x'));
    EXPECT_EQ(card->FileText(4, 32, 32), std::string(32, '\0'));
    EXPECT_EQ(card->Exchanges().size(), 2u);
    EXPECT_EQ(Status(), 0x6A82);
}

TEST_F(CardTest, NoChannel) {
    unsigned char buffer[16];
    EXPECT_EQ(RdFil(1, 4, buffer, 0), -7306);
    EXPECT_EQ(RdFil(256, 4, buffer, 0), -7306);  // the channel is checked first
    EXPECT_EQ(UpdFil(1, 4, buffer, 0), -7306);
    EXPECT_EQ(ChkCod(1, kCode), -7306);
    EXPECT_EQ(StCard(buffer), -7306);
    char serial[20] = "unchanged";
    // Without a channel this function has its own code, -99 instead of -7306, and leaves the
    // caller's buffer untouched.
    EXPECT_EQ(GetCardSerialNumber(serial), -99);
    EXPECT_STREQ(serial, "unchanged");
    EXPECT_TRUE(card->Exchanges().empty());
}

TEST_F(CardTest, StatusWordMap) {
    // Neighbouring words can map differently, so a range must not be widened carelessly: 0x9100
    // has its own code but 0x9101 falls to 22222, and 0x6A82 gives -7300 while 0x6A81 gives 22222.
    // 0x61XX and 0x9FXX count as success, shown here by 0x6110 and 0x9F05.
    const std::vector<std::pair<int32_t, int32_t>> map = {
        {0x9000, 0},     {0x6110, 0},     {0x9F05, 0},     {0x6301, -4201}, {0x6303, -4202},
        {0x6307, -4203}, {0x6305, -7300}, {0x6700, -2020}, {0x6900, -2500}, {0x6B00, -2030},
        {0x6D00, -2040}, {0x6E00, -2050}, {0x9100, -2410}, {0x9202, -2110}, {0x9400, -2320},
        {0x9404, -2420}, {0x9408, -2430}, {0x9800, -2440}, {0x9802, -4060}, {0x9804, -4030},
        {0x9810, -4000}, {0x9820, -4040}, {0x9840, -4010}, {0x6284, -7300}, {0x6982, -7300},
        {0x6A82, -7300}, {0x9406, -7300}, {0x6C10, -7300}, {0x6A81, 22222}, {0x6400, 22222},
        {0x9101, 22222}, {0x0000, 22222},
    };
    PowerOn();
    for (const auto& [sw, code] : map) {
        SCOPED_TRACE(testing::Message() << std::hex << sw);
        // With 0 in place of an instruction, the word also applies to ChkCod, whose instruction is
        // 0x20.
        card->FailAt(0, 1, static_cast<uint16_t>(sw));
        EXPECT_EQ(ChkCod(1, kCode), code);
        EXPECT_EQ(Status(), sw);
    }
}

TEST_F(CardTest, WrongPresentationsLockTheCode) {
    PowerOn();
    const unsigned char wrong[8] = {'N', 'O', 'E', 'S', ' ', ' ', ' ', ' '};
    EXPECT_EQ(ChkCod(1, wrong), -4201);
    EXPECT_EQ(ChkCod(1, wrong), -4202);
    EXPECT_EQ(ChkCod(1, wrong), -4203);
    // The third wrong code uses up the last try. From here on the card answers -4010 even to the
    // right code, and the locked attempts are not counted, so the total stays 3.
    EXPECT_EQ(ChkCod(1, wrong), -4010);
    EXPECT_EQ(ChkCod(1, kCode), -4010);
    EXPECT_EQ(card->WrongPresentations(), 3);
}

TEST_F(CardTest, RightPresentationAllowsTheChange) {
    PowerOn();
    const unsigned char fresh[8] = {'A', 'B', 'C', ' ', ' ', ' ', ' ', ' '};
    EXPECT_EQ(UpdCod(1, fresh), -7300);  // not presented yet
    EXPECT_EQ(ChkCod(1, kCode), 0);
    // The same call that failed above succeeds now, because the current code was presented in this
    // session.
    EXPECT_EQ(UpdCod(1, fresh), 0);
    EXPECT_EQ(card->Code(), "ABC     ");
}

TEST_F(CardTest, SerialNumber) {
    PowerOn();
    char text[32];
    // The filler makes a write past the terminator visible.
    std::memset(text, '#', sizeof text);
    EXPECT_EQ(GetCardSerialNumber(text), 0);
    // Each of the 8 bytes read gives two hex digits with leading zeros kept, so 0x0A becomes 0A.
    // With the terminator that makes 8 * 2 + 1 = 17 bytes.
    EXPECT_STREQ(text, "000AFF1002030405");
    EXPECT_EQ(text[17], '#');  // 17 bytes written, no more
    EXPECT_EQ(card->Log(), (Lines{"00 B0 00 00 Le=8 -> 9000"}));
}

TEST_F(CardTest, CardLayoutFixtures) {
    PowerOn();
    unsigned char file1[49];
    // The 49 bytes are 11 digits, a name field of 35 and 3 closing characters. The name here takes
    // 17, leaving 18 of filler.
    ASSERT_EQ(RdFil(1, 49, file1, 0), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(file1), 49),
              "20123456786" + std::string("PEREZ JUAN CARLOS") + std::string(18, ' ') + "T01");
    unsigned char date[8];
    ASSERT_EQ(RdFil(2, 8, date, 0), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(date), 8), "15032003");

    testsupport::CardIdentity other = testsupport::SimCard::Extension();
    other.apellNom = "MUÑOZ ANA";
    // The filler pads the name field: the 9 characters of this name leave 35 - 9 = 26 NUL bytes
    // where the first card had blanks.
    other.filler = '\0';
    card->SetIdentity(other);
    ASSERT_EQ(RdFil(1, 49, file1, 0), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(file1) + 11, 38),
              "MU\xD1OZ ANA" + std::string(26, '\0') + "E02");  // Windows-1252 on the card

    unsigned char slot0[28];
    // The index is the last byte of the 28-byte slot 0. It is a full unsigned byte, so 255 must
    // come back as 255.
    card->SetHistoryIndex(19);
    ASSERT_EQ(RdFil(4, 28, slot0, 0), 0);
    EXPECT_EQ(slot0[27], 19);
    card->SetHistoryIndex(255);
    ASSERT_EQ(RdFil(4, 28, slot0, 0), 0);
    EXPECT_EQ(slot0[27], 255);
    card->FreshHistory();
    // 560 bytes are 20 slots of 28.
    EXPECT_EQ(card->File(4), std::vector<uint8_t>(560, 0));

    const unsigned char tropel[8] = {'T', 'R', 'O', 'P', 'E', 'L', ' ', ' '};
    EXPECT_EQ(ChkCod(1, tropel), -4201);
    // Changes the card's code within the running session, so the bytes just refused are now
    // accepted.
    card->UseDefaultCode();
    EXPECT_EQ(ChkCod(1, tropel), 0);
}

TEST(TarjError, Texts) {
    // The texts are compared byte for byte, with the code appended in parentheses. Codes without a
    // row, among them 0 and results such as -2410 and 22222, get the general text, and the call
    // still returns 0.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {-7306, "El lector no se encuentra encendido. (-7306)"},
        {-2410, "Error no documentado. (-2410)"},
        {22222, "Error no documentado. (22222)"},
        {-99, "Error no documentado. (-99)"},
        {0, "Error no documentado. (0)"},
        {-4201,
         "Error en la verificacion del codigo secreto (Primera presentacion erronea). (-4201)"},
        {-1, "No hay tarjeta colocada. (-1)"},
        {-100, "Comunicación imposible entre tarjeta y lector. (-100)"},
        {-602,
         "El tama#o no es suficiente para albergar los datos de acuerdo con el tipo TLV. (-602)"},
        {-7320, "Tarjeta no reconcida. (-7320)"},
        {-8000, "Error al intentar establecer el contexto. (-8000)"},
        {1000, "9FXX or 61XX : XX byte(s) expected. (1000)"},
    };
    for (const auto& [code, text] : cases) {
        char room[NALVET_ERROR_ROOM];
        EXPECT_EQ(TarjError(code, room), 0);
        EXPECT_EQ(std::string(room), text);
    }
}

TEST(TarjError, TableHas186RowsThatFitTheRoom) {
    int documented = 0;
    // Walks the codes instead of the table, so a row counts only if its code lies in this range
    // and its text differs from the general one. A new row means a new total below.
    for (int32_t code = -10000; code <= 30000; ++code) {
        char room[NALVET_ERROR_ROOM + 8];
        std::memset(room, '#', sizeof room);
        TarjError(code, room);
        ASSERT_LT(std::strlen(room), size_t(NALVET_ERROR_ROOM));
        // The first byte past the promised room must keep its filler, whatever the length of the
        // text.
        ASSERT_EQ(room[NALVET_ERROR_ROOM], '#');
        if (std::strncmp(room, "Error no documentado.", 21) != 0) ++documented;
    }
    EXPECT_EQ(documented, 186);
}

TEST(NalvetLibrary, LoadsByName) {
    void* lib = dlopen(NALVET_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    // Stops here on failure, since the lookups below need a valid handle.
    ASSERT_NE(lib, nullptr) << dlerror();
    auto tarjError = reinterpret_cast<NalvetFn_TarjError>(dlsym(lib, "TarjError"));
    ASSERT_NE(tarjError, nullptr);
    char room[NALVET_ERROR_ROOM];
    tarjError(-1, room);
    EXPECT_STREQ(room, "No hay tarjeta colocada. (-1)");
    // Lookup by plain name works only while these functions are exported with C linkage, without
    // C++ name mangling.
    for (const char* name : {"RdFil",        "UpdFil",      "WrFil",
                             "ErFil",        "MkFil",       "MkFilX",
                             "LokFil",       "ChkCod",      "LoaCod",
                             "LoaCodX",      "UpdCod",      "CnlCod",
                             "UnlCod",       "RdMem",       "WrMem",
                             "StCard",       "Status",      "GetCardSerialNumber",
                             "OpenChannel",  "OpenSession", "CloseSession",
                             "CloseChannel", "CardPowerOn", "CardPowerOff"})
        EXPECT_NE(dlsym(lib, name), nullptr) << name;
    dlclose(lib);
}

}  // namespace
}  // namespace nalvet_test
