// The reverse side printed in the number of copies asked, and the printable value of a
// complementary information line.
#include <optional>

#include "core/later/Impresion.h"
#include "print/Impresiones.h"
#include "print/Install.h"
#include "salida_fixture.h"

namespace {

using namespace salidatest;

class ReversosSalidaBase : public Salida {
  protected:
    using Salida::Salida;
};

class ReversosSalida : public testsupport::OnEngine<ReversosSalidaBase> {};

TEST_P(ReversosSalida, TheAnswerIsTheCopiesCountOfOnePrint) {
    struct Caso {
        std::optional<std::string> respuesta;  // nullopt: the box cancelled
        int copias;                            // 0: nothing printed
        bool mensaje;                          // message 831
    };
    // Bad numbers bring the message, while an empty or cancelled answer ends quietly. The comma is
    // the decimal sign: 2,5 prints 2 copies, and 0,5 comes to none and is refused. Both fit
    // cutting the fraction as well as rounding halves to even, so the table does not settle which
    // applies.
    const Caso casos[] = {
        {"3", 3, false},   {"1", 1, false},    {"0", 0, true}, {"-2", 0, true},
        {"tres", 0, true}, {"0,5", 0, true},   {"", 0, false}, {std::nullopt, 0, false},
        {"2,5", 2, false}, {"40000", 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta.value_or("(cancelled)"));
        // All the cases share one host and one printer. Without clearing both, the counts of
        // exactly one input and one job would fail from the second case on.
        host.ClearRecord();
        impresora.jobs.clear();
        // The answer is queued before the call, because the routine asks for it while it runs.
        host.AnswerInput(c.respuesta);
        print::Impresiones::ImprimirReversos();
        ASSERT_EQ(host.Inputs().size(), 1u);
        EXPECT_EQ(host.Inputs()[0].request.prompt, "Ingrese la cantidad de copias que desea.");
        EXPECT_EQ(host.Inputs()[0].request.title, "Impresión de Reversos");
        EXPECT_EQ(host.Inputs()[0].request.defaultText, "1");
        if (c.copias > 0) {
            // The copies travel as a number on a single job with a single page, not as repeated
            // jobs or repeated pages.
            ASSERT_EQ(impresora.jobs.size(), 1u);
            EXPECT_EQ(impresora.jobs[0].title, "ReversoLaser");
            EXPECT_EQ(impresora.jobs[0].copies, c.copias);
            EXPECT_EQ(impresora.jobs[0].pages.size(), 1u);
        } else {
            EXPECT_TRUE(impresora.jobs.empty());
        }
        // The size is asserted before the first box is read, and a case without a message must
        // show no box at all.
        ASSERT_EQ(host.Boxes().size(), c.mensaje ? 1u : 0u);
        if (c.mensaje) {
            EXPECT_EQ(host.Boxes()[0].prompt, "Debe ingresar un número válido.");
            EXPECT_EQ(host.Boxes()[0].icon, forms::mb::Critical);
        }
    }
}

TEST_P(ReversosSalida, TheMainWindowReachesItThroughItsEntryPoint) {
    // Connects the entry point in later::Impresion to the print module's routine, which is what
    // the call below goes through.
    print::Install();
    host.AnswerInput("2");
    later::Impresion::ImprimirReversos();
    // Disconnects the entry point before the assertions, because a failed ASSERT returns from the
    // test and would leave it connected for the tests that follow.
    later::Impresion::ImprimirReversos.Install(nullptr);
    ASSERT_EQ(impresora.jobs.size(), 1u);
    EXPECT_EQ(impresora.jobs[0].copies, 2);
}

TEST_P(ReversosSalida, APrinterFailureReachesTheCallerWithTheRoutineNamed) {
    struct Falla : report::PrinterBackend {
        void Print(const report::PrintJob&) override {
            rt::Raise(482, "Report", "Printer error: no default printer");
        }
    } falla;
    // Replaces the fixture's printer for this scope only. It is declared after falla and so is
    // destroyed first, while the backend it refers to still exists.
    report::ScopedBackend otra(falla);
    host.AnswerInput("1");
    try {
        print::Impresiones::ImprimirReversos();
        ADD_FAILURE();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 482);
        // The error keeps its number, and the routine's name is expected at the end of the source,
        // so only the ending is compared.
        EXPECT_TRUE(coretest::EndsWith(e.Source(), " - Impresiones.ImprimirReversos"));
    }
}

TEST_P(ReversosSalida, DameValorCplGivesTheReplacementTextWhereThereIsOne) {
    // Raised before each insert, so the four rows of the group get the numbers 1 to 4 and stay
    // distinct.
    int16_t opcion = 0;
    auto fila = [&](const char* codigo, const rt::Variant& reemplazo) {
        tdb.Insert("PTR", {{"ctpt", "NOIMPRICPL"},
                           {"aptr", ++opcion},
                           {"cptrnat", codigo},
                           {"lptrnat", codigo},
                           {"lptrnatobj", reemplazo}});
    };
    fila("OBS", "NO SE IMPRIME");
    // An empty replacement is still a replacement and yields an empty text, while the Null in the
    // next row leaves the given value as it is.
    fila("VACIO", "");
    fila("NULO", rt::Variant(rt::Null));
    // The quote in the code must reach the query as data. The case with O' alone has no row and
    // must give back the value, not an error.
    fila("O'BR", "CON COMILLA");
    // Same table but another group, so looking up OTRO must not find it and returns the value
    // unchanged.
    tdb.Insert("PTR", {{"ctpt", "OTRO"},
                       {"aptr", int16_t(1)},
                       {"lptrnat", "OTRO"},
                       {"lptrnatobj", "DE OTRO GRUPO"}});
    struct Caso {
        const char* codigo;
        const char* esperado;
    };
    const Caso casos[] = {
        {"OBS", "NO SE IMPRIME"}, {"VACIO", ""},   {"NULO", "valor"}, {"SINFILA", "valor"},
        {"O'BR", "CON COMILLA"},  {"O'", "valor"}, {"OTRO", "valor"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(print::Impresiones::DameValorCpl(c.codigo, "valor"), c.esperado) << c.codigo;
}

TEKAL_ON_BOTH_ENGINES(ReversosSalida);

}  // namespace
