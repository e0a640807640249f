#pragma once
// This workstation kept away from the office's database server while another one acts, as a
// cut network keeps it out: made before the other workstation connects, the object knows
// this process's sessions of the test's database (TekalSQL on the test run's server);
// Aparta() lets no session into it and ends those, the other's left as they are, so this
// workstation's hold is gone; Vuelve() (or the end of the object) lets sessions in again,
// and this workstation's next call takes its hold again.
//
//     coretest::Apartado apartado;
//     auto otro = ...;  // another workstation, connected
//     apartado.Aparta();
//     ...               // it finds this one gone
//     apartado.Vuelve();
#include <string>

#include "core/testing/base_caida.h"
#include "testsupport/pg_server.h"

namespace coretest {

class Apartado {
  public:
    Apartado()
        : nuestras_(Admin("SELECT coalesce(string_agg(pid::text, ','), '0') FROM "
                          "pg_stat_activity WHERE datname = 'TekalSQL' AND pid <> "
                          "pg_backend_pid()")) {}
    ~Apartado() { Vuelve(); }
    Apartado(const Apartado&) = delete;
    Apartado& operator=(const Apartado&) = delete;

    void Aparta() {
        apartado_ = true;
        Admin("ALTER DATABASE \"TekalSQL\" ALLOW_CONNECTIONS false");
        TerminaSesiones("pid IN (" + nuestras_ + ")");
    }
    void Vuelve() {
        if (!apartado_) return;
        apartado_ = false;
        Admin("ALTER DATABASE \"TekalSQL\" ALLOW_CONNECTIONS true");
    }

  private:
    static std::string Admin(const std::string& sql) {
        return testsupport::SharedPgServer().Admin(sql);
    }
    std::string nuestras_;
    bool apartado_ = false;
};

}  // namespace coretest
