#include "tables/Install.h"

#include "core/later/Telecarga.h"
#include "tables/Telecarga.h"

namespace tables {

void Install() {
    // The reference-table download of each connection.
    later::Telecarga::Telecargar.Install([] { return Telecarga::Telecargar(); });
}

}  // namespace tables
