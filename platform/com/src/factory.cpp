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

std::shared_ptr<Entry> Find(std::string_view id) {
    Table& t = T();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.byId.find(Key(id));
    return it == t.byId.end() ? nullptr : it->second;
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
