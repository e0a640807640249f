#pragma once
// The runtime's Format with the patterns the program uses.
//
// Numbers: "0", "00", "000000", "0.00", "0.000", "0.0000", "0.000000", "#,##0",
// "#,##0.00", "#,##0." + n zeros, "#,##" (0 gives ""), "00-00000000-0" (literal
// characters between digit places). Decimal point and grouping use the regional
// settings, since what a broker reads is formatted with them. Rounding is half away
// from zero, as the runtime's Format did.
// Dates: "dd/mm/yyyy", "DD/MM/YYYY", "ddmmyyyy", "yyyymmdd", "DD/MM/YYYY HH:MM:SS",
// "hh:mm:ss" (d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss; "mm" after h is minutes).
// Null and Empty give "" for every pattern; text that is no number is returned as is.
#include <string>
#include <string_view>

#include "rt/variant.h"

namespace rt {

std::string Format(const Variant& value, std::string_view pattern);
std::string Format(const Decimal& value, std::string_view pattern);
std::string Format(const Date& value, std::string_view pattern);

// Invariant number text for protocols and files: "." and no grouping, exactly
// `decimals` digits after the point (rounded half away from zero); decimals < 0
// writes the value's own scale without trailing zeros.
std::string FormatInvariant(const Decimal& value, int decimals = -1);

}  // namespace rt
