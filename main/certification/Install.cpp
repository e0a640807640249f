#include "certification/Install.h"

namespace certification {

void Install() {
    // Each part of the group installs its entries here, one block per part.
}

}  // namespace certification
