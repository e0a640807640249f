#include "declaration/Install.h"

#include "core/later/BCompartido.h"
#include "core/later/FDdtModelo.h"
#include "core/later/FEligeIddt.h"
#include "declaration/BCompartido.h"
#include "declaration/FDdtModelo.h"
#include "declaration/FEligeIddt.h"

namespace declaration {

void Install() {
    later::BCompartido::VerifModifDDT.Install(
        [](const std::string& iddt) { return static_cast<int>(BCompartido::VerifModifDDT(iddt)); });
    later::BCompartido::CodigoIndicador.Install(BCompartido::CodigoIndicador);
    later::BCompartido::TextoAntesDeBarra.Install(BCompartido::TextoAntesDeBarra);
    later::FEligeIddt::SetModo.Install([](int16_t modo) { FEligeIddt::gModo = modo; });
    later::FEligeIddt::InitForm.Install([] { FEligeIddt::InitForm(); });
    later::FDdtModelo::Init.Install(
        [](int16_t modo, forms::Form& owner) { FDdtModelo::Init(modo, owner); });
}

}  // namespace declaration
