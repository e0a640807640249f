/*
 * Converts a tagged value to the basic types, tells what it can be read as, and compares two of
 * them. The tag type_ and the alternative held in v_ must agree, or std::get throws; the integral
 * types share one int64_t, and Single and Double share one double. ToLong and ToInteger narrow the
 * result of ToInt64, and ToCurrency builds on ToDecimal. Null raises its own error in the
 * conversions, except in ToObject, where it is a type mismatch, and operator== answers false for
 * it.
 */
#include "rt/variant.h"

#include <cmath>
#include <optional>

#include "internal.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/regional.h"
#include "rt/text.h"

namespace rt {
namespace {

[[noreturn]] void TypeMismatch() {
    Raise(err::kTypeMismatch, "Variant", "Type mismatch");
}
[[noreturn]] void Overflow() {
    Raise(err::kOverflow, "Variant", "Overflow");
}
[[noreturn]] void InvalidNull() {
    Raise(err::kInvalidUseOfNull, "Variant", "Invalid use of Null");
}

bool IsIntegral(VarType t) {
    return t == VarType::Integer || t == VarType::Long || t == VarType::LongLong ||
           t == VarType::Byte;
}

// Half to even, as the runtime's CLng and CInt.
int64_t RoundDoubleBankers(double d) {
    // 2^63 does not fit into int64_t but -2^63 does, hence the two different comparisons. NaN and
    // infinity are refused as well, since casting them would be undefined.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) Overflow();
    const double f = std::floor(d);
    const double diff = d - f;
    double r = f;
    // A tie goes to the even neighbour: 2.5 has the floor 2 and stays 2, 3.5 goes up to 4.
    // Negative numbers work alike: -2.5 has the floor -3, which is odd, and goes up to -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0)) r = f + 1;
    if (r >= 9223372036854775808.0) Overflow();
    return static_cast<int64_t>(r);
}

std::string WithRegionalPoint(std::string invariant) {
    const size_t p = invariant.find('.');
    if (p != std::string::npos) invariant.replace(p, 1, Regional().decimalSeparator);
    return invariant;
}

std::string DateText(const Date& d) {
    const Date day = d.DatePart();
    const bool hasTime = d != day;
    // A time on day zero shows as a time alone. Day zero without a time still shows as a date, and
    // other days add the time only when there is one.
    if (day == Date() && hasTime) return Format(d, "hh:mm:ss");
    std::string out = Format(d, Regional().shortDatePattern);
    if (hasTime) out += " " + Format(d, "hh:mm:ss");
    return out;
}

// Empty reads as 0 and a Boolean as -1 or 0; Null raises invalid use of Null.
std::optional<int> TrivialNumber(const Variant& v) {
    // Tested first, so that the conversions which begin with this function raise the error before
    // they look at the type.
    if (v.IsNull()) InvalidNull();
    if (v.IsEmpty()) return 0;
    // ToBool answers directly for a Boolean, so this does not loop although ToBool calls ToDecimal
    // for other types.
    if (v.Type() == VarType::Boolean) return v.ToBool() ? -1 : 0;
    return std::nullopt;
}

}  // namespace

// Boolean counts as a number, while Date and Empty do not. IsNumeric adds Empty and text that
// reads as a number.
bool Variant::IsNumericType() const {
    switch (type_) {
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
        case VarType::Currency:
        case VarType::Decimal:
        case VarType::Byte:
        case VarType::LongLong:
        case VarType::Boolean:
            return true;
        default:
            return false;
    }
}

bool Variant::IsNumeric() const {
    if (type_ == VarType::Empty || IsNumericType()) return true;
    // The prefix is needed because the plain name would find this member instead of the free
    // function.
    if (const auto* s = StringPtr()) return rt::IsNumeric(*s);
    return false;
}

bool Variant::IsDate() const {
    if (type_ == VarType::Date) return true;
    if (const auto* s = StringPtr()) return Date::TryParse(*s).has_value();
    return false;
}

std::string Variant::ToString() const {
    switch (type_) {
        case VarType::Empty:
            return {};
        case VarType::Null:
            // InvalidNull does not return, so control cannot fall into the next case.
            InvalidNull();
        case VarType::Boolean:
            return std::get<bool>(v_) ? "True" : "False";
        case VarType::Single:
        case VarType::Double:
            return detail::DoubleToText(std::get<double>(v_), Regional().decimalSeparator);
        case VarType::Currency:
            return WithRegionalPoint(std::get<Currency>(v_).ToDecimal().Normalized().ToString());
        case VarType::Decimal:
            return WithRegionalPoint(std::get<Decimal>(v_).Normalized().ToString());
        case VarType::Date:
            return DateText(std::get<Date>(v_));
        case VarType::String:
            return std::get<std::string>(v_);
        default:
            if (IsIntegral(type_)) return std::to_string(std::get<int64_t>(v_));
            TypeMismatch();
    }
}

int64_t Variant::ToInt64() const {
    if (const int64_t* n = std::get_if<int64_t>(&v_)) return *n;  // the integral types
    if (const auto n = TrivialNumber(*this)) return *n;
    switch (type_) {
        case VarType::Single:
        case VarType::Double:
            return RoundDoubleBankers(std::get<double>(v_));
        case VarType::Date:
            return RoundDoubleBankers(std::get<Date>(v_).Serial());
        case VarType::Currency:
        case VarType::Decimal:
        case VarType::String:
            // Text and the decimal types stay in Decimal until after rounding, so a large whole
            // number loses no digits to the 53 bits of a double.
            return ToDecimal().RoundBankers(0).ToInt64();
        default:
            if (IsIntegral(type_)) return std::get<int64_t>(v_);
            TypeMismatch();
    }
}

int32_t Variant::ToLong() const {
    const int64_t v = ToInt64();
    // The range is tested after rounding: 2147483647.4 becomes 2147483647 and fits, but
    // 2147483647.5 goes to the even 2147483648 and overflows.
    if (v < INT32_MIN || v > INT32_MAX) Overflow();
    return static_cast<int32_t>(v);
}

int16_t Variant::ToInteger() const {
    const int64_t v = ToInt64();
    if (v < INT16_MIN || v > INT16_MAX) Overflow();
    return static_cast<int16_t>(v);
}

double Variant::ToDouble() const {
    if (const auto n = TrivialNumber(*this)) return *n;
    switch (type_) {
        case VarType::Single:
        case VarType::Double:
            return std::get<double>(v_);
        case VarType::Currency:
            return std::get<Currency>(v_).ToDouble();
        case VarType::Decimal:
            return std::get<Decimal>(v_).ToDouble();
        case VarType::Date:
            return std::get<Date>(v_).Serial();
        case VarType::String:
            // Reads the text with the regional separators; it raises a type mismatch for text that
            // is no number and an overflow beyond the range of a double.
            return ParseRegionalDouble(std::get<std::string>(v_));
        default:
            if (IsIntegral(type_)) return static_cast<double>(std::get<int64_t>(v_));
            TypeMismatch();
    }
}

Decimal Variant::ToDecimal() const {
    if (const auto n = TrivialNumber(*this)) return Decimal(*n);
    switch (type_) {
        case VarType::Single:
        case VarType::Double:
            return Decimal::FromDouble(std::get<double>(v_));
        case VarType::Currency:
            return std::get<Currency>(v_).ToDecimal();
        case VarType::Decimal:
            return std::get<Decimal>(v_);
        case VarType::Date:
            return Decimal::FromDouble(std::get<Date>(v_).Serial());
        case VarType::String:
            return ParseRegionalNumber(std::get<std::string>(v_));
        default:
            if (IsIntegral(type_)) return Decimal(static_cast<long long>(std::get<int64_t>(v_)));
            TypeMismatch();
    }
}

Currency Variant::ToCurrency() const {
    // A Currency is returned as it is, without the way through Decimal.
    if (type_ == VarType::Currency) return std::get<Currency>(v_);
    return Currency::FromDecimal(ToDecimal());
}

Date Variant::ToDate() const {
    switch (type_) {
        case VarType::Empty:
            return Date();
        case VarType::Null:
            InvalidNull();
        case VarType::Date:
            return std::get<Date>(v_);
        case VarType::String: {
            if (auto d = Date::TryParse(std::get<std::string>(v_))) return *d;
            TypeMismatch();
        }
        case VarType::Object:
            TypeMismatch();
        default:
            // Numbers and Booleans are taken as date serials, so True gives the date with serial
            // -1.
            return Date::FromSerial(ToDouble());
    }
}

bool Variant::ToBool() const {
    switch (type_) {
        case VarType::Empty:
            return false;
        case VarType::Null:
            InvalidNull();
        case VarType::Boolean:
            return std::get<bool>(v_);
        case VarType::Single:
        case VarType::Double:
            return std::get<double>(v_) != 0;
        case VarType::Date:
            return std::get<Date>(v_).Seconds() != 0;
        case VarType::String: {
            // The two words are tried first, in any letter case and without outer spaces. Other
            // text must be a regional number and is true unless that number is zero.
            const std::string t = Trim(std::get<std::string>(v_));
            if (TextEquals(t, "True")) return true;
            if (TextEquals(t, "False")) return false;
            if (!rt::IsNumeric(t)) TypeMismatch();
            return !ParseRegionalNumber(t).IsZero();
        }
        case VarType::Object:
            TypeMismatch();
        default:
            return !ToDecimal().IsZero();
    }
}

ObjectPtr Variant::ToObject() const {
    // Nothing is converted to an object: even Empty and Null raise the type mismatch.
    if (type_ != VarType::Object) TypeMismatch();
    return std::get<ObjectPtr>(v_);
}

bool operator==(const Variant& a, const Variant& b) {
    // Null equals nothing, not even Null. This has to come first, because the conversions below
    // raise an error for it.
    if (a.IsNull() || b.IsNull()) return false;
    if (a.IsObject() || b.IsObject()) {
        // Both sides are tested before ToObject is called, so an object beside another type gives
        // false instead of an error.
        return a.IsObject() && b.IsObject() && a.ToObject() == b.ToObject();
    }
    const bool aText = a.IsString(), bText = b.IsString();
    if (aText || bText) {
        // Text compares with text (Empty as ""); a number is never equal to text.
        if ((aText || a.IsEmpty()) && (bText || b.IsEmpty())) return a.ToString() == b.ToString();
        // So 1 and "1" are unequal, although the text could be converted.
        return false;
    }
    // Both numeric, dates or Empty: compare as numbers, exactly unless a double is involved.
    const auto isFloat = [](const Variant& v) {
        return v.Type() == VarType::Double || v.Type() == VarType::Single ||
               v.Type() == VarType::Date;
    };
    if (isFloat(a) || isFloat(b)) return a.ToDouble() == b.ToDouble();
    // Booleans and Empty take part as their numbers: True equals the Integer -1, and Empty equals
    // 0.
    return a.ToDecimal() == b.ToDecimal();
}

}  // namespace rt
