// The item form's cancellation check with this group's drawback routines in its entries:
// the drawback lines go to "sd_dbk" on the test customs server in one request, and the
// reply marks the accepted line and the refused one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/later/BatchFnc.h"
#include "items/BatchFnc.h"
#include "items/tests/valcanc.h"
#include "operations/DrawBack.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_cancelaciones.h"
#include "testsupport/customs_dbk.h"
#include "testsupport/item_fixtures.h"

namespace {

namespace cancdbk = testsupport::cancelaciones;

// Takes the fifteen characters of an identifier, such as "23001DBKI000007", and appends the
// control letter worked out from them.
std::string ConLetraItems(const std::string& quince) {
    return quince + Catalogo::LetraControl(quince);
}

class DrawBackEnItemsBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        testsupport::LineasCancelacion(tdb);
        cancdbk::Responde(servicios);
        db->SetOperDate(cancdbk::kHoy);
        // These are the marks expected later in the list: "S" as the accepted line's tag and in
        // column 10, "N" in column 8.
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        for (int n : {1067, 6005, 6006})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        // CTC1: suspensive, with a certificate; DBKI: a drawback export (ESN option 2).
        testsupport::TipoDestino(tdb, "CTC1", "", "E3");
        testsupport::FilaPtr(tdb, "SINCTRL", "CTC1");
        testsupport::TipoDestino(tdb, "DBKI", "", "", "N", "", "E2");
        for (const char* q : {"Q1", "Q2"}) testsupport::FilaPtr(tdb, "QITEMC", q);
        testsupport::FilaPtr(tdb, "PROCDDT", "P1");
        tdb.Insert("BUR", {{"CBUR", "001"},
                           {"DBUREFF", rt::Date(2000, 1, 1)},
                           {"DBURFIN", rt::Date(9999, 1, 1)}});
        suplentes.Instala(instala);
        // The group's own routines in place of the stand-ins.
        instala.Instala(later::DrawBack::EsImputacionDbk, DrawBack::EsImputacionDbk);
        instala.Instala(later::DrawBack::CreaRsDbk, DrawBack::CreaRsDbk);
        instala.Instala(later::DrawBack::AgregaLineaDbk, DrawBack::AgregaLineaDbk);
        instala.Instala(later::DrawBack::CallSdDbk, DrawBack::CallSdDbk);
        forma.iddt = valcanctest::EnCurso(tdb, "CTC1", "", cancdbk::kCuit);
        ctc.SetICTC("CTC000000000001");
        // The certificate holds the first ten characters of the position, without its suffix.
        suplentes.cert.posNcm = std::string(cancdbk::kPosicion).substr(0, 10);
        suplentes.cert.insumos.Add(3, "3901.10.00", "07", 10, 0, 0);
    }
    void TearDown() override {
        instala.Quita();
        servertest::Servidor::TearDown();
    }

    valcanctest::FormaPrueba forma;
    CCtc ctc;
    valcanctest::Suplentes suplentes;
    testsupport::DrawBackDbk dbk{server};
    coretest::Instalaciones instala;
};
class DrawBackEnItems : public testsupport::OnEngine<DrawBackEnItemsBase> {};

TEST_P(DrawBackEnItems, DrawbackLinesAreCheckedTogetherAndMarkedByTheReply) {
    const std::string acepta = ConLetraItems("23001DBKI000007");
    const std::string rechaza = ConLetraItems("23001DBKI000008");
    // The pairs are list columns and their texts; columns 5, 6 and 7 come out again in the request
    // as "EXP1", "7" and "50,00".
    forma.Linea(acepta, "0001", "0002", "5", {{5, "EXP1"}, {6, "7"}, {7, "50,00"}});
    forma.Linea(rechaza, "1", "1", "3", {{17, "2"}});
    // These four amounts land in columns 13, 15, 18 and 19 in the local format: "1234.5" becomes
    // "1.234,50", "3.25" becomes "3,25", "2" becomes "2,00" and "6" becomes "6,00".
    dbk.Acepta(acepta, "INT0000000000001", {"1234.5", "3.25", "2", "6"});
    dbk.Rechaza(rechaza, "Imputación inexistente");

    // One refused line makes the whole check false, yet both lines are marked from the reply.
    EXPECT_FALSE(BatchFnc::ValidaCancelaciones(forma, cancdbk::kHoy, cancdbk::kPosicion, "07",
                                               forma.declarada, false, "E3", ctc, "N", "AR", "AR",
                                               1, "07", 1, "1", ""));
    EXPECT_EQ(Cajas(), (std::vector<std::string>{"Item|Errores en las cancelaciones"}));
    const auto pedidos = dbk.Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0][0], (std::vector<std::string>{cancdbk::kCuit, cancdbk::kPosicion, "07",
                                                       "10.00", "P1", "0"}));
    // Item numbers lose their zeros, "0001" going out as "1", and the quantity 5 gets six
    // decimals. The amount "50,00" travels as the text in the list, and the quantity this line
    // does not give goes as "0.000000".
    EXPECT_EQ(pedidos[0][1], (std::vector<std::string>{acepta, "1", "2", "5.000000", "EXP1", "7",
                                                       "50,00", "0.000000"}));
    ASSERT_EQ(pedidos[0].size(), 3u);
    const forms::ListItem& ok = forma.lstCancel.Item(1);
    EXPECT_EQ(ok.Tag(), "S");
    const std::vector<std::string> columnas = {ok.SubItem(8),  ok.SubItem(10), ok.SubItem(11),
                                               ok.SubItem(12), ok.SubItem(13), ok.SubItem(14),
                                               ok.SubItem(15), ok.SubItem(18), ok.SubItem(19)};
    EXPECT_EQ(columnas, (std::vector<std::string>{"N", "S", "INT0000000000001", "630", "1.234,50",
                                                  "632", "3,25", "2,00", "6,00"}));
    const forms::ListItem& no = forma.lstCancel.Item(2);
    // A refused line is shown in bold with the service's reason in column 16.
    EXPECT_TRUE(no.Bold());
    EXPECT_EQ(no.SubItem(16), "Imputación inexistente");
}

// Runs the suite above on both engines.
TEKAL_ON_BOTH_ENGINES(DrawBackEnItems);

}  // namespace
