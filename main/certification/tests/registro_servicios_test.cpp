// The registration call "sd_regctc" and the tariff-key check "sa_cons" over loopback:
// the requests as the server receives them and how each answer is taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "certification/CtcRegistro.h"
#include "certification/tests/registro_fixture.h"

namespace {

using registrotest::kBroker;
using registrotest::kOtroBroker;
using Lineas = std::vector<std::vector<std::string>>;

// Needs no form: the calls read the rows that Guarda stored and answer with a result and boxes.
class RegistroServicios : public testsupport::OnEngine<registrotest::Registro> {};

TEST_P(RegistroServicios, TheRegistrationSendsTheStoredRowsInLineOrder) {
    // The second line has an empty waste, which Guarda stores as Null, and a quantity with three
    // decimals, to show how both are sent.
    Guarda(3, kBroker, "8471.30.12",
           {{"3901.10.00", "01", "10", "2.5", "1"},
            {"3902.10.00", "07", "0.005", "", "20"},
            {"3903.11.00", "01", "1234.5", "0", "0"}});
    std::string id;
    ASSERT_TRUE(CtcRegistro::CallSdRegCtc(3, kBroker, id));
    EXPECT_EQ(id, testsupport::RegCtc::kIdentificador);
    EXPECT_TRUE(host.Boxes().empty());
    const auto pedidos = regctc.Pedidos("sd_regctc");
    ASSERT_EQ(pedidos.size(), 1u);
    // The header comes first, then one line for each KIIM row in KNIIMORDEN order. Quantities are
    // rounded to two decimals, not cut: 0.005 goes as "0.01" and 1234.5 as "1234.50".
    const Lineas esperado = {
        {kBroker, "30500010912", "8471.30.12", "A", "07", "1234.50", "DOC-1", ""},
        {"3901.10.00", "01", "10.00", "2.50", "1.00"},
        // A Null waste goes as "0"; quantities keep two decimals.
        {"3902.10.00", "07", "0.01", "0", "20.00"},
        {"3903.11.00", "01", "1234.50", "0.00", "0.00"},
    };
    EXPECT_EQ(pedidos[0], esperado);
    // The provisional rows are the form's to delete.
    EXPECT_EQ(tdb.Count("KIIM", "KIETI = 3"), 3);
}

// Acceptance needs both the status "OK" and an identifier. An identifier under an empty status, or
// "OK" alone, counts as a failure of the service and gets the general message, while a refusal
// shows the server's own text.
TEST_P(RegistroServicios, OnlyAStatusThatNamesTheCertificateRegistersIt) {
    Guarda(3, kBroker, "8471.30.12", {{"3901.10.00", "01", "10", "1", "0"}});
    struct Caso {
        const char* nombre;
        std::vector<std::string> linea0;
        bool registrado;
        std::string caja;  // "title|prompt", "" for none
    };
    const Caso casos[] = {
        {"aceptado", {"OK", "24001CTC000777X"}, true, ""},
        {"rechazado",
         {"!OK", "Certificado rechazado"},
         false,
         "Servicio de registracion del certificado|Certificado rechazado"},
        {"error",
         {"ERR", "Posicion inexistente"},
         false,
         "Servicio de registracion del certificado|Posicion inexistente"},
        {"estado vacío",
         {"", "24001CTC000777X"},
         false,
         "Sistema Informático Novra|Error en el servicio de registro"},
        {"sin identificador",
         {"OK"},
         false,
         "Sistema Informático Novra|Error en el servicio de registro"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        // Certificate 3 can be used for every case because the call leaves its rows in place, even
        // when it is accepted.
        regctc.Registro(c.linea0);
        // A marker value: it must survive each failure, so the identifier is written only on
        // success.
        std::string id = "antes";
        EXPECT_EQ(CtcRegistro::CallSdRegCtc(3, kBroker, id), c.registrado);
        EXPECT_EQ(id, c.registrado ? "24001CTC000777X" : "antes");
        const auto cajas = Cajas();
        EXPECT_EQ(cajas,
                  c.caja.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.caja});
        // Checked only where a box is expected, since an accepted call shows none.
        if (!c.caja.empty()) EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    }
    EXPECT_EQ(tdb.Count("KETI", "KIETI = 3"), 1);
}

TEST_P(RegistroServicios, NoCertificateOrNoLinesIsToldAndNothingIsSent) {
    // Number 3 exists but for the other broker, and number 4 has a header without lines. The first
    // is reported as not existing, the second as lacking its lines.
    Guarda(3, kOtroBroker, "8471.30.12", {{"3901.10.00", "01", "10", "1", "0"}});
    Guarda(4, kBroker, "8471.30.12", {});
    std::string id;
    EXPECT_FALSE(CtcRegistro::CallSdRegCtc(3, kBroker, id));
    EXPECT_FALSE(CtcRegistro::CallSdRegCtc(4, kBroker, id));
    EXPECT_EQ(Cajas(), (std::vector<std::string>{
                           "Sistema Informático Novra|No existe el certificado solicitado",
                           "Sistema Informático Novra|No existe los insumos del certificado "
                           "solicitado"}));
    EXPECT_TRUE(regctc.Pedidos("sd_regctc").empty());
}

TEST_P(RegistroServicios, TheKeyCheckFindsTheKeyOrAFifteenCharacterKeyThatBeginsWithIt) {
    // The key that fits comes second, so the search must go on past the first answer, which has
    // fifteen characters but begins differently.
    regctc.Claves("8471.30.12", {"8471.30.11.000A", "8471.30.12"});
    // The first key begins with the position but has fourteen characters; only the second, with
    // fifteen, counts.
    regctc.Claves("3901.10.00", {"3901.10.00.100", "3901.10.00.100K"});
    // None fits: the first has thirteen characters, the second has fifteen but begins with
    // 3902.10.01, and the third is shorter than the position.
    regctc.Claves("3902.10.00", {"3902.10.00.10", "3902.10.01.000K", "3902.10.0"});
    struct Caso {
        const char* clave;
        bool vigente;
    };
    const Caso casos[] = {
        {"8471.30.12", true}, {"3901.10.00", true}, {"3902.10.00", false}, {"0101.21.00", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        host.ClearRecord();
        EXPECT_EQ(CtcRegistro::CallSaCons(c.clave), c.vigente);
        if (c.vigente) {
            EXPECT_TRUE(host.Boxes().empty());
        } else {
            EXPECT_EQ(Cajas(),
                      (std::vector<std::string>{"ERROR|La clave: " + std::string(c.clave) +
                                                " no existe o se encuentra fuera de vigencia"}));
        }
    }
    const auto pedidos = regctc.Pedidos("sa_cons");
    ASSERT_EQ(pedidos.size(), 4u);
    // The operation date 15/03/2024 goes along as year, month and day without separators, so
    // validity is asked for that day and not for today.
    EXPECT_EQ(pedidos[0], (Lineas{{"8471.30.12", "20240315"}}));
}

TEST_P(RegistroServicios, ARefusedKeyCheckShowsTheCallLayersMessage) {
    regctc.EstadoClaves({"ERR", "Servicio no disponible"});
    EXPECT_FALSE(CtcRegistro::CallSaCons("8471.30.12"));
    // Exactly one box: the message that the key does not exist must not be added when the service
    // itself refused.
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "Servicio no disponible");
    EXPECT_EQ(host.LastBox().title, "2100 - Mensaje 2100");
}

TEST_P(RegistroServicios, AFailedRegistrationCallIsToldAndChangesNothing) {
    Guarda(3, kBroker, "8471.30.12", {{"3901.10.00", "01", "10", "1", "0"}});
    const auto antes = Filas();
    // Without rows in SRV the call fails before it reaches the test server, which therefore
    // receives no request.
    tdb.Exec("DELETE FROM SRV");
    std::string id = "antes";
    EXPECT_FALSE(CtcRegistro::CallSdRegCtc(3, kBroker, id));
    EXPECT_EQ(id, "antes");
    ASSERT_FALSE(host.Boxes().empty());
    // Only the last box is compared, because the failed call may show its own before this one.
    EXPECT_EQ(host.LastBox().prompt, "Error en el servicio de registro");
    EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra");
    EXPECT_TRUE(regctc.Pedidos("sd_regctc").empty());
    EXPECT_EQ(Filas(), antes);
}

TEKAL_ON_BOTH_ENGINES(RegistroServicios);

}  // namespace
