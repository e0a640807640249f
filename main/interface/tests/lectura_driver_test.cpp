// One reading from the main window: the chosen file through every phase to its error
// file, its boxes and the inserted declaration; the samples and their golden error files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/later/BCompartido.h"
#include "declaration/BCompartido.h"
#include "forms/controls.h"
#include "interface/frmRecupASCII_DDT.h"
#include "interface/tests/lectura_fixture.h"
#include "rt/encoding.h"
#include "rt/text.h"
#include "testsupport/customs_posiciones.h"

namespace interfacetest {
namespace {

namespace fs = std::filesystem;

// The workstation of the item phase (its rules, units and positions on the test customs
// server) with the document 380 and the advantage AB of the clean sample.
class LectorBase : public LecturaBase {
  protected:
    using LecturaBase::LecturaBase;
    void SetUp() override {
        LecturaBase::SetUp();
        Fila("VEN", "DVENEFF", "DVENFIN", kDesde, kHasta, {{"CVEN", "AB"}});
        Globales::gIddt = "ABIERTA";
    }
    // Copies a sample into the Tekal folder; its path there.
    fs::path Muestra(const std::string& nombre) {
        const fs::path destino = carpeta / nombre;
        fs::copy_file(fs::path(TEKAL_INTERFACE_SAMPLES) / nombre, destino,
                      fs::copy_options::overwrite_existing);
        return destino;
    }
    std::string Golden(const std::string& nombre) {
        return LeeBytes(fs::path(TEKAL_INTERFACE_SAMPLES) / (nombre + ".golden"));
    }
};

class Lector : public testsupport::OnEngine<LectorBase> {};

const std::string kFinalizada = "Sistema Informático Novra|Lectura de Archivos Finalizada";

TEST_P(Lector, ACleanFileIsInsertedAndDeleted) {
    for (const char* nombre : {"DESPACHO_LIMPIO.TXT", "DESPACHO_LIMPIO_UTF8.txt"}) {
        SCOPED_TRACE(nombre);
        host.ClearRecord();
        const size_t consultas = servicios.Pedidos("sa_ktax").size();
        const fs::path p = Muestra(nombre);
        EXPECT_TRUE(Lee(p));
        const std::string iddt = tdb.Scalar("SELECT IDDT FROM DDT").ToString();
        EXPECT_EQ(rt::Right(iddt, 1), "@");
        EXPECT_EQ(Cajas(), std::vector<std::string>{
                               "Lectura de Archivos|El archivo se ha cargado con éxito.\r\nEl "
                               "número provisorio de la declaración es: " +
                               iddt});
        EXPECT_FALSE(fs::exists(p));
        EXPECT_EQ(visor, 0);
        EXPECT_EQ(tdb.Count("ART", "IDDT = ?", {iddt}), 3);
        EXPECT_EQ(tdb.Scalar("SELECT ISTA FROM DDT").ToString(), "IC04");
        EXPECT_EQ(tdb.Scalar("SELECT LTRCNOMBRE FROM TRC").ToString(), "TRANSPORTES DEL SUR SA");
        EXPECT_EQ(tdb.Scalar("SELECT LARTTXT FROM ART WHERE NART = '0002'").ToString(),
                  "Tuercas de latón Ø 8 mm");
        EXPECT_EQ(tdb.Scalar("SELECT LDVDREFDOC FROM DVD").ToString(), "FACTURA N. 12");
        EXPECT_EQ(tdb.Scalar("SELECT CCIBNUMINS FROM CIB").ToString(), "901-123456-3");
        const auto bul = tdb.Query("SELECT NBULLIG, CBULUNTMSR, QBULDSP FROM BUL");
        EXPECT_EQ(bul->Value("NBULLIG").ToString() + "/" + bul->Value("CBULUNTMSR").ToString() +
                      "/" + bul->Value("QBULDSP").ToDecimal().Normalized().ToString(),
                  "1/61/10");
        EXPECT_EQ(tdb.Scalar("SELECT ICPL FROM ART WHERE NART = '0002'").ToString(), iddt);
        EXPECT_EQ(Globales::gIddt, "ABIERTA");
        EXPECT_FALSE(ventana.picCancelar.Visible());
        EXPECT_EQ(servicios.Pedidos("sa_ktax").size() - consultas, 3u);
        // The golden rows of all the declaration's tables, the same in either encoding
        // but for the provisional number.
        const std::string tablas = rt::Replace(Tablas(), iddt, "{IDDT}");
        std::ofstream(carpeta / "DESPACHO_LIMPIO.tablas") << tablas;
        EXPECT_EQ(tablas, Golden("DESPACHO_LIMPIO.tablas"))
            << "rows written to " << (carpeta / "DESPACHO_LIMPIO.tablas");
        for (const char* t : {"DDT", "ART", "TRC", "BUL", "CIB", "DIB", "CPL", "SRG", "DVD"})
            tdb.Exec(std::string("DELETE FROM ") + t);
    }
}

TEST_P(Lector, StoppedFilesWriteTheirGoldenErrorFile) {
    for (const char* nombre :
         {"DESPACHO_TABLAS.TXT", "DESPACHO_CAMPOS.TXT", "DESPACHO_DATOS.TXT"}) {
        SCOPED_TRACE(nombre);
        host.ClearRecord();
        visor = 0;
        const fs::path p = Muestra(nombre);
        EXPECT_FALSE(Lee(p));
        const fs::path err = fs::path(rt::Left(p.string(), p.string().size() - 4) + ".ERR");
        EXPECT_EQ(LeeBytes(err), Golden(fs::path(nombre).replace_extension(".ERR").string()));
        EXPECT_EQ(visor, 1);
        EXPECT_EQ(Cajas(), std::vector<std::string>{kFinalizada});
        EXPECT_TRUE(fs::exists(p));
        EXPECT_EQ(tdb.Count("DDT"), 0);
        EXPECT_EQ(Globales::gIddt, "");
        Globales::gIddt = "ABIERTA";
    }
}

TEST_P(Lector, WarningsAreShownAndTheFileStillInserted) {
    const fs::path p = carpeta / "AVISOS.TXT";
    std::string texto = LeeBytes(fs::path(TEKAL_INTERFACE_SAMPLES) / "DESPACHO_LIMPIO.TXT");
    texto = rt::Replace(texto, "CDDTPAIDST = 200\r\n", "CDDTPAIDST = 200\r\nCDDTPAIDST = 201\r\n");
    std::ofstream(p, std::ios::binary) << texto;
    EXPECT_FALSE(Lee(p));
    const std::string iddt = tdb.Scalar("SELECT IDDT FROM DDT").ToString();
    EXPECT_EQ(LeeBytes(carpeta / "AVISOS.ERR"),
              rt::Utf8ToCp1252("-9999\t\tEl campo CDDTPAIDST, ya se encuentra en esta tabla. Linea "
                               "Nº 7, campo = CDDTPAIDST\t\r\n"));
    EXPECT_EQ(visor, 1);
    EXPECT_EQ(Cajas(), std::vector<std::string>{"VOR|El archivo se ha cargado con éxito.\r\nEl "
                                                "número provisorio de la declaración es: " +
                                                iddt});
    EXPECT_EQ(tdb.Scalar("SELECT CDDTPAIDST FROM DDT").ToString(), "200");
}

// A whole number its column cannot hold is refused when it is stored: the reading says so
// and keeps the file, and no part of the declaration is stored.
TEST_P(Lector, AWholeNumberPastItsColumnLoadsNoDeclaration) {
    Gen({{"QDDTBULTOS", "F"}});
    const fs::path p = carpeta / "BULTOS.TXT";
    std::string texto = LeeBytes(fs::path(TEKAL_INTERFACE_SAMPLES) / "DESPACHO_LIMPIO.TXT");
    texto = rt::Replace(texto, "CDDTPAIDST = 200\r\n",
                        "CDDTPAIDST = 200\r\nQDDTBULTOS = 3000000000\r\n");
    std::ofstream(p, std::ios::binary) << texto;
    EXPECT_FALSE(Lee(p));
    const std::vector<std::string> cajas = Cajas();
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].rfind("VOR|No se pudo cargar la nueva "
                             "Declaración.\r\n",
                             0),
              0u)
        << cajas[0];
    for (const char* t : {"DDT", "ART", "TRC", "DVD"}) EXPECT_EQ(tdb.Count(t), 0) << t;
    EXPECT_TRUE(fs::exists(p));
}

TEST_P(Lector, CancelMissingFileItemErrorsAndFailures) {
    // The selection form cancelled; a batch-validation log of an earlier run is deleted
    // first, so it is never shown as this reading's.
    const fs::path log = carpeta / "BATCHLOG.LOG";
    std::ofstream(log) << "antes";
    Globales::gPathBatchLog = log.string();
    host.OnModal("frmRecupASCII_DDT",
                 [](forms::Form& f) { static_cast<frmRecupASCII_DDT&>(f).BCancel.UserClick(); });
    EXPECT_FALSE(LeeArchivo::LecturaArchivo(ventana, ""));
    EXPECT_EQ(Cajas(), std::vector<std::string>{kFinalizada});
    EXPECT_EQ(Globales::gIddt, "");
    EXPECT_FALSE(fs::exists(log));
    Globales::gPathBatchLog.clear();
    // A file that is gone.
    host.ClearRecord();
    EXPECT_FALSE(Lee(carpeta / "NOESTA.TXT"));
    EXPECT_EQ(LeeBytes(carpeta / "NOESTA.ERR"),
              "-9999\tArchivo\tNo se encuentra el archivo.\t\r\n");
    EXPECT_EQ(visor, 1);
    EXPECT_EQ(Cajas(), std::vector<std::string>{kFinalizada});
    // Errors of the item phase: the repeated keys still run, the error file and the
    // viewer, no box.
    host.ClearRecord();
    fs::path p = carpeta / "DESPACHO_LIMPIO.TXT";
    {
        std::string texto = LeeBytes(fs::path(TEKAL_INTERFACE_SAMPLES) / p.filename());
        texto = rt::Replace(texto, "[SRG]\r\nNART = 0002\r\nCSRG = AB",
                            "[SRG]\r\nNART = 0002\r\nCSRG = AB\r\n[SRG]\r\nNART = 0002\r\n"
                            "CSRG = AB");
        texto = rt::Replace(texto, "IESPNCE = 8471.30.00.100G", "IESPNCE = 0101.29.00.000L");
        std::ofstream(p, std::ios::binary) << texto;
    }
    EXPECT_FALSE(Lee(p));
    EXPECT_TRUE(Cajas().empty());
    EXPECT_EQ(visor, 2);
    EXPECT_EQ(rt::Cp1252ToUtf8(LeeBytes(carpeta / "DESPACHO_LIMPIO.ERR")),
              "-9999\tVerificación de datos de los ítems.\tLa posición arancelaria es inválida., "
              "campo = IESPNCE\t0002\r\n"
              "-9999\tVerificación de Registros.\tExisten registros repetidos en la tabla "
              "SRG\t0002\r\n");
    EXPECT_TRUE(fs::exists(p));
    EXPECT_EQ(tdb.Count("DDT"), 0);
    p = Muestra("DESPACHO_LIMPIO.TXT");
    // Cancelled after the field phase: nothing written, an earlier error file stays.
    std::ofstream(carpeta / "DESPACHO_LIMPIO.ERR") << "antes";
    host.ClearRecord();
    int llamadas = 0;
    host.OnDoEvents([&] {
        if (ventana.lblMensajes.Caption() == "Verificando los datos ..." && ++llamadas == 1)
            Globales::gCancelar = true;
    });
    EXPECT_FALSE(Lee(p));
    EXPECT_EQ(LeeBytes(carpeta / "DESPACHO_LIMPIO.ERR"), "antes");
    EXPECT_EQ(Cajas(), std::vector<std::string>{kFinalizada});
    host.OnDoEvents({});
    // A phase that fails at run time: one row, the file and the closing box.
    host.ClearRecord();
    instalaciones.Instala(later::LeeArchivo::VerificaItems, nullptr);
    EXPECT_FALSE(Lee(p));
    EXPECT_EQ(LeeBytes(carpeta / "DESPACHO_LIMPIO.ERR"),
              "429\tLeeArchivo.VerificaItems\tLeeArchivo.VerificaItems is not available in this "
              "build\t\r\n");
    EXPECT_EQ(Cajas(), std::vector<std::string>{kFinalizada});
    EXPECT_EQ(tdb.Count("DDT"), 0);
}

}  // namespace
TEKAL_ON_BOTH_ENGINES(Lector);

}  // namespace interfacetest
