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

// The quota queries: "sd_consacuerdos" answers "OK" and one line per agreement code;
// "sd_conscupos" (line 0: agreement, quota code or "-1", in-force code) answers the lines
// set for the agreement ("OK" alone when none). A status can replace either answer's
// line 0. "sd_conscupres" (line 0: position, importer's CUIT, broker's CUIT) answers "OK"
// and the reservation lines set. Every request is recorded per service.
class ConsultaCupos {
  public:
    explicit ConsultaCupos(CustomsServer& server);
    ConsultaCupos(const ConsultaCupos&) = delete;
    ConsultaCupos& operator=(const ConsultaCupos&) = delete;

    void Acuerdos(std::vector<std::string> codigos);
    // The data lines (from line 1) of the agreement's answer.
    void Cupos(const std::string& acuerdo, std::vector<std::vector<std::string>> lineas);
    // The reservation lines (from line 1) of every "sd_conscupres" answer.
    void Reservas(std::vector<std::vector<std::string>> lineas);
    // Line 0 of every answer of the service from now on, data lines dropped.
    void Estado(const std::string& servicio, std::vector<std::string> linea0);
    std::vector<Pedido> Pedidos(const std::string& servicio) const;

  private:
    void Atiende(const std::string& servicio, ServiceCall& call);

    mutable std::mutex mutex_;
    std::vector<std::string> acuerdos_;
    std::map<std::string, std::vector<std::vector<std::string>>> cupos_;
    std::vector<std::vector<std::string>> reservas_;
    std::map<std::string, std::vector<std::string>> estados_;
    std::map<std::string, std::vector<Pedido>> pedidos_;
};

}  // namespace testsupport
