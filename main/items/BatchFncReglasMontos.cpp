// The item field rules of amounts and quantities: FOB, insurance and freight against the
// cover and the other items, adjustments, inputs, coefficient, the declared, statistical
// and net-weight quantities with the quantities that follow them by unit, the sub-item,
// input and cancellation quantities, the whole item, a document's presence and the
// product code.
#include <string>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "items/BatchFnc.h"
#include "items/BatchFncModo.h"
#include "items/ItemDb.h"

namespace BatchFnc {
namespace {

using modo::Rechaza;

// A default-built Decimal serves as zero, both as the limit in the sign tests and as the value
// that resets a quantity.
const rt::Decimal kCero;

// Refused with the message when the amount is below 0 (0 passes).
bool NoNegativo(const rt::Decimal& monto, int32_t numero, std::string& codigo) {
    // Rechaza reports and answers false, so the expression is already the rule's answer.
    return monto < kCero ? Rechaza(numero, codigo) : true;
}
// Refused with the message when the amount is 0 or below.
bool Positivo(const rt::Decimal& monto, int32_t numero, std::string& codigo) {
    return monto <= kCero ? Rechaza(numero, codigo) : true;
}

// Insurance and freight: within the cover and, with the other items, within it; usage 0
// requires an amount above 0.
bool MontoCaratula(int32_t uso, const rt::Decimal& monto, const rt::Decimal& caratula,
                   const std::string& tipo, const std::string& nartext, const char* columna,
                   int32_t excede, int32_t suma, int32_t falta, std::string& codigo) {
    // An item of type "G" skips both cover checks, and so does an amount of 0, which cannot exceed
    // anything. The item alone is compared first: with a cover of 100, an amount of 120 gets the
    // excede number, while 60 passes that test and is left to the sum with the other items.
    if (monto > kCero && tipo != "G") {
        if (monto > caratula) return Rechaza(excede, codigo);
        if (!ItemDb::SumaItems(rt::Variant(monto), columna, rt::Variant(caratula), tipo, nartext))
            return Rechaza(suma, codigo);
    }
    // Applies to type "G" as well. An amount of 0 passes for usage 1 but is refused with the falta
    // number for usage 0.
    if (uso != 0) return true;
    return Positivo(monto, falta, codigo);
}

}  // namespace

// ---- FOB, insurance and freight ----

bool ValidaMartFob(const rt::Decimal& fob, const rt::Decimal& fobCaratula, const std::string& tipo,
                   const std::string& nartext, std::string& codigo) {
    // Comes before the exit for "G", so those items need a FOB above 0 too, although they are not
    // compared with the cover.
    if (!Positivo(fob, 2134, codigo)) return false;
    if (tipo == "G") return true;
    // One hundredth of excess is tolerated: against a cover of 100.00, 100.01 passes and 100.02 is
    // refused. Parsing the limit from text avoids the binary rounding of a double 0.01, which
    // matters exactly at that edge.
    if (fob - fobCaratula > rt::Decimal::Parse("0.01")) return Rechaza(2130, codigo);
    if (!ItemDb::SumaItems(rt::Variant(fob), "MARTFOB", rt::Variant(fobCaratula), tipo, nartext))
        return Rechaza(2131, codigo);
    return true;
}

bool ValidaMsbtFob(const rt::Decimal& fob, std::string& codigo) {
    return Positivo(fob, 2134, codigo);
}

bool ValidaMartAss(int32_t uso, const rt::Decimal& seguro, const rt::Decimal& seguroCaratula,
                   const std::string& tipo, const std::string& nartext, std::string& codigo) {
    // The three numbers follow the parameter order of MontoCaratula: above the cover alone, above
    // it with the other items, and missing for usage 0. Swapping them would still compile but
    // report the wrong reason.
    return MontoCaratula(uso, seguro, seguroCaratula, tipo, nartext, "MARTASS", 9074, 9075, 9076,
                         codigo);
}

bool ValidaMartFle(int32_t uso, const rt::Decimal& flete, const rt::Decimal& fleteCaratula,
                   const std::string& tipo, const std::string& nartext, std::string& codigo) {
    return MontoCaratula(uso, flete, fleteCaratula, tipo, nartext, "MARTFLE", 9071, 9072, 9073,
                         codigo);
}

// ---- Signs, coefficient ----

bool ValidaMartAjuInc(const rt::Decimal& monto, std::string& codigo) {
    // Adjustments may be 0, unlike the quantities further down, which must be above 0.
    return NoNegativo(monto, 4050, codigo);
}
bool ValidaMartAjuDed(const rt::Decimal& monto, std::string& codigo) {
    return NoNegativo(monto, 4050, codigo);
}
bool ValidaMartInsCon(const rt::Decimal& monto, std::string& codigo) {
    return NoNegativo(monto, 2135, codigo);
}
bool ValidaMartInsTmp(const rt::Decimal& monto, std::string& codigo) {
    return NoNegativo(monto, 2135, codigo);
}

bool ValidaQafiCanc(const rt::Decimal& cantidad, std::string& codigo) {
    return Positivo(cantidad, 2135, codigo);
}
bool ValidaQartUntApu(const rt::Decimal& cantidad, std::string& codigo) {
    return Positivo(cantidad, 2135, codigo);
}
bool ValidaQsbtUntEst(const rt::Decimal& cantidad, std::string& codigo) {
    return Positivo(cantidad, 2135, codigo);
}
bool ValidaSCant(const rt::Decimal& cantidad, std::string& codigo) {
    return Positivo(cantidad, 2135, codigo);
}
bool ValidaSCantEsp(const rt::Decimal& cantidad, std::string& codigo) {
    return Positivo(cantidad, 2135, codigo);
}

// The ceiling applies only to import/export option 0 and includes 100 itself; a lower limit is not
// checked.
bool ValidaMartCoefic(const rt::Decimal& coeficiente, std::string& codigo) {
    if (Globales::DataBase().NatPtr("IMPEXP", Globales::gCstaImpExp) == 0 &&
        coeficiente > rt::Decimal(100))
        return Rechaza(2145, codigo);
    return true;
}

// ---- Quantities ----

bool ValidaQartUntDcl(const rt::Decimal& cantidad, const rt::Decimal& fob, rt::Decimal& unitario,
                      const std::string& unidad, const std::string& unidadEst,
                      rt::Decimal& cantidadEst, rt::Decimal& kilos, const std::string& unidadEsp,
                      rt::Decimal& cantidadEsp, std::string& codigo) {
    // Must stay ahead of the division below, since it is what rules out a divisor of 0.
    if (!Positivo(cantidad, 2135, codigo)) return false;
    // Five decimals, as in ProrrateaMontosItem, so both ways give the same unit price: a FOB of
    // 100 over 3 units gives 33.33333.
    unitario = UtilFnc::Redondea(rt::Variant(fob / cantidad), 5);
    // Without this guard an empty unit would match an empty statistical or specific unit and
    // overwrite its quantity.
    if (!unidad.empty()) {
        // Only quantities in the same unit follow the declared one; the rest keep their values.
        // With 50 in "01", statistical unit "01" and specific unit "02", cantidadEst and kilos
        // become 50 and cantidadEsp stays. Unit "01" is the one whose quantity is the net weight.
        if (unidadEst == unidad) cantidadEst = cantidad;
        if (unidadEsp == unidad) cantidadEsp = cantidad;
        if (unidad == "01") kilos = cantidad;
    }
    return true;
}

bool ValidaQartUntEst(const rt::Decimal& cantidadEst, const std::string& unidad,
                      const std::string& unidadEst, rt::Decimal& kilos, rt::Decimal& cantidad,
                      std::string& codigo) {
    if (!Positivo(cantidadEst, 2135, codigo)) return false;
    // The declared quantity is reset to 0 when the units differ, so its previous value does not
    // survive. In ValidaQartUntDcl a quantity in another unit is left untouched instead.
    cantidad = unidadEst == unidad ? cantidadEst : kCero;
    if (unidadEst == "01") kilos = cantidadEst;
    return true;
}

bool ValidaQartKgrNet(const rt::Decimal& kilos, const std::string& unidadEst,
                      const rt::Decimal& cantidadEst, std::string& codigo) {
    if (!Positivo(kilos, 2135, codigo)) return false;
    // A statistical quantity of 0 counts as not yet given and is not compared. With unit "01" and
    // 50 declared there, a net weight of 49.5 is refused.
    if (unidadEst == "01" && cantidadEst != kCero && cantidadEst != kilos)
        return Rechaza(2122, codigo);
    return true;
}

// ---- The whole item ----

bool CoincideKgrNet(const rt::Decimal& kilos, const std::string& unidad,
                    const rt::Decimal& cantidad) {
    // With no unit or no net weight there is nothing to compare, so the check passes.
    if (unidad.empty() || kilos == kCero) return true;
    return !(unidad == "01" && cantidad != kilos);
}

// Checks the finished item as a whole and changes none of its values, whereas the single-field
// rules above may fill in related quantities. The first failing check decides the number reported.
bool ValidaMontosItem(const rt::Decimal& fob, const rt::Decimal& ajuDed, const rt::Decimal& ajuInc,
                      const rt::Decimal& kilos, const std::string& unidad,
                      const rt::Decimal& cantidad, const std::string& unidadEst,
                      const rt::Decimal& cantidadEst, const std::string& unidadEsp,
                      const rt::Decimal& cantidadEsp, std::string& codigo) {
    if (!Positivo(fob, 2134, codigo)) return false;
    // Both sides are rounded to six decimals, so differences beyond them do not refuse the item.
    // The deduction may equal the total: with a FOB of 100 and an increase of 10, 110 passes and
    // 110.000001 is refused.
    if (UtilFnc::Redondea(rt::Variant(ajuDed), 6) > UtilFnc::Redondea(rt::Variant(fob + ajuInc), 6))
        return Rechaza(2132, codigo);
    // The net weight is held against the declared, statistical and specific quantities in turn,
    // each with its own number to show which one disagrees.
    if (!CoincideKgrNet(kilos, unidad, cantidad)) return Rechaza(2123, codigo);
    if (!CoincideKgrNet(kilos, unidadEst, cantidadEst)) return Rechaza(2122, codigo);
    if (!CoincideKgrNet(kilos, unidadEsp, cantidadEsp)) return Rechaza(2121, codigo);
    // Quantities in the same unit must be equal, whatever that unit is: 10 declared and 12
    // statistical, both in "02", give 2160. Two empty units also count as the same unit.
    if (unidadEst == unidad && cantidadEst != cantidad) return Rechaza(2160, codigo);
    if (unidadEsp == unidad && cantidadEsp != cantidad) return Rechaza(2161, codigo);
    if (unidadEsp == unidadEst && cantidadEsp != cantidadEst) return Rechaza(2162, codigo);
    return true;
}

// ---- Presence of a document, product code ----

bool ValidaPresencia(const std::string& presencia, std::string& codigo) {
    // The test for empty text keeps a blank presence from passing should one of the global codes
    // itself be empty.
    const bool esSiNo =
        !presencia.empty() && (presencia == Globales::gCodSi || presencia == Globales::gCodNo);
    return esSiNo ? true : Rechaza(2150, codigo);
}

bool ValidaEAN(std::string&, std::string&) {
    return true;
}

}  // namespace BatchFnc
