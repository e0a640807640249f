// What a broker sees of the manual liquidation: the form and its two dialogs shown by the
// Qt host and saved as pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "budget/FrmLMan.h"
#include "core/Globales.h"
#include "core/testing/core_db.h"
#include "forms/host.h"
#include "qtui/qt_host.h"
#include "testsupport/temp_root.h"

namespace {

// Fills the manual liquidation form and its two dialogs with sample rows, shows them one after the
// other through the Qt host and saves a picture of each. The first cell of a row becomes the
// item's text and the rest its sub-items from index 1, so a row needs at least one cell. The test
// checks only that a picture exists and is not trivially small; judging its look is left to a
// person.
void FilaPantalla(forms::ListView& lista, const std::vector<std::string>& celdas) {
    forms::ListItem& f = lista.AddItem(celdas[0]);
    for (size_t i = 1; i < celdas.size(); ++i) f.SetSubItem(static_cast<int>(i), celdas[i]);
}

class LManPantallasBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    // Pending events are handled first so the picture shows the painted form. The file takes the
    // form's name, which keeps the three pictures apart.
    std::string Captura(forms::Form& f) {
        forms::DoEvents();
        const std::string ruta = (root.Path() / (f.Name() + ".png")).string();
        qtui::SaveScreenshot(f, ruta);
        return ruta;
    }
    testsupport::TempRoot root;
};

class LManPantallas : public testsupport::OnEngine<LManPantallasBase> {};

TEST_P(LManPantallas, TheFormAndItsDialogs) {
    // Declared before the form, so it outlives it.
    qtui::QtHost host;
    budget::FrmLMan f;
    f.lblIddtext.SetCaption("04001IC04000001A");
    f.lblNartext.SetCaption("0001");
    FilaPantalla(f.lstLiq, {"Derechos", "12,5000", "1.000,00", "125,00", "P", " ", "010"});
    FilaPantalla(f.lstLiq, {"IVA", "*", "50,00", "50,00", "G", "M01", "011"});
    FilaPantalla(f.BNF().lstBNF, {"Reintegro", "12,50", "12.345,60", "1.543,20", "050"});
    FilaPantalla(f.DVD().lstDVD, {"FAC", "F-0001-123"});
    FilaPantalla(f.DVD().lstDVD, {"CER", ""});
    for (forms::Form* v : {static_cast<forms::Form*>(&f), static_cast<forms::Form*>(&f.BNF()),
                           static_cast<forms::Form*>(&f.DVD())}) {
        SCOPED_TRACE(v->Name());
        v->Show();
        const std::string ruta = Captura(*v);
        // Must stop the test here, because file_size throws on a missing file.
        ASSERT_TRUE(std::filesystem::exists(ruta));
        EXPECT_GT(std::filesystem::file_size(ruta), 1000u);
        // Takes any copy error without checking it: this copy is for viewing, and failing to write
        // it must not fail the test.
        std::error_code ec;
        std::filesystem::copy_file(ruta, "/tmp/budget-" + v->Name() + ".png",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        v->Hide();
    }
}

TEKAL_ON_BOTH_ENGINES(LManPantallas);

}  // namespace
