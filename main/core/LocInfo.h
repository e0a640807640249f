#pragma once
// LocInfo: the workstation user's regional settings for numbers, money and dates, and
// the check that they are the ones the program works with (short date dd/mm/yyyy,
// decimal ",", thousands "." in groups of three, for numbers and money alike).
#include <cstdint>
#include <string>

namespace LocInfo {

// Reads the eight values from the user's locale. An item that cannot be read leaves
// the caller's value (the date parts keep "DD", "MM", "YYYY" and "/"). A failure shows
// "<number> - [<description>]" titled "VOR - Error" and returns what was read so far.
void LeeConfigRegional(std::string& patronFecha, std::string& sepDecimal, std::string& sepMiles,
                       std::string& sepFecha, int32_t& agrupacion, int32_t& agrupacionMon,
                       std::string& sepMilesMon, std::string& sepDecimalMon);
// True when every value is as the program requires.
bool ValidaConfigRegional();
// The regional-settings message: its text and its title.
std::string MensajeConfigRegional();
std::string TituloConfigRegional();
// Shows that message with the critical icon.
void MuestraErrorConfigRegional();

}  // namespace LocInfo
