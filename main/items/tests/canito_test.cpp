// The agency check of cancelled quantities against the test customs server on loopback
// ("sd_canito"): the request's header and lines, the passes of 239 lines, the reply rows
// and the failures in both modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/msgbox.h"
#include "items/TercerorsOrg.h"
#include "rt/decimal.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_canito.h"

namespace {

constexpr const char* kDdt = "24001EC01000001K";
constexpr const char* kPosicion = "8471.60.52.000X";

class CanitoBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        tdb.Insert("DDT", {{"IDDT", kDdt},
                           {"IDDTEXT", kDdt},
                           {"NDDTIMMIOE", "30500000001"},
                           {"CDDTIMPEXP", "E"},
                           {"CDDTINCOTE", "FOB"},
                           {"CDDTPAIDST", "203"},
                           {"cddtdevfob", "DOL"}});
        TercerorsOrg::CreaRsCanIto(pedido, respuesta);
    }
    bool Llama(std::string& mensaje, const std::string& iddt = kDdt) {
        return TercerorsOrg::CallSrvCanIto(
            iddt, "200", "212", kPosicion, rt::Decimal::Parse("1234.5"), "07", "1", pedido,
            respuesta, 2, "01", rt::Decimal::Parse("0.125"), "CON", "AA(1)", mensaje);
    }
    void Lineas(int n) {
        for (int i = 1; i <= n; ++i)
            TercerorsOrg::AgregaLineaCanIto("24001IC04" + std::to_string(100000 + i) + "K", "0003",
                                            "0010", rt::Decimal::Parse("1234.5"), 2, pedido);
    }
    std::vector<std::string> Fila() {
        std::vector<std::string> f;
        for (const char* c : {"OK", "C1", "C2", "C3", "C4"})
            f.push_back(respuesta->Value(c).IsNull() ? "<null>"
                                                     : UtilFnc::NzStr(respuesta->Value(c)));
        return f;
    }

    testsupport::Canito canito{server};
    ado::RecordsetPtr pedido;
    ado::RecordsetPtr respuesta;
};

class Canito : public testsupport::OnEngine<CanitoBase> {};

TEST_P(Canito, OneLineGoesWithTheItemsHeaderAndComesBackAccepted) {
    Lineas(1);
    std::string mensaje = "0";
    ASSERT_TRUE(Llama(mensaje)) << mensaje;
    const auto pedidos = canito.Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    ASSERT_EQ(pedidos[0].size(), 2u);
    EXPECT_EQ(pedidos[0][0],
              (std::vector<std::string>{"30500000001", "E", "FOB", "203", "200", "212",
                                        "8471.60.52", kPosicion, "1234.50", "07", "1", "DOL",
                                        "2.00", "01", "0.13", "CON", "AA(1)"}));
    EXPECT_EQ(pedidos[0][1],
              (std::vector<std::string>{"24001IC04100001K", "3", "10", "1234.50", "2.00"}));
    ASSERT_FALSE(respuesta->Eof());
    EXPECT_EQ(Fila(), (std::vector<std::string>{"OK", "24001IC04100001K", "3", "10", kPosicion}));
    respuesta->MoveNext();
    EXPECT_TRUE(respuesta->Eof());
}

TEST_P(Canito, LinesGoInPassesOf239UnderTheSameHeader) {
    struct Caso {
        int lineas;
        std::vector<size_t> porPase;  // request lines of each pass, header included
    };
    for (const Caso& c : {Caso{0, {1}}, Caso{239, {240}}, Caso{240, {240, 2}}}) {
        SCOPED_TRACE(c.lineas);
        const size_t antes = canito.Pedidos().size();
        TercerorsOrg::CreaRsCanIto(pedido, respuesta);
        Lineas(c.lineas);
        std::string mensaje = "0";
        ASSERT_TRUE(Llama(mensaje)) << mensaje;
        auto pedidos = canito.Pedidos();
        pedidos.erase(pedidos.begin(), pedidos.begin() + static_cast<long>(antes));
        ASSERT_EQ(pedidos.size(), c.porPase.size());
        for (size_t p = 0; p < pedidos.size(); ++p) {
            EXPECT_EQ(pedidos[p].size(), c.porPase[p]);
            EXPECT_EQ(pedidos[p][0], pedidos[0][0]);
        }
        if (c.lineas == 240) {
            EXPECT_EQ(pedidos[1][1][0], "24001IC04100240K");
        }
        int filas = 0;
        std::string ultima;
        for (; !respuesta->Eof(); respuesta->MoveNext(), ++filas) ultima = Fila()[1];
        EXPECT_EQ(filas, c.lineas);
        if (c.lineas > 0) {
            EXPECT_EQ(ultima, "24001IC04" + std::to_string(100000 + c.lineas) + "K");
        }
    }
}

TEST_P(Canito, ARejectedLineKeepsItsReasonAndNoPosition) {
    canito.Rechaza("24001IC04100002K", "ok");
    canito.Rechaza("24001IC04100003K", "Cantidad superior a la intervenida");
    Lineas(3);
    std::string mensaje = "0";
    ASSERT_TRUE(Llama(mensaje));
    respuesta->MoveNext();
    EXPECT_EQ(Fila(), (std::vector<std::string>{"ok", "24001IC04100002K", "3", "10", "<null>"}));
    respuesta->MoveNext();
    EXPECT_EQ(Fila()[0], "Cantidad superior a la intervenida");
    EXPECT_EQ(Fila()[4], "<null>");
}

TEST_P(Canito, FailuresInSilentAndInteractiveMode) {
    struct Caso {
        std::vector<std::string> estado;
        std::string texto;
    };
    const Caso casos[] = {
        {{"ERR", "Error en la base de datos"}, "Error en la base de datos"},
        {{"!OK", "Declaracion inexistente"}, "Declaracion inexistente"},
        {{"", "Sin respuesta"}, "Sin respuesta"},
    };
    Lineas(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        canito.Estado(c.estado);
        std::string mensaje = "0";
        EXPECT_FALSE(Llama(mensaje));
        EXPECT_EQ(mensaje, c.texto);
        EXPECT_TRUE(respuesta->Bof() && respuesta->Eof());

        std::string interactivo;
        EXPECT_FALSE(Llama(interactivo));
        EXPECT_EQ(interactivo, "");
        ASSERT_FALSE(host.Boxes().empty());
        EXPECT_EQ(host.Boxes().back().prompt, c.texto);
        EXPECT_EQ(host.Boxes().back().title, "16 - Mensaje 16");
        EXPECT_EQ(host.Boxes().back().icon, forms::mb::Critical);
    }
}

TEST_P(Canito, AnOkStatusOfAnyOtherTextIsAnAnswer) {
    canito.Estado({"SI"});
    Lineas(1);
    std::string mensaje = "0";
    EXPECT_TRUE(Llama(mensaje));
    EXPECT_TRUE(respuesta->Bof() && respuesta->Eof());  // lines only follow "OK" here
}

TEST_P(Canito, AnUnknownDeclarationOrAMissingRouteFails) {
    Lineas(1);
    std::string mensaje = "0";
    EXPECT_FALSE(Llama(mensaje, "24001EC01999999X"));
    EXPECT_EQ(mensaje, "No existen datos de la declaracion");
    std::string interactivo;
    EXPECT_FALSE(Llama(interactivo, "24001EC01999999X"));
    EXPECT_EQ(interactivo, "No existen datos de la declaracion");
    EXPECT_TRUE(host.Boxes().empty());
    EXPECT_TRUE(canito.Pedidos().empty());

    tdb.Exec("DELETE FROM SRV");
    mensaje = "0";
    EXPECT_FALSE(Llama(mensaje));
    EXPECT_EQ(mensaje, "14 - Mensaje 14");
}

TEST_P(Canito, TheSingleLineCheckSendsTheLineOnce) {
    ado::RecordsetPtr filas;
    std::string mensaje = "0";
    ASSERT_TRUE(TercerorsOrg::ValidaLineaCanIto(
        "24001IC04000007K", "0001", "0002", rt::Decimal::Parse("5.555"), filas, kDdt, "200", "212",
        kPosicion, 10, "07", "1", rt::Decimal::Parse("5.555"), 5, "01", 5, "CON", "", mensaje));
    const auto pedidos = canito.Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0][1],
              (std::vector<std::string>{"24001IC04000007K", "1", "2", "5.56", "5.56"}));
    ASSERT_FALSE(filas->Eof());
    EXPECT_EQ(UtilFnc::NzStr(filas->Value("OK")), "OK");
    EXPECT_EQ(UtilFnc::NzStr(filas->Value("C4")), kPosicion);
}

TEKAL_ON_BOTH_ENGINES(Canito);

}  // namespace
