// Saved record sets and the XML AUTO answer of queries.
#include <fstream>

#include "fixture.h"
#include "rt/folders.h"
#include "rt/text.h"
#include "testsupport/memoria_hijo.h"

using namespace ado;
using adotest::ErrorOf;

// Round-trips record sets through a file on both engines, then checks the XML text that queries
// ending in FOR XML AUTO give back. Rows go in through the fixture's connection, Query reads them
// into a client-side set, Save writes that set to a path in the install folder, and a second
// Recordset opens the path with no connection. The original and the reopened set are then
// compared, so a fault in writing or in reading shows up as a difference.
class PersistTest : public adotest::AdoTest {};
TEKAL_ON_BOTH_ENGINES(PersistTest);

TEST_P(PersistTest, SavedSetReopensWithoutAConnectionWithEveryValueKind) {
    // Each value strains the format in its own way: markup characters and accents, a line break
    // and a control character that XML does not carry as they are, a text of blanks only, and
    // nulls beside values. 9007199254740993 is 2^53 + 1, which a double cannot hold.
    Exec(
        "INSERT INTO AMT (ID, CODE, QTY, AMOUNT, NOTE, WHEN_, FLAG, RATIO, BIG) VALUES "
        "(1, 'AB', 3, 1234.50, 'Año & <ñandú> \"x\"', '2004-03-15 10:20:30', 1, 0.1, "
        "9007199254740993),"
        "(2, NULL, NULL, NULL, 'línea 1\r\nlínea 2\x01', NULL, 0, "
        "NULL, NULL),"
        "(3, NULL, NULL, -0.01, '   ', NULL, NULL, NULL, NULL)");
    auto rs = Query("SELECT * FROM AMT ORDER BY ID");
    const auto path = rt::folders::Install() / "CGAR.TMP";
    rs->Save(path, adPersistXML);
    // A second save replaces the file.
    rs->Save(path, adPersistXML);

    auto back = Recordset::Create();
    // The null connection matters: columns and rows have to come from the file alone. adCmdFile
    // makes the first argument a path rather than SQL.
    back->Open(path.string(), nullptr, adOpenStatic, adLockBatchOptimistic, adCmdFile);
    ASSERT_EQ(back->RecordCount(), 3);
    ASSERT_EQ(back->Fields().Count(), rs->Fields().Count());
    for (long i = 0; i < rs->Fields().Count(); ++i) {
        SCOPED_TRACE(rs->Fields()[i].Name());
        EXPECT_EQ(back->Fields()[i].Name(), rs->Fields()[i].Name());
        EXPECT_EQ(back->Fields()[i].Type(), rs->Fields()[i].Type());
        EXPECT_EQ(back->Fields()[i].DefinedSize(), rs->Fields()[i].DefinedSize());
        EXPECT_EQ(back->Fields()[i].Precision(), rs->Fields()[i].Precision());
        EXPECT_EQ(back->Fields()[i].NumericScale(), rs->Fields()[i].NumericScale());
        EXPECT_EQ(back->Fields()[i].Attributes(), rs->Fields()[i].Attributes());
    }
    // Both sets advance together but only rs ends the loop; the row count asserted above keeps
    // back from running out first.
    for (rs->MoveFirst(), back->MoveFirst(); !rs->Eof(); rs->MoveNext(), back->MoveNext()) {
        for (long i = 0; i < rs->Fields().Count(); ++i) {
            const rt::Variant a = rs->Fields()[i].Value(), b = back->Fields()[i].Value();
            SCOPED_TRACE(rs->Fields()[i].Name());
            // Comparing the types first also catches a null that came back as an empty text, so
            // nulls need no comparison of values.
            EXPECT_EQ(a.Type(), b.Type());
            if (!a.IsNull()) {
                EXPECT_TRUE(a == b) << a.ToString() << " / " << b.ToString();
            }
        }
    }
    back->MoveFirst();
    // The text is compared because the scale counts: 1234.5 would be the same number but would
    // have lost its last digit.
    EXPECT_EQ(back->Value("AMOUNT").ToDecimal().ToString(), "1234.50");
    EXPECT_EQ(back->Value("BIG").ToInt64(), 9007199254740993LL);
    // The reopened set is an in-memory set: it can grow and be saved again.
    back->AddNew({"ID"}, {int32_t{4}});
    // There is no connection to write to, so the batch update only settles the new row within the
    // set. The save that follows goes over the file the set was loaded from, and the reopened
    // count is 3 + 1 = 4.
    back->UpdateBatch();
    back->Save(path);
    auto again = Recordset::Create();
    again->Open(path.string());
    EXPECT_EQ(again->RecordCount(), 4);
}

TEST_P(PersistTest, SavingHonoursTheFilterAndBadFilesFailPlainly) {
    Exec("INSERT INTO PAY (CPAY) VALUES ('AR'), ('BR'), ('CL')");
    auto rs = Query("SELECT * FROM PAY");
    // The filter hides BR, so of three rows only AR and CL reach the file.
    rs->SetFilter("CPAY <> 'BR'");
    const auto path = rt::folders::Install() / "MOTMEM.LOG";
    rs->Save(path);
    auto back = Recordset::Create();
    back->Open(path.string());
    EXPECT_EQ(back->RecordCount(), 2);

    auto missing = Recordset::Create();
    EXPECT_EQ(
        ErrorOf([&] { missing->Open((rt::folders::Install() / "none.xml").string()); }).Number(),
        err::kFileNotFound);
    const auto junk = rt::folders::Install() / "junk.xml";
    // The stream is a temporary, closed at the end of the statement, so the cut-off markup is on
    // disk before Open reads it.
    std::ofstream(junk) << "<recordset><fields>";
    EXPECT_EQ(ErrorOf([&] { missing->Open(junk.string()); }).Number(), err::kFail);
    // The same object has failed twice by now, and neither failure may leave it half open.
    EXPECT_EQ(missing->State(), adStateClosed);
}

// A saved set is read as it streams in, never held whole: a file padded with 64 MiB of
// blanks loads its rows in little memory. A document type (and its entities) is refused.
TEST_P(PersistTest, SavedSetsAreReadAsAStream) {
    Exec("INSERT INTO PAY (CPAY, LPAYNAT) VALUES ('AR', 'ARGENTINA'), ('BR', 'BRASIL')");
    const auto path = rt::folders::Install() / "PAY";
    Query("SELECT * FROM PAY ORDER BY CPAY")->Save(path);
    std::string xml;
    {
        std::ifstream in(path, std::ios::binary);
        xml.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The 6 is the length of the tag, so the blanks go in just after it. When the tag is not
    // found, npos + 6 wraps round to 5, and the assertion compares against that same wrapped
    // value.
    const size_t rows = xml.find("<rows>") + 6;
    ASSERT_NE(rows, std::string::npos + 6);
    {
        std::ofstream out(path, std::ios::binary);
        out << xml.substr(0, rows);
        const std::string blanks(1 << 20, ' ');
        for (int i = 0; i < 64; ++i) out << blanks;
        out << xml.substr(rows);
    }
    const auto child = testsupport::EnHijoMidiendo([&] {
        auto back = Recordset::Create();
        back->Open(path.string());
        std::string out;
        for (; !back->Eof(); back->MoveNext()) out += back->Value("LPAYNAT").ToString() + ";";
        return out;
    });
    ASSERT_TRUE(child.ok);
    EXPECT_EQ(child.salida, "ARGENTINA;BRASIL;");
    // The limit is 16 MiB against 64 MiB of padding, so a reader that held the whole text would go
    // well past it.
    EXPECT_LT(child.subidaKb, 16 * 1024) << "peak " << child.picoKb << " kB";

    // The position counts from the start of xml, while the replacement works on a text that begins
    // at the recordset tag; hence the subtraction. The 9 is the length of ARGENTINA, which gives
    // way to a reference to the declared entity.
    const size_t name = xml.find("ARGENTINA");
    std::ofstream(path, std::ios::binary)
        << "<?xml version=\"1.0\"?><!DOCTYPE recordset [<!ENTITY e \"x\">]>"
        << xml.substr(xml.find("<recordset")).replace(name - xml.find("<recordset"), 9, "&e;");
    auto doc = Recordset::Create();
    EXPECT_EQ(ErrorOf([&] { doc->Open(path.string()); }).Number(), err::kFail);
}

TEST_P(PersistTest, ForXmlAutoAnswersWithElementsPerTable) {
    Exec(
        "INSERT INTO PAY (CPAY, LPAYNAT, DPAYEFF) VALUES ('AR', 'A&B', '2004-03-15 00:00:00'), "
        "('BR', NULL, NULL)");
    Exec("INSERT INTO LINE VALUES ('AR', '0001', 'x'), ('AR', '0002', 'y'), ('BR', '0001', 'z')");
    // The cases vary the letter case of the clause and put a line break inside it. A null column
    // leaves its attribute out, joined rows with the same PAY values share one element, and a
    // query without rows gives an empty text.
    struct Case {
        const char* sql;
        const char* xml;
    } cases[] = {
        {"SELECT CPAY, LPAYNAT, DPAYEFF FROM PAY ORDER BY CPAY for XML auto",
         "<PAY CPAY=\"AR\" LPAYNAT=\"A&amp;B\" DPAYEFF=\"2004-03-15T00:00:00\"/><PAY "
         "CPAY=\"BR\"/>"},
        {"SELECT PAY.CPAY, LINE.NART FROM PAY JOIN LINE ON LINE.IDDT = PAY.CPAY "
         "ORDER BY PAY.CPAY, LINE.NART FOR\n XML AUTO",
         "<PAY CPAY=\"AR\"><LINE NART=\"0001\"/><LINE NART=\"0002\"/></PAY>"
         "<PAY CPAY=\"BR\"><LINE NART=\"0001\"/></PAY>"},
        {"SELECT * FROM PAY WHERE 1 = 2 FOR XML AUTO", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        auto rs = Query(c.sql);
        ASSERT_EQ(rs->Fields().Count(), 1);
        EXPECT_EQ(rs->Fields()[0L].Name().substr(0, 4), "XML_");
        std::string xml;
        for (; !rs->Eof(); rs->MoveNext()) xml += rs->Fields()[0L].Value().ToString();
        EXPECT_EQ(xml, c.xml);
    }
    // Elements take their names from tables, and this query has none.
    EXPECT_EQ(ErrorOf([&] { Query("SELECT 1 AS A FOR XML AUTO"); }).Number(),
              err::kErrorsInCommand);
}

TEST_P(PersistTest, LongXmlAnswersComeInPiecesOfWholeCharacters) {
    std::string name;
    // This makes 5000 bytes a row. The first ñ starts at byte 11, after the tag and attribute
    // name, so a cut at 2000 bytes, for one, would fall inside a character.
    for (int i = 0; i < 2500; ++i) name += "ñ";  // two bytes each
    for (int i = 0; i < 3; ++i) {
        auto cmd = Command::Create();
        cmd->SetActiveConnection(conn);
        cmd->SetCommandText("INSERT INTO AMT (ID, NOTE) VALUES (?, ?)");
        cmd->Parameters().Add("", adInteger, adParamInput, 0, int32_t{i});
        cmd->Parameters().Add("", adVarChar, adParamInput, 0, name);
        cmd->Execute(nullptr, adCmdText | adExecuteNoRecords);
    }
    auto rs = Query("SELECT NOTE FROM AMT ORDER BY ID FOR XML AUTO");
    EXPECT_GT(rs->RecordCount(), 1);
    std::string xml;
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::string piece = rs->Fields()[0L].Value().ToString();
        EXPECT_TRUE(rt::IsValidUtf8(piece));
        xml += piece;
    }
    // Only the first row's element is compared, at position 0; it comes out whole only if the
    // pieces join without loss.
    EXPECT_EQ(xml.find("<AMT NOTE=\"" + name + "\"/>"), 0u);
}
