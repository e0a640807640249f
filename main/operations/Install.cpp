#include "operations/Install.h"

#include "core/later/ZonaFranca.h"
#include "operations/ZonaFranca.h"

namespace operations {

void Install() {
    // Each part of the group installs its entries here, one block per part.

    // The free zone: presentation, annulment, merchandise and history queries.
    later::ZonaFranca::MuestraPresentacion.Install(ZonaFranca::MuestraPresentacion);
    later::ZonaFranca::MuestraAnulacion.Install(ZonaFranca::MuestraAnulacion);
    later::ZonaFranca::MuestraMercaderia.Install(ZonaFranca::MuestraMercaderia);
    later::ZonaFranca::MuestraHistorico.Install(ZonaFranca::MuestraHistorico);
}

}  // namespace operations
