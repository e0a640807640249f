// The whole road in the scripted host, driven by the road's script (guion.h): start-up,
// the card logon, the cover sheet, the disconnection and the exit, asserting what the
// broker sees at each step, the services the test servers saw and the boxes shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <QImage>
#include <QString>
#include <map>

#include "qtui/qt_host.h"
#include "rt/folders.h"
#include "tests/guion.h"
#include "tests/hojas.h"
#include "testsupport/scripted_host.h"

namespace {

using namespace caminotest;

// The first n bytes of a file.
std::string Principio(const std::filesystem::path& p, std::size_t n) {
    std::ifstream in(p, std::ios::binary);
    std::string r(n, '\0');
    in.read(r.data(), static_cast<std::streamsize>(n));
    r.resize(static_cast<std::size_t>(in.gcount()));
    return r;
}

// The picture is there and has more than one grey.
bool NoUniforme(const std::filesystem::path& png) {
    const QImage img(QString::fromStdString(png.string()));
    if (img.isNull()) return false;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            if (img.pixel(x, y) != img.pixel(0, 0)) return true;
    return false;
}

// Whether the attribute a of the document holds a non-empty run of X's.
bool SoloEquis(const std::string& doc, const std::string& a) {
    const std::string k = " " + a + "=\"";
    const auto i = doc.find(k);
    if (i == std::string::npos) return false;
    const auto d = i + k.size(), h = doc.find('"', d);
    return h != std::string::npos && h > d && doc.find_first_not_of('X', d) == h;
}

// Every row of a table, each as its values joined by "|".
std::vector<std::string> Filas(testsupport::TestDatabase& tdb, const std::string& tabla) {
    std::vector<std::string> r;
    for (auto rs = tdb.Query("SELECT * FROM " + tabla); !rs->Eof(); rs->MoveNext()) {
        std::string fila;
        for (long i = 0; i < rs->Fields().Count(); ++i) {
            const rt::Variant v = rs->Fields().Item(i).Value();
            fila += (v.IsNull() ? std::string("(null)") : v.ToString()) + "|";
        }
        r.push_back(fila);
    }
    return r;
}

// The tables the road writes for the declaration.
const char* const kTablasDeclaracion[] = {"DDT", "ART", "BUL", "LQA", "LIQ", "LPP", "LGP"};

// On both engines: on the server the workstation's settings name the test server.
class Camino : public testsupport::DbEngineTest {
  protected:
    void SetUp() override {
        DbEngineTest::SetUp();
        if (IsSkipped()) return;
        // The printed pages are drawn by Qt: its application once, the scripted host
        // current again.
        { qtui::QtHost qt; }
    }
    // The script of the road, or of a variant, for the forms and boxes to come.
    void Prepara(Variante variante = Variante::Camino) {
        for (const PasoForma& p : Guion(variante)) host.OnModal(p.forma, p.accion);
        host.AnswerInput("Oficializada");  // the stored print file's description
    }
    // "title|prompt|icon" of each box shown.
    std::vector<std::string> Cajas() const {
        std::vector<std::string> r;
        for (const auto& b : host.Boxes())
            r.push_back(b.title + "|" + b.prompt + "|" + std::to_string(b.icon));
        return r;
    }
    std::map<std::string, std::vector<std::string>> Declaracion() {
        std::map<std::string, std::vector<std::string>> r;
        for (const char* t : kTablasDeclaracion) r[t] = Filas(puesto.tdb, t);
        return r;
    }
    // A refused officialisation: the declaration stays open and unchanged, nothing is
    // written out, and "&Oficializar" stays on.
    void SigueAbierta() {
        Prepara();
        ASSERT_NO_FATAL_FAILURE(Recorre("budget"));
        ASSERT_TRUE(puesto.Habilitado("MnuOfic"));
        const auto antes = Declaracion();
        const std::size_t cajas = host.Boxes().size();
        FMain::Principal().Comando("MnuOfic");
        EXPECT_EQ(Declaracion(), antes);
        EXPECT_EQ(Globales::gIddt, kIddtCamino);
        EXPECT_EQ(Globales::gIdOficial, "");
        EXPECT_TRUE(puesto.Habilitado("MnuOfic"));
        EXPECT_EQ(FMain::Principal().Caption(),
                  std::string("VOR Versión 6.5 - 001 BUENOS AIRES - ") + kIddtCamino);
        EXPECT_FALSE(puesto.EnLaTarjeta(kOficial));
        const auto out = puesto.tdb.Root().Path() / "TekalOut";
        EXPECT_FALSE(std::filesystem::exists(out / ("C" + std::string(kOficial) + ".RET")));
        EXPECT_EQ(puesto.tdb.Count("IMP_FILE"), 0);
        EXPECT_GT(host.Boxes().size(), cajas);
        host.ClearScript();  // the print dialog and its description are not reached
    }
    testsupport::ScriptedHost host;
    Puesto puesto{GetParam()};
};

TEST_P(Camino, TheBrokerWalksTheWholeRoad) {
    Prepara();
    FMain& f = FMain::Principal();
    // Start-up: the main window, not connected.
    ASSERT_EQ(Inicio::Main(), 0);
    EXPECT_EQ(Globales::DataBase().Connection()->OnServer(), OnServer());
    EXPECT_EQ(puesto.Estado(), "VOR");
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(puesto.Habilitado("MnuConex"));
    EXPECT_FALSE(puesto.Habilitado("MnuDespa"));

    for (const auto& [paso, menu] : Comandos()) {
        SCOPED_TRACE(paso);
        f.Comando(menu);
        if (paso == "logon") {
            // The messages panel waits for "&Ok"; then the download and the connected menus.
            EXPECT_TRUE(f.FMsgs.Visible());
            EXPECT_EQ(f.TMsgs.Text(), "Bienvenido al camino\r\n");
            f.BMsgOk.UserClick();
            EXPECT_EQ(puesto.Estado(), "Fecha de Operación NOVRA: 17/12/2026");
            EXPECT_EQ(f.Caption(), "VOR Versión 6.5 - 001 BUENOS AIRES");
            EXPECT_TRUE(puesto.Habilitado("MnuDescon"));
            EXPECT_TRUE(puesto.Habilitado("MnuIng"));
            EXPECT_EQ(Globales::gCuit, kCuitDespachante);
            for (const char* t : {"PTR", "BUR", "DEV", "STA", "GEN", "TAX", "ERR"})
                EXPECT_EQ(puesto.tdb.Count(t),
                          static_cast<long>(puesto.tablas.Lineas(t).size() - 1))
                    << t;
        } else if (paso == "cover") {
            EXPECT_EQ(Globales::gIddt, kIddtCamino);
            EXPECT_EQ(f.Caption(),
                      std::string("VOR Versión 6.5 - 001 BUENOS AIRES - ") + kIddtCamino);
            ASSERT_EQ(puesto.subidas.Recibidas("so_ddt_c").size(), 1u);
            EXPECT_EQ(puesto.tdb.Scalar("SELECT LDDTNOMIOE FROM DDT WHERE IDDT = ?", {kIddtCamino})
                          .ToString(),
                      "IMPORTADORA DEL CAMINO SA");
            EXPECT_EQ(puesto.tdb.Scalar("SELECT MDDTFOB FROM DDT WHERE IDDT = ?", {kIddtCamino})
                          .ToString(),
                      "1000");
            EXPECT_TRUE(puesto.Habilitado("MnuIngItem"));
        } else if (paso == "item1" || paso == "item2") {
            const std::string nart = paso == "item1" ? "0001" : "0002";
            EXPECT_EQ(puesto.tdb
                          .Scalar("SELECT CARTETA FROM ART WHERE IDDT = ? AND NART = ?",
                                  {kIddtCamino, nart})
                          .ToString(),
                      "V");
            EXPECT_EQ(puesto.tdb.Count("LQA", "ILIQ = ? AND NART = ?", {kIddtCamino, nart}), 3);
            EXPECT_EQ(puesto.subidas.Recibidas("so_art_c").size(), paso == "item1" ? 2u : 4u);
        } else if (paso == "packages") {
            EXPECT_EQ(puesto.tdb.Count("BUL", "IDDT = ?", {kIddtCamino}), 2);
            EXPECT_EQ(
                puesto.tdb.Scalar("SELECT IDSO FROM DDT WHERE IDDT = ?", {kIddtCamino}).ToString(),
                "26001MANI000011E");
            EXPECT_EQ(puesto.tdb.Scalar("SELECT CDDTSTUBUL FROM DDT WHERE IDDT = ?", {kIddtCamino})
                          .ToString(),
                      "V");
            EXPECT_EQ(puesto.subidas.Recibidas("so_bul_c").size(), 1u);
        } else if (paso == "pacorigen") {
            EXPECT_EQ(Globales::gPacOri, "S");
        } else if (paso == "budget") {
            EXPECT_EQ(puesto.subidas.Recibidas("so_prg_c").size(), 1u);
            EXPECT_EQ(puesto.tdb.Scalar("SELECT CDDTSTUDEV FROM DDT WHERE IDDT = ?", {kIddtCamino})
                          .ToString(),
                      "V");
            EXPECT_TRUE(puesto.Habilitado("MnuOfic"));
        } else if (paso == "officialisation") {
            EXPECT_EQ(Globales::gIdOficial, kOficial);
            EXPECT_EQ(Globales::gIddt, "");
            EXPECT_EQ(puesto.tdb.Count("DDT"), 0);
            EXPECT_TRUE(puesto.Habilitado("MnuDescon"));
            EXPECT_FALSE(puesto.Habilitado("MnuOfic"));
            EXPECT_EQ(f.Caption(), "VOR Versión 6.5 - 001 BUENOS AIRES");
            EXPECT_TRUE(puesto.EnLaTarjeta(kOficial));
            EXPECT_TRUE(puesto.EnLaTarjeta(std::string(kOficial) + "17122026"));  // and its date
            // The provider link: its logon, the authorisation, the notice of the official
            // identifier.
            const auto pedidos = puesto.provider.Requests();
            ASSERT_EQ(pedidos.size(), 3u);
            EXPECT_EQ(pedidos[0].substr(0, 5), "CONN!");
            EXPECT_EQ(pedidos[1].substr(0, 5), "AUTO!");
            EXPECT_EQ(pedidos[2], std::string("OFIC!TOK9!") + kOficial + std::string(1, '\0'));
            // The interchange pair of the official declaration, and the printed sheet
            // stored as a file with its row.
            const std::filesystem::path out = puesto.tdb.Root().Path() / "TekalOut";
            for (const char* r : {"C", "I"}) {
                const auto p = out / (std::string(r) + kOficial + ".RET");
                EXPECT_TRUE(std::filesystem::exists(p)) << p;
                EXPECT_GT(std::filesystem::file_size(p), 0u) << p;
            }
            // The three party attributes of the cover document carry X's.
            const std::string caratula =
                Principio(out / ("C" + std::string(kOficial) + ".RET"), 1 << 20);
            for (const char* a : {"CUIT_DESPACHANTE", "CUIT_IMPO_EXPO", "NOMBRE_IMPO_EXPO"})
                EXPECT_TRUE(SoloEquis(caratula, a)) << a << "\n" << caratula;
            const std::string hoja = std::string("CL") + kIddtCamino + ".imp";
            EXPECT_EQ(Principio(out / hoja, 4), "%PDF");
            EXPECT_EQ(puesto.tdb.Count("IMP_FILE", "nombre = ? AND tipo = 'CL'", {hoja}), 1);
            // The cover sheet (item 0001) and the continuation sheet (item 0002), each
            // with the official identifier, its folio and the item's tariff position.
            const auto hojas = Hojas(
                out / hoja, CarpetaImagenes(),
                GetParam() == testsupport::DbEngine::Server ? "road-print-server" : "road-print");
            ASSERT_EQ(hojas.size(), 2u);
            for (std::size_t i = 0; i < hojas.size(); ++i) {
                SCOPED_TRACE("sheet " + std::to_string(i + 1));
                const std::string& t = hojas[i].texto;
                const std::string n = std::to_string(i + 1);
                EXPECT_NE(t.find("26 001 IC04 000777 Z"), std::string::npos) << t;
                EXPECT_TRUE(std::regex_search(t, std::regex(n + " de 2"))) << t;
                EXPECT_TRUE(
                    std::regex_search(t, std::regex("000" + n + R"(\s+A\s+8471\.30\.00\.100G)")))
                    << t;
                EXPECT_TRUE(std::regex_search(t, std::regex(R"(OFICIALIZADO\s+17/12/2026)"))) << t;
                EXPECT_TRUE(NoUniforme(hojas[i].png)) << hojas[i].png;
            }
        } else if (paso == "disconnection") {
            EXPECT_EQ(puesto.Estado(), "VOR");
            EXPECT_TRUE(puesto.Habilitado("MnuConex"));
            EXPECT_EQ(Globales::gIddt, "");
        } else if (paso == "exit") {
            EXPECT_EQ(puesto.fines(), 1);
            EXPECT_TRUE(forms::LoadedForms().empty());
        }
    }

    EXPECT_EQ(Junta(puesto.server.Seen()), Junta(ServiciosEsperados(puesto.tablas.Lista().size())));
    EXPECT_EQ(Junta(Cajas()), Junta(CajasEsperadas()));
    // On the server every open of the program and its libraries reached it: the folder
    // holds no embedded database.
    EXPECT_EQ(std::filesystem::exists(rt::folders::Data() / "TekalSQL.db"), !OnServer());
}

// The server refuses the general budget: it stays unsent and "&Oficializar" off.
TEST_P(Camino, ARefusedBudgetLeavesOfficialisationOff) {
    puesto.subidas.Responde("so_prg_c", testsupport::Err("Presupuesto rechazado"));
    Prepara(Variante::PresupuestoRechazado);
    ASSERT_NO_FATAL_FAILURE(Recorre("budget"));
    EXPECT_EQ(puesto.subidas.Recibidas("so_prg_c").size(), 1u);
    EXPECT_FALSE(puesto.Habilitado("MnuOfic"));
    EXPECT_NE(
        puesto.tdb.Scalar("SELECT CDDTSTUDEV FROM DDT WHERE IDDT = ?", {kIddtCamino}).ToString(),
        "V");
    EXPECT_EQ(Globales::gIddt, kIddtCamino);
    EXPECT_EQ(Cajas().back(), "2100 - Envío al servidor|Presupuesto rechazado|16");
    host.ClearScript();  // the officialisation is not reached
}

// The server refuses "sd_tofic".
TEST_P(Camino, ARefusedOfficialisationLeavesTheDeclarationOpen) {
    puesto.farlos.Fixture().declaraciones[kIddtCamino].rechazo =
        testsupport::Rechazo{"ERR", "Declaración rechazada"};
    SigueAbierta();
    EXPECT_EQ(Cajas().back(),
              "Oficializando|-1 - [1] - Oficializar() - El servidor rechazó el mensaje|16");
    EXPECT_EQ(puesto.farlos.Line0("sd_tofic").size(), 1u);
}

// The provider refuses the authorisation ("ERROR!…"); its answer to the notice after an
// officialisation ("OFIC!") changes nothing, as the link's own tests show.
TEST_P(Camino, AProviderErrorLeavesTheDeclarationOpen) {
    puesto.provider.Answer("AUTO!", testsupport::FarloProvider::Error("Sin autorizacion"));
    SigueAbierta();
    EXPECT_EQ(Cajas().back(), "Oficializando|-1 - [1] - FarloMsg() - Sin autorizacion|16");
    EXPECT_TRUE(puesto.farlos.Line0("sd_tofic").empty());
}

TEKAL_ON_BOTH_ENGINES(Camino);

}  // namespace
