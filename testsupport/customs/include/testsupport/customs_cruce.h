#pragma once
// The export cross-check and cargo-notice services of the test customs server: "consra"
// (numbered queries, keyed by the query number and its key: request line 0 field 0 and line
// 1 field 0, written "24/26001EC01000001M"), "sd_acar" (keyed by the identifier, line 0
// field 0) and "sd_avc" (keyed by the identifier, line 0 field 1). Each answers from its
// fixture file (fixtures/cruce/<service>.txt): blocks headed "[key]", each line one reply
// line with its fields separated by "|", line 0 the status; "[24/*]" answers any other key
// of query "24", "[*]" anything else. A test may set an answer for every request of a
// service or for one key. Every request is recorded.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

class CruceSrv {
  public:
    using Lineas = std::vector<std::vector<std::string>>;

    explicit CruceSrv(CustomsServer& server);
    CruceSrv(const CruceSrv&) = delete;
    CruceSrv& operator=(const CruceSrv&) = delete;

    // The whole answer (line 0 first) of the service from now on, whatever the key.
    void Respuesta(const std::string& servicio, Lineas lineas);
    // The answer of the service to requests of that key.
    void Respuesta(const std::string& servicio, const std::string& clave, Lineas lineas);
    // Calls of that key fail at the server (no reply comes back), as a host that refuses.
    void Falla(const std::string& servicio, const std::string& clave);
    // Back to the fixtures' answers, the requests forgotten.
    void Restablece();
    std::vector<Pedido> Pedidos(const std::string& servicio) const;
    // The keys of the "consra" requests in their order ("24/…", "35/…").
    std::vector<std::string> Consultas() const;

  private:
    void Atiende(const std::string& servicio, ServiceCall& call);
    Lineas Busca(const std::string& servicio, const std::string& clave) const;

    mutable std::mutex mutex_;
    std::map<std::string, std::map<std::string, Lineas>> respuestas_;  // service, key
    std::map<std::string, Lineas> todas_;                              // service
    std::map<std::string, std::vector<Pedido>> pedidos_;
    std::map<std::string, std::vector<std::string>> fallas_;  // service, keys
};

}  // namespace testsupport
