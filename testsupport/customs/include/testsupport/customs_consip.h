#pragma once
// The prior-intervention query ("sd_consip") of the test customs server: it answers with
// the reply lines set (line 0 the status), by default "OK" alone. Every request is
// recorded.
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

class ConSip {
  public:
    explicit ConSip(CustomsServer& server);
    ConSip(const ConSip&) = delete;
    ConSip& operator=(const ConSip&) = delete;

    // The whole answer from now on, line 0 (the status) first.
    void Respuesta(std::vector<std::vector<std::string>> lineas);
    std::vector<Pedido> Pedidos() const;

  private:
    void Atiende(ServiceCall& call);

    mutable std::mutex mutex_;
    std::vector<std::vector<std::string>> lineas_{{"OK"}};
    std::vector<Pedido> pedidos_;
};

}  // namespace testsupport
