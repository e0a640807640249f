// The re-sort of a Sorted Vars gives the very order of the exchange sort, and Find the
// first element of the name, checked against the literal loop and a plain search on
// random additions (of the library's elements and of another implementation's),
// renames, removals, emptying, switches of Sorted and additions to a second
// collection sharing the elements. The same for the re-sort of a Sorted Concepts, with
// changes of any of its three keys.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "melquin/exchange_sort.h"
#include "melquin/melquin.h"
#include "melquin_test_util.h"

using namespace melquin;

namespace {

// The literal loop of the collections: the exchange sort comparing names as read through
// the interface (read once per sort: nothing renames an element during it).
template <class T, class Keys, class Greater>
void LiteralSortBy(std::vector<std::shared_ptr<T>>& v, Keys keys, Greater greater) {
    using Key = decltype(keys(*v.front()));
    // Each element travels with its keys, so an exchange moves both and the last loop only writes
    // the pointers back. An empty v is fine: front() above stands inside decltype and is never
    // evaluated.
    std::vector<std::pair<Key, std::shared_ptr<T>>> keyed;
    keyed.reserve(v.size());
    for (auto& e : v) keyed.emplace_back(keys(*e), e);
    // Elements with equal keys end up where the particular run of exchanges leaves them. Another
    // sorting algorithm could place them differently, so it could not stand in for ExchangeSort
    // here.
    ExchangeSort(keyed, [&](const auto& a, const auto& b) { return greater(a.first, b.first); });
    for (size_t i = 0; i < v.size(); ++i) v[i] = keyed[i].second;
}

void LiteralSort(std::vector<std::shared_ptr<IVar>>& v) {
    // The comparison is strict: two equal names, or two unset ones, are not out of order.
    LiteralSortBy(
        v, [](const IVar& e) { return e.Name(); },
        [](const Text& a, const Text& b) { return CompareText(a, b) > 0; });
}

// An element of another implementation: the collection cannot hear of its renames.
class OtherVar final : public IVar {
  public:
    Text Name() const override { return name_; }
    // Keeps the text as given, without the trimming of the library's Var. That makes no difference
    // here, because RandomName produces only capital letters.
    void SetName(const Text& v) override { name_ = v; }
    Text Value() const override { return value_; }
    void SetValue(const Text& v) override { value_ = v; }
    Text Id() const override { return id_; }
    void SetId(const Text& v) override { id_ = v; }

  private:
    Text name_, value_, id_;
};

// Reads from the front and takes the first match, so of several equal names the lowest index wins,
// whether or not v is sorted. An unset name matches only an unset one; no match gives -1.
int32_t PlainFind(const std::vector<std::shared_ptr<IVar>>& v, const Text& name) {
    for (size_t i = 0; i < v.size(); ++i)
        if (CompareText(v[i]->Name(), name) == 0) return static_cast<int32_t>(i);
    return -1;
}

Text RandomName(std::mt19937& rng, int alphabet) {
    // Short names from few letters make duplicates frequent, which is where orders can differ.
    // With an alphabet of 1 the only texts are "", "A", "AA" and "AAA"; with 2 there are 1 + 2 + 4
    // + 8 = 15. One name in 31 is unset.
    std::uniform_int_distribution<int> len(0, 3), letter(0, alphabet - 1), unset(0, 30);
    if (unset(rng) == 0) return std::nullopt;
    std::string s;
    for (int n = len(rng); n > 0; --n) s += static_cast<char>('A' + letter(rng));
    return s;
}

TEST(MelquinSortOrder, SameOrderAsTheLiteralLoopOnRandomInput) {
    // vars and the plain vector mirror go through the same steps and are compared after each one.
    // The seed in the trace is enough to repeat a failing run with the same standard library.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        // Seed 4 gives one letter, seed 1 two and seed 3 four. Foreign elements come with each
        // third seed; as 3 and 4 share no factor, each alphabet size meets them in 5 of the 60
        // runs.
        const int alphabet = 1 + static_cast<int>(seed % 4);
        const bool foreigners = seed % 3 == 0;
        auto vars = melquin::testing::NewVars();
        auto other = melquin::testing::NewVars();  // shares some elements
        other->SetSorted(1);
        vars->SetSorted(1);
        std::vector<std::shared_ptr<IVar>> mirror;
        bool sorted = true;
        std::uniform_int_distribution<int> action(0, 39);
        for (int step = 0; step < 200; ++step) {
            // Of the 40 values, 0 and 1 rename, 2 and 3 remove, 4 switches Sorted, 5 may empty and
            // 6 shares an element. The rest add, and so do the values whose condition fails, for
            // instance a removal while mirror is empty. The collection therefore tends to grow.
            const int a = action(rng);
            if (a <= 1 && !mirror.empty()) {  // a shared element renamed from outside
                std::uniform_int_distribution<size_t> pick(0, mirror.size() - 1);
                // mirror is not sorted here: a rename must leave the element in place until the
                // next addition while Sorted is on. An unset name becomes "" because the library's
                // Var refuses nullopt.
                mirror[pick(rng)]->SetName(RandomName(rng, alphabet).value_or(""));
            } else if (a <= 3 && !mirror.empty()) {
                // Drawn as int32_t so that the Variant holds a number and Remove takes it as a
                // position. The elements left keep their order.
                std::uniform_int_distribution<int32_t> pick(0, int32_t(mirror.size()) - 1);
                const int32_t pos = pick(rng);
                vars->Remove(rt::Variant(pos));
                mirror.erase(mirror.begin() + pos);
            } else if (a == 4) {
                // Switching Sorted, even back on, must not move anything by itself; mirror stays
                // as it is and only a later addition sorts it.
                sorted = !sorted;
                vars->SetSorted(sorted ? 1 : 0);
            } else if (a == 5 && step % 5 == 0) {
                vars->RemoveAll();
                mirror.clear();
            } else if (a == 6 && !mirror.empty()) {
                std::uniform_int_distribution<size_t> pick(0, mirror.size() - 1);
                // From now on a rename of this element concerns two collections. The order in
                // other is not checked; what counts is that sharing does not disturb vars.
                other->Add(mirror[pick(rng)]);
            } else {
                std::shared_ptr<IVar> v;
                // Among the values 7 to 39, which always add, this picks 8, 12 and so on up to 36,
                // about a quarter of them. Such a collection mixes both kinds of element.
                if (foreigners && a % 4 == 0)
                    v = std::make_shared<OtherVar>();
                else
                    v = com::Create<IVar>("Ara.AraVar");
                // An unset name is left out and not put, since the setter would throw; a new
                // element is unset already.
                if (Text name = RandomName(rng, alphabet)) v->SetName(name);
                v->SetId(std::to_string(step));
                vars->Add(v);
                // Append first, then sort the whole vector: the starting position of the new
                // element influences where equal names end up.
                mirror.push_back(v);
                if (sorted) LiteralSort(mirror);
            }
            // The size comes first because the loop below indexes by mirror's size. ASSERT stops
            // at the first difference, as later steps would only build on two states that no
            // longer agree.
            ASSERT_EQ(vars->Count(), static_cast<int32_t>(mirror.size()));
            // Compares the pointers and not the names, so two elements of the same name in
            // exchanged places count as a failure.
            for (size_t i = 0; i < mirror.size(); ++i)
                ASSERT_EQ(vars->Item(rt::Variant(int32_t(i))), mirror[i]) << "step " << step;
            // Asked after each step, hence also right after a rename and while Sorted is off, when
            // the names need not be in order.
            const Text probe = RandomName(rng, alphabet);
            ASSERT_EQ(vars->Find(probe), PlainFind(mirror, probe)) << "step " << step;
        }
    }
}

// A concept of another implementation: the collection cannot hear of its key changes.
class OtherConcept final : public IConcept {
  public:
    Text Name() const override { return name_; }
    void SetName(const Text& v) override { name_ = v; }
    // The numbers are dropped and read as 0; the sort looks only at the three texts.
    double Base() const override { return 0; }
    void SetBase(double) override {}
    double Bocrex() const override { return 0; }
    void SetBocrex(double) override {}
    Text Motivo() const override { return motivo_; }
    void SetMotivo(const Text& v) override { motivo_ = v; }
    double Percent() const override { return 0; }
    void SetPercent(double) override {}
    double Result() const override { return 0; }
    void SetResult(double) override {}
    Text State() const override { return state_; }
    void SetState(const Text& v) override { state_ = v; }

  private:
    Text name_, state_, motivo_;
};

void LiteralSort(std::vector<std::shared_ptr<IConcept>>& v) {
    LiteralSortBy(
        v, [](const IConcept& c) { return std::array<Text, 3>{c.Name(), c.State(), c.Motivo()}; },
        [](const std::array<Text, 3>& a, const std::array<Text, 3>& b) {
            // One concept is greater only when all three texts are. With (name, state, motivo),
            // BBB is greater than AAA, yet CAA is neither greater nor less than either of them.
            // This is no ordering std::sort could accept, and the result need not be in name
            // order, so the exact run of exchanges decides it.
            return CompareText(a[0], b[0]) > 0 && CompareText(a[1], b[1]) > 0 &&
                   CompareText(a[2], b[2]) > 0;
        });
}

// The Var test's scheme with three keys and 150 steps; only the order is compared, without a
// search.
TEST(MelquinSortOrder, ConceptsSameOrderAsTheLiteralLoopOnRandomInput) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const int alphabet = 1 + static_cast<int>(seed % 4);
        const bool foreigners = seed % 3 == 0;
        auto cons = melquin::testing::NewConcepts();
        auto other = melquin::testing::NewConcepts();  // shares some elements
        other->SetSorted(1);
        cons->SetSorted(1);
        std::vector<std::shared_ptr<IConcept>> mirror;
        bool sorted = true;
        std::uniform_int_distribution<int> action(0, 39), key(0, 2);
        // For changes to existing elements, where an unset text has to become "" because the
        // library's Concept refuses nullopt.
        const auto text = [&] { return RandomName(rng, alphabet).value_or(""); };
        for (int step = 0; step < 150; ++step) {
            const int a = action(rng);
            if (a <= 1 && !mirror.empty()) {  // a key of a shared element changed from outside
                std::uniform_int_distribution<size_t> pick(0, mirror.size() - 1);
                IConcept& c = *mirror[pick(rng)];
                // Changes one key at a time, so that a change of state or motivo alone must also
                // be noticed by the next sort. The element stays where it is until then.
                switch (key(rng)) {
                    case 0:
                        c.SetName(text());
                        break;
                    case 1:
                        c.SetState(text());
                        break;
                    default:
                        c.SetMotivo(text());
                }
            } else if (a <= 3 && !mirror.empty()) {
                std::uniform_int_distribution<int32_t> pick(0, int32_t(mirror.size()) - 1);
                const int32_t pos = pick(rng);
                cons->Remove(rt::Variant(pos));
                mirror.erase(mirror.begin() + pos);
            } else if (a == 4) {
                sorted = !sorted;
                cons->SetSorted(sorted ? 1 : 0);
            } else if (a == 5 && step % 5 == 0) {
                cons->RemoveAll();
                mirror.clear();
            } else if (a == 6 && !mirror.empty()) {
                std::uniform_int_distribution<size_t> pick(0, mirror.size() - 1);
                other->Add(mirror[pick(rng)]);
            } else {
                std::shared_ptr<IConcept> c;
                if (foreigners && a % 4 == 0)
                    c = std::make_shared<OtherConcept>();
                else
                    c = com::Create<IConcept>(kProgIdConcept);
                // The three keys are drawn independently and an unset one is skipped, so a concept
                // can have any mixture of set and unset keys.
                if (Text t = RandomName(rng, alphabet)) c->SetName(t);
                if (Text t = RandomName(rng, alphabet)) c->SetState(t);
                if (Text t = RandomName(rng, alphabet)) c->SetMotivo(t);
                cons->Add(c);
                mirror.push_back(c);
                // Sorted only while the flag is on; otherwise the new concept stays at the end,
                // behind whatever order is there.
                if (sorted) LiteralSort(mirror);
            }
            ASSERT_EQ(cons->Count(), static_cast<int32_t>(mirror.size()));
            for (size_t i = 0; i < mirror.size(); ++i)
                ASSERT_EQ(cons->Item(rt::Variant(int32_t(i))), mirror[i]) << "step " << step;
        }
    }
}

}  // namespace
