/*
 * Does exact decimal arithmetic on a signed integer mantissa and a scale, the value being mantissa
 * * 10^-scale, with at most 38 digits in the mantissa and a scale of 0 to kMaxScale. An operation
 * splits its operands into sign and magnitude, computes in 256 bits where nothing is lost, and
 * passes the result to Fit, which rounds only if the exact value cannot be held. Make and
 * FromParts enforce the limits and raise overflow (6). Rounding by request goes through Rounded
 * and DropDigits, the one place where digits are removed by a rounding mode.
 */
#include "rt/decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "rt/error.h"

namespace rt {
namespace {

using u128 = unsigned __int128;

// Unsigned 256-bit magnitude: room for the exact product of two mantissas and for a
// mantissa shifted by the largest scale difference.
struct U256 {
    std::array<uint64_t, 4> w{};  // least significant first

    static U256 From(u128 v) {
        U256 r;
        r.w[0] = static_cast<uint64_t>(v);
        r.w[1] = static_cast<uint64_t>(v >> 64);
        return r;
    }
    bool IsZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    bool FitsU128() const { return (w[2] | w[3]) == 0; }
    u128 Low() const { return (static_cast<u128>(w[1]) << 64) | w[0]; }
    bool IsOdd() const { return w[0] & 1; }

    // *this *= m; false when the product does not fit.
    bool MulSmall(uint64_t m) {
        u128 carry = 0;
        for (auto& x : w) {
            const u128 p = static_cast<u128>(x) * m + carry;
            x = static_cast<uint64_t>(p);
            carry = p >> 64;
        }
        return carry == 0;
    }
    // A word that wrapped is smaller than before, and the carry of 1 then goes to the next word. A
    // carry out of the top word is lost, so callers keep their values below that.
    void AddSmall(uint64_t a) {
        for (auto& x : w) {
            const uint64_t before = x;
            x += a;
            if (x >= before) return;
            a = 1;
        }
    }
    // *this /= d; returns the remainder.
    uint64_t DivSmall(uint64_t d) {
        u128 rem = 0;
        for (int i = 3; i >= 0; --i) {
            const u128 cur = (rem << 64) | w[i];
            w[i] = static_cast<uint64_t>(cur / d);
            rem = cur % d;
        }
        return static_cast<uint64_t>(rem);
    }
};

int Cmp(const U256& a, const U256& b) {
    for (int i = 3; i >= 0; --i) {
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    }
    return 0;
}

U256 Add(const U256& a, const U256& b) {
    U256 r;
    u128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        const u128 s = static_cast<u128>(a.w[i]) + b.w[i] + carry;
        r.w[i] = static_cast<uint64_t>(s);
        carry = s >> 64;
    }
    return r;
}

U256 Sub(const U256& a, const U256& b) {  // a >= b
    U256 r;
    uint64_t borrow = 0;
    for (int i = 0; i < 4; ++i) {
        // Adding the borrow can wrap to 0 when the word of b is all ones; bi < borrow catches that
        // and passes the borrow on.
        const uint64_t bi = b.w[i] + borrow;
        borrow = (bi < borrow) || (a.w[i] < bi) ? 1 : 0;
        r.w[i] = a.w[i] - bi;
    }
    return r;
}

U256 Mul(u128 a, u128 b) {
    const uint64_t x[2] = {static_cast<uint64_t>(a), static_cast<uint64_t>(a >> 64)};
    const uint64_t y[2] = {static_cast<uint64_t>(b), static_cast<uint64_t>(b >> 64)};
    U256 r;
    for (int i = 0; i < 2; ++i) {
        u128 carry = 0;
        for (int j = 0; j < 2; ++j) {
            // Cannot overflow: the largest product of two 64-bit words plus two more words is
            // exactly 2^128 - 1.
            const u128 p = static_cast<u128>(x[i]) * y[j] + r.w[i + j] + carry;
            r.w[i + j] = static_cast<uint64_t>(p);
            carry = p >> 64;
        }
        r.w[i + 2] = static_cast<uint64_t>(carry);
    }
    return r;
}

constexpr int kMaxPow = 77;  // 10^77 < 2^256

// Built on first use inside the function, so static initialisers in other modules can compute with
// decimals before this module's own statics would be ready.
const std::array<U256, kMaxPow + 1>& Pow10Table() {
    static const auto table = [] {
        std::array<U256, kMaxPow + 1> t;
        t[0] = U256::From(1);
        for (int i = 1; i <= kMaxPow; ++i) {
            t[i] = t[i - 1];
            t[i].MulSmall(10);
        }
        return t;
    }();
    return table;
}

const U256& Pow10(int k) {
    return Pow10Table()[k];
}

u128 Pow10u(int k) {
    return Pow10(k).Low();
}  // k <= 38

constexpr u128 Pow10Const(int k) {
    u128 r = 1;
    while (k-- > 0) r *= 10;
    return r;
}

// The largest mantissa: 38 nines. A constant, so that static initialisers elsewhere can
// already build decimals.
constexpr u128 kMaxMantissa = Pow10Const(38) - 1;

// Number of decimal digits, 0 for zero. The bound on k stops at the end of the table, as a 256-bit
// value can have 78 digits.
int Digits(const U256& m) {
    int k = 0;
    while (k <= kMaxPow && Cmp(m, Pow10(k)) >= 0) ++k;
    return k;
}

// Multiplies by 10^k; false when the result does not fit.
bool MulPow10(U256& m, int k) {
    while (k > 0) {
        // 10^19 is the largest power of ten that fits a 64-bit word, so larger shifts go in steps
        // of at most 19.
        const int step = k > 19 ? 19 : k;
        if (!m.MulSmall(Pow10(step).w[0])) return false;
        k -= step;
    }
    return true;
}

enum class Mode { HalfEven, HalfAway, TowardZero, Floor };

// Drops the last k digits of m (k >= 0), rounding by mode. `sticky` says that the exact
// value has further nonzero digits beyond those of m.
void DropDigits(U256& m, int k, Mode mode, bool negative, bool sticky) {
    if (k <= 0) return;
    int last = 0;
    // More digits are dropped than m can have, so the digit next to the cut is 0 and the result is
    // 0, or 1 for a negative value under Floor.
    if (k > kMaxPow + 1) {
        sticky = sticky || !m.IsZero();
        m = U256{};
    } else {
        // All dropped digits but the highest only matter as zero or not zero, so they are folded
        // into sticky; the highest is then taken alone as last.
        for (int rest = k - 1; rest > 0;) {
            const int step = rest > 19 ? 19 : rest;
            if (m.DivSmall(Pow10(step).w[0]) != 0) sticky = true;
            rest -= step;
        }
        last = static_cast<int>(m.DivSmall(10));
    }
    bool up = false;
    switch (mode) {
        case Mode::HalfEven:
            // A 5 is a tie only if nothing follows it. Dropping two digits of 1250 leaves 12,
            // which is even and stays; 1251 sets sticky and gives 13.
            up = last > 5 || (last == 5 && (sticky || m.IsOdd()));
            break;
        case Mode::HalfAway:
            up = last >= 5;
            break;
        case Mode::TowardZero:
            break;
        case Mode::Floor:
            // The magnitude of a negative value must grow to go down: -1.5 becomes -2.
            up = negative && (last != 0 || sticky);
            break;
    }
    if (up) m.AddSmall(1);
}

[[noreturn]] void RaiseOverflow() {
    Raise(err::kOverflow, "Decimal", "Overflow");
}

Decimal Make(bool negative, const U256& mag, int scale) {
    if (!mag.FitsU128() || mag.Low() > kMaxMantissa) RaiseOverflow();
    const auto m = static_cast<__int128>(mag.Low());
    return Decimal::FromParts(negative ? -m : m, scale);
}

// The exact value mag * 10^-scale when it is representable; otherwise rounded (half to
// even) to 28 significant digits within the scale range. Raises overflow when even the
// integer part does not fit.
Decimal Fit(bool negative, U256 mag, int scale, bool sticky) {
    // An exact value keeps all its digits, up to 38, and its scale; the limit of 28 digits applies
    // only once rounding cannot be avoided.
    if (!sticky && scale <= Decimal::kMaxScale && mag.FitsU128() && mag.Low() <= kMaxMantissa) {
        return Make(negative && !mag.IsZero(), mag, scale);
    }
    const int intDigits = Digits(mag) - scale;
    // Integer digits use up the 28 first and decimals get what is left: 20 integer digits with 20
    // decimals keep 8 decimals. An integer part is never shortened here, so one that is too long
    // ends in the overflow of Make.
    int target = Decimal::kMaxScale - intDigits;
    if (target < 0) target = 0;
    if (target > Decimal::kMaxScale) target = Decimal::kMaxScale;
    if (target < scale) {
        DropDigits(mag, scale - target, Mode::HalfEven, negative, sticky);
        scale = target;
    }
    return Make(negative && !mag.IsZero(), mag, scale);
}

struct Parts {
    bool negative;
    u128 mag;
    int scale;
};

Parts Split(const Decimal& d) {
    const __int128 m = d.Mantissa();
    // Negating after the cast to unsigned is defined for every value, even the lowest __int128.
    return {m < 0, m < 0 ? -static_cast<u128>(m) : static_cast<u128>(m), d.Scale()};
}

U256 Aligned(const Parts& p, int scale) {
    U256 m = U256::From(p.mag);
    MulPow10(m, scale - p.scale);  // fits: mantissa < 10^38 and the shift is at most 28
    return m;
}

// Never adds decimals: a value that already has no more than `digits` comes back with its scale
// unchanged. Negative digits round to tens, hundreds and so on: 1250 at -2 drops to 12 (half to
// even) or 13 (half away), and the zeros are put back as 1200 or 1300.
Decimal Rounded(const Decimal& d, int digits, Mode mode) {
    if (digits >= d.Scale()) return d;
    const Parts p = Split(d);
    U256 m = U256::From(p.mag);
    const long drop = static_cast<long>(p.scale) - digits;
    // The cap is still large enough to reach the branch of DropDigits that clears everything, and
    // it keeps the count within an int.
    DropDigits(m, drop > kMaxPow + 2 ? kMaxPow + 2 : static_cast<int>(drop), mode, p.negative,
               false);
    if (digits < 0) {
        if (!m.IsZero() && (-digits > kMaxPow || !MulPow10(m, -digits))) RaiseOverflow();
        digits = 0;
    }
    return Make(p.negative && !m.IsZero(), m, digits);
}

// Compares values, not forms: both sides are brought to the larger scale, so 1.0 equals 1.00. For
// two negatives the order of the magnitudes is reversed.
int CmpValues(const Decimal& a, const Decimal& b) {
    if (a.Sign() != b.Sign()) return a.Sign() < b.Sign() ? -1 : 1;
    if (a.Sign() == 0) return 0;
    const Parts pa = Split(a), pb = Split(b);
    const int scale = pa.scale > pb.scale ? pa.scale : pb.scale;
    const int c = Cmp(Aligned(pa, scale), Aligned(pb, scale));
    return pa.negative ? -c : c;
}

}  // namespace

Decimal::Decimal(long long v) : mantissa_(v), scale_(0) {}

Decimal Decimal::FromParts(__int128 mantissa, int scale) {
    const u128 mag = mantissa < 0 ? -static_cast<u128>(mantissa) : static_cast<u128>(mantissa);
    if (scale < 0 || scale > kMaxScale || mag > kMaxMantissa) RaiseOverflow();
    Decimal d;
    d.mantissa_ = mantissa;
    d.scale_ = scale;
    return d;
}

namespace {
enum class ParseStatus { Ok, Syntax, Overflow };

// Reads an optional sign, digits with at most one ".", and an optional exponent, and must use up
// the whole text: blanks and grouping are syntax errors. ".5" and "5." pass, "." does not, since
// one digit is required.
ParseStatus ParseText(std::string_view text, Decimal& out) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string digits;  // significant digits, leading zeros dropped
    long fraction = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        any = true;
        if (!digits.empty() || text[i] != '0') digits += text[i];
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            any = true;
            ++fraction;
            if (!digits.empty() || text[i] != '0') digits += text[i];
        }
    }
    if (!any) return ParseStatus::Syntax;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        bool expAny = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            expAny = true;
            // Growth stops once the exponent has reached a million, so a long run of exponent
            // digits cannot overflow; such a value is far out of range anyway.
            if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (!expAny) return ParseStatus::Syntax;
        if (expNegative) exponent = -exponent;
    }
    if (i != text.size()) return ParseStatus::Syntax;

    // The exponent only moves the point: "1.50e1" has digits 150, two decimals and exponent 1, so
    // scale 1 and the value 15.0.
    long scale = fraction - exponent;
    if (digits.empty()) {  // zero keeps its written decimals where it can
        const long s = scale < 0 ? 0 : (scale > Decimal::kMaxScale ? Decimal::kMaxScale : scale);
        out = Decimal::FromParts(0, static_cast<int>(s));
        return ParseStatus::Ok;
    }
    const long intDigits = static_cast<long>(digits.size()) - scale;
    // Has to come before the digits are scaled up: it bounds the power of ten applied below, so
    // "1e40" is refused here with 41 integer digits.
    if (intDigits > 38) return ParseStatus::Overflow;
    bool sticky = false;
    constexpr size_t kKeep = 70;  // well beyond what any result keeps
    if (digits.size() > kKeep) {
        // Digits past the 70th are cut, but a nonzero one among them still has to break a tie in
        // the rounding of Fit.
        sticky = digits.find_first_not_of('0', kKeep) != std::string::npos;
        scale -= static_cast<long>(digits.size() - kKeep);
        digits.resize(kKeep);
    }
    U256 m;
    for (char c : digits) {
        m.MulSmall(10);
        m.AddSmall(static_cast<uint64_t>(c - '0'));
    }
    if (scale < 0) {
        MulPow10(m, static_cast<int>(-scale));  // fits: at most 38 integer digits
        scale = 0;
    }
    // The cap makes the cast to int possible and changes no result: with at most 70 digits, such a
    // small value rounds to zero in Fit.
    out = Fit(negative, m, static_cast<int>(scale > 1000000 ? 1000000 : scale), sticky);
    return ParseStatus::Ok;
}
}  // namespace

std::optional<Decimal> Decimal::TryParse(std::string_view text) {
    Decimal d;
    if (ParseText(text, d) != ParseStatus::Ok) return std::nullopt;
    return d;
}

Decimal Decimal::Parse(std::string_view text) {
    Decimal d;
    switch (ParseText(text, d)) {
        case ParseStatus::Ok:
            return d;
        case ParseStatus::Overflow:
            // Does not return, so overflow never falls through to the type mismatch below.
            RaiseOverflow();
        case ParseStatus::Syntax:
            break;
    }
    Raise(err::kTypeMismatch, "Decimal", "Type mismatch");
}

Decimal Decimal::FromDouble(double d) {
    if (!std::isfinite(d)) RaiseOverflow();
    if (d == 0) return Decimal();
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 14);
    return Parse(std::string_view(buf, r.ptr - buf)).Normalized();
}

// Goes through the decimal text because from_chars gives the nearest double in one rounding;
// converting the mantissa and then dividing could round twice.
double Decimal::ToDouble() const {
    const std::string s = ToString();
    double v = 0;
    const char* first = s.data() + (mantissa_ < 0 ? 1 : 0);
    std::from_chars(first, s.data() + s.size(), v);
    return mantissa_ < 0 ? -v : v;
}

// Cuts the decimals towards zero, so -1.9 gives -1. The limit is one larger for negatives, as the
// range of int64_t is.
int64_t Decimal::ToInt64() const {
    const Parts p = Split(*this);
    const u128 whole = p.mag / Pow10u(p.scale);
    const u128 limit = p.negative ? static_cast<u128>(INT64_MAX) + 1 : INT64_MAX;
    if (whole > limit) RaiseOverflow();
    return p.negative ? static_cast<int64_t>(-static_cast<__int128>(whole))
                      : static_cast<int64_t>(whole);
}

std::string Decimal::ToString() const {
    const Parts p = Split(*this);
    char buf[48];  // sign, 38 digits, point, leading zeros of a small fraction
    char* end = buf + sizeof buf;
    char* q = end;
    int written = 0;
    // Digits are written from the right. Running on while written <= scale supplies the zeros of a
    // small fraction and the one before the point: mantissa 5 with scale 2 gives "0.05". Trailing
    // zeros of the scale are kept.
    for (u128 m = p.mag; m != 0 || written <= p.scale; m /= 10) {
        if (written == p.scale && p.scale > 0) *--q = '.';
        *--q = static_cast<char>('0' + static_cast<int>(m % 10));
        ++written;
    }
    if (p.negative) *--q = '-';
    return std::string(q, end);
}

Decimal Decimal::Normalized() const {
    Decimal d = *this;
    while (d.scale_ > 0 && d.mantissa_ % 10 == 0) {
        d.mantissa_ /= 10;
        --d.scale_;
    }
    return d;
}

// Unlike Rounded, this reaches exactly the scale asked for: 1.5 at 4 becomes 1.5000. Going down
// rounds half away from zero; going up raises overflow if the added zeros need more than 38
// digits.
Decimal Decimal::Rescaled(int scale) const {
    if (scale < 0 || scale > kMaxScale) RaiseOverflow();
    if (scale <= scale_) return Rounded(*this, scale, Mode::HalfAway);
    const Parts p = Split(*this);
    U256 m = U256::From(p.mag);
    MulPow10(m, scale - p.scale);
    return Make(p.negative, m, scale);
}

Decimal Decimal::RoundHalfAwayFromZero(int digits) const {
    return Rounded(*this, digits, Mode::HalfAway);
}
Decimal Decimal::RoundBankers(int digits) const {
    return Rounded(*this, digits, Mode::HalfEven);
}
Decimal Decimal::Truncate(int digits) const {
    return Rounded(*this, digits, Mode::TowardZero);
}
Decimal Decimal::Floor(int digits) const {
    return Rounded(*this, digits, Mode::Floor);
}

Decimal Decimal::Abs() const {
    return mantissa_ < 0 ? -*this : *this;
}

Decimal Decimal::operator-() const {
    Decimal d = *this;
    d.mantissa_ = -d.mantissa_;
    return d;
}

Decimal& Decimal::operator+=(const Decimal& o) {
    const Parts a = Split(*this), b = Split(o);
    const int scale = a.scale > b.scale ? a.scale : b.scale;
    const U256 ma = Aligned(a, scale), mb = Aligned(b, scale);
    // Sub needs the larger magnitude first, so with different signs the magnitudes are compared
    // and the result takes the sign of the larger one.
    if (a.negative == b.negative) return *this = Fit(a.negative, Add(ma, mb), scale, false);
    if (Cmp(ma, mb) >= 0) return *this = Fit(a.negative, Sub(ma, mb), scale, false);
    return *this = Fit(b.negative, Sub(mb, ma), scale, false);
}

Decimal& Decimal::operator-=(const Decimal& o) {
    return *this += -o;
}

Decimal& Decimal::operator*=(const Decimal& o) {
    const Parts a = Split(*this), b = Split(o);
    // The scales add up and an exact product keeps its zeros: 1.50 * 2.0 is 150 * 20 at scale 3,
    // which is 3.000.
    return *this = Fit(a.negative != b.negative, Mul(a.mag, b.mag), a.scale + b.scale, false);
}

Decimal& Decimal::operator/=(const Decimal& o) {
    if (o.IsZero()) Raise(err::kDivisionByZero, "Decimal", "Division by zero");
    const Parts a = Split(*this), b = Split(o);
    if (a.mag == 0) return *this = Decimal();
    const bool negative = a.negative != b.negative;
    // Long division: the integer quotient, then one decimal digit at a time until the
    // division is exact or, past at least one decimal, a guard digit beyond 28
    // significant digits (or beyond the largest scale) is known.
    U256 m = U256::From(a.mag / b.mag);
    U256 rem = U256::From(a.mag % b.mag);
    const U256 divisor = U256::From(b.mag);
    int scale = a.scale - b.scale;  // of m, may be negative
    const U256& guard = Pow10(kMaxScale);
    // For 1 / 0.25 the mantissas are 1 and 25 and the scale starts at -2; two rounds give digits 0
    // and 4, and the result is 4 at scale 0. For 1 / 3 the loop ends at scale 29, and Fit then
    // uses the 29th digit to round to 28.
    while (!rem.IsZero() && (scale < 1 || (scale <= kMaxScale && Cmp(m, guard) < 0))) {
        rem.MulSmall(10);
        uint64_t digit = 0;
        while (Cmp(rem, divisor) >= 0) {
            rem = Sub(rem, divisor);
            ++digit;
        }
        m.MulSmall(10);
        m.AddSmall(digit);
        ++scale;
    }
    const bool sticky = !rem.IsZero();
    if (scale < 0) {  // exact: quotient at most 10^66
        MulPow10(m, -scale);
        scale = 0;
    }
    if (!sticky) {
        // An exact quotient loses its trailing zeros, so 1.50 / 1 is 1.5, whereas a product keeps
        // them.
        while (scale > 0 && !m.IsZero()) {
            U256 q = m;
            if (q.DivSmall(10) != 0) break;
            m = q;
            --scale;
        }
    }
    return *this = Fit(negative, m, scale, sticky);
}

bool operator==(const Decimal& a, const Decimal& b) {
    return CmpValues(a, b) == 0;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    const int c = CmpValues(a, b);
    return c < 0 ? std::strong_ordering::less
                 : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

Currency Currency::FromDecimal(const Decimal& d) {
    // The order matters: RoundBankers settles ties to even first, so Rescaled only has zeros to
    // add. Rescaled alone would turn 1.00005 into 1.0001 and not 1.0000. The mantissa at scale 4
    // is the raw value: 2.5 is stored as 25000.
    const Decimal r = d.RoundBankers(4).Rescaled(4);
    const __int128 m = r.Mantissa();
    if (m > INT64_MAX || m < INT64_MIN) Raise(err::kOverflow, "Currency", "Overflow");
    return FromRaw(static_cast<int64_t>(m));
}

}  // namespace rt
