// The exchange-rate resolver over the test customs server's "sd_impco".
#include <clocale>

#include "fixture.h"

namespace murvotest {
namespace {

using testsupport::Ok;

// Inherits the fixture's constructors, so the database engine can still be chosen when a case is
// built.
class CotizadorBase : public PostFixture {
  protected:
    using PostFixture::PostFixture;
    // Makes an independent resolver on each call. Rates already asked for belong to the resolver,
    // so a case that needs a fresh request takes a new one. The three literals come back as fields
    // of the request checked below.
    murvo::CCotizador Nuevo() { return murvo::CCotizador("E", "15/03/2024", "001", rw); }
};

class Cotizador : public testsupport::OnEngine<CotizadorBase> {};

// The fixture's rate for PES and for BRL is 4 to one DOL, the liquidation currency. From it, 100
// DOL give 400 PES, while 100 PES give 25 DOL and 8 BRL give 2.
TEST_P(Cotizador, OneRequestPerForeignCurrencyPerStepAndConversionsBothWays) {
    auto cot = Nuevo();
    const int a = cot.AgregaDesdeLiq("100", "PES");
    const int b = cot.AgregaALiq("100", "PES");
    const int c = cot.AgregaALiq("1500,75", "DOL");
    const int d = cot.AgregaALiq("8", "BRL");
    ASSERT_EQ(cot.Cotizar("LIQ", kNodo), 1);
    EXPECT_DOUBLE_EQ(cot.ValorConvertido(a), 400);
    EXPECT_DOUBLE_EQ(cot.ValorConvertido(b), 25);
    EXPECT_DOUBLE_EQ(cot.ValorConvertido(c), 1500.75);
    // The liquidation currency converts at 1 and needs no request; the amount's decimal comma is
    // understood, so 1500,75 comes back as 1500.75.
    EXPECT_DOUBLE_EQ(cot.TasaEn(c), 1);
    EXPECT_DOUBLE_EQ(cot.ValorConvertido(d), 2);
    // Only four entries were added, so 9 is an unknown index: it yields 0 and raises nothing.
    EXPECT_EQ(cot.ValorConvertido(9), 0);
    const auto pedidos = servicios.Pedidos("sd_impco");
    // Four entries in three currencies make two requests: the two PES entries share one and DOL
    // asks for none.
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0][0], (std::vector<std::string>{"PES", "DOL", "15/03/2024", "100", "LIQ",
                                                       "E", "P", "001"}));
    EXPECT_EQ(pedidos[1][0][0], "BRL");
    // A later entry of a known currency asks nothing; a new resolver asks again.
    cot.AgregaALiq("3", "PES");
    ASSERT_EQ(cot.Cotizar("LIQ", kNodo), 1);
    EXPECT_EQ(Pedidos("sd_impco"), 2u);
    auto otro = Nuevo();
    otro.AgregaALiq("3", "PES");
    ASSERT_EQ(otro.Cotizar("PAG", kNodo), 1);
    EXPECT_EQ(Pedidos("sd_impco"), 3u);
    // The fifth field carries the step given to Cotizar, here PAG where the first resolver sent
    // LIQ.
    EXPECT_EQ(servicios.Pedidos("sd_impco")[2][0][4], "PAG");
}

TEST_P(Cotizador, RatesAreReadWithAPointAndTheLocaleStaysAsItWas) {
    testsupport::postembarque::Cotizacion(servicios, "EUR", "3.8512");
    // Copied into a string because a later setlocale call may overwrite the text its pointer
    // refers to.
    const std::string previo = std::setlocale(LC_NUMERIC, nullptr);
    // Null when the system lacks this locale; the numeric locale is then unchanged and the case
    // still runs, with a decimal point. Under a decimal comma, a locale-bound reader would stop at
    // the point and take 3.8512 as 3.
    const char* coma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const std::string durante = std::setlocale(LC_NUMERIC, nullptr);
    auto cot = Nuevo();
    const int i = cot.AgregaALiq("1", "EUR");
    ASSERT_EQ(cot.Cotizar("LIQ", kNodo), 1);
    EXPECT_DOUBLE_EQ(cot.TasaEn(i), 3.8512);
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), durante) << (coma ? "de_DE" : "C");
    // The locale belongs to the whole process, so later cases would inherit the change if it were
    // not put back.
    std::setlocale(LC_NUMERIC, previo.c_str());
}

// Cotizar answers 0 on failure, and UltimoError then gives the code and fills the text. Refusals
// and replies without data give -1, replies that cannot be parsed -104, and a missing liquidation
// currency 1.
TEST_P(Cotizador, RefusalsAndReplyWithoutDataFailWithTheirTexts) {
    struct Caso {
        testsupport::Respuesta respuesta;
        std::string texto;
        int codigo;
    };
    // A status line without its field 1 fails as the buffer's own error.
    const std::vector<Caso> casos = {
        {{{"!OK", ""}, {}}, "El servidor rechazo la consulta", -1},
        {testsupport::Err("Moneda inexistente"), "Moneda inexistente", -1},
        {{{"", ""}, {}}, "El servidor rechazo la consulta", -1},
        {Ok({}, {""}), "No hay datos para la consulta", -1},
        {Ok({}, {"Sin cotizacion"}), "Sin cotizacion", -1},
        {testsupport::NoOk(), "String Invalido", -104},
        {testsupport::Vacia(), "String Invalido", -104},
        {Ok(), "String Invalido", -104},
    };
    for (const Caso& c : casos) {
        // The reply is keyed by the request's first two fields, source and liquidation currency.
        // The DOL entry sends nothing, so the failure comes from the EUR entry alone.
        servicios.Responde("sd_impco", {"EUR", "DOL"}, c.respuesta);
        auto cot = Nuevo();
        cot.AgregaALiq("5", "DOL");
        cot.AgregaALiq("5", "EUR");
        EXPECT_EQ(cot.Cotizar("LIQ", kNodo), 0);
        std::string texto;
        EXPECT_EQ(cot.UltimoError(texto), c.codigo) << c.texto;
        EXPECT_EQ(texto, c.texto);
    }
    // No route for the host: the request goes out without a host and fails with the
    // service buffer's error.
    auto cot = Nuevo();
    cot.AgregaALiq("5", "EUR");
    EXPECT_EQ(cot.Cotizar("LIQ", "OTRO"), 0);
    std::string texto;
    // Only the sign and a text that is not empty are checked here, not the exact code.
    EXPECT_LT(cot.UltimoError(texto), 0);
    EXPECT_FALSE(texto.empty());
    // No liquidation currency: code 1.
    db.Exec("DELETE FROM PTR WHERE ctpt = 'DEVLIQ'");
    auto sin = Nuevo();
    sin.AgregaALiq("5", "EUR");
    EXPECT_EQ(sin.Cotizar("LIQ", kNodo), 0);
    EXPECT_EQ(sin.UltimoError(texto), 1);
}

TEST_P(Cotizador, TheServiceRowRoutesTheRequestInEitherOrder) {
    // Both insertion orders are tried, since a lookup that simply took the first row found would
    // pass in one of them and fail in the other.
    for (bool primeroDefault : {true, false}) {
        db.Exec("DELETE FROM SRV");
        auto fila = [&](const char* servicio, const char* host) {
            db.Insert("SRV", {{"MAINHOST", kNodo},
                              {"SERVICE", servicio},
                              {"SRVHOST", host},
                              {"INSTANCE", "PRUEBA"}});
        };
        // The fallback row names a host that answers nothing.
        if (primeroDefault) fila("default", "192.0.2.1");
        fila("sd_impco", testsupport::CustomsServer::kHost);
        if (!primeroDefault) fila("default", "192.0.2.1");
        auto cot = Nuevo();
        const int i = cot.AgregaALiq("4", "BRL");
        ASSERT_EQ(cot.Cotizar("LIQ", kNodo), 1) << primeroDefault;
        // 4 BRL at a rate of 4 make 1, which shows that the request reached the customs server and
        // not the fallback host.
        EXPECT_DOUBLE_EQ(cot.ValorConvertido(i), 1);
    }
}

TEST_P(Cotizador, CatalogueTexts) {
    auto cot = Nuevo();
    std::string texto;
    // A known code returns 0 with its catalogue text, the same one a reply without data gives
    // above. An unknown code returns -1 and still fills the text, with a fixed message.
    EXPECT_EQ(cot.MensajeErr(15, texto), 0);
    EXPECT_EQ(texto, "No hay datos para la consulta");
    EXPECT_EQ(cot.MensajeErr(4711, texto), -1);
    EXPECT_EQ(texto, "No existe codigo de error en tabla ERR");
}

// The cases are parameterised by engine, so they run only through an instantiation such as this
// one.
TEKAL_ON_BOTH_ENGINES(Cotizador);

}  // namespace
}  // namespace murvotest
