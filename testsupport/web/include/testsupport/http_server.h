#pragma once
// A loopback HTTP server for tests: real TCP on 127.0.0.1 at a port of the system's
// choice, served from a thread of its own (one more per connection), scripted per
// path. A path with no script answers 404. Every request is recorded. Plain HTTP, or
// HTTPS with certificates of a TestCa (tls.h), asking for client certificates when
// told to.
//
//     testsupport::HttpServer web;
//     web.Page("/inicio", {200, "<html>…</html>"});
//     web.Redirect("/salto", "/final?x=1");
//     browser.Navigate(web.Url("/inicio"));
//
// HTTP/1.1; each answer closes its connection. A request through a proxy (an absolute
// target) is scripted by its whole target without the query.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "testsupport/tls.h"

namespace testsupport {

struct HttpRequest {
    std::string method;                          // "GET", "POST"
    std::string target;                          // path and query as sent
    std::string path;                            // before the first "?"
    std::string query;                           // after it, "" when none
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string clientCommonName;  // of the client certificate, over TLS; "" when none
};

struct HttpResponse {
    HttpResponse() = default;
    HttpResponse(int status, std::string body, std::string contentType = "text/html; charset=utf-8")
        : status(status), body(std::move(body)), contentType(std::move(contentType)) {}
    int status = 200;
    std::string body;
    std::string location;  // the Location header, when not empty
    std::string contentType = "text/html; charset=utf-8";
    int delayMs = 0;          // waits this long before answering
    bool closeEarly = false;  // closes the connection without an answer
};

class HttpServer {
  public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    HttpServer();  // listening when constructed; raises std::runtime_error otherwise
    explicit HttpServer(const TlsOptions& tls);  // HTTPS
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" (https over TLS) followed by pathAndQuery.
    std::string Url(std::string_view pathAndQuery) const;

    // What a path answers (matched exactly, without the query), replacing any script
    // it had.
    void Page(std::string path, HttpResponse response);
    void Redirect(std::string path, std::string location, int status = 302);
    void Handle(std::string path, Handler handler);

    std::vector<HttpRequest> Requests() const;
    std::vector<HttpRequest> RequestsTo(std::string_view path) const;
    // Called with one line for each request answered ("GET /clavefiscal/logon: 200"),
    // from the connection's thread.
    void SetWatcher(std::function<void(const std::string& line)> watcher);

  private:
    void AcceptLoop();
    void Serve(int fd);
    void ServeTls(int fd);
    template <class Channel>
    void Exchange(Channel& channel);
    HttpResponse Answer(const HttpRequest& request);

    void* tls_ = nullptr;  // SSL_CTX, when HTTPS
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    std::vector<HttpRequest> requests_;
    std::function<void(const std::string&)> watcher_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

// The reason phrase of a status ("OK", "Found", "Not Found", …).
std::string_view ReasonPhrase(int status);

}  // namespace testsupport
