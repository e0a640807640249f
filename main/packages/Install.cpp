#include "packages/Install.h"

#include "core/later/FBultos.h"
#include "core/later/frmConBultos.h"
#include "packages/FBultos.h"
#include "packages/frmConBultos.h"

namespace packages {

void Install() {
    later::FBultos::InitForm.Install([](forms::Form&) { FBultos::InitForm(); });
    later::frmConBultos::InitForm.Install([](forms::Form& owner) { AbreConBultos(owner); });
}

}  // namespace packages
