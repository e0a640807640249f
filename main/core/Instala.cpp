#include "core/Instala.h"

#include "core/SrvBufWendar.h"

namespace core {

void Install() {
    InstallWendarSrvBuf();
    InstallWendarWaitHooks();
    InstallDatabaseWaitHooks();
}

}  // namespace core
