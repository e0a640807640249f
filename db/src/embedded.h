#pragma once
// The SQL files of db/ built into the program (see embed.cmake).
#include <cstddef>

namespace db::detail {

struct EmbeddedFile {
    const char* group;  // "schema" or "seed"
    const char* name;
    const char* text;
};

extern const EmbeddedFile kEmbedded[];
extern const size_t kEmbeddedCount;

}  // namespace db::detail
