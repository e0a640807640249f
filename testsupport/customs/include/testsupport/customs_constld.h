#pragma once
// The transfers of a manifest title ("sd_constld") on the test customs server: each title
// (request line 0, field 0: the 39-character title identifier) answers with its transfer
// rows (identifier, stage, agent, depot, registration date, quantity, packaging); a title
// without rows answers "OK" alone. Every request is recorded.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

class ConstLd {
  public:
    explicit ConstLd(CustomsServer& server);
    ConstLd(const ConstLd&) = delete;
    ConstLd& operator=(const ConstLd&) = delete;

    // The transfer rows of a title, fields 0 to 6 each.
    void Traslados(const std::string& titulo, std::vector<std::vector<std::string>> filas);
    std::vector<Pedido> Pedidos() const;

  private:
    void Atiende(ServiceCall& call);

    mutable std::mutex mutex_;
    std::map<std::string, std::vector<std::vector<std::string>>> filas_;
    std::vector<Pedido> pedidos_;
};

}  // namespace testsupport
