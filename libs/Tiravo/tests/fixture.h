#pragma once
// What the suffix library's tests share: a fresh database on the engine given with the
// office's routes and the catalogue messages, and the test customs server answering
// "sg_sufval" from the shared value-suffix fixture (testsupport/customs_sufijos.h).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "reg/registry.h"
#include "rt/error.h"
#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"
#include "testsupport/customs_sufijos.h"
#include "testsupport/test_database.h"

namespace tiravotest {

inline constexpr const char* kNodo = "NODO1";
using namespace testsupport::sufijos;
inline constexpr const char* kPosicion = kTresGrupos;
inline constexpr const char* kMensaje15 = "No hay datos para la consulta";
inline constexpr const char* kMensaje16 = "El servidor rechazo la consulta";

struct Ruta {
    std::string service;
    std::string host;
    std::string instance;
};

class TiravoTest : public ::testing::Test {
  protected:
    explicit TiravoTest(testsupport::DbEngine engine = testsupport::DbEngine::Embedded)
        : db_(engine) {}
    void SetUp() override {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::setenv("VASK_AGT_PORT", server_.PortText().c_str(), 1);
        reg::ResetForTests();
        testsupport::sufijos::Responde(servicios_);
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
