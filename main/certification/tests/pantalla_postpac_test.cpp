// What a broker sees of the post-shipment PAC/ROM certification: FPostPac shown by the Qt
// host with the lines loaded from DCM and one line taken out for its quantity; saved as a
// picture (copied to /tmp/certification-FPostPac.png).
#include <gtest/gtest.h>

#include <string>

#include "certification/FPostPac.h"
#include "core/Globales.h"
#include "core/later/FPostCar.h"
#include "core/testing/instalaciones.h"
#include "core/testing/puesto.h"
#include "forms/host.h"
#include "qtui/qt_host.h"
#include "testsupport/captura_qt.h"

namespace {

// Shows FPostPac modally with three DCM lines of one declaration, puts the last line into edition
// and saves a picture. The form is not handed the declaration by the test: its number is supplied
// through the function installed in the fixture. The rows and that function must both be in place
// before the form is shown.
constexpr const char* kDeclPostPantalla = "26001EC01000123A";

class PantallaPostPacBase : public iniciotest::Puesto {
  protected:
    using iniciotest::Puesto::Puesto;
    void SetUp() override {
        Puesto::SetUp();
        AbreBase("15/03/2026");
        // The lambda returns a fresh string built from the constant, so it holds no reference to
        // the fixture.
        in.Instala(later::FPostCar::gIddt, [] { return std::string(kDeclPostPantalla); });
        for (const char* nart : {"0001", "0002"})
            tdb.Insert("ART", {{"IDDT", kDeclPostPantalla}, {"NART", nart}, {"NARTEXT", nart}});
        // Two lines belong to item 0001 and one to item 0002, which makes the count of three that
        // the test expects. The quantities cover a fraction, 1234.5, a whole number, 10, and zero.
        const struct {
            const char *nart, *destino, *item, *pais;
            double cantidad;
        } lineas[] = {{"0001", "26001EC01000001X", "1", "200", 1234.5},
                      {"0001", "05001EC01000001J", "3", "221", 10},
                      {"0002", "23BR0000000017", "0007", "203", 0}};
        for (const auto& l : lineas)
            tdb.Insert("DCM", {{"IDDT", kDeclPostPantalla},
                               {"NART", l.nart},
                               {"CIDCM", l.destino},
                               {"CDCMNART", l.item},
                               {"CDCMPAYPAC", l.pais},
                               {"DESARROLLO", int16_t(1)},
                               {"CDCMUNTEST", "07"},
                               {"QDCMUNTEST", l.cantidad}});
    }
    // Takes the installed function out before the base fixture closes down.
    void TearDown() override {
        in.Quita();
        Puesto::TearDown();
    }
    coretest::Instalaciones in;
};

class PantallaPostPac : public testsupport::OnEngine<PantallaPostPacBase> {};

TEST_P(PantallaPostPac, FPostPacConUnaLineaEnEdicion) {
    qtui::QtHost host;
    certification::FPostPac certificacion;
    testsupport::CapturaAlMostrar(
        host, tdb.Root().Path(), "certification-", "FPostPac",
        [&](forms::Form&) {
            EXPECT_EQ(certificacion.LstPAC.ItemCount(), 3);
            // Items count from 1, so index 3 is the last row. The handler called next takes no
            // argument, so the selection has to be set before it.
            certificacion.LstPAC.SetSelectedItem(&certificacion.LstPAC.Item(3));
            certificacion.LstPAC_DblClick();
        },
        [&](forms::Form&) { certificacion.CancelarForm.UserClick(); },
        [&] { certificacion.Show(forms::ShowMode::Modal, nullptr); });
}

TEKAL_ON_BOTH_ENGINES(PantallaPostPac);

}  // namespace
