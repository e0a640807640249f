/*
 * Keeps an ordered list of printed boxes in two parallel vectors, one owning the boxes and one
 * holding their keys. Whatever adds or removes an entry must change both, or keys would point at
 * the wrong boxes. Item and Remove both find their entry through Indice, which raises an error
 * instead of returning a missing position.
 */
#include "print/CImp.h"

#include <algorithm>

#include "rt/error.h"

namespace print {

namespace {
constexpr const char* kSource = "CColImp";
}

CImp& CColImp::Add(const std::string& nombre, const std::string& valor,
                   const std::string& posicion, const std::string& key) {
    // Checked before anything is appended, so a refused key leaves the list unchanged. Empty keys
    // may repeat.
    if (!key.empty() && std::find(keys_.begin(), keys_.end(), key) != keys_.end())
        rt::Raise(457, kSource, "This key is already associated with an element of this collection");
    auto imp = std::make_unique<CImp>();
    imp->Nombre = nombre;
    imp->Valor = valor;
    imp->Posicion = posicion;
    items_.push_back(std::move(imp));
    keys_.push_back(key);
    return *items_.back();
}

void CColImp::Clear() {
    items_.clear();
    keys_.clear();
}

size_t CColImp::Indice(const rt::Variant& vntIndexKey) const {
    if (vntIndexKey.IsString()) {
        const std::string key = vntIndexKey.ToString();
        // An empty text never matches; otherwise it would find the first entry without a key.
        auto it = key.empty() ? keys_.end() : std::find(keys_.begin(), keys_.end(), key);
        if (it == keys_.end()) rt::Raise(rt::err::kInvalidProcedureCall, kSource, "Invalid procedure call or argument");
        return static_cast<size_t>(it - keys_.begin());
    }
    const long pos = vntIndexKey.ToLong();
    if (pos < 1 || pos > Count()) rt::Raise(rt::err::kSubscriptOutOfRange, kSource, "Subscript out of range");
    return static_cast<size_t>(pos - 1);
}

CImp& CColImp::Item(const rt::Variant& vntIndexKey) {
    return *items_[Indice(vntIndexKey)];
}

const CImp& CColImp::Item(const rt::Variant& vntIndexKey) const {
    return *items_[Indice(vntIndexKey)];
}

void CColImp::Remove(const rt::Variant& vntIndexKey) {
    const size_t i = Indice(vntIndexKey);
    items_.erase(items_.begin() + static_cast<long>(i));
    keys_.erase(keys_.begin() + static_cast<long>(i));
}

}  // namespace print
