#pragma once
// Record sets saved to and read from files (readable XML).
#include <filesystem>
#include <memory>
#include <vector>

#include "internal.h"

namespace ado::detail {

void SaveRecordset(const std::filesystem::path& path, const std::vector<FieldInfo>& fields,
                   const std::vector<const Row*>& rows);
std::shared_ptr<RowStore> LoadRecordset(const std::filesystem::path& path);

}  // namespace ado::detail
