#pragma once
// The table services of the test customs server: the table list ("sd_ini"), one table
// ("sg_tele2") and the novelties ("sd_novara"), answered from readable fixture files.
//
// The shared set lives in fixtures/tables/: "lista.txt" has one line per table,
// "CODE|yyyymmdd|kind|description"; "<CODE>.txt" has the column line and then one row
// per line, exactly as the server sends them in field 0 ("CBUR@LBUR@", "001@ADUANA@").
// Empty lines are ignored. fallas/ holds the broken tables the fault tests load.
//
// A table longer than the page size goes in several replies: the request's line 0,
// field 1 names the first row wanted (1 when empty) and the reply's line 0, field 1
// names the next row while more follow.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"

namespace testsupport {

struct LineaLista {
    std::string tabla;
    std::string fecha;  // yyyymmdd
    std::string tipo;   // "P", "S" or another letter
    std::string descripcion;
};

class TablasAduana {
  public:
    // The shared fixture set.
    static std::filesystem::path Fixtures();

    explicit TablasAduana(CustomsServer& server);
    TablasAduana(const TablasAduana&) = delete;
    TablasAduana& operator=(const TablasAduana&) = delete;

    // Loads "lista.txt" and the file of every table it names.
    void CargaSet(const std::filesystem::path& dir = Fixtures());
    // The lines of a fixture file (empty lines dropped); raises std::runtime_error when
    // it cannot be read.
    static std::vector<std::string> LeeArchivo(const std::filesystem::path& archivo);

    void Lista(std::vector<LineaLista> lista);
    std::vector<LineaLista> Lista() const;
    // Adds the table to the list, or changes its date and kind when listed.
    void Listar(const LineaLista& linea);
    // Takes the table out of the list.
    void Quita(const std::string& tabla);
    // Status of the "sd_ini" reply ("OK" unless set).
    void EstadoLista(std::string estado);

    // The table's column line and rows.
    void Tabla(const std::string& tabla, std::vector<std::string> lineas);
    void TablaDesde(const std::string& tabla, const std::filesystem::path& archivo);
    std::vector<std::string> Lineas(const std::string& tabla) const;
    // A table of n generated rows of TAX's columns.
    void GeneraTax(size_t filas);
    // "sg_tele2" of that table answers "!OK".
    void Rehusa(const std::string& tabla, bool rehusa = true);
    void TamanoPagina(size_t filas);

    // A novelty row of kind "P" or "S" (its fields; field 4 the sequence number). The
    // reply to a previous sequence s carries the rows whose number is above s.
    void Novedad(const std::string& tipo, std::vector<std::string> campos);
    void BorraNovedades(const std::string& tipo);
    // The next n "sd_novara" calls of that kind answer "!OK".
    void RehusaNovedades(const std::string& tipo, int veces);

    std::vector<Pedido> Pedidos(const std::string& servicio) const;

  private:
    void Ini(ServiceCall& call);
    void Tele(ServiceCall& call);
    void Novara(ServiceCall& call);
    void Anota(const std::string& servicio, ServiceCall& call);

    mutable std::mutex mutex_;
    std::vector<LineaLista> lista_;
    std::string estadoLista_ = "OK";
    std::map<std::string, std::vector<std::string>> tablas_;
    std::map<std::string, bool> rehusadas_;
    size_t pagina_ = 30000;
    std::map<std::string, std::vector<std::vector<std::string>>> novedades_;
    std::map<std::string, int> novedadesRehusadas_;
    std::map<std::string, std::vector<Pedido>> pedidos_;
};

}  // namespace testsupport
