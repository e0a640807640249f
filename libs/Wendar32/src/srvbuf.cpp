#include "wendar32/srvbuf.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include "rt/encoding.h"
#include "rt/error.h"
#include "vostrin/vostrin.h"

namespace wendar32 {
namespace {

const char* Text(long number) {
    switch (number) {
        case kErrNoBuffer:
            return "No existe Buffer";
        case kErrBadLine:
            return "Numero de linea de buffer invalida";
        case kErrBadString:
            return "String Invalido";
        case kErrMakeBuffer:
            return "Error al crear el Buffer";
        case kErrMakeString:
            return "Error al crear String de un Buffer";
        case kErrBadField:
            return "Numero de campo invalido";
        case kErrNoHost:
            return "No se informo el nombre del Host";
        case kErrNoService:
            return "No se informo el nombre de sevicio";
        case kErrNoWorkSpace:
            return "No se informo el Area de Trabajo";
        case kErrCall:
            return "Error en la llamada al servicio";
    }
    return "";
}

[[noreturn]] void Raise(long number, const std::string& description) {
    com::SetErrorInfo({description, kProgIdVersioned, kInterfaceName});
    rt::Raise(-number, kProgIdVersioned, description);
}

[[noreturn]] void Fail(long number) {
    Raise(number, Text(number));
}

// Call's failures carry the number in the description: "111 - text".
[[noreturn]] void FailCall(long number, const std::string& text) {
    Raise(number, std::to_string(number) + " - " + text);
}

char FirstByte(const std::string& utf8) {
    std::string b = rt::Utf8ToCp1252(utf8);
    return b.empty() ? '\0' : b[0];
}

std::string OneChar(char c) {
    return rt::Cp1252ToUtf8(std::string(1, c));
}

std::mutex g_hooksLock;
WaitHooks g_hooks;

WaitHooks Hooks() {
    std::lock_guard<std::mutex> guard(g_hooksLock);
    return g_hooks;
}

// What the busy hook made, held from the start of Call to its end, whatever way it ends.
class Busy {
  public:
    explicit Busy(const WaitHooks& h) : scope_(h.busy ? h.busy() : nullptr) {}

  private:
    std::shared_ptr<void> scope_;
};

// Runs work under the hooks' pump (on a helper thread) or, without one, right here.
void RunPumped(const WaitHooks& hooks,
               const std::function<void(const std::atomic<bool>&, bool)>& work) {
    std::atomic<bool> stop{false};
    if (!hooks.pump) {
        work(stop, false);
        return;
    }
    std::atomic<bool> done{false};
    std::mutex lock;
    std::condition_variable finished;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work(stop, true);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            done = true;
        }
        finished.notify_one();
    });
    try {
        while (!done) {
            if (hooks.cancelled && !stop && hooks.cancelled()) stop = true;
            hooks.pump();
            // The events run every 20 ms while the call lasts; the call returns as soon
            // as the work is done, not at the end of the 20 ms.
            std::unique_lock<std::mutex> guard(lock);
            finished.wait_for(guard, std::chrono::milliseconds(20), [&] { return done.load(); });
        }
    } catch (...) {
        stop = true;
        worker.join();
        throw;
    }
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

// Lines and fields cross the interface as signed 16-bit numbers: indexes 0 to 32766,
// so that MaxLine and MaxField are never negative.
constexpr uint16_t kIndexLimit = 32767;

// A new buffer parsed from buffer text (code-page bytes), or null with the reason in
// *why when a line or field lies beyond the interface's indexes.
BufRec* Parse(char sepField, char sepLine, char sepBuffer, const std::string& cp,
              std::string* why) {
    uint32_t line = 0;
    uint32_t field = 0;
    BufRec* b =
        BufFromStrWithin(sepField, sepLine, sepBuffer, cp.c_str(), kIndexLimit, &line, &field);
    if (b == nullptr) {
        std::string limit = std::to_string(kIndexLimit);
        *why =
            std::string(Text(kErrMakeBuffer)) + ": " +
            (line >= kIndexLimit
                 ? "la linea " + std::to_string(line) + " supera el limite de " + limit + " lineas"
                 : "el campo " + std::to_string(field) + " de la linea " + std::to_string(line) +
                       " supera el limite de " + limit + " campos");
    }
    return b;
}

// Where the Vostrin record keeps fewer characters than a value has, the value would be
// cut and the call would go elsewhere: refuse it instead.
void CheckLength(const std::string& cp, size_t max, const char* what) {
    if (cp.size() > max)
        FailCall(kErrCall, std::string(what) + " supera " + std::to_string(max) + " caracteres");
}

int32_t StopRequested(void* stop) {
    return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

struct Outcome {
    bool ok = false;
    std::string reply;  // code-page bytes
    std::string error;  // the transaction's error text
};

Outcome RunTransaction(const std::string& host, const std::string& service,
                       const std::string& workSpace, const std::string& request,
                       const CheckCodeSettings& checkCode) {
    Outcome out;
    VaskTpInfo info{};
    VaskTpSetInfoCallType(&info, 1);
    VaskTpSetInfoHost(&info, host.c_str());
    VaskTpSetInfoTxid(&info, "");
    VaskTpSetInfoUid(&info, "");
    VaskTpSetInfoPasswd(&info, "");
    VaskTpSetInfoError(&info, "");
    VaskTpSetInfoStatus(&info, 1);
    VaskTpSetInfoService(&info, service.c_str());
    VaskTpSetInfoWrkSpc(&info, workSpace.c_str());
    VaskTpData req{};
    VaskTpData rep{};
    VaskTpSetDataMessage(&req, nullptr, 0);
    VaskTpSetDataMessage(&rep, nullptr, 0);
    VaskTpSetDataMessage(&req, request.c_str(), static_cast<int32_t>(request.size() + 1));
    std::string code = CheckCode(VaskTpGetDataMessage(&req),
                                 static_cast<size_t>(VaskTpGetDataLen(&req)), checkCode);
    VaskTpSetInfoUid(&info, code.c_str());
    if (VaskTpCall(&info, &req, &rep) == 1) {
        const char* bytes = VaskTpGetDataMessage(&rep);
        size_t len = static_cast<size_t>(VaskTpGetDataLen(&rep));
        out.reply = bytes ? std::string(bytes, strnlen(bytes, len)) : std::string();
        out.ok = true;
    } else {
        GblErrorSet(VaskTpGetInfoError(&info));
        out.error = GblErrorGet();
    }
    DmmFree(VaskTpGetDataMessage(&req));
    DmmFree(VaskTpGetDataMessage(&rep));
    return out;
}

}  // namespace

SrvBuf::SrvBuf() : buf_(BufCreate()) {
    // Registration is counted: a nested buffer on the same thread keeps the context.
    EheInitThread();
}

SrvBuf::~SrvBuf() {
    BufFree(buf_);
    EheDeInitThread();
}

BufRec* SrvBuf::Buffer() const {
    if (buf_ == nullptr) Fail(kErrNoBuffer);
    return buf_;
}

int16_t SrvBuf::MaxLine() const {
    return static_cast<int16_t>(BufGetMaxLine(Buffer()));
}

int16_t SrvBuf::MaxField(int16_t line) const {
    BufRec* b = Buffer();
    if (line < 0 || line >= MaxLine()) Fail(kErrBadLine);
    return static_cast<int16_t>(BufGetMaxField(b, static_cast<uint16_t>(line)));
}

std::string SrvBuf::SepBuffer() const {
    return OneChar(sepBuffer_);
}
void SrvBuf::SetSepBuffer(const std::string& v) {
    sepBuffer_ = FirstByte(v);
}
std::string SrvBuf::SepLine() const {
    return OneChar(sepLine_);
}
void SrvBuf::SetSepLine(const std::string& v) {
    sepLine_ = FirstByte(v);
}
std::string SrvBuf::SepField() const {
    return OneChar(sepField_);
}
void SrvBuf::SetSepField(const std::string& v) {
    sepField_ = FirstByte(v);
}
std::string SrvBuf::SepReplace() const {
    return OneChar(sepReplace_);
}
void SrvBuf::SetSepReplace(const std::string& v) {
    sepReplace_ = FirstByte(v);
}

void SrvBuf::FromStr(const std::string& text) {
    Buffer();
    if (text.empty()) Fail(kErrBadString);
    std::string why;
    BufRec* parsed = Parse(sepField_, sepLine_, sepBuffer_, rt::Utf8ToCp1252(text), &why);
    if (parsed == nullptr) Raise(kErrMakeBuffer, why);  // the old buffer stays
    BufFree(buf_);
    buf_ = parsed;
}

std::string SrvBuf::BufferText() const {
    char* t = BufToStr(sepField_, sepLine_, sepBuffer_, Buffer());
    if (t == nullptr) Fail(kErrMakeString);
    std::string s;
    if (conCatSep_ != 0) s = {sepField_, sepLine_, sepBuffer_};
    s += t;
    DmmFree(t);
    return s;
}

std::string SrvBuf::ToStr() const {
    return rt::Cp1252ToUtf8(BufferText());
}

void SrvBuf::SetField(int16_t line, int16_t field, const std::string& value) {
    BufRec* b = Buffer();
    if (line < 0 || line >= static_cast<int32_t>(kIndexLimit)) Fail(kErrBadLine);
    if (field < 0 || field >= static_cast<int32_t>(kIndexLimit)) Fail(kErrBadField);
    // Converted first, so that no byte of a UTF-8 sequence is taken for a separator.
    std::string cp = rt::Utf8ToCp1252(value);
    for (char sep : {sepBuffer_, sepField_, sepLine_})
        for (char& c : cp)
            if (c == sep) c = sepReplace_;
    BufSetField(b, static_cast<uint16_t>(line), static_cast<uint16_t>(field), cp.c_str());
}

std::string SrvBuf::GetField(int16_t line, int16_t field) {
    BufRec* b = Buffer();
    int16_t maxLine = MaxLine();
    if (line < 0 || line > maxLine) Fail(kErrBadLine);
    int16_t maxField = line < maxLine ? static_cast<int16_t>(BufGetMaxField(b, line)) : 0;
    if (field < 0 || field > maxField) Fail(kErrBadField);
    char* t = BufGetField(b, static_cast<uint16_t>(line), static_cast<uint16_t>(field));
    if (t == BUF_NO_FIELD) Fail(kErrBadString);
    return rt::Cp1252ToUtf8(t);
}

void SrvBuf::Clear() {
    BufClear(Buffer());
}

void SrvBuf::Call() {
    WaitHooks hooks = Hooks();
    Busy busy(hooks);
    if (buf_ == nullptr) FailCall(kErrNoBuffer, Text(kErrNoBuffer));
    if (host_.empty()) FailCall(kErrNoHost, Text(kErrNoHost));
    if (service_.empty()) FailCall(kErrNoService, Text(kErrNoService));
    if (workSpace_.empty()) FailCall(kErrNoWorkSpace, Text(kErrNoWorkSpace));
    std::string host = rt::Utf8ToCp1252(host_);
    std::string service = rt::Utf8ToCp1252(service_);
    std::string workSpace = rt::Utf8ToCp1252(workSpace_);
    CheckLength(host, VASKTP_HOST_MAX, "El nombre del Host");
    CheckLength(service, VASKTP_SERVICE_MAX, "El nombre del servicio");
    CheckLength(workSpace, VASKTP_WRKSPC_MAX, "El Area de Trabajo");

    std::string request = BufferText();
    if (finBuffer_ == 0 && !request.empty()) request.pop_back();
    DebugStdWrite("WENDAR = Host[%s] Servicio[%s] Instacia [%s], Dato [%s]", host.c_str(),
                  service.c_str(), workSpace.c_str(), request.c_str());

    if (!checkCode_) {
        try {
            checkCode_ = LoadCheckCodeSettings();
        } catch (const rt::Error& e) {
            DebugStdWrite("WENDAR = %s", e.Description().c_str());
            GblErrorSet(e.Description().c_str());
            FailCall(kErrCall, e.Description());
        }
    }
    Outcome out;
    // On the helper thread the transaction has a Vostrin context of its own; its error
    // text comes back with the outcome and becomes this thread's last error text. Its
    // socket waits end early once `stop` is set.
    RunPumped(hooks, [&](const std::atomic<bool>& stop, bool helper) {
        if (!helper) {
            out = RunTransaction(host, service, workSpace, request, *checkCode_);
            return;
        }
        EheInitThread();
        SessionSetCancel(StopRequested, const_cast<std::atomic<bool>*>(&stop));
        try {
            out = RunTransaction(host, service, workSpace, request, *checkCode_);
        } catch (...) {
            SessionSetCancel(nullptr, nullptr);
            EheDeInitThread();
            throw;
        }
        SessionSetCancel(nullptr, nullptr);
        EheDeInitThread();
    });
    if (!out.ok && hooks.pump) GblErrorSet(out.error.c_str());
    if (!out.ok) FailCall(kErrCall, rt::Cp1252ToUtf8(GblErrorGet()));

    DebugStdWrite("WENDAR = Resultado [%s]", out.reply.c_str());
    std::string why;
    BufRec* parsed = Parse(sepField_, sepLine_, sepBuffer_, out.reply, &why);
    if (parsed == nullptr) {
        DebugStdWrite("WENDAR = %s", why.c_str());
        FailCall(kErrMakeBuffer, why);  // the request stays in the buffer
    }
    BufFree(buf_);
    buf_ = parsed;
}

std::shared_ptr<ISrvBuf> CreateSrvBuf() {
    return std::make_shared<SrvBuf>();
}

namespace {

com::ClassInfo Info() {
    return {.clsid = kClsid,
            .progId = kProgIdVersioned,
            .versionIndependentProgId = kProgId,
            .description = "SrvBuf Class",
            .typeLibId = kLibId,
            .threadingModel = "Apartment"};
}

com::TypeLibInfo TypeLib() {
    return {.libId = kLibId, .helpString = "Wendar32 3.0 Type Library"};
}

// Files the class when the library is loaded.
[[maybe_unused]] const bool g_registered = (RegisterClasses(), true);

}  // namespace

void RegisterClasses() {
    com::RegisterClass<ISrvBuf>(Info(), CreateSrvBuf);
}

long RegisterServer(const std::string& modulePath) {
    return com::RegisterServer({Info()}, TypeLib(), modulePath);
}

long UnregisterServer() {
    return com::UnregisterServer({Info()}, TypeLib());
}

void SetWaitHooks(WaitHooks hooks) {
    std::lock_guard<std::mutex> guard(g_hooksLock);
    g_hooks = std::move(hooks);
}

void RunWaiting(const std::function<void(const std::atomic<bool>& stop, bool helper)>& work) {
    WaitHooks hooks = Hooks();
    Busy busy(hooks);
    RunPumped(hooks, work);
}

}  // namespace wendar32
