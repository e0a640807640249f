// An item's share of the cover amounts (insurance, freight, adjustments, unit price), the
// sums of an amount over the other items of the declaration, and the absorption of a small
// difference between the cover's freight and insurance and the items' sums. Items of type
// "G" never take part in the sums.
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "items/BatchFnc.h"
#include "items/ItemDb.h"
#include "items/TotalesItems.h"
#include "rt/error.h"
#include "rt/text.h"

namespace BatchFnc {

namespace {

constexpr const char* kNoGrupo = "(CARTTYP IS NULL OR CARTTYP <> 'G')";

bool CompletaCaratula(const rt::Decimal& suma, const rt::Decimal& caratula) {
    return Catalogo::ComparaDecimales(rt::Variant(suma), rt::Variant(caratula), 1);
}

// The cover amount minus what the other items hold, never below 0.
rt::Decimal Resto(const rt::Decimal& caratula, const rt::Decimal& otros) {
    const rt::Decimal resto = caratula - otros;
    return resto.IsNegative() ? rt::Decimal() : resto;
}

}  // namespace

rt::Decimal SumaItems(const std::string& columna, const std::string& nartext) {
    return rt::Extending("BatchFnc.SumaItems", [&] { return ItemDb::SumaOtros(columna, nartext); });
}

void ProrrateaMontosItem(const items::CAraCallCampos& araCall, const rt::Decimal& fob,
                         rt::Decimal& seguro, rt::Decimal& flete, rt::Decimal& ajuInc,
                         rt::Decimal& ajuDed, rt::Decimal& unitario, const rt::Decimal& cantidad,
                         const std::string& nartext) {
    const rt::Decimal& fobCar = araCall.MDDTFOB;
    const rt::Decimal& assCar = araCall.MDdtAss;
    const rt::Decimal& fleCar = araCall.MDDTFLE;
    const bool ultimo = rt::Val(nartext) >= ItemDb::UltimoItem(Globales::gIddt, 0);
    bool resto = false;
    if (ultimo) {
        const rt::Decimal sFob = SumaItems("MARTFOB", nartext);
        if (CompletaCaratula(sFob + fob, fobCar)) {
            resto = true;
            const rt::Decimal sFle = SumaItems("MARTFLE", nartext);
            const rt::Decimal sAss = SumaItems("MARTASS", nartext);
            if (!CompletaCaratula(sAss + seguro, assCar)) seguro = Resto(assCar, sAss);
            if (!CompletaCaratula(sFle + flete, fleCar)) flete = Resto(fleCar, sFle);
        }
    }
    // Proportional shares; with no cover FOB there is no proportion and both stay.
    if (!resto && !fobCar.IsZero()) {
        const rt::Decimal parte = fob / fobCar;
        seguro = UtilFnc::Redondea(rt::Variant(assCar * parte), 2);
        flete = UtilFnc::Redondea(rt::Variant(fleCar * parte), 2);
    }
    if (!araCall.PorcAJUINC.IsZero()) ajuInc = fob * araCall.PorcAJUINC;
    if (!araCall.PorcAJUDED.IsZero()) ajuDed = fob * araCall.PorcAJUDED;
    if (cantidad > rt::Decimal()) unitario = UtilFnc::Redondea(rt::Variant(fob / cantidad), 5);
}

bool AjustaDiferenciasCaratula(const rt::Decimal& fobCaratula, const rt::Decimal& /*fleCaratula*/,
                               const rt::Decimal& /*assCaratula*/, double tolerancia) {
    CDataBase& db = Globales::DataBase();
    const rt::Variant iddt(Globales::gIddt);
    ado::RecordsetPtr sumas;
    if (!db.GetRs(std::string("SELECT SUM(MARTFOB) AS FOB, SUM(MARTFLE) AS FLE, SUM(MARTASS) AS "
                              "ASS FROM ART WHERE IDDT = ? AND ") +
                      kNoGrupo,
                  {iddt}, sumas))
        return false;
    if (UtilFnc::NzDec(sumas->Value("FOB")) != fobCaratula) return false;
    ado::RecordsetPtr ddt;
    if (!db.GetRs("SELECT MDDTFLE, MDDTASS FROM DDT WHERE IDDT = ?", {iddt}, ddt)) return false;
    const rt::Decimal dFle =
        UtilFnc::NzDec(ddt->Value("MDDTFLE")) - UtilFnc::NzDec(sumas->Value("FLE"));
    const rt::Decimal dAss =
        UtilFnc::NzDec(ddt->Value("MDDTASS")) - UtilFnc::NzDec(sumas->Value("ASS"));
    const rt::Decimal tope = rt::Decimal::FromDouble(tolerancia);
    if (dFle > tope || dAss > tope) return false;
    // The item that takes the difference: the non-"G" item with the lowest NART.
    ado::RecordsetPtr art;
    if (!db.GetRs(std::string("SELECT IDDT, NART, MARTFLE, MARTASS FROM ART WHERE IDDT = ? AND ") +
                      kNoGrupo + " ORDER BY NART",
                  {iddt}, art, CDataBase::kCmdText, CDataBase::kRsReadWrite))
        return false;
    // A difference that would leave the item a negative amount stays unabsorbed.
    bool escrito = false;
    for (const auto& [columna, diferencia] : {std::pair{"MARTFLE", dFle}, {"MARTASS", dAss}}) {
        const rt::Decimal nuevo = UtilFnc::NzDec(art->Value(columna)) + diferencia;
        if (nuevo.IsNegative()) continue;
        art->SetValue(columna, rt::Variant(nuevo));
        escrito = true;
    }
    if (!escrito) return false;
    art->Update();
    art->UpdateBatch();
    return true;
}

}  // namespace BatchFnc
