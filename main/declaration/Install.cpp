#include "declaration/Install.h"

#include "core/later/BCompartido.h"
#include "declaration/BCompartido.h"

namespace declaration {

void Install() {
    later::BCompartido::VerifModifDDT.Install(
        [](const std::string& iddt) { return static_cast<int>(BCompartido::VerifModifDDT(iddt)); });
    later::BCompartido::CodigoIndicador.Install(BCompartido::CodigoIndicador);
    later::BCompartido::TextoAntesDeBarra.Install(BCompartido::TextoAntesDeBarra);
}

}  // namespace declaration
