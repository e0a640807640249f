#pragma once
// A database that refuses to insert the rows of a table that meet a condition, with a
// message, as a full disk or a refused row would: a trigger in each engine's own dialect
// (the program's SQL has no triggers on the server, so there it is made directly), each
// refusing as a broken constraint does.
//
//   postshipmenttest::Rechaza(tdb, "AFI", "NEW.IAFIDOC = 'FAC-1'", "rechazada");
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>

#include "testsupport/pg_server.h"
#include "testsupport/test_database.h"

namespace postshipmenttest {

// `condicion` over the new row (NEW.COLUMNA), empty for every row.
inline void Rechaza(testsupport::TestDatabase& tdb, const std::string& tabla,
                    const std::string& condicion, const std::string& mensaje) {
    const std::string nombre = tabla + "_RECHAZA";
    if (!tdb.OnServer()) {
        tdb.Exec("CREATE TRIGGER " + nombre + " BEFORE INSERT ON " + tabla +
                 (condicion.empty() ? "" : " WHEN " + condicion) + " BEGIN SELECT RAISE(ABORT, '" +
                 mensaje + "'); END");
        return;
    }
    const std::string sql =
        "CREATE FUNCTION " + nombre + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF " +
        (condicion.empty() ? "TRUE" : condicion) + " THEN RAISE EXCEPTION '" + mensaje +
        "' USING ERRCODE = 'check_violation'; END IF; RETURN NEW; END $$; CREATE TRIGGER " +
        nombre + " BEFORE INSERT ON " + tabla + " FOR EACH ROW EXECUTE FUNCTION " + nombre + "()";
    PGconn* c = PQconnectdb(
        testsupport::SharedPgServer().ConnInfo(testsupport::PgServer::kDatabase).c_str());
    PGresult* r = PQexec(c, sql.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
}

}  // namespace postshipmenttest
