#pragma once
// The customs services of the test customs server, answered from fixture data: each
// service's answer is chosen by the key values of the request's line 0 (the fields its
// description makes the key), else the service's default answer. Every request is
// recorded. Later work adds data and services to the table, not code paths.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"

namespace testsupport {

// One answer: line 0 (the status and any further values) and the data rows from line 1.
struct Respuesta {
    std::vector<std::string> linea0;
    std::vector<std::vector<std::string>> filas;
};
// "OK" and rows.
Respuesta Ok(std::vector<std::vector<std::string>> filas = {}, std::vector<std::string> extra = {});
// "ERR" with the server's text.
Respuesta Err(const std::string& texto);
// "!OK": no data.
Respuesta NoOk();
// An empty status.
Respuesta Vacia();

// Writes the answer into the call's answer buffer: line 0, then the rows from line 1.
void PonRespuesta(ServiceCall& call, const Respuesta& r);

// The fields of a fixture line separated by "|" (a trailing "|" ends with an empty field).
std::vector<std::string> CamposFixture(const std::string& linea);

// A fixture file of blocks by key: a line "[key]" opens a block and each line after it is
// one row of fields; empty lines and "#" comments are skipped, rows before the first block
// go under the empty key. A file that cannot be read raises std::runtime_error.
using BloquesFixture = std::map<std::string, std::vector<std::vector<std::string>>>;
BloquesFixture LeeBloquesFixture(const std::string& ruta);

// A request as it arrived: every line's fields.
using Pedido = std::vector<std::vector<std::string>>;
// Every line's fields of a request.
Pedido LeePedido(wendar32::ISrvBuf& request);
// Field `campo` of line `linea` of a request or of a buffer, empty past its end.
std::string Campo(const Pedido& p, size_t linea, size_t campo);
std::string Campo(wendar32::ISrvBuf& buf, int16_t linea, int16_t campo);

class CustomsServices {
  public:
    // Registers a handler on the server for every service of the table.
    explicit CustomsServices(CustomsServer& server);
    CustomsServices(const CustomsServices&) = delete;
    CustomsServices& operator=(const CustomsServices&) = delete;

    // The answer to requests whose key fields equal `clave`.
    void Responde(const std::string& servicio, const std::vector<std::string>& clave, Respuesta r);
    // The answers of a fixture file for the service: a line "> key|fields" opens an answer
    // for that key, its next line is line 0 and the lines after it its rows; empty lines and
    // "#" comments are skipped. A file that cannot be read raises std::runtime_error.
    void RespondeFixture(const std::string& servicio, const std::string& ruta);
    // The answer to requests of the service that no key matches ("OK" alone unless set).
    void PorDefecto(const std::string& servicio, Respuesta r);
    // Requests received, oldest first.
    std::vector<Pedido> Pedidos(const std::string& servicio) const;
    // How many line-0 fields make a service's key; -1 for a service not in the table.
    static int CamposClave(const std::string& servicio);

  private:
    void Atiende(ServiceCall& call);

    mutable std::mutex mutex_;
    std::map<std::string, std::map<std::vector<std::string>, Respuesta>> respuestas_;
    std::map<std::string, Respuesta> defecto_;
    std::map<std::string, std::vector<Pedido>> pedidos_;
};

}  // namespace testsupport
