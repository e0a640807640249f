#pragma once
// Another workstation connected to a test database under its own identifier, as a running
// Tekal is: a process of its own that holds the identifier on the server while it lives, so
// that a declaration it marks is refused to the workstation under test. On the embedded file
// the process opens nothing (no other workstation opens a file). Kill() ends it as a crash
// or a power loss would; Stop() freezes it, its connection still open. Link
// tekal_testsupport_process.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "ado/connection.h"
#include "testsupport/process.h"
#include "testsupport/test_database.h"

namespace testsupport {

class OtroPuesto {
  public:
    OtroPuesto(TestDatabase& db, std::string id) : db_(db), id_(std::move(id)) {
        const std::string texto = db.ConnText() + "WSID=" + id_ + ";";
        const bool servidor = db.OnServer();
        child_ = std::make_unique<process::Child>([texto, servidor](process::Child& self) {
            ado::ConnectionPtr c;
            if (servidor) {
                c = ado::Connection::Create();
                c->Open(texto);
            }
            self.HaltAt("conectado");
        });
        EXPECT_EQ(child_->Receive(), "conectado") << "the workstation " << id_;
    }
    ~OtroPuesto() {
        if (child_) {
            child_->Kill();
            child_->Wait();
        }
    }
    OtroPuesto(const OtroPuesto&) = delete;
    OtroPuesto& operator=(const OtroPuesto&) = delete;

    const std::string& Id() const { return id_; }
    // Killed (SIGKILL); returns once the server no longer shows it connected (it ends the
    // session as the killed process's socket closes: a moment at most).
    void Kill() {
        child_->Kill();
        child_->Wait();
        child_.reset();
        if (!db_.OnServer()) return;
        for (int i = 0; i < 100 && db_.Conn().WorkstationConnected(id_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(db_.Conn().WorkstationConnected(id_)) << "the workstation " << id_;
    }
    // Frozen (SIGSTOP), as a hung workstation: still connected.
    void Stop() { child_->Stop(); }

  private:
    TestDatabase& db_;
    std::string id_;
    std::unique_ptr<process::Child> child_;
};

}  // namespace testsupport
