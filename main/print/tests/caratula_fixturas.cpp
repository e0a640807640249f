// The whole fill of the cover form by the print job with the real cover and continuation
// builders: fixture A (three items filling every box source, testsupport/caratula_fixtures.h)
// printed as officialisation, reprint and provisional print, and fixture B (one item with
// Nulls and missing reference rows), each row of sheets 1 to 3 of the cover form against the golden
// tables in tests/data/caratula (one "sheet|box|value" line per row, line breaks as "\n").
// TEKAL_PRINT_GOLDEN=1 writes the tables anew, to be checked row by row before they are
// kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Registry.h"
#include "core/later/ImpCaratula.h"
#include "core/testing/instalaciones.h"
#include "fixture_impresion.h"
#include "print/CImpCarItem.h"
#include "print/CImpCaratula.h"
#include "print/CImpresion.h"
#include "rt/text.h"
#include "testsupport/caratula_fixtures.h"
#include "testsupport/scripted_host.h"

namespace {

using testsupport::caratula::kIddtext;

class CaratulaFixturasTestBase : public impresiontest::ImpresionDb {
  protected:
    using impresiontest::ImpresionDb::ImpresionDb;
    void SetUp() override {
        ImpresionDb::SetUp();
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        inst.Instala(later::ImpCaratula::NuevaCaratula,
                     []() -> std::unique_ptr<later::ImpCaratula::ICImpCaratula> {
                         return std::make_unique<print::CImpCaratula>();
                     });
        inst.Instala(later::ImpCaratula::NuevaCarItem,
                     []() -> std::unique_ptr<later::ImpCaratula::ICImpCarItem> {
                         return std::make_unique<print::CImpCarItem>();
                     });
        testsupport::caratula::Referencias(tdb);
    }
    void TearDown() override {
        inst.Quita();
        ImpresionDb::TearDown();
    }

    // The cover form's rows of sheets 1 to 3, "sheet|box|value", line breaks as "\n".
    std::vector<std::string> Hojas() {
        std::vector<std::string> r;
        for (const std::string& f : FilasImp("tipo = 0 AND nro_hoja <= 3")) {
            const size_t tipo = f.find('|');
            r.push_back(f.substr(0, tipo) + rt::Replace(f.substr(tipo + 2), "\n", "\\n"));
        }
        return r;
    }
    std::vector<std::string> Imprime(int16_t tipo) {
        print::CImpresion job(*db);
        job.gTipoOperacion = tipo;
        job.gPres_General = true;
        job.gCanal = "V";
        job.gMorado = "MM";
        job.gRamo = "RAMO1";
        job.DefineRotulo(tipo, "", "");
        EXPECT_TRUE(job.CargarCampos(kIddtext, "", "20/03/2024 10:20"));
        return Hojas();
    }
    void ComparaGolden(const std::string& nombre, const std::vector<std::string>& filas) {
        const std::string ruta = std::string(PRINT_TEST_DATA) + "/caratula/" + nombre + ".txt";
        if (std::getenv("TEKAL_PRINT_GOLDEN")) {
            std::ofstream out(ruta);
            for (const std::string& f : filas) out << f << "\n";
            return;
        }
        std::ifstream in(ruta);
        ASSERT_TRUE(in) << ruta;
        std::vector<std::string> esperado;
        for (std::string l; std::getline(in, l);) esperado.push_back(l);
        EXPECT_EQ(filas, esperado) << nombre;
    }

    coretest::Instalaciones inst;
    testsupport::ScriptedHost host;
};

class CaratulaFixturasTest : public testsupport::OnEngine<CaratulaFixturasTestBase> {};

TEST_P(CaratulaFixturasTest, FixtureAOfficialised) {
    testsupport::caratula::FixturaA(tdb);
    ComparaGolden("A_oficializacion", Imprime(1));
    EXPECT_TRUE(host.Boxes().empty());  // the straight rule asks nothing
}

TEST_P(CaratulaFixturasTest, FixtureAReprinted) {
    testsupport::caratula::FixturaA(tdb);
    ComparaGolden("A_reimpresion", Imprime(4));
}

TEST_P(CaratulaFixturasTest, FixtureAProvisional) {
    testsupport::caratula::FixturaA(tdb);
    ComparaGolden("A_provisoria", Imprime(0));
}

TEST_P(CaratulaFixturasTest, FixtureBWithNulls) {
    testsupport::caratula::FixturaB(tdb);
    ComparaGolden("B_provisoria", Imprime(0));
    ComparaGolden("B_oficializacion", Imprime(1));
}

TEKAL_ON_BOTH_ENGINES(CaratulaFixturasTest);

}  // namespace
