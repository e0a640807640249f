// The drawback imputations: the imputation rule over destination types, the "sd_dbk"
// check over loopback (the request as it goes out, the reply rows it leaves), and the
// writers and the reader of DBK and TDB on the program's database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "operations/DrawBack.h"
#include "rt/date.h"
#include "server/tests/servidor.h"
#include "testsupport/customs_dbk.h"

namespace {

// Fifteen characters, of which the writers keep the first ten: "8471.30.12" is what the tests find
// in DBK and TDB.
constexpr const char* kPosDbk = "8471.30.12.000B";
constexpr const char* kCuitDbk = "20111111112";
// An amount past the whole digits of every amount column: its write is refused on both
// engines.
const rt::Decimal kDesborda = rt::Decimal::Parse("1000000000000000");

// With a four-character type and a one-digit number this gives fifteen characters before the
// control letter: IdDbk("EXPD", 2) starts with "24001EXPD000002". A two-digit `n` would make it
// one character too long.
std::string IdDbk(const std::string& tipo, int n = 1) {
    const std::string quince = "24001" + tipo + "00000" + std::to_string(n);
    return quince + Catalogo::LetraControl(quince);
}

// The tests call the DrawBack routines directly, without a screen. SetUp leaves the codes and
// destination types they look up; Responde scripts "sd_dbk"; Llama builds and sends a one-line
// request whose reply rows stay in `respuesta`. The writers' tests use the database alone and read
// the rows back through `tdb`.
class DrawBackRegistrosBase : public servertest::Servidor {
  protected:
    using servertest::Servidor::Servidor;
    void SetUp() override {
        servertest::Servidor::SetUp();
        // Fixes today for the validity of destination types and for the date stamped on DBK rows.
        db->SetOperDate("15/06/2026");
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Globales::gIddt = IdDbk("EC01");
        tdb.Insert("ERR", {{"NUMERO", 410}, {"MENSAJE", "Mensaje 410"}});
        Ptr("ESN", 1, "E1");
        // Options 2 and 3 give the two codes of the imputation rule: E2 on the type being
        // cancelled and E3 on the own side.
        Ptr("ESN", 2, "E2");
        Ptr("ESN", 3, "E3");
        // GrabaTDB's rows are expected to carry this code in CTDBETA.
        Ptr("ETADBK", 1, "ING");
        // EXPD: a drawback export; IMPD: the own side's code; VENC: ended before today.
        Sta("EXPD", "E2", rt::Date(3000, 1, 1));
        Sta("IMPD", "E3", rt::Date(3000, 1, 1));
        // The end date is the operation date itself, and the type already has no valid row on it:
        // the end day is not part of the validity.
        Sta("VENC", "E2", rt::Date(2026, 6, 15));
    }
    // Every type starts in the year 2000, so the end date alone decides whether it is valid on the
    // operation date.
    void Sta(const char* tipo, const char* dbk, const rt::Date& fin) {
        tdb.Insert("STA", {{"ISTA", tipo},
                           {"DSTAEFF", rt::Date(2000, 1, 1)},
                           {"DSTAFIN", fin},
                           {"CSTADBK", dbk}});
    }
    // The reply rows, "OK|C1|C2|C3|Q630|TAX632|Q632|NCMS|QETI|QIIM" each ("" for Null).
    static std::vector<std::string> Filas(const ado::RecordsetPtr& rs) {
        std::vector<std::string> r;
        // MoveFirst fails on an empty recordset, so no rows has to be answered before the loop.
        if (rs->Bof() && rs->Eof()) return r;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            std::string fila;
            for (const char* c :
                 {"OK", "C1", "C2", "C3", "Q630", "TAX632", "Q632", "NCMS", "QETI", "QIIM"}) {
                const rt::Variant v = rs->Value(c);
                // The columns whose name starts with Q hold quantities and are normalized, so
                // trailing zeros that depend on the engine's column scale do not break a
                // comparison. TAX632 starts with T and is kept as text.
                const bool numero = std::string(c)[0] == 'Q';
                std::string texto;
                // A Null leaves its place empty but keeps its bar, which is why a refused line
                // ends in "||||||".
                if (!v.IsNull() && !v.IsEmpty())
                    texto = numero ? UtilFnc::NzDec(v).Normalized().ToString() : v.ToString();
                fila += (std::string(c) == "OK" ? "" : "|") + texto;
            }
            r.push_back(fila);
        }
        return r;
    }
    // "sd_dbk" answers these lines (line 0 first), whatever was asked.
    void Responde(std::vector<std::vector<std::string>> lineas) {
        // The handler keeps its own copy of the lines because it runs later, when the client
        // calls. A new Responde takes the place of the former one, which lets a test change the
        // answer between calls.
        server.Handle("sd_dbk", [lineas](testsupport::ServiceCall& call) {
            for (size_t l = 0; l < lineas.size(); ++l)
                for (size_t f = 0; f < lineas[l].size(); ++f)
                    call.answer.SetField(static_cast<int16_t>(l), static_cast<int16_t>(f),
                                         lineas[l][f]);
        });
    }
    // One request line of a declared 7 units, on fresh tables.
    bool Llama(std::string& mensaje) {
        ado::RecordsetPtr pedido;
        // Both tables are made anew on every call, so rows left by an earlier reply cannot be
        // taken for this one's.
        DrawBack::CreaRsDbk(pedido, respuesta);
        DrawBack::AgregaLineaDbk(IdDbk("EXPD"), "0001", "0001", rt::Decimal(1), "EX", "1", "C",
                                 rt::Decimal(1), pedido);
        // `mensaje` works in both directions. Holding "0" on entry, it gets the error text back
        // and no box is shown; empty on entry, the error goes to a message box.
        return DrawBack::CallSdDbk(kCuitDbk, kPosDbk, "07", rt::Decimal(7), "P1", pedido, respuesta,
                                   mensaje);
    }
    long Dbk() { return tdb.Count("DBK"); }

    // A member and not a local of Llama, so a test can read the reply rows after the call.
    ado::RecordsetPtr respuesta;
};
class DrawBackRegistros : public testsupport::OnEngine<DrawBackRegistrosBase> {};

TEST_P(DrawBackRegistros, ImputationRuleOverKindsAndCodes) {
    struct Caso {
        const char* nombre;
        const char* propio;
        std::string apu;
        int16_t tipo;
        bool esperado;
    };
    // The rule holds for one pairing, own code E3 against a type whose code is E2, and for kinds 0
    // and 2. The other rows change one thing at a time: the kind, the direction of the pair, equal
    // codes, or a missing own code.
    const Caso casos[] = {
        {"own E3 cancelling an E2 type, kind 0", "E3", IdDbk("EXPD"), 0, true},
        {"kind 2 counts as kind 0", "E3", IdDbk("EXPD"), 2, true},
        {"kind 1 is never one", "E3", IdDbk("EXPD"), 1, false},
        {"kind -1 is never one", "E3", IdDbk("EXPD"), -1, false},
        {"reversed pairing", "E2", IdDbk("IMPD"), 0, false},
        {"both sides E3", "E3", IdDbk("IMPD"), 0, false},
        {"no own code", "", IdDbk("EXPD"), 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::string mensaje;
        EXPECT_EQ(DrawBack::EsImputacionDbk(c.propio, c.apu, c.tipo, mensaje), c.esperado);
        // Being no imputation is an ordinary answer and not an error, so neither the text nor a
        // box may appear.
        EXPECT_EQ(mensaje, "");
    }
    EXPECT_TRUE(Cajas().empty());
}

TEST_P(DrawBackRegistros, TypeWithoutValidRowShows410OnceOrHandsItBack) {
    std::string mensaje;
    // With an empty `mensaje` the missing type is reported in a box and the text stays empty.
    EXPECT_FALSE(DrawBack::EsImputacionDbk("E3", IdDbk("VENC"), 0, mensaje));
    ASSERT_EQ(Cajas().size(), 1u);
    EXPECT_EQ(Cajas()[0], "Sistema Informático Novra - Error|410 - Mensaje 410");
    EXPECT_EQ(mensaje, "");

    // With "0" the caller asks for the message number instead: it comes back as "410" and the box
    // count stays at one.
    mensaje = "0";
    EXPECT_FALSE(DrawBack::EsImputacionDbk("E3", IdDbk("NADA"), 2, mensaje));
    EXPECT_EQ(mensaje, "410");
    EXPECT_EQ(Cajas().size(), 1u);
    // Kind 1 looks nothing up: no message even for an unknown type.
    mensaje.clear();
    // The same unknown type as before, so the sole difference is the kind, which is ruled out
    // before the look-up.
    EXPECT_FALSE(DrawBack::EsImputacionDbk("E3", IdDbk("NADA"), 1, mensaje));
    EXPECT_EQ(Cajas().size(), 1u);
}

TEST_P(DrawBackRegistros, RequestGoesOutWithWholeItemNumbersAndFixedDecimals) {
    testsupport::DrawBackDbk dbk(server);
    // Asks for the error text in `mensaje`, so a failure is printed by the assertion and not shown
    // in a box.
    std::string mensaje = "0";
    // Item numbers are passed as padded texts and the quantities as decimals, to see the form each
    // takes on the wire.
    ASSERT_TRUE(DrawBack::VerificaApuDbk(IdDbk("EXPD"), "0003", "0010", rt::Decimal::Parse("12.5"),
                                         "EXP-1", 4, "CERT9", respuesta, kCuitDbk, kPosDbk, "07",
                                         rt::Decimal(7), "P1", rt::Decimal::Parse("12.5"), mensaje))
        << mensaje;
    const auto pedidos = dbk.Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    ASSERT_EQ(pedidos[0].size(), 2u);
    // The declared quantity goes with two decimals, 7 as "7.00", while the imputation's quantities
    // below go with six, 12.5 as "12.500000".
    EXPECT_EQ(pedidos[0][0],
              (std::vector<std::string>{kCuitDbk, kPosDbk, "07", "7.00", "P1", "0"}));
    // "0003" and "0010" go out as "3" and "10": leading zeros are dropped, trailing ones are not.
    EXPECT_EQ(pedidos[0][1], (std::vector<std::string>{IdDbk("EXPD"), "3", "10", "12.500000",
                                                       "EXP-1", "4", "CERT9", "12.500000"}));
    EXPECT_EQ(Filas(respuesta), (std::vector<std::string>{"OK|" + IdDbk("EXPD") + "|" + kPosDbk +
                                                          "|630|12.5|632|3.25|N|1|2"}));
    EXPECT_TRUE(Cajas().empty());
}

TEST_P(DrawBackRegistros, ReplyRowsKeepTheLinesInOrderWithTheirMark) {
    Responde({{"OK"},
              {"OK", "ID1", kPosDbk, "630", "1234.56", "632", "0", "5", "6"},
              {"No hay saldo", "ID2", "0002", "0001"},
              {"OK", "ID3", "8471.30.12.000b", "630", "0.5", "632", "7.25", "0", "0"}});
    std::string mensaje = "0";
    ASSERT_TRUE(Llama(mensaje)) << mensaje;
    // The reply stands on its first row.
    EXPECT_EQ(respuesta->Value("C1").ToString(), "ID1");
    EXPECT_EQ(UtilFnc::NzDec(respuesta->Value("Q630")), rt::Decimal::Parse("1234.56"));
    // NCMS is "N" for the position exactly as asked and "S" for the third line, where just the
    // last letter differs, "b" for "B": the comparison is case-sensitive. In the refused row C2
    // and C3 hold "0002" and "0001", the texts as received.
    EXPECT_EQ(Filas(respuesta), (std::vector<std::string>{
                                    std::string("OK|ID1|") + kPosDbk + "|630|1234.56|632|0|N|5|6",
                                    "No hay saldo|ID2|0002|0001||||||",
                                    "OK|ID3|8471.30.12.000b|630|0.5|632|7.25|S|0|0"}));
}

TEST_P(DrawBackRegistros, RefusalsAndFailuresFollowTheErrorTextRule) {
    struct Caso {
        const char* nombre;
        std::vector<std::vector<std::string>> lineas;
        std::string mensaje;
    };
    const Caso casos[] = {
        {"a refused status with lines after it",
         {{"!OK", "Exportador inhabilitado"},
          {"OK", "ID1", kPosDbk, "630", "1", "632", "1", "1", "1"}},
         "Exportador inhabilitado"},
        {"an empty status", {{"", "Sin datos"}}, "Sin datos"},
        {"no line after the status", {{"OK"}}, ""},
        {"an amount that is no number",
         {{"OK"}, {"OK", "ID1", kPosDbk, "630", "1,5", "632", "1", "1", "1"}},
         "Type mismatch"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Responde(c.lineas);
        // Set again for every case, because the call before has replaced it with its own text.
        std::string mensaje = "0";
        EXPECT_FALSE(Llama(mensaje));
        if (!c.mensaje.empty()) {
            EXPECT_EQ(mensaje, c.mensaje);
        }
        // Whatever the wording, the request mark must be gone, or the caller would take "0" for
        // the error.
        EXPECT_NE(mensaje, "0");
    }
    EXPECT_TRUE(Cajas().empty());
    // The first case's rows: none, its lines are not read.
    Responde(casos[0].lineas);
    // Empty this time, so the same refusal goes to a box, with message 16 as its title and the
    // service's text in it.
    std::string mensaje;
    EXPECT_FALSE(Llama(mensaje));
    // The answer holds a good line after the refused status; reading it would leave a row here.
    EXPECT_TRUE(Filas(respuesta).empty());
    ASSERT_EQ(Cajas().size(), 1u);
    EXPECT_EQ(Cajas()[0], "16 - Mensaje 16|Exportador inhabilitado");
}

TEST_P(DrawBackRegistros, FailedCallShowsMessage16UnderTheCheckTitle) {
    // With the server down the call itself fails, as opposed to a refusal that comes in an answer.
    server.Stop();
    std::string mensaje = "0";
    EXPECT_FALSE(Llama(mensaje));
    // "0" on entry, so the failure comes back as text and no box is shown.
    EXPECT_EQ(mensaje, "16 - Mensaje 16");
    EXPECT_TRUE(Cajas().empty());
}

TEST_P(DrawBackRegistros, GrabaDbkWritesOneRowPerGivenCodeInTheirOrder) {
    struct Caso {
        const char* nombre;
        const char* tax1;
        const char* tax2;
        std::vector<std::string> filas;  // CDBKTAX|MDBKTAX in writing order
    };
    // The first amount is 1.5 and the second 2.25 in every case, so the amount tells which
    // argument a row came from. With neither code one row is still written, with an empty code and
    // the second amount.
    const Caso casos[] = {
        {"both codes", "632", "630", {"632|1.5", "630|2.25"}},
        {"only the first", "630", "", {"630|1.5"}},
        {"only the second", "", "632", {"632|2.25"}},
        {"neither", "", "", {"|2.25"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one table, and the expected rows are those of the current case alone.
        tdb.Exec("DELETE FROM DBK");
        std::string error;
        ASSERT_TRUE(DrawBack::GrabaDBK(Globales::gIddt, "0002", IdDbk("EXPD"), 3, 10, kPosDbk,
                                       c.tax1, rt::Decimal::Parse("1.5"), c.tax2,
                                       rt::Decimal::Parse("2.25"), error))
            << error;
        std::vector<std::string> filas;
        // Ordering by rowid gives the order of writing, which is part of what is compared.
        auto rs = tdb.Query("SELECT CDBKTAX, MDBKTAX FROM DBK ORDER BY rowid");
        for (; !rs->Eof(); rs->MoveNext())
            filas.push_back(UtilFnc::NzStr(rs->Value("CDBKTAX")) + "|" +
                            UtilFnc::NzDec(rs->Value("MDBKTAX")).Normalized().ToString());
        EXPECT_EQ(filas, c.filas);
    }
    // Keys and stamps of the last row: whole numbers, the position's first 10 characters,
    // the operation date.
    auto rs =
        tdb.Query("SELECT IDBK, NDBKARTE, IDBKAPU, NDBKARTI, NDBKSBTI, CDBKNCM, DDBKREG FROM DBK");
    // The article keeps its padded text, while the imputed item and subitem below are stored as
    // numbers.
    EXPECT_EQ(rs->Value("NDBKARTE").ToString(), "0002");
    // The type is checked apart from the value, since a text "3" would also convert to 3.
    EXPECT_EQ(rs->Value("NDBKARTI").Type(), rt::VarType::Long);
    EXPECT_EQ(rs->Value("NDBKARTI").ToLong(), 3);
    EXPECT_EQ(rs->Value("NDBKSBTI").ToLong(), 10);
    EXPECT_EQ(rs->Value("CDBKNCM").ToString(), "8471.30.12");
    EXPECT_EQ(rs->Value("DDBKREG").ToDate(), rt::Date(2026, 6, 15));
}

TEST_P(DrawBackRegistros, GrabaDbkFailingOnItsSecondRowLeavesNone) {
    // A text from before the call, which the failure has to replace with its own.
    std::string error = "antes";
    // The first row is good and the second amount overflows, so the failure comes when one row is
    // already written. No transaction was opened here, so undoing that row is up to GrabaDBK.
    EXPECT_FALSE(DrawBack::GrabaDBK(Globales::gIddt, "0001", IdDbk("EXPD"), 1, 1, kPosDbk, "630",
                                    rt::Decimal(1), "632", kDesborda, error));
    EXPECT_NE(error.find("Arithmetic overflow"), std::string::npos) << error;
    EXPECT_EQ(Dbk(), 0);
    EXPECT_TRUE(Cajas().empty());
}

TEST_P(DrawBackRegistros, LeeDbkReadsByTaxCodeAndFindsItemsAsNumbers) {
    std::string error;
    // Written with 632 first and 630 second, the reverse of the order in which LeeDBK hands them
    // back.
    ASSERT_TRUE(DrawBack::GrabaDBK(Globales::gIddt, "0001", IdDbk("EXPD"), 3, 10, kPosDbk, "632",
                                   rt::Decimal::Parse("7.5"), "630", rt::Decimal::Parse("1234.56"),
                                   error));
    // A neighbour that differs in the imputed item, 4 instead of 3. If the reader did not filter
    // by item, its code 999 or its position would show in the outputs.
    ASSERT_TRUE(DrawBack::GrabaDBK(Globales::gIddt, "0001", IdDbk("EXPD"), 4, 10, "9999.99.99",
                                   "999", rt::Decimal(1), "", rt::Decimal(0), error));
    // Filled beforehand, so an output that the reader does not set is noticed.
    std::string tax1 = "x", tax2 = "x", ncm = "x";
    rt::Variant m1, m2;
    // The keys come as texts in two shapes, "0003" padded and "10" plain, and have to match the
    // stored 3 and 10.
    DrawBack::LeeDBK(Globales::gIddt, "0001", IdDbk("EXPD"), "0003", "10", tax1, m1, tax2, m2, ncm);
    // The outputs follow the tax code and not the order of writing: 630 with 1234.56 goes first
    // and 632 with 7.5 second.
    EXPECT_EQ(tax1, "630");
    EXPECT_EQ(UtilFnc::NzDec(m1), rt::Decimal::Parse("1234.56"));
    EXPECT_EQ(tax2, "632");
    EXPECT_EQ(UtilFnc::NzDec(m2), rt::Decimal::Parse("7.5"));
    EXPECT_EQ(ncm, "8471.30.12");

    // No row: every output keeps its value.
    tax1 = tax2 = ncm = "antes";
    m1 = m2 = rt::Variant(rt::Decimal(9));
    // Article "0002" has no rows. Callers must set the outputs before the call, because a search
    // that finds nothing does not clear them.
    DrawBack::LeeDBK(Globales::gIddt, "0002", IdDbk("EXPD"), "0003", "0010", tax1, m1, tax2, m2,
                     ncm);
    EXPECT_EQ(tax1 + tax2 + ncm, "antesantesantes");
    EXPECT_EQ(UtilFnc::NzDec(m1), rt::Decimal(9));
    // A row written with four-digit texts, as the item store's bulk writer sends them, is
    // the same row.
    tdb.Exec(
        "INSERT INTO DBK (IDBK, NDBKARTE, IDBKAPU, NDBKARTI, NDBKSBTI, CDBKNCM, CDBKTAX, MDBKTAX) "
        "VALUES (?, '0005', ?, '0007', '0002', '0101.21.00', '630', 3)",
        {Globales::gIddt, IdDbk("EXPD")});
    // Both shapes have to find the row stored from '0007', since the match is by number.
    for (const char* item : {"7", "0007"}) {
        SCOPED_TRACE(item);
        // Reset for each shape, or the second pass could succeed with the value left by the first.
        tax1 = "antes";
        DrawBack::LeeDBK(Globales::gIddt, "0005", IdDbk("EXPD"), item, "0002", tax1, m1, tax2, m2,
                         ncm);
        EXPECT_EQ(tax1, "630");
        EXPECT_EQ(ncm, "0101.21.00");
    }
    tax1 = "antes";
    // A quote in a key is a value like any other.
    DrawBack::LeeDBK("x' OR '1'='1", "0001", IdDbk("EXPD"), "3", "10", tax1, m1, tax2, m2, ncm);
    // Had the quote ended the key, the condition would have matched existing rows and changed
    // `tax1`.
    EXPECT_EQ(tax1, "antes");
}

TEST_P(DrawBackRegistros, GrabaTdbWritesTheDeclarationOnlyWhenAsked) {
    // The same row twice with a different last argument: 0 leaves ITDBEXTE Null and 1 writes the
    // declaration in it. The rows are read below in that order.
    for (int16_t marca : {0, 1}) {
        ASSERT_TRUE(DrawBack::GrabaTDB(Globales::gIddt, "0001", IdDbk("EXPD"), "SRV000000000001",
                                       "0003", "0010", kPosDbk, rt::Decimal::Parse("12.5"),
                                       rt::Decimal(3), rt::Decimal(4), "07", rt::Decimal(7),
                                       "0101.21.00.000Q", marca));
    }
    auto rs = tdb.Query(
        "SELECT ITDBEXTE, CTDBETA, CTDBNCM, CTDBPOSE, QTDB, ITDBIDDTI, NTDBARTI FROM TDB "
        "ORDER BY rowid");
    EXPECT_TRUE(rs->Value("ITDBEXTE").IsNull());
    EXPECT_EQ(rs->Value("CTDBETA").ToString(), "ING");
    // Two different positions are given, and both are cut to ten characters: "8471.30.12.000B" and
    // "0101.21.00.000Q" are stored as "8471.30.12" and "0101.21.00".
    EXPECT_EQ(rs->Value("CTDBNCM").ToString(), "8471.30.12");
    EXPECT_EQ(rs->Value("CTDBPOSE").ToString(), "0101.21.00");
    EXPECT_EQ(UtilFnc::NzDec(rs->Value("QTDB")), rt::Decimal::Parse("12.5"));
    EXPECT_EQ(rs->Value("ITDBIDDTI").ToString(), "SRV000000000001");
    // TDB keeps the item as the padded text it was given, unlike DBK, where it is a number.
    EXPECT_EQ(rs->Value("NTDBARTI").ToString(), "0003");
    rs->MoveNext();
    EXPECT_EQ(rs->Value("ITDBEXTE").ToString(), Globales::gIddt);
}

TEST_P(DrawBackRegistros, FailingGrabaTdbLeavesBothTablesAsBeforeInTheCallersTransaction) {
    std::string error;
    // One good row in each table from before the transaction, so that undoing too much would show
    // as well as undoing too little.
    ASSERT_TRUE(DrawBack::GrabaDBK(Globales::gIddt, "0001", IdDbk("EXPD", 1), 1, 1, kPosDbk, "630",
                                   rt::Decimal(1), "", rt::Decimal(0), error));
    ASSERT_TRUE(DrawBack::GrabaTDB(Globales::gIddt, "0001", IdDbk("EXPD", 1), "S1", "0001", "0001",
                                   kPosDbk, rt::Decimal(1), rt::Decimal(1), rt::Decimal(0), "07",
                                   rt::Decimal(7), kPosDbk, 0));
    {
        // The item store's shape: one transaction, both writers, roll back on a false.
        CDataBase::Transaccion tx(*db);
        // Writes two rows successfully inside the caller's transaction; they are the ones that the
        // later failure has to take away.
        ASSERT_TRUE(DrawBack::GrabaDBK(Globales::gIddt, "0001", IdDbk("EXPD", 2), 1, 1, kPosDbk,
                                       "630", rt::Decimal(5), "632", rt::Decimal(6), error));
        // GrabaDBK joined the open transaction and did not commit it; otherwise its rows could no
        // longer be rolled back.
        EXPECT_EQ(db->EnTransaccion(), true);
        // The overflowing quantity makes this writer fail after the other one has succeeded.
        EXPECT_FALSE(DrawBack::GrabaTDB(Globales::gIddt, "0001", IdDbk("EXPD", 2), "S2", "0001",
                                        "0001", kPosDbk, kDesborda, rt::Decimal(5), rt::Decimal(6),
                                        "07", rt::Decimal(7), kPosDbk, 0));
        // The writers joined it: it is still open, and the caller ends it.
        EXPECT_TRUE(db->EnTransaccion());
    }
    // The block was left without a commit, so the end of `tx` rolled the work back.
    EXPECT_FALSE(db->EnTransaccion());
    // One row is left in each table, the earlier ones; the query by IDBKAPU confirms that the rows
    // of the second imputation are the ones gone.
    EXPECT_EQ(Dbk(), 1);
    EXPECT_EQ(tdb.Count("TDB"), 1);
    EXPECT_EQ(tdb.Count("DBK", "IDBKAPU = ?", {IdDbk("EXPD", 2)}), 0);
    EXPECT_TRUE(Cajas().empty());
}

// Needed for the rollback, overflow and number-matching tests above to run against both engines,
// where column types and errors may differ.
TEKAL_ON_BOTH_ENGINES(DrawBackRegistros);

}  // namespace
