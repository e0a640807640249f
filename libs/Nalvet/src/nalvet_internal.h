#pragma once
// State and helpers shared by the channel and the card commands.
#include <cstddef>
#include <cstdint>

#include "gcr/gcr.h"

namespace nalvet {

// The one channel of the process (unguarded: one caller thread at a time).
struct ChannelState {
    int16_t handle = 0;
    bool open = false;
    uint8_t cardKind = 0;  // 0 before the first session; then 1, 2 or 10
};
ChannelState& Channel();

// The response record of the last exchange.
gcr::Response& LastResponse();

// The card's status word as a result code.
int32_t MapStatus(int32_t status);

struct ErrorRow {
    int32_t code;
    const char* text;
};
extern const ErrorRow kErrorTable[];
extern const size_t kErrorTableSize;

inline constexpr int32_t kBadArguments = -7305;
inline constexpr int32_t kNotPowered = -7306;
inline constexpr int32_t kUnknownCard = -7320;

}  // namespace nalvet
