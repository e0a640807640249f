#pragma once
// RestTablas: the fixed catalogue of the tables the maintenance commands act on, by
// kind ("A" application tables to empty, "R" reference tables to empty, "T" forced
// download, "C" copy to text files), and the status reset of declarations, items and
// gross-income records. No state.
#include <string>
#include <vector>

class CDataBase;

namespace RestTablas {

// An entry: code, description, group letter, download mark ("T" or ""), then the
// child tables (kind "A"; a single "" when none). Kinds R, T and C have five elements.
using Entrada = std::vector<std::string>;
using Catalogo = std::vector<Entrada>;

// Elements of an entry.
inline constexpr size_t kCodigo = 0;
inline constexpr size_t kDescripcion = 1;
inline constexpr size_t kGrupo = 2;
inline constexpr size_t kMarca = 3;
inline constexpr size_t kHijos = 4;

// Fills `catalogo` with a new list for "A", "R", "T" or "C" (exactly, upper case);
// any other kind leaves it as it was.
void CatalogoTablas(const std::string& tipo, Catalogo& catalogo);

// The first step of a transaction that empties or replaces whole tables (the
// maintenance's emptying, the restore), before any row of them: the INI rows of the
// downloaded tables among `tablas` (Telecarga::BloqueaTablas), then the lock by name
// "TABLA <name>" of each application table among them (kind A's catalogue and the
// backup's tables, those the schema has), in ascending name and in one statement. Two
// such runs on one server so wait for each other in one order, never each for the other.
void BloqueaTablas(CDataBase& db, const std::vector<std::string>& tablas);

// Marks statuses invalid: "A" every DDT, ART and CIB row; "IB", "I", "G", "B", "P"
// those of the declaration in course; any other code does nothing.
void InvalidaEstados(const std::string& codigo);

}  // namespace RestTablas
