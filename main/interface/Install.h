#pragma once

namespace interface {

// Installs the group's entry points that earlier groups call: the cover-field
// validators of LeeArchivo and the core's LeeArchivo.EsNumeroValido.
void Install();

}  // namespace interface
