#pragma once
// What the packages group's sources share: the program's database, a text column and the
// filter on a manifest title.
#include <string>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"

namespace packages {

inline CDataBase& Db() {
    return Globales::DataBase();
}

// A column of the current row as text; Null reads as empty.
inline std::string Campo(ado::Recordset& rs, const char* c) {
    return UtilFnc::NzStr(rs[c]);
}

// The record-set criterion that keeps the manifest title `id` (its apostrophes doubled).
inline std::string FiltroTitulo(const std::string& id) {
    return "ITITDECPER = '" + UtilFnc::DobleComilla(rt::Variant(id)) + "'";
}

// Keeps only the manifest title `id` in the titles and stands on it when there is one.
inline void FiltraTitulo(ado::Recordset& rs, const std::string& id) {
    rs.SetFilter(rt::Variant(FiltroTitulo(id)));
    if (!rs.Eof() || !rs.Bof()) rs.MoveFirst();
}

}  // namespace packages
