#pragma once
// The drawback imputation check ("sd_dbk") of the test customs server: each request line
// (from line 1) is answered on its own reply line, in order. An accepted line carries "OK",
// the imputed declaration's server identifier (the request's identifier unless set), the
// header's tariff position, the first tax code 630 with its amount, the second tax 632 with
// its amount, QETI and QIIM; a refused one the reason set for its declaration and the
// request's identifier, item and sub-item. The status can be set to a refusal or a failure.
// Every request is recorded.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

class DrawBackDbk {
  public:
    // The amounts of an accepted line: Q630, Q632, QETI, QIIM as "." decimals.
    struct Importes {
        std::string q630 = "12.5";
        std::string q632 = "3.25";
        std::string qeti = "1";
        std::string qiim = "2";
    };

    explicit DrawBackDbk(CustomsServer& server);
    DrawBackDbk(const DrawBackDbk&) = delete;
    DrawBackDbk& operator=(const DrawBackDbk&) = delete;

    // Lines of that declaration are answered with `motivo` in place of "OK".
    void Rechaza(const std::string& iddApu, const std::string& motivo);
    // Accepted lines of that declaration carry this server identifier and these amounts.
    void Acepta(const std::string& iddApu, const std::string& idInterno, Importes importes);
    // Line 0 of every answer from now on ("OK" unless set); no reply lines unless "OK".
    void Estado(std::vector<std::string> linea0);
    std::vector<Pedido> Pedidos() const;

  private:
    void Atiende(ServiceCall& call);

    mutable std::mutex mutex_;
    std::map<std::string, std::string> motivos_;
    std::map<std::string, std::pair<std::string, Importes>> aceptadas_;
    std::vector<std::string> linea0_{"OK"};
    std::vector<Pedido> pedidos_;
};

}  // namespace testsupport
