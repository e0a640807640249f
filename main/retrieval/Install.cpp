#include "retrieval/Install.h"

#include "core/later/Reimpresion.h"
#include "core/later/frmReimpresion.h"
#include "retrieval/Reimpresion.h"
#include "retrieval/frmReimpresion.h"

namespace retrieval {

void Install() {
    later::Reimpresion::TraeDeclaracion.Install(Reimpresion::TraeDeclaracion);
    later::Reimpresion::UltimoIddt.Install([] { return Reimpresion::UltimoIddt(); });
    later::frmReimpresion::InitForm.Install(
        [](forms::Form& owner) { frmReimpresion::Abre(owner); });
}

}  // namespace retrieval
