#pragma once
// The free-zone services of the test customs server: "sd_infpre", "sd_actpre", "sd_infanu",
// "sd_actanu", "sd_zonfra", "sd_meritem" and "sd_histo". Each answers from its fixture file
// (fixtures/zonafranca/<service>.txt): blocks headed "[key]", the key being the request's
// line 0 field 0 (field 2, the CUIT queried, for "sd_zonfra"), each line of the block one
// reply line with its fields separated by "|", line 0 the status; "[*]" answers any other
// key. A test may set a service's answer for every request or for one key. Every request
// is recorded.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

class ZonaFrancaSrv {
  public:
    using Lineas = std::vector<std::vector<std::string>>;

    explicit ZonaFrancaSrv(CustomsServer& server);
    ZonaFrancaSrv(const ZonaFrancaSrv&) = delete;
    ZonaFrancaSrv& operator=(const ZonaFrancaSrv&) = delete;

    static const std::vector<std::string>& Servicios();

    // The whole answer (line 0 first) of the service from now on, whatever the key.
    void Respuesta(const std::string& servicio, Lineas lineas);
    // The answer of the service to requests of that key.
    void Respuesta(const std::string& servicio, const std::string& clave, Lineas lineas);
    // The fixture's answer of that service and key (the "[*]" one when the key has none).
    Lineas Fixture(const std::string& servicio, const std::string& clave) const;
    std::vector<Pedido> Pedidos(const std::string& servicio) const;

  private:
    void Atiende(const std::string& servicio, ServiceCall& call);

    mutable std::mutex mutex_;
    std::map<std::string, std::map<std::string, Lineas>> respuestas_;  // service, key
    std::map<std::string, Lineas> todas_;                              // service
    std::map<std::string, std::vector<Pedido>> pedidos_;
};

}  // namespace testsupport
