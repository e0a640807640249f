// The factory table, self-registration and the live-object count.
#include <mutex>
#include <vector>

#include "brumet/brumet.h"
#include "com/com.h"
#include "murvo/murvo.h"
#include "wendar32/srvbuf.h"

namespace murvo {

namespace detail {
extern std::atomic<long> gVivos;
}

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
        com::RegisterClass<IValidaPost>(Clases()[0], CreateValidaPost);
        // What the engine creates by ProgID, filed even where a linker dropped the
        // libraries' own start-up.
        brumet::RegisterClasses();
        wendar32::RegisterClasses();
        melquin::RegisterClasses();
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

}  // namespace murvo
