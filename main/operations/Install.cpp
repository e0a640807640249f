#include "operations/Install.h"

#include "core/later/Exportacion.h"
#include "core/later/ZonaFranca.h"
#include "operations/ZonaFranca.h"
#include "operations/frmAvCarga.h"
#include "operations/frmCruceExpo.h"

namespace operations {

void Install() {
    // Each part of the group installs its entries here, one block per part.

    // The free zone: presentation, annulment, merchandise and history queries.
    later::ZonaFranca::MuestraPresentacion.Install(ZonaFranca::MuestraPresentacion);
    later::ZonaFranca::MuestraAnulacion.Install(ZonaFranca::MuestraAnulacion);
    later::ZonaFranca::MuestraMercaderia.Install(ZonaFranca::MuestraMercaderia);
    later::ZonaFranca::MuestraHistorico.Install(ZonaFranca::MuestraHistorico);

    // The export cross-check and the cargo notice.
    later::Exportacion::frmCruceExpo.Install(frmCruceExpo::Muestra);
    later::Exportacion::frmAvCarga.Install(frmAvCarga::Muestra);
}

}  // namespace operations
