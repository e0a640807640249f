// What a broker sees: the cover sheet with each of its tabs in front and the gross-income
// form, shown by the Qt host and saved as pictures (copied to
// /tmp/declaration-<window>.png).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "declaration/FCaratula.h"
#include "declaration/FIngBrutos.h"
#include "declaration/tests/caratula_puesto.h"
#include "forms/host.h"
#include "qtui/qt_host.h"
#include "testsupport/screenshot.h"

namespace {

using caratulatest::kNuevo;

// Builds on the cover fixture and adds the steps for taking pictures. The tests drive the forms
// from a hook that runs while a form is shown, so a picture shows the form as it stands at that
// moment.
class PantallasBase : public caratulatest::Caratula {
  protected:
    using caratulatest::Caratula::Caratula;
    // Pending events are run first so that text and tab changes made just before are drawn in the
    // picture. The file goes under the root folder of the test database, and the name is noted
    // only after the capture has been checked.
    void Guarda(const forms::Form& f, const std::string& nombre) {
        forms::DoEvents();
        const std::string archivo = (tdb.Root().Path() / (nombre + ".png")).string();
        qtui::SaveScreenshot(f, archivo);
        testsupport::VerificaCaptura(archivo, "declaration-" + nombre + ".png");
        guardadas.push_back(nombre);
    }
    qtui::QtHost qt;  // the current host while it lives
    // Names of the pictures in the order they were taken. The final assertion on this list is what
    // fails if a hook did not run or a form was left out.
    std::vector<std::string> guardadas;
};

class Pantallas : public testsupport::OnEngine<PantallasBase> {};

TEST_P(Pantallas, FCaratulaWithEachTabAndFIngBrutos) {
    // A destination type that uses every tab.
    db->ExecuteSQL(
        "UPDATE GEN SET CDDTMOT = 'F', NDDTNUMCVT = 'F', QDDTREGSUS = 'F', "
        "IDAL = 'F', DDDTDJV = 'F'");
    db->ExecuteSQL("UPDATE STA SET CSTAFAC = 'S'");
    // The hook must be in place before InitForm, since the form is filled, photographed and
    // cancelled from inside it.
    qt.SetShownHook([this](forms::Form& forma) {
        // The hook can be called for other forms too, and the cast below holds only for this one.
        if (forma.Name() != "FCaratula") return;
        auto& f = static_cast<FCaratula&>(forma);
        Encabezado(f);
        f.AcLddtnomfod.SetText("BUYER ABROAD LTD");
        f.AcCddtdevfob.SetText("DOL");
        f.AcMddtfob.SetText("1.000,00");
        f.lstInfo.AddItem("TRASBORDOMANI").SetSubItem(1, "NO");
        f.acPresencia.SetText("S");
        f.lstFact.AddItem("0001-00000001");
        forms::ListItem& t = f.lstTrf.AddItem("CUIT");
        t.SetSubItem(1, "20444444445");
        t.SetSubItem(2, "TERCERO SA");
        t.SetSubItem(3, "CALLE 1 123");
        // Tabs 0 to 4 give FCaratula-0 to FCaratula-4. The fields are filled before the loop, so
        // each picture has its data.
        for (int i = 0; i < 5; ++i) {
            f.TInfo().SetTab(i);
            Guarda(f, "FCaratula-" + std::to_string(i));
        }
        // Cancelled only after the last picture, as the loop needs the form open.
        f.BCancel.Press();
    });
    FCaratula::SetModo(0);
    FCaratula::InitForm();

    Globales::gIddt = kNuevo;
    tdb.Insert("DDT", {{"IDDT", kNuevo}, {"IDDTEXT", kNuevo}, {"NDDTIMMIOE", "20222222223"}});
    tdb.Insert("CIB", {{"IDDT", kNuevo},
                       {"CCIBEXENTO", "S"},
                       {"CCIBINSCON", "S"},
                       {"CCIBNUMINS", "901-123456-3"},
                       {"CCIBSTUIB", "V"}});
    // The two jurisdictions share the whole: 0.6 + 0.4 = 1.
    tdb.Insert("DIB",
               {{"IDDT", kNuevo}, {"CDIBJURIS", "901"}, {"QDIBCOEFIC", rt::Decimal::Parse("0.6")}});
    tdb.Insert("DIB",
               {{"IDDT", kNuevo}, {"CDIBJURIS", "902"}, {"QDIBCOEFIC", rt::Decimal::Parse("0.4")}});
    // Takes the place of the cover's hook, so only the gross-income form is handled from here on.
    qt.SetShownHook([this](forms::Form& forma) {
        if (forma.Name() != "FIngBrutos") return;
        Guarda(forma, "FIngBrutos");
        static_cast<FIngBrutos&>(forma).cmdCancelar.Press();
    });
    FIngBrutos::Muestra(FMain::Principal());
    qt.SetShownHook(nullptr);
    EXPECT_EQ(guardadas, (std::vector<std::string>{"FCaratula-0", "FCaratula-1", "FCaratula-2",
                                                   "FCaratula-3", "FCaratula-4", "FIngBrutos"}));
}

TEKAL_ON_BOTH_ENGINES(Pantallas);

}  // namespace
