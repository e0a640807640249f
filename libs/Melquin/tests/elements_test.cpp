// Var and Concept: their texts and numbers, the text order, creation through the
// factory table, error information and self-registration.
#include <gtest/gtest.h>

#include <cmath>

#include "melquin/melquin.h"
#include "melquin_test_util.h"
#include "reg/registry.h"
#include "testsupport/temp_root.h"

using namespace melquin;
using melquin::testing::CodeOf;

namespace {

// Each class must be reachable three ways: by plain ProgID, by versioned ProgID and by class id. A
// new class needs its own loop here.
TEST(MelquinElements, EveryProgIdAndClassIdCreatesItsClass) {
    ASSERT_TRUE(RegisterClasses());
    for (const char* id : {"Ara.AraVar", "Ara.AraVar.1", kClsidVar})
        EXPECT_TRUE(com::Create<IVar>(id)) << id;
    for (const char* id : {"Ara.AraConcept", "Ara.AraConcept.1", kClsidConcept})
        EXPECT_TRUE(com::Create<IConcept>(id)) << id;
    for (const char* id : {"Ara.AraVars", "Ara.AraVars.1", kClsidVars})
        EXPECT_TRUE(com::Create<IVars>(id)) << id;
    for (const char* id : {"Ara.Concepts", "Ara.Concepts.1", kClsidConcepts})
        EXPECT_TRUE(com::Create<IConcepts>(id)) << id;
    // Asking for an interface the class does not have throws kTypeMismatch; it does not come back
    // as a null pointer. CodeOf turns the throw into a number that can be compared.
    EXPECT_EQ(CodeOf([] { com::Create<IVar>("Ara.AraConcept"); }), rt::err::kTypeMismatch);
    EXPECT_FALSE(com::IsRegistered("Ara.AraConcepts"));  // the collection's word is once
}

// An unset text reads as nullopt, which is not the same as "". The texts start unset, while a
// number such as Result has no unset state and starts at 0.
TEST(MelquinElements, NewObjectsHaveUnsetTexts) {
    auto v = com::Create<IVar>("Ara.AraVar");
    EXPECT_EQ(v->Name(), std::nullopt);
    EXPECT_EQ(v->Value(), std::nullopt);
    EXPECT_EQ(v->Id(), std::nullopt);
    auto c = com::Create<IConcept>("Ara.AraConcept");
    EXPECT_EQ(c->Name(), std::nullopt);
    EXPECT_EQ(c->State(), std::nullopt);
    EXPECT_EQ(c->Motivo(), std::nullopt);
    EXPECT_EQ(c->Result(), 0.0);
}

// Blanks go from both ends only, so "  a  b  " keeps its two inner blanks. A text of nothing but
// blanks becomes "", a set text, and not nullopt.
TEST(MelquinElements, VarTrimsBlanksAndEndsAtNul) {
    struct Case {
        // A std::string, because a const char* would already end at the NUL. The case built with
        // length 5 really passes "CD" behind the NUL, and the setter has to cut it off.
        std::string in;
        std::string stored;
    } cases[] = {
        {" \t\n\v\f\rCDDTBUR \r\n", "CDDTBUR"},
        {"   ", ""},
        {"", ""},
        {"  a  b  ", "a  b"},
        {std::string("AB\0CD", 5), "AB"},
        {"\xC2\xA0x", "\xC2\xA0x"},  // a no-break space is no blank
        {"  año ", "año"},
    };
    // One Var serves all the cases, so each put must also replace the text before it completely:
    // after "CDDTBUR" the blank input has to read back as "".
    auto v = com::Create<IVar>("Ara.AraVar");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        v->SetName(c.in);
        v->SetValue(c.in);
        v->SetId(c.in);
        EXPECT_EQ(v->Name(), c.stored);
        EXPECT_EQ(v->Value(), c.stored);
        EXPECT_EQ(v->Id(), c.stored);
    }
}

TEST(MelquinElements, NullTextIsRefusedAndKeepsTheValue) {
    // Takes out error information an earlier test may have left on this thread, so that the last
    // check sees only what the refused calls below set.
    com::GetErrorInfo();
    auto v = com::Create<IVar>("Ara.AraVar");
    EXPECT_EQ(CodeOf([&] { v->SetName(std::nullopt); }), E_POINTER);
    EXPECT_EQ(v->Name(), std::nullopt);
    v->SetValue("x");
    EXPECT_EQ(CodeOf([&] { v->SetValue(std::nullopt); }), E_POINTER);
    EXPECT_EQ(v->Value(), "x");
    auto c = com::Create<IConcept>("Ara.AraConcept");
    c->SetState(" P ");
    // The three setters have the same signature, so one list of member pointers covers them. State
    // was set to " P " first, which shows that a refused put leaves a set text alone; Name shows
    // the same for an unset one.
    for (auto put : {&IConcept::SetName, &IConcept::SetState, &IConcept::SetMotivo})
        EXPECT_EQ(CodeOf([&] { (c.get()->*put)(std::nullopt); }), E_POINTER);
    EXPECT_EQ(c->Name(), std::nullopt);
    EXPECT_EQ(c->State(), " P ");
    EXPECT_FALSE(com::GetErrorInfo());  // plain codes set no error information
}

// Unlike Var, Concept does not trim: leading and trailing blanks and a tab come back as they were
// put.
TEST(MelquinElements, ConceptKeepsTextsAndNumbersUnchanged) {
    auto c = com::Create<IConcept>("Ara.AraConcept");
    c->SetName(" IVA ");
    c->SetState("\tG");
    c->SetMotivo("");
    EXPECT_EQ(c->Name(), " IVA ");
    EXPECT_EQ(c->State(), "\tG");
    EXPECT_EQ(c->Motivo(), "");
    // EXPECT_EQ compares by value, and -0.0 equals 0.0, so the sign of a zero is not part of what
    // is checked.
    for (double x : {-12.5, 0.0, 1e300, -0.0}) {
        c->SetResult(x);
        c->SetBase(x);
        c->SetPercent(x);
        c->SetBocrex(x);
        EXPECT_EQ(c->Result(), x);
        EXPECT_EQ(c->Base(), x);
        EXPECT_EQ(c->Percent(), x);
        EXPECT_EQ(c->Bocrex(), x);
    }
    // NaN is unequal to itself, so it cannot join the list above and needs isnan.
    c->SetResult(NAN);
    EXPECT_TRUE(std::isnan(c->Result()));
}

TEST(MelquinElements, EachClassGivesErrorInformationForItsOwnInterface) {
    struct Case {
        // Held as the common base rt::Object, so that objects of four different interfaces fit in
        // one table.
        std::shared_ptr<rt::Object> object;
        const char* own;
    } cases[] = {
        {com::Create<IVar>("Ara.AraVar"), "IVar"},
        {com::Create<IConcept>("Ara.AraConcept"), "IConcept"},
        {com::Create<IVars>("Ara.AraVars"), "IVars"},
        {com::Create<IConcepts>("Ara.Concepts"), "IConcepts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own);
        // A cast across to an interface that rt::Object does not declare. It gives null when the
        // class lacks it, and the ASSERT then ends the test before the pointer is used.
        auto* info = dynamic_cast<com::ISupportErrorInfo*>(c.object.get());
        ASSERT_TRUE(info);
        // Tries the full four by four table: a class must say yes to its own name and no to the
        // other three. The std::string makes == compare characters and not addresses.
        for (const char* other : {"IVar", "IConcept", "IVars", "IConcepts"})
            EXPECT_EQ(info->InterfaceSupportsErrorInfo(other), std::string(other) == c.own);
    }
}

// Unset comes before "", and "" before any letter. Upper case precedes lower case, and the first
// difference decides, so "B" follows "AZ" although it is shorter. The last two cases follow code
// points: z is U+007A, é U+00E9 and € U+20AC.
TEST(MelquinElements, TextOrder) {
    struct Case {
        Text a, b;
        int sign;
    } cases[] = {
        {std::nullopt, std::nullopt, 0},
        {std::nullopt, "", -1},
        {"", "a", -1},
        {"A", "a", -1},
        {"a", "a", 0},
        {"ab", "a", 1},
        {"B", "AZ", 1},
        {"z", "é", -1},
        {"€", "é", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.value_or("<unset>") + " vs " + c.b.value_or("<unset>"));
        const int r = CompareText(c.a, c.b);
        // Only the sign of CompareText counts, not its size: a result of 5 gives 1 - 0 = 1, and -5
        // gives 0 - 1 = -1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        // Swapping the arguments must turn the sign round; a sort relying on CompareText would
        // otherwise depend on which side an element stands.
        const int back = CompareText(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

TEST(MelquinElements, CanUnloadOnlyWhenNoObjectIsAlive) {
    // Holds only if earlier tests in the process released their objects, so an object kept alive
    // elsewhere shows up as a failure here.
    ASSERT_TRUE(DllCanUnloadNow());
    {
        auto vars = com::Create<IVars>("Ara.AraVars");
        vars->AddVar("A", "1");
        // Kept only for its lifetime. It outlives the collection, and the end of this block
        // releases it before the last check.
        auto e = vars->NewEnum();
        vars.reset();
        EXPECT_FALSE(DllCanUnloadNow());  // the enumerator still holds the Var
    }
    EXPECT_TRUE(DllCanUnloadNow());
}

class MelquinRegistration : public ::testing::Test {
  protected:
    // Runs before the fixture's members are destroyed, so the registry is reset while root_ still
    // exists.
    void TearDown() override { reg::ResetForTests(); }
    // Gives nullopt both for a key that does not open and for a value that cannot be read.
    static std::optional<std::string> Read(const std::string& path, const std::string& name = "") {
        reg::HKEY k = 0;
        if (reg::RegOpenKeyEx(reg::HKEY_CLASSES_ROOT, path, reg::KEY_READ, &k) != 0)
            return std::nullopt;
        uint32_t type = 0;
        std::string data;
        const long rc = reg::RegQueryValueEx(k, name, &type, &data);
        // Closed before rc is looked at, so the failing path does not leave the key open.
        reg::RegCloseKey(k);
        if (rc != 0) return std::nullopt;
        return reg::DecodeString(data);
    }
    testsupport::TempRoot root_;
};

TEST_F(MelquinRegistration, WritesAndRemovesTheClassKeys) {
    ASSERT_EQ(DllRegisterServer(), 0);
    EXPECT_EQ(Read("Ara.AraVar.1"), "AraVar Class");
    EXPECT_EQ(Read("Ara.AraVar.1\\CLSID"), kClsidVar);
    EXPECT_EQ(Read("Ara.Concepts"), "Concepts Class");
    EXPECT_EQ(Read("Ara.Concepts\\CurVer"), "Ara.Concepts.1");
    EXPECT_EQ(Read("Ara.AraConcept\\CLSID"), kClsidConcept);
    const std::string cls = std::string("CLSID\\") + kClsidVars;
    EXPECT_EQ(Read(cls), "AraVars Class");
    EXPECT_EQ(Read(cls + "\\ProgID"), "Ara.AraVars.1");
    EXPECT_EQ(Read(cls + "\\VersionIndependentProgID"), "Ara.AraVars");
    EXPECT_EQ(Read(cls + "\\TypeLib"), kLibId);
    EXPECT_EQ(Read(cls + "\\InprocServer32", "ThreadingModel"), "Apartment");
    // Only the file name is compared, since the directory in front of it depends on where the
    // library was loaded from.
    const auto server = Read(cls + "\\InprocServer32");
    ASSERT_TRUE(server);
    EXPECT_NE(server->find("libMelquin.so"), std::string::npos) << *server;
    EXPECT_EQ(Read(std::string("TypeLib\\") + kLibId + "\\1.0"), kTypeLibHelp);

    ASSERT_EQ(DllUnregisterServer(), 0);
    EXPECT_FALSE(Read("Ara.AraVar.1"));
    EXPECT_FALSE(Read(cls));
    EXPECT_FALSE(Read(std::string("TypeLib\\") + kLibId + "\\1.0"));
    // Opened directly and not through Read, whose nullopt could also mean that the key exists but
    // has no value.
    reg::HKEY k = 0;
    EXPECT_EQ(reg::RegOpenKeyEx(reg::HKEY_CLASSES_ROOT, "CLSID", reg::KEY_READ, &k),
              0);  // shared, stays
    reg::RegCloseKey(k);
}

}  // namespace
