#pragma once
// What the library's sources share: failure reporting under a class's identity, the
// count of live objects, the code-page helpers and the element factories.
#include <memory>
#include <string>
#include <string_view>

#include "quimbel/quimbel.h"

namespace quimbel::detail {

// The class and interface a failure is reported under.
struct Identity {
    const char* progId;
    const char* interfaceName;
};

inline constexpr Identity kProductoId{kProgIdProducto, "IProducto"};
inline constexpr Identity kCatalogoId{kProgIdCatalogo, "ICatalogo"};
inline constexpr Identity kCatalogosId{kProgIdCatalogos, "ICatalogos"};
inline constexpr Identity kProductosId{kProgIdProductos, "IProductos"};
inline constexpr Identity kCodEanId{kProgIdCodEan, "ICodEan"};

// Throws a plain result code (E_POINTER, E_INVALIDARG); no error information is set.
[[noreturn]] void Fail(long code, const Identity& who);
// Sets the thread's error information (text, who) and throws code with the text.
[[noreturn]] void FailWithInfo(long code, const std::string& text, const Identity& who);

// A member of every object of the library: counts it as alive (DllCanUnloadNow).
class Live {
  public:
    Live();
    Live(const Live&);
    Live& operator=(const Live&) = default;
    ~Live();
};

// The text through Windows-1252 and back: what the code page lacks becomes "?".
std::string ThroughCp1252(std::string_view utf8);

// The order of codes: by characters' codes, a prefix first, case significant. An unset
// text sorts as "".
int CompareCodes(const Text& a, const Text& b);

std::shared_ptr<ICatalogo> NewCatalogo();
std::shared_ptr<IProducto> NewProducto();
std::shared_ptr<ICatalogos> NewCatalogos();
std::shared_ptr<IProductos> NewProductos();
std::shared_ptr<ICodEan> NewCodEan();

}  // namespace quimbel::detail
