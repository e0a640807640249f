#include "certification/Install.h"

#include <cstdint>

#include "certification/FTrfDec.h"
#include "certification/frmCtc.h"
#include "core/later/Certificados.h"

namespace certification {

void Install() {
    // Each part of the group installs its entries here, one block per part.

    // The registration of provisional certificates, opened from the main window's menu in
    // its three modes; each opening starts from a fresh form.
    later::Certificados::frmCtc.Install([](int16_t pModo, forms::Form& owner) {
        frmCtc registro;
        registro.InitForm(pModo, &owner);
        if (registro.IsLoaded()) registro.Unload();
    });

    // The transfer of an officialised declaration to the centraliser; each opening starts
    // from a fresh form.
    later::Certificados::FTrfDec.Install([](forms::Form& owner) {
        FTrfDec transferencia;
        transferencia.InitForm(&owner);
        if (transferencia.IsLoaded()) transferencia.Unload();
    });
}

}  // namespace certification
