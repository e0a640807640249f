// Record-set copies, batch inserts and query results as XML.
#include <pugixml.hpp>

#include "args.h"
#include "fixture.h"

using namespace brumet;
using brumettest::BrumetBase;

namespace {

// Tests record-set copies, batch inserts and XML results. Rows come in two ways: AddCountries
// writes them to the table through db, while Source builds a set in memory that has no connection.
// Tests that need the object's connection call OpenIt first; the copy test leaves it out on
// purpose. The tests of RecordsTest run on both engines, and the one for building XML statements
// uses this base directly, since it only compares text.
class RecordsTestBase : public BrumetBase {
  protected:
    using BrumetBase::BrumetBase;
    // The rows differ in what the XML tests need: AR has a date, while BR has none and carries an
    // ampersand that must be escaped.
    void AddCountries() {
        db.Insert("PAY",
                  {{"CPAY", "AR"}, {"LPAYNAT", "ARGENTINA"}, {"DPAYEFF", rt::Date(1990, 1, 1)}});
        db.Insert("PAY", {{"CPAY", "BR"}, {"LPAYNAT", "BRASIL & CIA"}});
    }
    // A source set of n fields and the given rows, from an in-memory definition.
    static ado::RecordsetPtr Source(const std::vector<std::string>& names,
                                    const std::vector<std::vector<rt::Variant>>& rows) {
        auto rs = ado::Recordset::Create();
        // Fields are wide and nullable, so a set can hold values that the target table refuses,
        // such as "TOOLONG" for a country code.
        for (const auto& n : names)
            rs->Fields().Append(n, ado::adVarChar, 60, ado::adFldIsNullable);
        rs->Open();
        for (const auto& r : rows) rs->AddNew(names, r);
        return rs;
    }
};

class RecordsTest : public testsupport::OnEngine<RecordsTestBase> {};

TEST_P(RecordsTest, CopyHasTheFieldsAndRowsAndWorksWithoutAConnection) {
    for (int i = 1; i <= 5; ++i)
        db.Insert("LIT", {{"ILIQ", "L" + std::to_string(i)}, {"MLIT", rt::Decimal(i * 10)}});
    auto src = db.Query("SELECT ILIQ, MLIT FROM LIT ORDER BY ILIQ");
    // Moves away from the first record, so that the position after the copy shows what copying
    // does to the source.
    src->SetAbsolutePosition(3);
    auto copy = b->CopyRecordSet(src);  // never opened
    // Copying leaves the source on its first record, not on the third where it stood. A caller
    // that needs its place must save it.
    EXPECT_EQ(src->AbsolutePosition(), 1);
    ASSERT_EQ(copy->Fields().Count(), 2);
    for (long i = 0; i < 2; ++i) {
        const ado::Field a = src->Fields()[i], c = copy->Fields()[i];
        EXPECT_EQ(c.Name(), a.Name());
        EXPECT_EQ(c.Type(), a.Type());
        EXPECT_EQ(c.DefinedSize(), a.DefinedSize());
        EXPECT_EQ(c.Attributes(), a.Attributes());
        EXPECT_EQ(c.Precision(), a.Precision());
        EXPECT_EQ(c.NumericScale(), a.NumericScale());
    }
    EXPECT_EQ(copy->RecordCount(), 5);
    std::string order;
    for (copy->MoveFirst(); !copy->Eof(); copy->MoveNext())
        order +=
            copy->Value("ILIQ").ToString() + "=" + copy->Value("MLIT").ToDecimal().ToString() + " ";
    // The values went in as whole numbers and come back with two decimals, so the copy keeps the
    // scale of the column.
    EXPECT_EQ(order, "L1=10.00 L2=20.00 L3=30.00 L4=40.00 L5=50.00 ");
    // The copy is independent of its source.
    copy->MoveFirst();
    copy->SetValue("ILIQ", "X");
    // Both sets stand on their first record, so a shared row would show "X" here.
    EXPECT_EQ(src->Value("ILIQ").ToString(), "L1");

    auto empty = b->CopyRecordSet(db.Query("SELECT * FROM LIT WHERE 1 = 2"));
    EXPECT_EQ(empty->RecordCount(), 0);
    // An empty result still gives a copy with the full structure.
    EXPECT_EQ(empty->Fields().Count(), 9);
}

TEST_P(RecordsTest, BatchInsertPairsFieldsByPositionOrByName) {
    OpenIt();
    // By position: the first field fills the first column whatever its name.
    auto byPos = Source({"X1", "X2", "X3", "X4", "X5", "X6"},
                        {{"AR", "ARGENTINA", rt::Null, rt::Null, rt::Null, rt::Null},
                         {"BR", "BRASIL", rt::Null, rt::Null, rt::Null, rt::Null}});
    // None of the names X1 to X6 is used for pairing; the number and order of the fields must fit
    // the six columns of PAY.
    b->BatchInsert("PAY", byPos);
    EXPECT_TRUE(byPos->Eof());  // after its last record
    EXPECT_EQ(db.Count("PAY", "CPAY = 'BR' AND LPAYNAT = 'BRASIL'"), 1);
    // By name: fields in another order than the columns.
    auto byName = Source({"LPAYNAT", "DPAYFIN", "CPAY", "DPAYEFF", "CPAYALA", "LPAYABR"},
                         {{"CHILE", rt::Null, "CL", rt::Null, rt::Null, rt::Null}});
    // The table is found although its name is written in lower case. Pairing by name puts "CL"
    // into CPAY from the third field.
    b->BatchInsert("pay", byName, E_MATCH_PER_NAME);
    EXPECT_EQ(db.Count("PAY", "CPAY = 'CL' AND LPAYNAT = 'CHILE'"), 1);
}

TEST_P(RecordsTest, BatchInsertThatCannotFitWritesNothing) {
    OpenIt();
    struct Case {
        const char* what;
        ado::RecordsetPtr rs;
        long match;
        long status;
    } cases[] = {
        {"three fields for six columns", Source({"A", "B", "C"}, {{"AR", "x", rt::Null}}), 0,
         kStructureDiffers},
        {"a value too long for its column",
         Source({"A", "B", "C", "D", "E", "F"},
                {{"UY", "ok", rt::Null, rt::Null, rt::Null, rt::Null},
                 {"TOOLONG", "x", rt::Null, rt::Null, rt::Null, rt::Null}}),
         0, kStructureDiffers},
        {"a field the table lacks",
         Source({"CPAY", "NOPE", "DPAYEFF", "DPAYFIN", "LPAYABR", "CPAYALA"},
                {{"UY", "x", rt::Null, rt::Null, rt::Null, rt::Null}}),
         E_MATCH_PER_NAME, ado::err::kItemNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In the second case the "UY" row would fit and comes before the one that does not. It
        // must not stay behind, so the count below is 0 for a partly valid set too.
        EXPECT_EQ(Status([&] { b->BatchInsert("PAY", c.rs, c.match); }), c.status);
        EXPECT_EQ(db.Count("PAY"), 0);
    }
    // The whole text is expected to be taken as one table name, which does not exist.
    EXPECT_EQ(Status([&] { b->BatchInsert("PAY; DROP TABLE PAY", cases[0].rs); }),
              ado::err::kNoTable);
    EXPECT_NE(last.Description().find("Invalid object name"), std::string::npos);
}

TEST_P(RecordsTest, XmlOfATableWithAndWithoutItsRoot) {
    OpenIt();
    // The two spaces are what remains without rows: one ends the opening part "<ROOT> " and one
    // begins the closing part " </ROOT>".
    EXPECT_EQ(b->GetRecordSetAsXML("PAY", {}, E_CMD_TABLE), "<ROOT>  </ROOT>");
    // Without root and rows there is no value at all, which callers must tell apart from a text.
    EXPECT_EQ(b->GetRecordSetAsXML("PAY", {}, E_CMD_TABLE, ""), std::nullopt);
    EXPECT_EQ(Status([&] { b->GetRecordSetAsXMLDOM("PAY", {}, E_CMD_TABLE, ""); }),
              kXmlNotWellFormed);
    AddCountries();
    // A Null field gives no attribute, so BR has no DPAYEFF.
    const std::string rows =
        "<PAY CPAY=\"AR\" LPAYNAT=\"ARGENTINA\" DPAYEFF=\"1990-01-01T00:00:00\"/>"
        "<PAY CPAY=\"BR\" LPAYNAT=\"BRASIL &amp; CIA\"/>";
    EXPECT_EQ(b->GetRecordSetAsXML("PAY", {}, E_CMD_TABLE), "<ROOT> " + rows + " </ROOT>");
    EXPECT_EQ(b->GetRecordSetAsXML("PAY", {}, E_CMD_TABLE, ""), rows);
    // The plain value "BR" becomes the one argument that fills the question mark.
    EXPECT_EQ(b->GetRecordSetAsXML("SELECT * FROM PAY WHERE CPAY = ?", "BR", E_CMD_TEXT, "Paises"),
              "<Paises> <PAY CPAY=\"BR\" LPAYNAT=\"BRASIL &amp; CIA\"/> </Paises>");
    auto doc = b->GetRecordSetAsXMLDOM("PAY", {}, E_CMD_TABLE);
    EXPECT_EQ(std::string(doc->document_element().name()), "ROOT");
    // The parser turns the escaped ampersand back into a plain one.
    EXPECT_EQ(std::string(
                  doc->document_element().child("PAY").next_sibling().attribute("LPAYNAT").value()),
              "BRASIL & CIA");
    // Two rows without a root are no document.
    EXPECT_EQ(Status([&] { b->GetRecordSetAsXMLDOM("PAY", {}, E_CMD_TABLE, ""); }),
              kXmlNotWellFormed);
}

TEST_F(RecordsTestBase, XmlStatementsAreBuiltAsTheServerExpects) {
    struct Case {
        const char* sql;
        long type;
        const char* root;
        const char* text;
        // The type the command is sent with can differ from the one given: PAY comes in with 2, is
        // rewritten as a select and goes out with 1, while sp_X keeps its text and its 4.
        long sent;
    } cases[] = {
        {"PAY", 2, "ROOT",
         "select '<ROOT> ' XML_FOR; select * from PAY for XML auto; select ' </ROOT>'  XML_FOR", 1},
        {"PAY", 2, "", "select * from PAY for XML auto", 1},
        {"SELECT * FROM PAY FOR XML AUTO", 1, "", "SELECT * FROM PAY FOR XML AUTO", 1},
        {"SELECT * FROM PAY", 1, "", "SELECT * FROM PAY for XML auto", 1},
        {"SELECT * FROM PAY FOR\nXML AUTO", 1, "", "SELECT * FROM PAY FOR\nXML AUTO for XML auto",
         1},
        {"SELECT 1", 1, "R",
         "select '<R> ' XML_FOR; SELECT 1 for XML auto; select ' </R>'  XML_FOR", 1},
        {"sp_X", 4, "ROOT", "sp_X", 4},
        {"PAY", 2, "a'b",
         "select '<a''b> ' XML_FOR; select * from PAY for XML auto; select ' </a''b>'  XML_FOR", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Nothing is run here. The expected texts show that a root adds a statement before and
        // after the query, that a quote in it is doubled for the SQL literal, so a'b becomes a''b,
        // and that "FOR XML AUTO" on one line is not added again.
        const auto x = detail::BuildXmlCommand(c.sql, c.type, c.root, "PAY");
        EXPECT_EQ(x.text, c.text);
        EXPECT_EQ(x.type, c.sent);
    }
}

TEST_P(RecordsTest, XmlOfOtherShapesIsRefusedOrStopsAtAnActionStatement) {
    OpenIt();
    AddCountries();
    ado::RegisterProcedure(
        "sp_Rows", [](ado::ProcedureCall& c) { c.Select("SELECT CPAY, LPAYNAT FROM PAY"); });
    ado::RegisterProcedure("sp_Xml", [](ado::ProcedureCall& c) {
        c.Select("SELECT CPAY FROM PAY WHERE CPAY = 'AR' FOR XML AUTO");
    });
    // The procedure returns ordinary rows of two columns, which cannot be read as XML text.
    EXPECT_EQ(Status([&] { b->GetRecordSetAsXML("sp_Rows"); }), kNotXmlQuery);
    EXPECT_EQ(last.Description(), "Isn't a XML query");
    // This procedure asks for XML itself, so its output is accepted. The given root is not put
    // around it, because a procedure's command is sent unchanged.
    EXPECT_EQ(b->GetRecordSetAsXML("sp_Xml", {}, E_CMD_SP, "ROOT"), "<PAY CPAY=\"AR\"/>");
    // The opening part arrives first, then the update, which has no rows, ends the reading. So
    // neither the PAY rows nor the closing tag follow.
    EXPECT_EQ(
        b->GetRecordSetAsXML("UPDATE PAY SET LPAYNAT = 'x'; SELECT CPAY FROM PAY", {}, E_CMD_TEXT),
        "<ROOT> ");
    // With a line break inside the clause a second one is appended, as in the statement test, and
    // the engine's refusal reaches the caller with its own code.
    EXPECT_EQ(
        Status([&] { b->GetRecordSetAsXML("SELECT * FROM PAY FOR\nXML AUTO", {}, E_CMD_TEXT); }),
        ado::err::kErrorsInCommand);
}

TEKAL_ON_BOTH_ENGINES(RecordsTest);

}  // namespace
