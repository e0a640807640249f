// The number of printers installed on the workstation, as the print system knows them.
#include <cups/cups.h>

#include "print/Impresoras.h"

namespace print {

int Impresoras() {
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cupsFreeDests(n, dests);
    return n;
}

}  // namespace print
