// libFuzzer target: any bytes as a statement through the server engine's translator and
// the statement splitter before it. A refusal (std::invalid_argument, which the engine
// reports as a command error) is an answer; a crash, a hang, a sanitizer report or any
// other exception is a find.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "../platform/ado/src/internal.h"
#include "../platform/ado/src/server_sql.h"
#include "rt/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        for (std::string& statement : ado::detail::SplitStatements(text)) {
            ado::detail::StripForXmlAuto(statement);
            try {
                ado::detail::ToServerSql(statement);
            } catch (const std::invalid_argument&) {
                // Refused with a clear text: what the engine reports.
            }
        }
    } catch (const rt::Error&) {
        // The layer's own failure.
    } catch (const std::exception& e) {
        std::fprintf(stderr, "not a refusal: %s\n", e.what());
        std::abort();
    }
    return 0;
}
