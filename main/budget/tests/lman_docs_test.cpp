// The document rules of a manual liquidation: presentation moment 2, guaranteed documents,
// the required documents against the documents list, and the complete line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "budget/LMan.h"
#include "budget/tests/lman_fixture.h"

namespace {

using lmantest::Fila;

class LManDocsTestBase : public lmantest::LManDb {
  protected:
    using lmantest::LManDb::LManDb;
};
class LManDocsTest : public testsupport::OnEngine<LManDocsTestBase> {};

TEST_P(LManDocsTest, MomentTwoOnlyForADocumentValidAtTheDate) {
    struct Caso {
        const char* codigo;
        bool esperado;
    } casos[] = {
        {"CER", true},    // moment M2
        {"FAC", false},   // moment M1
        {"VEN", false},   // M2, but its last day was the 14th
        {"FUT", false},   // M2, valid from tomorrow
        {"NADA", false},  // no DOC row
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(LMan::EsDocMomento2(c.codigo), c.esperado);
    }
}

TEST_P(LManDocsTest, GuaranteedIsMomentOneMayBeGuaranteedAndMarkedWithTheNoCode) {
    struct Caso {
        const char* codigo;
        const char* indicador;
        bool esperado;
    } casos[] = {
        {"GAR", "N", true},    // moment 1, CDOCGAR yes, marked no
        {"GAR", "S", false},   // marked yes
        {"GAR", "", false},    // no indicator (a new document)
        {"GARN", "N", false},  // may not be guaranteed
        {"SIN", "N", false},   // null CDOCGAR
        {"CER", "N", false},   // moment 2
        {"NADA", "N", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + "/" + c.indicador);
        auto v = lmantest::Variables();
        v->AddVar(c.codigo, c.indicador, "");
        EXPECT_EQ(LMan::EsDocGarantizado(*v->Item(rt::Variant(int32_t(0)))), c.esperado);
    }
}

TEST_P(LManDocsTest, TheIndicatorsAreTheTabonCodesNotFixedTexts) {
    // With the codes "1" and "2" a document marked "NO" is not marked no.
    Globales::gCodSi = "1";
    Globales::gCodNo = "2";
    tdb.Exec("UPDATE DOC SET CDOCGAR = '1' WHERE CDOC = 'GAR'");
    auto v = lmantest::Variables();
    v->AddVar("GAR", "NO", "");
    v->AddVar("GAR", "2", "");
    EXPECT_FALSE(LMan::EsDocGarantizado(*v->Item(rt::Variant(int32_t(0)))));
    EXPECT_TRUE(LMan::EsDocGarantizado(*v->Item(rt::Variant(int32_t(1)))));
}

TEST_P(LManDocsTest, RequiredDocumentsAgainstTheList) {
    struct Caso {
        const char* nombre;
        std::vector<std::vector<const char*>> documentos;  // code, indicator
        std::vector<std::vector<std::string>> lista;       // code, reference
        std::string faltante;                              // "" when it passes
    } casos[] = {
        {"no documents", {}, {{"FAC", ""}}, ""},
        {"with reference", {{"FAC", "S"}}, {{"FAC", "F-1"}}, ""},
        {"not in the list", {{"CER", "N"}}, {{"FAC", "F-1"}}, "CER"},
        {"second row has the reference", {{"FAC", "N"}}, {{"FAC", ""}, {"FAC", "F-2"}}, ""},
        {"marked yes, first row empty", {{"FAC", "S"}}, {{"FAC", ""}, {"FAC", "F-2"}}, "FAC"},
        {"moment 2 without reference", {{"CER", "N"}}, {{"CER", ""}}, ""},
        {"guaranteed without reference", {{"GAR", "N"}}, {{"GAR", ""}}, ""},
        {"guarantee-able but other mark", {{"GAR", "X"}}, {{"GAR", ""}}, "GAR"},
        {"only the first missing is told",
         {{"FAC", "N"}, {"CER", "S"}, {"GARN", "N"}},
         {{"FAC", "F-1"}},
         "CER"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto docs = lmantest::Variables();
        for (const auto& d : c.documentos) docs->AddVar(d[0], d[1], "");
        lmantest::Lista lst("lstDVD", 2);
        for (const auto& f : c.lista) Fila(lst, f);
        const size_t antes = host.Boxes().size();
        EXPECT_EQ(LMan::ValidaDocsExigidos(*docs, lst), c.faltante.empty());
        if (c.faltante.empty()) {
            EXPECT_EQ(host.Boxes().size(), antes);
        } else {
            ASSERT_EQ(host.Boxes().size(), antes + 1);
            const auto& caja = host.Boxes().back();
            EXPECT_EQ(caja.prompt, "Falta información del Documento: " + c.faltante);
            EXPECT_EQ(caja.title, "VOR");
            EXPECT_EQ(caja.icon, forms::mb::Critical);
            EXPECT_EQ(caja.buttons, forms::mb::OKOnly);
        }
    }
}

TEST_P(LManDocsTest, RequiredDocumentsCheckFailureNamesTheRoutine) {
    auto docs = lmantest::Variables();
    docs->AddVar("FAC", "S", "");
    lmantest::Lista lst("lstDVD", 2);
    tdb.Exec("DROP TABLE DOC");
    const std::string fuente = coretest::SourceOf([&] { LMan::ValidaDocsExigidos(*docs, lst); });
    EXPECT_TRUE(coretest::EndsWith(fuente, " - LMan.ValidaDocsExigidos")) << fuente;
}

TEST_P(LManDocsTest, CompleteLine) {
    struct Caso {
        LMan::LineaLMan linea;
        const char* tipo;
        bool esperado;
    } casos[] = {
        {{"010", "10", "100", "P", ""}, "LIQM", true},
        {{"", "10", "100", "P", ""}, "LIQM", false},
        {{"010", "", "100", "P", ""}, "LIQM", false},
        {{"010", "10", "100", "", ""}, "LIQM", false},
        {{"010", "10", "", "P", ""}, "LIQM", false},  // LIQM needs the base
        {{"010", "10", "", "P", ""}, "LMAN", true},
        {{"010", "10", "100", "G", ""}, "LIQM", false},  // a guarantee needs its motive
        {{"010", "10", "100", "G", "M01"}, "LIQM", true},
        {{"010", "*", "100", "P", ""}, "LIQM", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea.concepto + "/" + c.linea.coeficiente + "/" + c.linea.base + "/" +
                     c.linea.obligacion + "/" + c.linea.motivo + "/" + c.tipo);
        EXPECT_EQ(LMan::LineaCompleta(c.linea, c.tipo), c.esperado);
    }
}

TEKAL_ON_BOTH_ENGINES(LManDocsTest);

}  // namespace
