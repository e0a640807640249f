// The item's amounts in the liquidation currency, its taxable base and amount under
// suspension, and the date at which it is taxed.
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "rt/error.h"
#include "tariff/CAraCall.h"
#include "tariff/CalculaCotiz.h"

namespace tariff {

using aracall::Falla;

namespace aracall {

// One rate lookup of a value component ("FOB", "FLETE", "SEGURO") into the liquidation
// currency at the operation date; a failure raises with the component's name.
void Convierte(const std::string& desde, const std::string& liq, const rt::Decimal& monto,
               const std::string& impExp, const char* componente, bool conSufijo,
               rt::Decimal& convertido, rt::Decimal& tasa) {
    std::string error = "0";
    // The rate is looked up for the operation date, and both the converted amount and the rate
    // come back through the references.
    if (!CruceExpo::CalculoCotizacion(desde, liq, Globales::DataBase().OperDate(), monto, "LIQ",
                                      impExp, convertido, tasa, error)) {
        const std::string nombre = componente;
        Falla("CalculoCotizacion[" + nombre + "]", conSufijo ? error + " [" + nombre + "]" : error);
    }
}

}  // namespace aracall

using aracall::Convierte;

// The rates come from the declaration's currencies and are applied to the item's own amounts. FOB
// has to go first, since its rate is the one freight and insurance may inherit. PresupuestarItem
// skips this method when the item's FOB is zero.
bool CAraCall::MontosVedidoz() {
    return rt::Extending("CAraCall.MontosVedidoz", [&] {
        CDataBase& db = Globales::DataBase();
        const std::string liq = db.PtrCNat("DEVLIQ", 1);
        ado::RecordsetPtr rs;
        if (!db.GetRs("SELECT CDDTDEVFOB, MDDTFOB, CDDTDEVFLE, MDDTFLE, CDDTDEVASS, MDDTASS, "
                      "CDDTIMPEXP FROM DDT WHERE IDDT = ?",
                      {rt::Variant(Iddt)}, rs))
            Falla("GetRs", "No se encuentra la declaración");
        const std::string impExp = UtilFnc::NzStr(rs->Value("CDDTIMPEXP"));
        const std::string devFob = UtilFnc::NzStr(rs->Value("CDDTDEVFOB"));

        // FOB, then freight and insurance, each reusing the rate of the component before
        // when its currency is empty or the same.
        rt::Decimal tasa(1), tasaFob(1), convertido;
        // Stays empty when FOB is already in the liquidation currency; the rate in force is then
        // 1.
        std::string previa;
        if (devFob != liq) {
            Convierte(devFob, liq, UtilFnc::NzDec(rs->Value("MDDTFOB")), impExp, "FOB", true,
                      convertido, tasa);
            MDDTFOB = convertido;
            tasaFob = tasa;
            previa = devFob;
        }
        // The adjustments share the currency of the FOB, so they must be converted before the loop
        // changes tasa. At a rate of 1.1, a FOB of 1000 becomes 1100.
        ConvMARTFOB = tasa * MARTFOB;
        ConvMARTAJUINC = tasa * MARTAJUINC;
        ConvMARTJUDED = tasa * MArtAjuDed;

        // Names the columns of one component and refers to the member that receives its converted
        // declared amount, which is written only when a rate is looked up.
        struct Componente {
            const char* moneda;
            const char* monto;
            const char* nombre;
            rt::Decimal& declarado;
        };
        const Componente componentes[] = {{"CDDTDEVFLE", "MDDTFLE", "FLETE", MDDTFLE},
                                          {"CDDTDEVASS", "MDDTASS", "SEGURO", MDdtAss}};
        for (const Componente& c : componentes) {
            const std::string moneda = UtilFnc::NzStr(rs->Value(c.moneda));
            if (moneda.empty() || moneda == previa) {
                // the rate in force goes on
            } else if (moneda == liq) {
                tasa = rt::Decimal(1);
            } else {
                Convierte(moneda, liq, UtilFnc::NzDec(rs->Value(c.monto)), impExp, c.nombre, true,
                          convertido, tasa);
                c.declarado = convertido;
            }
            // An empty currency is stored too. If freight has none, insurance in the FOB currency
            // is looked up again instead of matching previa.
            previa = moneda;
            if (&c == &componentes[0])
                ConvMARTFLE = tasa * MARTFLE;
            else
                ConvMARTASS = tasa * MARTASS;
        }

        const rt::Decimal flete = *ConvMARTFLE, seguro = *ConvMARTASS;  // both set above
        // For IMPEXP entry 0 the base includes freight and insurance: 1100 of FOB, 50 of freight
        // and 10 of insurance give 1160 without adjustments. Otherwise both stay out, Martinstmp
        // is deducted and the coefficient applies.
        if (db.NatPtr("IMPEXP", Globales::gCstaImpExp) == 0) {
            MArtBasImp = seguro + flete + ConvMARTFOB + ConvMARTAJUINC - ConvMARTJUDED;
        } else {
            // A zero coefficient counts as 1, since it would otherwise wipe out the base; the 1
            // stays in the member.
            if (Martcoefic.IsZero()) Martcoefic = rt::Decimal(1);
            MArtBasImp = Martcoefic * (ConvMARTFOB + ConvMARTAJUINC - ConvMARTJUDED - Martinstmp);
        }

        rt::Decimal suspendido;
        // Works from FOB, freight and insurance alone, without the adjustments.
        if (!later::BatchFnc::MontoSuspension(ConvMARTFOB + flete + seguro, suspendido))
            Falla("CalculaMartmondsp", "Error al calcular el monto disponible.");
        MArtMonDsp = suspendido;

        MArtBasDiv = MArtBasImp;
        // Divides by the FOB rate and not by tasa, which may by now belong to insurance. A base of
        // 1160 at 1.1 gives about 1054.55 in the FOB currency.
        if (devFob != liq) MArtBasDiv = MArtBasDiv / tasaFob;
        rs->Close();
        // Kept for GetInfoAraConcepts, which converts the server's base with it.
        CotDivisa = tasaFob;
        return true;
    });
}

// Picks the taxable date by the rule of the matching STR row. Without a row, or with a rule
// outside entries 1 to 5, Dartimponi keeps its value.
void CAraCall::CalcMomentoImponible() {
    rt::Extending("CAraCall.CalcMomentoImponible", [&] {
        CDataBase& db = Globales::DataBase();
        // Six places so that the index equals the catalogue entry; place 0 is not used.
        std::string m[6];
        for (int16_t i = 1; i <= 5; ++i) m[i] = db.PtrCNat("MMTIMP", i);
        std::string fecha = db.OperDate();
        ado::RecordsetPtr rs;
        if (!db.ValidaRefCompuestos("STR", "ISTA", Globales::gTipoDest, "CSTRTYPART", Carttyp,
                                    fecha, "DSTREFF", "DSTRFIN", rs))
            return;
        const std::string regla = UtilFnc::NzStr(rs->Value("CSTRFECIMP"));
        rs->Close();
        // Entries 1 and 3 leave the date empty, which PresupuestarItem answers with error 2217. An
        // empty Dddtdjv under entry 5 ends the same way.
        if (regla == m[1])
            Dartimponi.clear();
        else if (regla == m[2])
            Dartimponi = db.OperDate();
        else if (regla == m[3])
            Dartimponi.clear();
        else if (regla == m[4])
            Dartimponi = Dddtarvtrn.empty() ? db.OperDate() : Dddtarvtrn;
        else if (regla == m[5])
            Dartimponi = Dddtdjv;
    });
}

}  // namespace tariff
