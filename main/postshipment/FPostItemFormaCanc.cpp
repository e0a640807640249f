// FPostItem as the items group's cancellation checks read it: the shipped quantity and
// the field the broker is taken back to.
#include "core/UtilFnc.h"
#include "postshipment/FPostItem.h"

void FPostItem::EnfocaDeclaracionApu() {
    if (acIddtApu.Enabled() && acIddtApu.Visible()) acIddtApu.SetFocus();
}

rt::Decimal FPostItem::CantidadDeclarada() {
    return UtilFnc::NzDec(AcQartuntdcl.Value());
}
