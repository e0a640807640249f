#pragma once
// The raw side of a benchmark: the same statements straight through sqlite3, on a copy
// of the tables the program created. Errors are not checked: the benchmark compares the
// rows both sides leave before it times them.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "testsupport/test_database.h"

namespace crudo {

// The DDL of those tables and their indexes as the program created them, without the
// program's collations, which only its own connection knows.
inline std::string Esquema(testsupport::TestDatabase& tdb, const std::vector<std::string>& tablas) {
    std::string lista;
    for (const std::string& t : tablas) lista += std::string(lista.empty() ? "'" : ", '") + t + "'";
    auto rs = tdb.Query("SELECT sql FROM sqlite_master WHERE tbl_name IN (" + lista +
                        ") AND sql IS NOT NULL ORDER BY type DESC");
    std::string ddl;
    for (; !rs->Eof(); rs->MoveNext()) {
        std::string sql = rs->Value("sql").ToString();
        for (const std::string quita : {" COLLATE TEXT_CI", " COLLATE TEKAL_DEC"})
            for (size_t at; (at = sql.find(quita)) != std::string::npos;)
                sql.erase(at, quita.size());
        ddl += sql + ";";
    }
    return ddl;
}

// One raw connection and the statement helpers its benchmark uses.
struct Conexion {
    sqlite3* db = nullptr;

    sqlite3_stmt* Prepara(const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        return st;
    }
    void Ejecuta(const std::string& sql) {
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    static void Texto(sqlite3_stmt* st, int n, const std::string& v) {
        sqlite3_bind_text(st, n, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    // Runs the statement once and readies it for the next values.
    static void Corre(sqlite3_stmt* st) {
        sqlite3_step(st);
        sqlite3_reset(st);
    }
};

}  // namespace crudo
