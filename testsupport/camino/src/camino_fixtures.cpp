/*
 * Turns the two text fixtures into database rows and into answers of the test services. Both
 * readers go line by line, split fields with CamposFixture and put the line number into the errors
 * they raise for a malformed line. CargaLocal inserts each row as soon as it is read, so an error
 * leaves the earlier rows to the caller's transaction, if there is one. LeeServicios collects the
 * whole file before RespondeServicios files any answer.
 */
#include "testsupport/camino_fixtures.h"

#include <cctype>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "rt/date.h"
#include "testsupport/customs_services.h"

namespace testsupport::camino {

std::filesystem::path Fixtures() {
    return TEKAL_CAMINO_FIXTURES;
}
std::filesystem::path Tablas() {
    return Fixtures() / "tablas";
}

namespace {

// Table and column names become part of the SQL text, since a placeholder can only stand for a
// value. Letters, digits and underscores are all that passes.
bool EsNombre(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Tests the shape only: 99/99/2024 passes here and is left to the date parser.
bool EsFecha(const std::string& s) {
    if (s.size() != 10 || s[2] != '/' || s[5] != '/') return false;
    for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

}  // namespace

void CargaLocal(const ado::ConnectionPtr& conn, const std::filesystem::path& archivo) {
    std::ifstream in(archivo);
    if (!in) throw std::runtime_error("cannot read " + archivo.string());
    std::string linea;
    int numero = 0;
    while (std::getline(in, linea)) {
        ++numero;
        // Done before the test for an empty line, so that a blank line ending in CR LF is skipped
        // too.
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea.empty() || linea[0] == '#') continue;
        const auto campos = CamposFixture(linea);
        const std::string donde = archivo.string() + ":" + std::to_string(numero);
        if (campos.size() < 2 || !EsNombre(campos[0])) throw std::runtime_error("bad row " + donde);
        std::string columnas, marcas;
        TestDatabase::Values valores;
        for (size_t i = 1; i < campos.size(); ++i) {
            // Only the first "=" separates, so a value may contain more of them.
            const auto igual = campos[i].find('=');
            const std::string columna = campos[i].substr(0, igual);
            if (igual == std::string::npos || !EsNombre(columna))
                throw std::runtime_error("bad column " + donde);
            const std::string valor = campos[i].substr(igual + 1);
            columnas += (columnas.empty() ? "" : ", ") + columna;
            marcas += marcas.empty() ? "?" : ", ?";
            if (valor.empty())
                valores.emplace_back(rt::Null);
            else if (EsFecha(valor))
                valores.emplace_back(rt::Date::Parse(valor));
            else
                valores.emplace_back(valor);
        }
        // Columns, marks and values grow in step: "T|A=1|B=" gives INSERT INTO T (A, B) VALUES (?,
        // ?) with "1" and Null.
        Ejecuta(conn, "INSERT INTO " + campos[0] + " (" + columnas + ") VALUES (" + marcas + ")",
                valores);
    }
}

std::vector<RespuestaServicio> LeeServicios(const std::filesystem::path& archivo) {
    std::ifstream in(archivo);
    if (!in) throw std::runtime_error("cannot read " + archivo.string());
    std::vector<RespuestaServicio> r;
    bool conLinea0 = false;
    std::string linea;
    int numero = 0;
    while (std::getline(in, linea)) {
        ++numero;
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea.empty() || linea[0] == '#') continue;
        if (linea.rfind("> ", 0) == 0) {
            auto campos = CamposFixture(linea.substr(2));
            r.push_back({campos[0], {campos.begin() + 1, campos.end()}, {}});
            conLinea0 = false;
            continue;
        }
        // Can only happen before the first "> " line, as every later row belongs to the latest
        // answer.
        if (r.empty())
            throw std::runtime_error("row outside an answer " + archivo.string() + ":" +
                                     std::to_string(numero));
        if (!conLinea0) {
            r.back().respuesta.linea0 = CamposFixture(linea);
            conLinea0 = true;
        } else {
            r.back().respuesta.filas.push_back(CamposFixture(linea));
        }
    }
    return r;
}

void RespondeServicios(CustomsServices& servicios,
                       const std::function<void(const RespuestaServicio&)>& otro,
                       const std::filesystem::path& archivo) {
    for (const RespuestaServicio& r : LeeServicios(archivo)) {
        // A negative count marks a service outside the keyed table. This is tested first, so such
        // a service goes to the handler even when its answer has no keys.
        if (CustomsServices::CamposClave(r.servicio) < 0)
            otro(r);
        else if (r.clave.empty())
            servicios.PorDefecto(r.servicio, r.respuesta);
        else
            servicios.Responde(r.servicio, r.clave, r.respuesta);
    }
}

}  // namespace testsupport::camino
