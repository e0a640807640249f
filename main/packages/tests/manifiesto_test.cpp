// The manifest services against the test customs server: the titles of a transport document
// page by page ("sd_mani"), the first fraction of a group, and the lines of a title
// ("sd_lineas").
#include <gtest/gtest.h>

#include "core/Catalogo.h"
#include "packages/Manifiesto.h"
#include "packages/tests/bultos_puesto.h"
#include "testsupport/customs_manifiesto.h"

namespace {

using bultostest::BultosBase;
using testsupport::Err;
using testsupport::NoOk;
using testsupport::Ok;
namespace mani = packages::Manifiesto;

// A reply row of "sd_mani": fields 0 to 24, with the identifier, the fraction number and
// letter and the arrival date given.
std::vector<std::string> FilaManifiesto(const std::string& id, const std::string& nfra = "",
                                        const std::string& lfra = "",
                                        const std::string& arribo = "10/03/2024") {
    // A row is built positionally, with 25 cells from 0 to 24. The fraction number goes in cell 10
    // and its letter in cell 11, so an added or dropped cell moves the later columns.
    std::vector<std::string> f = {
        id,   "MARCAS " + id, "AG1", "MEDIO", arribo, "2",  "032",    "N", "",  "N", nfra, lfra,
        "G1", "D01",          "N",   "N",     "O",    "E3", "AGENTE", "N", "N", "N", "N",  "N",
        ""};
    // Cell 9 turns to "S" as soon as a fraction number is given, even one that is no number such
    // as "X". A letter alone leaves it at "N".
    if (!nfra.empty()) f[9] = "S";
    return f;
}

// Scripts the customs server through `manifiestos`, calls the query and keeps what it hands back
// in members, so that a test can look at the outcome and at the requests sent.
class ServiciosBase : public BultosBase {
  protected:
    using BultosBase::BultosBase;
    // The base set-up comes first, then the message texts are added. The refused cases expect them
    // in the boxes, for example "46 - Mensaje 46" for number 46.
    void SetUp() override {
        BultosBase::SetUp();
        for (int n : {44, 45, 46, 5031})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
    }
    // The prefix and the number go in apart and reach the server joined as "BUE12345", which is
    // the key the scripted pages must use.
    bool Titulos(const std::string& idso = "") {
        return mani::ConsultaManifiesto("BUE", "12345", idso, "B", cantidad, titulos, mensaje);
    }
    // Gives one "identifier flag" text per row, in record set order. A null or empty set gives an
    // empty list before any move is tried. The loop leaves the cursor past the last row, so a test
    // that reads fields afterwards must move first.
    std::vector<std::string> Ids() {
        std::vector<std::string> r;
        if (!titulos || titulos->RecordCount() == 0) return r;
        for (titulos->MoveFirst(); !titulos->Eof(); titulos->MoveNext())
            r.push_back(titulos->Value("ititdecper").ToString() + " " +
                        (titulos->Value("Primera_Fraccion").ToBool() ? "1" : "0"));
        return r;
    }
    testsupport::Manifiestos manifiestos{server};
    // Both start at -1, a value no test expects, so a number the service failed to write would
    // show.
    int32_t cantidad = -1, mensaje = -1;
    ado::RecordsetPtr titulos;
};
class Servicios : public testsupport::OnEngine<ServiciosBase> {};

// The title's six digits and last letter are compared with the fraction: 24001MANI000002Y gives 2
// and Y, so "2","Y" is first and "3","Y" is not. An empty fraction counts as first.
TEST(PrimeraFraccion, TheGroupsOwnNumberAndLetter) {
    struct Caso {
        const char *id, *numero, *letra;
        bool primera;
    } casos[] = {
        {"24001MANI000002Y", "", "", true},    // no fraction
        {"24001MANI000002Y", "2", "Y", true},  // the group's first fraction
        {"24001MANI000002Y", "2", "Z", false}, {"24001MANI000002Y", "3", "Y", false},
        {"24001MANI000002Y", "02", "Y", true},  // read as numbers
    };
    for (const Caso& c : casos)
        EXPECT_EQ(mani::PrimeraFraccion(c.id, c.numero, c.letra), c.primera)
            << c.id << c.numero << c.letra;
    // Both numbers are read for every row.
    EXPECT_THROW(mani::PrimeraFraccion("24001MANI00000XY", "", ""), rt::Error);
    // Here the title reads well and the fraction number does not. The call throws instead of
    // answering false; the same "X","Y" sent through the query ends as the type mismatch box in
    // TitlesRefused.
    EXPECT_THROW(mani::PrimeraFraccion("24001MANI000002Y", "X", "Y"), rt::Error);
}

TEST_P(Servicios, TitlesComePageByPage) {
    const std::string a = "24001MANI000002Y", b = "24001MANI000007B", c = "24001MANI000009C";
    // Page one goes on ("CONT"); title b crosses the page boundary.
    manifiestos.Titulos(
        "BUE12345", " ",
        Ok({FilaManifiesto(a, "2", "Y"), FilaManifiesto(a, "2", "Y"), FilaManifiesto(b, "2", "Y")},
           {"CONT"}));
    // The second page is scripted under b, the last title of page one, because that is the key the
    // query continues from. It carries no "CONT", so the reading ends there.
    manifiestos.Titulos("BUE12345", b, Ok({FilaManifiesto(b, "2", "Y"), FilaManifiesto(c)}));
    ASSERT_TRUE(Titulos()) << ::testing::PrintToString(Cajas());
    EXPECT_EQ(mensaje, 0);
    // Titles are counted, not rows: the two pages bring five rows, but a has two of them and b has
    // one on each page, which leaves three.
    EXPECT_EQ(cantidad, 3);
    // The rows on both sides of the page boundary stay. b is flagged 0 because its own number is
    // 7B and the fraction is 2Y; c has no fraction and is flagged 1.
    EXPECT_EQ(Ids(), (std::vector<std::string>{a + " 1", a + " 1", b + " 0", b + " 0", c + " 1"}));
    using P = std::vector<std::string>;
    const auto pedidos = manifiestos.Pedidos("sd_mani");
    ASSERT_EQ(pedidos.size(), 2u);
    // The first request has a single blank where the next one carries the title to go on from.
    EXPECT_EQ(pedidos[0][0], (P{"BUE12345", "", "B", " ", "001"}));
    EXPECT_EQ(pedidos[1][0], (P{"BUE12345", "", "B", "24001MANI000007B", "001"}));
    // Fields as the server sent them, the arrival date as a date.
    titulos->MoveLast();
    EXPECT_EQ(titulos->Value("ltitmarbul").ToString(), "MARCAS " + c);
    EXPECT_EQ(titulos->Value("idtld").ToString(), "");
    EXPECT_EQ(titulos->Value("lage").ToString(), "AGENTE");
    // The server's date is read day first: "10/03/2024" is 10 March, not 3 October.
    EXPECT_EQ(titulos->Value("ddsoarvdpt").ToDate(), rt::Date(2024, 3, 10));
    // The record set has one column more than the 25 cells of a reply row.
    EXPECT_EQ(titulos->Fields().Count(), 26);
    EXPECT_TRUE(Cajas().empty());
}

TEST_P(Servicios, TheManifestIsSentWhenGiven) {
    manifiestos.Titulos("BUE12345", " ", Ok({FilaManifiesto("24001MANI000002Y")}));
    ASSERT_TRUE(Titulos("24001MANI000001A"));
    EXPECT_EQ(cantidad, 1);
    EXPECT_EQ(manifiestos.Pedidos("sd_mani")[0][0],
              (std::vector<std::string>{"BUE12345", "24001MANI000001A", "B", " ", "001"}));
}

// A refusal can come with a message number, with boxes or with both, and rows read before it stay
// in the record set. In the date case both rows are there, although the second one's date does not
// exist.
TEST_P(Servicios, TitlesRefused) {
    const std::string a = "24001MANI000002Y";
    struct Caso {
        const char* nombre;
        testsupport::Respuesta pagina1, pagina2;
        int32_t mensaje;
        size_t filas;
        std::vector<std::string> cajas;
    } casos[] = {
        {"ERR", Err("NO EXISTE"), Ok(), 15, 0, {"46 - Mensaje 46|NO EXISTE"}},
        {"!OK", NoOk(), Ok(), 15, 0, {"46 - Mensaje 46|15 - Mensaje 15"}},
        {"no titles", Ok(), Ok(), 210, 0, {}},
        {"an empty second page", Ok({FilaManifiesto(a)}, {"CONT"}), Ok(), 210, 1, {}},
        {"a date that is no date",
         Ok({FilaManifiesto(a), FilaManifiesto(a, "", "", "31/02/2024")}),
         Ok(),
         0,
         2,
         {"VOR - Error|Error: 13 ( sd_mani - Type mismatch)"}},
        {"a fraction number that is no number",
         Ok({FilaManifiesto(a, "X", "Y")}),
         Ok(),
         0,
         1,
         {"VOR - Error|Error: 13 ( sd_mani - Type mismatch)"}},
    };
    for (auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        // Dropped between cases so that rows of the case before cannot be counted in this one.
        titulos.reset();
        manifiestos.Titulos("BUE12345", " ", c.pagina1);
        // Scripted in each case, but it is asked for only when page one ends in "CONT".
        manifiestos.Titulos("BUE12345", a, c.pagina2);
        EXPECT_FALSE(Titulos());
        // In the two type mismatch cases the number is 0 although the query returned false, so a
        // caller has to go by the return value.
        EXPECT_EQ(mensaje, c.mensaje);
        EXPECT_EQ(titulos ? size_t(titulos->RecordCount()) : 0u, c.filas);
        EXPECT_EQ(Cajas(), c.cajas);
    }
}

TEST_P(Servicios, TheLinesOfATitle) {
    const std::string id = "24001MANI000002Y";
    manifiestos.Lineas(
        id, Ok({{"01", "2", "10", "12.5", "KG", "1-10", "3", "B", "1", "0", "10", "12.5", "0"},
                {"05", "", "4", "", "KG", "1-4", "x", "C", "2", "-1", "4", "0.25", "1"}}));
    ado::RecordsetPtr lineas;
    // Starts at 99 to show that the weight is replaced and not added to, which would give 111.5.
    rt::Decimal peso(99);
    std::string err;
    ASSERT_TRUE(mani::ConsultaLineas(id, "BUE", "12345", "N", "B", lineas, peso, err));
    // Agrees with the nldsmsrbrt column, 12.5 plus an empty cell read as 0. Adding up peso_total
    // would give 12.75.
    EXPECT_EQ(peso, rt::Decimal::Parse("12.5"));
    // The title flush right in 39 characters behind the document.
    const std::string campo1 = "BUE12345" + std::string(15, ' ') + id;
    // 8 characters of document, 15 blanks and 16 of title make 39. A title of another length would
    // need other padding.
    ASSERT_EQ(campo1.size(), 39u);
    EXPECT_EQ(manifiestos.Pedidos("sd_lineas")[0][0],
              (std::vector<std::string>{id, campo1, "N", "B", "001"}));
    ASSERT_EQ(lineas->RecordCount(), 2);
    lineas->MoveFirst();
    EXPECT_EQ(lineas->Value("nldsmsrbrt").ToDouble(), 12.5);
    EXPECT_EQ(lineas->Value("lldsnumcls").ToString(), "1-10");
    lineas->MoveNext();
    EXPECT_EQ(lineas->Value("nldsmsrbrt").ToDouble(), 0);  // empty
    EXPECT_EQ(lineas->Value("nldsnbrpar").ToInt64(), 0);
    EXPECT_EQ(lineas->Value("nldsdspded").ToInt64(), 0);  // not a number
    EXPECT_EQ(lineas->Value("nldsfalsob").ToInt64(), -1);
    EXPECT_EQ(lineas->Value("peso_total").ToDouble(), 0.25);
    EXPECT_TRUE(Cajas().empty());
}

// `err` works both ways. Passed in empty, a title without lines shows a box and leaves it empty;
// passed in as "0", no box appears and it comes back as "5031".
TEST_P(Servicios, LinesRefused) {
    const std::string id = "24001MANI000002Y";
    struct Caso {
        const char* nombre;
        testsupport::Respuesta r;
        std::string err, errDespues;
        std::vector<std::string> cajas;
        bool vacias;  // an empty lines record set handed back
    } casos[] = {
        {"no lines", Ok(), "", "", {"Información|5031 - Mensaje 5031"}, true},
        {"no lines, silent", Ok(), "0", "5031", {}, true},
        {"ERR", Err("TITULO INEXISTENTE"), "", "", {"44 - Mensaje 44|TITULO INEXISTENTE"}, false},
    };
    for (auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        host.ClearRecord();
        manifiestos.Lineas(id, c.r);
        ado::RecordsetPtr lineas;
        rt::Decimal peso(7);
        std::string err = c.err;
        EXPECT_FALSE(mani::ConsultaLineas(id, "BUE", "12345", "N", "B", lineas, peso, err));
        // A refused query leaves the caller's weight as it was.
        EXPECT_EQ(peso, rt::Decimal(7));
        EXPECT_EQ(err, c.errDespues);
        EXPECT_EQ(Cajas(), c.cajas);
        // No lines still hands back a record set with no rows, while a server error leaves the
        // pointer null, so callers must test it before use.
        EXPECT_EQ(lineas != nullptr, c.vacias);
        if (lineas) {
            EXPECT_EQ(lineas->RecordCount(), 0);
        }
    }
}

// Runs the `TEST_P` cases of this fixture; the PrimeraFraccion test is a plain `TEST` and does not
// depend on an engine.
TEKAL_ON_BOTH_ENGINES(Servicios);

}  // namespace
