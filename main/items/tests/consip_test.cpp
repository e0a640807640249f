// The prior-intervention query against the test customs server on loopback ("sd_consip"):
// the reply's tables, the window opened from the menu and for one declaration, and the
// failures shown in its error box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/later/frmConTerOrg.h"
#include "core/testing/core_db.h"
#include "forms/msgbox.h"
#include "items/Install.h"
#include "items/frmConTerOrg.h"
#include "rt/error.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_consip.h"
#include "testsupport/lista_texto.h"

namespace {

// The declaration asked for throughout; the test server must receive exactly this text as the one
// field of the request.
constexpr const char* kDdtConsip = "24001IC04000123K";

using Lineas = std::vector<std::vector<std::string>>;

// Three interventions and two balance lines, mixed; the second balance line is marked in
// lower case and carries a sixth field.
const Lineas kRespuesta = {
    {"OK"},
    {"SIP", "SENASA", "Servicio de Sanidad", "PENDIENTE", "2", "01/02/2024", "02/02/2024",
     "Falta certificado"},
    {"ITM", "1", "0201.10.00.000A", "01", "1000.00", "250.50"},
    {"SIP", "INAL", "Alimentos", "OTRO", "9", "09/09/2024", "03/02/2024", "Revisado"},
    {"sip", "2", "0202.20.00.000B", "07", "12.00", "0.00", "extra"},
    {"SIP", "X", "Y", "Z", "W", "V", "04/02/2024", "Liberado"},
};

// The fixture runs against the test server, with a reply that mixes interventions and balance
// lines. A test that needs another reply sets it before its query.
class ConSipBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        consip.Respuesta(kRespuesta);
    }
    // Some tests call items::Install, which fills these two entries for the whole process. They
    // are emptied before the server goes down so that later tests do not find them set.
    void TearDown() override {
        later::frmConTerOrg::Show.Install(nullptr);
        later::frmConTerOrg::CallTerOrgFrm.Install(nullptr);
        servertest::Servidor::TearDown();
    }

    static std::vector<std::string> Lista(forms::ListView& lista) {
        return testsupport::FilasLista(lista);
    }
    // Gathers the five labels that describe the first intervention, in the order of its first five
    // fields, so one comparison covers them.
    static std::vector<std::string> Generales(items::frmConTerOrg& f) {
        return {f.lblCodOrg.Caption(), f.lblOrgDesc.Caption(), f.lblEstado.Caption(),
                f.lblNivel.Caption(), f.lblFecOfic.Caption()};
    }

    testsupport::ConSip consip{server};
    forms::Form owner{"FMain"};
};

class ConSip : public testsupport::OnEngine<ConSipBase> {};

// The first field decides the table: SIP in capitals is an intervention, while ITM, "sip" and an
// empty marker are balance lines. The field after the marker becomes C1, so a comment, seventh
// after it, is C7.
TEST_P(ConSip, TheReplyFillsTheTwoTablesInItsOrder) {
    ado::RecordsetPtr interv, saldos;
    // The two tables are created by the caller and handed over ready to be filled; the query
    // itself just adds rows to them.
    TercerorsOrg::CreaRsConSip(interv, saldos);
    ASSERT_TRUE(TercerorsOrg::CallSrvConSip(kDdtConsip, interv, saldos));
    ASSERT_EQ(consip.Pedidos().size(), 1u);
    EXPECT_EQ(consip.Pedidos()[0], (Lineas{{kDdtConsip}}));

    std::vector<std::string> comentarios;
    for (; !interv->Eof(); interv->MoveNext())
        comentarios.push_back(interv->Value("C1").ToString() + "|" +
                              interv->Value("C7").ToString());
    EXPECT_EQ(comentarios, (std::vector<std::string>{"SENASA|Falta certificado", "INAL|Revisado",
                                                     "X|Liberado"}));
    // Both tables stand on their first row; field 6 of a balance stays empty.
    ASSERT_FALSE(saldos->Eof());
    EXPECT_EQ(saldos->Value("C1").ToString(), "1");
    saldos->MoveNext();
    EXPECT_EQ(saldos->Value("C2").ToString(), "0202.20.00.000B");
    // The reply's sixth value, "extra", is not copied, so C6 stays null.
    EXPECT_TRUE(saldos->Value("C6").IsNull());
    saldos->MoveNext();
    EXPECT_TRUE(saldos->Eof());
}

// The window is opened without a declaration, so the user types it and presses BOk. The handler
// does that twice to show that the second answer replaces the first.
TEST_P(ConSip, FromTheMenuEachQueryShowsOneDeclarationAfresh) {
    items::Install();
    host.OnModal("frmConTerOrg", [&](forms::Form& form) {
        auto& f = static_cast<items::frmConTerOrg&>(form);
        EXPECT_EQ(f.Caption(), "Consulta solicitudes de intervención previa");
        EXPECT_TRUE(f.BOk.Enabled());
        f.AcIddtext.SetText(kDdtConsip);
        f.BOk.UserClick();
        // The labels come from the first intervention, SENASA, and ignore the two others; the
        // comments of all three go to the list below.
        EXPECT_EQ(Generales(f), (std::vector<std::string>{"SENASA", "Servicio de Sanidad",
                                                          "PENDIENTE", "2", "01/02/2024"}));
        // A comment row joins the sixth and seventh fields. INAL has 09/09/2024 as its fifth
        // field, yet its row shows 03/02/2024, the sixth.
        EXPECT_EQ(Lista(f.LVCor),
                  (std::vector<std::string>{"02/02/2024|Falta certificado", "03/02/2024|Revisado",
                                            "04/02/2024|Liberado"}));
        EXPECT_EQ(Lista(f.LVItem), (std::vector<std::string>{"1|0201.10.00.000A|01|1000.00|250.50",
                                                             "2|0202.20.00.000B|07|12.00|0.00"}));

        // Double-clicking a comment shows it; nothing selected shows nothing.
        f.LVCor.UserDblClickItem(f.LVCor.Item(2));
        EXPECT_EQ(host.LastBox().prompt,
                  "Fecha de Registro: 03/02/2024\r\nComentario :\r\nRevisado");
        EXPECT_EQ(host.LastBox().title, "VOR");

        // A second query empties what the first showed.
        consip.Respuesta({{"OK"}, {"", "7", "8471.30.00.100A", "07", "5.00", "5.00"}});
        f.BOk.UserClick();
        // The second reply has no intervention at all, so the five labels must be blanked
        // explicitly; without that they would still show SENASA.
        EXPECT_EQ(Generales(f), (std::vector<std::string>(5, "")));
        EXPECT_TRUE(Lista(f.LVCor).empty());
        EXPECT_EQ(Lista(f.LVItem), (std::vector<std::string>{"7|8471.30.00.100A|07|5.00|5.00"}));
        f.BCancel.UserClick();
    });
    later::frmConTerOrg::Show(owner);
    EXPECT_EQ(host.Boxes().size(), 1u);
}

// Opened for a given declaration, the form has already run its query when the user first sees it.
// The identifier cannot be edited and BOk is disabled, so there is exactly one request.
TEST_P(ConSip, ForOneDeclarationTheQueryRunsAtOnceWithTheIdentifierFixed) {
    items::Install();
    host.OnModal("frmConTerOrg", [&](forms::Form& form) {
        auto& f = static_cast<items::frmConTerOrg&>(form);
        EXPECT_EQ(f.AcIddtext.TypeUse(), dorquin::CK_TypeUse::TStriking);
        EXPECT_FALSE(f.BOk.Enabled());
        EXPECT_EQ(f.lblCodOrg.Caption(), "SENASA");
        EXPECT_EQ(f.LVItem.ItemCount(), 2);
        f.BCancel.UserClick();
    });
    later::frmConTerOrg::CallTerOrgFrm(kDdtConsip, owner);
    ASSERT_EQ(consip.Pedidos().size(), 1u);
    // The indexes are the request, its row and its field.
    EXPECT_EQ(consip.Pedidos()[0][0][0], kDdtConsip);
    EXPECT_TRUE(host.Boxes().empty());
}

// A reply whose first field is !OK, blank or ERR gives error -9999 with the second field as its
// text. Without the service's row in SRV the query fails with 16 before a reply matters.
TEST_P(ConSip, FailuresShowTheErrorBoxAndKeepTheFormOpen) {
    struct Caso {
        Lineas respuesta;
        bool sinServicio;
        std::string caja;
    };
    const Caso casos[] = {
        {{{"!OK", "Declaracion inexistente"}}, false, "Error: -9999 (Declaracion inexistente)"},
        {{{"", "Sin datos"}}, false, "Error: -9999 (Sin datos)"},
        {{{"ERR", "Error en la base de datos"}}, false, "Error: -9999 (Error en la base de datos)"},
        {kRespuesta, true, "Error: 16 (Mensaje 16)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caja);
        consip.Respuesta(c.respuesta);
        // The deleted row is not put back within the loop, so this case has to stay the last one
        // in the table.
        if (c.sinServicio) tdb.Exec("DELETE FROM SRV");
        ado::RecordsetPtr interv, saldos;
        TercerorsOrg::CreaRsConSip(interv, saldos);
        try {
            TercerorsOrg::CallSrvConSip(kDdtConsip, interv, saldos);
            ADD_FAILURE() << "no error raised";
        } catch (const rt::Error& e) {
            // The source is the same for the four cases, whether the server refused or its address
            // was not found.
            EXPECT_EQ(e.Source(), "TercerosOrg.VaskCallSrv - TercerorsOrg.CallSrvConSip");
        }

        // Opened for one declaration, the failure is shown before the form; the form
        // then opens empty.
        host.ClearRecord();
        bool abierto = false;
        host.OnModal("frmConTerOrg", [&](forms::Form& form) {
            abierto = true;
            // The box is already recorded when the form opens, which proves the order: first the
            // failure, then the empty form. The count after closing shows that nothing more was
            // reported.
            EXPECT_EQ(host.Boxes().size(), 1u);
            auto& f = static_cast<items::frmConTerOrg&>(form);
            EXPECT_EQ(Generales(f), (std::vector<std::string>(5, "")));
            EXPECT_EQ(f.LVCor.ItemCount() + f.LVItem.ItemCount(), 0);
            f.BCancel.UserClick();
        });
        items::AbreConTerOrg(kDdtConsip, owner);
        EXPECT_TRUE(abierto);
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt, c.caja);
        EXPECT_EQ(host.LastBox().title, "VOR");
        EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    }
}

// Runs the suite once per database engine.
TEKAL_ON_BOTH_ENGINES(ConSip);

}  // namespace
