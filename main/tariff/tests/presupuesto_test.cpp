// The item budget call on a scripted tariff control: the events in order and Cancel, the
// answers of the first call and of the model calls, the errors of the call.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "core/later/Cupos.h"
#include "pendrix/pendrix.h"
#include "tariff/tests/fixture.h"

namespace {

using namespace tarifftest;

// Runs the item budget call against a control and a host that are both scripted, then checks what
// the call sent and what it kept. A test queues its answers in control->respuestas, calls
// PresupuestarItem, and reads the host's events, the blocks recorded in control->envios and the
// collections filled from the answers. The answers must be queued before the call, in the order in
// which the model calls will ask for them. The host can cancel an event by name or run an action
// when it is raised.
class PresupuestoItem : public testsupport::OnEngine<Tarifa> {};

// Builds the accepted answer that most tests start from and then alter. Several rows are there for
// an edge: a repeated message, a concept and a benefit too small to keep, and two quotas, which is
// as many as the call accepts.
Respuesta Basica() {
    Respuesta a;
    a.vars["RItem"] = {{"CANAL", "R", ""},   {"DERECHOESPECIFI", "12.5", ""},
                       {"CARTPRO", "X", ""}, {"VERIF", "S", ""},
                       {"RGLID", "RG1", ""}, {"LMAN", "N", ""}};
    // Message codes are collected as text ended by "@". The second 123 must not appear again,
    // while 12 must be added although 123 begins with it: "12@" does not occur in "123@".
    a.vars["RMsgs"] = {{"123", "", ""}, {"12", "", ""}, {"123", "", ""}};
    a.vars["RInfCom"] = {{"SEGURO-TOTAL", "10.5", ""}};
    a.vars["RSuf"] = {{"AA00", "MARCA", ""}};
    a.vars["RDocs"] = {{"FACT", "", "F-1"}};
    a.vars["RMDes"] = {{"PAC", "1", "R1"}};
    a.vars["RRegla"] = {{"RG1", "0,5", ""}};
    a.vars["RSol"] = {{"ANMAT", "1", ""}};
    // Two quotas pass; the error test adds a third to this list to make the call fail.
    a.vars["RCupo"] = {{"C1", "1", ""}, {"C2", "2", ""}};
    a.vars["RMsgGral"] = {{"M1", "", "1"}};
    // The fields run code, result, base, state, rate, motive and a further amount, so 010 is 10
    // percent of 1000 and gives 100. The 030 row is dropped because its result rounds to 0.00.
    a.lqa = {{"010", 100, 1000, "P", 10, "", 0}, {"030", 0.004, 1, "P", 0, "", 0}};
    // B2 is dropped like concept 030: 0.001 is 0.00 at two decimals, which leaves B1 alone.
    a.bnf = {{"B1", 5, 100, "", 5, "", 0}, {"B2", 0.001, 1, "", 0, "", 0}};
    return a;
}

TEST_P(PresupuestoItem, AnItemBudgetRaisesItsStepsInOrderAndCopiesTheAnswers) {
    control->respuestas.push_back(Basica());
    ASSERT_TRUE(r.PresupuestarItem());
    // Progress texts and host events share one list, so the comparison also pins that a Load event
    // follows the progress text of its step. The percentages are not ascending overall: they reach
    // 70 at the send and start again at 22 when the answer is read.
    EXPECT_EQ(anfitrion.eventos,
              (std::vector<std::string>{"Verificando Sufijos... 1",
                                        "Conviertiendo Montos... 5",
                                        "Calculando Momento Imponible... 10",
                                        "Calculando Totales... 15",
                                        "LoadTotals",
                                        "Llamando al Zozerur... 20",
                                        "Preparando Envío de Datos 35",
                                        "Enviando Inf. Complementaria 40",
                                        "LoadInfoCpl",
                                        "Enviando Inf. de Ventajas 45",
                                        "LoadVentajas",
                                        "Enviando Inf. de Carátula 50",
                                        "LoadDDTData",
                                        "Enviando Inf. del Item 55",
                                        "LoadItemData",
                                        "Enviando Inf. de Cancelaciones 60",
                                        "LoadCancelaciones",
                                        "Enviando Inf. de Ing. Brutos 65",
                                        "LoadIngBrutos",
                                        "Enviando Inf. de Marcas 68",
                                        "LoadInfoMarcas",
                                        "Presupuestando... 70",
                                        "Obteniendo Datos del Item 22",
                                        "Obteniendo Inf. Complementaria 24",
                                        "Obteniendo Sufijos del Zozerur 26",
                                        "Obteniendo Documentos 28",
                                        "Obteniendo Conceptos 30",
                                        "Obteniendo Beneficios 32",
                                        "Obteniendo Marcas y Reglas 34",
                                        "Obteniendo Solicitudes de Terceros Organismos 35",
                                        "Obteniendo Cupos 36",
                                        "Obteniendo Mensajes Al Declarante 38",
                                        "Obteniendo Datos 40",
                                        "Finalizando 100"}));
    // The basic answer names no models, so the first call is also the last.
    EXPECT_EQ(r.CallNumber, 1);
    EXPECT_EQ(r.Dartimponi, "17/12/2026");  // rule m2: the operation date
    EXPECT_EQ(r.CArtCirvis, "R");
    EXPECT_EQ(r.Martvalde, rt::Decimal::Parse("12.5"));
    EXPECT_EQ(r.CArtPro, "");  // no IESPNALGAT code
    EXPECT_EQ(r.CArtVerif, "S");
    EXPECT_EQ(r.CArtRegla, "RG1");
    EXPECT_EQ(r.LArtTXT, "123@12@");  // "12" is no code of "123@"
    EXPECT_EQ(Lee(r.InfoCpl()), (Pares{{"SEGURO-TOTAL", "10.5"}}));
    EXPECT_EQ(Lee(r.SufAra()), (Pares{{"AA00", "MARCA"}}));
    EXPECT_EQ(Lee(r.Documentos()), (Pares{{"FACT", ""}}));
    ASSERT_EQ(r.Conceptos()->Count(), 1);  // 0.004 is 0.00 at two decimals
    // This is the base of concept 010; the base of 1 on the dropped 030 row has no part in it.
    EXPECT_EQ(r.MArtBasDiv, rt::Decimal(1000));
    EXPECT_EQ(r.Beneficios()->Count(), 1);
    EXPECT_EQ(Lee(r.MarcaDesp()->Marcas()), (Pares{{"PAC", "1"}}));
    ASSERT_EQ(r.MarcaDesp()->Reglas()->Count(), 1);
    // The answer gave the rule an empty third field. The "1" is the number of the call that
    // brought the rule, put in while the answer was read.
    EXPECT_EQ(r.MarcaDesp()->Reglas()->Item(rt::Variant(int32_t(0)))->Id(), "1");
    EXPECT_EQ(r.gSito->Count(), 1);
    EXPECT_EQ(r.Cupos()->Count(), 2);
    EXPECT_EQ(r.MsgsDeclarante()->MsgGrl()->Count(), 1);
    // The control was configured from the service table and got the item block.
    EXPECT_EQ(control->Host(), testsupport::CustomsServer::kHost);
    ASSERT_EQ(control->envios.size(), 1u);
    // Only the first pair of the sent block is checked here; the model tests look further into it.
    EXPECT_EQ(control->envios[0].art.front(),
              (std::pair<std::string, std::string>{"IESPNCE", "8471.30.00.100A"}));
}

// A cancel makes PresupuestarItem return false instead of throwing, and nothing is sent. That is
// why no answer is queued in this test.
TEST_P(PresupuestoItem, ACancelStopsTheCallWithoutAnError) {
    struct Caso {
        const char* evento;
        const char* ultimo;
    };
    // The cases take the first load, one from the middle and the last one before the send, so a
    // cancel is honoured right up to the call itself.
    for (const Caso& c : {Caso{"LoadTotals", "LoadTotals"}, Caso{"LoadInfoCpl", "LoadInfoCpl"},
                          Caso{"LoadInfoMarcas", "LoadInfoMarcas"}}) {
        // The host keeps adding to its list, so it is emptied to make back() speak for this call
        // alone.
        anfitrion.eventos.clear();
        anfitrion.cancela = {c.evento};
        EXPECT_FALSE(r.PresupuestarItem()) << c.evento;
        EXPECT_EQ(anfitrion.Cargas().back(), c.ultimo);
        EXPECT_TRUE(control->envios.empty());
    }
    // A cancel in LoadInfoCpl: LoadVentajas is never raised.
    anfitrion.eventos.clear();
    anfitrion.cancela = {"LoadInfoCpl"};
    EXPECT_FALSE(r.PresupuestarItem());
    EXPECT_EQ(anfitrion.Cargas(), (std::vector<std::string>{"LoadTotals", "LoadInfoCpl"}));
}

// The source of an error reads from the inside out: the failing step first, then the methods it
// passed through, joined by " - ". Comparing the whole text therefore also pins where in the
// sequence the call stopped.
TEST_P(PresupuestoItem, TheCallsErrorsCarryTheirSourceAndText) {
    // A refusal of the control, with and without its text.
    for (const char* texto : {"Posición inexistente", ""}) {
        Respuesta no;
        no.ok = false;
        no.msgError = texto;
        control->respuestas.push_back(no);
        rt::Error e = Falla([&] { r.PresupuestarItem(); });
        EXPECT_EQ(e.Number(), -9999);
        EXPECT_EQ(e.Source(), "ExecAra - CAraCall.ExecVedidoz - CAraCall.PresupuestarItem");
        EXPECT_EQ(e.Description(), *texto ? texto : "Error al invocar al Zozerur.");
    }
    // Marks not valid at the date: no dialogue.
    Globales::gMarcasValidas = false;
    // No answer is queued because the check fails before the send. The count of 2 below is made up
    // of the two refusals above, and this call adds nothing to it.
    rt::Error e = Falla([&] { r.PresupuestarItem(); });
    EXPECT_EQ(e.Source(), "Marcas despacho - CAraCall.ExecVedidoz - CAraCall.PresupuestarItem");
    EXPECT_EQ(e.Description(), "Error de Vigencias de MARCAS");
    EXPECT_EQ(control->envios.size(), 2u);
    // The flag is global and must be true again before the next call, which would otherwise stop
    // on the marks and not reach the quotas.
    Globales::gMarcasValidas = true;

    // Three quotas.
    Respuesta tres = Basica();
    tres.vars["RCupo"].push_back({"C3", "3", ""});
    // The quotas come with the answer, so this failure happens after the send and needs a queued
    // answer, unlike the marks check.
    control->respuestas.push_back(tres);
    e = Falla([&] { r.PresupuestarItem(); });
    EXPECT_EQ(e.Source(), "Cupos - CAraCall.GetAraMem - CAraCall.PresupuestarItem");
    EXPECT_EQ(e.Description(), "Se superaron la cantidad de cupos permitido, verifique en aduana.");

    // No taxable moment: rule m5 with no sworn-sales date.
    Str("M5");
    // The source has no ExecVedidoz in it: the call fails while working out the amounts, before
    // the dialogue with the control, so no answer is needed.
    e = Falla([&] { r.PresupuestarItem(); });
    EXPECT_EQ(e.Number(), 2217);
    EXPECT_EQ(e.Source(), "MontosVedidoz - CAraCall.PresupuestarItem");
    EXPECT_EQ(e.Description(), "Mensaje 2217");
}

TEST_P(PresupuestoItem, TheQuotaCheckRunsOnlyWhenSwitchedOn) {
    int llamadas = 0;
    // The lambda holds references to locals of this test, so it has to be removed before the test
    // ends. It stands in for the quota check: it fills cupoV, which the caller finds in CupoV, and
    // returns false to refuse the quotas.
    later::Cupos::ControlCupos.Install(
        [&](const std::shared_ptr<melquin::IVars>& cupos, std::string& cupoV, std::string&,
            std::string&, std::string&, std::string&, std::string&, const std::string&,
            const rt::Decimal&, const rt::Decimal& fob, const std::string&, const std::string& cuit,
            const std::string&, const std::string&) {
            ++llamadas;
            EXPECT_EQ(cupos->Count(), 2);
            EXPECT_EQ(fob, rt::Decimal(100));
            EXPECT_EQ(cuit, "20123456789");
            cupoV = "V1";
            return false;
        });
    control->respuestas.push_back(Basica());
    EXPECT_TRUE(r.PresupuestarItem());
    EXPECT_EQ(llamadas, 0);
    // The switch is read during the call and not remembered from an earlier one: the same object
    // skips the check before this update and runs it after.
    tdb.Exec("UPDATE PTR SET CPTRNAT = 'S' WHERE CTPT = 'CTRCUPO'");
    control->respuestas.push_back(Basica());
    EXPECT_FALSE(r.PresupuestarItem());  // refused: no error
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(r.CupoV, "V1");
    later::Cupos::ControlCupos.Install(nullptr);
}

// LMAN is looked at before LIQM. With both at "S" the host gets LoadInfoPendrix and CallLiqMan but
// no CallLiqM; with LMAN at "N" and LIQM at "S" it gets CallLiqM alone.
TEST_P(PresupuestoItem, ManualLiquidationsAreHandedToTheHost) {
    struct Caso {
        const char* lman;
        const char* liqm;
        std::vector<std::string> eventos;
    };
    const std::vector<Caso> casos = {
        {"S", "S", {"LoadInfoPendrix", "CallLiqMan"}},
        {"N", "S", {"CallLiqM"}},
        {"N", "N", {}},
    };
    for (const Caso& c : casos) {
        Respuesta a = Basica();
        // This replaces the whole item list of the basic answer, so the two flags are all the item
        // data that comes back.
        a.vars["RItem"] = {{"LMAN", c.lman, ""}, {"LIQM", c.liqm, ""}};
        control->respuestas.push_back(a);
        anfitrion.eventos.clear();
        EXPECT_TRUE(r.PresupuestarItem());
        auto cargas = anfitrion.Cargas();
        cargas.erase(cargas.begin(), cargas.begin() + 8);  // LoadTotals and the seven loads
        EXPECT_EQ(cargas, c.eventos) << c.lman << c.liqm;
    }
    // Not accepted: False, no error.
    anfitrion.cancela = {"CallLiqM"};
    Respuesta a = Basica();
    // LMAN is left out altogether and counts as not set, so the call goes on to CallLiqM, which
    // the host cancels.
    a.vars["RItem"] = {{"LIQM", "S", ""}};
    control->respuestas.push_back(a);
    EXPECT_FALSE(r.PresupuestarItem());
}

TEST_P(PresupuestoItem, TheManualLiquidationControlIsConfiguredAndItsNewDataKept) {
    pendrix::RegisterClasses();
    auto pendrix = com::Create<pendrix::IPendrix>(pendrix::kProgId);
    // The row belongs to the cover (NART 0000). It makes CARATULA a name the cover already holds,
    // which keeps it out of the item's own information at the end.
    tdb.Insert("CPL", {{"ICPL", kIddt}, {"NART", "0000"}, {"CCPL", "CARATULA"}, {"MCPL", "x"}});
    // The host supplies the control in this event. The call configures it between this event and
    // CallLiqMan, so the host and port can be checked in the second action.
    anfitrion.acciones["LoadInfoPendrix"] = [&] { r.PendrixObj = pendrix; };
    anfitrion.acciones["CallLiqMan"] = [&] {
        EXPECT_EQ(pendrix->Host(), testsupport::CustomsServer::kHost);
        EXPECT_EQ(pendrix->Port(), "pendrix_shadow");
        auto info = pendrix->RInfCom();
        // One name for each outcome: SEGURO-TOTAL is already in the answer and keeps 10.5,
        // CARATULA is on the cover and is skipped, and NUEVO is new and is added with "p".
        for (const char* n : {"SEGURO-TOTAL", "CARATULA", "NUEVO"}) info->AddVar(n, "p", "");
    };
    Respuesta a = Basica();
    a.vars["RItem"] = {{"LMAN", "S", ""}};
    control->respuestas.push_back(a);
    ASSERT_TRUE(r.PresupuestarItem());
    EXPECT_EQ(Lee(r.InfoCpl()), (Pares{{"SEGURO-TOTAL", "10.5"}, {"NUEVO", "p"}}));
}

TEST_P(PresupuestoItem, ModelCallsChangeTheItemBlockAndMergeTheirLiquidation) {
    // The first call answers models 3 and 1; model 1's call answers model 4 too.
    r.MontoFOBEstadistico = rt::Decimal(150);
    Respuesta primera = Basica();
    primera.vars["RModelos"] = {{"3", "M03", ""}, {"1", "M01", ""}};
    Respuesta m1, m4, m3;
    m1.lqa = {{"010", 150, 1000, "P", 10, "", 0}};
    m1.vars["RModelos"] = {{"4", "M04", ""}};
    // A model call's rules are kept but its marks are not: RG9 joins RG1 in the list, while OTRA
    // on the next line must not show up.
    m1.vars["RRegla"] = {{"RG9", "*", ""}};
    m1.vars["RMDes"] = {{"OTRA", "9", ""}};
    m3.lqa = m1.lqa;
    m4.lqa = m1.lqa;
    // The queue has to follow the order of the calls. Models 1 and 3 from the first answer run in
    // ascending order, and model 4, learnt from model 1's answer, runs after both.
    for (auto* x : {&primera, &m1, &m3, &m4}) control->respuestas.push_back(*x);
    ASSERT_TRUE(r.PresupuestarItem());
    ASSERT_EQ(control->envios.size(), 4u);
    // Looks a name up in the block sent by a given call, counted from 0. A missing name gives
    // "(ausente)", so it cannot be mistaken for an empty value.
    auto valor = [&](size_t llamada, const std::string& nombre) {
        for (auto& [n, v] : control->envios[llamada].art)
            if (n == nombre) return v;
        return std::string("(ausente)");
    };
    EXPECT_EQ(valor(1, "MODELO"), "1");  // 1, then 3 (models ascending), then 4
    // SLLAMA is the number of the call counted from 1, so it is one more than the index into
    // envios.
    EXPECT_EQ(valor(1, "SLLAMA"), "2");
    EXPECT_EQ(valor(1, "CARTACU"), "*");
    EXPECT_EQ(valor(2, "MODELO"), "3");
    EXPECT_EQ(valor(2, "SLLAMA"), "3");
    EXPECT_EQ(valor(2, "MARTFOB"), "150.00");
    EXPECT_EQ(valor(3, "MODELO"), "4");
    EXPECT_EQ(r.CallNumber, 4);
    EXPECT_EQ(Texto(r.gModeloActual->Name()), "4");
    // Benefits and marks are the first call's; the rules carry their call number.
    EXPECT_EQ(r.Beneficios()->Count(), 1);
    EXPECT_EQ(Lee(r.MarcaDesp()->Marcas()), (Pares{{"PAC", "1"}}));
    auto reglas = r.MarcaDesp()->Reglas();
    ASSERT_EQ(reglas->Count(), 2);
    EXPECT_EQ(reglas->Item(rt::Variant(int32_t(1)))->Name(), "RG9");
    EXPECT_EQ(reglas->Item(rt::Variant(int32_t(1)))->Id(), "2");
    // No rules: each model's excess of 50 becomes a guarantee concept with its motive, the
    // earlier excesses kept.
    auto c = r.Conceptos();
    // A multiset, because a motive added twice would go unnoticed in a set.
    std::multiset<std::string> garantias;
    for (int32_t i = 0; i < c->Count(); ++i) {
        auto x = c->Item(rt::Variant(i));
        if (Texto(x->State()) == "G") {
            // A model answers 150 for concept 010 where the first call answered 100. The
            // difference is taken from the first amount each time, so three models give three
            // excesses of 50 and not a growing or shrinking one.
            EXPECT_DOUBLE_EQ(x->Result(), 50);
            garantias.insert(Texto(x->Motivo()));
        }
    }
    // The 010 concept of the first call and one guarantee for each of the three models.
    EXPECT_EQ(c->Count(), 4);
    EXPECT_EQ(garantias, (std::multiset<std::string>{"M01", "M03", "M04"}));
    EXPECT_EQ(Lee(r.Modelos()).size(), 3u);
}

TEST_P(PresupuestoItem, ModelTwoRescalesTheAmounts) {
    r.MontoFOBEstadistico = rt::Decimal(150);
    // The host puts an item block of its own in place, so the amounts the model call starts from
    // are known: a MARTFOB of 100.00 against the statistical FOB of 150 set above.
    anfitrion.acciones["LoadItemData"] = [this] {
        auto art = NuevasVars();
        art->AddVar("MARTFOB", "100.00", "");
        art->AddVar("MARTASS", "10.00", "");
        control->PutArt(art);
    };
    Respuesta primera = Basica();
    primera.vars["RModelos"] = {{"2", "M02", ""}};
    Respuesta m2;
    m2.lqa = {{"010", 100, 1000, "P", 10, "", 0}};
    control->respuestas.push_back(primera);
    control->respuestas.push_back(m2);
    ASSERT_TRUE(r.PresupuestarItem());
    // The model call's item block, against its golden file.
    std::ifstream f(std::string(TARIFF_GOLDEN) + "/modelo2_art.txt");
    std::stringstream esperado;
    // If the golden file cannot be opened the expected text stays empty, and the comparison then
    // fails against the block that was sent.
    esperado << f.rdbuf();
    std::string enviado;
    // The pairs are written in the order sent, so a change of order fails the test just as a
    // changed value does.
    for (const auto& [n, v] : control->envios[1].art) enviado += n + "=" + v + "\n";
    EXPECT_EQ(enviado, esperado.str());
}

// TEST_P only defines the cases; they run once the suite is instantiated for its parameters.
TEKAL_ON_BOTH_ENGINES(PresupuestoItem);

}  // namespace
