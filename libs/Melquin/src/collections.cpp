// Vars and Concepts: ordered collections of shared element objects, their index
// kinds, growth, searches, the re-sort on every addition when Sorted is 1, and the
// snapshot enumerator.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "melquin/exchange_sort.h"
#include "melquin_internal.h"
#include "rt/error.h"

namespace melquin::detail {
namespace {

// The re-sort of Vars: a Var goes after another when its Name is greater. When all
// but the last element are already in order (every addition to a collection kept
// Sorted), each pass i of the exchange sort leaves positions i+1 … n-2 alone, so
// only its comparison with the last position can exchange: one pass over the
// elements gives the very order of the whole exchange sort. Otherwise the whole
// exchange sort runs. Names are read once per re-sort.
void SortVars(std::vector<std::shared_ptr<IVar>>& items) {
    const size_t n = items.size();
    if (n < 2) return;
    std::vector<Text> keys;
    keys.reserve(n);
    for (const auto& e : items) keys.push_back(e->Name());
    bool prefixInOrder = true;
    for (size_t i = 1; i + 1 < n && prefixInOrder; ++i)
        prefixInOrder = CompareText(keys[i - 1], keys[i]) <= 0;
    if (prefixInOrder) {
        for (size_t i = 0; i + 1 < n; ++i)
            if (CompareText(keys[i], keys[n - 1]) > 0) {
                std::swap(keys[i], keys[n - 1]);
                std::swap(items[i], items[n - 1]);
            }
        return;
    }
    std::vector<std::pair<Text, std::shared_ptr<IVar>>> v;
    v.reserve(n);
    for (size_t i = 0; i < n; ++i) v.emplace_back(std::move(keys[i]), std::move(items[i]));
    ExchangeSort(v, [](const auto& a, const auto& b) { return CompareText(a.first, b.first) > 0; });
    for (size_t i = 0; i < n; ++i) items[i] = std::move(v[i].second);
}

// The re-sort of Concepts: a concept goes after another only when its Name, its
// State and its Motivo are all greater than the other's.
void SortConcepts(std::vector<std::shared_ptr<IConcept>>& items) {
    const size_t n = items.size();
    if (n < 2) return;
    struct Keyed {
        Text name, state, motivo;
        std::shared_ptr<IConcept> e;
    };
    std::vector<Keyed> v;
    v.reserve(n);
    for (auto& e : items) v.push_back({e->Name(), e->State(), e->Motivo(), std::move(e)});
    ExchangeSort(v, [](const Keyed& a, const Keyed& b) {
        return CompareText(a.name, b.name) > 0 && CompareText(a.state, b.state) > 0 &&
               CompareText(a.motivo, b.motivo) > 0;
    });
    for (size_t i = 0; i < n; ++i) items[i] = std::move(v[i].e);
}

// Whether a Result shows as zero with p decimals ("%.*f", a negative p as 6, a value
// halfway between two results rounded away from zero). Infinite and NaN never do.
bool IsZeroAt(double r, int p) {
    if (!std::isfinite(r)) return false;
    if (p < 0) p = 6;
    // Every double prints exactly with 1,074 decimals; more change nothing.
    if (p > 1100) p = 1100;
    // The only halfway value at zero that a double holds exactly: ±0.5 with none.
    if (p == 0 && std::fabs(r) == 0.5) return false;
    std::string text(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", p, r)) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*f", p, r);
    return text.find_first_of("123456789") == std::string::npos;
}

// --- what both collections share -------------------------------------------------

// A new object of class E made through the factory table; the creation failure,
// reported under `who`, when it cannot be made.
template <class E>
std::shared_ptr<E> Make(const char* clsid, const Identity& who) {
    std::shared_ptr<E> e;
    try {
        e = com::Create<E>(clsid);
    } catch (const rt::Error&) {
        FailCreation(who);
    }
    if (!e) FailCreation(who);
    return e;
}

// The storage, indexing, enumeration and the members both collections have alike.
// Traits give the interface, the element interface, the identity, the class
// identifier and the re-sort.
template <class Traits>
class Collection : public Traits::Interface, public com::ISupportErrorInfo {
  public:
    using Interface = typename Traits::Interface;
    using Ptr = std::shared_ptr<typename Traits::Element>;
    static constexpr size_t kGrowthStep = 10;

    std::shared_ptr<IEnumVariant> NewEnum() const override {
        return com::SnapshotEnum<Live>::Of(items_);
    }
    int32_t Count() const override { return static_cast<int32_t>(items_.size()); }

    // Room for one element at first, then for ten more each time the array is full.
    void Add(const Ptr& e) override {
        if (!e) Fail(E_POINTER, Traits::kWho);
        if (items_.size() == items_.capacity())
            items_.reserve(items_.capacity() == 0 ? 1 : items_.capacity() + kGrowthStep);
        items_.push_back(e);
        Added();
        if (sorted_ == 1) Resort();
    }
    void Remove(const rt::Variant& pIndex) override {
        const auto at = items_.begin() + Position(pIndex);
        Ptr gone = *at;
        items_.erase(at);
        Removed(*gone);
    }
    int32_t Sorted() const override { return sorted_; }
    void SetSorted(int32_t v) override {
        sorted_ = v;
        Unordered();
    }
    void RemoveAll() override {
        std::vector<Ptr> gone;
        gone.swap(items_);
        for (const Ptr& e : gone) Removed(*e);
    }

    std::shared_ptr<Interface> Clone() override {
        auto c = Make<Interface>(Traits::kClsid, Traits::kWho);
        for (const Ptr& e : std::vector(items_)) c->Add(e);
        return c;
    }

    Ptr Item(const rt::Variant& pIndex) override { return items_[Position(pIndex)]; }

    bool InterfaceSupportsErrorInfo(std::string_view interfaceName) const override {
        return interfaceName == Traits::kWho.interfaceName;
    }

  protected:
    // The first element whose Name equals name, or -1.
    virtual int32_t FindName(const Text& name) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (CompareText(items_[i]->Name(), name) == 0) return static_cast<int32_t>(i);
        return -1;
    }
    // The re-sort after an addition to a Sorted collection (the new element is last).
    virtual void Resort() { Traits::Sort(items_); }
    // What a collection that keeps track of its order hears of each change.
    virtual void Added() {}
    virtual void Removed(const typename Traits::Element&) {}
    virtual void Unordered() {}

    std::vector<Ptr> items_;

  private:
    // The position an index argument names.
    size_t Position(const rt::Variant& index) const {
        int64_t pos = -1;
        switch (index.Type()) {
            case rt::VarType::Integer:  // 16-bit, sign-extended
            case rt::VarType::Byte:     // zero-extended
            case rt::VarType::Long:
                pos = index.ToLong();
                break;
            case rt::VarType::String:
                pos = FindName(*index.StringPtr());
                break;
            default:
                Fail(E_INVALIDARG, Traits::kWho);
        }
        if (pos < 0 || pos >= static_cast<int64_t>(items_.size())) Fail(E_INVALIDARG, Traits::kWho);
        return static_cast<size_t>(pos);
    }

    int32_t sorted_ = 0;
    Live live_;
};

// --- Vars ------------------------------------------------------------------------

struct VarsTraits {
    using Interface = IVars;
    using Element = IVar;
    static constexpr const Identity& kWho = kVarsId;
    static constexpr const char* kClsid = kClsidVars;
    static void Sort(std::vector<std::shared_ptr<IVar>>& v) { SortVars(v); }
};

// A Vars knows when its elements are in ascending order by Name: while every element
// is the library's own Var and none was renamed since its last re-sort. Then an
// addition finds its place and a search its name by halving, and the re-sort moves
// the elements exactly as the exchange sort's pass would.
class Vars final : public Collection<VarsTraits> {
  public:
    ~Vars() override {
        for (const auto& e : items_)
            if (IsOwnVar(*e)) Delist(*e);
    }
    void AddVar(const Text& pName, const Text& pValue, const Text& pId) override {
        auto v = Make<IVar>(kClsidVar, kVarsId);
        // A null name or value is refused by the put and stays unset.
        if (pName) v->SetName(pName);
        if (pValue) v->SetValue(pValue);
        v->SetId(pId ? pId : Text(""));
        Add(v);
    }

    int32_t Find(const Text& pName) override { return FindName(pName); }

    std::shared_ptr<IVar> FindObj(const Text& pName) override {
        const int32_t pos = Find(pName);
        return pos < 0 ? nullptr : items_[pos];
    }

    void Merge(const std::shared_ptr<IVars>& pVar) override {
        if (!pVar) Fail(E_POINTER, kVarsId);
        const int32_t n = pVar->Count();
        for (int32_t i = 0; i < n; ++i) {
            std::shared_ptr<IVar> e;
            try {
                e = pVar->Item(rt::Variant(i));
            } catch (const rt::Error&) {
                FailCreation(kVarsId);
            }
            if (!e) FailCreation(kVarsId);
            const int32_t pos = Find(e->Name());
            if (pos >= 0) Remove(rt::Variant(pos));
            Add(e);
        }
    }

    void RemoveObj(const std::shared_ptr<IVar>& pVar) override {
        if (!pVar) Fail(E_INVALIDARG, kVarsId);
        const int32_t pos = Find(pVar->Name());
        if (pos < 0) Fail(E_INVALIDARG, kVarsId);
        Remove(rt::Variant(pos));
    }

  private:
    const Text& Key(size_t k) const { return OwnVarName(*items_[k]); }
    bool OrderKnown() const { return ordered_ && foreign_ == 0 && renames_ == VarRenames(); }

    int32_t FindName(const Text& name) const override {
        if (!OrderKnown()) return Collection::FindName(name);
        // The first of equal names is the first not below the name.
        size_t lo = 0, hi = items_.size();
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (CompareText(Key(mid), name) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo < items_.size() && CompareText(Key(lo), name) == 0 ? static_cast<int32_t>(lo)
                                                                     : -1;
    }

    void Added() override {
        const IVar& e = *items_.back();
        if (IsOwnVar(e))
            Enlist(e);
        else
            ++foreign_;
        if (Sorted() != 1) ordered_ = false;
    }
    void Removed(const IVar& e) override {
        if (IsOwnVar(e))
            Delist(e);
        else
            --foreign_;
        if (items_.empty()) ordered_ = unique_ = true;
    }
    void Unordered() override {
        ordered_ = items_.empty();
        if (ordered_) unique_ = true;
    }

    // The exchange sort's pass over elements whose first n-1 are in order: each element
    // greater than the one in the last place changes places with it. The first of them
    // takes the new element; every run of equal names after it hands its first element
    // to the start of the next run, and the last run's first ends in the last place.
    void Resort() override {
        const size_t n = items_.size();
        const bool fast = n >= 2 && foreign_ == 0 && ordered_ && renames_ == VarRenames();
        if (!fast) {
            SortVars(items_);
            unique_ = true;
            for (size_t i = 1; i < n && unique_; ++i)
                unique_ = CompareText(items_[i - 1]->Name(), items_[i]->Name()) != 0;
        } else {
            const Text& x = Key(n - 1);
            size_t lo = 0, hi = n - 1;
            while (lo < hi) {
                const size_t mid = lo + (hi - lo) / 2;
                if (CompareText(Key(mid), x) <= 0)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            // Without equal names every run below is one element long and moves nothing:
            // only the new element's own move is left.
            const bool runs = !unique_;
            if (lo > 0 && CompareText(Key(lo - 1), x) == 0) unique_ = false;
            if (lo < n - 1) {
                for (size_t a = lo; runs && a < n - 1;) {
                    size_t b = a + 1;
                    while (b < n - 1 && CompareText(Key(b), Key(a)) == 0) ++b;
                    std::rotate(items_.begin() + a, items_.begin() + a + 1, items_.begin() + b);
                    a = b;
                }
                std::rotate(items_.begin() + lo, items_.end() - 1, items_.end());
            }
        }
        ordered_ = true;
        renames_ = VarRenames();
    }

    bool ordered_ = true;  // ascending by Name when also all own and none renamed since
    bool unique_ = true;   // and then no two of the same Name
    size_t foreign_ = 0;   // elements of another implementation
    uint64_t renames_ = VarRenames();
};

// --- Concepts --------------------------------------------------------------------

struct ConceptsTraits {
    using Interface = IConcepts;
    using Element = IConcept;
    static constexpr const Identity& kWho = kConceptsId;
    static constexpr const char* kClsid = kClsidConcepts;
    static void Sort(std::vector<std::shared_ptr<IConcept>>& v) { SortConcepts(v); }
};

// A Concepts knows when no two of its elements would be exchanged by the re-sort: while
// every element is the library's own Concept, none had a key changed since the last
// re-sort and nothing was added unsorted. "Goes after" (all three keys greater) is
// transitive, so the exchange sort leaves no such pair behind, and removals keep it so.
// Then, after an addition, pass i of the exchange sort can only exchange position i with
// the last one: one pass over the elements gives the very order of the whole sort.
class Concepts final : public Collection<ConceptsTraits> {
  public:
    ~Concepts() override {
        for (const auto& e : items_)
            if (IsOwnConcept(*e)) Delist(*e);
    }
    void AddCon(const Text& pName, double pResult, double pBase, const Text& pState,
                double pPercent, const Text& pMotivo, double pBocrex) override {
        auto c = Make<IConcept>(kClsidConcept, kConceptsId);
        if (pName) c->SetName(pName);
        c->SetResult(pResult);
        c->SetBase(pBase);
        if (pState) c->SetState(pState);
        c->SetPercent(pPercent);
        if (pMotivo) c->SetMotivo(pMotivo);
        c->SetBocrex(pBocrex);
        Add(c);
    }

    void RemoveZero(const rt::Variant& pPres) override {
        const int p = pPres.Type() == rt::VarType::Long ? pPres.ToLong() : 2;
        int32_t pos = 0;
        while (pos < Count()) {
            if (IsZeroAt(Item(rt::Variant(pos))->Result(), p))
                Remove(rt::Variant(pos));
            else
                ++pos;
        }
    }

    int32_t FindObj(const std::shared_ptr<IConcept>& pCon) override {
        if (!pCon) Fail(E_INVALIDARG, kConceptsId);
        const Text name = pCon->Name(), state = pCon->State(), motivo = pCon->Motivo();
        for (size_t i = 0; i < items_.size(); ++i)
            if (CompareText(items_[i]->Name(), name) == 0 &&
                CompareText(items_[i]->State(), state) == 0 &&
                CompareText(items_[i]->Motivo(), motivo) == 0)
                return static_cast<int32_t>(i);
        return -1;
    }

    void RemoveObj(const std::shared_ptr<IConcept>& pCon) override {
        const int32_t pos = FindObj(pCon);
        if (pos < 0) Fail(E_INVALIDARG, kConceptsId);
        Remove(rt::Variant(pos));
    }

    std::shared_ptr<IConcepts> FindObjs(const Text& pName, const Text& pState,
                                        const Text& pMotivo) override {
        auto found = Make<IConcepts>(kClsidConcepts, kConceptsId);
        for (const auto& e : std::vector(items_)) {
            if (CompareText(e->Name(), pName) != 0) continue;
            if (pState) {
                if (CompareText(e->State(), pState) != 0) continue;
                if (pMotivo && CompareText(e->Motivo(), pMotivo) != 0) continue;
            }
            found->Add(e);
        }
        return found;
    }

  private:
    static bool GoesAfter(const ConceptKeys& a, const ConceptKeys& b) {
        return CompareText(a.name, b.name) > 0 && CompareText(a.state, b.state) > 0 &&
               CompareText(a.motivo, b.motivo) > 0;
    }

    void Added() override {
        const IConcept& e = *items_.back();
        if (IsOwnConcept(e))
            Enlist(e);
        else
            ++foreign_;
        if (Sorted() != 1) ordered_ = false;
    }
    void Removed(const IConcept& e) override {
        if (IsOwnConcept(e))
            Delist(e);
        else
            --foreign_;
        if (items_.empty()) ordered_ = true;
    }
    void Unordered() override { ordered_ = items_.empty(); }

    void Resort() override {
        const size_t n = items_.size();
        if (n >= 2 && ordered_ && foreign_ == 0 && changes_ == ConceptKeyChanges()) {
            for (size_t i = 0; i + 1 < n; ++i)
                if (GoesAfter(OwnConceptKeys(*items_[i]), OwnConceptKeys(*items_[n - 1])))
                    std::swap(items_[i], items_[n - 1]);
        } else {
            SortConcepts(items_);
        }
        ordered_ = true;
        changes_ = ConceptKeyChanges();
    }

    bool ordered_ = true;  // no two would be exchanged, when also all own and unchanged
    size_t foreign_ = 0;   // elements of another implementation
    uint64_t changes_ = ConceptKeyChanges();
};

}  // namespace

std::shared_ptr<IVars> NewVars() {
    return std::make_shared<Vars>();
}

std::shared_ptr<IConcepts> NewConcepts() {
    return std::make_shared<Concepts>();
}

}  // namespace melquin::detail
