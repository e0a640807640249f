#include "print/Install.h"

#include "core/later/Impresion.h"
#include "print/Impresiones.h"

namespace print {

void Install() {
    // Each part of the group installs its entries here, one block per part:
    // -- print dialog, preview, stored files
    // -- reverse sides
    later::Impresion::ImprimirReversos.Install([] { Impresiones::ImprimirReversos(); });
}

}  // namespace print
