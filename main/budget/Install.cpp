#include "budget/Install.h"

namespace budget {

void Install() {}

}  // namespace budget
