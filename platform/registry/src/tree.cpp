/*
 * Edits and searches the key tree, and turns a tree into line-based text and back. Serialize walks
 * depth first, writing a key's section line, then its values, then its subkeys, so parents precede
 * children and creation order survives. Parse reads line by line and carries one piece of state,
 * the current key: a section line moves it, a value line writes to it. Writing and reading helpers
 * mirror each other and must change together, since an escape or type prefix known to one side
 * alone would break the round trip.
 */
#include "tree.h"

#include <algorithm>
#include <cstdio>

#include "rt/text.h"

namespace reg::detail {

std::string Fold(std::string_view name) {
    return rt::UCase(name);
}

// Compares with the stored folded form, so the caller runs the name through Fold first, as
// ParseKeyLine does.
Key* Key::FindSubkey(std::string_view foldedName) const {
    for (const auto& k : subkeys)
        if (k->folded == foldedName) return k.get();
    return nullptr;
}

// Appends without looking for a duplicate. ParseKeyLine tries FindSubkey first, because a second
// key with the same folded name would stay hidden behind the first. The returned pointer survives
// later additions: the vector holds owning pointers, so the Key itself does not move.
Key* Key::AddSubkey(std::string_view n) {
    auto k = std::make_unique<Key>();
    k->name = std::string(n);
    k->folded = Fold(n);
    subkeys.push_back(std::move(k));
    return subkeys.back().get();
}

// Matches by address, not by name. Erasing destroys the child and its whole subtree, so pointers
// into it dangle afterwards.
bool Key::RemoveSubkey(const Key* child) {
    auto it = std::find_if(subkeys.begin(), subkeys.end(),
                           [child](const auto& k) { return k.get() == child; });
    if (it == subkeys.end()) return false;
    subkeys.erase(it);
    return true;
}

// The result points into the vector itself, so adding or removing a value on this key can leave it
// dangling, unlike a Key pointer.
const Value* Key::FindValue(std::string_view foldedName) const {
    for (const auto& v : values)
        if (v.folded == foldedName) return &v;
    return nullptr;
}

void Key::SetValue(std::string_view n, uint32_t type, std::string data) {
    std::string f = Fold(n);
    for (auto& v : values) {
        // A replaced value keeps its position and its first spelling: setting "exe" over "EXE"
        // leaves the name "EXE".
        if (v.folded == f) {
            v.type = type;
            v.data = std::move(data);
            return;
        }
    }
    values.push_back(Value{std::string(n), std::move(f), type, std::move(data)});
}

bool Key::RemoveValue(std::string_view foldedName) {
    auto it = std::find_if(values.begin(), values.end(),
                           [&](const Value& v) { return v.folded == foldedName; });
    if (it == values.end()) return false;
    values.erase(it);
    return true;
}

bool SplitPath(std::string_view path, std::vector<std::string>* names) {
    names->clear();
    if (path.empty()) return true;
    // Drops one separator only: "A\B\" gives two names, while "\" shrinks to nothing and is
    // refused below as an empty name.
    if (path.back() == '\\') path.remove_suffix(1);
    size_t start = 0;
    while (true) {
        size_t end = path.find('\\', start);
        std::string_view part = path.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty()) return false;
        names->emplace_back(part);
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendHexByte(std::string& out, unsigned char b) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

// Accepts both letter cases although the writer emits small letters, so "%5C" and "%5c" read
// alike.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Length of the well-formed UTF-8 sequence at s[i], 0 when there is none.
size_t Utf8Length(std::string_view s, size_t i) {
    unsigned char c = s[i];
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    // The length check comes before the bytes are read, so a sequence cut off by the end, such as
    // a final 0xC3, gives 0 and gets escaped.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

// Writes bytes readable as text: printable ASCII and well-formed UTF-8 stay as they are;
// `special` bytes, control bytes and stray high bytes become escape + two hex digits.
void AppendEscaped(std::string& out, std::string_view s, std::string_view special,
                   std::string_view escape) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        if (c >= 0x80) {
            if (size_t n = Utf8Length(s, i)) {
                out.append(s.substr(i, n));
                i += n;
                continue;
            }
        } else if (c >= 0x20 && c != 0x7F && special.find(static_cast<char>(c)) == special.npos) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        out += escape;
        AppendHexByte(out, c);
        // Steps over one byte only, so a valid sequence right after a stray byte is still found:
        // F1 E9 20 C3 B1 becomes two escapes, a space and an unescaped two-byte character.
        ++i;
    }
}

void AppendQuoted(std::string& out, std::string_view s) {
    out += '"';
    size_t start = 0;
    // Backslash and quote get their short escapes; the rest goes through \xHH.
    for (size_t i = 0; i <= s.size(); ++i) {
        // The index runs one past the end so that the last run is flushed too. Cutting at these
        // two ASCII characters cannot split a UTF-8 sequence, whose later bytes are all 0x80 or
        // above.
        if (i < s.size() && s[i] != '\\' && s[i] != '"') continue;
        AppendEscaped(out, s.substr(start, i - start), "", "\\x");
        if (i < s.size()) {
            out += '\\';
            out += s[i];
        }
        start = i + 1;
    }
    out += '"';
}

void AppendHexList(std::string& out, std::string_view data) {
    for (size_t i = 0; i < data.size(); ++i) {
        if (i) out += ',';
        AppendHexByte(out, static_cast<unsigned char>(data[i]));
    }
}

void AppendValue(std::string& out, const Value& v) {
    if (v.name.empty())
        out += '@';
    else
        AppendQuoted(out, v.name);
    out += '=';
    // The quoted form drops the final NUL and ParseValue puts it back, so data without one must
    // not be quoted. Type 1 data "abc" with no NUL goes out as hex(1):61,62,63.
    bool textual = (v.type == 1 || v.type == 2) && !v.data.empty() && v.data.back() == '\0';
    if (textual) {
        if (v.type == 2) out += "expand:";
        AppendQuoted(out, std::string_view(v.data).substr(0, v.data.size() - 1));
    } else if (v.type == 4 && v.data.size() == 4) {
        uint32_t n = 0;
        // The data is little-endian, so the last byte is taken first: 50 00 00 00 gives
        // dword:00000050.
        for (int k = 3; k >= 0; --k) n = (n << 8) | static_cast<unsigned char>(v.data[k]);
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", n);
        out += buf;
    } else {
        // The type number is kept in decimal, so data that does not fit its type's usual form
        // survives: type 4 with the two bytes "ab" gives hex(4):61,62.
        out += v.type == 3 ? std::string("hex:") : "hex(" + std::to_string(v.type) + "):";
        AppendHexList(out, v.data);
    }
    out += '\n';
}

void AppendKey(std::string& out, const Key& key, const std::string& path, bool isRoot) {
    // The root has no name, so its line would be "[]" and is written only when values follow.
    // Other keys are written even when empty, or they would vanish on reading.
    if (!isRoot || !key.values.empty()) {
        out += '[' + path + "]\n";
        for (const auto& v : key.values) AppendValue(out, v);
    }
    for (const auto& sub : key.subkeys) {
        // "%" is itself escaped; otherwise a key named "%41" would come back as "A".
        std::string name;
        // The backslash too: a name read from "%5C" must not come back as a path separator.
        AppendEscaped(name, sub->name, "%[]\\", "%");
        AppendKey(out, *sub, isRoot ? name : path + '\\' + name, false);
    }
}

// --- parsing -------------------------------------------------------------------

class LineParser {
  public:
    // Keeps a view, so the line must outlive the parser. Position i_ never passes the end, which
    // the substr call in Take relies on.
    explicit LineParser(std::string_view s) : s_(s) {}
    bool AtEnd() const { return i_ >= s_.size(); }
    // Moves only on a full match, so ParseValue can try one prefix after another from the same
    // position.
    bool Take(std::string_view word) {
        if (s_.substr(i_, word.size()) != word) return false;
        i_ += word.size();
        return true;
    }
    bool Quoted(std::string* out) {
        if (!Take("\"")) return false;
        while (i_ < s_.size()) {
            char c = s_[i_++];
            if (c == '"') return true;
            if (c != '\\') {
                *out += c;
                continue;
            }
            if (i_ >= s_.size()) return false;
            char e = s_[i_++];
            if (e == '\\' || e == '"') {
                *out += e;
            } else if (e == 'x') {
                int b = HexByte();
                if (b < 0) return false;
                *out += static_cast<char>(b);
            } else {
                return false;
            }
        }
        return false;
    }
    // An empty list is valid and gives zero bytes, which is how "hex:" stands for empty data.
    bool HexList(std::string* out) {
        while (!AtEnd()) {
            int b = HexByte();
            if (b < 0) return false;
            *out += static_cast<char>(b);
            if (!AtEnd() && !Take(",")) return false;
        }
        return true;
    }
    int HexByte() {
        if (i_ + 2 > s_.size()) return -1;
        int hi = HexDigit(s_[i_]), lo = HexDigit(s_[i_ + 1]);
        if (hi < 0 || lo < 0) return -1;
        i_ += 2;
        return hi * 16 + lo;
    }
    bool Number(uint32_t* n, int base, size_t maxDigits) {
        size_t start = i_;
        uint64_t v = 0;
        while (i_ < s_.size() && i_ - start < maxDigits) {
            int d = HexDigit(s_[i_]);
            // HexDigit also accepts letters, so the comparison with base is what stops a decimal
            // number at "a".
            if (d < 0 || d >= base) break;
            v = v * base + d;
            ++i_;
        }
        // The digit limit keeps v far inside 64 bits: ten decimal digits reach 9999999999 at most,
        // which is then refused here for exceeding 32 bits.
        if (i_ == start || v > 0xFFFFFFFFu) return false;
        *n = static_cast<uint32_t>(v);
        return true;
    }

  private:
    std::string_view s_;
    size_t i_ = 0;
};

bool ParseValue(std::string_view line, Key* key) {
    LineParser p(line);
    std::string name, data;
    uint32_t type = 0;
    if (!p.Take("@") && !p.Quoted(&name)) return false;
    if (!p.Take("=")) return false;
    if (p.Take("expand:")) {
        type = 2;
        if (!p.Quoted(&data)) return false;
        data += '\0';
    } else if (p.Take("dword:")) {
        type = 4;
        uint32_t n;
        if (!p.Number(&n, 16, 8)) return false;
        for (int k = 0; k < 4; ++k) data += static_cast<char>((n >> (8 * k)) & 0xFF);
    } else if (p.Take("hex:")) {
        type = 3;
        if (!p.HexList(&data)) return false;
    } else if (p.Take("hex(")) {
        if (!p.Number(&type, 10, 10) || !p.Take("):") || !p.HexList(&data)) return false;
    } else {
        type = 1;
        if (!p.Quoted(&data)) return false;
        data += '\0';
    }
    // Leftover text refuses the line: "dword:123456789" stops after eight digits with "9" unread.
    // The key is touched only after this check, so a bad line sets no value.
    if (!p.AtEnd()) return false;
    key->SetValue(name, type, std::move(data));
    return true;
}

bool Unpercent(std::string_view s, std::string* out) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            *out += s[i];
            continue;
        }
        if (i + 2 >= s.size()) return false;
        int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        *out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Creates missing parents on the way and reuses existing keys, so a repeated section adds to the
// same key. Null means a malformed path.
Key* ParseKeyLine(std::string_view inner, Tree* tree) {
    Key* key = &tree->root;
    if (inner.empty()) return key;
    std::vector<std::string> names;
    // SplitPath tolerates a trailing separator, but a section line may not have one.
    if (!SplitPath(inner, &names) || inner.back() == '\\') return nullptr;
    for (const auto& escaped : names) {
        std::string name;
        // Decoding comes after splitting, so a backslash from "%5c" stays inside its name.
        if (!Unpercent(escaped, &name) || name.empty()) return nullptr;
        Key* next = key->FindSubkey(Fold(name));
        key = next ? next : key->AddSubkey(name);
    }
    return key;
}

}  // namespace

std::string Serialize(const Tree& tree) {
    std::string out = "; Tekal registry store: one key per [section], typed values below it.\n";
    if (tree.readOnly) out += "!readonly\n";
    AppendKey(out, tree.root, "", true);
    return out;
}

bool Parse(std::string_view text, Tree* tree, std::string* error) {
    *tree = Tree{};
    // Values that come before any section line land in the root.
    Key* key = &tree->root;
    size_t lineNo = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // For a last line without a line break this passes the end of the text, which ends the
        // loop.
        pos = end + 1;
        ++lineNo;
        // Accepts CRLF files without losing data, since the writer escapes a carriage return
        // inside a name or value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        bool ok = true;
        if (line.empty() || line[0] == ';') {
        } else if (line == "!readonly") {
            tree->readOnly = true;
        } else if (line[0] == '[' && line.back() == ']' && line.size() >= 2) {
            key = ParseKeyLine(line.substr(1, line.size() - 2), tree);
            ok = key != nullptr;
        } else {
            ok = ParseValue(line, key);
        }
        if (!ok) {
            // Earlier lines have already filled the tree by now, so callers must go by the return
            // value.
            if (error) *error = "line " + std::to_string(lineNo) + ": " + std::string(line);
            return false;
        }
    }
    return true;
}

}  // namespace reg::detail
