#pragma once
// The connection group: the main window's connection client TekalSp is the Farlo
// library's object. The composition root calls Install before the start-up runs.

namespace conexion {

void Install();

}  // namespace conexion
