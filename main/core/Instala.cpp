#include "core/Instala.h"

#include "core/MarcaPropia.h"
#include "core/SrvBufWendar.h"

namespace core {

void Install() {
    InstallWendarSrvBuf();
    InstallWendarWaitHooks();
    InstallDatabaseWaitHooks();
    MarcaPropia::Instala();
}

}  // namespace core
