// A substitution cipher over an alphabet with two keys and a keystream of shifts that
// restarts at every call. The default keys and alphabet are settings of the library.
#include <cstdio>
#include <cstring>
#include <string>

#include "internal.h"

namespace vostrin {
namespace {

constexpr int32_t kMultiplier = 48271;
constexpr int32_t kSeed = 19780101;
constexpr const char* kDefaultKey1 = "Tubor947";
constexpr const char* kDefaultKey2 = "Kelpa581";
constexpr const char* kDefaultAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The alphabet mixed from a key: the key's distinct letters first, then read by columns
// of the keyword's width. An empty key leaves the alphabet as it is.
std::string Mix(const std::string& alphabet, const char* key) {
    std::string table = alphabet;
    std::string keyword;
    for (const char* p = key ? key : ""; *p != '\0'; ++p)
        if (keyword.find(*p) == std::string::npos && alphabet.find(*p) != std::string::npos)
            keyword += *p;
    size_t k = keyword.size();
    if (k == 0) return table;
    for (size_t i = 0; i < k; ++i) std::swap(table[i], table[table.find(keyword[i], i)]);
    if (k >= table.size()) return table;
    std::string out;
    for (size_t col = 0; col < k; ++col)
        for (size_t p = col; p < table.size(); p += k) out += table[p];
    return out;
}

void SetUp(SlkState& s, const char* key1, const char* key2, const char* alphabet) {
    s.alphabet = alphabet ? alphabet : "";
    if (s.alphabet.size() > 256) s.alphabet.resize(256);
    s.n = static_cast<int32_t>(s.alphabet.size());
    s.table1 = Mix(s.alphabet, key1);
    s.table2 = Mix(s.alphabet, key2);
    s.setUp = 1;
}

void SetUpDefaults(SlkState& s) {
    std::string k1 = Setting("SLK_KEY1").value_or(kDefaultKey1);
    std::string k2 = Setting("SLK_KEY2").value_or(kDefaultKey2);
    std::string a = Setting("SLK_ALPHABET").value_or(kDefaultAlphabet);
    SetUp(s, k1.c_str(), k2.c_str(), a.c_str());
}

void Refill(SlkState& s) {
    for (int step = 0; step < 128; ++step) {
        s.state = static_cast<int32_t>(static_cast<uint32_t>(s.state) *
                                       static_cast<uint32_t>(s.multiplier));
        char digits[16];
        std::snprintf(digits, sizeof digits, "%08ld", static_cast<long>(s.state));
        for (int i = 0; i < 4; ++i) s.stream[step * 4 + i] = digits[i * 2 + 1] + 48;
    }
}

int32_t NextShift(SlkState& s) {
    if (s.position % 512 == 0) {
        Refill(s);
        s.position = 0;
    }
    return s.stream[s.position++] % s.n;
}

int32_t Run(const char* input, char* output, bool encrypt) {
    if (output == nullptr) return 0;
    SlkState& s = Ctx().slk;
    if (!s.setUp) SetUpDefaults(s);
    s.state = s.seed;
    s.position = 0;
    std::string in = input ? input : "";
    std::string out = in;
    const std::string& from = encrypt ? s.table1 : s.table2;
    const std::string& to = encrypt ? s.table2 : s.table1;
    if (s.n > 0) {
        for (size_t i = 0; i < in.size(); ++i) {
            int32_t r = NextShift(s);
            size_t p = from.find(in[i]);
            if (p == std::string::npos) continue;  // outside the alphabet: kept as it is
            int32_t at = encrypt ? static_cast<int32_t>(p) - r : static_cast<int32_t>(p) + r;
            at = ((at % s.n) + s.n) % s.n;
            out[i] = to[static_cast<size_t>(at)];
        }
    }
    std::memcpy(output, out.c_str(), out.size() + 1);
    return 0;
}

}  // namespace

void ResetSlk(SlkState& s) {
    s = SlkState{};
    s.multiplier = kMultiplier;
    s.seed = kSeed;
    s.state = kSeed;
}

}  // namespace vostrin

using namespace vostrin;

extern "C" {

int32_t SlkAlphaInit(const char* key1, const char* key2, const char* alphabet) {
    SetUp(Ctx().slk, key1, key2, alphabet);
    return 1;
}

int32_t SlkAlphaDeInit(void) {
    SlkState& s = Ctx().slk;
    SetUp(s, "", "", "");
    s.setUp = 0;
    return 1;
}

int32_t SlkEncrypt(const char* input, char* output) {
    return Run(input, output, true);
}
int32_t SlkDecrypt(const char* input, char* output) {
    return Run(input, output, false);
}

}  // extern "C"
