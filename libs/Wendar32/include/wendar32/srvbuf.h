#pragma once
// The service buffer: a table of lines and fields of text that is sent as the request
// of a named customs service and replaced by its answer.
//
// Texts cross this interface as UTF-8; inside, the buffer holds Windows-1252 bytes,
// the code page of the wire, with the separators 0xC9 (field), 0xCA (line) and 0xCB
// (buffer), which read "É", "Ê" and "Ë" through the interface. A member that fails
// throws rt::Error with the failure result as its number (minus the error number,
// for example -111), the source "Wendar32.SrvBuf.1" and the original's text.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "com/com.h"

struct BufRec;

namespace wendar32 {

inline constexpr const char* kProgId = "Wendar32.SrvBuf";
inline constexpr const char* kProgIdVersioned = "Wendar32.SrvBuf.1";
inline constexpr const char* kClsid = "{B7D2E4A1-6C3F-4E8B-9A52-1F0C7D3E8B64}";
inline constexpr const char* kIid = "{B7D2E4A2-6C3F-4E8B-9A52-1F0C7D3E8B64}";
inline constexpr const char* kLibId = "{B7D2E4A0-6C3F-4E8B-9A52-1F0C7D3E8B64}";
inline constexpr const char* kInterfaceName = "ISrvBuf";

// Error numbers; a failing member throws rt::Error with minus the number.
inline constexpr long kErrNoBuffer = 101;
inline constexpr long kErrBadLine = 103;
inline constexpr long kErrBadString = 104;
inline constexpr long kErrMakeBuffer = 105;
inline constexpr long kErrMakeString = 106;
inline constexpr long kErrBadField = 107;
inline constexpr long kErrNoHost = 108;
inline constexpr long kErrNoService = 109;
inline constexpr long kErrNoWorkSpace = 110;
inline constexpr long kErrCall = 111;

// The request check code: ten printable characters derived from the request bytes
// (the request text with its NUL, the length counting the NUL).
struct CheckCodeSettings {
    std::string text;  // seven printable ASCII characters
    int modulus;
    int offset;
};
class ISrvBuf {
  public:
    virtual ~ISrvBuf() = default;

    virtual std::string Host() const = 0;
    virtual void SetHost(const std::string& v) = 0;
    virtual std::string Service() const = 0;
    virtual void SetService(const std::string& v) = 0;
    virtual std::string WorkSpace() const = 0;
    virtual void SetWorkSpace(const std::string& v) = 0;
    // Highest line index used + 1; 0 for an empty buffer.
    virtual int16_t MaxLine() const = 0;
    // Highest field index used in the line + 1; 0 for a missing line.
    virtual int16_t MaxField(int16_t line) const = 0;
    // Separators: the put keeps the first character (in the code page), the get gives it.
    virtual std::string SepBuffer() const = 0;
    virtual void SetSepBuffer(const std::string& v) = 0;
    virtual std::string SepLine() const = 0;
    virtual void SetSepLine(const std::string& v) = 0;
    virtual std::string SepField() const = 0;
    virtual void SetSepField(const std::string& v) = 0;
    // When not 0, the three separators go in front of the text of ToStr and Call.
    virtual long ConCatSep() const = 0;
    virtual void SetConCatSep(long v) = 0;
    // Replaces the buffer by the one parsed from the buffer text.
    virtual void FromStr(const std::string& text) = 0;
    virtual std::string ToStr() const = 0;
    // Stores a value; separator characters inside it become SepReplace.
    virtual void SetField(int16_t line, int16_t field, const std::string& value) = 0;
    // The text of an existing field (which may be empty).
    virtual std::string GetField(int16_t line, int16_t field) = 0;
    virtual void Clear() = 0;
    // Sends the buffer to Service on Host and WorkSpace and replaces it by the answer.
    virtual void Call() = 0;
    // When 0, Call sends the request without its final buffer separator.
    virtual long FinBuffer() const = 0;
    virtual void SetFinBuffer(long v) = 0;
    virtual std::string SepReplace() const = 0;
    virtual void SetSepReplace(const std::string& v) = 0;
};

// Every failing member also sets the thread's error information (com::GetErrorInfo)
// with the description, the source "Wendar32.SrvBuf.1" and the interface "ISrvBuf".
class SrvBuf final : public ISrvBuf, public com::ISupportErrorInfo {
  public:
    SrvBuf();
    ~SrvBuf() override;
    SrvBuf(const SrvBuf&) = delete;
    SrvBuf& operator=(const SrvBuf&) = delete;

    std::string Host() const override { return host_; }
    void SetHost(const std::string& v) override { host_ = v; }
    std::string Service() const override { return service_; }
    void SetService(const std::string& v) override { service_ = v; }
    std::string WorkSpace() const override { return workSpace_; }
    void SetWorkSpace(const std::string& v) override { workSpace_ = v; }
    int16_t MaxLine() const override;
    int16_t MaxField(int16_t line) const override;
    std::string SepBuffer() const override;
    void SetSepBuffer(const std::string& v) override;
    std::string SepLine() const override;
    void SetSepLine(const std::string& v) override;
    std::string SepField() const override;
    void SetSepField(const std::string& v) override;
    long ConCatSep() const override { return conCatSep_; }
    void SetConCatSep(long v) override { conCatSep_ = v; }
    void FromStr(const std::string& text) override;
    std::string ToStr() const override;
    void SetField(int16_t line, int16_t field, const std::string& value) override;
    std::string GetField(int16_t line, int16_t field) override;
    void Clear() override;
    void Call() override;
    long FinBuffer() const override { return finBuffer_; }
    void SetFinBuffer(long v) override { finBuffer_ = v; }
    std::string SepReplace() const override;
    void SetSepReplace(const std::string& v) override;

    bool InterfaceSupportsErrorInfo(std::string_view interfaceName) const override {
        return interfaceName == kInterfaceName;
    }

  private:
    BufRec* Buffer() const;
    std::string BufferText() const;  // code-page bytes, with ConCatSep applied
    bool Transact(const std::string& request, std::string* reply);

    std::string host_;
    std::string service_;
    std::string workSpace_;
    char sepBuffer_ = static_cast<char>(0xCB);
    char sepLine_ = static_cast<char>(0xCA);
    char sepField_ = static_cast<char>(0xC9);
    char sepReplace_ = 'E';
    long conCatSep_ = 0;
    long finBuffer_ = 1;
    BufRec* buf_ = nullptr;
    std::optional<CheckCodeSettings> checkCode_;  // read at the first Call
};

// Creates a service buffer. The class is also in the com factory table under its
// class id and both ProgIDs (com::Create<ISrvBuf>("Wendar32.SrvBuf")) once the library
// is loaded; RegisterClasses files it again for callers that create nothing directly.
std::shared_ptr<ISrvBuf> CreateSrvBuf();
void RegisterClasses();
// Self-registration of the class and its type library in the registry store's classes
// root; 0 or the store's failure code negated.
long RegisterServer(const std::string& modulePath);
long UnregisterServer();

// How Call waits: `busy` is called when a call starts and what it returns is held until
// the call ends, whatever way it ends (the wait cursor as a scope); when `pump` is set, the
// transaction runs on a helper thread while the calling thread calls `pump` about every 20 ms, so a
// window's event loop keeps running. With the pump, `cancelled` (when set) is asked between pumps:
// true when the user has cancelled the wait, which ends the call within about 100 ms with error
// 111. A pump or cancel hook that throws ends the call too, and its exception reaches Call's
// caller.
struct WaitHooks {
    std::function<std::shared_ptr<void>()> busy;
    std::function<void()> pump;
    std::function<bool()> cancelled;
};
void SetWaitHooks(WaitHooks hooks);

// Runs `work` as Call runs its transaction: under the busy hook, and with a pump on a
// helper thread while the calling thread pumps. `stop` becomes true once the user
// cancels or a hook throws; work that waits must then end soon. `helper` tells whether
// work runs on the helper thread. The hook's exception, or work's, reaches the caller.
void RunWaiting(const std::function<void(const std::atomic<bool>& stop, bool helper)>& work);

// The RC4 stream cipher of the check code, for the other libraries that encipher with
// it. Requires a key of at least one byte.
class Rc4 {
  public:
    Rc4(const uint8_t* key, size_t len);
    uint8_t Next();
    // Enciphers or deciphers the bytes in place.
    void Apply(std::string& bytes);

  private:
    uint32_t i_ = 0;
    uint32_t j_ = 0;
    std::array<uint8_t, 256> s_{};
};

// Registry store, HKEY_LOCAL_MACHINE "Software\Ralvec\Wendar32": "CheckText",
// "CheckModulus", "CheckOffset"; a missing or unreadable value takes its default. A
// modulus and offset that would give a character outside 0x21 to 0x7D (a blank, the "~"
// of the stream) are refused: rt::Error -111 with a text that names them.
CheckCodeSettings LoadCheckCodeSettings();
std::string CheckCode(const char* bytes, size_t len, const CheckCodeSettings& settings);
std::string CheckCode(const char* bytes, size_t len);

}  // namespace wendar32
