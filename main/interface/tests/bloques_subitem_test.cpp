// The check of one subitem block: its rows (item, source, number, description), the unit
// value it stages, and the value suffixes checked by the real suffix library against
// the test customs server's "sg_sufval" over loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/UtilFnc.h"
#include "core/later/SufVal.h"
#include "interface/Comun.h"
#include "interface/tests/fixture.h"
#include "interface/tests/staging.h"
#include "testsupport/customs_sufijos.h"

namespace interfacetest {
namespace {

using SbtCampos = std::vector<std::pair<std::string, std::string>>;
using SbtFilas = std::vector<std::string>;

// A row is item, number, source and description joined by bars. This is the middle part with its
// outer bars, so "0003" + kSbtError + "x" reads "0003|-9999|Verificación de datos de los
// subítems.|x".
const std::string kSbtError = "|-9999|Verificación de datos de los subítems.|";
// Has the same number as an error row, and only the source differs: "ítems" instead of "subítems".
// In the suffix cases that one word tells a correction, which removes the suffixes and leaves the
// result true, from an error.
const std::string kSbtCorreccion = "|-9999|Verificación de datos de los ítems.|";
const char* const kSbtTres = testsupport::sufijos::kTresGrupos;  // BC, DE and ZA
const char* const kSbtTexto = testsupport::sufijos::kConTexto;   // AD

// Verifica fills rs, runs the check, leaves its result in limpio and returns the error rows.
// Staged then reads what remains in the same rs, so both limpio and Staged speak of the latest
// Verifica call.
class BloquesSbtBase : public Cubierta {
  protected:
    using Cubierta::Cubierta;
    void SetUp() override {
        Cubierta::SetUp();
        testsupport::sufijos::Responde(servicios);
        // Puts the real library behind the late-bound entry, so the suffix cases go through it.
        // One test installs nullptr in its place and later this same factory again.
        instalaciones.Instala(later::SufVal::Nuevo, [] { return tiravo::CreateSufVal(); });
        LeeArchivo::CreaRsArchivo(rs);
    }

    // Stages the block as block 3 of item 3, beside the item's ART record with its
    // product code, item 2's product code and a neighbour SBT block, filters to it as the
    // item phase does and runs the check. Rows as "item|number|source|description".
    SbtFilas Verifica(const SbtCampos& campos, int16_t ordinal = 1,
                      const std::string& posicion = kSbtTres, const std::string& sufv = "S") {
        // Tests call Verifica many times in one body, where SetUp does not run again. The new
        // recordset and the lowered flag keep one case's records and corrections from reaching the
        // next.
        LeeArchivo::CreaRsArchivo(rs);
        LeeArchivo::Run().conCorrecciones = false;
        Registro(rs, "ART", "NART", "0003", 1, 3);
        Registro(rs, "ART", "CARTCODEAN", "7790001000017", 1, 3);
        Registro(rs, "ART", "CARTCODEAN", "7790001000024", 2, 2);
        // One record per pair, in the order given. A name given twice becomes two records of block
        // 3, which the unit value test relies on.
        for (const auto& [campo, valor] : campos) Registro(rs, "SBT", campo, valor, 3, 3);
        // Only the block number sets this record apart from the block under check. A removal by
        // table and item alone would take it too, and the unit value test would notice.
        Registro(rs, "SBT", "MSBTUNITAR", "9", 4, 3);
        const std::string filtro = "TABLA = 'SBT' AND ITEM = 3 AND BLOQUE = 3";
        // The filter leaves the ART records out of view, yet the check may have to remove one of
        // them. It must do so and still hand the recordset back with this same text.
        rs->SetFilter(filtro);
        limpio = LeeArchivo::VerificaSBT(rs, ordinal, posicion, sufv, 3, 3);
        EXPECT_EQ(rs->Filter().ToString(), filtro) << "the caller's filter stays";
        // The rows are copied into texts before LiberaErrores runs, so what is returned does not
        // depend on the error list.
        const SbtFilas r = ErroresComo({"NART", "ERRNRO", "SOURCE", "DESC"});
        LeeArchivo::LiberaErrores();
        return r;
    }
    // The staged values of a table's field, "value@block@item" each, in order.
    std::vector<std::string> Staged(const char* tabla, const char* campo) {
        // Records outside the filter are listed too: the neighbour's "9@4@3" is found while the
        // filter still selects block 3. A tipo other than zero is added after "#", as in
        // "2@3@3#131"; the records Verifica stages show none.
        std::vector<std::string> r;
        for (const auto& x : LeeArchivo::detail::Registros(rs))
            if (x.tabla == tabla && x.campo == campo)
                r.push_back(x.valor + "@" + std::to_string(x.bloque) + "@" +
                            std::to_string(x.item) + (x.tipo ? "#" + std::to_string(x.tipo) : ""));
        return r;
    }

    ado::RecordsetPtr rs;
    // True does not mean that there are no rows: a correction writes its row and leaves this true,
    // an error makes it false.
    bool limpio = false;
};

// gtest runs a TEST_P body only for an instantiated suite. The macro at the end of the file does
// that for this class, so a new test here needs no further registration.
class BloquesSbt : public testsupport::OnEngine<BloquesSbtBase> {};

// A real subitem: every field it must carry.
SbtCampos SbtReal(const char* isbt,
                  std::initializer_list<std::pair<std::string, std::string>> mas = {}) {
    // NART fits item 3 and the amounts are not zero, so with a fitting ISBT the rows a test sees
    // come from the fields in mas. Those are appended, not merged: repeating a name adds a second
    // record instead of replacing the first.
    SbtCampos c = {{"NART", "0003"},
                   {"ISBT", isbt},
                   {"MSBTFOB", "100"},
                   {"QSBTUNTDCL", "3"},
                   {"QSBTUNTEST", "3"}};
    for (const auto& m : mas) c.push_back(m);
    return c;
}

// Rows come in the order NART, ISBT, MSBTFOB, QSBTUNTDCL, QSBTUNTEST, and one fault does not hide
// the next. S1 is the exception: ISBT 0000 without NART gives a single row, although its
// QSBTUNTEST is 0 as well. ISBT 0301 is over the limit and gives that row alone, while 0300 is
// within it and is compared with the ordinal.
TEST_P(BloquesSbt, FieldRowsInOrder) {
    // The subitem number here is the ordinal 2 in four digits, not the file's ISBT: the block
    // without an ISBT is still called 0002. The MSBTFOB text has a blank between "SBT." and this
    // position and the NART text has none. Rows are compared exactly, so that difference matters.
    const std::string pos = "Ítem Nº 0003, subítem: 0002";
    struct Caso {
        const char* nombre;
        SbtCampos campos;
        int16_t ordinal;
        SbtFilas filas;
    } casos[] = {
        {"the item's own block asks for nothing",
         {{"NART", "0003"}, {"ISBT", "0000"}, {"QSBTUNTDCL", "0"}},
         1,
         {}},
        {"S1 ends the check",
         {{"ISBT", "0000"}, {"QSBTUNTDCL", "5"}, {"QSBTUNTEST", "0"}},
         2,
         {"0003" + kSbtError +
          "Falta el campo ISBT de la tabla SBT.Ítem Nº 0003, subítem: 0000, campo = ISBT"}},
        {"S2",
         SbtCampos{{"ISBT", "0002"}, {"MSBTFOB", "1"}, {"QSBTUNTDCL", "1"}, {"QSBTUNTEST", "1"}},
         2,
         {"0003" + kSbtError + "Falta el campo NART de la tabla SBT." + pos + ", campo = NART"}},
        {"S3: the item number has four digits",
         {{"NART", "3"},
          {"ISBT", "0002"},
          {"MSBTFOB", "1"},
          {"QSBTUNTDCL", "1"},
          {"QSBTUNTEST", "1"}},
         2,
         {"0003" + kSbtError +
          "El campo NART no coincide con el ítem: 0003, subítem: 0002, campo = NART"}},
        {"S4",
         {{"NART", "0003"}, {"MSBTFOB", "1"}, {"QSBTUNTDCL", "1"}, {"QSBTUNTEST", "1"}},
         2,
         {"0003" + kSbtError + "Falta el campo ISBT de la tabla SBT." + pos + ", campo = ISBT"}},
        {"S5 and not S6",
         SbtReal("0301"),
         2,
         {"0003" + kSbtError + "La cantidad de subitems, es mayor a la permitida. " + pos +
          ", campo = ISBT"}},
        {"0300 at another ordinal is S6",
         SbtReal("0300"),
         2,
         {"0003" + kSbtError +
          "El campo ISBT no coincide con el subítem: 0002 del ítem: 0003, campo = ISBT"}},
        {"an ISBT that is no number is S6",
         SbtReal("00A2"),
         2,
         {"0003" + kSbtError +
          "El campo ISBT no coincide con el subítem: 0002 del ítem: 0003, campo = ISBT"}},
        {"after the item's own block the next is 0002", SbtReal("0002"), 2, {}},
        {"S7, S8, S9 in order",
         {{"NART", "0003"}, {"ISBT", "0002"}, {"QSBTUNTDCL", "0"}, {"QSBTUNTEST", "0"}},
         2,
         {"0003" + kSbtError + "Falta el campo MSBTFOB de la tabla SBT. " + pos +
              ", campo = MSBTFOB",
          "0003" + kSbtError + "Falta el campo QSBTUNTDCL de la tabla SBT." + pos +
              ", campo = QSBTUNTDCL",
          "0003" + kSbtError + "Falta el campo QSBTUNTEST de la tabla SBT." + pos +
              ", campo = QSBTUNTEST"}},
        {"a quantity that reads as zero is missing",
         {{"NART", "0003"},
          {"ISBT", "0002"},
          {"MSBTFOB", "0,00"},
          {"QSBTUNTDCL", "2"},
          {"QSBTUNTEST", "x"}},
         2,
         {"0003" + kSbtError + "Falta el campo MSBTFOB de la tabla SBT. " + pos +
              ", campo = MSBTFOB",
          "0003" + kSbtError + "Falta el campo QSBTUNTEST de la tabla SBT." + pos +
              ", campo = QSBTUNTEST"}},
        {"NART, ISBT and the amounts each give their row",
         {{"NART", "0001"}, {"MSBTFOB", "5"}, {"QSBTUNTDCL", "1"}},
         2,
         {"0003" + kSbtError +
              "El campo NART no coincide con el ítem: 0003, subítem: 0002, campo = NART",
          "0003" + kSbtError + "Falta el campo ISBT de la tabla SBT." + pos + ", campo = ISBT",
          "0003" + kSbtError + "Falta el campo QSBTUNTEST de la tabla SBT." + pos +
              ", campo = QSBTUNTEST"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Verifica(c.campos, c.ordinal), c.filas);
        // The rows in this table are errors, not corrections, so the result is true just when no
        // row is expected and the correction flag stays down throughout.
        EXPECT_EQ(limpio, c.filas.empty());
        EXPECT_FALSE(LeeArchivo::Run().conCorrecciones);
    }
}

// The value is MSBTFOB / QSBTUNTDCL with up to four decimals, a decimal comma and no trailing
// zeros: 100 / 3 gives "33,3333", 10 / 4 gives "2,5" and 6 / 3 gives "2". With a quantity of zero
// or an empty one nothing is computed, but the values from the file are removed all the same.
TEST_P(BloquesSbt, TheUnitValueIsComputedNeverTakenFromTheFile) {
    struct Caso {
        const char* fob;
        const char* cantidad;
        std::vector<std::string> unitario;  // the block's MSBTUNITAR records after the check
    } casos[] = {
        {"100", "3", {"33,3333@3@3#131"}},
        {"2", "3", {"0,6667@3@3#131"}},
        {"10,5", "2", {"5,25@3@3#131"}},
        {"10", "4", {"2,5@3@3#131"}},
        {"6", "3", {"2@3@3#131"}},
        // Half away from zero at the fifth decimal.
        {"0,00005", "1", {"0,0001@3@3#131"}},
        {"100", "0", {}},
        {"100", "", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.fob) + " / " + c.cantidad);
        // MSBTUNITAR stands twice, 77 before the amounts and 78 after them. Removing only the
        // first one found would leave "78@3@3" in the result.
        Verifica({{"NART", "0003"},
                  {"ISBT", "0001"},
                  {"MSBTUNITAR", "77"},
                  {"MSBTFOB", c.fob},
                  {"QSBTUNTDCL", c.cantidad},
                  {"MSBTUNITAR", "78"},
                  {"QSBTUNTEST", "1"}});
        std::vector<std::string> esperado = c.unitario;
        esperado.push_back("9@4@3");  // the neighbour block keeps its own
        auto staged = Staged("SBT", "MSBTUNITAR");
        // Both lists are sorted as texts, because these cases are about which records remain and
        // not about where the new one is stored.
        std::sort(staged.begin(), staged.end());
        std::sort(esperado.begin(), esperado.end());
        EXPECT_EQ(staged, esperado);
    }
    // S1 still stages the unit value.
    EXPECT_EQ(Verifica({{"ISBT", "0000"}, {"MSBTFOB", "100"}, {"QSBTUNTDCL", "3"}}).size(), 1u);
    EXPECT_FALSE(limpio);
    // Not sorted here: the computed record follows the neighbour, which was staged before the
    // check ran, so it is added at the end and not beside the fields of block 3.
    EXPECT_EQ(Staged("SBT", "MSBTUNITAR"), (std::vector<std::string>{"9@4@3", "33,3333@3@3#131"}));
}

TEST_P(BloquesSbt, ASubitemProductCodeReplacesTheItems) {
    EXPECT_EQ(Verifica(SbtReal("0001", {{"CSBTCODEAN", "7790001000031"}})), SbtFilas{});
    // Item 3's code 7790001000017 is gone and item 2's remains, so the removal goes by item and
    // not over the whole ART table.
    EXPECT_EQ(Staged("ART", "CARTCODEAN"), std::vector<std::string>{"7790001000024@2@2"});
    // NART names the item whose code goes; one that is no number removes nothing.
    Verifica({{"NART", "0002"}, {"ISBT", "0001"}, {"CSBTCODEAN", "1"}});
    // The block belongs to item 3 but its NART says 0002, so item 2 loses its code and item 3
    // keeps its own. The removal follows NART even when it does not match the block's item.
    EXPECT_EQ(Staged("ART", "CARTCODEAN"), std::vector<std::string>{"7790001000017@1@3"});
    Verifica({{"NART", "x3"}, {"ISBT", "0001"}, {"CSBTCODEAN", "1"}});
    // Both codes remain. Reading "x3" as 3 would have removed item 3's.
    EXPECT_EQ(Staged("ART", "CARTCODEAN").size(), 2u);
}

// The indicator decides: "N" refuses suffixes, "S" has them checked, and "X" or an empty one
// leaves them unread. Under "S" they are accepted, or refused (record removed, result true,
// correction flag raised), or they cannot be checked (record kept, result false, flag down).
TEST_P(BloquesSbt, ValueSuffixesThroughTheSuffixLibrary) {
    const std::string pos = " - Ítem Nº 0003, subítem: 0001, campo = CSBTSVL";
    // quitado says that the CSBTSVL record is gone after the check, and correcciones that the
    // run's flag was raised. The two agree in each case, since removing the record is the
    // correction.
    struct Caso {
        const char* nombre;
        std::string posicion, sufv, sufijos;
        SbtFilas filas;
        bool limpio, quitado, correcciones;
    } casos[] = {
        {"valid suffixes stay as the file gives them",
         kSbtTres,
         "S",
         "ZA(000012)-DE00-BC01",
         {},
         true,
         false,
         false},
        {"W1: the position takes no suffixes",
         kSbtTres,
         "N",
         "BC01",
         {"0003" + kSbtCorreccion + "No se deben informar sufijos de valor" + pos},
         true,
         true,
         true},
        {"another indicator looks at nothing", kSbtTres, "X", "BC01", {}, true, false, false},
        {"so does none", kSbtTres, "", "BC01", {}, true, false, false},
        {"W2: the library refuses them (105)",
         kSbtTres,
         "S",
         "BC01",
         {"0003" + kSbtCorreccion + "Sufijos Inválidos" + pos},
         true,
         true,
         true},
        {"W2: empty brackets",
         kSbtTexto,
         "S",
         "AD()",
         {"0003" + kSbtCorreccion + "( ) no es Válido en los Sufijos" + pos},
         true,
         true,
         true},
        {"W2: blanks between the brackets",
         kSbtTexto,
         "S",
         "AD(   )",
         {"0003" + kSbtCorreccion + "( ) no es Válido en los Sufijos" + pos},
         true,
         true,
         true},
        {"W2: a number of blanks",
         kSbtTres,
         "S",
         "BC01-DE01-ZA(      )",
         {"0003" + kSbtCorreccion + "( ) no es Válido en los Sufijos" + pos},
         true,
         true,
         true},
        {"blanks without empty brackets are taken",
         kSbtTexto,
         "S",
         "AD(MI TEXTO)",
         {},
         true,
         false,
         false},
        {"the server refuses the position: an error, the suffixes kept",
         testsupport::sufijos::kRechazada,
         "S",
         "BC01",
         {"0003" + kSbtError + "Error del Servicio[-108]" + pos},
         false,
         false,
         false},
        {"a position the server has no answer for",
         "0101.99.00.000X",
         "S",
         "BC01",
         {"0003" + kSbtError + "Error del Servicio[-108]" + pos},
         false,
         false,
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Verifica(SbtReal("0001", {{"CSBTSVL", c.sufijos}}), 1, c.posicion, c.sufv),
                  c.filas);
        EXPECT_EQ(limpio, c.limpio);
        // A kept record must hold the file's own text: "ZA(000012)-DE00-BC01" stays in that order,
        // although ValidaSufijos rewrites the same suffixes as "BC01-DE00-ZA(000012)-".
        EXPECT_EQ(Staged("SBT", "CSBTSVL"), c.quitado
                                                ? std::vector<std::string>{}
                                                : std::vector<std::string>{c.sufijos + "@3@3"});
        EXPECT_EQ(LeeArchivo::Run().conCorrecciones, c.correcciones);
    }
    // No suffixes for a position that takes them: nothing, and no call.
    const size_t llamadas = servicios.Pedidos("sg_sufval").size();
    EXPECT_EQ(Verifica(SbtReal("0001"), 1, kSbtTres, "S"), SbtFilas{});
    EXPECT_EQ(servicios.Pedidos("sg_sufval").size(), llamadas);
}

// A check that could not be made says nothing about the suffixes, so they must stay staged, with a
// false result and an error source on the row.
TEST_P(BloquesSbt, ASuffixCheckThatCannotBeMadeIsAnErrorNotACorrection) {
    const std::string pos = " - Ítem Nº 0003, subítem: 0001, campo = CSBTSVL";
    const SbtCampos campos = SbtReal("0001", {{"CSBTSVL", "BC01-DE01-ZA(000001)"}});
    // The suffix library missing.
    instalaciones.Instala(later::SufVal::Nuevo, nullptr);
    SbtFilas filas = Verifica(campos);
    // An assertion that ends the test, because the next lines index filas[0].
    ASSERT_EQ(filas.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the prefix. The rest of the
    // text is only required to name the library.
    EXPECT_EQ(filas[0].rfind("0003" + kSbtError, 0), 0u) << filas[0];
    EXPECT_NE(filas[0].find("Tiravo.SufVal"), std::string::npos) << filas[0];
    EXPECT_FALSE(limpio);
    EXPECT_EQ(Staged("SBT", "CSBTSVL").size(), 1u);
    // The customs server stopped.
    instalaciones.Instala(later::SufVal::Nuevo, [] { return tiravo::CreateSufVal(); });
    // Stopped only after the library is back, so that the server is the one thing out of reach.
    // The row is the same "[-108]" text that a refused position gives.
    server.Stop();
    EXPECT_EQ(Verifica(campos), SbtFilas{"0003" + kSbtError + "Error del Servicio[-108]" + pos});
    EXPECT_FALSE(limpio);
    EXPECT_EQ(Staged("SBT", "CSBTSVL"), std::vector<std::string>{"BC01-DE01-ZA(000001)@3@3"});
    EXPECT_FALSE(LeeArchivo::Run().conCorrecciones);
}

TEST_P(BloquesSbt, ValidaSufijosGivesTheLibrarysText) {
    // sufijos is both input and output. Accepted, it comes back in the order BC, DE, ZA with a
    // dash after each; refused, it comes back empty and the reason is in mensaje.
    std::string sufijos = "ZA(000012)-DE00-BC01", mensaje = "0";
    EXPECT_TRUE(LeeArchivo::ValidaSufijos(kSbtTres, sufijos, mensaje));
    EXPECT_EQ(sufijos, "BC01-DE00-ZA(000012)-");
    sufijos = "AD()";
    EXPECT_FALSE(LeeArchivo::ValidaSufijos(kSbtTexto, sufijos, mensaje));
    EXPECT_EQ(sufijos, "");
    EXPECT_EQ(mensaje, "( ) no es Válido en los Sufijos");
    sufijos = "BC01";
    // Set back to "0" so that the text left by the empty brackets cannot pass for the answer to
    // this call.
    mensaje = "0";
    EXPECT_FALSE(LeeArchivo::ValidaSufijos(kSbtTres, sufijos, mensaje));
    EXPECT_EQ(sufijos, "");
    EXPECT_EQ(mensaje, "Sufijos Inválidos");
    EXPECT_TRUE(Cajas().empty()) << "a reading shows no box";
}

}  // namespace
TEKAL_ON_BOTH_ENGINES(BloquesSbt);

}  // namespace interfacetest
