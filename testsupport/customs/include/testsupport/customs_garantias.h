#pragma once
// The cash-guarantee services of the test customs server, answered from the data a test
// adds; every request is recorded per service.
//
// - "sd_gar2" (line 0: identifier): "OK", line 1 the guarantee's 19 fields, then its
//   deposit block: an opening "RGE" line, one line per deposit (key, currency, amount to
//   apply, pending balance) and a closing "RGE" line. An unknown identifier: "OK" alone.
// - "sd_cge" (line 0: the guarantee, then the deposit block and the installation line):
//   "OK" and the identifier set, or the refusal set (line 0 alone).
#include <mutex>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

class Garantias {
  public:
    explicit Garantias(CustomsServer& server);
    Garantias(const Garantias&) = delete;
    Garantias& operator=(const Garantias&) = delete;

    // "sd_gar2": the guarantee of the identifier, line 1 and its deposit lines.
    void Garantia(const std::string& id, std::vector<std::string> linea1,
                  std::vector<std::vector<std::string>> depositos = {});
    // "sd_cge": the identifier answered from now on.
    void Identificador(const std::string& id);
    // "sd_cge": line 0 of a refusal answered from now on ({"ERR", text}, {"!OK"}, ...).
    void Rechazo(std::vector<std::string> linea0);
    std::vector<Pedido> Pedidos(const std::string& servicio) const;

  private:
    void Atiende(const std::string& servicio, ServiceCall& call);

    struct Leida {
        std::vector<std::string> linea1;
        std::vector<std::vector<std::string>> depositos;
    };
    mutable std::mutex mutex_;
    std::map<std::string, Leida> garantias_;
    std::string identificador_ = "GAR000000001";
    std::optional<std::vector<std::string>> rechazo_;
    std::map<std::string, std::vector<Pedido>> pedidos_;
};

}  // namespace testsupport
