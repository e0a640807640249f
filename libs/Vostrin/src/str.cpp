// Text helpers over NUL-terminated bytes. Classes and case are ASCII only: bytes from
// 0x80 upwards are letters of the code page and keep their value.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "internal.h"

namespace vostrin {
namespace {

bool IsWhite(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char LowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char* CopyWith(const char* text, char (*map)(char)) {
    size_t n = std::strlen(text);
    char* r = HeapCopy(text, n);
    for (size_t i = 0; i < n; ++i) r[i] = map(r[i]);
    return r;
}

// Field or word n of text, as GetParam (runs=false) or GetWord (runs=true) read it.
char* Piece(const char* text, int32_t n, char sep, char* place, int32_t size, bool runs) {
    if (text == nullptr || place == nullptr || size < 1) return nullptr;
    place[0] = '\0';
    const char* p = text;
    if (runs) {
        while (*p != '\0' && *p == sep) ++p;
    } else if (*p == sep && *p != '\0') {
        ++p;
    }
    if (n < 1) return nullptr;
    for (int32_t i = 1; i < n; ++i) {
        if (*p == '\0') return nullptr;
        while (*p != '\0' && *p != sep) ++p;
        if (*p == '\0') return nullptr;
        ++p;
        if (runs)
            while (*p != '\0' && *p == sep) ++p;
    }
    if (*p == '\0') return nullptr;
    int32_t k = 0;
    while (p[k] != '\0' && p[k] != sep && k < size - 1) {
        place[k] = p[k];
        ++k;
    }
    place[k] = '\0';
    return place;
}

}  // namespace

std::string Visible(const char* bytes, size_t n) {
    std::string out;
    out.reserve(n);
    char place[5];
    for (size_t i = 0; i < n; ++i) out += AlterChar(static_cast<unsigned char>(bytes[i]), place);
    return out;
}

}  // namespace vostrin

using namespace vostrin;

extern "C" {

char* StrAllTrim(char* text) {
    if (text == nullptr) return nullptr;
    size_t n = std::strlen(text);
    size_t b = 0;
    while (b < n && IsWhite(static_cast<unsigned char>(text[b]))) ++b;
    size_t e = n;
    while (e > b && IsWhite(static_cast<unsigned char>(text[e - 1]))) --e;
    std::memmove(text, text + b, e - b);
    text[e - b] = '\0';
    return text;
}

char* AllTrim(char* text) {
    return StrAllTrim(text);
}

int32_t StrIsNumeric(const char* text) {
    if (text == nullptr) return 0;
    for (; *text != '\0'; ++text)
        if (!IsDigit(static_cast<unsigned char>(*text))) return 0;
    return 1;
}

char* StrToUpper(char* text) {
    if (text != nullptr)
        for (char* p = text; *p != '\0'; ++p) *p = Upper(*p);
    return text;
}

char* StrToLower(char* text) {
    if (text != nullptr)
        for (char* p = text; *p != '\0'; ++p) *p = LowerChar(*p);
    return text;
}

int32_t StrCopy(char* dest, const char* src) {
    if (dest == nullptr || src == nullptr) return 0;
    std::memmove(dest, src, std::strlen(src) + 1);
    return 1;
}

int32_t StrCompare(const char* a, const char* b) {
    if (a == nullptr && b == nullptr) return 0;
    if (a == nullptr || b == nullptr) return 1;
    int r = std::strcmp(a, b);  // compares bytes as unsigned char
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int32_t StrNCompare(const char* a, const char* b, size_t n) {
    if (a == nullptr && b == nullptr) return 0;
    if (a == nullptr || b == nullptr) return 1;
    return std::strncmp(a, b, n);
}

long Atol(const char* text) {
    return text == nullptr ? -1 : std::atol(text);
}

char* EatChar(const char* text, char c) {
    size_t n = text ? std::strlen(text) : 0;
    char* r = static_cast<char*>(DmmAlloc(n + 1));
    size_t k = 0;
    for (size_t i = 0; i < n; ++i)
        if (text[i] != c || c == '\0') r[k++] = text[i];
    r[k] = '\0';
    return r;
}

char* StrCut(const char* text, const char* prefix) {
    size_t n = text ? std::strlen(text) : 0;
    size_t cut = prefix ? std::strlen(prefix) : 0;
    // A prefix longer than the text leaves an empty text.
    if (cut > n) cut = n;
    return HeapCopy(text ? text + cut : "", n - cut);
}

char* GetTime(char* place) {
    if (place == nullptr) return nullptr;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(place, 26, "%a %b %e %H:%M:%S %Y", &tm);
    return place;
}

char* GetParam(const char* text, int32_t n, char sep, char* place, int32_t size) {
    return Piece(text, n, sep, place, size, false);
}

char* GetWord(const char* text, int32_t n, char sep, char* place, int32_t size) {
    return Piece(text, n, sep, place, size, true);
}

char* AllocString(const char* text) {
    return static_cast<char*>(DmmAlloc((text ? std::strlen(text) : 0) + 1));
}

char* Char2Lower(const char* text) {
    return CopyWith(text ? text : "", LowerChar);
}
char* Char2Upper(const char* text) {
    return CopyWith(text ? text : "", Upper);
}

char* CharToStr(char c, char* place) {
    if (place == nullptr) return nullptr;
    place[0] = c;
    place[1] = '\0';
    return place;
}

char* LongToStr(int32_t value, char* place) {
    if (place == nullptr) return nullptr;
    std::snprintf(place, 12, "%ld", static_cast<long>(value));
    return place;
}

int32_t FindCharInStr(const char* text, char c) {
    if (text == nullptr || c == '\0') return -1;
    const char* p = std::strchr(text, c);
    return p ? static_cast<int32_t>(p - text) : -1;
}

char* GetFullPath(const char* name, const char* folder, char* place) {
    auto home = Home();
    if (!home) return const_cast<char*>(name);
    if (place == nullptr) return nullptr;
    std::string path = folder ? Printf("%s/%s/%s", home->c_str(), folder, name)
                              : Printf("%s/%s", home->c_str(), name);
    std::memcpy(place, path.c_str(), path.size() + 1);
    return place;
}

char* AlterChar(unsigned char byte, char* place) {
    if (place == nullptr) return nullptr;
    char* p = place;
    if (byte >= 128) {
        *p++ = 'M';
        *p++ = '-';
        byte = static_cast<unsigned char>(byte - 128);
    }
    if (byte == 127) {
        *p++ = '^';
        *p++ = '?';
    } else if (byte < 32) {
        *p++ = '^';
        *p++ = static_cast<char>(byte + 64);
    } else {
        *p++ = static_cast<char>(byte);
    }
    *p = '\0';
    return place;
}

int32_t Access(const char* path, int mode) {
    if (path == nullptr) return 0;
    if (::access(path, mode) == 0) return 1;
    const char* env = std::getenv("PATH");
    if (env == nullptr) return 0;
    size_t len = std::strlen(path);
    char entry[513];
    for (int32_t i = 1; GetWord(env, i, ':', entry, sizeof entry) != nullptr; ++i) {
        if (std::strlen(entry) + len + 1 < 512) {
            std::string full = std::string(entry) + "/" + path;
            if (::access(full.c_str(), mode) == 0) return 1;
        }
    }
    return 0;
}

}  // extern "C"
