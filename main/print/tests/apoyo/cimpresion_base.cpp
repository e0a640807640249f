// The print job's constructor and destructor for the output tests while the job's own
// source (the fill) is not in the tree.
#include "print/CImpresion.h"

namespace print {

CImpresion::CImpresion(CDataBase& db) : db_(db) {}
CImpresion::~CImpresion() = default;

}  // namespace print
