#pragma once
// What the library's tests share: result codes of a call and the names in a collection.
#include <string>
#include <vector>

#include "melquin/melquin.h"
#include "rt/error.h"

namespace melquin::testing {

// The result code a call throws, 0 when it returns.
template <class F>
long CodeOf(F&& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.Number();
    }
    return 0;
}

// Names in order, "<unset>" for an unset one.
template <class C>
std::string Names(C& c) {
    std::string s;
    for (int32_t i = 0; i < c.Count(); ++i) {
        if (i) s += ",";
        s += c.Item(rt::Variant(i))->Name().value_or("<unset>");
    }
    return s;
}

inline std::shared_ptr<IVars> NewVars() {
    return com::Create<IVars>("Ara.AraVars");
}
inline std::shared_ptr<IConcepts> NewConcepts() {
    return com::Create<IConcepts>("Ara.Concepts");
}

}  // namespace melquin::testing
