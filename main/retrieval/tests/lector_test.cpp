// The block reader and the column maps against the real local database: every map's
// row of distinct values read back column by column, the block forms, the converters
// and the faults that must leave nothing written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/SrvBufWendar.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "retrieval/Mapas.h"
#include "retrieval/Reimpresion.h"
#include "rt/date.h"
#include "rt/decimal.h"

namespace {

using Fila = std::vector<std::string>;
using Reimpresion::Conversion;

// A reply in a real service buffer, row by row.
std::unique_ptr<later::ISrvBuf> LectorBuffer(const std::vector<Fila>& filas) {
    // Builds the reply through the same factory slot the program uses, so the slot must have been
    // installed by SetUp. Rows may differ in length: a short row simply has no further fields,
    // which is how the fault cases below are made.
    auto buf = later::NewSrvBuf();
    buf->Clear();
    for (size_t l = 0; l < filas.size(); ++l)
        for (size_t f = 0; f < filas[l].size(); ++f)
            buf->SetField(static_cast<int16_t>(l), static_cast<int16_t>(f), filas[l][f]);
    return buf;
}

struct LectorValor {
    std::string texto;     // sent
    rt::Variant esperado;  // read back
};

// A value of the column's conversion, distinct by position, that fits the local column.
LectorValor LectorValorDe(const Reimpresion::Columna& c, const ado::Field& campo) {
    // The value is derived from the column's position in the reply, so a reader that takes a
    // neighbouring position stores something recognisably different.
    const int p = c.posicion;
    const long tipo = campo.Type();
    const bool numerica = tipo == ado::adSmallInt || tipo == ado::adInteger ||
                          tipo == ado::adNumeric || tipo == ado::adDecimal;
    switch (c.conversion) {
        case Conversion::Numero: {
            // The half is added just where the column has decimals to keep it: position 7 sends
            // "7.5" to such a column and "7" to a whole-number one.
            const std::string t = std::to_string(p) +
                                  (tipo == ado::adNumeric && campo.NumericScale() > 0 ? ".5" : "");
            return {t, rt::Variant(rt::Decimal::Parse(t))};
        }
        case Conversion::Fecha: {
            // Days run from 10 to 27, so they exist in February and have two digits. Position 20
            // gives 12/02/2004. The days repeat after 18 positions.
            const std::string t = std::to_string(10 + p % 18) + "/02/2004";
            return {t, rt::Variant(rt::Date::Parse(t))};
        }
        case Conversion::Ceros:
            // One digit is sent and four are expected: position 23 sends "3" and must read back as
            // "0003".
            return {std::to_string(p % 10), "000" + std::to_string(p % 10)};
        case Conversion::Formato:  // a whole-number column keeps the number of "0003"
            if (numerica) return {std::to_string(p), rt::Variant(rt::Decimal(p))};
            // Two or three zeros fill up to four digits for positions below 100: 7 gives "0007"
            // and 12 gives "0012".
            return {std::to_string(p), std::string(p < 10 ? "000" : "00") + std::to_string(p)};
        default:
            break;
    }
    if (numerica) return {std::to_string(p), rt::Variant(rt::Decimal(p))};
    std::string t = "V" + std::to_string(p);
    const long ancho = campo.DefinedSize();
    // The end of the text is kept because the digits there tell positions apart: "V12" becomes
    // "12" in a column of width 2. A width of zero or less is taken as no limit.
    if (ancho > 0 && static_cast<long>(t.size()) > ancho) t = t.substr(t.size() - ancho);
    return {t, t};
}

// The expected value's type chooses the comparison, so a number or date the engine hands back in
// another type still matches. A null equals just another null, which keeps it distinct from an
// empty string.
bool LectorIguales(const rt::Variant& leido, const rt::Variant& esperado) {
    if (leido.IsNull() || esperado.IsNull()) return leido.IsNull() && esperado.IsNull();
    if (esperado.Type() == rt::VarType::Decimal) return leido.ToDecimal() == esperado.ToDecimal();
    if (esperado.Type() == rt::VarType::Date) return leido.ToDate() == esperado.ToDate();
    return leido.ToString() == esperado.ToString();
}

// Fixture for the reader tests. FilaDistinta makes a reply row from a column map, Lee runs it
// through the reader and writes it, and VerificaFila reads the table back against the same map.
// Tests that need to look at the held rows before they are written use a Copia directly.
class LectorTestBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        // LectorBuffer and the readers' tests depend on this factory. TearDown empties the slot
        // again, before the database goes.
        core::InstallWendarSrvBuf();
    }
    void TearDown() override {
        later::NewSrvBuf.Install(nullptr);
        CoreDb::TearDown();
    }
    coretest::PuestoPrueba puesto;  // the installation the DDT reader stores the copy for

    // The empty row of a table, for the fields' types.
    ado::RecordsetPtr Vacia(const std::string& tabla) {
        return tdb.Query("SELECT * FROM " + tabla + " WHERE 1 = 0");
    }
    // A data row of the map with a distinct value per position, and what each column
    // must hold.
    Fila FilaDistinta(const Reimpresion::Mapa& m, std::vector<LectorValor>& valores,
                      size_t posiciones = 0) {
        // The empty recordset supplies the column types and widths that LectorValorDe needs.
        // Positions no column uses hold "x", so reading one by mistake is visible. The values are
        // appended in the map's column order, which VerificaFila relies on.
        auto rs = Vacia(m.tabla);
        Fila fila(posiciones, "x");
        for (const auto& c : m.columnas) {
            valores.push_back(LectorValorDe(c, rs->Fields().Item(c.nombre)));
            // Grows the row up to the column's position: a row of 3 fields and a column at
            // position 5 give 6 fields. The caller's minimum length covers positions a reader
            // needs beyond the map's columns.
            if (fila.size() <= static_cast<size_t>(c.posicion)) fila.resize(c.posicion + 1, "x");
            fila[c.posicion] = valores.back().texto;
        }
        return fila;
    }
    void VerificaFila(const Reimpresion::Mapa& m, const std::vector<LectorValor>& valores) {
        auto rs = tdb.Query(std::string("SELECT * FROM ") + m.tabla);
        ASSERT_FALSE(rs->Eof()) << m.tabla;
        // The two lists are matched by index, so valores must have been filled from this same map
        // and start empty.
        for (size_t i = 0; i < m.columnas.size(); ++i) {
            const rt::Variant leido = rs->Value(m.columnas[i].nombre);
            EXPECT_TRUE(LectorIguales(leido, valores[i].esperado))
                << m.tabla << "." << m.columnas[i].nombre << " got '" << leido.ToString()
                << "' sent '" << valores[i].texto << "'";
        }
        // A second row would mean the block was stored twice or that an earlier case left
        // something behind.
        rs->MoveNext();
        EXPECT_TRUE(rs->Eof()) << m.tabla;
    }
    long Filas(const std::string& tabla) { return tdb.Count(tabla); }
    // A block read into a copy of its own, which is then written.
    bool Lee(const char* tabla, later::ISrvBuf& buf, int32_t& fila) {
        // Reading gathers the rows in the copy and Graba puts them in the database. An error
        // thrown while reading skips Graba, which is why the fault tests can expect an empty
        // table. The cursor fila is moved for the caller.
        Reimpresion::Copia copia;
        if (!Reimpresion::LeeBloque(tabla, buf, fila, copia)) return false;
        copia.Graba();
        return true;
    }
};

class LectorTest : public testsupport::OnEngine<LectorTestBase> {};

TEST_P(LectorTest, EveryMapStoresARowOfDistinctValuesColumnByColumn) {
    for (const Reimpresion::Mapa& m : Reimpresion::Mapas()) {
        const std::string t = m.tabla;
        if (t == "DDT" || t == "ART") continue;  // their own readers, below
        std::vector<LectorValor> valores;
        const Fila datos = FilaDistinta(m, valores);
        std::vector<Fila> filas = {{"OK"}};
        int32_t fila = 1;
        // A single-row table comes bare, while a block is enclosed by two rows with its name.
        // Starting from row 1, the cursor must end on row 2 for a single row, 3 for LIQ and 4 for
        // a block.
        if (m.forma == Reimpresion::Forma::FilaUnica) {
            if (t == "LIQ") filas.push_back({"DDT"});  // the DDT row the cursor stands on
            filas.push_back(datos);
        } else {
            filas.insert(filas.end(), {{t}, datos, {t}});
        }
        filas.push_back({"SIGUE"});
        auto buf = LectorBuffer(filas);
        ASSERT_TRUE(Lee(m.tabla, *buf, fila)) << t;
        // The extra row marks the place right after the block. Finding it under the cursor proves
        // that the reader consumed its own rows and no more, which the following reader depends
        // on.
        EXPECT_EQ(buf->GetField(static_cast<int16_t>(fila), 0), "SIGUE") << t;
        VerificaFila(m, valores);
    }
}

TEST_P(LectorTest, DdtRowIgnoresPosition84IsHeldHereAndHandsBackItsOutputs) {
    const auto& m = Reimpresion::MapaDe("DDT");
    std::vector<LectorValor> valores;
    // 93 fields make positions 0 to 92, and 92 is the state handed back below.
    Fila datos = FilaDistinta(m, valores, 93);
    datos[84] = "cualquier cosa";
    // The officialisation date is not in the DDT row: it comes as the second field of the status
    // row, and the DDT row itself is row 2.
    auto buf = LectorBuffer({{"OK", "05/03/2026"}, {"0"}, datos});
    int32_t fila = 2;
    std::string iddt, canal, ramo, fecha, estado;
    Reimpresion::Copia copia;
    ASSERT_TRUE(Reimpresion::GetDDT(*buf, fila, copia, iddt, canal, ramo, fecha, estado));
    // The cursor stays on the DDT row instead of moving past it. The LIQ case above starts from
    // that same row.
    EXPECT_EQ(fila, 2);
    EXPECT_EQ(Filas("DDT"), 0);  // held until the copy is written
    copia.Graba();
    VerificaFila(m, valores);
    EXPECT_EQ(iddt, datos[1]);
    EXPECT_EQ(canal, datos[23]);
    EXPECT_EQ(ramo, datos[24]);
    EXPECT_EQ(estado, datos[92]);
    EXPECT_EQ(fecha, "05/03/2026");
    // This column is filled with the identifier of the installation set up by puesto, not with a
    // value from the reply.
    EXPECT_EQ(tdb.Scalar("SELECT CDDTTEKALID FROM DDT").ToString(), coretest::kPuestoPrueba);
}

TEST_P(LectorTest, DdtRowFailsWithoutAnOfficialisationDateOrAPosition) {
    const auto& m = Reimpresion::MapaDe("DDT");
    std::vector<LectorValor> valores;
    const Fila datos = FilaDistinta(m, valores, 93);
    // Without its last field the row ends at position 91, so the state at position 92 is missing.
    Fila corta(datos.begin(), datos.end() - 1);
    // Three ways to fail: a blank date, a text that is no date, and a good date with the short
    // row.
    for (const auto& [estado, fila2] : std::vector<std::pair<Fila, Fila>>{
             {{"OK", ""}, datos}, {{"OK", "abc"}, datos}, {{"OK", "05/03/2026"}, corta}}) {
        auto buf = LectorBuffer({estado, {"0"}, fila2});
        int32_t fila = 2;
        std::string iddt, canal, ramo, fecha, aux;
        Reimpresion::Copia copia;
        const std::string fuente = coretest::SourceOf(
            [&] { Reimpresion::GetDDT(*buf, fila, copia, iddt, canal, ramo, fecha, aux); });
        EXPECT_TRUE(coretest::EndsWith(fuente, " - Reimpresion.GetDDT")) << fuente;
        EXPECT_EQ(iddt, datos[1]);  // known to the caller once read
        // The failed row must not be held either, or a later Graba would store half a declaration.
        EXPECT_EQ(copia.Filas(), 0);
    }
}

TEST_P(LectorTest, ArtRowStoresItsQuotasInDcp) {
    const auto& m = Reimpresion::MapaDe("ART");
    std::vector<LectorValor> valores;
    Fila datos = FilaDistinta(m, valores, 66);
    // Position 7 is the declaration's identifier, set so that the quota rows have a known owner.
    // Using the same index for datos and valores works because these columns stand in the map in
    // the order of their positions.
    datos[7] = "IDDT1";
    valores[7].esperado = "IDDT1";
    // Five digits are cut to the last four, so the item is stored and handed back as "2345".
    datos[0] = "12345";
    valores[0].esperado = "2345";
    datos[59] = "";
    valores[59].esperado = rt::Null;
    // Positions 60 and 62 hold the quota codes, 64 and 65 their descriptions in the same order.
    // The quotes inside the first description check that it is stored unaltered.
    datos[60] = "C1";
    valores[60].esperado = "C1";
    datos[62] = "C2";
    valores[62].esperado = "C2";
    datos[64] = "cupo 'uno'";
    datos[65] = "cupo dos";
    auto buf = LectorBuffer({{"OK"}, datos, {"LQA"}});
    int32_t fila = 1;
    std::string nart;
    {
        Reimpresion::Copia copia;
        ASSERT_TRUE(Reimpresion::GetART(*buf, fila, copia, nart));
        // One ART row and two DCP rows, held together and written by the same Graba.
        EXPECT_EQ(copia.Filas(), 3);
        copia.Graba();
    }
    EXPECT_EQ(nart, "2345");
    EXPECT_EQ(fila, 2);
    VerificaFila(m, valores);
    auto dcp = tdb.Query("SELECT IDDT, CCUP, CCUPDESC FROM DCP ORDER BY CCUP");
    ASSERT_FALSE(dcp->Eof());
    EXPECT_EQ(dcp->Value("CCUPDESC").ToString(), "cupo 'uno'");
    dcp->MoveNext();
    EXPECT_EQ(dcp->Value("CCUP").ToString(), "C2");
    EXPECT_EQ(dcp->Value("CCUPDESC").ToString(), "cupo dos");
    for (const char* col : {"CARTCATAL", "CARTCRC", "CARTREGLA"})
        EXPECT_TRUE(tdb.Scalar(std::string("SELECT ") + col + " FROM ART").IsNull()) << col;

    // A later item naming the same quota replaces the declaration's row of that code, the
    // row stored and the one held alike.
    Reimpresion::Copia copia;
    // With the first code and description blank, the items that follow name quota C2 alone and add
    // no row for the other.
    datos[60] = "";
    datos[64] = "";
    // Item 2 meets a C2 row already in the database, item 3 meets the one item 2 left in the copy.
    // Both go into the same copy, which has not been written yet.
    for (const char* n : {"2", "3"}) {
        datos[0] = n;
        datos[65] = std::string("cupo dos, item ") + n;
        auto otro = LectorBuffer({{"OK"}, datos, {"LQA"}});
        fila = 1;
        ASSERT_TRUE(Reimpresion::GetART(*otro, fila, copia, nart));
    }
    // Two items and a single quota row, since item 3 took the place of item 2's. After writing,
    // DCP holds C1 and C2, and ART holds 2345, 0002 and 0003.
    EXPECT_EQ(copia.Filas(), 3);
    copia.Graba();
    EXPECT_EQ(tdb.Count("DCP"), 2);
    EXPECT_EQ(tdb.Count("ART"), 3);
    EXPECT_EQ(tdb.Scalar("SELECT CCUPDESC FROM DCP WHERE CCUP = 'C2'").ToString(),
              "cupo dos, item 3");
}

TEST_P(LectorTest, ArtRowOf64PositionsFailsAfterReadingTheItem) {
    const auto& m = Reimpresion::MapaDe("ART");
    std::vector<LectorValor> valores;
    // 64 fields end at position 63, just before the two quota descriptions, so the item's own
    // columns are complete and the error comes afterwards.
    Fila datos = FilaDistinta(m, valores, 64);
    auto buf = LectorBuffer({{"OK"}, datos});
    int32_t fila = 1;
    std::string nart;
    Reimpresion::Copia copia;
    EXPECT_TRUE(coretest::EndsWith(
        coretest::SourceOf([&] { Reimpresion::GetART(*buf, fila, copia, nart); }),
        " - Reimpresion.GetART"));
    // A reader that fails can leave rows in the copy. They reach the database through Graba alone,
    // which is not called here, so dropping the copy discards them.
    EXPECT_EQ(copia.Filas(), 1);  // the item, no quota line
    EXPECT_EQ(Filas("DCP"), 0);
}

TEST_P(LectorTest, BlockFormsAndFaults) {
    // An empty block opens nothing and moves by two rows.
    auto vacio = LectorBuffer({{"OK"}, {"CIB"}, {"CIB"}, {"DBK"}});
    // The cursor goes from the opening marker on row 1 to row 3, the next block's marker.
    int32_t fila = 1;
    ASSERT_TRUE(Lee("CIB", *vacio, fila));
    EXPECT_EQ(fila, 3);

    struct Caso {
        const char* nombre;
        const char* tabla;
        std::vector<Fila> filas;
        long numero;  // 0: any error
    };
    // The faults that expect -9999 are blocks whose opening row is not the marker of the table
    // asked for. Those with 0 fail inside the data with a number the test leaves open, and the
    // last one is a number text that cannot be converted.
    const std::vector<Caso> casos = {
        {"another table's marker", "AFI", {{"OK"}, {"CID"}, {"CID"}}, -9999},
        {"the next block's marker where DIB is due", "DIB", {{"OK"}, {"CIB"}, {"CIB"}}, -9999},
        {"a data row where the marker is due", "AFI", {{"OK"}, {"X", "1"}, {"AFI"}}, -9999},
        {"a short row", "CIB", {{"OK"}, {"CIB"}, {"I1", "S", "N", "1"}, {"I1", "S"}, {"CIB"}}, 0},
        {"a reply ending inside the block", "CIB", {{"OK"}, {"CIB"}, {"I1", "S", "N", "1"}}, 0},
        {"a DBK row of 10 positions",
         "DBK",
         {{"OK"}, {"DBK"}, {"I", "1", "A", "1", "1", "N", "T", "1.5", "x", "x"}, {"DBK"}},
         0},
        {"a DBK imputed item that is no number",
         "DBK",
         {{"OK"},
          {"DBK"},
          {"I", "1", "A", "A1", "1", "N", "T", "1.5", "x", "x", "01/02/2004"},
          {"DBK"}},
         0},
        {"both decimal separators",
         "BNF",
         {{"OK"}, {"BNF"}, {"I", "1", "T", "1.234,5", "1", "1"}, {"BNF"}},
         13},
    };
    for (const Caso& c : casos) {
        auto buf = LectorBuffer(c.filas);
        fila = 1;
        try {
            Lee(c.tabla, *buf, fila);
            ADD_FAILURE() << c.nombre << ": no error";
        } catch (const rt::Error& e) {
            if (c.numero) {
                EXPECT_EQ(e.Number(), c.numero) << c.nombre;
            }
            // Whatever the fault, the error's source must end with the reader of the table asked
            // for, which is how a failure is traced to its block.
            EXPECT_TRUE(coretest::EndsWith(e.Source(), std::string(" - Reimpresion.Get") + c.tabla))
                << c.nombre << ": " << e.Source();
            // For a wrong order the whole source text is fixed, not just its ending, because the
            // reader raises this error itself.
            if (c.numero == -9999) {
                EXPECT_EQ(e.Description(), "Orden incorrecto de las tablas.");
                EXPECT_EQ(e.Source(), std::string("Serv. de Reimpresión de Declaraciones - "
                                                  "Reimpresion.Get") +
                                          c.tabla);
            }
        }
        // In the short-row case a good row comes before the bad one, and it must not be stored
        // either: a block is written complete or not at all.
        EXPECT_EQ(Filas(c.tabla), 0) << c.nombre;
    }
}

TEST_P(LectorTest, DbkImputedItemsTakeTheFourDigitForm) {
    // The row has 11 fields and its last, the date, is blank. That is enough for the reader,
    // unlike the row of 10 fields among the faults above.
    auto buf = LectorBuffer(
        {{"OK"}, {"DBK"}, {"I", "1", "A", "0012", "1.5", "N", "T", "1", "x", "x", ""}, {"DBK"}});
    int32_t fila = 1;
    ASSERT_TRUE(Lee("DBK", *buf, fila));
    auto rs = tdb.Query("SELECT NDBKARTE, NDBKARTI, NDBKSBTI FROM DBK");
    ASSERT_FALSE(rs->Eof());
    // "1" is padded to "0001" and stays so in this column, while "0012" is stored as the number 12
    // in the next one.
    EXPECT_EQ(rs->Value("NDBKARTE").ToString(), "0001");
    EXPECT_EQ(rs->Value("NDBKARTI").ToLong(), 12);
    EXPECT_EQ(rs->Value("NDBKSBTI").ToLong(), 15) << "\"1.5\" reads as 15 with the point grouping";
}

TEST_P(LectorTest, ReplaceFirstBlocksDropTheItemsOlderRows) {
    // Two older rows, one of the item that the block brings and one of another item, to show how
    // far the replacement reaches.
    tdb.Insert("MMC", {{"IDDT", "D1"}, {"NART", "0001"}, {"MARCA", "VIEJA"}});
    tdb.Insert("MMC", {{"IDDT", "D1"}, {"NART", "0002"}, {"MARCA", "OTRO ITEM"}});
    auto buf =
        LectorBuffer({{"OK"}, {"MMC"}, {"D1", "1", "A", "1"}, {"D1", "1", "B", "2"}, {"MMC"}});
    int32_t fila = 1;
    ASSERT_TRUE(Lee("MMC", *buf, fila));
    // The block's "1" matches the stored "0001", so VIEJA goes. A and B both stay: rows of one
    // block do not replace each other, and item 0002 is left alone.
    EXPECT_EQ(tdb.Count("MMC", "NART = '0001'"), 2);
    EXPECT_EQ(tdb.Count("MMC", "MARCA = 'VIEJA'"), 0);
    EXPECT_EQ(tdb.Count("MMC", "NART = '0002'"), 1);

    // Within one copy, a later block of the item replaces what an earlier one brought.
    auto dos = LectorBuffer({{"OK"},
                             {"MMC"},
                             {"D1", "3", "C", "1"},
                             {"D1", "3", "D", "1"},
                             {"MMC"},
                             {"MMC"},
                             {"D1", "3", "E", "1"},
                             {"MMC"}});
    // The copy is shared by both reads on purpose, since Lee would write the first block before
    // the second is read. The cursor is carried over too: the first block takes rows 1 to 4 and
    // the second starts at row 5.
    Reimpresion::Copia copia;
    fila = 1;
    ASSERT_TRUE(Reimpresion::LeeBloque("MMC", *dos, fila, copia));
    ASSERT_TRUE(Reimpresion::LeeBloque("MMC", *dos, fila, copia));
    // C and D were held after the first block and E took their place, so one row is left to write.
    EXPECT_EQ(copia.Filas(), 1);
    copia.Graba();
    EXPECT_EQ(tdb.Scalar("SELECT MARCA FROM MMC WHERE NART = '0003'").ToString(), "E");
    // OTRO ITEM, A, B and E.
    EXPECT_EQ(tdb.Count("MMC"), 4);
}

TEST_P(LectorTest, ColumnsOfTheirOwnForm) {
    struct Caso {
        const char* tabla;
        Fila datos;
        const char* columna;
        rt::Variant esperado;
    };
    // Mostly blanks and item numbers, where columns differ. A blank becomes the word "NULO" in one
    // column, null in another, "0000" in a third and stays empty in others. Item "1" keeps its
    // form in LMSG although SBT pads "3" to "0003".
    const std::vector<Caso> casos = {
        {"LQA", {"L1", "1", "010", "P", "", "1", "1", "1", "1"}, "clqamotgar", "NULO"},
        {"LQA", {"L1", "1", "010", "P", "M3", "1", "1", "1", "1"}, "clqamotgar", "M3"},
        {"LMSG", {"D1", "1", "T", "R"}, "nart", "1"},
        {"SBT",
         {"D1", "1", "3", "", "", "", "", "", "", "", "", "", "", "", "", ""},
         "isbt",
         "0003"},
        {"SBT", {"D1", "1", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}, "isbt", ""},
        {"SBT",
         {"D1", "1", "3", "", "", "", "", "", "", "", "", "", "", "", "", ""},
         "csbtcodean",
         rt::Null},
        {"DCN", {"I", "", "A", "0003", "", "", "", "", "", "", "", "", "", "", ""}, "ndcnart", ""},
        {"DCN",
         {"I", "7", "A", "0003", "", "", "", "", "", "", "", "", "", "", ""},
         "ndcnartapu",
         rt::Variant(rt::Decimal(3))},
        {"CPL", {"C", "", "Z", "", "1.5"}, "nart", "0000"},
        {"CPL", {"C", "", "Z", "", "1.5"}, "mcpl", "1.5"},
    };
    for (const Caso& c : casos) {
        // The table is emptied because several cases share one, and the query below has no
        // condition to tell their rows apart.
        tdb.Exec(std::string("DELETE FROM ") + c.tabla);
        auto buf = LectorBuffer({{"OK"}, {c.tabla}, c.datos, {c.tabla}});
        int32_t fila = 1;
        ASSERT_TRUE(Lee(c.tabla, *buf, fila)) << c.tabla;
        const rt::Variant v = tdb.Scalar(std::string("SELECT ") + c.columna + " FROM " + c.tabla);
        EXPECT_TRUE(LectorIguales(v, c.esperado)) << c.tabla << "." << c.columna << " got '"
                                                  << (v.IsNull() ? "Null" : v.ToString()) << "'";
    }
}

TEST_P(LectorTest, FractionalQuantitiesAndResidueBalancesKeepTheirDecimals) {
    struct Caso {
        const char* tabla;
        Fila datos;
        std::vector<const char*> columnas;
        const char* esperado;
    };
    // Each case names the columns that must hold the same expected value. In BUL, three quantities
    // are sent as "2.5", so a column that cut the decimals would give 2.
    const std::vector<Caso> casos = {
        {"BUL",
         {"D1", "1", "CJ", "2", "", "2.5", "1", "61", "2.5", "2", "2.5", "1", ""},
         {"qbuldso", "qbuldeclar", "qbulcancum"},
         "2.5"},
        {"CID", {"D1", "1", "CTC01", "1", "1", "12.5"}, {"NCIDSRES"}, "12.5"},
        // A whole-number column keeps the whole part, as a parameter stores it.
        {"CID", {"D1", "1", "CTC01", "13.5", "1", "0"}, {"NETIVER"}, "13"},
        {"APT",
         {"D1", "C", "1.5", "", "", "", "", "", "", "", "", "", "", "", ""},
         {"naptcom"},
         "1.5"},
    };
    for (const Caso& c : casos) {
        tdb.Exec(std::string("DELETE FROM ") + c.tabla);
        auto buf = LectorBuffer({{"OK"}, {c.tabla}, c.datos, {c.tabla}});
        int32_t fila = 1;
        ASSERT_TRUE(Lee(c.tabla, *buf, fila)) << c.tabla;
        auto rs = tdb.Query(std::string("SELECT * FROM ") + c.tabla);
        for (const char* columna : c.columnas) {
            // Normalised before comparing, so the number of decimals a column is declared with
            // does not matter.
            EXPECT_EQ(rs->Value(columna).ToDecimal().Normalized().ToString(), c.esperado)
                << c.tabla << "." << columna;
        }
    }
}

TEST_P(LectorTest, RowsBeyond16BitsOverflow) {
    auto buf = LectorBuffer({{"OK"}});
    // The buffer's row index is a 16-bit signed number, whose highest value is 32767. One more
    // must raise an overflow, because a plain cast would wrap to -32768 and address a wrong row.
    int32_t fila = 32768;
    try {
        Lee("CIB", *buf, fila);
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::err::kOverflow);
    }
}

// The converters work on text alone, so this test needs neither the database fixture nor a run on
// each engine.
TEST(ConvertidoresTest, ConvertReplyTexts) {
    EXPECT_EQ(Reimpresion::FechaONull("25/12/2004").ToDate(), rt::Date::Parse("25/12/2004"));
    EXPECT_EQ(Reimpresion::FechaONull("25/12/2004").Type(), rt::VarType::Date);
    // The last text has the shape of a date but names a day that does not exist, and it also gives
    // null instead of an error.
    for (const char* t : {"", "abc", "31/02/2004"})
        EXPECT_TRUE(Reimpresion::FechaONull(t).IsNull()) << t;
    // Point and comma are both accepted as the decimal sign when one of them appears alone: "12,5"
    // is 12.5.
    const std::pair<const char*, const char*> numeros[] = {
        {"1234.56", "1234.56"}, {"0", "0"}, {"12,5", "12.5"}, {"-3.25", "-3.25"}};
    for (const auto& [t, v] : numeros) {
        const rt::Variant n = Reimpresion::NumeroONull(t);
        EXPECT_EQ(n.Type(), rt::VarType::Decimal) << t;
        EXPECT_EQ(n.ToDecimal(), rt::Decimal::Parse(v)) << t;
    }
    for (const char* t : {"", "abc"}) EXPECT_TRUE(Reimpresion::NumeroONull(t).IsNull()) << t;
    try {
        // Text that is no number gives null, but a number with both separators raises an error, so
        // a caller must be ready for either outcome.
        Reimpresion::NumeroONull("1.234,5");
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), rt::err::kTypeMismatch);
    }
    // This form has exactly four characters: shorter texts are padded, longer ones lose their
    // leading digits, and a blank becomes "0000".
    const std::pair<const char*, const char*> ceros[] = {
        {"1", "0001"}, {"0001", "0001"}, {"12345", "2345"}, {"", "0000"}, {"123", "0123"}};
    for (const auto& [t, v] : ceros) EXPECT_EQ(Reimpresion::NroConCeros(t), v) << t;
    // This form pads as well but does not cut: "12345" passes whole, and a blank or a text that is
    // no number comes back as it was.
    const std::pair<const char*, const char*> formato[] = {
        {"7", "0007"}, {"0012", "0012"}, {"12345", "12345"}, {"", ""}, {"x", "x"}};
    for (const auto& [t, v] : formato) EXPECT_EQ(Reimpresion::Formato0000(t), v) << t;
}

TEKAL_ON_BOTH_ENGINES(LectorTest);

}  // namespace
