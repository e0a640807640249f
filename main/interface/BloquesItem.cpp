/*
 * Gives the block checks a common way to read the staged set. LeeBloque copies the filtered
 * records into a Bloque, so a check can look up fields in any order, and even delete records by
 * their bookmarks, without reading the set again. RegistroDelItem looks beyond that filter, and
 * the remaining functions turn staged texts into numbers and back.
 */
#include "interface/BloquesItem.h"

#include "core/UtilFnc.h"
#include "rt/format.h"
#include "rt/text.h"

namespace LeeArchivo::bloques {

// The loop runs to the end so that a later duplicate replaces an earlier one. The pointer refers
// into campos and is valid only while that vector stays unchanged.
const Campo* Bloque::Busca(const std::string& nombre) const {
    const Campo* r = nullptr;
    for (const auto& c : campos)
        if (c.nombre == nombre) r = &c;
    return r;
}

std::string Bloque::Valor(const std::string& nombre) const {
    const Campo* c = Busca(nombre);
    return c ? c->valor : std::string();
}

Bloque LeeBloque(ado::RecordsetPtr& rs) {
    Bloque b;
    // An empty block returns the defaults, item 0 and vacio true, without moving the set.
    if (rs->RecordCount() == 0) return b;
    rs->MoveFirst();
    const rt::Variant item = rs->Value("ITEM");
    b.item = item.IsNull() ? 0 : static_cast<int32_t>(item.ToLong());
    b.vacio = false;
    for (; !rs->Eof(); rs->MoveNext())
        b.campos.push_back({UtilFnc::NzStr(rs->Value("CAMPO")), UtilFnc::NzStr(rs->Value("VALOR")),
                            rs->Bookmark()});
    rs->MoveFirst();
    return b;
}

bool RegistroDelItem(ado::RecordsetPtr& rs, const std::string& tabla, int32_t item,
                     const std::string& campo, bool borra) {
    auto todos = rs->Clone();
    if (todos->RecordCount() == 0) return false;
    auto& f = todos->Fields();
    const auto fTabla = f["TABLA"], fCampo = f["CAMPO"], fItem = f["ITEM"];
    for (todos->MoveFirst(); !todos->Eof(); todos->MoveNext()) {
        if (UtilFnc::NzStr(fTabla.Value()) != tabla) continue;
        const rt::Variant n = fItem.Value();
        // A record with a null ITEM matches no item, not even item 0.
        if (n.IsNull() || n.ToLong() != item) continue;
        if (!campo.empty() && UtilFnc::NzStr(fCampo.Value()) != campo) continue;
        if (borra) {
            todos->Delete();
            todos->UpdateBatch();
        }
        return true;
    }
    return false;
}

std::string Cuatro(int32_t numero) {
    return rt::Format(rt::Variant(numero), "0000");
}

std::optional<long> Entero(const std::string& texto) {
    if (texto.empty()) return std::nullopt;
    // The result is exact up to nine digits; beyond that it only shows that the number is large,
    // as "12345678901" gives 1234567890.
    long n = 0;
    for (char c : texto) {
        if (c < '0' || c > '9') return std::nullopt;
        // Past a billion the size no longer matters to any limit.
        if (n < 1'000'000'000L) n = n * 10 + (c - '0');
    }
    return n;
}

rt::Decimal Numero(const std::string& texto) {
    const std::string t = rt::Replace(rt::Trim(texto), ",", ".");
    // Zero therefore stands for a missing, an unreadable and a real zero amount alike; callers
    // that test IsZero treat the three the same.
    return rt::Decimal::TryParse(t).value_or(rt::Decimal(0));
}

}  // namespace LeeArchivo::bloques
