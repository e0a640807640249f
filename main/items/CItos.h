#pragma once
// The quantity discharged per intervening agency during one cancellation check, and
// whether every agency's total matches the item's declared quantity.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "items/Coleccion.h"
#include "rt/decimal.h"

class CIto {
  public:
    rt::Decimal Cantidad() const { return cantidad_; }
    void SetCantidad(const rt::Decimal& v) { cantidad_ = v; }
    std::string Ista() const { return ista_; }
    void SetIsta(const std::string& v) { ista_ = v; }

  private:
    std::string ista_;
    rt::Decimal cantidad_;
};

class CItos {
  public:
    // Adds the quantity to the agency's entry, creating it when missing.
    std::shared_ptr<CIto> Update(const std::string& ista, const rt::Decimal& cantidad);
    // Creates the entry under the agency's code; a code already present raises 457.
    std::shared_ptr<CIto> Add(const std::string& ista, const rt::Decimal& cantidad);
    std::shared_ptr<CIto> Item(int32_t posicion) const { return col_.Item(posicion); }
    std::shared_ptr<CIto> Item(const std::string& clave) const { return col_.Item(clave); }
    int32_t Count() const { return col_.Count(); }
    void Remove(int32_t posicion) { col_.Remove(posicion); }
    void Remove(const std::string& clave) { col_.Remove(clave); }
    std::vector<std::shared_ptr<CIto>> NewEnum() const { return col_.NewEnum(); }
    void Clear() { col_.Clear(); }

    // The first entry with that agency code (exact text); null when none.
    std::shared_ptr<CIto> Find(const std::string& ista) const;
    // True when every agency's total equals the item's quantity exactly (each agency by
    // itself, nothing summed across agencies); an empty collection answers True.
    bool VerifCantidad(const rt::Decimal& cantidad) const;

  private:
    items::Coleccion<CIto> col_;
};
