#include "upload/Install.h"

#include "core/later/TekalOfic.h"
#include "upload/TekalOfic.h"

namespace upload {

void Install() {
    // The upload messages and their senders.
    later::TekalOfic::EnviarSegmento.Install(
        [](const std::string& iddt, const std::string& nart, int16_t tipo, const std::string& idRed,
           std::string& errText, bool saltaVacias, bool liquidacion) {
            return TekalOfic::EnviarSegmento(iddt, nart, tipo, idRed, errText, saltaVacias,
                                             liquidacion);
        });
    later::TekalOfic::EnviarPAC.Install(TekalOfic::EnviarPAC);
    later::TekalOfic::EnviarPACPost.Install(TekalOfic::EnviarPACPost);
    later::TekalOfic::BorraPagos.Install(TekalOfic::BorraPagos);
}

}  // namespace upload
