#pragma once
// Two workstations on one database at once: another connection whose write is still open
// while the program decides and commits a moment later, and two processes let go together
// on the same step, each with a database object of its own.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "testsupport/test_database.h"

namespace coretest {

// Another workstation's statement inside its open write transaction; the transaction
// commits on a thread of its own after `espera` (the program meanwhile reads, does not yet
// see the row, and waits for the write lock to add its own). The object ends once it has.
class EscrituraAjena {
  public:
    EscrituraAjena(const testsupport::TestDatabase& tdb, const std::string& sql,
                   std::chrono::milliseconds espera = std::chrono::milliseconds(500))
        : conn_(tdb.OpenSecond()) {
        conn_->BeginTrans();
        conn_->Execute(sql);
        hilo_ = std::thread([this, espera] {
            std::this_thread::sleep_for(espera);
            conn_->CommitTrans();
        });
    }
    ~EscrituraAjena() {
        hilo_.join();
        conn_->Close();
    }
    EscrituraAjena(const EscrituraAjena&) = delete;
    EscrituraAjena& operator=(const EscrituraAjena&) = delete;

  private:
    ado::ConnectionPtr conn_;
    std::thread hilo_;
};

// Runs `paso` in two child processes let go at the same moment, each on a database object
// of its own; how many of the two failed (`paso` false or raising, or the child ending
// otherwise).
inline int FallasEnDosProcesos(const std::function<bool()>& paso) {
    int puerta[2], listos[2];
    if (::pipe(puerta) != 0 || ::pipe(listos) != 0) return 2;
    pid_t hijos[2];
    for (pid_t& hijo : hijos) {
        hijo = ::fork();
        if (hijo != 0) continue;
        ::close(puerta[1]);
        int codigo = 3;
        try {
            auto propia = std::make_shared<CDataBase>();
            char c = 'x';
            if (propia->OpenDB("") && ::write(listos[1], &c, 1) == 1) {
                Globales::SetDataBase(propia);
                [[maybe_unused]] const auto n = ::read(puerta[0], &c, 1);
                codigo = paso() ? 0 : 1;
            }
        } catch (...) {
            codigo = 4;
        }
        ::_exit(codigo);
    }
    ::close(listos[1]);
    char c;
    for (pid_t hijo : hijos)
        if (hijo > 0 && ::read(listos[0], &c, 1) != 1) break;
    ::close(listos[0]);
    ::close(puerta[0]);
    ::close(puerta[1]);  // both are ready: lets them go at once
    int fallas = 0;
    for (pid_t hijo : hijos) {
        int estado = 0;
        if (hijo < 0 || ::waitpid(hijo, &estado, 0) != hijo || !WIFEXITED(estado) ||
            WEXITSTATUS(estado) != 0)
            ++fallas;
    }
    return fallas;
}

}  // namespace coretest
