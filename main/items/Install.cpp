#include "items/Install.h"

#include "core/later/ItemDb.h"
#include "items/ItemDb.h"

namespace items {

void Install() {
    later::ItemDb::CargaLCF.Install(ItemDb::CargaLCF);
}

}  // namespace items
