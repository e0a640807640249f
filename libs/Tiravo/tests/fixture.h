#pragma once
// What the suffix library's tests share: a fresh local database with the office's
// routes and the catalogue messages, and the test customs server answering "sg_sufval"
// from the fixture file fixtures/sg_sufval.txt.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "reg/registry.h"
#include "rt/error.h"
#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"
#include "testsupport/test_database.h"

namespace tiravotest {

inline constexpr const char* kNodo = "NODO1";
inline constexpr const char* kFecha = "20240315";
// Positions with their check letter, as the fixture file answers them.
inline constexpr const char* kPosicion = "8471.30.12.000M";   // BC01 BC02 DE01 DE02 ZA
inline constexpr const char* kDosGrupos = "8471.30.11.000L";  // BC01 BC02 ZA
inline constexpr const char* kSeparados = "8471.30.19.000K";  // BC01 ZA BC02 DE01
inline constexpr const char* kConTexto = "9503.00.99.000J";   // AD
inline constexpr const char* kSinEntradas = "0101.21.00.000A";
inline constexpr const char* kSinEntradasConMensaje = "0101.29.00.000B";
inline constexpr const char* kRechazada = "0101.30.00.000C";
inline constexpr const char* kRechazoVacio = "0101.90.00.000D";
inline constexpr const char* kMensaje15 = "No hay datos para la consulta";
inline constexpr const char* kMensaje16 = "El servidor rechazo la consulta";

inline std::vector<std::string> Campos(const std::string& linea) {
    std::vector<std::string> campos;
    std::string campo;
    std::istringstream in(linea);
    while (std::getline(in, campo, '|')) campos.push_back(campo);
    if (!linea.empty() && linea.back() == '|') campos.push_back("");
    return campos;
}

// Files every answer of the fixture file with the services.
inline void CargaRespuestas(testsupport::CustomsServices& servicios) {
    std::ifstream in(std::string(TIRAVO_FIXTURES) + "/sg_sufval.txt");
    ASSERT_TRUE(in) << "fixture sg_sufval.txt";
    std::optional<std::vector<std::string>> clave;
    testsupport::Respuesta r;
    bool conEstado = false;
    auto guarda = [&] {
        if (clave) servicios.Responde("sg_sufval", *clave, r);
    };
    for (std::string linea; std::getline(in, linea);) {
        if (linea.empty() || linea[0] == '#') continue;
        if (linea.rfind("> ", 0) == 0) {
            guarda();
            clave = Campos(linea.substr(2));
            r = {};
            conEstado = false;
        } else if (!conEstado) {
            r.linea0 = Campos(linea);
            conEstado = true;
        } else {
            r.filas.push_back(Campos(linea));
        }
    }
    guarda();
}

struct Ruta {
    std::string service;
    std::string host;
    std::string instance;
};

class TiravoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::setenv("VASK_AGT_PORT", server_.PortText().c_str(), 1);
        reg::ResetForTests();
        CargaRespuestas(servicios_);
        Rutas({{"DEFAULT", testsupport::CustomsServer::kHost, "PRUEBA"}});
        db_.Insert("ERR", {{"NUMERO", 15}, {"MENSAJE", kMensaje15}});
        db_.Insert("ERR", {{"NUMERO", 16}, {"MENSAJE", kMensaje16}});
    }
    void TearDown() override {
        ::unsetenv("VASK_AGT_PORT");
        reg::ResetForTests();
    }
    // The office's rows of SRV become these (another office keeps a row of its own).
    void Rutas(const std::vector<Ruta>& rutas) {
        db_.Exec("DELETE FROM SRV");
        db_.Insert("SRV", {{"MAINHOST", "OTRO"},
                           {"SERVICE", "sg_sufval"},
                           {"SRVHOST", "10.9.9.9"},
                           {"INSTANCE", "AJENA"}});
        for (const Ruta& r : rutas)
            db_.Insert("SRV", {{"MAINHOST", kNodo},
                               {"SERVICE", r.service},
                               {"SRVHOST", r.host},
                               {"INSTANCE", r.instance}});
    }
    // The error a call raised, or nullopt when it succeeded.
    template <class F>
    static std::optional<rt::Error> Falla(F&& f) {
        try {
            f();
        } catch (const rt::Error& e) {
            return e;
        }
        return std::nullopt;
    }

    testsupport::TestDatabase db_;
    testsupport::CustomsServer server_{4};
    testsupport::CustomsServices servicios_{server_};
};

}  // namespace tiravotest
