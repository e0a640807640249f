#pragma once
// A loopback HTTP server for tests: real TCP on 127.0.0.1 at a port of the system's
// choice, served from a thread of its own (one more per connection), scripted per
// path. A path with no script answers 404. Every request is recorded.
//
//     testsupport::HttpServer web;
//     web.Page("/inicio", {200, "<html>…</html>"});
//     web.Redirect("/salto", "/final?x=1");
//     browser.Navigate(web.Url("/inicio"));
//
// Plain HTTP/1.1; each answer closes its connection.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

struct HttpRequest {
    std::string method;                          // "GET", "POST"
    std::string target;                          // path and query as sent
    std::string path;                            // before the first "?"
    std::string query;                           // after it, "" when none
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct HttpResponse {
    HttpResponse() = default;
    HttpResponse(int status, std::string body, std::string contentType = "text/html; charset=utf-8")
        : status(status), body(std::move(body)), contentType(std::move(contentType)) {}
    int status = 200;
    std::string body;
    std::string location;  // the Location header, when not empty
    std::string contentType = "text/html; charset=utf-8";
};

class HttpServer {
  public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    HttpServer();  // listening when constructed; raises std::runtime_error otherwise
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by pathAndQuery.
    std::string Url(std::string_view pathAndQuery) const;

    // What a path answers (matched exactly, without the query), replacing any script
    // it had.
    void Page(std::string path, HttpResponse response);
    void Redirect(std::string path, std::string location, int status = 302);
    void Handle(std::string path, Handler handler);

    std::vector<HttpRequest> Requests() const;
    std::vector<HttpRequest> RequestsTo(std::string_view path) const;

  private:
    void AcceptLoop();
    void Serve(int fd);
    HttpResponse Answer(const HttpRequest& request);

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    std::vector<HttpRequest> requests_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

// The reason phrase of a status ("OK", "Found", "Not Found", …).
std::string_view ReasonPhrase(int status);

}  // namespace testsupport
