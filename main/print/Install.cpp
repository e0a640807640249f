#include "print/Install.h"

namespace print {

void Install() {
    // Each part of the group installs its entries here, one block per part:
    // -- print dialog, preview, stored files
    // -- reverse sides
}

}  // namespace print
