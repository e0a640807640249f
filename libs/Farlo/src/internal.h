#pragma once
// What the sources of the connection client share.
#include <atomic>
#include <chrono>
#include <string>

#include "rt/variant.h"

namespace farlo {

// A column value as text; Null and Empty read as "".
std::string Texto(const rt::Variant& v);

// One provider exchange's outcome: 0, or 1 with the operation name and the text of the
// link's failure.
struct Enlace {
    long code = 0;
    std::string opName;
    std::string error;
    std::string answer;  // the text before the first NUL (Windows-1252)
};

// Connects to host on the port of "farlo_check", sends message and its NUL, and reads
// one answer of at most 1,000 bytes, each wait lasting at most `wait`; closes on every
// exit. Waits end early, as cancelled, once `stop` is set.
Enlace Intercambio(const std::string& host, const std::string& message, std::chrono::seconds wait,
                   const std::atomic<bool>& stop);

}  // namespace farlo
