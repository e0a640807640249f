// The writer of an item's batch budget results and the writers it shares with the item
// store, on the program's database: the tariff call record's own writers are stand-ins
// that write real rows, so what a run leaves, and what a failure rolls back, is read back
// from the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "core/later/ValidacionTotal.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "items/BatchFnc.h"
#include "items/CAraCallCampos.h"
#include "items/Install.h"
#include "rt/error.h"
#include "rt/text.h"
#include "server/tests/servidor.h"

namespace {

// Declaration number shared by the seeded rows, the call record and the lookups in Art and Filas,
// so a row written under another declaration would not be counted.
constexpr const char* kIddtResultados = "17001IC04000001K";
constexpr const char* kPosicionResultados = "8471.30.00.100A";

// The tables a run writes, with the columns of the declaration and of the item.
struct Tabla {
    const char* tabla;
    const char* clave;
    const char* item;
};
// Volcado reads every table named here in full, so a table left out of this list would escape both
// the rerun comparison and the rollback comparison.
const Tabla kTablas[] = {
    {"ART", "IDDT", "NART"},     {"BNF", "IBNF", "NART"}, {"LQA", "ILIQ", "NART"},
    {"CPL", "ICPL", "NART"},     {"DSC", "IDDT", "NART"}, {"SVL", "IDDT", "NART"},
    {"MRK", "IDDT", "NART"},     {"RGD", "IDDT", "NART"}, {"LMSG", "IDDT", "NART"},
    {"MAPL", "IDDT", "NART"},    {"DCP", "IDDT", "CCUP"}, {"SBT", "IDDT", "NART"},
    {"SUFVAL", "VOR", "SUFVAL"},
};

// BatchFnc.PartirTexto as the item field rules cut a text: n = length / 250 rounded half
// to even (at most 99) blocks of 250, the first always; the rest one more piece when it
// is not blank.
void PartirTexto(const std::string& texto, std::vector<std::string>& partes) {
    partes.clear();
    // Exact halves need care because lround rounds them away from zero. With 625 characters the
    // quotient is 2.5, lround gives 3, and the odd result steps back to 2, so the last 125
    // characters become the rest. With 875 it is 3.5, which gives 4 and stays, so the fourth block
    // is the short one.
    const double cociente = static_cast<double>(texto.size()) / 250.0;
    long n = std::lround(cociente);
    if (cociente - std::floor(cociente) == 0.5 && n % 2 != 0) --n;
    // The lower bound gives an empty text its single piece. The upper bound keeps the total at 100
    // pieces or fewer once the rest is added: 30,000 characters would be 120 blocks, but become 99
    // and a rest of 5,250.
    n = std::min<long>(std::max<long>(n, 1), 99);
    // The length test matters for an empty text, whose one block is then an empty string.
    // Otherwise each block starts inside the text, and substr shortens the last one when fewer
    // than 250 characters remain.
    for (long i = 0; i < n; ++i)
        partes.push_back(i * 250 < static_cast<long>(texto.size()) ? texto.substr(i * 250, 250)
                                                                   : "");
    const size_t usado = static_cast<size_t>(n) * 250;
    // Comparing the lengths first keeps substr from throwing when the blocks reach past the end of
    // the text, as they do with 875 characters.
    if (usado < texto.size() && !rt::Trim(texto.substr(usado)).empty())
        partes.push_back(texto.substr(usado));
}

// The value-suffix cache is asked of the test customs server when it lacks the position.
class ResultadosBase : public servertest::Servidor {
  protected:
    coretest::PuestoPrueba puesto;
    using servertest::Servidor::Servidor;
    // Leaves the state of an item that was already calculated once: an ART row with old values,
    // cached suffixes and leftovers in the result tables. Each test then changes m, the counts,
    // falla or the tables before it calls the code under test.
    void SetUp() override {
        servertest::Servidor::SetUp();
        db->SetOperDate("15/03/2024");
        items::Install();
        Globales::gIddt = kIddtResultados;
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";

        m.Iddt = kIddtResultados;
        m.Nart = "0001";
        m.CArtPro = "P1";
        m.QartValst = rt::Decimal::Parse("3.5");
        m.CArtVerif = "V";
        m.CArtRegla = "R12";
        m.ConvMARTFOB = rt::Decimal::Parse("100.25");
        m.Dartimponi = "15/03/2024";
        m.CArtNorma = "N9";
        // The two base amounts carry four decimals and opposite signs, so the stored 12.35 and
        // -12.35 show rounding in both directions from zero.
        m.MArtBasImp = rt::Decimal::Parse("12.3456");
        m.MArtBasDiv = rt::Decimal::Parse("-12.3456");
        m.Martvalde = rt::Decimal::Parse("7.5");
        m.CArtCirvis = "C";
        m.LArtTXT = "texto";
        m.LiqM = "N";
        m.LMan = "L";
        m.CArtSBItem = "N";
        m.MArtMonDsp = rt::Decimal::Parse("2.25");
        // 600 characters make two blocks of 250 and a rest of 100, which is where the three DSC
        // rows expected after a run come from.
        m.DescVOR = std::string(600, 'd');
        m.PosTieneSuf = true;
        m.CArtCatal = false;
        m.CupoL = "CUPO1";
        m.DescCupoL = "Cupo uno";

        // A run needs this row to exist: it updates ART and fails with "Error en la tabla ART"
        // when the row is missing.
        InsertaArt();
        InsertaSufval();
        // Rows of an earlier run, which the clearing removes.
        for (const char* t : {"DSC", "SVL", "MRK", "RGD", "MAPL"})
            tdb.Exec(std::string("INSERT INTO ") + t + " (IDDT, NART) VALUES (?, '0001')",
                     {kIddtResultados});
        tdb.Insert("BNF", {{"IBNF", kIddtResultados}, {"NART", "0001"}});
        tdb.Insert("LQA", {{"ILIQ", kIddtResultados}, {"NART", "0001"}});
        tdb.Insert(
            "LMSG",
            {{"IDDT", kIddtResultados}, {"NART", "0001"}, {"CLMSGTPL", "T"}, {"CLMSGRID", "0"}});
        // Another item's rows stay.
        tdb.Insert("DSC", {{"IDDT", kIddtResultados}, {"NART", "0002"}});

        InstalaLlamada();
    }
    void TearDown() override {
        in.Quita();
        servertest::Servidor::TearDown();
    }

    // Kept apart from SetUp because the failure test deletes the row and puts it back between
    // cases. CARTPRO and CARTLMAN start with values that a run must overwrite, while IESPNCE is
    // one it must leave alone.
    void InsertaArt() {
        tdb.Insert("ART", {{"IDDT", kIddtResultados},
                           {"NART", "0001"},
                           {"IESPNCE", kPosicionResultados},
                           {"CARTPRO", "VIEJO"},
                           {"CARTLMAN", "X"}});
    }
    // The position's value suffixes are cached: no server is asked.
    void InsertaSufval() {
        // The suffix numbered 2 goes in first, so reading the cache in insertion order would give
        // AB(00) before AA(00) and fail the order check. It has no DESCRIP, which covers the
        // missing description.
        tdb.Insert("SUFVAL", {{"SUFVAL", "AB(00)"},
                              {"VOR", kPosicionResultados},
                              {"NRO_SUF", 2},
                              {"TEKALID", coretest::kPuestoPrueba}});
        tdb.Insert("SUFVAL", {{"SUFVAL", "AA(00)"},
                              {"DESCRIP", "Marca"},
                              {"VOR", kPosicionResultados},
                              {"NRO_SUF", 1},
                              {"TEKALID", coretest::kPuestoPrueba}});
    }

    // The tariff call record's writers: one row each, or what the test sets in `falla`.
    void InstalaLlamada() {
        namespace c = later::CAraCall;
        in.Instala(later::BatchFnc::PartirTexto, PartirTexto);
        // The counts are read from the fixture when the call is made, not when it is installed, so
        // a test can change beneficios and infoCpl between runs.
        in.Instala(c::BeneficiosCount, [this](items::CAraCallCampos&) { return beneficios; });
        in.Instala(c::InfoCplCount, [this](items::CAraCallCampos&) { return infoCpl; });
        // `borra`, when given, runs first: a writer that updates its row rather than adding one.
        auto escritor = [this](const char* nombre, const char* sql, const char* borra = nullptr) {
            // The trailing parameter pack lets one body stand in for writers with different extra
            // arguments, which it ignores. The name and the SQL are captured by value because
            // escritor's own parameters are gone by the time the writer is called.
            return [this, nombre, sql, borra](items::CAraCallCampos& item, auto&&...) {
                const auto f = falla.find(nombre);
                // A 0 in falla answers False before anything is written. Any other number gets
                // past this point and raises further down.
                if (f != falla.end() && f->second == 0) return false;
                const std::vector<rt::Variant> clave{rt::Variant(item.Iddt),
                                                     rt::Variant(item.Nart)};
                if (borra) db->ExecuteSQL(borra, clave);
                db->ExecuteSQL(sql, clave);
                // The error is raised after the insert on purpose: the row is already in the
                // table, so the failure test can tell a real rollback from a run that wrote
                // nothing.
                if (f != falla.end())
                    rt::Raise(f->second, nombre, "Falla de " + std::string(nombre));
                return true;
            };
        };
        in.Instala(c::ActualizaBNF, escritor("BNF", "INSERT INTO BNF (IBNF, NART) VALUES (?, ?)"));
        in.Instala(c::ActualizaLQA, escritor("LQA", "INSERT INTO LQA (ILIQ, NART) VALUES (?, ?)"));
        // The run test saves twice and compares the dumps, so this writer must leave a single Z1
        // row however often it is called.
        in.Instala(c::ActualizaInfCpl,
                   escritor("CPL", "INSERT INTO CPL (ICPL, NART, CCPL) VALUES (?, ?, 'Z1')",
                            "DELETE FROM CPL WHERE ICPL = ? AND NART = ? AND CCPL = 'Z1'"));
        in.Instala(c::ActualizarModelos,
                   escritor("MAPL", "INSERT INTO MAPL (IDDT, NART, CMOD) VALUES (?, ?, 1)"));
        // Adapts a writer to the calls that pass two strings besides the item. The strings are
        // dropped, and the row's key comes from the item itself.
        auto conClave = [escritor](const char* nombre, const char* sql) {
            auto e = escritor(nombre, sql);
            return [e](items::CAraCallCampos& item, const std::string&,
                       const std::string&) mutable { return e(item); };
        };
        in.Instala(later::CMarcarDesp::ActualizaMarcas,
                   conClave("MRK", "INSERT INTO MRK (IDDT, NART, MARCA) VALUES (?, ?, 'M1')"));
        in.Instala(later::CMarcarDesp::ActualizaReglas,
                   conClave("RGD", "INSERT INTO RGD (IDDT, NART, KRGLID) VALUES (?, ?, 'R1')"));
        in.Instala(
            later::CMsgDesp::ActualizaMsgs,
            conClave("LMSG",
                     "INSERT INTO LMSG (IDDT, NART, CLMSGTPL, CLMSGRID) VALUES (?, ?, 'T', '1')"));
    }

    // The error text starts at "0" and must still be "0" after a successful run. A failed run
    // returns false and replaces it with the message the tests compare.
    bool Guarda(std::string& error) {
        error = "0";
        return later::BatchFnc::GuardaResultadosItem(m, "0001", nullptr, error);
    }

    // Every row of the tables a run writes, as text, table by table.
    std::vector<std::string> Volcado() {
        std::vector<std::string> r;
        for (const Tabla& t : kTablas) {
            auto rs = tdb.Query(std::string("SELECT * FROM ") + t.tabla);
            for (; !rs->Eof(); rs->MoveNext()) {
                // The table name leads each line, so equal rows of two tables stay distinct once
                // everything is sorted together.
                std::string fila = t.tabla;
                for (long i = 0; i < rs->Fields().Count(); ++i) {
                    const rt::Variant v = rs->Fields().Item(i).Value();
                    // NULL gets its own mark, so a column that changes between NULL and an empty
                    // string shows up as a difference.
                    fila += "|" + (v.IsNull() ? std::string("<null>") : v.ToString());
                }
                r.push_back(fila);
            }
        }
        // The queries have no ORDER BY, so the lines are sorted to make two dumps comparable
        // whatever order the rows come back in.
        std::sort(r.begin(), r.end());
        return r;
    }
    // The column name is joined into the SQL because a bound parameter can only carry a value. It
    // reads the ART row of item 0001 only.
    rt::Variant Art(const char* columna) {
        return tdb.Scalar(
            std::string("SELECT ") + columna + " FROM ART WHERE IDDT = ? AND NART = '0001'",
            {kIddtResultados});
    }
    // `clave` is the column that holds the declaration number. The default suits most callers, but
    // BNF, LQA and CPL name theirs IBNF, ILIQ and ICPL and must pass it.
    long Filas(const char* tabla, const char* clave = "IDDT") {
        return tdb.Count(tabla, std::string(clave) + " = ? AND NART = '0001'", {kIddtResultados});
    }

    coretest::Instalaciones in;
    items::CAraCallCampos m;
    // With these defaults a run fills ART.IBNF with the declaration number and leaves ART.ICPL
    // NULL.
    long beneficios = 1;
    long infoCpl = 0;
    // Writer → 0: answers False; n: raises error n after writing its row.
    std::map<std::string, long> falla;
};

// Each TEST_P below runs once for every engine that TEKAL_ON_BOTH_ENGINES instantiates at the end,
// with SetUp seeding the tables anew each time.
class Resultados : public testsupport::OnEngine<ResultadosBase> {};

TEST_P(Resultados, ARunStoresTheResultsAndReplacesTheItemsRowsOfTheLastRun) {
    std::string error;
    ASSERT_TRUE(Guarda(error)) << error;
    EXPECT_EQ(error, "0");
    EXPECT_EQ(Art("CARTPRO").ToString(), "P1");
    // Amounts are compared as decimals, not as text, so the check does not depend on how an engine
    // prints them, such as 3.5 or 3.50.
    EXPECT_EQ(UtilFnc::NzDec(Art("QARTVALST")), rt::Decimal::Parse("3.5"));
    EXPECT_EQ(Art("CARTREGLA").ToString(), "R12");
    EXPECT_EQ(UtilFnc::NzDec(Art("MARTFOBDOL")), rt::Decimal::Parse("100.25"));
    EXPECT_EQ(Art("DARTIMPONI").ToString(), "15/03/2024");
    EXPECT_EQ(UtilFnc::NzDec(Art("MARTBASIMP")), rt::Decimal::Parse("12.35"));
    EXPECT_EQ(UtilFnc::NzDec(Art("MARTBASDIV")), rt::Decimal::Parse("-12.35"));
    EXPECT_EQ(UtilFnc::NzDec(Art("MARTMONDSP")), rt::Decimal::Parse("2.25"));
    EXPECT_EQ(Art("CARTLMAN").ToString(), "L");
    EXPECT_EQ(Art("IBNF").ToString(), kIddtResultados);
    // ICPL follows the count, which is 0 here, and not the table: the CPL writer still runs, and
    // its row is counted below.
    EXPECT_TRUE(Art("ICPL").IsNull());
    EXPECT_EQ(Art("CARTCATAL").ToString(), "N");
    EXPECT_TRUE(Art("CARTCRC").IsNull());
    EXPECT_EQ(Art("IESPNCE").ToString(), kPosicionResultados);  // a column the run does not set

    // One row per writer: the earlier run's rows are gone, another item's stay.
    for (const auto& [tabla, clave] :
         std::vector<std::pair<const char*, const char*>>{{"BNF", "IBNF"},
                                                          {"LQA", "ILIQ"},
                                                          {"CPL", "ICPL"},
                                                          {"MRK", "IDDT"},
                                                          {"RGD", "IDDT"},
                                                          {"LMSG", "IDDT"},
                                                          {"MAPL", "IDDT"}})
        EXPECT_EQ(Filas(tabla, clave), 1) << tabla;
    // Three pieces of the 600-character description. A fourth row would mean that the seeded one
    // had survived the clearing.
    EXPECT_EQ(Filas("DSC"), 3);
    EXPECT_EQ(tdb.Count("DSC", "NART = '0002'"), 1);
    // DCP is checked by its quota code, since its rows are told apart by CCUP rather than by NART.
    EXPECT_EQ(tdb.Count("DCP", "IDDT = ? AND CCUP = 'CUPO1'", {kIddtResultados}), 1);
    // The value suffixes in the cache's order, a missing description empty.
    auto svl = tdb.Query("SELECT CSVLSVL, LSVLSVL FROM SVL WHERE NART = '0001' ORDER BY rowid");
    std::vector<std::string> sufijos;
    for (; !svl->Eof(); svl->MoveNext())
        sufijos.push_back(svl->Value("CSVLSVL").ToString() + "=" +
                          UtilFnc::NzStr(svl->Value("LSVLSVL")));
    EXPECT_EQ(sufijos, (std::vector<std::string>{"AA(00)=Marca", "AB(00)="}));

    // A second run leaves one set of rows.
    const auto primera = Volcado();
    ASSERT_TRUE(Guarda(error)) << error;
    EXPECT_EQ(Volcado(), primera);
}

TEST_P(Resultados, TheFlagsFollowTheCall) {
    // The first six fields set up the call and the rest are what ART and SVL must hold afterwards.
    struct Caso {
        std::string liqM, lMan;
        long beneficios, infoCpl;
        bool catalogado, sufijos;
        std::string cartlman;
        bool ibnf, icpl;
        std::string catal;
        bool crcNulo;
        long svl;
    };
    // In the first case LiqM "S" puts "M" in CARTLMAN even though LMan is "L"; in the other two
    // LMan is stored as it stands. A count above zero fills IBNF or ICPL with the declaration
    // number, and zero leaves it NULL. A catalogued item gets "S" and an empty CARTCRC, any other
    // "N" and NULL.
    const Caso casos[] = {
        {"S", "L", 0, 2, true, false, "M", false, true, "S", false, 0},
        {"N", "L", 3, 0, false, true, "L", true, false, "N", true, 2},
        {"", "", 1, 1, true, true, "", true, true, "S", false, 2},
    };
    // The cases share one ART row, so each run must also undo the last one: ICPL is filled by the
    // first case and has to be NULL again after the second.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.liqM + "/" + c.lMan);
        m.LiqM = c.liqM;
        m.LMan = c.lMan;
        beneficios = c.beneficios;
        infoCpl = c.infoCpl;
        m.CArtCatal = c.catalogado;
        m.PosTieneSuf = c.sufijos;
        std::string error;
        ASSERT_TRUE(Guarda(error)) << error;
        EXPECT_EQ(UtilFnc::NzStr(Art("CARTLMAN")), c.cartlman);
        EXPECT_EQ(Art("IBNF").IsNull(), !c.ibnf);
        EXPECT_EQ(Art("ICPL").IsNull(), !c.icpl);
        if (c.icpl) {
            EXPECT_EQ(Art("ICPL").ToString(), kIddtResultados);
        }
        EXPECT_EQ(Art("CARTCATAL").ToString(), c.catal);
        // NULL and empty are different results here: CARTCRC must be NULL for an item that is not
        // catalogued and an empty string for one that is.
        EXPECT_EQ(Art("CARTCRC").IsNull(), c.crcNulo);
        if (!c.crcNulo) {
            EXPECT_EQ(Art("CARTCRC").ToString(), "");
        }
        // The two cached suffixes are copied only when the position has suffixes. The first case
        // expects 0, so the rows of an earlier run are cleared even when no new ones follow.
        EXPECT_EQ(Filas("SVL"), c.svl);
    }
}

TEST_P(Resultados, AmountsAreRoundedHalfAwayFromZero) {
    // 0.125 is the telling value: it is an exact half, so rounding to even would store 0.12 where
    // 0.13 is expected. The negative twin must reach -0.13, which rules out rounding halves
    // upwards.
    for (const auto& [dado, esperado] :
         std::vector<std::pair<const char*, const char*>>{{"12.3456", "12.35"},
                                                          {"-12.3456", "-12.35"},
                                                          {"0.125", "0.13"},
                                                          {"-0.125", "-0.13"}}) {
        SCOPED_TRACE(dado);
        m.MArtBasImp = rt::Decimal::Parse(dado);
        m.MArtBasDiv = rt::Decimal::Parse(dado);
        std::string error;
        ASSERT_TRUE(Guarda(error)) << error;
        EXPECT_EQ(UtilFnc::NzDec(Art("MARTBASIMP")), rt::Decimal::Parse(esperado));
        EXPECT_EQ(UtilFnc::NzDec(Art("MARTBASDIV")), rt::Decimal::Parse(esperado));
    }
}

TEST_P(Resultados, AFailureLeavesEveryTableAsBefore) {
    struct Caso {
        const char* nombre;
        std::map<std::string, long> falla;
        bool sinArt, sinSufval, artRechaza;
        std::string error;
    };
    const std::string complementarias = "No se han podido actualizar las tablas complementarias.";
    // A writer that answers False gives number 0 and no text, hence "[0] " with its trailing
    // blank. A raised error gives its number and description. Missing suffixes and a refusing
    // server share the opening sentence and differ in the table named at the end.
    const Caso casos[] = {
        {"no ART row", {}, true, false, false, "Error en la tabla ART"},
        {"marks answer False", {{"MRK", 0}}, false, false, false, "[0] "},
        {"concepts raise", {{"LQA", 5}}, false, false, false, "[5] Falla de LQA"},
        {"models raise last", {{"MAPL", 94}}, false, false, false, "[94] Falla de MAPL"},
        {"no value suffixes", {}, false, true, false, complementarias + " - SVL"},
        {"suffixes refused", {}, false, true, false, complementarias + " - SUFVAL"},
        {"the ART row refused", {}, false, false, true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        falla = c.falla;
        if (c.sinArt) tdb.Exec("DELETE FROM ART");
        if (c.sinSufval) {
            // The cache lacks the position: the server answers no suffix, or refuses.
            tdb.Exec("DELETE FROM SUFVAL");
            // The two suffix cases have the same flags, so the expected text decides which one
            // gets the refusal. The refused case comes second, so its prepared answer cannot reach
            // the case where the server simply has no suffix.
            if (c.error.find("SUFVAL") != std::string::npos)
                servicios.Responde("sg_sufval", {kPosicionResultados, "20240315"},
                                   testsupport::NoOk());
        }
        if (c.artRechaza) tdb.Refuse("no_art", "BEFORE UPDATE", "ART", "", "ART bloqueada");
        // The dump is taken after the case has broken its table, so the comparison covers only
        // what the run itself did.
        const auto antes = Volcado();
        std::string error;
        EXPECT_FALSE(Guarda(error));
        // Only the bracketed number at the start and the refusal's own words are checked, because
        // the rest of the message may differ between engines.
        if (c.artRechaza) {
            EXPECT_EQ(error.rfind("[", 0), 0u) << error;
            EXPECT_NE(error.find("ART bloqueada"), std::string::npos) << error;
        } else {
            EXPECT_EQ(error, c.error);
        }
        EXPECT_EQ(Volcado(), antes);
        EXPECT_TRUE(host.Boxes().empty());
        // Each case puts back what it broke. The failed runs leave nothing behind, so the next
        // case starts from the same tables as the first.
        if (c.artRechaza) tdb.Unrefuse("no_art");
        if (c.sinArt) InsertaArt();
        if (c.sinSufval) InsertaSufval();
    }
}

TEST_P(Resultados, TheDescriptionGoesInNumberedPiecesOf250) {
    struct Caso {
        const char* nombre;
        std::string texto;
        std::vector<size_t> largos;
    };
    // 600 characters again, but the last 100 are blank, so the rest is dropped and two pieces
    // remain. The joined pieces are then shorter than the text, which is why this case skips the
    // comparison of the whole text below.
    const std::string conBlancos = std::string(500, 'x') + std::string(100, ' ');
    std::string largo;
    // The alphabet repeats every 26 letters and 250 is not a multiple of 26, so neighbouring
    // pieces start on different letters and a swapped or repeated piece changes the joined text.
    for (int i = 0; i < 30000; ++i) largo += static_cast<char>('a' + i % 26);
    // The largest split: 99 pieces of 250 take 24,750 characters, and the last piece holds the
    // remaining 5,250 whole.
    std::vector<size_t> cien(99, 250);
    cien.push_back(30000 - 24750);
    const Caso casos[] = {
        {"empty", "", {0}},
        {"600",
         std::string(250, 'a') + std::string(250, 'b') + std::string(100, 'c'),
         {250, 250, 100}},
        {"750", std::string(750, 'e'), {250, 250, 250}},
        {"600 ending in blanks", conBlancos, {250, 250}},
        {"30,000", largo, cien},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The writer is called directly here, without the clearing that a run does first, so rows
        // of the previous case would mix with the new ones.
        tdb.Exec("DELETE FROM DSC");
        m.DescVOR = c.texto;
        ASSERT_TRUE(BatchFnc::Actualiza_DSC(m));
        auto rs = tdb.Query(
            "SELECT CDSCLIN, LDSCDESC FROM DSC WHERE IDDT = ? AND NART = '0001' ORDER BY CDSCLIN",
            {kIddtResultados});
        std::vector<size_t> largos;
        std::string junto;
        int n = 0;
        for (; !rs->Eof(); rs->MoveNext(), ++n) {
            const std::string lin = rs->Value("CDSCLIN").ToString();
            // Lines are numbered from "00" to "99" with two digits, so sorting CDSCLIN as text
            // gives the order of the pieces. The limit of 100 pieces is what keeps the number
            // within two digits.
            EXPECT_EQ(lin, (n < 10 ? "0" : "") + std::to_string(n));
            const std::string pieza = UtilFnc::NzStr(rs->Value("LDSCDESC"));
            largos.push_back(pieza.size());
            junto += pieza;
        }
        EXPECT_EQ(largos, c.largos);
        if (c.texto != conBlancos) {
            EXPECT_EQ(junto, c.texto);
        }
    }
    // The last of 100 pieces holds characters 24,751 to 30,000.
    auto ultima = tdb.Scalar("SELECT LDSCDESC FROM DSC WHERE CDSCLIN = '99'");
    EXPECT_EQ(ultima.ToString(), largo.substr(24750));
}

TEST_P(Resultados, TheItemsOwnSubItemRowIsUpdatedInPlaceOrAdded) {
    tdb.Insert("SBT", {{"IDDT", kIddtResultados},
                       {"NART", "0001"},
                       {"ISBT", "0000"},
                       {"LSBTMARCA", "Marca"},
                       {"CSBTCODEAN", "7790001"}});
    // An article code of "0" is stored as NULL, replacing the old 7790001. LSBTMARCA is not among
    // the arguments and must keep its value.
    ASSERT_TRUE(BatchFnc::Actualiza_SBT_ITEM(kIddtResultados, "0001", "AA(1)", "0"));
    EXPECT_EQ(tdb.Count("SBT", "NART = '0001'"), 1);
    EXPECT_EQ(tdb.Scalar("SELECT CSBTSVL FROM SBT WHERE NART = '0001'").ToString(), "AA(1)");
    EXPECT_TRUE(tdb.Scalar("SELECT CSBTCODEAN FROM SBT WHERE NART = '0001'").IsNull());
    EXPECT_EQ(tdb.Scalar("SELECT LSBTMARCA FROM SBT WHERE NART = '0001'").ToString(), "Marca");

    // Item 0002 has no sub-item row yet, so one is added with ISBT '0000', the same number as the
    // row updated above.
    ASSERT_TRUE(BatchFnc::Actualiza_SBT_ITEM(kIddtResultados, "0002", "AB(2)", "7790002"));
    EXPECT_EQ(tdb.Count("SBT",
                        "NART = '0002' AND ISBT = '0000' AND CSBTSVL = 'AB(2)' AND "
                        "CSBTCODEAN = '7790002'"),
              1);
}

TEST_P(Resultados, TheSharedWritersRaiseWithTheirNames) {
    tdb.Exec("DELETE FROM SUFVAL");
    // With the cache empty and no suffix from the server, the writer answers false instead of
    // raising.
    EXPECT_FALSE(BatchFnc::Actualiza_SVL(kIddtResultados, "0001"));
    // SetUp leaves an SVL row for this item without a suffix, and a direct call does not clear it,
    // so only rows that carry a suffix are counted.
    EXPECT_EQ(tdb.Count("SVL", "NART = '0001' AND CSVLSVL IS NOT NULL"), 0);
    tdb.Refuse("no_dsc", "BEFORE INSERT", "DSC", "", "no");
    EXPECT_TRUE(coretest::EndsWith(coretest::SourceOf([&] { BatchFnc::Actualiza_DSC(m); }),
                                   " - BatchFnc.Actualiza_DSC"));
    // The refusal acts on inserts alone, so the call uses item 0003, which has no sub-item row and
    // therefore has to add one.
    tdb.Refuse("no_sbt", "BEFORE INSERT", "SBT", "", "no");
    EXPECT_TRUE(coretest::EndsWith(
        coretest::SourceOf([&] { BatchFnc::Actualiza_SBT_ITEM(kIddtResultados, "0003", "A", ""); }),
        " - BatchFnc.Actualiza_SBT_ITEM"));
}

TEKAL_ON_BOTH_ENGINES(Resultados);

}  // namespace
