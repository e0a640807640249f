// The fake database server: the start-up of the PostgreSQL protocol, then one request
// for the password, then an error.
#include "testsupport/pg_fake.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "testsupport/loopback.h"
#include "testsupport/tls.h"

namespace testsupport {

namespace {

uint32_t Be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

std::string Int32(uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A message of the server: its type, its length, its body.
std::string Message(char type, const std::string& body) {
    return std::string(1, type) + Int32(uint32_t(body.size() + 4)) + body;
}

constexpr uint32_t kSslRequest = 80877103;
constexpr uint32_t kGssRequest = 80877104;

}  // namespace

PgFake::PgFake(Ask ask, bool tls) : ask_(ask), tls_(tls) {
    if (tls_) ca_ = std::make_unique<TestCa>("Not the office's CA");
    Start(ca_.get(), false);
}

PgFake::PgFake(Ask ask, const TestCa& authority, bool expired) : ask_(ask), tls_(true) {
    Start(&authority, expired);
}

void PgFake::Start(const TestCa* authority, bool expired) {
    // A write over TLS to a client that has gone fails instead of ending the test process.
    std::signal(SIGPIPE, SIG_IGN);
    if (tls_) {
        // Expired: valid for a day that ended an hour ago.
        const IssuedCert own =
            expired ? authority->IssueServer(-25 * 3600, -3600) : authority->IssueServer();
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        BIO* certBio = BIO_new_mem_buf(own.certPem.data(), static_cast<int>(own.certPem.size()));
        BIO* keyBio = BIO_new_mem_buf(own.keyPem.data(), static_cast<int>(own.keyPem.size()));
        X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
        EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
        const bool loaded = ctx && cert && key && SSL_CTX_use_certificate(ctx, cert) == 1 &&
                            SSL_CTX_use_PrivateKey(ctx, key) == 1;
        X509_free(cert);
        EVP_PKEY_free(key);
        BIO_free(certBio);
        BIO_free(keyBio);
        if (!loaded) {
            SSL_CTX_free(ctx);
            throw std::runtime_error("fake database server: its certificate cannot be loaded");
        }
        ctx_ = ctx;
    }
    listen_ = ListenLoopback(&port_, "fake database server");
    thread_ = std::thread([this] { Serve(); });
}

PgFake::~PgFake() {
    stop_ = true;
    ::shutdown(listen_, SHUT_RDWR);
    thread_.join();
    ::close(listen_);
    SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

std::string PgFake::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void PgFake::Serve() {
    while (!stop_) {
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++connections_;
        Talk(fd);
        ::close(fd);
    }
}

void PgFake::Talk(int fd) {
    SSL* ssl = nullptr;
    // Reads exactly n bytes (over TLS once it is on); false when the client is gone.
    auto read = [&](std::string& out, size_t n) {
        out.assign(n, '\0');
        size_t got = 0;
        while (got < n) {
            pollfd p{fd, POLLIN, 0};
            if (!ssl || SSL_pending(ssl) == 0)
                if (::poll(&p, 1, 5000) <= 0) return false;
            const int r = ssl ? SSL_read(ssl, out.data() + got, int(n - got))
                              : int(::recv(fd, out.data() + got, n - got, 0));
            if (r <= 0) return false;
            got += size_t(r);
        }
        std::lock_guard lock(mutex_);
        received_ += out;
        return true;
    };
    auto send = [&](const std::string& data) {
        if (ssl) return SSL_write(ssl, data.data(), int(data.size())) == int(data.size());
        return ::send(fd, data.data(), data.size(), MSG_NOSIGNAL) == ssize_t(data.size());
    };
    auto done = [&] {
        if (ssl) {
            SSL_shutdown(ssl);
            SSL_free(ssl);
        }
    };
    // The start-up: TLS or GSS requests first, each answered, then the start-up message.
    std::string head, body;
    for (;;) {
        if (!read(head, 4)) return done();
        const uint32_t length = Be32(reinterpret_cast<const unsigned char*>(head.data()));
        if (length < 8 || length > 10000 || !read(body, length - 4)) return done();
        const uint32_t code = Be32(reinterpret_cast<const unsigned char*>(body.data()));
        if (code == kGssRequest) {
            if (!send("N")) return done();
            continue;
        }
        if (code != kSslRequest) break;  // the start-up message
        if (!tls_ || ssl) {
            if (!send("N")) return done();
            continue;
        }
        if (!send("S")) return done();
        ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) != 1) {  // a client that does not trust its certificate
            SSL_free(ssl);
            ERR_clear_error();
            return;
        }
    }
    // The request for the password, then whatever the client answers.
    std::string request;
    switch (ask_) {
        case Ask::ClearText:
            request = Message('R', Int32(3));
            break;
        case Ask::Md5:
            request = Message('R', Int32(5) + "salt");
            break;
        case Ask::Nothing:
            request = Message('R', Int32(0));
            break;
    }
    if (!send(request)) return done();
    std::string type;
    if (read(type, 1) && type == "p") {
        ++passwords_;
        if (read(head, 4)) {
            const uint32_t length = Be32(reinterpret_cast<const unsigned char*>(head.data()));
            if (length >= 4 && length < 10000) read(body, length - 4);
        }
    }
    send(Message('E', std::string("SFATAL") + '\0' + "C28P01" + '\0' +
                          "Mpassword authentication failed for user \"TEKAL\"" + '\0' + '\0'));
    done();
}

}  // namespace testsupport
