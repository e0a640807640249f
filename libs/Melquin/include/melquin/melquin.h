#pragma once
// The result object library: named text variables (Var) and tax concepts (Concept),
// and their ordered collections (Vars, Concepts), which the main program, the budget
// engine and the tariff controls hand to each other.
//
// Objects are created through the factory table (com::Create by ProgID or class
// identifier) and shared by counted references (std::shared_ptr): a collection holds
// the very element objects, so a change made through one collection is seen through
// every other that holds the same element.
//
// A failing member throws rt::Error whose number is the member's result code
// (E_POINTER, E_INVALIDARG, or kCreationFailure with the text "Error al instanciar
// IVar"); only the creation failure also sets the thread's error information
// (com::GetErrorInfo). The objects belong to one thread and take no locks.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/com.h"
#include "com/enum_variant.h"
#include "rt/variant.h"

namespace melquin {

// A text property: std::nullopt is an unset text (a null string), distinct from "".
using Text = std::optional<std::string>;

// --- identities ------------------------------------------------------------------

inline constexpr const char* kClsidVar = "{7E215AEC-8F12-4108-912C-BE5CD65C82B2}";
inline constexpr const char* kClsidConcept = "{333C265B-C69A-4D1E-BC37-4F0E166F652E}";
inline constexpr const char* kClsidVars = "{DA30540C-E457-40F4-A5EA-6FF7E9E93DA2}";
inline constexpr const char* kClsidConcepts = "{D30A0ADE-C539-498A-8293-975FFF60C3D7}";
inline constexpr const char* kIidVar = "{80481B8C-6998-4F44-ADEE-121C3E719AF0}";
inline constexpr const char* kIidConcept = "{AD260021-4745-40CD-B9E8-55D93FE131C0}";
inline constexpr const char* kIidVars = "{FB20E260-1340-4766-9224-0B24448A8BB1}";
inline constexpr const char* kIidConcepts = "{33D00D5D-5733-48B5-ABBE-F9826A2147F2}";
inline constexpr const char* kProgIdVar = "Ara.AraVar.1";
inline constexpr const char* kProgIdConcept = "Ara.AraConcept.1";
inline constexpr const char* kProgIdVars = "Ara.AraVars.1";
inline constexpr const char* kProgIdConcepts = "Ara.Concepts.1";
// The type library ARA, version 1.0, locale 1033.
inline constexpr const char* kLibId = "{14869235-8F96-48F6-92BE-B24EB62E2948}";
inline constexpr const char* kTypeLibHelp = "Ralvec Melquin 1.1 Type Library";
// What the library's version resource said.
inline constexpr const char* kFileVersion = "1.1.1.3";
inline constexpr const char* kFileDescription = "Melquin Module";
inline constexpr const char* kProductName = "Melquin - Interface Zozerur-Despachante";

// --- result codes (32-bit statuses, negative when the top bit is set) --------------

constexpr long Status(uint32_t code) {
    return static_cast<int32_t>(code);
}
inline constexpr long E_POINTER = Status(0x80004003);
inline constexpr long E_INVALIDARG = Status(0x80070057);
// An object that a member needs could not be created, read or handed out.
inline constexpr long kCreationFailure = -1;
inline constexpr const char* kCreationFailureText = "Error al instanciar IVar";

// --- dispatch identifiers ------------------------------------------------------------

namespace dispid {
namespace ivar {
inline constexpr int Name = 1, Value = 2, Id = 3;
}
namespace iconcept {
inline constexpr int Name = 1, Base = 2, Bocrex = 3, Motivo = 4, Percent = 5, Result = 6, State = 7;
}
namespace ivars {
inline constexpr int NewEnum = -4, Item = 0, Count = 1, Add = 2, Remove = 3, Sorted = 4,
                     RemoveAll = 5, AddVar = 6, Clone = 7, Find = 8, FindObj = 9, Merge = 10,
                     RemoveObj = 11;
}
namespace iconcepts {
inline constexpr int NewEnum = -4, Item = 0, Count = 2, Add = 3, Remove = 4, Sorted = 5,
                     RemoveAll = 6, AddCon = 7, RemoveZero = 8, FindObj = 9, RemoveObj = 10,
                     FindObjs = 11, Clone = 12;
}
}  // namespace dispid

// --- interfaces, members in slot order --------------------------------------------

// One named variable of text. A put of std::nullopt throws E_POINTER and keeps the
// old value; any other text is cut at its first NUL and trimmed of blanks (space, tab,
// line feed, vertical tab, form feed, carriage return) at both ends.
class IVar : public rt::Object {
  public:
    virtual Text Name() const = 0;
    virtual void SetName(const Text& v) = 0;
    virtual Text Value() const = 0;
    virtual void SetValue(const Text& v) = 0;
    virtual Text Id() const = 0;
    virtual void SetId(const Text& v) = 0;
};

// One tax concept. Texts are stored unchanged (a put of std::nullopt throws
// E_POINTER); numbers take any value and read 0 before they are first set.
class IConcept : public rt::Object {
  public:
    virtual Text Name() const = 0;
    virtual void SetName(const Text& v) = 0;
    virtual double Base() const = 0;
    virtual void SetBase(double v) = 0;
    virtual double Bocrex() const = 0;
    virtual void SetBocrex(double v) = 0;
    virtual Text Motivo() const = 0;
    virtual void SetMotivo(const Text& v) = 0;
    virtual double Percent() const = 0;
    virtual void SetPercent(double v) = 0;
    virtual double Result() const = 0;
    virtual void SetResult(double v) = 0;
    virtual Text State() const = 0;
    virtual void SetState(const Text& v) = 0;
};

// A standard enumerator of variants; each variant holds an element (rt::ObjectPtr).
using IEnumVariant = com::IEnumVariant;

// Index arguments of Item and Remove: a 16-bit integer (sign-extended), a byte
// (zero-extended), a 32-bit integer (rt::Variant(int32_t)) or a text, meaning the
// first element whose Name equals it. Any other kind, a position below 0 or not below
// Count, and a text that no Name equals throw E_INVALIDARG.
//
// Sorted: when exactly 1, every Add re-sorts the whole collection by the exchange
// sort of exchange_sort.h (the order is part of the contract); any other value
// appends. Positions are zero-based.
class IVars : public rt::Object {
  public:
    // An enumerator over a copy of the elements taken now.
    virtual std::shared_ptr<IEnumVariant> NewEnum() const = 0;
    virtual int32_t Count() const = 0;
    // Appends the element (E_POINTER without one) and re-sorts when Sorted is 1.
    virtual void Add(const std::shared_ptr<IVar>& pAra) = 0;
    virtual void Remove(const rt::Variant& pIndex) = 0;
    virtual int32_t Sorted() const = 0;
    virtual void SetSorted(int32_t v) = 0;
    // Gives up every element; Sorted keeps its value.
    virtual void RemoveAll() = 0;
    // A new Var with the three texts put as IVar does (a null name or value stays
    // unset; a null id becomes ""), added with Add.
    virtual void AddVar(const Text& pName, const Text& pValue, const Text& pId = std::nullopt) = 0;
    // A new collection holding the same elements in this order, Sorted 0.
    virtual std::shared_ptr<IVars> Clone() = 0;
    // Position of the first element of that Name (exact, case included), or -1.
    virtual int32_t Find(const Text& pName) = 0;
    // The first element of that Name, or nullptr.
    virtual std::shared_ptr<IVar> FindObj(const Text& pName) = 0;
    // Each element of pVar, in its order, replaces the first element of its Name here
    // (or is appended), through Remove and Add. E_POINTER without a collection.
    virtual void Merge(const std::shared_ptr<IVars>& pVar) = 0;
    // Removes the first element with pVar's Name (E_INVALIDARG when none, or no pVar).
    virtual void RemoveObj(const std::shared_ptr<IVar>& pVar) = 0;
    virtual std::shared_ptr<IVar> Item(const rt::Variant& pIndex) = 0;
};

class IConcepts : public rt::Object {
  public:
    virtual std::shared_ptr<IEnumVariant> NewEnum() const = 0;
    virtual int32_t Count() const = 0;
    virtual void Add(const std::shared_ptr<IConcept>& pConcept) = 0;
    virtual void Remove(const rt::Variant& pIndex) = 0;
    virtual int32_t Sorted() const = 0;
    virtual void SetSorted(int32_t v) = 0;
    virtual void RemoveAll() = 0;
    // A new Concept with the seven properties put in this order, added with Add; a
    // null text stays unset.
    virtual void AddCon(const Text& pName, double pResult, double pBase, const Text& pState,
                        double pPercent, const Text& pMotivo, double pBocrex) = 0;
    // Drops every concept whose Result is zero at pPres decimals: pPres as a 32-bit
    // integer (rt::Variant(int32_t)), anything else 2.
    virtual void RemoveZero(const rt::Variant& pPres = {}) = 0;
    // Position of the first element whose Name, State and Motivo equal pCon's, or -1;
    // E_INVALIDARG without pCon.
    virtual int32_t FindObj(const std::shared_ptr<IConcept>& pCon) = 0;
    // Removes the element FindObj finds (E_INVALIDARG when none).
    virtual void RemoveObj(const std::shared_ptr<IConcept>& pCon) = 0;
    // A new collection (Sorted 0, possibly empty) of the elements of that Name and,
    // when pState is given, that State and then, when pMotivo is given too, that Motivo.
    virtual std::shared_ptr<IConcepts> FindObjs(const Text& pName,
                                                const Text& pState = std::nullopt,
                                                const Text& pMotivo = std::nullopt) = 0;
    virtual std::shared_ptr<IConcepts> Clone() = 0;
    virtual std::shared_ptr<IConcept> Item(const rt::Variant& pIndex) = 0;
};

// The text order of searches and sorts: an unset text before every set one, set
// texts by their characters' codes (no case folding, no locale), a prefix first.
// Negative, 0 or positive.
int CompareText(const Text& a, const Text& b);

// Files the four classes in the factory table (class identifiers, "Ara.AraVar.1"/
// "Ara.AraVar", "Ara.AraConcept.1"/…, "Ara.AraVars.1"/…, "Ara.Concepts.1"/
// "Ara.Concepts"). Loading the library does it; calling it makes sure the library is
// linked in. Idempotent.
bool RegisterClasses();

// Self-registration of the four classes and the type library under
// HKEY_CLASSES_ROOT of the registry store; 0 or a negative failure code.
long DllRegisterServer();
long DllUnregisterServer();
// True when no object of the library is alive.
bool DllCanUnloadNow();

}  // namespace melquin
