// The library heap. Every block handed across the library border comes from here and
// is given back with DmmFree. A request the heap cannot meet is logged and ends the
// process; a request for no bytes gets an empty block, never the end of the process.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "internal.h"

namespace vostrin {

[[noreturn]] void Fatal(const char* layer, int32_t number, const char* fnc) {
    RecordError(layer, number, fnc);
    WriteErrorLog();
    ::_exit(2);
}

namespace {

void* Alloc(size_t size, const char* fnc) {
    void* p = std::calloc(size == 0 ? 1 : size, 1);
    if (p == nullptr) Fatal("GRAL", -15, fnc);
    return p;
}

void* Realloc(void* block, size_t size, const char* fnc) {
    void* p = std::realloc(block, size == 0 ? 1 : size);
    if (p == nullptr) Fatal("GRAL", -15, fnc);
    return p;
}

}  // namespace

char* HeapCopy(const char* bytes, size_t n) {
    char* p = static_cast<char*>(Alloc(n + 1, "DmmAlloc()"));
    if (n > 0) std::memcpy(p, bytes, n);
    return p;
}

}  // namespace vostrin

using namespace vostrin;

extern "C" {

void* DmmAlloc(size_t size) {
    return Alloc(size, "DmmAlloc()");
}
void* DmmRealloc(void* block, size_t size) {
    return Realloc(block, size, "DmmRealloc()");
}
void DmmFree(void* block) {
    std::free(block);
}
void* StdAlloc(size_t size) {
    return Alloc(size, "StdAlloc()");
}
void* StdRealloc(void* block, size_t size) {
    return Realloc(block, size, "StdRealloc()");
}
void StdFree(void* block) {
    std::free(block);
}
void* HugeAlloc(size_t size) {
    return DmmAlloc(size);
}
void* HugeReAlloc(void* block, size_t size) {
    return DmmRealloc(block, size);
}
void HugeFree(void* block) {
    DmmFree(block);
}

char* HugeInit(char* buffer, int byte, size_t size) {
    if (buffer == nullptr || size == 0) return buffer;
    std::memset(buffer, byte, size - 1);
    buffer[size - 1] = '\0';
    return buffer;
}

char* HugeCopy(char* dest, const char* src) {
    return std::strcpy(dest, src);
}
char* HugeCat(char* dest, const char* src) {
    return std::strcat(dest, src);
}

char* HugeNCopy(char* dest, const char* src, size_t n) {
    // Front to back, one byte at a time, as the original copy did.
    for (size_t i = 0; i < n; ++i) dest[i] = src[i];
    return dest;
}

char* HugeNMove(char* dest, const char* src, size_t n) {
    std::memmove(dest, src, n);
    return dest;
}

int32_t HugeCmp(const char* a, const char* b) {
    for (; *a != '\0'; ++a, ++b)
        if (*a != *b) return 1;
    return 0;
}

size_t HugeLen(const char* text) {
    return std::strlen(text);
}

}  // extern "C"
