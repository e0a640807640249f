#include "packages/Install.h"

namespace packages {

void Install() {}

}  // namespace packages
