#include "revenue/Install.h"

#include "core/later/LiqMan.h"
#include "core/later/frmConGtias.h"
#include "core/later/frmSubCuenta.h"
#include "revenue/LiqMan.h"
#include "revenue/frmConGtias.h"
#include "revenue/frmConstitGtias.h"
#include "revenue/frmDetGar.h"
#include "core/later/frmConstitGtias.h"
#include "revenue/frmLiqMan.h"
#include "core/later/frmLiqMan.h"
#include "revenue/frmSubCuenta.h"

namespace revenue {

void Install() {
    // Each part of the group installs its entries here, one block per part.

    // The pending-liquidation download: the main window deletes the local copy once the
    // payment of a pending liquidation ends.
    later::LiqMan::BorraLiquidacion.Install(LiqMan::BorraLiquidacion);
    // The picker of a pending liquidation, which downloads it for the general budget's
    // payment mode; each use starts from a fresh form.
    later::frmLiqMan::InitForm.Install(frmLiqMan::Abre);

    // The guarantee query: from the menu without filters, and behind the budgets'
    // "Co&nsultar" fixed to the importer; each opening starts from a fresh form.
    later::frmConGtias::InitForm.Install(
        [](const std::string& pEtaGar, const std::string& pTipoGar, forms::Form& owner) {
            frmConGtias::Abre(pEtaGar, pTipoGar, owner);
        });
    later::frmConGtias::Consulta.Install(frmConGtias::Consulta);
    // The cash-guarantee form of the menu's three entries; each opening starts afresh.
    later::frmConstitGtias::InitForm.Install(frmConstitGtias::Abre);
    // The guarantee detail behind the query's double click; closing it picks the guarantee.
    frmDetGar::InitForm.Install(frmDetGar::Ventana::Abre);

    // The sub-account query: from the menu as a pure query, and as the budgets' deposit
    // picker; each opening starts from a fresh form.
    later::frmSubCuenta::InitForm.Install([](const std::string& origen, const std::string& tipo,
                                             forms::Form* llamador, bool pAduanaLocal,
                                             forms::Form& owner) {
        frmSubCuenta::Abre("", "", origen, tipo, llamador ? llamador : &owner, pAduanaLocal);
    });
    later::frmSubCuenta::Consulta.Install(
        [](const std::string& cuit, const std::string& nombre, const std::string& origen,
           const std::string& tipo, forms::Form& owner, bool pAduanaLocal) {
            return frmSubCuenta::Abre(cuit, nombre, origen, tipo, &owner, pAduanaLocal);
        });
}

}  // namespace revenue
