#pragma once
// The drawback benefit service ("sd_ingdbk") of the test customs server. Request line 0:
// declaration, office, broker's CUIT, action ("VAL" check, "INS" register). A declaration
// added is answered to "VAL" with "OK" and its four lines (importer, name, state, date of
// the state) and to "INS" with "OK" alone; a refused one, or one not added, with "OK" and
// the reason on line 1 (a two-line answer). The status can be set, and a declaration's
// answer replaced whole. Every request is recorded.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

class IngresoDbk {
  public:
    static constexpr const char* kInexistente = "La declaración no existe";

    explicit IngresoDbk(CustomsServer& server);
    IngresoDbk(const IngresoDbk&) = delete;
    IngresoDbk& operator=(const IngresoDbk&) = delete;

    void Declaracion(const std::string& id, std::vector<std::string> datos);
    void Rechaza(const std::string& id, const std::string& motivo);
    // The answer to that action for that declaration, line 0 first, in place of the above.
    void Responde(const std::string& id, const std::string& accion,
                  std::vector<std::vector<std::string>> lineas);
    std::vector<Pedido> Pedidos() const;

  private:
    void Atiende(ServiceCall& call);

    mutable std::mutex mutex_;
    std::map<std::string, std::vector<std::string>> datos_;
    std::map<std::string, std::string> motivos_;
    std::map<std::pair<std::string, std::string>, std::vector<std::vector<std::string>>> fijas_;
    std::vector<Pedido> pedidos_;
};

}  // namespace testsupport
