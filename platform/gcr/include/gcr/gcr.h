#pragma once
// The card reader layer: the operations the card command library needs of a reader.
// A channel is opened on a reader described by a channel description (a serial-port
// reader or a PC/SC reader by name); a session powers the card in it and returns its
// answer to reset; commands go to the card as header, data and expected length and
// come back as data and status word; a reader command goes to the reader itself.
//
// Results are the reader layer's codes: 0 or more for success (OpenChannel returns
// the channel handle), negative codes of the card library's error table otherwise:
//   -1   no card in the reader          -4   card removed during the command
//   -5   card not powered / removed     -200 no reader connected
//   -201 the reader does not answer     -420 memory
//   -501 no such channel (OpenChannel first)
//   -503 no session open (OpenSession first)
//   -1000 unknown error
//
// Back ends: PC/SC through pcsc-lite (a real reader served by pcscd), the simulated
// reader a test installs (InstallSimulatedReader), which then takes every channel, or
// the simulated reader library the registry store names (see kReaderLibraryKey), which
// takes every channel while it is named and no simulated reader is installed.
// Serial-port readers are not supported: opening one gives -200.
// One thread at a time (the card control's user-interface thread).
#include <cstdint>
#include <memory>

namespace gcr {

// Values of ChannelDescription::link.
inline constexpr int32_t kLinkPcsc = 0;
inline constexpr int32_t kLinkSerial = 4;
inline constexpr int kReaderNameRoom = 100;  // a PC/SC reader name of at most 99 bytes

// What OpenChannel connects to.
struct ChannelDescription {
    int32_t link = 0;                       // kLinkSerial or kLinkPcsc
    int32_t speed = 0;                      // PC/SC: 9600
    int32_t mode = 0;                       // serial: 0; PC/SC: 7
    int32_t port = 0;                       // serial: port number 1 to 4
    int32_t lineSpeed = 0;                  // serial: 9600
    int32_t last = 0;                       // serial: 255
    char readerName[kReaderNameRoom] = {};  // PC/SC: NUL-terminated reader name
};

inline constexpr int kAtrRoom = 33;

// Filled by OpenSession: the card's answer to reset.
struct SessionRecord {
    int32_t mode = 0;       // set by the caller (2)
    int32_t protocol = 0;   // the protocol in use, filled by the reader layer
    int32_t atrLength = 0;  // bytes of atr filled
    int32_t reserved[2] = {};
    uint8_t atr[kAtrRoom] = {};
};

// A command to the card.
struct Command {
    uint8_t header[4] = {};           // CLA INS P1 P2
    int32_t lengthIn = 0;             // Lc: bytes of dataIn
    const uint8_t* dataIn = nullptr;  // Lc bytes
    int32_t lengthExpected = 0;       // Le: bytes expected back, 0 for none
};

// The card's answer.
struct Response {
    int32_t lengthOut = 0;       // bytes written to dataOut
    uint8_t* dataOut = nullptr;  // room of at least lengthExpected bytes, set by the caller
    int32_t status = 0;          // SW1 SW2 as one number (0x9000 success)
};

int16_t OpenChannel(const ChannelDescription& description);
int16_t CloseChannel(int16_t handle);
int16_t OpenSession(int16_t handle, SessionRecord* session);
int16_t CloseSession(int16_t handle);
int16_t ExchangeApdu(int16_t handle, const Command& command, Response* response);
// A command to the reader itself. `argument` and `length` precede the command bytes
// (length = bytes of command); the reply goes into reply (room replyRoom), its length
// into *replyLength. The closing command 0C 00 00 00 is accepted and does nothing.
int16_t ReaderExchange(int16_t handle, int32_t argument, int32_t length, const uint8_t* command,
                       int32_t replyRoom, uint8_t* reply, int32_t* replyLength);

// A reader back end. The layer keeps the channel and session bookkeeping (-501, -503)
// and calls these for open channels only. The PC/SC back end is one; tests install a
// simulated one.
class Reader {
  public:
    virtual ~Reader() = default;
    // A channel on the described reader: 0 to accept it, or a negative code.
    virtual int16_t Open(const ChannelDescription& description) = 0;
    virtual int16_t Close() = 0;
    // Powers the card: 0 and the answer to reset in *session, or a negative code.
    virtual int16_t PowerOn(SessionRecord* session) = 0;
    virtual int16_t PowerOff() = 0;
    virtual int16_t Exchange(const Command& command, Response* response) = 0;
    virtual int16_t ReaderCommand(int32_t argument, const uint8_t* command, int32_t length,
                                  int32_t replyRoom, uint8_t* reply, int32_t* replyLength) = 0;
};

// Installs the simulated reader for every channel opened from now on; nullptr goes back
// to the real back ends. Open channels are forgotten.
using SimulatedReader = Reader;
void InstallSimulatedReader(std::shared_ptr<Reader> reader);

// A simulated reader library for a workstation with no card: its path is the text value
// kReaderLibraryValue of the key kReaderLibraryKey under HKEY_LOCAL_MACHINE. It offers the PC/SC
// calls of the reader list (so it is then the client library PcscLibraryName names) and
// `extern "C" gcr::Reader* TekalLectorSimulado()`, the reader it keeps for the life of the
// process. A library that cannot be loaded gives -200 at OpenChannel. Nothing but a trial
// workstation's settings names one.
inline constexpr const char* kReaderLibraryKey = "Software\\Ralvec\\Shared\\Port";
inline constexpr const char* kReaderLibraryValue = "LectorSimulado";
inline constexpr const char* kReaderLibraryEntry = "TekalLectorSimulado";

// The PC/SC client library, loaded by name by the card library to list the readers: the
// one tests name with SetPcscLibraryNameForTests, else the simulated reader library the
// settings name, else the system's, "libpcsclite.so.1". The text lasts until the next
// call. Tests may name another library that offers the same functions (an empty name
// restores the default).
const char* PcscLibraryName();
void SetPcscLibraryNameForTests(const char* name);

}  // namespace gcr
