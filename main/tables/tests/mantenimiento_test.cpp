// The table chooser and the progress form in the scripted host, over a real database:
// emptying (kinds A and R), forced download (T), copies to text files (C), the
// questions and the status reset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Globales.h"
#include "core/Registry.h"
#include "core/testing/core_db.h"
#include "tables/FrmPrgAux.h"
#include "tables/RestTablas.h"
#include "tables/frmTablas.h"
#include "testsupport/scripted_host.h"

namespace {

using forms::Answer;

// Drives the table chooser and the work it starts without a screen. Each test stores rows, queues
// in the host the answers to the coming questions, runs the chooser through Ejecuta, and then
// counts what the database, the text files and the record of shown boxes hold. The kind letter
// given to InitForm decides the list, the questions and the work done. Answers must be queued
// before Ejecuta, because the run asks its questions while the chooser is still open. The status
// reset and the percentage text are also called directly, with no form.
class Mantenimiento : public coretest::CoreDb {
  protected:
    void SetUp() override {
        CoreDb::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works without the
        // registry defaults.
        ASSERT_EQ(Registry::InstallDefaults(Globales::gAppKey), 0);
        host.OnEveryModal("FrmPrgAux", [](forms::Form&) {});
    }
    // Opens the chooser of the kind; the user ticks the lines of `codigos` and accepts.
    void Ejecuta(const std::string& tipo, std::vector<std::string> codigos,
                 bool cancelaDespues = false) {
        host.OnModal("frmTablas", [this, codigos, cancelaDespues](forms::Form& w) {
            auto& t = static_cast<frmTablas&>(w);
            for (const auto& c : codigos) {
                // -1 means that no line carries the code; the check after the search then names
                // the missing code.
                int linea = -1;
                // A line ends with its code, as in "Aduanas   -   [ BUR ]". Comparing the closing
                // bracket and both blanks keeps DDT from matching "[ DDT_MOD ]".
                for (int i = 0; i < t.lstTablas.ListCount(); ++i)
                    if (t.lstTablas.List(i).ends_with("[ " + c + " ]")) linea = i;
                // The assertion leaves only this handler, before a button is pressed; Ejecuta and
                // the test go on from there, with the failure recorded.
                ASSERT_GE(linea, 0) << c;
                t.lstTablas.UserToggleCheck(linea);
            }
            t.cmdAcep.Press();
            // The chooser stays open after a failed run, so a test that expects a failure must
            // also cancel it, or the modal form would not end.
            if (cancelaDespues) t.cmdCancel.Press();
        });
        frmTablas f;
        f.InitForm(tipo, nullptr);
    }
    // One INI row stands for the download state of a table. Tests count these rows to see which
    // tables lost theirs.
    void Ini(const char* tabla) { tdb.Insert("INI", {{"tabini", tabla}, {"aduini", "001"}}); }
    void Ajustes() {
        // Only the first element names std::pair: it fixes the element type of the list, which the
        // plain braces after it cannot do. The fixed SRV and BUR rows are built from these values;
        // the six NombreAduana entries give six BUR rows.
        for (auto [n, v] : {std::pair{"SrvNodo073", "nodo-b"},
                            {"SrvHost073", "host-b"},
                            {"SrvNodo001", "nodo-a"},
                            {"SrvHost001", "host-a"},
                            {"SrvNodoComun", "nodo-c"},
                            {"SrvInstanciaComun", "INST"},
                            {"NombreAduana001", "Buenos Aires"},
                            {"NombreAduana073", "Ezeiza"},
                            {"NombreAduana008", "Córdoba"},
                            {"NombreAduana019", "Mendoza"},
                            {"NombreAduana031", "Rosario"},
                            {"NombreAduana033", "Salta"}})
            ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, n, v));
    }
    // As a member of the derived class, the host is destroyed before the database fixture beneath
    // it.
    testsupport::ScriptedHost host;
};

TEST_F(Mantenimiento, ChooserListsTheCatalogueInOrderAndTicksAll) {
    host.OnModal("frmTablas", [](forms::Form& w) {
        auto& t = static_cast<frmTablas&>(w);
        EXPECT_EQ(t.Caption(), "Forzar Telecarga");
        EXPECT_EQ(t.lblSel.Caption(), "Seleccione las tablas a restaurar.");
        EXPECT_EQ(t.cmdAcep.Caption(), "&Aceptar");
        EXPECT_EQ(t.cmdCancel.Caption(), "&Cancelar");
        ASSERT_EQ(t.lstTablas.ListCount(), 39);  // only the tables with a download mark
        EXPECT_EQ(t.lstTablas.List(0), "Aduanas   -   [ BUR ]");
        EXPECT_EQ(t.lstTablas.ItemData(0), 1);
        EXPECT_EQ(t.lstTablas.List(1), "Combinaciones Garantía-Motivo   -   [ CMT ]");
        // Accept follows the number of ticks: disabled with none, enabled after one, disabled
        // again when the same line is toggled back.
        EXPECT_FALSE(t.cmdAcep.Enabled());
        t.lstTablas.UserToggleCheck(3);
        EXPECT_TRUE(t.cmdAcep.Enabled());
        t.lstTablas.UserToggleCheck(3);
        EXPECT_FALSE(t.cmdAcep.Enabled());
        // One button does both jobs, and its caption names what the next press will do: after
        // ticking all 39 lines it offers to untick them.
        t.cmdTodo.Press();
        EXPECT_EQ(t.lstTablas.SelCount(), 39);
        EXPECT_EQ(t.cmdTodo.Caption(), "&Deseleccionar Todo");
        EXPECT_TRUE(t.cmdAcep.Enabled());
        t.cmdTodo.Press();
        EXPECT_EQ(t.lstTablas.SelCount(), 0);
        EXPECT_EQ(t.cmdTodo.Caption(), "&Seleccionar Todo");
        t.cmdCancel.Press();
    });
    frmTablas f;
    f.InitForm("T", nullptr);
    EXPECT_TRUE(host.Boxes().empty());
}

// Four download states are stored and three codes ticked, so only PAY's is left. The row in ORG
// shows that the table's own data stays, and no answer is queued because this kind asks nothing.
TEST_F(Mantenimiento, ForcedDownloadOnlyDeletesDownloadState) {
    for (const char* t : {"BUR", "ORG", "SCT", "PAY"}) Ini(t);
    tdb.Insert("ORG", {{"CAGE", "A"}, {"LAGE", "x"}});
    Ejecuta("T", {"BUR", "ORG", "SCT"});
    EXPECT_EQ(tdb.Count("INI"), 1);
    EXPECT_EQ(tdb.Count("INI", "tabini = 'PAY'"), 1);
    EXPECT_EQ(tdb.Count("ORG"), 1);
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(Mantenimiento, ApplicationTablesEmptyChildrenAndInvalidateEverything) {
    // The second question takes its text from this row: the number, a dash and the message.
    tdb.Insert("ERR", {{"NUMERO", 9205}, {"MENSAJE", "Se perderán todas las declaraciones."}});
    tdb.Insert("DDT",
               {{"IDDT", "D1"}, {"CDDTSTUSGG", "V"}, {"CDDTSTUBUL", "V"}, {"CDDTSTUDEV", "V"}});
    tdb.Insert("ART", {{"IDDT", "D1"}, {"NART", "0001"}, {"CARTETA", "V"}, {"CARTSTUDEV", "V"}});
    tdb.Insert("LQA", {{"ILIQ", "L1"}});
    tdb.Insert("AFI", {{"IDDT", "D1"}});
    tdb.Insert("CIB", {{"IDDT", "D1"}, {"CCIBSTUIB", "V"}});
    tdb.Insert("SBT_MOD", {{"IDDT", "M1"}});
    tdb.Insert("DDT_MOD", {{"IDDT", "M1"}});
    // Kind A asks twice, so each run needs two answers.
    host.Answer(Answer::Yes);
    host.Answer(Answer::Yes);
    Ejecuta("A", {"KETI", "DDT_MOD"});
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[0].prompt,
              "Está a punto de restaurar Tablas Aplicativas, esto implica la PERDIDA de los datos "
              "que contienen. ¿Confirma la Operación?");
    EXPECT_EQ(host.Boxes()[1].prompt, "9205 - Se perderán todas las declaraciones.");
    for (const auto& b : host.Boxes()) {
        EXPECT_EQ(b.buttons, forms::mb::YesNo);
        EXPECT_EQ(b.icon, forms::mb::Information);
        // The second button of a Yes/No box is No, so pressing Enter alone loses no data.
        EXPECT_EQ(b.defaultButton, forms::mb::DefaultButton2);
        EXPECT_EQ(b.title, "VOR");
    }
    // Only DDT_MOD was ticked of these two; SBT_MOD is emptied along with it. Counts cannot be
    // negative, so a sum of 0 means both are empty.
    EXPECT_EQ(tdb.Count("DDT_MOD") + tdb.Count("SBT_MOD"), 0);
    // Tables not chosen keep their rows, all statuses become invalid.
    EXPECT_EQ(tdb.Count("DDT", "CDDTSTUSGG = 'I' AND CDDTSTUBUL = 'I' AND CDDTSTUDEV = 'I'"), 1);
    EXPECT_EQ(tdb.Count("ART", "CARTETA = 'I' AND CARTSTUDEV = 'I'"), 1);
    EXPECT_EQ(tdb.Count("CIB", "CCIBSTUIB = 'I'"), 1);

    host.ClearRecord();
    // The first run used up its two answers.
    host.Answer(Answer::Yes);
    host.Answer(Answer::Yes);
    Ejecuta("A", {"ART"});
    // Emptying ART takes LQA and AFI with it. The LQA row has no key in common with the ART row,
    // so child tables are emptied whole and not by matching rows. DDT, the parent, keeps its row.
    EXPECT_EQ(tdb.Count("ART") + tdb.Count("LQA") + tdb.Count("AFI"), 0);
    EXPECT_EQ(tdb.Count("DDT"), 1);
}

TEST_F(Mantenimiento, AnsweringNoChangesNothing) {
    tdb.Insert("DDT", {{"IDDT", "D1"}, {"CDDTSTUSGG", "V"}});
    host.Answer(Answer::No);
    Ejecuta("A", {"DDT"});
    EXPECT_EQ(host.Boxes().size(), 1u);  // the second question is not asked
    host.Answer(Answer::No);
    Ejecuta("R", {"PAY"});
    EXPECT_EQ(host.Boxes().back().prompt,
              "Está a punto de restaurar Tablas de Referencia, esto implica la PERDIDA de los "
              "datos que contienen. ¿Confirma la Operación?");
    EXPECT_EQ(host.Boxes().back().defaultButton, forms::mb::DefaultButton2);
    // Still 'V': a refused run does not reach the reset of the statuses either.
    EXPECT_EQ(tdb.Count("DDT", "CDDTSTUSGG = 'V'"), 1);
}

TEST_F(Mantenimiento, ReferenceTablesGetTheirFixedRowsAndKeepOwnRows) {
    Ajustes();
    tdb.Insert("SRV", {{"MAINHOST", "old"}, {"SERVICE", "x"}});
    tdb.Insert("BUR", {{"CBUR", "999"}, {"DBUREFF", rt::Date::Parse("01/01/2000")}});
    // This row is replaced, not updated: afterwards VER holds a single row, with nverint 1 and 65.
    tdb.Insert("VER", {{"nverint", 4}, {"nvernro", rt::Decimal::Parse("64.0")}});
    tdb.Insert("PTR", {{"ctpt", "X"}, {"aptr", int16_t(1)}});
    // Of the two PRM rows, the counter NroInt must survive with its value 41 and Downloaded must
    // go.
    tdb.Insert("PRM", {{"cprmparam", "NroInt"}, {"cprmval", "41"}});
    tdb.Insert("PRM", {{"cprmparam", "Downloaded"}, {"cprmval", "x"}});
    for (const char* t : {"SRV", "BUR", "PTR", "PRM", "ORG", "VER"}) Ini(t);
    host.Answer(Answer::Yes);
    Ejecuta("R", {"SRV", "BUR", "VER", "PTR", "PRM", "ORG"});
    // There is no ORDER BY, so the comparison also expects the rows in the order they were
    // written: 073, 001, common.
    auto srv = tdb.Query("SELECT MAINHOST, SERVICE, SRVHOST, PORT, INSTANCE FROM SRV");
    std::vector<std::string> filas;
    for (; !srv->Eof(); srv->MoveNext()) {
        std::string f;
        // A bar follows every field, so an empty one would show as "||" instead of shifting the
        // others.
        for (long c = 0; c < 5; ++c) f += srv->Fields()[c].Value().ToString() + "|";
        filas.push_back(f);
    }
    // Ajustes sets no host for the common server, so its node name fills SRVHOST as well; it sets
    // an instance only for that server, and the other two rows get PRUEBA.
    EXPECT_EQ(filas, (std::vector<std::string>{"nodo-b|default|host-b|vask_shadow|PRUEBA|",
                                               "nodo-a|default|host-a|vask_shadow|PRUEBA|",
                                               "nodo-c|default|nodo-c|vask_shadow|INST|"}));
    EXPECT_EQ(tdb.Count("BUR"), 6);
    // The name is stored in capitals, the accented letter included: "Córdoba" becomes "CÓRDOBA".
    EXPECT_EQ(tdb.Scalar("SELECT LBUR FROM BUR WHERE CBUR = '008'").ToString(), "CÓRDOBA");
    EXPECT_EQ(tdb.Scalar("SELECT CBURNODO FROM BUR WHERE CBUR = '073'").ToString(), "nodo-b");
    EXPECT_EQ(tdb.Count("BUR", "DBURFIN = '3000-12-31 00:00:00'"), 6);
    EXPECT_EQ(tdb.Count("VER"), 1);
    EXPECT_EQ(tdb.Scalar("SELECT nvernro FROM VER WHERE nverint = 1").ToString(), "65");
    EXPECT_EQ(tdb.Count("PTR"), 1);
    EXPECT_EQ(tdb.Count("PTR", "ctpt = 'MNLDAP' AND cptrnat = 'F'"), 1);
    EXPECT_EQ(tdb.Count("PRM"), 1);
    EXPECT_EQ(tdb.Scalar("SELECT cprmval FROM PRM").ToString(), "41");
    // Marked tables lose their download state; ORG (no mark in this kind) and VER keep it.
    EXPECT_EQ(tdb.Count("INI", "tabini IN ('ORG', 'VER')"), 2);
    // Six states went in; SRV, BUR, PTR and PRM lost theirs, which leaves the two counted above.
    EXPECT_EQ(tdb.Count("INI"), 2);
}

TEST_F(Mantenimiento, AFailureMidRunRollsEverythingBack) {
    // Without the installation's server settings the fixed SRV rows cannot be written.
    tdb.Insert("PAY", {{"CPAY", "AR"}, {"DPAYEFF", rt::Date::Parse("01/01/2000")}});
    tdb.Insert("SRV", {{"MAINHOST", "old"}, {"SERVICE", "x"}});
    Ini("PAY");
    Ini("SRV");
    host.Answer(Answer::Yes);
    // PAY needs no settings, so its own part could succeed; its row must be there afterwards all
    // the same.
    Ejecuta("R", {"PAY", "SRV"}, true);
    ASSERT_EQ(host.Boxes().size(), 2u);
    // rfind with position 0 tests for a prefix: it gives 0 when the text starts so. The rest of
    // the message is left open and printed on failure.
    EXPECT_EQ(host.Boxes()[1].prompt.rfind("Error: 5 (Falta el valor de instalación", 0), 0u)
        << host.Boxes()[1].prompt;
    EXPECT_EQ(host.Boxes()[1].title, "VOR - Error");
    EXPECT_EQ(tdb.Count("PAY"), 1);
    EXPECT_EQ(tdb.Count("SRV"), 1);
    EXPECT_EQ(tdb.Count("INI"), 2);
}

TEST_F(Mantenimiento, CopiesWriteOneLinePerRowAndDropEmptyTablesFiles) {
    // File names are appended directly to this folder, so it must end with a separator.
    const std::string salida = Registry::RegGetTekalOut(Globales::gAppKey);
    std::filesystem::create_directories(salida);
    tdb.Insert("PAY",
               {{"CPAY", "AR"}, {"LPAYNAT", "Señor"}, {"DPAYEFF", rt::Date::Parse("01/02/2020")}});
    tdb.Insert("TAX",
               {{"ctax", "010"}, {"ltaxabr", "a@b"}, {"dtaxeff", rt::Date::Parse("01/01/2024")}});
    { std::ofstream(salida + "BUR.txt") << "old"; }
    Ejecuta("C", {"PAY", "BUR", "TAX"});
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].prompt, "Las copias se han realizado con éxito.");
    EXPECT_EQ(host.Boxes()[0].title, "Copias de Tablas de Referencia a Archivos");
    EXPECT_EQ(host.Boxes()[0].icon, forms::mb::Exclamation);
    auto lee = [&](const std::string& n) {
        // Binary mode keeps the bytes as written, so the carriage return can be checked.
        std::ifstream f(salida + n, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    const std::string pay = lee("PAY.txt");
    // The file holds one byte per character: ñ is the single byte F1 of Latin-1, not the two of
    // UTF-8. That makes the prefix 10 bytes long, with a separator before the first field and
    // after each one.
    EXPECT_EQ(pay.substr(0, 10), "@AR@Se\xF1or@");
    EXPECT_NE(pay.find("@01/02/2020@"), std::string::npos) << pay;
    EXPECT_EQ(pay.substr(pay.size() - 3), "@\r\n");
    EXPECT_EQ(std::count(pay.begin(), pay.end(), '\n'), 1);
    EXPECT_EQ(lee("TAX.txt").rfind("@010@a@b@@", 0), 0u) << lee("TAX.txt");  // Null is empty
    EXPECT_FALSE(std::filesystem::exists(salida + "BUR.txt"));
}

TEST_F(Mantenimiento, ProgressTextOfTheShareReached) {
    EXPECT_EQ(FrmPrgAux::TextoPorcentaje(100.0f / 3.0f), "33,33333");
    // The nearest float to 200/3 is about 66.666664, so the text ends in 6 and not in 7.
    EXPECT_EQ(FrmPrgAux::TextoPorcentaje(2 * 100.0f / 3.0f), "66,66666");
    EXPECT_EQ(FrmPrgAux::TextoPorcentaje(100.0f), "100");
    std::vector<std::string> vistos;
    // The run gives no other chance to look at the form, so each DoEvents notes the table, the
    // share and the bar. With three tables the first share is 33,33333 %, while the bar holds the
    // whole number 33.
    host.OnDoEvents([&] {
        for (forms::Form* f : forms::LoadedForms())
            if (f->Name() == "FrmPrgAux") {
                auto& p = static_cast<FrmPrgAux&>(*f);
                vistos.push_back(p.lblProgreso.Caption() + "|" + p.lblPorc.Caption() + "|" +
                                 std::to_string(p.barra.Value()));
            }
    });
    Ejecuta("T", {"BUR", "DEV", "DOC"});
    // The hook refers to a local of this test, and the host outlives it.
    host.OnDoEvents(nullptr);
    // At least three, since DoEvents may run more than once per table.
    ASSERT_GE(vistos.size(), 3u);
    EXPECT_NE(std::find(vistos.begin(), vistos.end(), "BUR - Aduanas|33,33333 %|33"), vistos.end());
    EXPECT_EQ(vistos.back(), "DOC - Documentos|100 %|100");
}

TEST_F(Mantenimiento, StatusResetCodes) {
    tdb.Insert("DDT", {{"IDDT", "D1"},
                       {"IDDTEXT", "24001IC04000001A"},
                       {"CDDTSTUSGG", "V"},
                       {"CDDTSTUBUL", "V"},
                       {"CDDTSTUDEV", "V"}});
    tdb.Insert("DDT", {{"IDDT", "D2"},
                       {"IDDTEXT", "24001IC04000002A"},
                       {"CDDTSTUSGG", "V"},
                       {"CDDTSTUBUL", "V"},
                       {"CDDTSTUDEV", "V"}});
    tdb.Insert("ART", {{"IDDT", "D1"}, {"NART", "0001"}, {"CARTETA", "V"}, {"CARTSTUDEV", "V"}});
    tdb.Insert("ART", {{"IDDT", "D2"}, {"NART", "0001"}, {"CARTETA", "V"}, {"CARTSTUDEV", "V"}});
    tdb.Insert("CIB", {{"IDDT", "D1"}, {"CCIBSTUIB", "V"}});
    tdb.Insert("CIB", {{"IDDT", "D2"}, {"CCIBSTUIB", "V"}});
    // The reset finds the declaration by its external number, IDDTEXT, and not by IDDT.
    Globales::gIddt = "24001IC04000001A";
    // Six letters for D1: three from DDT, two from ART and one from CIB, in that order.
    auto estado = [&] {
        return tdb.Scalar(
                      "SELECT CDDTSTUSGG || CDDTSTUBUL || CDDTSTUDEV FROM DDT WHERE IDDT = 'D1'")
                   .ToString() +
               tdb.Scalar("SELECT CARTETA || CARTSTUDEV FROM ART WHERE IDDT = 'D1'").ToString() +
               tdb.Scalar("SELECT CCIBSTUIB FROM CIB WHERE IDDT = 'D1'").ToString();
    };
    // The cases build on each other, as nothing is set back between them, so their order matters.
    // X changes nothing, P turns letter 3, B adds 2, 4 and 5, G adds 1 and IB adds 6.
    const struct {
        const char* codigo;
        const char* despues;
    } casos[] = {
        {"X", "VVVVVV"}, {"P", "VVIVVV"}, {"B", "VIIIIV"}, {"G", "IIIIIV"}, {"IB", "IIIIII"}};
    for (const auto& c : casos) {
        RestTablas::InvalidaEstados(c.codigo);
        EXPECT_EQ(estado(), c.despues) << c.codigo;
    }
    EXPECT_EQ(tdb.Count("DDT", "IDDT = 'D2' AND CDDTSTUSGG = 'V'"), 1);
    tdb.Exec("UPDATE ART SET CARTETA = 'V' WHERE IDDT = 'D1'");
    RestTablas::InvalidaEstados("I");
    EXPECT_EQ(tdb.Count("ART", "CARTETA = 'I'"), 1);
    // Code A is not limited to the current declaration: two rows in each of three tables give 6.
    RestTablas::InvalidaEstados("A");
    EXPECT_EQ(tdb.Count("DDT", "CDDTSTUSGG = 'I'") + tdb.Count("ART", "CARTETA = 'I'") +
                  tdb.Count("CIB", "CCIBSTUIB = 'I'"),
              6);
    // This is a global, so the value would otherwise reach later tests in the same process.
    Globales::gIddt.clear();
}

}  // namespace
