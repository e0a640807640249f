#include "declaration/InstallCaratula.h"

#include "core/later/FCaratula.h"
#include "declaration/FCaratula.h"
#include "declaration/FIngBrutos.h"

namespace declaration {

void InstallCaratula() {
    later::FCaratula::SetModo.Install([](int16_t modo) { FCaratula::SetModo(modo); });
    later::FCaratula::InitForm.Install([] { FCaratula::InitForm(); });
    later::FCaratula::FIngBrutos.Install([](forms::Form& owner) { FIngBrutos::Muestra(owner); });
    later::FCaratula::AcIstaValue.Install([] {
        FCaratula* f = FCaratula::Actual();
        return f ? f->AcIsta.Value().ToString() : std::string();
    });
    later::FCaratula::AcIstaSetFocus.Install([] {
        FCaratula* f = FCaratula::Actual();
        if (f && f->AcIsta.CanFocus()) f->AcIsta.SetFocus();
    });
}

}  // namespace declaration
