// The two documents of a declaration: their exact bytes and the value rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "fixture.h"
#include "rt/text.h"

namespace zintel::test {
namespace {

class DocumentosBase : public ::testing::Test {
  protected:
    explicit DocumentosBase(testsupport::DbEngine engine = testsupport::DbEngine::Embedded)
        : db_(engine) {}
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

class Documentos : public testsupport::OnEngine<DocumentosBase> {};
// Stored text that is no UTF-8 only the embedded file holds: the server refuses it.
class DocumentosEnArchivo : public DocumentosBase {};

TEST_P(Documentos, TheDeclarationIsWrittenAsTheGoldenPair) {
    Declaracion(db_);
    Preparado(db_, salida_)->Generar("9");
    EXPECT_EQ(Leer(Caratula()), Leer(std::filesystem::path(ZINTEL_GOLDEN) / "caratula.xml"));
    EXPECT_EQ(Leer(Items()), Leer(std::filesystem::path(ZINTEL_GOLDEN) / "items.xml"));
}

// The parties hidden by the writer: the documents are, byte for byte, those written from a
// row that stored the mask (as many "X" as characters, trailing blanks not counted; blanks
// alone give no attribute), and the row keeps its values.
TEST_P(Documentos, HiddenPartiesAreWrittenAsFromAStoredMaskAndTheRowIsOnlyRead) {
    Declaracion(db_);
    db_.Exec("UPDATE DDT SET NDDTIMMIOE = '   ', LDDTNOMIOE = 'O''Brien & Hijos  '");
    auto partes = [&] {
        auto rs = db_.Query("SELECT CDDTAGR, NDDTIMMIOE, LDDTNOMIOE FROM DDT");
        return rs->Value("CDDTAGR").ToString() + "|" + rs->Value("NDDTIMMIOE").ToString() + "|" +
               rs->Value("LDDTNOMIOE").ToString();
    };
    const std::string guardadas = partes();
    auto oculta = Preparado(db_, salida_ / "oculta");
    std::filesystem::create_directories(salida_ / "oculta");
    oculta->SetOcultaPartes(true);
    oculta->Generar("9");
    EXPECT_EQ(partes(), guardadas);

    db_.Exec(
        "UPDATE DDT SET CDDTAGR = 'XXXXXXXXXXX', NDDTIMMIOE = '', "
        "LDDTNOMIOE = 'XXXXXXXXXXXXXXX'");
    std::filesystem::create_directories(salida_ / "mascara");
    Preparado(db_, salida_ / "mascara")->Generar("9");
    for (const char* tipo : {"C", "I"}) {
        SCOPED_TRACE(tipo);
        const std::string nombre = std::string(tipo) + kIddtExt + ".RET";
        const std::string escrito = Leer(salida_ / "oculta" / nombre);
        EXPECT_FALSE(escrito.empty());
        EXPECT_EQ(escrito, Leer(salida_ / "mascara" / nombre));
    }
    const std::string cover = Leer(salida_ / "oculta" / (std::string("C") + kIddtExt + ".RET"));
    EXPECT_NE(cover.find("CUIT_DESPACHANTE=\"XXXXXXXXXXX\""), std::string::npos) << cover;
    EXPECT_EQ(cover.find("CUIT_IMPO_EXPO="), std::string::npos);
    EXPECT_EQ(cover.find("Brien"), std::string::npos);
}

TEST_P(Documentos, OptionOneNamesTheFilesAndTheCoverFromTheProperties) {
    Declaracion(db_);
    auto c = Preparado(db_, salida_);
    c->SetOpcion(1);
    c->Generar("9");
    ASSERT_TRUE(std::filesystem::exists(Items(kOficial)));
    EXPECT_FALSE(std::filesystem::exists(Caratula()));
    const std::string cover = Leer(Caratula(kOficial));
    EXPECT_NE(cover.find("DESPACHO=\"24001IC04000999Z\""), std::string::npos);
    EXPECT_NE(cover.find("CANAL=\"V\" RAMO=\"9\""), std::string::npos);
}

TEST_P(Documentos, WithoutItemsTheGenerationFailsAndLeavesNoFile) {
    Declaracion(db_);
    db_.Exec("DELETE FROM ART");
    auto c = Preparado(db_, salida_);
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

TEST_P(Documentos, WithoutTheDeclarationNothingIsWritten) {
    Declaracion(db_);
    auto c = Preparado(db_, salida_);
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

TEST_P(Documentos, AnIdentifierThatIsNoPlainFileNameIsRefused) {
    Declaracion(db_);
    for (const char* id : {"../../etc/passwd", "24001IC04/00123A", "24001ic04000123a", "2400"}) {
        auto c = Preparado(db_, salida_);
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

TEST_P(Documentos, AFailingSectionNamesItsStepAndWritesNothing) {
    Declaracion(db_);
    db_.Exec("DROP TABLE LGP");
    try {
        Preparado(db_, salida_)->Generar("");
        FAIL();
    } catch (const rt::Error& e) {
        EXPECT_LT(e.Number(), 0);
        EXPECT_EQ(e.Description().rfind("f_bajo_lgp - ", 0), 0u) << e.Description();
    }
    EXPECT_TRUE(std::filesystem::is_empty(salida_));
}

// The documents parse with a conforming parser (xmllint when installed) and hold only
// valid UTF-8.
void BienFormado(const std::filesystem::path& p) {
    if (std::filesystem::exists("/usr/bin/xmllint")) {
        const std::string orden = "/usr/bin/xmllint --noout '" + p.string() + "' 2>&1";
        EXPECT_EQ(std::system(orden.c_str()), 0) << p;
    }
    EXPECT_TRUE(rt::IsValidUtf8(Leer(p))) << p;
}

TEST_F(DocumentosEnArchivo, TextsAreWrittenAsTheXmlCharactersTheyHold) {
    Declaracion(db_);
    // "\xD1" and "\xFF" are no UTF-8: Windows-1252 "Ñ" and "ÿ".
    db_.Exec("UPDATE DDT SET LDDTNOMIOE = ?", {std::string("MU\xD1OZ\tY\r\nCIA")});
    db_.Exec("UPDATE DSN SET CDSNDSC = ?", {std::string("Equipos \xFF \xC2\x85")});
    Preparado(db_, salida_)->Generar("9");
    BienFormado(Caratula());
    BienFormado(Items());
    pugi::xml_document caratula, items;
    ASSERT_TRUE(caratula.load_file(Caratula().c_str()));
    ASSERT_TRUE(items.load_file(Items().c_str()));
    EXPECT_STREQ(
        caratula.child("DESPACHO_CARATULA").child("CARATULA").attribute("NOMBRE_IMPO_EXPO").value(),
        "MUÑOZ\tY\r\nCIA");
    EXPECT_STREQ(items.select_node("//DESCRIPCION").node().attribute("DESCMERCADERIA").value(),
                 "Equipos ÿ \xC2\x85");
}

TEST_P(Documentos, ATextXmlCannotCarryIsRefusedNamingWhereItComesFrom) {
    struct Caso {
        const char* columna;  // "TABLA.COLUMNA" set to valor for the case; nullptr: Canal
        std::string valor;
        const char* descripcion;
    };
    std::vector<Caso> casos = {
        {"DDT.LDDTNOMIOE", std::string("AB\x01-C"),
         "f_bajo_campos_ddt - La columna LDDTNOMIOE de DDT tiene un carácter que no se puede "
         "escribir en XML (U+0001, posición 3)"},
        {"DSN.CDSNDSC", std::string("Equipos \xEF\xBF\xBE"),
         "f_bajo_kdsc - La columna CDSNDSC de DSN tiene un carácter que no se puede escribir en "
         "XML (U+FFFE, posición 9)"},
        {nullptr, std::string("V\x1B"),
         "f_bajo_campos_ddt - El valor de Canal tiene un carácter que no se puede escribir en "
         "XML (U+001B, posición 2)"},
    };
    // A NUL in a stored text only the embedded file holds: the server's text has none.
    if (!OnServer())
        casos.push_back({"TRC.LTRCNOMBRE", std::string("Sur\0Norte", 9),
                         "f_bajo_trc - La columna LTRCNOMBRE de TRC tiene un carácter que no se "
                         "puede escribir en XML (U+0000, posición 4)"});
    Declaracion(db_);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descripcion);
        auto conv = Preparado(db_, salida_);
        std::string tabla, columna, antes;
        if (c.columna) {
            const std::string tc = c.columna;
            tabla = tc.substr(0, tc.find('.'));
            columna = tc.substr(tc.find('.') + 1);
            antes = db_.Scalar("SELECT " + columna + " FROM " + tabla).ToString();
            db_.Exec("UPDATE " + tabla + " SET " + columna + " = ?", {c.valor});
        } else {
            conv->SetOpcion(1);
            conv->SetCanal(c.valor);
        }
        try {
            conv->Generar("9");
            ADD_FAILURE() << "written";
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), -kTextoNoXml);
            EXPECT_EQ(e.Description(), c.descripcion);
        }
        EXPECT_TRUE(std::filesystem::is_empty(salida_));
        for (const auto& f : std::filesystem::directory_iterator(salida_))
            std::filesystem::remove(f.path());
        if (c.columna) db_.Exec("UPDATE " + tabla + " SET " + columna + " = ?", {antes});
    }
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
    AgregarAtributo(e, "B", "", "T", "b");
    AgregarAtributoEntero(e, "C", "7,9", "%9d");
    EXPECT_FALSE(e.attribute("A"));
    EXPECT_FALSE(e.attribute("B"));
    EXPECT_STREQ(e.attribute("C").value(), "        7");
}

TEKAL_ON_BOTH_ENGINES(Documentos);

}  // namespace
}  // namespace zintel::test
