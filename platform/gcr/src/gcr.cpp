// The reader layer's front: channel and session bookkeeping over a back end (the
// installed simulated reader, else the simulated reader library the settings name, else
// PC/SC; serial readers are not supported).
#include "gcr/gcr.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

#include "pcsc_reader.h"
#include "reg/registry.h"

namespace gcr {
namespace {

struct Channel {
    std::shared_ptr<Reader> reader;
    bool session = false;
};

struct State {
    std::mutex mutex;
    std::shared_ptr<Reader> simulated;
    std::map<int16_t, Channel> channels;
    int16_t next = 0;
    std::string pcscLibrary;
    std::string settingLibrary;                                // the last one PcscLibraryName read
    std::map<std::string, std::shared_ptr<Reader>> libraries;  // loaded, by path
};

State& Global() {
    static State* state = new State;  // lives until the process ends
    return *state;
}

Channel* Find(State& s, int16_t handle) {
    auto it = s.channels.find(handle);
    return it == s.channels.end() ? nullptr : &it->second;
}

constexpr int16_t kNoReader = -200;
constexpr int16_t kNoChannel = -501;
constexpr int16_t kNoSession = -503;

// The path of the simulated reader library the registry store names, "" when none.
std::string LibrarySetting() {
    reg::HKEY key = 0;
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, kReaderLibraryKey, reg::KEY_READ, &key) !=
        reg::ERROR_SUCCESS)
        return "";
    uint32_t type = 0;
    std::string data;
    const long rv = reg::RegQueryValueEx(key, kReaderLibraryValue, &type, &data);
    reg::RegCloseKey(key);
    if (rv != reg::ERROR_SUCCESS || type != reg::REG_SZ) return "";
    return reg::DecodeString(data);
}

// The reader of a simulated reader library, loaded once (it stays loaded: the library
// owns its reader); nullptr when the library or its entry point cannot be found.
std::shared_ptr<Reader> LibraryReader(State& s, const std::string& path) {
    if (auto it = s.libraries.find(path); it != s.libraries.end()) return it->second;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    using Entry = Reader* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(library, kReaderLibraryEntry));
    Reader* reader = entry ? entry() : nullptr;
    if (!reader) {
        dlclose(library);
        return nullptr;
    }
    return s.libraries[path] = std::shared_ptr<Reader>(reader, [](Reader*) {});
}

}  // namespace

int16_t OpenChannel(const ChannelDescription& description) {
    State& s = Global();
    std::lock_guard lock(s.mutex);
    std::shared_ptr<Reader> reader = s.simulated;
    if (!reader) {
        if (const std::string library = LibrarySetting(); !library.empty()) {
            reader = LibraryReader(s, library);
            if (!reader) return kNoReader;
        } else if (description.link != kLinkPcsc) {
            return kNoReader;  // no serial-port readers here
        } else {
            reader = std::make_shared<PcscReader>();
        }
    }
    int16_t result = reader->Open(description);
    if (result < 0) return result;
    int16_t handle = s.next;
    s.next = static_cast<int16_t>(s.next == INT16_MAX ? 0 : s.next + 1);
    s.channels[handle] = Channel{reader, false};
    return handle;
}

namespace {

// Runs `f` on the open channel `handle` under the layer's lock; -501 when there is no
// such channel, -503 when `needsSession` and no session is open on it.
template <typename F>
int16_t OnChannel(int16_t handle, bool needsSession, F f) {
    State& s = Global();
    std::lock_guard lock(s.mutex);
    Channel* channel = Find(s, handle);
    if (!channel) return kNoChannel;
    if (needsSession && !channel->session) return kNoSession;
    return f(s, *channel);
}

}  // namespace

int16_t CloseChannel(int16_t handle) {
    return OnChannel(handle, false, [handle](State& s, Channel& channel) {
        if (channel.session) channel.reader->PowerOff();
        int16_t result = channel.reader->Close();
        s.channels.erase(handle);
        return result;
    });
}

int16_t OpenSession(int16_t handle, SessionRecord* session) {
    return OnChannel(handle, false, [session](State&, Channel& channel) -> int16_t {
        if (!session) return -212;
        session->protocol = 0;
        session->atrLength = 0;
        int16_t result = channel.reader->PowerOn(session);
        channel.session = result >= 0;
        return result;
    });
}

int16_t CloseSession(int16_t handle) {
    return OnChannel(handle, true, [](State&, Channel& channel) {
        channel.session = false;
        return channel.reader->PowerOff();
    });
}

int16_t ExchangeApdu(int16_t handle, const Command& command, Response* response) {
    return OnChannel(handle, true, [&](State&, Channel& channel) -> int16_t {
        if (!response || command.lengthIn < 0 || command.lengthExpected < 0 ||
            command.lengthIn > 255 || command.lengthExpected > 256 ||
            (command.lengthIn > 0 && !command.dataIn) ||
            (command.lengthExpected > 0 && !response->dataOut))
            return -212;
        response->lengthOut = 0;
        return channel.reader->Exchange(command, response);
    });
}

int16_t ReaderExchange(int16_t handle, int32_t argument, int32_t length, const uint8_t* command,
                       int32_t replyRoom, uint8_t* reply, int32_t* replyLength) {
    return OnChannel(handle, false, [&](State&, Channel& channel) -> int16_t {
        if (length < 0 || (length > 0 && !command) || replyRoom < 0 || (replyRoom > 0 && !reply))
            return -212;
        int32_t ignored = 0;
        if (!replyLength) replyLength = &ignored;
        *replyLength = 0;
        return channel.reader->ReaderCommand(argument, command, length, replyRoom, reply,
                                             replyLength);
    });
}

void InstallSimulatedReader(std::shared_ptr<Reader> reader) {
    State& s = Global();
    std::lock_guard lock(s.mutex);
    s.simulated = std::move(reader);
    s.channels.clear();
}

const char* PcscLibraryName() {
    State& s = Global();
    std::lock_guard lock(s.mutex);
    if (!s.pcscLibrary.empty()) return s.pcscLibrary.c_str();
    s.settingLibrary = LibrarySetting();
    if (!s.settingLibrary.empty()) return s.settingLibrary.c_str();
    return "libpcsclite.so.1";
}

void SetPcscLibraryNameForTests(const char* name) {
    State& s = Global();
    std::lock_guard lock(s.mutex);
    s.pcscLibrary = name ? name : "";
}

}  // namespace gcr
