// An item budget's results on the budget form's lists, and merged back into the item form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/com.h"
#include "core/Globales.h"
#include "core/testing/core_db.h"
#include "forms/listview.h"
#include "tariff/AraCallFnc.h"
#include "tariff/CAraCall.h"

namespace {

// Checks how budget results travel between the record and the forms' lists, in both directions,
// and what copies of its collections share. The lists are built without a form and compared as
// flattened text, one string for each row. The tag of a row matters as much as its visible
// columns, since it carries the document's code or the origin of a datum. Rows and sub-items are
// counted from 1, the record's collections from 0.
std::unique_ptr<forms::ListView> Lista(const char* nombre, int columnas) {
    auto l = std::make_unique<forms::ListView>(nombre, 0);
    for (int i = 0; i < columnas; ++i) l->AddColumn("C" + std::to_string(i));
    return l;
}

// Each row as "text|sub 1|…|sub n|tag".
std::vector<std::string> Filas(const forms::ListView& l, int subitems) {
    std::vector<std::string> out;
    // The tag closes the string, so a row without one ends in a bar.
    for (int i = 1; i <= l.ItemCount(); ++i) {
        std::string f = l.Item(i).Text();
        for (int s = 1; s <= subitems; ++s) f += "|" + l.Item(i).SubItem(s);
        out.push_back(f + "|" + l.Item(i).Tag());
    }
    return out;
}

class PresupTestBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        melquin::RegisterClasses();
        db->SetOperDate("15/06/2025");
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        Ptr("CODTAX", 1, "010", "DERECHOS");
        Ptr("CODTAX", 2, "020", "TASA");
        Ptr("DOCMOM", 1, "1", "ANTES");
        Ptr("DOCMOM", 2, "2", "DESPUES");
        // The codes G1 and FAC have rows valid on the operation date. Codes without such a row,
        // like G9 and XX1, exercise the fallbacks.
        tdb.Insert("MGA", {{"CMGA", "G1"},
                           {"LMGAABR", "GAR1"},
                           {"DMGAEFF", "2020-01-01"},
                           {"DMGAFIN", "3000-01-01"}});
        tdb.Insert("DOC", {{"CDOC", "FAC"},
                           {"LDOCDESC", " FACTURA "},
                           {"CDOCMOM", "2"},
                           {"DDOCINI", "2020-01-01"},
                           {"DDOCFIN", "3000-01-01"}});
        call.Iddt = "04001IC04000001A";
    }

    tariff::CAraCall call;
    // The column counts include the row's text, so six columns leave five sub-items to read.
    std::unique_ptr<forms::ListView> head = Lista("lstHead", 6), body = Lista("lstBody", 6),
                                     benef = Lista("lstBenef", 5), infAd = Lista("LVInfAd", 2);
};

class PresupTest : public testsupport::OnEngine<PresupTestBase> {};

TEST_P(PresupTest, TheBudgetFormsLists) {
    auto c = call.Conceptos();
    // Amounts are shown with two decimals and a comma, and halves go away from zero: 2.125 gives
    // 2,13, -2.125 gives -2,13 and 10.005 gives 10,01.
    c->AddCon("010", 2.125, 100, "1", 10.005, "G1", 0);
    // Concept 999 has no description and shows an empty text, while the motive G9 without an
    // abbreviation shows its own code.
    c->AddCon("999", -2.125, 1, "2", 0, "G9", 0);
    c->AddCon("020", 0, 0, "1", 0, "", 0);
    auto d = call.Documentos();
    d->AddVar("FAC", "SI", "F-1");
    d->AddVar("XX1", "NO", "R1");
    d->AddVar("XX2", "", "R2");  // no description either: no second row
    // The repeated FAC gives no further row, and the first reference, F-1, is the one shown.
    d->AddVar("FAC", "NO", "F-2");
    // A row left from before must go even when there are no benefits to show.
    benef->AddItem("OLD");
    AraCallFnc::LlenaScreenPresup(call, *head, *body, *benef);
    EXPECT_EQ(Filas(*head, 5),
              (std::vector<std::string>{"DERECHOS|2,13|100,00|10,01|1|GAR1|",
                                        "|-2,13|1,00|0,00|2|G9|", "TASA|0,00|0,00|0,00|1| |"}));
    EXPECT_EQ(Filas(*body, 4), (std::vector<std::string>{"FACTURA|DESPUES|S|F-1|SI|FAC",
                                                         "Sin Descripción|ANTES|N|R1|NO|XX1"}));
    EXPECT_EQ(benef->ItemCount(), 0) << "no benefits empty the list";

    call.Beneficios()->AddCon("020", 5, 50, "1", 10, "", 0);
    // The second filling runs over lists that already hold rows. Benefits have their own column
    // order: code, description, percentage, amount and base.
    AraCallFnc::LlenaScreenPresup(call, *head, *body, *benef);
    EXPECT_EQ(Filas(*benef, 4), (std::vector<std::string>{"020|TASA|10,00|5,00|50,00|"}));
}

TEST_P(PresupTest, DocumentReferencesGoBackAndNewRowsBecomeDocuments) {
    auto d = call.Documentos();
    d->AddVar("FAC", "SI", "F-1");
    d->AddVar("KEEP", "SI", "K");
    body->AddItem("FACTURA").SetSubItem(3, "F-9");
    body->Item(1).SetSubItem(2, "N");
    // The tag links a row to its document; the visible text is a description and plays no part in
    // the match.
    body->Item(1).SetTag("FAC");
    body->AddItem("NUEVO").SetSubItem(3, "N-1");
    body->Item(2).SetTag("NEW");
    AraCallFnc::UpdateDocsAra(*d, *body);
    // KEEP has no row in the list and still stays, so a missing row does not delete a document.
    ASSERT_EQ(d->Count(), 3);
    EXPECT_EQ(d->FindObj("FAC")->Id().value_or(""), "F-9");
    EXPECT_EQ(d->FindObj("FAC")->Value().value_or(""), "SI") << "presence is not taken back";
    // The fallback "x" proves that the new document's value is set to an empty text and not left
    // unset.
    EXPECT_EQ(d->FindObj("NEW")->Value().value_or("x"), "");
    EXPECT_EQ(d->FindObj("NEW")->Id().value_or(""), "N-1");
    EXPECT_EQ(d->FindObj("KEEP")->Id().value_or(""), "K");
}

TEST_P(PresupTest, ServerDataMergeIntoTheItemsList) {
    // The cover already stores CAR, which is why that datum gets no row further down.
    tdb.Insert("CPL", {{"ICPL", call.Iddt}, {"NART", "0000"}, {"CCPL", "CAR"}, {"MCPL", "x"}});
    infAd->AddItem("CAR2").SetSubItem(1, "old");
    // CAR2 starts with the tag S and ends with D, because its new value comes from the
    // complementary data and not from the suffixes.
    infAd->Item(1).SetTag("S");
    infAd->AddItem("MINE").SetSubItem(1, "mine");
    call.InfoCpl()->AddVar("CAR", "1", "");   // declared on the cover, not in the list
    call.InfoCpl()->AddVar("CAR2", "2", "");  // in the list: takes the new value
    call.InfoCpl()->AddVar("NEW", "3", "");
    call.SufAra()->AddVar("SUF", "4", "");
    AraCallFnc::UpdateInfCplAra(call, *infAd);
    // Rows already in the list keep their places, and new ones follow them: first the
    // complementary data, then the suffixes. MINE is unknown to the server and stays as it was.
    EXPECT_EQ(Filas(*infAd, 1),
              (std::vector<std::string>{"CAR2|2|D", "MINE|mine|", "NEW|3|D", "SUF|4|S"}));
}

TEST_P(PresupTest, CopiesShareTheirElements) {
    auto c = call.Conceptos();
    c->AddCon("010", 1, 1, "1", 0, "", 0);
    c->AddCon("020", 1, 1, "1", 0, "", 0);
    auto copia = AraCallFnc::CopyConcepts(*c);
    // Removing the first element shifts the copy, so its index 0 is now 020, which is still index
    // 1 in the original.
    copia->Remove(rt::Variant(int32_t(0)));
    EXPECT_EQ(c->Count(), 2);
    copia->Item(rt::Variant(int32_t(0)))->SetBase(9);
    EXPECT_EQ(c->Item(rt::Variant(int32_t(1)))->Base(), 9);
    auto v = call.Documentos();
    v->AddVar("A", "1", "");
    auto cv = AraCallFnc::CopyVars(*v);
    cv->AddVar("B", "2", "");
    EXPECT_EQ(v->Count(), 1);
    // The elements are compared as pointers, so this holds for a shared object and not for an
    // equal one.
    EXPECT_EQ(cv->Item(rt::Variant(int32_t(0))), v->Item(rt::Variant(int32_t(0))));
}

TEKAL_ON_BOTH_ENGINES(PresupTest);

}  // namespace
