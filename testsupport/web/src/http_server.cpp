#include "testsupport/http_server.h"
#include "testsupport/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <stdexcept>

namespace testsupport {
namespace {

constexpr int kPollMs = 50;
constexpr size_t kMaxRequest = 1 << 20;

std::string Lower(std::string s) {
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
    const size_t sp2 = line.find(' ', sp1 == std::string_view::npos ? sp1 : sp1 + 1);
    if (sp1 == std::string_view::npos || sp2 == std::string_view::npos) return false;
    request.method = std::string(line.substr(0, sp1));
    request.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
    const size_t q = request.target.find('?');
    request.path = request.target.substr(0, q);
    request.query = q == std::string::npos ? "" : request.target.substr(q + 1);
    while (eol != std::string_view::npos) {
        const size_t start = eol + 2;
        eol = head.find("\r\n", start);
        const std::string_view h = head.substr(start, eol - start);
        const size_t colon = h.find(':');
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
            return "Status";
    }
}

HttpServer::HttpServer() {
    listen_ = ListenLoopback(&port_, "HttpServer", 64);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

HttpServer::~HttpServer() {
    stop_ = true;
    acceptor_.join();
    ::close(listen_);
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        workers.swap(workers_);
    }
    for (std::thread& t : workers) t.join();
}

std::string HttpServer::Url(std::string_view pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(pathAndQuery);
}

void HttpServer::Page(std::string path, HttpResponse response) {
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
        workers_.emplace_back([this, fd] {
            Serve(fd);
            ::close(fd);
        });
    }
}

void HttpServer::Serve(int fd) {
    std::string data;
    size_t headEnd = std::string::npos;
    char buf[4096];
    // The head, then as much body as Content-Length says.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > kMaxRequest || !WaitReadable(fd, stop_)) return;
        const ssize_t k = ::recv(fd, buf, sizeof buf, 0);
        if (k <= 0) return;  // a connection opened ahead and closed unused
        data.append(buf, static_cast<size_t>(k));
    }
    HttpRequest request;
    HttpResponse response;
    if (!ParseHead(std::string_view(data).substr(0, headEnd), request)) {
        response = {400, "bad request", "text/plain"};
    } else {
        size_t length = 0;
        if (auto it = request.headers.find("content-length"); it != request.headers.end()) {
            for (char c : it->second) {
                if (c < '0' || c > '9' || length > kMaxRequest) break;
                length = length * 10 + static_cast<size_t>(c - '0');
            }
        }
        request.body = data.substr(headEnd + 4);
        while (request.body.size() < length && request.body.size() < kMaxRequest) {
            if (!WaitReadable(fd, stop_)) return;
            const ssize_t k = ::recv(fd, buf, sizeof buf, 0);
            if (k <= 0) return;
            request.body.append(buf, static_cast<size_t>(k));
        }
        request.body.resize(std::min(request.body.size(), length));
        response = Answer(request);
    }
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " +
                      std::string(ReasonPhrase(response.status)) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    if (!response.location.empty()) out += "Location: " + response.location + "\r\n";
    out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    out += response.body;
    WriteAll(fd, out);
    ::shutdown(fd, SHUT_WR);
}

HttpResponse HttpServer::Answer(const HttpRequest& request) {
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        if (auto it = handlers_.find(request.path); it != handlers_.end()) handler = it->second;
    }
    if (!handler) return {404, "<html><body>No encontrado</body></html>"};
    return handler(request);
}

}  // namespace testsupport
