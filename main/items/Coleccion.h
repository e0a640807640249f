#pragma once
// An ordered, keyed collection of counted references: elements keep their insertion
// order, each under a text key unique in the collection. An element handed out stays
// valid while its holder keeps it, also after it has left the collection.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rt/error.h"

namespace items {

inline constexpr long kClaveRepetida = 457;

template <class T>
class Coleccion {
  public:
    // Appends under `clave`; a key already used raises 457 and leaves the collection as it was.
    void Agregar(const std::string& clave, std::shared_ptr<T> elemento) {
        for (const Entrada& e : elementos_)
            if (e.clave == clave)
                rt::Raise(kClaveRepetida, "Collection.Add",
                          "This key is already associated with an element of this collection");
        elementos_.push_back({clave, std::move(elemento)});
    }
    // By position from 1 (9 outside 1..Count) or by key (5 when not there).
    std::shared_ptr<T> Item(int32_t posicion) const { return elementos_[Indice(posicion)].valor; }
    std::shared_ptr<T> Item(const std::string& clave) const {
        return elementos_[Indice(clave)].valor;
    }
    int32_t Count() const { return static_cast<int32_t>(elementos_.size()); }
    void Remove(int32_t posicion) { elementos_.erase(elementos_.begin() + Indice(posicion)); }
    void Remove(const std::string& clave) { elementos_.erase(elementos_.begin() + Indice(clave)); }
    // The elements in insertion order.
    std::vector<std::shared_ptr<T>> NewEnum() const {
        std::vector<std::shared_ptr<T>> v;
        v.reserve(elementos_.size());
        for (const Entrada& e : elementos_) v.push_back(e.valor);
        return v;
    }
    void Clear() {
        while (Count() > 0) Remove(1);
    }

  private:
    std::ptrdiff_t Indice(int32_t posicion) const {
        if (posicion < 1 || posicion > Count())
            rt::Raise(rt::err::kSubscriptOutOfRange, "Collection.Item", "Subscript out of range");
        return posicion - 1;
    }
    std::ptrdiff_t Indice(const std::string& clave) const {
        for (size_t i = 0; i < elementos_.size(); ++i)
            if (elementos_[i].clave == clave) return static_cast<std::ptrdiff_t>(i);
        rt::Raise(rt::err::kInvalidProcedureCall, "Collection.Item",
                  "Invalid procedure call or argument");
    }

    struct Entrada {
        std::string clave;
        std::shared_ptr<T> valor;
    };
    std::vector<Entrada> elementos_;
};

}  // namespace items
