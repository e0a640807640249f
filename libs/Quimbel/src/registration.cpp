// Failure reporting, the count of live objects, the factory table and
// self-registration.
#include <atomic>
#include <mutex>

#include "quimbel_internal.h"
#include "rt/error.h"

namespace quimbel {
namespace detail {
namespace {

// Only Live's constructors and destructor change the count. Relaxed updates are enough because the
// count orders no other memory, and constant initialisation makes it usable before load-time
// initialisers run.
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

// The error information is set before the throw, so a catcher can already read it. It also carries
// the interface name, which the exception does not.
void FailWithInfo(long code, const std::string& text, const Identity& who) {
    com::SetErrorInfo({text, who.progId, who.interfaceName});
    throw rt::Error(code, who.progId, text);
}

Live::Live() {
    g_live.fetch_add(1, std::memory_order_relaxed);
}

// A copy is one more live object. A defaulted copy constructor would skip the increment while the
// destructor still subtracts, driving the count too low.
Live::Live(const Live&) : Live() {}

Live::~Live() {
    g_live.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace detail

namespace {

// A function-local static is built on first use, so registration during static initialisation
// finds it ready. RegisterClasses picks rows by position, so a reordered row would pair a class
// with the wrong factory.
const std::vector<com::ClassInfo>& Classes() {
    static const std::vector<com::ClassInfo> classes = {
        {kClsidProducto, kProgIdProducto, "Quimbel.Producto", "Producto Class", kLibId},
        {kClsidCatalogo, kProgIdCatalogo, "Quimbel.Catalogo", "Catalogo Class", kLibId},
        {kClsidCatalogos, kProgIdCatalogos, "Quimbel.Catalogos", "Catalogos Class", kLibId},
        {kClsidProductos, kProgIdProductos, "Quimbel.Productos", "Productos Class", kLibId},
        {kClsidCodEan, kProgIdCodEan, "Quimbel.CodEan", "CodEan Class", kLibId},
    };
    return classes;
}

const com::TypeLibInfo kTypeLib{kLibId, "1.0", "0", kTypeLibHelp};

}  // namespace

// The views point at string literals and so never dangle; an unknown number gives an empty view.
std::string_view Mensaje(int number) {
    switch (number) {
        case kMsgSinParametros:
            return "Es obligatorio informar uno de los parametros";
        case kMsgSinCuit:
            return "La propiedad CUIT es obligatoria debe informarla";
        case kMsgSinFecha:
            return "La propiedad FECHA es obligatoria debe informarla";
        case kMsgFormatoFecha:
            return "Error en el formato de la fecha, el formato permitido es YYYY-MM-DD";
        case kMsgParseo:
            return "Error al parsear la informacion de catalogo";
        default:
            return "";
    }
}

// Running once means a later call does not overwrite a factory registered since. The result is
// constant and exists so that a variable's initialiser can make the call.
bool RegisterClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        const auto& c = Classes();
        com::RegisterClass<IProducto>(c[0], detail::NewProducto);
        com::RegisterClass<ICatalogo>(c[1], detail::NewCatalogo);
        com::RegisterClass<ICatalogos>(c[2], detail::NewCatalogos);
        com::RegisterClass<IProductos>(c[3], detail::NewProductos);
        com::RegisterClass<ICodEan>(c[4], detail::NewCodEan);
    });
    return true;
}

namespace {
[[maybe_unused]] const bool g_registeredAtLoad = RegisterClasses();
}  // namespace

// The function's own address tells ModulePathOf which loaded module to register.
long DllRegisterServer() {
    return com::RegisterServer(
        Classes(), kTypeLib, com::ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer)));
}

long DllUnregisterServer() {
    return com::UnregisterServer(Classes(), kTypeLib);
}

bool DllCanUnloadNow() {
    return detail::g_live.load() == 0;
}

}  // namespace quimbel
