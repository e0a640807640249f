// The input lines of a classification certificate: their bounds in exact decimals and
// the collection's keys, searches and errors; the quantities discharged per agency.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "items/CInsumos.h"
#include "items/CItos.h"
#include "rt/decimal.h"
#include "rt/error.h"

namespace {

// Quantities come in as text so that a value such as 0.1 is an exact decimal and not a rounded
// binary double.
rt::Decimal D(const char* texto) {
    return rt::Decimal::Parse(texto);
}

// Turns a thrown rt::Error into its number, so that one EXPECT_EQ covers both the throw and the
// code. An exception of another type is not caught here and fails the test.
long NumeroDeError(const std::function<void()>& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.Number();
    }
    // 0 means that f returned normally, so an expected error must have a number other than 0.
    return 0;
}

TEST(CInsumo, BoundsScaleTheGrantedQuantityToTheDeclaredOne) {
    CInsumos insumos;
    // The last two arguments are percentages: 10 for waste (Merma) and 20 for residue (Resid).
    auto in = insumos.Add(1, "3901.10.00", "01", D("10"), 10, 20);
    // Until the first calculation the minimum is absent, while the other three bounds already read
    // as zero.
    EXPECT_FALSE(in->CantMin().has_value());
    EXPECT_EQ(in->CantMax(), D("0"));
    EXPECT_EQ(in->CantMinResId(), D("0"));
    EXPECT_EQ(in->CantMaxResId(), D("0"));

    // Minimum: 10 × 2 / 4 = 5. The maximum adds 10 % waste: 5.5. The residue bounds are 20 % of
    // each: 1 and 1.1.
    in->CalculaCantMin(D("2"), D("4"));
    ASSERT_TRUE(in->CantMin().has_value());
    EXPECT_EQ(*in->CantMin(), D("5"));
    EXPECT_EQ(in->CantMax(), D("5.5"));
    EXPECT_EQ(in->CantMinResId(), D("1"));
    EXPECT_EQ(in->CantMaxResId(), D("1.1"));
}

TEST(CInsumo, ZeroPercentagesAndExactTenths) {
    CInsumo in;
    in.SetCantidad(D("0.1"));
    // Neither percentage was set, so both count as zero: 0.1 × 3 / 3 must come back as exactly 0.1
    // and the maximum must equal the minimum.
    in.CalculaCantMin(D("3"), D("3"));
    EXPECT_EQ(*in.CantMin(), D("0.1"));
    EXPECT_EQ(in.CantMax(), *in.CantMin());  // no waste
    EXPECT_EQ(in.CantMinResId(), D("0"));
    EXPECT_EQ(in.CantMaxResId(), D("0"));
    in.SetCantUtil(D("0.1"));
    // A used quantity equal to both bounds is neither below nor above them; this holds only with
    // exact decimals.
    EXPECT_FALSE(in.CantUtil() < *in.CantMin());
    EXPECT_FALSE(in.CantUtil() > in.CantMax());
}

TEST(CInsumo, FailedOrRepeatedCalculationKeepsWhatItShould) {
    CInsumo in;
    in.SetCantidad(D("10"));
    in.CalculaCantMin(D("2"), D("4"));
    // The zero divisor raises the error before the stored minimum changes, so the 5 of the earlier
    // calculation stays.
    EXPECT_EQ(NumeroDeError([&] { in.CalculaCantMin(D("2"), D("0")); }), rt::err::kDivisionByZero);
    EXPECT_EQ(*in.CantMin(), D("5"));

    in.SetCantUtil(D("7"));
    // A repeated calculation replaces the bounds (10 × 4 / 4 = 10) but leaves the used quantity at
    // 7, even though that is now below the minimum.
    in.CalculaCantMin(D("4"), D("4"));
    EXPECT_EQ(*in.CantMin(), D("10"));
    EXPECT_EQ(in.CantUtil(), D("7"));

    CInsumo vacio;
    vacio.SetCantidad(D("1"));
    EXPECT_EQ(NumeroDeError([&] { vacio.CalculaCantMin(D("1"), D("0")); }),
              rt::err::kDivisionByZero);
    // When the first calculation fails the minimum stays absent; it does not become zero.
    EXPECT_FALSE(vacio.CantMin().has_value());
}

TEST(CInsumos, AddKeysByOrderAndRefusesARepeatedOne) {
    CInsumos insumos;
    auto primero = insumos.Add(7, "A", "01", D("1.5"), 2.5, 3);
    EXPECT_EQ(primero->Orden(), 7);
    EXPECT_EQ(primero->PosNCM(), "A");
    EXPECT_EQ(primero->UnidadMed(), "01");
    EXPECT_EQ(primero->Cantidad(), D("1.5"));
    EXPECT_EQ(primero->Merma(), 2.5);
    EXPECT_EQ(primero->Resid(), 3);
    EXPECT_EQ(primero->CantUtil(), D("0"));

    // A repeated order raises 457, and the entry already held keeps its place and its data.
    EXPECT_EQ(NumeroDeError([&] { insumos.Add(7, "B", "02", D("9"), 0, 0); }), 457);
    EXPECT_EQ(insumos.Count(), 1);
    EXPECT_EQ(insumos.Item("7")->PosNCM(), "A");
}

TEST(CInsumos, ItemByPositionOrByKey) {
    CInsumos insumos;
    // The orders are added out of sequence, so that position and key point to different entries.
    insumos.Add(3, "P3", "01", D("1"), 0, 0);
    insumos.Add(1, "P1", "01", D("1"), 0, 0);
    insumos.Add(2, "P2", "01", D("1"), 0, 0);
    // An integer is a position counted from 1, and the third entry added has order 2. A text is
    // the key, so "3" finds order 3.
    EXPECT_EQ(insumos.Item(3)->Orden(), 2);
    EXPECT_EQ(insumos.Item("3")->Orden(), 3);
    // Valid positions run from 1 to Count. An unknown key raises a different error from a position
    // out of range.
    EXPECT_EQ(NumeroDeError([&] { insumos.Item(0); }), rt::err::kSubscriptOutOfRange);
    EXPECT_EQ(NumeroDeError([&] { insumos.Item(4); }), rt::err::kSubscriptOutOfRange);
    EXPECT_EQ(NumeroDeError([&] { insumos.Item("9"); }), rt::err::kInvalidProcedureCall);
    EXPECT_EQ(NumeroDeError([&] { insumos.Remove("9"); }), rt::err::kInvalidProcedureCall);

    // Position 1 is the first entry added, order 3. The pointer taken before the removal keeps
    // that entry alive, and the rest keep their insertion order.
    auto quitado = insumos.Item(1);
    insumos.Remove(1);
    EXPECT_EQ(insumos.Count(), 2);
    EXPECT_EQ(quitado->PosNCM(), "P3");  // still valid for its holder
    std::vector<int> ordenes;
    for (const auto& in : insumos.NewEnum()) ordenes.push_back(in->Orden());
    EXPECT_EQ(ordenes, (std::vector<int>{1, 2}));

    insumos.Clear();
    EXPECT_EQ(insumos.Count(), 0);
    // Clearing an empty collection is allowed, and searching it gives nullptr, not an error.
    insumos.Clear();
    EXPECT_EQ(insumos.FindPosNcm("P1"), nullptr);
    EXPECT_EQ(insumos.FindOrden(1), nullptr);
}

TEST(CInsumos, SearchesGiveTheFirstExactMatch) {
    CInsumos insumos;
    insumos.Add(1, "3901.10.00", "01", D("1"), 0, 0);
    insumos.Add(2, "3901.10.00", "01", D("1"), 0, 0);
    insumos.Add(3, "3902.aa", "01", D("1"), 0, 0);
    EXPECT_EQ(insumos.FindPosNcm("3901.10.00")->Orden(), 1);
    // The code is compared as it stands: letter case and a leading blank each prevent a match.
    EXPECT_EQ(insumos.FindPosNcm("3902.AA"), nullptr);
    EXPECT_EQ(insumos.FindPosNcm(" 3902.aa"), nullptr);
    EXPECT_EQ(insumos.FindOrden(3)->PosNCM(), "3902.aa");
    EXPECT_EQ(insumos.FindOrden(4), nullptr);

    // The additions accumulate exactly, 0.1 + 0.2 = 0.3, and only in the entry of order 2.
    insumos.SumaCantUtil(2, D("0.1"));
    insumos.SumaCantUtil(2, D("0.2"));
    insumos.SumaCantUtil(9, D("5"));  // no such input: nothing changes
    EXPECT_EQ(insumos.Item(1)->CantUtil(), D("0"));
    EXPECT_EQ(insumos.Item(2)->CantUtil(), D("0.3"));
    EXPECT_EQ(insumos.Item(3)->CantUtil(), D("0"));
}

}  // namespace

namespace {

// Agency code and quantity of each discharged line, then the item's quantity.
struct CasoAgencias {
    // An agency may appear in several lines; its quantities are summed before the comparison.
    std::vector<std::pair<std::string, const char*>> lineas;
    const char* cantidadItem;
    bool esperado;
};

TEST(CItos, VerifCantidadComparesEachAgencyWithTheItem) {
    // Each agency's own total must equal the item's quantity: 3 + 7 passes against 10, while 9 and
    // 11 fail. Two agencies with 10 each pass, since they are not added together. Without lines
    // there is no total to differ, so the check passes.
    const CasoAgencias casos[] = {
        {{}, "10", true},
        {{{"SENA", "3"}, {"SENA", "7"}}, "10", true},
        {{{"SENA", "3"}, {"SENA", "6"}}, "10", false},
        {{{"SENA", "3"}, {"SENA", "8"}}, "10", false},
        {{{"SENA", "10"}, {"INAL", "10"}}, "10", true},
        {{{"SENA", "10"}, {"INAL", "9"}}, "10", false},
        {{{"SENA", "0.1"}, {"SENA", "0.2"}}, "0.3", true},
    };
    for (const CasoAgencias& c : casos) {
        CItos itos;
        for (const auto& [ista, q] : c.lineas) itos.Update(ista, D(q));
        EXPECT_EQ(itos.VerifCantidad(D(c.cantidadItem)), c.esperado)
            << c.lineas.size() << " lines against " << c.cantidadItem;
    }
}

TEST(CItos, UpdateSumsIntoOneEntryPerAgency) {
    CItos itos;
    EXPECT_EQ(itos.Find("SENA"), nullptr);
    auto primera = itos.Update("SENA", D("1.25"));
    // The second call adds to the entry that the first one created and returns the same pointer:
    // 1.25 + 2 = 3.25.
    auto segunda = itos.Update("SENA", D("2"));
    EXPECT_EQ(primera, segunda);
    EXPECT_EQ(itos.Count(), 1);
    EXPECT_EQ(segunda->Cantidad(), D("3.25"));
    EXPECT_EQ(itos.Find("sena"), nullptr);  // letter case counts

    itos.Update("INAL", D("4"));
    EXPECT_EQ(itos.Count(), 2);
    EXPECT_EQ(itos.Item(2)->Ista(), "INAL");
    EXPECT_EQ(itos.Item("SENA")->Cantidad(), D("3.25"));

    // Unlike Update, Add refuses an agency already present and leaves its sum untouched.
    EXPECT_EQ(NumeroDeError([&] { itos.Add("SENA", D("1")); }), 457);
    EXPECT_EQ(itos.Count(), 2);
    EXPECT_EQ(itos.Find("SENA")->Cantidad(), D("3.25"));

    itos.Clear();
    EXPECT_EQ(itos.Count(), 0);
    EXPECT_TRUE(itos.VerifCantidad(D("1")));
}

}  // namespace
