#pragma once
// Item storage routines that the core calls. Installed at start-up by the item group.
#include <cstdint>
#include <functional>
#include <string>

namespace later::ItemDb {

// (group, national code, object text, group-1 code in/out, mode) → a PTR row exists.
using ExistePtrFn =
    std::function<bool(const std::string& ctpt, const std::string& cptrnat,
                       const std::string& lptrnatobj, std::string& cptrgr1, int16_t mode)>;

void Install(ExistePtrFn fn);
// Raises 429 while not installed.
bool ExistePtr(const std::string& ctpt, const std::string& cptrnat, const std::string& lptrnatobj,
               std::string& cptrgr1, int16_t mode);

}  // namespace later::ItemDb
