// The last cover sections: package lines, the cover's certificate and document blocks
// and the purge of the cover fields, as exact error rows and the staged records left.
#include <gtest/gtest.h>

#include "core/UtilFnc.h"
#include "core/later/ItemDb.h"
#include "interface/Comun.h"
#include "interface/tests/fixture.h"
#include "items/ItemDb.h"
#include "rt/error.h"

namespace interfacetest {
namespace {

// One record to stage. Item 0 marks a cover record, and only the "item certificates" case gives
// another item. The texts are bare pointers, so they must outlive the row, as literals do.
struct CierreFila {
    const char *tabla, *campo, *valor;
    int bloque, item = 0;
};
using CierreFilas = std::vector<CierreFila>;
using CierreTextos = std::vector<std::string>;

// Rows in this file have no item column, so the prefix starts at the number: kCierreBul + "x" is
// the whole of number, source and description.
const std::string kCierreBul = "-9999|Verificación de datos de los bultos.|";

// SetUp stores the reference rows that the sections look up, Corre stages records and runs one
// section over them, and Quedan lists what that section left in rs.
class CierreBase : public Cubierta {
  protected:
    using Cubierta::Cubierta;
    void SetUp() override {
        Cubierta::SetUp();
        Mensajes({1064, 5016});
        // The three types differ in what happens to packages: IC04 takes them, while IC07 and IC08
        // have their BUL records removed as a correction. ZZ99 has no row here, and one case
        // relies on that.
        Fila("STA", "DSTAEFF", "DSTAFIN", kDesde, kHasta, {{"ISTA", "IC04"}, {"CSTACANDSO", "N"}});
        Fila("STA", "DSTAEFF", "DSTAFIN", kDesde, kHasta, {{"ISTA", "IC07"}, {"CSTACANDSO", "S"}});
        Fila("STA", "DSTAEFF", "DSTAFIN", kDesde, kHasta, {{"ISTA", "IC08"}, {"CSTADEPALM", "DA"}});
        Ptrs({{"ESN", 3, "DA"},
              {"IMPEXP", 1, "I"},
              {"IMPEXP", 2, "E"},
              {"TIPEMB", 1, "1"},
              {"TIPEMB", 2, "2"},
              {"TIPEMB", 4, "4"}});
        // CJ is the packaging code and FACT the document code stored here; the cases use ZZ, NADA
        // and A9 as unknown ones.
        Fila("NEB", "DNEBEFF", "DNEBFIN", kDesde, kHasta, {{"TNEBNATEMB", "CJ"}});
        Fila("DOC", "DDOCINI", "DDOCFIN", kDesde, kHasta, {{"CDOC", "FACT"}});
        // Shows the purge two ways for a field to go: CDDTAGR is Null and CDDTIMPEXP is not set at
        // all. Adding either value here would change what the certificate cases expect. IC99 gets
        // no row, for the case where the purge fails.
        Fila("GEN", "DGENEFF", "DGENFIN", kDesde, kHasta,
             {{"ISTA", "IC04"}, {"NDDTIMMIOE", "O"}, {"CDDTAGR", rt::Variant()}});
        instalaciones.Instala(later::ItemDb::ExistePtr, ItemDb::ExistePtr);
        Globales::gCstaImpExp = "E";
        LeeArchivo::ReiniciaCorrida();
    }
    // These are globals that outlive the fixture. Corre sets gTipoDest and SetUp sets gCstaImpExp,
    // so both are emptied before the next test.
    void TearDown() override {
        Globales::gTipoDest.clear();
        Globales::gCstaImpExp.clear();
        Cubierta::TearDown();
    }
    // Stages the rows at lines 2, 3, … and runs a section; "number|source|description" of
    // its rows.
    CierreTextos Corre(const CierreFilas& filas, void (*seccion)(ado::RecordsetPtr&, bool&),
                       bool& ok, const char* tipo = "IC04") {
        Globales::gTipoDest = tipo;
        LeeArchivo::CreaRsArchivo(rs);
        // Lines count up by one per record from 2, so "Linea Nº 2" in an expected row points at
        // the first record of the case.
        int linea = 2;
        for (const auto& f : filas)
            LeeArchivo::AgregaRegistro(rs, f.tabla, f.campo, rt::Variant(std::string(f.valor)),
                                       f.bloque, f.item, std::to_string(linea++), 200);
        // ok goes in as the caller set it, and the cases start with true, so a false afterwards
        // comes from the section. An exception is not caught here and reaches the test.
        seccion(rs, ok);
        // A recordset without a filter may report an empty text or "0", the value of adFilterNone,
        // so both count as cleared.
        const std::string filtro = rs->Filter().ToString();
        EXPECT_TRUE(filtro.empty() || filtro == "0") << "the filter is cleared: " << filtro;
        const CierreTextos r = ErroresComo({"ERRNRO", "SOURCE", "DESC"});
        LeeArchivo::LiberaErrores();
        return r;
    }
    // "block:field=value" of a table's staged records, in stored order.
    CierreTextos Quedan(const char* tabla) {
        // Only the table is compared, so records of every block appear, and the item is not part
        // of the text. Stored order shows whether a field was changed in place or added at the
        // end.
        CierreTextos r;
        for (const auto& x : LeeArchivo::detail::Registros(rs))
            if (x.tabla == tabla)
                r.push_back(std::to_string(x.bloque) + ":" + x.campo + "=" + x.valor);
        return r;
    }

    ado::RecordsetPtr rs;
};

class Cierre : public testsupport::OnEngine<CierreBase> {};

// A line that passes as it stands, with equal quantities, but without NBULLIG, CBULUNTMSR and
// QBULDSP, which the check adds. An empty dso or an unequal declar makes it fail.
CierreFilas CierreLinea(int b, const char* dso = "10", const char* declar = "10") {
    return {{"BUL", "CBULNATEMB", "CJ", b},
            {"BUL", "CBULEXT", "2", b},
            {"BUL", "QBULDSO", dso, b},
            {"BUL", "QBULDECLAR", declar, b},
            {"BUL", "QBULUMMBRT", "5,5", b}};
}

// The texts Quedan gives for the records of CierreLinea. The two lists must keep the same fields,
// order and defaults.
CierreTextos CierreQueda(int b, const char* dso = "10", const char* declar = "10") {
    const std::string p = std::to_string(b) + ":";
    return {p + "CBULNATEMB=CJ", p + "CBULEXT=2", p + "QBULDSO=" + dso, p + "QBULDECLAR=" + declar,
            p + "QBULUMMBRT=5,5"};
}

// Lets a case be written as a sum of lines. A braced list cannot be an operand, so the cases name
// the type, as in CierreFilas{...}.
CierreFilas operator+(CierreFilas a, const CierreFilas& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Works on plain vectors of strings. Adding two strings still finds the standard operator, through
// the type of its arguments.
CierreTextos operator+(CierreTextos a, const CierreTextos& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A passing line gets its three fields at the end of the records; a failing one gets no number. In
// the case with blocks 4, 2 and 7, block 2 fails but still uses up 002, so block 7 is numbered
// 003, and its unit 99 becomes 61 in place. "10" and "10,0" are refused because the quantities are
// compared as texts.
TEST_P(Cierre, PackageLines) {
    const std::string incorrecta =
        kCierreBul + "La cantidad declarada en QBULDSP en la tabla BUL es incorrecta.";
    // The fields a passing line receives, in the order they are added. QBULDSP is 10 here, like
    // the line's other quantities; when the file gives it, only the first two are added.
    const auto completa = [](int b, const char* n, const char* dsp = "10") {
        const std::string p = std::to_string(b) + ":";
        return CierreTextos{p + "NBULLIG=" + n, p + "CBULUNTMSR=61", p + "QBULDSP=" + dsp};
    };
    struct Caso {
        const char* nombre;
        CierreFilas filas;
        CierreTextos errores, quedan;
        std::string indBul = "F";
        const char* tipo = "IC04";
        bool correcciones = false;
    } casos[] = {
        {"none, even refused", {}, {}, {}, "P"},
        {"refused by GEN",
         CierreLinea(1) + CierreLinea(2),
         {kCierreBul + "La tabla BUL esta prohibida para esta destinación. Linea Nº 2"},
         CierreQueda(1) + CierreQueda(2),
         "P"},
        {"type without a row",
         CierreLinea(1),
         {"-9999|Verificación de datos de la carátula.|410 - Mensaje 410 Linea Nº 2, campo = "
          "CBULNATEMB"},
         CierreQueda(1),
         "F",
         "ZZ99"},
        {"type without packages",
         CierreLinea(1),
         {kCierreBul + "La tabla BUL esta prohibida para esta destinación."},
         {},
         "F",
         "IC07",
         true},
        {"storage type",
         CierreLinea(1),
         {kCierreBul + "La tabla BUL esta prohibida para esta destinación."},
         {},
         "F",
         "IC08",
         true},
        {"completed", CierreLinea(1), {}, CierreQueda(1) + completa(1, "001")},
        {"quantities as texts",
         CierreLinea(1, "10", "10,0"),
         {kCierreBul + "La cantidad declarada en el Manifiesto debe ser igual a la cantidad "
                       "declarada."},
         CierreQueda(1, "10", "10,0")},
        {"QBULDSP 0",
         CierreLinea(1) + CierreFilas{{"BUL", "QBULDSP", "0", 1}},
         {incorrecta},
         CierreQueda(1) + CierreTextos{"1:QBULDSP=0"}},
        {"QBULDSP above",
         CierreLinea(1) + CierreFilas{{"BUL", "QBULDSP", "11", 1}},
         {incorrecta},
         CierreQueda(1) + CierreTextos{"1:QBULDSP=11"}},
        {"QBULDSP given",
         CierreLinea(1) + CierreFilas{{"BUL", "QBULDSP", "4,5", 1}},
         {},
         CierreQueda(1) + CierreTextos{"1:QBULDSP=4,5", "1:NBULLIG=001", "1:CBULUNTMSR=61"}},
        // The unit becomes 61 even in a failing line; numbers follow the order of blocks.
        {"three lines, the second failing",
         CierreLinea(4) + CierreLinea(2, "") + CierreFilas{{"BUL", "CBULUNTMSR", "99", 2}} +
             CierreLinea(7),
         {kCierreBul + "Falta el campo QBULDSO en la tabla BUL."},
         CierreQueda(4) + CierreQueda(2, "") + CierreTextos{"2:CBULUNTMSR=61"} + CierreQueda(7) +
             completa(4, "001") + completa(7, "003")},
        {"the packaging rule",
         CierreLinea(1) + CierreFilas{{"BUL", "CBULNATEMB", "ZZ", 1}},
         {"5016|Codigo de embalaje|5016 - Mensaje 5016"},
         CierreQueda(1) + CierreTextos{"1:CBULNATEMB=ZZ"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        LeeArchivo::Run().indBul = c.indBul;
        // SetUp runs once for the whole table, so the flag raised by a correcting case has to be
        // lowered by hand before the next.
        LeeArchivo::Run().conCorrecciones = false;
        bool ok = true;
        // A correction also writes a row but leaves ok true, so rows count as an error only where
        // no correction is expected. With indBul "P" the packages are refused and kept; with IC07
        // they are refused and removed.
        const bool error = !c.errores.empty() && !c.correcciones;
        EXPECT_EQ(Corre(c.filas, LeeArchivo::VerificaBultos, ok, c.tipo), c.errores);
        EXPECT_EQ(ok, !error);
        EXPECT_EQ(Quedan("BUL"), c.quedan);
        EXPECT_EQ(LeeArchivo::Run().conCorrecciones, c.correcciones);
    }
}

// Both quantities are "x", so they agree as texts and that rule has nothing to refuse. The failure
// to read them as numbers comes out as rt::Error, not as an error row.
TEST_P(Cierre, AnUnreadableQuantityEndsThePhase) {
    bool ok = true;
    EXPECT_THROW(Corre(CierreLinea(1, "x", "x"), LeeArchivo::VerificaBultos, ok), rt::Error);
}

// The section handles certificates, documents and the purge in one run. Rows about certificates or
// documents do not stop the purge: those cases still expect the reduced DDT fields. Only the type
// without a GEN row keeps all six.
TEST_P(Cierre, CertificatesDocumentsAndThePurge) {
    // Ends in an open bracket: a case adds the unknown code and " )", giving "1064 - Mensaje 1064
    // ( NADA ), campo = CDVDDOC".
    const std::string doc = "-9999|Verificación de Documentos.|1064 - Mensaje 1064 ( ";
    const CierreFilas ddt = {{"DDT", "CDDTBUR", "001", 1},
                             {"DDT", "ISTA", "IC04", 1},
                             {"DDT", "NDDTIMMIOE", "30111111118", 1},
                             {"DDT", "CDDTAGR", "20123456789", 1},
                             {"DDT", "CDDTIMPEXP", "X", 1},
                             {"DDT", "IEXT", "1", 1}};
    // The six fields above without CDDTAGR and CDDTIMPEXP, the others in their first order.
    const CierreTextos depurada = {"1:CDDTBUR=001", "1:ISTA=IC04", "1:NDDTIMMIOE=30111111118",
                                   "1:IEXT=1"};
    // dvd shows the indicator CDVDPRSDOC being added at the end when a document has none: "S" with
    // a reference in LDVDREFDOC, "N" without one. Blocks 9, 2 and 5 are taken as they first
    // appear, not by number, and an unknown code does not keep a block from getting its indicator.
    struct Caso {
        const char* nombre;
        CierreFilas filas;
        CierreTextos errores, ddt, dvd;
        const char* tipo = "IC04";
    } casos[] = {
        // Fields the type leaves Null or has no column for go without a row.
        {"purge only", ddt, {}, depurada, {}},
        // Item blocks are the item phase's: an IDDT field there is not reported here.
        {"item certificates",
         ddt + CierreFilas{{"DCM", "IDDT", "x", 2, 1}, {"CCM", "IDDT", "x", 3, 1}},
         {},
         depurada,
         {}},
        {"cover certificate",
         ddt + CierreFilas{{"CCM", "IDDT", "x", 3}},
         {"9187|9192 - Mensaje 9192|9187 - Mensaje 9187 CCM.",
          "9189|9192 - Mensaje 9192|9189 - Mensaje 9189 CCM.",
          "9193|9192 - Mensaje 9192|9193 - Mensaje 9193",
          "9194|9192 - Mensaje 9192|9194 - Mensaje 9194",
          "-9999|9192 - Mensaje 9192|. Campo CCCMNART obligatorio."},
         depurada,
         {}},
        {"two documents, the first unknown",
         ddt + CierreFilas{{"DVD", "CDVDDOC", "NADA", 2},
                           {"DVD", "CDVDPRSDOC", "N", 2},
                           {"DVD", "CDVDDOC", "FACT", 3},
                           {"DVD", "CDVDPRSDOC", "N", 3}},
         {doc + "NADA ), campo = CDVDDOC"},
         depurada,
         {"2:CDVDDOC=NADA", "2:CDVDPRSDOC=N", "3:CDVDDOC=FACT", "3:CDVDPRSDOC=N"}},
        {"indicator added",
         ddt + CierreFilas{{"DVD", "CDVDDOC", "FACT", 2}, {"DVD", "LDVDREFDOC", "F-1", 2}},
         {},
         depurada,
         {"2:CDVDDOC=FACT", "2:LDVDREFDOC=F-1", "2:CDVDPRSDOC=S"}},
        {"blocks in order of their first record",
         ddt + CierreFilas{{"DVD", "CDVDDOC", "A9", 9},
                           {"DVD", "CDVDDOC", "A2", 2},
                           {"DVD", "CDVDPRSDOC", "N", 9},
                           {"DVD", "CDVDDOC", "A5", 5}},
         {doc + "A9 ), campo = CDVDDOC", doc + "A2 ), campo = CDVDDOC",
          doc + "A5 ), campo = CDVDDOC"},
         depurada,
         {"9:CDVDDOC=A9", "2:CDVDDOC=A2", "9:CDVDPRSDOC=N", "5:CDVDDOC=A5", "2:CDVDPRSDOC=N",
          "5:CDVDPRSDOC=N"}},
        {"no GEN row",
         ddt,
         {"-9999|Verificación de datos de terceros.|Error al Depurar Datos de la Declaración"},
         {"1:CDDTBUR=001", "1:ISTA=IC04", "1:NDDTIMMIOE=30111111118", "1:CDDTAGR=20123456789",
          "1:CDDTIMPEXP=X", "1:IEXT=1"},
         {},
         "IC99"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        bool ok = true;
        EXPECT_EQ(Corre(c.filas, LeeArchivo::VerificaCertificados, ok, c.tipo), c.errores);
        // This section makes no corrections in these cases, so a row of any kind means that ok is
        // false.
        EXPECT_EQ(ok, c.errores.empty());
        EXPECT_EQ(Quedan("DDT"), c.ddt);
        EXPECT_EQ(Quedan("DVD"), c.dvd);
    }
}

}  // namespace
// Instantiates the parameterised suite; without it gtest has no parameters to run the tests above
// with.
TEKAL_ON_BOTH_ENGINES(Cierre);

}  // namespace interfacetest
