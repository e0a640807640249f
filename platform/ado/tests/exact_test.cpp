// Exact numerics: storage, rounding, overflow, comparisons and sums of numeric columns.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "../src/internal.h"
#include "fixture.h"
#include "rt/folders.h"

namespace {

using adotest::AdoTest;
using adotest::ErrorOf;

// One numeric column of NUMS with its declared size. CasesOf derives test values from the two
// numbers, and MetadataStaysAsDeclared compares them with what a record set reports.
struct Kind {
    const char* column;
    int precision, scale;
};
// These sizes must match the CREATE TABLE in ExactTest::SetUp, since the largest value and the
// overflow cases are computed from them. CasesOf also needs a scale of at least 2, because it
// builds strings of scale - 2 zeros from an unsigned count.
constexpr Kind kKinds[] = {{"A", 15, 2}, {"B", 16, 2}, {"C", 19, 5}, {"D", 28, 10}};

std::string Nines(int n) {
    return std::string(static_cast<size_t>(n), '9');
}

// A value written and what reads back ("!" for the overflow error).
struct Case {
    // Both are decimal texts. The read text carries the column's full scale, so 7 written to a
    // column of scale 2 is expected as 7.00.
    std::string written, read;
};

// Builds the boundary cases from the column's size alone. For A, numeric(15,2), whole is 13, max
// is 9999999999999.99 and tiny is 0.01; 2.005 must read 2.01, 2.004 must read 2.00, and 1 followed
// by 13 zeros has one whole digit too many. The last case, 9999999999999.995, has only allowed
// whole digits as written but becomes 10000000000000.00 once rounded, so the range has to be
// checked after rounding.
std::vector<Case> CasesOf(const Kind& k) {
    const int whole = k.precision - k.scale;
    const std::string max = Nines(whole) + "." + Nines(k.scale);
    const std::string zeros(static_cast<size_t>(k.scale), '0');
    // The smallest step the column can hold, scale - 1 zeros and then a 1. It would read back as
    // zero if even one decimal were lost.
    const std::string tiny = "0." + std::string(static_cast<size_t>(k.scale - 1), '0') + "1";
    return {
        {max, max},
        {"-" + max, "-" + max},
        {tiny, tiny},
        {"-" + tiny, "-" + tiny},
        {"100.10", "100.10" + std::string(static_cast<size_t>(k.scale - 2), '0')},
        {"7", "7." + zeros},
        // One digit too many after the point: half away from zero.
        {"2." + std::string(static_cast<size_t>(k.scale), '0') + "5",
         "2." + std::string(static_cast<size_t>(k.scale - 1), '0') + "1"},
        {"-2." + std::string(static_cast<size_t>(k.scale), '0') + "5",
         "-2." + std::string(static_cast<size_t>(k.scale - 1), '0') + "1"},
        {"2." + std::string(static_cast<size_t>(k.scale), '0') + "4", "2." + zeros},
        // One digit too many before it.
        {"1" + std::string(static_cast<size_t>(whole), '0'), "!"},
        {"-1" + std::string(static_cast<size_t>(whole), '0') + ".5", "!"},
        {max + "5", "!"},  // rounds up past the largest value
    };
}

// Adds the table NUMS, one column for each entry of kKinds, to the connection that AdoTest
// provides. The helpers write one amount by a chosen route and read it back by three.
class ExactTest : public AdoTest {
  protected:
    void SetUp() override {
        AdoTest::SetUp();
        // A skip raised in the base SetUp only ends that function, so this override has to look
        // for it and return before it touches the connection.
        if (IsSkipped()) return;
        Exec(
            "CREATE TABLE NUMS (ID int NOT NULL PRIMARY KEY, A numeric(15,2), B numeric(16,2),"
            " C numeric(19,5), D decimal(28,10))");
    }

    // Writes a row with one amount and leaves the other amounts NULL. The column name is joined
    // into the text because SQL takes parameters for values only, so col must be a plain column
    // name. A Null variant may be passed as well.
    void InsertByParameter(int id, const char* col, const rt::Variant& v) {
        auto cmd = ado::Command::Create();
        cmd->SetActiveConnection(conn);
        cmd->SetCommandText(std::string("INSERT INTO NUMS (ID, ") + col + ") VALUES (?, ?)");
        // The parameters have no names, so they are matched to the question marks by position and
        // must be added in the order ID, amount.
        cmd->Parameters().Add("", ado::adInteger, ado::adParamInput, 0, int32_t{id});
        cmd->Parameters().Add("", ado::adNumeric, ado::adParamInput, 0, v);
        cmd->Execute(nullptr, ado::adExecuteNoRecords);
    }
    // Writes the same kind of row through a record set. With batch false, Update sends the row at
    // once; with batch true, Update only keeps it in the set and UpdateBatch sends it.
    void InsertBySet(int id, const char* col, const rt::Variant& v, bool batch) {
        // The condition is never true, so the set has the table's columns but no rows, and AddNew
        // starts from an empty set.
        auto rs = Query("SELECT * FROM NUMS WHERE 1 = 0",
                        batch ? ado::adLockBatchOptimistic : ado::adLockOptimistic);
        rs->AddNew();
        rs->Fields().Item("ID").SetValue(int32_t{id});
        // An amount may already be refused at the assignment, while the new row is still pending.
        // CancelUpdate drops that row before the set goes away, and the rethrow lets ErrorOf in
        // the caller see the original error.
        try {
            rs->Fields().Item(col).SetValue(v);
        } catch (...) {
            rs->CancelUpdate();
            throw;
        }
        rs->Update();
        if (batch) rs->UpdateBatch();
    }
    // The value of `col` for `id` through a connected, a detached and a reopened set.
    std::vector<rt::Variant> ReadBack(int id, const char* col) {
        // The order of the results is fixed: connected, detached, reopened from the saved file.
        // OldFittingTriggersAreDroppedOnOpening relies on it when it takes element 0.
        std::vector<rt::Variant> out;
        const std::string sql = "SELECT * FROM NUMS WHERE ID = " + std::to_string(id);
        auto rs = Query(sql);
        // A row that is not there becomes the text "missing", which fails the caller's check for
        // Null or for type Decimal instead of raising an error from an empty set.
        out.push_back(rs->Eof() ? rt::Variant(std::string("missing")) : rs->Value(col));
        // From here the same set must answer from what it holds itself, without a connection.
        rs->SetActiveConnection(nullptr);
        out.push_back(rs->Eof() ? rt::Variant(std::string("missing")) : rs->Value(col));
        const std::string path = (rt::folders::Data() / "nums.xml").string();
        rs->Save(path);
        auto back = ado::Recordset::Create();
        // This set is opened from the path alone, so the value and its type have to survive being
        // written to the file and read again.
        back->Open(path);
        out.push_back(back->Eof() ? rt::Variant(std::string("missing")) : back->Value(col));
        return out;
    }
};
TEKAL_ON_BOTH_ENGINES(ExactTest);

// The embedded engine's own: the fitting triggers of its files of earlier versions, and
// its refusal of arithmetic on amounts, which it would do in floating point (the server
// computes it exactly).
class ExactPlanTest : public ExactTest {};
ADOTEST_ON(Embedded, ExactPlanTest);

// Runs 13 cases for each of the 4 columns by 3 write paths, 156 writes in all. Refused values must
// leave no row; accepted ones must read back alike from all three sets of ReadBack.
TEST_P(ExactTest, EveryKindKeepsWhatFitsRoundsDecimalsAndRefusesOverflow) {
    // Counts on across columns, cases and paths, because ID is the primary key and the table is
    // not emptied in between. A refused write uses up its number too.
    int id = 0;
    for (const Kind& k : kKinds) {
        std::vector<Case> cases = CasesOf(k);
        cases.push_back({"", ""});  // Null
        for (const Case& c : cases) {
            // Path 0 binds a command parameter, path 1 writes through Update and path 2 through
            // UpdateBatch.
            for (int path = 0; path < 3; ++path) {
                ++id;
                SCOPED_TRACE(std::string(k.column) + " " + c.written + " path " +
                             std::to_string(path));
                // The Null case is picked out before Parse, which is therefore only given texts of
                // numbers.
                const rt::Variant v =
                    c.written.empty() ? rt::Null : rt::Variant(rt::Decimal::Parse(c.written));
                // One closure for both outcomes: ErrorOf runs it when an overflow is expected, and
                // it is called directly when the value must be stored.
                auto write = [&] {
                    if (path == 0)
                        InsertByParameter(id, k.column, v);
                    else
                        InsertBySet(id, k.column, v, path == 2);
                };
                if (c.read == "!") {
                    const rt::Error e = ErrorOf(write);
                    EXPECT_EQ(e.Number(), ado::err::kDataOverflow);
                    EXPECT_EQ(e.Description(),
                              "Arithmetic overflow error converting numeric to data type numeric.");
                    // An error alone is not enough: a row left behind with a NULL or shortened
                    // amount would fail here.
                    EXPECT_EQ(Count("NUMS", "ID = " + std::to_string(id)), 0);
                    continue;
                }
                write();
                for (const rt::Variant& got : ReadBack(id, k.column)) {
                    if (c.read.empty()) {
                        EXPECT_TRUE(got.IsNull());
                        continue;
                    }
                    // ASSERT leaves the test on a wrong type, so ToDecimal below is not asked to
                    // convert a text or a double that happens to look right.
                    ASSERT_EQ(got.Type(), rt::VarType::Decimal);
                    // Compared as text on purpose, so the number of decimals counts too: 7 in
                    // column D has to come back as 7.0000000000.
                    EXPECT_EQ(got.ToDecimal().ToString(), c.read);
                }
            }
        }
    }
}

TEST_P(ExactTest, SqlLiteralsAreFittedAndOverflowChangesNothing) {
    // Both literals have one decimal too many. 1.005 becomes 1.01 in A, and 12345678901234.567895
    // becomes 12345678901234.56790 in C, whose last zero shows that the scale is kept.
    Exec("INSERT INTO NUMS (ID, A, C) VALUES (1, 1.005, 12345678901234.567895)");
    auto rs = Query("SELECT A, C FROM NUMS");
    EXPECT_EQ(rs->Value("A").ToDecimal().ToString(), "1.01");
    EXPECT_EQ(rs->Value("C").ToDecimal().ToString(), "12345678901234.56790");
    // 1e13 has 14 whole digits and A takes 13. C = 1 would fit, but it belongs to the same
    // statement and must not be stored either.
    const rt::Error e = ErrorOf([&] { Exec("UPDATE NUMS SET A = 1e13, C = 1"); });
    EXPECT_EQ(e.Number(), ado::err::kDataOverflow);
    // Checked with ASSERT because the next line reads the first entry of the connection's error
    // list, which has to exist.
    ASSERT_GT(conn->Errors().Count(), 0);
    EXPECT_EQ(conn->Errors().Item(0).nativeError, 8115);
    // The old values are still there. C is written without its last zero here, which a decimal
    // comparison ignores.
    EXPECT_EQ(Count("NUMS", "A = 1.01 AND C = 12345678901234.5679"), 1);
    EXPECT_EQ(ErrorOf([&] { Exec("INSERT INTO NUMS (ID, A) VALUES (2, 'abc')"); }).Number(),
              ado::err::kCantConvert);
    // The row with 'abc' was not kept with an empty amount; only row 1 remains.
    EXPECT_EQ(Count("NUMS"), 1);
}

// Writes whose amounts are no bare parameter: fitted after the statement, all of it or
// nothing.
TEST_P(ExactTest, WritesOfExpressionsColumnsAndSelectsAreFitted) {
    // X has three decimals more than A and one more whole digit, so copying it can need rounding
    // and can also overflow.
    Exec("CREATE TABLE WIDE (ID int, X numeric(19,5))");
    // Row 1 rounds down to 1.23, row 2 is a half that rounds away from zero to -0.01, and row 3
    // has 14 whole digits, which C can hold but A cannot.
    Exec("INSERT INTO WIDE VALUES (1, 1.23456), (2, -0.00500), (3, 99999999999999.99999)");
    Exec("CREATE TABLE LOG (ID int, M numeric(9,1))");
    // A trigger of the schema writing an amount: the embedded engine's dialect only.
    const bool trigger = !OnServer();
    if (trigger)
        Exec(
            "CREATE TRIGGER NUMS_LOG AFTER INSERT ON NUMS BEGIN INSERT INTO LOG VALUES (NEW.ID,"
            " NEW.C); END");
    const struct {
        // The statements run in this order and build on each other: the two updates change rows
        // that the first insert made.
        const char* sql;
        const char* where;  // the rows it leaves
        long count;
    } cases[] = {
        // From a wider column, through a trigger into a narrower one too.
        {"INSERT INTO NUMS (ID, A, C) SELECT ID, X, X FROM WIDE WHERE ID < 3",
         "(ID = 1 AND A = 1.23 AND C = 1.23456) OR (ID = 2 AND A = -0.01)", 2},
        {"UPDATE NUMS SET B = C WHERE ID = 1", "ID = 1 AND B = 1.23", 1},
        {"UPDATE NUMS SET D = 2.12345678915, B = '7.005' WHERE ID = 2",
         "ID = 2 AND D = 2.1234567892 AND B = 7.01", 1},
        {"INSERT INTO NUMS (ID, A) VALUES (5, COALESCE(NULL, 0.125))", "ID = 5 AND A = 0.13", 1},
    };
    // Traced through the sizes: 1.23456 copied from C to B gives 1.23, 2.12345678915 has eleven
    // decimals and becomes 2.1234567892 in D, the text '7.005' becomes 7.01 in B, and 0.125
    // becomes 0.13 in A.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        Exec(c.sql);
        EXPECT_EQ(Count("NUMS", c.where), c.count);
    }
    // The trigger fires on inserts only: two rows from the first statement and one from the last,
    // while the updates add nothing. Without the trigger the log stays empty.
    const long logged = trigger ? 3 : 0;
    auto log = Query("SELECT M FROM LOG ORDER BY ID");
    ASSERT_EQ(log->RecordCount(), logged);
    // The first logged row is ID 1. Its C of 1.23456 went through the trigger into numeric(9,1)
    // and was fitted there to 1.2.
    if (trigger) EXPECT_EQ(log->Value("M").ToDecimal().ToString(), "1.2");
    // The stored text itself is at the column's scale.
    EXPECT_EQ(Query("SELECT A || '' AS T FROM NUMS WHERE ID = 2")->Value("T").ToString(), "-0.01");

    // One row of many that overflows, or no number: the statement changes nothing.
    const struct {
        // Each statement mixes good rows with a bad one. In the first, rows 11 and 12 fit and row
        // 13 overflows; in the second, only row 5 gets 1e13; in the third, the text 'abc' follows
        // two good rows.
        const char* sql;
        long error, native;
    } failing[] = {
        {"INSERT INTO NUMS (ID, A) SELECT ID + 10, X FROM WIDE", ado::err::kDataOverflow, 8115},
        {"UPDATE NUMS SET A = CASE WHEN ID = 5 THEN 1e13 ELSE 0 END", ado::err::kDataOverflow,
         8115},
        {"INSERT INTO NUMS (ID, C) SELECT ID + 20, X FROM WIDE WHERE ID < 3 UNION ALL SELECT"
         " 30, 'abc'",
         ado::err::kCantConvert, 8114},
    };
    for (const auto& f : failing) {
        SCOPED_TRACE(f.sql);
        const rt::Error e = ErrorOf([&] { Exec(f.sql); });
        EXPECT_EQ(e.Number(), f.error);
        ASSERT_GT(conn->Errors().Count(), 0);
        EXPECT_EQ(conn->Errors().Item(0).nativeError, f.native);
        // Rows 1, 2 and 5 are what the earlier statements left.
        EXPECT_EQ(Count("NUMS"), 3);
        // The failing update sets A to 0 in the rows other than 5, so a row with 0 would mean it
        // was half applied.
        EXPECT_EQ(Count("NUMS", "A = 0"), 0);
        // What the trigger wrote for the good rows must be undone along with the statement that
        // fired it.
        EXPECT_EQ(Count("LOG"), logged);
    }
    // Inside a transaction only the failing statement is undone.
    conn->BeginTrans();
    // Row 1 of WIDE fits after rounding, so this insert has to survive the failure that follows.
    Exec("INSERT INTO NUMS (ID, A) SELECT 40, X FROM WIDE WHERE ID = 1");
    // Row 3 of WIDE overflows A. The error must leave the transaction open, or the commit below
    // would have nothing to keep.
    EXPECT_THROW(Exec("INSERT INTO NUMS (ID, A) SELECT 41, X FROM WIDE WHERE ID = 3"), rt::Error);
    conn->CommitTrans();
    EXPECT_EQ(Count("NUMS", "ID = 40 AND A = 1.23"), 1);
    EXPECT_EQ(Count("NUMS", "ID = 41"), 0);
}

// A copy from a column of the same precision and scale keeps its values; one from a column
// that differs in either is fitted.
TEST_P(ExactTest, CopiesFromColumnsOfOtherSizesAreFitted) {
    // SAME has exactly the size of A, SCALE has one decimal more, and WHOLE has 17 whole digits
    // against the 13 of A.
    Exec(
        "CREATE TABLE SIZES (ID int, SAME numeric(15,2), SCALE numeric(15,3), WHOLE "
        "numeric(19,2))");
    // The last amount has 14 whole digits, so it is valid in WHOLE and too large for A.
    Exec("INSERT INTO SIZES VALUES (1, 1.25, 1.255, 1.25), (2, 2, 2.005, 99999999999999.99)");
    Exec("INSERT INTO NUMS (ID, A) SELECT ID, SAME FROM SIZES");
    EXPECT_EQ(Count("NUMS", "(ID = 1 AND A = 1.25) OR (ID = 2 AND A = 2)"), 2);
    // The third decimal has to be rounded away: 1.255 gives 1.26 and 2.005 gives 2.01.
    Exec("INSERT INTO NUMS (ID, A) SELECT ID + 10, SCALE FROM SIZES");
    EXPECT_EQ(Count("NUMS", "(ID = 11 AND A = 1.26) OR (ID = 12 AND A = 2.01)"), 2);
    const rt::Error e =
        ErrorOf([&] { Exec("INSERT INTO NUMS (ID, A) SELECT ID + 20, WHOLE FROM SIZES"); });
    EXPECT_EQ(e.Number(), ado::err::kDataOverflow);
    // Two rows from each of the first two copies. Row 21 would have fitted with 1.25, but it goes
    // with row 22, which overflows.
    EXPECT_EQ(Count("NUMS"), 4);
}

// Parameters are fitted when bound, whatever their type and however many rows they fill.
TEST_P(ExactTest, ParametersAreFittedToTheirColumn) {
    // Runs a statement on a fresh command with the (type, value) pairs bound in the order given.
    // The size of 20 leaves room for the short texts used here.
    auto run = [&](const std::string& sql, const std::vector<std::pair<long, rt::Variant>>& in) {
        auto cmd = ado::Command::Create();
        cmd->SetActiveConnection(conn);
        cmd->SetCommandText(sql);
        for (const auto& [type, v] : in) cmd->Parameters().Add("", type, ado::adParamInput, 20, v);
        cmd->Execute(nullptr, ado::adExecuteNoRecords);
    };
    const rt::Variant d = rt::Decimal::Parse("1.005");
    // Two rows in one statement, so parameters 2 and 4 both belong to column A: 1.005 is stored as
    // 1.01 and -2.675 as -2.68.
    run("INSERT INTO NUMS (ID, A) VALUES (?, ?), (?, ?)",
        {{ado::adInteger, int32_t{1}},
         {ado::adNumeric, d},
         {ado::adInteger, int32_t{2}},
         {ado::adNumeric, rt::Decimal::Parse("-2.675")}});
    // Fitting does not depend on the parameter's type: the text 3.335 becomes 3.34, the double 0.1
    // + 0.2, slightly more than 0.3, becomes 0.30, and the integer 7 becomes an amount in C.
    run("INSERT INTO NUMS (ID, A, B, C) VALUES (?, ?, ?, ?)",
        {{ado::adInteger, int32_t{3}},
         {ado::adVarChar, std::string("3.335")},
         {ado::adDouble, 0.1 + 0.2},
         {ado::adInteger, int32_t{7}}});
    // One parameter into columns of two scales.
    run("INSERT INTO NUMS (ID, A, C) VALUES (?1, ?2, ?2)",
        {{ado::adInteger, int32_t{4}}, {ado::adNumeric, rt::Decimal::Parse("4.123456")}});
    // ID 1 exists already, so the value reaches A through excluded.A in the update branch. 9.999
    // rounds to 10.00 and replaces the 1.01 stored above.
    run("INSERT INTO NUMS (ID, A) VALUES (?, ?) ON CONFLICT (ID) DO UPDATE SET A = excluded.A",
        {{ado::adInteger, int32_t{1}}, {ado::adNumeric, rt::Decimal::Parse("9.999")}});
    EXPECT_EQ(Count("NUMS", "ID = 1 AND A = 10"), 1);
    EXPECT_EQ(Count("NUMS", "ID = 2 AND A = -2.68"), 1);
    EXPECT_EQ(Count("NUMS", "ID = 3 AND A = 3.34 AND B = 0.3 AND C = 7"), 1);
    // A single bound value had to be fitted twice, to 4.12 for scale 2 and to 4.12346 for scale 5.
    EXPECT_EQ(Count("NUMS", "ID = 4 AND A = 4.12 AND C = 4.12346"), 1);

    // A statement of many rows: every value is fitted, the last parameters' too.
    std::string many = "INSERT INTO NUMS (ID, A) VALUES (?, ?)";
    std::vector<std::pair<long, rt::Variant>> values = {{ado::adInteger, int32_t{100}},
                                                        {ado::adNumeric, d}};
    // Adds rows 101 to 139 to row 100, 40 rows with 80 parameters. The text and the list of values
    // must grow together, two marks and two values a turn.
    for (int id = 101; id < 140; ++id) {
        many += ", (?, ?)";
        values.push_back({ado::adInteger, int32_t{id}});
        // Each amount ends in .125, a half at the third decimal, so row 139 must hold 139.13.
        values.push_back({ado::adNumeric, rt::Decimal::Parse(std::to_string(id) + ".125")});
    }
    run(many, values);
    EXPECT_EQ(Count("NUMS", "ID = 100 AND A = 1.01"), 1);
    EXPECT_EQ(Count("NUMS", "ID = 139 AND A = 139.13"), 1);
    EXPECT_EQ(Count("NUMS", "ID >= 100"), 40);
    // Only the very last parameter is made too large, 15 whole digits for a column of 13, so the
    // check has to reach the end of the list.
    values.back().second = rt::Decimal::Parse("1" + std::string(14, '0'));
    // Moves the keys from 100-139 to 200-239. With the old keys the statement would break the
    // primary key, and the test could not tell that error from the overflow.
    for (auto& [type, v] : values)
        if (type == ado::adInteger) v = int32_t{v.ToLong() + 100};
    EXPECT_EQ(ErrorOf([&] { run(many, values); }).Number(), ado::err::kDataOverflow);
    EXPECT_EQ(Count("NUMS", "ID >= 200"), 0);
    // Leaves rows 1 to 4 only, the number the loop below counts on.
    run("DELETE FROM NUMS WHERE ID >= 100", {});

    const struct {
        const char* name;
        long type;
        rt::Variant value;
        // A value that is no number gives the conversion error, and a number that is too large
        // gives the overflow. The text 1e20 belongs to the second kind because it is read as a
        // number first.
        long error;
    } failing[] = {
        {"text", ado::adVarChar, std::string("abc"), ado::err::kCantConvert},
        {"date", ado::adDBTimeStamp, rt::Date(2004, 1, 1), ado::err::kCantConvert},
        {"whole number", ado::adBigInt, int64_t{100000000000000}, ado::err::kDataOverflow},
        {"text", ado::adVarChar, std::string("1e20"), ado::err::kDataOverflow},
    };
    for (const auto& f : failing) {
        SCOPED_TRACE(f.name);
        // The second row's value does not fit: the first is not written either.
        const rt::Error e = ErrorOf([&] {
            // The literal 1 for row 10 fits, so only the parameter of row 11 can make the
            // statement fail.
            run("INSERT INTO NUMS (ID, A) VALUES (10, 1), (11, ?)", {{f.type, f.value}});
        });
        EXPECT_EQ(e.Number(), f.error);
        EXPECT_EQ(Count("NUMS"), 4);
    }
}

// A value stored into a whole-number column keeps its whole part on both engines: a
// fraction is cut toward zero whatever the value's type, a text must spell a whole number,
// a value outside the column's range is refused; a comparison takes its value as given.
TEST_P(ExactTest, WholeNumberColumnsKeepTheWholePartOfEveryValue) {
    Exec("CREATE TABLE WHOLE (K int NOT NULL PRIMARY KEY, N int, S smallint)");
    // Like the helper of the previous test, but it hands back the result, because the comparison
    // further down needs a SELECT.
    auto run = [&](const std::string& sql, const std::vector<std::pair<long, rt::Variant>>& in) {
        auto cmd = ado::Command::Create();
        cmd->SetActiveConnection(conn);
        cmd->SetCommandText(sql);
        for (const auto& [type, v] : in) cmd->Parameters().Add("", type, ado::adParamInput, 20, v);
        // rfind with position 0 is a test for a prefix. Only a text that begins with SELECT is run
        // for its rows; the others ask for no records.
        return cmd->Execute(nullptr,
                            sql.rfind("SELECT", 0) == 0 ? ado::adCmdText : ado::adExecuteNoRecords);
    };
    const auto dec = [](const char* t) { return rt::Variant(rt::Decimal::Parse(t)); };
    const struct {
        const char* name;
        // adEmpty names no type, so the value's own type has to decide how it is stored.
        long type;
        rt::Variant value;
        const char* stored;  // null: refused with `error`
        // 3000000000.5 is still above 2147483647, the largest int, once its fraction is cut, so it
        // is an overflow and not a conversion error.
        long error;
    } cases[] = {
        {"decimal", ado::adNumeric, dec("90.5"), "90", 0},
        {"decimal above a half", ado::adNumeric, dec("91.5"), "91", 0},
        {"negative decimal", ado::adNumeric, dec("-90.5"), "-90", 0},
        {"double", ado::adDouble, 90.5, "90", 0},
        {"double near the next", ado::adDouble, 90.999, "90", 0},
        {"currency", ado::adCurrency, rt::Currency::FromDecimal(rt::Decimal::Parse("90.5")), "90",
         0},
        {"long", ado::adInteger, int32_t{90}, "90", 0},
        {"whole text", ado::adVarChar, std::string(" 91 "), "91", 0},
        {"empty text", ado::adVarChar, std::string(""), "0", 0},
        {"the value's own type", ado::adEmpty, dec("90.5"), "90", 0},
        {"text with a comma", ado::adVarChar, std::string("90,5"), nullptr, ado::err::kCantConvert},
        {"text with a point", ado::adVarChar, std::string("90.5"), nullptr, ado::err::kCantConvert},
        {"out of range", ado::adNumeric, dec("3000000000.5"), nullptr, ado::err::kDataOverflow},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses up a key, the refused ones too, so K is the case's position in the list
        // and K = 1 is the plain decimal 90.5.
        const rt::Variant key = int32_t{++k};
        const auto insert = [&] {
            run("INSERT INTO WHOLE (K, N) VALUES (?, ?)",
                {{ado::adInteger, key}, {c.type, c.value}});
        };
        if (!c.stored) {
            const rt::Error e = ErrorOf(insert);
            EXPECT_EQ(e.Number(), c.error);
            // This message quotes the text that was given. StringPtr can be followed here because
            // both cases with this error hold a string.
            if (c.error == ado::err::kCantConvert)
                EXPECT_EQ(e.Description(), "Conversion failed when converting the varchar value '" +
                                               *c.value.StringPtr() + "' to data type int.");
            EXPECT_EQ(Count("WHOLE", "K = " + std::to_string(k)), 0);
            continue;
        }
        insert();
        // Writes the same value by UPDATE into the smaller type as well. The table hint stands
        // between the table's name and SET, and the target column has to be found despite it. The
        // value comes first in the list because its mark does.
        run("UPDATE WHOLE WITH (ROWLOCK) SET S = ? WHERE K = ?",
            {{c.type, c.value}, {ado::adInteger, key}});
        auto rs = Query("SELECT N, S FROM WHOLE WHERE K = " + std::to_string(k));
        EXPECT_EQ(rs->Value("N").ToString(), c.stored);
        EXPECT_EQ(rs->Value("N").Type(), rt::VarType::Long);
        EXPECT_EQ(rs->Value("S").ToString(), c.stored);
    }
    const rt::Error small = ErrorOf([&] {
        // Cut toward zero this is 32768, one more than a smallint can hold, so the range is
        // checked on the whole part.
        run("UPDATE WHOLE SET S = ? WHERE K = 1", {{ado::adDouble, 32768.5}});
    });
    EXPECT_EQ(small.Number(), ado::err::kDataOverflow);
    EXPECT_EQ(small.Description(),
              "Arithmetic overflow error converting expression to data type smallint.");
    // The cases stored as 90 are the decimal, both doubles, the currency, the long and the value
    // with its own type. Row 1 is among them, which shows that the refused update left its S
    // alone.
    EXPECT_EQ(Count("WHOLE", "S = 90"), 6);
    // Rows of N = 90 (and -90, 0) are below 90.5: the compared value is not cut.
    auto below =
        run("SELECT COUNT(*) AS C FROM WHOLE WHERE N < ?", {{ado::adNumeric, dec("90.5")}});
    // Six rows of 90, one of -90 and one of 0; the two rows of 91 are above. If 90.5 were cut to
    // 90 before comparing, only two rows would be found.
    EXPECT_EQ(below->Value("C").ToLong(), 8);
    // A table another connection made since: its column is known as soon as it is written.
    Open()->Execute("CREATE TABLE LATER (N int)", nullptr,
                    ado::adCmdText | ado::adExecuteNoRecords);
    run("INSERT INTO LATER (N) VALUES (?)", {{ado::adNumeric, dec("90.5")}});
    EXPECT_EQ(Query("SELECT N FROM LATER")->Value("N").ToString(), "90");
}

// The same numbers reach a whole-number column alike by every route: a parameter, a record
// set's field written at Update, a new row and a changed row written by UpdateBatch. Each
// keeps its whole part, cut toward zero (never rounded half to even).
TEST_P(ExactTest, EveryRouteCutsAFractionInAWholeNumberColumnTowardZero) {
    Exec("CREATE TABLE WHOLE (K int NOT NULL PRIMARY KEY, N int, S smallint, B bigint)");
    const auto dec = [](const char* t) { return rt::Variant(rt::Decimal::Parse(t)); };
    // The halves are chosen to tell the rules apart. Rounding half to even would turn 13.5 into 14
    // while 12.5 gave 12 either way, and rounding to the nearest would turn 1234.56 into 1235.
    const struct {
        const char* name;
        rt::Variant value;
        const char* stored;
    } values[] = {
        {"decimal", dec("1234.56"), "1234"},
        {"decimal half", dec("12.5"), "12"},
        {"decimal odd half", dec("13.5"), "13"},
        {"negative decimal", dec("-3.25"), "-3"},
        {"double half", 12.5, "12"},
        {"double odd half", 13.5, "13"},
        {"negative double", -2.75, "-2"},
        {"currency", rt::Currency::FromDecimal(rt::Decimal::Parse("90.5")), "90"},
        {"whole", int32_t{7}, "7"},
    };
    // An unscoped enum, so that std::to_string can take a route for the trace message.
    enum Route { Parameter, Update, BatchNew, BatchChanged };
    // Serves the three record set routes: batch chooses between Update alone and Update followed
    // by UpdateBatch, add between a new row and the one already stored under key.
    const auto set = [&](const rt::Variant& key, const rt::Variant& v, bool batch, bool add) {
        // For a new key this finds no row and the set serves only for AddNew; for BatchChanged it
        // finds the row inserted just before.
        auto rs = Query("SELECT K, N, S, B FROM WHOLE WHERE K = " + key.ToString(),
                        batch ? ado::adLockBatchOptimistic : ado::adLockOptimistic);
        if (add) {
            rs->AddNew();
            rs->Fields().Item("K").SetValue(key);
        }
        // One value goes to int, smallint and bigint at once, so a rule that held for only one of
        // the widths would show.
        for (const char* col : {"N", "S", "B"}) rs->Fields().Item(col).SetValue(v);
        rs->Update();
        if (batch) rs->UpdateBatch();
    };
    // Nine values by four routes give the keys 1 to 36, so no route meets a row of another.
    int k = 0;
    for (const auto& c : values)
        for (const Route route : {Parameter, Update, BatchNew, BatchChanged}) {
            SCOPED_TRACE(std::string(c.name) + " by route " + std::to_string(route));
            const rt::Variant key = int32_t{++k};
            switch (route) {
                case Parameter: {
                    auto cmd = ado::Command::Create();
                    cmd->SetActiveConnection(conn);
                    cmd->SetCommandText("INSERT INTO WHOLE (K, N, S, B) VALUES (?, ?, ?, ?)");
                    cmd->Parameters().Add("", ado::adInteger, ado::adParamInput, 0, key);
                    // The three amounts are given without a type of their own, as the value would
                    // arrive from a record set's field.
                    for (int i = 0; i < 3; ++i)
                        cmd->Parameters().Add("", ado::adEmpty, ado::adParamInput, 0, c.value);
                    cmd->Execute(nullptr, ado::adExecuteNoRecords);
                    break;
                }
                case Update:
                    set(key, c.value, false, true);
                    break;
                case BatchNew:
                    set(key, c.value, true, true);
                    break;
                case BatchChanged:
                    // The row starts with zeros, so the numbers read below can only come from the
                    // changed row written by UpdateBatch.
                    Exec("INSERT INTO WHOLE (K, N, S, B) VALUES (" + key.ToString() + ", 0, 0, 0)");
                    set(key, c.value, true, false);
                    break;
            }
            auto rs = Query("SELECT N, S, B FROM WHOLE WHERE K = " + key.ToString());
            ASSERT_FALSE(rs->Eof());
            for (const char* col : {"N", "S", "B"})
                EXPECT_EQ(rs->Value(col).ToString(), c.stored) << col;
        }
}

// A table made by another connection: this one's writes to it are fitted too.
TEST_P(ExactTest, TablesOfAnotherConnectionAreFitted) {
    // This connection writes once before LATER exists, so whatever it has learnt about the tables
    // by then does not include that one.
    InsertByParameter(1, "A", rt::Decimal::Parse("1"));
    auto other = Open();
    other->Execute("CREATE TABLE LATER (ID int, M numeric(5,2))", nullptr,
                   ado::adCmdText | ado::adExecuteNoRecords);
    auto cmd = ado::Command::Create();
    cmd->SetActiveConnection(conn);
    cmd->SetCommandText("INSERT INTO LATER (ID, M) VALUES (1, ?)");
    // Scale 2 makes 1.005 into 1.01.
    cmd->Parameters().Add("", ado::adNumeric, ado::adParamInput, 0, rt::Decimal::Parse("1.005"));
    cmd->Execute(nullptr, ado::adExecuteNoRecords);
    EXPECT_EQ(Count("LATER", "M = 1.01"), 1);
    // The same command runs again with only the value changed. 1000 has four whole digits and
    // numeric(5,2) takes three, so the check has to apply to each execution, not just the first.
    cmd->Parameters().Item(0)->SetValue(rt::Decimal::Parse("1000"));
    EXPECT_EQ(ErrorOf([&] { cmd->Execute(nullptr, ado::adExecuteNoRecords); }).Number(),
              ado::err::kDataOverflow);
}

// A file of an earlier version kept triggers that fitted each written row: opened, the
// triggers are gone, the values as they were, and writes still fitted.
TEST_P(ExactPlanTest, OldFittingTriggersAreDroppedOnOpening) {
    // Two amounts written in the ordinary way, which must be unchanged after the file has been
    // altered and opened again.
    InsertByParameter(1, "A", rt::Decimal::Parse("12.5"));
    InsertByParameter(2, "C", rt::Decimal::Parse("12345678901234.56789"));
    // The connection is closed first so that the file can be changed through SQLite directly,
    // without the program's own handling of statements.
    conn->Close();
    const std::string path = (rt::folders::Data() / "TekalSQL.db").string();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // The triggers call functions that this plain connection does not have. SQLite looks up a
    // trigger's functions when a statement that fires it is compiled, not when it is created, so
    // the script runs here without them.
    const char* old =
        "CREATE TRIGGER \"tekal_dec_i_NUMS\" AFTER INSERT ON \"NUMS\" FOR EACH ROW WHEN"
        " tekal_dec_fix(NEW.\"A\", 15, 2) BEGIN UPDATE \"NUMS\" SET \"A\" = tekal_dec(NEW.\"A\","
        " 15, 2) WHERE rowid = NEW.rowid; END;"
        "CREATE TRIGGER \"tekal_dec_u_NUMS\" AFTER UPDATE OF \"A\" ON \"NUMS\" FOR EACH ROW WHEN"
        " tekal_dec_fix(NEW.\"A\", 15, 2) BEGIN UPDATE \"NUMS\" SET \"A\" = tekal_dec(NEW.\"A\","
        " 15, 2) WHERE rowid = NEW.rowid; END;";
    ASSERT_EQ(sqlite3_exec(raw, old, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);

    // Opening through the program is the step under test: it has to remove both triggers.
    conn = Open();
    EXPECT_EQ(Count("sqlite_schema", "type = 'trigger'"), 0);
    EXPECT_EQ(ReadBack(1, "A")[0].ToDecimal().ToString(), "12.50");
    EXPECT_EQ(ReadBack(2, "C")[0].ToDecimal().ToString(), "12345678901234.56789");
    // Scale 2 has to be applied without any trigger now: 2.345 is stored as 2.35.
    Exec("UPDATE NUMS SET A = 2.345 WHERE ID = 1");
    EXPECT_EQ(Count("NUMS", "A = 2.35"), 1);
}

TEST_P(ExactTest, ComparisonsAndOrderAreDecimal) {
    // The three long values differ only in the fifth decimal. Doubles of this size lie about 0.002
    // apart and would make them equal, and an order by text would put 10 before 9.99999.
    const char* values[] = {"12345678901234.56781", "12345678901234.56780", "-5.5", "10", "9.99999",
                            "12345678901234.56782"};
    for (int i = 0; i < 6; ++i) InsertByParameter(i + 1, "C", rt::Decimal::Parse(values[i]));
    auto rs = Query("SELECT ID FROM NUMS ORDER BY C");
    std::vector<long> order;
    for (; !rs->Eof(); rs->MoveNext()) order.push_back(rs->Value("ID").ToLong());
    // IDs are one more than the positions in the list, so this reads -5.5, 9.99999, 10 and then
    // the values ending in 80, 81 and 82.
    EXPECT_EQ(order, (std::vector<long>{3, 5, 4, 2, 1, 6}));

    auto cmd = ado::Command::Create();
    cmd->SetActiveConnection(conn);
    cmd->SetCommandText("SELECT ID FROM NUMS WHERE C = ?");
    // The parameter lacks the last zero of the stored amount and must still match row 2, and only
    // that row, since its neighbours are 0.00001 and 0.00002 away.
    cmd->Parameters().Add("", ado::adNumeric, ado::adParamInput, 0,
                          rt::Decimal::Parse("12345678901234.5678"));
    auto found = cmd->Execute();
    ASSERT_FALSE(found->Eof());
    EXPECT_EQ(found->Value("ID").ToLong(), 2);
    found->MoveNext();
    EXPECT_TRUE(found->Eof());

    // Rows 1 and 6 are larger; row 2 is equal and must not be counted.
    EXPECT_EQ(Count("NUMS", "C > 12345678901234.56780"), 2);
    EXPECT_EQ(Count("NUMS", "C BETWEEN 9.99999 AND 10"), 2);
    EXPECT_EQ(Count("NUMS", "C < 0"), 1);
    EXPECT_EQ(Count("NUMS", "C IN (10, -5.50)"), 2);
    // Written with three decimals but equal to the 10 of row 4, so GROUP BY has to put both into
    // one group.
    Exec("INSERT INTO NUMS (ID, C) VALUES (7, 10.000)");
    auto g = Query("SELECT C, COUNT(*) AS N FROM NUMS GROUP BY C HAVING COUNT(*) > 1");
    ASSERT_FALSE(g->Eof());
    EXPECT_EQ(g->Value("C").ToDecimal().ToString(), "10.00000");
    EXPECT_EQ(g->Value("N").ToLong(), 2);
}

TEST_P(ExactTest, SumAndAverageAreExactDecimals) {
    {
        // Ten thousand cents, a hundred rows to a statement.
        ado::JoinedTransaction tx(*conn);
        // A hundred statements with a hundred rows each. Ten thousand times 0.01 is exactly
        // 100.00, where adding doubles would collect an error.
        for (int i = 0; i < 10000; i += 100) {
            std::string sql = "INSERT INTO NUMS (ID, A) VALUES ";
            for (int j = i; j < i + 100; ++j)
                sql += (j > i ? ", (" : "(") + std::to_string(j) + ", 0.01)";
            Exec(sql);
        }
        tx.Commit();
    }
    auto rs = Query("SELECT SUM(A) AS S, AVG(A) AS M, SUM(ID) AS N FROM NUMS");
    ASSERT_EQ(rs->Value("S").Type(), rt::VarType::Decimal);
    EXPECT_EQ(rs->Value("S").ToDecimal().ToString(), "100.00");
    EXPECT_EQ(rs->Fields().Item("S").Type(), ado::adNumeric);
    // The server keeps more decimals of the exact mean than the embedded engine's six.
    EXPECT_EQ(rs->Value("M").ToDecimal().ToString(),
              OnServer() ? "0.01000000000000000000" : "0.010000");
    // The sum of the whole numbers 0 to 9999, 9999 * 10000 / 2. SUM over an integer column is not
    // turned into an amount.
    EXPECT_EQ(rs->Value("N").ToInt64(), 49995000);

    // The IDs start again at 0 below, so the old rows have to go first.
    Exec("DELETE FROM NUMS");
    // Texts of 20 characters and of 19 with and without the sign (the short and the long
    // reading of a stored amount).
    const char* amounts[] = {"99999999999999.99999",
                             "12345678901234.56789",
                             "-0.00001",
                             "55555555555555.55555",
                             "-31415926535897.93238",
                             "9999999999999.99999",
                             "-9999999999999.99999",
                             "-0.50000"};
    // Adds up the same amounts in rt::Decimal, so the engine's sum is checked against an
    // independent one. The total, 136485307920891.69104, has 15 whole digits, more than column C
    // itself can hold, so a sum must not be limited to its column's size.
    rt::Decimal expected;
    for (int i = 0; i < 8; ++i) {
        InsertByParameter(i, "C", rt::Decimal::Parse(amounts[i]));
        expected += rt::Decimal::Parse(amounts[i]);
    }
    auto s = Query("SELECT SUM(C) AS S FROM NUMS");
    EXPECT_EQ(s->Value("S").ToDecimal(), expected);
    // Groups sorted by their sums in decimal order, the sums still Decimal.
    auto g = Query(
        "SELECT ID % 2 AS K, SUM(C) AS S FROM NUMS GROUP BY ID % 2 ORDER BY S COLLATE TEKAL_DEC"
        " DESC");
    ASSERT_FALSE(g->Eof());
    EXPECT_EQ(g->Value("S").Type(), rt::VarType::Decimal);
    // The odd IDs come first with 77901234456789.62343, the even ones follow with
    // 58584073464102.06761.
    const rt::Decimal first = g->Value("S").ToDecimal();
    g->MoveNext();
    EXPECT_GT(first, g->Value("S").ToDecimal());
    // The groups together must give the total again, so no row is lost or counted twice.
    EXPECT_EQ(first + g->Value("S").ToDecimal(), expected);
    // A sum over no rows is Null, not zero.
    auto none = Query("SELECT SUM(C) AS S FROM NUMS WHERE ID < 0");
    EXPECT_TRUE(none->Value("S").IsNull());
}

TEST_P(ExactTest, SampleDeviationAndVarianceAreDecimalsWithDivisorNMinusOne) {
    struct Row {
        std::vector<const char*> values;  // nullptr: NULL
        const char *var, *dev;            // nullptr: NULL result
    };
    // For 1, 2, 4 the squared distances from the mean add up to 14/3, and divided by 2 they give
    // 2.333...; a divisor of 3 would give 1.555... The eight values have a mean of 5 and a sum of
    // 32, and 32/7 is 4.571..., not 4. NULLs are not counted, so 5, NULL, 5 is a set of two, and
    // fewer than two values give NULL because the divisor would be 0.
    const Row rows[] = {
        {{"1", "2", "4"}, "2.33333333333333", "1.52752523165195"},
        {{"2", "4", "4", "4", "5", "5", "7", "9"}, "4.57142857142857", "2.13808993529940"},
        {{"1", "3"}, "2", "1.4142135623731"},
        {{"5", nullptr, "5"}, "0", "0"},
        {{"7"}, nullptr, nullptr},
        {{nullptr, nullptr}, nullptr, nullptr},
        {{}, nullptr, nullptr},
    };
    for (const Row& r : rows) {
        // Each set of values starts from an empty table, both for the result and because its IDs
        // begin at 0 again.
        Exec("DELETE FROM NUMS");
        int id = 0;
        for (const char* v : r.values)
            InsertByParameter(id++, "C",
                              v ? rt::Variant(rt::Decimal::Parse(v)) : rt::Variant(rt::Null));
        auto rs = Query("SELECT VAR(C) AS V, STDEV(C) AS D FROM NUMS");
        SCOPED_TRACE(r.values.size());
        if (!r.var) {
            EXPECT_TRUE(rs->Value("V").IsNull());
            EXPECT_TRUE(rs->Value("D").IsNull());
            continue;
        }
        ASSERT_EQ(rs->Value("V").Type(), rt::VarType::Decimal);
        // Compared as numbers and not as texts, so the expected 2 does not depend on how many
        // decimals the result carries.
        EXPECT_EQ(rs->Value("V").ToDecimal(), rt::Decimal::Parse(r.var));
        EXPECT_EQ(rs->Value("D").ToDecimal(), rt::Decimal::Parse(r.dev));
    }
}

// Amounts that reach the program through an expression, not a column of their own.
TEST_P(ExactTest, ExpressionsOverAmountsAreDecimals) {
    // Row 1 has C, A and B, row 2 has only C, and row 3 has no amounts at all. The cases below
    // choose between values and NULLs through these rows.
    InsertByParameter(1, "C", rt::Decimal::Parse("-5.5"));
    InsertByParameter(2, "C", rt::Decimal::Parse("12345678901234.56782"));
    Exec("UPDATE NUMS SET A = 1.25, B = 3 WHERE ID = 1");
    Exec("INSERT INTO NUMS (ID) VALUES (3)");
    const struct {
        const char* sql;
        // Both branches of CASE are tried with the amount, since the other branch holds a plain 0.
        // IFNULL(A, C) on row 2 has to pass over the NULL in A, and MIN over row 3 has nothing to
        // return but Null.
        const char* value;  // the Decimal read back; nullptr for Null
    } cases[] = {
        {"SELECT MIN(C) FROM NUMS", "-5.5"},
        {"SELECT MAX(C) FROM NUMS", "12345678901234.56782"},
        {"SELECT MAX(C) FROM NUMS WHERE ID = 1", "-5.5"},
        {"SELECT COALESCE(C, A) FROM NUMS WHERE ID = 1", "-5.5"},
        {"SELECT IFNULL(A, C) FROM NUMS WHERE ID = 2", "12345678901234.56782"},
        {"SELECT CASE WHEN ID = 1 THEN C ELSE 0 END FROM NUMS WHERE ID = 1", "-5.5"},
        {"SELECT CASE WHEN ID = 2 THEN 0 ELSE C END FROM NUMS WHERE ID = 1", "-5.5"},
        {"SELECT X FROM (SELECT C AS X, ID FROM NUMS ORDER BY ID DESC) AS S WHERE ID = 1", "-5.5"},
        {"SELECT M FROM (SELECT MIN(C) AS M FROM NUMS GROUP BY ID % 2) AS S ORDER BY M COLLATE "
         "TEKAL_DEC LIMIT 1",
         "-5.5"},
        {"SELECT (SELECT MAX(C) FROM NUMS)", "12345678901234.56782"},
        {"SELECT C FROM NUMS WHERE ID = 1 UNION SELECT C FROM NUMS WHERE ID = 2 ORDER BY 1",
         "-5.5"},
        {"SELECT MIN(C) FROM NUMS WHERE ID = 3", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        auto rs = Query(c.sql);
        ASSERT_FALSE(rs->Eof());
        // Taken by position, because a bare expression has no dependable column name.
        const rt::Variant v = rs->Fields().Item(0L).Value();
        if (!c.value) {
            EXPECT_TRUE(v.IsNull());
            continue;
        }
        ASSERT_EQ(v.Type(), rt::VarType::Decimal);
        EXPECT_EQ(v.ToDecimal(), rt::Decimal::Parse(c.value));
    }
    // A Decimal given as a parameter comes back as one; a text stays a text.
    auto cmd = ado::Command::Create();
    cmd->SetActiveConnection(conn);
    cmd->SetCommandText("SELECT ?, ?");
    // Eighteen digits, more than a double is sure to keep, so a detour through floating point
    // would be likely to change the value.
    cmd->Parameters().Add("", ado::adNumeric, ado::adParamInput, 0,
                          rt::Decimal::Parse("-1234567890123456.78"));
    cmd->Parameters().Add("", ado::adVarChar, ado::adParamInput, 10, "1.5");
    auto rs = cmd->Execute();
    ASSERT_EQ(rs->Fields().Item(0L).Value().Type(), rt::VarType::Decimal);
    EXPECT_EQ(rs->Fields().Item(0L).Value().ToDecimal(),
              rt::Decimal::Parse("-1234567890123456.78"));
    // The text 1.5 looks like an amount but was given as a text, so the result's type must follow
    // the parameter and not its contents.
    EXPECT_EQ(rs->Fields().Item(1L).Value().Type(), rt::VarType::String);
}

// Two databases whose tables differ only in a column's scale, each made by as many
// statements (one schema version): the writes of each are fitted to its own column.
TEST_P(ExactTest, EachDatabaseFitsToItsOwnColumns) {
    // A second database on the same engine, open at the same time as the fixture's own.
    testsupport::EngineDb otherDb(GetParam(), "OTHER");
    auto other = ado::Connection::Create();
    other->Open(otherDb.ConnText());
    // Same table and columns as in SetUp, except that A has scale 4 instead of 2.
    other->Execute(
        "CREATE TABLE NUMS (ID int NOT NULL PRIMARY KEY, A numeric(15,4), B numeric(16,2),"
        " C numeric(19,5), D decimal(28,10))",
        nullptr, ado::adCmdText | ado::adExecuteNoRecords);
    int32_t id = 0;
    // The first connection comes again after the other one, with the same statement text. A plan
    // shared between databases would show as 1.2346 in its second row.
    for (const ado::ConnectionPtr& c : {conn, other, conn}) {
        auto cmd = ado::Command::Create();
        cmd->SetActiveConnection(c);
        cmd->SetCommandText("INSERT INTO NUMS (ID, A) VALUES (?, ?)");
        cmd->Parameters().Add("", ado::adInteger, ado::adParamInput, 0, int32_t{++id});
        cmd->Parameters().Add("", ado::adNumeric, ado::adParamInput, 0,
                              rt::Decimal::Parse("1.23456"));
        cmd->Execute(nullptr, ado::adExecuteNoRecords);
    }
    std::vector<std::string> mine;
    for (auto rs = Query("SELECT A FROM NUMS ORDER BY ID"); !rs->Eof(); rs->MoveNext())
        mine.push_back(rs->Value("A").ToDecimal().ToString());
    EXPECT_EQ(mine, (std::vector<std::string>{"1.23", "1.23"}));
    // 1.23456 at scale 4; at the first database's scale it would read 1.23.
    EXPECT_EQ(other->Execute("SELECT A FROM NUMS")->Value("A").ToDecimal().ToString(), "1.2346");
}

// The same query text after its table changed kind: read by the new columns.
TEST_P(ExactTest, PlansFollowSchemaChanges) {
    Exec("CREATE TABLE T2 (X int)");
    Exec("INSERT INTO T2 VALUES (15)");
    // This exact text is run again after the table is replaced, so a remembered reading of the
    // column as int would be found out there.
    EXPECT_EQ(Query("SELECT MAX(X) FROM T2")->Fields().Item(0L).Value().ToLong(), 15);
    // Arithmetic on an int column is fine on both engines; the same text is tried again once X is
    // an amount.
    EXPECT_NO_THROW(Query("SELECT X + 1 FROM T2"));
    Exec("DROP TABLE T2");
    Exec("CREATE TABLE T2 (X numeric(10,2))");
    // The amount is given as a text and still has to be stored and read as a number.
    Exec("INSERT INTO T2 VALUES ('-1.5')");
    const rt::Variant v = Query("SELECT MAX(X) FROM T2")->Fields().Item(0L).Value();
    ASSERT_EQ(v.Type(), rt::VarType::Decimal);
    EXPECT_EQ(v.ToDecimal(), rt::Decimal::Parse("-1.5"));
    // Arithmetic on the amount: refused by the embedded engine, which would do it in
    // floating point; exact on the server.
    if (!OnServer()) {
        EXPECT_EQ(ErrorOf([&] { Query("SELECT X + 1 FROM T2"); }).Number(),
                  ado::err::kErrorsInCommand);
    } else {
        const rt::Variant sum = Query("SELECT X + 1 FROM T2")->Fields().Item(0L).Value();
        ASSERT_EQ(sum.Type(), rt::VarType::Decimal);
        EXPECT_EQ(sum.ToDecimal().ToString(), "-0.50");
    }
}

// What the engine would do in floating point, or compare as text against numbers, is
// refused with an error that names the column; the same over other columns still runs.
TEST_P(ExactPlanTest, InexactUsesOfAmountsAreRefused) {
    // One row with amounts in both C and A, so the queries below have something to work on.
    InsertByParameter(1, "C", rt::Decimal::Parse("100.5"));
    Exec("UPDATE NUMS SET A = 9 WHERE ID = 1");
    // The amounts reach the operation directly, through a CASE, a subquery, an aggregate or a
    // sort. Sorting by a sum or a minimum is refused as it stands here, while other tests do it
    // with COLLATE TEKAL_DEC.
    const char* refused[] = {
        "SELECT C + 1 FROM NUMS",
        "SELECT A * 2 FROM NUMS",
        "SELECT -A FROM NUMS",
        "SELECT A / C FROM NUMS",
        "SELECT ID FROM NUMS WHERE C - A > 0",
        "UPDATE NUMS SET A = A + 1",
        "SELECT SUM(A) * 2 FROM NUMS",
        "SELECT CASE WHEN ID = 1 THEN A ELSE 0 END + 1 FROM NUMS",
        "SELECT X * 2 FROM (SELECT C AS X FROM NUMS ORDER BY ID)",
        "SELECT ABS(C) FROM NUMS",
        "SELECT ROUND(A, 1) FROM NUMS",
        "SELECT TOTAL(A) FROM NUMS",
        "SELECT ID FROM NUMS GROUP BY ID HAVING SUM(A) > 100",
        "SELECT ID FROM NUMS WHERE COALESCE(A, 0) > 5",
        "SELECT ID FROM NUMS WHERE A > ID",
        "SELECT ID, SUM(C) AS S FROM NUMS GROUP BY ID ORDER BY S",
        "SELECT MAX(CASE WHEN ID > 0 THEN A ELSE 0 END) FROM NUMS",
        "SELECT MAX(C, 0) FROM NUMS",
        "SELECT M FROM (SELECT MIN(C) AS M FROM NUMS GROUP BY ID % 2) ORDER BY M",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        const rt::Error e = ErrorOf([&] { Query(sql); });
        EXPECT_EQ(e.Number(), ado::err::kErrorsInCommand);
        // Looks for the table's own name in the message, so the column is reported as NUMS. even
        // where the query reaches it by an alias such as X or M.
        EXPECT_NE(e.Description().find("numeric column 'NUMS."), std::string::npos)
            << e.Description();
    }
    EXPECT_EQ(Count("NUMS", "A = 9"), 1);  // the refused update changed nothing

    // Close neighbours of the refused ones: arithmetic on ID beside a comparison of C, MAX over
    // two amounts instead of an amount and 0, and a CAST to REAL, by which the query asks for
    // floating point itself.
    const char* allowed[] = {
        "SELECT ID + 1, ID * 2 FROM NUMS WHERE ID - 1 = 0 AND C > 100",
        "SELECT ID FROM NUMS WHERE C > 100 AND ID + 1 > 1",
        "SELECT ID FROM NUMS WHERE C BETWEEN A AND 200",
        "SELECT C, COUNT(*) FROM NUMS GROUP BY C ORDER BY C DESC",
        "SELECT COUNT(C) + 1, LEN(A) FROM NUMS",
        "SELECT CAST(C AS REAL) * 2 FROM NUMS",
        "SELECT ID FROM NUMS WHERE C IN (100.5, 7)",
        "SELECT MAX(A, C) FROM NUMS",
    };
    for (const char* sql : allowed) {
        SCOPED_TRACE(sql);
        EXPECT_NO_THROW(Query(sql));
    }

    // A Decimal parameter in arithmetic: refused when it is given as one.
    auto cmd = ado::Command::Create();
    cmd->SetActiveConnection(conn);
    // The text alone does not tell whether the mark stands for an amount, so the same command is
    // run with both kinds of value.
    cmd->SetCommandText("SELECT ? * 2");
    cmd->Parameters().Add("", ado::adInteger, ado::adParamInput, 0, int32_t{4});
    EXPECT_EQ(cmd->Execute()->Fields().Item(0L).Value().ToLong(), 8);
    // Only the parameter's type and value change, so the refusal has to be decided at Execute from
    // what is bound.
    cmd->Parameters().Item(0)->SetType(ado::adNumeric);
    cmd->Parameters().Item(0)->SetValue(rt::Decimal::Parse("0.1"));
    EXPECT_EQ(ErrorOf([&] { cmd->Execute(); }).Number(), ado::err::kErrorsInCommand);
}

TEST_P(ExactTest, MetadataStaysAsDeclared) {
    auto rs = Query("SELECT * FROM NUMS");
    for (const Kind& k : kKinds) {
        const ado::Field& f = rs->Fields().Item(k.column);
        // D is declared as decimal and the others as numeric, yet a record set reports adNumeric
        // for all four.
        EXPECT_EQ(f.Type(), ado::adNumeric);
        EXPECT_EQ(f.Precision(), k.precision);
        EXPECT_EQ(f.NumericScale(), k.scale);
    }
    auto cat = Query(
        "SELECT COLUMN_NAME, DATA_TYPE, NUMERIC_PRECISION, NUMERIC_SCALE FROM "
        "INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'NUMS' AND COLUMN_NAME = 'D'");
    // The catalog keeps the declared word, unlike the field type above.
    EXPECT_EQ(cat->Value("DATA_TYPE").ToString(), "decimal");
    EXPECT_EQ(cat->Value("NUMERIC_PRECISION").ToLong(), 28);
    EXPECT_EQ(cat->Value("NUMERIC_SCALE").ToLong(), 10);
}

TEST_P(ExactTest, BooleansAreStoredAsNumbers) {
    auto cmd = ado::Command::Create();
    cmd->SetActiveConnection(conn);
    cmd->SetCommandText("INSERT INTO AMT (ID, FLAG, QTY) VALUES (?, ?, ?)");
    cmd->Parameters().Add("", ado::adInteger, ado::adParamInput, 0, int32_t{1});
    // The same boolean is bound as adBoolean for FLAG and as adVariant for QTY.
    cmd->Parameters().Add("", ado::adBoolean, ado::adParamInput, 0, true);
    cmd->Parameters().Add("", ado::adVariant, ado::adParamInput, 0, true);
    cmd->Execute(nullptr, ado::adExecuteNoRecords);
    // The command is used again with only its values changed, this time for false.
    cmd->Parameters().Item(0)->SetValue(int32_t{2});
    cmd->Parameters().Item(1)->SetValue(false);
    cmd->Parameters().Item(2)->SetValue(false);
    cmd->Execute(nullptr, ado::adExecuteNoRecords);
    // The third row comes by way of a batch record set, so its boolean must be stored like those
    // of the parameters.
    auto rs = Query("SELECT * FROM AMT WHERE 1 = 0", ado::adLockBatchOptimistic);
    rs->AddNew();
    rs->Fields().Item("ID").SetValue(int32_t{3});
    rs->Fields().Item("FLAG").SetValue(true);
    rs->Update();
    rs->UpdateBatch();
    // The stored type by the engine's own name of it.
    auto raw =
        Query(std::string("SELECT ID, ") + (OnServer() ? "pg_typeof(FLAG)::text" : "typeof(FLAG)") +
              " AS T, FLAG + 0 AS F FROM AMT ORDER BY ID");
    // PostgreSQL and SQLite name the stored type differently, but the number is the same: true is
    // 1, not the -1 that COM uses for it.
    const std::string whole = OnServer() ? "smallint:" : "integer:";
    std::vector<std::string> got;
    for (; !raw->Eof(); raw->MoveNext())
        got.push_back(raw->Value("T").ToString() + ":" + raw->Value("F").ToString());
    EXPECT_EQ(got, (std::vector<std::string>{whole + "1", whole + "0", whole + "1"}));
    auto q = Query("SELECT FLAG, QTY FROM AMT WHERE ID = 1");
    // FLAG + 0 above shows the plain number; read as a column, FLAG is a Boolean again.
    EXPECT_EQ(q->Value("FLAG").Type(), rt::VarType::Boolean);
    EXPECT_TRUE(q->Value("FLAG").ToBool());
}

// What a plan says, in short: "refused", else per result column A (an amount), P (a
// parameter's value) or -, then how writes are fitted.
std::string Describe(const ado::detail::ExactPlan& p, const ado::detail::ExactSchema& schema) {
    // A refusal ends the description, so such a case is expected as this single word whatever else
    // the plan holds.
    if (!p.refusal.empty()) return "refused";
    std::vector<std::string> parts;
    std::string columns;
    // The lowest bit marks an amount, any other value that is not 0 comes from a parameter, and 0
    // is neither. The codes 1, 2 and 0 would print as AP-.
    for (uint64_t c : p.columns) columns += (c & 1) ? 'A' : (c ? 'P' : '-');
    if (!columns.empty()) parts.push_back(columns);
    // These refusals hold only if certain parameters turn out to be Decimals. For SELECT ? * 2 the
    // expected mask is 2.
    for (const auto& [mask, text] : p.parameterRefusals)
        parts.push_back("refused if Decimal " + std::to_string(mask));
    // The index is the number of the parameter, counted from 1 as in ?1, and a precision of 0
    // means that this one is not fitted. INSERT INTO N (ID, A) VALUES (?, ?) therefore prints ?2
    // (15,2) alone.
    for (size_t k = 0; k < p.paramFits.size(); ++k)
        if (p.paramFits[k].first)
            parts.push_back("?" + std::to_string(k) + " (" + std::to_string(p.paramFits[k].first) +
                            "," + std::to_string(p.paramFits[k].second) + ")");
    if (p.fitRows) parts.push_back("fit rows");
    // The plan holds positions in schema.tables, so schema must be the one the plan was made with.
    for (int t : p.fitTables) parts.push_back("fit " + schema.tables[static_cast<size_t>(t)].name);
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : "; ") + part;
    return out;
}

// The embedded engine's plans of statements over amounts, read from their compiled
// programs: what is refused, which result columns are amounts, how writes are fitted.
TEST(ExactPlans, EachStatementGetsItsPlan) {
    // Works on a database in memory with SQLite's own calls, so the plans are tested without a
    // connection or a stored file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Closes the database on every way out, a failed ASSERT included.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closing(db, sqlite3_close);
    // No ado::Connection sets this database up, so the support for exact numerics is registered
    // here, ahead of the tables and the plans.
    ado::detail::RegisterExactNumerics(db);
    std::string table;
    // A and B have the same size, while C has only 5 whole digits against their 13; this decides
    // whether a copy between them needs fitting. W has no rowid, which gives writes to it a plan
    // of their own.
    for (const char* ddl : {"CREATE TABLE N (ID int PRIMARY KEY, A numeric(15,2), B numeric(15,2),"
                            " C numeric(9,4), I int, T varchar(10))",
                            "CREATE TABLE W (K int PRIMARY KEY, M numeric(9,4)) WITHOUT ROWID"})
        ASSERT_EQ(sqlite3_exec(db, ado::detail::RewriteNumericDdl(ddl, &table).c_str(), nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
    ado::detail::ExactSchema schema;
    // Loaded after both tables exist, so that it can describe them.
    ado::detail::LoadExactSchema(db, schema);
    // An expected text of nothing means the statement runs as it is. '2.50' is already at scale 2
    // and needs no fitting, '2.505' does; B = A copies between equal sizes, C = A does not.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT A, ID, T FROM N", "A--"},
        {"SELECT ?", "P"},
        {"SELECT A + 1 FROM N", "refused"},
        {"SELECT ABS(A) FROM N", "refused"},
        {"SELECT MAX(A), SUM(C), COUNT(A) FROM N", "AA-"},
        {"SELECT MAX(A, B) FROM N", "A"},
        {"SELECT MAX(A, I) FROM N", "refused"},
        {"SELECT ID FROM N WHERE A > 100", "-"},
        {"SELECT ID FROM N WHERE A > I", "refused"},
        {"SELECT A FROM N ORDER BY A DESC", "A"},
        {"SELECT A FROM N ORDER BY A COLLATE BINARY", "refused"},
        {"SELECT A, COUNT(*) FROM N GROUP BY A", "A-"},
        {"SELECT CASE WHEN ID = 1 THEN A ELSE 0 END + 1 FROM N", "refused"},
        {"SELECT X FROM (SELECT A AS X FROM N ORDER BY ID LIMIT 5)", "A"},
        {"SELECT ? * 2", "-; refused if Decimal 2"},
        // Writes: parameters fitted as they are bound, constants and copies that fit
        // written as they are, anything else fitted after the statement.
        {"INSERT INTO N (ID, A) VALUES (?, ?)", "?2 (15,2)"},
        {"INSERT INTO N (ID, A) VALUES (1, ?), (2, ?)", "?1 (15,2); ?2 (15,2)"},
        {"UPDATE N SET A = ? WHERE ID = ?", "?1 (15,2)"},
        {"INSERT INTO N (ID, A) VALUES (1, '2.50')", ""},
        {"INSERT INTO N (ID, A) VALUES (1, '2.505')", "fit rows"},
        {"UPDATE N SET B = A", ""},
        {"UPDATE N SET C = A", "fit rows"},
        {"INSERT INTO N (ID, A) SELECT ID + 100, ABS(I) FROM N", "fit rows"},
        {"INSERT INTO W (K, M) VALUES (?, ?)", "fit rows; fit W"},
    };
    for (const auto& [sql, plan] : cases) {
        SCOPED_TRACE(sql);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // PlanExact is given the number of result columns, so the statement is compiled here
        // first; this also shows that SQLite itself accepts even the refused ones.
        const int columns = sqlite3_column_count(st);
        // Finalized before anything can fail below, because sqlite3_close does not close a
        // database that still has open statements.
        sqlite3_finalize(st);
        EXPECT_EQ(Describe(ado::detail::PlanExact(db, schema, sql, columns), schema), plan);
    }
}

}  // namespace
