#pragma once
// A write the database refuses, on either engine, for the tests of a writer that fails
// part-way (a full disk, a row locked elsewhere): the table's inserts or updates whose new
// row meets a condition fail with the text given, as an integrity violation.
//
//   itemstest::Rechaza(tdb, "no_dcp", "INSERT", "DCP", "NEW.CCUP = 'C2'", "no");
//
// The embedded file takes a trigger of its own SQL. The server's triggers are written in
// its own language, which the data layer does not translate, so they are made over a
// connection of their own to the test's database.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "testsupport/pg_server.h"
#include "testsupport/test_database.h"

namespace itemstest {

// Runs SQL of the server's own on the test's database.
inline void EjecutaEnServidor(const std::string& sql) {
    std::unique_ptr<PGconn, void (*)(PGconn*)> c(
        PQconnectdb(testsupport::SharedPgServer().ConnInfo().c_str()), PQfinish);
    if (PQstatus(c.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string("test server: ") + PQerrorMessage(c.get()));
    PGresult* r = PQexec(c.get(), ("SET client_min_messages = warning; " + sql).c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok) throw std::runtime_error(sql + ": " + PQerrorMessage(c.get()));
}

// `evento` is INSERT or UPDATE; `cuando` a condition on NEW that both engines read alike
// ("" for every row).
inline void Rechaza(testsupport::TestDatabase& tdb, const std::string& nombre,
                    const std::string& evento, const std::string& tabla, const std::string& cuando,
                    const std::string& texto) {
    if (!tdb.OnServer()) {
        tdb.Exec("CREATE TRIGGER " + nombre + " BEFORE " + evento + " ON " + tabla +
                 (cuando.empty() ? "" : " WHEN " + cuando) + " BEGIN SELECT RAISE(ABORT, '" +
                 texto + "'); END");
        return;
    }
    EjecutaEnServidor("CREATE OR REPLACE FUNCTION " + nombre +
                      "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF " +
                      (cuando.empty() ? "true" : cuando) + " THEN RAISE EXCEPTION '" + texto +
                      "' USING ERRCODE = '23000'; END IF; RETURN NEW; END $$; CREATE TRIGGER " +
                      nombre + " BEFORE " + evento + " ON " + tabla +
                      " FOR EACH ROW EXECUTE FUNCTION " + nombre + "()");
}

// Takes the refusal away again (nothing when there is none).
inline void QuitaRechazo(testsupport::TestDatabase& tdb, const std::string& nombre,
                         const std::string& tabla) {
    if (!tdb.OnServer()) {
        tdb.Exec("DROP TRIGGER IF EXISTS " + nombre);
        return;
    }
    EjecutaEnServidor("DROP TRIGGER IF EXISTS " + nombre + " ON " + tabla +
                      "; DROP FUNCTION IF EXISTS " + nombre + "()");
}

}  // namespace itemstest
