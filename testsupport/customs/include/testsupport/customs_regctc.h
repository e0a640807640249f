#pragma once
// The provisional certificate services of the test customs server:
// - "sd_regctc", the registration: answered with the line 0 set (by default "OK" and a
//   definitive identifier), so that tests choose an acceptance, a refusal ("!OK" or
//   "ERR" with its text) or an empty status;
// - "sa_cons", the tariff-key check: answered "OK" and, from line 1, the keys set for
//   the key asked (field 0 of each line); a key with nothing set gets the status line
//   alone. The status can be set to a refusal.
// Every request is recorded.
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

class RegCtc {
  public:
    static constexpr const char* kIdentificador = "24001CTC000123K";

    explicit RegCtc(CustomsServer& server);
    RegCtc(const RegCtc&) = delete;
    RegCtc& operator=(const RegCtc&) = delete;

    // The registration's answer line 0 from now on.
    void Registro(std::vector<std::string> linea0);
    // The keys that "sa_cons" answers for `clave`, in order.
    void Claves(const std::string& clave, std::vector<std::string> claves);
    // The key check's line 0 from now on ("OK" unless set); no key lines unless "OK".
    void EstadoClaves(std::vector<std::string> linea0);
    // Requests received by the service, oldest first.
    std::vector<Pedido> Pedidos(const std::string& servicio) const;

  private:
    void Registra(ServiceCall& call);
    void Consulta(ServiceCall& call);

    mutable std::mutex mutex_;
    std::vector<std::string> registro_{"OK", kIdentificador};
    std::vector<std::string> estadoClaves_{"OK"};
    std::map<std::string, std::vector<std::string>> claves_;
    std::vector<std::pair<std::string, Pedido>> pedidos_;
};

}  // namespace testsupport
