#pragma once
// What the library's sources share: failure reporting under a class's identity, the
// count of live objects, and the element classes' factories.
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

std::shared_ptr<IVar> NewVar();
std::shared_ptr<IConcept> NewConcept();
std::shared_ptr<IVars> NewVars();
std::shared_ptr<IConcepts> NewConcepts();

}  // namespace melquin::detail
