// The two documents of a declaration: their exact bytes and the value rules.
#include <gtest/gtest.h>

#include "fixture.h"

namespace zintel::test {
namespace {

class Documentos : public ::testing::Test {
  protected:
    void SetUp() override {
        salida_ = db_.Root().Path() / "salida";
        std::filesystem::create_directories(salida_);
    }
    std::filesystem::path Caratula(const char* id = kIddtExt) const {
        return salida_ / (std::string("C") + id + ".RET");
    }
    std::filesystem::path Items(const char* id = kIddtExt) const {
        return salida_ / (std::string("I") + id + ".RET");
    }

    testsupport::TestDatabase db_;
    std::filesystem::path salida_;
};

TEST_F(Documentos, TheDeclarationIsWrittenAsTheGoldenPair) {
    Declaracion(db_);
    Preparado(salida_)->Generar("9");
    EXPECT_EQ(Leer(Caratula()), Leer(std::filesystem::path(ZINTEL_GOLDEN) / "caratula.xml"));
    EXPECT_EQ(Leer(Items()), Leer(std::filesystem::path(ZINTEL_GOLDEN) / "items.xml"));
}

TEST_F(Documentos, OptionOneNamesTheFilesAndTheCoverFromTheProperties) {
    Declaracion(db_);
    auto c = Preparado(salida_);
    c->SetOpcion(1);
    c->Generar("9");
    ASSERT_TRUE(std::filesystem::exists(Items(kOficial)));
    EXPECT_FALSE(std::filesystem::exists(Caratula()));
    const std::string cover = Leer(Caratula(kOficial));
    EXPECT_NE(cover.find("DESPACHO=\"24001IC04000999Z\""), std::string::npos);
    EXPECT_NE(cover.find("CANAL=\"V\" RAMO=\"9\""), std::string::npos);
}

TEST_F(Documentos, WithoutItemsTheGenerationFailsAndLeavesNoFile) {
    Declaracion(db_);
    db_.Exec("DELETE FROM ART");
    auto c = Preparado(salida_);
    try {
        c->Generar("");
        FAIL() << "generated without items";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), -20003);
        EXPECT_EQ(e.Source(), "Zintel.Convert.1");
        EXPECT_EQ(e.Description(),
                  "f_bajo_art - Error: No existen datos en la tabla art para la declaracion "
                  "seleccionada, por lo tanto no se podrán generar los archivos");
    }
    EXPECT_TRUE(std::filesystem::is_empty(salida_));
    const auto info = com::GetErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->interfaceName, "IConvert");
}

TEST_F(Documentos, WithoutTheDeclarationNothingIsWritten) {
    Declaracion(db_);
    auto c = Preparado(salida_);
    c->SetDespacho("24001IC04000777X");
    try {
        c->Generar("");
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), -20004);
        EXPECT_EQ(e.Description(),
                  "f_bajo_dbf_espec - Error: No existen datos en la tabla ddt para la declaración "
                  "seleccionada, por lo tanto no se podrán generar los archivos");
    }
    EXPECT_TRUE(std::filesystem::is_empty(salida_));
}

TEST_F(Documentos, AnIdentifierThatIsNoPlainFileNameIsRefused) {
    Declaracion(db_);
    for (const char* id : {"../../etc/passwd", "24001IC04/00123A", "24001ic04000123a", "2400"}) {
        auto c = Preparado(salida_);
        c->SetOpcion(1);
        c->SetIddtDef(id);
        try {
            c->Generar("");
            FAIL() << id;
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), -20005) << id;
            EXPECT_EQ(e.Description(),
                      "f_genero_archivos - Identificador inválido para el nombre de archivo");
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(salida_));
}

TEST_F(Documentos, AFailingSectionNamesItsStepAndWritesNothing) {
    Declaracion(db_);
    db_.Exec("DROP TABLE LGP");
    try {
        Preparado(salida_)->Generar("");
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_LT(e.Number(), 0);
        EXPECT_EQ(e.Description().rfind("f_bajo_lgp - ", 0), 0u) << e.Description();
    }
    EXPECT_TRUE(std::filesystem::is_empty(salida_));
}

// The numeric attribute rule: "," read as ".", the leading number, the printf format.
TEST(AtributoNum, FormatsTheLeadingNumberInTheCLocale) {
    struct Caso {
        const char* valor;
        const char* formato;
        const char* esperado;
    };
    const Caso casos[] = {
        {"0", "%18.2f", "              0.00"},      {"1234,5", "%18.2f", "           1234.50"},
        {"1234.5", "%18.2f", "           1234.50"}, {"0,1234", "%18.2f", "              0.12"},
        {"33,3333", "%16.4f", "         33.3333"},  {"0,1", "%9.6f", " 0.100000"},
        {"12abc", "%12.3f", "      12.000"},        {"abc", "%8.2f", "    0.00"},
    };
    for (const Caso& c : casos) {
        pugi::xml_document d;
        pugi::xml_node e = d.append_child("E");
        AgregarAtributoNum(e, "A", c.valor, c.formato);
        EXPECT_STREQ(e.attribute("A").value(), c.esperado) << c.valor;
    }
    pugi::xml_document d;
    pugi::xml_node e = d.append_child("E");
    AgregarAtributoNum(e, "A", "", "%18.2f");
    AgregarAtributo(e, "B", "");
    AgregarAtributoEntero(e, "C", "7,9", "%9d");
    EXPECT_FALSE(e.attribute("A"));
    EXPECT_FALSE(e.attribute("B"));
    EXPECT_STREQ(e.attribute("C").value(), "        7");
}

}  // namespace
}  // namespace zintel::test
