#include "operations/Install.h"

namespace operations {

void Install() {
    // Each part of the group installs its entries here, one block per part.
}

}  // namespace operations
