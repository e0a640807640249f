// Debug, I/O trace and log files. Each record is eight length digits and its bytes,
// appended in one write to a file of the Tekal folder's trace directory (owner-only),
// so records of different threads never interleave.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ctime>

#include "internal.h"
#include "rt/folders.h"

namespace vostrin {
namespace {

constexpr char kSep = static_cast<char>(0xFA);

bool SwitchOn(const std::optional<std::string>& v) {
    if (!v) return false;
    std::string s = *v;
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s == "Y" || s == "YES";
}

void Append(const std::string& path, const std::string& record) {
    if (path.empty()) return;
    std::string framed = Printf("%08ld", static_cast<long>(record.size())) + record;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;  // a file that cannot be opened is skipped
    const char* p = framed.data();
    size_t left = framed.size();
    while (left > 0) {
        ssize_t k = ::write(fd, p, left);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        p += k;
        left -= static_cast<size_t>(k);
    }
    ::close(fd);
}

std::string Now16() {
    return Printf("%016ld", static_cast<long>(std::time(nullptr)));
}

std::string TextRecord(const char* type, const std::string& text) {
    std::string r = type;
    r += kSep;
    r += Ctx().programName;
    r += kSep;
    r += Now16();
    r += kSep;
    r += std::to_string(text.size());
    r += kSep;
    r += text;
    r += '\0';
    return r;
}

// The log file's path, its name read first when the thread has none or a transaction
// has begun since it was read.
std::string LogPath() {
    Context& c = Ctx();
    if (c.logFile.empty() || c.logStale) LogStdSetFile();
    return TracePath(c.logFile);
}

void IoRecord(const std::string& text) {
    Append(Ctx().ioFile, TextRecord("0006", text));
}

std::string Stamp() {
    char date[64] = "";
    char tm[16] = "";
    GblGetDate("DD-MM-YY", date);
    GblLongToTime(static_cast<long>(std::time(nullptr)), tm);
    return Printf("[%s %s]", date, tm);
}

}  // namespace

std::string TraceFileName(const std::optional<std::string>& setting, const char* fallback) {
    std::string name = setting ? *setting : fallback;
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") name = fallback;
    if (name.size() > 256) name.resize(256);
    return name;
}

std::string TracePath(const std::string& name) {
    return (rt::folders::Trace() / name).string();
}

std::string TraceFilePath(const std::optional<std::string>& setting, const char* fallback) {
    return TracePath(TraceFileName(setting, fallback));
}

void WriteErrorLog() {
    const ErrRecord& e = Ctx().err;
    std::string r = "0001";
    r += kSep;
    r += Ctx().programName;
    r += kSep;
    r += Now16();
    r += kSep;
    r += e.layer;
    r += kSep;
    r += Printf("%06d", e.number);
    r += kSep;
    r += e.fnc;
    r += kSep;
    for (const std::string& p : e.params) {
        if (p.empty()) break;
        r += p;
        r += kSep;
    }
    r.pop_back();  // no separator after the last field
    Append(LogPath(), r);
}

bool IoTraceOn() {
    Context& c = Ctx();
    if (!c.ioRead) {
        c.ioRead = true;
        c.ioOn = SwitchOn(Setting("IO_DEBUG_APL"));
        // The file only matters when the trace is on (each call has a context of its own).
        if (c.ioOn) c.ioFile = TraceFilePath(Setting("IO_DEBUG_FILE"), "io_debug.def");
    }
    return c.ioOn;
}

void IoTraceOpen(const char* operation, const std::string& text) {
    if (!IoTraceOn()) return;
    std::string s = Stamp();
    std::string from = Setting("IO_IPADDR").value_or("");
    std::string h = "\n" + std::string(37, '-') + "HEADER" + std::string(37, '-') + "\n";
    h += s + " Service   -> [" + Ctx().programName + "]\n";
    h += s + " Operation -> [" + operation + "]\n";
    h += s + " Msg From  -> [" + from + "]\n";
    h += std::string(37, '-') + "MESSAGE" + std::string(36, '-') + "\n";
    IoRecord(h + Visible(text.data(), text.size()));
}

void IoTraceLine(const std::string& text) {
    if (!IoTraceOn()) return;
    IoRecord(Visible(text.data(), text.size()));
}

void IoTraceBytes(const char* base, size_t offset, size_t n) {
    if (!IoTraceOn()) return;
    std::string piece(base + offset, n);
    if (Ctx().maskStream) {
        // The user id (request check code) and the password are the 4th and 5th
        // fields of a transaction stream: never shown in clear.
        int tildes = 0;
        for (size_t i = 0; i < offset + n && tildes < 10; ++i) {
            if (base[i] == '~') {
                ++tildes;
                continue;
            }
            if ((tildes == 3 || tildes == 4) && i >= offset) piece[i - offset] = '*';
        }
    }
    IoRecord(Visible(piece.data(), piece.size()));
}

void IoTraceClose() {
    if (!IoTraceOn()) return;
    IoRecord("Fin\n" + std::string(80, '-') + "\n\n");
}

}  // namespace vostrin

using namespace vostrin;

extern "C" {

void DebugStdWrite(const char* format, ...) {
    Context& c = Ctx();
    if (!c.debugRead) {
        c.debugRead = true;
        c.debugOn = SwitchOn(Setting("DEBUG_APL"));
        if (c.debugOn) c.debugFile = TraceFilePath(Setting("DEBUG_FILE"), "debug30.def");
    }
    if (!c.debugOn || format == nullptr) return;
    va_list ap;
    va_start(ap, format);
    std::string text = VFormat(format, ap);
    va_end(ap);
    Append(c.debugFile, TextRecord("0005", text));
}

void DevLogStdWrite(const char* format, ...) {
    if (format == nullptr) return;
    va_list ap;
    va_start(ap, format);
    std::string text = VFormat(format, ap);
    va_end(ap);
    Append(LogPath(), TextRecord("0007", text));
}

void LogStdSetFile(void) {
    Context& c = Ctx();
    c.logFile = TraceFileName(Setting("LOG_FILE"), "logfile3.def");
    c.logStale = false;
}

char* LogStdGetFile(void) {
    Context& c = Ctx();
    if (c.logStale) LogStdSetFile();
    c.logPath = c.logFile.empty() ? std::string() : TracePath(c.logFile);
    return c.logPath.data();
}

void LogStdWrite(const char* bytes, int32_t len) {
    if (bytes == nullptr || len < 0) len = 0;
    Append(LogPath(), std::string(bytes ? bytes : "", static_cast<size_t>(len)));
}

void BufPrint(int32_t) {}
void GblStructPrint(int32_t) {}

}  // extern "C"
