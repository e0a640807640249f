// The whole-window services of UtilFnc on entry controls, labels and list views.
#include <gtest/gtest.h>

#include "core/UtilFnc.h"
#include "dorquin/dorquin.h"
#include "forms/forms.h"
#include "testsupport/scripted_host.h"

namespace {

using U = dorquin::CK_TypeUse;

// A window with two entry controls, two labels and a list, enough for each service to meet
// controls it must handle and others it must pass over. The members are built before the
// constructor's body runs, so the body can already use the controls.
class Ventana : public forms::Form {
  public:
    Ventana() : Form("frmPrueba") {
        lblTitulo.SetCaption("Título");
        // The counters show how often a service asked a control to validate its text, which cannot
        // be seen from the service's result.
        dqnA.OnValidateText.Connect([this](bool&) { ++validadasA; });
        dqnB.OnValidateText.Connect([this](bool&) { ++validadasB; });
    }
    dorquin::Dorquin& dqnA = Add<dorquin::Dorquin>("dqnA", {100, 100, 2000, 300});
    dorquin::Dorquin& dqnB = Add<dorquin::Dorquin>("dqnB", {100, 500, 2000, 300});
    forms::Label& lblPaisDESC = Add<forms::Label>("lblPaisDESC", {2200, 100, 2000, 300});
    forms::Label& lblTitulo = Add<forms::Label>("lblTitulo", {2200, 500, 2000, 300});
    forms::ListView& lvw = Add<forms::ListView>("lvw", {100, 900, 4000, 1500});
    int validadasA = 0, validadasB = 0;
};

class VentanasUtil : public ::testing::Test {
  protected:
    // The host is declared before the window, so it exists while the window is built and is
    // destroyed after it.
    testsupport::ScriptedHost host;
    Ventana v;
};

TEST_F(VentanasUtil, LimpiaFormAndBloqueaControles) {
    // The control, one label and the list get a state other than the cleared one, so that each
    // reset can be seen. The use type is not kept either: an obligatory control comes back
    // optional.
    v.dqnA.SetTypeUse(U::TObligatory);
    v.dqnA.SetText("X");
    v.dqnA.SetIsTextOk(true);
    v.lblPaisDESC.SetCaption("Argentina");
    v.lvw.AddColumn("C");
    v.lvw.AddItem("fila");
    UtilFnc::LimpiaForm(v);
    EXPECT_EQ(v.dqnA.Text(), "");
    EXPECT_FALSE(v.dqnA.IsTextOk());
    EXPECT_EQ(v.dqnA.TypeUse(), U::TOptional);
    EXPECT_EQ(v.lblPaisDESC.Caption(), "");
    // LimpiaForm clears the caption of lblPaisDESC and must leave this one, which is part of the
    // window's fixed text.
    EXPECT_EQ(v.lblTitulo.Caption(), "Título");
    EXPECT_EQ(v.lvw.ItemCount(), 0);
    v.dqnB.SetIsTextOk(true);
    UtilFnc::BloqueaControles(v);
    EXPECT_EQ(v.dqnB.TypeUse(), U::TForbidden);
    // Blocking a control also takes back its accepted mark, so a text accepted earlier no longer
    // counts.
    EXPECT_FALSE(v.dqnB.IsTextOk());
}

TEST_F(VentanasUtil, ObligatoriosAtEndSpeakOnlyInTheActiveWindow) {
    v.dqnA.SetTypeUse(U::TObligatoryAtEnd);
    v.dqnB.SetTypeUse(U::TOptional);
    // The label and the optional control come first, so the check has to pass over both before it
    // reaches the obligatory one that is empty.
    const std::vector<forms::Control*> lista = {&v.lblTitulo, &v.dqnB, &v.dqnA};
    // Load creates the window without showing it. The check still answers false for the missing
    // text, but opens no box.
    v.Load();
    EXPECT_FALSE(UtilFnc::ValidaObligatorios(v, lista));  // not the active window
    EXPECT_TRUE(host.Boxes().empty());
    v.Show();
    EXPECT_FALSE(UtilFnc::ValidaObligatorios(v, lista));
    EXPECT_EQ(host.LastBox().prompt, "Campo Obligatorio, debe informarlo");
    EXPECT_EQ(host.LastBox().icon, forms::mb::Critical);
    EXPECT_EQ(host.LastBox().title, "Sistema Informático Novra");
    EXPECT_TRUE(v.dqnA.HasFocus());
    v.dqnA.SetText("VALOR");
    EXPECT_TRUE(UtilFnc::ValidaObligatorios(v, lista));
}

TEST_F(VentanasUtil, ValidaMascarasLeavesZeroNumbersAlone) {
    v.dqnA.SetTypeMask(dorquin::CK_TIPOS::TDecimal);
    v.dqnA.SetNIntegers(5);
    v.dqnA.SetNDecimals(2);
    // A zero in a decimal control is skipped, so its count stays at 0 while the other control is
    // validated once. After the change to "12" it is validated too.
    v.dqnA.SetText("0");
    v.dqnB.SetText("ABC");
    v.Show();
    EXPECT_TRUE(UtilFnc::ValidaMascaras(v));
    EXPECT_EQ(v.validadasA, 0);
    EXPECT_EQ(v.validadasB, 1);
    v.dqnA.SetText("12");
    EXPECT_TRUE(UtilFnc::ValidaMascaras(v));
    EXPECT_EQ(v.validadasA, 1);
}

TEST_F(VentanasUtil, ValidaFormStopsAtTheFirstRefusal) {
    v.dqnA.SetTypeUse(U::TOptional);
    v.dqnB.SetTypeUse(U::TObligatory);  // empty: refused
    v.Show();
    EXPECT_FALSE(UtilFnc::ValidaForm(v));
    EXPECT_TRUE(v.dqnB.HasFocus());
    EXPECT_EQ(host.Boxes().size(), 1u);  // the entry control's own message
    v.dqnB.SetText("X");
    EXPECT_TRUE(UtilFnc::ValidaForm(v));
}

TEST_F(VentanasUtil, ValidaControlesDatosWantsAText) {
    v.dqnA.SetTypeUse(U::TOptional);
    // ValidaControles is content with the accepted mark and passes over the label.
    // ValidaControlesDatos also wants text, so the same control fails there. An empty list passes.
    v.dqnA.SetIsTextOk(true);  // accepted, but empty
    v.Show();
    EXPECT_TRUE(UtilFnc::ValidaControles({&v.dqnA, &v.lblTitulo}));
    EXPECT_FALSE(UtilFnc::ValidaControlesDatos({&v.dqnA}));
    EXPECT_EQ(host.LastBox().prompt, "Falta Informar Datos");
    EXPECT_EQ(host.LastBox().title, "VOR");
    EXPECT_TRUE(UtilFnc::ValidaControles({}));
}

TEST_F(VentanasUtil, OrdenaListaSwitchesTheOrder) {
    v.lvw.AddColumn("A");
    v.lvw.AddColumn("B");
    for (const char* t : {"2", "1", "3"}) v.lvw.AddItem("x").SetSubItem(1, t);
    // Columns count from 1 here, while SortKey and SubItem count from 0 with the item's own text
    // as 0. Column 2 is therefore sort key 1.
    UtilFnc::OrdenaLista(v.lvw, 2);
    EXPECT_EQ(v.lvw.SortKey(), 1);
    // The first call on a new list already switches it to descending, which puts "3" on top; the
    // second call switches back and puts "1" there.
    EXPECT_EQ(v.lvw.SortOrder(), forms::SortOrder::Descending);
    EXPECT_EQ(v.lvw.Item(1).SubItem(1), "3");
    UtilFnc::OrdenaLista(v.lvw, 2);
    EXPECT_EQ(v.lvw.SortOrder(), forms::SortOrder::Ascending);
    EXPECT_EQ(v.lvw.Item(1).SubItem(1), "1");
}

TEST_F(VentanasUtil, CentrarForm) {
    host.SetScreenSize(15000, 12000);
    v.Move({0, 0, 3000, 2000});
    // Half of the space left over goes to each side: (15000 - 3000) / 2 = 6000 from the left and
    // (12000 - 2000) / 2 = 5000 from the top.
    UtilFnc::CentrarForm(v);
    EXPECT_EQ(v.Left(), 6000);
    EXPECT_EQ(v.Top(), 5000);
}

TEST_F(VentanasUtil, AjustaTextoMeasuresWithTheWindowsFont) {
    // This is a copy, so the new size reaches the window through SetFont. At this size the results
    // match those measured with a fixed 100 twips a character.
    forms::Font f = v.Font();
    f.size = 10;  // the scripted host: 100 twips a character
    v.SetFont(f);
    EXPECT_EQ(UtilFnc::AjustaTexto(v, "longer text", 500, 1), "lon...");
    EXPECT_EQ(UtilFnc::AjustaTexto(v, "aaa bbb ccc ddd", 1100, 2), "aaa bbb ccc\nddd\n");
}

TEST(ErrorList, CreaRsErroresAndAgregaError) {
    ado::RecordsetPtr rs;
    UtilFnc::CreaRsErrores(rs);
    ASSERT_EQ(rs->Fields().Count(), 5);
    // Fields are picked by position from 0, so 1 is the second field and 4 the last of the five.
    EXPECT_EQ(rs->Fields()[1L].Name(), "SOURCE");
    EXPECT_EQ(rs->Fields()[1L].DefinedSize(), 200);
    EXPECT_EQ(rs->Fields()[4L].Name(), "NARTEXT");
    // The item number is empty here, so the "9999" passed with it must not be stored. The next
    // call has the item number 0001 and keeps it.
    UtilFnc::AgregaError(rs, 10, "DDT|", "Falta", "", "9999");
    UtilFnc::AgregaError(rs, 11, "ART|", "Mal", "0001", "0101");
    EXPECT_EQ(rs->RecordCount(), 2);
    // The values are read from the current row, so the test goes back to the first one before
    // checking.
    rs->MoveFirst();
    EXPECT_TRUE(rs->Value("NARTEXT").IsNull());  // item fields only with an item number
    rs->MoveNext();
    EXPECT_EQ(rs->Value("NART").ToString(), "0001");
    EXPECT_EQ(rs->Value("ERRNRO").ToLong(), 11);
}

}  // namespace
