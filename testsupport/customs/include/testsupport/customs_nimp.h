#pragma once
// The print-with-channel service ("sd_nimp") of the test customs server. A request is
// checked: line 0 holds the official identifier (16 characters) and the moment the broker
// agreed ("DD-MM-YYYY HH:M:SS"); a request that is not so is refused ("ERR" and the
// reason). A good request is answered with the data set (line 0 "OK", line 1 the value),
// by default, or with "!OK" or a refusal when a test sets one. Every request is recorded.
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

class Nimp {
  public:
    explicit Nimp(CustomsServer& server);
    Nimp(const Nimp&) = delete;
    Nimp& operator=(const Nimp&) = delete;

    // The answer to good requests from now on: the value of line 1 (default "CANAL-OK").
    void Dato(const std::string& valor);
    // "!OK" alone.
    void SinDatos();
    // "ERR" and the text.
    void Rechaza(const std::string& texto);
    std::vector<Pedido> Pedidos() const;

  private:
    void Atiende(ServiceCall& call);

    mutable std::mutex mutex_;
    Respuesta respuesta_ = Ok({{"CANAL-OK"}});
    std::vector<Pedido> pedidos_;
};

}  // namespace testsupport
