#pragma once

namespace print {

// The number of printers installed (0 when the print system knows none or is not running).
int Impresoras();

}  // namespace print
