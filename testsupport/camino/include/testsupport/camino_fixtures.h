#pragma once
// The whole road's fixture (fixtures/ beside this library): the reference tables the
// test customs server serves as the download ("tablas/", the layout of
// testsupport::TablasAduana) and the rows a workstation holds before its first logon
// ("local.txt": one row a line, "TABLE|COLUMN=value|..."; a value dd/mm/yyyy is a date,
// an empty value Null; "#" starts a comment line).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testsupport/customs_services.h"
#include "testsupport/test_database.h"

namespace testsupport::camino {

std::filesystem::path Fixtures();
std::filesystem::path Tablas();

// Inserts the rows of a "local.txt" file (bound values; the table and column names come
// from the file and are checked against the schema by the database). Raises
// std::runtime_error for a file that cannot be read or a malformed line.
void CargaLocal(const ado::ConnectionPtr& conn,
                const std::filesystem::path& archivo = Fixtures() / "local.txt");

// Files the answers of a "servicios.txt" file with the services: "> service|key|key..."
// starts an answer to the requests with those key fields (none: the service's default
// answer), its next line is line 0 (status and further values, "|" between fields) and
// every further line one data row; "#" starts a comment line, empty lines are skipped.
// Raises std::runtime_error for a file that cannot be read or a row outside an answer.
struct RespuestaServicio {
    std::string servicio;
    std::vector<std::string> clave;
    Respuesta respuesta;
};
std::vector<RespuestaServicio> LeeServicios(const std::filesystem::path& archivo = Fixtures() /
                                                                                   "servicios.txt");
// The answers of services of the keyed table (CustomsServices::CamposClave) filed with
// them; the others are handed to `otro` (a handler class of their own).
void RespondeServicios(CustomsServices& servicios,
                       const std::function<void(const RespuestaServicio&)>& otro,
                       const std::filesystem::path& archivo = Fixtures() / "servicios.txt");

}  // namespace testsupport::camino
