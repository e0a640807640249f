#include "operations/Install.h"

#include "core/later/BatchFnc.h"
#include "core/later/Cupos.h"
#include "core/later/Exportacion.h"
#include "core/later/ZonaFranca.h"
#include "operations/Cupos.h"
#include "operations/DrawBack.h"
#include "operations/ZonaFranca.h"
#include "operations/frmAvCarga.h"
#include "operations/frmConCupos.h"
#include "operations/frmConsResCupos.h"
#include "operations/frmCruceExpo.h"
#include "operations/frmIngDbk.h"

namespace operations {

void Install() {
    // Each part of the group installs its entries here, one block per part.

    // The free zone: presentation, annulment, merchandise and history queries.
    later::ZonaFranca::MuestraPresentacion.Install(ZonaFranca::MuestraPresentacion);
    later::ZonaFranca::MuestraAnulacion.Install(ZonaFranca::MuestraAnulacion);
    later::ZonaFranca::MuestraMercaderia.Install(ZonaFranca::MuestraMercaderia);
    later::ZonaFranca::MuestraHistorico.Install(ZonaFranca::MuestraHistorico);
    // Drawback imputations: the item form, its cancellations tab, the total validation and
    // the item store.
    later::DrawBack::EsImputacionDbk.Install(DrawBack::EsImputacionDbk);
    later::DrawBack::CreaRsDbk.Install(DrawBack::CreaRsDbk);
    later::DrawBack::AgregaLineaDbk.Install(DrawBack::AgregaLineaDbk);
    later::DrawBack::CallSdDbk.Install(DrawBack::CallSdDbk);
    later::DrawBack::VerificaApuDbk.Install(DrawBack::VerificaApuDbk);
    later::DrawBack::GrabaDBK.Install(DrawBack::GrabaDBK);
    later::DrawBack::GrabaTDB.Install(DrawBack::GrabaTDB);
    later::DrawBack::LeeDBK.Install(DrawBack::LeeDBK);

    // The drawback benefit entry ("Ingr&eso Ventaja Draw - Back").
    later::Exportacion::frmIngDbk.Install(frmIngDbk::Abre);

    // The quota query ("Cupos").
    later::Exportacion::frmConCupos.Install(frmConCupos::Abre);

    // The quota reservation query ("Reserva de cupos").
    later::Exportacion::frmConsResCupos.Install(frmConsResCupos::Abre);

    // The quota check of the item budget.
    later::Cupos::ControlCupos.Install(Cupos::ControlCupos);

    // The export cross-check and the cargo notice.
    later::Exportacion::frmCruceExpo.Install(frmCruceExpo::Muestra);
    later::Exportacion::frmAvCarga.Install(frmAvCarga::Muestra);
}

}  // namespace operations
