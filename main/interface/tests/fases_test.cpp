// The structural phases over staged files: table order, fields against the schema,
// values against the column types and repeated keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BCompartido.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "interface/tests/mutaciones.h"
#include "rt/error.h"
#include "testsupport/scripted_host.h"

namespace {

namespace fs = std::filesystem;

// Base for the phase tests: Lee writes a small file and stages it, a test runs one phase on the
// staged set, and Errores and Staged turn the outcome into comparable text. The error list, the
// run state and the catalogue belong to LeeArchivo, not to this object, so they outlive a test
// unless released.
class FasesBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        // Clears what an earlier test may have left in LeeArchivo, so that each test starts from
        // no run state, no errors and no catalogue.
        LeeArchivo::ReiniciaCorrida();
        LeeArchivo::LiberaErrores();
        LeeArchivo::detail::LiberaCatalogo();
        instalaciones.Instala(later::BCompartido::TextoAntesDeBarra,
                              BCompartido::TextoAntesDeBarra);
    }
    void TearDown() override {
        // The installed function is removed and the errors and catalogue are released before the
        // base closes the database, so nothing read from one engine's schema is reused by the next
        // test.
        instalaciones.Quita();
        LeeArchivo::LiberaErrores();
        LeeArchivo::detail::LiberaCatalogo();
        CoreDb::TearDown();
    }
    // Stages the lines (joined by CR LF) as the syntax pass does.
    void Lee(std::initializer_list<const char*> lineas) {
        // Needs TEKAL_ROOT to be set in the environment. The same file name is used for each call
        // and truncated, so a second Lee in a test replaces the first.
        const fs::path p = fs::path(std::getenv("TEKAL_ROOT")) / "FASES.TXT";
        // Binary mode keeps the CR LF pairs exactly as written on every platform.
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        for (const char* l : lineas) out << l << "\r\n";
        // Closed explicitly so the whole text is on disk before the syntax pass opens it.
        out.close();
        // An ASSERT leaves this helper only, not the calling test. After a failure here the test
        // goes on with whatever rs holds.
        ASSERT_TRUE(LeeArchivo::VerificaSintaxis(p.string(), rs));
        // Drops anything the syntax pass reported, so Errores later shows just the phase under
        // test.
        LeeArchivo::LiberaErrores();
    }
    // The error rows as "source|description".
    static std::vector<std::string> Errores() {
        std::vector<std::string> r;
        // The list may be a null pointer when nothing was recorded, which counts as no errors. It
        // is taken by reference, so the loop moves the cursor of LeeArchivo's own recordset.
        auto& e = LeeArchivo::RsErrores();
        if (!e || e->RecordCount() == 0) return r;
        for (e->MoveFirst(); !e->Eof(); e->MoveNext())
            r.push_back(UtilFnc::NzStr(e->Value("SOURCE")) + "|" +
                        UtilFnc::NzStr(e->Value("DESC")));
        return r;
    }
    // The staged records as "table.field=value:type".
    std::vector<std::string> Staged() {
        std::vector<std::string> r;
        // The type is the code that VerificaCampos puts on a record from its column; a field
        // without a column shows 0.
        for (const auto& x : LeeArchivo::detail::Registros(rs))
            r.push_back(x.tabla + "." + x.campo + "=" + x.valor + ":" + std::to_string(x.tipo));
        return r;
    }

    testsupport::ScriptedHost host;
    coretest::Instalaciones instalaciones;
    // Filled by Lee and passed on to the phases, which work on this same set and may change or
    // remove its records.
    ado::RecordsetPtr rs;
};

class Fases : public testsupport::OnEngine<FasesBase> {};

// At most one error is reported per file. CPL may stand before or after ART, while SBT before the
// first ART, BUL after an ART and the unknown XYZ get the same "position" message.
TEST_P(Fases, TableOrderStopsAtTheFirstBreach) {
    const std::string t = "Verificación de Tablas.|";
    struct Caso {
        std::initializer_list<const char*> lineas;
        std::string error;  // "" accepted
    } casos[] = {
        {{"[DDT]", "A = 1", "[ART]", "NART = 1", "[CPL]", "A = 1", "[ART]", "B = 1", "[DVD]",
          "A = 1"},
         ""},
        {{"[DDT]", "A = 1"}, t + "Falta tabla ART."},
        {{"A = 1", "[DDT]", "B = 1", "[ART]", "C = 1"},
         t + "La primer tabla debe ser la DDT. Linea Nº 1"},
        {{"[DDT]", "A = 1", "[DDT]", "B = 1", "[ART]", "C = 1"},
         t + "La tabla DDT debe existir una sola vez. Linea Nº 4"},
        {{"[DDT]", "A = 1", "[CPL]", "B = 1", "[DDT]", "C = 1", "[ART]", "D = 1"},
         t + "La tabla DDT debe existir una sola vez. Linea Nº 6"},
        {{"[DDT]", "A = 1", "[SBT]", "B = 1", "[ART]", "C = 1"},
         t + "La tabla SBT, no es válida en esta posición. Linea Nº 4"},
        {{"[DDT]", "A = 1", "[ART]", "B = 1", "[BUL]", "C = 1"},
         t + "La tabla BUL, no es válida en esta posición. Linea Nº 6"},
        {{"[DDT]", "A = 1", "[XYZ]", "B = 1", "[ART]", "C = 1"},
         t + "La tabla XYZ, no es válida en esta posición. Linea Nº 4"},
        // No ART is told before a table out of place.
        {{"[DDT]", "A = 1", "[SBT]", "B = 1"}, t + "Falta tabla ART."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.error);
        Lee(c.lineas);
        // The result and the error list must agree: true exactly when no error is expected.
        EXPECT_EQ(LeeArchivo::VerificaTablas(rs), c.error.empty());
        EXPECT_EQ(Errores(),
                  c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
        LeeArchivo::LiberaErrores();
    }
}

TEST_P(Fases, FieldsAreColumnsTypedByTheCatalogueRequiredAndNotRepeated) {
    Lee({"[DDT]", "CDDTBUR = 001", "CDDTBURX = 1", "IDDT = X", "ICPL = Y", "MDDTFOB = 1.5",
         "DDDTOFICIA = 01/01/2000", "DDDTDJV = 01/01/2007", "CDDTBUR = 002", "[DCM]", "CIDCM = 1",
         "[ART]", "NART = 0001", "NARTEXT = 0001", "[BUL]", "QBULDSO = 3", "NBULLIG = 1"});
    EXPECT_FALSE(LeeArchivo::VerificaCampos(rs));
    const std::string c = "Verificación de Campos.|";
    // The missing NART has no line number, since no line of the file holds it. The repeated field
    // is recorded with an empty source, so its text starts with the bar.
    EXPECT_EQ(Errores(), (std::vector<std::string>{
                             c + "El campo CDDTBURX, no existe en la tabla DDT. Linea Nº 3, "
                                 "campo = CDDTBURX",
                             c + "El campo NART, no existe en la tabla DCM, campo = NART",
                             "|El campo CDDTBUR, ya se encuentra en esta tabla. Linea Nº 9, "
                             "campo = CDDTBUR",
                         }));
    // IDDT, ICPL, DDDTOFICIA, the NART of ART and NBULLIG are removed without an error. The run
    // still carries the corrections mark.
    EXPECT_TRUE(LeeArchivo::Run().conCorrecciones);
    // The unknown CDDTBURX stays staged with type 0, while of the two CDDTBUR lines the first one,
    // 001, is kept.
    EXPECT_EQ(Staged(), (std::vector<std::string>{"DDT.CDDTBUR=001:200", "DDT.CDDTBURX=1:0",
                                                  "DDT.MDDTFOB=1.5:131",
                                                  "DDT.DDDTDJV=01/01/2007:135", "DCM.CIDCM=1:200",
                                                  "ART.NARTEXT=0001:200", "BUL.QBULDSO=3:131"}));
}

TEST_P(Fases, ACatalogueKeptBetweenReadingsFollowsASchemaChange) {
    // Runs a whole reading up to the field check and returns its errors. They are copied before
    // the list is released, so the next reading starts empty while rs keeps the last staged set.
    const auto lee = [&] {
        LeeArchivo::detail::LiberaCatalogo();  // as every reading starts
        Lee({"[DDT]", "CDDTBUR = 001", "CDDTNUEVO = 7", "[ART]", "NARTEXT = 0001"});
        LeeArchivo::VerificaCampos(rs);
        const auto e = Errores();
        LeeArchivo::LiberaErrores();
        return e;
    };
    const std::string falta =
        "Verificación de Campos.|El campo CDDTNUEVO, no existe en la tabla DDT. Linea Nº 3, "
        "campo = CDDTNUEVO";
    EXPECT_EQ(lee(), std::vector<std::string>{falta});
    // A second reading over the same schema must give the same answer as the first.
    EXPECT_EQ(lee(), std::vector<std::string>{falta});
    // The column is added after two readings have already looked at the table. The third must find
    // it, and the smallint shows up as type 2 in the staged record.
    ASSERT_TRUE(db->ExecuteSQL("ALTER TABLE DDT ADD COLUMN CDDTNUEVO smallint"));
    EXPECT_EQ(lee(), std::vector<std::string>{});
    EXPECT_EQ(Staged(), (std::vector<std::string>{"DDT.CDDTBUR=001:200", "DDT.CDDTNUEVO=7:2",
                                                  "ART.NARTEXT=0001:200"}));
}

TEST_P(Fases, ItemNumbersByRangeLevelAndSequence) {
    Lee({"[DDT]",       "NART = 0000", "[ART]",           "NARTEXT = 0001", "[SBT]",
         "NART = 0004", "[ART]",       "NARTEXT = 0003",  "[ART]",          "NARTEXT = 2",
         "[SBT]",       "NART = 0002", "[ART]",           "NARTEXT = 0000", "[TRC]",
         "NART = 0001", "[ART]",       "NARTEXT = 12345", "[ART]",          "NARTEXT = 1a"});
    EXPECT_FALSE(LeeArchivo::VerificaDatos(rs));
    const std::string d = "Verificación de datos.|El ítem ";
    EXPECT_EQ(Errores(), (std::vector<std::string>{
                             d + "0004, no es válido en esta posición. Linea Nº 6",
                             d + "0003, no es válido en esta posición. Linea Nº 8",
                             d + "0000, no es válido en esta posición. Linea Nº 14",
                             d + "0001, no es válido en esta posición. Linea Nº 16",
                             d + "12345, no es válido. Linea Nº 18",
                             d + "1a, no es válido. Linea Nº 20",
                             "Verificación de datos.|El campo NARTEXT, de la tabla ART, es mayor "
                             "que lo permitido. Linea Nº 18, campo = NARTEXT",
                         }));
    // The short number is padded and then accepted as the next item.
    EXPECT_EQ(LeeArchivo::detail::Registros(rs)[4].valor, "0002");
}

TEST_P(Fases, ValuesAgainstTheirColumnTypes) {
    // One value for each kind of refusal beside the valid 123.50: three decimals, a comma as
    // separator, four characters where 001 fits, 31 February, bytes outside ASCII and eleven
    // integer digits.
    Lee({"[DDT]", "MDDTFOB = 123.50", "MDDTFLE = 12.345", "MDDTASS = 1,5", "CDDTBUR = 0001",
         "DDDTDJV = 31/02/2007", "DDDTOFICIA = 1/2/2007", "ISTA = IC\xce\xa9", "[ART]",
         "NARTEXT = 0001", "[BUL]", "QBULDSO = 12345678901"});
    LeeArchivo::VerificaCampos(rs);
    LeeArchivo::LiberaErrores();
    EXPECT_FALSE(LeeArchivo::VerificaDatos(rs));
    // Builds the expected text; the field name appears twice, in the sentence and in the trailing
    // "campo =" part.
    const auto f = [](const char* campo, const char* tabla, const char* msg, const char* linea) {
        return std::string("Verificación de datos.|El campo ") + campo + ", de la tabla " + tabla +
               ", " + msg + " Linea Nº " + linea + ", campo = " + campo;
    };
    EXPECT_EQ(Errores(), (std::vector<std::string>{
                             f("MDDTFLE", "DDT", "contiene demasiados números decimales.", "3"),
                             f("MDDTASS", "DDT", "contiene un separador numérico inválido.", "4"),
                             f("CDDTBUR", "DDT", "es mayor que lo permitido.", "5"),
                             f("DDDTDJV", "DDT", "no contiene una fecha válida.", "6"),
                             f("ISTA", "DDT", "contiene caracteres no válidos.", "8"),
                             f("QBULDSO", "BUL", "contiene demasiados números enteros.", "12"),
                         }));
    // A number that passed is kept with the regional decimal separator.
    EXPECT_EQ(LeeArchivo::detail::Registros(rs)[0].valor, "123,50");
}

TEST_P(Fases, RepeatedKeysOncePerTable) {
    // Key parts are compared one by one: CCPL 1 with NART 23 and CCPL 12 with NART 3 both join to
    // "123" yet differ. The item is part of the key too, so document 380 in item 1 does not clash
    // with the one in item 2.
    Lee({"[DDT]",           "A = 1",           "[TRC]",
         "CTRCTIPDOC = 80", "CTRCNUMDOC = 1",  // 0000
         "[TRC]",           "CTRCTIPDOC = 80", "CTRCNUMDOC = 2",
         "[TRC]",           "CTRCTIPDOC = 80", "CTRCNUMDOC = 1",  // repeat
         "[CPL]",           "CCPL = 1",        "NART = 23",       // joins as "123"
         "[ART]",           "NART = 0001",     "[CPL]",
         "CCPL = 12",       "NART = 3",  // not a repeat
         "[DVD]",           "CDVDDOC = 380",   "[ART]",
         "NART = 0002",     "[DVD]",           "CDVDDOC = 380",  // repeat in item 2
         "[DVD]",           "CDVDDOC = 380"});
    EXPECT_FALSE(LeeArchivo::VerificaRegistros(rs));
    std::vector<std::string> items;
    auto& e = LeeArchivo::RsErrores();
    for (e->MoveFirst(); !e->Eof(); e->MoveNext())
        items.push_back(UtilFnc::NzStr(e->Value("NART")) + "|" + UtilFnc::NzStr(e->Value("DESC")));
    // One error per table, carrying the item of the repeat; the header level TRC gives 0000. The
    // DVD error comes first although the TRC repeat stands earlier in the file.
    EXPECT_EQ(items, (std::vector<std::string>{
                         "0002|Existen registros repetidos en la tabla DVD",
                         "0000|Existen registros repetidos en la tabla TRC",
                     }));
    LeeArchivo::LiberaErrores();
    // The counterpart: a file without repeats must pass, and Lee has replaced the previous staged
    // set.
    Lee({"[DDT]", "A = 1", "[ART]", "B = 1"});
    EXPECT_TRUE(LeeArchivo::VerificaRegistros(rs));
}

}  // namespace

namespace {

// Seeded random edits of the samples through the structural phases and the error file:
// nothing may crash, hang or escape as another failure than the data layer's. Each run
// tries other edits (the fuzz target of scripts/fuzz searches for longer).
TEST_P(Fases, MutatedSamplesNeverCrash) {
    const unsigned semilla = interfacetest::Semilla();
    // Attaches the seed to each failure reported in this test, so the same edits can be run again.
    SCOPED_TRACE(interfacetest::DeLaSemilla(semilla));
    std::mt19937 azar(semilla);
    std::vector<std::string> semillas;
    for (const char* n : {"DESPACHO_LIMPIO.TXT", "DESPACHO_LIMPIO_UTF8.txt", "DESPACHO_TABLAS.TXT",
                          "DESPACHO_CAMPOS.TXT", "DESPACHO_DATOS.TXT"}) {
        // Read as raw bytes, because line ends and encoding marks are part of what gets mutated.
        std::ifstream in(fs::path(TEKAL_INTERFACE_SAMPLES) / n, std::ios::binary);
        semillas.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Fragments that matter to the reader: brackets, separators, line ends, control bytes, a UTF-8
    // lead byte without its follower, a byte order mark, a quote and real table names.
    const std::string piezas[] = {"[",  "]", "=",    "\r",  "\n",  "\x1a", "\xc3", "\xef\xbb\xbf",
                                  "\t", "'", "9999", "ART", "DDT", ".",    ",",    "\x01"};
    const fs::path p = fs::path(std::getenv("TEKAL_ROOT")) / "AZAR.TXT";
    const fs::path err = fs::path(std::getenv("TEKAL_ROOT")) / "AZAR.ERR";
    // The error file step may open this window modally. Unloading it at once lets the loop go on
    // without a user.
    host.OnEveryModal("frmVerErrores", [](forms::Form& f) { f.Unload(); });
    // The rounds are the same for one seed, so a failing round is found again by its number.
    for (int vuelta = 0; vuelta < 500; ++vuelta) {
        // A copy, so each round edits an untouched sample and edits do not pile up over the
        // rounds.
        std::string t = semillas[azar() % semillas.size()];
        interfacetest::Muta(t, azar, piezas, 6);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is read.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << t;
        // Rounds must not see each other's run state or errors; otherwise a failure would depend
        // on the rounds before it and not on its own text.
        LeeArchivo::ReiniciaCorrida();
        LeeArchivo::LiberaErrores();
        ado::RecordsetPtr set;
        try {
            // A phase runs only if the previous one accepted the set, the order the later checks
            // depend on. A refusal is a normal outcome here, so the last result is not looked at.
            if (LeeArchivo::VerificaSintaxis(p.string(), set) && LeeArchivo::VerificaTablas(set) &&
                LeeArchivo::VerificaCampos(set) && LeeArchivo::VerificaDatos(set))
                LeeArchivo::VerificaRegistros(set);
        } catch (const rt::Error& e) {
            // Records the failure and lets the loop continue. An exception of another type is not
            // caught here and ends the test as a GoogleTest failure.
            ADD_FAILURE() << "round " << vuelta << ": " << e.Number() << " " << e.Description();
        }
        // Also runs after a refusal or a caught error, so writing the error file is exercised with
        // lists of many shapes.
        LeeArchivo::GrabaErrores(err.string());
    }
}

TEKAL_ON_BOTH_ENGINES(Fases);

}  // namespace
