// Var and Concept: the element classes, and the text order the collections use.
#include <atomic>
#include <cstring>
#include <string_view>
#include <typeinfo>

#include "melquin_internal.h"

namespace melquin {

// Implements the two element classes a collection holds and tells collections when a sort key of
// one of their elements was set from outside. Enlist and Delist count the collections an element
// is in; while that count is above zero, setting a key also raises a counter shared by the whole
// class. A collection can compare VarRenames or ConceptKeyChanges with an earlier reading to learn
// whether its order may be stale. CompareText is the order itself: an unset text comes before any
// set one, even an empty one, and two unset texts are equal.
int CompareText(const Text& a, const Text& b) {
    if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
    // Byte order of UTF-8 is the order of the characters' codes.
    return a->compare(*b);
}

namespace detail {
namespace {

// One count for all Vars: a new value says that some enlisted Var had its name set, not which one
// or in which collection.
std::atomic<uint64_t> g_varRenames{0};
std::atomic<uint64_t> g_conceptKeyChanges{0};

// The range from tab to carriage return also takes in line feed, vertical tab and form feed. Bytes
// of multi-byte UTF-8 characters never match, whatever the locale.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// What a Var keeps of a text: up to the first NUL, without blanks at either end.
std::string_view Trimmed(const std::string& s) {
    // The view points into s, so s must outlive it. A text of blanks only ends as an empty view,
    // not as an unset text.
    std::string_view v(s.data(), std::strlen(s.c_str()));
    while (!v.empty() && IsBlank(v.front())) v.remove_prefix(1);
    while (!v.empty() && IsBlank(v.back())) v.remove_suffix(1);
    return v;
}

class Var final : public IVar, public com::ISupportErrorInfo {
  public:
    Text Name() const override { return name_; }
    // Name copies the text; this hands out the field itself, valid while the Var lives.
    const Text& StoredName() const { return name_; }
    void SetName(const Text& v) override {
        // Put comes first because it may throw, and a refused name must not count. Setting an
        // equal name does count.
        Put(name_, v);
        if (members_.load(std::memory_order_relaxed) > 0)
            g_varRenames.fetch_add(1, std::memory_order_relaxed);
    }
    // A count and not a flag, since clones share their elements: a Var may leave one collection
    // and still be in another.
    void Enlist() const { members_.fetch_add(1, std::memory_order_relaxed); }
    void Delist() const { members_.fetch_sub(1, std::memory_order_relaxed); }
    Text Value() const override { return value_; }
    void SetValue(const Text& v) override { Put(value_, v); }
    Text Id() const override { return id_; }
    void SetId(const Text& v) override { Put(id_, v); }

    bool InterfaceSupportsErrorInfo(std::string_view interfaceName) const override {
        return interfaceName == kVarId.interfaceName;
    }

  private:
    static void Put(Text& field, const Text& v) {
        // Refused before the field is touched, so the old text stays.
        if (!v) Fail(E_POINTER, kVarId);
        const std::string_view kept = Trimmed(*v);
        if (field)
            field->assign(kept);
        else
            field.emplace(kept);
    }

    Text name_, value_, id_;
    mutable std::atomic<int> members_{0};  // the collections it is in
    Live live_;
};

// Unlike Var, it keeps texts exactly as given, blanks included. Only the three texts are sort
// keys, so the setters of numbers leave the counter alone.
class Concept final : public IConcept, public com::ISupportErrorInfo {
  public:
    Text Name() const override { return name_; }
    void SetName(const Text& v) override { PutKey(name_, v); }
    double Base() const override { return base_; }
    void SetBase(double v) override { base_ = v; }
    double Bocrex() const override { return bocrex_; }
    void SetBocrex(double v) override { bocrex_ = v; }
    Text Motivo() const override { return motivo_; }
    void SetMotivo(const Text& v) override { PutKey(motivo_, v); }
    double Percent() const override { return percent_; }
    void SetPercent(double v) override { percent_ = v; }
    double Result() const override { return result_; }
    void SetResult(double v) override { result_ = v; }
    Text State() const override { return state_; }
    void SetState(const Text& v) override { PutKey(state_, v); }

    bool InterfaceSupportsErrorInfo(std::string_view interfaceName) const override {
        return interfaceName == kConceptId.interfaceName;
    }

    // All three are Text, so a wrong order here would still compile; it must match the fields of
    // ConceptKeys.
    ConceptKeys Keys() const { return {name_, state_, motivo_}; }
    void Enlist() const { members_.fetch_add(1, std::memory_order_relaxed); }
    void Delist() const { members_.fetch_sub(1, std::memory_order_relaxed); }

  private:
    static void Put(Text& field, const Text& v) {
        if (!v) Fail(E_POINTER, kConceptId);
        field = v;
    }
    void PutKey(Text& field, const Text& v) {
        Put(field, v);
        if (members_.load(std::memory_order_relaxed) > 0)
            g_conceptKeyChanges.fetch_add(1, std::memory_order_relaxed);
    }

    Text name_, state_, motivo_;
    mutable std::atomic<int> members_{0};  // the collections it is in
    double result_ = 0, base_ = 0, percent_ = 0, bocrex_ = 0;
    Live live_;
};

}  // namespace

// Var and Concept are final: the object is one exactly when its type is.
bool IsOwnVar(const IVar& v) {
    return typeid(v) == typeid(Var);
}
// The cast is unchecked: call it only after IsOwnVar has returned true. The same holds for the
// other functions here that cast.
const Text& OwnVarName(const IVar& v) {
    return static_cast<const Var&>(v).StoredName();
}
void Enlist(const IVar& v) {
    static_cast<const Var&>(v).Enlist();
}
void Delist(const IVar& v) {
    static_cast<const Var&>(v).Delist();
}
uint64_t VarRenames() {
    return g_varRenames.load(std::memory_order_relaxed);
}

bool IsOwnConcept(const IConcept& c) {
    return typeid(c) == typeid(Concept);
}
ConceptKeys OwnConceptKeys(const IConcept& c) {
    return static_cast<const Concept&>(c).Keys();
}
void Enlist(const IConcept& c) {
    static_cast<const Concept&>(c).Enlist();
}
void Delist(const IConcept& c) {
    static_cast<const Concept&>(c).Delist();
}
uint64_t ConceptKeyChanges() {
    return g_conceptKeyChanges.load(std::memory_order_relaxed);
}

std::shared_ptr<IVar> NewVar() {
    return std::make_shared<Var>();
}

std::shared_ptr<IConcept> NewConcept() {
    return std::make_shared<Concept>();
}

}  // namespace detail
}  // namespace melquin
