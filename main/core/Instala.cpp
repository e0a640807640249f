#include "core/Instala.h"

#include "core/BCompartido.h"
#include "core/CDataBase.h"
#include "core/MarcaPropia.h"
#include "core/SrvBufWendar.h"

namespace core {

void Install() {
    InstallWendarSrvBuf();
    InstallWendarWaitHooks();
    InstallDatabaseWaitHooks();
    MarcaPropia::Instala();
    CDataBase::AlVolver(BCompartido::BorraPendientes);
}

}  // namespace core
