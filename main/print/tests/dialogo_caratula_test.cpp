// The officialisation's print through the print dialog with the real cover and
// continuation builders: fixture A printed to file leaves its cover-form and complementary
// files in TekalOut with their IMP_FILE rows, the cover sheet showing the channel the
// officialisation returned.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/later/ImpCaratula.h"
#include "dialogo_fixture.h"
#include "print/CImpCarItem.h"
#include "print/CImpCaratula.h"
#include "print/frmNewImpresion.h"
#include "testsupport/caratula_fixtures.h"

namespace {

constexpr const char* kCaratulaOficial = "24001IC04000123K";

class DialogoCaratulaBase : public dialogotest::Dialogo {
  protected:
    using dialogotest::Dialogo::Dialogo;
    void SetUp() override {
        Dialogo::SetUp();
        inst.Quita();  // the real builders in place of the stand-ins
        inst.Instala(later::ImpCaratula::NuevaCaratula,
                     []() -> std::unique_ptr<later::ImpCaratula::ICImpCaratula> {
                         return std::make_unique<print::CImpCaratula>();
                     });
        inst.Instala(later::ImpCaratula::NuevaCarItem,
                     []() -> std::unique_ptr<later::ImpCaratula::ICImpCarItem> {
                         return std::make_unique<print::CImpCarItem>();
                     });
        for (const char* t : {"DDT", "ART", "TRC"}) tdb.Exec(std::string("DELETE FROM ") + t);
        db->SetOperDate("15/03/2024");
        testsupport::caratula::Oficina(tdb);
        testsupport::caratula::Referencias(tdb);
        testsupport::caratula::FixturaA(tdb);
        // Two complementary lines: the subitems of item 0002.
        tdb.Exec("UPDATE ART SET CARTSBITEM = 'S' WHERE NART = '0002'");
        for (const char* isbt : {"0001", "0002"})
            tdb.Insert("SBT", {{"IDDT", testsupport::caratula::kIddt},
                               {"NART", "0002"},
                               {"ISBT", isbt},
                               {"MSBTFOB", 1000},
                               {"QSBTUNTDCL", 50},
                               {"MSBTUNITAR", 20}});
    }
};

class DialogoCaratula : public testsupport::OnEngine<DialogoCaratulaBase> {};

TEST_P(DialogoCaratula, OfficialisationPrintsToFileThroughTheDialog) {
    ASSERT_TRUE(Registry::RegSetString(Globales::gAppKey, "IMP", "L"));
    host.AnswerInput("Oficializada");
    host.OnModal("frmNewImpresion", [&](forms::Form& f) {
        auto& d = static_cast<print::frmNewImpresion&>(f);
        d.chkImprimirArchivo.SetValue(forms::check::Checked);
        d.cmdImprimir.Press();
        d.cmdCancelar.Press();
    });
    EXPECT_TRUE(later::Impresion::ImprimirDeclaracion(1, "V", "RAMO1", "MM", kCaratulaOficial,
                                                      testsupport::caratula::kIddtext,
                                                      "20/03/2024 10:20", "", ""));
    // The files go under the identifier the declaration is stored under.
    for (const char* t : {"CL", "SL"}) {
        const std::string nombre = std::string(t) + testsupport::caratula::kIddtext + ".imp";
        EXPECT_TRUE(std::filesystem::exists(salida + nombre)) << nombre;
        EXPECT_EQ(
            tdb.Count("IMP_FILE", "nombre = ? AND path = ? AND tipo = ?", {nombre, salida, t}), 1)
            << nombre;
    }
    // The straight rule holds: the channel shows without a question.
    for (const auto& b : host.Boxes())
        EXPECT_EQ(b.title.find("Canal"), std::string::npos) << b.prompt;
    EXPECT_EQ(tdb.Scalar("SELECT valor FROM IMP WHERE nro_hoja = 1 AND tipo = 0 AND "
                         "NRO_CAMPO = 'c143'")
                  .ToString(),
              "VERDE (MM) RAMO1");
    EXPECT_EQ(tdb.Count("IMP", "tipo = 0 AND NRO_CAMPO = 'c38'"), 3);  // one sheet per item
}

TEKAL_ON_BOTH_ENGINES(DialogoCaratula);

}  // namespace
