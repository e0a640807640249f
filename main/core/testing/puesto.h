#pragma once
// A workstation for the start-up and main-window tests: its own Tekal folder with the
// installation's settings and a fresh database (on the engine given: the settings name
// the test server on the server engine), a scripted user, the program's database object,
// and an installation whose identifier is kTekalId. Entry points of later subsystems
// that a test installs are removed again afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/Registry.h"
#include "core/later/Entrada.h"
#include "core/later/Farlo.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "testsupport/scripted_host.h"
#include "testsupport/test_database.h"

namespace iniciotest {

inline constexpr const char* kTekalId = "TK-PRUEBA";

// A fresh program's values, with the yes/no and valid/invalid codes of a loaded
// parameter table.
inline void LimpiaGlobales() {
    Globales::Reinicia();
    Globales::gCodSi = "S";
    Globales::gCodNo = "N";
    Globales::gCodValido = "V";
    Globales::gCodInvalido = "I";
}

class Puesto : public ::testing::Test {
  protected:
    explicit Puesto(testsupport::DbEngine engine = testsupport::DbEngine::Embedded) : tdb(engine) {}
    void SetUp() override {
        LimpiaGlobales();
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        coretest::ConfiguraServidor(tdb);
        later::Farlo::TekalId.Install([] { return std::string(kTekalId); });
        later::Farlo::TekalTipo.Install([] { return std::string("T"); });
    }
    void TearDown() override {
        FMain::Reinicia();
        instalados.Quita();
        later::Farlo::TekalId.Install(nullptr);
        later::Farlo::TekalTipo.Install(nullptr);
        Globales::SetDataBase(nullptr);
        LimpiaGlobales();
    }

    // The program's database object, open on the test database.
    void AbreBase(const std::string& fechaOperacion = "30/12/3000") {
        db = std::make_shared<CDataBase>();
        db->SetOperDate(fechaOperacion);
        ASSERT_TRUE(db->OpenDB(""));
        ASSERT_EQ(db->Connection()->OnServer(), tdb.OnServer());
        Globales::SetDataBase(db);
    }

    // Installs an entry point of a later subsystem for this test.
    template <class Sig, class Fn>
    void Instala(later::Entrada<Sig>& entrada, Fn fn) {
        instalados.Instala(entrada, std::move(fn));
    }

    // A declaration row: internal and external identifier, stage, holder.
    void Declaracion(const std::string& iddt, const std::string& iddtext, const rt::Variant& etapa,
                     const rt::Variant& tekalId) {
        tdb.Insert(
            "DDT",
            {{"IDDT", iddt}, {"IDDTEXT", iddtext}, {"CDDTETA", etapa}, {"CDDTTEKALID", tekalId}});
    }
    // The holder of a declaration; Empty when the row is gone.
    rt::Variant Titular(const std::string& iddtext) {
        if (tdb.Count("DDT", "IDDTEXT = ?", {iddtext}) == 0) return {};
        return tdb.Scalar("SELECT CDDTTEKALID FROM DDT WHERE IDDTEXT = ?", {iddtext});
    }
    void Ptr(const char* grupo, int opcion, const char* codigo) {
        tdb.Insert("PTR", {{"ctpt", grupo}, {"aptr", int16_t(opcion)}, {"cptrnat", codigo}});
    }

    testsupport::TestDatabase tdb;
    testsupport::ScriptedHost host;
    std::shared_ptr<CDataBase> db;
    coretest::Instalaciones instalados;
};

}  // namespace iniciotest
