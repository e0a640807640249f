/*
 * Forwards card commands to C functions of a shared library that is opened at run time instead of
 * being linked. One process-wide Binding holds the folder, the handle and a generation number
 * under a mutex, and each wrapper owns a static Funcion that caches its pointer with the
 * generation it was found in. The first call opens the library and looks the name up. Changing the
 * folder closes the library and raises the generation, which makes the cached pointers stale.
 */
#include "nalvet.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "com/com.h"
#include "nalvet/nalvet.h"
#include "rt/error.h"

namespace trelvin::nalvet {

namespace {

inline constexpr long kErrEntryPoint = 453;  // the runtime's "DLL entry point not found"

struct Binding {
    std::mutex mutex;
    std::string folder;  // "" for the program's own
    void* handle = nullptr;
    // Starts at 0 while a new Funcion holds -1, so a pointer that was never looked up can't pass
    // for a current one.
    int generation = 0;  // bumped whenever the bindings are forgotten
};

// A function-local static is built on first use, so a wrapper called during static initialisation
// still finds it ready.
Binding& State() {
    static Binding b;
    return b;
}

std::string OwnFolder() {
    const std::string self = com::ModulePathOf(reinterpret_cast<const void*>(&Folder));
    if (self.empty()) return "";
    return std::filesystem::path(self).parent_path().string();
}

// The library's handle, loaded by its full path (never searched for, so the working
// directory and the search path play no part).
void* Handle(Binding& b) {
    if (b.handle) return b.handle;
    const std::string folder = b.folder.empty() ? OwnFolder() : b.folder;
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    // A relative folder would make dlopen depend on the working directory, so it is refused like a
    // missing file.
    if (folder.empty() || !std::filesystem::path(folder).is_absolute())
        rt::Raise(rt::err::kFileNotFound, "Trelvin", "No se encontró el archivo: " + path);
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a card command. After
    // a failure the handle stays null, so the next call tries again.
    b.handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!b.handle)
        rt::Raise(rt::err::kFileNotFound, "Trelvin", "No se encontró el archivo: " + path);
    return b.handle;
}

// One function of the library, looked up on its first call (and again after the
// bindings were forgotten).
template <class Fn>
class Funcion {
  public:
    explicit Funcion(const char* name) : name_(name) {}
    Fn Get() {
        Binding& b = State();
        std::lock_guard<std::mutex> lock(b.mutex);
        // After one change of folder the generation goes from 0 to 1, so a pointer stored with 0
        // is looked up again.
        if (fn_ && generation_ == b.generation) return fn_;
        void* f = ::dlsym(Handle(b), name_);
        if (!f)
            rt::Raise(kErrEntryPoint, "Trelvin",
                      std::string("No se encuentra el punto de entrada ") + name_ +
                          " en la biblioteca Nalvet");
        fn_ = reinterpret_cast<Fn>(f);
        generation_ = b.generation;
        return fn_;
    }

  private:
    const char* name_;
    Fn fn_ = nullptr;
    int generation_ = -1;
};

}  // namespace

std::string Folder() {
    Binding& b = State();
    std::lock_guard<std::mutex> lock(b.mutex);
    return b.folder.empty() ? OwnFolder() : b.folder;
}

void UseFolderForTests(const std::string& folder) {
    Binding& b = State();
    std::lock_guard<std::mutex> lock(b.mutex);
    // Pointers into the closed library may dangle from here on; the new generation below keeps Get
    // from returning them.
    if (b.handle) ::dlclose(b.handle);
    b.handle = nullptr;
    b.folder = folder;
    ++b.generation;
}

int32_t CardPowerOn() {
    static Funcion<NalvetFn_Void> f("CardPowerOn");
    return f.Get()();
}

int32_t CardPowerOff() {
    static Funcion<NalvetFn_Void> f("CardPowerOff");
    return f.Get()();
}

int32_t RdFil(int32_t file, int32_t length, unsigned char* buffer, int32_t offset) {
    static Funcion<NalvetFn_RdFil> f("RdFil");
    return f.Get()(file, length, buffer, offset);
}

int32_t UpdFil(int32_t file, int32_t length, const unsigned char* data, int32_t offset) {
    static Funcion<NalvetFn_UpdFil> f("UpdFil");
    return f.Get()(file, length, data, offset);
}

int32_t ChkCod(int32_t number, const unsigned char* code) {
    static Funcion<NalvetFn_Cod> f("ChkCod");
    return f.Get()(number, code);
}

int32_t UpdCod(int32_t number, const unsigned char* code) {
    static Funcion<NalvetFn_Cod> f("UpdCod");
    return f.Get()(number, code);
}

int32_t GetCardSerialNumber(char* room) {
    static Funcion<NalvetFn_GetCardSerialNumber> f("GetCardSerialNumber");
    return f.Get()(room);
}

int32_t TarjError(int32_t code, char* room) {
    static Funcion<NalvetFn_TarjError> f("TarjError");
    return f.Get()(code, room);
}

}  // namespace trelvin::nalvet
