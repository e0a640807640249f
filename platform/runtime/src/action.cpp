// The broker's actions: a number per action, per thread.
#include "rt/action.h"

#include <atomic>

namespace rt {

namespace {

std::atomic<uint64_t> gLastAction{0};
thread_local int tDepth = 0;
thread_local uint64_t tAction = 0;

}  // namespace

UserAction::UserAction() {
    ++tDepth;
    tAction = gLastAction.fetch_add(1, std::memory_order_relaxed) + 1;
}

UserAction::~UserAction() {
    if (--tDepth == 0) tAction = 0;
}

uint64_t CurrentUserAction() {
    return tAction;
}

}  // namespace rt
