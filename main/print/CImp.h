#pragma once
// One printed box (CImp) and an ordered list of them (CColImp). The sheet builders append
// boxes while they read the declaration and then store the list in the print table IMP.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/variant.h"

namespace print {

class CImp {
  public:
    std::string Posicion;  // box number as decimal text ("143")
    std::string Valor;     // the text printed
    std::string Nombre;    // the builder's label; never stored
};

// Entries keep their order of appending; an entry may carry a key unique in the list.
// Positions are 1-based. A duplicate key, or a position or key naming no entry, raises the
// list's own error.
class CColImp {
  public:
    CImp& Add(const std::string& nombre, const std::string& valor, const std::string& posicion,
              const std::string& key = "");
    void Clear();
    // By 1-based position (a number) or by key (a text).
    CImp& Item(const rt::Variant& vntIndexKey);
    const CImp& Item(const rt::Variant& vntIndexKey) const;
    void Remove(const rt::Variant& vntIndexKey);
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // The entries in the order of appending (the list itself).
    const std::vector<std::unique_ptr<CImp>>& ColItems() const { return items_; }

  private:
    size_t Indice(const rt::Variant& vntIndexKey) const;
    std::vector<std::unique_ptr<CImp>> items_;
    std::vector<std::string> keys_;  // parallel to items_; empty for no key
};

}  // namespace print
