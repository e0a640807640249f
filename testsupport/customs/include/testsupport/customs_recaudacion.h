#pragma once
// The guarantee and payment services of the test customs server, answered from the data a
// test adds. Every request is recorded per service; a status set for a service replaces
// line 0 of its answers and drops their data lines.
//
// - "sd_liq" (line 0: identifier, flag): flag "1" answers "OK" and one line per pending
//   liquidation added for that declaration, whatever its office (the caller keeps those
//   of its own); flag "0" answers "OK", the header line and the tax lines added for that
//   liquidation. Anything unknown: "OK" alone.
// - "sd_consgar" (line 0: from, to, importer or absent, broker, available code, office,
//   further code or absent): "OK" and the 17 fields of each guarantee added for that broker
//   and office whose creation date (field 7) lies between the dates, both included, and,
//   when the importer field is present, of that importer (field 13).
// - "sd_ccm" (line 0: office, sub-account type or empty, importer, broker, from, to,
//   pending-only code or empty): "OK" and the 7 fields of each deposit added for that
//   importer and, when a type is given, of that type (field 1).
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

class Recaudacion {
  public:
    explicit Recaudacion(CustomsServer& server);
    Recaudacion(const Recaudacion&) = delete;
    Recaudacion& operator=(const Recaudacion&) = delete;

    // "sd_liq": a pending liquidation of the declaration, listed under flag "1".
    void Pendiente(const std::string& iddt, const std::string& iliq);
    // "sd_liq": the answer lines (from line 1: header, then tax lines) of flag "0".
    void Liquidacion(const std::string& iliq, std::vector<std::vector<std::string>> lineas);
    // "sd_consgar": one guarantee (fields 0 to 16) of the broker at the office.
    void Garantia(const std::string& cuitDespachante, const std::string& aduana,
                  std::vector<std::string> campos);
    // "sd_ccm": one deposit (fields 0 to 6) of the importer.
    void Deposito(const std::string& cuitImportador, std::vector<std::string> campos);
    // Line 0 of every answer of the service from now on; nullopt for the data again.
    void Estado(const std::string& servicio, std::optional<std::vector<std::string>> linea0);
    std::vector<Pedido> Pedidos(const std::string& servicio) const;

  private:
    void Atiende(const std::string& servicio, ServiceCall& call);
    std::vector<std::vector<std::string>> Lineas(const std::string& servicio, const Pedido& p);

    struct GarantiaDe {
        std::string cuit, aduana;
        std::vector<std::string> campos;
    };
    mutable std::mutex mutex_;
    std::multimap<std::string, std::string> pendientes_;
    std::map<std::string, std::vector<std::vector<std::string>>> liquidaciones_;
    std::vector<GarantiaDe> garantias_;
    std::vector<std::pair<std::string, std::vector<std::string>>> depositos_;
    std::map<std::string, std::vector<std::string>> estados_;
    std::map<std::string, std::vector<Pedido>> pedidos_;
};

}  // namespace testsupport
