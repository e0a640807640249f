#pragma once
// The PAC/ROM line check "sd_pac" of the test customs server. Each request (one line of
// 13 fields) is recorded; the answer's line 0 is the one set for the request's destination
// (field 3), else the default: "OK" with an empty code, which accepts the line. Tests set
// a reply code ("NOEST", "NODSP", ...), an unknown or empty code, or a refusing status
// ("", "!OK", "ERR" with its text).
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

class SdPac {
  public:
    explicit SdPac(CustomsServer& server);
    SdPac(const SdPac&) = delete;
    SdPac& operator=(const SdPac&) = delete;

    // The answer's line 0 for requests naming that destination.
    void Respuesta(const std::string& destino, std::vector<std::string> linea0);
    // The answer's line 0 for every other destination.
    void PorDefecto(std::vector<std::string> linea0);
    // Requests received, oldest first.
    std::vector<Pedido> Pedidos() const;

  private:
    void Responde(ServiceCall& call);

    mutable std::mutex mutex_;
    std::vector<std::string> defecto_{"OK", ""};
    std::map<std::string, std::vector<std::string>> respuestas_;
    std::vector<Pedido> pedidos_;
};

}  // namespace testsupport
