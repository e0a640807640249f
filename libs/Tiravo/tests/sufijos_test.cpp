// The engine over a real local database and the test customs server on loopback.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brumet/brumet.h"
#include "com/com.h"
#include "fixture.h"
#include "sufijos.h"
#include "wendar32/srvbuf.h"

namespace {

using tiravo::CSufijos;
using tiravotest::Ruta;
using V = std::vector<std::string>;

// Drives the engine through its public calls and compares what it loads, accepts and orders with
// what is expected. Most checks follow one path: Motor builds an engine on an open database,
// CargaSufijosValidos finds the route in SRV and fetches the admitted entries, ArmaLista splits a
// text, and ValidaSufijos and OrdenaSufijos compare that split with the loaded entries. The load
// has to come before the last two, since they work from its result. The database tests run on both
// engines, while the number check is static and needs neither database nor server.
class SufijosTestBase : public tiravotest::TiravoTest {
  protected:
    using TiravoTest::TiravoTest;
    // The office code is the one Rutas writes its rows under, so the engine finds the routes of
    // the current case. The engine keeps its own reference on the data-access object, so the
    // connection outlives the local pointer here.
    std::unique_ptr<CSufijos> Motor(const std::string& posicion) {
        auto rw = brumet::CreateBrumetRW();
        rw->Open(db_.ConnText());
        return std::make_unique<CSufijos>(tiravotest::kNodo, tiravotest::kFecha, rw, posicion);
    }
};

class SufijosTest : public testsupport::OnEngine<SufijosTestBase> {};

// Every edge case of the engine: the route, the answer, the splitting, the checks and
// the order. A case without routes uses the office's "DEFAULT" row to the test server.
TEST_P(SufijosTest, EdgeCases) {
    using namespace tiravotest;
    // Paired with a default row once before it and once after it, so the service's own row has to
    // win whatever order the rows are read in.
    const Ruta kServidor{"sg_sufval", testsupport::CustomsServer::kHost, "PRUEBA"};
    // The defaults describe a position that loads and a text that is refused, so a case names only
    // what differs. Designated initializers must follow the order of declaration, which fixes
    // where a new field can go.
    struct Caso {
        const char* nombre;
        const char* posicion = kDosGrupos;
        const char* texto = "";
        // A case that leaves this out expects a refusal. For example "ZA(12345)" has its closing
        // bracket ninth instead of tenth and fails, while "ZA(12,345)" has it tenth around six
        // characters with one comma and passes.
        bool valida = false;
        // Null means the order is not compared at all.
        const char* orden = nullptr;               // OrdenaSufijos, when checked
        // No value means the split is not compared, which differs from an empty list, where the
        // text must give no entries.
        std::optional<V> entradas = std::nullopt;  // the split, when checked
        // No value gives the office its usual default row; an empty list leaves it without a row,
        // and only the other office's row remains in SRV.
        std::optional<std::vector<Ruta>> rutas = std::nullopt;
        bool carga = true;
        long estado = 0;
        // Read only when the load is expected to fail; after a successful load the failure text
        // must be empty.
        const char* falla = "";
    } casos[] = {
        // Splitting.
        {.nombre = "plain",
         .texto = "BC01-ZA(001,50)-",
         .valida = true,
         .orden = "BC01-ZA(001,50)-",
         .entradas = V{"BC01", "ZA(001,50)"}},
        {.nombre = "blanks at both ends",
         .texto = "  BC01-ZA(001,50)-  ",
         .valida = true,
         .entradas = V{"BC01", "ZA(001,50)"}},
        {.nombre = "empty entry, no final hyphen",
         .texto = "BC01--ZA(001,50)",
         .valida = true,
         .entradas = V{"BC01", "ZA(001,50)"}},
        {.nombre = "leading hyphen",
         .texto = "-BC01-ZA(001,50)",
         .valida = true,
         .entradas = V{"BC01", "ZA(001,50)"}},
        {.nombre = "a blank inside makes another entry",
         .texto = "BC01- ZA(001,50)",
         .entradas = V{"BC01", " ZA(001,50)"}},
        {.nombre = "empty text fails rule 1", .texto = "", .orden = "", .entradas = V{}},
        {.nombre = "blanks and hyphens only", .texto = " - -- ", .entradas = V{" "}},
        // The groups of the position.
        {.nombre = "server order",
         .texto = "ZA(000100)-BC02",
         .valida = true,
         .orden = "BC02-ZA(000100)-"},
        {.nombre = "a group missing", .texto = "BC02", .orden = "BC02-"},
        {.nombre = "a group twice", .texto = "BC01-BC02-ZA(1)"},
        {.nombre = "an entry twice", .texto = "BC01-BC01-ZA(000100)"},
        {.nombre = "code not admitted", .texto = "BC03-ZA(000100)"},
        {.nombre = "codes compare exactly", .texto = "bc01-ZA(000100)"},
        {.nombre = "no suffix of the group",
         .texto = "BC00-ZA(000100)",
         .valida = true,
         .orden = "BC00-ZA(000100)-"},
        {.nombre = "a group of no admitted entry", .texto = "BC01-ZA(000100)-XY00"},
        // Number entries.
        {.nombre = "five characters of value", .texto = "BC01-ZA(12345)"},
        {.nombre = "after the tenth not examined",
         .texto = "BC01-ZA(123456)X",
         .valida = true,
         .orden = "BC01-ZA(123456)X-"},
        {.nombre = "decimal comma", .texto = "BC01-ZA(12,345)", .valida = true},
        {.nombre = "two commas", .texto = "BC01-ZA(1,2,34)"},
        {.nombre = "a letter in the value", .texto = "BC01-ZA(12a456)"},
        {.nombre = "a blank value", .texto = "BC01-ZA(      )", .valida = true},
        {.nombre = "ending in 00 skips the check",
         .texto = "BC01-ZA(12300",
         .valida = true,
         .orden = "BC01-ZA(12300-"},
        // Text entries.
        {.nombre = "text",
         .posicion = kConTexto,
         .texto = "AD(RED)",
         .valida = true,
         .orden = "AD(RED)-"},
        {.nombre = "empty text value", .posicion = kConTexto, .texto = "AD()", .valida = true},
        {.nombre = "accented text",
         .posicion = kConTexto,
         .texto = "AD(ÉLITE)",
         .valida = true,
         .orden = "AD(ÉLITE)-"},
        {.nombre = "bracket inside", .posicion = kConTexto, .texto = "AD(R(D)"},
        {.nombre = "no closing bracket", .posicion = kConTexto, .texto = "AD(RED"},
        {.nombre = "a hyphen splits it",
         .posicion = kConTexto,
         .texto = "AD(R-D)",
         .entradas = V{"AD(R", "D)"}},
        // Orders.
        {.nombre = "three groups",
         .posicion = kPosicion,
         .texto = "ZA(000012)-DE00-BC01",
         .valida = true,
         .orden = "BC01-DE00-ZA(000012)-"},
        {.nombre = "a group of non-adjacent entries comes once",
         .posicion = kSeparados,
         .texto = "DE01-ZA(000001)-BC02",
         .valida = true,
         .orden = "BC02-ZA(000001)-DE01-"},
        // Routes.
        {.nombre = "service row after a default row",
         .texto = "BC01-ZA(000001)",
         .valida = true,
         .rutas = std::vector<Ruta>{{"default", "", "X"}, kServidor}},
        {.nombre = "service row before a default row",
         .texto = "BC01-ZA(000001)",
         .valida = true,
         .rutas = std::vector<Ruta>{kServidor, {"DEFAULT", "", "X"}}},
        {.nombre = "default in small letters",
         .texto = "BC01-ZA(000001)",
         .valida = true,
         .rutas = std::vector<Ruta>{{"default", testsupport::CustomsServer::kHost, "PRUEBA"}}},
        {.nombre = "rows of other services only",
         .rutas = std::vector<Ruta>{{"sd_edt", testsupport::CustomsServer::kHost, "PRUEBA"}},
         .carga = false,
         .falla = "No existe ruta en la tabla SRV para el servicio sg_sufval"},
        {.nombre = "no rows for the office",
         .rutas = std::vector<Ruta>{},
         .carga = false,
         .falla = "No existe ruta en la tabla SRV para el servicio sg_sufval"},
        // Answers.
        {.nombre = "OK and no entries",
         .posicion = kSinEntradas,
         .carga = false,
         .estado = CSufijos::kSinEntradas,
         .falla = kMensaje15},
        {.nombre = "no entries, the server's message",
         .posicion = kSinEntradasConMensaje,
         .carga = false,
         .estado = CSufijos::kSinEntradas,
         .falla = "La posicion no lleva sufijos"},
        {.nombre = "a status line of OK alone",
         .posicion = "9999.99.99.999Z",
         .carga = false,
         .estado = CSufijos::kSinEntradas,
         .falla = kMensaje15},
        {.nombre = "refused with a message",
         .posicion = kRechazada,
         .carga = false,
         .estado = CSufijos::kRechazo,
         .falla = "Posicion inexistente"},
        {.nombre = "empty status",
         .posicion = kRechazoVacio,
         .carga = false,
         .estado = CSufijos::kRechazo,
         .falla = kMensaje16},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Rutas clears SRV first, so routes set by the case before cannot leak into this one.
        Rutas(c.rutas ? *c.rutas : std::vector<Ruta>{{"DEFAULT", "127.0.0.1", "PRUEBA"}});
        // A new engine for each case keeps entries, status and failure text from carrying over.
        auto motor = Motor(c.posicion);
        // An unexpected result ends the whole test, leaving the later cases unrun, and prints the
        // engine's own reason.
        ASSERT_EQ(motor->CargaSufijosValidos(), c.carga) << motor->TextoFalla();
        EXPECT_EQ(motor->Estado(), c.estado);
        if (!c.carga) {
            EXPECT_EQ(motor->TextoFalla(), c.falla);
            // A missing route, a refusal and an answer without entries share this number; Estado
            // tells them apart with 0, -1 and -2.
            EXPECT_EQ(motor->NumeroFalla(), -1);
            continue;
        }
        motor->ArmaLista(c.texto);
        if (c.entradas) {
            EXPECT_EQ(motor->Dados(), *c.entradas);
        }
        EXPECT_EQ(motor->ValidaSufijos(), c.valida);
        // Ordering does not depend on validation: "BC02" alone is refused for its missing group,
        // yet still orders to "BC02-".
        if (c.orden) {
            EXPECT_EQ(motor->OrdenaSufijos(), c.orden);
        }
        // A refused text shows only in the result of ValidaSufijos; the failure text belongs to
        // loading.
        EXPECT_EQ(motor->TextoFalla(), "");
    }
}

TEST_P(SufijosTest, LoadsTheAnswerInOrderFromTheRequestedPosition) {
    auto motor = Motor(tiravotest::kSeparados);
    ASSERT_TRUE(motor->CargaSufijosValidos()) << motor->TextoFalla();
    // "ZA" is a bare group code, since values of a number group are checked by form. The groups
    // rank by first appearance, BC, ZA, DE, although BC02 comes after ZA.
    EXPECT_EQ(motor->Admitidos(), (V{"BC01", "ZA", "BC02", "DE01"}));
    // Descriptions stand at the same index as their entries.
    EXPECT_EQ(motor->Descripciones(),
              (V{"Marca uno", "Cantidad por envase", "Marca dos", "Modelo uno"}));
    auto pedidos = servicios_.Pedidos("sg_sufval");
    // Stops here when the count is wrong, because the next check indexes the first request.
    ASSERT_EQ(pedidos.size(), 1u);
    // The position goes without its check letter, the date as given.
    EXPECT_EQ(pedidos[0], (testsupport::Pedido{{"8471.30.19.000", tiravotest::kFecha}}));
}

TEST_P(SufijosTest, TransportAndDatabaseFailuresEndTheLoadWithTheirReason) {
    // The server is gone: the buffer's failure is recorded, nothing raised.
    server_.Stop();
    auto motor = Motor(tiravotest::kPosicion);
    EXPECT_FALSE(motor->CargaSufijosValidos());
    EXPECT_EQ(motor->NumeroFalla(), -111);
    // The text is searched only for the number, so its wording is left free.
    EXPECT_NE(motor->TextoFalla().find("111"), std::string::npos) << motor->TextoFalla();
    // No answer arrived, so the status keeps its initial value. A status of 0 therefore does not
    // prove a load; the returned bool does.
    EXPECT_EQ(motor->Estado(), 0);

    // No service buffer can be created: the creation's failure is recorded.
    const com::ClassInfo buffer{wendar32::kClsid, wendar32::kProgIdVersioned, wendar32::kProgId,
                                "SrvBuf", wendar32::kLibId};
    // Replaces the registered factory with one that throws, so the failure occurs while the buffer
    // is being created, before any call to the server.
    com::RegisterClass<wendar32::ISrvBuf>(buffer, []() -> std::shared_ptr<wendar32::ISrvBuf> {
        throw rt::Error(429, "test", "sin buffer");
    });
    auto sinBuffer = Motor(tiravotest::kPosicion);
    // The result is held until the real classes are registered again, so the throwing factory is
    // in place for this one load only.
    const bool cargo = sinBuffer->CargaSufijosValidos();
    wendar32::RegisterClasses();
    EXPECT_FALSE(cargo);
    // The number and text of the caught error are recorded unchanged.
    EXPECT_EQ(sinBuffer->NumeroFalla(), 429);
    EXPECT_EQ(sinBuffer->TextoFalla(), "sin buffer");

    // The data-access object is closed: the route lookup fails with its text.
    auto rw = brumet::CreateBrumetRW();
    // The data-access object was never opened. Building the engine on it succeeds, and the failure
    // appears at the first lookup.
    CSufijos cerrado(tiravotest::kNodo, tiravotest::kFecha, rw, tiravotest::kPosicion);
    EXPECT_FALSE(cerrado.CargaSufijosValidos());
    EXPECT_EQ(cerrado.NumeroFalla(), brumet::kNotOpen);
    // The message lookup returns the database's failure text in place of a catalogue text, and
    // does not throw.
    EXPECT_EQ(cerrado.MensajeError(15), "The connection isn't open");
}

TEST_P(SufijosTest, CatalogueMessages) {
    auto motor = Motor(tiravotest::kPosicion);
    EXPECT_EQ(motor->MensajeError(16), tiravotest::kMensaje16);
    // A number without a row yields a fixed text, so a caller has something to show.
    EXPECT_EQ(motor->MensajeError(99), "No existe codigo de error en tabla ERR");
}

// TEST_P bodies run only when their suite is instantiated, which happens here.
TEKAL_ON_BOTH_ENGINES(SufijosTest);

TEST(EsValorNumerico, DigitsAndPointsThenOneCommaAndDigits) {
    struct {
        const char* texto;
        bool ok;
    } casos[] = {
        {"1.234,50", true}, {"12", true},   {"", true},    {"  7 ", true},
        {"      ", true},   {",5", true},   {"1.", true},  {"1,2,3", false},
        {"12a", false},     {"1 2", false}, {"-1", false}, {"1,5.", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Blanks are dropped at the ends only, so "  7 " passes and "1 2" fails. Digits before the
        // comma may be missing, as in ",5", but after it only digits may follow: "1,5." fails on
        // its point.
        EXPECT_EQ(CSufijos::EsValorNumerico(c.texto), c.ok);
    }
}

}  // namespace
