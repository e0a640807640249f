// The plain failure of a member whose subsystem is not installed.
#include "core/later/NotAvailable.h"

#include "rt/error.h"

namespace later {

void NotAvailable(const std::string& member) {
    rt::Raise(rt::err::kNotAvailable, member, member + " is not available in this build");
}

}  // namespace later
