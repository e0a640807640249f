#include "core/SrvBufWendar.h"

#include <memory>
#include <vector>

#include "ado/wait.h"
#include "com/com.h"
#include "core/Globales.h"
#include "core/later/SrvBuf.h"
#include "forms/host.h"

namespace core {

void InstallWendarSrvBuf() {
    wendar32::RegisterClasses();
    later::NewSrvBuf.Install([]() -> std::unique_ptr<later::ISrvBuf> {
        return std::make_unique<WendarSrvBuf>(com::Create<wendar32::ISrvBuf>(wendar32::kProgId));
    });
}

namespace {

// One call's wait: the hourglass while it lasts, and whether the main window's cancel
// button was pressed since it began (a press before it belongs to the run that saw it).
struct Espera {
    forms::Hourglass reloj;
    forms::BusyScope ocupado;  // the windows take no input but the Cancel button's
    bool cancelAntes = Globales::gCancelar;
};
// The waits of this thread, innermost last (a pumped event can start another call).
thread_local std::vector<Espera*> tEsperas;

}  // namespace

void InstallWendarWaitHooks() {
    wendar32::WaitHooks hooks;
    hooks.busy = []() -> std::shared_ptr<void> {
        auto espera = std::shared_ptr<Espera>(new Espera, [](Espera* e) {
            std::erase(tEsperas, e);
            delete e;
        });
        tEsperas.push_back(espera.get());
        return espera;
    };
    hooks.pump = [] { forms::DoEvents(); };
    hooks.cancelled = [] {
        return !tEsperas.empty() && Globales::gCancelar && !tEsperas.back()->cancelAntes;
    };
    wendar32::SetWaitHooks(std::move(hooks));
}

void InstallDatabaseWaitHooks() {
    // The windows paint while a call waits on the database server, and take no input:
    // the data layer's call cannot be cancelled, it ends at its time-out.
    ado::WaitHooks hooks;
    hooks.busy = []() -> std::shared_ptr<void> {
        struct EsperaBase {
            forms::Hourglass reloj;
            forms::BusyScope ocupado;
        };
        return std::make_shared<EsperaBase>();
    };
    hooks.pump = [] { forms::DoEvents(); };
    ado::SetWaitHooks(std::move(hooks));
}

}  // namespace core
