#pragma once
// How a call waits on the database server. The program registers hooks at start-up (the
// layer calls nothing of the program's on its own): while a call waits longer than a
// moment, `busy` is called once and what it returns is held until the call ends (the
// wait cursor and windows that take no input, as a scope), and `pump` about every 20 ms,
// so the windows keep painting. The hooks are called only on the thread that set them;
// a call on another thread waits without them.
#include <cstdint>
#include <functional>
#include <memory>

namespace ado {

struct WaitHooks {
    std::function<std::shared_ptr<void>()> busy;
    std::function<void()> pump;
};
void SetWaitHooks(WaitHooks hooks);

// The round trips to database servers since the process began: every wait for a server's
// answer counts one (what one send holds, however many statements; a connect; a cancel),
// all connections and threads together. Monotonic; the embedded file counts none.
uint64_t RoundTrips();

}  // namespace ado
