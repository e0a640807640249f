/*
 * Loads test rows from text files: a line "@TABLE col|col" sets the table and columns for the rows
 * after it, until the next such line. The three Carga functions differ only in the file, whose
 * path is fixed at compile time.
 */
#include "testsupport/postembarque_fixtures.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testsupport::postembarque {

namespace {

std::vector<std::string> Campos(const std::string& linea) {
    std::vector<std::string> campos;
    std::string campo;
    std::istringstream in(linea);
    while (std::getline(in, campo, '|')) campos.push_back(campo);
    // getline yields nothing after a final separator, so "a|b|" would lose its empty third field
    // without this.
    if (!linea.empty() && linea.back() == '|') campos.push_back("");
    return campos;
}

}  // namespace

void CargaArchivo(TestDatabase& db, const std::string& ruta) {
    std::ifstream in(ruta);
    if (!in) throw std::runtime_error("no fixture " + ruta);
    std::string linea, tabla;
    std::vector<std::string> columnas;
    while (std::getline(in, linea)) {
        if (linea.empty() || linea[0] == '#') continue;
        if (linea[0] == '@') {
            // One space parts table from columns; a second would join the first column's name.
            const size_t blanco = linea.find(' ');
            tabla = linea.substr(1, blanco - 1);
            columnas = Campos(linea.substr(blanco + 1));
            continue;
        }
        const auto valores = Campos(linea);
        // Also stops a row that comes before any header, and keeps valores[i] below within range.
        if (valores.size() != columnas.size())
            throw std::runtime_error("fixture row of " + tabla + " has " +
                                     std::to_string(valores.size()) + " fields: " + linea);
        std::string sql = "INSERT INTO " + tabla + " (", marcas;
        TestDatabase::Values bound;
        for (size_t i = 0; i < columnas.size(); ++i) {
            sql += (i ? ", " : "") + columnas[i];
            marcas += i ? ", ?" : "?";
            // A lone ~ means null; an empty field stays an empty string.
            bound.push_back(valores[i] == "~" ? rt::Variant(rt::Null) : rt::Variant(valores[i]));
        }
        db.Exec(sql + ") VALUES (" + marcas + ")", bound);
    }
}

void Carga(TestDatabase& db) {
    CargaArchivo(db, TEKAL_POSTEMBARQUE_FIXTURE);
}

void CargaLiquidacion(TestDatabase& db) {
    CargaArchivo(db, TEKAL_POSTEMBARQUE_LIQUIDACION);
}

void CargaPagos(TestDatabase& db) {
    CargaArchivo(db, TEKAL_POSTEMBARQUE_PAGOS);
}

}  // namespace testsupport::postembarque
