#pragma once
// The agency check of cancelled quantities ("sd_canito") of the test customs server: each
// request line is answered on its own reply line, "OK" with the line and the header's
// tariff position, or the reason set for the line's declaration. The status can be set
// to a refusal or a failure. Every request is recorded.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

class Canito {
  public:
    explicit Canito(CustomsServer& server);
    Canito(const Canito&) = delete;
    Canito& operator=(const Canito&) = delete;

    // Lines of that cancelled declaration are answered with `motivo` in place of "OK".
    void Rechaza(const std::string& iddApu, const std::string& motivo);
    // Line 0 of every answer from now on ("OK" unless set), and no reply lines unless "OK".
    void Estado(std::vector<std::string> linea0);
    std::vector<Pedido> Pedidos() const;

  private:
    void Atiende(ServiceCall& call);

    mutable std::mutex mutex_;
    std::map<std::string, std::string> motivos_;
    std::vector<std::string> linea0_{"OK"};
    std::vector<Pedido> pedidos_;
};

}  // namespace testsupport
