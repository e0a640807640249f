#pragma once
// The service-call layer of the server logon: sends a buffer as the request of a named
// service and leaves the answer in the same buffer. Installed at start-up by the
// server subsystem; until then a call fails plainly as not available.
#include <string>

#include "core/later/Entrada.h"
#include "core/later/SrvBuf.h"

namespace later::TekalSrv {

// (service, buffer, title message, failure message, error text by reference) → success.
// With a failure message other than 0 the answer's status decides; on failure an empty
// error text asks for a message box, any other text receives the failure number.
inline Entrada<bool(const std::string& service, ISrvBuf& buffer, long titleMsg, long failMsg,
                    std::string& errText)>
    CallSrv{"TekalSrv.CallSrv"};

}  // namespace later::TekalSrv
