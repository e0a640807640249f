// The sub-account query driven as the broker does, over the scripted host, against
// "sd_ccm" and "sd_ipr" on the test customs server: the request, the list and its total,
// the field rules and refusals with their boxes, and the deposit handed back to a caller.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/later/frmSubCuenta.h"
#include "revenue/Install.h"
#include "revenue/frmSubCuenta.h"
#include "rt/date.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_recaudacion.h"

namespace {

constexpr const char* kImportador = "30999999994";

class ConsultaSubCtaBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        db->SetOperDate("17/12/2026");
        Globales::gDescHabil = "PEREZ JUAN";
        // These rows give the boxes their text: error 5206 reads "5206 - Mensaje 5206".
        for (int n : {2020, 5200, 5201, 5202, 5204, 5205, 5206, 5207})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        Ptr("ADUCEN", 0, "073", "Aduana Central");
        Ptr("TIPCMA", 1, "DOL", "Dólares");
        Ptr("TIPCMA", 2, "PES", "Pesos");
        Ptr("TABON", 1, "S", "Si");
        Ptr("TABON", 2, "N", "No");
        // Two deposit media: "01" is valid on the operation date and "02" ended in 2020. A deposit
        // made by "02" must still be listed, with its description left empty.
        tdb.Insert("MPA", {{"CMPA", "01"},
                           {"LMPAABR", "Transf."},
                           {"DMPAEFF", rt::Date::Parse("01/01/2000")},
                           {"DMPAFIN", rt::Date::Parse("01/01/3000")}});
        tdb.Insert("MPA", {{"CMPA", "02"},
                           {"LMPAABR", "Vencido"},
                           {"DMPAEFF", rt::Date::Parse("01/01/2000")},
                           {"DMPAFIN", rt::Date::Parse("01/01/2020")}});
        // Year, type, medium, number, amount, date and pending balance. The balance "1000.255" has
        // a third decimal on purpose: it must show, add up and be handed back as 1000.26.
        recaudacion.Deposito(kImportador,
                             {"2026", "DOL", "01", "000123", "1500.5", "15/12/2026", "1000.255"});
        recaudacion.Deposito(kImportador, {"2026", "DOL", "02", "000124", "200", "16/12/2026", "0"});
        recaudacion.Deposito(kImportador,
                             {"2025", "PES", "01", "000007", "300.10", "01/12/2026", "300.1"});
        // The lookup is keyed by importer and customs code together. Tests that query with "073",
        // or with no code, add their own reply.
        servicios.Responde("sd_ipr", {kImportador, "001"},
                           testsupport::Ok({{kImportador, "", "", "", "", "ACME SA"}}));
        revenue::Install();
    }
    void TearDown() override {
        // The entry points that revenue::Install filled are emptied before the base class takes
        // its own part down, so they do not stay installed after the test.
        later::frmSubCuenta::InitForm.Install(nullptr);
        later::frmSubCuenta::Consulta.Install(nullptr);
        servertest::Servidor::TearDown();
    }
    // To be called before the form is opened, since the opening is modal and the handler runs
    // within it. "&Salir" is pressed only if `usuario` has not closed the form already.
    void AlAbrir(std::function<void(frmSubCuenta&)> usuario) {
        host.OnModal("frmSubCuenta", [usuario](forms::Form& f) {
            auto& c = static_cast<frmSubCuenta&>(f);
            usuario(c);
            if (c.IsLoaded() && c.Visible()) c.cmdExit.UserClick();
        });
    }
    // Opened by the menu's entry.
    void AbreMenu(std::function<void(frmSubCuenta&)> usuario) {
        AlAbrir(std::move(usuario));
        later::frmSubCuenta::InitForm("MENU", "", nullptr, true, principal);
    }
    // Opened by a budget for the importer: the deposit chosen.
    later::frmSubCuenta::Deposito AbrePresupuesto(std::function<void(frmSubCuenta&)> usuario,
                                                  const std::string& cuit = kImportador) {
        AlAbrir(std::move(usuario));
        // The importer and its name come from the caller, as a budget passes them. The call
        // returns when the form closes, with the deposit that was double-clicked or with empty
        // fields.
        return later::frmSubCuenta::Consulta(cuit, "ACME SA", "OTRO", "", principal, false);
    }
    // Taking the focus first makes the previous field be left, which runs its check, and lets this
    // one run its own when the next step leaves it. Setting the text alone would skip both.
    static void Escribe(dorquin::Dorquin& campo, const std::string& texto) {
        campo.SetFocus();
        campo.SetText(texto);
    }
    // The menu's query of the importer, with the type and pending-only code given.
    static void ConsultaMenu(frmSubCuenta& f, const std::string& tipo, const std::string& pendiente) {
        // The customs code goes in before the importer, because leaving the importer's box looks
        // it up with the code written so far.
        Escribe(f.DqnAduReg, "001");
        Escribe(f.dqnImport, kImportador);
        Escribe(f.dqnTipCta, tipo);
        Escribe(f.dqnSalPen, pendiente);
        Escribe(f.dqnDde, "10/12/2026");
        f.cmdCons.UserClick();
    }
    // The row's text and its seven sub-items, eight values in all. The last one is the hidden
    // column with the code of the medium.
    static std::vector<std::string> Fila(const forms::ListView& l, int i) {
        std::vector<std::string> v{l.Item(i).Text()};
        for (int c = 1; c <= 7; ++c) v.push_back(l.Item(i).SubItem(c));
        return v;
    }
    // Each request is a list of lines of fields, so Pedidos().at(0)[0][1] is the second field of
    // the first line of the first request: the type.
    std::vector<testsupport::Pedido> Pedidos() { return recaudacion.Pedidos("sd_ccm"); }

    testsupport::Recaudacion recaudacion{server};
    forms::Form principal{"FMain"};
};

class ConsultaSubCta : public testsupport::OnEngine<ConsultaSubCtaBase> {};

// Type "DOL" and the date from, 10/12/2026, both leave out the peso deposit of 01/12/2026. Two
// rows remain, and as they share one type their balances can be added: 1.000,26 and 0,00.
TEST_P(ConsultaSubCta, TheMenuQuerySendsEveryFilterAndTotalsOneType) {
    std::vector<std::string> fila1, fila2, nombre;
    std::string total, caption, cuitDesp, cartel;
    int filas = 0;
    bool habilitada = false, aduanaLibre = false;
    AbreMenu([&](frmSubCuenta& f) {
        caption = f.Caption();
        aduanaLibre = f.DqnAduReg.TypeUse() == dorquin::CK_TypeUse::TOptional;
        cuitDesp = f.lblCuitDesp.Caption();
        cartel = f.lblCartel.Caption();
        ConsultaMenu(f, "DOL", "S");
        nombre.push_back(f.lblNomImp.Caption());
        filas = f.lstResp.ItemCount();
        fila1 = Fila(f.lstResp, 1);
        fila2 = Fila(f.lstResp, 2);
        total = f.lblTotal.Caption();
        habilitada = f.lstResp.Enabled();
    });
    EXPECT_EQ(caption, "Consulta de la Sub Cuenta");
    EXPECT_TRUE(aduanaLibre);
    EXPECT_EQ(cuitDesp, Globales::gCuit);
    EXPECT_EQ(cartel, "Totales: Saldo pend. afect.");
    EXPECT_TRUE(Cajas().empty()) << ::testing::PrintToString(Cajas());
    // The importer was looked up with the customs code typed just before it.
    EXPECT_EQ(servicios.Pedidos("sd_ipr").at(0)[0], (std::vector<std::string>{kImportador, "001"}));
    EXPECT_EQ(nombre[0], "ACME SA");
    ASSERT_EQ(Pedidos().size(), 1u);
    // Customs code, type, importer, broker, date from, date to and pending-only code. The date to
    // was not written, so it is the operation date that the form put there.
    EXPECT_EQ(Pedidos()[0], (testsupport::Pedido{{"001", "DOL", kImportador, Globales::gCuit,
                                                  "10/12/2026", "17/12/2026", "S"}}));
    ASSERT_EQ(filas, 2);
    EXPECT_TRUE(habilitada);
    EXPECT_EQ(fila1, (std::vector<std::string>{"15/12/2026", "2026", "DOL", "Transf.", "000123",
                                               "1.500,50", "1.000,26", "01"}));
    // A medium with no row valid today: an empty column, its code kept in the hidden one.
    EXPECT_EQ(fila2, (std::vector<std::string>{"16/12/2026", "2026", "DOL", "", "000124", "200,00",
                                               "0,00", "02"}));
    // Each balance counts with the two decimals it shows.
    EXPECT_EQ(total, "1.000,26");
}

TEST_P(ConsultaSubCta, WithoutATypeTheTotalIsAsterisksAndEmptyFiltersAreEmptyFields) {
    std::string total;
    std::vector<std::string> antes, fechas, otra;
    // This query uses customs code "073", for which the set-up has no reply, and the importer
    // could not be left without one.
    servicios.Responde("sd_ipr", {kImportador, "073"},
                       testsupport::Ok({{kImportador, "", "", "", "", "ACME SA"}}));
    AbreMenu([&](frmSubCuenta& f) {
        Escribe(f.DqnAduReg, "073");
        Escribe(f.dqnImport, kImportador);
        Escribe(f.dqnDde, "01/12/2026");
        f.cmdCons.UserClick();
        // Dollars and pesos are listed together here, so no sum of them would mean anything and
        // the form shows asterisks in its place.
        total = f.lblTotal.Caption();
        for (int i = 1; i <= f.lstResp.ItemCount(); ++i) antes.push_back(f.lstResp.Item(i).Text());
        // The first heading never sorts; a second click on another turns the order.
        f.lstResp.UserClickColumn(f.lstResp.Column(1));
        for (int i = 1; i <= f.lstResp.ItemCount(); ++i) fechas.push_back(f.lstResp.Item(i).Text());
        for (int vez = 0; vez < 2; ++vez) {
            // Heading 5 is sub-item 4, the deposit number. The first click sorts it descending and
            // the second ascending, and `otra` collects both passes one after the other, which
            // gives six values.
            f.lstResp.UserClickColumn(f.lstResp.Column(5));
            for (int i = 1; i <= f.lstResp.ItemCount(); ++i)
                otra.push_back(f.lstResp.Item(i).SubItem(4));
        }
    });
    EXPECT_EQ(total, "**********************");
    ASSERT_EQ(Pedidos().size(), 1u);
    // The missing type keeps its place as an empty field because others follow it, while the
    // missing pending-only code, the last one, is not sent: six fields instead of seven.
    EXPECT_EQ(Pedidos()[0], (testsupport::Pedido{{"073", "", kImportador, Globales::gCuit,
                                                  "01/12/2026", "17/12/2026"}}));
    // The list starts in the order of the reply, with no sorting of its own: the 15th, the 16th
    // and then the 1st.
    EXPECT_EQ(antes, (std::vector<std::string>{"15/12/2026", "16/12/2026", "01/12/2026"}));
    EXPECT_EQ(fechas, antes);
    EXPECT_EQ(otra, (std::vector<std::string>{"000124", "000123", "000007", "000007", "000123",
                                              "000124"}));
}

TEST_P(ConsultaSubCta, TheFieldRulesAndTheQuerysRefusals) {
    struct Caso {
        const char* nombre;
        std::function<void(frmSubCuenta&)> usuario;
        std::vector<std::string> cajas;
    };
    // Builds a case that writes both dates and then leaves one of them; `hasta` says which, and
    // that decides the field whose rule answers. The captures are copies, since the function runs
    // long after this call.
    auto fecha = [](bool hasta, const char* desde, const char* hastaTexto) {
        return [=](frmSubCuenta& f) {
            Escribe(f.dqnImport, kImportador);
            f.dqnDde.SetText(desde);
            f.dqnHta.SetText(hastaTexto);
            (hasta ? f.dqnHta : f.dqnDde).SetFocus();
            // Moving to the button leaves the date, which runs its check; the button is not
            // pressed, so no query follows.
            f.cmdCons.SetFocus();
        };
    };
    auto estado = [this](std::vector<std::string> linea0) {
        return [this, linea0](frmSubCuenta& f) {
            recaudacion.Estado("sd_ccm", linea0);
            Escribe(f.dqnImport, kImportador);
            f.cmdCons.UserClick();
            // The normal reply is put back at once, so that the status does not reach the cases
            // that come after.
            recaudacion.Estado("sd_ccm", std::nullopt);
        };
    };
    const std::string error = "Sistema Informático Novra - Error|";
    // The same wrong order gives two numbers: with the 17th against the 16th, leaving the date to
    // says 5205, while 5204 belongs to the date from. A date past the 17th is judged against the
    // operation date, with 5206 or 5207.
    const Caso casos[] = {
        {"no importer", [](frmSubCuenta& f) { f.cmdCons.UserClick(); },
         {"5202 - Mensaje 5202|5202 - Mensaje 5202"}},
        {"from after today", fecha(false, "18/12/2026", "17/12/2026"), {error + "5206 - Mensaje 5206"}},
        {"from after to", fecha(false, "16/12/2026", "15/12/2026"), {error + "5204 - Mensaje 5204"}},
        {"to after today", fecha(true, "17/12/2026", "18/12/2026"), {error + "5207 - Mensaje 5207"}},
        {"to before from", fecha(true, "17/12/2026", "16/12/2026"), {error + "5205 - Mensaje 5205"}},
        {"equal dates", fecha(true, "17/12/2026", "17/12/2026"), {}},
        {"unknown importer",
         [](frmSubCuenta& f) {
             Escribe(f.DqnAduReg, "001");
             Escribe(f.dqnImport, "30111111118");
             f.dqnDde.SetFocus();
         },
         {"422 - Mensaje 422|422 - Mensaje 422"}},
        {"no deposit", estado({"OK"}), {error + "5200 - Mensaje 5200"}},
        {"status not OK", estado({"NO"}), {"34 - Mensaje 34|15 - Mensaje 15"}},
        {"ERR", estado({"ERR", "Cuenta bloqueada"}), {"2100 - Mensaje 2100|Cuenta bloqueada"}},
        {"!OK", estado({"!OK"}), {"2100 - Mensaje 2100|15 - Mensaje 15"}},
    };
    // The date and status cases write the importer without a customs code, so the lookup goes out
    // with an empty one and needs this reply. Otherwise its refusal would hide the box under test.
    servicios.Responde("sd_ipr", {kImportador, ""},
                       testsupport::Ok({{kImportador, "", "", "", "", "ACME SA"}}));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        bool deshabilitada = false;
        AbreMenu([&](frmSubCuenta& f) {
            c.usuario(f);
            // Holds for every case, including the equal dates, which are accepted but not followed
            // by a query: the list stays empty and disabled until deposits arrive.
            deshabilitada = !f.lstResp.Enabled() && f.lstResp.ItemCount() == 0;
        });
        EXPECT_EQ(Cajas(), c.cajas);
        EXPECT_TRUE(deshabilitada);
    }
}

// The notice depends on the count being exactly 100. With 99 or 101 deposits no box appears, and
// in all three cases every row received is listed.
TEST_P(ConsultaSubCta, Exactly100DepositsSay5201AndShowThemAll) {
    for (int n : {99, 100, 101}) {
        // Each count gets an importer of its own, "3099000000" for 99 and "30100000000" for 100,
        // so the three sets of deposits do not mix. The query below has to build the code in the
        // same way to find them.
        const std::string cuit = "30" + std::to_string(n) + "000000";
        for (int i = 0; i < n; ++i)
            recaudacion.Deposito(cuit.substr(0, 11), {"2026", "PES", "01", std::to_string(i), "1",
                                                      "15/12/2026", "1"});
    }
    for (int n : {99, 100, 101}) {
        SCOPED_TRACE(n);
        host.ClearRecord();
        int filas = 0;
        // Opened as a budget does, with the importer fixed: no lookup takes place, so these codes
        // need no reply from "sd_ipr".
        AbrePresupuesto([&](frmSubCuenta& f) {
            f.cmdCons.UserClick();
            filas = f.lstResp.ItemCount();
        }, ("30" + std::to_string(n) + "000000").substr(0, 11));
        EXPECT_EQ(filas, n);
        EXPECT_EQ(Cajas(), n == 100 ? std::vector<std::string>{"Sistema Informático Novra - Error|"
                                                               "5201 - Mensaje 5201"}
                                    : std::vector<std::string>{});
    }
}

TEST_P(ConsultaSubCta, ABudgetGetsTheDepositItDoubleClicked) {
    std::string aduana, nombre, caja;
    bool fijo = false;
    const later::frmSubCuenta::Deposito d = AbrePresupuesto([&](frmSubCuenta& f) {
        // A budget can change neither the importer nor the customs code; both are read before the
        // query, as the form opened.
        fijo = f.dqnImport.TypeUse() == dorquin::CK_TypeUse::TStriking &&
               f.DqnAduReg.TypeUse() == dorquin::CK_TypeUse::TStriking;
        aduana = f.DqnAduReg.Text();
        nombre = f.lblNomImp.Caption();
        f.cmdCons.UserClick();
        // Row 2 is deposit 000124, paid through the medium that ended in 2020.
        f.lstResp.UserDblClickItem(f.lstResp.Item(2));
        // Another row selected afterwards: the double-clicked one is what goes back.
        f.lstResp.UserClickItem(f.lstResp.Item(1));
    });
    EXPECT_TRUE(fijo);
    EXPECT_EQ(aduana, "073");
    EXPECT_EQ(nombre, "ACME SA");
    EXPECT_TRUE(servicios.Pedidos("sd_ipr").empty()) << "a fixed importer is not looked up";
    EXPECT_EQ(Pedidos().at(0)[0][0], "073");
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().title, "Subcuenta seleccionada");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
    // The box shows descriptions, so the type reads "Dólares" and the expired medium is blank. The
    // caller gets the codes instead, "DOL" and "02".
    EXPECT_EQ(host.LastBox().prompt,
              "Año: 2026\r\nSub Cta.: Dólares\r\nMedio Dep.: \r\nNº Dep.: 000124\r\n"
              "Saldo pend. afect.: 0,00");
    EXPECT_EQ(d.gpYear, "2026");
    EXPECT_EQ(d.gpSubCta, "DOL");
    EXPECT_EQ(d.gpMedioDep, "02");
    EXPECT_EQ(d.gpNroDep, "000124");
    EXPECT_EQ(d.gpSaldo, rt::Decimal());

    host.ClearRecord();
    const later::frmSubCuenta::Deposito primero = AbrePresupuesto([&](frmSubCuenta& f) {
        f.cmdCons.UserClick();
        f.lstResp.UserDblClickItem(f.lstResp.Item(1));
    });
    EXPECT_EQ(primero.gpMedioDep, "01");
    // The balance handed back is the one with two decimals, 1000.26, and not the 1000.255 that the
    // server sent.
    EXPECT_EQ(primero.gpSaldo, rt::Decimal::Parse("1000.26"));
}

// The double click has already chosen a deposit when the type changes. Leaving the changed field
// empties the list and drops the choice with it, so the caller cannot receive a deposit that no
// longer matches the filters.
TEST_P(ConsultaSubCta, AFilterChangedAfterAChoiceHandsBackNothing) {
    const later::frmSubCuenta::Deposito d = AbrePresupuesto([&](frmSubCuenta& f) {
        f.cmdCons.UserClick();
        f.lstResp.UserDblClickItem(f.lstResp.Item(1));
        Escribe(f.dqnTipCta, "PES");
        f.dqnDde.SetFocus();
        EXPECT_EQ(f.lstResp.ItemCount(), 0);
    });
    EXPECT_EQ(d.gpYear, "");
    EXPECT_EQ(d.gpSubCta, "");
    EXPECT_EQ(d.gpMedioDep, "");
    EXPECT_EQ(d.gpNroDep, "");
    // The balance goes back to zero too, not just the texts.
    EXPECT_EQ(d.gpSaldo, rt::Decimal());
}

TEST_P(ConsultaSubCta, AGuaranteesCurrencyFixesTheType) {
    bool fijo = false;
    AlAbrir([&](frmSubCuenta& f) {
        // The type must be both written and fixed as the form opens, before the user has done
        // anything.
        fijo = f.dqnTipCta.TypeUse() == dorquin::CK_TypeUse::TStriking && f.dqnTipCta.Text() == "DOL";
        f.cmdCons.UserClick();
    });
    // Opened through the form's own entry, which takes the currency as its fourth argument; the
    // handler above has to be registered by now.
    frmSubCuenta::Abre(kImportador, "ACME SA", "", "DOL", nullptr, false);
    EXPECT_TRUE(fijo);
    EXPECT_EQ(Pedidos().at(0)[0][1], "DOL");
}

// The cases above are parameterised, so they run only through this instantiation, each of them on
// both database engines.
TEKAL_ON_BOTH_ENGINES(ConsultaSubCta);

}  // namespace
