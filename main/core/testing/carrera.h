#pragma once
// Two workstations on one database at once: another connection whose write is still open
// while the program decides and commits a moment later, and two processes let go together
// on the same step, each with a database object of its own.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/later/Farlo.h"
#include "testsupport/process.h"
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

// Runs `paso` in two child processes let go at the same moment once both have opened a
// database object of their own, each as an installation of its own (TK-CARRERA-1 and -2);
// how many of the two failed (`paso` false or raising, the database not opened, or the
// child ending otherwise).
inline int FallasEnDosProcesos(const std::function<bool()>& paso) {
    testsupport::process::Gate puerta;
    const auto puesto = [&](const char* id) {
        bool abierta = false;
        try {
            later::Farlo::TekalId.Install([id] { return std::string(id); });
            auto propia = std::make_shared<CDataBase>();
            abierta = propia->OpenDB("");
            if (abierta) Globales::SetDataBase(propia);
        } catch (...) {
        }
        puerta.Wait();  // also when not opened: the other one is not kept waiting
        return abierta && paso() ? 0 : 1;
    };
    testsupport::process::Child uno([&] { return puesto("TK-CARRERA-1"); }),
        otro([&] { return puesto("TK-CARRERA-2"); });
    const bool juntos = puerta.Arrived(2);
    puerta.Open();
    int fallas = 0;
    for (testsupport::process::Child* hijo : {&uno, &otro})
        if (hijo->Wait() != 0) ++fallas;
    return juntos ? fallas : 2;
}

}  // namespace coretest
