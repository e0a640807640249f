#include "interface/Install.h"

#include "core/later/LeeArchivo.h"
#include "interface/LeeArchivo.h"

namespace interface {

void Install() {
    namespace l = later::LeeArchivo;
    l::EsNumeroValido.Install(LeeArchivo::EsNumeroValido);
    l::ValidaAjuDed.Install(LeeArchivo::ValidaAjuDed);
    l::ValidaAjuInc.Install(LeeArchivo::ValidaAjuInc);
    l::ValidaPorcen.Install(LeeArchivo::ValidaPorcen);
    l::ValidaCddtBurdst.Install(LeeArchivo::ValidaCddtBurdst);
    l::ValidaCddtdevass.Install(LeeArchivo::ValidaCddtdevass);
    l::ValidaCddtdevfle.Install(LeeArchivo::ValidaCddtdevfle);
    l::ValidaCddtdevfob.Install(LeeArchivo::ValidaCddtdevfob);
    l::ValidaCddtincote.Install(LeeArchivo::ValidaCddtincote);
    l::ValidaCddtiva.Install(LeeArchivo::ValidaCddtiva);
    l::ValidaCddtpaidst.Install(LeeArchivo::ValidaCddtpaidst);
    l::ValidaCddtmot.Install(LeeArchivo::ValidaCddtmot);
    l::ValidaDddtdjv.Install(LeeArchivo::ValidaDddtdjv);
    l::ValidaMddtass.Install(LeeArchivo::ValidaMddtass);
    l::ValidaMddtfle.Install(LeeArchivo::ValidaMddtfle);
    l::ValidaMddtfob.Install(LeeArchivo::ValidaMddtfob);
    l::ValidaIsta.Install(LeeArchivo::ValidaIsta);
    l::ValidaIdal.Install(LeeArchivo::ValidaIdal);
    l::ValidaNddtimmioe.Install(LeeArchivo::ValidaNddtimmioe);
    l::ValidaCzcp.Install(LeeArchivo::ValidaCzcp);
    l::ValidaMcpl.Install(LeeArchivo::ValidaMcpl);
}

}  // namespace interface
