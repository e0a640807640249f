#pragma once
// The query of officialised declarations ("sd_consddt") of the test customs server. It
// answers from the declarations added: "OK" and, in the order added, one line of nine
// fields for each declaration of the broker (field 3) and office (field 4) whose
// officialisation date lies between the request's dates (fields 0 and 1, dd/mm/yyyy, both
// included) and, when field 2 is not empty, of that importer. A refusal set answers in
// place of the rows. Every request is recorded.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

struct DeclaracionOficial {
    std::string id, fecha, nombre, estado, canal, pagar, garantia, fechaAvc, idAvc;
    std::string cuitImportador, cuitDespachante, aduana;
};

class ConsDdt {
  public:
    explicit ConsDdt(CustomsServer& server);
    ConsDdt(const ConsDdt&) = delete;
    ConsDdt& operator=(const ConsDdt&) = delete;

    void Agrega(DeclaracionOficial d);
    // Line 0 answered instead of the rows ("ERR" and a text, "!OK", ""); nullopt again
    // for the rows.
    void Rechaza(std::optional<std::vector<std::string>> linea0);
    std::vector<Pedido> Pedidos() const;

  private:
    void Atiende(ServiceCall& call);

    mutable std::mutex mutex_;
    std::vector<DeclaracionOficial> declaraciones_;
    std::optional<std::vector<std::string>> rechazo_;
    std::vector<Pedido> pedidos_;
};

}  // namespace testsupport
