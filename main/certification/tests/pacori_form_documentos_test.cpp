// The export documents tab in the scripted host: insertion with each refusal and its box,
// assignment, unassignment, editing and deletion of lines.
#include "certification/tests/pacori_form_fixture.h"

namespace {

using namespace pacoriform;

// Drives the documents tab through its fields and buttons and reads the result from three places:
// the boxes recorded by the host, the list lines and the texts left in the fields. Answers to
// questions are queued before the click that asks them, in the order of the boxes. The record of
// boxes grows until ClearRecord, so a step that compares all prompts clears it first or relies on
// nothing having been shown before. In the assignment test one form serves all steps, and each
// step starts from the list the previous one left.
constexpr const char* kPyBueno = "05001EC01000001J";

struct CasoDoc {
    const char* nombre;
    std::vector<std::string> sql;  // reference data of the case
    // As the broker types them, in the order Documento takes them; item "1" ends up as 0001 in the
    // line.
    const char *item, *codigo, *valor, *itemDE;
    // All prompts in order. Boxes do not imply a refusal: "P given" shows one and still adds its
    // line.
    std::vector<std::string> cajas;
    const char* linea;  // the line added, "" when refused
};

TEST_P(FormPacOri, DocumentInsertionAndItsRefusals) {
    // Ends before VALUES, unlike a complete statement, so the case supplies the whole value list.
    const std::string formrc =
        "INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT, LPTRORI, LPTRNATOBJ) ";
    // Second box of the kind O refusals, shown after 1022 when the item is empty or zero.
    const std::string deber = "El item del documento de exportación debe ser informado";
    // The kind in LPTRORI decides what happens to the typed item: O keeps 7 as 7, V pads it to 007
    // after the picture 000, and P replaces 12 with 000 after a warning. With LPTRNATOBJ at S, the
    // two digits of 12 are refused against the four of 0000. The value X passes for item 1 once
    // its CERTDOC mark is 0, so the partner rule is not applied there.
    const CasoDoc casos[] = {
        {"code empty", {}, "1", "", kPyBueno, "1", {"2002 - Mensaje 2002"}, ""},
        {"item of no item", {}, "7", "FAC", kPyBueno, "1", {"9181 - Mensaje 9181"}, ""},
        {"no picture, empty item", {}, "1", "FAC", kPyBueno, "", {"814 - Mensaje 814"}, ""},
        {"no picture", {}, "1", "FAC", kPyBueno, "12", {}, "0001|FAC|05001EC01000001J|12"},
        {"O empty",
         {formrc + "VALUES ('FORMRC', 1, '221', '000', 'O', 'N')"},
         "1",
         "FAC",
         kPyBueno,
         "",
         {"1022 - Mensaje 1022", deber},
         ""},
        {"O zero",
         {formrc + "VALUES ('FORMRC', 1, '221', '000', 'O', 'N')"},
         "1",
         "FAC",
         kPyBueno,
         "0",
         {"1022 - Mensaje 1022", deber},
         ""},
        {"O given",
         {formrc + "VALUES ('FORMRC', 1, '221', '000', 'O', 'N')"},
         "1",
         "FAC",
         kPyBueno,
         "7",
         {},
         "0001|FAC|05001EC01000001J|7"},
        {"V",
         {formrc + "VALUES ('FORMRC', 1, '221', '000', 'V', 'N')"},
         "1",
         "FAC",
         kPyBueno,
         "7",
         {},
         "0001|FAC|05001EC01000001J|007"},
        {"P given",
         {formrc + "VALUES ('FORMRC', 1, '221', '000', 'P', 'N')"},
         "1",
         "FAC",
         kPyBueno,
         "12",
         {"El item del documento de exportación no debe ser informado"},
         "0001|FAC|05001EC01000001J|000"},
        {"P empty",
         {formrc + "VALUES ('FORMRC', 1, '221', '000', 'P', 'N')"},
         "1",
         "FAC",
         kPyBueno,
         "",
         {},
         "0001|FAC|05001EC01000001J|000"},
        {"O length",
         {formrc + "VALUES ('FORMRC', 1, '221', '0000', 'O', 'S')"},
         "1",
         "FAC",
         kPyBueno,
         "12",
         {"1022 - Mensaje 1022"},
         ""},
        {"partner rule", {}, "1", "FAC", "05001EC01000001", "1", {"9164 - Mensaje 9164"}, ""},
        {"no certificate mark",
         {},
         "2",
         "FAC",
         "X",
         "1",
         {"No es necesario ingresar para el item 0002 el documento FAC."},
         ""},
        {"mark check off",
         {"UPDATE PTR SET LPTRNATOBJ = 'S' WHERE CTPT = 'CCMLST'"},
         "2",
         "FAC",
         "X",
         "1",
         {},
         "0002|FAC|X|1"},
        {"mark of value 0",
         {"UPDATE MRK SET VALOR = 0 WHERE MARCA = 'CERTDOC'"},
         "1",
         "FAC",
         "X",
         "1",
         {},
         "0001|FAC|X|1"},
    };
    for (const CasoDoc& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Undoes what earlier cases left in the tables, ahead of this case's SQL.
        tdb.Exec("DELETE FROM PTR WHERE CTPT = 'FORMRC'");
        tdb.Exec("UPDATE PTR SET LPTRNATOBJ = NULL WHERE CTPT = 'CCMLST'");
        tdb.Exec("UPDATE MRK SET VALOR = 1 WHERE MARCA = 'CERTDOC'");
        for (const std::string& s : c.sql) tdb.Exec(s);
        // Cleared before the form opens, so a box shown during opening would also fail the
        // comparison of prompts.
        host.ClearRecord();
        Abre([&](FPacOri& f) {
            Documento(f, c.item, c.codigo, c.valor, c.itemDE);
            EXPECT_EQ(Prompts(), c.cajas);
            // Tests the first character: an empty string means that the insertion must be refused.
            if (*c.linea) {
                EXPECT_EQ(Lineas(f.lstDATOS), std::vector<std::string>{c.linea});
                // The joined text is empty only if all four fields are, so an accepted line must
                // clear every one of them.
                EXPECT_EQ(
                    f.AcCodigo.Text() + f.AcValor.Text() + f.AcItemDE.Text() + f.AcNartext.Text(),
                    "");
            } else {
                EXPECT_EQ(f.lstDATOS.ItemCount(), 0);
                EXPECT_EQ(f.AcValor.Text(), c.valor);  // kept as typed
            }
        });
        // The record survives the closing of the form, so the titles can be checked here.
        for (const auto& b : host.Boxes()) {
            // rfind with position 0 is a prefix test. Message 1022 comes with two titles: alone,
            // as in "O length", it has "Tekal Novra"; followed by the text about the required
            // item, it has the system title. The number of expected boxes tells the two apart.
            if (b.prompt.rfind("El item", 0) == 0 || b.prompt.rfind("No es", 0) == 0 ||
                b.prompt.rfind("9164", 0) == 0 ||
                (b.prompt.rfind("1022", 0) == 0 && c.cajas.size() == 1)) {
                EXPECT_EQ(b.title, "Tekal Novra") << b.prompt;
            } else {
                EXPECT_EQ(b.title, kSistema) << b.prompt;
            }
        }
    }
}

// Differs from the other refusals, which keep the typed value: here the fields are emptied
// although no second line is added. As the record is not cleared in between, the single prompt
// also shows that the first insertion raised no box.
TEST_P(FormPacOri, ADuplicateDocumentIsRefusedAndEmptiesTheFields) {
    Abre([&](FPacOri& f) {
        Documento(f, "1", "FAC", kPyBueno, "12");
        Documento(f, "1", "FAC", kPyBueno, "12");
        EXPECT_EQ(Prompts(), std::vector<std::string>{"2001 - Mensaje 2001"});
        EXPECT_EQ(f.lstDATOS.ItemCount(), 1);
        EXPECT_EQ(f.AcCodigo.Text() + f.AcValor.Text() + f.AcItemDE.Text() + f.AcNartext.Text(),
                  "");
    });
}

// A required item (kind "O") is judged alike by the insertion and by the OK check: a line
// the tab let in never makes the form impossible to accept, and one it refused is refused.
TEST_P(FormPacOri, TheRequiredDocumentItemIsOneRuleForInsertionAndOk) {
    tdb.Exec(
        "INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT, LPTRORI, LPTRNATOBJ) VALUES ('FORMRC', 1, "
        "'221', '000', 'O', 'N')");
    // Zero counts as not given at any length, so 0 and 0000 both fail. With LPTRNATOBJ at N the
    // length is not enforced, and 0007 is accepted against the three digits of 000.
    const struct {
        const char* itemDE;
        bool informado;
    } casos[] = {{"0007", true}, {"7", true}, {"0000", false}, {"0", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.itemDE);
        Abre([&](FPacOri& f) {
            Documento(f, "1", "FAC", kPyBueno, c.itemDE);
            EXPECT_EQ(f.lstDATOS.ItemCount(), c.informado ? 1 : 0);
            // The line is put in directly this time, so the OK check also judges the items that
            // the insertion has just refused.
            f.lstDATOS.Clear();
            certification::pacori::AgregaLinea(f.lstDATOS, {"0001", "FAC", kPyBueno, c.itemDE});
            std::string m;
            EXPECT_EQ(f.ValidaDocumentosExp(m), c.informado) << m;
        });
    }
}

// Three unassigned lines. The first and third share code and value and differ only in the
// document's item, 1 against 3, so both can go to the same item without being duplicates. The
// second ends in K and fails the partner rule once it gets item 0001.
void TresSueltas(FPacOri& f) {
    f.lstDATOS.Clear();
    for (const auto& c :
         std::vector<std::vector<std::string>>{{"0000", "FAC", kPyBueno, "1"},
                                               {"0000", "FAC", "05001EC01000001K", "2"},
                                               {"0000", "FAC", kPyBueno, "3"}})
        certification::pacori::AgregaLinea(f.lstDATOS, c);
}

TEST_P(FormPacOri, DocumentAssignmentUnassignmentEditingAndDeletion) {
    // What the item picker gives back in this test; emptied further down to stand for closing it
    // without a choice.
    elegido = "1";
    Abre([&](FPacOri& f) {
        // An empty list.
        for (forms::CommandButton* b : {&f.Suprimir, &f.cmdAsignar, &f.cmdDesasignar}) {
            // Without this, the prompts of the previous button would add up and the second
            // comparison would fail.
            host.ClearRecord();
            b->UserClick();
            EXPECT_EQ(Prompts(), std::vector<std::string>{"No hay elementos en la lista"});
        }
        TresSueltas(f);
        host.ClearRecord();
        f.cmdAsignar.UserClick();
        EXPECT_EQ(Prompts(), std::vector<std::string>{"No hay elementos seleccionados"});

        // Three lines whose second fails the partner rule of the new item.
        Selecciona(f.lstDATOS, {1, 2, 3});
        host.ClearRecord();
        host.Answer(forms::Answer::Yes);
        f.cmdAsignar.UserClick();
        EXPECT_EQ(Prompts(),
                  (std::vector<std::string>{"¿Desea asignar a un item los elementos seleccionados?",
                                            "9168 - Mensaje 9168", "Finalizó la asignación"}));
        EXPECT_EQ(host.Boxes()[0].defaultButton, forms::mb::DefaultButton1);
        EXPECT_EQ(Lineas(f.lstDATOS), (std::vector<std::string>{"0001|FAC|05001EC01000001J|1",
                                                                "0000|FAC|05001EC01000001K|2",
                                                                "0001|FAC|05001EC01000001J|3"}));
        // One entry for three lines: the picker is opened once per assignment, and the earlier
        // refused clicks did not open it.
        EXPECT_EQ(modos, std::vector<std::string>{"1"});
        EXPECT_EQ(certification::gTipoAsignacion, "1");

        // Again: a selected line has an item; Yes cancels.
        host.ClearRecord();
        host.Answer(forms::Answer::Yes);
        f.cmdAsignar.UserClick();
        EXPECT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().defaultButton, forms::mb::DefaultButton2);
        // No goes on; the line assigned to the same item is a duplicate of itself.
        host.ClearRecord();
        // Two questions come up now, so two answers are queued: No to the warning about lines that
        // have an item, then Yes to the assignment itself. The box at index 2 is thus the first
        // one about a line.
        host.Answer(forms::Answer::No);
        host.Answer(forms::Answer::Yes);
        f.cmdAsignar.UserClick();
        EXPECT_EQ(Prompts()[2], "2001 - Mensaje 2001");
        // The picker closed without an item.
        elegido = "";
        host.ClearRecord();
        host.Answer(forms::Answer::No);
        host.Answer(forms::Answer::Yes);
        f.cmdAsignar.UserClick();
        EXPECT_EQ(Prompts().back(), "Asignación no efectuada");

        // Unassignment of lines 1 and 3.
        Selecciona(f.lstDATOS, {1, 3});
        host.ClearRecord();
        host.Answer(forms::Answer::Yes);
        f.cmdDesasignar.UserClick();
        EXPECT_EQ(Prompts(),
                  (std::vector<std::string>{"¿Desea desasignar los elementos seleccionados?",
                                            "Finalizó la desasignación"}));
        // Two texts of 0000 joined: both lines are unassigned again.
        EXPECT_EQ(f.lstDATOS.Item(1).Text() + f.lstDATOS.Item(3).Text(), "00000000");

        // Deletion looks at the current line only.
        Selecciona(f.lstDATOS, {1}, 2);
        f.lstDATOS.Item(2).SetSelected(false);
        host.ClearRecord();
        f.Suprimir.UserClick();
        EXPECT_EQ(Prompts(), std::vector<std::string>{"No hay elementos seleccionados"});
        // With the current line selected, deletion goes ahead and takes every selected line, here
        // 1 and 2, which leaves the one with item 3.
        Selecciona(f.lstDATOS, {1, 2}, 2);
        host.ClearRecord();
        host.Answer(forms::Answer::Yes);
        f.Suprimir.UserClick();
        EXPECT_EQ(host.LastBox().prompt, "¿Desea suprimir los items seleccionados?");
        EXPECT_EQ(host.LastBox().defaultButton, forms::mb::DefaultButton2);
        EXPECT_EQ(Lineas(f.lstDATOS), std::vector<std::string>{"0000|FAC|05001EC01000001J|3"});

        // Editing takes the current line into the fields.
        Selecciona(f.lstDATOS, {1}, 1);
        f.lstDATOS_DblClick();
        // Editing moves the line instead of copying it: until it is inserted again, its data is
        // held in the fields alone.
        EXPECT_EQ(f.lstDATOS.ItemCount(), 0);
        EXPECT_EQ(f.AcCodigo.Text() + "|" + f.AcValor.Text() + "|" + f.AcItemDE.Text(),
                  "FAC|05001EC01000001J|3");
        // Inserted again with its unassigned item: refused.
        host.ClearRecord();
        f.aceptar.UserClick();
        EXPECT_EQ(Prompts(), std::vector<std::string>{"9181 - Mensaje 9181"});
    });
}

TEST_P(FormPacOri, DocumentFieldChecksAndPickLists) {
    Abre([&](FPacOri& f) {
        // Shared by the calls below and not reset, so the last one has to write false over the
        // true left by the refusals.
        bool cancel = false;
        f.AcCodigo.SetText("ZZZ");
        f.AcCodigo.OnValidateText(cancel);
        EXPECT_TRUE(cancel);
        f.AcNartext.SetText("2");
        f.AcNartext.OnValidate(cancel);
        EXPECT_TRUE(cancel);
        f.AcNartext.SetText("1");
        f.AcNartext.OnValidate(cancel);
        EXPECT_FALSE(cancel);
        // The record was not cleared, so this also shows that the valid item 1 raised no box.
        EXPECT_EQ(Prompts(),
                  (std::vector<std::string>{"300 - Mensaje 300", "9181 - Mensaje 9181"}));
        std::string e;
        EXPECT_TRUE(f.ValidaCodigo("FAC", e));
        EXPECT_FALSE(f.ValidaCodigo("ZZZ", e));
        // Called directly, the check hands back 2010 for the code that makes the field's own
        // validation show message 300.
        EXPECT_EQ(e, "2010");
    });
}

}  // namespace
