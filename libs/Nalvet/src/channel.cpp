// The reader channel: selects the reader ("Numero" in the registry store, else the last
// PC/SC reader), opens the one channel of the process, powers the card and tells its
// kind from the answer to reset.
#include <dlfcn.h>
#include <winscard.h>

#include <cstring>
#include <string>

#include "nalvet/nalvet.h"
#include "nalvet_internal.h"
#include "reg/registry.h"

namespace nalvet {

ChannelState& Channel() {
    static ChannelState state;
    return state;
}

namespace {

// The port number of "Numero"; 0 (PC/SC) whenever it cannot be read as a 4-byte number.
int32_t PortSetting() {
    reg::HKEY key = 0;
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, "Software\\Ralvec\\Shared\\Port", reg::KEY_READ,
                          &key) != reg::ERROR_SUCCESS)
        return 0;
    uint32_t type = 0;
    std::string data;
    long rv = reg::RegQueryValueEx(key, "Numero", &type, &data);
    reg::RegCloseKey(key);
    if (rv != reg::ERROR_SUCCESS || type != reg::REG_DWORD || data.size() != 4) return 0;
    return static_cast<int32_t>(reg::DecodeDword(data));
}

using EstablishFn = LONG (*)(DWORD, LPCVOID, LPCVOID, LPSCARDCONTEXT);
using ListFn = LONG (*)(SCARDCONTEXT, LPCSTR, LPSTR, LPDWORD);
using FreeFn = LONG (*)(SCARDCONTEXT, LPCVOID);
using ReleaseFn = LONG (*)(SCARDCONTEXT);

// The PC/SC steps: the last reader the service lists, into the description.
int32_t PcscReader(gcr::ChannelDescription* d) {
    void* lib = dlopen(gcr::PcscLibraryName(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) return -8005;
    auto fail = [&](int32_t code) {
        dlclose(lib);
        return code;
    };
    auto establish = reinterpret_cast<EstablishFn>(dlsym(lib, "SCardEstablishContext"));
    if (!establish) return fail(-8007);
    SCARDCONTEXT context = 0;
    if (establish(SCARD_SCOPE_USER, nullptr, nullptr, &context) != SCARD_S_SUCCESS)
        return fail(-8000);
    auto release = reinterpret_cast<ReleaseFn>(dlsym(lib, "SCardReleaseContext"));
    auto failInContext = [&](int32_t code) {
        if (release) release(context);
        return fail(code);
    };
    auto list = reinterpret_cast<ListFn>(dlsym(lib, "SCardListReaders"));
    if (!list) return failInContext(-8008);
    char* names = nullptr;
    DWORD length = SCARD_AUTOALLOCATE;
    if (list(context, nullptr, reinterpret_cast<LPSTR>(&names), &length) != SCARD_S_SUCCESS)
        return failInContext(-8001);
    std::string last;
    for (const char* p = names; p && *p; p += std::strlen(p) + 1) last = p;
    auto freeMemory = reinterpret_cast<FreeFn>(dlsym(lib, "SCardFreeMemory"));
    if (!freeMemory) return failInContext(-8009);
    if (freeMemory(context, names) != SCARD_S_SUCCESS) return failInContext(-8003);
    if (!release) return fail(-8010);
    if (release(context) != SCARD_S_SUCCESS) return fail(-8002);
    // A name that does not fit the description's room would name another reader.
    if (last.size() >= static_cast<size_t>(gcr::kReaderNameRoom)) return fail(-8001);
    d->link = gcr::kLinkPcsc;
    d->speed = 9600;
    d->mode = 7;
    std::memcpy(d->readerName, last.c_str(), last.size() + 1);
    if (dlclose(lib) != 0) return -8006;
    return 0;
}

uint8_t KindOf(const uint8_t* atr, int32_t length) {
    if (length >= 6 && atr[0] == 0x3F && atr[1] == 0x2D && atr[2] == 0x00 && atr[3] == 0x27 &&
        atr[4] == 0xA0 && atr[5] == 0x52)
        return 1;
    if (length >= 6 && atr[0] == 0x3F && atr[1] == 0x6C && atr[2] == 0x00 && atr[5] == 0xA0)
        return 2;
    return 10;
}

}  // namespace
}  // namespace nalvet

using nalvet::Channel;

extern "C" {

int32_t OpenChannel(void) {
    gcr::ChannelDescription d;
    int32_t port = nalvet::PortSetting();
    if (port == 0) {
        int32_t rv = nalvet::PcscReader(&d);
        if (rv != 0) return rv;
    } else {
        d.link = gcr::kLinkSerial;
        d.mode = 0;
        d.port = (port == 1 || port == 3 || port == 4) ? port : 2;
        d.lineSpeed = 9600;
        d.last = 255;
    }
    int16_t handle = gcr::OpenChannel(d);
    if (handle < 0) return handle;
    Channel().handle = handle;
    Channel().open = true;
    return handle;
}

int32_t OpenSession(void) {
    gcr::SessionRecord session;
    session.mode = 2;
    int16_t rv = gcr::OpenSession(Channel().handle, &session);
    if (rv < 0) return rv;
    int32_t length = session.atrLength < 0 ? 0 : session.atrLength;
    if (length > gcr::kAtrRoom) length = gcr::kAtrRoom;
    Channel().cardKind = nalvet::KindOf(session.atr, length);
    return Channel().cardKind == 10 ? nalvet::kUnknownCard : 0;
}

int32_t CloseSession(void) {
    return gcr::CloseSession(Channel().handle);
}

int32_t CloseChannel(void) {
    static const uint8_t kClosing[4] = {0x0C, 0x00, 0x00, 0x00};
    uint8_t reply[5] = {};
    int32_t replyLength = 0;
    gcr::ReaderExchange(Channel().handle, 1, 4, kClosing, sizeof reply, reply, &replyLength);
    Channel().open = false;
    return gcr::CloseChannel(Channel().handle);
}

int32_t CardPowerOn(void) {
    int32_t rv = OpenChannel();
    if (rv < 0) return rv;
    return OpenSession();
}

int32_t CardPowerOff(void) {
    CloseSession();
    return CloseChannel();
}

}  // extern "C"
