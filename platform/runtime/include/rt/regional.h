#pragma once
// The user's regional settings as the runtime's conversions see them.
// platform/locale reads them from the registry store and installs them here;
// until then the values the program requires are in force.
#include <string>

namespace rt {

struct RegionalSettings {
    std::string decimalSeparator = ",";
    std::string thousandsSeparator = ".";
    int digitGrouping = 3;
    std::string dateSeparator = "/";
    std::string shortDatePattern = "DD/MM/YYYY";
};

const RegionalSettings& Regional();
void SetRegional(const RegionalSettings& settings);

}  // namespace rt
