#pragma once
// What the library's tests share: result codes of a call, the texts of a collection,
// and new objects by ProgID.
#include <string>

#include "quimbel/quimbel.h"
#include "rt/error.h"

namespace quimbel::testing {

// The result code a call throws, 0 when it returns.
template <class F>
long CodeOf(F&& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.Number();
    }
    return 0;
}

// "code=value" of each entry in order, joined by ",".
inline std::string Entries(ICatalogos& c) {
    std::string s;
    for (int32_t i = 0; i < c.Count(); ++i) {
        auto e = c.Item(rt::Variant(i));
        if (i) s += ",";
        s += e->Codigo().value_or("") + "=" + e->Valor().value_or("");
    }
    return s;
}

inline std::shared_ptr<ICatalogos> NewCatalogos() {
    return com::Create<ICatalogos>("Quimbel.Catalogos");
}
inline std::shared_ptr<IProductos> NewProductos() {
    return com::Create<IProductos>("Quimbel.Productos");
}
inline std::shared_ptr<IProducto> NewProducto() {
    return com::Create<IProducto>("Quimbel.Producto");
}

}  // namespace quimbel::testing
