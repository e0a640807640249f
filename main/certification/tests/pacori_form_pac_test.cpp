// The PAC/ROM tab in the scripted host: insertion with the destination check and each
// refusal, the line check's verdict, assignment, unassignment, editing and deletion.
#include "certification/tests/pacori_form_fixture.h"

namespace {

using namespace pacoriform;

constexpr const char* kIddtAr = "24001IC04000123W";  // right check letter, type IC04

// One attempt to insert a line: the SQL run beforehand, the seven texts of the test's name and
// fields, and the outcome. `cajas` lists the exact prompts in order, so an empty list means that
// no box may appear.
struct CasoPac {
    const char* nombre;
    std::vector<std::string> sql;
    const char *item, *destino, *itemPac, *pais, *unidad, *cantidad;
    std::vector<std::string> cajas;
    const char* linea;  // "" when refused
    bool consultado;    // the line check was asked
};

// Each case opens a new form and makes a single insertion, so a line accepted in one case cannot
// count as a duplicate in the next.
TEST_P(FormPacOri, PacInsertionAndItsRefusals) {
    // This switch lets in an Argentine destination that ends in a digit. Without the row the form
    // refuses it even when the digit is right.
    const std::string dua = "INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('CTRDUA', 1, 'S')";
    // The accepted lines show the normalising: item "2" becomes "0002" and quantity "12,5" becomes
    // "12,50", while the destination's item "7" becomes "0007" only for Argentina (country 200).
    // The refusing line check is the one refusal without a prompt here, because the scripted check
    // shows none. Where `consultado` is false the form must refuse before asking that check.
    const CasoPac casos[] = {
        {"unit empty", {}, "2", "D1", "1", "999", "", "5", {"2002 - Mensaje 2002"}, "", false},
        {"quantity 0", {}, "2", "D1", "1", "999", "07", "0", {"2135 - Mensaje 2135"}, "", false},
        {"quantity negative",
         {},
         "2",
         "D1",
         "1",
         "999",
         "07",
         "-1",
         {"2135 - Mensaje 2135"},
         "",
         false},
        {"item of no item",
         {},
         "7",
         "D1",
         "1",
         "999",
         "07",
         "5",
         {"9182 - Mensaje 9182"},
         "",
         false},
        {"partner without rule",
         {},
         "2",
         "D1",
         "7",
         "999",
         "07",
         "12,5",
         {},
         "0002|D1|7|999|07|12,50",
         true},
        {"partner rule",
         {},
         "2",
         "05001EC01000001",
         "1",
         "221",
         "07",
         "5",
         {"9164 - Mensaje 9164"},
         "",
         false},
        {"line check refuses",
         {},
         "2",
         FormPacOri::kRechazado,
         "1",
         "999",
         "07",
         "5",
         {},
         "",
         true},
        {"Argentina",
         {},
         "2",
         kIddtAr,
         "7",
         "200",
         "07",
         "5",
         {},
         "0002|24001IC04000123W|0007|200|07|5,00",
         true},
        {"wrong letter",
         {},
         "2",
         "24001IC04000123A",
         "7",
         "200",
         "07",
         "5",
         {"Formato inválido para Argentina"},
         "",
         false},
        {"no import type",
         {"UPDATE STA SET CSTAIMPEXP = 'E'"},
         "2",
         kIddtAr,
         "7",
         "200",
         "07",
         "5",
         {"Tipo de destinación inválida para Argentina"},
         "",
         false},
        {"type ended",
         {"UPDATE STA SET DSTAFIN = '2025-01-01'"},
         "2",
         kIddtAr,
         "7",
         "200",
         "07",
         "5",
         {"Tipo de destinación inválida para Argentina"},
         "",
         false},
        {"DUA not allowed",
         {},
         "2",
         "24001IC040001237",
         "7",
         "200",
         "07",
         "5",
         {"No puede ingresar DUA"},
         "",
         false},
        {"DUA wrong digit",
         {dua},
         "2",
         "24001IC040001236",
         "7",
         "200",
         "07",
         "5",
         {"DUA - Formato Incorrecto"},
         "",
         false},
        {"DUA",
         {dua},
         "2",
         "24001IC040001237",
         "7",
         "200",
         "07",
         "5",
         {},
         "0002|24001IC040001237|0007|200|07|5,00",
         true},
    };
    for (const CasoPac& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The database outlives the form, so the switch and the STA row that a former case changed
        // are put back before this case's SQL runs.
        tdb.Exec("DELETE FROM PTR WHERE CTPT = 'CTRDUA'");
        tdb.Exec("UPDATE STA SET CSTAIMPEXP = 'I', DSTAFIN = ?", {rt::Date(2999, 12, 31)});
        for (const std::string& s : c.sql) tdb.Exec(s);
        host.ClearRecord();
        // Cleared for each case, since the size is compared with 0 or 1 below.
        controles.clear();
        Abre([&](FPacOri& f) {
            Pac(f, c.item, c.destino, c.itemPac, c.pais, c.unidad, c.cantidad);
            EXPECT_EQ(Prompts(), c.cajas);
            EXPECT_EQ(controles.size(), c.consultado ? 1u : 0u);
            // An accepted line empties the fields for the next one; a refused one keeps what was
            // typed so that it can be corrected.
            if (*c.linea) {
                EXPECT_EQ(Lineas(f.LstPAC), std::vector<std::string>{c.linea});
                // The joined text is empty only if all three fields are.
                EXPECT_EQ(f.acDest.Text() + f.AcItem.Text() + f.AcCEst.Text(), "");
            } else {
                EXPECT_EQ(f.LstPAC.ItemCount(), 0);
                EXPECT_EQ(f.acDest.Text(), c.destino);
            }
        });
        // The box with error 9164 has its own title and the critical icon. The plain texts that do
        // not come from ERR carry the title "VOR", and the titles of the remaining numbered
        // messages are not compared.
        for (const auto& b : host.Boxes()) {
            if (b.prompt.rfind("9164", 0) == 0) {
                EXPECT_EQ(b.title, "Tekal Novra");
                EXPECT_EQ(b.icon, forms::mb::Critical);
            } else if (b.prompt.find(" - Mensaje") == std::string::npos) {
                EXPECT_EQ(b.title, "VOR") << b.prompt;
            }
        }
    }
}

// Item, destination, destination item and country make up the key. Of the four insertions the
// second repeats the first, so three lines remain.
TEST_P(FormPacOri, PacDuplicatesCountTheFirstFourColumns) {
    Abre([&](FPacOri& f) {
        Pac(f, "2", kIddtAr, "7", "200", "07", "5");
        // "0007" and "7" are one item of an Argentine destination; unit and quantity differ.
        Pac(f, "2", kIddtAr, "0007", "200", "08", "6");
        EXPECT_EQ(Prompts(), std::vector<std::string>{"2001 - Mensaje 2001"});
        // A duplicate empties the fields, unlike the refusals of the test above, which keep the
        // destination.
        EXPECT_EQ(f.acDest.Text() + f.AcItem.Text() + f.AcUEst.Text() + f.AcCEst.Text(), "");
        // Another country keeps the item as typed.
        Pac(f, "2", "D1", "7", "999", "07", "1");
        Pac(f, "2", "D1", "0007", "999", "07", "1");
        EXPECT_EQ(f.LstPAC.ItemCount(), 3);
        // Three calls for four insertions: the duplicate is refused before the line check. The
        // first entry still has "7", so the check runs on the text as typed and the list gets
        // "0007" afterwards.
        EXPECT_EQ(controles, (std::vector<std::string>{"0002|" + std::string(kIddtAr) + "|7|200",
                                                       "0002|D1|7|999", "0002|D1|0007|999"}));
    });
}

TEST_P(FormPacOri, PacAssignmentChecksEachLineThroughTheFields) {
    // The picker returns "2", which the form pads to "0002" before it writes the item into the
    // lines.
    elegido = "2";
    Abre([&](FPacOri& f) {
        f.SSTab1.UserSelectTab(1);
        for (const auto& c : std::vector<std::vector<std::string>>{
                 {"0000", "D1", "1", "999", "07", "1,00"},
                 {"0000", FormPacOri::kRechazado, "2", "999", "07", "2,00"},
                 {"0000", "D3", "3", "999", "07", "3,00"}})
            certification::pacori::AgregaLinea(f.LstPAC, c);
        // The lines were put straight into the list, so none of them has been through the line
        // check before the assignment.
        Selecciona(f.LstPAC, {1, 2, 3});
        host.ClearRecord();
        host.Answer(forms::Answer::Yes);
        f.cmdAsignarPAC.UserClick();
        EXPECT_EQ(Prompts(),
                  (std::vector<std::string>{"¿Desea asignar a un item los elementos seleccionados?",
                                            "Finalizó la asignación"}));
        // A refused line keeps "0000" and does not stop the run: the third line is still checked
        // and assigned.
        EXPECT_EQ(Lineas(f.LstPAC),
                  (std::vector<std::string>{"0002|D1|1|999|07|1,00", "0000|RECHAZADO|2|999|07|2,00",
                                            "0002|D3|3|999|07|3,00"}));
        // The scripted check reads the form's fields, so these entries prove that each line is
        // copied into them in turn, together with its new item.
        EXPECT_EQ(controles, (std::vector<std::string>{"0002|D1|1|999", "0002|RECHAZADO|2|999",
                                                       "0002|D3|3|999"}));
        // The picker is asked once for the whole selection, not once for each line.
        EXPECT_EQ(modos, std::vector<std::string>{"2"});
        EXPECT_EQ(f.acDest.Text() + f.AcNartextPAC.Text(), "");

        // Unassign, delete, edit.
        Selecciona(f.LstPAC, {1});
        host.ClearRecord();
        host.Answer(forms::Answer::Yes);
        f.cmdDesasignarPAC.UserClick();
        EXPECT_EQ(f.LstPAC.Item(1).Text(), "0000");
        // Deletes the refused line, leaving D1 in row 1 and D3 in row 2; the double click below
        // therefore acts on D3.
        Selecciona(f.LstPAC, {2}, 2);
        host.ClearRecord();
        host.Answer(forms::Answer::Yes);
        f.suprimirPAC.UserClick();
        EXPECT_EQ(f.LstPAC.ItemCount(), 2);
        Selecciona(f.LstPAC, {2}, 2);
        // Editing moves the line out of the list and into the fields. Until it is accepted again
        // it exists only there, hence the count of 1.
        f.LstPAC_DblClick();
        EXPECT_EQ(f.LstPAC.ItemCount(), 1);
        EXPECT_EQ(f.AcNartextPAC.Text() + "|" + f.acDest.Text() + "|" + f.AcCEst.Text(),
                  "0002|D3|3,00");
    });
}

TEST_P(FormPacOri, AnEntryNotBuiltYetIsShownAndAddsNothing) {
    // Calling an entry with nothing installed raises error 429, which the form must catch and show
    // instead of adding the line. The destination is Argentine because that is a path that asks
    // for the check digit.
    later::PacOrigen::CheckPACFmtNovra.Install(nullptr);
    Abre([&](FPacOri& f) {
        Pac(f, "2", kIddtAr, "7", "200", "07", "5");
        // An ASSERT, since the checks below read the last box and need one to exist.
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt.rfind("Error: [429] - ", 0), 0u) << host.LastBox().prompt;
        EXPECT_EQ(host.LastBox().title, "VOR - Error");
        EXPECT_EQ(f.LstPAC.ItemCount(), 0);
    });
}

TEST_P(FormPacOri, PacFieldChecks) {
    // Item 3 exists and carries a PAC mark of value 1, but the mark's nature is EE. The field
    // check must refuse it with 9182, just as it does an item that does not exist.
    Ptr5("MRCMER", 4, "EE", "CCPACEE", "PAC");
    Item("0003", "999", "07", 1);
    Mrk("0003", "CCPACEE", 1);
    Abre([&](FPacOri& f) {
        bool cancel = false;
        // Country "123" has no row in PAYMRC, which gives 9159.
        f.AcPais.SetText("123");
        f.AcPais.OnValidate(cancel);
        EXPECT_TRUE(cancel);
        f.AcNartextPAC.SetText("3");
        f.AcNartextPAC.OnValidate(cancel);
        EXPECT_TRUE(cancel);
        f.AcNartextPAC.SetText("2");
        f.AcNartextPAC.OnValidate(cancel);
        // `cancel` still holds true from the call before, so false here proves that the handler
        // sets it and does not merely leave it alone.
        EXPECT_FALSE(cancel);
        EXPECT_EQ(Prompts(),
                  (std::vector<std::string>{"9159 - Mensaje 9159", "9182 - Mensaje 9182"}));
    });
}

}  // namespace
