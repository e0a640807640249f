#pragma once
// Members of subsystems that are built later. The core reaches them only through
// what those subsystems install at start-up; until one is installed, a call fails
// plainly with error 429 and a "not available" text, never with a made-up answer.
#include <string>

namespace later {

[[noreturn]] void NotAvailable(const std::string& member);

}  // namespace later
