// A stand-in for the PC/SC client library: the four calls of the reader list, answering
// from a list of reader names a test sets, with faults on request.
#include <winscard.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
std::string g_readers("Lector simulado 0\0", 18);  // NUL-separated names
long g_fail[4] = {0, 0, 0, 0};                     // establish, list, free, release
int g_contexts = 0, g_lists = 0;
}  // namespace

extern "C" {

__attribute__((visibility("default"))) LONG SCardEstablishContext(DWORD, LPCVOID, LPCVOID,
                                                                  LPSCARDCONTEXT context) {
    if (g_fail[0]) return g_fail[0];
    *context = 0x5C;
    ++g_contexts;
    return SCARD_S_SUCCESS;
}

__attribute__((visibility("default"))) LONG SCardListReaders(SCARDCONTEXT, LPCSTR, LPSTR readers,
                                                             LPDWORD length) {
    if (g_fail[1]) return g_fail[1];
    if (g_readers.empty()) return SCARD_E_NO_READERS_AVAILABLE;
    if (*length != SCARD_AUTOALLOCATE) return SCARD_E_INVALID_PARAMETER;
    char* list = static_cast<char*>(std::malloc(g_readers.size() + 1));
    std::memcpy(list, g_readers.data(), g_readers.size());
    list[g_readers.size()] = '\0';
    *reinterpret_cast<char**>(readers) = list;
    *length = g_readers.size() + 1;
    ++g_lists;
    return SCARD_S_SUCCESS;
}

__attribute__((visibility("default"))) LONG SCardFreeMemory(SCARDCONTEXT, LPCVOID memory) {
    std::free(const_cast<void*>(memory));  // freed even when the call is made to fail
    --g_lists;
    return g_fail[2] ? g_fail[2] : SCARD_S_SUCCESS;
}

__attribute__((visibility("default"))) LONG SCardReleaseContext(SCARDCONTEXT) {
    if (g_fail[3]) return g_fail[3];
    --g_contexts;
    return SCARD_S_SUCCESS;
}

__attribute__((visibility("default"))) void FakePcscConfigure(const char* readers, size_t length,
                                                              const long* failures) {
    g_readers.assign(readers, length);
    std::memcpy(g_fail, failures, sizeof g_fail);
}

__attribute__((visibility("default"))) void FakePcscResetCounts() {
    g_contexts = g_lists = 0;
}

__attribute__((visibility("default"))) void FakePcscCounts(int* contexts, int* lists) {
    *contexts = g_contexts;
    *lists = g_lists;
}

}  // extern "C"
