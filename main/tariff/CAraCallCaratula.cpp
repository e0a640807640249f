// The cover-level tariff call of the general budget (item "0000") and its cover totals.
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "rt/error.h"
#include "tariff/CAraCall.h"

namespace tariff {

using aracall::Convierte;
using aracall::Falla;

// Amounts first, then the control call, then its answers. The result is either true or an empty
// variant, so a caller must test for empty and not for false. With a zero cover FOB the amounts
// step is skipped and the converted fields keep what they held.
rt::Variant CAraCall::PresupuestarCaratula() {
    return rt::Extending("CAraCall.PresupuestarCaratula", [&] {
        if (!MDDTFOB.IsZero()) MontosVedidozPrg();
        if (!ExecVedidoz()) return rt::Variant();
        return GetAraMem() ? rt::Variant(true) : rt::Variant();
    });
}

// Sums the items' taxable base and brings the cover amounts into the liquidation currency. An
// amount already in that currency is taken as it is, without a rate lookup.
bool CAraCall::MontosVedidozPrg() {
    return rt::Extending("CAraCall.MontosVedidozPrg", [&] {
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        db.GetRs("SELECT SUM(MARTBASIMP) AS TOTAL FROM ART WHERE IDDT = ?", {rt::Variant(Iddt)},
                 rs);
        // SUM over no items yields a Null, which NzDec turns into zero.
        MDdtBasImp = rs->Eof() ? rt::Decimal() : UtilFnc::NzDec(rs->Value("TOTAL"));
        rs->Close();
        const std::string liq = db.PtrCNat("DEVLIQ", 1);
        if (!db.GetRs("SELECT CDDTDEVFOB, MDDTFOB, CDDTDEVFLE, MDDTFLE, CDDTDEVASS, MDDTASS, "
                      "CDDTIMPEXP FROM DDT WHERE IDDT = ?",
                      {rt::Variant(Iddt)}, rs))
            Falla("GetRs", "No se encuentra la declaración");
        const std::string impExp = UtilFnc::NzStr(rs->Value("CDDTIMPEXP"));
        // The FOB rate starts at 1, the right value when no conversion is needed. It has its own
        // variable so that the freight and insurance lookups, which share tasa, cannot overwrite
        // it.
        rt::Decimal tasaFob(1), tasa, convertido;
        const std::string devFob = UtilFnc::NzStr(rs->Value("CDDTDEVFOB"));
        ConvMDDTFOB = UtilFnc::NzDec(rs->Value("MDDTFOB"));
        if (devFob != liq) {
            Convierte(devFob, liq, ConvMDDTFOB, impExp, "FOB", false, convertido, tasaFob);
            ConvMDDTFOB = convertido;
        }
        const std::string devFle = UtilFnc::NzStr(rs->Value("CDDTDEVFLE"));
        // Freight without a currency leaves the field untouched; if it was never set,
        // AraLoadInfoPrgn sends it as an empty text.
        if (!devFle.empty()) {
            ConvMARTFLE = UtilFnc::NzDec(rs->Value("MDDTFLE"));
            if (devFle != liq) {
                Convierte(devFle, liq, *ConvMARTFLE, impExp, "FLETE", false, convertido, tasa);
                ConvMARTFLE = convertido;
            }
        }
        const std::string devAss = UtilFnc::NzStr(rs->Value("CDDTDEVASS"));
        if (!devAss.empty()) {
            ConvMARTASS = UtilFnc::NzDec(rs->Value("MDDTASS"));
            if (devAss != liq) {
                Convierte(devAss, liq, *ConvMARTASS, impExp, "SEGURO", false, convertido, tasa);
                ConvMDDTASS = convertido;
            }
        }
        rs->Close();
        // The call keeps the rate of the FOB. It is assigned after all the conversions, so a
        // failed one leaves the former rate.
        CotDivisa = tasaFob;
        return true;
    });
}

}  // namespace tariff
