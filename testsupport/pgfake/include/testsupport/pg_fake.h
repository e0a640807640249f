#pragma once
// A fake database server on a port of 127.0.0.1: it speaks enough of the PostgreSQL
// protocol to take a workstation's connection and ask it for the password, and keeps all
// it is sent, so a test can show the password never reaches it.
//
//     testsupport::PgFake fake(testsupport::PgFake::Ask::ClearText, /*tls=*/true);
//     … open "Server=127.0.0.1," + std::to_string(fake.Port()) …
//     EXPECT_EQ(fake.Received().find(password), std::string::npos);
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class TestCa;

class PgFake {
  public:
    // What it asks the client for once the start-up message has come.
    enum class Ask { ClearText, Md5, Nothing };

    // tls: it takes TLS when asked, with a certificate for 127.0.0.1 of an authority of its
    // own (no office's); otherwise it refuses TLS, as a server without it does.
    PgFake(Ask ask, bool tls);
    // TLS with a certificate of `authority` (the office's) for 127.0.0.1: it proves itself
    // to a client that checks against that authority, unless the certificate has expired.
    PgFake(Ask ask, const TestCa& authority, bool expired = false);
    ~PgFake();
    PgFake(const PgFake&) = delete;
    PgFake& operator=(const PgFake&) = delete;

    int Port() const { return port_; }
    // Every byte the clients sent, TLS taken off, the start-up included.
    std::string Received() const;
    // Connections taken, and how many of them sent a password message.
    int Connections() const { return connections_; }
    int Passwords() const { return passwords_; }

  private:
    void Start(const TestCa* authority, bool expired);
    void Serve();
    void Talk(int fd);

    Ask ask_;
    bool tls_;
    std::unique_ptr<TestCa> ca_;
    void* ctx_ = nullptr;  // SSL_CTX
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> passwords_{0};
    mutable std::mutex mutex_;
    std::string received_;
    std::thread thread_;
};

}  // namespace testsupport
