// The regional-settings check: what the reader composes from the user's locale items,
// when the check passes, and the message shown when it does not.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/LocInfo.h"
#include "loc/locale.h"
#include "reg/registry.h"
#include "testsupport/scripted_host.h"
#include "testsupport/temp_root.h"

namespace {

using Items = std::map<loc::LCTYPE, std::string>;

class Regional : public ::testing::Test {
  protected:
    void TearDown() override { reg::ResetForTests(); }
    // Stores the items as text; an item mapped to "\x01" is stored as a number, which
    // the locale call cannot read.
    void Guarda(const Items& items) {
        reg::HKEY k = 0;
        ASSERT_EQ(reg::RegCreateKeyEx(reg::HKEY_CURRENT_USER, loc::kInternationalKey,
                                      reg::KEY_ALL_ACCESS, &k),
                  0);
        for (const auto& [item, texto] : items) {
            const bool ilegible = texto == "\x01";
            ASSERT_EQ(
                reg::RegSetValueEx(k, loc::ValueName(item), ilegible ? reg::REG_DWORD : reg::REG_SZ,
                                   ilegible ? reg::EncodeDword(1) : reg::EncodeString(texto)),
                0);
        }
        reg::RegCloseKey(k);
    }
    testsupport::TempRoot root_;
    testsupport::ScriptedHost host_;
};

TEST_F(Regional, ReaderComposesAndCheckDecides) {
    using namespace loc;
    struct Case {
        const char* caso;
        Items items;
        const char* patron;
        bool valida;
    } cases[] = {
        {"nothing stored: the required values", {}, "DD/MM/YYYY", true},
        {"required values stored",
         {{LOCALE_IDATE, "1"},
          {LOCALE_ICENTURY, "1"},
          {LOCALE_IDAYLZERO, "1"},
          {LOCALE_IMONLZERO, "1"},
          {LOCALE_SDATE, "/"},
          {LOCALE_SDECIMAL, ","},
          {LOCALE_STHOUSAND, "."},
          {LOCALE_SGROUPING, "3;0"},
          {LOCALE_SMONGROUPING, "3;0"}},
         "DD/MM/YYYY",
         true},
        {"date separator -", {{LOCALE_SDATE, "-"}}, "DD-MM-YYYY", false},
        {"two-digit year", {{LOCALE_ICENTURY, "0"}}, "DD/MM/YY", false},
        {"day without leading zero", {{LOCALE_IDAYLZERO, "0"}}, "D/MM/YYYY", false},
        {"month-day-year", {{LOCALE_IDATE, "0"}}, "MM/DD/YYYY", false},
        {"year-month-day", {{LOCALE_IDATE, "2"}}, "YYYY/MM/DD", false},
        {"grouping 3;2;0 counts its first digit",
         {{LOCALE_SGROUPING, "3;2;0"}, {LOCALE_SMONGROUPING, "3;2;0"}},
         "DD/MM/YYYY",
         true},
        {"grouping of two", {{LOCALE_SGROUPING, "2;0"}}, "DD/MM/YYYY", false},
        {"money with another decimal separator",
         {{LOCALE_SMONDECIMALSEP, "."}},
         "DD/MM/YYYY",
         false},
        {"money with another thousands separator",
         {{LOCALE_SMONTHOUSANDSEP, " "}},
         "DD/MM/YYYY",
         false},
        {"decimal point", {{LOCALE_SDECIMAL, "."}, {LOCALE_STHOUSAND, ","}}, "DD/MM/YYYY", false},
        {"unreadable date order keeps the pattern",
         {{LOCALE_IDATE, "\x01"}, {LOCALE_ICENTURY, "0"}, {LOCALE_IDAYLZERO, "0"}},
         "DD/MM/YYYY",
         true},
        {"unreadable decimal separator stays empty",
         {{LOCALE_SDECIMAL, "\x01"}},
         "DD/MM/YYYY",
         false},
    };
    for (const auto& c : cases) {
        reg::RegDeleteKey(reg::HKEY_CURRENT_USER, loc::kInternationalKey);
        if (!c.items.empty()) Guarda(c.items);
        std::string patron, decimal, miles, sepFecha, milesMon, decimalMon;
        int32_t grupo = 0, grupoMon = 0;
        LocInfo::LeeConfigRegional(patron, decimal, miles, sepFecha, grupo, grupoMon, milesMon,
                                   decimalMon);
        EXPECT_EQ(patron, c.patron) << c.caso;
        EXPECT_EQ(LocInfo::ValidaConfigRegional(), c.valida) << c.caso;
    }
    EXPECT_TRUE(host_.Boxes().empty());
}

TEST_F(Regional, AGroupingThatIsNoDigitIsReportedAndFailsTheCheck) {
    for (loc::LCTYPE item : {loc::LOCALE_SGROUPING, loc::LOCALE_SMONGROUPING}) {
        host_.ClearRecord();
        Items items{{loc::LOCALE_SGROUPING, "3;0"}, {loc::LOCALE_SMONGROUPING, "3;0"}};
        items[item] = "x";
        Guarda(items);
        std::string patron, decimal, miles, sepFecha, milesMon, decimalMon;
        int32_t grupo = 0, grupoMon = 0;
        LocInfo::LeeConfigRegional(patron, decimal, miles, sepFecha, grupo, grupoMon, milesMon,
                                   decimalMon);
        EXPECT_EQ(grupoMon, 0);   // the last value set, so never reached
        EXPECT_EQ(decimal, ",");  // what was read before the failure stays
        ASSERT_EQ(host_.Boxes().size(), 1u);
        EXPECT_EQ(host_.LastBox().prompt.rfind("13 - [", 0), 0u) << host_.LastBox().prompt;
        EXPECT_EQ(host_.LastBox().prompt.back(), ']');
        EXPECT_EQ(host_.LastBox().title, "VOR - Error");
        EXPECT_EQ(host_.LastBox().icon, forms::mb::Critical);
        EXPECT_FALSE(LocInfo::ValidaConfigRegional());
    }
}

TEST_F(Regional, TheMessageNamesTheRequiredSettings) {
    LocInfo::MuestraErrorConfigRegional();
    const auto& box = host_.LastBox();
    EXPECT_EQ(box.title, "Error en la configuración regional de Windows");
    EXPECT_EQ(box.icon, forms::mb::Critical);
    EXPECT_EQ(box.prompt,
              "Para poder trabajar correctamente es necesaria la siguiente configuración regional:"
              "\r\nFormato de fecha: dd/mm/aaaa"
              "\r\nSeparador decimal: \",\" (coma)"
              "\r\nSeparador de miles: \".\" (punto)"
              "\r\nNúmero de dígitos en grupo: 3 (tres)"
              "\r\nEsta configuración debe realizarse tanto para los formatos numéricos como para "
              "los monetarios."
              "\r\nLa aplicación no podrá continuar hasta no contar con dicha configuración.");
}

}  // namespace
