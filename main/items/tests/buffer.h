#pragma once
// A service buffer in memory: the lines and fields written, as the server would read
// them, or an answer as the server would give it.
#include <string>
#include <vector>

#include "core/later/SrvBuf.h"
#include "rt/error.h"

namespace itemstest {

class Buffer : public later::ISrvBuf {
  public:
    Buffer() = default;
    explicit Buffer(std::vector<std::vector<std::string>> l) : lineas(std::move(l)) {}
    void Clear() override { lineas.clear(); }
    std::string GetField(int16_t l, int16_t f) override {
        if (l >= MaxLine() || f >= static_cast<int16_t>(lineas[l].size()))
            rt::Raise(9, "Buffer", "Subscript out of range");
        return lineas[l][f];
    }
    void SetField(int16_t l, int16_t f, const std::string& t) override {
        if (lineas.size() <= static_cast<size_t>(l)) lineas.resize(l + 1);
        if (lineas[l].size() <= static_cast<size_t>(f)) lineas[l].resize(f + 1);
        lineas[l][f] = t;
    }
    int16_t MaxLine() const override { return static_cast<int16_t>(lineas.size()); }
    std::vector<std::vector<std::string>> lineas;
};

}  // namespace itemstest
