#include "core/SrvBufWendar.h"

#include "com/com.h"
#include "core/later/SrvBuf.h"
#include "forms/host.h"

namespace core {

void InstallWendarSrvBuf() {
    wendar32::RegisterClasses();
    later::NewSrvBuf.Install([]() -> std::unique_ptr<later::ISrvBuf> {
        return std::make_unique<WendarSrvBuf>(com::Create<wendar32::ISrvBuf>(wendar32::kProgId));
    });
}

void InstallWendarWaitHooks() {
    wendar32::WaitHooks hooks;
    hooks.cursor = [](bool busy) {
        forms::SetScreenMousePointer(busy ? forms::MousePointer::Hourglass
                                          : forms::MousePointer::Default);
    };
    hooks.pump = [] { forms::DoEvents(); };
    wendar32::SetWaitHooks(std::move(hooks));
}

}  // namespace core
