/*
 * Checks the reader layer through its public calls, first with no simulated reader, then with a
 * simulated card, then with a reader library named in the settings. Most tests follow one path:
 * open a channel, open a session, read a record, close. The expected codes show which level
 * refused a call, and the card's log shows which calls reached the reader. The layer's state is
 * global to the process, so the GcrReal tests count on no simulated reader being installed.
 */
#include "gcr/gcr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "reg/registry.h"
#include "testsupport/sim_card.h"
#include "testsupport/temp_root.h"

namespace {

// Describes a PC/SC channel to the reader `name`; PcscReader itself looks only at the link and the
// name.
gcr::ChannelDescription Pcsc(const char* name) {
    gcr::ChannelDescription d;
    d.link = gcr::kLinkPcsc;
    d.speed = 9600;
    d.mode = 7;
    std::strncpy(d.readerName, name, sizeof d.readerName - 1);
    return d;
}

// READ RECORD of `le` bytes of `file` into `buffer`.
gcr::Command ReadFile(uint8_t file, int32_t le, uint8_t* buffer, gcr::Response* r) {
    // The other two header bytes keep their defaults, so file 1 with 11 bytes goes out as 00 B2 00
    // 01 Le=11.
    gcr::Command read;
    read.header[1] = 0xB2;
    read.header[3] = file;
    read.lengthExpected = le;
    // The response must point at the buffer before the exchange, because ExchangeApdu gives -212
    // when bytes are expected and dataOut is null. `buffer` needs room for `le` bytes.
    r->dataOut = buffer;
    return read;
}

TEST(GcrReal, SerialReadersAreNotConnected) {
    gcr::ChannelDescription d;
    d.link = gcr::kLinkSerial;
    d.port = 1;
    // Refused by the link type alone, before any PC/SC call.
    EXPECT_EQ(gcr::OpenChannel(d), -200);
}

TEST(GcrReal, PcscWithoutTheServiceHasNoReader) {
    // Point the client library at a socket that does not exist: no service runs there.
    setenv("PCSCLITE_CSOCK_NAME", "/nonexistent/pcscd.comm", 1);
    EXPECT_EQ(gcr::OpenChannel(Pcsc("Any reader 00 00")), -200);
    // An empty name is turned down before the service is contacted, so this -200 does not depend
    // on the socket.
    EXPECT_EQ(gcr::OpenChannel(Pcsc("")), -200);
}

TEST(GcrReal, UnknownHandlesAreRefused) {
    gcr::Command c;
    gcr::Response r;
    EXPECT_EQ(gcr::ExchangeApdu(1234, c, &r), -501);
    // The handle is looked up before the arguments are checked: the null record would give -212 on
    // an open channel.
    EXPECT_EQ(gcr::OpenSession(1234, nullptr), -501);
    EXPECT_EQ(gcr::CloseSession(1234), -501);
    EXPECT_EQ(gcr::CloseChannel(1234), -501);
}

TEST(GcrSimulated, ChannelAndSessionBookkeeping) {
    testsupport::ScopedSimCard card;
    int16_t h = gcr::OpenChannel(Pcsc("Lector simulado 0"));
    ASSERT_GE(h, 0);
    uint8_t buffer[32];
    gcr::Response r;
    const gcr::Command read = ReadFile(1, 11, buffer, &r);
    // The layer answers -503 itself, so neither refused call appears in the log checked at the
    // end.
    EXPECT_EQ(gcr::ExchangeApdu(h, read, &r), -503);  // no session yet
    EXPECT_EQ(gcr::CloseSession(h), -503);

    gcr::SessionRecord s;
    s.mode = 2;
    ASSERT_EQ(gcr::OpenSession(h, &s), 0);
    EXPECT_EQ(std::vector<uint8_t>(s.atr, s.atr + 6),
              (std::vector<uint8_t>{0x3F, 0x2D, 0x00, 0x27, 0xA0, 0x52}));
    ASSERT_EQ(gcr::ExchangeApdu(h, read, &r), 0);
    EXPECT_EQ(r.status, 0x9000);
    EXPECT_EQ(r.lengthOut, 11);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 11), "20123456786");

    const uint8_t closing[4] = {0x0C, 0, 0, 0};
    uint8_t reply[5];
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int32_t replyLength = -1;
    EXPECT_EQ(gcr::ReaderExchange(h, 1, 4, closing, 5, reply, &replyLength), 0);
    EXPECT_EQ(replyLength, 0);
    // The session is still open here, which makes CloseChannel power the card off before closing
    // the reader.
    EXPECT_EQ(gcr::CloseChannel(h), 0);
    EXPECT_EQ(gcr::ExchangeApdu(h, read, &r), -501);
    EXPECT_EQ(card->Log(),
              (std::vector<std::string>{"open pcsc 'Lector simulado 0'", "power on",
                                        "00 B2 00 01 Le=11 -> 9000", "reader 0C 00 00 00",
                                        "power off", "close"}));  // closing powers the card off
}

TEST(GcrSimulated, RemovedCardFailsTheCommandAndTheNextPowerOn) {
    testsupport::ScopedSimCard card;
    int16_t h = gcr::OpenChannel(Pcsc("Lector simulado 0"));
    gcr::SessionRecord s;
    ASSERT_EQ(gcr::OpenSession(h, &s), 0);
    card->RemoveAt(0xB2, 1);
    uint8_t buffer[8];
    gcr::Response r;
    const gcr::Command read = ReadFile(2, 8, buffer, &r);
    // A failed exchange leaves the channel's session flag set, so the second read still reaches
    // the reader and gets its -5, not the layer's -503.
    EXPECT_EQ(gcr::ExchangeApdu(h, read, &r), -4);
    EXPECT_EQ(gcr::ExchangeApdu(h, read, &r), -5);
    // A failed power-on clears the session flag but keeps the channel, so the same handle works
    // again once the card is back.
    EXPECT_EQ(gcr::OpenSession(h, &s), -1);
    card->SetPresent(true);
    EXPECT_EQ(gcr::OpenSession(h, &s), 0);
    EXPECT_EQ(gcr::ExchangeApdu(h, read, &r), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 8), "15032003");
}

// Names a simulated reader library in the Tekal folder's settings ("" takes it out).
void NombraLector(const std::string& ruta) {
    reg::HKEY k = 0;
    // Creates the key when it is missing. A failed ASSERT leaves only this helper, and the calling
    // test goes on.
    ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_LOCAL_MACHINE, gcr::kReaderLibraryKey,
                                  reg::KEY_ALL_ACCESS, &k, nullptr),
              0);
    // With the value deleted, LibrarySetting finds nothing and OpenChannel goes by the link type
    // again.
    if (ruta.empty())
        reg::RegDeleteValue(k, gcr::kReaderLibraryValue);
    else
        reg::RegSetValueEx(k, gcr::kReaderLibraryValue, reg::REG_SZ, reg::EncodeString(ruta));
    reg::RegCloseKey(k);
}

// The library the settings name takes every channel and lists the readers; without the
// setting the system's PC/SC is back, and a library that cannot be loaded is no reader.
TEST(GcrLibrary, TheNamedSimulatedReaderLibraryTakesTheChannels) {
    testsupport::TempRoot root;
    NombraLector(TEKAL_LECTOR_SIMULADO);
    EXPECT_STREQ(gcr::PcscLibraryName(), TEKAL_LECTOR_SIMULADO);
    gcr::ChannelDescription serial;
    serial.link = gcr::kLinkSerial;
    // The serial description opens too, because the library setting is consulted before the link
    // type.
    for (const gcr::ChannelDescription& d : {Pcsc("Lector simulado 0"), serial}) {
        const int16_t h = gcr::OpenChannel(d);
        ASSERT_GE(h, 0);
        gcr::SessionRecord s;
        ASSERT_EQ(gcr::OpenSession(h, &s), 0);
        uint8_t buffer[32];
        gcr::Response r;
        ASSERT_EQ(gcr::ExchangeApdu(h, ReadFile(1, 11, buffer, &r), &r), 0);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 11), "20123456786");
        EXPECT_EQ(gcr::CloseChannel(h), 0);
    }
    {
        // A simulated reader a test installs goes first.
        testsupport::ScopedSimCard card;
        const int16_t h = gcr::OpenChannel(Pcsc("Lector simulado 0"));
        ASSERT_GE(h, 0);
        // The entry in this card's own log proves that the channel went to it, although the
        // settings still name the library.
        EXPECT_EQ(card->Log().front(), "open pcsc 'Lector simulado 0'");
        gcr::CloseChannel(h);
    }
    NombraLector("/nonexistent/libtekal-lector.so");
    // There is no fall back to PC/SC when the named library fails to load, even for a PC/SC
    // description.
    EXPECT_EQ(gcr::OpenChannel(Pcsc("Lector simulado 0")), -200);
    NombraLector("");
    EXPECT_STREQ(gcr::PcscLibraryName(), "libpcsclite.so.1");
    // Serial is refused again now that no library takes the channel.
    EXPECT_EQ(gcr::OpenChannel(serial), -200);
}

}  // namespace
