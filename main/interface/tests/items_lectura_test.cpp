// Readings from the main window with every phase real, the item phase included: the
// 12-item sample inserted, item errors, an unreachable server, cancel and warnings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "core/later/BCompartido.h"
#include "core/later/SufVal.h"
#include "declaration/BCompartido.h"
#include "interface/tests/lectura_fixture.h"
#include "interface/tests/mutaciones.h"
#include "rt/encoding.h"
#include "testsupport/customs_posiciones.h"
#include "testsupport/customs_sufijos.h"
#include "testsupport/item_fixtures.h"
#include "tiravo/sufval.h"

namespace interfacetest {
namespace {

namespace fs = std::filesystem;

class ItemsLecturaBase : public LecturaBase {
  protected:
    using LecturaBase::LecturaBase;
    // The 12-item sample in the Tekal folder, changed by the replacements given (UTF-8).
    fs::path Muestra(const std::string& nombre,
                     const std::vector<std::pair<std::string, std::string>>& cambios = {}) {
        std::string texto = LeeBytes(fs::path(TEKAL_INTERFACE_SAMPLES) / "ITEMS_12.TXT");
        for (const auto& [de, a] : cambios) {
            const std::string de1252 = rt::Utf8ToCp1252(de);
            EXPECT_NE(texto.find(de1252), std::string::npos) << de;
            texto = rt::Replace(texto, de1252, rt::Utf8ToCp1252(a));
        }
        const fs::path p = carpeta / nombre;
        std::ofstream(p, std::ios::binary) << texto;
        return p;
    }
    std::string ErrorFile(const fs::path& p) {
        return rt::Cp1252ToUtf8(LeeBytes(fs::path(p).replace_extension(".ERR")));
    }
    // Item columns of the inserted declaration, one line per item (numbers as the
    // regional settings show them).
    std::string Articulos() {
        ado::RecordsetPtr r;
        db->GetRs(
            "SELECT NART, NARTEXT, CARTTYP, IESPNCE, CARTUNTDCL, QARTUNTDCL, QARTUNTEST, "
            "CARTUNTEST, QARTKGRNET, QARTDE, CARTUNDE, MARTFOB, MARTFLE, MARTCOEFIC, CARTSBITEM, "
            "LARTTXT FROM ART ORDER BY NART",
            r);
        std::string t;
        for (; !r->Eof(); r->MoveNext()) {
            for (long k = 0; k < r->Fields().Count(); ++k)
                t += (k ? "|" : "") + UtilFnc::NzStr(r->Fields()[k].Value());
            t += "\n";
        }
        return t;
    }

    // Reads a sample of the samples folder; its error file must be its golden one, and
    // nothing is inserted.
    void LeeConErrores(const char* nombre) {
        const fs::path p = carpeta / (std::string(nombre) + ".TXT");
        fs::copy_file(fs::path(TEKAL_INTERFACE_SAMPLES) / p.filename(), p);
        EXPECT_FALSE(Lee(p));
        const std::string escrito = LeeBytes(fs::path(p).replace_extension(".ERR"));
        EXPECT_EQ(escrito, LeeBytes(fs::path(TEKAL_INTERFACE_SAMPLES) /
                                    (std::string(nombre) + ".ERR.golden")))
            << "written to " << fs::path(p).replace_extension(".ERR");
        EXPECT_EQ(visor, 1);
        EXPECT_TRUE(Cajas().empty());
        for (const char* t :
             {"DDT", "ART", "CPL", "DVD", "RTL", "DSN", "SBT", "SRG", "DCN", "DCM", "CCM"})
            EXPECT_EQ(tdb.Count(t), 0) << t;
        EXPECT_TRUE(fs::exists(p));
    }
    // The advantages, and the cancellation groups both samples read: ISTADEF gives RES1
    // to CAN1 alone, ECANBI holds ECB1.
    void ReglasCancelacion() {
        for (const char* v : {"NOCANCDIT", "VEN01"})
            tdb.Insert("VEN", {{"CVEN", v}, {"DVENEFF", kDesde}, {"DVENFIN", kHasta}});
        testsupport::FilaPtr(tdb, "ISTADEF", "CAN1", "GRPCAN1");
        testsupport::FilaPtr(tdb, "GRPCAN1", "RES1");
        testsupport::FilaPtr(tdb, "ECANBI", "ECB1");
    }
};

class ItemsLectura : public testsupport::OnEngine<ItemsLecturaBase> {};

const std::string kCargado =
    "El archivo se ha cargado con éxito.\r\nEl número provisorio de la declaración es: ";

TEST_P(ItemsLectura, TheTwelveItemSampleIsInserted) {
    const fs::path p = Muestra("ITEMS_12.TXT");
    EXPECT_TRUE(Lee(p));
    const std::string iddt = tdb.Scalar("SELECT IDDT FROM DDT").ToString();
    EXPECT_EQ(Cajas(), std::vector<std::string>{"Lectura de Archivos|" + kCargado + iddt});
    EXPECT_EQ(visor, 0);
    EXPECT_FALSE(fs::exists(p));
    // The position's units added, a specific quantity without specific unit dropped, the
    // coefficient 0 added, the item numbers set.
    std::string esperado;
    for (int i = 1; i <= 12; ++i) {
        const std::string n = Cuatro(i);
        const std::string flete = i == 1 ? "10,5" : "10";
        switch ((i - 1) % 3) {
            case 0:
                esperado += n + "|" + n + "|N|8471.30.00.100G|07|10|10|07||||250|" + flete +
                            "|0|N|Artículo " + std::to_string(i) + "\n";
                break;
            case 1:
                esperado += n + "|" + n + "|N|0101.21.00.000Q|07|10|25,5|01|25,5|4|03|250|" +
                            flete + "|0|N|Artículo " + std::to_string(i) + "\n";
                break;
            default:
                esperado += n + "|" + n + "|N|7318.16.00.100Q|07|10||||||250|" + flete +
                            "|0|N|Artículo " + std::to_string(i) + "\n";
        }
    }
    EXPECT_EQ(Articulos(), esperado);
    EXPECT_EQ(tdb.Count("CPL", "NART = '0002'"), 1);
    EXPECT_EQ(tdb.Scalar("SELECT CDVDPRSDOC FROM DVD WHERE NART = '0003'").ToString(), "S");
    EXPECT_EQ(servicios.Pedidos("sa_ktax").size(), 12u);
    // The golden rows of all the declaration's tables.
    const std::string tablas = Tablas();
    std::ofstream(carpeta / "ITEMS_12.tablas") << tablas;
    EXPECT_EQ(tablas, LeeBytes(fs::path(TEKAL_INTERFACE_SAMPLES) / "ITEMS_12.tablas.golden"))
        << "rows written to " << (carpeta / "ITEMS_12.tablas");
}

TEST_P(ItemsLectura, ItemErrorsWriteTheErrorFileAndInsertNothing) {
    const fs::path p =
        Muestra("ERRORES.TXT", {{"IESPNCE = 8471.30.00.100G\r\nCARTUNTDCL = 07\r\nQARTUNTDCL = "
                                 "10\r\nQARTUNTEST = 10\r\nQARTDE = 2\r\nMARTFOB = 250.00\r\n"
                                 "MARTFLE = 10.50",
                                 "IESPNCE = 0101.29.00.000L\r\nCARTUNTDCL = 99\r\nQARTUNTDCL = "
                                 "10\r\nQARTUNTEST = 10\r\nQARTDE = 2\r\nMARTFOB = 250.00\r\n"
                                 "MARTFLE = 10.50"},
                                {"NARTEXT = 0004\r\nCARTTYP = N", "NARTEXT = 0004\r\nCARTTYP = X"},
                                {"MDDTFOB = 3000.00", "MDDTFOB = 3100.00"}});
    EXPECT_FALSE(Lee(p));
    EXPECT_EQ(ErrorFile(p),
              "-9999\tVerificación de datos de los ítems.\tLa posición arancelaria es inválida., "
              "campo = IESPNCE\t0001\r\n"
              "-9999\tVerificación de datos de los ítems.\t2101 - Mensaje 2101 Linea Nº 42, "
              "campo = CARTUNTDCL\t0001\r\n"
              "-9999\tVerificación de datos de los ítems.\tEl campo CARTTYP de la tabla ART "
              "contiene un valor erroneo. Linea Nº 87, campo = CARTTYP\t0004\r\n"
              "-9999\tVerificación de datos de los ítems.\tLa suma de los montos FOB de los "
              "ítems no coincide., campo = MDDTFOB\t\r\n");
    EXPECT_EQ(visor, 1);
    EXPECT_TRUE(Cajas().empty());
    EXPECT_EQ(tdb.Count("DDT"), 0);
    EXPECT_EQ(tdb.Count("ART"), 0);
    EXPECT_TRUE(fs::exists(p));
}

// A finding of the item phase in each item, the item's own subitem block with a
// quantity, subitems out of place, cancellations and advantages of a destination type
// that has a group of its own, is in CANBI ("N") and in STAEXC, labels refused, a
// repeated block, the totals: the golden error file, nothing inserted.
TEST_P(ItemsLectura, TheErrorSampleWritesItsGoldenErrorFile) {
    Fila("UMM", "DUMMEFF", "DUMMFIN", kDesde, kHasta, {{"CUMMUNTMSR", "03"}});
    Gea({{"CGEAROTU", "N"}});
    ReglasCancelacion();
    testsupport::FilaPtr(tdb, "ISTADEF", "IC04", "GRPIC04");
    testsupport::FilaPtr(tdb, "GRPIC04", "IT01");
    testsupport::FilaPtr(tdb, "CANBI", "IC04", "", "N");
    testsupport::FilaPtr(tdb, "STAEXC", "IC04");
    LeeConErrores("ITEMS_ERRORES");
}

// Labels and descriptions allowed: label findings, descriptions over the limit; cancellations of a
// destination type without a group of its own, outside CANBI, not suspensive and asking for a
// weighting factor; a repeated advantage; a position taking value suffixes, checked by the suffix
// library against "sg_sufval" on loopback.
TEST_P(ItemsLectura, TheBlockSampleWritesItsGoldenErrorFile) {
    ReglasCancelacion();
    tdb.Exec("UPDATE STA SET CSTADBK = 'N', CSTACANDDT = 'S', CSTAENT = 'S' WHERE ISTA = 'IC04'");
    Fila("RSR", "DRSREFF", "DRSRFIN", kDesde, kHasta, {{"ISTA", "IC04"}, {"CRSRROT", "MARCA"}});
    Fila("RSR", "DRSREFF", "DRSRFIN", kDesde, kHasta, {{"ISTA", "IC05"}, {"CRSRROT", "MODELO"}});
    testsupport::sufijos::Responde(servicios);
    instalaciones.Instala(later::SufVal::Nuevo, [] { return tiravo::CreateSufVal(); });
    LeeConErrores("ITEMS_BLOQUES");
    // The position's suffixes were asked once per subitem that gives them.
    EXPECT_EQ(servicios.Pedidos("sg_sufval").size(), 2u);
}

// Item 10 of the 12-item sample on a position taking value suffixes, split into two
// subitems whose suffixes the suffix library checks against "sg_sufval" on loopback: the
// declaration is stored with the suffixes as the file gives them. A refusal of the
// position by the service is an error of the block: nothing is stored without them.
TEST_P(ItemsLectura, SuffixesCheckedByTheLibraryOnLoopback) {
    testsupport::sufijos::Responde(servicios);
    instalaciones.Instala(later::SufVal::Nuevo, [] { return tiravo::CreateSufVal(); });
    const std::vector<std::pair<std::string, std::string>> conSufijos = {
        {"NARTEXT = 0010\r\nCARTTYP = N\r\nIESPNCE = 8471.30.00.100G",
         std::string("NARTEXT = 0010\r\nCARTTYP = N\r\nIESPNCE = ") +
             testsupport::posiciones::kConSufijos},
        {"CARTSBITEM = N\r\nLARTTXT = Artículo 10",
         "CARTSBITEM = S\r\nLARTTXT = Artículo 10\r\n"
         "[SBT]\r\nNART = 0010\r\nISBT = 0001\r\nQSBTUNTDCL = 4\r\nQSBTUNTEST = 4\r\n"
         "MSBTFOB = 100.00\r\nCSBTSVL = ZA(000012)-BC01\r\n"
         "[SBT]\r\nNART = 0010\r\nISBT = 0002\r\nQSBTUNTDCL = 6\r\nQSBTUNTEST = 6\r\n"
         "MSBTFOB = 150.00\r\nCSBTSVL = ZA(000001)-BC02"}};
    const fs::path p = Muestra("SUFIJOS.TXT", conSufijos);
    EXPECT_TRUE(Lee(p));
    EXPECT_EQ(visor, 0);
    const auto pedidos = servicios.Pedidos("sg_sufval");
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0][0][0], "7318.15.00.100");
    ado::RecordsetPtr r;
    db->GetRs("SELECT NART, ISBT, CSBTSVL, MSBTUNITAR FROM SBT ORDER BY ISBT", r);
    std::string filas;
    for (; !r->Eof(); r->MoveNext())
        filas += UtilFnc::NzStr(r->Value("NART")) + "|" + UtilFnc::NzStr(r->Value("ISBT")) + "|" +
                 UtilFnc::NzStr(r->Value("CSBTSVL")) + "|" +
                 UtilFnc::NzStr(r->Value("MSBTUNITAR")) + "\n";
    EXPECT_EQ(filas, "0010|0001|ZA(000012)-BC01|25\n0010|0002|ZA(000001)-BC02|25\n");
    for (const char* t : {"DDT", "ART", "SBT", "CPL", "DVD"})
        tdb.Exec(std::string("DELETE FROM ") + t);

    // The service refuses the position: the library's failure is the block's error.
    host.ClearRecord();
    servicios.Responde("sg_sufval", {"7318.15.00.100", "20070315"},
                       testsupport::Err("Posicion inexistente"));
    const fs::path q = Muestra("SUFIJOS2.TXT", conSufijos);
    EXPECT_FALSE(Lee(q));
    const std::string fila = "\tVerificación de datos de los subítems.\t";
    EXPECT_EQ(
        ErrorFile(q),
        "-9999" + fila +
            "Error del Servicio[-108] - Ítem Nº 0010, subítem: 0001, campo = CSBTSVL\t0010\r\n"
            "-9999" +
            fila +
            "Error del Servicio[-108] - Ítem Nº 0010, subítem: 0002, campo = CSBTSVL\t0010\r\n");
    EXPECT_EQ(tdb.Count("DDT"), 0);
    EXPECT_EQ(tdb.Count("SBT"), 0);
}

TEST_P(ItemsLectura, AServerThatStopsGivesMessage16AndNothingIsInserted) {
    const fs::path p = Muestra("CAIDO.TXT");
    // The cover's calls go through; the server stops when the item phase starts.
    host.OnDoEvents([&] {
        if (rt::Left(ventana.lblMensajes.Caption(), 38) == "Verificando los datos de los ítems ...")
            server.Stop();
    });
    EXPECT_FALSE(Lee(p));
    host.OnDoEvents({});
    // Without the position's units, an item that gives no statistical quantity misses it.
    std::string esperado;
    for (int i = 1; i <= 12; ++i) {
        esperado +=
            "-9999\tVerificación de datos de los ítems.\t16 - Mensaje 16, campo = "
            "IESPNCE\t" +
            Cuatro(i) + "\r\n";
        if (i % 3 == 0)
            esperado +=
                "-9999\tVerificación de datos de los ítems.\tCampo no Informado: "
                "QARTUNTEST\t" +
                Cuatro(i) + "\r\n";
    }
    EXPECT_EQ(ErrorFile(p), esperado);
    EXPECT_TRUE(Cajas().empty());
    EXPECT_EQ(tdb.Count("DDT"), 0);
    EXPECT_EQ(tdb.Count("ART"), 0);
}

TEST_P(ItemsLectura, CancelDuringItemFiveOfTwelve) {
    const fs::path p = Muestra("CANCELA.TXT", {{"MDDTFOB = 3000.00", "MDDTFOB = 3100.00"}});
    std::ofstream(carpeta / "CANCELA.ERR") << "antes";
    host.OnDoEvents([&] {
        if (ventana.lblMensajes.Caption() == "Verificando los datos de los ítems ...  5 de 12")
            Globales::gCancelar = true;
    });
    EXPECT_FALSE(Lee(p));
    host.OnDoEvents({});
    // No totals, no purge, no error file: an earlier one stays as it was.
    EXPECT_EQ(LeeBytes(carpeta / "CANCELA.ERR"), "antes");
    EXPECT_EQ(visor, 0);
    EXPECT_EQ(Cajas(),
              std::vector<std::string>{"Sistema Informático Novra|Lectura de Archivos Finalizada"});
    EXPECT_EQ(servicios.Pedidos("sa_ktax").size(), 5u);
    EXPECT_EQ(tdb.Count("DDT"), 0);
    EXPECT_TRUE(fs::exists(p));
}

TEST_P(ItemsLectura, AWarningsOnlyFileIsInsertedUnderVor) {
    const fs::path p = Muestra("AVISOS.TXT", {{"MARTFLE = 10.00\r\nCARTSBITEM = N\r\nLARTTXT = "
                                               "Artículo 4",
                                               "MARTFLE = 10.00\r\nLARTTXT = Artículo 4"}});
    EXPECT_FALSE(Lee(p));
    const std::string iddt = tdb.Scalar("SELECT IDDT FROM DDT").ToString();
    EXPECT_EQ(ErrorFile(p),
              "-9999\tVerificación de datos de los ítems.\tSe agregó el campo CARTSBITEM de la "
              "tabla ART, , campo = CARTSBITEM\t0004\r\n");
    EXPECT_EQ(visor, 1);
    EXPECT_EQ(Cajas(), std::vector<std::string>{"VOR|" + kCargado + iddt});
    EXPECT_EQ(tdb.Scalar("SELECT CARTSBITEM FROM ART WHERE NART = '0004'").ToString(), "N");
    EXPECT_EQ(tdb.Count("ART"), 12);
}

// Seeded random edits of the 12-item sample through every phase and the insert, the
// positions answered on loopback: nothing escapes the reading, and a declaration is
// stored whole or not at all. Each run tries other edits.
TEST_P(ItemsLectura, MutatedSamplesAreInsertedWholeOrNotAtAll) {
    static const char* const kTablas[] = {"DDT", "ART", "TRC", "BUL", "CIB", "DIB",
                                          "CPL", "DVD", "SRG", "SBT", "DCN", "DSN",
                                          "RTL", "DCM", "CCM", "AFI", "CID"};
    // The rows of each table, and those that do not carry the declaration's identifier (the
    // parts keyed by their own identifier carry it in that one), in one statement.
    std::string cuenta;
    for (const std::string t : kTablas) {
        const std::string clave = t == "CPL"   ? "ICPL"
                                  : t == "DVD" ? "IDVD"
                                  : t == "SRG" ? "ISRG"
                                  : t == "DCN" ? "IDCN"
                                               : "IDDT";
        cuenta += std::string(cuenta.empty() ? "SELECT " : ", ") + "(SELECT COUNT(*) FROM " + t +
                  "), (SELECT COUNT(*) FROM " + t + " WHERE " + clave + " <> ?)";
    }
    const unsigned semillaAzar = Semilla();
    SCOPED_TRACE(DeLaSemilla(semillaAzar));
    std::mt19937 azar(semillaAzar);
    const std::string semilla = LeeBytes(fs::path(TEKAL_INTERFACE_SAMPLES) / "ITEMS_12.TXT");
    const std::string piezas[] = {"[",
                                  "]",
                                  "=",
                                  "\r\n",
                                  "[SBT]\r\n",
                                  "[DSN]\r\n",
                                  "ART",
                                  "0.001",
                                  "CARTTYP = G\r\n",
                                  "NARTPRDFIN = 2\r\n",
                                  ",",
                                  "X",
                                  "QARTUNTDCL = 0\r\n",
                                  "0101.29.00.000L"};
    const fs::path p = carpeta / "AZAR.TXT";
    int insertadas = 0;
    // At least 40 rounds, then on until two were inserted (about one in 25 is), so that
    // each run sees both ends of the insert; at most 300.
    for (int vuelta = 0; vuelta < 300 && (vuelta < 40 || insertadas < 2); ++vuelta) {
        SCOPED_TRACE(vuelta);
        std::string t = semilla;
        Muta(t, azar, piezas, 4);
        std::ofstream(p, std::ios::binary | std::ios::trunc) << t;
        host.ClearRecord();
        try {
            Lee(p);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        const long ddt = tdb.Count("DDT");
        ASSERT_LE(ddt, 1);
        const std::string iddt = ddt == 1 ? tdb.Scalar("SELECT IDDT FROM DDT").ToString() : "";
        std::map<std::string, std::pair<long, long>> filas;  // its rows, those of another
        const ado::RecordsetPtr r =
            tdb.Query(cuenta, testsupport::TestDatabase::Values(std::size(kTablas), iddt));
        for (size_t k = 0; k < std::size(kTablas); ++k)
            filas[kTablas[k]] = {r->Fields()[long(2 * k)].Value().ToLong(),
                                 r->Fields()[long(2 * k + 1)].Value().ToLong()};
        if (ddt == 1) {
            ++insertadas;
            EXPECT_GE(filas["ART"].first, 1);
            for (const auto& [tabla, n] : filas) EXPECT_EQ(n.second, 0) << tabla;
        } else {
            for (const auto& [tabla, n] : filas) EXPECT_EQ(n.first, 0) << tabla;
        }
        // What the round wrote goes, for the next round.
        for (const auto& [tabla, n] : filas)
            if (n.first > 0) tdb.Exec("DELETE FROM " + tabla);
        Globales::gCancelar = false;
    }
    EXPECT_GT(insertadas, 0);
}

}  // namespace
TEKAL_ON_BOTH_ENGINES(ItemsLectura);

}  // namespace interfacetest
