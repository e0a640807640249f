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
#include <chrono>
#include <string>
#include <thread>

#include "testsupport/pg_server.h"

namespace coretest {

// Ends the sessions of pg_stat_activity that `donde` (its condition) picks and waits until
// they are gone: the server's own wait for an ended session looks every 100 ms, this one
// every millisecond.
inline void TerminaSesiones(const std::string& donde) {
    const std::string sesiones = " FROM pg_stat_activity WHERE " + donde;
    testsupport::SharedPgServer().Admin("SELECT count(pg_terminate_backend(pid))" + sesiones);
    for (auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         testsupport::SharedPgServer().Admin("SELECT count(*)" + sesiones) != "0" &&
         std::chrono::steady_clock::now() < fin;)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

class BaseCaida {
  public:
    BaseCaida() {
        Admin("ALTER DATABASE \"TekalSQL\" ALLOW_CONNECTIONS false");
        TerminaSesiones("datname = 'TekalSQL'");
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
