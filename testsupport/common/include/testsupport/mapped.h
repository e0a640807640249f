#pragma once
// Whether this process has a shared library loaded: a file whose name holds `name`
// among the process's mappings.
#include <fstream>
#include <string>
#include <string_view>

namespace testsupport {

inline bool LibraryMapped(std::string_view name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.rfind('/');
        if (slash != std::string::npos && line.find(name, slash) != std::string::npos) return true;
    }
    return false;
}

}  // namespace testsupport
