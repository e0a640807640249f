// Whole-number columns: which parameters a statement stores into them, and what a value
// becomes there.
#include "whole.h"

#include <cmath>
#include <limits>

#include "backend.h"
#include "rt/date.h"
#include "rt/decimal.h"
#include "rt/text.h"

namespace ado::detail {

namespace {

// Int takes the default branch, so a kind added to the enum is called "int" in messages until it
// gets a case of its own.
const char* TypeName(WholeKind k) {
    switch (k) {
        case WholeKind::Tiny:
            return "tinyint";
        case WholeKind::Small:
            return "smallint";
        case WholeKind::Big:
            return "bigint";
        default:
            return "int";
    }
}

// The number comes in 128 bits so that one past int64, such as a text of 20 digits, is compared as
// it is instead of wrapping first. Tiny is unsigned, the other kinds are signed, and Big takes the
// default branch.
bool InRange(__int128 n, WholeKind k) {
    switch (k) {
        case WholeKind::Tiny:
            return n >= 0 && n <= 255;
        case WholeKind::Small:
            return n >= std::numeric_limits<int16_t>::min() &&
                   n <= std::numeric_limits<int16_t>::max();
        case WholeKind::Int:
            return n >= std::numeric_limits<int32_t>::min() &&
                   n <= std::numeric_limits<int32_t>::max();
        default:
            return n >= std::numeric_limits<int64_t>::min() &&
                   n <= std::numeric_limits<int64_t>::max();
    }
}

// A text of blanks, an optional sign and digits: its number (overflowing past 2^100 is
// still out of every range). Blanks alone, or a sign alone, are 0 as the original server
// took them.
bool WholeText(std::string_view s, __int128& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // The sign is looked for after the outer blanks are gone and no blank may follow it: " -7 "
    // gives -7, while "- 5" is refused at the blank.
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    out = 0;
    if (s.empty()) return true;
    __int128 n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        // Once n reaches 2^100 further digits are checked but no longer added. The last step taken
        // stays below 2^104, so the 128-bit number cannot overflow however long the text is.
        if (n < (__int128{1} << 100)) n = n * 10 + (c - '0');
    }
    out = negative ? -n : n;
    return true;
}

bool IsParameter(std::string_view s, const std::vector<Token>& t, size_t i) {
    return !t[i].word && !t[i].quoted && s[t[i].begin] == '?';
}

bool IsWholePunct(std::string_view s, const Token& t, char c) {
    return !t.word && !t.quoted && s[t.begin] == c;
}

// Reads one statement by its tokens, without a full parse: it numbers the parameters first, then
// follows the shapes of INSERT, REPLACE and UPDATE it knows. At a shape it does not know it stops,
// and the parameters not reached keep the kind None.
class Reader {
  public:
    // The token list must be declared before numbers_, which takes its size from it in the
    // initializer list. The column callback is kept by reference, so it has to outlive the reader.
    Reader(std::string_view s, const TableColumns& columns)
        : s_(s), t_(Tokenize(s)), columns_(columns), numbers_(t_.size(), 0) {
        // Parameters are numbered as the engine numbers them: "?N" is the N-th, "?" the
        // one after the highest so far.
        int highest = 0;
        for (size_t i = 0; i < t_.size(); ++i) {
            if (!IsParameter(s_, t_, i)) continue;
            int n = highest + 1;
            // The digits of "?N" are a word token of their own, which must touch the "?". In "?5,
            // ?" the first is 5 and the second 6; digits of four places or more are not read as a
            // number.
            if (i + 1 < t_.size() && t_[i + 1].word && !t_[i + 1].quoted &&
                t_[i + 1].begin == t_[i].end) {
                const std::string_view digits = WordOf(s_, t_[i + 1]);
                if (!digits.empty() && digits.size() < 4 &&
                    digits.find_first_not_of("0123456789") == std::string_view::npos)
                    n = std::stoi(std::string(digits));
            }
            numbers_[i] = n;
            if (n > highest) highest = n;
        }
        // One place more than the highest number, as index 0 stays unused and parameter n is found
        // at kinds_[n].
        kinds_.assign(static_cast<size_t>(highest) + 1, WholeKind::None);
    }

    std::vector<WholeKind> Read() {
        if (t_.empty() || kinds_.size() <= 1) return {};  // no parameters
        if (Word(0, "INSERT") || Word(0, "REPLACE"))
            Insert();
        else if (Word(0, "UPDATE"))
            Update();
        // A list with nothing but None is given back empty, so the caller can tell from its size
        // that no value needs fitting.
        for (WholeKind k : kinds_)
            if (k != WholeKind::None) return kinds_;
        return {};
    }

  private:
    // Word and Punct answer false for an index past the end, which lets the readers below step
    // ahead without checking the bounds each time.
    bool Word(size_t i, std::string_view w) const { return i < t_.size() && Is(s_, t_[i], w); }
    bool Punct(size_t i, char c) const { return i < t_.size() && IsWholePunct(s_, t_[i], c); }

    // The table named at token i ("T", "main.T"); i moves past it and its hints.
    std::string TableAt(size_t& i) const {
        // An empty name means that no table stands here, and the callers then give up. Of "main.T"
        // only "T" is kept.
        if (i >= t_.size() || !t_[i].word) return {};
        std::string name(WordOf(s_, t_[i++]));
        if (Punct(i, '.') && i + 1 < t_.size() && t_[i + 1].word) {
            name = std::string(WordOf(s_, t_[i + 1]));
            i += 2;
        }
        SkipHints(i);
        return name;
    }
    // The original server's table hints, "WITH (UPDLOCK, ROWLOCK)".
    void SkipHints(size_t& i) const {
        if (!Word(i, "WITH") || !Punct(i + 1, '(')) return;
        for (i += 2; i < t_.size() && !Punct(i, ')'); ++i) {
        }
        ++i;
    }

    // The end of the expression starting at token i: a "," or ")" at its own depth, or
    // one of the words that end a SET list.
    size_t ExpressionEnd(size_t i, bool setList) const {
        // Commas inside brackets do not count: in "COALESCE(?, 1), ?" the first expression ends at
        // the second comma. The closing words count only in a SET list and at depth 0, so the
        // WHERE of a subquery in brackets does not end it.
        int depth = 0;
        for (; i < t_.size(); ++i) {
            if (Punct(i, '(')) {
                ++depth;
            } else if (Punct(i, ')')) {
                if (depth == 0) return i;
                --depth;
            } else if (depth == 0 && Punct(i, ',')) {
                return i;
            } else if (depth == 0 && setList &&
                       (Word(i, "WHERE") || Word(i, "FROM") || Word(i, "RETURNING") ||
                        Word(i, "ORDER") || Word(i, "LIMIT") || Word(i, "ON"))) {
                return i;
            }
        }
        return i;
    }

    // The parameter number when tokens [a, b) are one bare parameter, else 0.
    int Bare(size_t a, size_t b) const {
        if (a >= b || !IsParameter(s_, t_, a)) return 0;
        // "?" is one token and "?12" two that touch. Anything longer, such as "? + 1", is computed
        // by the engine, so its parameter is not the value stored and gives 0.
        if (b == a + 1 || (b == a + 2 && t_[a + 1].begin == t_[a].end && t_[a + 1].word))
            return numbers_[a];
        return 0;
    }

    // Parameter 0, the answer of Bare for anything but a bare parameter, is dropped here. Where
    // one parameter goes to two whole-number columns the later one decides; a column of another
    // type leaves the kind already found.
    void Store(int parameter, const std::string& table, const std::string& column) {
        if (parameter <= 0 || static_cast<size_t>(parameter) >= kinds_.size()) return;
        for (const auto& [name, declared] : Columns(table))
            if (EqualsNoCase(name, column)) {
                const WholeKind k = WholeKindOf(declared);
                if (k != WholeKind::None) kinds_[static_cast<size_t>(parameter)] = k;
                return;
            }
    }

    // The callback is asked once at most, and only when a column is really needed. One cached list
    // is enough because a statement writes to a single table; a second table name passed here
    // would get the columns of the first.
    const std::vector<std::pair<std::string, std::string>>& Columns(const std::string& table) {
        if (!known_) {
            tableColumns_ = columns_(table);
            known_ = true;
        }
        return tableColumns_;
    }

    void Insert() {
        size_t i = 1;
        // Steps over "OR" and the word after it, as in "INSERT OR REPLACE INTO".
        if (Word(i, "OR")) i += 2;
        if (!Word(i, "INTO")) return;
        ++i;
        const std::string table = TableAt(i);
        if (table.empty()) return;
        if (Word(i, "AS")) i += 2;
        std::vector<std::string> names;
        if (Punct(i, '(')) {
            for (++i; i < t_.size() && !Punct(i, ')'); ++i)
                if (t_[i].word) names.emplace_back(WordOf(s_, t_[i]));
            ++i;
        } else {
            // Without a column list the values go to the table's columns in declared order. For an
            // unknown table the list is empty, and no value is then matched to a column.
            for (const auto& c : Columns(table)) names.push_back(c.first);
        }
        if (!Word(i, "VALUES")) return;
        ++i;
        // Each bracket is one row, and the position within it picks the column. In "(A, B) VALUES
        // (?, 1), (?, ?)" parameters 1 and 2 go to A and 3 goes to B.
        while (Punct(i, '(')) {
            ++i;
            for (size_t k = 0; i < t_.size(); ++k) {
                const size_t end = ExpressionEnd(i, false);
                if (k < names.size()) Store(Bare(i, end), table, names[k]);
                i = end;
                if (!Punct(i, ',')) break;
                ++i;
            }
            ++i;  // ")"
            if (!Punct(i, ',')) break;
            ++i;
        }
        // An upsert's own SET list.
        for (; i + 2 < t_.size(); ++i)
            if (Word(i, "DO") && Word(i + 1, "UPDATE") && Word(i + 2, "SET")) {
                SetList(i + 3, table);
                return;
            }
    }

    void Update() {
        size_t i = 1;
        if (Word(i, "OR")) i += 2;
        const std::string table = TableAt(i);
        if (table.empty()) return;
        if (Word(i, "AS")) ++i;
        // The alias may come with or without AS. SET itself must not be taken for one, or "UPDATE
        // T SET" would lose its list.
        if (i < t_.size() && t_[i].word && !Word(i, "SET")) ++i;  // an alias
        SkipHints(i);
        if (!Word(i, "SET")) return;
        SetList(i + 1, table);
    }

    // Takes "column = expression" pairs until something other than a comma follows, such as WHERE
    // or the end. Expressions that are not a bare parameter are stepped over, and the pairs after
    // them are still read.
    void SetList(size_t i, const std::string& table) {
        while (i + 1 < t_.size() && t_[i].word) {
            std::string column(WordOf(s_, t_[i]));
            ++i;
            if (Punct(i, '.') && i + 1 < t_.size() && t_[i + 1].word) {  // T.col
                column = std::string(WordOf(s_, t_[i + 1]));
                i += 2;
            }
            if (!Punct(i, '=')) return;
            ++i;
            const size_t end = ExpressionEnd(i, true);
            Store(Bare(i, end), table, column);
            i = end;
            if (!Punct(i, ',')) return;
            ++i;
        }
    }

    std::string_view s_;
    std::vector<Token> t_;
    const TableColumns& columns_;
    std::vector<int> numbers_;  // per token: its parameter number, 0 for no parameter
    std::vector<WholeKind> kinds_;
    bool known_ = false;
    std::vector<std::pair<std::string, std::string>> tableColumns_;
};

bool OwnWholeType(long type) {
    const Kind k = KindOfType(type);
    return k == Kind::Int16 || k == Kind::Int32 || k == Kind::Int64 || k == Kind::UInt8;
}

// What a datetime column takes: a date (a parameter of a date type is converted by its
// binding), or a text that spells one as the database keeps it, as that date. A number would
// be stored by the file as it is and read back as a day count, and the server refuses it.
const rt::Variant& FitDate(Backend& engine, const rt::Variant& v, long type, rt::Variant& holder) {
    // The declared type of the parameter decides first; the value's own type counts only when the
    // parameter has none (Kind::Infer).
    const Kind own = KindOfType(type);
    if (own == Kind::Date || (own == Kind::Infer && v.Type() == rt::VarType::Date)) return v;
    if (own == Kind::Text || own == Kind::Char || (own == Kind::Infer && v.IsString())) {
        const std::string text = v.IsString() ? *v.StringPtr() : v.ToString();
        if (const auto d = rt::Date::TryParseIso(rt::Trim(text))) {
            holder = rt::Variant(*d);
            return holder;
        }
        // FailWith must not return: the function has no value to give back after it, here or at
        // its end.
        engine.FailWith(err::kCantConvert,
                        "Conversion failed when converting date and/or time from character "
                        "string.",
                        241);
    }
    // The value's type as the original server named it.
    const rt::VarType t = v.Type();
    const bool amount =
        own == Kind::Decimal || own == Kind::Currency ||
        (own == Kind::Infer && (t == rt::VarType::Decimal || t == rt::VarType::Currency));
    const bool real =
        own == Kind::Double || own == Kind::Single ||
        (own == Kind::Infer && (t == rt::VarType::Double || t == rt::VarType::Single));
    const bool bit = own == Kind::Bool || (own == Kind::Infer && t == rt::VarType::Boolean);
    const char* name = amount ? "numeric" : real ? "float" : bit ? "bit" : "int";
    engine.FailWith(
        err::kErrorsInCommand,
        std::string("Implicit conversion from data type ") + name + " to datetime is not allowed.",
        257);
}

}  // namespace

// Only the leading letters count, so "int identity" is read as "int". Note that "integer" is the
// 64-bit kind while "int" is the 32-bit one.
WholeKind WholeKindOf(std::string_view declared) {
    size_t n = 0;
    while (n < declared.size() && std::isalpha(static_cast<unsigned char>(declared[n]))) ++n;
    const std::string_view word = declared.substr(0, n);
    if (EqualsNoCase(word, "int")) return WholeKind::Int;
    if (EqualsNoCase(word, "integer") || EqualsNoCase(word, "bigint")) return WholeKind::Big;
    if (EqualsNoCase(word, "smallint")) return WholeKind::Small;
    if (EqualsNoCase(word, "tinyint")) return WholeKind::Tiny;
    if (EqualsNoCase(word, "datetime") || EqualsNoCase(word, "date") ||
        EqualsNoCase(word, "smalldatetime"))
        return WholeKind::Date;
    return WholeKind::None;
}

std::vector<WholeKind> WholeParameters(std::string_view statement, const TableColumns& columns) {
    return Reader(statement, columns).Read();
}

// The result refers either to v or to holder, so both must live until the value is bound. Null and
// empty values pass for every kind, as there is no number to check.
const rt::Variant& FitWholeValue(Backend& engine, const rt::Variant& v, long type, WholeKind kind,
                                 rt::Variant& holder) {
    if (kind == WholeKind::None || v.IsNull() || v.IsEmpty()) return v;
    if (kind == WholeKind::Date) return FitDate(engine, v, type, holder);
    const std::string overflow =
        std::string("Arithmetic overflow error converting expression to data type ") +
        TypeName(kind) + ".";
    if (OwnWholeType(type)) {
        // Converted by its binding; what that gives must still fit the column.
        int64_t bound = 0;
        try {
            bound = v.ToInt64();
        } catch (const rt::Error&) {
            return v;  // the binding refuses it
        }
        // A smallint parameter of 300 converts well but does not fit a tinyint column, so the
        // column's range is checked as well as the type's.
        if (!InRange(bound, kind)) engine.FailWith(err::kDataOverflow, overflow, 8115);
        return v;
    }
    __int128 n = 0;
    switch (v.Type()) {
        case rt::VarType::Integer:
        case rt::VarType::Long:
        case rt::VarType::LongLong:
        case rt::VarType::Byte:
            if (!InRange(v.ToInt64(), kind)) engine.FailWith(err::kDataOverflow, overflow, 8115);
            return v;
        case rt::VarType::Boolean:
            n = v.ToBool() ? 1 : 0;
            break;
        case rt::VarType::Single:
        case rt::VarType::Double: {
            const double d = std::trunc(v.ToDouble());
            // The bound is checked before the cast, because casting a double outside the int64
            // range, or a NaN, is undefined in C++. The fraction is already cut: 2.9 gives 2 and
            // -2.9 gives -2.
            if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18)
                engine.FailWith(err::kDataOverflow, overflow, 8115);
            n = static_cast<int64_t>(d);
            break;
        }
        case rt::VarType::Currency:
        case rt::VarType::Decimal: {
            // At scale 0 the mantissa is the whole number itself: 12.99 is cut to 12 and its
            // mantissa is 12.
            const rt::Decimal d = v.ToDecimal().Truncate(0).Rescaled(0);
            n = d.Mantissa();
            break;
        }
        case rt::VarType::String:
            if (!WholeText(*v.StringPtr(), n))
                engine.FailWith(err::kCantConvert,
                                "Conversion failed when converting the varchar value '" +
                                    *v.StringPtr() + "' to data type " + TypeName(kind) + ".",
                                245);
            break;
        case rt::VarType::Date:
            engine.FailWith(err::kErrorsInCommand,
                            std::string("Implicit conversion from data type datetime to ") +
                                TypeName(kind) + " is not allowed.",
                            257);
        default:
            return v;  // the rest: as the binding gives them
    }
    // Common check for the branches that set n, so "300" or 300.5 into a tinyint ends here. It
    // also makes the cast below exact, since every range lies within int64.
    if (!InRange(n, kind)) engine.FailWith(err::kDataOverflow, overflow, 8115);
    holder = rt::Variant(static_cast<int64_t>(n));
    return holder;
}

}  // namespace ado::detail
