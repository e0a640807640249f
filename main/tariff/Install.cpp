#include "tariff/Install.h"

namespace tariff {

void Install() {}

}  // namespace tariff
