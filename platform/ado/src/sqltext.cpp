// Reading SQL text: statements, our own trailing clauses and catalogue names.
#include <sqlite3.h>

#include <cctype>

#include "internal.h"

namespace ado::detail {

namespace {

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            const size_t e = s.find("*/", i + 2);
            i = e == std::string_view::npos ? s.size() : e + 2;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            size_t j = i + 1;
            while (j < s.size()) {
                if (s[j] == close) {
                    if (close != ']' && j + 1 < s.size() && s[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const size_t end = j < s.size() ? j + 1 : s.size();
            out.push_back({i, end, c != '\'', true});
            i = end;
        } else if (IsWordChar(c)) {
            size_t j = i;
            while (j < s.size() && IsWordChar(s[j])) ++j;
            out.push_back({i, j, true, false});
            i = j;
        } else {
            out.push_back({i, i + 1, false, false});
            ++i;
        }
    }
    return out;
}

std::string_view WordOf(std::string_view s, const Token& t) {
    std::string_view w = s.substr(t.begin, t.end - t.begin);
    if (t.quoted && w.size() >= 2) w = w.substr(1, w.size() - 2);
    return w;
}

bool Is(std::string_view s, const Token& t, std::string_view word) {
    return t.word && EqualsNoCase(WordOf(s, t), word);
}

std::vector<std::string> SplitStatements(std::string_view sql) {
    std::vector<std::string> out;
    size_t start = 0;
    auto push = [&](size_t end) {
        std::string_view piece = sql.substr(start, end - start);
        if (!Tokenize(piece).empty()) out.emplace_back(piece);
    };
    for (const Token& t : Tokenize(sql)) {
        if (t.word || t.quoted || sql[t.begin] != ';') continue;
        const std::string candidate(sql.substr(start, t.end - start));
        if (!sqlite3_complete(candidate.c_str())) continue;  // inside a trigger body
        push(t.begin);
        start = t.end;
    }
    if (start < sql.size()) push(sql.size());
    return out;
}

bool StripForXmlAuto(std::string& statement) {
    const auto toks = Tokenize(statement);
    const size_t n = toks.size();
    if (n < 4) return false;
    const std::string_view s = statement;
    if (!Is(s, toks[n - 3], "FOR") || toks[n - 3].quoted || !Is(s, toks[n - 2], "XML") ||
        toks[n - 2].quoted || !Is(s, toks[n - 1], "AUTO") || toks[n - 1].quoted)
        return false;
    statement.erase(toks[n - 3].begin);
    return true;
}

std::string RewriteCatalogue(std::string_view statement) {
    const auto toks = Tokenize(statement);
    std::string out;
    size_t copied = 0;
    for (size_t i = 0; i + 2 < toks.size(); ++i) {
        if (Is(statement, toks[i], "INFORMATION_SCHEMA") && !toks[i + 1].word &&
            statement[toks[i + 1].begin] == '.' && Is(statement, toks[i + 2], "COLUMNS")) {
            out.append(statement.substr(copied, toks[i].begin - copied));
            out.append("temp.tekal_information_schema_columns");
            copied = toks[i + 2].end;
            i += 2;
        }
    }
    if (copied == 0) return std::string(statement);
    out.append(statement.substr(copied));
    return out;
}

size_t TableHintEnd(std::string_view s, const std::vector<Token>& toks, size_t i, bool& updlock) {
    auto punct = [&](size_t k, char c) {
        return k < toks.size() && !toks[k].word && !toks[k].quoted && s[toks[k].begin] == c;
    };
    // After a table's name or alias: "WITH (" never begins a common table expression.
    if (i == 0 || !toks[i - 1].word || toks[i].quoted || !Is(s, toks[i], "WITH") ||
        !punct(i + 1, '('))
        return 0;
    updlock = false;
    for (size_t k = i + 2; k < toks.size(); k += 2) {
        const Token& t = toks[k];
        if (t.quoted || !(Is(s, t, "UPDLOCK") || Is(s, t, "ROWLOCK"))) return 0;
        updlock = updlock || Is(s, t, "UPDLOCK");
        if (punct(k + 1, ')')) return k + 1;
        if (!punct(k + 1, ',')) return 0;
    }
    return 0;
}

std::string StripTableHints(std::string_view statement) {
    const auto toks = Tokenize(statement);
    std::string out;
    size_t copied = 0;
    bool updlock;
    for (size_t i = 0; i < toks.size(); ++i) {
        const size_t end = TableHintEnd(statement, toks, i, updlock);
        if (end == 0) continue;
        out.append(statement.substr(copied, toks[i].begin - copied));
        copied = toks[end].end;
        i = end;
    }
    if (copied == 0) return std::string(statement);
    out.append(statement.substr(copied));
    return out;
}

std::string QuoteId(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace ado::detail
