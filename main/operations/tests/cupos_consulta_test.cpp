// The quota query driven as the broker does, over the scripted host, against
// "sd_consacuerdos" and "sd_conscupos" on the test customs server.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/later/Exportacion.h"
#include "core/testing/instalaciones.h"
#include "forms/form.h"
#include "operations/frmConCupos.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_cupos.h"

namespace {

// Makes a quota line of thirteen fields. Fields 3 to 12 hold the code and their own position,
// "V01-3" to "V01-12", so each differs from its neighbours.
std::vector<std::string> CupoLinea(const std::string& codigo, const std::string& desc) {
    std::vector<std::string> l = {"1", codigo, desc};
    for (int c = 3; c <= 12; ++c) l.push_back(codigo + "-" + std::to_string(c));
    return l;
}

class ConsultaDeCuposBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        tdb.Insert("ERR", {{"NUMERO", 74}, {"MENSAJE", "No hay cupos"}});
        Ptr("TABON", 1, "S", "Si");
        Ptr("TABON", 2, "N", "No");
        Globales::gDescHabil = "DESPACHANTE DE PRUEBA";
        // Installs the one window these tests open, through the helper that TearDown uses to undo
        // it.
        instaladas.Instala(later::Exportacion::frmConCupos, frmConCupos::Abre);
        consulta.Acuerdos({"ACE18", "ACE20"});
        // A first field of "1" marks a quota and "2" a balance belonging to the quota above it.
        // The list also holds a balance before any quota, a line of another kind and V01 twice, to
        // show how each is treated.
        consulta.Cupos("ACE18", {{"2", "0101.00", "99"},
                                 CupoLinea("V01", "Vinos"),
                                 {"2", "0402.21", "100"},
                                 {"2", "0402.29", "50"},
                                 CupoLinea("L07", "Lácteos"),
                                 {"2", "0403.10", "7"},
                                 {"3", "otra cosa"},
                                 CupoLinea("V01", "Vinos bis"),
                                 {"2", "0405.00", "1"}});
    }
    void TearDown() override {
        instaladas.Quita();
        servertest::Servidor::TearDown();
    }
    void AbreCupos(std::function<void(frmConCupos&)> accion) {
        // The script has to be registered before the window opens, because the opening call below
        // runs the action while the form is modal. The cast relies on the form name matching its
        // class.
        host.OnModal("frmConCupos", [accion](forms::Form& f) {
            auto& c = static_cast<frmConCupos&>(f);
            accion(c);
            // Closes the form when the action has left it open, so that the modal call can return.
            if (c.IsLoaded() && c.Visible()) c.cmdExit.UserClick();
        });
        later::Exportacion::frmConCupos(principal);
    }
    static void Escribe(frmConCupos& f, dorquin::Dorquin& campo, const std::string& texto) {
        // Typing is sent to the form and lands in the active control, so the field must have the
        // focus first. Its own editing then applies, such as the grouping of 1234 into 1.234.
        campo.SetFocus();
        f.UserType(texto);
    }
    static void Consulta(frmConCupos& f, const std::string& acuerdo, const std::string& cupo,
                         const std::string& vigente) {
        Escribe(f, f.dqnCodAcuerdo, acuerdo);
        Escribe(f, f.dqnCodCupo, cupo);
        Escribe(f, f.dqnVigente, vigente);
        f.cmdCons.UserClick();
    }
    // Items count from 1. With the default column just the item text is returned; with column 1 an
    // entry looks like "V01|Vinos bis".
    static std::vector<std::string> Textos(forms::ListView& l, int columna = -1) {
        std::vector<std::string> r;
        for (int i = 1; i <= l.ItemCount(); ++i)
            r.push_back(columna < 0 ? l.Item(i).Text()
                                    : l.Item(i).Text() + "|" + l.Item(i).SubItem(columna));
        return r;
    }

    coretest::Instalaciones instaladas;
    forms::Form principal{"FMain"};
    testsupport::ConsultaCupos consulta{server};
};
class ConsultaDeCupos : public testsupport::OnEngine<ConsultaDeCuposBase> {};

TEST_P(ConsultaDeCupos, QuotasShowReversedAndAClickShowsTheirBalances) {
    // The values are copied out while the form is open and checked after it has closed.
    std::vector<std::string> cupos, descripciones, saldosAntes, saldos;
    std::string nombre;
    AbreCupos([&](frmConCupos& f) {
        nombre = f.lblNombre.Caption();
        Consulta(f, "ACE18", "0", "S");
        cupos = Textos(f.lstCupos);
        descripciones = Textos(f.lstCupos, 1);
        saldosAntes = Textos(f.lstSaldos);
        // The list is reversed, so item 1 is the last V01 line, "Vinos bis". Its click brings the
        // balances of the other V01 line too, as they are matched by code and not by line.
        f.lstCupos.UserClickItem(f.lstCupos.Item(1));
        saldos = Textos(f.lstSaldos, 1);
    });
    EXPECT_EQ(nombre, "DESPACHANTE DE PRUEBA");
    EXPECT_EQ(Cajas(), std::vector<std::string>{});
    // A quota code of "0" is sent as "-1", whereas a blank one is sent blank, as the next test
    // shows.
    EXPECT_EQ(consulta.Pedidos("sd_conscupos").at(0)[0],
              (std::vector<std::string>{"ACE18", "-1", "S"}));
    EXPECT_EQ(cupos, (std::vector<std::string>{"V01", "L07", "V01"}));
    EXPECT_EQ(descripciones,
              (std::vector<std::string>{"V01|Vinos bis", "L07|Lácteos", "V01|Vinos"}));
    EXPECT_TRUE(saldosAntes.empty());
    // Every balance under either V01 line, newest first; the one before any quota never.
    EXPECT_EQ(saldos, (std::vector<std::string>{"0405.00|1", "0402.29|50", "0402.21|100"}));
}

TEST_P(ConsultaDeCupos, RequestCarriesTheQuotaCodeAsTyped) {
    AbreCupos([&](frmConCupos& f) {
        Consulta(f, "ACE18", "", "N");
        // Just the quota code is typed again; the agreement and the "N" stay from the first query
        // and go out once more.
        Escribe(f, f.dqnCodCupo, "1234");
        f.cmdCons.UserClick();
    });
    const auto pedidos = consulta.Pedidos("sd_conscupos");
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0][0], (std::vector<std::string>{"ACE18", "", "N"}));
    // As the field shows it, grouped.
    EXPECT_EQ(pedidos[1][0], (std::vector<std::string>{"ACE18", "1.234", "N"}));
}

TEST_P(ConsultaDeCupos, AnAnswerWithoutLinesShows74AndEmptiesBothLists) {
    std::vector<std::string> cupos, saldos;
    bool foco = false;
    AbreCupos([&](frmConCupos& f) {
        Consulta(f, "ACE18", "", "S");
        // Fills the balance list first, so that finding it empty later shows it was cleared and
        // not merely unused.
        f.lstCupos.UserClickItem(f.lstCupos.Item(1));
        // ACE20 is a known agreement for which no quotas were scripted, so the query is sent and
        // comes back without lines.
        Escribe(f, f.dqnCodAcuerdo, "ACE20");
        f.cmdCons.UserClick();
        cupos = Textos(f.lstCupos);
        saldos = Textos(f.lstSaldos);
        foco = f.ActiveControl() == &f.dqnCodAcuerdo;
    });
    EXPECT_EQ(Cajas(), (std::vector<std::string>{"Servicio Manifiesto|74 - No hay cupos"}));
    EXPECT_TRUE(cupos.empty());
    EXPECT_TRUE(saldos.empty());
    EXPECT_TRUE(foco);
}

TEST_P(ConsultaDeCupos, RefusedQueryKeepsTheListsAndAnUnknownAgreementSendsNothing) {
    std::vector<std::string> cupos;
    AbreCupos([&](frmConCupos& f) {
        Consulta(f, "ACE18", "", "S");
        // Changes the scripted status between two equal queries. The three rows of the first must
        // survive the refusal of the second.
        consulta.Estado("sd_conscupos", {"!OK"});
        f.cmdCons.UserClick();
        cupos = Textos(f.lstCupos);
    });
    EXPECT_EQ(cupos.size(), 3u);
    ASSERT_EQ(Cajas().size(), 1u);
    // Entries read title, bar, text: message 2100 is the title of the box and 401 its text.
    EXPECT_EQ(Cajas()[0], "2100 - Mensaje 2100|401 - Mensaje 401");

    host.ClearRecord();
    // The log of requests still holds those sent earlier in the test, so the count is compared
    // with its value before the window reopens.
    const size_t antes = consulta.Pedidos("sd_conscupos").size();
    AbreCupos([&](frmConCupos& f) { Consulta(f, "NOEXISTE", "", "S"); });
    EXPECT_EQ(consulta.Pedidos("sd_conscupos").size(), antes);
    EXPECT_FALSE(Cajas().empty()) << "the field's own message";
}

TEST_P(ConsultaDeCupos, ErrorsAreTitledWithTheApplicationTitle) {
    AbreCupos([&](frmConCupos& f) {
        Escribe(f, f.dqnCodAcuerdo, "ACE18");
        Escribe(f, f.dqnVigente, "S");
        // No service buffer can be made from now on: the query and the agreement list fail.
        later::NewSrvBuf.Install(nullptr);
        f.cmdCons.UserClick();
        f.dqnCodAcuerdo.BotonLista().UserClick();
    });
    // Expected twice, once for the query button and once for the list button.
    const std::string caja = "VOR|Error: 429 (SrvBuf is not available in this build)";
    // The control then finds its list empty.
    EXPECT_EQ(Cajas(),
              (std::vector<std::string>{caja, caja, "Advertencia|No hay lista de valores."}));
}

TEKAL_ON_BOTH_ENGINES(ConsultaDeCupos);

}  // namespace
