// Failure reporting, the count of live objects, the factory table and
// self-registration.
#include <atomic>
#include <mutex>

#include "melquin_internal.h"
#include "rt/error.h"

namespace melquin {
namespace detail {
namespace {

// Reports failures as rt::Error, counts live objects and registers the four classes with their
// factories. Registration runs while the library loads, through g_registeredAtLoad. Each object's
// Live member raises and lowers the count here, and DllCanUnloadNow agrees to unloading only at
// zero.
std::atomic<long> g_live{0};

// The texts a caller sees for a plain result code, as the system words them.
const char* SystemText(long code) {
    if (code == E_POINTER) return "Puntero no válido";
    if (code == E_INVALIDARG) return "El parámetro no es correcto.";
    return "Error no especificado";
}

}  // namespace

void Fail(long code, const Identity& who) {
    throw rt::Error(code, who.progId, SystemText(code));
}

void FailCreation(const Identity& who) {
    // Set before the throw, so that whoever catches the error finds the details already on the
    // thread.
    com::SetErrorInfo({kCreationFailureText, who.progId, who.interfaceName});
    throw rt::Error(kCreationFailure, who.progId, kCreationFailureText);
}

Live::Live() {
    g_live.fetch_add(1, std::memory_order_relaxed);
}

// A copy is one more live object. An implicit copy constructor would not count it, yet its
// destructor would still subtract one.
Live::Live(const Live&) : Live() {}

Live::~Live() {
    g_live.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace detail

namespace {

const std::vector<com::ClassInfo>& Classes() {
    // Built on first use, so it is ready when registration runs during static initialization.
    // RegisterClasses picks entries by position, so keep this order.
    static const std::vector<com::ClassInfo> classes = {
        {kClsidVar, kProgIdVar, "Ara.AraVar", "AraVar Class", kLibId},
        {kClsidConcept, kProgIdConcept, "Ara.AraConcept", "AraConcept Class", kLibId},
        {kClsidVars, kProgIdVars, "Ara.AraVars", "AraVars Class", kLibId},
        {kClsidConcepts, kProgIdConcepts, "Ara.Concepts", "Concepts Class", kLibId},
    };
    return classes;
}

const com::TypeLibInfo kTypeLib{kLibId, "1.0", "409", kTypeLibHelp};

}  // namespace

bool RegisterClasses() {
    static std::once_flag once;
    // Later calls register nothing and still return true.
    std::call_once(once, [] {
        const auto& c = Classes();
        com::RegisterClass<IVar>(c[0], detail::NewVar);
        com::RegisterClass<IConcept>(c[1], detail::NewConcept);
        com::RegisterClass<IVars>(c[2], detail::NewVars);
        com::RegisterClass<IConcepts>(c[3], detail::NewConcepts);
    });
    return true;
}

namespace {
[[maybe_unused]] const bool g_registeredAtLoad = RegisterClasses();
}  // namespace

long DllRegisterServer() {
    // The function's own address identifies the module that holds this code.
    return com::RegisterServer(
        Classes(), kTypeLib, com::ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer)));
}

long DllUnregisterServer() {
    return com::UnregisterServer(Classes(), kTypeLib);
}

bool DllCanUnloadNow() {
    return detail::g_live.load() == 0;
}

}  // namespace melquin
