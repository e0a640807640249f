#pragma once
// The centraliser transfer services of the test customs server: "sd_gtrfddt" (an
// officialised declaration's header and items) and "sd_ctrfddt" (the transfer with its
// certificate lines). Each answers from its fixture file (fixtures/transferencia/
// <service>.txt): blocks headed "[identifier]", the identifier being the request's line 0
// field 0, each line of a block one reply line with its fields separated by "|", line 0 the
// status; "[*]" answers any other identifier. A test may set the answer of one identifier.
// Every request is recorded.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

class TrfDdtSrv {
  public:
    using Lineas = std::vector<std::vector<std::string>>;

    explicit TrfDdtSrv(CustomsServer& server);
    TrfDdtSrv(const TrfDdtSrv&) = delete;
    TrfDdtSrv& operator=(const TrfDdtSrv&) = delete;

    // The answer of the service to that identifier from now on.
    void Respuesta(const std::string& servicio, const std::string& iddtext, Lineas lineas);
    std::vector<Pedido> Pedidos(const std::string& servicio) const;

  private:
    void Atiende(const std::string& servicio, ServiceCall& call);

    mutable std::mutex mutex_;
    // Service, then identifier.
    std::map<std::string, std::map<std::string, Lineas>> bloques_;
    std::map<std::string, std::vector<Pedido>> pedidos_;
};

}  // namespace testsupport
