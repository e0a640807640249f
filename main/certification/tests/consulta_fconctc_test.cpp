// The certificate query as the broker uses it, in the scripted host, with its query
// ("sd_conctc") and the CUIT lookup ("sd_ipr") answered by the test customs server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "certification/CtcFnc.h"
#include "certification/FConCtc.h"
#include "certification/FCtcDetalle.h"
#include "certification/Install.h"
#include "core/Globales.h"
#include "core/later/Certificados.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_certificados.h"
#include "testsupport/lista_texto.h"

namespace {

using testsupport::Linea;
using testsupport::Pedido;

// An identifier holding a quote, as the server may send one.
constexpr const char* kCtcComilla = "CTC'0000000001";
constexpr const char* kCtcOtro = "CTC00000000002";
constexpr const char* kCuitImpCon = "30500000001";

// The version is woven into the observations, certificate number and dictamen, so two versions of
// one identifier differ in more than their state and a detail taken from the wrong row is noticed.
// The last date is the one the detail shows beside the state (lblFecEst).
Linea FilaCtc(const std::string& ictc, const std::string& version, const std::string& estado) {
    return {ictc,           version,
            "01/02/2024",   estado,
            kCuitImpCon,    "Obs " + version,
            "R-" + version, "03/02/2024",
            "Doc",          "Dictamen " + version,
            "04/02/2024",   "8401.10.00",
            "07",           "100.5",
            "05/02/2024"};
}

// The lines of a list view: text and sub-items, "|" between them.
std::vector<std::string> LineasLista(const forms::ListView& lv) {
    return testsupport::FilasLista(lv);
}

// Every test starts from the same three certificate rows, two versions of one identifier and one
// of another, and from one CUIT that the lookup knows. A test that needs another answer changes it
// before the query is sent.
class ConsultaCtcBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        conctc.Certificado(FilaCtc(kCtcComilla, "1", "VIG"));
        conctc.Certificado(FilaCtc(kCtcComilla, "2", "ANU"));
        conctc.Certificado(FilaCtc(kCtcOtro, "1", "VIG"));
        // An input belongs to an identifier and a version: the first field pair repeats the
        // certificate's key, the third is the line number. Version 1 has one input and version 2
        // has two, so mixing the versions changes the list.
        conctc.Insumo({kCtcComilla, "1", "1", "1111.11.11", "01", "5", "0", "0"});
        conctc.Insumo({kCtcComilla, "2", "1", "2222.22.22", "02", "6.5", "1", "2"});
        conctc.Insumo({kCtcComilla, "2", "2", "3333.33.33", "03", "7", "1.5", "0"});
        // The lookup answers a row of ten fields; only index 5 is filled, and its text is what the
        // form puts in LaDescCuit.
        Linea ipr(10, "");
        ipr[5] = "IMPORTADORA SA";
        servicios.Responde("sd_ipr", {kCuitImpCon, "001"}, testsupport::Ok({ipr}));
        certification::Install();
    }
    void TearDown() override {
        // The two entries are reached through later::Certificados, not through the fixture, so
        // they are emptied here before the base fixture is torn down.
        later::Certificados::FConCtc.Install(nullptr);
        later::Certificados::EligeCtc.Install(nullptr);
        servertest::Servidor::TearDown();
    }

    forms::Form principal{"FMain"};
    // Built on the base fixture's server, which exists before this member does; it serves the rows
    // and keeps the requests that the tests read back through Pedidos().
    testsupport::ConCtc conctc{server};
};

class ConsultaCtc : public testsupport::OnEngine<ConsultaCtcBase> {};

// Both handlers are registered before EligeCtc runs. The double click opens the detail while the
// query form is still open, so the second handler runs inside the first; the call then returns the
// identifier of the line whose detail was seen, quote included.
TEST_P(ConsultaCtc, TheDetailOfOneVersionShowsThatVersionAndItsInputsOnly) {
    std::vector<std::string> lista, detalle, insumos;
    std::string cuitDeclarante, caption;
    host.OnModal("FConCtc", [&](forms::Form& f) {
        auto& q = static_cast<FConCtc&>(f);
        ASSERT_TRUE(q.cmdCons.UserClick());
        lista = LineasLista(q.LVIns);
        ASSERT_EQ(q.LVIns.ItemCount(), 3);
        // Items count from 1, so this is version 2 of the first identifier, state ANU.
        q.LVIns.UserDblClickItem(q.LVIns.Item(2));
        q.cmdExit.UserClick();
    });
    host.OnModal("FCtcDetalle", [&](forms::Form& f) {
        auto& d = static_cast<FCtcDetalle&>(f);
        caption = d.Caption();
        for (forms::Label* l :
             {&d.lblCTC, &d.lblVersion, &d.lblFecReg, &d.lblEstado, &d.lblFecEst, &d.lblCuitIE,
              &d.lblObservaciones, &d.lblIdCert, &d.lblFecCert, &d.lblDocumento, &d.lblDictamen,
              &d.lblFecIntervencion, &d.lblposAra, &d.lblUnidad, &d.lblCantidad})
            detalle.push_back(l->Caption());
        cuitDeclarante = d.lblCuitDeclarante.Caption();
        insumos = LineasLista(d.LVIns);
        d.cmdExit.UserClick();
    });
    EXPECT_EQ(later::Certificados::EligeCtc(principal, ""), kCtcComilla);
    // The request carries identifier, CUIT, state and the declarant's own CUIT. The first three go
    // empty when no criterion is typed; the fourth is sent regardless.
    EXPECT_EQ(conctc.Pedidos()[0], (Pedido{{"", "", "", "20123456789"}}));
    EXPECT_EQ(lista, (std::vector<std::string>{
                         std::string(kCtcComilla) + "|1|01/02/2024|VIG|" + kCuitImpCon,
                         std::string(kCtcComilla) + "|2|01/02/2024|ANU|" + kCuitImpCon,
                         std::string(kCtcOtro) + "|1|01/02/2024|VIG|" + kCuitImpCon}));
    EXPECT_EQ(caption, "Detalle del  certificados de tipificacion y clasificacion declarante");
    EXPECT_EQ(detalle,
              (std::vector<std::string>{kCtcComilla, "2", "01/02/2024", "ANU", "05/02/2024",
                                        kCuitImpCon, "Obs 2", "R-2", "03/02/2024", "Doc",
                                        "Dictamen 2", "04/02/2024", "8401.10.00", "07", "100.5"}));
    EXPECT_EQ(cuitDeclarante, "20123456789");
    // Identifier and version are dropped from the shown lines. Version 1's input 1111.11.11 must
    // not appear.
    EXPECT_EQ(insumos,
              (std::vector<std::string>{"1|2222.22.22|02|6.5|1|2", "2|3333.33.33|03|7|1.5|0"}));
    EXPECT_TRUE(host.Boxes().empty());
}

// The caller's identifier is already in AcIctc when the form opens, but the list is filled by the
// button. Closing without a double click on a line returns an empty text, even though one
// certificate was listed.
TEST_P(ConsultaCtc, ACallersIdentifierIsTheCriterionAndNoDetailHandsNothingBack) {
    host.OnModal("FConCtc", [&](forms::Form& f) {
        auto& q = static_cast<FConCtc&>(f);
        EXPECT_EQ(q.AcIctc.Text(), kCtcOtro);
        q.cmdCons.UserClick();
        EXPECT_EQ(q.LVIns.ItemCount(), 1);
        q.cmdExit.UserClick();
    });
    EXPECT_EQ(later::Certificados::EligeCtc(principal, kCtcOtro), "");
    EXPECT_EQ(conctc.Pedidos()[0][0][0], kCtcOtro);
}

TEST_P(ConsultaCtc, ARefusedQueryIsShownAndLeavesTheListEmptyAndTheFormOpen) {
    conctc.Estado({"!OK", "Sin certificados"});
    bool abierta = false;
    host.OnModal("FConCtc", [&](forms::Form& f) {
        auto& q = static_cast<FConCtc&>(f);
        q.cmdCons.UserClick();
        EXPECT_EQ(q.LVIns.ItemCount(), 0);
        abierta = q.IsLoaded() && q.Visible();
        // A double click with no line selected: the query's error box.
        q.LVIns_DblClick();
        q.cmdExit.UserClick();
    });
    // The handler runs within this call, so the boxes are compared once it has returned: first the
    // server's refusal, then error 91 from the double click.
    later::Certificados::FConCtc(principal);
    EXPECT_TRUE(abierta);
    ASSERT_EQ(Cajas().size(), 2u);
    EXPECT_EQ(Cajas()[0], "16 - Mensaje 16|Sin certificados");
    EXPECT_EQ(host.Boxes()[1].title, "VOR");
    // Only the start of the prompt is compared; the text after the bracket is left open.
    EXPECT_EQ(host.Boxes()[1].prompt.rfind("Error: 91 (", 0), 0u) << host.Boxes()[1].prompt;
}

TEST_P(ConsultaCtc, TheCriteriaGoInTheirFieldsAndAnUnknownCuitIsRefused) {
    // The state field is checked against the ESTCER rows of PTR. With this row alone, VIG is
    // accepted and XYZ is refused.
    tdb.Insert(
        "PTR",
        {{"ctpt", "ESTCER"}, {"aptr", int16_t(1)}, {"cptrnat", "VIG"}, {"lptrnat", "Vigente"}});
    host.OnModal("FConCtc", [&](forms::Form& f) {
        auto& q = static_cast<FConCtc&>(f);
        q.AcCuit.SetFocus();
        q.UserType("20999999999");
        // Clicking the button first takes the focus from AcCuit. The refused validation keeps the
        // focus there and the query is not sent.
        q.cmdCons.UserClick();  // leaving the field looks the CUIT up: unknown
        EXPECT_EQ(q.ActiveControl(), &q.AcCuit);
        EXPECT_EQ(q.LaDescCuit.Caption(), "");
        q.AcCuit.SetText("");
        q.UserType(kCuitImpCon);
        q.AcEstado.SetFocus();
        EXPECT_EQ(q.LaDescCuit.Caption(), "IMPORTADORA SA");
        q.UserType("XYZ");  // no state of ESTCER
        q.cmdCons.UserClick();
        EXPECT_EQ(q.ActiveControl(), &q.AcEstado);
        q.AcEstado.SetText("");
        q.UserType("VIG");
        q.cmdCons.UserClick();
        // Of the three rows, two are VIG: version 1 of the first identifier and the other
        // certificate. Version 2, being ANU, is left out.
        EXPECT_EQ(q.LVIns.ItemCount(), 2);
        // Clearing the CUIT empties its name.
        q.AcCuit.SetFocus();
        q.AcCuit.SetText("");
        q.AcEstado.SetFocus();
        EXPECT_EQ(q.LaDescCuit.Caption(), "");
        q.cmdExit.UserClick();
    });
    later::Certificados::FConCtc(principal);
    // Three clicks but a single request: the two clicks stopped by a refused field never reached
    // the server.
    ASSERT_EQ(conctc.Pedidos().size(), 1u);
    EXPECT_EQ(conctc.Pedidos().back(), (Pedido{{"", kCuitImpCon, "VIG", "20123456789"}}));
    ASSERT_FALSE(host.Boxes().empty());
    EXPECT_EQ(host.Boxes()[0].prompt.rfind("422", 0), 0u) << host.Boxes()[0].prompt;
    EXPECT_EQ(host.Boxes()[0].title, "34 - Mensaje 34");
}

// The recordsets have their structure but no rows. InitForm reports this in a box, returns false
// and leaves the form unloaded, so no modal handler is needed here.
TEST_P(ConsultaCtc, ADetailWithoutCertificateRowsIsRefusedUnseen) {
    ado::RecordsetPtr ctcs, ins;
    CtcFnc::CreaRsConCtc(ctcs, ins);
    FCtcDetalle d;
    EXPECT_FALSE(d.InitForm(principal, ctcs, ins));
    EXPECT_EQ(Cajas(), std::vector<std::string>{
                           "VOR - Error|Error: [-1] - No se encontraron datos en el recordset"});
    EXPECT_FALSE(d.IsLoaded());
}

TEKAL_ON_BOTH_ENGINES(ConsultaCtc);

}  // namespace
