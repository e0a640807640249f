// Filter and Find criteria, Sort keys.
#include "criteria.h"

#include <cctype>

#include "rt/text.h"

namespace ado::detail {

namespace {

// Turns Filter and Find text into a tree of tests that rows are matched against, and Sort text
// into a list of column indexes with directions. Reader cuts the text into names, operators and
// values; Parser descends from Or through And and Primary to one comparison, going back to Or
// inside parentheses. Field names become column indexes while parsing, so a tree or key list fits
// only rows laid out like the store it was parsed with. Text that cannot be read ends in Bad,
// which throws.
enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like };

[[noreturn]] void Bad() {
    Raise(err::kInvalidArgument, "ADODB.Recordset", DescriptionOf(err::kInvalidArgument));
}

// Reads criteria text piece by piece.
class Reader {
  public:
    explicit Reader(std::string_view s) : s_(s) {}
    void SkipBlanks() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    bool AtEnd() {
        SkipBlanks();
        return i_ >= s_.size();
    }
    // At the end this gives '\0', so a Take of a real character simply fails there without a
    // bounds check of its own.
    char Peek() {
        SkipBlanks();
        return i_ < s_.size() ? s_[i_] : '\0';
    }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++i_;
        return true;
    }
    // A keyword (AND, OR, LIKE) followed by a non-word character.
    bool TakeWord(std::string_view w) {
        SkipBlanks();
        // The position never passes the end of the text, so the subtraction cannot wrap around.
        if (s_.size() - i_ < w.size() || !EqualsNoCase(s_.substr(i_, w.size()), w)) return false;
        const size_t e = i_ + w.size();
        // Keeps a longer word whole: "ORDER" does not yield OR, while "AND(" does yield AND.
        if (e < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[e])) || s_[e] == '_'))
            return false;
        i_ = e;
        return true;
    }
    std::string Name() {
        SkipBlanks();
        // Brackets admit names with blanks or signs, such as [Unit Price]. The first ']' ends the
        // name.
        if (Take('[')) {
            const size_t e = s_.find(']', i_);
            if (e == std::string_view::npos) Bad();
            std::string n(s_.substr(i_, e - i_));
            i_ = e + 1;
            return n;
        }
        const size_t b = i_;
        // Bytes from 0x80 up are parts of non-ASCII characters in UTF-8, which isalnum would not
        // reliably accept.
        while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) ||
                                  s_[i_] == '_' || static_cast<unsigned char>(s_[i_]) >= 0x80))
            ++i_;
        if (b == i_) Bad();
        return std::string(s_.substr(b, i_ - b));
    }
    Op Operator() {
        SkipBlanks();
        if (TakeWord("LIKE")) return Op::Like;
        // Two-character operators are tried first: otherwise "<=" would be taken as "<", leaving
        // "=" in front of the value.
        auto two = s_.substr(i_, 2);
        if (two == "<>") return i_ += 2, Op::Ne;
        if (two == "<=") return i_ += 2, Op::Le;
        if (two == ">=") return i_ += 2, Op::Ge;
        if (Take('=')) return Op::Eq;
        if (Take('<')) return Op::Lt;
        if (Take('>')) return Op::Gt;
        Bad();
    }
    rt::Variant Value() {
        SkipBlanks();
        if (i_ >= s_.size()) Bad();
        const char c = s_[i_];
        if (c == '\'' || c == '"') {
            std::string out;
            ++i_;
            while (true) {
                if (i_ >= s_.size()) Bad();
                // A doubled quote stands for one: 'O''Neil' gives O'Neil. Only the quote that
                // opened the text counts; the other kind is ordinary text.
                if (s_[i_] == c) {
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == c) {
                        out += c;
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                out += s_[i_++];
            }
            return rt::Variant(std::move(out));
        }
        if (c == '#') {
            const size_t e = s_.find('#', i_ + 1);
            if (e == std::string_view::npos) Bad();
            auto d = rt::Date::TryParse(s_.substr(i_ + 1, e - i_ - 1));
            if (!d) Bad();
            i_ = e + 1;
            return rt::Variant(*d);
        }
        if (TakeWord("NULL")) return rt::Null;
        const size_t b = i_;
        // Gathers characters that can occur in a number, in any order; whether they form one is
        // left to TryParse.
        while (i_ < s_.size() &&
               (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' ||
                s_[i_] == '-' || s_[i_] == '+' || s_[i_] == 'e' || s_[i_] == 'E'))
            ++i_;
        auto n = rt::Decimal::TryParse(s_.substr(b, i_ - b));
        if (!n) Bad();
        return rt::Variant(*n);
    }

  private:
    std::string_view s_;
    size_t i_ = 0;
};

// "*" and "%" match any run of characters; case-insensitive.
bool LikeMatch(std::u32string_view text, std::u32string_view pat) {
    // star is the place of the last wildcard in the pattern, mark the text position up to which
    // that wildcard has swallowed characters.
    size_t t = 0, p = 0, star = std::u32string_view::npos, mark = 0;
    while (t < text.size()) {
        if (p < pat.size() && (pat[p] == U'*' || pat[p] == U'%')) {
            star = p++;
            mark = t;
        } else if (p < pat.size() && pat[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::u32string_view::npos) {
            // On a mismatch the last wildcard swallows one more character and matching resumes
            // behind it. With "ABAC" and "*AC", C fails on B, the wildcard grows to "AB", and "AC"
            // then fits.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pat.size() && (pat[p] == U'*' || pat[p] == U'%')) ++p;
    return p == pat.size();
}

class Comparison : public Criteria {
  public:
    Comparison(size_t field, Op op, rt::Variant value)
        : field_(field), op_(op), value_(std::move(value)) {
        // Upper-cased once here, and each row's text in Match, because LikeMatch compares
        // characters exactly.
        if (op_ == Op::Like) pattern_ = rt::ToU32(rt::UCase(value_.ToString()));
    }
    bool Match(const Row& row) const override {
        const rt::Variant& v = row.values[field_];
        const bool vNull = v.IsNull() || v.IsEmpty();
        // Against NULL only = and <> have a meaning, testing for a missing value; the other
        // operators match no row.
        if (value_.IsNull()) {
            if (op_ == Op::Eq) return vNull;
            if (op_ == Op::Ne) return !vNull;
            return false;
        }
        // A missing value fails every other test, even <>: "Price <> 5" leaves out rows without a
        // price.
        if (vNull) return false;
        if (op_ == Op::Like) return LikeMatch(rt::ToU32(rt::UCase(v.ToString())), pattern_);
        const int c = CompareValues(v, value_);
        switch (op_) {
            case Op::Eq:
                return c == 0;
            case Op::Ne:
                return c != 0;
            case Op::Lt:
                return c < 0;
            case Op::Gt:
                return c > 0;
            case Op::Le:
                return c <= 0;
            case Op::Ge:
                return c >= 0;
            case Op::Like:
                break;
        }
        return false;
    }

  private:
    size_t field_;
    Op op_;
    rt::Variant value_;
    std::u32string pattern_;
};

class Junction : public Criteria {
  public:
    Junction(bool isAnd, std::vector<std::unique_ptr<Criteria>> parts)
        : and_(isAnd), parts_(std::move(parts)) {}
    // One loop serves both kinds: the first part that differs from and_ settles the result, false
    // for AND and true for OR.
    bool Match(const Row& row) const override {
        for (const auto& p : parts_)
            if (p->Match(row) != and_) return !and_;
        return and_;
    }

  private:
    bool and_;
    std::vector<std::unique_ptr<Criteria>> parts_;
};

class Parser {
  public:
    Parser(std::string_view text, const RowStore& store) : r_(text), store_(store) {}

    std::unique_ptr<Criteria> Comparison() {
        const std::string name = r_.Name();
        const auto index = store_.IndexOf(name);
        if (!index) Raise(err::kItemNotFound, "ADODB.Recordset", DescriptionOf(err::kItemNotFound));
        const Op op = r_.Operator();
        // "class" is needed because this method's name hides the type's. The operator was read in
        // a statement of its own, so it is consumed before the value.
        return std::make_unique<class Comparison>(static_cast<size_t>(*index), op, r_.Value());
    }
    std::unique_ptr<Criteria> Primary() {
        if (r_.Take('(')) {
            auto e = Or();
            if (!r_.Take(')')) Bad();
            return e;
        }
        return Comparison();
    }
    // AND binds tighter than OR: "A=1 OR B=2 AND C=3" becomes A=1 or (B=2 and C=3).
    std::unique_ptr<Criteria> And() {
        std::vector<std::unique_ptr<Criteria>> parts;
        parts.push_back(Primary());
        while (r_.TakeWord("AND")) parts.push_back(Primary());
        if (parts.size() == 1) return std::move(parts[0]);
        return std::make_unique<Junction>(true, std::move(parts));
    }
    std::unique_ptr<Criteria> Or() {
        std::vector<std::unique_ptr<Criteria>> parts;
        parts.push_back(And());
        while (r_.TakeWord("OR")) parts.push_back(And());
        if (parts.size() == 1) return std::move(parts[0]);
        return std::make_unique<Junction>(false, std::move(parts));
    }
    Reader& In() { return r_; }

  private:
    Reader r_;
    const RowStore& store_;
};

}  // namespace

std::unique_ptr<Criteria> ParseCriteria(std::string_view text, const RowStore& store, bool single) {
    Parser p(text, store);
    auto c = single ? p.Comparison() : p.Or();
    // With single set, "A=1 AND B=2" stops after A=1 and is refused here for the text left over.
    if (!p.In().AtEnd()) Bad();
    return c;
}

std::vector<SortKey> ParseSort(std::string_view text, const RowStore& store) {
    std::vector<SortKey> keys;
    Reader r(text);
    if (r.AtEnd()) return keys;
    do {
        const std::string name = r.Name();
        const auto index = store.IndexOf(name);
        if (!index) Raise(err::kItemNotFound, "ADODB.Recordset", DescriptionOf(err::kItemNotFound));
        bool desc = false;
        // The direction belongs to its own key: "A DESC, B" sorts A downwards and B upwards.
        if (r.TakeWord("DESC"))
            desc = true;
        else
            r.TakeWord("ASC");
        keys.push_back({static_cast<size_t>(*index), desc});
    } while (r.Take(','));
    if (!r.AtEnd()) Bad();
    return keys;
}

}  // namespace ado::detail
