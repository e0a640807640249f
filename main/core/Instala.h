#pragma once
// What the core puts in place at start-up for the rest of the program: the program's
// service buffers (the service-buffer library's, with the hourglass and a live event
// loop while a call waits) and the check of the open declaration's mark after the
// workstation's hold on the database server was taken again (MarcaPropia). The
// composition root calls it before the start-up runs.

namespace core {

void Install();

}  // namespace core
