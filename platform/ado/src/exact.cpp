// Exact numerics: numeric(p,s) and decimal(p,s) columns hold decimal text, ordered by
// a collation of their own, fitted to the column on every write, summed, averaged and
// spread (STDEV, VAR) in decimal, and kept out of the engine's floating-point arithmetic;
// which columns of a database are numeric, read once for each schema.
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "internal.h"
#include "rt/text.h"

namespace ado::detail {

namespace {

constexpr int kMaxDigits = 28;

// ParsePlain's reading of a text longer than 19 digits, from p[i] on: 128-bit
// arithmetic only past 18 digits.
[[gnu::noinline]] bool ParseLong(const char* p, size_t n, size_t i, bool neg, __int128& mantissa,
                                 int& scale) {
    uint64_t small = 0;
    int used = 0;
    __int128 m = 0;
    int digits = 0, sc = 0;
    bool point = false, any = false;
    for (; i < n; ++i) {
        const char c = p[i];
        if (c >= '0' && c <= '9') {
            any = true;
            if (digits > 0 || c != '0') ++digits;
            if (digits > kMaxDigits) return false;
            if (used < 18) {
                small = small * 10 + static_cast<uint64_t>(c - '0');
                m = static_cast<__int128>(small);
                ++used;
            } else {
                m = m * 10 + (c - '0');
            }
            if (point) ++sc;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!any || sc > rt::Decimal::kMaxScale) return false;
    mantissa = neg ? -m : m;
    scale = sc;
    return true;
}

// "-123.4500": a sign, digits, optionally a point and digits, at most 28 significant
// digits. Anything else (exponents, blanks, "+") is left to the full parser. Every SUM
// and AVG of an amount column runs it once a row: up to 19 digits (which fit 64 bits
// unsigned, within the limits of digits and scale) are read here, its whole digits and
// then its decimals in loops of a few instructions a digit, longer texts by ParseLong.
// Its start is aligned to a cache line, so that where its loops fall does not move with
// the code around it (the SUM once ran 1.1x slower with the same instructions, its loop
// moved by code added before it).
[[gnu::noinline, gnu::aligned(64)]] bool ParsePlain(const char* p, size_t n, __int128& mantissa,
                                                    int& scale) {
    const bool neg = n > 0 && p[0] == '-';
    const size_t i = neg ? 1 : 0;
    if (n - i > 19) return ParseLong(p, n, i, neg, mantissa, scale);
    auto digit = [p](size_t k) { return static_cast<unsigned char>(p[k]) - unsigned{'0'}; };
    uint64_t m = 0;
    size_t k = i;
    for (; k < n && digit(k) <= 9; ++k) m = m * 10 + digit(k);
    bool any = k > i;
    int sc = 0;
    if (k < n) {
        if (p[k] != '.') return false;
        const size_t decimals = ++k;
        for (; k < n; ++k) {
            if (digit(k) > 9) return false;
            m = m * 10 + digit(k);
        }
        sc = static_cast<int>(k - decimals);
        any = any || sc > 0;
    }
    if (!any) return false;
    mantissa = neg ? -static_cast<__int128>(m) : static_cast<__int128>(m);
    scale = sc;
    return true;
}

int DigitsOf(__int128 m) {
    unsigned __int128 u = m < 0 ? -static_cast<unsigned __int128>(m) : m;
    int d = 0;
    // 128-bit division is a library call; amounts mostly fit 64 bits.
    while (u > UINT64_MAX) {
        u /= 10;
        ++d;
    }
    for (auto x = static_cast<uint64_t>(u); x > 0; x /= 10) ++d;
    return d;
}

std::string_view ValueText(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return std::string_view(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
}

// The value at the column's scale, or Overflow.
Fit RescaleTo(const rt::Decimal& d, int p, int s, rt::Decimal& out) {
    try {
        out = d.Rescaled(s);
    } catch (const rt::Error&) {
        return Fit::Overflow;
    }
    if (DigitsOf(out.Mantissa()) > p) return Fit::Overflow;
    return Fit::Rewrite;
}

// How a stored value fits a column of precision p and scale s; `out` is the value at
// the column's scale when it has to be rewritten.
Fit FitValue(sqlite3_value* v, int p, int s, rt::Decimal& out) {
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) return Fit::Keep;
    if (type == SQLITE_BLOB) return Fit::NotANumber;
    if (type == SQLITE_TEXT) return FitText(ValueText(v), p, s, out);
    if (type == SQLITE_INTEGER)
        return RescaleTo(rt::Decimal(static_cast<long long>(sqlite3_value_int64(v))), p, s, out);
    return RescaleTo(DecimalFromStored(sqlite3_value_double(v), s), p, s, out);
}

// Reports a value that does not fit (-1); 1 when the value is to be rewritten, 0 when
// it stays as it is.
int CheckFit(sqlite3_context* ctx, sqlite3_value** argv, rt::Decimal& out) {
    const int p = sqlite3_value_int(argv[1]), s = sqlite3_value_int(argv[2]);
    switch (FitValue(argv[0], p, s, out)) {
        case Fit::Keep:
            return 0;
        case Fit::Rewrite:
            return 1;
        case Fit::Overflow:
            sqlite3_result_error(ctx, kOverflowText, -1);
            return -1;
        case Fit::NotANumber:
            sqlite3_result_error(ctx, kNotNumericText, -1);
            return -1;
    }
    return -1;
}

// tekal_dec_fix(value, p, s): 1 when the value must be rewritten to fit the column;
// fails when it cannot fit.
void FixFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    rt::Decimal d;
    const int fit = CheckFit(ctx, argv, d);
    if (fit >= 0) sqlite3_result_int(ctx, fit);
}

// tekal_dec(value, p, s): the value as the column holds it.
void FitFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    rt::Decimal d;
    const int fit = CheckFit(ctx, argv, d);
    if (fit == 1) {
        const std::string t = d.ToString();
        sqlite3_result_text(ctx, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } else if (fit == 0) {
        sqlite3_result_value(ctx, argv[0]);
    }
}

int CompareExact(__int128 ma, int sa, __int128 mb, int sb) {
    if (sa == sb) return ma < mb ? -1 : (ma > mb ? 1 : 0);
    const auto c = rt::Decimal::FromParts(ma, sa) <=> rt::Decimal::FromParts(mb, sb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Numbers in decimal order, then other text in byte order.
int CollateDecimal(void*, int na, const void* a, int nb, const void* b) {
    const auto* pa = static_cast<const char*>(a);
    const auto* pb = static_cast<const char*>(b);
    __int128 ma, mb;
    int sa, sb;
    bool oka = ParsePlain(pa, static_cast<size_t>(na), ma, sa);
    bool okb = ParsePlain(pb, static_cast<size_t>(nb), mb, sb);
    if (oka && okb) return CompareExact(ma, sa, mb, sb);
    std::optional<rt::Decimal> da, db;
    if (oka)
        da = rt::Decimal::FromParts(ma, sa);
    else
        da = DecimalOfText(std::string_view(pa, static_cast<size_t>(na)));
    if (okb)
        db = rt::Decimal::FromParts(mb, sb);
    else
        db = DecimalOfText(std::string_view(pb, static_cast<size_t>(nb)));
    if (da && db) {
        const auto c = *da <=> *db;
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (da || db) return da ? -1 : 1;
    const int c = std::memcmp(pa, pb, static_cast<size_t>(std::min(na, nb)));
    if (c != 0) return c < 0 ? -1 : 1;
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

// SUM and AVG: whole numbers as the engine sums them, decimal text exactly.
enum class SumMode : uint8_t { Integer, Real, Decimal };

// The engine's aggregate memory is aligned for 8 bytes only: the 128-bit mantissa is
// kept in two halves.
struct SumState {
    int64_t count;
    int64_t whole;
    double real;
    uint64_t mantissaBits[2];
    int scale;
    SumMode mode;
    bool wholeOverflow;
    bool overflow;
};

__int128 MantissaOf(const SumState& st) {
    __int128 m;
    std::memcpy(&m, st.mantissaBits, sizeof m);
    return m;
}
void SetMantissa(SumState& st, __int128 m) {
    std::memcpy(st.mantissaBits, &m, sizeof m);
}

void ToDecimalMode(SumState& st) {
    if (st.mode == SumMode::Decimal) return;
    const rt::Decimal d = st.mode == SumMode::Integer
                              ? rt::Decimal(static_cast<long long>(st.whole))
                              : rt::Decimal::FromDouble(st.real);
    SetMantissa(st, d.Mantissa());
    st.scale = d.Scale();
    st.mode = SumMode::Decimal;
}

// A sum at another scale, or past 28 digits: in rt::Decimal.
[[gnu::noinline]] void AddDecimalSlow(SumState& st, __int128 m, int sc, int sign) {
    try {
        rt::Decimal acc = rt::Decimal::FromParts(MantissaOf(st), st.scale);
        const rt::Decimal x = rt::Decimal::FromParts(m, sc);
        if (sign > 0)
            acc += x;
        else
            acc -= x;
        SetMantissa(st, acc.Mantissa());
        st.scale = acc.Scale();
    } catch (const rt::Error&) {
        st.overflow = true;
    }
}

// Most rows of a column share its scale: their sum is one 128-bit addition.
void AddDecimal(SumState& st, __int128 m, int sc, int sign) {
    constexpr __int128 kLimit = [] {
        __int128 x = 1;
        for (int i = 0; i < kMaxDigits; ++i) x *= 10;
        return x;
    }();
    if (sc == st.scale) {
        const __int128 r = sign > 0 ? MantissaOf(st) + m : MantissaOf(st) - m;
        if (r < kLimit && r > -kLimit) {
            SetMantissa(st, r);
            return;
        }
    }
    AddDecimalSlow(st, m, sc, sign);
}

void SumStep(SumState& st, sqlite3_value* v, int sign) {
    int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) return;
    st.count += sign;
    if (type == SQLITE_TEXT) {
        const std::string_view t = ValueText(v);
        __int128 m;
        int sc;
        if (ParsePlain(t.data(), t.size(), m, sc)) {
            ToDecimalMode(st);
            AddDecimal(st, m, sc, sign);
            return;
        }
        if (auto d = DecimalOfText(t)) {
            ToDecimalMode(st);
            AddDecimal(st, d->Mantissa(), d->Scale(), sign);
            return;
        }
        type = sqlite3_value_numeric_type(v);
    }
    if (type == SQLITE_INTEGER) {
        const int64_t n = sqlite3_value_int64(v);
        switch (st.mode) {
            case SumMode::Integer:
                if (__builtin_add_overflow(st.whole, sign * n, &st.whole)) st.wholeOverflow = true;
                break;
            case SumMode::Real:
                st.real += static_cast<double>(sign * n);
                break;
            case SumMode::Decimal:
                AddDecimal(st, n, 0, sign);
                break;
        }
        return;
    }
    const double x = sqlite3_value_double(v);
    if (st.mode == SumMode::Decimal) {
        const rt::Decimal d = rt::Decimal::FromDouble(x);
        AddDecimal(st, d.Mantissa(), d.Scale(), sign);
        return;
    }
    if (st.mode == SumMode::Integer) {
        st.real = static_cast<double>(st.whole);
        st.mode = SumMode::Real;
    }
    st.real += sign * x;
}

SumState* StateOf(sqlite3_context* ctx, bool make) {
    return static_cast<SumState*>(sqlite3_aggregate_context(ctx, make ? sizeof(SumState) : 0));
}

void SumStepFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (SumState* st = StateOf(ctx, true)) SumStep(*st, argv[0], 1);
}
void SumInverseFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (SumState* st = StateOf(ctx, true)) SumStep(*st, argv[0], -1);
}

void ResultExact(sqlite3_context* ctx, const rt::Decimal& d) {
    const std::string t = d.ToString();
    sqlite3_result_text(ctx, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

void SumResult(sqlite3_context* ctx, bool average) {
    const SumState* st = StateOf(ctx, false);
    if (!st || st->count <= 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (st->overflow) {
        sqlite3_result_error(ctx, kOverflowText, -1);
        return;
    }
    switch (st->mode) {
        case SumMode::Integer:
            if (st->wholeOverflow) {
                sqlite3_result_error(ctx, "integer overflow", -1);
            } else if (average) {
                sqlite3_result_double(
                    ctx, static_cast<double>(st->whole) / static_cast<double>(st->count));
            } else {
                sqlite3_result_int64(ctx, st->whole);
            }
            return;
        case SumMode::Real:
            sqlite3_result_double(ctx,
                                  average ? st->real / static_cast<double>(st->count) : st->real);
            return;
        case SumMode::Decimal:
            try {
                rt::Decimal d = rt::Decimal::FromParts(MantissaOf(*st), st->scale);
                if (average) {
                    // The average keeps at least six decimals, as the original server's did.
                    d /= rt::Decimal(static_cast<long long>(st->count));
                    d = d.Rescaled(std::max(st->scale, 6));
                }
                ResultExact(ctx, d);
            } catch (const rt::Error&) {
                sqlite3_result_error(ctx, kOverflowText, -1);
            }
            return;
    }
}

void SumFinal(sqlite3_context* ctx) {
    SumResult(ctx, false);
}
void AvgFinal(sqlite3_context* ctx) {
    SumResult(ctx, true);
}

// STDEV and VAR: the sample deviation and variance (divisor n - 1) of the non-null
// values, computed in decimal and given to 15 significant digits, as the original
// server's floating-point result had them; null for fewer than two values.
struct DispersionState {
    std::vector<rt::Decimal>* values;
    bool bad;
};

void DispersionStepFn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* st =
        static_cast<DispersionState*>(sqlite3_aggregate_context(ctx, sizeof(DispersionState)));
    if (!st || st->bad) return;
    sqlite3_value* v = argv[0];
    int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) return;
    try {
        if (!st->values) st->values = new std::vector<rt::Decimal>();
        if (type == SQLITE_TEXT) {
            if (auto d = DecimalOfText(ValueText(v))) {
                st->values->push_back(*d);
                return;
            }
            type = sqlite3_value_numeric_type(v);
        }
        if (type == SQLITE_INTEGER)
            st->values->push_back(rt::Decimal(static_cast<long long>(sqlite3_value_int64(v))));
        else
            st->values->push_back(rt::Decimal::FromDouble(sqlite3_value_double(v)));
    } catch (...) {
        st->bad = true;
    }
}

rt::Decimal Significant15(const rt::Decimal& d) {
    if (d.Mantissa() == 0) return rt::Decimal();
    const int entero = DigitsOf(d.Mantissa()) - d.Scale();
    rt::Decimal r = d.RoundHalfAwayFromZero(std::min(15 - entero, rt::Decimal::kMaxScale));
    __int128 m = r.Mantissa();
    int sc = r.Scale();
    while (sc > 0 && m % 10 == 0) {
        m /= 10;
        --sc;
    }
    return rt::Decimal::FromParts(m, sc);
}

void DispersionResult(sqlite3_context* ctx, bool deviation) {
    auto* st = static_cast<DispersionState*>(sqlite3_aggregate_context(ctx, 0));
    std::unique_ptr<std::vector<rt::Decimal>> values(st ? st->values : nullptr);
    if (st && st->bad) {
        sqlite3_result_error(ctx, kOverflowText, -1);
        return;
    }
    if (!values || values->size() < 2) {
        sqlite3_result_null(ctx);
        return;
    }
    try {
        rt::Decimal sum;
        for (const rt::Decimal& x : *values) sum += x;
        const rt::Decimal n(static_cast<long long>(values->size()));
        const rt::Decimal mean = sum / n;
        rt::Decimal squares;
        for (const rt::Decimal& x : *values) squares += (x - mean) * (x - mean);
        rt::Decimal r = squares / (n - rt::Decimal(1));
        if (deviation && r.Mantissa() != 0) {
            // Newton's steps in decimal from the floating-point root.
            rt::Decimal x = rt::Decimal::FromDouble(std::sqrt(r.ToDouble()));
            for (int i = 0; i < 4 && x.Mantissa() != 0; ++i) x = (x + r / x) / rt::Decimal(2);
            r = x;
        }
        ResultExact(ctx, Significant15(r));
    } catch (const rt::Error&) {
        sqlite3_result_error(ctx, kOverflowText, -1);
    }
}

void StdevFinal(sqlite3_context* ctx) {
    DispersionResult(ctx, true);
}
void VarFinal(sqlite3_context* ctx) {
    DispersionResult(ctx, false);
}

bool IsPunct(std::string_view s, const Token& t, char c) {
    return !t.word && !t.quoted && s[t.begin] == c;
}

}  // namespace

bool IsExactDeclaration(std::string_view decl) {
    const std::string up = rt::UCase(decl);
    return up.rfind("NUMERIC TEXT", 0) == 0 || up.rfind("DECIMAL TEXT", 0) == 0;
}

std::optional<rt::Decimal> DecimalOfText(std::string_view s) {
    __int128 m;
    int sc;
    if (ParsePlain(s.data(), s.size(), m, sc)) return rt::Decimal::FromParts(m, sc);
    return rt::Decimal::TryParse(rt::Trim(std::string(s)));
}

Fit FitDecimal(const rt::Decimal& d, int p, int s, rt::Decimal& out) {
    if (d.Scale() <= s && DigitsOf(d.Mantissa()) - d.Scale() <= p - s) return Fit::Keep;
    return RescaleTo(d, p, s, out);
}

Fit FitText(std::string_view t, int p, int s, rt::Decimal& out) {
    __int128 m;
    int sc;
    if (ParsePlain(t.data(), t.size(), m, sc)) {
        if (sc <= s && DigitsOf(m) - sc <= p - s) return Fit::Keep;
        return FitDecimal(rt::Decimal::FromParts(m, sc), p, s, out);
    }
    // A text the column would not hold as it is ("1e3", " 7 "): written as its value.
    const std::optional<rt::Decimal> d = DecimalOfText(t);
    return d ? RescaleTo(*d, p, s, out) : Fit::NotANumber;
}

void RegisterExactNumerics(sqlite3* db) {
    sqlite3_create_collation_v2(db, kDecimalCollation, SQLITE_UTF8, nullptr, CollateDecimal,
                                nullptr);
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "tekal_dec_fix", 3, det, nullptr, FixFunction, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "tekal_dec", 3, det, nullptr, FitFunction, nullptr, nullptr,
                               nullptr);
    sqlite3_create_window_function(db, "sum", 1, det, nullptr, SumStepFn, SumFinal, SumFinal,
                                   SumInverseFn, nullptr);
    sqlite3_create_window_function(db, "avg", 1, det, nullptr, SumStepFn, AvgFinal, AvgFinal,
                                   SumInverseFn, nullptr);
    sqlite3_create_function_v2(db, "stdev", 1, det, nullptr, nullptr, DispersionStepFn, StdevFinal,
                               nullptr);
    sqlite3_create_function_v2(db, "var", 1, det, nullptr, nullptr, DispersionStepFn, VarFinal,
                               nullptr);
}

std::string RewriteNumericDdl(std::string_view sql, std::string* table) {
    table->clear();
    const std::vector<Token> t = Tokenize(sql);
    size_t i = 0;
    auto name = [&](size_t at) {
        // [schema.]name: the last part.
        if (at + 2 < t.size() && IsPunct(sql, t[at + 1], '.')) at += 2;
        return at;
    };
    std::vector<std::pair<size_t, std::string>> edits;
    // The column element starting at token `at` (its name), ending before `end`.
    auto column = [&](size_t at, size_t end) {
        static const char* const kConstraints[] = {"PRIMARY", "UNIQUE", "CONSTRAINT", "CHECK",
                                                   "FOREIGN"};
        for (const char* k : kConstraints)
            if (Is(sql, t[at], k)) return;
        const size_t type = at + 1;
        if (type >= end || t[type].quoted ||
            !(Is(sql, t[type], "numeric") || Is(sql, t[type], "decimal")))
            return;
        if (type + 1 < end && Is(sql, t[type + 1], "text")) return;  // already stored form
        edits.emplace_back(t[type].end, " text");
        size_t after = type + 1;
        if (after < end && IsPunct(sql, t[after], '(')) {
            while (after < end && !IsPunct(sql, t[after], ')')) ++after;
            if (after < end) ++after;
        }
        bool collate = false;
        for (size_t k = after; k < end; ++k)
            if (Is(sql, t[k], "COLLATE")) collate = true;
        if (!collate)
            edits.emplace_back(t[after - 1].end, std::string(" COLLATE ") + kDecimalCollation);
    };
    if (t.size() > 3 && Is(sql, t[0], "CREATE")) {
        i = 1;
        if (Is(sql, t[i], "TEMP") || Is(sql, t[i], "TEMPORARY")) ++i;
        if (!Is(sql, t[i], "TABLE")) return std::string(sql);
        ++i;
        if (i + 2 < t.size() && Is(sql, t[i], "IF") && Is(sql, t[i + 1], "NOT") &&
            Is(sql, t[i + 2], "EXISTS"))
            i += 3;
        if (i >= t.size()) return std::string(sql);
        i = name(i);
        *table = std::string(WordOf(sql, t[i]));
        ++i;
        if (i >= t.size() || !IsPunct(sql, t[i], '(')) return std::string(sql);
        int depth = 0;
        size_t start = i + 1;
        for (; i < t.size(); ++i) {
            if (IsPunct(sql, t[i], '(')) {
                ++depth;
            } else if (IsPunct(sql, t[i], ')')) {
                if (--depth == 0) {
                    if (start < i) column(start, i);
                    break;
                }
            } else if (depth == 1 && IsPunct(sql, t[i], ',')) {
                if (start < i) column(start, i);
                start = i + 1;
            }
        }
    } else if (t.size() > 3 && Is(sql, t[0], "ALTER") && Is(sql, t[1], "TABLE")) {
        i = name(2);
        *table = std::string(WordOf(sql, t[i]));
        ++i;
        if (i < t.size() && Is(sql, t[i], "ADD")) {
            ++i;
            if (i < t.size() && Is(sql, t[i], "COLUMN")) ++i;
            if (i < t.size()) column(i, t.size());
        } else if (i + 2 < t.size() && Is(sql, t[i], "RENAME") && Is(sql, t[i + 1], "TO")) {
            *table = std::string(WordOf(sql, t[i + 2]));
        }
    } else {
        return std::string(sql);
    }
    std::string out(sql);
    for (auto it = edits.rbegin(); it != edits.rend(); ++it) out.insert(it->first, it->second);
    return out;
}

std::string QuoteLongNumbers(std::string_view sql) {
    const std::vector<Token> t = Tokenize(sql);
    auto digits = [&](const Token& k) {
        if (k.quoted || !k.word) return false;
        for (size_t i = k.begin; i < k.end; ++i)
            if (sql[i] < '0' || sql[i] > '9') return false;
        return true;
    };
    std::string out;
    size_t copied = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!digits(t[i]) || (i > 0 && t[i - 1].end == t[i].begin)) continue;
        size_t last = i;
        if (i + 2 < t.size() && t[i].end == t[i + 1].begin && IsPunct(sql, t[i + 1], '.') &&
            t[i + 1].end == t[i + 2].begin && digits(t[i + 2]))
            last = i + 2;
        if (last + 1 < t.size() && t[last].end == t[last + 1].begin &&
            (t[last + 1].word || IsPunct(sql, t[last + 1], '.')))
            continue;  // an exponent or a name: left as written
        const std::string_view lit = sql.substr(t[i].begin, t[last].end - t[i].begin);
        size_t significant = 0;
        bool lead = true;
        for (char c : lit) {
            if (c == '.') continue;
            if (lead && c == '0') continue;
            lead = false;
            ++significant;
        }
        if (significant > 15) {
            out.append(sql.substr(copied, t[i].begin - copied));
            out.append("'").append(lit).append("'");
            copied = t[last].end;
        }
        i = last;
    }
    if (copied == 0) return std::string(sql);
    out.append(sql.substr(copied));
    return out;
}

void DropNumericTriggers(Engine& e, const std::string& table) {
    sqlite3* db = e.Db();
    // The triggers that fitted written values in earlier versions: writes are fitted by
    // the layer now (see Engine::Run).
    const std::string sql =
        std::string(
            "SELECT name FROM sqlite_schema WHERE type = 'trigger' AND name LIKE "
            "'tekal\\_dec\\_%' ESCAPE '\\'") +
        (table.empty() ? "" : " AND tbl_name = ?1 COLLATE NOCASE");
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    if (rc != SQLITE_OK) e.Fail(rc);
    if (!table.empty())
        sqlite3_bind_text(st, 1, table.data(), static_cast<int>(table.size()), SQLITE_STATIC);
    std::vector<std::string> old;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        old.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) e.Fail(rc);
    for (const std::string& name : old) e.Exec(("DROP TRIGGER " + QuoteId(name)).c_str());
}

std::string FitRowsSql(const ExactSchema& schema, const ExactTable& t, bool oneRow) {
    std::string set, when;
    for (int n : t.columns) {
        const ExactColumn& c = schema.columns[static_cast<size_t>(n)];
        const std::string args = QuoteId(c.column) + ", " + std::to_string(c.precision) + ", " +
                                 std::to_string(c.scale) + ")";
        set += (set.empty() ? "" : ", ") + QuoteId(c.column) + " = tekal_dec(" + args;
        when += (when.empty() ? "" : " OR ") + std::string("tekal_dec_fix(") + args;
    }
    return "UPDATE " + std::string(t.schema == 0 ? "main." : "temp.") + QuoteId(t.name) + " SET " +
           set + " WHERE " + (oneRow ? "rowid = ?1 AND (" : "(") + when + ")";
}

namespace {

// Reads the numeric columns of the tables and indexes of main and temp into `s` (empty);
// false when some read did not finish.
bool ReadExactSchema(sqlite3* db, ExactSchema& s) {
    bool complete = true;
    for (int schema = 0; schema < 2; ++schema) {
        const char* name = schema == 0 ? "main" : "temp";
        // Tables: which columns are numeric. Their rows come together, in column order.
        std::map<std::string, std::vector<int>, std::less<>> tableSources;
        std::string sql = std::string("SELECT m.rootpage, m.name, p.cid, p.name, p.type FROM ") +
                          name + ".sqlite_schema AS m JOIN pragma_table_info(m.name, '" + name +
                          "') AS p WHERE m.type = 'table' ORDER BY m.name, p.cid";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            complete = false;
            continue;
        }
        auto view = [&](int c) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(st, c)))
                     : std::string_view();
        };
        std::string table;
        ExactTree* tree = nullptr;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (!tree || view(1) != table) {
                if (tree) tableSources[table] = tree->sources;
                table = view(1);
                tree = &s.trees[{schema, sqlite3_column_int(st, 0)}];
            }
            const int cid = sqlite3_column_int(st, 2);
            if (tree->sources.size() <= static_cast<size_t>(cid))
                tree->sources.resize(static_cast<size_t>(cid) + 1, -1);
            const std::string_view type = view(4);
            if (!IsExactDeclaration(type)) continue;
            const FieldInfo f = DescribeDeclType(type);
            const std::string column(view(3));
            s.names.push_back(table + "." + column);
            s.columns.push_back({column, f.precision, f.scale});
            const int n = static_cast<int>(s.names.size() - 1);
            tree->sources[static_cast<size_t>(cid)] = n;
            s.any = true;
            if (tree->table < 0) {
                tree->table = static_cast<int>(s.tables.size());
                s.tables.push_back({schema, table, {}, false});
                s.tableOf[std::string(name) + "." + table] = tree->table;
            }
            s.tables[static_cast<size_t>(tree->table)].columns.push_back(n);
        }
        if (tree) tableSources[table] = tree->sources;
        complete &= rc == SQLITE_DONE;
        sqlite3_finalize(st);
        // Tables without rowid: their writes reach no update hook.
        sql =
            std::string("SELECT name FROM pragma_table_list WHERE schema = '") + name + "' AND wr";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const auto t = s.tableOf.find(std::string(name) + "." + std::string(view(0)));
                if (t != s.tableOf.end())
                    s.tables[static_cast<size_t>(t->second)].withoutRowid = true;
            }
            complete &= rc == SQLITE_DONE;
        } else {
            complete = false;
        }
        sqlite3_finalize(st);
        // Indexes: their columns are the table's.
        sql = std::string("SELECT m.rootpage, m.tbl_name, x.seqno, x.cid FROM ") + name +
              ".sqlite_schema AS m JOIN pragma_index_xinfo(m.name, '" + name +
              "') AS x WHERE m.type = 'index' ORDER BY m.name, x.seqno";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            complete = false;
            continue;
        }
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto t = tableSources.find(view(1));
            ExactTree& index = s.trees[{schema, sqlite3_column_int(st, 0)}];
            const int seq = sqlite3_column_int(st, 2), cid = sqlite3_column_int(st, 3);
            if (index.sources.size() <= static_cast<size_t>(seq))
                index.sources.resize(static_cast<size_t>(seq) + 1, -1);
            if (t != tableSources.end() && cid >= 0 && static_cast<size_t>(cid) < t->second.size())
                index.sources[static_cast<size_t>(seq)] = t->second[static_cast<size_t>(cid)];
        }
        complete &= rc == SQLITE_DONE;
        sqlite3_finalize(st);
    }
    return complete;
}

int SchemaCookie(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int cookie = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        cookie = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return cookie;
}

// Every row of the catalogues of main and temp, which decide all ReadExactSchema reads;
// false when they cannot be read or hold a virtual table (whose columns are its module's).
bool CatalogueText(sqlite3* db, std::string& out) {
    for (const char* sql : {"SELECT type, name, tbl_name, rootpage, sql FROM main.sqlite_schema",
                            "SELECT type, name, tbl_name, rootpage, sql FROM temp.sqlite_schema"}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return false;
        }
        int rc;
        bool virtualTable = false;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int c = 0; c < 5; ++c) {
                // Each value with its length, so that no two catalogues give one text.
                if (sqlite3_column_type(st, c) == SQLITE_NULL) {
                    out += '-';
                    continue;
                }
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                const int n = sqlite3_column_bytes(st, c);
                out += std::to_string(n);
                out += ':';
                out.append(p ? p : "", static_cast<size_t>(n));
            }
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (sqlite3_column_int(st, 3) == 0 && type && std::string_view(type) == "table")
                virtualTable = true;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE || virtualTable) return false;
        out += '|';
    }
    return true;
}

// The schemas read last, by their catalogue text, newest first: a connection to a file
// whose schema another connection of the process has read (the same file, a copy of
// it, a database made from the same script) reads it once.
struct ReadSchemas {
    static constexpr size_t kKept = 4;
    std::mutex mutex;
    std::list<std::pair<std::string, std::shared_ptr<const ExactSchema>>> entries;

    std::shared_ptr<const ExactSchema> Find(const std::string& catalogue) {
        const std::lock_guard<std::mutex> lock(mutex);
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->first == catalogue) {
                entries.splice(entries.begin(), entries, it);
                return it->second;
            }
        return nullptr;
    }
    void Keep(std::string catalogue, std::shared_ptr<const ExactSchema> schema) {
        const std::lock_guard<std::mutex> lock(mutex);
        for (const auto& e : entries)
            if (e.first == catalogue) return;
        entries.emplace_front(std::move(catalogue), std::move(schema));
        if (entries.size() > kKept) entries.pop_back();
    }
};

ReadSchemas& Read() {
    static ReadSchemas schemas;
    return schemas;
}

}  // namespace

void LoadExactSchema(sqlite3* db, ExactSchema& s) {
    // Kept only when no schema change came between the reads (each change raises the
    // cookie), so that a catalogue's entry is what that catalogue gives.
    const int cookie = SchemaCookie(db);
    std::string catalogue;
    const bool keyed = cookie >= 0 && CatalogueText(db, catalogue);
    std::shared_ptr<const ExactSchema> read = keyed ? Read().Find(catalogue) : nullptr;
    if (!read) {
        auto fresh = std::make_shared<ExactSchema>();
        if (ReadExactSchema(db, *fresh) && keyed && SchemaCookie(db) == cookie)
            Read().Keep(std::move(catalogue), fresh);
        read = std::move(fresh);
    }
    const int version = s.version, readCookie = s.cookie;
    s = *read;
    s.version = version;
    s.cookie = readCookie;
}

}  // namespace ado::detail
