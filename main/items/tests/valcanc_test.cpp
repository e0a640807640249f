// The cancellation check of the item form and the post-shipment item form: every case of
// the table runs on a fresh database with the test customs server on loopback ("sd_canc",
// "sd_cansal", "sd_dbk") and reads back the answer, the boxes shown and the list's marks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/later/ValidacionTotal.h"
#include "items/BatchFnc.h"
#include "items/FItem.h"
#include "items/Install.h"
#include "rt/date.h"
#include "rt/error.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_cancelaciones.h"
#include "testsupport/customs_dbk.h"
#include "testsupport/item_fixtures.h"
#include "valcanc.h"

namespace {

namespace canc = testsupport::cancelaciones;
using valcanctest::FormaPrueba;

// Title half of the boxes that show a bare numbered message. Other boxes in the table are titled
// "Item", "Error" or "VOR - Error", so an expected string checks the title as well as the text.
constexpr const char* kError = "Sistema Informático Novra - Error";
constexpr const char* kCtcValcanc = "CTC000000000001";

// Cancelled declarations of the cases, by destination type (characters 6 to 9).
constexpr const char* kConsig1 = "23001CSG1000001A";   // ECONSIG group C1
constexpr const char* kConsig2 = "23001CSG2000002B";   // ECONSIG group C2
constexpr const char* kAsociada = "23001ECB1000003C";  // ECANBI, the associated declaration
// Many cases enter this IT01 line already tagged "S", which keeps sd_canc out of the way and lets
// the rule under test decide.
constexpr const char* kOtra = "23001IT01000004D";
constexpr const char* kAgencia1 = "23001IC04000005E";  // agency AG1
constexpr const char* kAgencia2 = "23001IC05000006F";  // agency AG2
constexpr const char* kDbkAcepta = "23001DBKI000007G";
constexpr const char* kDbkRechaza = "23001DBKI000008H";

// Identifiers of the customs system with their check letters, answered by "sd_canc".
std::string ConLetra(const std::string& quince) {
    // The letter is computed on the fifteen characters, so the id scripted in the server and the
    // id entered in the list come from the same call and cannot drift apart.
    return quince + Catalogo::LetraControl(quince);
}
std::string Disponible() {
    return ConLetra("23001IT01000120");
}
std::string Rechazada() {
    return ConLetra("23001IT01000121");
}

// The scenarios are plain lambdas that get this fixture as an argument, not members of it. What
// they change or read back therefore has to be public, including the base class members exposed
// again with using.
class ValCancBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        // The base class goes first because the rows, the operation date and the scripted replies
        // below work on the database and the server that it holds.
        servertest::Servidor::SetUp();
        // The reference rows in a few statements: the cases differ in what they add.
        testsupport::FilasDeReferencia filas(tdb);
        testsupport::LineasCancelacion(filas);
        canc::Responde(servicios);
        db->SetOperDate(canc::kHoy);
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        // Each text is built from its number, so a box with "6005 - Mensaje 6005" shows that the
        // check looked up that very row.
        for (int n : {157, 158, 159, 160, 161, 165, 1067, 2218, 6005, 6006, 9204})
            filas.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        // SAL1 is an exit; CTC1 requires a certificate for option 2 items.
        valcanctest::TiposDeLosCasos(filas);
        // With CTC1 in SINCTRL an empty list does not end in 6005. The cases for 157 and 158 enter
        // no lines and rely on this to reach the certificate checks.
        filas.FilaPtr("SINCTRL", "CTC1");
        // Codes that a destination type can name in CSTAECNC. The cases that send or book a
        // certificate line put L1 there; the case for 165 leaves the column alone.
        for (const char* e : {"L1", "L2"}) filas.FilaPtr("ELECAN", e);
        // The gathered rows are written here, before the two updates. An UPDATE run earlier would
        // match no row and change nothing, without any error.
        filas.Send();
        tdb.Exec("UPDATE STA SET CSTASAL = 'S' WHERE ISTA = 'SAL1'");
        // IC05 gets an agency of its own so that its lines are totalled apart from those of IC04.
        tdb.Exec("UPDATE STA SET CSTAORG = 'AG2' WHERE ISTA = 'IC05'");
        // Only IC04 and IC05 are scripted as types that SAL1 may cancel; the IT02 case depends on
        // there being no such reply for its type.
        servicios.Responde("sd_cansal", {"SAL1", "IC04"}, testsupport::Ok());
        servicios.Responde("sd_cansal", {"SAL1", "IC05"}, testsupport::Ok());
        // Replies are keyed by the exact arguments. Item and subitem are plain numbers here, so a
        // line entered as "0001" finds its reply only because the check drops the leading zeros.
        servicios.Responde("sd_canc", {Disponible(), "1", "1"},
                           testsupport::Ok({{"IT01", "CANC", "10001", "31/12/2024", canc::kPosicion,
                                             "", "N", "100.5", "7", canc::kCuit}}));
        servicios.Responde("sd_canc", {Rechazada(), "1", "1"},
                           testsupport::Err("La destinación está anulada"));
        suplentes.Instala(instala);
        // The default declaration is of a suspensive type outside SINCTRL, so a case that adds
        // nothing ends in 6005. A case that needs another type calls EnCurso again, and the form
        // then holds the id of the last one.
        EnCurso("CANP");
    }
    void TearDown() override {
        // The replaced entries are taken out before the base class tears down and while the
        // members they work with still exist.
        instala.Quita();
        servertest::Servidor::TearDown();
    }

  public:
    using coretest::CoreDb::tdb;
    using servertest::Servidor::servicios;
    // The declaration in course, of that destination type, with its associated declaration.
    void EnCurso(const std::string& tipo, const std::string& idal = "") {
        forma.iddt = valcanctest::EnCurso(tdb, tipo, idal, canc::kCuit);
    }
    // Makes the certificate agree with the item: its position is the first ten characters of the
    // item's position. It has one input, of order 3, which lines name in column 20.
    void Certificado() {
        ctc.SetICTC(kCtcValcanc);
        suplentes.cert.posNcm = std::string(canc::kPosicion).substr(0, 10);
        suplentes.cert.insumos.Add(3, "3901.10.00", "07", 10, 0, 0);
    }
    // Runs the check with whatever the case left in the fixture, so every change has to be made
    // before this call. Position, unit "07" and date are the same for the whole table.
    bool Valida() {
        return BatchFnc::ValidaCancelaciones(forma, canc::kHoy, canc::kPosicion, "07",
                                             forma.declarada, forma.post, cStaDbk, ctc, tipoItem,
                                             "AR", "AR", 1, "07", 1, "1", "");
    }

    FormaPrueba forma;
    CCtc ctc;
    std::string cStaDbk = "N";
    std::string tipoItem = "N";
    valcanctest::Suplentes suplentes;
    // Built on the base class's server, which is constructed before any member of this class.
    testsupport::DrawBackDbk dbk{server};
    // Declared last, so it is destroyed first, before suplentes and dbk.
    coretest::Instalaciones instala;
};

class ValCanc : public testsupport::OnEngine<ValCancBase> {};

// One row of the table. The boxes are compared as a whole list, so an empty cajas also asserts
// that nothing was shown.
struct Escenario {
    const char* nombre;
    std::function<void(ValCancBase&)> prepara;
    bool resultado;
    std::vector<std::string> cajas;  // "title|prompt" of every box shown
    // Runs after the result and the boxes are compared. It may be left empty because the test
    // looks before calling it; prepara is called without such a look.
    std::function<void(ValCancBase&)> verifica = {};
};

// Fills prepara where the default state is the case. An empty std::function there would throw
// std::bad_function_call.
void Ninguno(ValCancBase&) {}

// The table is built before main runs, and the refused-line case calls Rechazada() for its
// expected box at that point. Catalogo::LetraControl must therefore work without anything that
// SetUp prepares.
const Escenario kEscenarios[] = {
    {"a type neither suspensive nor exit needs no check, whatever the list holds",
     [](ValCancBase& t) {
         t.EnCurso("NOS1");
         t.forma.Linea(canc::kRechazada, "1", "1", "5");
     },
     true,
     {},
     [](ValCancBase& t) { EXPECT_TRUE(t.servicios.Pedidos("sd_canc").empty()); }},
    {"an item of type D needs no check", [](ValCancBase& t) { t.tipoItem = "D"; }, true, {}},
    {"an empty list of a suspensive type outside SINCTRL: 6005 and the focus",
     Ninguno,
     false,
     {std::string(kError) + "|6005 - Mensaje 6005"},
     [](ValCancBase& t) { EXPECT_EQ(t.forma.enfoquesDeclaracion, 1); }},
    {"the same type in SINCTRL passes on the item form",
     [](ValCancBase& t) { testsupport::FilaPtr(t.tdb, "SINCTRL", "CANP"); },
     true,
     {}},
    {"and still gives 6005 on the post-shipment form",
     [](ValCancBase& t) {
         testsupport::FilaPtr(t.tdb, "SINCTRL", "CANP");
         // The SINCTRL row is the same as in the case before; only this flag differs, which shows
         // that the exemption holds for the item form alone.
         t.forma.post = true;
         t.forma.fechaOficializacion = canc::kHoy;
     },
     false,
     {std::string(kError) + "|6005 - Mensaje 6005"}},
    {"a drawback destination needs no cancellations",
     [](ValCancBase& t) { t.cStaDbk = "S"; },
     true,
     {}},
    {"NOCANCDIT under STAEXC skips the missing-cancellations rule",
     [](ValCancBase& t) {
         testsupport::FilaPtr(t.tdb, "STAEXC", "CANP");
         t.forma.LVVen.AddItem("NOCANCDIT");
     },
     true,
     {}},
    {"NOCANCDIT under STAEXC with lines is refused with 2218",
     [](ValCancBase& t) {
         testsupport::FilaPtr(t.tdb, "STAEXC", "CANP");
         t.forma.LVVen.AddItem("NOCANCDIT");
         // The arguments are declaration, item, subitem, quantity, extra cells as column and
         // value, and the tag. The same setup with an empty list passes, so this one line is what
         // brings 2218.
         t.forma.Linea(kOtra, "1", "1", "5", {}, "S");
     },
     false,
     {std::string(kError) + "|2218 - Mensaje 2218"}},
    {"no line of the own type's consumption group: 9204",
     [](ValCancBase& t) {
         t.EnCurso("PRO1");
         t.forma.Linea(kConsig2, "1", "1", "5", {}, "S");
     },
     false,
     {std::string(kError) + "|9204 - Mensaje 9204"},
     [](ValCancBase& t) { EXPECT_EQ(t.forma.enfoquesDeclaracion, 1); }},
    {"one line of the group is enough",
     [](ValCancBase& t) {
         t.EnCurso("PRO1");
         // PRO1 belongs with group C1. This C2 line alone gives 9204, but beside the C1 line below
         // it does no harm.
         t.forma.Linea(kConsig2, "1", "1", "5", {}, "S");
         t.forma.Linea(kConsig1, "1", "1", "5", {}, "S");
     },
     true,
     {}},
    {"a change-of-regime type without a line it may cancel: 482",
     [](ValCancBase& t) {
         t.EnCurso("CNBS");
         t.forma.Linea(kOtra, "1", "1", "5", {}, "S");
     },
     false,
     {std::string(kError) + "|482 - Mensaje 482"}},
    {"a required certificate missing: 157",
     [](ValCancBase& t) {
         t.EnCurso("CTC1");
         // The type now demands a certificate while ctc keeps no number, and that combination
         // gives 157.
         t.tdb.Exec("UPDATE STA SET CSTARCTC = 'S', CSTAQITEMC = 'Q2' WHERE ISTA = 'CTC1'");
     },
     false,
     {std::string(kError) + "|157 - Mensaje 157"}},
    {"a certificate of another position: 158",
     [](ValCancBase& t) {
         t.EnCurso("CTC1");
         t.Certificado();
         // Overwrites what Certificado() has just set, so it must come after that call.
         t.suplentes.cert.posNcm = "8471.30.19";
     },
     false,
     {std::string(kError) + "|158 - Mensaje 158"}},
    {"a weighting factor of 0 on the item form",
     [](ValCancBase& t) {
         // Column 7 holds the weighting factor.
         t.forma.Linea(kOtra, "1", "1", "5", {{7, "0"}}, "S");
     },
     false,
     {"Error|Verificación de datos de las cancelaciones.\nEl valor del campo 'Factor de "
      "ponderación' es incorrecto."}},
    {"the same factor is not checked on the post-shipment form",
     [](ValCancBase& t) {
         t.forma.post = true;
         t.forma.fechaOficializacion = canc::kHoy;
         t.forma.Linea(kOtra, "1", "1", "5", {{7, "0"}}, "S");
     },
     true,
     {}},
    {"a line refused by sd_canc: the server's text with the line, titled with the caption",
     [](ValCancBase& t) {
         t.EnCurso("IC04");
         t.forma.Linea(kOtra, "1", "1", "5", {}, "S");
         // Entered with zeros on purpose of the comparison: the request and the box text both show
         // 1 and 1.
         t.forma.Linea(Rechazada(), "0001", "0001", "5");
     },
     false,
     {"Item - " + Rechazada() + "|La destinación está anulada - " + Rechazada() +
      " Item:1 Subitem:1"},
     [](ValCancBase& t) {
         // The tagged line is not asked again; the loaded one goes as plain numbers.
         const auto pedidos = t.servicios.Pedidos("sd_canc");
         // An ASSERT, because reading pedidos[0] from an empty vector would be undefined
         // behaviour.
         ASSERT_EQ(pedidos.size(), 1u);
         EXPECT_EQ(pedidos[0][0], (std::vector<std::string>{Rechazada(), "1", "1"}));
     }},
    {"a line accepted by sd_canc keeps its tag on the item form",
     [](ValCancBase& t) {
         t.EnCurso("IC04");
         t.forma.Linea(Disponible(), "1", "1", "5", {}, "N");
     },
     true,
     {},
     [](ValCancBase& t) { EXPECT_EQ(t.forma.lstCancel.Item(1).Tag(), "N"); }},
    {"an agency not allowed by sd_cansal",
     [](ValCancBase& t) {
         t.EnCurso("SAL1");
         t.forma.Linea(kAgencia1, "1", "1", "10");
         t.forma.Linea("23001IT02000009J", "1", "1", "10");
         testsupport::TipoDestino(t.tdb, "IT02", "", "");
         // AG3 makes IT02 an agency type like the other two. The IC04 line is allowed, so the box
         // names the second line in its title.
         t.tdb.Exec("UPDATE STA SET CSTAENT = 'S', CSTAORG = 'AG3' WHERE ISTA = 'IT02'");
     },
     false,
     {"Item - 23001IT02000009J|SAL1 No está habilitado a cancelar IT02"}},
    {"two agencies with 10 each against a declared 10",
     [](ValCancBase& t) {
         t.EnCurso("SAL1");
         // The total is taken per agency: 4 + 6 = 10 for AG1 and 10 for AG2. Both equal the
         // declared 10, although all the lines together make 20.
         t.forma.Linea(kAgencia1, "1", "1", "4");
         t.forma.Linea(kAgencia1, "1", "2", "6");
         t.forma.Linea(kAgencia2, "1", "1", "10");
     },
     true,
     {}},
    {"10 and 9 give the agency message",
     [](ValCancBase& t) {
         t.EnCurso("SAL1");
         t.forma.Linea(kAgencia1, "1", "1", "10");
         t.forma.Linea(kAgencia2, "1", "1", "9");
     },
     false,
     {"Item|Las cantidades declaradas no coinciden con las declaraciones de terceros "
      "organismos"}},
    {"drawback lines: one accepted, one refused, annotated before Errores en las cancelaciones",
     [](ValCancBase& t) {
         t.EnCurso("CTC1");
         t.Certificado();
         // Columns 5, 6 and 7 are file, order and factor, and they reach the request as typed.
         // Column 17 is left blank, which is sent as "0.000000".
         t.forma.Linea(kDbkAcepta, "0001", "0002", "5", {{5, "EXP1"}, {6, "7"}, {7, "50,00"}});
         // Column 17 is the original quantity. With 3 to cancel and 2 there, the request carries
         // 2.
         t.forma.Linea(kDbkRechaza, "1", "1", "3", {{17, "2"}});
         t.dbk.Acepta(kDbkAcepta, "INT0000000000001", {"1234.5", "3.25", "2", "6"});
         t.dbk.Rechaza(kDbkRechaza, "Imputación inexistente");
     },
     false,
     {"Item|Errores en las cancelaciones"},
     [](ValCancBase& t) {
         const auto pedidos = t.dbk.Pedidos();
         // Both lines travel in one request: row 0 is the heading with the item's data, and each
         // line follows as a row in list order.
         ASSERT_EQ(pedidos.size(), 1u);
         EXPECT_EQ(pedidos[0][0], (std::vector<std::string>{canc::kCuit, canc::kPosicion, "07",
                                                            "10.00", "P1", "0"}));
         EXPECT_EQ(pedidos[0][1], (std::vector<std::string>{kDbkAcepta, "1", "2", "5.000000",
                                                            "EXP1", "7", "50,00", "0.000000"}));
         EXPECT_EQ(pedidos[0][2][7], "2.000000");  // the smaller of quantity and original
         const forms::ListItem& ok = t.forma.lstCancel.Item(1);
         EXPECT_EQ(ok.Tag(), "S");
         EXPECT_FALSE(ok.Bold());
         // Columns 12 to 15 are two pairs of tax code and amount. The server's 1234.5 is shown as
         // "1.234,50", with a dot for thousands and a decimal comma.
         const std::vector<std::string> columnas = {ok.SubItem(8),  ok.SubItem(10), ok.SubItem(11),
                                                    ok.SubItem(12), ok.SubItem(13), ok.SubItem(14),
                                                    ok.SubItem(15), ok.SubItem(18), ok.SubItem(19)};
         EXPECT_EQ(columnas, (std::vector<std::string>{"N", "S", "INT0000000000001", "630",
                                                       "1.234,50", "632", "3,25", "2,00", "6,00"}));
         const forms::ListItem& no = t.forma.lstCancel.Item(2);
         // The refused line is marked in bold, with the server's text in column 16 and in the
         // tooltip. Its tag stays empty, while the accepted line gets "S".
         EXPECT_TRUE(no.Bold());
         EXPECT_EQ(no.SubItem(16), "Imputación inexistente");
         EXPECT_EQ(no.ToolTipText(), "Imputación inexistente");
         EXPECT_EQ(no.Tag(), "");
     }},
    {"a certificate line goes to the certificate service and books its input",
     [](ValCancBase& t) {
         t.EnCurso("CTC1");
         t.Certificado();
         t.tdb.Exec("UPDATE STA SET CSTAECNC = 'L1' WHERE ISTA = 'CTC1'");
         // The 9 in column 20 is there to be replaced: the service answers with input 3, and the
         // quantity 4 must be booked on that one.
         t.forma.Linea(kOtra, "0001", "0001", "4", {{20, "9"}});
         t.suplentes.respuestaCtc = {{"OK", kOtra, "1", "1", "3901.10.00.000K", "3"}};
     },
     true,
     {},
     [](ValCancBase& t) {
         ASSERT_EQ(t.suplentes.llamadasCtc.size(), 1u);
         EXPECT_EQ(t.suplentes.llamadasCtc[0].nartApu, "1");
         const forms::ListItem& l = t.forma.lstCancel.Item(1);
         EXPECT_EQ(l.Tag(), "S");
         EXPECT_EQ(l.SubItem(3), "3901.10.00.000K");
         EXPECT_EQ(l.SubItem(10), "N");
         EXPECT_EQ(l.SubItem(20), "3");
         EXPECT_EQ(t.suplentes.cert.insumos.FindOrden(3)->CantUtil(), rt::Decimal(4));
         EXPECT_TRUE(t.dbk.Pedidos().empty());
     }},
    {"a certificate-input group over its share: 1067 with order and file",
     [](ValCancBase& t) {
         t.forma.Linea(kOtra, "1", "1", "5", {}, "S");
         // The order 7 and the file EXP1 in the box come from the replaced group check; the line
         // itself has neither.
         t.suplentes.grupo = false;
     },
     false,
     {"Item|1067 - Mensaje 1067 - Orden: 7 - Expediente: EXP1"}},
    {"a certificate whose lines book no input: 1102",
     [](ValCancBase& t) {
         t.EnCurso("CTC1");
         t.Certificado();
         // "S" in column 10 marks a drawback line, so it books nothing on the certificate.
         t.forma.Linea(kDbkAcepta, "1", "1", "5", {{10, "S"}}, "S");
     },
     false,
     {"Item|Se se informa el CTC debe indicar las declaraciones que cancela"}},
    {"inputs out of bounds: the certificate's message with the certificate",
     [](ValCancBase& t) {
         t.EnCurso("CTC1");
         t.Certificado();
         t.tdb.Exec("UPDATE STA SET CSTAECNC = 'L1' WHERE ISTA = 'CTC1'");
         // The tag spares the line a new request but not the booking: its 5 are added to input 3
         // before the bounds are judged, as the read-back shows.
         t.forma.Linea(kOtra, "1", "1", "5", {{20, "3"}}, "S");
         t.suplentes.cert.errorInsumos = 160;
     },
     false,
     {std::string("Item|160 - Mensaje 160 - CTC: ") + kCtcValcanc},
     [](ValCancBase& t) {
         EXPECT_EQ(t.suplentes.cert.insumos.FindOrden(3)->CantUtil(), rt::Decimal(5));
     }},
    {"a type that allows neither certificate mode: 165",
     [](ValCancBase& t) {
         t.EnCurso("CTC1");
         t.Certificado();
         // Unlike the case above, CSTAECNC is not set to L1 here, and that alone turns the answer
         // into 165.
         t.forma.Linea(kOtra, "1", "1", "5", {{20, "3"}}, "S");
     },
     false,
     {std::string("Item|165 - Mensaje 165 - CTC: ") + kCtcValcanc}},
    {"an associated total of 10,005 against a declared 10 passes",
     [](ValCancBase& t) {
         t.EnCurso("CNB2", kAsociada);
         // Typed with a decimal comma: 10.005 is 0.005 away from 10 and passes, while the next
         // case is 0.02 away and does not.
         t.forma.Linea(kAsociada, "1", "1", "10,005", {}, "S");
         t.forma.Linea(kOtra, "1", "1", "10", {}, "S");
     },
     true,
     {}},
    {"10,02 is refused with 6006",
     [](ValCancBase& t) {
         t.EnCurso("CNB2", kAsociada);
         t.forma.Linea(kAsociada, "1", "1", "10,02", {}, "S");
         t.forma.Linea(kOtra, "1", "1", "10", {}, "S");
     },
     false,
     {std::string(kError) + "|6006 - Mensaje 6006"}},
    {"other declarations of 5 against an associated 10: 6006",
     [](ValCancBase& t) {
         t.EnCurso("CNB2", kAsociada);
         t.forma.Linea(kAsociada, "1", "1", "10", {}, "S");
         // The associated 10 equals the declared 10, so that comparison holds; the failure comes
         // from 5 against 10.
         t.forma.Linea(kOtra, "1", "1", "5", {}, "S");
     },
     false,
     {std::string(kError) + "|6006 - Mensaje 6006"}},
    {"every line of a change-of-regime type: 6005 temporal",
     [](ValCancBase& t) {
         t.EnCurso("CNB2", kAsociada);
         // The only line is the associated declaration, which leaves no other declaration to
         // cancel.
         t.forma.Linea(kAsociada, "1", "1", "10", {}, "S");
     },
     false,
     {std::string(kError) + "|6005 - Mensaje 6005 temporal"}},
    {"a quantity that is no number: the run-time error's box",
     [](ValCancBase& t) { t.forma.Linea(kOtra, "1", "1", "diez", {}, "S"); },
     false,
     {"VOR - Error|Error [13]: Type mismatch"}},
};

class Casos : public testsupport::OnEngineWith<ValCancBase, size_t> {};

TEST_P(Casos, AnswersShowsAndMarks) {
    // The parameter pairs the engine with an index into the table; element 1 is the index.
    const Escenario& e = kEscenarios[std::get<1>(GetParam())];
    SCOPED_TRACE(e.nombre);
    e.prepara(*this);
    EXPECT_EQ(Valida(), e.resultado);
    EXPECT_EQ(Cajas(), e.cajas);
    if (e.verifica) e.verifica(*this);
}

// The range is taken from the table's size, so a new row runs without further changes. Test names
// come from the index: a row put in the middle renames those after it.
TEKAL_ON_BOTH_ENGINES_WITH(
    Casos, [](const auto& info) { return std::to_string(info.index); },
    ::testing::Range<size_t>(0, std::size(kEscenarios)));

TEST_P(ValCanc, FindsTheLineByNumbersWithoutLeadingZeros) {
    forma.Linea(kOtra, "0001", "0002", "1");
    forma.Linea(kOtra, "1", "3", "1");
    // Rows count from 1. The stored "0001" and "0002" are compared as 1 and 2.
    EXPECT_EQ(BatchFnc::BuscaFilaCancel(kOtra, "1", "2", forma.lstCancel), 1);
    EXPECT_EQ(BatchFnc::BuscaFilaCancel(kOtra, "1", "3", forma.lstCancel), 2);
    // The numbers asked for must come without zeros, or nothing matches. No match gives the row
    // count plus one, here 2 + 1 = 3.
    EXPECT_EQ(BatchFnc::BuscaFilaCancel(kOtra, "0001", "0002", forma.lstCancel), 3);
    EXPECT_EQ(BatchFnc::BuscaFilaCancel(kAsociada, "1", "2", forma.lstCancel), 3);
}

}  // namespace

namespace {

TEST_P(ValCanc, TheItemFormIsCheckedThroughTheInstalledEntries) {
    items::Install();
    EXPECT_TRUE(later::BatchFnc::ValidaCancelacionesBatch.Disponible());
    items::FItem item;
    // The real form has to point at the declaration that SetUp opened; the expected box is that of
    // the first empty-list case.
    item.gAraCall.Iddt = Globales::gIddt;
    EXPECT_FALSE(later::BatchFnc::ValidaCancelaciones(item, canc::kHoy, canc::kPosicion, "07", 10,
                                                      0, "N", ctc, "N", "", "", 0, "", 0, "", ""));
    EXPECT_EQ(Cajas(), (std::vector<std::string>{std::string(kError) + "|6005 - Mensaje 6005"}));
}

TEKAL_ON_BOTH_ENGINES(ValCanc);

}  // namespace
