// The part-status writers and the summary shown before a stored declaration is modified.
#include <gtest/gtest.h>

#include "core/Globales.h"
#include "core/later/frmDescrip.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "declaration/testing/declaracion_db.h"
#include "forms/form.h"
#include "rt/date.h"
#include "testsupport/scripted_host.h"

namespace {

// The type IC04 inside the identifier matches the default ista of Ddt. The final @ stands where an
// officialised declaration has its check letter.
const char* const kId = "24001IC04000001@";

// The item group's description window, as the summary shows it.
class frmDescrip : public forms::Form, public later::IDescGral {
  public:
    frmDescrip() : Form("frmDescrip") {}
    // The text is set before Show because the modal call runs the test's handler, which reads
    // txtDescrip at that moment.
    void InitDescGral(std::string& texto, forms::Form* parent) override {
        txtDescrip.SetText(texto);
        Show(forms::ShowMode::Modal, parent);
    }
    forms::TextBox& txtDescrip = Add<forms::TextBox>("txtDescrip", {0, 0, 4000, 2000});
};

// Fixture with one type the agent may handle, IC04. Tests add their rows with Ddt and Item, then
// read the outcome from the tables or from the boxes the host recorded.
class EstadosBase : public decltest::DeclaracionDb {
  protected:
    using decltest::DeclaracionDb::DeclaracionDb;
    void SetUp() override {
        DeclaracionDb::SetUp();
        // Global mode read by VerifModifDDT: with 1 it may ask its question, while 2 is the
        // picker's delete mode, which skips it.
        BCompartido::gModoEligeIddt = 1;
        // The summary window comes from this factory, which is why the static_cast in
        // EsperaResumen is valid.
        inst.Instala(later::frmDescrip::Nueva,
                     [] { return std::unique_ptr<forms::Form>(new frmDescrip); });
        // The refusal of a type joins this number and text into "409 - Tipo de destinación no
        // habilitado".
        Err(409, "Tipo de destinación no habilitado");
        // S gives the summary a gross income line; with N the line is left out.
        Sta("IC04", {{"CSTAINGBT", "S"}});
        Ptr("SINCTRLZF", 1, "IC04");  // any agent may handle the type
    }
    // The mode is global, so without the reset it would carry over into later tests of the same
    // process.
    void TearDown() override {
        BCompartido::gModoEligeIddt = 0;
        DeclaracionDb::TearDown();
    }
    // Adds the cover of kId. The three statuses are, in order, general segment, packages and
    // budget, each V or I; oficia is a Variant so that a test can store Null.
    void Ddt(const char* sgg, const char* bul, const char* dev, rt::Variant oficia,
             const char* ista = "IC04") {
        tdb.Insert("DDT", {{"IDDT", kId},
                           {"IDDTEXT", kId},
                           {"ISTA", ista},
                           {"CDDTSTUSGG", sgg},
                           {"CDDTSTUBUL", bul},
                           {"CDDTSTUDEV", dev},
                           {"DDDTOFICIA", oficia}});
    }
    // Adds one item, valid when both dev and eta are V. They are Variants because a Null status is
    // one of the cases, and iddt lets a test place the same item number under another declaration.
    void Item(const char* nart, rt::Variant dev, rt::Variant eta, const char* iddt = kId) {
        tdb.Insert("ART", {{"IDDT", iddt},
                           {"NART", nart},
                           {"NARTEXT", nart},
                           {"CARTSTUDEV", dev},
                           {"CARTETA", eta}});
    }
    std::string Estado(const char* sql) { return tdb.Scalar(sql).ToString(); }
    // The text the summary window showed, and its caption.
    void EsperaResumen(std::string& texto, std::string& caption) {
        // Must be called before the code that opens the window. The handler keeps references to
        // the caller's strings, so they have to live until the modal call is over, and Hide is
        // what ends that call.
        host.OnModal("frmDescrip", [&](forms::Form& f) {
            texto = static_cast<frmDescrip&>(f).txtDescrip.Text();
            caption = f.Caption();
            f.Hide();
        });
    }

    coretest::Instalaciones inst;
    testsupport::ScriptedHost host;
    // The officialisation date with which VerifModifDDT asks its question; a cover dated one day
    // earlier, or with Null, is opened without asking.
    const rt::Variant hoy{rt::Date(2024, 3, 15)};
};

class Estados : public testsupport::OnEngine<EstadosBase> {};

// Expected block for items 0001 to 0007, all invalid. A dash follows each number except the fifth
// of a line, so the full first line ends in 0005 and the short second one ends in a dash.
const std::string kSieteInvalidos =
    " Estado de los ítems :\r\n"
    "  Cantidad de ítems ingresados 7\r\n"
    "  Cantidad de ítems válidos  0\r\n"
    "  Cantidad de ítems inválidos  7\r\n"
    "     0001 - 0002 - 0003 - 0004 - 0005\r\n"
    "     0006 - 0007 -\r\n";

TEST_P(Estados, WritersTouchTheirRowsAndFollowTheCallersTransaction) {
    Ddt("I", "I", "I", rt::Null);
    Item("0001", "V", "V");
    Item("0002", "I", "V");
    Item("0001", "V", "V", "OTRA");
    tdb.Insert("CIB", {{"IDDT", kId}, {"CCIBSTUIB", "V"}});
    BCompartido::ActualizaEstadoItem(kId, "0002", true);
    EXPECT_EQ(tdb.Count("ART", "CARTSTUDEV = 'V' AND CARTETA = 'V'"), 3);
    BCompartido::ActualizaEstadoItem(kId, "0001", false);
    // Item 0001 also exists under OTRA, so the writer has to filter by declaration as well as by
    // number.
    EXPECT_EQ(tdb.Count("ART", "NART = '0001' AND IDDT = ? AND CARTSTUDEV = 'I' AND CARTETA = 'I'",
                        {rt::Variant(kId)}),
              1);
    BCompartido::InvalidaItems(kId);
    EXPECT_EQ(tdb.Count("ART", "CARTSTUDEV = 'I' AND CARTETA = 'I'"), 2);
    EXPECT_EQ(tdb.Count("ART", "IDDT = 'OTRA' AND CARTETA = 'V'"), 1);
    BCompartido::ActualizaStuSgg(kId, true);
    BCompartido::ActualizaStuBul(kId, true);
    BCompartido::ActualizaStuDev(kId, false);
    // The query needs no filter because DDT holds a single row. The letters come in the order
    // segment, packages, budget: true, true, false gives VVI.
    EXPECT_EQ(Estado("SELECT CDDTSTUSGG || CDDTSTUBUL || CDDTSTUDEV FROM DDT"), "VVI");
    BCompartido::InvalidaIngBrutos(kId);
    EXPECT_EQ(Estado("SELECT CCIBSTUIB FROM CIB"), "I");
    {
        // The writers must not commit by themselves: they run inside the caller's transaction, and
        // leaving the block without confirming it has to undo both of them.
        CDataBase::Transaccion tx(*db);
        BCompartido::ActualizaStuSgg(kId, false);
        BCompartido::InvalidaItems("OTRA");
    }  // not confirmed: both undone
    EXPECT_EQ(Estado("SELECT CDDTSTUSGG FROM DDT"), "V");
    EXPECT_EQ(tdb.Count("ART", "IDDT = 'OTRA' AND CARTETA = 'V'"), 1);
}

TEST_P(Estados, ResumenItemsListsFiveInvalidNumbersALine) {
    for (const char* n : {"0003", "0001", "0002", "0004", "0005", "0006", "0007"})
        Item(n, "I", "V");
    std::string texto = "X";
    EXPECT_FALSE(BCompartido::ResumenItems(kId, texto));
    // The starting X is kept, so ResumenItems appends to the text it receives; VerifModifDDT's
    // summary relies on this to place the block between other lines.
    EXPECT_EQ(texto, "X" + kSieteInvalidos);
}

TEST_P(Estados, ResumenItemsOfValidItemsAndOfNone) {
    std::string texto;
    // No items counts as not ready: the result is false even though nothing is invalid.
    EXPECT_FALSE(BCompartido::ResumenItems(kId, texto));
    EXPECT_EQ(texto, " No hay ítems ingresados\r\n");
    Item("0001", "V", "V");
    Item("0002", "V", rt::Variant(rt::Null));  // a Null status is not valid
    texto.clear();
    EXPECT_FALSE(BCompartido::ResumenItems(kId, texto));
    EXPECT_EQ(texto,
              " Estado de los ítems :\r\n"
              "  Cantidad de ítems ingresados 2\r\n"
              "  Cantidad de ítems válidos  1\r\n"
              "  Cantidad de ítems inválidos  1\r\n"
              "     0002 -\r\n");
    // Writes both columns, so the Null left in CARTETA becomes V and the item turns valid.
    BCompartido::ActualizaEstadoItem(kId, "0002", true);
    texto.clear();
    EXPECT_TRUE(BCompartido::ResumenItems(kId, texto));
    // With no invalid numbers the list is still written, as a line of four spaces.
    EXPECT_TRUE(coretest::EndsWith(texto, "  Cantidad de ítems inválidos  0\r\n    \r\n"));
}

// Results of VerifModifDDT across these tests: 0 opens the cover, 1 means the summary was shown
// and the declaration cannot be officialised, 2 that it was shown and it can, and -1 ends it.
TEST_P(Estados, VerifModifDDTShowsTheSummaryExactlyWhenTheBrokerAnswersNo) {
    Ddt("V", "V", "V", hoy);
    tdb.Insert("CIB", {{"IDDT", kId}, {"CCIBSTUIB", "V"}});
    for (const char* n : {"0001", "0002", "0003", "0004", "0005", "0006", "0007"})
        Item(n, "I", "I");
    // The answer and the window handler are set up first because VerifModifDDT shows the box and
    // then the summary within the one call.
    host.Answer(forms::Answer::No);
    std::string texto, caption;
    EsperaResumen(texto, caption);
    EXPECT_EQ(BCompartido::VerifModifDDT(kId), 1);
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt,
              "El segmento general es válido,\r\n desea hacer alguna modificación ?");
    EXPECT_EQ(host.LastBox().title, "Confirmación :");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Question);
    EXPECT_EQ(host.LastBox().buttons, forms::mb::YesNo);
    EXPECT_EQ(caption, std::string("Resumen para declaración ") + kId + " : ");
    // The cover stores V for the budget, yet its line reads INVALIDO here, where the seven items
    // are invalid.
    EXPECT_EQ(texto,
              " Estado del segmento general : VALIDO\r\n"
              " Estado de los bultos :     VALIDO\r\n"
              " Estado de Ingresos Brutos :     VALIDO\r\n" +
                  kSieteInvalidos +
                  " Estado del presupuesto general : INVALIDO\r\n"
                  " No puede oficializar la declaración\r\n");
}

TEST_P(Estados, VerifModifDDTReadyToOfficialiseWithoutAGrossIncomeLine) {
    Ddt("V", "V", "V", hoy);
    // With N, having no CIB row does not count against the declaration, and the result can be 2.
    tdb.Exec("UPDATE STA SET CSTAINGBT = 'N'");
    Item("0001", "V", "V");
    host.Answer(forms::Answer::No);
    std::string texto, caption;
    EsperaResumen(texto, caption);
    EXPECT_EQ(BCompartido::VerifModifDDT(kId), 2);
    EXPECT_EQ(texto,
              " Estado del segmento general : VALIDO\r\n"
              " Estado de los bultos :     VALIDO\r\n"
              " Estado de los ítems :\r\n"
              "  Cantidad de ítems ingresados 1\r\n"
              "  Cantidad de ítems válidos  1\r\n"
              "  Cantidad de ítems inválidos  0\r\n"
              "    \r\n"
              " Estado del presupuesto general : VALIDO\r\n"
              " Puede oficializar la declaración\r\n");
}

TEST_P(Estados, VerifModifDDTInvalidPackagesAndGrossIncomeKeepItFromOfficialising) {
    // Two faults at once: packages stored as I, and no CIB row although the type asks for gross
    // income, which is reported as INVALIDO.
    Ddt("V", "I", "V", hoy);
    Item("0001", "V", "V");
    host.Answer(forms::Answer::No);
    std::string texto, caption;
    EsperaResumen(texto, caption);
    EXPECT_EQ(BCompartido::VerifModifDDT(kId), 1);
    const std::string esperado =
        " Estado del segmento general : VALIDO\r\n"
        " Estado de los bultos :     INVALIDO\r\n"
        " Estado de Ingresos Brutos :    INVALIDO\r\n";
    // Compares the opening lines alone; the item block that follows is covered by the tests above.
    EXPECT_EQ(texto.substr(0, esperado.size()), esperado);
    EXPECT_TRUE(coretest::EndsWith(texto, " No puede oficializar la declaración\r\n"));
}

TEST_P(Estados, VerifModifDDTOpensTheCoverWithoutTheSummary) {
    struct Caso {
        const char* nombre;
        const char* sgg;
        rt::Variant oficia;
        int16_t modo;
        bool pregunta;  // the question is asked and answered Yes
    };
    // The first four cases each change one condition of the last, the one where the question
    // appears.
    const Caso casos[] = {
        {"another officialisation date", "V", rt::Variant(rt::Date(2024, 3, 14)), 1, false},
        {"no officialisation date", "V", rt::Variant(rt::Null), 1, false},
        {"cover not valid", "I", hoy, 1, false},
        {"delete mode", "V", hoy, 2, false},
        {"the broker answers Yes", "V", hoy, 1, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case stores the same identifier again, so the previous cover has to go first.
        tdb.Exec("DELETE FROM DDT");
        Ddt(c.sgg, "V", "V", c.oficia);
        BCompartido::gModoEligeIddt = c.modo;
        // The host keeps its boxes from one case to the next, so the check is on the increase.
        const size_t antes = host.Boxes().size();
        if (c.pregunta) host.Answer(forms::Answer::Yes);
        EXPECT_EQ(BCompartido::VerifModifDDT(kId), 0);
        EXPECT_EQ(host.Boxes().size(), antes + (c.pregunta ? 1 : 0));
    }
}

// A declaration with no row any more (another workstation deleted it, a restore left it
// out) is told as such, and the caller ends it: never opened as a cover of nothing. The
// picker's delete mode only takes it off its list: no box.
TEST_P(Estados, VerifModifDDTOfADeclarationNoLongerThereSaysSoAndEndsIt) {
    for (int16_t modo : {1, 2}) {
        SCOPED_TRACE(modo);
        BCompartido::gModoEligeIddt = modo;
        // Empties the recorded boxes, so that the second pass does not see the box of the first.
        host.ClearRecord();
        EXPECT_EQ(BCompartido::VerifModifDDT("24001IC04999999@"), -1);
        if (modo == 2) {
            EXPECT_TRUE(host.Boxes().empty());
            continue;
        }
        ASSERT_EQ(host.Boxes().size(), 1u);
        EXPECT_EQ(host.LastBox().prompt,
                  "La Destinación: 24001IC04999999@ ya no existe en la base de datos.");
        EXPECT_EQ(host.LastBox().title, "VOR");
        EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    }
}

TEST_P(Estados, VerifModifDDTRefusesATypeTheAgentMayNotHandleEvenInDeleteMode) {
    // EC01 has no SINCTRLZF row, unlike IC04. Delete mode alone would give 0, so the -1 below
    // shows that the type is checked before the mode.
    Ddt("V", "V", "V", hoy, "EC01");
    BCompartido::gModoEligeIddt = 2;
    host.Answer(forms::Answer::OK);
    EXPECT_EQ(BCompartido::VerifModifDDT(kId), -1);
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.LastBox().prompt, "409 - Tipo de destinación no habilitado");
    EXPECT_EQ(host.LastBox().title, std::string("Resumen para declaración  : ") + kId);
    EXPECT_EQ(host.LastBox().icon, forms::mb::Exclamation);
}

// Runs the TEST_P bodies once per engine; without it they would have no instance to run.
TEKAL_ON_BOTH_ENGINES(Estados);

}  // namespace
