// Reading an interface file into staging records: encodings, line ends, the parser, the
// block, item and line counters; the value tests; the error file's bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BCompartido.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "interface/LeeArchivo.h"
#include "rt/encoding.h"
#include "testsupport/scripted_host.h"
#include "testsupport/temp_root.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF and the encoded bytes as they stand, which the comparisons with the
// error file depend on.
std::string LecturaLee(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream closes on return, so the bytes are on disk before the reader opens the path.
// Truncating lets one test write the same file repeatedly.
void LecturaEscribe(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The staged records as "line|table|field|value|block|item".
std::vector<std::string> LecturaRegistros(ado::RecordsetPtr& rs) {
    std::vector<std::string> r;
    // A filter left on the recordset would hide rows from the count and from the walk.
    rs->SetFilter("");
    if (rs->RecordCount() == 0) return r;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        r.push_back(UtilFnc::NzStr(rs->Value("LINEA")) + "|" + UtilFnc::NzStr(rs->Value("TABLA")) +
                    "|" + UtilFnc::NzStr(rs->Value("CAMPO")) + "|" +
                    UtilFnc::NzStr(rs->Value("VALOR")) + "|" + UtilFnc::NzStr(rs->Value("BLOQUE")) +
                    "|" + UtilFnc::NzStr(rs->Value("ITEM")));
    return r;
}

// The error list as "number|source|description|item".
std::vector<std::string> LecturaErrores() {
    std::vector<std::string> r;
    // The list is null once released, as after GrabaErrores. Null and empty both give an empty
    // vector, so a test that must tell them apart looks at RsErrores() itself.
    auto& e = LeeArchivo::RsErrores();
    if (!e || e->RecordCount() == 0) return r;
    for (e->MoveFirst(); !e->Eof(); e->MoveNext())
        r.push_back(UtilFnc::NzStr(e->Value("ERRNRO")) + "|" + UtilFnc::NzStr(e->Value("SOURCE")) +
                    "|" + UtilFnc::NzStr(e->Value("DESC")) + "|" +
                    UtilFnc::NzStr(e->Value("NART")));
    return r;
}

class Sintaxis : public ::testing::Test {
  protected:
    // Installs the declaration module's real TextoAntesDeBarra in its later:: slot, then clears
    // the run, the error list and the cancel flag, since these are shared with whatever test ran
    // before.
    void SetUp() override {
        instalaciones.Instala(later::BCompartido::TextoAntesDeBarra,
                              BCompartido::TextoAntesDeBarra);
        LeeArchivo::ReiniciaCorrida();
        LeeArchivo::LiberaErrores();
        Globales::gCancelar = false;
    }
    void TearDown() override {
        instalaciones.Quita();
        LeeArchivo::LiberaErrores();
        Globales::gCancelar = false;
    }
    // Reads the bytes as an interface file; the syntax pass's result.
    bool Lee(const std::string& bytes) {
        // Each call reuses this one path, so a second reading in a test replaces the first file;
        // its errors, however, add to the list until LiberaErrores is called.
        const fs::path p = root.Path() / "DESPACHO.TXT";
        LecturaEscribe(p, bytes);
        return LeeArchivo::VerificaSintaxis(p.string(), rs);
    }

    testsupport::TempRoot root;
    testsupport::ScriptedHost host;
    coretest::Instalaciones instalaciones;
    ado::RecordsetPtr rs;
};

// The worked example of the file format, lines joined by `fin`.
std::string LecturaEjemplo(const std::string& fin) {
    // Holds the cases that the counters need: a blank line, a section without an item (DVD), a
    // child section of an item (SRG) and a second ART.
    const char* lineas[] = {
        "[DDT]", "CDDTBUR = 001", "ISTA = IC04", "MDDTFOB = 1500.50", "",
        "[DVD]", "CDVDDOC = 380", "[ART]",       "NART = 0001",       "MARTFOB = 1500.50",
        "[SRG]", "NART = 0001",   "[ART]",       "NART = 0002"};
    std::string s;
    for (const char* l : lineas) s += std::string(l) + fin;
    return s;
}

const std::vector<std::string> kLecturaEjemplo = {
    "2|DDT|CDDTBUR|001|1|0", "3|DDT|ISTA|IC04|1|0",  "4|DDT|MDDTFOB|1500.50|1|0",
    "7|DVD|CDVDDOC|380|2|0", "9|ART|NART|0001|3|1",  "10|ART|MARTFOB|1500.50|3|1",
    "12|SRG|NART|0001|4|1",  "14|ART|NART|0002|5|2",
};

TEST_F(Sintaxis, TheExampleStagesTheSameRecordsWithEveryLineEndAndEncoding) {
    // Six readings, three line ends with and without the UTF-8 byte order mark. The mark must not
    // stick to "[DDT]", and a blank line must count as one line under each ending, or the staged
    // line numbers would differ.
    for (const std::string fin : {"\r\n", "\r", "\n"}) {
        for (const std::string prefijo : {"", "\xef\xbb\xbf"}) {
            SCOPED_TRACE(testing::PrintToString(fin + prefijo));
            ASSERT_TRUE(Lee(prefijo + LecturaEjemplo(fin)));
            EXPECT_EQ(LecturaRegistros(rs), kLecturaEjemplo);
            EXPECT_TRUE(LecturaErrores().empty());
        }
    }
    // No ending after the last line, and a final Ctrl-Z.
    std::string sinFin = LecturaEjemplo("\r\n");
    // Drops the last CR LF, so the Ctrl-Z directly follows "0002" and must not become part of that
    // value.
    sinFin.resize(sinFin.size() - 2);
    ASSERT_TRUE(Lee(sinFin + "\x1a"));
    EXPECT_EQ(LecturaRegistros(rs), kLecturaEjemplo);
}

TEST_F(Sintaxis, BothEncodingsStageTheSameTextAndTheErrorFileKeepsTheInputs) {
    // "Ñ" and "é" in Windows-1252 and in UTF-8; normalisation then applies alike.
    const std::string cp =
        "[DDT]\r\nLDDTNOM = PE\xd1"
        "A 'e\xe9' \xba\xb0 \xb1\xb2 \xc9\r\n";
    // The expected text below shows the normalisation: single quotes become double, º and ° become
    // dots, ± becomes +, ² becomes 2 and É becomes E, while Ñ and é stay. Converting the same
    // bytes ensures that only the encoding differs between the two readings.
    const std::string u8 = rt::Cp1252ToUtf8(cp);
    for (const auto& [bytes, utf8] : {std::pair{cp, false}, std::pair{u8, true}}) {
        ASSERT_TRUE(Lee(bytes));
        EXPECT_EQ(LecturaRegistros(rs),
                  std::vector<std::string>{"2|DDT|LDDTNOM|PEÑA \"eé\" .. +2 E|1|0"});
        EXPECT_EQ(LeeArchivo::Run().utf8, utf8);
    }
    // Bytes that are no valid UTF-8 read as Windows-1252, a multi-byte sequence as UTF-8.
    ASSERT_TRUE(Lee("[DDT]\nA = \xc3\xa9\xe9\n"));
    // The bytes C3 A9 alone would be a UTF-8 "é", but the E9 before the line end starts a sequence
    // that is never completed. That one byte turns the whole file to Windows-1252, so C3 A9 reads
    // as "Ã©".
    EXPECT_FALSE(LeeArchivo::Run().utf8);
    EXPECT_EQ(LecturaRegistros(rs), std::vector<std::string>{"2|DDT|A|Ã©é|1|0"});
}

TEST_F(Sintaxis, BadLinesAreReportedWithTheirLineAndReadingGoesOn) {
    const std::string archivo =
        "\r\n"                    // 1 blank
        "[ ddt ]\r\n"             // 2
        "cddtbur=001\r\n"         // 3
        "texto suelto\r\n"        // 4
        "IDAL =   \r\n"           // 5 empty value
        "\t\r\n"                  // 6 tab only
        "   \r\n"                 // 7 spaces only: skipped
        "[]\r\n"                  // 8 empty header
        "LDVDREFDOC = a = b\r\n"  // 9
        "CDDTIMPEXP = I\r\n"      // 10 dropped
        "X = a\x01z\r\n"          // 11 control byte
        "NOTA = con\ttab\r\n"     // 12 a tab inside is kept
        "]ART[\r\n"               // 13
        "= sin nombre\r\n"        // 14
        "[TRC]\r\n"               // 15 no fields: lends its block
        "[BUL]\r\n"               // 16
        "NBULLIG = 1\r\n";        // 17
    // The pass succeeds in spite of five reported lines, because records were staged; a caller has
    // to look at the error list as well as the result.
    ASSERT_TRUE(Lee(archivo));
    // "]ART[" opens block 2 and item 1 like a normal header. [TRC] stages nothing, so [BUL] takes
    // block 3 and not 4. A line with "=" but no name is staged with an empty field, and CDDTIMPEXP
    // leaves neither a record nor an error.
    EXPECT_EQ(LecturaRegistros(rs), (std::vector<std::string>{
                                        "3|DDT|CDDTBUR|001|1|0",
                                        "9|DDT|LDVDREFDOC|a = b|1|0",
                                        "12|DDT|NOTA|con\ttab|1|0",
                                        "14|ART||sin nombre|2|1",
                                        "17|BUL|NBULLIG|1|3|1",
                                    }));
    const std::string s = "-9999|Verificación de Sintaxis.|";
    // A line with only a tab is a fault while one with only spaces is not. For an empty value the
    // field name travels in the last column, the one that holds the item number in other errors.
    EXPECT_EQ(LecturaErrores(), (std::vector<std::string>{
                                    s + "Error de sintaxis. Linea Nº 4|",
                                    s + "Valor erroneo. Linea Nº 5|IDAL",
                                    s + "Error de sintaxis. Linea Nº 6|",
                                    s + "Error de sintaxis. Linea Nº 8|",
                                    s + "Error de sintaxis. Linea Nº 11|",
                                }));
}

TEST_F(Sintaxis, EmptyHeaderOnlyAndCancelledFilesStop) {
    // What counts is the number of staged records: no bytes, blank lines only, and headers with
    // nothing but a dropped field all end in none, and so give the same single error.
    for (const std::string vacio : {"", "\r\n   \r\n", "[DDT]\r\n[ART]\r\nCDDTIMPEXP = I\r\n"}) {
        // Errors build up across readings; without this the second pass would find two rows where
        // one is expected.
        LeeArchivo::LiberaErrores();
        EXPECT_FALSE(Lee(vacio));
        EXPECT_EQ(LecturaErrores(), std::vector<std::string>{
                                        "-9999|Verificación de Sintaxis.|El archivo esta vacio o "
                                        "corrupto.|"});
    }
    // An empty ART section still counts its item.
    ASSERT_TRUE(Lee("[DDT]\nA = 1\n[ART]\n[ART]\nNART = 0002\n"));
    // Both ART headers raise the item, giving 2, but the empty one lends its block, so the record
    // has block 2 as well.
    EXPECT_EQ(LecturaRegistros(rs).back(), "5|ART|NART|0002|2|2");
    // The cancel button pressed while the file is read.
    LeeArchivo::LiberaErrores();
    LeeArchivo::ReiniciaCorrida();
    // The flag is raised from the event callback, so this works only if the reading lets events
    // run and tests the flag afterwards. TearDown lowers it again.
    host.OnDoEvents([] { Globales::gCancelar = true; });
    EXPECT_FALSE(Lee(LecturaEjemplo("\r\n")));
    // An empty list sets a cancelled reading apart from an empty file, which also returns false
    // but leaves an error.
    EXPECT_TRUE(LecturaErrores().empty());
}

TEST(ParseaLinea, HeadersFieldsAndFaults) {
    // Brackets win over "=": "X = [a]" is a header whose name is the text without its brackets, "X
    // = A". A field splits at the first "=", so "a = b" survives as a value. Names are
    // upper-cased, values are not.
    struct Caso {
        std::string linea;
        bool ok;
        const char *tipo, *nombre, *valor, *mensaje;
    } casos[] = {
        {"[ ddt ]", true, "TABLA", "DDT", "", ""},
        {"]ART[", true, "TABLA", "ART", "", ""},
        {"[]", false, "TABLA", "", "", "Error de sintaxis."},
        {"cddtbur = 001", true, "CAMPO", "CDDTBUR", "001", ""},
        {"LDVDREFDOC=a = b", true, "CAMPO", "LDVDREFDOC", "a = b", ""},
        {"X = [a]", true, "TABLA", "X = A", "", ""},
        {"IDAL =", false, "CAMPO", "IDAL", "", "IDAL-Valor erroneo."},
        {"nada", false, "", "", "", "Error de sintaxis."},
    };
    for (auto& c : casos) {
        SCOPED_TRACE(c.linea);
        // Declared anew for each case, so that an output the parser leaves alone shows as empty
        // and not as the previous case's text.
        std::string tipo, nombre, valor, mensaje;
        EXPECT_EQ(LeeArchivo::ParseaLinea(c.linea, tipo, nombre, valor, mensaje), c.ok);
        EXPECT_EQ(tipo, c.tipo);
        EXPECT_EQ(nombre, c.nombre);
        EXPECT_EQ(valor, c.valor);
        EXPECT_EQ(mensaje, c.mensaje);
    }
}

// The comparison is case-sensitive, which suits names that ParseaLinea has already upper-cased.
TEST(CamposFijos, ExactNamesOnly) {
    EXPECT_TRUE(LeeArchivo::EsCampoFijoItem("NART"));
    EXPECT_TRUE(LeeArchivo::EsCampoFijoItem("LISTA"));
    EXPECT_FALSE(LeeArchivo::EsCampoFijoItem("CARTTYP"));
    EXPECT_FALSE(LeeArchivo::EsCampoFijoItem("ART"));  // a substring of "NART|"
    EXPECT_FALSE(LeeArchivo::EsCampoFijoItem("nart"));
    EXPECT_TRUE(LeeArchivo::EsCampoFijoDDT("CDDTIVA"));
    EXPECT_FALSE(LeeArchivo::EsCampoFijoDDT("CDDTBURDST"));
}

// The accepted range is 01/01/1800 to 31/12/3000, both ends included. Separators other than "/"
// give the format message; every other fault gives the invalid-date message, including the
// unpadded "1/2/2020" and the empty text.
TEST(ValidaFecha, TheDateTests) {
    const std::string invalida = "no contiene una fecha válida.";
    const std::string formato = "no contiene un formato de fecha válido.";
    struct Caso {
        const char* texto;
        std::string mensaje;  // "" passes
    } casos[] = {
        {"31/12/3000", ""},       {"01/01/1800", ""},       {"29/02/2024", ""},
        {"29/02/2021", invalida}, {"31/04/2020", invalida}, {"00/05/2020", invalida},
        {"1/2/2020", invalida},   {"31/12/1799", invalida}, {"01/01/3001", invalida},
        {"01.02.2020", formato},  {"31-12-2020", formato},  {"aa/02/2020", invalida},
        {"", invalida},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        std::string mensaje;
        // The expected result follows from the message: an empty one means that the value passes,
        // so a case cannot state the two inconsistently.
        EXPECT_EQ(LeeArchivo::ValidaFecha(c.texto, mensaje), c.mensaje.empty());
        EXPECT_EQ(mensaje, c.mensaje);
    }
}

// enteros and decimales are the most digits allowed on each side of the point. Zeros are treated
// unevenly: "0123" passes with 3 whole digits but "0123.4" does not, and "1.000" passes with 2
// decimals while "1.005" does not. Signs, exponents and a point without digits on both sides are
// refused, and a comma has its own message.
TEST(ValidaNumero, TheNumberTests) {
    const std::string noValido = "no contiene un número válido.";
    struct Caso {
        const char* valor;
        int enteros, decimales;
        std::string mensaje;
    } casos[] = {
        {"123.45", 3, 2, ""},
        {"1234", 3, 2, "contiene demasiados números enteros."},
        {"0123.4", 3, 2, "contiene demasiados números enteros."},
        {"0123", 3, 2, ""},
        {"1,5", 3, 2, "contiene un separador numérico inválido."},
        {"-1", 3, 2, noValido},
        {"5.", 3, 2, noValido},
        {".5", 3, 2, noValido},
        {"1.2.3", 3, 2, noValido},
        {"1e5", 3, 2, noValido},
        {"+1", 3, 2, noValido},
        {"abc", 3, 2, noValido},
        {"", 3, 2, noValido},
        {"1.005", 3, 2, "contiene demasiados números decimales."},
        {"1.000", 3, 2, ""},
        {"1.05", 3, 2, ""},
        {"12345678901", 10, 0, "contiene demasiados números enteros."},
        {"1234567890", 10, 0, ""},
        {"12.5", 10, 0, "contiene demasiados números decimales."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        std::string mensaje;
        EXPECT_EQ(LeeArchivo::ValidaNumero(c.valor, c.enteros, c.decimales, mensaje),
                  c.mensaje.empty());
        EXPECT_EQ(mensaje, c.mensaje);
    }
}

// Adds nothing to the fixture; it only gives the error file tests a suite name of their own.
class ArchivoErrores : public Sintaxis {};

TEST_F(ArchivoErrores, TheFileIsWrittenInTheInputsEncodingWithCrLf) {
    // The new extension follows the case of the old one: ".txt" gives ".err", while ".TXT" and the
    // mixed ".Txt" give ".ERR". Only the last dot of the file name counts, not the one in the
    // folder "a.d", and a name without an extension gets ".ERR" appended.
    EXPECT_EQ(LeeArchivo::RutaErrores("/a/B.TXT"), "/a/B.ERR");
    EXPECT_EQ(LeeArchivo::RutaErrores("/a/b.txt"), "/a/b.err");
    EXPECT_EQ(LeeArchivo::RutaErrores("/a.d/b.x.Txt"), "/a.d/b.x.ERR");
    EXPECT_EQ(LeeArchivo::RutaErrores("/a/b"), "/a/b.ERR");
    const fs::path err = root.Path() / "DESPACHO.ERR";
    const std::string golden8 =
        "-9999\tVerificación de Sintaxis.\tValor erroneo. Linea Nº 3\tIDAL\r\n"
        "9106\tVerificación de datos de la carátula.\tMensaje\t\r\n";
    // The second pass relies on the first having released the list; otherwise its file would hold
    // four rows.
    for (bool utf8 : {false, true}) {
        // GrabaErrores opens the viewer as a modal form, so the handler must be in place before
        // the call and must unload the form for the call to return.
        host.OnModal("frmVerErrores", [&](forms::Form& f) {
            EXPECT_EQ(f.Caption(), err.string() + " - Errores Producidos en el Proceso");
            f.Unload();
        });
        // No file is read here, so the encoding that a reading would have detected is set by hand.
        LeeArchivo::Run().utf8 = utf8;
        LeeArchivo::AgregaError("IDAL", "Verificación de Sintaxis.", "",
                                "Valor erroneo. Linea Nº 3");
        // The number is the third argument but the first column of the file. Left empty, as in the
        // call above, it is written as -9999.
        LeeArchivo::AgregaError("", "Verificación de datos de la carátula.", "9106", "Mensaje");
        LeeArchivo::GrabaErrores(err.string());
        EXPECT_EQ(LecturaLee(err), utf8 ? golden8 : rt::Utf8ToCp1252(golden8));
        EXPECT_FALSE(LeeArchivo::RsErrores());
    }
    // A long description is cut, never refused.
    host.OnModal("frmVerErrores", [](forms::Form& f) { f.Unload(); });
    // The description is cut at 1000 characters, so 500 of these 1500 are lost without an error.
    LeeArchivo::AgregaError("", "S", "", std::string(1500, 'x'));
    LeeArchivo::GrabaErrores(err.string());
    EXPECT_EQ(LecturaLee(err), "-9999\tS\t" + std::string(1000, 'x') + "\t\r\n");
    // With no rows, an earlier file is deleted and nothing is shown.
    host.ClearRecord();
    // The file from the previous step still exists, which makes the deletion observable, and the
    // cleared record means that Forms() covers this call alone.
    LeeArchivo::GrabaErrores(err.string());
    EXPECT_FALSE(fs::exists(err));
    EXPECT_TRUE(host.Forms().empty());
}

}  // namespace
