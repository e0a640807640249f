#pragma once
// A workstation at office 001 on the operation date 15/03/2007, its services on the
// test customs server, the message table's texts ("Mensaje n"), the yes and no codes,
// a scripted user and a test cover sheet.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BCompartido.h"
#include "core/later/Farlo.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "interface/LeeArchivo.h"
#include "interface/tests/caratula_prueba.h"
#include "rt/date.h"
#include "server/tests/servidor.h"

namespace interfacetest {

inline const rt::Date kHoy(2007, 3, 15);
inline const rt::Date kAyer(2007, 3, 14);
inline const rt::Date kManiana(2007, 3, 16);
inline const rt::Date kDesde(2000, 1, 1);
inline const rt::Date kHasta(3001, 1, 1);

using Columnas = std::initializer_list<std::pair<std::string_view, rt::Variant>>;
using FilaColumnas = std::vector<std::pair<std::string_view, rt::Variant>>;

// `base` with each column of `cambios` put in place of the one of the same name, or added
// at the end.
inline FilaColumnas ConCambios(FilaColumnas base, const FilaColumnas& cambios) {
    for (const auto& e : cambios) {
        bool hecho = false;
        for (auto& x : base)
            if (x.first == e.first) x.second = e.second, hecho = true;
        if (!hecho) base.push_back(e);
    }
    return base;
}

class Cubierta : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        Servidor::SetUp();
        db->SetOperDate("15/03/2007");
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Ptrs({{"TABON", 1, "S", "SI"}, {"TABON", 2, "N", "NO"}});
        Mensajes({300,  402,  409,  410,  411,  412,  420,  421,  430,  440,  450,  460,  470,
                  490,  492,  500,  520,  521,  2020, 2222, 9076, 9090, 9091, 9092, 9106, 9159,
                  9183, 9184, 9185, 9186, 9187, 9188, 9189, 9190, 9191, 9192, 9193, 9194, 9195});
        instalaciones.Instala(later::BCompartido::CodigoIndicador, BCompartido::CodigoIndicador);
        // The installation's identity, which the numbering asks for.
        instalaciones.Instala(later::Farlo::TekalId, [] { return std::string("TK-0001"); });
    }
    void TearDown() override {
        instalaciones.Quita();
        LeeArchivo::LiberaErrores();
        LeeArchivo::ReiniciaCorrida();  // no reading's state reaches the next test
        Servidor::TearDown();
    }

    // The message table's text "Mensaje n" of each number it does not hold yet, in one
    // statement: one round trip to the server rather than one or two for each.
    void Mensajes(std::initializer_list<int> numeros) {
        std::set<int> hay;
        for (ado::RecordsetPtr r = tdb.Query("SELECT NUMERO FROM ERR"); !r->Eof(); r->MoveNext())
            hay.insert(r->Fields()[0].Value().ToLong());
        std::string marcas;
        testsupport::TestDatabase::Values valores;
        for (int n : numeros) {
            if (!hay.insert(n).second) continue;
            marcas += marcas.empty() ? "(?, ?)" : ", (?, ?)";
            valores.push_back(rt::Variant(n));
            valores.push_back(rt::Variant("Mensaje " + std::to_string(n)));
        }
        if (!marcas.empty())
            tdb.Exec("INSERT INTO ERR (NUMERO, MENSAJE) VALUES " + marcas, valores);
    }

    // Parameter rows (group, option, code and description), in one statement.
    struct Parametro {
        const char* grupo;
        int opcion;
        const char* codigo;
        const char* desc = "";
    };
    void Ptrs(std::initializer_list<Parametro> filas) {
        std::string marcas;
        testsupport::TestDatabase::Values valores;
        for (const Parametro& f : filas) {
            marcas += marcas.empty() ? "(?, ?, ?, ?)" : ", (?, ?, ?, ?)";
            valores.insert(valores.end(),
                           {rt::Variant(std::string(f.grupo)), rt::Variant(int16_t(f.opcion)),
                            rt::Variant(std::string(f.codigo)), rt::Variant(std::string(f.desc))});
        }
        tdb.Exec("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES " + marcas, valores);
    }

    // A reference row valid from `desde` up to (not including) `hasta`, with its columns.
    void Fila(const char* tabla, const char* colDesde, const char* colHasta, rt::Date desde,
              rt::Date hasta, Columnas columnas) {
        Fila(tabla, colDesde, colHasta, desde, hasta, FilaColumnas(columnas));
    }
    void Fila(const char* tabla, const char* colDesde, const char* colHasta, rt::Date desde,
              rt::Date hasta, const FilaColumnas& columnas) {
        std::string sql = std::string("INSERT INTO ") + tabla + " (" + colDesde + ", " + colHasta;
        std::string marcas = "?, ?";
        testsupport::TestDatabase::Values valores = {rt::Variant(desde), rt::Variant(hasta)};
        for (const auto& [columna, valor] : columnas) {
            sql += ", " + std::string(columna);
            marcas += ", ?";
            valores.push_back(valor);
        }
        tdb.Exec(sql + ") VALUES (" + marcas + ")", valores);
    }
    // The "title|prompt" of every box shown.
    std::vector<std::string> Cajas() const { return Servidor::Cajas(); }
    std::string UltimaCaja() const {
        auto c = Cajas();
        return c.empty() ? "" : c.back();
    }

    coretest::Instalaciones instalaciones;
    CaratulaPrueba caratula;
};

// Every row of the reading's error list, the named columns joined by "|".
inline std::vector<std::string> ErroresComo(std::initializer_list<const char*> columnas) {
    std::vector<std::string> r;
    ado::RecordsetPtr& e = LeeArchivo::RsErrores();
    if (!e || e->RecordCount() == 0) return r;
    for (e->MoveFirst(); !e->Eof(); e->MoveNext()) {
        std::string fila;
        bool primera = true;
        for (const char* c : columnas) {
            fila += (primera ? "" : "|") + UtilFnc::NzStr(e->Value(c));
            primera = false;
        }
        r.push_back(fila);
    }
    return r;
}

// The error box of a catalogue message, as "title|prompt".
inline std::string CajaError(int numero, const std::string& sufijo = "") {
    return "Sistema Informático Novra - Error|" + std::to_string(numero) + " - Mensaje " +
           std::to_string(numero) + sufijo;
}

}  // namespace interfacetest
