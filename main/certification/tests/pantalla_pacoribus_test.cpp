// The item picker FPacOriBus as the Qt host draws it, in mode "2" over a declaration with
// three items of PAC/ROM marks (copied to /tmp/certification-FPacOriBus.png).
#include <gtest/gtest.h>

#include <string>

#include "certification/FPacOri.h"
#include "certification/FPacOriBus.h"
#include "core/Globales.h"
#include "core/later/BCompartido.h"
#include "core/testing/instalaciones.h"
#include "core/testing/puesto.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "qtui/qt_host.h"
#include "testsupport/captura_qt.h"

namespace {

// Opens the item picker over a declaration of three marked items, selects the second one, saves a
// picture and accepts. The fixture writes the declaration and puts its number in the global before
// the test builds any form. The picked item comes back as the result of Elige, so the test checks
// the choice as well as the drawing.
constexpr const char* kDeclBus = "24001IC04000123X";

class PantallaPacOriBusBase : public iniciotest::Puesto {
  protected:
    using iniciotest::Puesto::Puesto;
    void SetUp() override {
        Puesto::SetUp();
        AbreBase("15/03/2024");
        in.Instala(later::BCompartido::CodigoIndicador, BCompartido::CodigoIndicador);
        Globales::gIddt = kDeclBus;
        tdb.Insert("PTR", {{"ctpt", "MRCMER"},
                           {"aptr", int16_t(1)},
                           {"cptrnat", "PA"},
                           {"lptrnat", "CCPAC1"},
                           {"lptrnatobj", "PAC"}});
        const char* posiciones[] = {"8471.30.12.000A", "0201.10.00.100B", "3901.10.00.000C"};
        int i = 0;
        // The counter walks posiciones in step with the item numbers, so 0002 gets
        // "0201.10.00.100B". Both lists must keep the same length, as a fourth item would read
        // past the end of the array.
        for (const char* nart : {"0001", "0002", "0003"}) {
            tdb.Insert("ART", {{"IDDT", kDeclBus},
                               {"NART", nart},
                               {"NARTEXT", nart},
                               {"IESPNCE", posiciones[i++]}});
            // Each item gets the CCPAC1 mark named in the PTR row, and the test then expects all
            // three in the list.
            tdb.Insert("MRK",
                       {{"IDDT", kDeclBus}, {"NART", nart}, {"MARCA", "CCPAC1"}, {"VALOR", 1}});
        }
    }
    void TearDown() override {
        in.Quita();
        Puesto::TearDown();
    }
    coretest::Instalaciones in;
};

class PantallaPacOriBus : public testsupport::OnEngine<PantallaPacOriBusBase> {};

TEST_P(PantallaPacOriBus, ElSelectorDeItems) {
    qtui::QtHost host;
    certification::FPacOri certificacion;
    testsupport::CapturaAlMostrar(
        host, tdb.Root().Path(), "certification-", "FPacOriBus",
        [](forms::Form& f) {
            auto& bus = static_cast<certification::FPacOriBus&>(f);
            // A failed ASSERT inside a lambda leaves just the lambda, so the selection is skipped
            // but the closing step is not part of this return.
            ASSERT_EQ(bus.lstDatos.ItemCount(), 3);
            // Items count from 1, so this is the second row, and accepting it makes Elige return
            // "0002".
            bus.lstDatos.SetSelectedItem(&bus.lstDatos.Item(2));
        },
        [](forms::Form& f) { static_cast<certification::FPacOriBus&>(f).cmdAceptar.UserClick(); },
        [&] { EXPECT_EQ(certification::FPacOriBus::Elige(certificacion, "2"), "0002"); });
}

TEKAL_ON_BOTH_ENGINES(PantallaPacOriBus);

}  // namespace
