// One statement of the embedded engine's dialect, rewritten for the database server.
//
// The text is copied byte for byte except where a rule replaces a token; string
// literals and comments are never touched.
#include "server_sql.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

#include "internal.h"

namespace ado::detail {

namespace {

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// The name a quoted identifier (or literal) spells: quotes off, doubled quotes single.
std::string Unquote(std::string_view text) {
    if (text.empty()) return {};
    const char open = text.front();
    if (open != '"' && open != '[' && open != '`' && open != '\'') return std::string(text);
    const char close = open == '[' ? ']' : open;
    std::string_view inner = text.substr(1);
    if (!inner.empty() && inner.back() == close) inner.remove_suffix(1);
    std::string out;
    for (size_t i = 0; i < inner.size(); ++i) {
        out += inner[i];
        if (close != ']' && inner[i] == close && i + 1 < inner.size() && inner[i + 1] == close) ++i;
    }
    return out;
}

// The server folds bare names to lower case: a quoted name is given folded too.
std::string ServerQuoted(std::string_view name) {
    std::string out = "\"";
    for (char c : Lower(name)) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

bool OneOf(std::string_view word, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return EqualsNoCase(word, w); });
}

struct Edit {
    size_t begin, end;
    std::string text;
    bool late;  // an insertion that goes after the others at the same place
};

class Translator {
  public:
    explicit Translator(std::string_view s) : s_(s), t_(Tokenize(s)), done_(t_.size(), false) {
        int depth = 0;
        depth_.reserve(t_.size());
        for (size_t i = 0; i < t_.size(); ++i) {
            if (Punct(i, ')')) --depth;
            if (depth < 0) balanced_ = false;
            depth_.push_back(depth);
            if (Punct(i, '(')) ++depth;
        }
        if (depth != 0) balanced_ = false;
    }

    ServerStatement Run() {
        if (t_.empty()) {
            out_.text = std::string(s_);
            return out_;
        }
        // The rules below follow the parentheses; the server refuses such a text anyway.
        if (!balanced_)
            throw std::invalid_argument("The parentheses of the statement do not match.");
        if (Kw(0, "PRAGMA")) return Pragma();
        if (Kw(0, "REPLACE"))
            throw std::invalid_argument("REPLACE INTO is not available on a database server.");
        Schema();
        for (size_t i = 0; i < t_.size(); ++i)
            if (!done_[i]) Rewrite(i);
        if (ignoreAt_ != kNone) OnConflictDoNothing();
        // Row locks held to the end of the transaction, as the hint asked.
        if (forUpdate_) Insert(t_[LastToken()].end, " FOR UPDATE", true);
        Access();
        GroupOrder();
        SelectNames();
        out_.text = Apply(0, s_.size());
        return out_;
    }

  private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    static constexpr int kMaxParameter = 32766;  // the embedded engine's highest

    std::string_view s_;
    std::vector<ado::detail::Token> t_;
    std::vector<int> depth_;  // parentheses around each token ("(" and ")" outside theirs)
    std::vector<bool> done_;  // taken care of by an earlier rule
    std::vector<Edit> edits_;
    ServerStatement out_;
    size_t ignoreAt_ = kNone;  // the INSERT of an INSERT OR IGNORE
    bool forUpdate_ = false;   // a table hint asked for update locks
    bool balanced_ = true;     // every "(" closed, no ")" without its "("
    // The parameter a "?" token stands for, and its tokens ("?" or "?N").
    std::map<size_t, std::pair<int, size_t>> parameterAt_;

    size_t N() const { return t_.size(); }
    // The statement's last token, a closing ";" left out.
    size_t LastToken() const { return Punct(N() - 1, ';') && N() > 1 ? N() - 2 : N() - 1; }
    std::string_view Text(size_t i) const {
        return s_.substr(t_[i].begin, t_[i].end - t_[i].begin);
    }
    // A bare word (a keyword, never a quoted name).
    bool Kw(size_t i, std::string_view word) const {
        return i < N() && t_[i].word && !t_[i].quoted && EqualsNoCase(Text(i), word);
    }
    bool BareWord(size_t i) const { return i < N() && t_[i].word && !t_[i].quoted; }
    bool Word(size_t i) const { return i < N() && t_[i].word; }
    bool Literal(size_t i) const { return i < N() && !t_[i].word && t_[i].quoted; }
    bool Punct(size_t i, char c) const {
        return i < N() && !t_[i].word && !t_[i].quoted && s_[t_[i].begin] == c;
    }
    bool Number(size_t i) const {
        return BareWord(i) && std::isdigit(static_cast<unsigned char>(s_[t_[i].begin]));
    }

    // The ")" that closes the "(" at `open` (the last token when none does).
    size_t Close(size_t open) const {
        for (size_t k = open + 1; k < N(); ++k)
            if (Punct(k, ')') && depth_[k] == depth_[open]) return k;
        return N() - 1;
    }

    void Replace(size_t begin, size_t end, std::string text, bool late = false) {
        edits_.push_back({begin, end, std::move(text), late});
    }
    void ReplaceTokens(size_t first, size_t last, std::string text) {
        Replace(t_[first].begin, t_[last].end, std::move(text));
        for (size_t k = first; k <= last; ++k) done_[k] = true;
    }
    void Insert(size_t at, std::string text, bool late = false) {
        Replace(at, at, std::move(text), late);
    }
    // Takes tokens first..last out, with the blanks before them.
    void RemoveTokens(size_t first, size_t last) {
        size_t begin = t_[first].begin;
        const size_t floor = first > 0 ? t_[first - 1].end : 0;
        while (begin > floor && std::isspace(static_cast<unsigned char>(s_[begin - 1]))) --begin;
        Replace(begin, t_[last].end, "");
        for (size_t k = first; k <= last; ++k) done_[k] = true;
    }

    // ---- Statements the server has no form of ----

    ServerStatement Pragma() {
        const size_t n = Punct(N() - 1, ';') ? N() - 1 : N();
        const std::string name = n > 1 ? Lower(Text(1)) : std::string();
        if (name != "user_version")
            throw std::invalid_argument("PRAGMA " + name +
                                        " is not available on a database server.");
        if (n == 2) {
            out_.access.kind = ServerAccess::Read;  // the layer's row: never kept
            out_.text = "SELECT user_version FROM tekal_layer";
            return out_;
        }
        // "= N" or "(N)", N a whole number, maybe signed.
        size_t k = 2;
        const bool paren = Punct(k, '(');
        if (!paren && !Punct(k, '='))
            throw std::invalid_argument("Unexpected PRAGMA user_version form.");
        ++k;
        std::string value;
        if (Punct(k, '-') || Punct(k, '+')) value = std::string(Text(k++));
        if (!Number(k) || Text(k).find_first_not_of("0123456789") != std::string_view::npos)
            throw std::invalid_argument("PRAGMA user_version takes a whole number.");
        value += Text(k++);
        if (paren && !Punct(k++, ')'))
            throw std::invalid_argument("Unexpected PRAGMA user_version form.");
        if (k != n) throw std::invalid_argument("Unexpected PRAGMA user_version form.");
        out_.text = "UPDATE tekal_layer SET user_version = " + value;
        return out_;
    }

    // ---- Schema statements ----

    // A (maybe dotted) name at k: its last part without quotes; k goes past it.
    std::string Name(size_t& k) const {
        std::string name;
        while (k < N()) {
            name = Unquote(Text(k));
            if (Punct(k + 1, '.') && Word(k + 2)) {
                k += 2;
                continue;
            }
            ++k;
            break;
        }
        return name;
    }

    void Schema() {
        ServerDdl& ddl = out_.ddl;
        if (Kw(0, "CREATE")) {
            size_t k = 1;
            if (Kw(k, "TEMP") || Kw(k, "TEMPORARY")) ++k;
            if (Kw(k, "TABLE")) return CreateTable(k + 1);
            if (Kw(k, "TRIGGER"))
                throw std::invalid_argument(
                    "CREATE TRIGGER is not available on a database server.");
            ddl.kind = ServerDdl::Other;
        } else if (Kw(0, "ALTER") && Kw(1, "TABLE")) {
            AlterTable(2);
        } else if (Kw(0, "DROP")) {
            if (!Kw(1, "TABLE")) {
                ddl.kind = ServerDdl::Other;
                return;
            }
            size_t k = 2;
            if (Kw(k, "IF") && Kw(k + 1, "EXISTS")) k += 2;
            ddl.kind = ServerDdl::DropTable;
            ddl.table = Name(k);
        }
    }

    void CreateTable(size_t k) {
        ServerDdl& ddl = out_.ddl;
        ddl.kind = ServerDdl::CreateTable;
        if (Kw(k, "IF") && Kw(k + 1, "NOT") && Kw(k + 2, "EXISTS")) k += 3;
        ddl.table = Name(k);
        if (!Punct(k, '(')) return;  // CREATE TABLE … AS SELECT
        const size_t close = Close(k);
        size_t start = k + 1;
        bool key = false;  // a column's or the table's PRIMARY KEY
        for (size_t i = k + 1; i <= close; ++i) {
            if (depth_[i] == depth_[k] + 1 && Kw(i, "PRIMARY") && Kw(i + 1, "KEY")) key = true;
            if (i < close && !(Punct(i, ',') && depth_[i] == depth_[k] + 1)) continue;
            if (start < i &&
                !OneOf(Text(start), {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"}))
                Column(start, i);
            start = i + 1;
        }
        NullableKeys(k, close);
        if (Kw(close + 1, "WITHOUT") && Kw(close + 2, "ROWID")) {
            RemoveTokens(close + 1, close + 2);
        } else if (!key && close > k + 1) {
            // The embedded engine's insertion order, which callers sort keyless tables by.
            Insert(t_[close - 1].end, ", rowid bigint GENERATED BY DEFAULT AS IDENTITY");
            ddl.hiddenRowid = true;
        }
    }

    // A key over a column that takes Null: the embedded engine keeps such rows, each Null
    // distinct from the others, where the server's PRIMARY KEY makes its columns NOT NULL.
    // The key becomes a unique constraint named as the server names a primary key, which
    // the catalogue and the error texts take for the table's key.
    void NullableKeys(size_t open, size_t close) {
        const ServerDdl& ddl = out_.ddl;
        auto nullable = [&](std::string_view name) {
            for (const auto& c : ddl.columns)
                if (EqualsNoCase(c.name, name)) return !c.notNull;
            return false;
        };
        const std::string unique = "CONSTRAINT " + ServerQuoted(ddl.table + "_pkey") + " UNIQUE";
        size_t column = open + 1;  // the first token of the element at i
        for (size_t i = open + 1; i < close; ++i) {
            if (Punct(i, ',') && depth_[i] == depth_[open] + 1) {
                column = i + 1;
                continue;
            }
            if (depth_[i] != depth_[open] + 1 || !Kw(i, "PRIMARY") || !Kw(i + 1, "KEY")) continue;
            const bool tableKey = i == column || (Kw(column, "CONSTRAINT") && i == column + 2);
            bool takesNull = false;
            if (tableKey && Punct(i + 2, '(')) {
                for (size_t c = i + 3; c < Close(i + 2); ++c)
                    if (Word(c) && nullable(Unquote(Text(c)))) takesNull = true;
            } else if (!tableKey) {
                takesNull = nullable(Unquote(Text(column)));
                // The embedded engine's generated key takes no Null.
                for (const auto& c : ddl.columns)
                    if (EqualsNoCase(c.name, Unquote(Text(column))) && c.declared == "integer")
                        takesNull = false;
            }
            if (!takesNull) continue;
            ReplaceTokens(tableKey && Kw(column, "CONSTRAINT") ? column : i, i + 1, unique);
        }
    }

    void AlterTable(size_t k) {
        ServerDdl& ddl = out_.ddl;
        ddl.table = Name(k);
        ddl.kind = ServerDdl::Other;
        if (Kw(k, "RENAME") && Kw(k + 1, "TO")) {
            ddl.kind = ServerDdl::RenameTable;
            k += 2;
            ddl.newName = Name(k);
        } else if (Kw(k, "ADD")) {
            ++k;
            if (Kw(k, "COLUMN")) ++k;
            if (k < N() &&
                !OneOf(Text(k), {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})) {
                ddl.kind = ServerDdl::AddColumn;
                Column(k, Punct(N() - 1, ';') ? N() - 1 : N());
            }
        }
    }

    // The column definition in tokens [first, end): records it and gives its type the
    // server's form.
    void Column(size_t first, size_t end) {
        ServerDdl::Column col{Unquote(Text(first)), {}};
        size_t k = first + 1;
        while (k < end && BareWord(k) &&
               !OneOf(Text(k), {"CONSTRAINT", "PRIMARY", "NOT", "NULL", "UNIQUE", "CHECK",
                                "DEFAULT", "COLLATE", "REFERENCES", "GENERATED", "AS"}))
            ++k;
        if (k == first + 1)
            throw std::invalid_argument("The column " + col.name +
                                        " has no type; a database server needs one.");
        if (Punct(k, '(') && k < end) k = Close(k) + 1;
        const size_t typeLast = k - 1;
        for (char c : s_.substr(t_[first + 1].begin, t_[typeLast].end - t_[first + 1].begin))
            if (!std::isspace(static_cast<unsigned char>(c)))
                col.declared += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

        std::string collation;
        bool primaryKey = false;
        size_t autoincrement = kNone;
        for (size_t i = k; i < end; ++i) {
            if (Kw(i, "COLLATE") && Word(i + 1)) collation = Lower(Unquote(Text(i + 1)));
            if (Kw(i, "PRIMARY") && Kw(i + 1, "KEY")) primaryKey = true;
            if (Kw(i, "AUTOINCREMENT")) autoincrement = i;
            if (Kw(i, "NOT") && Kw(i + 1, "NULL")) col.notNull = true;
        }

        const std::string base = Lower(Text(first + 1));
        std::string type;
        if (OneOf(base, {"varchar", "nvarchar", "char", "nchar", "text", "ntext"})) {
            const bool padded = base == "char" || base == "nchar";
            type = collation == "text_ci" || padded ? "bpchar" : "text";
        } else if (OneOf(base, {"datetime", "smalldatetime"})) {
            type = "timestamp(0)";
        } else if (OneOf(base, {"bit", "tinyint"})) {
            type = "smallint";
        } else if (base == "float") {
            type = "double precision";
        } else if (base == "money") {
            type = "numeric(19,4)";
        } else if (OneOf(base, {"image", "varbinary", "blob"})) {
            type = "bytea";
        } else if (col.declared == "integer" && primaryKey) {
            // The embedded engine's generated key.
            type = "integer GENERATED BY DEFAULT AS IDENTITY";
            if (autoincrement != kNone) RemoveTokens(autoincrement, autoincrement);
        }
        if (!type.empty()) ReplaceTokens(first + 1, typeLast, type);
        out_.ddl.columns.push_back(std::move(col));
    }

    // ---- Tokens anywhere ----

    void Rewrite(size_t i) {
        if (Punct(i, '?')) {
            // "?N" is the N-th value; a bare "?" the one after the highest so far.
            if (i + 1 < N() && t_[i + 1].begin == t_[i].end && Number(i + 1)) {
                const std::string_view digits = Text(i + 1);
                const int n = digits.size() <= 5 && digits.find_first_not_of("0123456789") ==
                                                        std::string_view::npos
                                  ? std::stoi(std::string(digits))
                                  : 0;
                if (n < 1 || n > kMaxParameter)
                    throw std::invalid_argument("?" + std::string(digits) +
                                                " is no parameter number.");
                out_.parameters = std::max(out_.parameters, n);
                ReplaceTokens(i, i + 1, "$" + std::to_string(n));
                parameterAt_[i] = {n, 2};
                out_.numbered = true;
            } else {
                ReplaceTokens(i, i, "$" + std::to_string(++out_.parameters));
                parameterAt_[i] = {out_.parameters, 1};
            }
            return;
        }
        if (Word(i) && i + 2 < N() && Is(s_, t_[i], "INFORMATION_SCHEMA") && Punct(i + 1, '.') &&
            Is(s_, t_[i + 2], "COLUMNS")) {
            ReplaceTokens(i, i + 2, "tekal_information_columns");
            return;
        }
        if (Word(i) && t_[i].quoted) {
            ReplaceTokens(i, i, ServerQuoted(Unquote(Text(i))));
            return;
        }
        if (!BareWord(i)) return;
        bool updlock = false;
        if (const size_t hint = TableHintEnd(s_, t_, i, updlock); hint != 0) {
            RemoveTokens(i, hint);
            forUpdate_ = forUpdate_ || updlock;
            return;
        }
        const std::string_view w = Text(i);
        const bool call = Punct(i + 1, '(') && !(i > 0 && Punct(i - 1, '.'));
        if (EqualsNoCase(w, "COLLATE") && Word(i + 1)) {
            Collate(i);
        } else if (EqualsNoCase(w, "LIKE")) {
            Like(i);
        } else if (EqualsNoCase(w, "IS")) {
            IsOperator(i);
        } else if (EqualsNoCase(w, "ORDER") && Kw(i + 1, "BY")) {
            OrderBy(i + 2);
        } else if (EqualsNoCase(w, "INSERT") && Kw(i + 1, "OR")) {
            if (!Kw(i + 2, "IGNORE"))
                throw std::invalid_argument("INSERT OR " +
                                            std::string(i + 2 < N() ? Text(i + 2) : "") +
                                            " is not available on a database server.");
            RemoveTokens(i + 1, i + 2);
            ignoreAt_ = i;
        } else if (call) {
            Function(i);
        }
    }

    void Function(size_t i) {
        const std::string_view w = Text(i);
        if (EqualsNoCase(w, "GETDATE")) {
            if (Punct(i + 2, ')')) ReplaceTokens(i, i + 2, "LOCALTIMESTAMP(0)");
            return;
        }
        const size_t end = Close(i + 1);
        // LEN counts without trailing blanks, of text of any type.
        if (EqualsNoCase(w, "LEN") && end < N() && Punct(end, ')')) {
            ReplaceTokens(i, i, "length");
            Insert(t_[i + 1].end, "rtrim(");
            Insert(t_[end].begin, ")");
            return;
        }
        // STDEV and VAR to 15 significant digits, as the original's floating-point answer
        // carried them, of a column of any type: computed in decimal from the input at a
        // large scale, so that it carries more digits than those kept, then rounded.
        if ((EqualsNoCase(w, "STDEV") || EqualsNoCase(w, "VAR")) && end < N() && Punct(end, ')')) {
            const size_t arg = Kw(i + 2, "DISTINCT") || Kw(i + 2, "ALL") ? i + 3 : i + 2;
            if (arg < end) {
                ReplaceTokens(i, i,
                              std::string("tekal_digits15(") +
                                  (EqualsNoCase(w, "STDEV") ? "stddev_samp" : "var_samp"));
                Insert(t_[arg].begin, "CAST(");
                Insert(t_[end].begin, " AS numeric(1000,40))");
                Insert(t_[end].end, ")");
                return;
            }
        }
        static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
            {"STDEV", "stddev_samp"},
            {"VAR", "var_samp"},
            {"ISNULL", "coalesce"},
            {"IFNULL", "coalesce"},
            {"pragma_table_info", "tekal_table_info"}};
        for (const auto& [from, to] : kNames)
            if (EqualsNoCase(w, from)) ReplaceTokens(i, i, std::string(to));
    }

    void Collate(size_t i) {
        const std::string name = Lower(Unquote(Text(i + 1)));
        // The embedded LIKE ignores collations; the server's ILIKE gets its own.
        const bool beforeLike = Kw(i + 2, "LIKE") || (Kw(i + 2, "NOT") && Kw(i + 3, "LIKE"));
        if (name == "tekal_dec" || beforeLike) {
            RemoveTokens(i, i + 1);
            return;
        }
        done_[i] = done_[i + 1] = true;
        if (name == "text_ci" || name == "nocase")
            ReplaceTokens(i + 1, i + 1, "tekal_ci");
        else if (name == "binary")
            ReplaceTokens(i + 1, i + 1, "\"C\"");
    }

    // The last token of the operand that begins at p.
    size_t OperandEnd(size_t p) const {
        if (Punct(p, '(')) return Close(p);
        if ((Punct(p, '-') || Punct(p, '+')) && p + 1 < N()) return OperandEnd(p + 1);
        // A numbered parameter ("?2") is two tokens that stand together.
        if (Punct(p, '?') && p + 1 < N() && t_[p + 1].begin == t_[p].end && Number(p + 1))
            return p + 1;
        if (!Word(p)) return p;
        if (Kw(p, "CASE")) {
            int open = 1;
            for (size_t k = p + 1; k < N(); ++k) {
                if (Kw(k, "CASE")) ++open;
                if (Kw(k, "END") && --open == 0) return k;
            }
            return N() - 1;
        }
        size_t k = p;
        while (Punct(k + 1, '.') && Word(k + 2)) k += 2;
        if (Punct(k + 1, '(')) return Close(k + 1);
        return k;
    }

    void Like(size_t i) {
        ReplaceTokens(i, i, "ILIKE");
        if (i + 1 >= N()) return;
        const size_t e = OperandEnd(i + 1);
        if (Kw(e + 1, "COLLATE") && Word(e + 2)) {
            done_[e + 1] = true;
            ReplaceTokens(e + 2, e + 2, "\"C\"");
        } else {
            Insert(t_[e].end, " COLLATE \"C\"");
        }
    }

    void IsOperator(size_t i) {
        const bool negated = Kw(i + 1, "NOT");
        const size_t next = negated ? i + 2 : i + 1;
        if (next >= N() || (BareWord(next) && OneOf(Text(next), {"NULL", "NOT", "TRUE", "FALSE",
                                                                 "UNKNOWN", "DISTINCT"})))
            return;
        if (negated)
            ReplaceTokens(i, i + 1, "IS DISTINCT FROM");
        else
            ReplaceTokens(i, i, "IS NOT DISTINCT FROM");
    }

    // The embedded engine sorts nulls first going up and last going down; the server
    // the other way round.
    void OrderBy(size_t k) {
        const int depth = k < N() ? depth_[k] : 0;
        size_t start = k;
        bool nulls = false;
        for (size_t i = k;; ++i) {
            const bool end =
                i >= N() || depth_[i] < depth || Punct(i, ';') ||
                (depth_[i] == depth &&
                 (Punct(i, ',') ||
                  (BareWord(i) &&
                   OneOf(Text(i), {"LIMIT", "OFFSET", "UNION", "EXCEPT", "INTERSECT", "RETURNING",
                                   "ROWS", "RANGE", "GROUPS", "WINDOW", "FOR"}))));
            if (!end) {
                if (depth_[i] == depth && Kw(i, "NULLS")) nulls = true;
                continue;
            }
            if (i > start && !nulls)
                Insert(t_[i - 1].end, Kw(i - 1, "DESC") ? " NULLS LAST" : " NULLS FIRST", true);
            if (!Punct(i, ',') || depth_[i] != depth) return;
            start = i + 1;
            nulls = false;
        }
    }

    void OnConflictDoNothing() {
        for (size_t i = ignoreAt_ + 1; i < N(); ++i)
            if (depth_[i] == depth_[ignoreAt_] && Kw(i, "RETURNING"))
                return Insert(t_[i].begin, "ON CONFLICT DO NOTHING ", true);
        Insert(t_[LastToken()].end, " ON CONFLICT DO NOTHING", true);
    }

    // The embedded engine gives groups in the order of the GROUP BY expressions, and
    // callers read the first group: a top-level SELECT with GROUP BY and no ORDER BY (and
    // no compound SELECT, no DISTINCT, where an ORDER BY must name the select list) gets
    // that order, after HAVING and WINDOW, before LIMIT.
    void GroupOrder() {
        size_t group = kNone, select = kNone;
        for (size_t i = 0; i < N(); ++i) {
            if (depth_[i] != 0 || !BareWord(i)) continue;
            if (Kw(i, "SELECT") && select == kNone) select = i;
            if (OneOf(Text(i), {"UNION", "EXCEPT", "INTERSECT"}) ||
                (Kw(i, "ORDER") && Kw(i + 1, "BY")))
                return;
            if (Kw(i, "GROUP") && Kw(i + 1, "BY") && group == kNone) group = i + 2;
        }
        if (group == kNone || (select != kNone && Kw(select + 1, "DISTINCT"))) return;
        auto stop = [&](size_t i, std::initializer_list<std::string_view> words) {
            return i >= N() || depth_[i] < 0 || Punct(i, ';') ||
                   (depth_[i] == 0 && BareWord(i) && OneOf(Text(i), words));
        };
        std::string order;
        size_t start = group;
        for (size_t i = group;; ++i) {
            const bool end = stop(i, {"HAVING", "WINDOW", "LIMIT", "OFFSET", "FOR", "RETURNING"});
            if (!end && !(depth_[i] == 0 && Punct(i, ','))) continue;
            if (i > start) {
                order += order.empty() ? " ORDER BY " : ", ";
                order += Apply(t_[start].begin, t_[i - 1].end) + " NULLS FIRST";
            }
            if (end) break;
            start = i + 1;
        }
        size_t at = group;
        while (!stop(at, {"LIMIT", "OFFSET", "FOR"})) ++at;
        if (!order.empty()) Insert(t_[at - 1].end, order, true);
    }

    // ---- What it reads and writes ----

    // Words that may stand before "(" without being a function: keywords, and the types of
    // a CAST.
    static bool NotAFunction(std::string_view w) {
        return OneOf(w,
                     {"IN",        "EXISTS", "VALUES", "AS",        "AND",     "OR",      "NOT",
                      "WHERE",     "ON",     "SELECT", "FROM",      "JOIN",    "WHEN",    "THEN",
                      "ELSE",      "CASE",   "BY",     "HAVING",    "USING",   "UNION",   "ALL",
                      "DISTINCT",  "ANY",    "SOME",   "LIKE",      "BETWEEN", "IS",      "ESCAPE",
                      "INTERSECT", "EXCEPT", "LIMIT",  "OFFSET",    "numeric", "decimal", "varchar",
                      "nvarchar",  "char",   "nchar",  "character", "varying"});
    }
    // Functions that give the same answer for the same rows and values.
    static bool Deterministic(std::string_view w) {
        return OneOf(w, {"COUNT",     "SUM",    "MIN",   "MAX",    "AVG",     "COALESCE", "ISNULL",
                         "IFNULL",    "NULLIF", "LEN",   "LENGTH", "UPPER",   "LOWER",    "SUBSTR",
                         "SUBSTRING", "TRIM",   "LTRIM", "RTRIM",  "ABS",     "ROUND",    "REPLACE",
                         "STDEV",     "VAR",    "CAST",  "FLOOR",  "CEILING", "CEIL",     "SIGN"});
    }
    // Words after a table of FROM or JOIN that are no alias of it.
    bool EndsTableItem(size_t k) const {
        return !Word(k) ||
               (BareWord(k) &&
                OneOf(Text(k),
                      {"WHERE", "JOIN",   "INNER",     "LEFT",    "RIGHT",  "FULL",  "CROSS",
                       "OUTER", "ON",     "USING",     "GROUP",   "ORDER",  "LIMIT", "OFFSET",
                       "UNION", "EXCEPT", "INTERSECT", "HAVING",  "WINDOW", "FOR",   "NATURAL",
                       "WITH",  "SET",    "RETURNING", "INDEXED", "NOT"}));
    }

    void Access() {
        ServerAccess& a = out_.access;
        if (out_.ddl.kind != ServerDdl::None) return;  // Unknown
        if (BareWord(0) &&
            OneOf(Text(0), {"SAVEPOINT", "RELEASE", "ROLLBACK", "BEGIN", "COMMIT", "END"})) {
            a.kind = ServerAccess::None;
            return;
        }
        if (Kw(0, "SELECT")) {
            Reads();
            return Pins(1);
        }
        if (Kw(0, "VALUES")) return Reads();
        const bool insert = Kw(0, "INSERT"), update = Kw(0, "UPDATE");
        if (!insert && !update && !Kw(0, "DELETE")) return;
        size_t k = 1;
        if (Kw(k, "OR")) k += 2;
        if (!update && !Kw(k++, insert ? "INTO" : "FROM")) return;
        if (!Word(k) || Punct(k + 1, '.')) return;
        a.tables.push_back(Lower(Unquote(Text(k))));
        a.kind = ServerAccess::Rows;
        if (update) SetColumns(k + 1);
        if (!insert) Pins(update ? 0 : 1);
    }

    // The WHERE's "c = ?" terms at its top level, each between WHERE or AND and AND or the
    // clause's end, where nothing but AND joins them (no OR, BETWEEN or CASE there); none
    // in a statement with a subquery, a join or a second table (`froms`: the FROMs its own
    // table takes).
    void Pins(int froms) {
        ServerAccess& a = out_.access;
        if (a.tables.size() != 1) return;
        size_t where = kNone;
        for (size_t i = 0; i < N(); ++i) {
            if ((i > 0 && Kw(i, "SELECT")) ||
                (BareWord(i) && OneOf(Text(i), {"JOIN", "USING", "WITH", "UNION", "EXCEPT",
                                                "INTERSECT", "NATURAL"})))
                return;
            if (Kw(i, "FROM") && --froms < 0) return;
            if (Kw(i, "WHERE") && depth_[i] == 0 && where == kNone) where = i;
        }
        if (where == kNone) return;
        size_t end = where + 1;
        for (; end < N(); ++end) {
            if (depth_[end] != 0) continue;
            if (Punct(end, ';') ||
                (BareWord(end) && OneOf(Text(end), {"GROUP", "ORDER", "LIMIT", "OFFSET", "HAVING",
                                                    "WINDOW", "RETURNING", "FOR"})))
                break;
            if (Kw(end, "OR") || Kw(end, "BETWEEN") || Kw(end, "CASE")) return;
        }
        for (size_t k = where + 1; k + 2 < end; ++k) {
            auto at = parameterAt_.find(k + 2);
            if (depth_[k] != 0 || !Word(k) || !Punct(k + 1, '=') || at == parameterAt_.end() ||
                !(Kw(k - 1, "WHERE") || Kw(k - 1, "AND")))
                continue;
            const size_t after = k + 2 + at->second.second;
            if (after < end && !Kw(after, "AND")) continue;
            a.pins.emplace_back(Lower(Unquote(Text(k))), at->second.first);
            a.pinTerms.emplace_back(t_[k + 1].begin, t_[after - 1].end);
        }
    }

    // The columns an UPDATE sets ("a = …", "(a, b) = …"); left as a change of rows when
    // the list is not read to its end.
    void SetColumns(size_t k) {
        while (k < N() && !(Kw(k, "SET") && depth_[k] == 0)) ++k;
        std::vector<std::string> columns;
        for (size_t i = k + 1; i < N();) {
            if (Punct(i, '(')) {
                const size_t close = Close(i);
                for (size_t c = i + 1; c < close; ++c)
                    if (Word(c)) columns.push_back(Lower(Unquote(Text(c))));
                i = close + 1;
            } else if (Word(i)) {
                columns.push_back(Lower(Unquote(Text(i++))));
            } else {
                return;
            }
            if (!Punct(i, '=')) return;
            while (i < N() &&
                   !(depth_[i] == 0 && (Punct(i, ',') || Punct(i, ';') || Kw(i, "WHERE") ||
                                        Kw(i, "FROM") || Kw(i, "RETURNING"))))
                ++i;
            if (!Punct(i, ',')) break;
            ++i;
        }
        if (columns.empty()) return;
        out_.access.kind = ServerAccess::Update;
        out_.access.columns = std::move(columns);
    }

    void Reads() {
        ServerAccess& a = out_.access;
        a.kind = ServerAccess::Read;
        bool known = !forUpdate_;
        a.locks = forUpdate_;
        std::vector<bool> named(N(), false);  // a table or alias where FROM or JOIN names it
        std::vector<std::string> names;
        for (size_t i = 0; i < N(); ++i) {
            if (Kw(i, "INTO")) {
                a.kind = ServerAccess::Unknown;  // SELECT … INTO makes a table
                return;
            }
            bool updlock = false;
            if (const size_t hint = TableHintEnd(s_, t_, i, updlock); hint != 0) {
                i = hint;
                continue;
            }
            if (Kw(i, "FROM") || Kw(i, "JOIN"))
                known &= TableItems(i + 1, Kw(i, "FROM"), named, names);
            if (Kw(i, "NATURAL")) a.allColumns = true;
            if (Kw(i, "WITH") || Kw(i, "FOR")) known = false;  // a CTE, a lock
            if (Kw(i, "FOR") &&
                (Kw(i + 1, "UPDATE") || Kw(i + 1, "SHARE") || Kw(i + 1, "NO") || Kw(i + 1, "KEY")))
                a.locks = true;
            if (BareWord(i) &&
                OneOf(Text(i), {"CURRENT_TIMESTAMP", "CURRENT_DATE", "CURRENT_TIME",
                                "LOCALTIMESTAMP", "LOCALTIME", "CURRENT_USER", "SESSION_USER",
                                "USER", "CURRENT_ROLE", "CURRENT_SCHEMA", "CURRENT_CATALOG"}))
                known = false;
            if (Word(i) && Punct(i + 1, '(') && !(i > 0 && Punct(i - 1, '.')) &&
                !(BareWord(i) && (NotAFunction(Text(i)) || Deterministic(Text(i)))))
                known = false;
            if (Punct(i, '*') && !(Punct(i - 1, '(') && Punct(i + 1, ')'))) a.allColumns = true;
            if (Word(i)) a.columns.push_back(Lower(Unquote(Text(i))));
        }
        // A table or alias standing alone outside FROM is its whole row.
        for (size_t i = 0; i < N(); ++i)
            if (Word(i) && !named[i] && !Punct(i + 1, '.') &&
                std::find(names.begin(), names.end(), Lower(Unquote(Text(i)))) != names.end())
                a.allColumns = true;
        std::sort(a.columns.begin(), a.columns.end());
        a.columns.erase(std::unique(a.columns.begin(), a.columns.end()), a.columns.end());
        a.cacheable = known;
    }

    // The tables after FROM (a list) or JOIN (one) at k, with their aliases; false for what
    // is not a plain table name (a dotted name, a table function).
    bool TableItems(size_t k, bool list, std::vector<bool>& named,
                    std::vector<std::string>& names) {
        for (;;) {
            if (Punct(k, '(')) {
                k = Close(k) + 1;  // a subquery or a join in parentheses: read on its own
            } else if (Word(k) && !EndsTableItem(k)) {
                if (Punct(k + 1, '.') || Punct(k + 1, '(')) return false;
                out_.access.tables.push_back(Lower(Unquote(Text(k))));
                names.push_back(out_.access.tables.back());
                named[k++] = true;
            } else {
                return false;
            }
            bool updlock = false;
            if (const size_t hint = k < N() ? TableHintEnd(s_, t_, k, updlock) : 0; hint != 0)
                k = hint + 1;
            if (Kw(k, "AS")) ++k;
            if (Word(k) && !EndsTableItem(k)) {
                names.push_back(Lower(Unquote(Text(k))));
                named[k++] = true;
            }
            if (const size_t hint = k < N() ? TableHintEnd(s_, t_, k, updlock) : 0; hint != 0)
                k = hint + 1;
            if (!list || !Punct(k, ',')) return true;
            ++k;
        }
    }

    // ---- Result names ----

    // The name the server gives the select item in tokens [a, b), or "".
    std::string ItemName(size_t a, size_t b) const {
        if (a >= b) return {};
        const size_t last = b - 1;
        if (Punct(a, '(') && Close(a) == last) return ItemName(a + 1, last);
        if (!Word(last) && !(Literal(last) && last > a && Kw(last - 1, "AS"))) return {};
        if (Number(last)) return {};
        if (last > a && Kw(last - 1, "AS")) return Unquote(Text(last));
        // A (dotted) column name.
        size_t k = a;
        while (k + 2 <= last && Word(k) && Punct(k + 1, '.')) k += 2;
        if (k == last) {
            if (BareWord(last) && OneOf(Text(last), {"NULL", "TRUE", "FALSE", "CURRENT_DATE",
                                                     "CURRENT_TIME", "CURRENT_TIMESTAMP"}))
                return {};
            return Unquote(Text(last));
        }
        // An expression followed by a bare alias.
        const size_t prev = last - 1;
        if (BareWord(last) &&
            OneOf(Text(last), {"END", "NULL", "TRUE", "FALSE", "ISNULL", "NOTNULL", "CURRENT_DATE",
                               "CURRENT_TIME", "CURRENT_TIMESTAMP"}))
            return {};
        const bool operand =
            Punct(prev, ')') || Literal(prev) ||
            (Word(prev) &&
             !(BareWord(prev) &&
               OneOf(Text(prev), {"AND", "OR", "NOT", "IS", "LIKE", "GLOB", "IN", "BETWEEN", "THEN",
                                  "ELSE", "WHEN", "CASE", "DISTINCT", "ALL", "COLLATE", "ESCAPE",
                                  "MATCH", "REGEXP", "SELECT"})));
        return operand ? Unquote(Text(last)) : std::string();
    }

    void SelectNames() {
        size_t k = 0;
        while (k < N() && !(Kw(k, "SELECT") && depth_[k] == 0)) ++k;
        if (k++ >= N()) return;
        if (Kw(k, "DISTINCT") || Kw(k, "ALL")) ++k;
        size_t start = k;
        for (size_t i = k;; ++i) {
            const bool end = i >= N() || depth_[i] < 0 || Punct(i, ';') ||
                             (depth_[i] == 0 && BareWord(i) &&
                              OneOf(Text(i), {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "LIMIT",
                                              "UNION", "EXCEPT", "INTERSECT", "WINDOW", "INTO"}));
            if (!end && !(depth_[i] == 0 && Punct(i, ','))) continue;
            const std::string name = ItemName(start, i);
            if (!name.empty()) {
                const std::string key = Lower(name);
                auto& names = out_.selectNames;
                if (std::none_of(names.begin(), names.end(),
                                 [&](const auto& p) { return p.first == key; }))
                    names.emplace_back(key, name);
            }
            if (end) return;
            start = i + 1;
        }
    }

    // ---- The text ----

    // The text [from, to) of the statement with the rewrites that lie inside it.
    std::string Apply(size_t from, size_t to) {
        std::stable_sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) {
            if (a.begin != b.begin) return a.begin < b.begin;
            if (a.end != b.end) return a.end < b.end;
            return a.late < b.late;
        });
        std::string out;
        out.reserve(to - from + 16 * edits_.size());
        // A replacement that would run into a neighbouring word gets a blank.
        auto append = [&out](std::string_view piece) {
            if (!piece.empty() && !out.empty() && IsNameChar(out.back()) &&
                IsNameChar(piece.front()))
                out += ' ';
            out += piece;
        };
        size_t copied = from;
        for (const Edit& e : edits_) {
            if (e.begin < from || e.end > to) continue;
            if (e.begin < copied) throw std::logic_error("Overlapping rewrites of a statement.");
            append(s_.substr(copied, e.begin - copied));
            append(e.text);
            copied = e.end;
        }
        append(s_.substr(copied, to - copied));
        return out;
    }
};

}  // namespace

ServerStatement ToServerSql(std::string_view statement) {
    return Translator(statement).Run();
}

}  // namespace ado::detail
