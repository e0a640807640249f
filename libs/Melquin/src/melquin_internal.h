#pragma once
// What the library's sources share: failure reporting under a class's identity, the
// count of live objects, and the element classes' factories.
#include <cstdint>
#include <memory>

#include "melquin/melquin.h"

namespace melquin::detail {

// The class and interface a failure is reported under.
struct Identity {
    const char* progId;
    const char* interfaceName;
};

inline constexpr Identity kVarId{kProgIdVar, "IVar"};
inline constexpr Identity kConceptId{kProgIdConcept, "IConcept"};
inline constexpr Identity kVarsId{kProgIdVars, "IVars"};
inline constexpr Identity kConceptsId{kProgIdConcepts, "IConcepts"};

// Throws a plain result code (E_POINTER, E_INVALIDARG); no error information is set.
[[noreturn]] void Fail(long code, const Identity& who);
// Sets the thread's error information "Error al instanciar IVar" under who and
// throws kCreationFailure with it.
[[noreturn]] void FailCreation(const Identity& who);

// A member of every object of the library: counts it as alive (DllCanUnloadNow).
class Live {
  public:
    Live();
    Live(const Live&);
    Live& operator=(const Live&) = default;
    ~Live();
};

// Whether v is the library's own Var, and its name read in place (for an own Var only).
bool IsOwnVar(const IVar& v);
const Text& OwnVarName(const IVar& v);
// Counts every change of the name of an own Var that is in a collection, so that a
// collection knows whether the order it last left may have been broken from outside.
uint64_t VarRenames();
// An own Var joins or leaves a collection.
void Enlist(const IVar& v);
void Delist(const IVar& v);

// The same for the library's own Concept: its three sort keys read in place, and a count
// of every change of a key of an own Concept that is in a collection.
struct ConceptKeys {
    const Text& name;
    const Text& state;
    const Text& motivo;
};
bool IsOwnConcept(const IConcept& c);
ConceptKeys OwnConceptKeys(const IConcept& c);
uint64_t ConceptKeyChanges();
void Enlist(const IConcept& c);
void Delist(const IConcept& c);

std::shared_ptr<IVar> NewVar();
std::shared_ptr<IConcept> NewConcept();
std::shared_ptr<IVars> NewVars();
std::shared_ptr<IConcepts> NewConcepts();

}  // namespace melquin::detail
