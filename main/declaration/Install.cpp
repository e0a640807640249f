#include "declaration/Install.h"

#include "core/later/BCompartido.h"
#include "core/later/Conversiones.h"
#include "core/later/FDdtModelo.h"
#include "core/later/FEligeIddt.h"
#include "declaration/BCompartido.h"
#include "declaration/FDdtModelo.h"
#include "declaration/FEligeIddt.h"
#include "declaration/FrmLapi.h"
#include "declaration/frmIC05aIC04.h"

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
    later::Conversiones::frmIC05aIC04.Install([](bool, forms::Form& owner) {
        frmIC05aIC04 forma;
        forma.InitForm(owner);
        if (forma.IsLoaded()) forma.Unload();
    });
    later::Conversiones::frmLAPI.Install([](forms::Form& owner) { FrmLapi::Abre(true, owner); });
    later::Conversiones::frmLAPI2.Install([](forms::Form& owner) { FrmLapi::Abre(false, owner); });
}

}  // namespace declaration
