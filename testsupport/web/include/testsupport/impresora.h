#pragma once
// A stand-in print server on a loopback HTTP server: the print system's client library,
// pointed at it (CUPS_SERVER=127.0.0.1:<port>), finds one printer, kNombre, the default.
// It answers the printer list and the printer's attributes; a job sent to it is refused
// ("server-error-operation-not-supported"), so a print to file is the way to print.
#include <functional>
#include <string>

#include "testsupport/http_server.h"

namespace testsupport {

class Impresora {
  public:
    static constexpr const char* kNombre = "Tekal-PDF";

    Impresora();
    Impresora(const Impresora&) = delete;
    Impresora& operator=(const Impresora&) = delete;

    int Port() const { return server_.Port(); }
    // Called with one line for each request answered ("CUPS-Get-Printers: ok"), from
    // the connection's thread.
    void SetWatcher(std::function<void(const std::string& line)> watcher);

  private:
    HttpResponse Responde(const HttpRequest& request);

    HttpServer server_;
    std::mutex mutex_;
    std::function<void(const std::string&)> watcher_;
};

}  // namespace testsupport
