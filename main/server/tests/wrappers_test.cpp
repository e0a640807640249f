// The server queries against their services on the test customs server: what each
// sends, what it hands back, and its own not-found rule; and the local check of
// complementary-information values.
#include <gtest/gtest.h>

#include <set>

#include "core/testing/base_caida.h"
#include "rt/decimal.h"
#include "server/tests/servidor.h"

namespace {

using servertest::Servidor;
using testsupport::Ok;

// Shared by the engine-parameterised tests and the server-only one below, so both run on the same
// scripted services, boxes and database.
class WrappersTestBase : public Servidor {
  protected:
    using Servidor::Servidor;
    // Gives the first line of the last request sent to the service, or an empty vector when none
    // was sent. A comparison with the expected line then fails plainly instead of reading past an
    // empty list.
    std::vector<std::string> Linea0(const std::string& servicio) {
        auto p = servicios.Pedidos(servicio);
        return p.empty() ? std::vector<std::string>{} : p.back().at(0);
    }
};

// The parameter is the database engine: a TEST_P body here runs only through the
// TEKAL_ON_BOTH_ENGINES line at the end.
class WrappersTest : public testsupport::OnEngine<WrappersTestBase> {};

TEST_P(WrappersTest, ConsultaAgenteSendsTheOfficeAndReadsFourFields) {
    // The answer is tied to these exact request fields. The CUIT "2099" asked for further down has
    // none, which is how the not-found path is reached.
    servicios.Responde("sd_age", {"001", "20111111112", "D", "05/03/2004"},
                       Ok({{"x", "uno", "x", "tres", "x", "cinco", "PEREZ JUAN"}}));
    std::string d1, d3, d5, nombre, errOut;
    ASSERT_TRUE(TekalSrv::ConsultaAgente("001", "20111111112", "D", "05/03/2004", d1, d3, d5,
                                         nombre, errOut));
    // Of the seven fields only those at 1, 3, 5 and 6, counting from 0, are handed back; the "x"
    // fields are fillers that would show up here if a position slipped.
    EXPECT_EQ(d1 + d3 + d5 + "|" + nombre, "unotrescinco|PEREZ JUAN");

    // errOut is an input too: "0" on entry asks for silence and gets the message number back,
    // while an empty one asks for a box. Many queries below are checked in both modes by setting
    // it before the call.
    errOut = "0";
    EXPECT_FALSE(
        TekalSrv::ConsultaAgente("001", "2099", "D", "05/03/2004", d1, d3, d5, nombre, errOut));
    EXPECT_EQ(errOut, "102");
    errOut.clear();
    EXPECT_FALSE(
        TekalSrv::ConsultaAgente("001", "2099", "D", "05/03/2004", d1, d3, d5, nombre, errOut));
    // A box is compared as its title, a bar and its text: here 47 is the title and 102 the same
    // reason that the silent call returned.
    EXPECT_EQ(Cajas().back(), "47 - Mensaje 47|102 - Mensaje 102");
}

TEST_P(WrappersTest, ConsultaDdtAndImpExpReadTheirLinesOrSayNotFound) {
    servicios.Responde("sd_ddt", {"04001IC04000001A"},
                       Ok({{"IC04", "OFIC", "2", "3", "4", "MC", "6", "7", "8"}}));
    TekalSrv::Ddt ddt;
    std::string errOut;
    ASSERT_TRUE(TekalSrv::ConsultaDdt("04001IC04000001A", ddt, errOut));
    // The whole line is handed over, one entry per field in the order sent, so callers index it
    // from 0.
    ASSERT_EQ(ddt.size(), 9u);
    EXPECT_EQ(ddt[0] + ddt[1] + ddt[5], "IC04OFICMC");
    errOut = "0";
    // This code has no scripted answer, so the query gives its own not-found number, 482.
    EXPECT_FALSE(TekalSrv::ConsultaDdt("04001IC04000002B", ddt, errOut));
    EXPECT_EQ(errOut, "482");

    std::vector<std::string> datos;
    // The second request field, "001", is not an argument of the call: the query adds it itself,
    // and the answer is found only if it does.
    servicios.Responde("sd_ipr", {"30111111118", "001"},
                       Ok({{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}}));
    ASSERT_TRUE(TekalSrv::ConsultaImpExp("30111111118", datos, true, errOut));
    EXPECT_EQ(datos.at(9), "9");
    // Without the flag, not found is 422 in errOut whatever its mode, and no box.
    errOut.clear();
    // Counted beforehand, because the silent call must leave the number of boxes as it was.
    const size_t antes = host.Boxes().size();
    EXPECT_FALSE(TekalSrv::ConsultaImpExp("30999999999", datos, false, errOut));
    EXPECT_EQ(errOut, "422");
    EXPECT_EQ(host.Boxes().size(), antes);
    // The assignment yields errOut itself, so it is emptied and passed by reference in one step.
    // The empty value together with the flag set brings the box.
    EXPECT_FALSE(TekalSrv::ConsultaImpExp("30999999999", datos, true, errOut = ""));
    EXPECT_EQ(Cajas().back(), "34 - Mensaje 34|422 - Mensaje 422");
}

TEST_P(WrappersTest, ConsultaEdtSendsTheSuffixesWithoutAAndReadsTheAmount) {
    // What must reach the service: the calls pass "X1-A2-X3-", and only with A2 dropped does the
    // request match this key. The three kinds of answer below are set in turn for the same key.
    const std::vector<std::string> clave = {
        "8471.30.12.000", "X1-X3-", "BR", "UY", "U", "R", "C", "IC04"};
    servicios.Responde("sd_edt", clave, Ok({{"1234.56", "S"}}));
    rt::Decimal monto;
    std::string indicador, errOut;
    ASSERT_TRUE(TekalSrv::ConsultaEdt("8471.30.12.000", "X1-A2-X3-", "BR", "UY", "U", "R", "C",
                                      "IC04", monto, indicador, errOut));
    // 123456 with two decimals is 1234.56: the amount is compared as an exact decimal, not as a
    // float.
    EXPECT_EQ(monto, rt::Decimal::FromParts(123456, 2));
    EXPECT_EQ(indicador, "S");

    // "!OK" is an answer too: nothing to pay.
    servicios.Responde("sd_edt", clave, testsupport::NoOk());
    ASSERT_TRUE(TekalSrv::ConsultaEdt("8471.30.12.000", "X1-A2-X3-", "BR", "UY", "U", "R", "C",
                                      "IC04", monto, indicador, errOut));
    // Both outputs still held 1234.56 and "S" from the first call, so this also shows that they
    // are overwritten and not just left alone.
    EXPECT_EQ(monto, rt::Decimal());
    EXPECT_EQ(indicador, "N");

    // A refusal differs from "!OK": the query fails, and the server's own "no" is not shown; the
    // box carries message 15 instead.
    servicios.Responde("sd_edt", clave, testsupport::Err("no"));
    EXPECT_FALSE(TekalSrv::ConsultaEdt("8471.30.12.000", "X1-A2-X3-", "BR", "UY", "U", "R", "C",
                                       "IC04", monto, indicador, errOut));
    EXPECT_EQ(Cajas().back(), "39 - Mensaje 39|15 - Mensaje 15");
    errOut = "0";
    EXPECT_FALSE(TekalSrv::ConsultaEdt("8471.30.12.000", "X1-A2-X3-", "BR", "UY", "U", "R", "C",
                                       "IC04", monto, indicador, errOut));
    EXPECT_EQ(errOut, "15");
}

TEST_P(WrappersTest, QuitaSufijosAKeepsTheOtherCodesInOrder) {
    EXPECT_EQ(TekalSrv::QuitaSufijosA("X1-A2-X3-"), "X1-X3-");
    // Blanks around a code are dropped before it is judged: " X1 " is kept as "X1", " A2 " goes,
    // and each code kept is closed with its "-".
    EXPECT_EQ(TekalSrv::QuitaSufijosA(" X1 - A2 -"), "X1-");
    EXPECT_EQ(TekalSrv::QuitaSufijosA("X1-X3"), "X1-X3-");  // a last code without "-" stays
    EXPECT_EQ(TekalSrv::QuitaSufijosA(""), "");
    // These are the numbers ValidaNaladi reports for kinds N and G; another kind has no message
    // and gives 0.
    EXPECT_EQ(TekalSrv::MsgNaladi("N"), 2045);
    EXPECT_EQ(TekalSrv::MsgNaladi("G"), 2046);
    EXPECT_EQ(TekalSrv::MsgNaladi("X"), 0);
}

TEST_P(WrappersTest, ConsultaKtaxGivesOnePairPerLineOrTheServersText) {
    // The caller's 05/03/2004 travels to this service as 20040305, unlike ConsultaAgente, which
    // sends the date as it was given.
    servicios.Responde("sa_ktax", {"8471.30.12.00", "20040305"},
                       Ok({{"UMM", "01"}, {"SUFV", "AA"}, {"MyM", "S"}}));
    TekalSrv::Pares pares;
    std::string errOut, titulo;
    ASSERT_TRUE(TekalSrv::ConsultaKtax("8471.30.12.00", "05/03/2004", pares, errOut, titulo));
    ASSERT_EQ(pares.size(), 3u);
    // The pairs keep the order of the server's lines: entry 1 is the second line.
    EXPECT_EQ(pares[1], (std::pair<std::string, std::string>{"SUFV", "AA"}));

    // Each row is an answer without usable pairs and what the caller gets from it. A text from the
    // server is passed on as it came, "!OK" without text gives an empty errOut, and "OK" without
    // lines gives the number 2042.
    struct Caso {
        testsupport::Respuesta r;
        const char* errOut;
        const char* titulo;
    } casos[] = {
        {testsupport::NoOk(), "", "57 - Mensaje 57"},
        {{{"!OK", "Posición inexistente"}, {}}, "Posición inexistente", "57 - Mensaje 57"},
        {testsupport::Err("Rechazada"), "Rechazada", "57 - Mensaje 57"},
        {Ok(), "2042", "57 - Mensaje 57"},
    };
    for (const Caso& c : casos) {
        servicios.Responde("sa_ktax", {"8471.30.12.00", "20040305"}, c.r);
        // Starting from "0" proves something in the first case: the empty text expected there has
        // to be written by the query.
        errOut = "0";
        titulo.clear();
        EXPECT_FALSE(TekalSrv::ConsultaKtax("8471.30.12.00", "05/03/2004", pares, errOut, titulo));
        EXPECT_EQ(errOut, c.errOut);
        EXPECT_EQ(titulo, c.titulo);
    }
    // With no rows in SRV the service cannot be located. The query then fails with 16, and the
    // title also names the service.
    tdb.Exec("DELETE FROM SRV");
    errOut = "0";
    EXPECT_FALSE(TekalSrv::ConsultaKtax("8471.30.12.00", "05/03/2004", pares, errOut, titulo));
    EXPECT_EQ(errOut, "16");
    EXPECT_EQ(titulo, "57 - Mensaje 57 - sa_ktax");
}

TEST_P(WrappersTest, ConsultaCstConvertsTheDayCounts) {
    // Positions of the 19 fields that are day counts; the others are texts. Each field carries its
    // own position, as a multiple of ten or after a "T", so a value read from the wrong place is
    // noticed: field 17 must be 170 and field 18 "T18".
    const std::set<int> enteros = {0, 2, 4, 6, 8, 9, 10, 11, 12, 13, 15, 17};
    std::vector<std::string> fila;
    for (int i = 0; i < 19; ++i)
        fila.push_back(enteros.count(i) ? std::to_string(i * 10) : "T" + std::to_string(i));
    servicios.Responde("sd_cst", {}, Ok({fila}));
    TekalSrv::Cst cst;
    // Neither 0 nor a message number, so the 0 expected after success must have been set by the
    // call.
    int32_t errNo = -1;
    ASSERT_TRUE(TekalSrv::ConsultaCst(cst, errNo));
    EXPECT_EQ(errNo, 0);
    EXPECT_EQ(cst.dias[17], 170);
    EXPECT_EQ(cst.dias[9], 90);
    EXPECT_EQ(cst.textos[18], "T18");
    // The query has no arguments, yet it sends one line with a single blank field.
    EXPECT_EQ(Linea0("sd_cst"), std::vector<std::string>{" "});

    // "OK" without a line is the query's own not-found case: it returns 4033 for the caller to
    // report, whereas after a failed call errNo is 0, so the caller has nothing left to say.
    servicios.Responde("sd_cst", {}, Ok());
    EXPECT_FALSE(TekalSrv::ConsultaCst(cst, errNo));
    EXPECT_EQ(errNo, 4033);
    servicios.Responde("sd_cst", {}, testsupport::NoOk());
    EXPECT_FALSE(TekalSrv::ConsultaCst(cst, errNo));
    EXPECT_EQ(errNo, 0);  // the call failed and said so itself
    EXPECT_EQ(Cajas().back(), "55 - Mensaje 55|15 - Mensaje 15");
}

TEST_P(WrappersTest, ValidaNaladiNeedsAOne) {
    // The request carries the date as yyyymmdd, then the code, then the kind. Only an answer of
    // "1" makes the code valid.
    servicios.Responde("sd_nalad", {"20040305", "8471.30.12", "N"}, Ok({{"1"}}));
    servicios.Responde("sd_nalad", {"20040305", "84.71.30.12", "G"}, Ok({{"0"}}));
    std::string errOut;
    EXPECT_TRUE(TekalSrv::ValidaNaladi("8471.30.12", "05/03/2004", "N", errOut));
    errOut = "0";
    // The service did answer here, but with "0", which counts as a refusal with the message of
    // kind G.
    EXPECT_FALSE(TekalSrv::ValidaNaladi("84.71.30.12", "05/03/2004", "G", errOut));
    EXPECT_EQ(errOut, "2046");
    errOut = "0";
    // No answer at all ends the same way as a "0": the caller gets the number of the kind asked
    // for, 2045 for N.
    EXPECT_FALSE(TekalSrv::ValidaNaladi("9999.99.99", "05/03/2004", "N", errOut));
    EXPECT_EQ(errOut, "2045");
}

TEST_P(WrappersTest, DepositExistingCuitInvoiceAndGroupControl) {
    // The third request field is not among the arguments; the query supplies it.
    servicios.Responde("sd_cma", {"DEP1", "30111111118", "20123456789"},
                       Ok({{"D0", "20123456789", "D2", "D3", "1500.25"}}));
    std::string a, b, c, monto, d;
    ASSERT_TRUE(TekalSrv::ConsultaDeposito("DEP1", "30111111118", a, b, c, monto, d));
    // The outputs do not follow the order of the line: the amount is the last field but comes back
    // before the fourth, "D3". It is also rewritten with a decimal comma, 1500.25 becoming
    // 1500,25.
    EXPECT_EQ(a + b + c + "|" + monto + "|" + d, "D020123456789D2|1500,25|D3");
    EXPECT_FALSE(TekalSrv::ConsultaDeposito("DEP2", "30111111118", a, b, c, monto, d));

    std::string errOut;
    // "NO" stands in the place of the status, with no lines after it. The query succeeds with any
    // such answer and leaves the status in gExisteCuit, so callers must read that value and not
    // only the result.
    servicios.Responde("sd_ExisteCuit", {"30111111118"}, {{"NO"}, {}});
    ASSERT_TRUE(TekalSrv::ExisteCuit("30111111118", errOut));
    EXPECT_EQ(TekalSrv::gExisteCuit(), "NO");
    servicios.Responde("sd_ExisteCuit", {"30111111118"}, testsupport::NoOk());
    ASSERT_TRUE(TekalSrv::ExisteCuit("30111111118", errOut));
    EXPECT_EQ(TekalSrv::gExisteCuit(), "!OK");
    // A refusal is no answer about the CUIT: the last one stands.
    servicios.Responde("sd_ExisteCuit", {"30111111118"}, testsupport::Err("Servicio caído"));
    EXPECT_FALSE(TekalSrv::ExisteCuit("30111111118", errOut));
    EXPECT_EQ(TekalSrv::gExisteCuit(), "!OK");
    EXPECT_EQ(host.LastBox().prompt, "Servicio caído");

    EXPECT_FALSE(TekalSrv::gFactElectValidada());
    // Unlike ExisteCuit, this check takes "!OK" as a failure, and the flag stays down.
    servicios.Responde("sd_FactElect", {"0001", "00001234", "30111111118"}, testsupport::NoOk());
    errOut = "0";
    EXPECT_FALSE(TekalSrv::ValidaFactElect("0001", "00001234", "30111111118", errOut));
    EXPECT_FALSE(TekalSrv::gFactElectValidada());
    // "OK" needs no lines to validate the invoice, and it raises the flag.
    servicios.Responde("sd_FactElect", {"0001", "00001234", "30111111118"}, Ok());
    EXPECT_TRUE(TekalSrv::ValidaFactElect("0001", "00001234", "30111111118", errOut = "0"));
    EXPECT_TRUE(TekalSrv::gFactElectValidada());
    servicios.Responde("sd_FactElect", {"0001", "00001234", "30111111118"}, testsupport::NoOk());
    EXPECT_FALSE(TekalSrv::ValidaFactElect("0001", "00001234", "30111111118", errOut = "0"));
    // The flag tells that some invoice has passed, not that the last one did: for the invoice just
    // asked about, the returned value is what counts.
    EXPECT_TRUE(TekalSrv::gFactElectValidada()) << "never set back";

    // A refused control gives the general number 15, not the server's text "x".
    servicios.Responde("sd_ctrl_kgrp", {"K1", "V", "G", "05/03/2004"}, testsupport::Err("x"));
    EXPECT_FALSE(TekalSrv::ControlKgrp("K1", "V", "G", "05/03/2004", errOut = "0"));
    EXPECT_EQ(errOut, "15");
}

TEST_P(WrappersTest, GetDesMsgSetsTheOperationDateAndGathersTheMessages) {
    // The first line carries the operation date and the rest are messages. The empty one is
    // skipped, and each of the others is closed with a line feed, which gives
    // "Primero\nTercero\n".
    servicios.Responde("sg_desmsg", {"20123456789"},
                       Ok({{"17/12/2026"}, {"Primero"}, {""}, {"Tercero"}}));
    std::string mensajes = "viejo";
    ASSERT_TRUE(TekalSrv::GetDesMsg(false, mensajes));
    EXPECT_EQ(db->OperDate(), "17/12/2026");
    // Without the flag only the date is taken; the caller's text is not even cleared.
    EXPECT_EQ(mensajes, "viejo");
    // Moved away from the server's date, so the check after the next call shows that the date is
    // set again and is not left over from the first.
    db->SetOperDate("30/12/3000");
    ASSERT_TRUE(TekalSrv::GetDesMsg(true, mensajes));
    EXPECT_EQ(mensajes, "Primero\nTercero\n");
    EXPECT_EQ(db->OperDate(), "17/12/2026");

    // "OK" without the date line: the missing field raises and no date is set.
    servicios.Responde("sg_desmsg", {"20123456789"}, Ok());
    db->SetOperDate("30/12/3000");
    mensajes = "viejo";
    EXPECT_THROW(TekalSrv::GetDesMsg(true, mensajes), rt::Error);
    EXPECT_EQ(db->OperDate(), "30/12/3000");
    EXPECT_EQ(mensajes, "viejo");
}

TEST_P(WrappersTest, ConsultaCtrVrsReadsTheConditionOrSays77) {
    servicios.Responde("sd_ctrvrs", {"30111111118"}, Ok({{"RI", "1"}}));
    std::string texto, errOut;
    int16_t numero = 0;
    ASSERT_TRUE(TekalSrv::ConsultaCtrVrs("30111111118", texto, numero, true, errOut));
    EXPECT_EQ(texto, "RI");
    EXPECT_EQ(numero, 1);
    // With the flag false the number goes to errOut; with it true and errOut empty, the same 77
    // becomes the text of a box.
    EXPECT_FALSE(TekalSrv::ConsultaCtrVrs("30999999999", texto, numero, false, errOut));
    EXPECT_EQ(errOut, "77");
    EXPECT_FALSE(TekalSrv::ConsultaCtrVrs("30999999999", texto, numero, true, errOut = ""));
    EXPECT_EQ(Cajas().back(), "2100 - Mensaje 2100|77 - Mensaje 77");
}

TEST_P(WrappersTest, ConsultaSufValLeavesTheAnswerInTheCallersBuffer) {
    servicios.Responde("sg_sufval", {"8471.30.12.000", "2"}, Ok({{"AA", "Sufijo"}}));
    auto buf = later::NewSrvBuf();
    // A leftover far beyond the request. If the query wrote into the buffer without clearing it,
    // the request would have more than the one line counted at the end.
    buf->SetField(5, 5, "resto");
    ASSERT_TRUE(TekalSrv::ConsultaSufVal("8471.30.12.000", "2", *buf));
    EXPECT_EQ(buf->GetField(1, 1), "Sufijo");
    EXPECT_EQ(servicios.Pedidos("sg_sufval").back().size(), 1u) << "cleared before the request";
}

// The importer's query with the office's database out of reach and then back: while it is
// out of reach the query answers nothing (no refusal, no "no communication" box, no call):
// the database's error reaches the caller's action, which shows it with what to check; once
// it is back the first query answers what the customs server says.
class WrappersEnElServidor : public testsupport::ServerOnly<WrappersTestBase> {};

TEST_F(WrappersEnElServidor, ImpExpWithTheDatabaseOutOfReachRaisesItsErrorAndAnswersOnceBack) {
    servicios.Responde("sd_ipr", {"30712345674", "001"},
                       Ok({{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}}));
    std::vector<std::string> datos;
    // Both modes must let the error through: the silent one must not turn it into a number, nor
    // the other into a box.
    for (bool conCaja : {true, false}) {
        SCOPED_TRACE(conCaja ? "with its boxes" : "silent");
        const size_t antes = host.Boxes().size();
        // Boxes and requests are counted before the outage, so anything added during it shows as a
        // difference.
        const size_t pedidos = servicios.Pedidos("sd_ipr").size();
        std::string errOut = conCaja ? "" : "0";
        {
            // The database is out of reach only while this object lives; the inner braces end the
            // outage before the query is asked again.
            coretest::BaseCaida caida;
            try {
                TekalSrv::ConsultaImpExp("30712345674", datos, conCaja, errOut);
                // Reached only when the query returns instead of raising, which is a failure
                // whatever it returned.
                ADD_FAILURE() << "answered " << errOut;
            } catch (const rt::Error& e) {
                EXPECT_NE(e.Description().find("cannot be reached"), std::string::npos)
                    << e.Description();
            }
        }
        EXPECT_EQ(host.Boxes().size(), antes) << (Cajas().empty() ? "" : Cajas().back());
        // The error leaves errOut as the caller set it, so the mode it stands for still holds for
        // the next call.
        EXPECT_EQ(errOut, conCaja ? "" : "0");
        EXPECT_EQ(servicios.Pedidos("sd_ipr").size(), pedidos);

        // The same call again, with nothing in between to reconnect: the query must recover by
        // itself.
        ASSERT_TRUE(TekalSrv::ConsultaImpExp("30712345674", datos, conCaja, errOut));
        EXPECT_EQ(datos.at(5), "5");
        // Asked with the flag false in both rounds, so not found adds no box and the count below
        // still has to match the first one.
        EXPECT_FALSE(TekalSrv::ConsultaImpExp("30999999999", datos, false, errOut = ""));
        EXPECT_EQ(errOut, "422");
        EXPECT_EQ(host.Boxes().size(), antes);
    }
}

class DatoComplementarioTestBase : public Servidor {
  protected:
    using Servidor::Servidor;
    void SetUp() override {
        Servidor::SetUp();
        Ptr("TIPO", 1, "N");
        Ptr("TIPO", 2, "T");
        Ptr("TIPO", 3, "L");
        Ptr("TIPO", 4, "F");
        Ptr("TABON", 1, "S");
        Ptr("TABON", 2, "N");
        // The rows of ZCP are chosen by validity at the operation date. In 2026 those added by Zcp
        // are in force, while VIEJO, which ended in 2001, counts as missing although its kind is
        // numeric.
        db->SetOperDate("17/12/2026");
        Zcp("NUM", "N", "999.99");
        Zcp("TXT", "T", "");
        Zcp("LOG", "L", "");
        Zcp("FEC", "F", "");
        // A kind outside N, T, L and F, for the rule applied to any other letter.
        Zcp("OTRO", "Z", "");
        tdb.Insert("ZCP", {{"CZCP", "VIEJO"},
                           {"CZCPTYP", "N"},
                           {"DZCPINI", rt::Date(2000, 1, 1)},
                           {"DZCPFIN", rt::Date(2001, 1, 1)}});
    }
    // Adds a value code in force from 2000 to 3000, with its kind and mask; only NUM is given a
    // mask, 999.99.
    void Zcp(const char* codigo, const char* tipo, const char* mascara) {
        tdb.Insert("ZCP", {{"CZCP", codigo},
                           {"CZCPTYP", tipo},
                           {"CZCPMASCAR", mascara},
                           {"DZCPINI", rt::Date(2000, 1, 1)},
                           {"DZCPFIN", rt::Date(3000, 12, 31)}});
    }
};

class DatoComplementarioTest : public testsupport::OnEngine<DatoComplementarioTestBase> {};

TEST_P(DatoComplementarioTest, EachKindOfValueIsCheckedByItsRule) {
    // With the mask 999.99, "123,45" passes as 123.45, "1234,5" has one digit too many before the
    // point and "12,345" one too many after it. The value is rewritten even when it is refused:
    // "12a" comes back as "12A". For texts, 40 characters is the last accepted length.
    struct Caso {
        const char* codigo;
        std::string valor;
        const char* escrito;  // the value as written back
        const char* mensaje;  // "" when accepted
    } casos[] = {
        {"NUM", "123,45", "123.45", ""},
        {"NUM", "1234,5", "1234.5", "El formato del número es incorrecto."},
        {"NUM", "12,345", "12.345", "El formato del número es incorrecto."},
        {"NUM", "12a", "12A", "El valor debe ser numérico."},
        {"TXT", std::string(40, 'x'), "", ""},
        {"TXT", std::string(41, 'x'), "",
         "La longitud del dato ingresado no debe superar los 40 caracteres."},
        {"VIEJO", "12", "12", ""},  // no valid row: a text
        {"SINFILA", std::string(41, 'x'), "",
         "La longitud del dato ingresado no debe superar los 40 caracteres."},
        {"LOG", "s", "S", ""},
        {"LOG", "X", "X", "Solo se permiten valores 'S' ó 'N'"},
        {"LOG", "SS", "SS", "Valor lógico incorrecto."},
        {"LOG", "1", "1", "Valor lógico incorrecto."},
        {"FEC", "29/02/2004", "29/02/2004", ""},
        {"FEC", "29/02/2005", "29/02/2005", "Formato de Fecha Incorrecto (dd/mm/aaaa)"},
        {"FEC", "1/2/2004", "1/2/2004", "Formato de Fecha Incorrecto (dd/mm/aaaa)"},
        {"FEC", "31/12/1799", "31/12/1799", "Fecha Inválida: debe ser superior a 01/01/1800"},
        {"OTRO", "ABC", "ABC", ""},
        {"OTRO", "12", "12", "Debe ingresar un texto."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.valor);
        std::string valor = c.valor, errOut = "0";
        // Starts as true so that a refusal has to bring it down; afterwards it must agree with the
        // returned value.
        bool ok = true;
        const bool r = TekalSrv::ValidaDatoComplementario(ok, c.codigo, valor, errOut);
        EXPECT_EQ(r, *c.mensaje == 0);
        EXPECT_EQ(ok, r);
        // An empty expected value means that the rewritten one is not checked, as with the long
        // texts.
        if (*c.escrito) {
            EXPECT_EQ(valor, c.escrito);
        }
        if (*c.mensaje) {
            EXPECT_EQ(errOut, c.mensaje);
        }
    }
}

TEST_P(DatoComplementarioTest, NonSilentFailuresAreBoxesTitledZozerur) {
    std::string valor = "12a", errOut;
    bool ok = true;
    EXPECT_FALSE(TekalSrv::ValidaDatoComplementario(ok, "NUM", valor, errOut));
    // Here the title is a fixed word, not a numbered message, and errOut stays empty because the
    // box has already told the user.
    EXPECT_EQ(Cajas().back(), "Zozerur|El valor debe ser numérico.");
    EXPECT_EQ(errOut, "");
    // Blanks alone count as no value, and this is checked whatever the kind. In silent mode errOut
    // gets the number with its text, not the bare number that the queries above return.
    valor = "  ";
    EXPECT_FALSE(TekalSrv::ValidaDatoComplementario(ok, "NUM", valor, errOut));
    EXPECT_EQ(host.LastBox().prompt, "9006 - Mensaje 9006");
    errOut = "0";
    EXPECT_FALSE(TekalSrv::ValidaDatoComplementario(ok, "NUM", valor, errOut));
    EXPECT_EQ(errOut, "9006 - Mensaje 9006");
}

// WrappersEnElServidor is not listed because its test is a TEST_F, which needs no engine
// parameter.
TEKAL_ON_BOTH_ENGINES(WrappersTest);
TEKAL_ON_BOTH_ENGINES(DatoComplementarioTest);

}  // namespace
