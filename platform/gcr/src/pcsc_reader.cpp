/*
 * Turns the reader layer's calls into PC/SC ones and their results into its negative codes. Open
 * takes a service context, PowerOn a card connection inside it, Exchange sends commands over that
 * connection, and PowerOff and Close give the two back in reverse order. hasContext_ and hasCard_
 * tell which handles are live, so a step out of order gets a code instead of reaching PC/SC with a
 * dead handle. Nothing here locks: gcr.cpp makes its calls under the layer's mutex.
 */
#include "pcsc_reader.h"

#include <cstring>
#include <vector>

namespace gcr {
namespace {

// PC/SC results as the reader layer's codes.
int16_t Code(LONG rv) {
    switch (rv) {
        case SCARD_S_SUCCESS:
            return 0;
        case SCARD_E_NO_SMARTCARD:
            return -1;
        case SCARD_W_UNRESPONSIVE_CARD:
            return -2;
        case SCARD_W_UNSUPPORTED_CARD:
        case SCARD_E_CARD_UNSUPPORTED:
            return -3;
        case SCARD_W_REMOVED_CARD:
            return -4;
        case SCARD_W_UNPOWERED_CARD:
        case SCARD_W_RESET_CARD:
            return -5;
        // A missing service and a missing reader share -200, so the code alone cannot tell them
        // apart.
        case SCARD_E_NO_SERVICE:
        case SCARD_E_SERVICE_STOPPED:
        case SCARD_E_NO_READERS_AVAILABLE:
        case SCARD_E_UNKNOWN_READER:
        case SCARD_E_READER_UNAVAILABLE:
            return -200;
        case SCARD_E_TIMEOUT:
            return -201;
        case SCARD_E_SHARING_VIOLATION:
            return -403;
        case SCARD_E_NO_MEMORY:
            return -420;
        case SCARD_E_INSUFFICIENT_BUFFER:
            return -422;
        case SCARD_E_COMM_DATA_LOST:
        case SCARD_F_COMM_ERROR:
            return -300;
        case SCARD_E_PROTO_MISMATCH:
            return -120;
        default:
            return -1000;
    }
}

}  // namespace

// The card goes before the context it was connected through. Each call does nothing when its flag
// is clear, so a reader already closed is not released twice.
PcscReader::~PcscReader() {
    PowerOff();
    Close();
}

int16_t PcscReader::Open(const ChannelDescription& description) {
    if (description.link != kLinkPcsc) return -200;
    // strnlen stops at the field's room, so a name that fills it without a NUL is not read past
    // its end.
    name_.assign(description.readerName, strnlen(description.readerName, kReaderNameRoom));
    if (name_.empty()) return -200;
    LONG rv = SCardEstablishContext(SCARD_SCOPE_USER, nullptr, nullptr, &context_);
    if (rv != SCARD_S_SUCCESS) return Code(rv);
    hasContext_ = true;
    // The reader must be one the service knows.
    SCARD_READERSTATE state{};
    state.szReader = name_.c_str();
    state.dwCurrentState = SCARD_STATE_UNAWARE;
    // Timeout 0 asks for the present state without waiting for a card; a reader with no card in it
    // still opens.
    rv = SCardGetStatusChange(context_, 0, &state, 1);
    if (rv != SCARD_S_SUCCESS || (state.dwEventState & SCARD_STATE_UNKNOWN)) {
        Close();
        // An unknown reader or a timeout becomes -200 here, where Code alone would give 0 or -201.
        return rv == SCARD_S_SUCCESS || rv == SCARD_E_TIMEOUT ? -200 : Code(rv);
    }
    return 0;
}

int16_t PcscReader::Close() {
    if (!hasContext_) return 0;
    // Cleared before the release, so a release that fails is not tried again by the destructor.
    hasContext_ = false;
    return Code(SCardReleaseContext(context_));
}

int16_t PcscReader::PowerOn(SessionRecord* session) {
    if (!hasContext_) return -501;
    // Opening a session again drops the old connection first; this is also how a channel recovers
    // after its card was removed.
    PowerOff();
    LONG rv = SCardConnect(context_, name_.c_str(), SCARD_SHARE_SHARED,
                           SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &card_, &protocol_);
    if (rv != SCARD_S_SUCCESS) return Code(rv);
    hasCard_ = true;
    char reader[MAX_READERNAME];
    DWORD readerLength = sizeof reader, state = 0, protocol = 0;
    BYTE atr[MAX_ATR_SIZE];
    DWORD atrLength = sizeof atr;
    rv = SCardStatus(card_, reader, &readerLength, &state, &protocol, atr, &atrLength);
    if (rv != SCARD_S_SUCCESS) {
        PowerOff();
        // rv still holds the SCardStatus failure; the result of PowerOff is ignored.
        return Code(rv);
    }
    DWORD n = atrLength < static_cast<DWORD>(kAtrRoom) ? atrLength : kAtrRoom;
    std::memcpy(session->atr, atr, n);
    session->atrLength = static_cast<int32_t>(n);
    session->protocol = protocol_ == SCARD_PROTOCOL_T1 ? 1 : 0;
    return 0;
}

int16_t PcscReader::PowerOff() {
    if (!hasCard_) return 0;
    hasCard_ = false;
    return Code(SCardDisconnect(card_, SCARD_UNPOWER_CARD));
}

int16_t PcscReader::Exchange(const Command& command, Response* response) {
    if (!hasCard_) return -503;
    // Short APDU: header, then Lc and data, then Le (256 travels as 0).
    std::vector<BYTE> apdu(command.header, command.header + 4);
    // With header 00 B2 00 01, no data and 11 bytes expected, 00 B2 00 01 0B is sent. ExchangeApdu
    // has already held both lengths to what one byte can carry.
    if (command.lengthIn > 0) {
        apdu.push_back(static_cast<BYTE>(command.lengthIn));
        apdu.insert(apdu.end(), command.dataIn, command.dataIn + command.lengthIn);
    }
    if (command.lengthExpected > 0)
        apdu.push_back(static_cast<BYTE>(command.lengthExpected & 0xFF));
    // Room for the 256 data bytes a short APDU can return, plus SW1 SW2.
    std::vector<BYTE> reply(258);
    DWORD replyLength = reply.size();
    const SCARD_IO_REQUEST* pci = protocol_ == SCARD_PROTOCOL_T1 ? SCARD_PCI_T1 : SCARD_PCI_T0;
    LONG rv =
        SCardTransmit(card_, pci, apdu.data(), apdu.size(), nullptr, reply.data(), &replyLength);
    if (rv != SCARD_S_SUCCESS) return Code(rv);
    if (replyLength < 2) return -500;  // the answer must hold SW1 SW2
    DWORD data = replyLength - 2;
    // dataOut is only promised lengthExpected bytes, so any excess is dropped, while the status
    // still comes from the end of the whole reply. With 11 expected, a 13-byte reply gives 11 data
    // bytes, and a final 90 00 becomes 0x9000.
    if (data > static_cast<DWORD>(command.lengthExpected)) data = command.lengthExpected;
    if (data > 0) std::memcpy(response->dataOut, reply.data(), data);
    response->lengthOut = static_cast<int32_t>(data);
    response->status = (reply[replyLength - 2] << 8) | reply[replyLength - 1];
    return 0;
}

int16_t PcscReader::ReaderCommand(int32_t, const uint8_t* command, int32_t length, int32_t,
                                  uint8_t*, int32_t* replyLength) {
    static const uint8_t kClosing[4] = {0x0C, 0x00, 0x00, 0x00};
    *replyLength = 0;
    // The length is tested first, so memcmp never reads a null or shorter command.
    if (length == 4 && std::memcmp(command, kClosing, 4) == 0) return 0;  // nothing to close
    return -211;
}

}  // namespace gcr
