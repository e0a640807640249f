#include "forms/types.h"

#include <cctype>
#include <string>

#include "rt/error.h"
#include "rt/text.h"

namespace forms {

namespace {

struct NamedKey {
    const char* name;
    int code;
};
constexpr NamedKey kNamedKeys[] = {
    {"Del", key::Delete}, {"Ins", key::Insert},  {"Bksp", key::Back},     {"Enter", key::Return},
    {"Esc", key::Escape}, {"Tab", key::Tab},     {"Space", key::Space},   {"Home", key::Home},
    {"End", key::End},    {"PgUp", key::PageUp}, {"PgDn", key::PageDown}, {"Up", key::Up},
    {"Down", key::Down},  {"Left", key::Left},   {"Right", key::Right},
};

int KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
        return 0;
    }
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
            n = n * 10 + (name[i] - '0');
        }
        return (n >= 1 && n <= 12) ? key::F(n) : 0;
    }
    for (const auto& k : kNamedKeys)
        if (rt::TextEquals(name, k.name)) return k.code;
    return 0;
}

}  // namespace

Shortcut Shortcut::Parse(std::string_view text) {
    Shortcut s;
    if (text.empty()) return s;
    size_t start = 0;
    while (true) {
        size_t plus = text.find('+', start);
        std::string_view part =
            text.substr(start, plus == std::string_view::npos ? text.size() - start : plus - start);
        if (plus == std::string_view::npos || part.empty()) {
            // The last part names the key ("Ctrl++" is not a shortcut of the program).
            int code = part.empty() ? 0 : KeyFromName(part);
            if (code == 0)
                rt::Raise(rt::err::kInvalidProcedureCall, "forms.Shortcut",
                          "Unknown shortcut: " + std::string(text));
            s.keyCode = code;
            return s;
        }
        if (rt::TextEquals(part, "Ctrl"))
            s.shift |= shift::Ctrl;
        else if (rt::TextEquals(part, "Shift"))
            s.shift |= shift::Shift;
        else if (rt::TextEquals(part, "Alt"))
            s.shift |= shift::Alt;
        else
            rt::Raise(rt::err::kInvalidProcedureCall, "forms.Shortcut",
                      "Unknown shortcut: " + std::string(text));
        start = plus + 1;
    }
}

std::string Shortcut::ToString() const {
    if (Empty()) return {};
    std::string out;
    if (shift & shift::Ctrl) out += "Ctrl+";
    if (shift & shift::Shift) out += "Shift+";
    if (shift & shift::Alt) out += "Alt+";
    if (keyCode >= key::F1 && keyCode <= key::F12)
        return out + "F" + std::to_string(keyCode - key::F1 + 1);
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9'))
        return out + static_cast<char>(keyCode);
    for (const auto& k : kNamedKeys)
        if (k.code == keyCode) return out + k.name;
    return out + "#" + std::to_string(keyCode);
}

char AccessKey(std::string_view caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(caption[i + 1]);
        return std::isalnum(c) ? static_cast<char>(std::toupper(c)) : 0;
    }
    return 0;
}

std::string StripAccessKey(std::string_view caption) {
    std::string out;
    out.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

}  // namespace forms
