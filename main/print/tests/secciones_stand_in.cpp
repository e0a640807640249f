// TEST-ONLY stand-in: the complementary sheet builder's construction and database
// access, which CImpComp.cpp (built in parallel) provides. Remove this file once
// CImpComp.cpp is in the tree.
#include "core/CDataBase.h"
#include "print/CImpComp.h"
#include "rt/error.h"

namespace print {

CImpComp::CImpComp() = default;
CImpComp::~CImpComp() = default;

CDataBase& CImpComp::Db() {
    if (!db_) rt::Raise(91, "CImpComp", "Object variable or With block variable not set");
    return *db_;
}

}  // namespace print
