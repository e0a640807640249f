#pragma once
// The in-memory form of one root's file: a tree of keys with typed values, and its
// text form (see README.md for the format).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace reg::detail {

// Key and value names compare without regard to case; this is the folded form.
std::string Fold(std::string_view name);

struct Value {
    std::string name;
    std::string folded;
    uint32_t type = 0;
    std::string data;
};

struct Key {
    std::string name;
    std::string folded;
    std::vector<Value> values;                  // in creation order
    std::vector<std::unique_ptr<Key>> subkeys;  // in creation order

    Key* FindSubkey(std::string_view foldedName) const;
    Key* AddSubkey(std::string_view name);
    bool RemoveSubkey(const Key* child);
    const Value* FindValue(std::string_view foldedName) const;
    // Replaces the value of that name whatever its type, else adds it.
    void SetValue(std::string_view name, uint32_t type, std::string data);
    bool RemoveValue(std::string_view foldedName);
};

struct Tree {
    Key root;
    bool readOnly = false;
};

// Splits "A\B\C" into its names. An empty path gives no names; one trailing
// separator is allowed. Returns false for an empty name inside the path.
bool SplitPath(std::string_view path, std::vector<std::string>* names);

std::string Serialize(const Tree& tree);
// Parses the text form; on a malformed line returns false and says where in *error.
bool Parse(std::string_view text, Tree* tree, std::string* error);

}  // namespace reg::detail
