// The tariff call record of a batch item filled from its ART row, as the item form fills
// its own from its fields: what the budget of the total validation sends.
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "items/BatchFnc.h"
#include "items/CAraCall.h"
#include "rt/error.h"

namespace BatchFnc {

void LoadAraProperties(ado::Recordset& art, items::CAraCall& araCall,
                       const std::shared_ptr<arancel::IVedidoz>& araPresup, forms::Form& ventana) {
    rt::Extending("BatchFnc.LoadAraProperties", [&] {
        auto texto = [&](const char* columna) { return UtilFnc::NzStr(art[columna]); };
        auto numero = [&](const char* columna) { return UtilFnc::NzDec(art[columna]); };
        items::CAraCall& m = araCall;
        m.Ista = Globales::gTipoDest;
        m.Iespnce = texto("IESPNCE");
        m.Iespnalgat = texto("IESPNALGAT");
        m.CArtAcu = texto("LISTA");
        m.Cartpayori = texto("CARTPAYORI");
        m.Cartuso = texto("CARTUSO");
        m.Cartpayprc = texto("CARTPAYPRC");
        m.Qartuntdcl = numero("QARTUNTDCL");
        m.Cartuntdcl = texto("CARTUNTDCL");
        m.Qartkgrnet = numero("QARTKGRNET");
        m.Martcoefic = numero("MARTCOEFIC");
        m.Qartunde = numero("QARTDE");
        m.QartuntEst = numero("QARTUNTEST");
        m.Nartprdfin = texto("NARTPRDFIN");
        m.Carttyp = texto("CARTTYP");
        m.Martinstmp = numero("MARTINSTMP");
        m.Martinscon = numero("MARTINSCON");
        m.CartcodEan = texto("CARTCODEAN");
        m.MARTFOB = numero("MARTFOB");
        m.MARTAJUINC = numero("MARTAJUINC");
        m.MArtAjuDed = numero("MARTAJUDED");
        m.MARTFLE = numero("MARTFLE");
        m.MARTASS = numero("MARTASS");
        m.Nart = texto("NART");
        m.nartext = texto("NARTEXT");
        m.CartPagReg = texto("CARTPAGREG");
        m.CartCalDst = texto("CARTCALDST");
        m.Melquin = araPresup;
        m.hWndForm = &ventana;
    });
}

}  // namespace BatchFnc
