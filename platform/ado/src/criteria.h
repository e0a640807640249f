#pragma once
// Criteria of Filter and Find, and keys of Sort.
#include <memory>
#include <string_view>
#include <vector>

#include "internal.h"

namespace ado::detail {

class Criteria {
  public:
    virtual ~Criteria() = default;
    virtual bool Match(const Row& row) const = 0;
};

// "Field op value [AND|OR …]" with parentheses. single: one comparison only (Find).
// Raises kInvalidArgument on bad syntax and kItemNotFound for an unknown field.
std::unique_ptr<Criteria> ParseCriteria(std::string_view text, const RowStore& store, bool single);

struct SortKey {
    size_t field;
    bool descending;
};
std::vector<SortKey> ParseSort(std::string_view text, const RowStore& store);

}  // namespace ado::detail
