/*
 * Computes the minimum quantity of a certificate's input lines and tests the used quantities
 * against their bounds. CalculoMinIns must run before VerifInsProd, since it sets the minimum read
 * there; it also zeroes the used quantities, so these have to be entered between the two calls.
 * Both checks run the same walk and differ in their bounds and error numbers.
 */
#include "certification/CCtc.h"

#include <utility>

namespace Ctc {

namespace {

// The walk shared by both checks: the first line that fails, with the number of its
// first failing test (nothing used, below, above); both bounds are inclusive.
template <class Min, class Max>
bool Verifica(CCtc& ctc, int32_t& pErrNro, int32_t bajo, int32_t alto, Min min, Max max) {
    const CInsumos& insumos = Insumos(ctc);
    const int32_t n = insumos.Count();
    for (int32_t i = 1; i <= n; ++i) {
        const CInsumo& ins = *insumos.Item(i);
        const rt::Decimal usada = ins.CantUtil();
        int32_t numero = 0;
        // Zero is tested first, so an unused input gives 159 even when its minimum is 0. With
        // bounds 10 to 12, a use of 12 passes and 12.01 gives alto.
        if (usada.IsZero())
            numero = 159;
        else if (usada < min(ins))
            numero = bajo;
        else if (usada > max(ins))
            numero = alto;
        if (numero != 0) {
            pErrNro = numero;
            return false;
        }
    }
    return true;
}

}  // namespace

CInsumos& Insumos(CCtc& ctc) {
    if (!ctc.InsumosHeld()) ctc.HoldInsumos(std::make_shared<CInsumos>());
    return *ctc.InsumosHeld();
}

void SetInsumos(CCtc& ctc, std::shared_ptr<CInsumos> insumos) {
    ctc.HoldInsumos(std::move(insumos));
}

void CalculoMinIns(CCtc& ctc, const rt::Decimal& pQDec) {
    CInsumos& insumos = Insumos(ctc);
    const int32_t n = insumos.Count();
    for (int32_t i = 1; i <= n; ++i) {
        CInsumo& ins = *insumos.Item(i);
        ins.CalculaCantMin(pQDec, ctc.Cantidad());
        ins.SetCantUtil(rt::Decimal());
    }
}

bool VerifInsProd(CCtc& ctc, int32_t& pErrNro) {
    return Verifica(
        ctc, pErrNro, 160, 161,
        [](const CInsumo& i) { return i.CantMin().value_or(rt::Decimal()); },
        [](const CInsumo& i) { return i.CantMax(); });
}

bool VerifResProd(CCtc& ctc, int32_t& pErrNro) {
    return Verifica(
        ctc, pErrNro, 163, 164, [](const CInsumo& i) { return i.CantMinResId(); },
        [](const CInsumo& i) { return i.CantMaxResId(); });
}

}  // namespace Ctc
