#pragma once
// What the item block checks (subitems, advantages, labels, cancellations) share: the
// fields of the one block under the caller's filter, and the texts of their rows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ado/recordset.h"
#include "rt/decimal.h"
#include "rt/variant.h"

namespace LeeArchivo::bloques {

// One staged record of the block.
struct Campo {
    std::string nombre, valor;
    rt::Variant marca;
};

// The block's records in stored order, and the ITEM of its first one.
struct Bloque {
    std::vector<Campo> campos;
    int32_t item = 0;
    bool vacio = true;
    // The value of the field's last record; "" when the block has none.
    std::string Valor(const std::string& nombre) const;
    // The field's last record; nullptr when none.
    const Campo* Busca(const std::string& nombre) const;
};

// Reads the block under the set's filter and leaves the set on its first record.
Bloque LeeBloque(ado::RecordsetPtr& rs);
// Whether the whole staged set (the caller's filter aside) holds a record of the table
// and item, and of the field when one is given; with `borra` the first one found is
// deleted. Read through a clone, so that the caller's filter and position stay.
bool RegistroDelItem(ado::RecordsetPtr& rs, const std::string& tabla, int32_t item,
                     const std::string& campo = "", bool borra = false);
// A number written with four digits ("0003").
std::string Cuatro(int32_t numero);
// The text read as a whole number: digits only; nullopt otherwise.
std::optional<long> Entero(const std::string& texto);
// A staged number (decimal comma, or a point as the file gave it); 0 for an empty text
// or one that is no number.
rt::Decimal Numero(const std::string& texto);

}  // namespace LeeArchivo::bloques

namespace LeeArchivo::bloques {

// How a suffix check ended: the suffixes valid, refused by the validator (its
// refusal or an empty value in brackets), or the check could not be made (validator
// missing, its start-up failed, the service unreachable, any other failure).
enum class Sufijos { Validos, Rechazados, Falla };
Sufijos CompruebaSufijos(const std::string& posicion, std::string& sufijos, std::string& mensaje);

}  // namespace LeeArchivo::bloques
