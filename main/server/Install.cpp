#include "server/Install.h"

#include "core/later/TekalSrv.h"
#include "core/later/frmMsgs.h"
#include "server/TekalSrv.h"
#include "server/frmMsgs.h"

namespace server {

void Install() {
    later::TekalSrv::CallSrv.Install([](const std::string& servicio, later::ISrvBuf& buf,
                                        long titulo, long error, std::string& errOut) {
        return TekalSrv::CallSrv(servicio, buf, static_cast<int32_t>(titulo),
                                 static_cast<int32_t>(error), errOut);
    });
    later::frmMsgs::InitForm.Install(frmMsgs::InitForm);
}

}  // namespace server
