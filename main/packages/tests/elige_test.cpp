// The manifest title picker through its entry points: the titles and their details (mode 4),
// the fractions of a group (mode 5), OK, Enter, Cancel, 213, and the form hidden after OK
// and shown again as it was left.
#include <gtest/gtest.h>

#include "core/later/FEligeIdso.h"
#include "packages/FEligeIdso.h"
#include "packages/Install.h"
#include "packages/Manifiesto.h"
#include "packages/tests/bultos_puesto.h"

namespace {

using packages::FEligeIdso;

// The identifiers are 16 characters long, and Fila and Detalle tell the rows apart by the last
// one, at index 15: kF1 yields MARCA A and AGENTE A, kSolo MARCA U and AGENTE U. One shorter than
// 15 characters would make substr throw.
constexpr const char* kF1 = "24001MANI000001A";  // first fraction of group 1 A
constexpr const char* kF2 = "24001MANI000005B";
constexpr const char* kF3 = "24001MANI000006C";
constexpr const char* kSolo = "24001MANI000009U";  // not fractioned, cancelled

// Holds the four titles the cases share, opens the picker on them and turns its lists into strings
// that can be compared whole. Abre is the way in; Entradas and Columnas read what the form shows,
// and Detalle builds what it is expected to show.
class EligeBase : public bultostest::BultosBase {
  protected:
    using bultostest::BultosBase::BultosBase;
    void SetUp() override {
        BultosBase::SetUp();
        packages::InstallManifiesto();
        titulos = ado::Recordset::Create();
        packages::Manifiesto::CreaRsManifiesto(titulos);
        for (const char* id : {kF1, kF2, kF3}) Fila(id, "1", "A", "N");
        // Blank number and letter make this title unfractioned, and S marks it cancelled, so the
        // fixture covers both kinds of title and both states.
        Fila(kSolo, "", "", "S");
    }
    void TearDown() override {
        // An accepted picker stays alive but hidden, so it is released here; otherwise it could
        // carry its rows into the next test. The steps undo SetUp in reverse, with the base last.
        FEligeIdso::Libera();
        bultostest::QuitaManifiesto();
        BultosBase::TearDown();
    }
    void Fila(const std::string& id, const std::string& nfra, const std::string& lfra,
              const std::string& cancelado) {
        titulos->AddNew();
        // The texts that differ between rows end in the last character of the identifier, so a
        // value taken from the wrong row shows up in a comparison. The others are the same for the
        // four titles.
        const std::pair<const char*, std::string> campos[] = {
            {"ititdecper", id},     {"ltitmarbul", "MARCA " + id.substr(15)},
            {"medio", "BUQUE"},     {"tdsomdetrn", "2"},
            {"cdsontn", "032"},     {"ctiteta", cancelado},
            {"ievs", "DESCARGADO"}, {"ntitnumfra", nfra},
            {"ctitltcfra", lfra},   {"clma", "D01"},
            {"ttitindcie", "N"},    {"ttitietgrp", "N"},
            {"cdsoeta", "E3"},      {"lage", "AGENTE " + id.substr(15)}};
        for (const auto& [c, v] : campos) titulos->SetValue(c, rt::Variant(v));
        titulos->SetValue("ddsoarvdpt", rt::Variant(rt::Date(2024, 3, 10)));
        // Worked out by the production routine instead of being written as a literal, so the rows
        // carry the mark that routine gives them. The group's later fractions are the ones missing
        // from the mode 4 list.
        titulos->SetValue("Primera_Fraccion",
                          rt::Variant(packages::Manifiesto::PrimeraFraccion(id, nfra, lfra)));
        titulos->UpdateBatch();
    }
    // Registers what to do with the modal form and then opens it, in that order because accion
    // runs inside InitForm. The result is the chosen identifier, or an empty string when nothing
    // was chosen. Modes without a group can omit ntit and ctit.
    std::string Abre(int16_t modo, std::function<void(FEligeIdso&)> accion,
                     const std::string& ntit = "", const std::string& ctit = "") {
        host.OnModal("FEligeIdso",
                     [accion](forms::Form& f) { accion(static_cast<FEligeIdso&>(f)); });
        return later::FEligeIdso::InitForm(FMain::Principal(), modo, titulos, ntit, ctit);
    }
    // The entries of a list, "text|sub-items…", bold ones marked with "*".
    static std::vector<std::string> Entradas(const forms::ListView& lv) {
        std::vector<std::string> r;
        for (int i = 1; i <= lv.ItemCount(); ++i) {
            const forms::ListItem& e = lv.Item(i);
            std::string s = (e.Bold() ? "*" : "") + e.Text();
            // Sub-items start at 1 because the item's own text fills the first column: four
            // columns give three bars. In a two-column list a blank separator row therefore reads
            // "|", and a bold heading "*Fracción|*( 1 )".
            for (int c = 1; c < lv.ColumnCount(); ++c)
                s += std::string("|") + (e.SubItemData(c).bold ? "*" : "") + e.SubItem(c);
            r.push_back(s);
        }
        return r;
    }
    static std::vector<std::string> Columnas(const forms::ListView& lv) {
        std::vector<std::string> r;
        // Joins heading and width with a space, so a column without a heading reads " 3550". The
        // width is cut to a whole number.
        for (int c = 1; c <= lv.ColumnCount(); ++c)
            r.push_back(lv.Column(c).Text() + " " + std::to_string(int(lv.Column(c).Width())));
        return r;
    }
    // The details of one title, as the details list shows them.
    static std::vector<std::string> Detalle(const std::string& id, bool cancelado) {
        // Ten lines in the order the form adds them. The transport line expects the 2 that Fila
        // stores, and the nationality is expected blank although the row holds 032.
        std::vector<std::string> r = {"Manifiesto:|" + id,
                                      "Transportista : |AGENTE " + id.substr(15),
                                      "Matrícula del medio de transporte : |BUQUE",
                                      "Fecha de arribo : |10/03/2024",
                                      "Marca : |MARCA " + id.substr(15),
                                      "Medio de transporte : |2",
                                      "Nacionalidad medio : |",
                                      "Código de depósito : |DEPOSITO UNO",
                                      "Se ha efectuado el cierre de ingreso a depósito : |NO",
                                      std::string("Cancelado : |") + (cancelado ? "SI" : "NO")};
        // Fila writes DESCARGADO in every row, but the reason is expected for a cancelled title
        // alone, which then has eleven lines.
        if (cancelado) r.push_back("Motivo de cancelación : |DESCARGADO");
        return r;
    }
    // Abre hands over whatever recordset this points to at the time, so a case may replace it
    // before opening.
    ado::RecordsetPtr titulos;
};
class Elige : public testsupport::OnEngine<EligeBase> {};

// Walks through mode 4 in one opening: list, details of a fractioned title, back, details of a
// lone one, back, OK. The order matters, since each step starts from the visibility and selection
// the previous one left.
TEST_P(Elige, TitlesAndTheirDetails) {
    const std::string elegido = Abre(4, [&](FEligeIdso& f) {
        EXPECT_EQ(f.Caption(), "Manifiestos de titulos no cancelados");
        EXPECT_EQ(Columnas(f.LVLmani),
                  (std::vector<std::string>{"Manifiesto 2000", "Estado 1500", "Fraccionado 1000",
                                            "Consolidado 1000"}));
        // A fractioned title once, by its first fraction; none left out for its cancellation.
        EXPECT_EQ(Entradas(f.LVLmani),
                  (std::vector<std::string>{std::string(kF1) + "|PRESENTADO|S|NO",
                                            std::string(kSolo) + "|PRESENTADO|N|NO"}));
        // The double click works on the selected row, so the first one must already be selected on
        // opening. An ASSERT, because the details checked next depend on it.
        ASSERT_EQ(f.LVLmani.SelectedItem(), &f.LVLmani.Item(1));
        // All fractions of the group, in blocks.
        f.LVLmani_DblClick();
        EXPECT_TRUE(f.LVInfo.Visible());
        EXPECT_FALSE(f.LVLmani.Visible());
        EXPECT_FALSE(f.BOk.Visible());
        EXPECT_FALSE(f.BCancel.Visible());
        EXPECT_TRUE(f.cmdOkMan.Visible());
        std::vector<std::string> bloques;
        int n = 1;
        for (const char* id : {kF1, kF2, kF3}) {
            // The blank row goes between blocks, not before the first. Three blocks of a heading
            // and ten lines plus two separators make 35 entries.
            if (n > 1) bloques.push_back("|");
            bloques.push_back("*Fracción|*( " + std::to_string(n++) + " )");
            for (const std::string& l : Detalle(id, false)) bloques.push_back(l);
        }
        EXPECT_EQ(Entradas(f.LVInfo), bloques);
        EXPECT_EQ(Columnas(f.LVInfo), (std::vector<std::string>{" 3550", " 3250"}));
        // This button takes over from OK and Cancel while the details are up and brings the list
        // back without choosing anything.
        f.cmdOkMan_Click();
        EXPECT_TRUE(f.LVLmani.Visible());
        EXPECT_FALSE(f.LVInfo.Visible());
        EXPECT_TRUE(f.BOk.Visible());
        EXPECT_FALSE(f.cmdOkMan.Visible());
        // A cancelled title alone, with the reason.
        f.LVLmani.SetSelectedItem(&f.LVLmani.Item(2));
        f.LVLmani_DblClick();
        // A title without fractions has neither a numbered heading nor separators, just its eleven
        // lines.
        EXPECT_EQ(Entradas(f.LVInfo), Detalle(kSolo, true));
        // With the details showing, OK acts as a return and the form stays open; the second click,
        // with the list showing, accepts. The selection is still row 2, hence kSolo as the result.
        f.BOk_Click();  // back to the list
        EXPECT_TRUE(f.Visible());
        f.BOk_Click();
    });
    EXPECT_EQ(elegido, kSolo);
    // Three fractions and the lone title. A filter left on the caller's recordset would make the
    // count smaller.
    EXPECT_EQ(titulos->RecordCount(), 4);  // the filter cleared
}

TEST_P(Elige, TheFractionsOfAGroup) {
    const std::string elegido = Abre(
        5,
        [&](FEligeIdso& f) {
            EXPECT_EQ(f.Caption(), "Fracciones");
            // Mode 5 has its own headings over the same list. The third ends in a space, and
            // Columnas adds another before the width, which explains the double space.
            EXPECT_EQ(Columnas(f.LVLmani),
                      (std::vector<std::string>{"Manifiesto 2000", "Habilitado 2500",
                                                "Matrícula del medio de transporte :  1500",
                                                "Marca 1500"}));
            // kSolo is absent because it has no number or letter, so it does not belong to group 1
            // A.
            EXPECT_EQ(Entradas(f.LVLmani),
                      (std::vector<std::string>{std::string(kF1) + "|AGENTE A|BUQUE|MARCA A",
                                                std::string(kF2) + "|AGENTE B|BUQUE|MARCA B",
                                                std::string(kF3) + "|AGENTE C|BUQUE|MARCA C"}));
            EXPECT_EQ(f.LVLmani.SelectedItem(), &f.LVLmani.Item(1));
            f.LVLmani.SetSelectedItem(&f.LVLmani.Item(2));
            // Row 2 is selected first, so that the result kF2 cannot be confused with the default
            // selection.
            f.LVLmani_DblClick();  // chooses at once
        },
        "1", "A");
    EXPECT_EQ(elegido, kF2);
}

TEST_P(Elige, OkEnterCancelAndNothingToChoose) {
    // One row per way of leaving the picker: the action, the identifier it must return and the
    // message boxes it must raise. An empty elegido also means that the picker must have been
    // released.
    struct Caso {
        const char* nombre;
        bool soloFracciones;  // no row is a first fraction
        std::function<void(FEligeIdso&)> accion;
        std::string elegido;
        std::vector<std::string> cajas;
    } casos[] = {
        {"OK", false, [](FEligeIdso& f) { f.BOk_Click(); }, kF1, {}},
        {"Enter",
         false,
         [](FEligeIdso& f) {
             // 13 is the character code of Enter.
             int k = 13;
             f.LVLmani_KeyPress(k);
         },
         kF1,
         {}},
        {"Escape", false, [](FEligeIdso& f) { f.UserKeyDown(27, 0); }, "", {}},
        {"nothing listed",
         true,
         [](FEligeIdso& f) { f.BOk_Click(); },
         "",
         {"Sistema Informático Novra - Error|213 - Mensaje 213"}},
    };
    for (auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Drops the boxes of the previous case, so that Cajas() reports this one's alone.
        host.ClearRecord();
        // With kF2 as the sole row there is no first fraction, and mode 4 lists nothing. The
        // replacement is not undone: a case added after this one would see the same single row.
        if (c.soloFracciones) {
            titulos = ado::Recordset::Create();
            packages::Manifiesto::CreaRsManifiesto(titulos);
            Fila(kF2, "1", "A", "N");
        }
        // Read after Abre returns, which is why the lambda sets it by reference. It is recorded
        // before the action runs, since the form may be gone afterwards.
        bool vacia = false;
        EXPECT_EQ(Abre(4,
                       [&](FEligeIdso& f) {
                           vacia = f.LVLmani.ItemCount() == 0 && !f.LVLmani.SelectedItem();
                           c.accion(f);
                       }),
                  c.elegido);
        EXPECT_EQ(vacia, c.soloFracciones);
        EXPECT_EQ(Cajas(), c.cajas);
        // Only OK keeps the picker, hidden; the others released it.
        EXPECT_EQ(FEligeIdso::Existe(), !c.elegido.empty());
        // After an accepted case this removes the hidden picker, so the next one starts from a new
        // form.
        later::FEligeIdso::Unload();
        EXPECT_FALSE(FEligeIdso::Existe());
    }
}

TEST_P(Elige, HiddenAfterOkAndShownAgainAsLeft) {
    ASSERT_EQ(Abre(4, [](FEligeIdso& f) { f.BOk_Click(); }), kF1);
    ASSERT_TRUE(FEligeIdso::Existe());
    // Hidden but still loaded: the list and its rows are kept, which is what Show relies on below.
    EXPECT_TRUE(FEligeIdso::Instancia().IsLoaded());
    EXPECT_FALSE(FEligeIdso::Instancia().Visible());
    std::vector<std::string> otraVez;
    // A second handler for the second showing. Show is given neither titles nor a mode, so the
    // rows read here can only be those left from the first opening.
    host.OnModal("FEligeIdso", [&](forms::Form& form) {
        auto& f = static_cast<FEligeIdso&>(form);
        otraVez = Entradas(f.LVLmani);
        f.LVLmani.SetSelectedItem(&f.LVLmani.Item(2));
        f.LVLmani_DblClick();  // mode 5 now: the same as OK
    });
    EXPECT_EQ(later::FEligeIdso::Show(FMain::Principal()), kSolo);
    // Still the two mode 4 rows, kSolo among them, even though a double click now chooses. The
    // list was not filled again as a group's fractions.
    EXPECT_EQ(otraVez, (std::vector<std::string>{std::string(kF1) + "|PRESENTADO|S|NO",
                                                 std::string(kSolo) + "|PRESENTADO|N|NO"}));
}

TEKAL_ON_BOTH_ENGINES(Elige);

}  // namespace
