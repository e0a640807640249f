/*
 * Connects the hooks that core code calls through the later:: names to the functions of this
 * group, so that core needs no link to upload. Install has to run before a hook is used.
 */
#include "upload/Install.h"

#include "core/later/Componentes.h"
#include "core/later/Oficializacion.h"
#include "core/later/frmDecOfic.h"
#include "upload/GenerarInterfaz.h"
#include "upload/Inicio.h"
#include "upload/frmDecOfic.h"
#include "zintel/convert.h"
#include "core/later/TekalOfic.h"
#include "upload/TekalOfic.h"

namespace upload {

void Install() {
    // Officialisation, the interchange writer and the query of officialised declarations.
    zintel::RegisterClasses();
    later::Componentes::ZintelDll.Install([] { return rt::ObjectPtr(zintel::CreateConvert()); });
    later::Oficializacion::MnuOfic.Install([] { Inicio::MnuOfic_Click(); });
    later::Oficializacion::PostOficFarlo.Install(Inicio::PostOficFarlo);
    later::Oficializacion::GenerarInterfaz.Install(Inicio::GenerarInterfaz);
    later::frmDecOfic::InitForm.Install([](forms::Form& owner) { frmDecOfic::Abre(owner); });
    // A lambda rather than the value itself: gUltimaDeclaracion is read at each call, so the
    // caller sees the latest declaration and not the one at install time.
    later::frmDecOfic::gDeclaracion.Install([] { return frmDecOfic::gUltimaDeclaracion; });
    later::frmDecOfic::InitFormHastaLibre.Install(
        [](forms::Form& owner) { frmDecOfic::Abre(owner, true); });
    // The upload messages and their senders.
    later::TekalOfic::EnviarSegmento.Install(
        [](const std::string& iddt, const std::string& nart, int16_t tipo, const std::string& idRed,
           std::string& errText, bool saltaVacias, bool liquidacion) {
            // The hook passes tipo as int16_t and EnviarSegmento takes int32_t, so this lambda
            // does the widening that the plain assignments below do not need.
            return TekalOfic::EnviarSegmento(iddt, nart, tipo, idRed, errText, saltaVacias,
                                             liquidacion);
        });
    later::TekalOfic::EnviarPAC.Install(TekalOfic::EnviarPAC);
    later::TekalOfic::EnviarPACPost.Install(TekalOfic::EnviarPACPost);
    later::TekalOfic::BorraPagos.Install(TekalOfic::BorraPagos);
}

}  // namespace upload
