// The smart-card group makes the main window's card control the card library's.
#include <gtest/gtest.h>

#include "core/later/Componentes.h"
#include "tarjeta/Install.h"

TEST(TarjetaInstall, TheCardControlComponentIsTheCardLibrarysControl) {
    later::Componentes::RalvecTrjChipM1.Install(nullptr);
    ASSERT_FALSE(later::Componentes::RalvecTrjChipM1.Disponible());
    tarjeta::Install();
    rt::ObjectPtr uno = later::Componentes::RalvecTrjChipM1();
    rt::ObjectPtr otro = later::Componentes::RalvecTrjChipM1();
    auto* control = dynamic_cast<later::IRalvecTrjChipM*>(uno.get());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->CUIT(), "");
    EXPECT_NE(uno, otro);  // each making is a new control
    later::Componentes::RalvecTrjChipM1.Install(nullptr);
}
