#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include "com/com.h"
#include "rt/error.h"
#include "rt/text.h"

namespace com {
namespace {

struct Entry {
    std::type_index type;
    std::function<std::shared_ptr<void>()> creator;
};

struct Table {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Entry>> byId;  // folded ProgIDs and class ids
    std::atomic<uint64_t> changes{0};                    // registrations so far
};

Table& T() {
    static Table* t = new Table;  // never destroyed: libraries register from static init
    return *t;
}

// The identifier folded to upper case. Identifiers are ASCII as a rule, and folded here
// byte by byte; any other goes through the runtime's folding, which gives the same for
// ASCII.
std::string Key(std::string_view id) {
    std::string key(id);
    for (char& c : key) {
        if (static_cast<unsigned char>(c) >= 0x80) return rt::UCase(id);
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

std::shared_ptr<Entry> FindInTable(std::string_view id) {
    Table& t = T();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.byId.find(Key(id));
    return it == t.byId.end() ? nullptr : it->second;
}

// The entries this thread found last, by the identifier as it was asked, while no class
// was registered since: a program creates objects of a few classes many times over.
struct Found {
    std::string id;
    uint64_t changes = 0;
    std::shared_ptr<Entry> entry;
};
struct FoundLately {
    static constexpr size_t kKept = 8;
    Found found[kKept];
    size_t next = 0;
};
thread_local FoundLately t_found;

// This thread's FoundLately, reached once per search (the compiler would look the
// thread-local storage up again for every entry tried).
[[gnu::noinline]] FoundLately& Lately() {
    return t_found;
}

std::shared_ptr<Entry> Find(std::string_view id) {
    const uint64_t changes = T().changes.load(std::memory_order_acquire);
    FoundLately& lately = Lately();
    for (const Found& f : lately.found)
        if (f.entry && f.changes == changes && f.id == id) return f.entry;
    auto entry = FindInTable(id);
    if (entry) {
        Found& f = lately.found[lately.next];
        lately.next = (lately.next + 1) % FoundLately::kKept;
        f.id.assign(id);
        f.changes = changes;
        f.entry = entry;
    }
    return entry;
}

thread_local std::optional<ErrorInfo> t_errorInfo;

}  // namespace

namespace detail {

void Register(const ClassInfo& info, std::type_index type,
              std::function<std::shared_ptr<void>()> creator) {
    auto entry = std::make_shared<Entry>(Entry{type, std::move(creator)});
    Table& t = T();
    std::lock_guard<std::mutex> lock(t.mutex);
    for (const std::string* id : {&info.clsid, &info.progId, &info.versionIndependentProgId})
        if (!id->empty()) t.byId[Key(*id)] = entry;
    t.changes.fetch_add(1, std::memory_order_release);
}

std::shared_ptr<void> Create(std::string_view id, std::type_index type) {
    auto entry = Find(id);
    if (!entry)
        rt::Raise(
            rt::err::kNotAvailable, "com.Create",
            "No se puede crear el objeto \"" + std::string(id) + "\": la clase no está registrada");
    if (entry->type != type)
        rt::Raise(rt::err::kTypeMismatch, "com.Create",
                  "Tipos incompatibles: la clase \"" + std::string(id) +
                      "\" no ofrece la interfaz pedida");
    return entry->creator();
}

}  // namespace detail

bool IsRegistered(std::string_view progIdOrClsid) {
    return Find(progIdOrClsid) != nullptr;
}

void SetErrorInfo(ErrorInfo info) {
    t_errorInfo = std::move(info);
}

std::optional<ErrorInfo> GetErrorInfo() {
    std::optional<ErrorInfo> info = std::move(t_errorInfo);
    t_errorInfo.reset();
    return info;
}

}  // namespace com
