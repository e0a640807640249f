// The whole fill of the cover form by the print job with the real cover and continuation
// builders: fixture A (three items filling every box source, testsupport/caratula_fixtures.h)
// printed as officialisation, reprint and provisional print, and fixture B (one item with
// Nulls and missing reference rows), each row of sheets 1 to 3 of the cover form against the golden
// tables in tests/data/caratula (one "sheet|box|value" line per row, line breaks as "\n").
// TEKAL_PRINT_GOLDEN=1 writes the tables anew, to be checked row by row before they are
// kept. Two workstations printing at once each get the pages of their print alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Registry.h"
#include "core/later/Farlo.h"
#include "core/later/ImpCaratula.h"
#include "core/testing/dos_puestos.h"
#include "core/testing/instalaciones.h"
#include "fixture_impresion.h"
#include "print/CImpCarItem.h"
#include "print/CImpCaratula.h"
#include "print/CImpresion.h"
#include "print/Reportes.h"
#include "rt/text.h"
#include "testsupport/caratula_fixtures.h"
#include "testsupport/scripted_host.h"

namespace {

using testsupport::caratula::kIddtext;

// Every field of every page the layout formats, "page n" before each page's fields.
void Paginas(print::ReporteImp& l, std::string& r) {
    l.ActiveReport_Initialize();
    for (int n = 1; l.Detail_Format(); ++n) {
        r += l.Name() + " page " + std::to_string(n) + "\n";
        for (const report::Element& e : l.Elements())
            if (e.kind == report::ElementKind::Field) r += e.name + "=" + e.text + "\n";
    }
    l.ActiveReport_Terminate();
}

// The print job's fill of the fixture's declaration (1 officialised, 4 reprint, 0
// provisional).
bool Llena(print::CImpresion& job, int16_t tipo) {
    job.gTipoOperacion = tipo;
    job.gPres_General = true;
    job.gCanal = "V";
    job.gMorado = "MM";
    job.gRamo = "RAMO1";
    job.DefineRotulo(tipo, "", "");
    return job.CargarCampos(kIddtext, "", "20/03/2024 10:20");
}

// The fill and the pages both layouts make of it.
std::string ImprimeYLee(int16_t tipo) {
    print::CImpresion job(Globales::DataBase());
    if (!Llena(job, tipo)) return "no declaration";
    print::ContextoCorrida c;
    c.desde = 1;
    c.hasta = static_cast<int16_t>(job.gNro_Hojas);
    c.caratulaHasta = job.gCaratula_Hasta;
    c.copiaNro = 1;
    std::string r;
    print::CaratulaLaser caratula(&c);
    Paginas(caratula, r);
    print::SubItemLaser complementaria(&c);
    Paginas(complementaria, r);
    return r;
}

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
        EXPECT_TRUE(Llena(job, tipo));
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

// Two workstations of an office printing at once on one database: fixture B officialised on
// one and as a provisional print on the other, the cover and complementary layouts reading
// the print table. Each workstation's pages equal those of its print done alone, round after
// round.
class CaratulaPuestosBase : public CaratulaFixturasTestBase {
  protected:
    using CaratulaFixturasTestBase::CaratulaFixturasTestBase;
    void SetUp() override {
        CaratulaFixturasTestBase::SetUp();
        testsupport::caratula::FixturaB(tdb);
        // Complementary lines: two subitems of its item.
        tdb.Exec("UPDATE ART SET CARTSBITEM = 'S' WHERE NART = '0001'");
        for (const char* isbt : {"0001", "0002"})
            tdb.Insert("SBT", {{"IDDT", testsupport::caratula::kIddt},
                               {"NART", "0001"},
                               {"ISBT", isbt},
                               {"MSBTFOB", 1000}});
        print::gOrigen_Impresion = "B";
    }
    void TearDown() override {
        print::gOrigen_Impresion.clear();
        CaratulaFixturasTestBase::TearDown();
    }
    // The job done alone as the installation `id`.
    std::string Solo(const std::string& id, int16_t tipo) {
        later::Farlo::TekalId.Install([id] { return id; });
        return ImprimeYLee(tipo);
    }
};

class CaratulaPuestos : public testsupport::OnEngine<CaratulaPuestosBase> {};

TEST_P(CaratulaPuestos, TwoWorkstationsPrintingAtOnceEachGetTheirOwnPages) {
    const std::string oficial = Solo("TK-0001", 1);
    const std::string provisoria = Solo("TK-0002", 0);
    ASSERT_NE(oficial.find("SubItemLaser page 1"), std::string::npos) << oficial;
    ASSERT_NE(oficial.find("OFICIALIZADO"), std::string::npos);
    ASSERT_NE(provisoria.find("IMPRESIÓN PROVISORIA"), std::string::npos);
    const auto r = coretest::EnPuestos({{"TK-0001", [] { return ImprimeYLee(1); }, oficial},
                                        {"TK-0002", [] { return ImprimeYLee(0); }, provisoria}},
                                       30, db->OperDate());
    for (size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i].distintas, 0) << "workstation " << i + 1 << "\n" << r[i].primera;
}

TEKAL_ON_BOTH_ENGINES(CaratulaFixturasTest);
TEKAL_ON_BOTH_ENGINES(CaratulaPuestos);

}  // namespace
