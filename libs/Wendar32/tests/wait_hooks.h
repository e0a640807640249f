#pragma once
// A busy hook for tests: records true when a call starts and false when it ends.
#include <functional>
#include <memory>
#include <vector>

namespace wendar32test {

inline std::function<std::shared_ptr<void>()> RecordsBusy(std::vector<bool>& cursor) {
    return [&cursor] {
        cursor.push_back(true);
        return std::shared_ptr<void>(nullptr, [&cursor](void*) { cursor.push_back(false); });
    };
}

}  // namespace wendar32test
