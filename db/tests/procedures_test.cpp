// The parameter-table procedures, called as the database object calls them.
#include <gtest/gtest.h>

#include "ado/ado.h"
#include "db/declaration_tables.h"
#include "testsupport/test_database.h"

namespace {

// Checks the lookups in the parameter table and the deletion of a whole declaration, each on a
// database made inside the test. FirstValue calls one lookup procedure and reduces its answer to a
// single value, or to an Empty variant when no row comes back, so a table of cases can state both
// outcomes the same way. The deletion test takes its tables from the lists in db and reads from
// the schema which columns an insert must fill, so a table added to those lists is covered without
// a change here.
rt::Variant FirstValue(ado::Connection& conn, const char* proc, const rt::Variant& group,
                       const rt::Variant& key, bool byOption, const char* column = nullptr) {
    auto cmd = ado::Command::Create();
    cmd->SetActiveConnection(conn.shared_from_this());
    cmd->SetCommandText(proc);
    cmd->SetCommandType(ado::adCmdStoredProc);
    auto& p = cmd->Parameters();
    p.Add("RETURN_VALUE", ado::adInteger, ado::adParamReturnValue, 0, {});
    p.Add("@CTPT_1", ado::adVarChar, ado::adParamInput, 10, group);
    // The key is either the option number or the short code, and the parameter's type follows it.
    if (byOption)
        p.Add("@APTR_2", ado::adInteger, ado::adParamInput, 0, key);
    else
        p.Add("@CPTRNAT_2", ado::adVarChar, ado::adParamInput, 10, key);
    auto rs = cmd->Execute();
    // The return value was added first, so it is item 0; it is read once the command has run.
    EXPECT_EQ(p.Item(0)->Value().ToLong(), 0);
    if (rs->Eof()) return {};
    return column ? rs->Value(column) : rs->Fields()[0L].Value();
}

class Procedures : public testsupport::DbEngineTest {};

TEST_P(Procedures, ParameterTableLookupsAnswerTheFirstColumnOrNoRow) {
    testsupport::TestDatabase db(GetParam());
    db.Insert("PTR", {{"ctpt", "TABON"}, {"aptr", 1}, {"cptrnat", "S"}, {"lptrnat", "Sí"}});
    db.Insert("PTR", {{"ctpt", "TABON"}, {"aptr", 2}, {"cptrnat", "N"}, {"lptrnat", "No"}});
    // One lookup and its answer. A null column means the first column of the row. The second case
    // asks for "tabon" and "s" in lower case and still expects option 1, so matching must ignore
    // case.
    struct Case {
        const char* proc;
        rt::Variant group, key;
        bool byOption;
        const char* column;
        rt::Variant expected;  // Empty: no row
    } cases[] = {
        {"sp_NatLNat", "TABON", "N", false, nullptr, "No"},
        {"sp_NatPtr", "tabon", "s", false, nullptr, int16_t{1}},
        {"sp_NatPtr", "TABON", "X", false, nullptr, {}},
        {"sp_PtrCNat", "TABON", int16_t{2}, true, nullptr, "N"},
        {"sp_PtrCNat", "TABON", int16_t{9}, true, nullptr, {}},
        {"sp_PtrLNat", "TABON", int16_t{1}, true, nullptr, "Sí"},
        {"sp_PtrNat", "TABON", int16_t{1}, true, "LPTRNAT", "Sí"},
        {"sp_PtrNat", "TABON", int16_t{1}, true, "CPTRNAT", "S"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proc);
        const rt::Variant got = FirstValue(db.Conn(), c.proc, c.group, c.key, c.byOption, c.column);
        if (c.expected.IsEmpty()) {
            EXPECT_TRUE(got.IsEmpty());
        } else {
            // Comparing as text keeps the integer width out of it: option 1 matches whether it
            // comes back as a 16-bit or a wider number.
            EXPECT_EQ(got.ToString(), c.expected.ToString());
        }
    }
}

// Deleting a declaration leaves no row of it in any table that carries its identifier,
// and the rows of another declaration stay.
TEST_P(Procedures, BorraDetalladoLeavesNoRowOfTheDeclaration) {
    testsupport::TestDatabase db(GetParam());
    for (const char* iddt : {"D1", "D2"}) {
        db.Insert("DDT", {{"IDDT", iddt}});
        for (const auto* list : {&db::DeclarationTables(), &db::ItemTables()})
            for (const auto& t : *list) {
                // The key, and a value for each other column that takes no null.
                std::string columns = t.key, values = "?";
                // Columns, placeholders and arguments grow in step, the key first. With one other
                // required column C the insert becomes (key, C) VALUES (?, ?) with the arguments
                // D1 and "1".
                testsupport::TestDatabase::Values args{rt::Variant(iddt)};
                auto rs = db.Query(
                    "SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? "
                    "AND IS_NULLABLE = 'NO'",
                    {rt::Variant(t.table)});
                for (; !rs->Eof(); rs->MoveNext()) {
                    const std::string c = rs->Value("COLUMN_NAME").ToString();
                    // The key is in the list already, and naming it twice would make the insert
                    // fail. The comparison is case-sensitive, so the key in the table list must be
                    // spelled as the schema reports it.
                    if (c == t.key) continue;
                    columns += ", " + c;
                    values += ", ?";
                    args.push_back(rt::Variant("1"));
                }
                db.Exec(std::string("INSERT INTO ") + t.table + " (" + columns + ") VALUES (" +
                            values + ")",
                        args);
            }
    }
    auto cmd = ado::Command::Create();
    cmd->SetActiveConnection(db.Conn().shared_from_this());
    cmd->SetCommandText("sp_BorraDetallado");
    cmd->SetCommandType(ado::adCmdStoredProc);
    cmd->Parameters().Add("RETURN_VALUE", ado::adInteger, ado::adParamReturnValue, 0, {});
    cmd->Parameters().Add("@IDDT_1", ado::adVarChar, ado::adParamInput, 16, rt::Variant("D1"));
    cmd->Execute();
    // Each table received one row for D1 and one for D2, so one must remain. This counts on no
    // table standing in both lists, or it would hold two rows for each declaration.
    for (const auto* list : {&db::DeclarationTables(), &db::ItemTables()})
        for (const auto& t : *list) {
            SCOPED_TRACE(t.table);
            EXPECT_EQ(db.Count(t.table), 1);
        }
    // DDT is filled separately above and is therefore counted separately.
    EXPECT_EQ(db.Count("DDT"), 1);
}

TEKAL_ON_BOTH_ENGINES(Procedures);

}  // namespace
