// The cover check phase over staged records, with the person and VAT-condition services
// of the test customs server over loopback.
#include <gtest/gtest.h>

#include "core/UtilFnc.h"
#include "core/later/LeeArchivo.h"
#include "interface/Comun.h"
#include "interface/tests/portada.h"
#include "rt/error.h"
#include "testsupport/customs_services.h"

namespace interfacetest {
namespace {

// The tests stage records in rs, run VerificaCaratula over them and compare the rows that Filas
// returns with the exact text expected.
class VerificaPortada : public testsupport::OnEngine<Portada> {};

// The first two fields of a finding's row, for cover data and for third parties. Findings with
// their own code in the first field, such as 9106, are written out in full instead.
const std::string kC = "-9999|Verificación de datos de la carátula.|";
const std::string kT = "-9999|Verificación de datos de terceros.|";

TEST_P(VerificaPortada, ACleanCoverPassesAndIsCorrected) {
    // Limpia stages a cover that passes with no findings. The other tests start from it and change
    // one thing or a few, so a change to Limpia affects all of them.
    Limpia();
    EXPECT_TRUE(LeeArchivo::VerificaCaratula(rs)) << testing::PrintToString(Filas());
    EXPECT_TRUE(Filas().empty());
    EXPECT_EQ(Valor("DDT", "ISTA"), "IC04@3");
    EXPECT_EQ(Valor("DDT", "CDDTPRD"), "PRD1@9");
    // Besides its result and the corrected records, a passing check leaves the destination type in
    // Globales and the amounts and indicators in Run(), where they are read here.
    EXPECT_EQ(Globales::gTipoDest, "IC04");
    EXPECT_EQ(LeeArchivo::Run().montoFob, rt::Decimal::Parse("1500.50"));
    EXPECT_EQ(LeeArchivo::Run().indBul, "F");
    EXPECT_EQ(Globales::gAduanaActual, "001");
}

TEST_P(VerificaPortada, EachStoppingFindingIsTheOnlyRow) {
    // cambio breaks one thing in a clean cover and fila is the one row that must result. Office
    // 002 in the record against current office 001 gives 9106, and so does an empty current
    // office.
    struct Caso {
        std::function<void()> cambio;
        std::string fila;
    } casos[] = {
        {[this] { Quita("CDDTBUR"); },
         kC + "No existe el campo CDDTBUR de la tabla DDT., campo = CDDTBUR"},
        {[this] { Cambia("CDDTBUR", "002"); },
         "9106|Verificación de datos de la carátula.|9106 - Mensaje 9106 Linea Nº 2, campo = "
         "CDDTBUR"},
        {[] { Globales::gAduanaActual.clear(); },
         "9106|Verificación de datos de la carátula.|9106 - Mensaje 9106 Linea Nº 2, campo = "
         "CDDTBUR"},
        {[this] { Quita("ISTA"); }, kC + "No existe el campo ISTA de la tabla DDT., campo = ISTA"},
        {[this] { Cambia("ISTA", "XX99"); }, kC + "410 - Mensaje 410 Linea Nº 3, campo = ISTA"},
        {[this] { Quita("NDDTIMMIOE"); },
         kC + "No existe el campo NDDTIMMIOE en la tabla DDT., campo = NDDTIMMIOE"},
        {[this] { Cambia("NDDTIMMIOE", "30700000008"); }, kC + "422 - Mensaje 422"},
        {[this] { Quita("CDDTAGR"); },
         kC + "No existe el campo CDDTAGR en la tabla DDT., campo = CDDTAGR"},
        {[this] { Cambia("CDDTAGR", "20000000001"); },
         kC + "El CUIT del despachante, no pertenece al despachante de conexión. Linea Nº 5, "
              "campo = CDDTAGR"},
        {[this] { tdb.Exec("DELETE FROM GEN"); },
         kC + "492 - Mensaje 492 Linea Nº 3, campo = ISTA"},
    };
    for (auto& c : casos) {
        SCOPED_TRACE(c.fila);
        // Whatever an earlier case altered is set up again first: records, error list, current
        // office and GEN row. The office matters because one case clears it. cambio has to come
        // after Limpia, since it edits the records Limpia stages.
        LeeArchivo::CreaRsArchivo(rs);
        LeeArchivo::LiberaErrores();
        Globales::gAduanaActual = "001";
        Gen({});
        Limpia();
        c.cambio();
        // A marking finding before the stops (an unknown country) shows the run went on.
        EXPECT_FALSE(LeeArchivo::VerificaCaratula(rs));
        // The whole list is compared, so a second finding after the stop fails the case just as a
        // missing one does.
        EXPECT_EQ(Filas(), std::vector<std::string>{c.fila});
    }
}

TEST_P(VerificaPortada, ThirdPartiesFromTheServer) {
    // Both persons are known to the server and differ in state: AC is accepted, while BA leads to
    // finding 420.
    Persona("30700000016", "AC", "SERVIDOR SA", "CALLE 9");
    Persona("30700000024", "BA", "DE BAJA", "X");
    Limpia();
    Trc(2, "80", "30700000016", 20);  // known: name replaced
    Trc(3, "96", "123", 30);          // DNI
    Trc(4, "XX", "30700000016", 40);  // unknown type; a repeated number
    Trc(5, "80", kImportador, 50);    // the importer: 2005 twice
    Trc(6, "80", "30700000024", 60);  // refused state
    Trc(7, "80", "30700000008", 70);  // unknown to the server: kept
    EXPECT_FALSE(LeeArchivo::VerificaCaratula(rs));
    EXPECT_EQ(Filas(), (std::vector<std::string>{
                           kT + "2020 - Mensaje 2020 Linea Nº 40 ( XX ), campo = CTRCTIPDOC",
                           kT + "2005 - Mensaje 2005 Linea Nº 51, campo = CTRCNUMDOC",
                           kT + "2005 - Mensaje 2005 Linea Nº 51, campo = CTRCNUMDOC",
                           kT + "420 - Mensaje 420 Linea Nº 61, campo = CTRCNUMDOC",
                           kT + "9045 - Mensaje 9045, campo = CTRCNUMDOC",
                       }));
    const auto regs = LeeArchivo::detail::Registros(rs);
    // Only an accepted person's name is taken from the server. The refused group 6 keeps ARCHIVO
    // although the server holds a name for it, and so does the unknown group 7.
    EXPECT_EQ(LeeArchivo::detail::Busca(regs, "TRC", "LTRCNOMBRE", 2)->valor, "SERVIDOR SA");
    EXPECT_EQ(LeeArchivo::detail::Busca(regs, "TRC", "LTRCNOMBRE", 6)->valor, "ARCHIVO");
    EXPECT_EQ(LeeArchivo::detail::Busca(regs, "TRC", "LTRCNOMBRE", 7)->valor, "ARCHIVO");
    // Required and forbidden by the destination type.
    for (auto [itrc, fila] : {std::pair{"O", kT + "Falta la tabla TRC. Linea Nº "},
                              std::pair{"P", kT + "La tabla TRC esta prohibida en esta "
                                                  "destinación. Linea Nº 20"}}) {
        LeeArchivo::CreaRsArchivo(rs);
        LeeArchivo::LiberaErrores();
        Gen({{"ITRC", itrc}});
        Limpia();
        if (std::string(itrc) == "P") Trc(2, "80", "", 20);
        EXPECT_FALSE(LeeArchivo::VerificaCaratula(rs));
        EXPECT_EQ(Filas(), std::vector<std::string>{fila});
    }
}

TEST_P(VerificaPortada, AmountsAndTheGenIndicators) {
    // Upper and lower case act differently. P drops the staged MDDTFLE, while under p the staged
    // currency still reaches the currency check, where VIE is refused.
    Gen({{"MDDTFLE", "P"}, {"CDDTDEVASS", "p"}});
    Limpia();
    D("CDDTDEVFLE", "DOL", 20);
    D("MDDTFLE", "10", 21);  // forbidden: dropped, the currency is left alone
    D("CDDTDEVASS", "VIE", 22);
    D("MDDTASS", "5", 23);
    EXPECT_FALSE(LeeArchivo::VerificaCaratula(rs));
    // The freight finding follows from the drop: DOL stays without its amount 10, and a currency
    // alone counts as incomplete.
    EXPECT_EQ(Filas(), (std::vector<std::string>{
                           kC + "Falta la divisa o el importe en el monto del FLETE.",
                           kC + "No es una moneda válida.CDDTDEVASS, MDDTASS",
                       }));
    EXPECT_EQ(Valor("DDT", "MDDTFLE"), "-");
    // The 5 staged with the refused currency does not reach montoSeguro, and the FOB amount is
    // unaffected by either finding.
    EXPECT_EQ(LeeArchivo::Run().montoSeguro, rt::Decimal(0));
    EXPECT_EQ(LeeArchivo::Run().montoFob, rt::Decimal::Parse("1500.50"));
    std::string m;
    // The message tells which half is missing: both, the currency or the amount. m is not cleared
    // between the calls, so each must overwrite the text of the one before.
    EXPECT_FALSE(LeeArchivo::ValidaMonedaMonto("", rt::Decimal(0), m));
    EXPECT_EQ(m, "Ni la moneda ni el monto fueron informados.");
    EXPECT_FALSE(LeeArchivo::ValidaMonedaMonto("", rt::Decimal(1), m));
    EXPECT_EQ(m, "La moneda no fue informada.");
    EXPECT_FALSE(LeeArchivo::ValidaMonedaMonto("DOL", rt::Decimal(0), m));
    EXPECT_EQ(m, "El monto debe ser mayor que 0.");
}

TEST_P(VerificaPortada, RegimeFields) {
    Gen({{"IDAL", "O"}, {"DDDTDJV", "O"}, {"CDDTFACPAG", "O"}});
    Limpia();
    D("CDDTBURDST", "999", 20);
    D("CDDTMOT", "M9", 21);
    D("QDDTREGSUS", "10", 22);
    D("CDDTINCOTE", "CIF", 23);
    EXPECT_FALSE(LeeArchivo::VerificaCaratula(rs));
    // All six rows come from one pass, so none of these findings ends the check, unlike those of
    // EachStoppingFindingIsTheOnlyRow. The order of the rows is part of the expectation.
    EXPECT_EQ(Filas(), (std::vector<std::string>{
                           kC + "430 - Mensaje 430 Linea Nº 20, campo = CDDTBURDST",
                           kC + "450 - Mensaje 450 Linea Nº 22 ( M9 ), campo = QDDTREGSUS",
                           kC + "Falta el campo IDAL en la tabla DDT., campo = IDAL",
                           kC + "No es una fecha de cierre de venta válida., campo = DDDTDJV",
                           kC + "No es una facilidad de pago válida., campo = CDDTFACPAG",
                           kC + "470 - Mensaje 470 Linea Nº 23 ( CIF ), campo = CDDTINCOTE",
                       }));
    // The term against the motive's, the closing date against the operation date.
    LeeArchivo::CreaRsArchivo(rs);
    LeeArchivo::LiberaErrores();
    // Without the O indicators a missing IDAL is no longer a finding, which leaves just the three
    // fields under test.
    Gen({});
    Limpia();
    D("CDDTMOT", "M1", 21);
    D("QDDTREGSUS", "31", 22);
    D("DDDTDJV", "16/03/2007", 23);
    D("CDDTFACPAG", "X", 24);
    EXPECT_FALSE(LeeArchivo::VerificaCaratula(rs));
    EXPECT_EQ(Filas(), (std::vector<std::string>{
                           kC + "452 - Mensaje 452 Linea Nº 22, campo = QDDTREGSUS",
                           kC + "460 - Mensaje 460 Linea Nº 23, campo = DDDTDJV",
                           kC + "510 - Mensaje 510 Linea Nº 24, campo = CDDTFACPAG",
                       }));
}

TEST_P(VerificaPortada, TheVatConditionFromTheServer) {
    Ptr("CTRLIVA", 1, "S");
    servicios.Responde("sd_ctrvrs", {kImportador}, Ok({{"MT", "3"}}));
    Limpia();
    D("CDDTIVA", "RI", 20);
    // A differing VAT condition is corrected, not refused: the result is true although a row is
    // written. A caller that looks only at the result would miss the change, which conCorrecciones
    // records.
    EXPECT_TRUE(LeeArchivo::VerificaCaratula(rs));
    EXPECT_EQ(Filas(), std::vector<std::string>{
                           kT + "El Tipo de IVA de la tabla (MT) es distinto del archivo "
                                "seleccionado (RI)"});
    EXPECT_EQ(Valor("DDT", "CDDTIVA"), "MT@20");
    EXPECT_TRUE(LeeArchivo::Run().conCorrecciones);
    ASSERT_EQ(servicios.Pedidos("sd_ctrvrs").size(), 1u);
    // A failed check ends the phase: no later finding.
    servicios.Responde("sd_ctrvrs", {kImportador}, testsupport::NoOk());
    LeeArchivo::CreaRsArchivo(rs);
    LeeArchivo::LiberaErrores();
    Limpia();
    D("CDDTIVA", "RI", 20);
    // CIF alone would give finding 470, as in RegimeFields. It is staged so that a second row
    // would appear if the check went on after the failed service call.
    D("CDDTINCOTE", "CIF", 23);
    EXPECT_FALSE(LeeArchivo::VerificaCaratula(rs));
    // An ASSERT, because the next line reads the first row and must not run on an empty list.
    ASSERT_EQ(Filas().size(), 1u);
    EXPECT_NE(Filas()[0].find("Linea Nº 20, campo = CDDTIVA"), std::string::npos) << Filas()[0];
}

// A plain TEST, since these routines work on a string alone and need neither records nor an
// engine.
TEST(RutinasCaratula, RegistrationNumberFormat) {
    // Ten characters are split 3-6-1, so 9011234567 becomes 901-123456-7. Nine are left as they
    // are and eleven give a last group of two, and both are then refused with 9090. A result of 0
    // means accepted.
    struct Caso {
        const char *entrada, *formateado;
        int16_t formato;
    } casos[] = {
        {"9011234567", "901-123456-7", 0},
        {"901-123456-7", "901-123456-7", 0},
        {"901123456", "901123456", 9090},
        {"90112345678", "901-123456-78", 9090},
        {"9A1-123456-7", "9A1-123456-7", 9090},
        // Each group needs only to read as a number.
        {"+011234563", "+01-123456-3", 0},
        {"9011.23457", "901-1.2345-7", 0},
    };
    for (const auto& c : casos) {
        // The number is rewritten in place, and the format check then judges the rewritten text,
        // not the entry.
        std::string t = c.entrada;
        LeeArchivo::FormateaNumIns(t);
        EXPECT_EQ(t, c.formateado);
        EXPECT_EQ(LeeArchivo::ValidaFormatoNumIns(t), c.formato) << t;
    }
}

TEST_P(VerificaPortada, MotiveAuthorisationTermAndLinkedOffices) {
    Fila("MOT", "DMOTEFF", "DMOTFIN", kDesde, kHasta,
         {{"CMOTMOT", "MA"}, {"CMOTIMPEXP", "I"}, {"CMOTAUT", "S"}});
    // The result is 0 or a message number. MA requires an authorisation, so an empty one gives
    // 451; M1 does not require one; the unknown ZZ gives 450 even with an authorisation.
    EXPECT_EQ(LeeArchivo::ValidaCmotaut("MA", ""), 451);
    EXPECT_EQ(LeeArchivo::ValidaCmotaut("MA", "123"), 0);
    EXPECT_EQ(LeeArchivo::ValidaCmotaut("M1", ""), 0);
    EXPECT_EQ(LeeArchivo::ValidaCmotaut("ZZ", "1"), 450);
    // m works both ways: with text in it the error number is returned through it, and when it is
    // empty the error is shown in a box, as the call after m.clear() checks.
    std::string m = "x";
    EXPECT_FALSE(LeeArchivo::ValidaQddtregsus(rt::Variant(0), m));
    EXPECT_EQ(m, "2135");
    EXPECT_TRUE(LeeArchivo::ValidaQddtregsus(rt::Variant(3), m));
    m.clear();
    EXPECT_FALSE(LeeArchivo::ValidaQddtregsus(rt::Variant(-1), m));
    EXPECT_EQ(UltimaCaja(), CajaError(2135));
    tdb.Insert("PTR", {{"ctpt", "ADUREEMPVS"},
                       {"aptr", int16_t(1)},
                       {"cptrnat", "A"},
                       {"lptrnat", "001"},
                       {"cptrgr1", "G1"}});
    tdb.Insert("PTR", {{"ctpt", "ADUMANIVS"},
                       {"aptr", int16_t(1)},
                       {"cptrnat", "B"},
                       {"lptrnat", "002"},
                       {"cptrgr1", "G1"}});
    tdb.Insert("PTR", {{"ctpt", "ADUMANIVS"},
                       {"aptr", int16_t(2)},
                       {"cptrnat", "C"},
                       {"lptrnat", "003"},
                       {"cptrgr1", "G2"}});
    // The link runs through cptrgr1: 001 under ADUREEMPVS and 002 under ADUMANIVS share G1,
    // whereas 003 is in G2 and 009 has no row. The cptrnat values all differ, so they play no
    // part.
    EXPECT_TRUE(LeeArchivo::EsAduanaVinculada("001", "002"));
    EXPECT_FALSE(LeeArchivo::EsAduanaVinculada("001", "003"));
    EXPECT_FALSE(LeeArchivo::EsAduanaVinculada("009", "002"));
}

// gtest runs a TEST_P suite only once it has been instantiated, so without this line none of the
// VerificaPortada cases would run.
TEKAL_ON_BOTH_ENGINES(VerificaPortada);

}  // namespace
}  // namespace interfacetest
