// The entry fields of a declaration form wired by Campos: validation on leaving, the
// field's own validator, a page brought forward, and a pick list from the database.
#include <gtest/gtest.h>

#include "core/Campos.h"
#include "core/testing/core_db.h"
#include "forms/controls.h"
#include "forms/tabstrip.h"
#include "testsupport/scripted_host.h"

namespace {

using dorquin::CK_List;
using dorquin::CK_TIPOS;

// Drives a small two-page form with Tab presses to check how Campos wires Dorquin fields: a
// refusal holds the focus, an acceptance passes it on. AcPais is on page 0 and AcTipo in a frame
// on page 1, so moving between them also changes the page. AcPais is checked against the PAY table
// and AcTipo by a callback that counts its calls. The fixture inserts the country before showing
// the form, and unloads the form before the base fixture is torn down.
class Formulario : public forms::Form {
  public:
    Formulario() : Form("frmPrueba") {
        AcPais.SetTabIndex(1);
        AcTipo.SetTabIndex(2);
        cmdOK.SetTabIndex(3);
        for (dorquin::Dorquin* c : {&AcPais, &AcTipo}) {
            c->SetTypeMask(CK_TIPOS::TText);
            c->SetMaxLength(3);
            c->SetUpperCase(true);
        }
        AcPais.SetTypeOfList(CK_List::TValuesOfDB);
        AcPais.SetValidateWithList(true);
        AcPais.SetNColumns(2);
        Campos::Conecta(AcPais);
        // The widths go code first, then description, the reverse of the statement's columns: 800
        // is for CPAY and 3000 for LPAYNAT.
        Campos::ConectaLista(
            AcPais, {[] { return std::string("SELECT LPAYNAT, CPAY FROM PAY"); }, 800, 3000});
        Campos::Conecta(AcTipo, [this](bool& cancel) {
            ++validaciones;
            cancel = AcTipo.Text() == "MAL";
        });
    }

    // These references are initialised in the order declared, before the constructor's body runs,
    // so the tab strip must precede its pages' controls and the frame must precede AcTipo.
    forms::TabStrip& TInfo = Add<forms::TabStrip>("TInfo", {0, 0, 8000, 4000}, 2);
    dorquin::Dorquin& AcPais =
        AddToPage<dorquin::Dorquin>(TInfo, 0, "AcPais", {200, 500, 2880, 420});
    forms::Frame& fraMontos =
        AddToPage<forms::Frame>(TInfo, 1, "fraMontos", {200, 500, 6000, 2000});
    dorquin::Dorquin& AcTipo = AddTo<dorquin::Dorquin>(fraMontos, "AcTipo", {200, 300, 2880, 420});
    forms::CommandButton& cmdOK = Add<forms::CommandButton>("cmdOK", {200, 4200, 1200, 400});
    int validaciones = 0;
};

class CamposTestBase : public coretest::CoreDb {
  protected:
    using CoreDb::CoreDb;
    void SetUp() override {
        CoreDb::SetUp();
        tdb.Insert("PAY", {{"CPAY", "AR"}, {"LPAYNAT", "ARGENTINA"}});
        f.Show();
    }
    void TearDown() override {
        f.Unload();
        CoreDb::TearDown();
    }
    // Types the text into the field that has the focus and presses Tab.
    bool Escribe(dorquin::Dorquin& campo, const std::string& texto) {
        campo.CajaText().SetText(texto);
        // False when the field keeps the focus because its validation refused the text.
        return f.FocusNext();
    }

    // Declared before the form, so it exists when the form is built and outlives it.
    testsupport::ScriptedHost host;
    Formulario f;
};

class CamposTest : public testsupport::OnEngine<CamposTestBase> {};

TEST_P(CamposTest, AFieldRefusedByItsValidatorKeepsTheFocusAndAcceptedOneLetsItGo) {
    f.AcTipo.SetFocus();
    EXPECT_EQ(f.TInfo.Tab(), 1);  // the field's page came forward with the focus
    EXPECT_FALSE(Escribe(f.AcTipo, "MAL"));
    EXPECT_TRUE(f.AcTipo.HasFocus());
    EXPECT_EQ(f.validaciones, 1);
    EXPECT_TRUE(Escribe(f.AcTipo, "BIEN"));
    EXPECT_TRUE(f.cmdOK.HasFocus());
    // Each attempt to leave runs the validator once, so the refusal and the acceptance make two.
    EXPECT_EQ(f.validaciones, 2);
}

TEST_P(CamposTest, TheTabKeyTakesTheFocusToTheNextPageOnlyAfterTheFieldValidates) {
    f.AcPais.SetFocus();
    // The answer is queued first because the refusal box opens inside the Tab press that follows.
    host.Answer(forms::Answer::OK);         // the control's own refusal box
    EXPECT_FALSE(Escribe(f.AcPais, "ZZ"));  // not in the list of the database
    EXPECT_EQ(f.TInfo.Tab(), 0);
    EXPECT_TRUE(f.AcPais.HasFocus());
    // The field turns ar into AR, the code stored in PAY, so the list accepts it.
    EXPECT_TRUE(Escribe(f.AcPais, "ar"));
    EXPECT_EQ(f.TInfo.Tab(), 1);
    EXPECT_TRUE(f.AcTipo.HasFocus());
}

TEST_P(CamposTest, APickListGetsItsStatementColumnsAndTheProgramsConnection) {
    std::string cs, sql;
    // The outputs start at values the handler must replace: -1 for both indexes, and one column
    // where two are expected.
    int16_t colSel = -1, colDesc = -1;
    std::vector<dorquin::HFColList> cols(1);
    f.AcPais.OnBeforeList(cs, sql, colSel, colDesc, cols);
    EXPECT_EQ(sql, "SELECT LPAYNAT, CPAY FROM PAY");
    // Indexes follow the statement's order: CPAY, the value picked, is column 1 and LPAYNAT, its
    // description, is column 0.
    EXPECT_EQ(colSel, 1);
    EXPECT_EQ(colDesc, 0);
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(cols[1].ColCaption, "Código");
    EXPECT_EQ(cols[1].ColDescription, "Código");
    EXPECT_EQ(cols[1].ColWidth, 800);
    EXPECT_EQ(cols[0].ColCaption, "Descripción");
    EXPECT_EQ(cols[0].ColWidth, 3000);
    EXPECT_EQ(f.AcPais.Connection(), db->Connection());
}

TEKAL_ON_BOTH_ENGINES(CamposTest);

}  // namespace
