// "&Oficializar" from the main window of a card logon: the PAC/origin upload stand-in, the
// real connection client against the test customs server and the test provider, the
// simulated card, and a print stand-in that records its arguments and what the local
// tables hold when it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/BCompartido.h"
#include "core/MarcaPropia.h"
#include "core/TekalInfo.h"
#include "core/testing/borrado_debido.h"
#include "tables/testing/restauracion_ajena.h"

#include "core/MenuFnc.h"
#include "core/later/Farlo.h"
#include "core/later/Impresion.h"
#include "core/later/TekalOfic.h"
#include "upload/Inicio.h"
#include "upload/tests/puesto_oficial.h"

namespace {

using servertest::kCuitTarjeta;
using uploadtest::kIddt;
using uploadtest::kOficial;

constexpr const char* kConDeclaracion = "VOR Versión 6.5 - 001 Capital - 26001IC04000001X";
constexpr const char* kSinDeclaracion = "VOR Versión 6.5 - 001 Capital";

// What the print saw when it ran.
struct Impresion {
    std::string argumentos;
    std::string etapa;
    bool documentos = false;
    long filas = 0;
    std::string abierta;
    size_t cajas = 0;
};

class OficializacionBase : public uploadtest::PuestoOficial {
  protected:
    using uploadtest::PuestoOficial::PuestoOficial;
    void SetUp() override {
        uploadtest::PuestoOficial::SetUp();
        uploadtest::Declaracion(tdb, kCuitTarjeta, "30999999994", "O'Brien", 2);
        farlos.Fixture().declaraciones[kIddt] = {kOficial, "R", "07", "N", "17/12/2026", {}};
        Ptr("TABON", 1, "S");
        tdb.Insert("STA", {{"ISTA", "IC04"},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", rt::Date(3001, 1, 1)},
                           {"CSTAENT", "S"},
                           {"CSTAORG", "SEN"}});
        tdb.Insert("ORG", {{"CAGE", "SEN"}, {"LAGE", "SERVICIO NACIONAL DE SANIDAD"}});
        AbreDeclaracion(kIddt);
        instalados.Instala(later::TekalOfic::EnviarPAC, [this] {
            ++envios;
            return pacOk;
        });
        instalados.Instala(
            later::Impresion::ImprimirDeclaracion,
            [this](int16_t op, const std::string& canal, const std::string& ramo,
                   const std::string& color, const std::string& id, const std::string& actual,
                   const std::string& fecha, const std::string& organismo,
                   const std::string& estado) {
                Impresion i;
                i.argumentos = std::to_string(op) + "|" + canal + "|" + ramo + "|" + color + "|" +
                               id + "|" + actual + "|" + fecha + "|" + organismo + "|" + estado;
                i.etapa = tdb.Scalar("SELECT CDDTETA FROM DDT WHERE IDDT = ?", {kIddt}).ToString();
                i.documentos = !uploadtest::Documento("C", kOficial).empty();
                i.filas = tdb.Count("DDT");
                i.abierta = Globales::gIddt;
                i.cajas = host.Boxes().size();
                impresiones.push_back(i);
                return true;
            });
        host.ClearRecord();
    }
    // The official identifier written into the card's history.
    bool EnLaTarjeta() const {
        const std::string historia = card->FileText(4, 0, card->File(4).size());
        return historia.find(kOficial) != std::string::npos;
    }

    int envios = 0;
    bool pacOk = true;
    std::vector<Impresion> impresiones;
};
class Oficializacion : public testsupport::OnEngine<OficializacionBase> {};

TEST_P(Oficializacion, ARefusalChangesNothingAndKeepsTheDeclarationOpen) {
    farlos.Fixture().declaraciones[kIddt].rechazo =
        testsupport::Rechazo{"OK", "Declaracion con errores"};
    FMain::Principal().Comando("MnuOfic");

    EXPECT_EQ(envios, 1);
    EXPECT_EQ(Cajas(), (std::vector<std::string>{
                           "Oficializando|-1 - [1] - Oficializar() - Declaracion con errores"}));
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_TRUE(impresiones.empty());
    EXPECT_TRUE(tdb.Scalar("SELECT CDDTETA FROM DDT WHERE IDDT = ?", {kIddt}).IsNull());
    EXPECT_EQ(Globales::gIddt, kIddt);
    EXPECT_EQ(Globales::gIdOficial, "");
    EXPECT_TRUE(Habilitado("MnuOfic"));
    EXPECT_EQ(FMain::Principal().Caption(), kConDeclaracion);
    EXPECT_FALSE(EnLaTarjeta());
    EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
}

TEST_P(Oficializacion, AFailedPacOriginUploadStopsBeforeTheClient) {
    pacOk = false;
    FMain::Principal().Comando("MnuOfic");
    EXPECT_EQ(envios, 1);
    EXPECT_EQ(server.Calls("sd_tofic"), 0);
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_EQ(Globales::gIddt, kIddt);
}

TEST_P(Oficializacion, SuccessRunsEveryStepInOrder) {
    struct Caso {
        const char* nombre;
        const char* genInter;  // nullptr: no value
        const char* tipo;      // installation kind
        bool tarjeta;          // card mode
        bool documentos;
        bool historia;
    };
    const Caso casos[] = {
        {"S between blanks, card", " S ", "T", true, true, true},
        {"lower-case s", "s", "T", true, false, true},
        {"no value, kind D", nullptr, "D", true, false, false},
        {"password mode", "S", "T", false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.genInter) Registry::RegSetString(Globales::gAppKey, "GenInter", c.genInter);
        instalados.Instala(later::Farlo::TekalTipo, [t = std::string(c.tipo)] { return t; });
        Globales::gModoTarjeta = c.tarjeta;
        FMain::Principal().Comando("MnuOfic");

        // 671 under "Estado", then the stage, the documents and the print before the delete.
        EXPECT_EQ(Cajas(),
                  (std::vector<std::string>{"Estado|Declaración Oficializada: 26001IC04000777Z"}));
        EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
        ASSERT_EQ(impresiones.size(), 1u);
        const Impresion& i = impresiones[0];
        EXPECT_EQ(i.argumentos,
                  "1|R|07|N|26001IC04000777Z|26001IC04000001X|17/12/2026|"
                  "SERVICIO NACIONAL DE SANIDAD|AUX");
        EXPECT_EQ(i.etapa, "OFI");
        EXPECT_EQ(i.documentos, c.documentos);
        EXPECT_EQ(i.filas, 1);
        EXPECT_EQ(i.abierta, kIddt);
        EXPECT_EQ(i.cajas, 1u);
        EXPECT_EQ(farlos.Line0("sd_tofic").back().at(2), "2");  // the item count
        // Then the delete, the connected menus and caption, and the card's history.
        EXPECT_EQ(tdb.Count("DDT"), 0);
        EXPECT_EQ(tdb.Count("ART"), 0);
        EXPECT_EQ(Globales::gIddt, "");
        EXPECT_EQ(Globales::gIdOficial, kOficial);
        EXPECT_FALSE(Habilitado("MnuOfic"));
        EXPECT_TRUE(Habilitado("MnuDescon"));
        EXPECT_EQ(FMain::Principal().Caption(), kSinDeclaracion);
        EXPECT_EQ(EnLaTarjeta(), c.historia);
        EXPECT_EQ(card->HistoryIndex(), c.historia ? 1 : 0);

        // The next case starts from the open declaration again.
        card->FreshHistory();
        std::filesystem::remove(uploadtest::Salida() / ("C" + std::string(kOficial) + ".RET"));
        std::filesystem::remove(uploadtest::Salida() / ("I" + std::string(kOficial) + ".RET"));
        tdb.Exec("DELETE FROM PTR WHERE ctpt IN ('PROCDDT', 'IMPEXP')");
        uploadtest::Declaracion(tdb, kCuitTarjeta, "30999999994", "O'Brien", 2);
        Globales::gIddt = kIddt;
        Globales::gModoTarjeta = true;
        MenuFnc::MenuDeclaracionLista();
        impresiones.clear();
        host.ClearRecord();
    }
}

TEST_P(Oficializacion, WithoutPrintingTheBoxComesAndTheSequenceGoesOn) {
    later::Impresion::ImprimirDeclaracion.Install(nullptr);
    tdb.Exec("DELETE FROM STA");  // no agency either
    FMain::Principal().Comando("MnuOfic");

    const auto cajas = Cajas();
    ASSERT_EQ(cajas.size(), 2u);
    EXPECT_EQ(cajas[0], "Estado|Declaración Oficializada: 26001IC04000777Z");
    EXPECT_EQ(cajas[1].rfind("VOR - Error|Error: 429 (", 0), 0u) << cajas[1];
    EXPECT_NE(cajas[1].find("frmNewImpresion.ImprimirDeclaracion"), std::string::npos);
    EXPECT_EQ(tdb.Count("DDT"), 0);
    EXPECT_EQ(Globales::gIddt, "");
    EXPECT_EQ(FMain::Principal().Caption(), kSinDeclaracion);
    EXPECT_TRUE(EnLaTarjeta());
}

TEST_P(Oficializacion, ACardThatCannotTakeTheHistorySaysSoAndTheDeclarationStands) {
    Globales::gNroSerieTarjeta = "OTRATARJETA00000";  // not the card in the reader
    FMain::Principal().Comando("MnuOfic");
    const auto cajas = Cajas();
    ASSERT_GE(cajas.size(), 2u);
    EXPECT_EQ(cajas.back(),
              "Tarjeta del Despachante|Error al registrar el Nro. de oficializacion en la tarjeta");
    EXPECT_EQ(tdb.Count("DDT"), 0);
    EXPECT_FALSE(EnLaTarjeta());
}

TEST_P(Oficializacion, ThePostShipmentCallPassesTheItemsAndShowsARefusal) {
    provider.Answer("POST!", "OK");
    farlos.Fixture().post[kIddt] = {"OK", " "};
    EXPECT_TRUE(Inicio::PostOficFarlo(kIddt, -1));
    EXPECT_TRUE(Inicio::PostOficFarlo(kIddt, 3));
    const auto pedidos = farlos.Line0("sd_post");
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0].at(2), "-1");
    EXPECT_EQ(pedidos[1].at(2), "3");
    EXPECT_TRUE(host.Boxes().empty());

    farlos.Fixture().post[kIddt] = {"ERR", "Postembarque rechazado"};
    EXPECT_FALSE(Inicio::PostOficFarlo(kIddt, 3));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().title, "VOR");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_NE(host.LastBox().prompt.find("Postembarque rechazado"), std::string::npos)
        << host.LastBox().prompt;
    EXPECT_EQ(tdb.Count("DDT"), 1);  // nothing of the declaration changes
}

// The officialisation with the write fence on (as the program runs it) and the declaration
// this workstation's: the delete of its local copy takes the lock by name "TABLA DDT" before
// the fence's row lock. Another workstation restores, during the print, a backup that holds
// the declaration free: the delete waits for the whole restore and deletes the declaration as
// restored, in rounds, with no box of its own. Before, the fence's row lock came first and the
// two ended in "deadlock detected".
TEST_P(Oficializacion, TheEndsDeleteBesideARestoreOfABackupHoldingItWaitsForItAndDeletesIt) {
    MarcaPropia::Instala();
    struct Quita {
        ~Quita() { MarcaPropia::Quita(); }
    } quita;
    std::optional<tablastest::RestauracionAjena> otra;
    std::string archivo;
    instalados.Instala(
        later::Impresion::ImprimirDeclaracion,
        [&](int16_t, const std::string&, const std::string&, const std::string&, const std::string&,
            const std::string&, const std::string&, const std::string&, const std::string&) {
            // The restoring workstation's process fences nothing of this one's.
            MarcaPropia::Quita();
            otra.emplace(host, archivo, std::vector<std::string>{"ART", "DDT"}, "ART");
            MarcaPropia::Instala();
            MarcaPropia::Cerca(kIddt);
            EXPECT_TRUE(otra->Parada());
            return true;
        });
    for (int ronda = 1; ronda <= 3; ++ronda) {
        SCOPED_TRACE("round " + std::to_string(ronda));
        // The backup holds the declaration as it was before this workstation took it.
        const auto carpeta = tdb.Root().Path() / ("resguardo" + std::to_string(ronda));
        std::filesystem::create_directories(carpeta);
        for (const char* t : {"ART", "DDT"})
            tdb.Query(std::string("SELECT * FROM ") + t)->Save((carpeta / t).string());
        archivo = carpeta.string();
        tdb.Exec("UPDATE DDT SET CDDTTEKALID = ? WHERE IDDT = ?", {TekalInfo::GetTekalId(), kIddt});
        MarcaPropia::Cerca(kIddt);
        host.ClearRecord();
        FMain::Principal().Comando("MnuOfic");
        ASSERT_TRUE(otra);
        EXPECT_EQ(otra->Resultado(), "restaurada");
        otra.reset();
        EXPECT_EQ(Cajas(),
                  (std::vector<std::string>{"Estado|Declaración Oficializada: 26001IC04000777Z"}));
        EXPECT_FALSE(MarcaPropia::Perdida());
        EXPECT_EQ(tdb.Count("DDT"), 0);
        EXPECT_EQ(tdb.Count("ART"), 0);
        EXPECT_EQ(Globales::gIddt, "");

        // The next round starts from the open declaration again.
        card->FreshHistory();
        tdb.Exec("DELETE FROM PTR WHERE ctpt IN ('PROCDDT', 'IMPEXP')");
        uploadtest::Declaracion(tdb, kCuitTarjeta, "30999999994", "O'Brien", 2);
        AbreDeclaracion(kIddt);
    }
}

// The delete of the officialised copy fails: the copy is owed, the box says so in the
// program's words (with what to check when the database was out of reach; what refused it,
// never that the database is away, when it answered), and the copy is deleted once the
// database lets it, whatever made it fail (a refusal tried again after a minute).
TEST_P(Oficializacion, AFailedDeleteOfTheCopyIsOwedToldAndDoneOnceTheDatabaseAnswers) {
    struct Caso {
        const char* nombre;
        bool caida;  // the server stopped during the print, else the delete refused
    } casos[] = {{"refused", false}, {"server stopped", true}};
    coretest::BorradoDebido debido(tdb);
    bool conCaida = false;
    instalados.Instala(
        later::Impresion::ImprimirDeclaracion,
        [&](int16_t, const std::string&, const std::string&, const std::string&, const std::string&,
            const std::string&, const std::string&, const std::string&, const std::string&) {
            debido.Falla(conCaida);
            return true;
        });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.caida && !tdb.OnServer()) continue;
        conCaida = c.caida;
        // Held by this workstation, as its take left it.
        tdb.Exec("UPDATE DDT SET CDDTTEKALID = ? WHERE IDDT = ?", {TekalInfo::GetTekalId(), kIddt});
        host.ClearRecord();
        FMain::Principal().Comando("MnuOfic");
        const std::string palabras = coretest::BorradoDebido::Palabras(kIddt, c.caida);
        const auto cajas = Cajas();
        const auto caja = std::find_if(cajas.begin(), cajas.end(), [&](const std::string& t) {
            return t.find(palabras) != std::string::npos;
        });
        ASSERT_NE(caja, cajas.end()) << testing::PrintToString(cajas);
        EXPECT_EQ(caja->rfind("VOR - Error|Error: ", 0), 0u) << *caja;
        EXPECT_EQ(caja->find("falla inyectada") != std::string::npos, !c.caida) << *caja;
        EXPECT_EQ(caja->find("Revise el valor SRV") != std::string::npos, c.caida) << *caja;
        EXPECT_EQ(Globales::gIddt, "");

        // Still failing, it stays; once the database answers and lets it, it is done.
        if (!c.caida) {
            ado::RecordsetPtr rs;
            Globales::DataBase().GetRs("SELECT 1 FROM PRM", rs);
            EXPECT_EQ(tdb.Count("DDT"), 1);
        }
        debido.Vuelve();
        debido.Usa();
        EXPECT_EQ(tdb.Count("DDT"), 0);
        EXPECT_EQ(tdb.Count("ART"), 0);

        card->FreshHistory();
        tdb.Exec("DELETE FROM PTR WHERE ctpt IN ('PROCDDT', 'IMPEXP')");
        uploadtest::Declaracion(tdb, kCuitTarjeta, "30999999994", "O'Brien", 2);
        AbreDeclaracion(kIddt);
    }
}

TEKAL_ON_BOTH_ENGINES(Oficializacion);

}  // namespace
