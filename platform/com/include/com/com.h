#pragma once
// Objects created by ProgID or class identifier: a process-wide factory table that
// libraries fill with their creatable classes, self-registration of those classes
// in the registry store, and the calling thread's error information.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace com {

// A creatable class: its identifiers and what registration writes for it.
struct ClassInfo {
    std::string clsid;                     // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"
    std::string progId;                    // versioned, "Hosvel.LM.1"
    std::string versionIndependentProgId;  // "Hosvel.LM"
    std::string description;
    std::string typeLibId;
    std::string threadingModel = "Apartment";
};

// A type library as registration records it.
struct TypeLibInfo {
    std::string libId;
    std::string version = "1.0";
    std::string lcid = "409";  // hexadecimal, as the registry key names it
    std::string helpString;
};

namespace detail {
void Register(const ClassInfo& info, std::type_index type,
              std::function<std::shared_ptr<void>()> creator);
std::shared_ptr<void> Create(std::string_view id, std::type_index type);
}  // namespace detail

// Registers a creator of objects offering interface T under the class identifier
// and both ProgIDs. Registering the same class again replaces its creator.
template <typename T>
void RegisterClass(const ClassInfo& info, std::function<std::shared_ptr<T>()> creator) {
    detail::Register(info, std::type_index(typeid(T)),
                     [c = std::move(creator)]() -> std::shared_ptr<void> { return c(); });
}

// A new object of the class named by ProgID (versioned or not) or class identifier,
// matched without regard to case. Raises rt::Error 429 when no such class is
// registered, 13 when the class does not offer interface T.
template <typename T>
std::shared_ptr<T> Create(std::string_view progIdOrClsid) {
    return std::static_pointer_cast<T>(detail::Create(progIdOrClsid, std::type_index(typeid(T))));
}

bool IsRegistered(std::string_view progIdOrClsid);

// Self-registration under HKEY_CLASSES_ROOT: both ProgID keys, the class identifier's
// key (replaced entirely: ProgID, VersionIndependentProgID, Programmable,
// InprocServer32 with the module path and ThreadingModel, TypeLib) and the type
// library's key. Returns 0, or the registry store's failure code negated.
long RegisterServer(const std::vector<ClassInfo>& classes, const TypeLibInfo& typeLib,
                    const std::string& modulePath);
// The path of the shared library (or executable) that holds `symbol`, "" when unknown:
// what a library registers as its InprocServer32 and where it finds its own files.
std::string ModulePathOf(const void* symbol);
// Removes what RegisterServer wrote; the CLSID key itself stays. Keys already gone
// are no failure.
long UnregisterServer(const std::vector<ClassInfo>& classes, const TypeLibInfo& typeLib);

// The calling thread's error information, set by a failing member of an object.
struct ErrorInfo {
    std::string description;
    std::string source;         // the versioned ProgID of the object's class
    std::string interfaceName;  // the interface whose member failed
};
void SetErrorInfo(ErrorInfo info);
// Takes the thread's error information, leaving none.
std::optional<ErrorInfo> GetErrorInfo();

// Answers whether a class gives error information for an interface.
class ISupportErrorInfo {
  public:
    virtual ~ISupportErrorInfo() = default;
    virtual bool InterfaceSupportsErrorInfo(std::string_view interfaceName) const = 0;
};

}  // namespace com
