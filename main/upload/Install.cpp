#include "upload/Install.h"

namespace upload {

void Install() {}

}  // namespace upload
