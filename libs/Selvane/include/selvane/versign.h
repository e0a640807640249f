#pragma once
// The signing library: RSA signatures (PKCS #1 v1.5 over SHA-1) of a text, with the
// keys in PEM files and the signature as base64 on one line. The logon checks the
// token of the web pages with VerifySign; Sign is the other side of the exchange.
//
// Texts cross the interface as UTF-8 and are signed as their Windows-1252 bytes, up
// to the first zero byte. No failure reaches the caller as an error: VerifySign
// answers 0 and Sign an empty text, and the cause is appended to the trace file
// TracePath() (">> " and the message, one line each).
#include <cstdint>
#include <filesystem>
#include <string>

#include "com/com.h"

namespace selvane {

inline constexpr const char* kProgId = "Selvane.versign";
inline constexpr const char* kProgIdVersioned = "Selvane.versign.1";
inline constexpr const char* kClsid = "{AA89F2AC-49AA-4C3F-8DA3-82ACC2A3BF37}";
inline constexpr const char* kLibId = "{1678FD61-AFB7-450C-90BB-6FA744D8BBB8}";
inline constexpr const char* kInterfaceName = "Iversign";

// Dispatch identifiers of Iversign.
namespace dispid {
inline constexpr int VerifySign = 1;
inline constexpr int Sign = 2;
}  // namespace dispid

// Results of the members.
inline constexpr long kOk = 0;
inline constexpr long kOutOfMemory = static_cast<int32_t>(0x8007000E);
inline constexpr long kNullPointer = static_cast<int32_t>(0x80004003);

// The largest signature, in bytes, that is checked or produced.
inline constexpr size_t kMaxSignatureBytes = 3072;

class Iversign {
  public:
    virtual ~Iversign() = default;
    // "Verifica la firma de un texto utilizando la clave del archivo pasado como
    // parametro". *salida is 1 when signedtext (base64, one line) is a valid
    // signature of text under the public key (SubjectPublicKeyInfo PEM) in keyfile,
    // else 0. Returns kOk (kNullPointer when salida is null).
    virtual long VerifySign(const std::string& text, const std::string& signedtext,
                            const std::string& keyfile, int32_t* salida) = 0;
    // "Firma un texto utilizando la clave del archivo pasado como parametro".
    // *salida is the base64 signature (one line) of text under the private key
    // (PEM, without pass phrase) in keyfile, or "" when signing failed. Returns kOk,
    // kOutOfMemory when the result cannot be made (kNullPointer when salida is null).
    virtual long Sign(const std::string& text, const std::string& keyfile, std::string* salida) = 0;
};

// The class "versign Class". It keeps no state between calls.
class versign final : public Iversign {
  public:
    long VerifySign(const std::string& text, const std::string& signedtext,
                    const std::string& keyfile, int32_t* salida) override;
    long Sign(const std::string& text, const std::string& keyfile, std::string* salida) override;
};

// "sign.trc" in the Tekal folder's owner-only trace folder.
std::filesystem::path TracePath();

// Files the class in the factory table of platform/com ("Selvane.versign",
// "Selvane.versign.1", kClsid). Loading the library does this already; calling it
// makes sure the library is linked in. Idempotent.
bool RegisterClasses();

// Self-registration of the class and the type library "SELVANELib" under
// HKEY_CLASSES_ROOT of the registry store; 0 or a negative failure code.
long DllRegisterServer();
long DllUnregisterServer();

}  // namespace selvane
