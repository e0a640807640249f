#pragma once
// The office's database out of reach while the object lives, as a stopped server is: the
// test's database (TekalSQL on the test run's server) takes no connections and every
// session it had is ended, so the workstation's next use finds it gone. Vuelve() (or the
// end of the object) lets it take connections again.
//
//     {
//         coretest::BaseCaida caida;
//         f.BOk.UserClick();  // meets "The database server … cannot be reached"
//     }
#include "testsupport/pg_server.h"

namespace coretest {

class BaseCaida {
  public:
    BaseCaida() {
        Admin("ALTER DATABASE \"TekalSQL\" ALLOW_CONNECTIONS false");
        Admin(
            "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE datname = "
            "'TekalSQL'");
    }
    ~BaseCaida() { Vuelve(); }
    BaseCaida(const BaseCaida&) = delete;
    BaseCaida& operator=(const BaseCaida&) = delete;

    void Vuelve() {
        if (vuelta_) return;
        vuelta_ = true;
        Admin("ALTER DATABASE \"TekalSQL\" ALLOW_CONNECTIONS true");
    }

  private:
    static void Admin(const char* sql) { testsupport::SharedPgServer().Admin(sql); }
    bool vuelta_ = false;
};

}  // namespace coretest
