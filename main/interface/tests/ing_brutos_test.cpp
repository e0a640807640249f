// The cover's gross-income block: registration and jurisdictions, as exact error rows.
#include <gtest/gtest.h>

#include "core/UtilFnc.h"
#include "core/later/LeeArchivo.h"
#include "interface/Comun.h"
#include "interface/tests/fixture.h"

namespace interfacetest {
namespace {

// Stages one cover's gross-income fields as numbered rows, runs VerificaIngBrutos on them and
// compares the error rows it leaves with exact texts. The fixture supplies the catalogue rows that
// decide which destination types and jurisdictions are accepted. Corre builds a new recordset,
// runs the block and empties the error list; the recordset stays behind, so Numero can read the
// registration number as the block left it. Registration covers the three registration fields and
// the number, Jurisdictions the rows that depend on them. The ok flag goes in as the phase's
// result so far and comes out updated.
struct IbFila {
    const char *tabla, *campo, *valor;
    int bloque;
};
using IbFilas = std::vector<IbFila>;
using IbErrores = std::vector<std::string>;

// "- n - Mensaje n", with the staged line and field of forms B, C and E.
std::string IbA(int n) {
    return "- " + std::to_string(n) + " - Mensaje " + std::to_string(n);
}
// IbB(801, 3, "CDIBJURIS") gives "- 801 - Mensaje 801 Linea Nº 3, campo = CDIBJURIS".
std::string IbB(int n, int linea, const char* campo) {
    return IbA(n) + " Linea Nº " + std::to_string(linea) + ", campo = " + campo;
}
// Only the cases that expect 2020 use this form, for a jurisdiction that is unknown, not adhered
// or no longer valid.
std::string IbE(int n, int linea, const char* campo) {
    return IbA(n) + " - Juris. no adh. Linea Nº " + std::to_string(linea) + ", campo = " + campo;
}

// Each catalogue row stands for one outcome, so changing a flag or a date here shifts the expected
// rows of several cases. IC04 takes gross-income data; IC05 (flag N) and IC06 (no flag at all)
// must both refuse it with 809.
class IngBrutosBase : public Cubierta {
  protected:
    using Cubierta::Cubierta;
    void SetUp() override {
        Cubierta::SetUp();
        Mensajes(
            {800, 801, 802, 803, 804, 805, 806, 807, 808, 809, 810, 811, 812, 813, 9096, 9097});
        Fila("STA", "DSTAEFF", "DSTAFIN", kDesde, kHasta, {{"ISTA", "IC04"}, {"CSTAINGBT", "S"}});
        Fila("STA", "DSTAEFF", "DSTAFIN", kDesde, kHasta, {{"ISTA", "IC05"}, {"CSTAINGBT", "N"}});
        Fila("STA", "DSTAEFF", "DSTAFIN", kDesde, kHasta, {{"ISTA", "IC06"}});
        // 901 and 902 are the two adhered jurisdictions that the accepted cases use; 903 is valid
        // by date but not adhered. 999 is left out on purpose of this table, so the cases can name
        // a jurisdiction with no row.
        Fila("JRD", "DJRDEFF", "DJRDFIN", kDesde, kHasta, {{"CJRD", "901"}, {"CJRDINDADH", "S"}});
        Fila("JRD", "DJRDEFF", "DJRDFIN", kDesde, kHasta, {{"CJRD", "902"}, {"CJRDINDADH", "S"}});
        Fila("JRD", "DJRDEFF", "DJRDFIN", kDesde, kHasta, {{"CJRD", "903"}, {"CJRDINDADH", "N"}});
        // Adhered, but its validity ends on kHoy. The case with 904 expects 2020, so a row whose
        // end date is today no longer counts.
        Fila("JRD", "DJRDEFF", "DJRDFIN", kDesde, kHoy, {{"CJRD", "904"}, {"CJRDINDADH", "S"}});
        namespace l = later::LeeArchivo;
        // The block reaches the formatting and the format check of the number through these two
        // slots. The cases that expect 901-123456-3 out of 9011234563, or a 9090 or 9092 row,
        // depend on both being installed.
        instalaciones.Instala(l::FormateaNroInscripcion, LeeArchivo::FormateaNumIns);
        instalaciones.Instala(l::ValidaFormatoNroInscripcion, LeeArchivo::ValidaFormatoNumIns);
    }
    void TearDown() override {
        // The destination type is a global that Corre sets, so it would otherwise outlive the
        // test.
        Globales::gTipoDest.clear();
        Cubierta::TearDown();
    }
    // Stages the rows at lines 2, 3, … and runs the block; the descriptions of its rows
    // (source and number checked for every row).
    IbErrores Corre(const IbFilas& filas, bool& ok, const char* tipo = "IC04") {
        Globales::gTipoDest = tipo;
        // A new recordset for every run, so line numbers and Numero refer to this run's rows
        // alone.
        LeeArchivo::CreaRsArchivo(rs);
        int linea = 2;
        for (const auto& f : filas)
            LeeArchivo::AgregaRegistro(rs, f.tabla, f.campo, rt::Variant(std::string(f.valor)),
                                       f.bloque, 0, std::to_string(linea++), 200);
        // ok is read as well as written: a false value going in changes which checks are made.
        LeeArchivo::VerificaIngBrutos(rs, ok);
        IbErrores r;
        ado::RecordsetPtr& e = LeeArchivo::RsErrores();
        // The pointer can be null, and the list then stays empty, which is what a case without
        // errors expects.
        if (e)
            for (e->MoveFirst(); !e->Eof(); e->MoveNext()) {
                // These three hold for the whole block: the findings carry -9999 instead of a
                // number of their own, share the source 800 and belong to no item. The message
                // number is part of the description.
                EXPECT_EQ(UtilFnc::NzStr(e->Value("ERRNRO")), "-9999");
                EXPECT_EQ(UtilFnc::NzStr(e->Value("SOURCE")), "800 - Mensaje 800");
                EXPECT_EQ(UtilFnc::NzStr(e->Value("NART")), "");
                r.push_back(UtilFnc::NzStr(e->Value("DESC")));
            }
        // The error list is shared state. Without this the next case would read these rows again.
        LeeArchivo::LiberaErrores();
        return r;
    }
    // Reads the first staged CCIBNUMINS after the run. A dash means that no number was staged,
    // which differs from one staged empty.
    std::string Numero() {
        for (const auto& x : LeeArchivo::detail::Registros(rs))
            if (x.campo == "CCIBNUMINS") return x.valor;
        return "-";
    }

    ado::RecordsetPtr rs;
};

class IngBrutos : public testsupport::OnEngine<IngBrutosBase> {};

TEST_P(IngBrutos, Registration) {
    // One sound jurisdiction row. Adding it to a case tells whether jurisdictions are wanted (no
    // row), not allowed in that mode (806) or present without any registration (801).
    const IbFila dib = {"DIB", "CDIBJURIS", "901", 2};
    // The cases follow the order of the decisions: the type first, then CCIBEXENTO, CCIBINSCON and
    // the number, and jurisdictions last. An early refusal hides later ones: 9011234564 gives only
    // 9092, although no jurisdiction follows and 803 would otherwise be due. A number refused by
    // its format also stays as it was typed. With CCIBEXENTO "E" jurisdictions are refused even
    // when the number is wrong, so 9092 and 806 come together.
    struct Caso {
        const char* tipo;
        IbFilas filas;
        // Compared as a list, so the order of the findings is part of the expectation.
        IbErrores errores;
        // The default equals what Numero returns when no number is staged, so only cases with a
        // CCIBNUMINS row fill it in.
        std::string numero = "-";
    } casos[] = {
        {"IC04", {{"DDT", "ISTA", "IC04", 1}, dib}, {IbB(801, 3, "CDIBJURIS")}},
        {"IC04", {{"DDT", "ISTA", "IC04", 1}}, {}},
        {"IC05", {{"CIB", "CCIBEXENTO", "X", 1}, dib}, {IbA(809)}},
        {"IC06", {{"CIB", "CCIBEXENTO", "S", 1}}, {IbA(809)}},
        // A type without a row of its own is tested earlier in the phase.
        {"ZZ99", {{"CIB", "CCIBEXENTO", "S", 1}}, {}},
        {"IC04", {{"CIB", "CCIBINSCON", "S", 1}}, {IbA(808)}},
        {"IC04",
         {{"CIB", "CCIBEXENTO", "s", 1}},
         {"-802 - Mensaje 802 Linea Nº 2 ( s ), campo = CCIBEXENTO"}},
        {"IC04",
         {{"CIB", "CCIBEXENTO", " S", 1}},
         {"-802 - Mensaje 802 Linea Nº 2 (  S ), campo = CCIBEXENTO"}},
        {"IC04",
         {{"CIB", "CCIBEXENTO", "N", 1},
          {"CIB", "CCIBINSCON", "S", 1},
          {"CIB", "CCIBNUMINS", "x", 1},
          dib},
         {IbB(807, 3, "CCIBINSCON"), IbB(807, 4, "CCIBNUMINS"), IbA(806)},
         "x"},
        {"IC04", {{"CIB", "CCIBEXENTO", "N", 1}}, {}},
        // "E" with "N": the number must be there but is never read.
        {"IC04",
         {{"CIB", "CCIBEXENTO", "E", 1},
          {"CIB", "CCIBINSCON", "N", 1},
          {"CIB", "CCIBNUMINS", "nada", 1}},
         {},
         "nada"},
        {"IC04", {{"CIB", "CCIBEXENTO", "E", 1}, {"CIB", "CCIBINSCON", "N", 1}}, {IbA(813)}},
        {"IC04",
         {{"CIB", "CCIBEXENTO", "E", 1},
          {"CIB", "CCIBINSCON", "N", 1},
          {"CIB", "CCIBNUMINS", "nada", 1},
          dib},
         {IbA(806)},
         "nada"},
        {"IC04", {{"CIB", "CCIBEXENTO", "S", 1}}, {IbA(812)}},
        {"IC04",
         {{"CIB", "CCIBEXENTO", "S", 1}, {"CIB", "CCIBINSCON", "X", 1}},
         {"- Solo se permiten valores 'S' ó 'N' Linea Nº 3, campo = CCIBINSCON"}},
        // The number is normalised, then the jurisdictions are checked.
        {"IC04",
         {{"CIB", "CCIBEXENTO", "S", 1},
          {"CIB", "CCIBINSCON", "S", 1},
          {"CIB", "CCIBNUMINS", "9011234563", 1},
          dib,
          {"DIB", "QDIBCOEFIC", "1", 2},
          {"DIB", "CDIBVEN", "S", 2}},
         {},
         "901-123456-3"},
        // A group that reads as a number passes the format and the jurisdictions are
        // checked; a sign or a separator among the middle digits counts 0 in the check digit.
        {"IC04",
         {{"CIB", "CCIBEXENTO", "S", 1},
          {"CIB", "CCIBINSCON", "S", 1},
          {"CIB", "CCIBNUMINS", "+011234563", 1}},
         {IbA(803)},
         "+01-123456-3"},
        {"IC04",
         {{"CIB", "CCIBEXENTO", "S", 1},
          {"CIB", "CCIBINSCON", "S", 1},
          {"CIB", "CCIBNUMINS", "9011.23457", 1},
          dib,
          {"DIB", "QDIBCOEFIC", "1", 2},
          {"DIB", "CDIBVEN", "S", 2}},
         {},
         "901-1.2345-7"},
        {"IC04",
         {{"CIB", "CCIBEXENTO", "S", 1},
          {"CIB", "CCIBINSCON", "S", 1},
          {"CIB", "CCIBNUMINS", "901-123456-3", 1}},
         {IbA(803)},
         "901-123456-3"},
        {"IC04",
         {{"CIB", "CCIBEXENTO", "S", 1},
          {"CIB", "CCIBINSCON", "S", 1},
          {"CIB", "CCIBNUMINS", "9011234564", 1}},
         {IbB(9092, 4, "CCIBNUMINS")},
         "9011234564"},
        {"IC04",
         {{"CIB", "CCIBEXENTO", "S", 1},
          {"CIB", "CCIBINSCON", "S", 1},
          {"CIB", "CCIBNUMINS", "90112345678", 1}},
         {IbB(9090, 4, "CCIBNUMINS")},
         "90112345678"},
        // Weighted sums of 0 and of 1 modulo 11 need check digits 1 and 0.
        {"IC04",
         {{"CIB", "CCIBEXENTO", "E", 1},
          {"CIB", "CCIBINSCON", "S", 1},
          {"CIB", "CCIBNUMINS", "9010000001", 1}},
         {},
         "901-000000-1"},
        {"IC04",
         {{"CIB", "CCIBEXENTO", "E", 1},
          {"CIB", "CCIBINSCON", "S", 1},
          {"CIB", "CCIBNUMINS", "901-100000-0", 1}},
         {},
         "901-100000-0"},
        {"IC04",
         {{"CIB", "CCIBEXENTO", "E", 1},
          {"CIB", "CCIBINSCON", "S", 1},
          {"CIB", "CCIBNUMINS", "9011234564", 1},
          dib},
         {IbB(9092, 4, "CCIBNUMINS"), IbA(806)},
         "9011234564"},
        {"IC04", {{"CIB", "CCIBEXENTO", "S", 1}, {"CIB", "CCIBINSCON", "S", 1}}, {IbA(813)}},
    };
    for (const auto& c : casos) {
        // The label reads the first row, so a case needs at least one.
        SCOPED_TRACE(std::string(c.tipo) + " " + c.filas.front().valor + " " +
                     std::to_string(c.filas.size()));
        bool ok = true;
        EXPECT_EQ(Corre(c.filas, ok, c.tipo), c.errores);
        // The flag must turn false exactly when there is a row: a finding without the flag would
        // let the phase pass, and the flag without a finding would stop it silently.
        EXPECT_EQ(ok, c.errores.empty());
        EXPECT_EQ(Numero(), c.numero);
    }
}

// Code "N" in CCIBINSCON asks for exactly one jurisdiction, code "S" for the agreement's list with
// coefficients. Problems are ranked: a 2020 row hides repeated jurisdictions (999, 902, 902 gives
// one row) and a missing CDIBVEN, while repeats give 9097 on each line that holds the repeated
// code, here 5 and 7.
TEST_P(IngBrutos, Jurisdictions) {
    // The registration's three rows (lines 2 to 4) in the mode of the case.
    const auto cib = [](const char* inscripcion) {
        // The number is already in its final form and has a right check digit, so no finding can
        // come from these rows.
        return IbFilas{{"CIB", "CCIBEXENTO", "S", 1},
                       {"CIB", "CCIBINSCON", inscripcion, 1},
                       {"CIB", "CCIBNUMINS", "901-123456-3", 1}};
    };
    // With one coefficient it must be 1 and CDIBVEN must be S. With several, 0,3333 + 0,3333 +
    // 0,3334 = 1 passes and three times 0,3333 = 0,9999 gives 805. Each value is also judged
    // alone: 1,2 and -0,2 add up to 1, yet both get 9091. Two jurisdictions without a coefficient
    // also end in 805.
    struct Caso {
        const char* inscripcion;
        IbFilas dib;  // from line 5 on
        IbErrores errores;
        // With false, the sum of 0,9999 and the coefficient 0 draw no row, while jurisdiction 999
        // still does.
        bool antes = true;  // the phase result before the block
    } casos[] = {
        // One jurisdiction alone: no coefficient is looked at.
        {"N", {{"DIB", "CDIBJURIS", "901", 2}, {"DIB", "CDIBJURIS", "902", 3}}, {IbA(804)}},
        {"N", {{"DIB", "QDIBCOEFIC", "1", 2}}, {IbA(804)}},
        {"N", {{"DIB", "CDIBJURIS", "901", 2}, {"DIB", "QDIBCOEFIC", "0,5", 2}}, {}},
        {"N", {{"DIB", "CDIBJURIS", "903", 2}}, {IbE(2020, 5, "CDIBJURIS")}},
        // The agreement's jurisdictions.
        {"S",
         {{"DIB", "CDIBJURIS", "901", 2},
          {"DIB", "CDIBJURIS", "902", 3},
          {"DIB", "CDIBJURIS", "901", 4}},
         {IbB(9097, 5, "CDIBJURIS"), IbB(9097, 7, "CDIBJURIS")}},
        {"S",
         {{"DIB", "CDIBJURIS", "999", 2},
          {"DIB", "CDIBJURIS", "902", 3},
          {"DIB", "CDIBJURIS", "902", 4}},
         {IbE(2020, 5, "CDIBJURIS")}},
        {"S",
         {{"DIB", "CDIBJURIS", "904", 2}, {"DIB", "QDIBCOEFIC", "1", 2}},
         {IbE(2020, 5, "CDIBJURIS")}},
        {"S", {{"DIB", "CDIBJURIS", "903", 2}}, {IbE(2020, 5, "CDIBJURIS")}},
        // One coefficient.
        {"S",
         {{"DIB", "CDIBJURIS", "901", 2},
          {"DIB", "QDIBCOEFIC", "1", 2},
          {"DIB", "CDIBVEN", "S", 2}},
         {}},
        {"S",
         {{"DIB", "CDIBJURIS", "901", 2},
          {"DIB", "QDIBCOEFIC", "1", 2},
          {"DIB", "CDIBVEN", "N", 2}},
         {IbB(9096, 7, "CDIBVEN")}},
        {"S", {{"DIB", "CDIBJURIS", "901", 2}, {"DIB", "QDIBCOEFIC", "1", 2}}, {IbA(811)}},
        {"S",
         {{"DIB", "CDIBJURIS", "901", 2},
          {"DIB", "QDIBCOEFIC", "0,6", 2},
          {"DIB", "CDIBVEN", "S", 2}},
         {IbB(810, 7, "CDIBVEN")}},
        {"S",
         {{"DIB", "CDIBJURIS", "901", 2},
          {"DIB", "QDIBCOEFIC", "0", 2},
          {"DIB", "CDIBVEN", "S", 2}},
         {IbB(9091, 6, "QDIBCOEFIC")}},
        {"S",
         {{"DIB", "CDIBJURIS", "901", 2}, {"DIB", "QDIBCOEFIC", "1,2", 2}},
         {IbB(9091, 6, "QDIBCOEFIC")}},
        {"S",
         {{"DIB", "CDIBJURIS", "901", 2},
          {"DIB", "QDIBCOEFIC", "1", 2},
          {"DIB", "CDIBVEN", "S", 2},
          {"DIB", "CDIBJURIS", "902", 3}},
         {}},
        // Several coefficients add up to exactly 1.
        {"S",
         {{"DIB", "CDIBJURIS", "901", 2},
          {"DIB", "QDIBCOEFIC", "0,5", 2},
          {"DIB", "CDIBJURIS", "902", 3},
          {"DIB", "QDIBCOEFIC", "0,5", 3}},
         {}},
        {"S",
         {{"DIB", "QDIBCOEFIC", "0,3333", 2},
          {"DIB", "QDIBCOEFIC", "0,3333", 3},
          {"DIB", "QDIBCOEFIC", "0,3334", 4}},
         {}},
        {"S",
         {{"DIB", "QDIBCOEFIC", "0,3333", 2},
          {"DIB", "QDIBCOEFIC", "0,3333", 3},
          {"DIB", "QDIBCOEFIC", "0,3333", 4}},
         {IbA(805)}},
        {"S",
         {{"DIB", "QDIBCOEFIC", "1,2", 2}, {"DIB", "QDIBCOEFIC", "-0,2", 3}},
         {IbB(9091, 5, "QDIBCOEFIC"), IbB(9091, 6, "QDIBCOEFIC")}},
        {"S", {{"DIB", "CDIBJURIS", "901", 2}, {"DIB", "CDIBJURIS", "902", 3}}, {IbA(805)}},
        // After an earlier finding of the phase only the jurisdictions are judged.
        {"S",
         {{"DIB", "QDIBCOEFIC", "0,3333", 2},
          {"DIB", "QDIBCOEFIC", "0,3333", 3},
          {"DIB", "QDIBCOEFIC", "0,3333", 4}},
         {},
         false},
        {"S",
         {{"DIB", "CDIBJURIS", "999", 2}, {"DIB", "QDIBCOEFIC", "0", 2}},
         {IbE(2020, 5, "CDIBJURIS")},
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.inscripcion) + " " + c.dib.front().campo + " " +
                     c.dib.front().valor + " " + std::to_string(c.dib.size()) +
                     (c.antes ? "" : " after a finding"));
        IbFilas filas = cib(c.inscripcion);
        // The case's rows must follow the three registration rows, because the expected line
        // numbers count from 5.
        filas.insert(filas.end(), c.dib.begin(), c.dib.end());
        bool ok = c.antes;
        EXPECT_EQ(Corre(filas, ok), c.errores);
        // The block may turn the flag false but never back to true: a case that starts with false
        // must end with false even when it adds no row.
        EXPECT_EQ(ok, c.antes && c.errores.empty());
    }
}

// A coefficient that is no number, "uno", is not reported as a row as 0 or 1,2 are; it leaves the
// block as an rt::Error that the caller has to handle.
TEST_P(IngBrutos, AnUnreadableCoefficientEndsThePhase) {
    bool ok = true;
    EXPECT_THROW(Corre({{"CIB", "CCIBEXENTO", "S", 1},
                        {"CIB", "CCIBINSCON", "S", 1},
                        {"CIB", "CCIBNUMINS", "901-123456-3", 1},
                        {"DIB", "CDIBJURIS", "901", 2},
                        {"DIB", "QDIBCOEFIC", "uno", 2}},
                       ok),
                 rt::Error);
}

}  // namespace
// TEST_P only defines the tests; this line makes them run, once for each database engine.
TEKAL_ON_BOTH_ENGINES(IngBrutos);

}  // namespace interfacetest
