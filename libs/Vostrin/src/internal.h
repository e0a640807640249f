#pragma once
// Internals shared by the parts of the Vostrin library: the per-thread context, the
// settings, the error recorder and the trace writers.
#include <array>
#include <cstdarg>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vostrin/vostrin.h"

namespace vostrin {

struct ErrRecord {
    std::string layer;   // "TPC", "SOCK", "IO", "GRAL"
    int32_t number = 0;  // negative
    std::string fnc;     // "VaskTpCall()"
    std::string msg;
    std::string cause;
    std::string action;
    std::array<std::string, 10> params;
};

struct EBufRec;

struct SlkState {
    std::string alphabet;
    std::string table1;
    std::string table2;
    int32_t setUp = 0;
    int32_t n = 0;
    int32_t multiplier = 0;
    int32_t seed = 0;
    int32_t state = 0;
    int32_t position = 0;
    std::array<int32_t, 512> stream{};
};

// Everything the library keeps for one thread.
struct Context {
    std::string peerAddr;
    std::string agtPort;
    bool agtPortSet = false;
    int32_t timeoutRead = -1;
    int32_t timeoutReadBlock = -1;
    int32_t timeoutReadTotal = -1;
    // Asked between short slices of every socket wait: non-zero ends the wait.
    VaskCancelFn cancel = nullptr;
    void* cancelArg = nullptr;
    int recvSock = -1;
    int sendSock = -1;
    uint16_t growthStep = 10;
    std::string debugFile;
    bool debugOn = false;
    bool debugRead = false;
    std::string ioFile;
    bool ioOn = false;
    bool ioRead = false;
    std::string logFile;  // its name in the trace folder
    std::string logPath;
    // Set by each transaction: the name is read anew before it is next used, so a call
    // that logs nothing reads no setting.
    bool logStale = false;
    PckRec pckIn{};
    PckRec pckOut{};
    bool pckInFirst = true;
    bool pckOutFirst = true;
    bool callServiceFirst = true;
    VaskTpData stream{};
    VaskTpInfo info{};
    VaskTpData dataIn{};
    VaskTpData dataOut{};
    bool errRecorded = false;
    ErrRecord err;
    std::string programName;
    std::string lastError;
    SlkState slk;
    std::vector<EBufRec*> ebufs;
    // While set, the I/O trace masks the user id and password of transaction streams.
    bool maskStream = false;
};

// The calling thread's context. A thread that never registered gets one on demand,
// released when the thread ends; EheDeInitThread does not count it as a registration.
Context& Ctx();
// Frees what a context owns outside itself (heap bytes of records, multi-buffers).
void ReleaseContextResources(Context& c);
void ResetSlk(SlkState& s);
void FreeEBufs(Context& c);

// Settings: VASK_<name> in the environment, else the value of that name under
// HKEY_LOCAL_MACHINE "Software\Ralvec\Vask" in the registry store.
std::optional<std::string> Setting(std::string_view name);
// The home folder of the message files: VASK, else the key's default value.
std::optional<std::string> Home();
// A TCP service name looked up in the registry store's table of services
// (HKEY_LOCAL_MACHINE "Software\Ralvec\Vask\Services", value = port number).
std::optional<int> RegistryServicePort(std::string_view name);

// Records an error in the thread's error record unless one is already recorded.
void RecordError(const char* layer, int32_t number, const char* fnc,
                 std::initializer_list<std::string> args = {});
// "%s%05d : %s - %s": layer, number, message text, function name.
std::string OneLineError(const ErrRecord& e);
// Replaces each "%s" of a message format by the next argument ("%%" gives "%").
std::string FormatMessage(std::string_view format, const std::vector<std::string>& args);
int32_t CountPattern(std::string_view text, std::string_view pattern);

// Name of the C library error number ("NOERROR" for 0, "" when unknown).
std::string ErrnoName(int err);

// Trace and log files.
void WriteErrorLog();
void IoTraceOpen(const char* operation, const std::string& text);
void IoTraceLine(const std::string& text);
// Traces bytes [offset, offset + n) of a block that starts at base.
void IoTraceBytes(const char* base, size_t offset, size_t n);
void IoTraceClose();
bool IoTraceOn();
// The file of the trace folder for a setting's value: only its last name is used.
std::string TraceFileName(const std::optional<std::string>& setting, const char* fallback);
std::string TraceFilePath(const std::optional<std::string>& setting, const char* fallback);
std::string TracePath(const std::string& name);

// The visible form of bytes (the I/O trace's).
std::string Visible(const char* bytes, size_t n);
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormat(const char* format, va_list ap);

// Heap copies that never fail back to the caller (exhaustion ends the process).
char* HeapCopy(const char* bytes, size_t n);
[[noreturn]] void Fatal(const char* layer, int32_t number, const char* fnc);

// Copies at most max characters of src into a field of max + 1 bytes.
void CopyCut(char* dest, const char* src, size_t max);

}  // namespace vostrin
