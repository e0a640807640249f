#pragma once
// What the engine's tests share: a fresh database on the engine given holding the officialised
// export declaration of testsupport/postembarque_fixtures.h, the test customs server answering
// "sd_impco" and "sd_cst", and an open data-access object on the database.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "brumet/brumet.h"
#include "engine.h"
#include "reg/registry.h"
#include "rt/error.h"
#include "testsupport/customs_postembarque.h"
#include "testsupport/customs_server.h"
#include "testsupport/customs_services.h"
#include "testsupport/postembarque_fixtures.h"
#include "testsupport/test_database.h"

namespace murvotest {

using testsupport::postembarque::kIddt;
using testsupport::postembarque::kNodo;
using Lista = std::vector<std::pair<std::string, std::string>>;

// The (name, value) pairs of a collection, in its order; every identifier must be empty.
inline Lista Pares(const melquin::IVars& col) {
    Lista r;
    auto& c = const_cast<melquin::IVars&>(col);
    for (int32_t i = 0; i < c.Count(); ++i) {
        auto v = c.Item(rt::Variant(static_cast<int32_t>(i)));
        EXPECT_EQ(v->Id().value_or("?"), "") << *v->Name();
        r.emplace_back(v->Name().value_or("<unset>"), v->Value().value_or("<unset>"));
    }
    return r;
}

// The rows of the tables as text, to tell whether a failed operation left them as they
// were; each table's rows sorted, as keyed tables have no insertion order on the server.
inline std::string TablasComoTexto(testsupport::TestDatabase& db,
                                   std::initializer_list<const char*> tablas) {
    std::string r;
    for (const char* t : tablas) {
        auto rs = db.Query(std::string("SELECT * FROM ") + t);
        r += std::string(t) + ":";
        if (murvo::Vacio(*rs)) continue;
        std::vector<std::string> filas;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            std::string fila;
            for (long i = 0; i < rs->Fields().Count(); ++i)
                fila += murvo::CampoTexto(rs, rs->Fields().Item(i).Name()) + "|";
            filas.push_back(fila);
        }
        std::sort(filas.begin(), filas.end());
        for (const std::string& f : filas) r += f;
        r += "\n";
    }
    return r;
}

// The error a call raised, or nullopt when it succeeded.
template <class F>
std::optional<rt::Error> FallaDe(F&& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e;
    }
    return std::nullopt;
}

class PostFixture : public ::testing::Test {
  protected:
    explicit PostFixture(testsupport::DbEngine engine = testsupport::DbEngine::Embedded)
        : db(engine) {}
    void SetUp() override {
        ::setenv("VASK", VOSTRIN_TEST_HOME, 1);
        ::setenv("VASK_AGT_PORT", server.PortText().c_str(), 1);
        reg::ResetForTests();
        murvo::RegisterClasses();
        testsupport::postembarque::Carga(db);
        testsupport::postembarque::Cotizaciones(servicios);
        testsupport::postembarque::Plazos(servicios, testsupport::postembarque::Cst::Dias);
        rw = brumet::CreateBrumetRW();
        rw->Open(db.ConnText());
    }
    void TearDown() override {
        if (rw) rw->Close();
        ::unsetenv("VASK_AGT_PORT");
        reg::ResetForTests();
    }
    // The declaration's work set for an item ("" for the whole declaration).
    std::unique_ptr<murvo::CDatosDeclaracion> Carga(const std::string& nart) {
        return std::make_unique<murvo::CDatosDeclaracion>(rw, kIddt, nart);
    }
    // An engine bound to the declaration and item, as an operation starts it.
    void Inicia(murvo::CPostEngine& motor, const std::string& nart,
                const std::string& fecha = "15/03/2024") {
        motor.SrvHost = kNodo;
        ASSERT_EQ(motor.IniciaOperacion(rw, kIddt, nart, fecha), 0);
    }
    // The fixture's rows as they were loaded, whatever a case changed.
    void Recarga() {
        for (const char* t :
             {"DDT", "ART", "SBT", "CPL", "SRG", "DCN", "DVD", "TPR", "BUL", "CIB", "LQA",
              "BNF", "AFI", "PTR", "STA", "DOC", "TAX", "MGA", "DHA", "SRV", "ERR"})
            db.Exec(std::string("DELETE FROM ") + t);
        testsupport::postembarque::Carga(db);
    }
    size_t Pedidos(const char* servicio) { return servicios.Pedidos(servicio).size(); }

    testsupport::TestDatabase db;
    testsupport::CustomsServer server{4};
    testsupport::CustomsServices servicios{server};
    murvo::Db rw;
};

}  // namespace murvotest
