// The certificate object: each input's bounds for a declared quantity and the two checks
// of the quantities discharged.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "certification/CCtc.h"
#include "rt/error.h"

namespace {

// Parsing from text keeps the decimals exact; a limit such as 5.5 or 5.0001 does not pass through
// a binary double.
rt::Decimal D(const char* s) {
    return rt::Decimal::Parse(s);
}

// Certificate 100; one input of 50 with waste 10 and residue 20, declared 10.
CCtc CertificadoObjeto(double merma = 10, double resid = 20) {
    // The bounds are computed last, from the quantity and the input set before: 10 of 100 is a
    // tenth, so the input of 50 needs 5.
    CCtc c;
    c.SetICTC("CTC00000000001");
    c.SetCantidad(D("100"));
    Ctc::Insumos(c).Add(1, "1111.11.11", "07", D("50"), merma, resid);
    Ctc::CalculoMinIns(c, D("10"));
    return c;
}

// Waste widens the minimum upwards: 5 plus 10% is 5.5. The residue bounds are 20% of those two, 1
// and 1.1. The used quantity starts at zero.
TEST(CCtcObjeto, BoundsOfAnInputForTheDeclaredQuantity) {
    CCtc c = CertificadoObjeto();
    const CInsumo& i = *Ctc::Insumos(c).Item(1);
    EXPECT_EQ(i.CantMin(), D("5"));
    EXPECT_EQ(i.CantMax(), D("5.5"));
    EXPECT_EQ(i.CantMinResId(), D("1"));
    EXPECT_EQ(i.CantMaxResId(), D("1.1"));
    EXPECT_TRUE(i.CantUtil().IsZero());
}

// Both limits are inclusive in both checks. Zero used gives 159 in either; otherwise 160 and 161
// mean below and above the input bounds, 163 and 164 below and above the residue bounds. A passing
// check leaves the error as it was, here -1.
TEST(CCtcObjeto, UsedQuantitiesAgainstTheInputBoundsAndTheResidueBounds) {
    struct Caso {
        const char* usada;
        bool insumoPasa;
        int32_t insumoError;
        bool residuoPasa;
        int32_t residuoError;
    };
    const Caso casos[] = {
        {"5", true, -1, false, 164},      {"5.2", true, -1, false, 164},
        {"5.5", true, -1, false, 164},    {"4.99", false, 160, false, 164},
        {"5.51", false, 161, false, 164}, {"0", false, 159, false, 159},
        {"-1", false, 160, false, 163},   {"1", false, 160, true, -1},
        {"1.1", false, 160, true, -1},    {"0.99", false, 160, false, 163},
        {"1.11", false, 160, false, 164},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.usada);
        CCtc c = CertificadoObjeto();
        // Set after the bounds are computed, since computing them clears the used quantity.
        Ctc::Insumos(c).Item(1)->SetCantUtil(D(k.usada));
        int32_t error = -1;
        EXPECT_EQ(Ctc::VerifInsProd(c, error), k.insumoPasa);
        EXPECT_EQ(error, k.insumoError);
        error = -1;
        EXPECT_EQ(Ctc::VerifResProd(c, error), k.residuoPasa);
        EXPECT_EQ(error, k.residuoError);
    }
}

// With no waste, minimum and maximum are both 5, so 5.0001 already gives 161. With no residue both
// residue bounds are 0, and the 5 used lies above them.
TEST(CCtcObjeto, WithoutWasteOnlyTheMinimumPassesAndWithoutResidueTheResidueCheckFails) {
    CCtc c = CertificadoObjeto(0, 0);
    int32_t error = 0;
    Ctc::Insumos(c).Item(1)->SetCantUtil(D("5"));
    EXPECT_TRUE(Ctc::VerifInsProd(c, error));
    EXPECT_FALSE(Ctc::VerifResProd(c, error));
    EXPECT_EQ(error, 164);
    Ctc::Insumos(c).Item(1)->SetCantUtil(D("5.0001"));
    EXPECT_FALSE(Ctc::VerifInsProd(c, error));
    EXPECT_EQ(error, 161);
}

TEST(CCtcObjeto, OnlyTheFirstFailingInputIsReported) {
    CCtc c = CertificadoObjeto();
    Ctc::Insumos(c).Add(2, "2222.22.22", "07", D("20"), 0, 0);
    Ctc::Insumos(c).Add(3, "3333.33.33", "07", D("20"), 0, 0);
    // Computed again because the helper ran before inputs 2 and 3 were added; each of them needs
    // 20 x 0.1 = 2.
    Ctc::CalculoMinIns(c, D("10"));
    auto& ins = Ctc::Insumos(c);
    ins.Item(1)->SetCantUtil(D("5"));
    ins.Item(2)->SetCantUtil(D("3"));  // above its 2
    ins.Item(3)->SetCantUtil(D("1"));  // below its 2
    int32_t error = 0;
    EXPECT_FALSE(Ctc::VerifInsProd(c, error));
    // Input 3 alone would give 160; 161 shows that the check stopped at input 2.
    EXPECT_EQ(error, 161);
}

// The error comes before any line is written, so the earlier minimum and the used quantity both
// survive.
TEST(CCtcObjeto, ACertificateQuantityOfZeroIsADivisionByZeroAndChangesNothing) {
    CCtc c = CertificadoObjeto();
    Ctc::Insumos(c).Item(1)->SetCantUtil(D("3"));
    c.SetCantidad(rt::Decimal());
    try {
        Ctc::CalculoMinIns(c, D("20"));
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 11);
    }
    const CInsumo& i = *Ctc::Insumos(c).Item(1);
    EXPECT_EQ(i.CantMin(), D("5"));
    EXPECT_EQ(i.CantUtil(), D("3"));
}

TEST(CCtcObjeto, ARecomputationReplacesTheBoundsAndClearsWhatWasUsed) {
    CCtc c = CertificadoObjeto();
    Ctc::Insumos(c).Item(1)->SetCantUtil(D("5"));
    // 20 of 100 doubles the share: 50 x 0.2 = 10, plus 10% waste is 11.
    Ctc::CalculoMinIns(c, D("20"));
    const CInsumo& i = *Ctc::Insumos(c).Item(1);
    EXPECT_EQ(i.CantMin(), D("10"));
    EXPECT_EQ(i.CantMax(), D("11"));
    EXPECT_TRUE(i.CantUtil().IsZero());
}

// A new certificate hands out the same empty collection on each call. The checks have no line to
// fail on and leave the error at 7.
TEST(CCtcObjeto, WithoutInputsNothingChangesAndBothChecksPass) {
    CCtc c;
    EXPECT_EQ(&Ctc::Insumos(c), &Ctc::Insumos(c));
    EXPECT_EQ(Ctc::Insumos(c).Count(), 0);
    Ctc::CalculoMinIns(c, D("10"));  // quantity 0, but no line to divide
    int32_t error = 7;
    EXPECT_TRUE(Ctc::VerifInsProd(c, error));
    EXPECT_TRUE(Ctc::VerifResProd(c, error));
    EXPECT_EQ(error, 7);
}

// The certificate holds the very collection it is given, not a copy. After a null one, Insumos
// still returns a usable, empty collection.
TEST(CCtcObjeto, SetInsumosReplacesTheHeldCollection) {
    CCtc c = CertificadoObjeto();
    auto otras = std::make_shared<CInsumos>();
    Ctc::SetInsumos(c, otras);
    EXPECT_EQ(&Ctc::Insumos(c), otras.get());
    Ctc::SetInsumos(c, nullptr);
    EXPECT_EQ(Ctc::Insumos(c).Count(), 0);
}

}  // namespace
