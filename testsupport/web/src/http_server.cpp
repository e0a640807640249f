/*
 * Runs a small HTTP/1.1 server, plain or over TLS, that answers from scripts looked up by path.
 * One thread accepts connections and gives each a thread of its own, where Serve picks a plain or
 * TLS channel and Exchange reads one request, asks Answer for the response and writes it. The
 * scripts, the recorded requests, the watcher and the list of connection threads are shared under
 * mutex_. Blocking waits wake at short intervals to look at stop_, so the destructor can join the
 * threads without waiting for clients to hang up.
 */
#include "testsupport/http_server.h"
#include "testsupport/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace testsupport {
namespace {

// The longest a wait on an idle socket goes before stop_ is looked at again, in milliseconds.
constexpr int kPollMs = 50;
// 1,048,576 bytes, applied to the head and the body separately. It is tested before a read, so a
// buffer can pass it by up to one 4096-byte read.
constexpr size_t kMaxRequest = 1 << 20;

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return std::string(s.substr(b, e - b));
}

// Waits for data on fd while the server runs; false when stopped or the peer is gone.
bool WaitReadable(int fd, const std::atomic<bool>& stop) {
    while (!stop) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, kPollMs);
        // Also true on a hang-up or socket error, which poll reports as events; the recv or accept
        // that follows then sees the real result.
        if (r > 0) return true;
        if (r < 0 && errno != EINTR) return false;
    }
    return false;
}

void WriteAll(int fd, const std::string& data) {
    SendAll(fd, data.data(), data.size());
}

// Parses the head (request line and headers) into request; false when malformed.
bool ParseHead(std::string_view head, HttpRequest& request) {
    size_t eol = head.find("\r\n");
    const std::string_view line = head.substr(0, eol);
    const size_t sp1 = line.find(' ');
    // When there is no first space the search starts at npos and finds nothing, so one test below
    // covers both cases.
    const size_t sp2 = line.find(' ', sp1 == std::string_view::npos ? sp1 : sp1 + 1);
    if (sp1 == std::string_view::npos || sp2 == std::string_view::npos) return false;
    request.method = std::string(line.substr(0, sp1));
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from
    // 4, "/a?x=1", which splits into path "/a" and query "x=1".
    request.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
    const size_t q = request.target.find('?');
    request.path = request.target.substr(0, q);
    request.query = q == std::string::npos ? "" : request.target.substr(q + 1);
    while (eol != std::string_view::npos) {
        const size_t start = eol + 2;
        eol = head.find("\r\n", start);
        // The last header has no line end, because the caller cuts the head before the blank line.
        // eol is then npos, the length is clamped to the rest of the head, and the loop ends after
        // this pass.
        const std::string_view h = head.substr(start, eol - start);
        const size_t colon = h.find(':');
        // A line without a colon is skipped and does not make the request malformed.
        if (colon == std::string_view::npos) continue;
        request.headers[Lower(std::string(h.substr(0, colon)))] = Trim(h.substr(colon + 1));
    }
    return true;
}

}  // namespace

std::string_view ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 202:
            return "Accepted";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 307:
            return "Temporary Redirect";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            // Keeps the status line well formed for other codes; clients go by the number.
            return "Status";
    }
}

HttpServer::HttpServer() {
    listen_ = ListenLoopback(&port_, "HttpServer", 64);
    // Started last, since the thread reads listen_ at once.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

HttpServer::HttpServer(const TlsOptions& tls) {
    if (!tls.serverCa) throw std::runtime_error("HttpServer: TLS without a server authority");
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) throw std::runtime_error("HttpServer: no TLS context");
    tls_ = ctx;
    const IssuedCert own = tls.serverCa->IssueServer();
    BIO* certBio = BIO_new_mem_buf(own.certPem.data(), static_cast<int>(own.certPem.size()));
    BIO* keyBio = BIO_new_mem_buf(own.keyPem.data(), static_cast<int>(own.keyPem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    const bool loaded = cert && key && SSL_CTX_use_certificate(ctx, cert) == 1 &&
                        SSL_CTX_use_PrivateKey(ctx, key) == 1;
    // The context holds its own references to the certificate and key, so these can go whether or
    // not loading succeeded.
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
    if (tls.clientCa) {
        X509_STORE_add_cert(SSL_CTX_get_cert_store(ctx),
                            static_cast<X509*>(tls.clientCa->Certificate()));
        // The second flag is what makes the handshake fail when the client sends no certificate;
        // with SSL_VERIFY_PEER alone it would go on.
        SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
    }
    if (!loaded) {
        // The destructor does not run for an object whose constructor throws, so the context is
        // freed here.
        SSL_CTX_free(ctx);
        throw std::runtime_error("HttpServer: server certificate not loaded");
    }
    listen_ = ListenLoopback(&port_, "HttpServer", 64);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

HttpServer::~HttpServer() {
    stop_ = true;
    // Joined before the list is taken, so that no connection thread can be added afterwards.
    acceptor_.join();
    ::close(listen_);
    std::vector<std::thread> workers;
    {
        // The threads are joined outside the lock: one still in Answer needs mutex_ to finish, and
        // joining while holding it would deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        workers.swap(workers_);
    }
    for (std::thread& t : workers) t.join();
    // Freed after the joins because connections make their SSL objects from it. Null for plain
    // HTTP, which SSL_CTX_free accepts.
    SSL_CTX_free(static_cast<SSL_CTX*>(tls_));
}

std::string HttpServer::Url(std::string_view pathAndQuery) const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
           std::string(pathAndQuery);
}

void HttpServer::Page(std::string path, HttpResponse response) {
    // The lambda keeps its own copy of the response and returns a fresh one for each request.
    Handle(std::move(path), [response](const HttpRequest&) { return response; });
}

void HttpServer::Redirect(std::string path, std::string location, int status) {
    HttpResponse r;
    r.status = status;
    r.location = std::move(location);
    Page(std::move(path), std::move(r));
}

void HttpServer::Handle(std::string path, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_[std::move(path)] = std::move(handler);
}

std::vector<HttpRequest> HttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<HttpRequest> HttpServer::RequestsTo(std::string_view path) const {
    std::vector<HttpRequest> out;
    // Requests() returns a copy, so moving elements out of it leaves the server's record intact.
    for (HttpRequest& r : Requests()) {
        if (r.path == path) out.push_back(std::move(r));
    }
    return out;
}

void HttpServer::AcceptLoop() {
    while (WaitReadable(listen_, stop_)) {
        const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        // The thread owns fd and closes it once Serve returns, however the exchange ended.
        // Finished threads stay in the list until the destructor joins them.
        workers_.emplace_back([this, fd] {
            Serve(fd);
            ::close(fd);
        });
    }
}

namespace {

// A plain connection: reads wait for data while the server runs.
struct PlainChannel {
    int fd;
    const std::atomic<bool>& stop;
    std::string commonName;
    ssize_t Read(char* buf, size_t n) {
        if (!WaitReadable(fd, stop)) return -1;
        return ::recv(fd, buf, n, 0);
    }
    void Write(const std::string& data) { WriteAll(fd, data); }
    void Finish() { ::shutdown(fd, SHUT_WR); }
};

// A TLS connection over a socket whose reads time out every kPollMs, so that a stopped
// server is noticed.
struct TlsChannel {
    SSL* ssl;
    const std::atomic<bool>& stop;
    std::string commonName;
    // Retries what the socket's time-out interrupted; false when stopped or failed.
    template <class F>
    int Retrying(F&& f) {
        // Returns a positive result of f as it is, -1 once stopped, and f's own zero or negative
        // result on any other failure, so callers test for <= 0.
        while (!stop) {
            const int r = f();
            if (r > 0) return r;
            // Must directly follow the call it asks about, on the same thread, because it also
            // looks at OpenSSL's error queue.
            const int e = SSL_get_error(ssl, r);
            if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) return r;
        }
        return -1;
    }
    bool Accept() {
        if (Retrying([&] { return SSL_accept(ssl); }) <= 0) return false;
        // Null when the client presented no certificate, which leaves commonName empty. The get1
        // form hands over a reference, freed below.
        if (X509* peer = SSL_get1_peer_certificate(ssl)) {
            char cn[256] = {};
            X509_NAME_get_text_by_NID(X509_get_subject_name(peer), NID_commonName, cn, sizeof cn);
            commonName = cn;
            X509_free(peer);
        }
        return true;
    }
    ssize_t Read(char* buf, size_t n) {
        return Retrying([&] { return SSL_read(ssl, buf, static_cast<int>(n)); });
    }
    void Write(const std::string& data) {
        size_t done = 0;
        while (done < data.size()) {
            // done changes only after a successful write, so a retry passes the same pointer and
            // length, as OpenSSL requires by default.
            const int k = Retrying([&] {
                return SSL_write(ssl, data.data() + done, static_cast<int>(data.size() - done));
            });
            if (k <= 0) return;
            done += static_cast<size_t>(k);
        }
    }
    void Finish() { SSL_shutdown(ssl); }
};

// Waits ms while the server runs.
void Pause(int ms, const std::atomic<bool>& stop) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stop && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

void HttpServer::Serve(int fd) {
    if (tls_) return ServeTls(fd);
    PlainChannel channel{fd, stop_, {}};
    Exchange(channel);
}

void HttpServer::ServeTls(int fd) {
    // 50 ms as 50,000 microseconds. A read that times out comes back through OpenSSL as
    // SSL_ERROR_WANT_READ, which Retrying turns into another look at stop_.
    timeval tv{0, kPollMs * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(tls_));
    if (!ssl) return;
    SSL_set_fd(ssl, fd);
    TlsChannel channel{ssl, stop_, {}};
    if (channel.Accept()) {
        Exchange(channel);
    } else {
        // The alert is out; read what the client sent meanwhile until it closes, so
        // that closing sends no reset that could overtake the alert.
        ::shutdown(fd, SHUT_WR);
        char buf[4096];
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!stop_ && std::chrono::steady_clock::now() < until) {
            const ssize_t k = ::recv(fd, buf, sizeof buf, 0);
            if (k == 0 || (k < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                break;
        }
    }
    SSL_free(ssl);
}

// Handles one request and at most one final answer for either channel type, which must offer Read,
// Write, Finish and commonName. Returning early drops the connection without an answer; the caller
// then releases the channel and the socket.
template <class Channel>
void HttpServer::Exchange(Channel& channel) {
    std::string data;
    size_t headEnd = std::string::npos;
    char buf[4096];
    // The head, then as much body as Content-Length says.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > kMaxRequest) return;
        const ssize_t k = channel.Read(buf, sizeof buf);
        if (k <= 0) return;  // a connection opened ahead and closed unused
        data.append(buf, static_cast<size_t>(k));
    }
    HttpRequest request;
    HttpResponse response;
    if (!ParseHead(std::string_view(data).substr(0, headEnd), request)) {
        // A malformed head is answered here without going through Answer, so it is neither
        // recorded nor reported to the watcher.
        response = {400, "bad request", "text/plain"};
    } else {
        size_t length = 0;
        if (auto it = request.headers.find("content-length"); it != request.headers.end()) {
            for (char c : it->second) {
                // Reading stops at the first non-digit, and the size test before each
                // multiplication keeps length from overflowing. "250" builds up as 2, 25, 250;
                // without the header, length stays 0 and the body ends up empty.
                if (c < '0' || c > '9' || length > kMaxRequest) break;
                length = length * 10 + static_cast<size_t>(c - '0');
            }
        }
        // The reads for the head may already have brought in part or all of the body.
        request.body = data.substr(headEnd + 4);
        // A client that waits for leave to send its body (print clients do) gets it.
        if (auto it = request.headers.find("expect"); it != request.headers.end() &&
                                                      it->second == "100-continue" &&
                                                      request.body.size() < length)
            channel.Write("HTTP/1.1 100 Continue\r\n\r\n");
        while (request.body.size() < length && request.body.size() < kMaxRequest) {
            const ssize_t k = channel.Read(buf, sizeof buf);
            if (k <= 0) return;
            request.body.append(buf, static_cast<size_t>(k));
        }
        // Drops bytes beyond the declared length, such as the start of a second request, which is
        // not served.
        request.body.resize(std::min(request.body.size(), length));
        request.clientCommonName = channel.commonName;
        response = Answer(request);
    }
    if (response.delayMs > 0) Pause(response.delayMs, stop_);
    // The request has already been recorded and the watcher called by now, even when nothing is
    // sent.
    if (response.closeEarly || stop_) return;
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " +
                      std::string(ReasonPhrase(response.status)) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    if (!response.location.empty()) out += "Location: " + response.location + "\r\n";
    out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    out += response.body;
    channel.Write(out);
    channel.Finish();
}

void HttpServer::SetWatcher(std::function<void(const std::string&)> watcher) {
    std::lock_guard<std::mutex> lock(mutex_);
    watcher_ = std::move(watcher);
}

HttpResponse HttpServer::Answer(const HttpRequest& request) {
    Handler handler;
    std::function<void(const std::string&)> watcher;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the handler runs, so a handler that calls Requests() finds its own
        // request there.
        requests_.push_back(request);
        if (auto it = handlers_.find(request.path); it != handlers_.end()) handler = it->second;
        watcher = watcher_;
    }
    // Handler and watcher are called on copies, with the lock released, so they may call Page,
    // Handle or Requests without deadlock. Connections can run them at the same time, so state
    // they share needs its own locking.
    HttpResponse response =
        handler ? handler(request) : HttpResponse{404, "<html><body>No encontrado</body></html>"};
    if (watcher)
        watcher(request.method + " " + request.path + ": " + std::to_string(response.status));
    return response;
}

}  // namespace testsupport
