#pragma once
// The upload services of the test customs server ("so_ddt_c", "so_art_c", "so_bul_c",
// "so_prg_c", "so_delart"): each request is recorded as it arrived and read back as table
// blocks (a header line, its rows, up to the end line whose field 0 is the character 8).
// The answer is "OK" unless a test sets another for the service, or for one item number
// (header field 3 of line 0; field 2 of the item deletion's single line).
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

struct BloqueSubido {
    std::vector<std::string> cabecera;  // field 2 is the table code
    std::vector<std::vector<std::string>> filas;
    bool cerrado = false;  // ended by its end line
    const std::string& Tabla() const;
};

struct Subida {
    std::string servicio;
    std::string datos;  // the request's bytes as received (Windows-1252, with the NUL)
    Pedido lineas;
    std::vector<BloqueSubido> bloques;  // empty for the item deletion
    // The table codes in order.
    std::vector<std::string> Tablas() const;
    // The block of that table; raises std::out_of_range when there is none.
    const BloqueSubido& Bloque(const std::string& tabla) const;
};

// The blocks of an upload request.
std::vector<BloqueSubido> LeeBloques(const Pedido& lineas);

class Subidas {
  public:
    static constexpr const char* kServicios[] = {"so_ddt_c", "so_art_c", "so_bul_c", "so_prg_c",
                                                 "so_delart"};

    explicit Subidas(CustomsServer& server);
    Subidas(const Subidas&) = delete;
    Subidas& operator=(const Subidas&) = delete;

    // The answer of the service from now on ("OK" alone unless set).
    void Responde(const std::string& servicio, Respuesta r);
    // The answer of the service to the messages of one item number.
    void RespondeItem(const std::string& servicio, const std::string& nart, Respuesta r);
    // Every request received, oldest first, of one service or ("") of all.
    std::vector<Subida> Recibidas(const std::string& servicio = {}) const;

  private:
    void Atiende(ServiceCall& call);

    mutable std::mutex mutex_;
    std::map<std::string, Respuesta> respuestas_;
    std::map<std::pair<std::string, std::string>, Respuesta> porItem_;
    std::vector<Subida> recibidas_;
};

}  // namespace testsupport
