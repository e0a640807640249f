// The certificate services over loopback with the test customs server: the requests as
// the server receives them and the replies as the callers read them, the motive test at
// its validity bounds, and the verification answer written onto a certificate list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "certification/CCtc.h"
#include "certification/CtcFnc.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/form.h"
#include "forms/listview.h"
#include "rt/date.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_certificados.h"
#include "testsupport/customs_verctc.h"

namespace {

using testsupport::Linea;
using testsupport::Pedido;

constexpr const char* kCtcA = "CTC00000000001";
constexpr const char* kCtcB = "CTC00000000002";
// Fifteen characters long, so that a cut shows: sd_verctc and sd_canctc receive it as
// "8401.10.00", the first ten, while sd_valctc receives the whole text.
constexpr const char* kPosCtc = "8401.10.00.000X";
constexpr const char* kCuitImp = "30500000001";

// Common ground of the suites below. The four test services hang on the one server of the base
// fixture: a test scripts a reply, makes the call through CtcFnc, then reads back what arrived
// with Pedidos(). A derived fixture that adds its own SetUp must run this one first.
class CtcServiciosBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        // gCodSi is global to the process, so TearDown clears it again; otherwise the value would
        // leak into whichever test runs next.
        Globales::gCodSi = "S";
    }
    void TearDown() override {
        Globales::gCodSi.clear();
        servertest::Servidor::TearDown();
    }
    // A null or unset field becomes "<null>", which keeps it apart from a field that holds an
    // empty text. The refused lines below rely on this to show that C3 and later fields were not
    // filled.
    static std::string Str(ado::Recordset& rs, const char* campo) {
        const rt::Variant v = rs.Value(campo);
        return v.IsNull() || v.IsEmpty() ? "<null>" : UtilFnc::NzStr(v);
    }
    // Every row of a set, the fields named, "|" between them.
    static std::vector<std::string> Filas(ado::Recordset& rs, std::vector<const char*> campos) {
        std::vector<std::string> r;
        // MoveFirst on a set without rows is an error in ADO, hence the test for Bof and Eof
        // together. The rewind makes the result independent of where the call left the cursor; the
        // loop leaves the set at Eof.
        if (!(rs.Bof() && rs.Eof())) rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string f;
            for (const char* c : campos) f += (f.empty() ? "" : "|") + Str(rs, c);
            r.push_back(f);
        }
        return r;
    }

    // These members take the server of the base fixture, which the language builds before them and
    // destroys after them.
    testsupport::VerCtc verctc{server};
    testsupport::CanCtc canctc{server};
    testsupport::ValCtc valctc{server};
    testsupport::ConCtc conctc{server};
};

// A value-parameterised suite: its TEST_P bodies run only because TEKAL_ON_BOTH_ENGINES
// instantiates it at the end.
class CtcServicios : public testsupport::OnEngine<CtcServiciosBase> {};

// ---- sd_verctc ----

TEST_P(CtcServicios, VerCtcSendsThePositionCutToTenAndReadsAcceptedAndRefusedLines) {
    // The 2 and the "12.5" come back as C3 and C4 of the accepted line. C1 and C2 repeat the
    // certificate and line of the request, here 3, so they do not have to be scripted.
    verctc.Certificado(kCtcA, 2, "12.5");
    verctc.Rechaza(kCtcB, "4", "Linea inexistente");
    ado::RecordsetPtr pedido, respuesta;
    CtcFnc::CreaRsVerCtc(pedido, respuesta);
    CtcFnc::AgregaLineaVerCtc(kCtcA, 3, *pedido);
    CtcFnc::AgregaLineaVerCtc(kCtcB, 4, *pedido);
    std::string error;
    // The result tells whether the service answered, not whether the lines were accepted: one of
    // the two lines is refused here and the call is still true. A caller has to look at OK row by
    // row.
    ASSERT_TRUE(CtcFnc::CallSdVerCtc(kCuitImp, kPosCtc, "07", *pedido, *respuesta, error));
    const auto pedidos = verctc.Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    // A request is a header line followed by one line per row of the request set, in the order the
    // rows were added.
    EXPECT_EQ(pedidos[0], (Pedido{{kCuitImp, "8401.10.00", "07"}, {kCtcA, "3"}, {kCtcB, "4"}}));
    // For a refused line the reason takes the place of "OK" and the data fields stay null. The
    // quantity sent as "12.5" reads back as "12,5", because the text form uses the decimal comma.
    EXPECT_EQ(
        Filas(*respuesta, {"OK", "C1", "C2", "C3", "C4"}),
        (std::vector<std::string>{std::string("OK|") + kCtcA + "|3|2|12,5",
                                  std::string("Linea inexistente|") + kCtcB + "|4|<null>|<null>"}));
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_P(CtcServicios, VerificaCtcAsksForOneLineAndAShortPositionGoesWhole) {
    ado::RecordsetPtr respuesta;
    std::string error;
    // "8401.10" has seven characters, fewer than the ten of the cut, and must arrive without
    // padding and without an error.
    ASSERT_TRUE(CtcFnc::VerificaCtc(kCtcA, 7, respuesta, kCuitImp, "8401.10", "07", error));
    EXPECT_EQ(verctc.Pedidos()[0], (Pedido{{kCuitImp, "8401.10", "07"}, {kCtcA, "7"}}));
    EXPECT_EQ(Str(*respuesta, "OK"), "OK");
    EXPECT_EQ(Str(*respuesta, "C2"), "7");
}

TEST_P(CtcServicios, VerCtcRefusalsComeBackSilentlyOrInABoxUnderMessage16) {
    // A state of "!OK" and an empty state are both refusals of the whole request; the second field
    // carries the reason in either case.
    for (const Linea& estado :
         {Linea{"!OK", "Cuit no habilitado"}, Linea{"", "Cuit no habilitado"}}) {
        SCOPED_TRACE(estado[0]);
        host.ClearRecord();
        verctc.Estado(estado);
        ado::RecordsetPtr respuesta;
        // The text in error on entry chooses the mode. With anything in it, as "0" here, the call
        // is silent and replaces the text with the reason; with an empty string it shows a box and
        // leaves the string empty. A caller that passes a fresh string therefore gets the box.
        std::string error = "0";
        EXPECT_FALSE(CtcFnc::VerificaCtc(kCtcA, 1, respuesta, kCuitImp, kPosCtc, "07", error));
        EXPECT_EQ(error, "Cuit no habilitado");
        EXPECT_TRUE(host.Boxes().empty());
        // Even after a refusal the caller holds a created reply set, merely without rows, so it
        // can be examined without a null test.
        EXPECT_TRUE(respuesta->Bof() && respuesta->Eof());
        std::string interactivo;
        EXPECT_FALSE(
            CtcFnc::VerificaCtc(kCtcA, 1, respuesta, kCuitImp, kPosCtc, "07", interactivo));
        EXPECT_EQ(interactivo, "");
        // Cajas() gives "title|text". A refusal puts message 16 in the title and the reason in the
        // text; a call that cannot be made does the reverse, as the last test of this suite shows.
        EXPECT_EQ(Cajas(), std::vector<std::string>{"16 - Mensaje 16|Cuit no habilitado"});
    }
}

// ---- sd_canctc ----

TEST_P(CtcServicios, CanCtcWritesItemsAsWholeNumbersAndQuantitiesWithTwoDecimals) {
    canctc.Imputa(kCtcA, "24001IC04000001K", "12", "3", "1111.11.11", 2);
    canctc.Rechaza(kCtcA, "24001IC04000002K", "1", "1", "Saldo insuficiente");
    ado::RecordsetPtr pedido, respuesta;
    CtcFnc::CreaRsCanCtc(pedido, respuesta);
    // The item numbers lose their leading zeros on the way, "0012" to "12" and "0003" to "3". The
    // quantity 0.005 is an exact half at two decimals and goes out as "0.01": rounding to the even
    // digit would give "0.00".
    CtcFnc::AgregaLineaCanCtc("24001IC04000001K", "0012", "0003", rt::Decimal::Parse("1234.5"),
                              rt::Decimal::Parse("0.005"), *pedido);
    CtcFnc::AgregaLineaCanCtc("24001IC04000002K", "0001", "0001", rt::Decimal::Parse("7"),
                              rt::Decimal::Parse("7"), *pedido);
    std::string error;
    ASSERT_TRUE(
        CtcFnc::CallSdCanCtc(kCuitImp, kPosCtc, "07", kCtcA, "P1", *pedido, *respuesta, error));
    EXPECT_EQ(canctc.Pedidos()[0], (Pedido{{kCuitImp, "8401.10.00", "07", kCtcA, "P1"},
                                           {"24001IC04000001K", "12", "3", "1234.50", "0.01"},
                                           {"24001IC04000002K", "1", "1", "7.00", "7.00"}}));
    // The reason of a refused line is its field 0.
    EXPECT_EQ(Filas(*respuesta, {"OK", "C1", "C2", "C3", "C4", "C5"}),
              (std::vector<std::string>{"OK|24001IC04000001K|12|3|1111.11.11|2",
                                        "Saldo insuficiente|24001IC04000002K|1|1|<null>|<null>"}));
}

TEST_P(CtcServicios, VerificaCanCtcSendsOneLineAndAnEmptyRequestSendsLineZeroAlone) {
    ado::RecordsetPtr respuesta;
    std::string error;
    // Mind the argument order: the first quantity, 10, stands before the certificate and the
    // second, 4, near the end, yet they travel side by side as the last two fields of the line.
    ASSERT_TRUE(CtcFnc::VerificaCanCtc("24001IC04000001K", "0002", "0001", rt::Decimal::Parse("10"),
                                       kCtcA, respuesta, kCuitImp, kPosCtc, "07", "P1",
                                       rt::Decimal::Parse("4"), error));
    // Index 1 is the first data line, since index 0 of a request is its header.
    EXPECT_EQ(canctc.Pedidos()[0][1], (Linea{"24001IC04000001K", "2", "1", "10.00", "4.00"}));
    // Nothing was scripted for this line, so the test service refuses it with this reason. It is a
    // refusal of the line and not of the request, which is why the call above gave true.
    EXPECT_EQ(Str(*respuesta, "OK"), testsupport::CanCtc::kSinCancelacion);

    ado::RecordsetPtr pedido;
    // Both sets are created anew, so the row of the previous reply cannot be taken for an answer
    // to the next request.
    CtcFnc::CreaRsCanCtc(pedido, respuesta);
    // A success without reply lines has no first row: the unexpected-error path.
    EXPECT_FALSE(
        CtcFnc::CallSdCanCtc(kCuitImp, kPosCtc, "07", kCtcA, "P1", *pedido, *respuesta, error));
    // The header did reach the server although the call gave false: the failure arises on reading
    // the reply, not on sending.
    EXPECT_EQ(canctc.Pedidos()[1], (Pedido{{kCuitImp, "8401.10.00", "07", kCtcA, "P1"}}));
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].title, "Rozoraduvada ZAZ");
}

TEST_P(CtcServicios, CanCtcRefusalIsShownUnderMessage16) {
    // This is a refusal of the whole request, unlike a refused line: the call gives false and,
    // with error empty, shows the reason in a box.
    canctc.Estado({"!OK", "Certificado vencido"});
    ado::RecordsetPtr respuesta;
    std::string error;
    EXPECT_FALSE(CtcFnc::VerificaCanCtc("24001IC04000001K", "1", "1", rt::Decimal(1), kCtcA,
                                        respuesta, kCuitImp, kPosCtc, "07", "P1", rt::Decimal(1),
                                        error));
    EXPECT_EQ(Cajas(), std::vector<std::string>{"16 - Mensaje 16|Certificado vencido"});
}

// ---- sd_valctc ----

class ValCtcServicioBase : public CtcServiciosBase {
  protected:
    using CtcServiciosBase::CtcServiciosBase;
    // The caller's certificate before the call: one input of its own.
    void SetUp() override {
        CtcServiciosBase::SetUp();
        // The values differ from those the service answers (version 9 against 2, order 5 against 1
        // and 2), so a field left over from before, or overwritten too early, shows up.
        previo.SetICTC("PREVIO");
        previo.SetVersion(9);
        previo.SetCantidad(rt::Decimal(3));
        Ctc::Insumos(previo).Add(5, "5555.55.55", "01", rt::Decimal(1), 0, 0);
    }
    // An ASSERT in a helper ends the helper alone; the calling test goes on. The count is asserted
    // first because Item(1) needs an element to be there.
    void EsperaIntacto() {
        EXPECT_EQ(previo.ICTC(), "PREVIO");
        EXPECT_EQ(previo.Version(), 9);
        EXPECT_EQ(previo.Cantidad(), rt::Decimal(3));
        ASSERT_EQ(Ctc::Insumos(previo).Count(), 1);
        EXPECT_EQ(Ctc::Insumos(previo).Item(1)->Orden(), 5);
    }
    CCtc previo;
};

class ValCtcServicio : public testsupport::OnEngine<ValCtcServicioBase> {};

TEST_P(ValCtcServicio, ReadsTheCertificateAndItsInputsIntoTheCallersObject) {
    // The first line describes the certificate: identifier, version, position, unit, quantity.
    // Each later one is an input: order, position, unit, quantity, Merma, Resid. The seventh field
    // of the last line lies beyond that layout and must do no harm.
    valctc.Certificado(kCtcA, {{kCtcA, "2", "8401.10.00", "07", "1234.5"},
                               {"1", "1111.11.11", "01", "50.25", "10.5", "20"},
                               {"2", "2222.22.22", "02", "7", "0", "0.5", "ignorado"}});
    // Taken before the call on purpose: the address compared further down shows that the
    // collection is refilled in place, so a reference the caller already holds goes on showing the
    // current inputs.
    CInsumos& coleccion = Ctc::Insumos(previo);
    std::string error;
    ASSERT_TRUE(CtcFnc::CallSdValCtc(kCtcA, kCuitImp, kPosCtc, "07", previo, error));
    // Here the request is a single line and the position goes uncut, with the certificate ahead of
    // the cuit.
    EXPECT_EQ(valctc.Pedidos()[0], (Pedido{{kCtcA, kCuitImp, kPosCtc, "07"}}));
    EXPECT_EQ(previo.ICTC(), kCtcA);
    EXPECT_EQ(previo.Version(), 2);
    EXPECT_EQ(previo.PosNCM(), "8401.10.00");
    EXPECT_EQ(previo.UniMed(), "07");
    EXPECT_EQ(previo.Cantidad(), rt::Decimal::Parse("1234.5"));
    EXPECT_EQ(&Ctc::Insumos(previo), &coleccion);
    // Two and not three: the input of order 5 that was there before the call is replaced, not
    // added to.
    ASSERT_EQ(coleccion.Count(), 2);
    const CInsumo& a = *coleccion.Item(1);
    EXPECT_EQ(a.Orden(), 1);
    EXPECT_EQ(a.PosNCM(), "1111.11.11");
    EXPECT_EQ(a.UnidadMed(), "01");
    EXPECT_EQ(a.Cantidad(), rt::Decimal::Parse("50.25"));
    EXPECT_DOUBLE_EQ(a.Merma(), 10.5);
    EXPECT_DOUBLE_EQ(a.Resid(), 20);
    EXPECT_DOUBLE_EQ(coleccion.Item("2")->Resid(), 0.5);
    // The used quantity is no part of the reply and starts at zero; it is for the caller to fill
    // in after the read.
    EXPECT_TRUE(a.CantUtil().IsZero());
}

TEST_P(ValCtcServicio, ACertificateWithoutInputLinesIsReadWithAnEmptyCollection) {
    // A certificate line alone is a complete answer here, whereas sd_canctc treats a success
    // without data lines as an error. The earlier input must still be removed.
    valctc.Certificado(kCtcA, {{kCtcA, "1", "8401.10.00", "07", "100"}});
    std::string error = "0";
    ASSERT_TRUE(CtcFnc::CallSdValCtc(kCtcA, kCuitImp, kPosCtc, "07", previo, error));
    EXPECT_EQ(Ctc::Insumos(previo).Count(), 0);
    // A success does not touch error, so the "0" remains. The return value, not the text, tells
    // success from failure.
    EXPECT_EQ(error, "0");
}

TEST_P(ValCtcServicio, AnAnswerThatFailsPartWayLeavesTheObjectAsItCame) {
    // The first case fails latest, at its second input, when the certificate line and one input
    // have already been read; the other two fail on the certificate line itself. For the object to
    // stay intact, the whole reply has to be read before anything of it is written there.
    struct Caso {
        const char* nombre;
        std::vector<Linea> lineas;
    } casos[] = {
        {"repeated order number",
         {{kCtcA, "2", "8401.10.00", "07", "100"},
          {"1", "1111.11.11", "01", "5", "0", "0"},
          {"1", "2222.22.22", "01", "5", "0", "0"}}},
        {"version not a whole number", {{kCtcA, "dos", "8401.10.00", "07", "100"}}},
        {"quantity not a number", {{kCtcA, "2", "8401.10.00", "07", "mucho"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        valctc.Certificado(kCtcA, c.lineas);
        std::string error;
        EXPECT_FALSE(CtcFnc::CallSdValCtc(kCtcA, kCuitImp, kPosCtc, "07", previo, error));
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.Boxes()[0].title, "Rozoraduvada ZAZ");
        // The same object serves the three passes, so each one also starts from what the pass
        // before it had to leave alone.
        EsperaIntacto();
    }
}

TEST_P(ValCtcServicio, ARefusalLeavesTheObjectAndGivesTheReason) {
    std::string error = "0";
    // No certificate is scripted, so the test service answers with its reason for an unknown one.
    // The "0" in error keeps the call silent.
    EXPECT_FALSE(CtcFnc::CallSdValCtc("CTC99999999999", kCuitImp, kPosCtc, "07", previo, error));
    EXPECT_EQ(error, testsupport::ValCtc::kSinCertificado);
    EXPECT_TRUE(host.Boxes().empty());
    EsperaIntacto();
    // An empty state counts as a refusal for this service too, now with error empty, so the reason
    // goes to a box.
    valctc.Estado({"", "Sin estado"});
    std::string interactivo;
    EXPECT_FALSE(CtcFnc::CallSdValCtc(kCtcA, kCuitImp, kPosCtc, "07", previo, interactivo));
    EXPECT_EQ(Cajas(), std::vector<std::string>{"16 - Mensaje 16|Sin estado"});
    EsperaIntacto();
}

// ---- sd_conctc ----

Linea CertificadoConsulta(const std::string& ictc, const std::string& version,
                          const std::string& estado, const std::string& cuit) {
    // Six fields given and nine filled in make the fifteen that the set names C1 to C15. The
    // fillers carry their own field number, so "F15" read from C15 shows that nothing was shifted
    // or dropped.
    Linea l{ictc, version, "01/02/2024", estado, cuit, "Obs"};
    for (int c = 7; c <= 15; ++c) l.push_back("F" + std::to_string(c));
    return l;
}

TEST_P(CtcServicios, ConCtcSendsTheCuitInField1AndTheStateInField2) {
    conctc.Certificado(CertificadoConsulta(kCtcA, "1", "VIG", kCuitImp));
    conctc.Certificado(CertificadoConsulta(kCtcA, "2", "VIG", kCuitImp));
    conctc.Certificado(CertificadoConsulta(kCtcB, "1", "ANU", kCuitImp));
    // An input line opens with certificate and version, which become CTC and VERSION in the set;
    // its own fields follow from C1. Both keys are needed: the two versions of the first
    // certificate each have an input of order 1.
    conctc.Insumo({kCtcA, "1", "1", "1111.11.11", "01", "5", "0", "0"});
    conctc.Insumo({kCtcA, "2", "1", "1111.11.11", "01", "6", "1", "2"});
    conctc.Insumo({kCtcA, "2", "2", "2222.22.22", "01", "7", "1", "2"});
    ado::RecordsetPtr certificados, insumos;
    CtcFnc::CreaRsConCtc(certificados, insumos);
    std::string error;
    // The arguments come as certificate, state, cuit, but the request carries the cuit before the
    // state. The fourth field is not an argument; the call adds it itself.
    ASSERT_TRUE(CtcFnc::CallSdConCtc("", "VIG", kCuitImp, *certificados, *insumos, error));
    EXPECT_EQ(conctc.Pedidos()[0], (Pedido{{"", kCuitImp, "VIG", "20123456789"}}));
    EXPECT_EQ(Filas(*certificados, {"C1", "C2", "C4", "C5", "C6", "C15"}),
              (std::vector<std::string>{std::string(kCtcA) + "|1|VIG|" + kCuitImp + "|Obs|F15",
                                        std::string(kCtcA) + "|2|VIG|" + kCuitImp + "|Obs|F15"}));
    EXPECT_EQ(Filas(*insumos, {"CTC", "VERSION", "C1", "C2", "C3", "C4", "C5", "C6"}),
              (std::vector<std::string>{std::string(kCtcA) + "|1|1|1111.11.11|01|5|0|0",
                                        std::string(kCtcA) + "|2|1|1111.11.11|01|6|1|2",
                                        std::string(kCtcA) + "|2|2|2222.22.22|01|7|1|2"}));
}

TEST_P(CtcServicios, ConCtcWithoutDataLinesGivesTwoEmptySetsAndARefusalIsShown) {
    ado::RecordsetPtr certificados, insumos;
    CtcFnc::CreaRsConCtc(certificados, insumos);
    std::string error;
    // Empty filters are sent as empty fields, not left out, so the later fields keep their places.
    // No data lines counts as success here.
    ASSERT_TRUE(CtcFnc::CallSdConCtc("", "", "", *certificados, *insumos, error));
    EXPECT_EQ(conctc.Pedidos()[0], (Pedido{{"", "", "", "20123456789"}}));
    EXPECT_TRUE(certificados->Bof() && certificados->Eof());
    EXPECT_TRUE(insumos->Bof() && insumos->Eof());
    conctc.Estado({"!OK", "Declarante no habilitado"});
    // error is still empty after the successful call, so this refusal is shown in a box.
    EXPECT_FALSE(CtcFnc::CallSdConCtc("", "", "", *certificados, *insumos, error));
    EXPECT_EQ(Cajas(), std::vector<std::string>{"16 - Mensaje 16|Declarante no habilitado"});
}

// ---- The motive test ----

TEST_P(CtcServicios, VerifIngCtcCountsTheMotiveFromItsStartUpToButNotItsEnd) {
    tdb.Insert("PTR", {{"ctpt", "TABON"}, {"aptr", int16_t(1)}, {"cptrnat", "S"}});
    tdb.Insert("DDT", {{"IDDT", "24001IC04000001K"}, {"CDDTMOT", "M1"}});
    tdb.Insert("DDT", {{"IDDT", "24001IC04000002K"}, {"CDDTMOT", "M2"}});
    tdb.Insert("MOT", {{"CMOTMOT", "M1"},
                       {"CMOTIMPEXP", "I"},
                       {"CMOTCTC", "S"},
                       {"DMOTEFF", rt::Date(2024, 3, 1)},
                       {"DMOTFIN", rt::Date(2024, 6, 1)}});
    tdb.Insert("MOT", {{"CMOTMOT", "M2"},
                       {"CMOTIMPEXP", "I"},
                       {"CMOTCTC", "N"},
                       {"DMOTEFF", rt::Date(2024, 3, 1)},
                       {"DMOTFIN", rt::Date(2024, 6, 1)}});
    struct Caso {
        const char* fecha;
        // The validity includes its start and excludes its end: with 1 March to 1 June, the last
        // day of February is too early, 31 May still counts and 1 June no longer does.
        bool m1;
    } casos[] = {
        {"29/02/2024", false}, {"01/03/2024", true}, {"31/05/2024", true}, {"01/06/2024", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fecha);
        // The day that counts is the operation date of the database connection, given as
        // day/month/year, so the test does not depend on the clock.
        db->SetOperDate(c.fecha);
        EXPECT_EQ(CtcFnc::VerifIngCtc("24001IC04000001K", ""), c.m1);
        // The second motive has the same dates but "N" in CMOTCTC, so it fails on the four days
        // alike. The declaration asked for after it has no DDT row and gives a plain false.
        EXPECT_FALSE(CtcFnc::VerifIngCtc("24001IC04000002K", ""));
        EXPECT_FALSE(CtcFnc::VerifIngCtc("24001IC04000003K", ""));
    }
}

// Two rows of the motive valid at the date: the first in the key order of MOT (kind of
// operation, then start) decides, as on the embedded file, on both engines.
TEST_P(CtcServicios, VerifIngCtcReadsTheMotivesRowsInKeyOrder) {
    tdb.Insert("PTR", {{"ctpt", "TABON"}, {"aptr", int16_t(1)}, {"cptrnat", "S"}});
    // For M1 the key order puts "E" before "I", so the "S" row decides; for M2 the January start
    // comes before the February one, again an "S" row. Read in stored order, both motives would
    // meet their "N" row first and give false.
    struct Fila {
        const char *motivo, *impExp, *ctc;
        int mes;
    };
    // Stored against the key order.
    for (const Fila& f :
         {Fila{"M1", "I", "N", 1}, {"M1", "E", "S", 1}, {"M2", "I", "N", 2}, {"M2", "I", "S", 1}})
        tdb.Insert("MOT", {{"CMOTMOT", f.motivo},
                           {"CMOTIMPEXP", f.impExp},
                           {"CMOTCTC", f.ctc},
                           {"DMOTEFF", rt::Date(2024, f.mes, 1)},
                           {"DMOTFIN", rt::Date(2024, 6, 1)}});
    tdb.Insert("DDT", {{"IDDT", "24001IC04000001K"}, {"CDDTMOT", "M1"}});
    tdb.Insert("DDT", {{"IDDT", "24001IC04000002K"}, {"CDDTMOT", "M2"}});
    // With statistics, as a server keeps them, it reads a small table in its physical order.
    if (tdb.OnServer()) tdb.ServerSql("ANALYZE MOT; ANALYZE DDT");
    // By 15 March the four rows have started and none has ended, so the dates alone cannot choose
    // between them.
    db->SetOperDate("15/03/2024");
    EXPECT_TRUE(CtcFnc::VerifIngCtc("24001IC04000001K", ""));
    EXPECT_TRUE(CtcFnc::VerifIngCtc("24001IC04000002K", ""));
}

// ---- The certificate list ----

class ListaCertificadosBase : public CtcServiciosBase {
  protected:
    using CtcServiciosBase::CtcServiciosBase;
    void SetUp() override {
        CtcServiciosBase::SetUp();
        // The first column is the text of the list item, so sub-item n lies in column n + 1: 1 is
        // "Linea", 2 "Version", 3 "Residuo", 4 "Error" and 5 "Otro".
        for (const char* c : {"Id. CTC", "Linea", "Version", "Residuo", "Error", "Otro"})
            lista.AddColumn(c);
        // The first certificate appears twice with different lines, so a search by its text alone
        // would stop at the wrong row.
        lista.AddItem(kCtcA).SetSubItem(1, "1");
        lista.AddItem(kCtcA).SetSubItem(1, "2");
        lista.AddItem(kCtcB).SetSubItem(1, "1");
    }
    // A reply set with rows (OK, C1, C2, C3, C4).
    ado::RecordsetPtr Respuesta(
        std::vector<std::tuple<std::string, std::string, int32_t, int32_t, double>> filas) {
        ado::RecordsetPtr pedido, respuesta;
        CtcFnc::CreaRsVerCtc(pedido, respuesta);
        for (const auto& [ok, c1, c2, c3, c4] : filas) {
            respuesta->AddNew();
            respuesta->SetValue("OK", rt::Variant(ok));
            respuesta->SetValue("C1", rt::Variant(c1));
            respuesta->SetValue("C2", rt::Variant(c2));
            // A refused row keeps C3 and C4 null, as the service call leaves them; the zeros given
            // for such rows are just fillers of the tuple.
            if (ok == "OK") {
                respuesta->SetValue("C3", rt::Variant(c3));
                respuesta->SetValue("C4", rt::Variant(c4));
            }
            respuesta->Update();
        }
        // After the last Update the cursor stands on the last row, and a reader that goes on to
        // Eof from there would miss the others.
        respuesta->MoveFirst();
        return respuesta;
    }
    // The form has to be declared before the list: members are initialised in declaration order,
    // and the list is a reference to a control the form creates.
    forms::Form item{"FItem"};
    forms::ListView& lista = item.Add<forms::ListView>("lVCtc", {0, 0, 5000, 2000});
};

class ListaCertificados : public testsupport::OnEngine<ListaCertificadosBase> {};

TEST_P(ListaCertificados, BuscaLineaCtcMatchesTextAndInputLine) {
    EXPECT_EQ(CtcFnc::BuscaLineaCtc(kCtcA, 2, item), 2);
    EXPECT_EQ(CtcFnc::BuscaLineaCtc(kCtcB, 1, item), 3);
    // Positions count from 1, and a miss gives one more than the number of rows: 4 for a list of
    // three, and 1 for a form without the list. A caller must compare the result with ItemCount()
    // before using it as an index.
    EXPECT_EQ(CtcFnc::BuscaLineaCtc(kCtcB, 2, item), 4);
    forms::Form sinLista{"Otro"};
    EXPECT_EQ(CtcFnc::BuscaLineaCtc(kCtcA, 1, sinLista), 1);
}

TEST_P(ListaCertificados, MuestraResultadoMarksRefusedLinesAndStampsAcceptedOnes) {
    // The row starts with the marks of an earlier refusal, which acceptance has to wipe from both
    // the column and the tooltip.
    lista.Item(1).SetSubItem(4, "error anterior");
    lista.Item(1).SetToolTipText("error anterior");
    auto r = Respuesta({{"OK", kCtcA, 1, 3, 1234.5},
                        {"Linea dada de baja", kCtcA, 2, 0, 0},
                        {"No es de la lista", kCtcB, 9, 0, 0}});
    // True means that something was refused, the opposite of the usual success flag; a reply with
    // nothing but accepted lines gives false.
    EXPECT_TRUE(CtcFnc::MuestraResultadoVerCtc(*r, item));
    EXPECT_TRUE(r->Eof());
    const forms::ListItem& a = lista.Item(1);
    EXPECT_EQ(a.SubItem(2), "3");
    // The remainder is written with a point for the thousands, a decimal comma and two decimals:
    // 1234.5 becomes "1.234,50".
    EXPECT_EQ(a.SubItem(3), "1.234,50");
    EXPECT_EQ(a.SubItem(4), "");
    EXPECT_EQ(a.ToolTipText(), "");
    EXPECT_EQ(a.Tag(), "S");
    const forms::ListItem& b = lista.Item(2);
    EXPECT_TRUE(b.Bold());
    EXPECT_EQ(b.SubItem(4), "Linea dada de baja");
    EXPECT_EQ(b.ToolTipText(), "Linea dada de baja");
    EXPECT_EQ(b.Tag(), "");
    EXPECT_EQ(lista.Item(3).Tag(), "");
    EXPECT_EQ(lista.ItemCount(), 3);
}

TEST_P(ListaCertificados, AllAcceptedGivesFalseAndEveryLineVerified) {
    auto r = Respuesta({{"OK", kCtcA, 1, 1, 0}, {"OK", kCtcA, 2, 1, 5}, {"OK", kCtcB, 1, 2, 7.25}});
    EXPECT_FALSE(CtcFnc::MuestraResultadoVerCtc(*r, item));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(lista.Item(i).Tag(), "S");
        EXPECT_EQ(lista.Item(i).SubItem(4), "");
    }
    EXPECT_EQ(lista.Item(3).SubItem(3), "7,25");
}

TEST_P(ListaCertificados, MarcaLineaErrorWritesColumnFive) {
    // This writes sub-item 5, while a refusal by the service goes to sub-item 4, so the two texts
    // do not overwrite each other in the columns. The tooltip is shared, and the later one stands.
    CtcFnc::MarcaLineaError(lista.Item(3), "154 - Mensaje 154");
    EXPECT_TRUE(lista.Item(3).Bold());
    EXPECT_EQ(lista.Item(3).SubItem(5), "154 - Mensaje 154");
    EXPECT_EQ(lista.Item(3).ToolTipText(), "154 - Mensaje 154");
}

}  // namespace

namespace {

// ---- A call that cannot be made ----

TEST_P(CtcServicios, ACallWithoutARouteIsMessage16UnderEachServicesTitle) {
    // With SRV empty no service has a route, so the four calls fail before any request leaves.
    tdb.Exec("DELETE FROM SRV");
    // The title is that of the failing service, except for sd_canctc, which uses the general one;
    // sd_valctc and sd_conctc share theirs. The callable takes error by reference, so one case can
    // run in both modes.
    struct Caso {
        const char* servicio;
        const char* titulo;
        std::function<bool(std::string&)> llama;
    };
    CCtc ctc;
    const Caso casos[] = {
        {"sd_verctc", "Servicio de Certificado de tipificacion y clasificacion",
         [&](std::string& e) {
             ado::RecordsetPtr r;
             return CtcFnc::VerificaCtc(kCtcA, 1, r, kCuitImp, kPosCtc, "07", e);
         }},
        {"sd_canctc", "Rozoraduvada ZAZ",
         [&](std::string& e) {
             ado::RecordsetPtr r;
             return CtcFnc::VerificaCanCtc("24001IC04000001K", "1", "1", rt::Decimal(1), kCtcA, r,
                                           kCuitImp, kPosCtc, "07", "P1", rt::Decimal(1), e);
         }},
        {"sd_valctc", "Servicio de validacion del Certificado de tipificacion y clasificacion",
         [&](std::string& e) {
             return CtcFnc::CallSdValCtc(kCtcA, kCuitImp, kPosCtc, "07", ctc, e);
         }},
        {"sd_conctc", "Servicio de validacion del Certificado de tipificacion y clasificacion",
         [&](std::string& e) {
             ado::RecordsetPtr c, i;
             CtcFnc::CreaRsConCtc(c, i);
             return CtcFnc::CallSdConCtc("", "", "", *c, *i, e);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.servicio);
        host.ClearRecord();
        std::string error = "0";
        EXPECT_FALSE(c.llama(error));
        // With text in error on entry, the message itself comes back in it and no box appears.
        EXPECT_EQ(error, "16 - Mensaje 16");
        EXPECT_TRUE(host.Boxes().empty());
        std::string interactivo;
        EXPECT_FALSE(c.llama(interactivo));
        // Asserted first because back() on an empty vector is undefined. The comparison takes the
        // last box, so an earlier one would not disturb it.
        ASSERT_FALSE(host.Boxes().empty());
        EXPECT_EQ(Cajas().back(), std::string(c.titulo) + "|16 - Mensaje 16");
        // A failed call must also give back the normal pointer, or the user would be left with the
        // busy one.
        EXPECT_EQ(forms::ScreenMousePointer(), forms::MousePointer::Default);
    }
}

TEKAL_ON_BOTH_ENGINES(CtcServicios);
TEKAL_ON_BOTH_ENGINES(ValCtcServicio);
TEKAL_ON_BOTH_ENGINES(ListaCertificados);

}  // namespace
