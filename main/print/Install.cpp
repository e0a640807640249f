#include "print/Install.h"

#include "core/later/ImpCaratula.h"
#include "core/later/Impresion.h"
#include "print/CImpCarItem.h"
#include "print/CImpCaratula.h"
#include "print/Impresiones.h"

namespace print {

void Install() {
    // Each part of the group installs its entries here, one block per part:
    // -- print dialog, preview, stored files
    // -- reverse sides
    later::Impresion::ImprimirReversos.Install([] { Impresiones::ImprimirReversos(); });
    // -- cover sheet and continuation sheet builders
    later::ImpCaratula::NuevaCaratula.Install(
        []() -> std::unique_ptr<later::ImpCaratula::ICImpCaratula> {
            return std::make_unique<CImpCaratula>();
        });
    later::ImpCaratula::NuevaCarItem.Install(
        []() -> std::unique_ptr<later::ImpCaratula::ICImpCarItem> {
            return std::make_unique<CImpCarItem>();
        });
}

}  // namespace print
