// Samples read from the main window through every phase, each against its golden error
// file: the cover's gross income, packages, certificates, documents and complementary
// information, and the item samples of mandatory amounts, item numbers, quantities by
// units, suffixes and a destination without item rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/later/BCompartido.h"
#include "core/later/SufVal.h"
#include "declaration/BCompartido.h"
#include "interface/tests/lectura_fixture.h"
#include "testsupport/customs_posiciones.h"
#include "testsupport/customs_sufijos.h"
#include "tiravo/sufval.h"

namespace interfacetest {
namespace {

namespace fs = std::filesystem;

class MuestraLectura;

// How a sample's reading ends.
enum class Fin {
    Caratula,  // the cover phase stops it: the closing box
    Items,     // errors after the cover phase: no box
    Insertada  // warnings only: inserted, its box titled "VOR"
};

struct CasoMuestra {
    const char* nombre;  // the sample, without ".TXT"
    Fin fin;
    std::function<void(MuestraLectura&)> prepara;        // reference rows the sample is read with
    std::function<void(MuestraLectura&)> guardada = {};  // checks of an inserted declaration
};

// The workstation of the samples: the cover's and the items' reference rows, the
// documents, advantages, packaging and complementary-information codes they name, and
// the positions and suffixes on the test customs server.
class MuestraLectura : public testsupport::OnEngineWith<LecturaBase, CasoMuestra> {
  public:
    void SetUp() override {
        OnEngineWith::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        testsupport::sufijos::Responde(servicios);
        // Statistical and specific unit 01.
        Posicion("0201.10.00.000", "01", "N", "01");
        instalaciones.Instala(later::SufVal::Nuevo, [] { return tiravo::CreateSufVal(); });
        Fila("VEN", "DVENEFF", "DVENFIN", kDesde, kHasta, {{"CVEN", "AB"}});
        // A second adherent jurisdiction and one that does not adhere.
        Fila("JRD", "DJRDEFF", "DJRDFIN", kDesde, kHasta, {{"CJRD", "902"}, {"CJRDINDADH", "S"}});
        Fila("JRD", "DJRDEFF", "DJRDFIN", kDesde, kHasta, {{"CJRD", "903"}, {"CJRDINDADH", "N"}});
        // Complementary-information codes: of items only, numeric, and one ended today.
        Fila("ZCP", "DZCPINI", "DZCPFIN", kDesde, kHasta,
             {{"CZCP", "IT1"}, {"IZCPIG", "I"}, {"CZCPTYP", "X"}});
        Fila("ZCP", "DZCPINI", "DZCPFIN", kDesde, kHasta,
             {{"CZCP", "NU1"}, {"IZCPIG", "G"}, {"CZCPTYP", "N"}});
        Fila("ZCP", "DZCPINI", "DZCPFIN", kDesde, kHoy,
             {{"CZCP", "VE1"}, {"IZCPIG", "G"}, {"CZCPTYP", "X"}});
        Ptr("CCMLST", 1, "C1", "Codigo uno");
        Mensajes({1064, 5016, 5018, 5021});
    }

    using ItemsBase::Gea;
    using Portada::Gen;
    testsupport::TestDatabase& Db() { return tdb; }
};

const std::vector<CasoMuestra>& CasosMuestra() {
    static const std::vector<CasoMuestra> casos = {
        // Gross income.
        {"CARATULA_IB_SIN_CIB", Fin::Caratula, {}},
        {"CARATULA_IB_STA_SIN_INGBT", Fin::Caratula,
         [](MuestraLectura& t) { t.Db().Exec("UPDATE STA SET CSTAINGBT = 'N'"); }},
        {"CARATULA_IB_SIN_CONDICION", Fin::Caratula, {}},
        {"CARATULA_IB_CONDICION_MALA", Fin::Caratula, {}},
        {"CARATULA_IB_NO_ALCANZADO", Fin::Caratula, {}},
        {"CARATULA_IB_SIN_INSCRIPCION", Fin::Caratula, {}},
        {"CARATULA_IB_INSCRIPCION_MALA", Fin::Caratula, {}},
        {"CARATULA_IB_SIN_NUMERO", Fin::Caratula, {}},
        {"CARATULA_IB_NUMERO_LARGO", Fin::Caratula, {}},
        {"CARATULA_IB_DIGITO_MALO", Fin::Caratula, {}},
        {"CARATULA_IB_EXENTO_DIGITO_MALO", Fin::Caratula, {}},
        {"CARATULA_IB_EXENTO_SIN_NUMERO", Fin::Caratula, {}},
        {"CARATULA_IB_UNICA_SIN_DIB", Fin::Caratula, {}},
        {"CARATULA_IB_CONVENIO_SIN_DIB", Fin::Caratula, {}},
        {"CARATULA_IB_UNICA_DOS", Fin::Caratula, {}},
        {"CARATULA_IB_UNICA_NO_ADHERIDA", Fin::Caratula, {}},
        {"CARATULA_IB_CONVENIO_NO_ADHERIDA", Fin::Caratula, {}},
        {"CARATULA_IB_CONVENIO_REPETIDA", Fin::Caratula, {}},
        {"CARATULA_IB_COEFICIENTE_MALO", Fin::Caratula, {}},
        {"CARATULA_IB_SIN_VEN", Fin::Caratula, {}},
        {"CARATULA_IB_COEFICIENTE_PARCIAL", Fin::Caratula, {}},
        {"CARATULA_IB_VEN_NO", Fin::Caratula, {}},
        {"CARATULA_IB_COEFICIENTES_MALOS", Fin::Caratula, {}},
        {"CARATULA_IB_SUMA", Fin::Caratula, {}},
        // Packages: line findings; lines a type refuses; lines a type takes none of.
        {"CARATULA_BULTOS", Fin::Caratula, {}},
        {"CARATULA_BULTOS_PROHIBIDOS", Fin::Caratula,
         [](MuestraLectura& t) { t.Db().Exec("UPDATE GEN SET IBUL = 'P'"); }},
        {"CARATULA_BULTOS_SIN_BULTOS", Fin::Insertada,
         [](MuestraLectura& t) { t.Db().Exec("UPDATE STA SET CSTACANDSO = 'S'"); },
         [](MuestraLectura& t) {
             EXPECT_EQ(t.Db().Count("ART"), 3);
             EXPECT_EQ(t.Db().Count("BUL"), 0);
         }},
        // Certificates and documents, complementary information.
        {"CARATULA_DOCUMENTOS", Fin::Caratula, {}},
        {"CARATULA_DATOS_COMPL", Fin::Caratula, {}},
        // Items: mandatory amounts and adjustments, quantities by units, item numbers,
        // item blocks, suffixes with empty brackets; a destination without item rules.
        {"ITEMS_MONTOS", Fin::Items,
         [](MuestraLectura& t) {
             t.Gea({{"MARTAJUINC", "O"}, {"MARTAJUDED", "O"}, {"MARTASS", "O"}, {"MARTFLE", "O"}});
         }},
        // The suffixes refused alone: stored without them.
        {"ITEMS_SUFIJOS_VACIOS",
         Fin::Insertada,
         {},
         [](MuestraLectura& t) {
             EXPECT_EQ(t.Db().Count("ART"), 12);
             EXPECT_EQ(t.Db().Count("SBT", "NART = '0010' AND ISBT = '0001'"), 1);
             EXPECT_EQ(t.Db().Count("SBT", "CSBTSVL IS NOT NULL"), 0);
         }},
        {"ITEMS_SIN_REGLAS", Fin::Items, [](MuestraLectura& t) { t.Db().Exec("DELETE FROM GEA"); }},
    };
    return casos;
}

TEST_P(MuestraLectura, WritesItsGoldenErrorFile) {
    const CasoMuestra& caso = std::get<1>(GetParam());
    if (caso.prepara) caso.prepara(*this);
    const std::string nombre = caso.nombre;
    const fs::path p = carpeta / (nombre + ".TXT");
    fs::copy_file(fs::path(TEKAL_INTERFACE_SAMPLES) / p.filename(), p);
    EXPECT_FALSE(LeeArchivo::LecturaArchivo(ventana, p.string()));
    const fs::path err = fs::path(p).replace_extension(".ERR");
    EXPECT_EQ(LeeBytes(err), LeeBytes(fs::path(TEKAL_INTERFACE_SAMPLES) / (nombre + ".ERR.golden")))
        << "written to " << err;
    EXPECT_EQ(visor, 1);
    const long declaraciones = tdb.Count("DDT");
    switch (caso.fin) {
        case Fin::Caratula:
            EXPECT_EQ(Cajas(), std::vector<std::string>{
                                   "Sistema Informático Novra|Lectura de Archivos Finalizada"});
            break;
        case Fin::Items:
            EXPECT_TRUE(Cajas().empty());
            break;
        case Fin::Insertada: {
            ASSERT_EQ(declaraciones, 1);
            const std::string iddt = tdb.Scalar("SELECT IDDT FROM DDT").ToString();
            EXPECT_EQ(Cajas(), std::vector<std::string>{
                                   "VOR|El archivo se ha cargado con éxito.\r\nEl número "
                                   "provisorio de la declaración es: " +
                                   iddt});
            if (caso.guardada) caso.guardada(*this);
            EXPECT_FALSE(fs::exists(p));
            return;
        }
    }
    EXPECT_EQ(declaraciones, 0);
    for (const char* t : {"ART", "TRC", "BUL", "CIB", "DIB", "CPL", "DVD", "SBT", "DCM", "CCM"})
        EXPECT_EQ(tdb.Count(t), 0) << t;
    EXPECT_TRUE(fs::exists(p));
}

TEKAL_ON_BOTH_ENGINES_WITH(
    MuestraLectura, [](const auto& i) { return std::string(std::get<1>(i.param).nombre); },
    ::testing::ValuesIn(CasosMuestra()));

}  // namespace
}  // namespace interfacetest
