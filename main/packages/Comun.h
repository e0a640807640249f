#pragma once
// What the packages group's sources share: the program's database and a text column.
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

}  // namespace packages
