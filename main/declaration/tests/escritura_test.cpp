// The cover's writer without a window of its own: the items' shares of freight and
// insurance, the children's rows, the insurance from its percentage, and a write that
// fails halfway leaving the declaration as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "declaration/CaratulaDb.h"
#include "declaration/FCaratula.h"
#include "declaration/tests/caratula_puesto.h"

namespace {

using caratulatest::kNuevo;

// Fixture whose helpers and tests all work on the one declaration kNuevo: Item puts rows in ART,
// Forma builds a form that writes it, and Partes reads back the shares.
class EscrituraBase : public caratulatest::Caratula {
  protected:
    using caratulatest::Caratula::Caratula;
    // The freight and insurance columns are left out, so both stay null until a sharing pass fills
    // them in.
    void Item(const char* nart, const char* tipo, const char* fob) {
        tdb.Insert("ART", {{"IDDT", kNuevo},
                           {"NART", nart},
                           {"NARTEXT", nart},
                           {"CARTTYP", tipo},
                           {"MARTFOB", rt::Decimal::Parse(fob)}});
    }
    // "freight/insurance" of each item in item order.
    std::vector<std::string> Partes() {
        // The order by NART matters, since the rounding remainder falls on the last item and the
        // expected lists are compared by position.
        std::vector<std::string> r;
        auto rs =
            tdb.Query("SELECT MARTFLE, MARTASS FROM ART WHERE IDDT = ? ORDER BY NART", {kNuevo});
        for (; !rs->Eof(); rs->MoveNext())
            r.push_back(rs->Value("MARTFLE").ToString() + "/" + rs->Value("MARTASS").ToString());
        return r;
    }
    // A loaded cover form for the writer, with the new cover's identifier.
    std::unique_ptr<FCaratula> Forma() {
        // The caption set here is the identifier the tests later look up in the tables, so it has
        // to be kNuevo.
        auto f = std::make_unique<FCaratula>();
        f->Load();
        f->LaIddtextDesc.SetCaption(kNuevo);
        f->AcIsta.SetText("IC04");
        f->AcNddtimmioe.SetText("20222222223");
        return f;
    }
};

class Escritura : public testsupport::OnEngine<EscrituraBase> {};

TEST_P(Escritura, FreightAndInsuranceAreSharedByFob) {
    struct Caso {
        const char* nombre;
        // Each share is the amount times the item's FOB over the cover's, rounded to two decimals:
        // 10 * 1 / 3 gives 3,33 twice and the last item takes 10 - 6,66 = 3,34. That top-up needs
        // the counted FOBs to add up to the cover's; with a cover of 4 against items of 3, each
        // keeps 2,5 and the total stays at 7,5. In the type G case the counted FOBs are the first
        // and the last, 1 + 1 = 2. The middle item still receives 5, but the last gets 9,99 - 5 =
        // 4,99, without subtracting the middle one.
        std::vector<std::pair<const char*, const char*>> items;  // type, FOB
        const char *fob, *flete, *seguro;
        std::vector<std::string> partes;
    } casos[] = {
        {"600 and 400", {{"A", "600"}, {"A", "400"}}, "1000", "100", "10", {"60/6", "40/4"}},
        {"three thirds, the rest on the last",
         {{"A", "1"}, {"A", "1"}, {"A", "1"}},
         "3",
         "10",
         "0",
         {"3,33/0", "3,33/0", "3,34/0"}},
        {"a cover FOB that does not agree keeps the shares",
         {{"A", "1"}, {"A", "1"}, {"A", "1"}},
         "4",
         "10",
         "0",
         {"2,5/0", "2,5/0", "2,5/0"}},
        {"a last item of type G counts, the others of type G do not",
         {{"A", "1"}, {"G", "1"}, {"G", "1"}},
         "2",
         "9.99",
         "0",
         {"5/0", "5/0", "4,99/0"}},
        {"a cover FOB of 0 gives nothing", {{"A", "5"}}, "0", "10", "10", {"0/0"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Item numbers restart at 0001 in each case, so rows of the case before would clash with
        // them or enter the sum.
        db->ExecuteSQL("DELETE FROM ART");
        int n = 0;
        for (const auto& [tipo, fob] : c.items) {
            const std::string nart = "000" + std::to_string(++n);
            Item(nart.c_str(), tipo, fob);
        }
        // The call succeeds for a cover FOB of 0 too, where it stores zeros instead of dividing.
        EXPECT_TRUE(FCaratula::ProrrateaFobItem(kNuevo, rt::Decimal::Parse(c.fob),
                                                rt::Decimal::Parse(c.flete),
                                                rt::Decimal::Parse(c.seguro)));
        EXPECT_EQ(Partes(), c.partes);
    }
}

TEST_P(Escritura, InsuranceFromItsPercentage) {
    auto f = Forma();
    struct Caso {
        // The insurance is the percentage of FOB plus freight: (1000 + 250) * 2 / 100 = 25,00. It
        // is worked out only when there is a percentage and the three currencies are present and
        // equal; otherwise the field stays empty.
        const char *fob, *flete, *porcen, *devFob, *devFle, *devAss, *seguro;
    } casos[] = {
        {"1000", "250", "2", "DOL", "DOL", "DOL", "25,00"},
        {"1234567", "0,5", "10", "DOL", "DOL", "DOL", "123.456,75"},
        {"1000", "250", "2", "DOL", "EUR", "DOL", ""},
        {"1000", "250", "", "DOL", "DOL", "DOL", ""},
        {"1000", "250", "2", "DOL", "DOL", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fob) + " " + c.porcen + " " + c.devFle);
        // One form serves all the cases, so the result is blanked first; otherwise an earlier
        // amount would remain where none is expected.
        f->AcMddtass.SetText("");
        f->AcMddtfob.SetText(c.fob);
        f->AcMddtfle.SetText(c.flete);
        f->AcPorcen.SetText(c.porcen);
        f->AcCddtdevfob.SetText(c.devFob);
        f->AcCddtdevfle.SetText(c.devFle);
        f->AcCddtdevass.SetText(c.devAss);
        f->Montos_Porcent();
        EXPECT_EQ(f->AcMddtass.Text(), c.seguro);
    }
}

TEST_P(Escritura, TheChildrenAreRewrittenFromTheLists) {
    auto f = Forma();
    // The apostrophes here and in the carrier's name check that list texts reach the database
    // intact.
    f->lstInfo.AddItem("A1").SetSubItem(1, "X'Y");
    f->lstTrf.AddItem("CUIT").SetSubItem(1, "20444444445");
    f->lstTrf.Item(1).SetSubItem(2, "O'HARA SA");
    f->lstTrf.Item(1).SetSubItem(3, "CALLE 1");
    f->acPresencia.SetText("N");
    f->EscribeCaratula();
    EXPECT_EQ(tdb.Count("CPL", "ICPL = ? AND NART = '0000' AND MCPL = 'X''Y'", {kNuevo}), 1);
    EXPECT_EQ(tdb.Count("TRC", "IDDT = ? AND LTRCNOMBRE = 'O''HARA SA'", {kNuevo}), 1);
    // The no code: one DVD row with an empty reference, and no invoice link.
    EXPECT_EQ(tdb.Count("DVD",
                        "IDVD = ? AND CDVDDOC = '380' AND CDVDPRSDOC = 'N' AND "
                        "LDVDREFDOC = ''",
                        {kNuevo}),
              1);
    EXPECT_TRUE(tdb.Scalar("SELECT IDVD FROM DDT WHERE IDDT = ?", {kNuevo}).IsNull());
    // A closed complementary-information tab stores none of its lines again.
    f->lstInfo.SetEnabled(false);
    // Writing again replaces the children instead of adding to them: the CPL line goes, while the
    // declaration keeps its ICPL link and DDT and TPR still hold one row.
    f->EscribeCaratula();
    EXPECT_EQ(tdb.Count("CPL"), 0);
    EXPECT_EQ(tdb.Scalar("SELECT ICPL FROM DDT WHERE IDDT = ?", {kNuevo}).ToString(), kNuevo);
    EXPECT_EQ(tdb.Count("DDT"), 1);
    EXPECT_EQ(tdb.Count("TPR"), 1);
}

TEST_P(Escritura, AChangedReferencedDeclarationDropsThePackages) {
    auto f = Forma();
    f->AcIdal.SetText("24001IC04000007K");
    // This first write stores the reference that later writes are compared with. The second write,
    // with the same reference, must keep the BUL row, and only the third, with another one,
    // removes it.
    f->EscribeCaratula();
    tdb.Insert("BUL", {{"IDDT", kNuevo}});
    f->EscribeCaratula();
    EXPECT_EQ(tdb.Count("BUL"), 1);
    f->AcIdal.SetText("24001IC04000008L");
    f->EscribeCaratula();
    EXPECT_EQ(tdb.Count("BUL"), 0);
}

TEST_P(Escritura, AWriteThatFailsHalfwayLeavesTheDeclarationAsItWas) {
    auto f = Forma();
    f->AcMddtfob.SetText("100");
    f->EscribeCaratula();
    // Added after the first write, so its freight share is still null, and finding it null at the
    // end proves that the failed write left no share behind.
    Item("0001", "A", "100");
    tdb.Insert("BUL", {{"IDDT", kNuevo}});
    // The first write had no carrier in its list; the second does, so its TRC insert is what
    // raises the error.
    tdb.Refuse("falla", "BEFORE INSERT", "TRC", "", "falla inyectada");
    f->AcIdal.SetText("24001IC04000008L");
    f->AcMddtfob.SetText("200");
    f->AcMddtfle.SetText("50");
    f->lstInfo.AddItem("A1").SetSubItem(1, "X");
    f->lstTrf.AddItem("CUIT").SetSubItem(1, "20444444445");
    EXPECT_THROW(f->EscribeCaratula(), rt::Error);
    EXPECT_EQ(tdb.Scalar("SELECT MDDTFOB FROM DDT WHERE IDDT = ?", {kNuevo}).ToString(), "100");
    EXPECT_TRUE(tdb.Scalar("SELECT MARTFLE FROM ART WHERE IDDT = ?", {kNuevo}).IsNull());
    EXPECT_EQ(tdb.Count("BUL"), 1);
    EXPECT_EQ(tdb.Count("CPL"), 0);
    // The error must also close the transaction, or later work on this connection would run inside
    // it.
    EXPECT_FALSE(db->EnTransaccion());
}

TEST_P(Escritura, TheBudgetStatusOfTheOtherForms) {
    auto f = Forma();
    f->EscribeCaratula();
    CaratulaDb::ActualizaPresupDDT(kNuevo, true);
    EXPECT_EQ(tdb.Count("DDT", "CDDTSTUDEV = 'V' AND CDDTCIRCAR = 'H'"), 1);
    CaratulaDb::ActualizaPresupDDT(kNuevo, false);
    // The circuit is reset to an empty string, not to null, which this comparison would not match.
    EXPECT_EQ(tdb.Count("DDT", "CDDTSTUDEV = 'I' AND CDDTCIRCAR = ''"), 1);
}

TEST_P(Escritura, TheTransitMotiveIsOption20OfMotliq) {
    Ptr("MOTLIQ", 20, "TRA", "TRANSITO");
    // The match is on the option's description, not on its code TRA.
    EXPECT_TRUE(FCaratula::EsTransito("TRANSITO"));
    EXPECT_FALSE(FCaratula::EsTransito("TRA"));
}

TEKAL_ON_BOTH_ENGINES(Escritura);

}  // namespace
