// The request check code that travels in the user id of every transaction: RC4 keyed
// with a fixed text, the request's length and its first bytes.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "reg/registry.h"
#include "rt/error.h"
#include "wendar32/srvbuf.h"

namespace wendar32 {
namespace {

constexpr const char* kKey = "Software\\Ralvec\\Wendar32";
constexpr const char* kDefaultText = "Wnd32Rq";
constexpr int kDefaultModulus = 93;
constexpr int kDefaultOffset = 33;
constexpr size_t kKeyLen = 40;

bool Query(reg::HKEY k, const char* name, uint32_t* type, std::string* data) {
    return reg::RegQueryValueEx(k, name, type, data) == reg::ERROR_SUCCESS;
}

std::optional<long> Number(reg::HKEY k, const char* name) {
    uint32_t type = 0;
    std::string data;
    if (!Query(k, name, &type, &data)) return std::nullopt;
    if (type == reg::REG_DWORD && data.size() == 4)
        return static_cast<long>(reg::DecodeDword(data));
    if (type == reg::REG_SZ) {
        std::string t = reg::DecodeString(data);
        char* end = nullptr;
        long v = std::strtol(t.c_str(), &end, 10);
        if (end != t.c_str() && *end == '\0') return v;
    }
    return std::nullopt;
}

bool Printable(const std::string& t) {
    if (t.size() != 7) return false;
    for (char c : t)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

}  // namespace

Rc4::Rc4(const uint8_t* key, size_t len) {
    for (uint32_t k = 0; k < 256; ++k) s_[k] = static_cast<uint8_t>(k);
    uint32_t j = 0;
    for (uint32_t k = 0; k < 256; ++k) {
        j = (j + s_[k] + key[k % len]) & 0xFF;
        std::swap(s_[k], s_[j]);
    }
}

uint8_t Rc4::Next() {
    i_ = (i_ + 1) & 0xFF;
    j_ = (j_ + s_[i_]) & 0xFF;
    std::swap(s_[i_], s_[j_]);
    return s_[(s_[i_] + s_[j_]) & 0xFF];
}

void Rc4::Apply(std::string& bytes) {
    for (char& c : bytes) c = static_cast<char>(static_cast<uint8_t>(c) ^ Next());
}

CheckCodeSettings LoadCheckCodeSettings() {
    CheckCodeSettings s{kDefaultText, kDefaultModulus, kDefaultOffset};
    reg::HKEY k = 0;
    if (reg::RegOpenKeyEx(reg::HKEY_LOCAL_MACHINE, kKey, reg::KEY_READ, &k) != reg::ERROR_SUCCESS)
        return s;
    uint32_t type = 0;
    std::string data;
    if (Query(k, "CheckText", &type, &data) && type == reg::REG_SZ) {
        std::string t = reg::DecodeString(data);
        if (Printable(t)) s.text = t;
    }
    auto modulus = Number(k, "CheckModulus");
    auto offset = Number(k, "CheckOffset");
    reg::RegCloseKey(k);
    // Every code character must be printable, not a blank and not the "~" that ends
    // the fields of the transaction stream: 0x21 to 0x7D. Values that allow others are
    // refused, never replaced: the server of the installation expects the ones it set.
    long m = modulus.value_or(s.modulus);
    long o = offset.value_or(s.offset);
    if (m < 1 || o < 0x21 || o + m - 1 > 0x7D)
        rt::Raise(-kErrCall, kProgIdVersioned,
                  "Codigo de control mal configurado: CheckModulus " + std::to_string(m) +
                      " y CheckOffset " + std::to_string(o) +
                      " dan caracteres fuera de 0x21 a 0x7D (blanco o ~)");
    s.modulus = static_cast<int>(m);
    s.offset = static_cast<int>(o);
    return s;
}

std::string CheckCode(const char* bytes, size_t len, const CheckCodeSettings& settings) {
    uint8_t key[kKeyLen] = {};
    std::string head = settings.text + std::to_string(len);
    size_t n = std::min(head.size(), kKeyLen);
    std::memcpy(key, head.data(), n);
    size_t m = std::min(kKeyLen - n, len);
    if (m > 0 && bytes != nullptr) std::memcpy(key + n, bytes, m);
    Rc4 st(key, kKeyLen);
    std::string code(10, ' ');
    for (char& c : code) c = static_cast<char>(st.Next() % settings.modulus + settings.offset);
    return code;
}

std::string CheckCode(const char* bytes, size_t len) {
    return CheckCode(bytes, len, LoadCheckCodeSettings());
}

}  // namespace wendar32
