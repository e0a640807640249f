#pragma once
// Large texts for tests: a piece written n times.
#include <cstddef>
#include <string>

namespace testsupport {

inline std::string Repeat(const std::string& piece, size_t n) {
    std::string s;
    s.reserve(piece.size() * n);
    for (size_t i = 0; i < n; ++i) s += piece;
    return s;
}

}  // namespace testsupport
