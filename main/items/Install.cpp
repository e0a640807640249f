#include "items/Install.h"

#include "com/com.h"
#include "core/later/ItemDb.h"
#include "core/later/SufVal.h"
#include "items/ItemDb.h"

namespace items {

void Install() {
    later::ItemDb::CargaLCF.Install(ItemDb::CargaLCF);
    tiravo::RegisterClasses();
    later::SufVal::Nuevo.Install([] { return com::Create<later::ISufVal>(tiravo::kClsid); });
}

}  // namespace items
