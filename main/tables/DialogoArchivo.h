#pragma once
// The file dialog that the restore (and the interface-file reader) asks with: one routine
// over the main window's common dialog.
#include <string>

#include "forms/controls.h"

namespace LeeArchivo {

// Shows the open (mode 0) or save (mode 1) dialog with the filter, starting in the backup
// folder setting BAK when it is set, else in `carpeta`, proposing `ruta`. Afterwards
// `carpeta` is the chosen path without its file name and `ruta` the whole path; on a
// cancel or any error both are "".
void DialogoArchivo(std::string& carpeta, std::string& ruta, forms::CommonDialog& dialogo, int modo,
                    const std::string& filtro);

}  // namespace LeeArchivo
