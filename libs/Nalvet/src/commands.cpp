// The card commands: one or more command exchanges over the open channel, the card's
// status word mapped to a result code.
#include <cstdio>
#include <cstring>
#include <vector>

#include "nalvet/nalvet.h"
#include "nalvet_internal.h"

namespace nalvet {

gcr::Response& LastResponse() {
    static gcr::Response response;
    return response;
}

int32_t MapStatus(int32_t sw) {
    switch (sw) {
        case 0x9000:
            return 0;
        case 0x6301:
            return -4201;
        case 0x6303:
            return -4202;
        case 0x6307:
            return -4203;
        case 0x6700:
            return -2020;
        case 0x6900:
            return -2500;
        case 0x6B00:
            return -2030;
        case 0x6D00:
            return -2040;
        case 0x6E00:
            return -2050;
        case 0x9100:
            return -2410;
        case 0x9202:
            return -2110;
        case 0x9400:
            return -2320;
        case 0x9404:
            return -2420;
        case 0x9408:
            return -2430;
        case 0x9800:
            return -2440;
        case 0x9802:
            return -4060;
        case 0x9804:
            return -4030;
        case 0x9810:
            return -4000;
        case 0x9820:
            return -4040;
        case 0x9840:
            return -4010;
        case 0x6284:
        case 0x6981:
        case 0x6982:
        case 0x6983:
        case 0x6985:
        case 0x6A80:
        case 0x6A82:
        case 0x6A84:
        case 0x9102:
        case 0x9406:
        case 0x9806:
            return -7300;
    }
    switch (sw & 0xFF00) {
        case 0x6100:
        case 0x9F00:
            return 0;
        case 0x6300:
        case 0x6C00:
            return -7300;
    }
    return 22222;
}

namespace {

// One exchange: the command record built here, the reply into `out`.
int32_t Send(uint8_t ins, uint8_t p1, uint8_t p2, const uint8_t* data, int32_t lc, uint8_t* out,
             int32_t le) {
    std::vector<uint8_t> dataIn(data, data + lc);  // the command's own copy
    gcr::Command command;
    command.header[0] = 0x00;
    command.header[1] = ins;
    command.header[2] = p1;
    command.header[3] = p2;
    command.lengthIn = lc;
    command.dataIn = lc > 0 ? dataIn.data() : nullptr;
    command.lengthExpected = le;
    gcr::Response& response = LastResponse();
    response.dataOut = out;
    response.lengthOut = 0;
    int16_t rv = gcr::ExchangeApdu(Channel().handle, command, &response);
    response.dataOut = nullptr;
    if (rv != 0) return rv;
    return MapStatus(response.status);
}

bool InByte(int32_t v) {
    return v >= 0 && v <= 255;
}

// Reads or updates a file in chunks: 32 bytes on cards of kind 1, all at once on kind 2.
int32_t Transfer(uint8_t ins, int32_t file, int32_t length, uint8_t* read, const uint8_t* write,
                 int32_t offset) {
    if (!Channel().open) return kNotPowered;
    if (!InByte(file) || length > 256 || !InByte(offset) || (length > 0 && !read && !write))
        return kBadArguments;
    int32_t position = 0;
    while (length - position > 0) {
        int32_t remaining = length - position;
        int32_t chunk = Channel().cardKind == 2 ? remaining : (remaining < 32 ? remaining : 32);
        int32_t rv = read ? Send(ins, offset & 0xFF, file, nullptr, 0, read + position, chunk)
                          : Send(ins, offset & 0xFF, file, write + position, chunk, nullptr, 0);
        if (rv != 0) return rv;
        offset += chunk / 4;
        position += chunk;
    }
    return 0;
}

int32_t CodeCommand(uint8_t ins, int32_t number, int32_t lowest, const unsigned char* code) {
    if (!Channel().open) return kNotPowered;
    if (number < lowest || number > 7 || !code) return kBadArguments;
    return Send(ins, 0, number, code, NALVET_CODE_LENGTH, nullptr, 0);
}

}  // namespace
}  // namespace nalvet

using namespace nalvet;

extern "C" {

int32_t RdFil(int32_t file, int32_t length, unsigned char* buffer, int32_t offset) {
    if (Channel().open && !buffer && length > 0) return kBadArguments;
    return Transfer(0xB2, file, length, buffer, nullptr, offset);
}

int32_t UpdFil(int32_t file, int32_t length, const unsigned char* data, int32_t offset) {
    if (Channel().open && !data && length > 0) return kBadArguments;
    return Transfer(0xD6, file, length, nullptr, data, offset);
}

int32_t WrFil(int32_t file, int32_t length, const unsigned char* data, int32_t offset) {
    if (!Channel().open) return kNotPowered;
    if (!InByte(file) || length < 0 || length > 256 || !InByte(offset) || (length > 0 && !data))
        return kBadArguments;
    return Send(0xD2, offset, file, data, length, nullptr, 0);
}

int32_t ErFil(int32_t file) {
    if (!Channel().open) return kNotPowered;
    if (!InByte(file)) return kBadArguments;
    return Send(0xE0, 0, file, nullptr, 0, nullptr, 0);
}

int32_t MkFil(int32_t first, int32_t second) {
    if (!Channel().open) return kNotPowered;
    if (!InByte(first) || !InByte(second)) return kBadArguments;
    const uint8_t data[5] = {uint8_t(first), 0, 0, uint8_t(second), 0};
    return Send(0xD4, 0, 0, data, 5, nullptr, 0);
}

int32_t MkFilX(int32_t first, int32_t second, int32_t third, int32_t fourth, int32_t fifth) {
    if (!Channel().open) return kNotPowered;
    auto nibble = [](int32_t v) { return v >= 0 && v <= 15; };
    if (!InByte(first) || !InByte(second) || !nibble(third) || !nibble(fourth) || !nibble(fifth))
        return kBadArguments;
    const uint8_t data[5] = {uint8_t(first), uint8_t(third), uint8_t(fourth), uint8_t(second),
                             uint8_t(fifth)};
    return Send(0xD4, 0, 0, data, 5, nullptr, 0);
}

int32_t LokFil(int32_t file, int32_t flag1, int32_t flag2, int32_t flag3, int32_t flag4) {
    if (!Channel().open) return kNotPowered;
    if (!InByte(file)) return kBadArguments;
    uint8_t bits =
        (flag1 ? 0x80 : 0) | (flag2 ? 0x10 : 0) | (flag3 ? 0x08 : 0) | (flag4 ? 0x01 : 0);
    return Send(0xD8, 0, file, &bits, 1, nullptr, 0);
}

int32_t ChkCod(int32_t number, const unsigned char* code) {
    return CodeCommand(0x20, number, 0, code);
}
int32_t LoaCod(int32_t number, const unsigned char* code) {
    return CodeCommand(0x22, number, 1, code);
}
int32_t UpdCod(int32_t number, const unsigned char* code) {
    return CodeCommand(0x24, number, 0, code);
}
int32_t CnlCod(int32_t number, const unsigned char* code) {
    return CodeCommand(0x26, number, 0, code);
}
int32_t UnlCod(int32_t number, const unsigned char* code) {
    return CodeCommand(0x28, number, 0, code);
}

int32_t LoaCodX(int32_t number, const unsigned char* code, int16_t value) {
    if (!Channel().open) return kNotPowered;
    if (number < 1 || number > 7 || !code) return kBadArguments;
    uint8_t data[10];
    std::memcpy(data, code, 8);
    data[8] = static_cast<uint8_t>((static_cast<uint16_t>(value) >> 8) & 0xFF);
    data[9] = static_cast<uint8_t>(value & 0xFF);
    return Send(0x22, 0, number, data, 10, nullptr, 0);
}

int32_t RdMem(int32_t address, int32_t length, unsigned char* buffer) {
    if (!Channel().open) return kNotPowered;
    if (length < 1 || length > 32 || !buffer) return kBadArguments;
    uint8_t own[32] = {};
    int32_t rv = Send(0xB0, (address >> 8) & 0xFF, address & 0xFF, nullptr, 0, own, length);
    std::memcpy(buffer, own, length);
    return rv;
}

int32_t WrMem(int32_t address, int32_t length, const unsigned char* data) {
    if (!Channel().open) return kNotPowered;
    if (length < 1 || length > 32 || !data) return kBadArguments;
    return Send(0xD0, (address >> 8) & 0xFF, address & 0xFF, data, length, nullptr, 0);
}

int32_t StCard(unsigned char* buffer14) {
    if (!Channel().open) return kNotPowered;
    if (!buffer14) return kBadArguments;
    uint8_t own[14] = {};
    int32_t rv = Send(0xF2, 0, 0, nullptr, 0, own, 14);
    std::memcpy(buffer14, own, 14);
    return rv;
}

int32_t Status(void) {
    return LastResponse().status;
}

int32_t GetCardSerialNumber(char* text) {
    if (!Channel().open) return -99;
    if (!text) return kBadArguments;
    text[0] = '\0';
    unsigned char serial[8] = {};
    int32_t rv = RdMem(0, 8, serial);
    for (int i = 0; i < 8; ++i) std::snprintf(text + 2 * i, 3, "%02X", serial[i]);
    return rv;
}

int32_t TarjError(int32_t code, char* text) {
    if (!text) return 0;
    const char* found = nullptr;
    for (size_t i = 0; i < kErrorTableSize && !found; ++i)
        if (kErrorTable[i].code == code) found = kErrorTable[i].text;
    char full[512];
    if (found)
        std::snprintf(full, sizeof full, "%s (%ld)", found, static_cast<long>(code));
    else
        std::snprintf(full, sizeof full, "Error no documentado. (%ld)", static_cast<long>(code));
    // At most NALVET_ERROR_ROOM bytes with the NUL, never splitting a character.
    size_t n = std::strlen(full);
    if (n >= NALVET_ERROR_ROOM) {
        n = NALVET_ERROR_ROOM - 1;
        while (n > 0 && (static_cast<unsigned char>(full[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(text, full, n);
    text[n] = '\0';
    return 0;
}

}  // extern "C"
