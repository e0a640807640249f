#pragma once
// The original runtime's Variant: Empty, Null, numbers, Currency, Decimal, Date,
// String and Object, with its conversion rules.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "rt/date.h"
#include "rt/decimal.h"

namespace rt {

// Base of every object that a Variant can hold (record sets, forms, library objects).
class Object {
  public:
    virtual ~Object() = default;
};
using ObjectPtr = std::shared_ptr<Object>;

// VarType codes of the original runtime.
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Object = 9,
    Error = 10,
    Boolean = 11,
    Decimal = 14,
    Byte = 17,
    LongLong = 20,
};

struct NullT {
    friend bool operator==(NullT, NullT) { return true; }
};
inline constexpr NullT Null{};

class Variant {
  public:
    Variant() = default;  // Empty
    Variant(NullT) : type_(VarType::Null) {}
    Variant(bool b) : type_(VarType::Boolean), v_(b) {}
    Variant(int16_t i) : type_(VarType::Integer), v_(static_cast<int64_t>(i)) {}
    Variant(int32_t i) : type_(VarType::Long), v_(static_cast<int64_t>(i)) {}
    Variant(int64_t i) : type_(VarType::LongLong), v_(i) {}
    Variant(long long i) : type_(VarType::LongLong), v_(static_cast<int64_t>(i)) {}
    Variant(uint8_t b) : type_(VarType::Byte), v_(static_cast<int64_t>(b)) {}
    Variant(double d) : type_(VarType::Double), v_(d) {}
    Variant(Currency c) : type_(VarType::Currency), v_(c) {}
    Variant(Decimal d) : type_(VarType::Decimal), v_(d) {}
    Variant(Date d) : type_(VarType::Date), v_(d) {}
    Variant(std::string s) : type_(VarType::String), v_(std::move(s)) {}
    Variant(std::string_view s) : Variant(std::string(s)) {}
    Variant(const char* s) : Variant(std::string(s)) {}
    Variant(ObjectPtr o) : type_(VarType::Object), v_(std::move(o)) {}

    VarType Type() const { return type_; }
    bool IsEmpty() const { return type_ == VarType::Empty; }
    bool IsNull() const { return type_ == VarType::Null; }
    bool IsObject() const { return type_ == VarType::Object; }
    bool IsString() const { return type_ == VarType::String; }
    bool IsNumericType() const;  // Integer … Decimal, Byte, LongLong, Boolean
    // The runtime's IsNumeric: a number, or text that parses as one under the
    // regional settings (see rt::IsNumeric in text.h). Empty is numeric, Null is not.
    bool IsNumeric() const;
    bool IsDate() const;  // a Date, or text that parses as a date

    // Conversions as the runtime's CStr, CLng, CInt, CDbl, CDec, CCur, CDate, CBool.
    // Null raises invalid use of Null (94); text that is no number raises type mismatch (13).
    // CStr of a number uses the regional decimal separator, as the runtime did.
    std::string ToString() const;
    int32_t ToLong() const;     // banker's rounding, overflow (6) outside 32 bits
    int16_t ToInteger() const;  // banker's rounding, overflow (6) outside 16 bits
    int64_t ToInt64() const;
    double ToDouble() const;
    Decimal ToDecimal() const;
    Currency ToCurrency() const;
    Date ToDate() const;
    bool ToBool() const;
    ObjectPtr ToObject() const;  // raises 13 unless it holds an object

    // Raw access for a holder that knows the type.
    const std::string* StringPtr() const { return std::get_if<std::string>(&v_); }

    // The runtime's "=" between two Variants (Null compares unequal to everything).
    friend bool operator==(const Variant& a, const Variant& b);

  private:
    VarType type_ = VarType::Empty;
    std::variant<std::monostate, bool, int64_t, double, Currency, Decimal, Date, std::string,
                 ObjectPtr>
        v_;
};

}  // namespace rt
