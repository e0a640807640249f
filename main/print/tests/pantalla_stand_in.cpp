// TEST-ONLY: the screenshots link the print dialog, which calls the print job; until the
// job's CImpresion.cpp and CImpresionSalida.cpp are merged they use the dialog tests'
// stand-in. Remove this file together with dialogo_stand_in.cpp.
#include "dialogo_stand_in.cpp"  // NOLINT(bugprone-suspicious-include)
