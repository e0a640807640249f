#pragma once
// Triggers on the test database, for the tests of what a refused write leaves behind and of
// the order rows go in: the embedded file's own statement, or on the database server (whose
// layer takes no triggers) the same trigger written for the server and sent to it directly,
// as a function run for each row. Tables and columns are named as in the program's SQL;
// `cuando` is a condition on the row (NEW.x, OLD.x) that both engines read alike.
//
//   decltest::Rechaza(tdb, "falla", "BEFORE INSERT ON TRC");
//   decltest::Disparador(tdb, "borrado", "AFTER DELETE ON DDT",
//                        "INSERT INTO BORRADOS (ID) VALUES (OLD.IDDTEXT)");
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>

#include "testsupport/pg_server.h"
#include "testsupport/test_database.h"

namespace decltest {

namespace detail {

// Runs SQL on the server's test database, outside the program's layer.
inline void EnServidor(const std::string& sql) {
    PGconn* c = PQconnectdb(testsupport::SharedPgServer().ConnInfo().c_str());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    const std::string error = PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
    ASSERT_TRUE(ok) << error << sql;
}

// A trigger `nombre` run `momento` ("BEFORE UPDATE ON DDT") for each row where `cuando`
// holds; its body on each engine.
inline void Crea(testsupport::TestDatabase& tdb, const std::string& nombre,
                 const std::string& momento, const std::string& cuando,
                 const std::string& enArchivo, const std::string& enServidor) {
    const std::string condicion = cuando.empty() ? "" : " WHEN (" + cuando + ")";
    if (!tdb.OnServer())
        return tdb.Exec("CREATE TRIGGER " + nombre + " " + momento + condicion + " BEGIN " +
                        enArchivo + "; END");
    EnServidor("CREATE FUNCTION " + nombre + "() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN " +
               enServidor + "; END$$; CREATE TRIGGER " + nombre + " " + momento + " FOR EACH ROW" +
               condicion + " EXECUTE FUNCTION " + nombre + "()");
}

}  // namespace detail

// The write `momento` names fails, for the rows where `cuando` holds (every row when empty).
inline void Rechaza(testsupport::TestDatabase& tdb, const std::string& nombre,
                    const std::string& momento, const std::string& cuando = "") {
    detail::Crea(tdb, nombre, momento, cuando, "SELECT RAISE(ABORT, 'falla inyectada')",
                 "RAISE EXCEPTION 'falla inyectada'");
}

// After each row `momento` names, `sentencia` runs (an INSERT, UPDATE or DELETE).
inline void Disparador(testsupport::TestDatabase& tdb, const std::string& nombre,
                       const std::string& momento, const std::string& sentencia) {
    detail::Crea(tdb, nombre, momento, "", sentencia, sentencia + "; RETURN NULL");
}

// The trigger is gone (nothing when there is none).
inline void Quita(testsupport::TestDatabase& tdb, const std::string& nombre) {
    if (!tdb.OnServer()) return tdb.Exec("DROP TRIGGER IF EXISTS " + nombre);
    detail::EnServidor("DROP FUNCTION IF EXISTS " + nombre + "() CASCADE");
}

}  // namespace decltest
