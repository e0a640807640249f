// Record sets: field metadata and values, detached and connected sets, batch writes,
// navigation, in-memory sets, filter, sort, find and clones.
#include <cstdio>

#include "fixture.h"

using namespace ado;
using adotest::ErrorOf;

namespace {

class RecordsetTest : public adotest::AdoTest {
  protected:
    void SetUp() override {
        AdoTest::SetUp();
        if (IsSkipped()) return;
        Exec(
            "INSERT INTO LINE VALUES ('D1', '0001', 'uno'), ('D1', '0002', 'dos'), "
            "('D1', '0003', 'tres'), ('D2', '0001', 'cuatro')");
    }
    std::vector<std::string> Column(const RecordsetPtr& rs, const char* field) {
        std::vector<std::string> out;
        if (rs->RecordCount() == 0) return out;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            out.push_back(rs->Value(field).ToString());
        return out;
    }
    RecordsetPtr Lines() {
        return Query("SELECT * FROM LINE ORDER BY IDDT, NART", adLockBatchOptimistic);
    }
};

using Strings = std::vector<std::string>;

}  // namespace

TEKAL_ON_BOTH_ENGINES(RecordsetTest);

TEST_P(RecordsetTest, FieldsReportTheDeclaredTypes) {
    Exec(
        "INSERT INTO AMT (ID, AMOUNT, RATE, WHEN_) VALUES (1, 10.5, 0.12345, '2004-03-15 "
        "00:00:00')");
    auto rs = Query(
        "SELECT ID, CODE, QTY, AMOUNT, RATE, NOTE, WHEN_, FLAG, RATIO, BIG, ID * 2 AS TWICE FROM "
        "AMT");
    struct Case {
        const char* name;
        long type, size;
        int precision, scale;
        bool nullable;
    } cases[] = {
        {"ID", adInteger, 4, 10, 255, false},
        {"CODE", adChar, 4, 255, 255, true},
        {"QTY", adSmallInt, 2, 5, 255, true},
        {"AMOUNT", adNumeric, 19, 15, 2, true},
        {"RATE", adNumeric, 19, 9, 4, true},
        {"NOTE", adLongVarChar, 2147483647, 255, 255, true},
        {"WHEN_", adDBTimeStamp, 16, 23, 3, true},
        {"FLAG", adBoolean, 2, 255, 255, true},
        {"RATIO", adDouble, 8, 15, 255, true},
        {"BIG", adBigInt, 8, 19, 255, true},
        {"TWICE", adInteger, 4, 10, 255, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Field f = rs->Fields()[c.name];
        EXPECT_EQ(f.Type(), c.type);
        EXPECT_EQ(f.DefinedSize(), c.size);
        EXPECT_EQ(f.Precision(), c.precision);
        EXPECT_EQ(f.NumericScale(), c.scale);
        EXPECT_EQ((f.Attributes() & adFldIsNullable) != 0, c.nullable);
    }
    // Amounts come back exact at the column's scale; the rate is rounded to its own.
    EXPECT_EQ(rs->Value("AMOUNT").Type(), rt::VarType::Decimal);
    EXPECT_EQ(rs->Value("AMOUNT").ToDecimal().ToString(), "10.50");
    EXPECT_EQ(rs->Value("RATE").ToDecimal().ToString(), "0.1235");
    EXPECT_EQ(rs->Value("WHEN_").ToDate(), rt::Date(2004, 3, 15));
    EXPECT_EQ(rs->Value("TWICE").ToLong(), 2);
}

TEST_P(RecordsetTest, StoredDoublesComeBackAsTheDecimalsWritten) {
    // The fast path must agree with the exact conversion for every value.
    const char* values[] = {"0.10",        "1.005", "-0.01", "9999999999999.99", "123.45", "0.00",
                            "-1234567.89", "2.675", "0.125"};
    long id = 0;
    for (const char* v : values) {
        auto cmd = Command::Create();
        cmd->SetActiveConnection(conn);
        cmd->SetCommandText("INSERT INTO AMT (ID, AMOUNT) VALUES (?, ?)");
        cmd->Parameters().Add("", adInteger, adParamInput, 0, int32_t(++id));
        cmd->Parameters().Add("", adNumeric, adParamInput, 0, rt::Decimal::Parse(v).Rescaled(2));
        cmd->Execute(nullptr, adCmdText | adExecuteNoRecords);
    }
    auto rs = Query("SELECT AMOUNT FROM AMT ORDER BY ID");
    for (const char* v : values) {
        EXPECT_EQ(rs->Value("AMOUNT").ToDecimal().ToString(),
                  rt::Decimal::Parse(v).Rescaled(2).ToString());
        rs->MoveNext();
    }
}

TEST_P(RecordsetTest, DatesAreStoredAsIsoTextAndComeBackTheSame) {
    const rt::Date dates[] = {rt::Date(1899, 12, 30),
                              rt::Date(1900, 2, 28, 23, 59, 59),
                              rt::Date(1900, 3, 1),
                              rt::Date(2000, 2, 29, 12, 0, 1),
                              rt::Date(2004, 12, 31, 23, 59, 59),
                              rt::Date(3000, 12, 31),
                              rt::Date(100, 1, 1),
                              rt::Date(1600, 3, 1, 0, 0, 1)};
    long id = 0;
    for (const auto& d : dates) {
        auto cmd = Command::Create();
        cmd->SetActiveConnection(conn);
        cmd->SetCommandText("INSERT INTO AMT (ID, WHEN_) VALUES (?, ?)");
        cmd->Parameters().Add("", adInteger, adParamInput, 0, int32_t(++id));
        cmd->Parameters().Add("", adDBTimeStamp, adParamInput, 0, d);
        cmd->Execute(nullptr, adCmdText | adExecuteNoRecords);
    }
    auto rs = Query("SELECT WHEN_, WHEN_ || '' AS STORED FROM AMT ORDER BY ID");
    for (const auto& d : dates) {
        char iso[32];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d %02d:%02d:%02d", d.Year(), d.Month(),
                      d.Day(), d.Hour(), d.Minute(), d.Second());
        EXPECT_EQ(rs->Value("STORED").ToString(), iso);
        EXPECT_EQ(rs->Value("WHEN_").ToDate(), d) << iso;
        rs->MoveNext();
    }
    // Range conditions on the stored text order as the dates do.
    EXPECT_EQ(Count("AMT", "WHEN_ >= '1900-03-01' AND WHEN_ < '2004-12-31 23:59:59'"), 2);
}

TEST_P(RecordsetTest, ReadOnlySetIsDetachedAndBatchSetStaysConnected) {
    auto ro = Query("SELECT * FROM LINE");
    ro->SetActiveConnection(nullptr);
    EXPECT_EQ(ro->LockType(), adLockReadOnly);
    EXPECT_EQ(ErrorOf([&] { ro->SetValue("DESCR", "x"); }).Number(), err::kNotUpdatable);
    EXPECT_EQ(ErrorOf([&] { ro->AddNew(); }).Number(), err::kNotUpdatable);
    Exec("DELETE FROM LINE");  // the detached rows stay readable
    EXPECT_EQ(ro->RecordCount(), 4);
    EXPECT_EQ(ro->Value("DESCR").ToString(), "uno");
}

TEST_P(RecordsetTest, UpdateBatchWritesEditedAddedAndDeletedRowsInOneCall) {
    auto rs = Lines();
    EXPECT_EQ(rs->ActiveConnection(), conn);
    rs->SetValue("DESCR", "UNO");  // D1/0001
    rs->MoveNext();
    rs->Delete();  // D1/0002
    rs->MoveLast();
    rs->SetValue("DESCR", "CUATRO");  // D2/0001
    rs->AddNew();
    rs->SetValue("IDDT", "D3");
    rs->SetValue("NART", "0001");
    rs->SetValue("DESCR", "cinco");
    rs->Update();
    EXPECT_EQ(Count("LINE", "DESCR = 'cinco'"), 0);  // pending until the batch
    EXPECT_EQ(rs->RecordCount(), 4);
    rs->UpdateBatch();
    EXPECT_EQ(Column(Query("SELECT * FROM LINE ORDER BY IDDT, NART"), "DESCR"),
              (Strings{"UNO", "tres", "CUATRO", "cinco"}));
    // A second batch has nothing left to send.
    rs->UpdateBatch();
    EXPECT_EQ(Count("LINE"), 4);
}

// The table's key is looked up once a batch: every row after the first is still written
// by it, or by all its values when the record set lacks the key.
TEST_P(RecordsetTest, BatchOfManyRowsWritesEachByTheTablesKey) {
    auto seq = Query("SELECT * FROM SEQ", adLockBatchOptimistic);
    for (const char* name : {"a", "b", "c"}) {
        seq->AddNew();
        seq->SetValue("NAME", name);
        seq->Update();
    }
    seq->UpdateBatch();
    EXPECT_EQ(Column(seq, "N"), (Strings{"1", "2", "3"}));  // each generated key comes back
    for (seq->MoveFirst(); !seq->Eof(); seq->MoveNext())
        seq->SetValue("NAME", seq->Value("NAME").ToString() + seq->Value("N").ToString());
    seq->UpdateBatch();
    EXPECT_EQ(Column(Query("SELECT NAME FROM SEQ ORDER BY N"), "NAME"),
              (Strings{"a1", "b2", "c3"}));

    // Without IDDT the rows are found by all their values (NART 0001 is in D1 and D2).
    auto lines = Query("SELECT NART, DESCR FROM LINE ORDER BY IDDT, NART", adLockBatchOptimistic);
    for (lines->MoveFirst(); !lines->Eof(); lines->MoveNext())
        lines->SetValue("DESCR", lines->Value("NART").ToString() == "0001" ? "uno" : "otro");
    lines->UpdateBatch();
    EXPECT_EQ(Column(Query("SELECT DESCR FROM LINE ORDER BY IDDT, NART"), "DESCR"),
              (Strings{"uno", "otro", "otro", "uno"}));
}

TEST_P(RecordsetTest, FailedBatchLeavesTheTableUnchanged) {
    auto rs = Lines();
    rs->SetValue("DESCR", "changed");
    rs->AddNew();
    rs->SetValue("IDDT", "D9");
    rs->SetValue("NART", "0001");
    rs->SetValue("DESCR", "new");
    rs->AddNew();  // duplicates an existing key
    rs->SetValue("IDDT", "D1");
    rs->SetValue("NART", "0002");
    rs->SetValue("DESCR", "dup");
    const rt::Error e = ErrorOf([&] { rs->UpdateBatch(); });
    EXPECT_EQ(e.Number(), err::kErrorsInCommand);
    EXPECT_NE(e.Description().find("Violation of PRIMARY KEY constraint"), std::string::npos);
    EXPECT_EQ(Count("LINE"), 4);
    EXPECT_EQ(Count("LINE", "DESCR = 'changed'"), 0);
    // Inside the caller's transaction only the batch is undone.
    conn->BeginTrans();
    Exec("INSERT INTO PAY (CPAY) VALUES ('AR')");
    EXPECT_THROW(rs->UpdateBatch(), rt::Error);
    conn->CommitTrans();
    EXPECT_EQ(Count("PAY"), 1);
    EXPECT_EQ(Count("LINE"), 4);
    // Fixed and sent again, the whole batch goes in.
    rs->CancelBatch();
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(rs->Value("DESCR").ToString(), "uno");
}

// A batch written inside the caller's transaction is kept only when that transaction
// commits: when it ends otherwise, or the savepoint the batch ran after is rolled back,
// its rows are pending again and the next batch writes them.
TEST_P(RecordsetTest, RowsOfABatchThatIsRolledBackArePendingAgain) {
    enum End { Commit, Rollback, SavepointRolledBack, FailedSavepointInACommit };
    struct Case {
        const char* name;
        End end;
        Strings afterEnd;  // the table's DESCR (by IDDT, NART) when the transaction ends
    };
    const Strings before{"uno", "dos", "tres", "cuatro"};
    const Strings written{"UNO", "tres", "CUATRO", "cinco"};
    for (const Case& c : {Case{"commit", Commit, written}, Case{"rollback", Rollback, before},
                          Case{"savepoint", SavepointRolledBack, before},
                          Case{"failed savepoint", FailedSavepointInACommit, before}}) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM LINE");
        Exec(
            "INSERT INTO LINE VALUES ('D1', '0001', 'uno'), ('D1', '0002', 'dos'), "
            "('D1', '0003', 'tres'), ('D2', '0001', 'cuatro')");
        auto rs = Lines();
        rs->SetValue("DESCR", "UNO");  // D1/0001
        rs->MoveNext();
        rs->Delete();  // D1/0002
        rs->MoveLast();
        rs->SetValue("DESCR", "CUATRO");  // D2/0001
        rs->AddNew(std::vector<std::string>{"IDDT", "NART", "DESCR"},
                   std::vector<rt::Variant>{"D3", "0001", "cinco"});
        conn->BeginTrans();
        Exec("INSERT INTO PAY (CPAY) VALUES ('AR')");
        if (c.end == Commit || c.end == Rollback) {
            rs->UpdateBatch();
            c.end == Commit ? conn->CommitTrans() : conn->RollbackTrans();
        } else {
            {
                JoinedTransaction inner(*conn);  // rolled back: never committed
                rs->UpdateBatch();
                if (c.end == FailedSavepointInACommit)
                    EXPECT_THROW(conn->Execute("INSERT INTO PAY (CPAY) VALUES ('AR')"), rt::Error);
            }
            conn->CommitTrans();
        }
        EXPECT_EQ(Column(Query("SELECT * FROM LINE ORDER BY IDDT, NART"), "DESCR"), c.afterEnd);
        EXPECT_EQ(Count("PAY"), c.end == Rollback ? 0 : 1);
        EXPECT_EQ(rs->RecordCount(), 4);
        // The next batch, outside any transaction, writes what the table lacks.
        rs->UpdateBatch();
        EXPECT_EQ(Column(Query("SELECT * FROM LINE ORDER BY IDDT, NART"), "DESCR"), written);
        rs->UpdateBatch();  // nothing left
        EXPECT_EQ(Count("LINE"), 4);
        Exec("DELETE FROM PAY");
    }
}

// After the roll-back the rows compare with what the table holds again: edited once more
// they are written without a conflict; a generated key is generated anew; an edit that
// was open across the roll-back cancels back to the batch's values, still pending.
TEST_P(RecordsetTest, RowsMadePendingByARollbackKeepLaterEditsAndTakeNewKeys) {
    auto rs = Lines();
    auto seq = Query("SELECT * FROM SEQ", adLockBatchOptimistic);
    seq->AddNew(std::vector<std::string>{"NAME"}, std::vector<rt::Variant>{"a"});
    conn->BeginTrans();
    rs->SetValue("DESCR", "UNO");  // D1/0001
    rs->UpdateBatch();
    seq->UpdateBatch();
    EXPECT_FALSE(seq->Value("N").IsNull());
    rs->MoveNext();
    rs->SetValue("DESCR", "DOS");  // D1/0002, pending, never written
    rs->MoveFirst();
    rs->SetValue("DESCR", "UNO!");  // an edit open across the roll-back
    conn->RollbackTrans();
    rs->CancelUpdate();
    EXPECT_EQ(rs->Value("DESCR").ToString(), "UNO");
    EXPECT_EQ(rs->Fields()["DESCR"].OriginalValue().ToString(), "uno");
    EXPECT_TRUE(seq->Value("N").IsEmpty() || seq->Value("N").IsNull());
    rs->SetValue("DESCR", "UNO2");
    rs->Update();
    rs->UpdateBatch();
    seq->UpdateBatch();
    EXPECT_EQ(Column(Query("SELECT * FROM LINE ORDER BY IDDT, NART"), "DESCR"),
              (Strings{"UNO2", "DOS", "tres", "cuatro"}));
    EXPECT_EQ(seq->Value("N").ToString(), Query("SELECT N FROM SEQ")->Value("N").ToString());
    EXPECT_EQ(Count("SEQ"), 1);
}

// Another connection changes the row after the set read it. An update fails when a column
// it writes no longer holds what was read, a delete when any column does not; otherwise
// the write goes in beside the other change, and the set can write the row again.
TEST_P(RecordsetTest, RowChangedByAnotherConnectionIsNeverOverwritten) {
    struct Case {
        const char* other;    // what the other connection does meanwhile
        const char* columns;  // the set's columns
        const char* field;    // the field the set writes; null: it deletes the row
        rt::Variant value;
        bool conflict;
        const char* after;  // what the row holds afterwards; null: it is gone
    };
    const rt::Variant thirteen(int32_t{13});
    const Case cases[] = {
        {"UPDATE AMT SET AMOUNT = 12.51", "*", "AMOUNT", thirteen, true, "AMOUNT = 12.51"},
        {"UPDATE AMT SET RATE = 0", "*", "RATE", thirteen, true, "RATE = 0"},  // Null read
        {"UPDATE AMT SET NOTE = 'Long note'", "*", "NOTE", rt::Variant("x"), true,
         "NOTE = 'Long note' COLLATE BINARY"},  // only the case
        {"DELETE FROM AMT", "*", "AMOUNT", thirteen, true, nullptr},
        {"UPDATE AMT SET QTY = 6", "*", nullptr, {}, true, "QTY = 6"},
        // Without the key the row is found by every column, long text too.
        {"UPDATE AMT SET NOTE = 'other'", "CODE, NOTE", "NOTE", rt::Variant("x"), true,
         "NOTE = 'other'"},
        // The same amount written anew, another column, nothing.
        {"UPDATE AMT SET AMOUNT = '12.5000'", "*", "AMOUNT", thirteen, false, "AMOUNT = 13"},
        {"UPDATE AMT SET QTY = 6", "*", "AMOUNT", thirteen, false, "AMOUNT = 13 AND QTY = 6"},
        {"", "*", "CODE", rt::Variant("cd"), false, "CODE = 'cd'"},  // read padded to char(4)
        {"", "CODE, NOTE", "CODE", rt::Variant("cd"), false, "CODE = 'cd'"},
        {"", "*", nullptr, {}, false, nullptr},
    };
    for (const Case& c : cases)
        for (long lock : {adLockBatchOptimistic, adLockOptimistic}) {
            SCOPED_TRACE(std::string(c.other) + " / " + (c.field ? c.field : "delete") +
                         (lock == adLockOptimistic ? " at Update" : " in a batch"));
            Exec("DELETE FROM AMT");
            Exec(
                "INSERT INTO AMT (ID, CODE, QTY, AMOUNT, NOTE) "
                "VALUES (1, 'ab', 5, 12.50, 'long note')");
            auto rs = Query(std::string("SELECT ") + c.columns + " FROM AMT", lock);
            if (*c.other) Open()->Execute(c.other, nullptr, adCmdText | adExecuteNoRecords);
            auto write = [&](const rt::Variant& value) {
                if (c.field) {
                    rs->SetValue(c.field, value);
                    rs->Update();
                } else {
                    rs->Delete();
                }
                if (lock == adLockBatchOptimistic) rs->UpdateBatch();
            };
            if (c.conflict)
                EXPECT_EQ(ErrorOf([&] { write(c.value); }).Number(), err::kRowNotFound);
            else
                write(c.value);
            EXPECT_EQ(Count("AMT", c.after ? c.after : "1 = 1"), c.after ? 1 : 0);
            if (!c.conflict && c.field) {
                write(rt::Variant("14"));  // what it wrote itself is what it compares
                EXPECT_EQ(Count("AMT", std::string(c.field) + " = '14'"), 1);
            }
        }
}

// A new row's unassigned fields took the column's default; the set does not take
// them for Null when it writes the row again.
TEST_P(RecordsetTest, NewRowIsWrittenAgainWhateverDefaultsItTook) {
    Exec("CREATE TABLE TALLY (NAME varchar(10) COLLATE TEXT_CI, N int DEFAULT 0)");
    auto rs = Query("SELECT * FROM TALLY", adLockBatchOptimistic);
    rs->AddNew();
    rs->SetValue("NAME", "a");
    rs->Update();
    rs->UpdateBatch();
    rs->SetValue("NAME", "b");
    rs->UpdateBatch();
    EXPECT_EQ(Count("TALLY", "NAME = 'b' AND N = 0"), 1);
    rs->Delete();
    rs->UpdateBatch();
    EXPECT_EQ(Count("TALLY"), 0);
}

TEST_P(RecordsetTest, OptimisticSetWritesEachRowAtUpdate) {
    auto rs = Query("SELECT * FROM SEQ", adLockOptimistic);
    rs->AddNew();
    rs->SetValue("NAME", "first");
    rs->Update();
    EXPECT_EQ(Count("SEQ"), 1);
    EXPECT_EQ(rs->Value("N").ToLong(), 1);  // the generated key comes back
    rs->SetValue("NAME", "renamed");
    rs->MoveFirst();  // moving ends the edit
    EXPECT_EQ(Count("SEQ", "NAME = 'renamed'"), 1);
    rs->Delete();
    EXPECT_EQ(Count("SEQ"), 0);
}

TEST_P(RecordsetTest, NavigationFollowsBofAndEof) {
    auto rs = Lines();
    EXPECT_FALSE(rs->Bof());
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(rs->AbsolutePosition(), adPosBOF);
    EXPECT_EQ(ErrorOf([&] { rs->MovePrevious(); }).Number(), err::kNoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { rs->Value("DESCR"); }).Number(), err::kNoCurrentRecord);
    rs->MoveLast();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->AbsolutePosition(), adPosEOF);
    EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }).Number(), err::kNoCurrentRecord);
    rs->SetAbsolutePosition(3);
    const rt::Variant mark = rs->Bookmark();
    EXPECT_EQ(rs->Value("DESCR").ToString(), "tres");
    rs->MoveFirst();
    rs->SetBookmark(mark);
    EXPECT_EQ(rs->Value("DESCR").ToString(), "tres");
    EXPECT_EQ(ErrorOf([&] { rs->SetAbsolutePosition(5); }).Number(), err::kInvalidArgument);

    auto empty = Query("SELECT * FROM LINE WHERE 1 = 2");
    EXPECT_TRUE(empty->Bof() && empty->Eof());
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_EQ(empty->AbsolutePosition(), adPosUnknown);
    empty->MoveFirst();  // no error on an empty set
    EXPECT_EQ(empty->Fields().Count(), 3);
}

TEST_P(RecordsetTest, DeleteOfTheCurrentRowAndOfTheFilteredRows) {
    auto rs = Lines();
    rs->MoveNext();
    rs->Delete();
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(ErrorOf([&] { rs->Value("DESCR"); }).Number(), err::kDeletedRow);
    rs->MoveNext();  // the row after the deleted one
    EXPECT_EQ(rs->Value("DESCR").ToString(), "tres");
    EXPECT_EQ(rs->RecordCount(), 3);

    rs->SetFilter("IDDT = 'd1'");
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->Delete(adAffectGroup);
    EXPECT_EQ(rs->RecordCount(), 0);
    rs->SetFilter(int32_t{adFilterNone});
    EXPECT_EQ(Column(rs, "DESCR"), (Strings{"cuatro"}));
    rs->UpdateBatch();
    EXPECT_EQ(Count("LINE"), 1);
}

TEST_P(RecordsetTest, CancelUpdateAndCancelBatchRestoreTheRows) {
    auto rs = Lines();
    rs->AddNew();
    rs->SetValue("IDDT", "D5");
    rs->CancelUpdate();
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(rs->Value("DESCR").ToString(), "uno");
    rs->SetValue("DESCR", "edited");
    EXPECT_EQ(rs->Fields()["DESCR"].OriginalValue().ToString(), "uno");
    rs->CancelUpdate();
    EXPECT_EQ(rs->Value("DESCR").ToString(), "uno");
    rs->SetValue("DESCR", "edited");
    rs->Update();
    // A second edit of a changed row cancels back to its changed values.
    rs->SetValue("DESCR", "twice");
    rs->CancelUpdate();
    EXPECT_EQ(rs->Value("DESCR").ToString(), "edited");
    EXPECT_EQ(rs->Fields()["DESCR"].OriginalValue().ToString(), "uno");
    rs->MoveNext();
    rs->Delete();
    rs->CancelBatch();
    EXPECT_EQ(Column(rs, "DESCR"), (Strings{"uno", "dos", "tres", "cuatro"}));
    rs->UpdateBatch();
    EXPECT_EQ(Count("LINE", "DESCR = 'edited'"), 0);
}

TEST_P(RecordsetTest, InMemorySetIsBuiltFieldByField) {
    auto rs = Recordset::Create();
    EXPECT_EQ(rs->State(), adStateClosed);
    EXPECT_EQ(ErrorOf([&] { rs->MoveFirst(); }).Number(), err::kObjectClosed);
    EXPECT_EQ(ErrorOf([&] { rs->Open(); }).Number(), err::kIllegalOperation);  // no fields
    rs->Fields().Append("ERRNRO", adInteger);
    rs->Fields().Append("SOURCE", adVarChar, 200);
    rs->Fields().Append("NART", adVarChar, 4, adFldIsNullable);
    rs->Fields().Append("AMOUNT", adNumeric, 19);
    rs->Fields()["AMOUNT"].SetPrecision(15);
    rs->Fields()["AMOUNT"].SetNumericScale(2);
    rs->Fields().Append("WHEN", adDate);
    EXPECT_EQ(ErrorOf([&] { rs->Fields().Append("SOURCE", adVarChar, 1); }).Number(),
              err::kInvalidArgument);
    rs->Open();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(ErrorOf([&] { rs->Fields().Append("X", adInteger); }).Number(),
              err::kIllegalOperation);
    rs->AddNew();
    rs->SetValue("ERRNRO", "12");
    rs->SetValue("SOURCE", "Verificación");
    rs->SetValue("AMOUNT", rt::Decimal::Parse("1.005"));
    rs->SetValue("WHEN", "15/03/2004");
    rs->Update();
    rs->AddNew({"ERRNRO", "SOURCE"}, {int32_t{-9999}, "second"});
    rs->UpdateBatch();
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->MoveFirst();
    EXPECT_EQ(rs->Value("ERRNRO").Type(), rt::VarType::Long);
    EXPECT_EQ(rs->Value("AMOUNT").ToDecimal().ToString(), "1.01");
    EXPECT_EQ(rs->Value("WHEN").ToDate(), rt::Date(2004, 3, 15));
    EXPECT_TRUE(rs->Value("NART").IsNull());
    // Values that do not fit their field are refused.
    struct Case {
        const char* field;
        rt::Variant value;
    } bad[] = {{"NART", "12345"},
               {"ERRNRO", "abc"},
               {"AMOUNT", rt::Decimal::Parse("1e14")},
               {"WHEN", "not a date"}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(ErrorOf([&] { rs->SetValue(c.field, c.value); }).Number(), err::kMultipleStep);
    }
}

// A text longer than its column is refused at the field's write with the column named, in
// place of the bare multiple-step text; a text of the column's width is taken whole.
TEST_P(RecordsetTest, ATextLongerThanItsColumnIsRefusedNamingTheColumn) {
    auto rs = Query("SELECT * FROM LINE WHERE 1 = 0", adLockBatchOptimistic);
    rs->AddNew();
    rs->SetValue("IDDT", "D9");
    rs->SetValue("NART", "0001");
    const rt::Error e = ErrorOf([&] { rs->SetValue("NART", "12345"); });
    EXPECT_EQ(e.Number(), err::kMultipleStep);
    EXPECT_EQ(e.Description(),
              "The column 'LINE.NART' holds at most 4 characters; the text given has 5.");
    rs->SetValue("DESCR", std::string(20, 'x'));
    rs->UpdateBatch();
    EXPECT_EQ(Count("LINE", "IDDT = 'D9' AND NART = '0001'"), 1);
}

TEST_P(RecordsetTest, FilterCriteriaSelectRows) {
    Exec(
        "INSERT INTO AMT (ID, CODE, AMOUNT, WHEN_) VALUES (1, 'AB', 10, '2004-03-15 00:00:00'),"
        "(2, 'abc', 20.5, '2004-03-16 00:00:00'), (3, NULL, NULL, NULL), (4, 'XY', -1, '2005-01-01 "
        "00:00:00')");
    auto rs = Query("SELECT * FROM AMT ORDER BY ID");
    struct Case {
        const char* criteria;
        Strings ids;
    } cases[] = {
        {"CODE = 'ab'", {"1"}},
        {"CODE LIKE 'ab*'", {"1", "2"}},
        {"CODE LIKE '%Y*'", {"4"}},
        {"AMOUNT > 10", {"2"}},
        {"AMOUNT >= 10 AND AMOUNT <= 20.5", {"1", "2"}},
        {"AMOUNT < 0 OR CODE = 'AB'", {"1", "4"}},
        {"(ID = 1 OR ID = 2) AND AMOUNT > 15", {"2"}},
        {"CODE = Null", {"3"}},
        {"CODE <> Null", {"1", "2", "4"}},
        {"WHEN_ < #16/03/2004#", {"1"}},
        {"[ID] <> 4", {"1", "2", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.criteria);
        rs->SetFilter(c.criteria);
        EXPECT_EQ(Column(rs, "ID"), c.ids);
    }
    EXPECT_EQ(ErrorOf([&] { rs->SetFilter("ID = "); }).Number(), err::kInvalidArgument);
    EXPECT_EQ(ErrorOf([&] { rs->SetFilter("NOPE = 1"); }).Number(), err::kItemNotFound);
    rs->SetFilter("");
    EXPECT_EQ(rs->RecordCount(), 4);
}

TEST_P(RecordsetTest, SortIsStableAndFindSearchesBothWays) {
    auto rs = Lines();
    rs->SetSort("NART DESC");
    EXPECT_EQ(Column(rs, "DESCR"), (Strings{"tres", "dos", "uno", "cuatro"}));  // ties keep order
    rs->SetSort("IDDT DESC, NART");
    EXPECT_EQ(Column(rs, "DESCR"), (Strings{"cuatro", "uno", "dos", "tres"}));
    rs->SetSort("");
    rs->MoveFirst();
    rs->Find("NART = '0001'", 1);
    EXPECT_EQ(rs->Value("DESCR").ToString(), "cuatro");
    rs->Find("NART = '0002'", 0, adSearchBackward);
    EXPECT_EQ(rs->Value("DESCR").ToString(), "dos");
    rs->Find("DESCR LIKE 't*'");
    EXPECT_EQ(rs->Value("DESCR").ToString(), "tres");
    rs->Find("DESCR = 'none'");
    EXPECT_TRUE(rs->Eof());
    rs->Find("NART = '0003'", 0, adSearchBackward, int32_t{adBookmarkLast});
    EXPECT_EQ(rs->Value("DESCR").ToString(), "tres");
    rs->Find("DESCR = 'none'", 0, adSearchBackward);
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(ErrorOf([&] { rs->Find("NART = '0001'"); }).Number(), err::kNoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] {
                  rs->Find("NART = '1' AND IDDT = 'D1'", 0, adSearchForward,
                           int32_t{adBookmarkFirst});
              }).Number(),
              err::kInvalidArgument);
}

TEST_P(RecordsetTest, CloneSharesTheRowsButNotTheCursor) {
    auto rs = Lines();
    auto copy = rs->Clone();
    copy->MoveLast();
    EXPECT_EQ(rs->Value("DESCR").ToString(), "uno");
    copy->SetValue("DESCR", "from clone");
    rs->MoveLast();
    EXPECT_EQ(rs->Value("DESCR").ToString(), "from clone");
    rs->SetFilter("IDDT = 'D2'");
    EXPECT_EQ(copy->RecordCount(), 4);
    copy->AddNew({"IDDT", "NART", "DESCR"}, {"D2", "0002", "added"});
    rs->SetFilter("IDDT = 'D2'");
    EXPECT_EQ(rs->RecordCount(), 2);
    rs->UpdateBatch();
    EXPECT_EQ(Count("LINE", "IDDT = 'D2'"), 2);
    EXPECT_EQ(Count("LINE", "DESCR = 'from clone'"), 1);
}

TEST_P(RecordsetTest, ForEachRowReadsTheViewInPlaceAsTheCursorWouldAndLeavesTheCursor) {
    auto rs = Recordset::Create();
    rs->Fields().Append("K", adInteger);
    rs->Fields().Append("T", adVarChar, 20, adFldIsNullable);
    rs->Open();
    for (int i = 1; i <= 4; ++i)
        rs->AddNew({"K", "T"}, {int32_t{i}, i == 3 ? "" : "t" + std::to_string(i)});
    rs->AddNew({"K"}, {int32_t{5}});  // T never assigned: read as Null
    rs->UpdateBatch();
    rs->MoveFirst();
    rs->MoveNext();
    rs->Delete();  // K = 2 is gone from the view
    rs->SetSort("K DESC");
    rs->MoveFirst();
    const rt::Variant actual = rs->Bookmark();

    std::vector<std::string> vistos;
    std::vector<rt::Variant> marcas;
    rs->ForEachRow({rs->Fields().IndexOf("T").value(), 0}, [&](const rt::Variant& marca,
                                                               const rt::Variant* const* v) {
        vistos.push_back((v[0]->IsNull() ? "null" : v[0]->ToString()) + "/" + v[1]->ToString());
        marcas.push_back(marca);
    });
    EXPECT_EQ(vistos, (std::vector<std::string>{"null/5", "t4/4", "/3", "t1/1"}));
    // The cursor did not move, and each bookmark finds its row.
    EXPECT_EQ(rs->Bookmark().ToDouble(), actual.ToDouble());
    rs->SetBookmark(marcas[2]);
    EXPECT_EQ(rs->Value("K").ToLong(), 3);
    EXPECT_EQ(ErrorOf([&] { rs->ForEachRow({7}, [](auto&, auto) {}); }).Number(),
              err::kItemNotFound);
}
