#pragma once
// The manifest services of the test customs server: "sd_mani" (the titles of a transport
// document, keyed by request fields 0 and 3: the document and the continuation key),
// "sd_lineas" (the lines of a title, keyed by field 0) and "sd_bul" (the packages of a
// deposit entry, keyed by field 0). A request no answer was set for gets "OK" alone.
// Every request is recorded.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

class Manifiestos {
  public:
    explicit Manifiestos(CustomsServer& server);
    Manifiestos(const Manifiestos&) = delete;
    Manifiestos& operator=(const Manifiestos&) = delete;

    // The page of "sd_mani" for the document (prefix and number) and continuation key.
    void Titulos(const std::string& documento, const std::string& continuacion, Respuesta r);
    // The answer of "sd_lineas" for the title identifier.
    void Lineas(const std::string& titulo, Respuesta r);
    // The answer of "sd_bul" for the deposit entry.
    void Bultos(const std::string& idal, Respuesta r);
    // Requests of the service received, oldest first.
    std::vector<Pedido> Pedidos(const std::string& servicio) const;

  private:
    void Atiende(const std::string& servicio, ServiceCall& call);

    mutable std::mutex mutex_;
    std::map<std::string, std::map<std::vector<std::string>, Respuesta>> respuestas_;
    std::map<std::string, std::vector<Pedido>> pedidos_;
};

}  // namespace testsupport
