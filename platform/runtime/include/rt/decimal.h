#pragma once
// Exact decimal numbers for amounts, rates and quantities.
// A 128-bit mantissa with a scale of 0..28 digits: at least 28 significant digits.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Decimal {
  public:
    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;
    Decimal(int v) : Decimal(static_cast<long long>(v)) {}
    Decimal(long v) : Decimal(static_cast<long long>(v)) {}
    Decimal(long long v);
    Decimal(unsigned v) : Decimal(static_cast<long long>(v)) {}

    // mantissa * 10^-scale. Raises overflow (6) when scale is outside 0..28.
    static Decimal FromParts(__int128 mantissa, int scale);
    // The shortest decimal that round-trips the double (15 significant digits, as the
    // original runtime's CDec did).
    static Decimal FromDouble(double d);
    // Invariant text: optional sign, digits, optional "." and digits, optional exponent.
    // No thousands separators. Raises type mismatch (13) on anything else.
    static Decimal Parse(std::string_view text);
    static std::optional<Decimal> TryParse(std::string_view text);

    __int128 Mantissa() const { return mantissa_; }
    int Scale() const { return scale_; }
    bool IsZero() const { return mantissa_ == 0; }
    bool IsNegative() const { return mantissa_ < 0; }
    int Sign() const { return mantissa_ < 0 ? -1 : (mantissa_ > 0 ? 1 : 0); }

    double ToDouble() const;
    // Truncates toward zero; raises overflow (6) when it does not fit.
    int64_t ToInt64() const;
    // Invariant text with "." and no thousands separators, trailing zeros of the
    // scale kept ("1.50" for mantissa 150 scale 2). Use Normalized() to drop them.
    std::string ToString() const;
    // Same value with trailing fractional zeros removed.
    Decimal Normalized() const;
    // Same value written with exactly `scale` decimals (rounded half away from zero
    // when digits are dropped).
    Decimal Rescaled(int scale) const;

    // Rounding to `digits` decimals (digits may be negative: tens, hundreds…).
    Decimal RoundHalfAwayFromZero(int digits) const;
    Decimal RoundBankers(int digits) const;  // half to even
    Decimal Truncate(int digits) const;      // toward zero
    Decimal Floor(int digits = 0) const;     // toward minus infinity (Int)
    Decimal Abs() const;

    Decimal operator-() const;
    Decimal& operator+=(const Decimal& o);
    Decimal& operator-=(const Decimal& o);
    Decimal& operator*=(const Decimal& o);
    // Quotient with up to 28 significant digits, rounded half to even in the last
    // digit as the original runtime's decimal division did. Raises 11 on zero.
    Decimal& operator/=(const Decimal& o);

    friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
    friend Decimal operator-(Decimal a, const Decimal& b) { return a -= b; }
    friend Decimal operator*(Decimal a, const Decimal& b) { return a *= b; }
    friend Decimal operator/(Decimal a, const Decimal& b) { return a /= b; }

    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

  private:
    __int128 mantissa_ = 0;
    int scale_ = 0;
};

// Named rounding helpers (free-function spelling used across the program).
inline Decimal RoundHalfAwayFromZero(const Decimal& d, int digits) {
    return d.RoundHalfAwayFromZero(digits);
}
inline Decimal RoundBankers(const Decimal& d, int digits) {
    return d.RoundBankers(digits);
}

// Fixed point with four decimals, the original runtime's Currency.
class Currency {
  public:
    static constexpr int64_t kScale = 10000;
    constexpr Currency() = default;
    static Currency FromRaw(int64_t raw) {
        Currency c;
        c.raw_ = raw;
        return c;
    }
    // Rounds to four decimals with banker's rounding (as the runtime's CCur).
    static Currency FromDecimal(const Decimal& d);
    int64_t Raw() const { return raw_; }
    Decimal ToDecimal() const { return Decimal::FromParts(raw_, 4); }
    double ToDouble() const { return static_cast<double>(raw_) / kScale; }
    friend bool operator==(const Currency&, const Currency&) = default;
    friend auto operator<=>(const Currency&, const Currency&) = default;

  private:
    int64_t raw_ = 0;
};

}  // namespace rt
