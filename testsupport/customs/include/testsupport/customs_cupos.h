#pragma once
// The quota check of an item ("sd_valcupos") of the test customs server. Request line 0:
// the first variable's name and value, the second's (or two empty fields), unit, quantity,
// FOB, importer's CUIT, broker's CUIT, position, import/export code. A quota known by
// its variable's name is answered on its line (1 for the first variable, 2 for the
// second) with its code, description and agreement; an unknown or absent one with three
// empty fields. A refusal set for the first variable's name replaces line 0 and sends no
// quota line. Every request is recorded.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

class ValCupos {
  public:
    explicit ValCupos(CustomsServer& server);
    ValCupos(const ValCupos&) = delete;
    ValCupos& operator=(const ValCupos&) = delete;

    // The quota of the variables of that name: code, description, agreement.
    void Cupo(const std::string& nombre, std::vector<std::string> cupo);
    // Requests whose first variable has that name are answered with this line 0 alone.
    void Rechaza(const std::string& nombre, std::vector<std::string> linea0);
    std::vector<Pedido> Pedidos() const;

  private:
    void Atiende(ServiceCall& call);

    mutable std::mutex mutex_;
    std::map<std::string, std::vector<std::string>> cupos_;
    std::map<std::string, std::vector<std::string>> rechazos_;
    std::vector<Pedido> pedidos_;
};

}  // namespace testsupport
