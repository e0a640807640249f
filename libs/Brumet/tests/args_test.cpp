// The command arguments a caller's pArgs becomes, and values read back after Execute.
#include "fixture.h"

using namespace brumet;
using brumettest::BrumetBase;

namespace {

// Checks what a stored procedure receives for the arguments a caller passes. SetUp registers an
// sp_Echo handler that copies the parameters of a call into seen and returns 42; a test then calls
// Execute or GetRecordSet and compares the copies. Each run of the handler replaces seen and
// raises calls, so assertions about one call must come before the next call.
struct Seen {
    std::string name;
    long type, direction, size;
    rt::Variant value;
    int precision, scale;
};

class ArgsTestBase : public BrumetBase {
  protected:
    using BrumetBase::BrumetBase;
    void SetUp() override {
        // The handler keeps this fixture's address, so it may run only while the test is alive.
        ado::RegisterProcedure("sp_Echo", [this](ado::ProcedureCall& c) {
            ++calls;
            // Emptied first, so that a call without parameters leaves nothing from the previous
            // call.
            seen.clear();
            if (c.Params())
                for (const auto& p : *c.Params())
                    seen.push_back({p->Name(), p->Type(), p->Direction(), p->Size(), p->Value(),
                                    p->Precision(), p->NumericScale()});
            c.SetReturnValue(int32_t{42});
        });
        OpenIt();
    }
    std::vector<Seen> seen;
    int calls = 0;
};

class ArgsTest : public testsupport::OnEngine<ArgsTestBase> {};

TEST_P(ArgsTest, PlainValuesNullAndNothingBecomeOneOrNoArgument) {
    struct Case {
        const char* what;
        rt::Variant args;
        // The size of a text is its number of characters: "año" gives 3, like "ABC", though ñ
        // takes two bytes in UTF-8.
        long type, size;
    } cases[] = {
        {"32-bit integer", int32_t{42}, 3, 4},
        {"16-bit integer", int16_t{7}, 2, 2},
        {"double", 1.5, 5, 8},
        {"text", "ABC", 8, 3},
        {"accented text", "año", 8, 3},
        {"boolean", true, 11, 2},
        {"byte", uint8_t{9}, 17, 1},
        {"Null", rt::Null, 200, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        b->Execute("sp_Echo", c.args);
        // Stops the test here on a mismatch, because seen[0] is read next.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].name, "Parname");
        EXPECT_EQ(seen[0].type, c.type);
        EXPECT_EQ(seen[0].direction, ado::adParamInput);
        EXPECT_EQ(seen[0].size, c.size);
        EXPECT_EQ(seen[0].value.IsNull(), c.args.IsNull());
        if (!c.args.IsNull()) {
            EXPECT_TRUE(seen[0].value == c.args);
        }
    }
    // Leaving the argument out is not the same as passing Null, which arrives as one parameter.
    b->Execute("sp_Echo");
    EXPECT_TRUE(seen.empty());
}

TEST_P(ArgsTest, ValuesOfOtherKindsAreRefusedAndNothingRuns) {
    const rt::Variant refused[] = {rt::Date(2004, 3, 15), rt::Currency::FromRaw(10000),
                                   rt::Decimal::Parse("1.5"), int64_t{1},
                                   rt::Variant(rt::ObjectPtr(b->Connection()))};
    for (const auto& v : refused) {
        SCOPED_TRACE(static_cast<int>(v.Type()));
        EXPECT_EQ(Status([&] { b->Execute("sp_Echo", v); }), kInvalidArgument);
        EXPECT_EQ(last.Description(), "Invalid Argument");
        EXPECT_EQ(Status([&] { b->GetRecordSet("sp_Echo", v); }), kInvalidArgument);
    }
    // Ten calls were refused, five values through two members, and none reached the procedure.
    EXPECT_EQ(calls, 0);
}

TEST_P(ArgsTest, RecordSetGivesOneArgumentPerFieldOfItsCurrentRow) {
    auto rs = ado::Recordset::Create();
    rs->Fields().Append("CODE", ado::adVarChar, 10);
    rs->Fields().Append("QTY", ado::adInteger, 4, ado::adFldIsNullable);
    rs->Open();
    rs->AddNew({"CODE"}, {"Z"});
    rs->AddNew({"CODE"}, {"A"});
    // The second AddNew left "A" as the current row, with QTY unset, so Null is sent for it.
    b->Execute("sp_Echo", rt::Variant(rt::ObjectPtr(rs)));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "Parname");
    EXPECT_EQ(seen[0].type, ado::adVarChar);
    // The length of the value "A", not the 10 the field was defined with.
    EXPECT_EQ(seen[0].size, 1);
    EXPECT_EQ(seen[0].value.ToString(), "A");
    EXPECT_EQ(seen[1].type, ado::adInteger);
    EXPECT_EQ(seen[1].size, 4);
    EXPECT_TRUE(seen[1].value.IsNull());
    EXPECT_EQ(rs->AbsolutePosition(), 2);  // the position does not change
}

TEST_P(ArgsTest, ArgumentListKeepsItsOrderAndReceivesTheReturnValue) {
    auto list = std::make_shared<ado::Parameters>();
    b->Execute("sp_Echo", rt::Variant(rt::ObjectPtr(list)));
    EXPECT_TRUE(seen.empty());

    list->Add("RETURN_VALUE", ado::adInteger, ado::adParamReturnValue, 0, {});
    list->Add("@CTPT_1", ado::adVarChar, ado::adParamInput, 10, "TABON");
    list->Add("@AMOUNT", ado::adNumeric, ado::adParamInput, 0, rt::Decimal::Parse("12.50"));
    list->Item(2)->SetPrecision(18);
    list->Item(2)->SetNumericScale(2);
    list->Add("@RATE", ado::adDouble, ado::adParamInput, 0, 0.5);
    list->Item(3)->SetPrecision(9);
    // The result is the count of records; the procedure's 42 goes into the list's return item
    // instead.
    EXPECT_EQ(b->Execute("sp_Echo", rt::Variant(rt::ObjectPtr(list))), 0);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].name, "RETURN_VALUE");
    EXPECT_EQ(seen[0].direction, ado::adParamReturnValue);
    EXPECT_EQ(seen[1].name, "@CTPT_1");
    // An item of a list keeps the size it was given: 10, though "TABON" has five characters.
    EXPECT_EQ(seen[1].size, 10);
    EXPECT_EQ(seen[2].precision, 18);
    EXPECT_EQ(seen[2].scale, 2);
    EXPECT_EQ(seen[3].precision, 0);  // only numeric and decimal items carry theirs
    EXPECT_EQ(list->Item(0)->Value().ToLong(), 42);
    EXPECT_EQ(list->Item(1)->Value().ToString(), "TABON");
    // Read back through a record set as well.
    list->Item(0)->SetValue({});
    // The return item was emptied just before, so the 42 read next can only come from this call.
    b->GetRecordSet("sp_Echo", rt::Variant(rt::ObjectPtr(list)));
    EXPECT_EQ(list->Item(0)->Value().ToLong(), 42);
}

TEKAL_ON_BOTH_ENGINES(ArgsTest);

}  // namespace
