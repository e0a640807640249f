// The count of live objects, the factory table and self-registration.
#include <atomic>
#include <mutex>
#include <vector>

#include "brumet/brumet.h"
#include "convert_impl.h"

namespace zintel {
namespace detail {
namespace {
std::atomic<long> gVivos{0};
}  // namespace

void ObjetoCreado() {
    gVivos.fetch_add(1, std::memory_order_relaxed);
}
void ObjetoDestruido() {
    gVivos.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace detail

namespace {

const std::vector<com::ClassInfo>& Clases() {
    static const std::vector<com::ClassInfo> clases = {
        {kClsid, kProgId, kProgIdIndependent, kClassHelp, kLibId, "Apartment"},
    };
    return clases;
}

const com::TypeLibInfo kTypeLib{kLibId, "1.0", "409", kTypeLibHelp};

}  // namespace

bool RegisterClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        com::RegisterClass<IConvert>(Clases()[0], CreateConvert);
        // The data-access class the object creates by ProgID, filed even where a linker
        // dropped its library's own start-up.
        brumet::RegisterClasses();
    });
    return true;
}

namespace {
[[maybe_unused]] const bool gRegistradaAlCargar = RegisterClasses();
}  // namespace

long DllRegisterServer() {
    return com::RegisterServer(
        Clases(), kTypeLib, com::ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer)));
}

long DllUnregisterServer() {
    return com::UnregisterServer(Clases(), kTypeLib);
}

bool DllCanUnloadNow() {
    return detail::gVivos.load() == 0;
}

}  // namespace zintel
