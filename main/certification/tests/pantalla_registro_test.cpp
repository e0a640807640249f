// What a broker sees of the certificate registration: frmCtc shown by the Qt host with a
// header and two input lines, saved as a picture (copied to /tmp/certification-frmCtc.png).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "certification/frmCtc.h"
#include "core/testing/core_db.h"
#include "forms/host.h"
#include "qtui/qt_host.h"
#include "testsupport/captura_qt.h"
#include "testsupport/temp_root.h"

namespace {

// Opens the certificate registration form, fills its header and two input lines by hand, saves a
// picture and leaves through its exit button. No rows are inserted in the database; the fixture
// only sets the operation date before the form opens. Pictures go to a temporary folder owned by
// the fixture.
class PantallaRegistroBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        coretest::CoreDb::SetUp();
        db->SetOperDate("15/03/2024");
    }
    testsupport::TempRoot root;
};

class PantallaRegistro : public testsupport::OnEngine<PantallaRegistroBase> {};

TEST_P(PantallaRegistro, frmCtcConCabeceraEInsumos) {
    qtui::QtHost host;
    certification::frmCtc registro;
    // Writes to the captured form itself, so the argument goes unused. The frame and the two
    // buttons are enabled explicitly, so the picture does not depend on the state the form opens
    // in.
    const auto llena = [&](forms::Form&) {
        registro.AcCuit.SetText("30500010912");
        registro.LaDescCuit.SetCaption("IMPORTADORA SA");
        registro.AcIespnce.SetText("8471.30.12");
        registro.AcKcetiunivta.SetText("07");
        registro.AcKQetiunivta.SetText("1234,50");
        registro.AcClaseCert.SetText("A");
        registro.AcDocInicio.SetText("DOC-1");
        registro.FKiim.SetEnabled(true);
        // Quantities are display text with a decimal comma and a point for thousands, as in
        // "1.234,50", not numbers to be formatted.
        const std::vector<std::vector<std::string>> lineas = {
            {"3902.10.00", "01", "7,00", "1,00", "20,00"},
            {"3901.10.00", "07", "1.234,50", "2,50", "0,00"}};
        // The first value becomes the row text and positions 1 to 4 its subitems, so each line
        // needs at least five values.
        for (const auto& l : lineas) {
            forms::ListItem& fila = registro.LVIns.AddItem(l[0]);
            for (int i = 1; i < 5; ++i) fila.SetSubItem(i, l[i]);
        }
        registro.BDel.SetEnabled(true);
        registro.BReg.SetEnabled(true);
    };
    testsupport::CapturaAlMostrar(
        host, root.Path(), "certification-", "frmCtc", llena,
        [&](forms::Form&) { registro.BSalir.UserClick(); }, [&] { registro.InitForm(0, nullptr); });
}

TEKAL_ON_BOTH_ENGINES(PantallaRegistro);

}  // namespace
