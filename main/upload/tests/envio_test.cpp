// The upload messages against the test customs server on loopback: the request texts of
// every segment kind from the fixture declaration, read against golden files written from
// the message layout; the senders' answers, refusals and what they leave in the database.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ado/wait.h"
#include "core/CDataBase.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/later/Componentes.h"
#include "core/later/FPostCar.h"
#include "core/later/Farlo.h"
#include "core/later/TekalOfic.h"
#include "core/testing/cliente_farlo.h"
#include "core/testing/instalaciones.h"
#include "rt/action.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_subidas.h"
#include "upload/Install.h"
#include "upload/TekalOfic.h"
#include "upload/tests/declaracion.h"

namespace {

using uploadtest::kId;

// The request bytes a golden file stands for: one text line per buffer line, fields
// between "|", "<FIN>" the end line; every field followed by the field separator, every
// line by the line separator, no final buffer separator, then the NUL.
std::string Golden(const std::string& nombre) {
    std::ifstream in(std::string(TEKAL_UPLOAD_GOLDEN) + "/" + nombre);
    EXPECT_TRUE(in) << nombre;
    std::string linea, datos;
    while (std::getline(in, linea)) {
        if (linea == "<FIN>") linea = "\b";
        if (!linea.empty())
            for (const std::string& campo : testsupport::CamposFixture(linea))
                datos += campo + '\xC9';
        datos += '\xCA';
    }
    return datos + '\0';
}

// The request bytes as readable lines, for a failure's message.
std::string Legible(const std::string& datos) {
    std::string r;
    for (char c : datos) {
        if (c == '\xC9')
            r += '|';
        else if (c == '\xCA')
            r += "\n";
        else if (c == '\b')
            r += "<FIN>";
        else if (c != '\0')
            r += c;
    }
    return r;
}

class EnvioBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        for (int n : {1700, 2210})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        in.Instala(later::Farlo::TekalId, [] { return std::string("TK1"); });
        in.Instala(later::Componentes::TekalSp,
                   [] { return std::make_shared<coretest::ClienteFarlo>("TK1", "T"); });
        upload::Install();
        Globales::gIddt = kId;
        uploadtest::Declaracion(tdb);
    }
    void TearDown() override {
        FMain::Reinicia();
        later::TekalOfic::EnviarSegmento.Install(nullptr);
        later::TekalOfic::EnviarPAC.Install(nullptr);
        later::TekalOfic::EnviarPACPost.Install(nullptr);
        later::TekalOfic::BorraPagos.Install(nullptr);
        in.Quita();
        servertest::Servidor::TearDown();
    }

    bool Segmento(int16_t tipo, const std::string& nart, bool salta = false, bool liq = true,
                  const std::string& iddt = kId) {
        std::string err = errText;
        const bool ok =
            later::TekalOfic::EnviarSegmento(iddt, nart, tipo, "RED-7", err, salta, liq);
        errText = err;
        return ok;
    }
    std::vector<std::string> Datos() const {
        std::vector<std::string> r;
        for (const auto& s : subidas.Recibidas()) r.push_back(s.datos);
        return r;
    }
    std::string Azar(const char* nart, const char* krglid) {
        const rt::Variant v = tdb.Scalar(
            "SELECT AZAR FROM RGD WHERE IDDT = ? AND NART = ? AND "
            "KRGLID = ?",
            {kId, nart, krglid});
        return v.IsNull() ? "NULL" : v.ToString();
    }

    testsupport::Subidas subidas{server};
    coretest::Instalaciones in;
    std::string errText;
};
class Envio : public testsupport::OnEngine<EnvioBase> {
  protected:
    void CompruebaTextos();
};

// ---- Request texts ----

struct CasoTexto {
    const char* nombre;
    int16_t tipo;
    const char* nart;
    bool salta;
    bool liq;
    std::vector<std::string> golden;  // one per message, in order
    const char* servicio;
};

// Sends every segment and compares each message with its golden file.
void Envio::CompruebaTextos() {
    const CasoTexto casos[] = {
        {"cover, flag off", 0, "0000", false, true, {"caratula.txt"}, "so_ddt_c"},
        {"cover, flag on", 0, "0000", true, true, {"caratula_completa.txt"}, "so_ddt_c"},
        {"cover, flag on, no liquidation",
         0,
         "0000",
         true,
         false,
         {"caratula_completa_sin_liq.txt"},
         "so_ddt_c"},
        {"item", 1, "0001", false, true, {"item.txt", "item_dcn.txt"}, "so_art_c"},
        {"item without tables",
         1,
         "0002",
         false,
         true,
         {"item_sin_tablas.txt", "item_sin_tablas_dcn.txt"},
         "so_art_c"},
        {"gross income", 2, "0000", false, false, {"ingbrutos.txt"}, "so_ddt_c"},
        {"packages", 3, "0000", false, true, {"bultos.txt"}, "so_bul_c"},
        {"budget", 4, "0000", false, true, {"presupuesto.txt"}, "so_prg_c"},
        {"item delete", 6, "0003", false, true, {"borrar.txt"}, "so_delart"},
    };
    size_t antes = 0;
    for (const CasoTexto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The second RGD upload would carry "J": each case starts from the fixture's rules.
        tdb.Exec("UPDATE RGD SET AZAR = '5' WHERE NART = '0000'");
        tdb.Exec("UPDATE RGD SET AZAR = '7' WHERE KRGLID = 'R2'");
        tdb.Exec("UPDATE RGD SET AZAR = NULL WHERE KRGLID = 'R3'");
        // The item deletion names the open declaration, whatever the caller passes.
        EXPECT_TRUE(Segmento(c.tipo, c.nart, c.salta, c.liq, c.tipo == 6 ? "OTRA" : kId));
        const auto recibidas = subidas.Recibidas();
        ASSERT_EQ(recibidas.size() - antes, c.golden.size());
        for (size_t i = 0; i < c.golden.size(); ++i) {
            EXPECT_EQ(recibidas[antes + i].servicio, c.servicio);
            const std::string esperado = Golden(c.golden[i]);
            EXPECT_EQ(recibidas[antes + i].datos, esperado)
                << c.golden[i] << "\n--- sent\n"
                << Legible(recibidas[antes + i].datos) << "--- expected\n"
                << Legible(esperado);
        }
        antes = recibidas.size();
    }
}

TEST_P(Envio, EachSegmentSendsTheTextsOfItsGoldenFiles) {
    CompruebaTextos();
}

// The first stored row of every table the messages read, moved to another declaration and
// back: the server then holds it after the others; the lines go in the same order.
TEST_P(Envio, TheTextsKeepTheirLinesOrderWhenTheFirstRowsAreRewritten) {
    const std::pair<const char*, const char*> tablas[] = {
        {"SRG", "ISRG"}, {"MAPL", "IDDT"},     {"AFI", "IDDT"}, {"DCN", "IDCN"}, {"LIT", "ILIQ"},
        {"LQA", "ILIQ"}, {"APL", "ILIQ"},      {"APT", "ILIQ"}, {"DEP", "ILIQ"}, {"LPP", "IDDT"},
        {"LGP", "IDDT"}, {"LCF", "IDDT"},      {"BNC", "IBNC"}, {"BNF", "IBNF"}, {"CDB", "ICDB"},
        {"DBK", "IDBK"}, {"TDB", "ITDBIDDTE"}, {"TRC", "IDDT"}, {"CPL", "ICPL"}, {"DVD", "IDVD"},
        {"MRK", "IDDT"}, {"RGD", "IDDT"},      {"DIB", "IDDT"}, {"MMC", "IDDT"}, {"CCM", "IDDT"},
        {"DCM", "IDDT"}};
    for (auto [tabla, columna] : tablas) {
        const std::string primera =
            std::string(" WHERE rowid = (SELECT MIN(rowid) FROM ") + tabla + ")";
        const rt::Variant valor =
            tdb.Scalar(std::string("SELECT ") + columna + " FROM " + tabla + primera);
        if (valor.IsNull()) continue;
        tdb.Exec(std::string("UPDATE ") + tabla + " SET " + columna + " = '~'" + primera);
        tdb.Exec(
            std::string("UPDATE ") + tabla + " SET " + columna + " = ? WHERE " + columna + " = '~'",
            {valor});
    }
    CompruebaTextos();
}

// The suspension term (DDT.QDDTREGSUS, a whole-number column) written with a fraction
// keeps its whole part on every engine, so the cover sends the text it sends for 90.
TEST_P(Envio, AFractionalTermIsSentAsItsWholePartOnEveryEngine) {
    const rt::Variant valores[] = {int32_t{90}, rt::Decimal::Parse("90.5"), 90.5,
                                   rt::Decimal::Parse("90.99"), int32_t{91}};
    std::vector<std::string> enviados;
    for (const rt::Variant& v : valores) {
        tdb.Exec("UPDATE RGD SET AZAR = '5' WHERE NART = '0000'");
        tdb.Exec("UPDATE DDT SET QDDTREGSUS = ? WHERE IDDT = ?", {v, kId});
        ASSERT_TRUE(Segmento(0, "0000"));
        enviados.push_back(Legible(subidas.Recibidas().back().datos));
    }
    for (size_t i = 1; i + 1 < enviados.size(); ++i) EXPECT_EQ(enviados[i], enviados[0]) << i;
    EXPECT_NE(enviados.back(), enviados[0]);  // the term is in the text
}

TEST_P(Envio, PacOriginMessagesCutAndPadTheirFields) {
    std::string err;
    ASSERT_TRUE(TekalOfic::EnviarPACItem(kId, "0001", "RED-7", err, false));
    ASSERT_TRUE(TekalOfic::EnviarPACItem(kId, "7", "RED-7", err, false));
    const auto r = subidas.Recibidas("so_art_c");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].datos, Golden("pac.txt")) << Legible(r[0].datos);
    EXPECT_EQ(r[1].datos, Golden("pac_7.txt")) << Legible(r[1].datos);
}

TEST_P(Envio, PacOriginLeavesOutTheTablesTheDeclarationLacks) {
    tdb.Exec("DELETE FROM MMC");
    tdb.Exec("DELETE FROM DCM");
    std::string err;
    ASSERT_TRUE(TekalOfic::EnviarPACItem(kId, "0001", "RED-7", err, false));
    tdb.Exec("DELETE FROM CCM");
    ASSERT_TRUE(TekalOfic::EnviarPACItem(kId, "0001", "RED-7", err, false));
    const auto r = subidas.Recibidas("so_art_c");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Tablas(), std::vector<std::string>{"CCM"});
    EXPECT_EQ(r[0].lineas[0][2], "CCM");  // the first block starts at line 0
    EXPECT_TRUE(r[1].lineas.empty());     // the empty message still goes
}

TEST_P(Envio, ACoverWithoutItsRowStillGoesWithLineOneEmpty) {
    tdb.Exec("DELETE FROM DDT");
    EXPECT_TRUE(Segmento(0, "0000"));
    const auto r = subidas.Recibidas("so_ddt_c");
    ASSERT_EQ(r.size(), 1u);
    ASSERT_GE(r[0].lineas.size(), 4u);
    EXPECT_EQ(r[0].lineas[0], (std::vector<std::string>{kId, "     TK1", "DDT", "0000", "RED-7"}));
    EXPECT_TRUE(r[0].lineas[1].empty());
    EXPECT_EQ(r[0].lineas[2], std::vector<std::string>{"\b"});
    EXPECT_EQ(r[0].lineas[3][2], "TRC");
}

// ---- Answers of the server ----

struct CasoRechazo {
    const char* nombre;
    int16_t tipo;
    const char* nart;
    const char* servicio;
    std::string numero;  // what a non-blank error text receives; "" when a box is shown anyway
};

TEST_P(Envio, EverySenderReportsTheRefusalsOfItsService) {
    const CasoRechazo casos[] = {
        {"cover", 0, "0000", "so_ddt_c", "1700"},
        {"item", 1, "0001", "so_art_c", "15"},
        {"gross income", 2, "0000", "so_ddt_c", "1700"},
        {"packages", 3, "0000", "so_bul_c", ""},
        {"budget", 4, "0000", "so_prg_c", ""},
        {"item delete", 6, "0001", "so_delart", ""},
    };
    const testsupport::Respuesta rechazos[] = {testsupport::NoOk(), testsupport::Vacia(),
                                               testsupport::Err("RECHAZADO")};
    for (const CasoRechazo& c : casos) {
        for (const auto& rechazo : rechazos) {
            SCOPED_TRACE(std::string(c.nombre) + " " + rechazo.linea0[0]);
            subidas.Responde(c.servicio, rechazo);
            const size_t cajas = host.Boxes().size();
            errText = "0";
            EXPECT_FALSE(Segmento(c.tipo, c.nart));
            if (!c.numero.empty()) {
                // A non-blank error text takes the failing number and no box is shown.
                EXPECT_EQ(errText, c.numero);
                EXPECT_EQ(host.Boxes().size(), cajas);
            } else {
                EXPECT_EQ(host.Boxes().size(), cajas + 1);  // always shown
                EXPECT_EQ(host.Boxes().back().title, "2100 - Mensaje 2100");
            }
            subidas.Responde(c.servicio, testsupport::Ok());
            errText.clear();
            EXPECT_TRUE(Segmento(c.tipo, c.nart));
        }
    }
}

TEST_P(Envio, ARefusedItemSendsNoCancellations) {
    subidas.Responde("so_art_c", testsupport::NoOk());
    EXPECT_FALSE(Segmento(1, "0001"));
    const auto r = subidas.Recibidas("so_art_c");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].bloques.front().Tabla(), "ART");
    EXPECT_EQ(host.Boxes().size(), 1u);
}

TEST_P(Envio, AnItemWithoutItsRowAndKindFiveSendNothing) {
    EXPECT_FALSE(Segmento(1, "0009"));
    EXPECT_EQ(errText, "16");
    errText.clear();
    EXPECT_FALSE(Segmento(5, "0001"));
    EXPECT_EQ(errText, "");
    EXPECT_TRUE(subidas.Recibidas().empty());
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Envio, RulesHoldTheirValuesUntilTheServerAcceptsThem) {
    subidas.Responde("so_art_c", testsupport::Err("NO"));
    EXPECT_FALSE(Segmento(1, "0001"));
    EXPECT_EQ(Azar("0001", "R2"), "7");
    EXPECT_EQ(Azar("0001", "R3"), "NULL");

    subidas.Responde("so_art_c", testsupport::Ok());
    EXPECT_TRUE(Segmento(1, "0001"));
    EXPECT_EQ(Azar("0001", "R2"), "J");
    EXPECT_EQ(Azar("0001", "R3"), "J");
    EXPECT_EQ(Azar("0000", "R1"), "5");  // the declaration's own rules wait for their message

    EXPECT_TRUE(Segmento(1, "0001"));  // sent again, the rules travel as "J"
    const auto r = subidas.Recibidas("so_art_c");
    const auto& rgd = r[r.size() - 2].Bloque("RGD");
    ASSERT_EQ(rgd.filas.size(), 2u);
    EXPECT_EQ(rgd.filas[0][3], "J");
    EXPECT_EQ(rgd.filas[1][3], "J");

    EXPECT_TRUE(Segmento(4, "0000"));
    EXPECT_EQ(Azar("0000", "R1"), "J");
}

// Within a broker's action an item after the first costs one round trip on the server, the
// mark of its rules: they were read with the first item's. A rule this workstation changes
// meanwhile is sent as it now is, and every item's rules are marked.
TEST_P(Envio, AnItemAfterTheFirstCostsOnlyItsRulesMarkWithinAnAction) {
    tdb.Insert("ART", {{"IDDT", kId}, {"NART", "0003"}, {"NARTEXT", "0003"}, {"CARTTYP", "N"}});
    tdb.Insert("RGD",
               {{"IDDT", kId}, {"NART", "0002"}, {"KRGLID", "R4"}, {"AZAR", "3"}, {"corrida", 4}});
    tdb.Insert("RGD",
               {{"IDDT", kId}, {"NART", "0003"}, {"KRGLID", "R5"}, {"AZAR", "4"}, {"corrida", 5}});
    rt::UserAction accion;
    EXPECT_TRUE(Segmento(1, "0001"));
    const uint64_t antes = ado::RoundTrips();
    EXPECT_TRUE(Segmento(1, "0002"));
    EXPECT_EQ(ado::RoundTrips() - antes, tdb.OnServer() ? 1u : 0u);
    tdb.Exec("UPDATE RGD SET AZAR = '8' WHERE NART = '0003'");
    EXPECT_TRUE(Segmento(1, "0003"));

    const auto r = subidas.Recibidas("so_art_c");  // each item's tables, then its DCN
    ASSERT_EQ(r.size(), 6u);
    ASSERT_EQ(r[2].Bloque("RGD").filas.size(), 1u);
    EXPECT_EQ(r[2].Bloque("RGD").filas[0][3], "3");
    ASSERT_EQ(r[4].Bloque("RGD").filas.size(), 1u);
    EXPECT_EQ(r[4].Bloque("RGD").filas[0][3], "8");
    for (auto [nart, regla] : {std::pair{"0001", "R2"}, {"0002", "R4"}, {"0003", "R5"}})
        EXPECT_EQ(Azar(nart, regla), "J") << nart;

    // The same messages as each item's own reads give, outside an action, from the same rules.
    for (auto [regla, azar] : {std::pair{"R2", "7"}, {"R4", "3"}, {"R5", "8"}})
        tdb.Exec("UPDATE RGD SET AZAR = ? WHERE KRGLID = ?", {azar, regla});
    tdb.Exec("UPDATE RGD SET AZAR = NULL WHERE KRGLID = 'R3'");
    for (const char* nart : {"0001", "0002", "0003"}) EXPECT_TRUE(Segmento(1, nart));
    const auto fuera = subidas.Recibidas("so_art_c");
    ASSERT_EQ(fuera.size(), 12u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Legible(fuera[6 + i].datos), Legible(r[i].datos)) << i;
}

// ---- PAC/origin choice of items ----

TEST_P(Envio, PacStopsAtTheFirstRefusedItem) {
    for (const char* nart : {"0002", "0003"}) {
        if (std::string(nart) == "0003")
            tdb.Insert("ART", {{"IDDT", kId}, {"NART", nart}, {"NARTEXT", nart}});
        tdb.Insert("MRK", {{"IDDT", kId}, {"NART", nart}, {"KRGLID", "K"}, {"MARCA", "MRCPAC"}});
    }
    subidas.RespondeItem("so_art_c", "0002", testsupport::Err("NO"));
    EXPECT_FALSE(later::TekalOfic::EnviarPAC());
    std::vector<std::string> items;
    for (const auto& s : subidas.Recibidas("so_art_c")) items.push_back(s.lineas[0][3]);
    // The order of the chosen items is the database's: the refused one is the last sent.
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back(), "0002");
    EXPECT_EQ(std::count(items.begin(), items.end(), "0002"), 1);
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[0].prompt, "NO");
    EXPECT_EQ(host.Boxes()[1].prompt, "Problemas con el servicio so_art_c - PAC");
    EXPECT_EQ(host.Boxes()[1].title, "VOR");
}

TEST_P(Envio, PacWithoutMarkedItemsSendsNothing) {
    tdb.Exec("DELETE FROM MRK WHERE MARCA = 'MRCPAC'");
    EXPECT_TRUE(later::TekalOfic::EnviarPAC());
    EXPECT_TRUE(subidas.Recibidas().empty());
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(Envio, PostShipmentPacSendsTheItemsWithCitedDeclarations) {
    // No post-shipment form yet: its declaration reads as empty, nothing is chosen.
    EXPECT_TRUE(later::TekalOfic::EnviarPACPost());
    EXPECT_TRUE(subidas.Recibidas().empty());

    in.Instala(later::FPostCar::gIddt, [] { return std::string(kId); });
    Globales::gIddt = "24001IC04000999X";  // the identifier typed in the form
    EXPECT_TRUE(later::TekalOfic::EnviarPACPost());
    std::vector<std::string> items;
    for (const auto& s : subidas.Recibidas("so_art_c")) {
        items.push_back(s.Bloque("DCM").cabecera[3]);
        EXPECT_EQ(s.lineas[0][0], "24001IC04000999X");
    }
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"0001", "7"}));
}

// ---- Payments clean-up ----

TEST_P(Envio, PaymentCleanUpLeavesOtherDeclarations) {
    for (const char* t : {"LPP", "LCF", "LGP"}) tdb.Insert(t, {{"IDDT", "OTRA'DECLARACION"}});
    later::TekalOfic::BorraPagos(kId);
    for (const char* t : {"LPP", "LCF", "LGP"}) {
        EXPECT_EQ(tdb.Count(t, "IDDT = ?", {kId}), 0) << t;
        EXPECT_EQ(tdb.Count(t), 1) << t;
    }
}

TEKAL_ON_BOTH_ENGINES(Envio);

}  // namespace
