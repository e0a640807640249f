// The acceptance checks of the certification form's lists, each message once, on the
// declaration of the form fixture.
#include "certification/tests/pacori_form_fixture.h"

namespace {

using namespace pacoriform;

// Runs the form's checks on list lines put in directly with AgregaLinea, so that no insertion rule
// filters them first. A case changes the reference tables by SQL, opens the form with Abre, fills
// the list and compares both the returned flag and the message. The tables outlive the form, so
// the looping tests put back between cases what an earlier case may have changed.
constexpr const char* kPyDocChk = "05001EC01000001J";

struct CasoCheckPac {
    const char* nombre;
    std::vector<std::string> sql;
    std::vector<std::vector<std::string>> lineas;
    std::string mensaje;  // "" when the check passes
};

// Prefix of the assignment and mark messages; the partner, item and numeric rules report without
// it, as the expected texts show.
const std::string kSolapaDocChk = "Solapa 'Documentos de Exportacion'. ";

TEST_P(FormPacOri, ExportDocumentsCheck) {
    // Stops inside the value list: a case appends LPTRNAT, LPTRORI and LPTRNATOBJ with the closing
    // bracket, as in '000', 'O', 'N').
    const std::string formrc =
        "INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT, LPTRORI, LPTRNATOBJ) VALUES ('FORMRC', 1, "
        "'221', ";
    // The order of the checks shows in "unassigned first": its 0002 line is the one that draws "No
    // es necesario" in "not needed", yet the 0000 line after it decides the message. In "item
    // length" 12345 has five digits against the four of the picture 0000.
    const CasoCheckPac casos[] = {
        {"passes", {}, {{"0001", "FAC", kPyDocChk, "1"}}, ""},
        {"unassigned first",
         {},
         {{"0002", "FAC", "X", "1"}, {"0000", "FAC", "X", "1"}},
         kSolapaDocChk + "Existen elementos sin ser asignados a un ítem"},
        {"no DOCEX",
         {"DELETE FROM MRK WHERE MARCA = 'DOCEX'"},
         {{"0001", "FAC", kPyDocChk, "1"}},
         kSolapaDocChk + "Existen elementos asignados a ítems erróneos"},
        {"missing document",
         {},
         {},
         kSolapaDocChk + "Falta ingresar para el item 0001 el documento FAC."},
        {"mark without ordinal",
         {"UPDATE PTR SET CPTRORI = NULL WHERE CTPT = 'MRCCCM'"},
         {{"0001", "FAC", kPyDocChk, "1"}},
         kSolapaDocChk + "Error en PTR 'MRCCCM'"},
        {"ordinal without code",
         {"UPDATE PTR SET CPTRORI = '9' WHERE CTPT = 'MRCCCM'"},
         {{"0001", "FAC", kPyDocChk, "1"}},
         kSolapaDocChk + "Error en PTR 'CCMLST'"},
        {"unknown code",
         {},
         {{"0001", "FAC", kPyDocChk, "1"}, {"0001", "ZZZ", kPyDocChk, "1"}},
         kSolapaDocChk + "Error en PTR 'CCMLST'"},
        {"not needed",
         {},
         {{"0001", "FAC", kPyDocChk, "1"}, {"0002", "FAC", "X", "1"}},
         kSolapaDocChk + "No es necesario ingresar para el item 0002 el documento FAC."},
        {"partner rule",
         {},
         {{"0001", "FAC", "05001EC01000001", "1"}},
         "9164 - Mensaje 9164\n\r Item: 0001 Valor: 05001EC01000001"},
        {"value 0 skips the rule",
         {"UPDATE MRK SET VALOR = 0 WHERE MARCA = 'CERTDOC'"},
         {{"0001", "FAC", "X", "1"}},
         ""},
        {"item rule",
         {formrc + "'000', 'O', 'N')"},
         {{"0001", "FAC", kPyDocChk, "0"}},
         "1022 - Mensaje 1022 Item: 0001 Item: 0"},
        {"item length",
         {formrc + "'0000', 'V', 'S')"},
         {{"0001", "FAC", kPyDocChk, "12345"}},
         "1022 - Mensaje 1022 Item: 0001 Item: 12345"},
        {"not numeric",
         {},
         {{"0001", "FAC", kPyDocChk, "A"}},
         "814 - Este campo solo puede ser numérico"},
    };
    for (const CasoCheckPac& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The resets come before the case's own SQL; run after it, they would undo the change
        // under test.
        tdb.Exec("DELETE FROM PTR WHERE CTPT = 'FORMRC'");
        tdb.Exec("UPDATE PTR SET CPTRORI = '1' WHERE CTPT = 'MRCCCM'");
        tdb.Exec("UPDATE MRK SET VALOR = 1 WHERE MARCA = 'CERTDOC'");
        // Only "no DOCEX" empties these marks. Without the count, the other cases would insert a
        // second DOCEX row for both items.
        if (tdb.Count("MRK", "MARCA = 'DOCEX'") == 0)
            for (const char* n : {"0001", "0002"}) Mrk(n, "DOCEX", 1);
        for (const std::string& s : c.sql) tdb.Exec(s);
        Abre([&](FPacOri& f) {
            f.lstDATOS.Clear();
            for (const auto& l : c.lineas) certification::pacori::AgregaLinea(f.lstDATOS, l);
            std::string m;
            // The flag and the text must agree: a check that passes has to leave the message
            // empty.
            EXPECT_EQ(f.ValidaDocumentosExp(m), c.mensaje.empty());
            EXPECT_EQ(m, c.mensaje);
        });
    }
}

// With kind V and the picture 000, item 7 becomes 007. The check writes that back into the list
// line, so validating here also changes data.
TEST_P(FormPacOri, TheCountryRuleRewritesTheDocumentItemInTheList) {
    tdb.Exec(
        "INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT, LPTRORI, LPTRNATOBJ) VALUES ('FORMRC', 1, "
        "'221', '000', 'V', 'S')");
    Abre([&](FPacOri& f) {
        f.lstDATOS.Clear();
        certification::pacori::AgregaLinea(f.lstDATOS, {"0001", "FAC", kPyDocChk, "7"});
        std::string m;
        EXPECT_TRUE(f.ValidaSolapaDocumentos(m)) << m;
        // SubItem counts from the second column, since Text() is the first; 3 is therefore the
        // document's item.
        EXPECT_EQ(f.lstDATOS.Item(1).SubItem(3), "007");
    });
}

TEST_P(FormPacOri, PacRomItemAndMarkValueChecks) {
    const std::string pac = "Solapa 'Certificado PAC/ROM'. ";
    struct Caso {
        const char* nombre;
        std::vector<std::string> sql;
        std::vector<std::string> items;  // one PAC/ROM line per item
        // Expected texts of the assignment check and of the mark value check, "" where that check
        // passes.
        std::string asignacion, valores;
    };
    // The two checks are independent. In "unassigned" the 0000 line fails the first, while the
    // second complains that item 0002, whose CCPAC1 is 1, has no line.
    const Caso casos[] = {
        {"passes", {}, {"0001", "0002"}, "", ""},
        {"unassigned",
         {},
         {"0001", "0000"},
         pac + "Existen elementos sin ser asignados a un ítem",
         pac + "Debe ingresar un valor para el item 0002"},
        {"item without an active mark",
         {"UPDATE MRK SET VALOR = 0 WHERE NART = '0002'"},
         {"0001", "0002"},
         pac + "Existen elementos asignados a ítems erróneos",
         pac + "NO debe ingresar un valor para el item 0002"},
        {"ROM mark without line",
         {},
         {"0002"},
         "",
         pac + "Debe ingresar un valor para el item 0001"},
        // Only CCROMCO of value 1 on item 1: no line is required.
        {"CCROMCO apart",
         {"DELETE FROM MRK WHERE NART = '0001' AND MARCA = 'CCROMIZ'",
          "INSERT INTO MRK (IDDT, NART, MARCA, VALOR) VALUES ('24001IC04000123X', '0001', "
          "'CCROMCO', 1)"},
         {"0002"},
         "",
         ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const std::string& s : c.sql) tdb.Exec(s);
        Abre([&](FPacOri& f) {
            f.SSTab1.UserSelectTab(1);
            f.LstPAC.Clear();
            for (const std::string& item : c.items)
                certification::pacori::AgregaLinea(f.LstPAC, {item, "D", "1", "999", "07", "1,00"});
            std::string m;
            EXPECT_EQ(f.ValidaAsignacionPAC(m), c.asignacion.empty());
            EXPECT_EQ(m, c.asignacion);
            // The assignment check has already run without this call; the mark value check is
            // tried only after it.
            MenuFnc::GrabaMarcasMMC();
            // Otherwise the text of a failed assignment check could be taken for a result of the
            // next one.
            m.clear();
            EXPECT_EQ(f.ValidaMarcasPAC(m), c.valores.empty());
            EXPECT_EQ(m, c.valores);
        });
        // Deletes every mark of both items before inserting, because "CCROMCO apart" adds a row
        // that an update would leave behind. Unlike the documents loop, this one restores after
        // the case, so the first case runs on the fixture's own marks.
        tdb.Exec("DELETE FROM MRK WHERE NART IN ('0001', '0002')");
        for (const auto& [n, m, v] :
             std::vector<std::tuple<const char*, const char*, int>>{{"0001", "DOCEX", 1},
                                                                    {"0001", "CERTDOC", 1},
                                                                    {"0001", "CCROMIZ", 1},
                                                                    {"0002", "DOCEX", 1},
                                                                    {"0002", "CCPAC1", 1},
                                                                    {"0002", "CCROMCO", 0}})
            Mrk(n, m, v);
    }
}

}  // namespace
