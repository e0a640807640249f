#pragma once
// The customs services of the connection client on the test customs server:
// "sd_conexion", "sd_tofic", "sd_post" and "sd_nrec", answering from fixture rows.
// Line 0 of every request is recorded per service.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"

namespace testsupport {

// A refusal in place of a row's answer.
struct Rechazo {
    std::string status;  // "ERR", "!OK", "", or "OK" for the status line alone
    std::string text;    // line 0 field 1 when not empty
};

struct Despachante {
    std::string tarjeta;      // the card serial number of the logon (request field 0)
    std::string descripcion;  // habilitation description
    std::string habilitado;   // habilitation kind
    std::string tipoMensaje;  // "M", "E", "O" or other
    std::string mensaje;
    std::optional<Rechazo> rechazo;
};

struct Oficializada {
    std::string idOfic, canal, ramo, morado, fecha;
    std::optional<Rechazo> rechazo;
};

struct FarloFixture {
    std::map<std::string, Despachante> despachantes;       // by CUIT
    std::map<std::string, Oficializada> declaraciones;     // by declaration identifier
    std::map<std::string, std::vector<std::string>> post;  // line 0 of the answer, by identifier
    std::map<std::string, std::string> reimpresiones;      // answer buffer text, by identifier
};

class FarloServices {
  public:
    // Installs the four handlers; the fixture may change while the server runs.
    FarloServices(CustomsServer& server, FarloFixture fixture);

    FarloFixture& Fixture() { return fixture_; }
    // Line 0 of each request of a service, in order of arrival.
    std::vector<std::vector<std::string>> Line0(const std::string& service) const;

  private:
    void Record(ServiceCall& c);

    mutable std::mutex lock_;
    FarloFixture fixture_;
    std::map<std::string, std::vector<std::vector<std::string>>> line0_;
};

}  // namespace testsupport
