// Per-thread contexts, settings, error records and their message files.
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "internal.h"
#include "reg/registry.h"

namespace vostrin {
namespace {

constexpr int kBlockSlots = 10;
constexpr size_t kRecordSize = 782;
constexpr const char* kSettingsKey = "Software\\Ralvec\\Vask";
constexpr const char* kServicesKey = "Software\\Ralvec\\Vask\\Services";

struct Slot {
    std::atomic<uint64_t> owner{0};  // 0 when free
    int count = 0;                   // registrations of the owner
    bool implicit = false;           // made on demand, not registered
    Context ctx;
};

struct Block {
    Slot slots[kBlockSlots];
    std::atomic<Block*> next{nullptr};
};

// The context table lives as long as the process: threads may end after static
// destruction has begun.
struct Table {
    std::mutex lock;
    Block first;
};

Table& TheTable() {
    static Table* t = new Table;
    return *t;
}

uint64_t ThreadId() {
    static std::atomic<uint64_t> next{1};
    thread_local uint64_t id = next++;
    return id;
}

Slot* TakeSlot() {
    Table& t = TheTable();
    std::lock_guard<std::mutex> guard(t.lock);
    Block* b = &t.first;
    for (;;) {
        for (Slot& s : b->slots) {
            if (s.owner.load(std::memory_order_relaxed) == 0) {
                s.owner.store(ThreadId(), std::memory_order_release);
                return &s;
            }
        }
        Block* n = b->next.load(std::memory_order_acquire);
        if (n == nullptr) {
            n = new Block;  // complete before it joins the chain
            b->next.store(n, std::memory_order_release);
        }
        b = n;
    }
}

void FreeSlot(Slot* s) {
    // The slot is still this thread's until its owner is cleared.
    ReleaseContextResources(s->ctx);
    s->ctx = Context{};
    s->count = 0;
    s->implicit = false;
    std::lock_guard<std::mutex> guard(TheTable().lock);
    s->owner.store(0, std::memory_order_release);
}

void Fresh(Slot* s) {
    ReleaseContextResources(s->ctx);
    s->ctx = Context{};
    ResetSlk(s->ctx.slk);
}

struct ThreadHandle {
    Slot* slot = nullptr;
    ~ThreadHandle() {
        // A thread that ends without releasing gives its slot back, so that a later
        // thread never inherits its state.
        if (slot != nullptr) FreeSlot(slot);
    }
};

thread_local ThreadHandle t_handle;

void FreeBytes(char*& p) {
    std::free(p);
    p = nullptr;
}

std::optional<std::string> RegistryText(const char* key, const std::string& name) {
    uint32_t type = 0;
    std::string data;
    if (reg::RegGetValue(reg::HKEY_LOCAL_MACHINE, key, name, &type, &data) != reg::ERROR_SUCCESS)
        return std::nullopt;
    if (type == reg::REG_SZ || type == reg::REG_EXPAND_SZ) {
        std::string text = reg::DecodeString(data);
        if (text.size() > 511) return std::nullopt;
        return text;
    }
    if (type == reg::REG_DWORD && data.size() == 4) return std::to_string(reg::DecodeDword(data));
    return std::nullopt;
}

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::string TrimWhite(std::string_view s) {
    const char* ws = " \t\n\v\f\r";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return std::string(s.substr(b, e - b + 1));
}

std::string MessagePath(const std::string& layer) {
    std::string file = Lower(layer) + ".msg";
    if (auto home = Home()) return *home + "/msg/" + file;
    return file;
}

// The message text of (layer, n) from the layer's file of fixed-length records.
std::string LookupMessage(const std::string& layer, int32_t n, ErrRecord& e) {
    std::string path = MessagePath(layer);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return "cannot find message file [" + path + "]";
    char code[64];
    std::snprintf(code, sizeof code, "%s%04d", layer.c_str(), n);
    std::string undefined = std::string("message undefined [") + code + "]";
    std::string result;
    long pos = n < 0 ? -static_cast<long>(n) : n;
    char rec[kRecordSize + 1];
    for (;;) {
        if (pos < 1) {
            result = undefined;
            break;
        }
        if (std::fseek(f, (pos - 1) * static_cast<long>(kRecordSize), SEEK_SET) != 0) {
            result = std::string("message not found [") + code + "]";
            break;
        }
        size_t got = std::fread(rec, 1, kRecordSize, f);
        if (got == 0) {
            if (std::ferror(f)) {
                result = std::string("message not found [") + code + "]";
                break;
            }
            --pos;  // past the end: step back
            continue;
        }
        std::string_view r(rec, got);
        size_t bar = r.find('|');
        if (bar == 0 || bar == std::string_view::npos) {
            result = "corrupt message file [" + path + "]";
            break;
        }
        long num = std::strtol(std::string(r.substr(0, bar)).c_str(), nullptr, 10);
        if (num > n) {
            result = undefined;
            break;
        }
        if (num < n) {
            --pos;
            continue;
        }
        std::vector<std::string_view> fields;
        size_t start = 0;
        for (;;) {
            size_t next = r.find('|', start);
            std::string_view fld = r.substr(
                start, next == std::string_view::npos ? std::string_view::npos : next - start);
            if (fld.size() > 255) fld = fld.substr(0, 255);
            fields.push_back(fld);
            if (next == std::string_view::npos) break;
            start = next + 1;
        }
        auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string_view{}; };
        // The last field runs to the record's end: drop the padding and line end.
        e.cause = TrimWhite(field(2));
        e.action = TrimWhite(field(3));
        if (fields.size() < 2) {
            result = "corrupt message file [" + path + "]";
            break;
        }
        result = std::string(fields[1]);
        if (fields.size() == 2) {
            size_t end = result.find_last_not_of(" \t\n\v\f\r");
            result.resize(end == std::string::npos ? 0 : end + 1);
        }
        break;
    }
    std::fclose(f);
    return result;
}

}  // namespace

Context& Ctx() {
    if (t_handle.slot == nullptr) {
        Slot* s = TakeSlot();
        s->implicit = true;
        s->count = 0;
        Fresh(s);
        t_handle.slot = s;
    }
    return t_handle.slot->ctx;
}

void ReleaseContextResources(Context& c) {
    FreeBytes(c.pckIn.data);
    FreeBytes(c.pckOut.data);
    FreeBytes(c.stream.data);
    FreeBytes(c.dataIn.data);
    FreeBytes(c.dataOut.data);
    FreeEBufs(c);
}

std::optional<std::string> Setting(std::string_view name) {
    if (name.size() >= 508) return std::nullopt;
    std::string env = "VASK_" + std::string(name);
    if (const char* v = std::getenv(env.c_str())) return std::string(v);
    return RegistryText(kSettingsKey, std::string(name));
}

std::optional<std::string> Home() {
    if (const char* v = std::getenv("VASK")) return std::string(v);
    return RegistryText(kSettingsKey, "");
}

std::optional<int> RegistryServicePort(std::string_view name) {
    if (name.empty()) return std::nullopt;
    auto v = RegistryText(kServicesKey, std::string(name));
    if (!v) return std::nullopt;
    char* end = nullptr;
    long port = std::strtol(v->c_str(), &end, 10);
    if (end == v->c_str() || *end != '\0' || port < 1 || port > 65535) return std::nullopt;
    return static_cast<int>(port);
}

std::string FormatMessage(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                if (next < args.size()) out += args[next];
                ++next;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

int32_t CountPattern(std::string_view text, std::string_view pattern) {
    if (pattern.empty() || pattern.size() > text.size()) return 0;
    int32_t count = 0;
    size_t pos = 0;
    while ((pos = text.find(pattern, pos)) != std::string_view::npos) {
        ++count;
        pos += pattern.size();
    }
    return count;
}

void RecordError(const char* layer, int32_t number, const char* fnc,
                 std::initializer_list<std::string> args) {
    Context& c = Ctx();
    if (c.errRecorded) return;
    c.errRecorded = true;
    ErrRecord& e = c.err;
    for (auto& p : e.params) p.clear();
    std::string text = LookupMessage(layer, number, e);
    std::vector<std::string> a(args);
    std::string msg = FormatMessage(text, a);
    if (msg.size() > 512) msg.resize(512);
    e.msg = msg;
    e.layer = std::string(layer).substr(0, 5);
    e.number = number;
    e.fnc = std::string(fnc).substr(0, 32);
    size_t count = static_cast<size_t>(CountPattern(text, "%s"));
    for (size_t i = 0; i < count && i < 10 && i < a.size(); ++i) e.params[i] = a[i].substr(0, 512);
}

std::string OneLineError(const ErrRecord& e) {
    return Printf("%s%05d : %s - %s", e.layer.c_str(), e.number, e.msg.c_str(), e.fnc.c_str());
}

std::string ErrnoName(int err) {
    if (err == 0) return "NOERROR";
    const char* name = strerrorname_np(err);
    return name != nullptr ? name : "";
}

std::string VFormat(const char* format, va_list ap) {
    va_list ap2;
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, format, ap);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, ap2);
        out.resize(static_cast<size_t>(n));
    }
    va_end(ap2);
    return out;
}

std::string Printf(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::string out = VFormat(format, ap);
    va_end(ap);
    return out;
}

void CopyCut(char* dest, const char* src, size_t max) {
    size_t n = src == nullptr ? 0 : strnlen(src, max);
    if (n > 0) std::memcpy(dest, src, n);
    dest[n] = '\0';
}

}  // namespace vostrin

using namespace vostrin;

extern "C" {

int32_t EheInitThread(void) {
    Slot* s = t_handle.slot;
    if (s != nullptr && !s->implicit) {
        ++s->count;  // nested user of the same thread: keep the live context
        return 1;
    }
    if (s == nullptr) {
        s = TakeSlot();
        t_handle.slot = s;
    }
    s->implicit = false;
    s->count = 1;
    Fresh(s);
    return 1;
}

int32_t EheDeInitThread(void) {
    Slot* s = t_handle.slot;
    if (s == nullptr || s->implicit) return -1;
    if (--s->count > 0) return 1;
    t_handle.slot = nullptr;
    FreeSlot(s);
    return 1;
}

int32_t ErrGetError(void) {
    return Ctx().err.number;
}
char* ErrGetCapaId(void) {
    return Ctx().err.layer.data();
}
char* ErrGetFnc(void) {
    return Ctx().err.fnc.data();
}
char* ErrGetMsg(void) {
    return Ctx().err.msg.data();
}
char* ErrGetCause(void) {
    return Ctx().err.cause.data();
}
char* ErrGetAction(void) {
    return Ctx().err.action.data();
}

char* ErrGetParam(int32_t index) {
    if (index < 0 || index > 9) return nullptr;
    return Ctx().err.params[static_cast<size_t>(index)].data();
}

char** ErrGetParamsPtr(char** params) {
    if (params == nullptr) return nullptr;
    for (size_t i = 0; i < 10; ++i) params[i] = Ctx().err.params[i].data();
    return params;
}

int32_t ErrGetParamsCnt(const char* text) {
    return text ? CountPattern(text, "%s") : 0;
}

char* ErrGetOldMsg(char* out) {
    if (out == nullptr) return nullptr;
    std::string s = OneLineError(Ctx().err);
    std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

void GblErrorSet(const char* text) {
    std::string t = text ? text : "";
    if (t.size() > 1000) t.resize(1000);
    Ctx().lastError = t;
}

char* GblErrorGet(void) {
    return Ctx().lastError.data();
}

void ExeInfoPutName(const char* name) {
    std::string n = name ? name : "";
    if (n.size() > 255) n.resize(255);
    Ctx().programName = n;
}

}  // extern "C"
