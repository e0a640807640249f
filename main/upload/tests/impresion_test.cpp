// The officialisation's print, the real one: Ctrl+O in the main window of a card logon
// officialises the cover-form declaration against the test customs server and the test
// provider, and the print group (installed as the program installs it) opens its print
// dialog, where the broker ticks "Imprimir en Archivo", prints and leaves. The cover-form
// and complementary files are in TekalOut with their IMP_FILE rows while the declaration
// is still stored; its local rows are deleted after, the files and their rows stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/later/ImpCaratula.h"
#include "core/later/Impresion.h"
#include "print/Install.h"
#include "print/Reportes.h"
#include "print/frmNewImpresion.h"
#include "qtui/qt_host.h"
#include "report/backend.h"
#include "testsupport/caratula_fixtures.h"
#include "upload/tests/puesto_oficial.h"

namespace {

namespace caratula = testsupport::caratula;

// The program stores a declaration under one identifier, internal and external alike.
constexpr const char* kImpIddt = caratula::kIddtext;
constexpr const char* kImpOficial = "24001IC04000123K";
constexpr const char* kImpSinDeclaracion = "VOR Versión 6.5 - 001 Capital";

// Fixture A's rows moved from its internal key to its external identifier, in every
// key column of the declaration's tables.
void ImpUnSoloIdentificador(testsupport::TestDatabase& tdb) {
    const std::vector<std::string> claves = {"IDDT", "ILIQ", "IBNF", "IDBK",
                                             "ICPL", "ISRG", "IDVD"};
    std::vector<std::pair<std::string, std::string>> columnas;
    for (auto rs = tdb.Query(
             "SELECT TABLE_NAME AS t, upper(COLUMN_NAME) AS c FROM INFORMATION_SCHEMA.COLUMNS");
         !rs->Eof(); rs->MoveNext()) {
        const std::string c = rs->Value("c").ToString();
        if (std::find(claves.begin(), claves.end(), c) != claves.end())
            columnas.emplace_back(rs->Value("t").ToString(), c);
    }
    for (const auto& [t, c] : columnas)
        tdb.Exec("UPDATE " + t + " SET " + c + " = ? WHERE " + c + " = ?",
                 {kImpIddt, caratula::kIddt});
}

// What TekalOut and the local tables hold once the dialog has printed, before it is left.
struct ImpImpreso {
    long declaraciones = 0;
    long items = 0;
    std::string etapa;
    std::vector<std::string> archivos;  // "name|rows" of the CL and SL files there
};

class ImpresionOficialBase : public uploadtest::PuestoOficial {
  protected:
    using uploadtest::PuestoOficial::PuestoOficial;
    void SetUp() override {
        uploadtest::PuestoOficial::SetUp();
        // Saved pages are drawn by Qt: its application once, the scripted host current again.
        { qtui::QtHost qt; }
        print::Install();
        // The machine that runs the test may have no printer; the print goes to file.
        instalados.Instala(later::Impresion::Impresoras, [] { return 1; });
        salida = (tdb.Root().Path() / "impresiones").string() + "/";
        ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "TekalOut", salida));
        ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "IMP", "L"));

        // Fixture A with its office's destination type and two subitems of item 0002, so
        // that the complementary sheets have lines.
        Ptr("TABON", 1, "S");
        Ptr("TABON", 2, "N");
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"LSTA", "IMPORTACION A CONSUMO"},
                           {"DSTAEFF", rt::Date(2020, 1, 1)},
                           {"DSTAFIN", rt::Date(2030, 1, 1)}});
        caratula::Referencias(tdb);
        caratula::FixturaA(tdb);
        tdb.Exec("UPDATE ART SET CARTSBITEM = 'S' WHERE NART = '0002'");
        for (const char* isbt : {"0001", "0002"})
            tdb.Insert("SBT", {{"IDDT", caratula::kIddt},
                               {"NART", "0002"},
                               {"ISBT", isbt},
                               {"MSBTFOB", 1000},
                               {"QSBTUNTDCL", 50},
                               {"MSBTUNITAR", 20}});
        ImpUnSoloIdentificador(tdb);
        farlos.Fixture().declaraciones[kImpIddt] = {kImpOficial, "V",          "RAMO1",
                                                    "MM",        "20/03/2024", {}};
        AbreDeclaracion(kImpIddt);
        host.ClearRecord();
    }
    void TearDown() override {
        later::Impresion::ImprimirDeclaracion.Install(nullptr);
        later::Impresion::frmImpArchivo.Install(nullptr);
        later::Impresion::ImprimirReversos.Install(nullptr);
        later::ImpCaratula::NuevaCaratula.Install(nullptr);
        later::ImpCaratula::NuevaCarItem.Install(nullptr);
        print::Informes::DescargaTodas();
        print::gOrigen_Impresion.clear();
        uploadtest::PuestoOficial::TearDown();
    }

    // The CL and SL files of the declaration in TekalOut, each with its IMP_FILE rows.
    std::vector<std::string> Archivos() {
        std::vector<std::string> v;
        for (const char* tipo : {"CL", "SL"}) {
            const std::string nombre = std::string(tipo) + kImpIddt + ".imp";
            if (!std::filesystem::exists(salida + nombre)) continue;
            v.push_back(nombre + "|" +
                        std::to_string(tdb.Count("IMP_FILE", "nombre = ? AND path = ? AND tipo = ?",
                                                 {nombre, salida, tipo})));
        }
        return v;
    }

    std::string salida;
    report::RecordingBackend impresora;
    report::ScopedBackend conImpresora{impresora};
};
class ImpresionOficial : public testsupport::OnEngine<ImpresionOficialBase> {};

TEST_P(ImpresionOficial, CtrlOPrintsToFileThroughTheDialogBeforeTheDeclarationIsDeleted) {
    const std::vector<std::string> archivos = {std::string("CL") + kImpIddt + ".imp|1",
                                               std::string("SL") + kImpIddt + ".imp|1"};
    std::vector<ImpImpreso> impresos;
    host.AnswerInput("Oficializada");  // the stored file's description
    host.OnModal("frmNewImpresion", [&](forms::Form& f) {
        auto& d = static_cast<print::frmNewImpresion&>(f);
        EXPECT_EQ(d.lblDeclaracion.Caption(), kImpOficial);
        d.chkImprimirArchivo.SetValue(forms::check::Checked);
        d.cmdImprimir.Press();
        ImpImpreso i;
        i.declaraciones = tdb.Count("DDT", "IDDT = ?", {kImpIddt});
        i.items = tdb.Count("ART", "IDDT = ?", {kImpIddt});
        i.etapa = tdb.Scalar("SELECT CDDTETA FROM DDT WHERE IDDT = ?", {kImpIddt}).ToString();
        i.archivos = Archivos();
        impresos.push_back(i);
        d.cmdCancelar.Press();
    });
    FMain::Principal().UserPressKey('O', forms::shift::Ctrl);

    // The dialog came once, over the officialised declaration: marked, still stored.
    ASSERT_EQ(impresos.size(), 1u);
    EXPECT_EQ(impresos[0].declaraciones, 1);
    EXPECT_EQ(impresos[0].items, 3);
    EXPECT_EQ(impresos[0].etapa, "OFI");
    EXPECT_EQ(impresos[0].archivos, archivos);
    EXPECT_EQ(server.Calls("sd_tofic"), 1);
    EXPECT_EQ(farlos.Line0("sd_tofic").back().at(2), "3");  // the item count
    // The officialisation's answer on the printed cover: the channel line.
    EXPECT_EQ(tdb.Scalar("SELECT valor FROM IMP WHERE nro_hoja = 1 AND tipo = 0 AND "
                         "NRO_CAMPO = 'c143'")
                  .ToString(),
              "VERDE (MM) RAMO1");
    // The only box is the officialisation's: no print error, no error of a later step.
    EXPECT_EQ(Cajas(), (std::vector<std::string>{std::string("Estado|Declaración Oficializada: ") +
                                                 kImpOficial}));
    // Nothing went to paper: the cover form and the complementary sheets went to their files
    // (each written apart under a hidden name of the folder, then given its own).
    std::vector<std::string> destinos;
    for (const report::PrintJob& j : impresora.jobs)
        destinos.push_back(j.outputFileName.substr(0, j.outputFileName.rfind('.')));
    EXPECT_EQ(destinos, (std::vector<std::string>{salida + ".CL" + kImpIddt + ".imp",
                                                  salida + ".SL" + kImpIddt + ".imp"}));

    // Then the local copy went; the files and their rows stay.
    for (const char* t : {"DDT", "ART", "SBT", "TPR", "LIQ", "CPL"})
        EXPECT_EQ(tdb.Count(t), 0) << t;
    EXPECT_EQ(Archivos(), archivos);
    for (const char* tipo : {"CL", "SL"}) {
        std::ifstream in(salida + tipo + kImpIddt + ".imp", std::ios::binary);
        std::string cabeza(4, '\0');
        in.read(cabeza.data(), 4);
        EXPECT_EQ(cabeza, "%PDF") << tipo;  // the sheets' pages
    }
    EXPECT_EQ(Globales::gIddt, "");
    EXPECT_EQ(Globales::gIdOficial, kImpOficial);
    EXPECT_FALSE(Habilitado("MnuOfic"));
    EXPECT_EQ(FMain::Principal().Caption(), kImpSinDeclaracion);
}

TEKAL_ON_BOTH_ENGINES(ImpresionOficial);

}  // namespace
