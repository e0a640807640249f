/*
 * Fills the function slots of later::Impresion and later::ImpCaratula, so that callers reach the
 * print code without including its headers. The lambdas capture nothing; they either run a print
 * routine or build a new sheet builder behind its interface.
 */
#include "print/Install.h"

#include "core/later/ImpCaratula.h"
#include "core/later/Impresion.h"
#include "print/CImpCarItem.h"
#include "print/CImpCaratula.h"
#include "print/Impresiones.h"
#include "print/Impresoras.h"
#include "print/frmImpArchivo.h"
#include "print/frmNewImpresion.h"

namespace print {

void Install() {
    // Each part of the group installs its entries here, one block per part:
    // -- print dialog, preview, stored files
    later::Impresion::Impresoras.Install([] { return Impresoras(); });
    // canal, ramo and morado are all strings, so a changed order here would still compile and swap
    // the texts. The dialog object lives for this one call.
    later::Impresion::ImprimirDeclaracion.Install(
        [](int16_t operacion, const std::string& canal, const std::string& ramo,
           const std::string& morado, const std::string& idOrigen, const std::string& idProv,
           const std::string& fecha, const std::string& organismo, const std::string& estado) {
            frmNewImpresion dialogo;
            return dialogo.ImprimirDeclaracion(operacion, canal, ramo, morado, idOrigen, idProv,
                                               fecha, organismo, estado);
        });
    later::Impresion::frmImpArchivo.Install([](forms::Form& owner) { frmImpArchivo::Abre(owner); });
    // -- reverse sides
    later::Impresion::ImprimirReversos.Install([] { Impresiones::ImprimirReversos(); });
    // -- cover sheet and continuation sheet builders
    later::ImpCaratula::NuevaCaratula.Install(
        []() -> std::unique_ptr<later::ImpCaratula::ICImpCaratula> {
            // The caller owns the builder it gets, and a new one per call keeps the fields of two
            // covers apart.
            return std::make_unique<CImpCaratula>();
        });
    later::ImpCaratula::NuevaCarItem.Install(
        []() -> std::unique_ptr<later::ImpCaratula::ICImpCarItem> {
            return std::make_unique<CImpCarItem>();
        });
}

}  // namespace print
