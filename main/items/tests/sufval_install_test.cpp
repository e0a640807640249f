// The item group's start-up gives the program real suffix validators.
#include <gtest/gtest.h>

#include "core/later/ItemDb.h"
#include "core/later/SufVal.h"
#include "items/Install.h"
#include "rt/error.h"

namespace {

TEST(SufValInstall, TheProgramMakesLibraryValidatorsOnceTheItemsAreInstalled) {
    later::SufVal::Nuevo.Install(nullptr);
    EXPECT_FALSE(later::SufVal::Nuevo.Disponible());
    items::Install();
    auto sv = later::SufVal::Nuevo();
    ASSERT_TRUE(sv);
    EXPECT_NE(sv, later::SufVal::Nuevo());  // one object per use
    // A validator of the library: without a connection text Inicio raises its 101.
    try {
        sv->Inicio();
        ADD_FAILURE() << "Inicio passed without a connection text";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), -101);
        EXPECT_EQ(e.Source(), "Tiravo.SufVal.1");
    }
    later::SufVal::Nuevo.Install(nullptr);
    later::ItemDb::CargaLCF.Install(nullptr);
}

}  // namespace
