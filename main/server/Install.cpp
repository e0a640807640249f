/*
 * Connects the entry points declared under later to this folder's functions, so that code holding
 * only those declarations can reach the server calls, the message form and the connection menu.
 * Install must run before any of them is used.
 */
#include "server/Install.h"

#include "core/later/Conexion.h"
#include "core/later/TekalSrv.h"
#include "core/later/frmMsgs.h"
#include "server/Secuencia.h"
#include "server/TekalSrv.h"
#include "server/frmMsgs.h"

namespace server {

void Install() {
    // Wrapped because the entry point passes its two numbers as long while TekalSrv::CallSrv is
    // given 32-bit integers; the others are installed directly.
    later::TekalSrv::CallSrv.Install([](const std::string& servicio, later::ISrvBuf& buf,
                                        long titulo, long error, std::string& errOut) {
        return TekalSrv::CallSrv(servicio, buf, static_cast<int32_t>(titulo),
                                 static_cast<int32_t>(error), errOut);
    });
    later::frmMsgs::InitForm.Install(frmMsgs::InitForm);
    later::Conexion::MnuConex.Install(Secuencia::MnuConex_Click);
    later::Conexion::MnuDescon.Install(Secuencia::MnuDescon_Click);
    later::Conexion::MnuClave.Install(Secuencia::MnuClave_Click);
    later::Conexion::BMsgOk.Install(Secuencia::BMsgOk_Click);
    later::Conexion::Conectar.Install(Secuencia::Conectar);
    later::Conexion::ConectarTekal.Install(Secuencia::ConectarTekal);
    later::Conexion::ConectarClaveFiscal.Install(Secuencia::ConectarClaveFiscal);
}

}  // namespace server
