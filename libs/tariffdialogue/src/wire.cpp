#include "tariffdialogue/wire.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

#include "rt/encoding.h"

namespace tariffdialogue {
namespace {

// "-?digits(.digits)?", short enough to be read exactly and never out of range.
bool PlainDecimal(std::string_view t) {
    if (!t.empty() && t[0] == '-') t.remove_prefix(1);
    if (t.empty() || t.size() > 40) return false;
    size_t i = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    if (i == 0) return false;
    if (i == t.size()) return true;
    if (t[i] != '.' || i + 1 == t.size()) return false;
    for (++i; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

bool IsAscii(std::string_view t) {
    for (char c : t)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Appends the UTF-8 text as code-page bytes (ASCII as it stands).
void AppendCp1252(std::string& out, std::string_view utf8) {
    if (IsAscii(utf8))
        out += utf8;
    else
        out += rt::Utf8ToCp1252(utf8);
}

// "TAG(K=v,K=v,...):" with the keys in the order given.
std::string Head(std::string_view tag, std::initializer_list<std::pair<const char*, char>> keys) {
    std::string m(tag);
    char sep = '(';
    for (const auto& [key, value] : keys) {
        m += sep;
        m += key;
        m += '=';
        m += value;
        sep = ',';
    }
    m += "):";
    return m;
}

// A one-line message: its keys in the order EOB, MOD, IFS, EOL, one field and EOL.
std::string OneLine(std::string_view name, std::string_view field) {
    std::string m = Head(name, {{"EOB", kEob}, {"MOD", 'L'}, {"IFS", kIfs}, {"EOL", kEol}});
    m += field;
    m += kEol;
    return m;
}

bool IsTagChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The header grammar over the header text (blanks already removed).
int ReadHeader(std::string_view h, Answer& a) {
    if (h.empty()) return kSyntaxError;
    size_t open = h.find('(');
    std::string_view tag = h.substr(0, open);
    for (char c : tag)
        if (!IsTagChar(c)) return kSyntaxError;
    a.tag = std::string(tag);
    if (open == std::string_view::npos || open + 1 == h.size()) return kNoFault;
    bool seen[4] = {false, false, false, false};
    size_t at = open + 1;
    for (;;) {
        if (h.size() - at < 4 || h[at + 3] != '=') return kSyntaxError;
        std::string_view key = h.substr(at, 3);
        static constexpr std::string_view kKeys[4] = {"IFS", "EOL", "EOB", "MOD"};
        int k = 0;
        while (k < 4 && key != kKeys[k]) ++k;
        if (k == 4) return kUnknownIdentifier;
        if (seen[k]) return kDuplicateIdentifier;
        seen[k] = true;
        at += 4;
        size_t end = h.find_first_of(",)", at);
        if (end == std::string_view::npos || end - at != 1) return kSyntaxError;
        char v = h[at];
        switch (k) {
            case 0:
                a.ifs = v;
                break;
            case 1:
                a.eol = v;
                break;
            case 2:
                a.eob = v;
                break;
            default:
                if (v != 'L' && v != 'B') return kSyntaxError;
                a.mod = v;
        }
        if (h[end] == ')') return kNoFault;  // what follows is not read
        at = end + 1;
    }
}

// The body grammar; rows and fields cut on wire bytes, each field converted from the code
// page once its separator has come.
int ReadBody(std::string_view body, Answer& a) {
    if (body.empty()) return kSyntaxError;
    if (body.size() == 1) return body[0] == '*' ? kNoFault : kSyntaxError;
    const bool line = a.mod == 'L';
    if (body.back() != (line ? a.eol : a.eob)) return kBadEnd;
    auto& rows = a.rows;
    // Room for every row the separators announce (within the limit), and for each new
    // row as many fields as the row before it had: rows of one answer are alike.
    rows.reserve(line ? 1
                      : std::min<size_t>(kMaxRows, 1 + static_cast<size_t>(std::count(
                                                           body.begin(), body.end(), a.eol))));
    size_t width = 1;
    bool open = false;
    size_t start = 0;  // where the field being read begins
    const auto take = [&](size_t end) {
        if (end <= start) return;
        const std::string_view field = body.substr(start, end - start);
        if (IsAscii(field))
            rows.back().back().assign(field);
        else
            rows.back().back() = rt::Cp1252ToUtf8(field);
    };
    for (size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (!open) {
            // Limits are checked before anything is taken for the new row.
            if (rows.size() == kMaxRows) return kTooManyLines;
            if (!rows.empty()) width = rows.back().size();
            rows.emplace_back().reserve(width);
            rows.back().emplace_back();
            open = true;
            start = i;
        }
        auto& row = rows.back();
        if (c == a.ifs) {
            if (row.size() == kMaxFields) return kTooManyFields;
            take(i);
            row.emplace_back();
            start = i + 1;
        } else if (c == a.eol) {
            if (line && rows.size() > 1) return kErroneousMode;
            take(i);
            open = false;
        } else if (c == a.eob) {
            if (line) return kErroneousMode;
            // An EOB before the end has no place in the grammar: the message ended badly.
            if (i + 1 != body.size()) return kBadEnd;
            take(i);
            open = false;
        }
    }
    return kNoFault;
}

locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

}  // namespace

std::string TariffBlock(std::string_view tag, const std::vector<NameValue>& elements, char ifs,
                        char mod, char eob, char eol) {
    if (elements.empty()) return std::string(kNop);
    std::string m = Head(tag, {{"IFS", ifs}, {"MOD", mod}, {"EOB", eob}, {"EOL", eol}});
    size_t size = m.size();
    for (const auto& e : elements) size += e.name.size() + (e.value ? e.value->size() : 0) + 3;
    m.reserve(size);
    for (const auto& e : elements) {
        AppendCp1252(m, e.name);
        m += ifs;
        if (!e.value || e.value->empty())
            m += '*';
        else
            AppendCp1252(m, *e.value);
        m += eol;
    }
    m.back() = eob;
    return m;
}

std::string DbgMessage(bool debug) {
    return OneLine("DBG", debug ? "1" : "0");
}

std::string UbenefMessage(std::string_view benefitList) {
    return OneLine("UBENEF", rt::Utf8ToCp1252(benefitList));
}

std::vector<std::string> BenefitCodes(std::string_view list) {
    std::vector<std::string> codes;
    size_t at = (!list.empty() && list[0] == ' ') ? 1 : 0;
    while (at < list.size()) {
        size_t blank = list.find(' ', at);
        if (blank == std::string_view::npos) {
            codes.emplace_back(list.substr(at));
            break;
        }
        codes.emplace_back(list.substr(at, blank - at));
        at = blank + 1;
    }
    return codes;
}

std::string CheckBenefitList(std::string_view list) {
    std::string wire = rt::Utf8ToCp1252(list);
    if (wire.size() > kMaxBenefitList)
        return "La lista de ventajas tiene " + std::to_string(wire.size()) +
               " caracteres y el mensaje al arancel admite " + std::to_string(kMaxBenefitList) +
               " como máximo";
    for (const auto& code : BenefitCodes(wire))
        if (code.size() > kMaxBenefitCode)
            return "El código de ventaja \"" + rt::Cp1252ToUtf8(code.substr(0, 20)) +
                   "...\" tiene " + std::to_string(code.size()) + " caracteres; el máximo es " +
                   std::to_string(kMaxBenefitCode);
    return {};
}

const std::string& Answer::Field(size_t row, size_t field) const {
    static const std::string kEmpty;
    if (row < 1 || row > rows.size()) return kEmpty;
    const auto& r = rows[row - 1];
    if (field < 1 || field > r.size()) return kEmpty;
    return r[field - 1];
}

ParsedAnswer ParseAnswer(std::string_view text) {
    ParsedAnswer out;
    try {
        size_t colon = text.find(':');
        std::string header;
        for (char c : text.substr(0, colon))
            if (c != ' ') header += c;
        Answer a;
        out.fault = ReadHeader(header, a);
        if (out.fault != kNoFault) return out;
        std::string_view body =
            colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
        out.fault = ReadBody(body, a);
        if (out.fault != kNoFault) return out;
        out.answer = std::move(a);
    } catch (const std::bad_alloc&) {
        out.answer.reset();
        out.fault = kAllocationFailure;
    }
    return out;
}

std::string_view PayloadText(const char* data, size_t len) {
    if (data == nullptr || len == 0) return {};
    const void* nul = std::memchr(data, '\0', len);
    return {data, nul ? static_cast<size_t>(static_cast<const char*>(nul) - data) : len};
}

double CAtof(std::string_view text) {
    // A plain decimal ("-12.5", "3") converts as strtod would, correctly rounded, without
    // a copy of the text; anything else (blanks, a sign "+", an exponent, hexadecimal,
    // what ends early) goes to strtod itself.
    if (PlainDecimal(text)) {
        double v = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        if (r.ec == std::errc() && r.ptr == text.data() + text.size()) return v;
    }
    std::string s(text);  // strtod needs its NUL
    return strtod_l(s.c_str(), nullptr, CLocale());
}

int CAtoi(std::string_view text) {
    std::string s(text);
    long v = strtol_l(s.c_str(), nullptr, 10, CLocale());
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

std::string DecimalText(long value) {
    return std::to_string(value);
}

}  // namespace tariffdialogue
