#include "rt/regional.h"

#include <mutex>

namespace rt {
namespace {
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
RegionalSettings& Current() {
    static RegionalSettings s;
    return s;
}
}  // namespace

const RegionalSettings& Regional() {
    // Settings change only at start-up and in tests; readers get a stable reference.
    return Current();
}

void SetRegional(const RegionalSettings& settings) {
    std::lock_guard<std::mutex> lock(Mutex());
    Current() = settings;
}

}  // namespace rt
