/*
 * Checks how a reader is chosen, opened, powered and closed, and which result code comes back when
 * a step fails. In the CardTest cases, card-> scripts the simulated card and reads its log, while
 * card. steers the simulated PC/SC service. The registry value, the answer to reset or the reader
 * list is set first, because CardPowerOn acts on them; the log or a trial RdFil then shows what
 * state the channel is in. The plain TEST cases at the end set up no simulated card. The process
 * has one channel, so one left open would carry over into the next step.
 */
#include <winscard.h>

#include <cstdlib>
#include <optional>

#include "nalvet_fixture.h"
#include "reg/registry.h"

namespace nalvet_test {
namespace {

using Lines = std::vector<std::string>;
using testsupport::PcscStep;
using testsupport::ScopedSimCard;

const char* kPortKey = "Software\\Ralvec\\Shared\\Port";

// ASSERT_EQ returns from this helper only: after a failure here the calling test still goes on,
// without the value it asked for.
void SetNumero(uint32_t type, const std::string& data) {
    reg::HKEY key = 0;
    ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, kPortKey, reg::KEY_ALL_ACCESS, &key), 0);
    ASSERT_EQ(reg::RegSetValueEx(key, "Numero", type, data), 0);
    reg::RegCloseKey(key);
}

TEST_F(CardTest, PowerOnAndOffExchanges) {
    EXPECT_EQ(CardPowerOn(), 0);
    EXPECT_EQ(CardPowerOff(), 0);
    // The whole log is compared, so the order is fixed too: the card loses power first, one reader
    // command follows, and the channel closes last.
    EXPECT_EQ(card->Log(), (Lines{"open pcsc 'Lector simulado 0'", "power on", "power off",
                                  "reader 0C 00 00 00", "close"}));
    EXPECT_FALSE(card->ChannelOpen());
    unsigned char b[4];
    EXPECT_EQ(RdFil(1, 4, b, 0), -7306);
}

TEST_F(CardTest, NumeroSelectsTheReader) {
    struct Case {
        const char* name;
        std::optional<std::pair<uint32_t, std::string>> value;  // none: key without the value
        const char* opened;
    };
    // Numero counts only as a DWORD: text and an 8-byte binary value lead to PC/SC just as a
    // missing value does. 0 also means PC/SC, 1 to 4 open the serial port of that number, and
    // values outside that range, here 7 and 0xFFFFFFFF, open serial 2.
    const std::vector<Case> cases = {
        {"key without Numero", std::nullopt, "open pcsc 'Lector simulado 0'"},
        {"text", std::make_pair(reg::REG_SZ, reg::EncodeString("3")),
         "open pcsc 'Lector simulado 0'"},
        {"8 bytes", std::make_pair(reg::REG_BINARY, std::string(8, '\0')),
         "open pcsc 'Lector simulado 0'"},
        {"0", std::make_pair(reg::REG_DWORD, reg::EncodeDword(0)), "open pcsc 'Lector simulado 0'"},
        {"1", std::make_pair(reg::REG_DWORD, reg::EncodeDword(1)), "open serial 1"},
        {"2", std::make_pair(reg::REG_DWORD, reg::EncodeDword(2)), "open serial 2"},
        {"3", std::make_pair(reg::REG_DWORD, reg::EncodeDword(3)), "open serial 3"},
        {"4", std::make_pair(reg::REG_DWORD, reg::EncodeDword(4)), "open serial 4"},
        {"7", std::make_pair(reg::REG_DWORD, reg::EncodeDword(7)), "open serial 2"},
        {"-1", std::make_pair(reg::REG_DWORD, reg::EncodeDword(0xFFFFFFFFu)), "open serial 2"},
    };
    // No key at all first.
    EXPECT_EQ(CardPowerOn(), 0);
    EXPECT_EQ(card->Log().front(), "open pcsc 'Lector simulado 0'");
    CardPowerOff();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reg::HKEY key = 0;
        ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, kPortKey, reg::KEY_ALL_ACCESS, &key),
                  0);
        // Keeps a row without a value from inheriting the one before. The result is ignored
        // because on the first pass there is nothing to delete.
        reg::RegDeleteValue(key, "Numero");
        reg::RegCloseKey(key);
        if (c.value) SetNumero(c.value->first, c.value->second);
        // Drops the lines of the previous power-off, so that front() is this row's opening.
        card->ClearLog();
        EXPECT_EQ(CardPowerOn(), 0);
        EXPECT_EQ(card->Log().front(), c.opened);
        const gcr::ChannelDescription d = *card->LastChannel();
        if (d.link == gcr::kLinkSerial) {
            EXPECT_EQ(d.mode, 0);
            EXPECT_EQ(d.lineSpeed, 9600);
            EXPECT_EQ(d.last, 255);
        } else {
            EXPECT_EQ(d.link, gcr::kLinkPcsc);
            EXPECT_EQ(d.speed, 9600);
            EXPECT_EQ(d.mode, 7);
        }
        CardPowerOff();
    }
}

TEST_F(CardTest, AnswerToResetGivesTheKind) {
    struct Case {
        std::vector<uint8_t> atr;
        int32_t result;
        size_t exchangesFor40Bytes;  // kind 2 reads them at once
    };
    // The third row differs from the first at the sixth byte (51 for 52) and is no longer
    // recognised. It follows the kind 2 row on purpose of order: its 2 exchanges show that the
    // kind of the earlier session is not kept.
    const std::vector<Case> cases = {
        {{0x3F, 0x2D, 0x00, 0x27, 0xA0, 0x52, 0x11}, 0, 2},
        {{0x3F, 0x6C, 0x00, 0x11, 0x22, 0xA0, 0x01}, 0, 1},
        {{0x3F, 0x2D, 0x00, 0x27, 0xA0, 0x51}, -7320, 2},
        {{0x3B, 0x6C, 0x00, 0x11, 0x22, 0xA0}, -7320, 2},
        {{0x3F, 0x2D, 0x00, 0x27, 0xA0}, -7320, 2},  // too short to tell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.atr));
        card->SetAtr(c.atr);
        EXPECT_EQ(CardPowerOn(), c.result);
        card->ClearLog();
        unsigned char b[40];
        RdFil(4, 40, b, 0);  // the channel and session stay open after -7320
        // The split shows which kind was stored: 40 bytes go as 32 and 8, two exchanges, except on
        // kind 2, which takes them in one.
        EXPECT_EQ(card->Exchanges().size(), c.exchangesFor40Bytes);
        EXPECT_EQ(CardPowerOff(), 0);
    }
}

TEST_F(CardTest, NoCardInTheReader) {
    card->SetPresent(false);
    // The failure comes after the channel was opened, which is why RdFil does not answer -7306 and
    // a power-off is still needed.
    EXPECT_EQ(CardPowerOn(), -1);
    unsigned char b[4];
    EXPECT_EQ(RdFil(1, 4, b, 0), -503);  // the channel stays open, with no session
    EXPECT_EQ(CardPowerOff(), 0);
    EXPECT_FALSE(card->ChannelOpen());
}

TEST_F(CardTest, ReaderRefusesTheChannel) {
    card->SetOpenResult(-201);
    // The reader's own code reaches the caller unchanged, and no channel counts as open
    // afterwards.
    EXPECT_EQ(CardPowerOn(), -201);
    unsigned char b[4];
    EXPECT_EQ(RdFil(1, 4, b, 0), -7306);
}

TEST_F(CardTest, LastPcscReaderIsUsed) {
    card.SetPcscReaders({"Lector A 00 00", "Lector B 01 00"});
    EXPECT_EQ(CardPowerOn(), 0);
    EXPECT_EQ(card->Log().front(), "open pcsc 'Lector B 01 00'");
    CardPowerOff();

    // 99 characters is the longest name accepted; the 100 characters tried below are one too many.
    const std::string name99(99, 'n');
    card.SetPcscReaders({"Lector A", name99});
    card->ClearLog();
    EXPECT_EQ(CardPowerOn(), 0);
    EXPECT_EQ(card->Log().front(), "open pcsc '" + name99 + "'");
    CardPowerOff();

    card.SetPcscReaders({name99 + "x"});  // would not fit: refused, not cut
    card->ClearLog();
    EXPECT_EQ(CardPowerOn(), -8001);
    EXPECT_TRUE(card->Log().empty());
    // The refusal must still free the reader list and release the context.
    EXPECT_EQ(card.PcscContextsOpen(), 0);
    EXPECT_EQ(card.PcscListsOpen(), 0);
}

TEST_F(CardTest, PcscListFailures) {
    struct Case {
        const char* name;
        std::optional<PcscStep> step;
        long rv;
        int32_t result;
    };
    // Each PC/SC step has its own code. A failure while freeing the list or releasing the context
    // also refuses the power-on, even though the reader's name was already obtained.
    const std::vector<Case> cases = {
        {"no reader installed", std::nullopt, 0, -8001},
        {"no context", PcscStep::Establish, SCARD_E_NO_SERVICE, -8000},
        {"no list", PcscStep::List, SCARD_E_NO_READERS_AVAILABLE, -8001},
        {"list not freed", PcscStep::Free, SCARD_E_INVALID_PARAMETER, -8003},
        {"context not released", PcscStep::Release, SCARD_E_INVALID_HANDLE, -8002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows with a failing step get a reader, so that their code comes from that step and
        // not from an empty list.
        card.SetPcscReaders(c.step ? std::vector<std::string>{"Lector"}
                                   : std::vector<std::string>{});
        if (c.step) card.FailPcsc(*c.step, c.rv);
        EXPECT_EQ(CardPowerOn(), c.result);
        EXPECT_FALSE(card->ChannelOpen());
        unsigned char b[4];
        EXPECT_EQ(RdFil(1, 4, b, 0), -7306);
        // The count is left out where the release itself is the step that fails.
        if (c.step != PcscStep::Release) {
            EXPECT_EQ(card.PcscContextsOpen(), 0);
        }
    }
}

TEST_F(CardTest, PcscLibraryMissing) {
    gcr::SetPcscLibraryNameForTests("libtekal-no-such-pcsc.so");
    EXPECT_EQ(CardPowerOn(), -8005);
    // The library name outlives the test, so it is put back for the tests that follow. EXPECT_EQ
    // above, unlike ASSERT_EQ, lets this line run even after a mismatch.
    gcr::SetPcscLibraryNameForTests(ScopedSimCard::PcscLibraryPath());
}

TEST(RealPcsc, WithoutTheServiceNoContext) {
    testsupport::TempRoot root;
    // The system's client library, pointed at a socket where no service listens.
    setenv("PCSCLITE_CSOCK_NAME", "/nonexistent/pcscd.comm", 1);
    EXPECT_EQ(CardPowerOn(), -8000);
    EXPECT_EQ(OpenChannel(), -8000);
    unsigned char b[4];
    EXPECT_EQ(RdFil(1, 4, b, 0), -7306);
}

TEST(RealReader, SerialPortHasNoReader) {
    testsupport::TempRoot root;
    // The temporary root has to exist before this write, so that the value lands in the test's own
    // store.
    SetNumero(reg::REG_DWORD, reg::EncodeDword(1));
    EXPECT_EQ(CardPowerOn(), -200);
    char room[NALVET_ERROR_ROOM];
    TarjError(-200, room);
    EXPECT_STREQ(room, "No hay lector conectado. (-200)");
}

}  // namespace
}  // namespace nalvet_test
