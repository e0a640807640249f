// The parameter-table procedures, called as the database object calls them.
#include <gtest/gtest.h>

#include "ado/ado.h"
#include "testsupport/test_database.h"

namespace {

rt::Variant FirstValue(ado::Connection& conn, const char* proc, const rt::Variant& group,
                       const rt::Variant& key, bool byOption, const char* column = nullptr) {
    auto cmd = ado::Command::Create();
    cmd->SetActiveConnection(conn.shared_from_this());
    cmd->SetCommandText(proc);
    cmd->SetCommandType(ado::adCmdStoredProc);
    auto& p = cmd->Parameters();
    p.Add("RETURN_VALUE", ado::adInteger, ado::adParamReturnValue, 0, {});
    p.Add("@CTPT_1", ado::adVarChar, ado::adParamInput, 10, group);
    if (byOption)
        p.Add("@APTR_2", ado::adInteger, ado::adParamInput, 0, key);
    else
        p.Add("@CPTRNAT_2", ado::adVarChar, ado::adParamInput, 10, key);
    auto rs = cmd->Execute();
    EXPECT_EQ(p.Item(0)->Value().ToLong(), 0);
    if (rs->Eof()) return {};
    return column ? rs->Value(column) : rs->Fields()[0L].Value();
}

TEST(Procedures, ParameterTableLookupsAnswerTheFirstColumnOrNoRow) {
    testsupport::TestDatabase db;
    db.Insert("PTR", {{"ctpt", "TABON"}, {"aptr", 1}, {"cptrnat", "S"}, {"lptrnat", "Sí"}});
    db.Insert("PTR", {{"ctpt", "TABON"}, {"aptr", 2}, {"cptrnat", "N"}, {"lptrnat", "No"}});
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
            EXPECT_EQ(got.ToString(), c.expected.ToString());
        }
    }
}

}  // namespace
