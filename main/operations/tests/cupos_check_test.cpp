// The quota check of the item budget over loopback: the request per number of quota
// variables, the quotas handed back, and every refusal or failure raised with its source.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/com.h"
#include "core/later/BatchFnc.h"
#include "core/later/Cupos.h"
#include "core/later/Exportacion.h"
#include "melquin/melquin.h"
#include "operations/Cupos.h"
#include "operations/Install.h"
#include "rt/error.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_cupos.h"

namespace {

// Every result starts as "x", so one the check never touched can be told from one it emptied.
struct ResultadosCupo {
    std::string cupoV = "x", descCupoV = "x", cupoL = "x", descCupoL = "x", codAcu = "x",
                codAcuV = "x";
    // Joins the V code, description and agreement, then the same three for L. "|||||" therefore
    // means that all six are empty.
    std::string Todos() const {
        return cupoV + "|" + descCupoV + "|" + codAcuV + "|" + cupoL + "|" + descCupoL + "|" +
               codAcu;
    }
};

class ControlDeCuposBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        // Variables creates its object by program identifier, which needs the classes registered
        // first.
        melquin::RegisterClasses();
        cupos.Cupo("CUPO_V", {"V01", "Cupo de vinos", "ACE18"});
        cupos.Cupo("CUPO_L", {"L07", "Cupo de lácteos", ""});
    }
    // Adds the pairs in the order given, which is the order the two-variable request is expected
    // to carry them in.
    static std::shared_ptr<melquin::IVars> Variables(
        const std::vector<std::pair<std::string, std::string>>& pares) {
        auto vars = com::Create<melquin::IVars>(melquin::kProgIdVars);
        for (const auto& [n, v] : pares) vars->AddVar(n, v);
        return vars;
    }
    bool Controla(const std::shared_ptr<melquin::IVars>& vars, ResultadosCupo& r,
                  const rt::Decimal& cantidad = rt::Decimal(7),
                  const rt::Decimal& fob = rt::Decimal(100)) {
        // The order of the results is easy to get wrong: the agreement of the L quota, codAcu,
        // goes before codAcuV. All are strings, so swapping them would still compile.
        return Cupos::ControlCupos(vars, r.cupoV, r.descCupoV, r.cupoL, r.descCupoL, r.codAcu,
                                   r.codAcuV, "07", cantidad, fob, "30500000007", "20123456789",
                                   "0402.21.10.000L", "E");
    }
    // The error the check raises ("" in its fields when none).
    rt::Error Falla(const std::shared_ptr<melquin::IVars>& vars, ResultadosCupo& r) {
        // A check that returns normally gives an error numbered 0, so a test expecting a failure
        // has to look at the number; the boolean result is dropped.
        try {
            Controla(vars, r);
        } catch (const rt::Error& e) {
            return e;
        }
        return rt::Error(0, "", "");
    }

    testsupport::ValCupos cupos{server};
};
class ControlDeCupos : public testsupport::OnEngine<ControlDeCuposBase> {};

TEST_P(ControlDeCupos, NoVariablesAsksNothingAndEmptiesTheResults) {
    ResultadosCupo r;
    EXPECT_TRUE(Controla(Variables({}), r));
    EXPECT_EQ(r.Todos(), "|||||");
    EXPECT_EQ(server.Calls("sd_valcupos"), 0);
}

TEST_P(ControlDeCupos, RequestCarriesOneOrTwoVariablesAndRoundedAmounts) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<std::string, std::string>> vars;
        rt::Decimal cantidad, fob;
        std::vector<std::string> linea0;
        std::string resultados;
    };
    // Amounts go out with two decimals and halves rounded away from zero: 0.125 becomes 0.13 and
    // -0.125 becomes -0.13, where rounding to even would give 0.12. With one variable the second
    // name and value are sent empty, so the line keeps its eleven fields. The variable's value
    // travels as written, "3,5" included.
    const Caso casos[] = {
        {"one variable",
         {{"CUPO_V", "12"}},
         rt::Decimal::Parse("1234.5"),
         rt::Decimal::Parse("0.125"),
         {"CUPO_V", "12", "", "", "07", "1234.50", "0.13", "30500000007", "20123456789",
          "0402.21.10.000L", "E"},
         "V01|Cupo de vinos|ACE18|||"},
        {"two variables",
         {{"CUPO_V", "12"}, {"CUPO_L", "3,5"}},
         rt::Decimal::Parse("-0.125"),
         rt::Decimal(0),
         {"CUPO_V", "12", "CUPO_L", "3,5", "07", "-0.13", "0.00", "30500000007", "20123456789",
          "0402.21.10.000L", "E"},
         "V01|Cupo de vinos|ACE18|L07|Cupo de lácteos|"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ResultadosCupo r;
        EXPECT_TRUE(Controla(Variables(c.vars), r, c.cantidad, c.fob));
        // Guards the call to back(), which is undefined on an empty list. The last request is the
        // one wanted because requests pile up across the cases.
        ASSERT_FALSE(cupos.Pedidos().empty());
        const auto pedido = cupos.Pedidos().back();
        ASSERT_EQ(pedido.size(), 1u);
        EXPECT_EQ(pedido[0], c.linea0);
        EXPECT_EQ(r.Todos(), c.resultados);
    }
}

TEST_P(ControlDeCupos, RefusalsAndFailuresAreRaisedWithTheirSourceChain) {
    // Row 15 supplies the description when the service refuses without a text. Any row already
    // there is deleted first, so that this wording is the one found.
    tdb.Exec("DELETE FROM ERR WHERE NUMERO = 15");
    tdb.Insert("ERR", {{"NUMERO", 15}, {"MENSAJE", "Cupo no habilitado"}});
    struct Caso {
        std::vector<std::string> linea0;
        long numero;
        std::string descripcion;
    };
    // The statuses here, the empty one included, all raise -9999. The description is the second
    // field when there is one, as in "Cupo agotado", and otherwise the text of message 15.
    const Caso casos[] = {
        {{"!OK", "Cupo agotado"}, -9999, "Cupo agotado"},
        {{"!OK"}, -9999, "Cupo no habilitado"},
        {{"", "Sin respuesta"}, -9999, "Sin respuesta"},
        {{""}, -9999, "Cupo no habilitado"},
        {{"ERR", "Acuerdo vencido"}, -9999, "Acuerdo vencido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea0[0] + "/" + std::to_string(c.linea0.size()));
        cupos.Rechaza("CUPO_V", c.linea0);
        ResultadosCupo r;
        const rt::Error e = Falla(Variables({{"CUPO_V", "1"}}), r);
        EXPECT_EQ(e.Number(), c.numero);
        EXPECT_EQ(e.Description(), c.descripcion);
        // The chain lists the inner routine first and the one that called it after.
        EXPECT_EQ(e.Source(), "Cupos.ZurCallSrv - Cupos.ControlCupos");
        EXPECT_EQ(r.Todos(), "|||||");
    }
    EXPECT_TRUE(Cajas().empty());

    // With the server stopped the failure keeps its own number, 16, and that message's text
    // instead of -9999, while the source chain stays the same.
    server.Stop();
    ResultadosCupo r;
    const rt::Error e = Falla(Variables({{"CUPO_V", "1"}}), r);
    EXPECT_EQ(e.Number(), 16);
    EXPECT_EQ(e.Description(), "Mensaje 16");
    EXPECT_EQ(e.Source(), "Cupos.ZurCallSrv - Cupos.ControlCupos");
    EXPECT_TRUE(Cajas().empty());
}

TEST_P(ControlDeCupos, MissingSecondQuotaLineEndsTheCheckAfterTheFirst) {
    // Replaces the scripted answer with a status line and a single quota line, P0 to P2. The
    // request has one variable, yet the check still goes on to a second quota line and fails
    // there.
    server.Handle("sd_valcupos", [](testsupport::ServiceCall& call) {
        call.answer.SetField(0, 0, "OK");
        for (int16_t f = 0; f < 3; ++f) call.answer.SetField(1, f, "P" + std::to_string(f));
    });
    ResultadosCupo r;
    const rt::Error e = Falla(Variables({{"CUPO_V", "1"}}), r);
    // The number is left open and just the end of the source is checked, because the failure
    // begins in the reading of the answer.
    EXPECT_NE(e.Number(), 0);
    EXPECT_TRUE(coretest::EndsWith(e.Source(), " - Cupos.ControlCupos")) << e.Source();
    // The first quota was already handed back when the error came; the other three results had
    // been emptied beforehand.
    EXPECT_EQ(r.Todos(), "P0|P1|P2|||");
}

TEST(InstalacionOperaciones, InstallPutsTheDrawbackQuotaAndBenefitEntriesInPlace) {
    operations::Install();
    const std::vector<const later::EntradaBase*> entradas = {
        &later::DrawBack::EsImputacionDbk, &later::DrawBack::CreaRsDbk,
        &later::DrawBack::AgregaLineaDbk,  &later::DrawBack::CallSdDbk,
        &later::DrawBack::VerificaApuDbk,  &later::DrawBack::GrabaDBK,
        &later::DrawBack::GrabaTDB,        &later::DrawBack::LeeDBK,
        &later::Cupos::ControlCupos,       &later::Exportacion::frmIngDbk,
        &later::Exportacion::frmConCupos,  &later::Exportacion::frmConsResCupos};
    const later::EntradaBase* falta = later::FaltaAlguna(entradas);
    // The streamed part is evaluated only when the expectation fails, so falta is not dereferenced
    // while it is null.
    EXPECT_EQ(falta, nullptr) << falta->Nombre();
}

TEKAL_ON_BOTH_ENGINES(ControlDeCupos);

}  // namespace
