// Vars and Concepts: index kinds, searches, the re-sort, Merge, removals, RemoveZero,
// FindObjs, Clone, the snapshot enumerator and the creation failure.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../src/melquin_internal.h"
#include "melquin/melquin.h"
#include "melquin_test_util.h"

using namespace melquin;
using melquin::testing::CodeOf;
using melquin::testing::Names;
using melquin::testing::NewConcepts;
using melquin::testing::NewVars;

namespace {

// Exercises both collections through their public interfaces, mostly with tables of cases that run
// in one loop. VarsOf gives each object its place of insertion as Id, so the string from Ids shows
// which object stands where even when names repeat. The Concept fixture uses Result in the same
// way. CodeOf yields the result code of a call that fails, and the last fixture swaps factories in
// the class table and puts the real ones back.
std::shared_ptr<IVars> VarsOf(std::initializer_list<const char*> names, int32_t sorted = 0) {
    auto v = NewVars();
    v->SetSorted(sorted);
    int id = 0;
    for (const char* n : names) v->AddVar(n, "v", std::to_string(id++));
    return v;
}

// Ids in order: which object stands where.
std::string Ids(IVars& v) {
    std::string s;
    for (int32_t i = 0; i < v.Count(); ++i) s += v.Item(rt::Variant(i))->Id().value_or("?");
    return s;
}

// Positions are taken from 1-, 2- and 4-byte integers, and a text is looked up as a name. A double
// or an 8-byte integer is refused even when its value, 1, would be a valid place.
TEST(MelquinIndex, KindsOfIndex) {
    auto v = VarsOf({"A", "B", "A"});
    struct Case {
        const char* name;
        rt::Variant index;
        std::string id;  // "" when refused
    } cases[] = {
        {"2-byte 0", rt::Variant(int16_t(0)), "0"},
        {"2-byte 2", rt::Variant(int16_t(2)), "2"},
        {"2-byte -1", rt::Variant(int16_t(-1)), ""},
        {"byte 1", rt::Variant(uint8_t(1)), "1"},
        {"4-byte 1", rt::Variant(int32_t(1)), "1"},
        {"4-byte -1", rt::Variant(int32_t(-1)), ""},
        {"4-byte Count", rt::Variant(int32_t(3)), ""},
        {"text, first of the name", rt::Variant("A"), "0"},
        {"text, case differs", rt::Variant("b"), ""},
        {"text unmatched", rt::Variant("Z"), ""},
        {"double 1.0", rt::Variant(1.0), ""},
        {"8-byte 1", rt::Variant(int64_t(1)), ""},
        {"empty", rt::Variant(), ""},
        {"null", rt::Variant(rt::Null), ""},
        {"boolean", rt::Variant(true), ""},
        {"decimal", rt::Variant(rt::Decimal(1)), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty id can mark a refusal because VarsOf numbers its objects and so never leaves an
        // Id empty.
        if (c.id.empty()) {
            EXPECT_EQ(CodeOf([&] { v->Item(c.index); }), E_INVALIDARG);
            EXPECT_EQ(CodeOf([&] { v->Remove(c.index); }), E_INVALIDARG);
            // One collection serves all the cases, so a refused Remove must leave all three
            // objects. Accepted indexes are tried with Item only, which changes nothing.
            EXPECT_EQ(v->Count(), 3);
        } else {
            EXPECT_EQ(v->Item(c.index)->Id(), c.id);
        }
    }
    auto c = NewConcepts();
    c->AddCon("IVA", 1, 0, "P", 0, "", 0);
    EXPECT_EQ(c->Item(rt::Variant("IVA"))->Result(), 1);
    // With one element, 1 equals Count and is the first place out of range.
    EXPECT_EQ(CodeOf([&] { c->Item(rt::Variant(int32_t(1))); }), E_INVALIDARG);
}

TEST(MelquinIndex, RemoveByTextTakesTheFirstOfTheName) {
    auto v = VarsOf({"A", "B", "A"});
    v->Remove(rt::Variant("A"));
    EXPECT_EQ(Ids(*v), "12");
    // Places close up after a removal: object 1 now stands at place 0, so this removes B and
    // leaves object 2.
    v->Remove(rt::Variant(int16_t(0)));
    EXPECT_EQ(Ids(*v), "2");
}

TEST(MelquinSearch, FindIsExactAndFindObjHandsOutTheObject) {
    auto v = VarsOf({"CDDTBUR", "NIVEL", "NIVEL"});
    EXPECT_EQ(v->Find("NIVEL"), 1);
    EXPECT_EQ(v->Find("nivel"), -1);
    EXPECT_EQ(v->Find(std::nullopt), -1);
    // Compares pointers: both calls must give the very same object, not an equal copy.
    EXPECT_EQ(v->FindObj("NIVEL"), v->Item(rt::Variant(int32_t(1))));
    // A failed search gives null here, whereas Item throws for an unmatched name.
    EXPECT_EQ(v->FindObj("X"), nullptr);
    v->AddVar(std::nullopt, "unset name");
    EXPECT_EQ(v->Find(std::nullopt), 3);  // an unset name equals only a null search
    // An empty text is a set text, so it does not match the unset name at place 3.
    EXPECT_EQ(v->Find(""), -1);
}

// Of the values tried only 1 sorts; -1 and 2 are kept and read back but leave the order of
// insertion. The sort is not stable: from A0 B1 B2 A3 the last A changes places with the first B,
// which gives 0321. Order goes by byte, so B (66) comes before a (97) and b (98).
TEST(MelquinSort, VarsSortByName) {
    struct Case {
        std::initializer_list<const char*> added;
        int32_t sorted;
        std::string names, ids;
    } cases[] = {
        {{"C", "A", "B"}, 1, "A,B,C", "120"},
        {{"A", "B", "B", "A"}, 1, "A,A,B,B", "0321"},  // the two B reversed
        {{"C", "A", "B"}, -1, "C,A,B", "012"},
        {{"C", "A", "B"}, 2, "C,A,B", "012"},
        {{"b", "B", "a"}, 1, "B,a,b", "120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        auto v = VarsOf(c.added, c.sorted);
        EXPECT_EQ(Names(*v), c.names);
        EXPECT_EQ(Ids(*v), c.ids);
        EXPECT_EQ(v->Sorted(), c.sorted);
    }
}

TEST(MelquinSort, SortedTakesEffectAtTheNextAdd) {
    auto v = VarsOf({"C", "A"});
    v->SetSorted(1);
    EXPECT_EQ(Names(*v), "C,A");  // setting it moves nothing
    v->AddVar("B", "");
    EXPECT_EQ(Names(*v), "A,B,C");
    // Turning sorting off keeps the order reached so far; the next A is simply appended behind C.
    v->SetSorted(0);
    v->AddVar("A", "");
    EXPECT_EQ(Names(*v), "A,B,C,A");
    v->RemoveAll();
    EXPECT_EQ(v->Sorted(), 0);
    EXPECT_EQ(v->Count(), 0);
}

// Two concepts change places only if Name, State and Motivo are all greater in the earlier one.
// B,T,N before A,S,M is exchanged; with State S in both, B stays ahead of A although its Name is
// greater. This is not a full ordering, so the outcome can depend on the order of insertion.
TEST(MelquinSort, ConceptsExchangeOnlyWhenAllThreeKeysAreGreater) {
    struct Row {
        const char *name, *state, *motivo;
    };
    struct Case {
        const char* what;
        std::vector<Row> added;
        std::string names;
    } cases[] = {
        {"all three greater", {{"B", "T", "N"}, {"A", "S", "M"}}, "A,B"},
        {"same State", {{"B", "S", "N"}, {"A", "S", "M"}, {"C", "S", "A"}}, "B,A,C"},
        {"same Motivo", {{"B", "T", "M"}, {"A", "S", "M"}}, "B,A"},
        {"Name only greater", {{"B", "A", "A"}, {"A", "S", "M"}}, "B,A"},
        {"unset State first", {{"B", "T", "N"}, {"A", nullptr, "M"}}, "A,B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto con = NewConcepts();
        con->SetSorted(1);
        // A null State pointer becomes an unset text; a string must not be built from a null
        // pointer. Sorting is already on, so it takes effect during these adds.
        for (const Row& r : c.added)
            con->AddCon(r.name, 0, 0, r.state ? Text(r.state) : std::nullopt, 0, r.motivo, 0);
        EXPECT_EQ(Names(*con), c.names);
    }
}

TEST(MelquinMerge, ReplacesTheFirstOfEachNameWithTheOtherObject) {
    auto target = VarsOf({"A", "B", "A"});
    auto other = NewVars();
    other->AddVar("A", "other", "X");
    // Object 0, the first A, goes and X is appended, which leaves 1, 2 and X. The second A is not
    // touched.
    target->Merge(other);
    EXPECT_EQ(Names(*target), "B,A,A");
    EXPECT_EQ(Ids(*target), "12X");
    // Merge shares the object: the same pointer is now in both collections.
    EXPECT_EQ(target->Item(rt::Variant(int32_t(2))), other->Item(rt::Variant(int32_t(0))));
    EXPECT_EQ(CodeOf([&] { target->Merge(nullptr); }), E_POINTER);

    // Starts as A,C. The incoming A replaces the old one, B is new, and the result is sorted again
    // because Sorted is 1.
    auto sorted = VarsOf({"C", "A"}, 1);
    sorted->Merge(VarsOf({"B", "A"}));
    EXPECT_EQ(Names(*sorted), "A,B,C");
    EXPECT_EQ(sorted->Sorted(), 1);
}

// The object passed in serves only as a carrier of the name. Null is refused with E_INVALIDARG,
// not with the E_POINTER that Merge and Add give.
TEST(MelquinRemove, VarsRemoveObjByName) {
    auto v = VarsOf({"A", "B", "A"});
    auto stranger = com::Create<IVar>("Ara.AraVar");
    stranger->SetName("A");
    v->RemoveObj(stranger);  // not in the collection, but its name is
    EXPECT_EQ(Ids(*v), "12");
    stranger->SetName("Z");
    // No element is called Z, so the call fails and the two that are left stay.
    EXPECT_EQ(CodeOf([&] { v->RemoveObj(stranger); }), E_INVALIDARG);
    EXPECT_EQ(CodeOf([&] { v->RemoveObj(nullptr); }), E_INVALIDARG);
    EXPECT_EQ(v->Count(), 2);
}

// The texts pass through the setters of Var, which trim them. An Id that is not given ends up as a
// set, empty text.
TEST(MelquinAdd, AddVarTrimsAndGivesAnEmptyId) {
    auto v = NewVars();
    v->AddVar("  NIVEL ", " 3\t");
    v->AddVar(" A ", " b ", " c ");
    // A setter throws E_POINTER for an unset text, but AddVar does not pass that on: the object
    // still joins as the third.
    v->AddVar(std::nullopt, std::nullopt, "i");  // refused puts leave the texts unset
    auto first = v->Item(rt::Variant(int32_t(0)));
    EXPECT_EQ(first->Name(), "NIVEL");
    EXPECT_EQ(first->Value(), "3");
    EXPECT_EQ(first->Id(), "");
    EXPECT_EQ(v->Item(rt::Variant(int32_t(1)))->Id(), "c");
    auto third = v->Item(rt::Variant(int32_t(2)));
    EXPECT_EQ(third->Name(), std::nullopt);
    EXPECT_EQ(third->Value(), std::nullopt);
    EXPECT_EQ(CodeOf([&] { v->Add(nullptr); }), E_POINTER);
    EXPECT_EQ(v->Count(), 3);
}

TEST(MelquinAdd, AddConKeepsTextsInItsOrder) {
    auto c = NewConcepts();
    // The arguments run Name, Result, Base, State, Percent, Motivo, Bocrex. Four of them are
    // numbers, so a swapped pair would compile; the distinct values here reveal it.
    c->AddCon(" IVA ", 1.5, 100, " P", 21, "M ", 7);
    // Unset State and Motivo do not stop the add; the fields just stay unset.
    c->AddCon("TAS", 0, 0, std::nullopt, 0, std::nullopt, 0);
    auto x = c->Item(rt::Variant(int32_t(0)));
    EXPECT_EQ(x->Name(), " IVA ");
    EXPECT_EQ(x->Result(), 1.5);
    EXPECT_EQ(x->Base(), 100);
    EXPECT_EQ(x->State(), " P");
    EXPECT_EQ(x->Percent(), 21);
    EXPECT_EQ(x->Motivo(), "M ");
    EXPECT_EQ(x->Bocrex(), 7);
    EXPECT_EQ(c->Item(rt::Variant(int32_t(1)))->State(), std::nullopt);
}

TEST(MelquinRemoveZero, DropsResultsThatAreZeroAtTheDecimals) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An element goes when its Result rounds to zero. By default that is at two decimals: 0.004
    // gives 0.00 and goes, 0.005 gives 0.01 and stays. Only a 4-byte integer changes the number of
    // decimals; a 2-byte 3 or the text 3 leaves the default. A negative number means six, so 4e-7
    // goes and 6e-7 stays. With 2000000000 decimals the power of ten is beyond a double, yet 0
    // must still go and 1e-320 must stay.
    struct Case {
        const char* what;
        rt::Variant pres;
        std::vector<double> results;
        std::vector<double> kept;
    } cases[] = {
        {"default", {}, {0, 0.004, -0.004, 0.005, 1}, {0.005, 1}},
        {"4-byte 3",
         rt::Variant(int32_t(3)),
         {0, 0.004, -0.004, 0.005, 1},
         {0.004, -0.004, 0.005, 1}},
        {"2-byte 3", rt::Variant(int16_t(3)), {0, 0.004, -0.004, 0.005, 1}, {0.005, 1}},
        {"text 3", rt::Variant("3"), {0.004}, {}},
        {"4-byte 0, halfway away from zero",
         rt::Variant(int32_t(0)),
         {0.5, -0.5, 0.49},
         {0.5, -0.5}},
        {"negative gives 6", rt::Variant(int32_t(-1)), {4e-7, 6e-7, 0.004}, {6e-7, 0.004}},
        {"very many decimals", rt::Variant(int32_t(2000000000)), {0, 1e-320}, {1e-320}},
        {"not numbers stay", {}, {nan, inf, -inf, -0.0}, {nan, inf, -inf}},
        {"empty", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto con = NewConcepts();
        for (double r : c.results) con->AddCon("C", r, 0, "", 0, "", 0);
        con->RemoveZero(c.pres);
        // Stops here on a wrong count, since Item would throw for a place past the end.
        ASSERT_EQ(con->Count(), static_cast<int32_t>(c.kept.size()));
        for (size_t i = 0; i < c.kept.size(); ++i) {
            // The cast gives a 4-byte index; an 8-byte integer would be refused.
            const double r = con->Item(rt::Variant(int32_t(i)))->Result();
            // NaN is not equal to itself, so EXPECT_EQ would fail on it.
            if (std::isnan(c.kept[i]))
                EXPECT_TRUE(std::isnan(r));
            else
                EXPECT_EQ(r, c.kept[i]);
        }
    }
}

// Five concepts whose Results 1 to 5 tell them apart. Numbers 2 and 4 have the same three keys,
// which lets a test see that the first match is taken; the three named IVA differ in State or
// Motivo.
class MelquinConcepts : public ::testing::Test {
  protected:
    void SetUp() override {
        con_->AddCon("IVA", 1, 0, "P", 0, "M1", 0);
        con_->AddCon("TAS", 2, 0, "G", 0, "M2", 0);
        con_->AddCon("IVA", 3, 0, "G", 0, "M1", 0);
        con_->AddCon("TAS", 4, 0, "G", 0, "M2", 0);
        con_->AddCon("IVA", 5, 0, "G", 0, "M2", 0);
    }
    // One digit for each element, so the string is unambiguous while Results stay between 0 and 9.
    static std::string Results(IConcepts& c) {
        std::string s;
        for (int32_t i = 0; i < c.Count(); ++i)
            s += std::to_string(static_cast<int>(c.Item(rt::Variant(i))->Result()));
        return s;
    }
    std::shared_ptr<IConcepts> con_ = NewConcepts();
};

// Each further key narrows the result: IVA gives 1, 3 and 5, State G leaves 3 and 5, and Motivo M2
// leaves 5. Names are matched with case, so iva finds nothing.
TEST_F(MelquinConcepts, FindObjsFiltersByTheKeysGiven) {
    struct Case {
        Text name, state, motivo;
        std::string results;
    } cases[] = {
        {"IVA", std::nullopt, std::nullopt, "135"},
        {"IVA", "G", std::nullopt, "35"},
        {"IVA", "G", "M2", "5"},
        {"IVA", std::nullopt, "M2", "135"},  // no State: Motivo is not looked at
        {"iva", std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.results);
        auto found = con_->FindObjs(c.name, c.state, c.motivo);
        // No match gives an empty collection, never null.
        ASSERT_TRUE(found);
        EXPECT_EQ(Results(*found), c.results);
        EXPECT_EQ(found->Sorted(), 0);
    }
    // The result does not take over Sorted from its source. It holds the source's own objects: the
    // first TAS found is the one at place 1.
    con_->SetSorted(1);
    auto found = con_->FindObjs("TAS");
    EXPECT_EQ(found->Sorted(), 0);
    EXPECT_EQ(found->Item(rt::Variant(int32_t(0))), con_->Item(rt::Variant(int32_t(1))));
}

// The key is a separate object that is in no collection, so a match depends on the texts and not
// on identity.
TEST_F(MelquinConcepts, FindObjAndRemoveObjMatchAllThreeKeys) {
    auto key = com::Create<IConcept>("Ara.AraConcept");
    key->SetName("TAS");
    key->SetState("G");
    key->SetMotivo("M2");
    EXPECT_EQ(con_->FindObj(key), 1);  // the second and the fourth match
    // Takes out only the first match, Result 2; number 4 has the same keys and stays.
    con_->RemoveObj(key);
    EXPECT_EQ(Results(*con_), "1345");
    key->SetMotivo("M9");
    EXPECT_EQ(con_->FindObj(key), -1);
    EXPECT_EQ(CodeOf([&] { con_->RemoveObj(key); }), E_INVALIDARG);
    EXPECT_EQ(CodeOf([&] { con_->FindObj(nullptr); }), E_INVALIDARG);
    EXPECT_EQ(CodeOf([&] { con_->RemoveObj(nullptr); }), E_INVALIDARG);
    EXPECT_EQ(Results(*con_), "1345");
}

TEST_F(MelquinConcepts, CloneSharesTheElementsInOrder) {
    con_->SetSorted(1);
    auto clone = con_->Clone();
    EXPECT_EQ(Results(*clone), "12345");
    EXPECT_EQ(clone->Sorted(), 0);
    // Writes through the clone and shows up in the source, where 1 becomes 9: the list is copied,
    // the elements are not.
    clone->Item(rt::Variant(int32_t(0)))->SetResult(9);
    EXPECT_EQ(Results(*con_), "92345");
}

TEST(MelquinClone, VarsCloneSharesTheElements) {
    auto v = VarsOf({"B", "A"}, 1);
    auto clone = v->Clone();
    EXPECT_EQ(Names(*clone), "A,B");
    EXPECT_EQ(clone->Sorted(), 0);
    clone->Item(rt::Variant("B"))->SetValue("new");
    EXPECT_EQ(v->FindObj("B")->Value(), "new");
    // The clone has a list of its own, so adding to it leaves the source at two.
    clone->AddVar("0", "");
    EXPECT_EQ(v->Count(), 2);
}

// The enumerator keeps the elements it was made with: neither RemoveAll nor the later D shows in
// it.
TEST(MelquinEnum, SnapshotOutlivesRemoveAll) {
    auto v = VarsOf({"A", "B", "C"});
    auto e = v->NewEnum();
    v->RemoveAll();
    v->AddVar("D", "");
    std::vector<rt::Variant> got;
    EXPECT_TRUE(e->Next(2, got));
    // Taken after two elements, so the copy goes on from C whatever the first enumerator does
    // next.
    auto copy = e->Clone();
    // Next appends to got and returns false when it cannot deliver all that was asked, but still
    // hands over what is left: 2 and 1 make 3.
    EXPECT_FALSE(e->Next(5, got));  // only one was left
    ASSERT_EQ(got.size(), 3u);
    std::string names;
    for (const auto& x : got) names += *std::dynamic_pointer_cast<IVar>(x.ToObject())->Name();
    EXPECT_EQ(names, "ABC");
    EXPECT_FALSE(e->Skip(1));
    e->Reset();
    // Skipping exactly to the end succeeds; only a step past it, as above, returns false.
    EXPECT_TRUE(e->Skip(3));
    std::vector<rt::Variant> rest;
    EXPECT_TRUE(copy->Next(1, rest));
    EXPECT_EQ(std::dynamic_pointer_cast<IVar>(rest.at(0).ToObject())->Name(), "C");
}

// The factory table made to fail for one class, restored afterwards.
class MelquinCreationFailure : public ::testing::Test {
  protected:
    // Runs even after a failed assertion, so later tests find the real factories again. A class
    // replaced in a test of this fixture has to be restored here.
    void TearDown() override {
        com::RegisterClass<IVar>(Info(kClsidVar, kProgIdVar, "Ara.AraVar"), detail::NewVar);
        com::RegisterClass<IVars>(Info(kClsidVars, kProgIdVars, "Ara.AraVars"), detail::NewVars);
        com::RegisterClass<IConcepts>(Info(kClsidConcepts, kProgIdConcepts, "Ara.Concepts"),
                                      detail::NewConcepts);
        com::GetErrorInfo();
    }
    static com::ClassInfo Info(const char* clsid, const char* progId, const char* independent) {
        return {clsid, progId, independent, "", kLibId};
    }
    // The failing call is an argument, so it has finished before the error information is read. An
    // ASSERT inside leaves only this helper, and the test goes on.
    static void ExpectCreationFailure(long code, const char* source, const char* interfaceName) {
        EXPECT_EQ(code, kCreationFailure);
        auto info = com::GetErrorInfo();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->description, "Error al instanciar IVar");
        EXPECT_EQ(info->source, source);
        EXPECT_EQ(info->interfaceName, interfaceName);
    }
};

// Whether a factory returns null or throws, the caller sees the same code and text, with the
// collection as source and not the class that could not be made. The text names IVar even when a
// collection was to be created.
TEST_F(MelquinCreationFailure, ReportedUnderTheCollection) {
    // Made before any factory is replaced, because the factories of the collections are swapped
    // below as well.
    auto vars = NewVars();
    auto concepts = NewConcepts();
    concepts->AddCon("IVA", 1, 0, "P", 0, "", 0);
    com::RegisterClass<IVar>(Info(kClsidVar, kProgIdVar, "Ara.AraVar"),
                             []() -> std::shared_ptr<IVar> { return nullptr; });
    ExpectCreationFailure(CodeOf([&] { vars->AddVar("A", "1"); }), "Ara.AraVars.1", "IVars");
    // The failed add leaves no empty place behind.
    EXPECT_EQ(vars->Count(), 0);
    // The factory's own code 7 must not reach the caller; it is replaced by kCreationFailure.
    com::RegisterClass<IVars>(Info(kClsidVars, kProgIdVars, "Ara.AraVars"),
                              []() -> std::shared_ptr<IVars> { throw rt::Error(7, "x", "y"); });
    ExpectCreationFailure(CodeOf([&] { vars->Clone(); }), "Ara.AraVars.1", "IVars");
    com::RegisterClass<IConcepts>(Info(kClsidConcepts, kProgIdConcepts, "Ara.Concepts"),
                                  []() -> std::shared_ptr<IConcepts> { return nullptr; });
    // FindObjs needs a new collection for its result, so it fails just as Clone does.
    ExpectCreationFailure(CodeOf([&] { concepts->FindObjs("IVA"); }), "Ara.Concepts.1",
                          "IConcepts");
    ExpectCreationFailure(CodeOf([&] { concepts->Clone(); }), "Ara.Concepts.1", "IConcepts");
}

}  // namespace
