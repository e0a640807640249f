#pragma once
// What the core puts in place at start-up for the rest of the program: the program's
// service buffers (the service-buffer library's, with the hourglass and a live event
// loop while a call waits), the check of the open declaration's mark after the
// workstation's hold on the database server was taken again (MarcaPropia), and the owed
// deletes done once the database answers again (BCompartido::BorraPendientes). The
// composition root calls it before the start-up runs.

namespace core {

void Install();

}  // namespace core
