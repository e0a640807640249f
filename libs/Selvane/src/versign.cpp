/*
 * Signs texts and checks signatures with OpenSSL, reading the key from its PEM file on every call.
 * VerifySign and Sign are thin shells that test the result pointer and turn exceptions into
 * results, while Verify and SignBytes do the work. Both pass the text through SignedBytes first,
 * so the two sides hash the same bytes. DecodeOneLine and EncodeOneLine convert between the base64
 * text and the raw signature. The end of the file files the class with the factory at load time
 * and writes or removes its registry entries.
 */
#include "selvane/versign.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "rt/encoding.h"
#include "rt/folders.h"

namespace selvane {
namespace {

// Closes the key file as well, since freeing a file BIO closes what it opened.
struct BioFree {
    void operator()(BIO* b) const { BIO_free_all(b); }
};
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Bio = std::unique_ptr<BIO, BioFree>;
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// Appends ">> message" to the trace file; a file that cannot be opened drops it.
void Trace(std::string_view message) {
    const std::string line = ">> " + std::string(message) + "\n";
    const std::string path = TracePath().string();
    // O_APPEND puts each write at the current end of the file, so several writers do not overwrite
    // one another. The mode 0600 counts only when this call creates the file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const char* p = line.data();
    size_t left = line.size();
    // A write may take only part of the line, so the loop goes on from the first byte not yet
    // written. An interrupted write is repeated; any other failure drops the rest of the line.
    while (left > 0) {
        ssize_t k = ::write(fd, p, left);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        p += static_cast<size_t>(k);
        left -= static_cast<size_t>(k);
    }
    ::close(fd);
}

// The bytes that are signed: the text in Windows-1252, up to the first zero byte.
std::string SignedBytes(const std::string& text) {
    std::string bytes = rt::Utf8ToCp1252(text);
    // The cut comes after the conversion and before hashing: "abc", a zero byte and "def" are
    // signed as "abc".
    if (size_t nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
    return bytes;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// Decodes base64 in its one-line form: groups of four characters of the alphabet,
// "=" only as the fill at the very end. Anything else (line breaks, blanks, other
// characters, a short group) is no signature: nullopt.
std::optional<std::string> DecodeOneLine(std::string_view text) {
    // A signature of 256 bytes, for example, is 86 groups or 344 characters, the last two of them
    // "=".
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    // Counts at most two fill characters. A third "=" stays in the part checked below and is
    // refused there, as is one in the middle.
    size_t fill = 0;
    while (fill < 2 && text[text.size() - 1 - fill] == '=') ++fill;
    // This check has to come before EVP_DecodeBlock, which by itself tolerates white space around
    // the text.
    for (size_t i = 0; i < text.size() - fill; ++i) {
        if (!IsBase64Char(text[i])) return std::nullopt;
    }
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts fill characters as zero bytes, so they are taken off here: "QQ=="
    // gives n = 3 and fill = 2, which leaves the single byte "A".
    out.resize(static_cast<size_t>(n) - fill);
    return out;
}

// No pass phrase is ever asked for: an enciphered private key is not readable.
int NoPassPhrase(char*, int, int, void*) {
    // Without a callback OpenSSL would use its own, which prompts on the terminal and could block
    // the calling process.
    return 0;
}

// The order of the checks decides what is traced. A signature that is too long is reported before
// the key file is touched; a malformed or empty one is only answered after the key has been read,
// so a bad key file is traced in that case too.
int32_t Verify(const std::string& text, const std::string& signedtext, const std::string& keyfile) {
    const std::string bytes = SignedBytes(text);
    const std::optional<std::string> signature = DecodeOneLine(signedtext);
    if (signature && signature->size() > kMaxSignatureBytes) {
        Trace("Error 3 - la firma supera los 3072 bytes");
        return 0;
    }
    Bio file(BIO_new_file(keyfile.c_str(), "r"));
    if (!file) {
        Trace("Error 1 - inicializando public_key bio");
        return 0;
    }
    // Accepts only a PEM block holding a public key; a private key file ends in "Error 2".
    Key key(PEM_read_bio_PUBKEY(file.get(), nullptr, NoPassPhrase, nullptr));
    file.reset();
    if (!key) {
        Trace("Error 2 - inicializando public_key evp");
        return 0;
    }
    if (!signature || signature->empty()) return 0;
    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx) return 0;
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1) return 0;
    // EVP_DigestVerify gives 1 for a match, 0 for a mismatch and may give other values for errors,
    // so only 1 counts as valid.
    const int ok = EVP_DigestVerify(
        ctx.get(), reinterpret_cast<const unsigned char*>(signature->data()), signature->size(),
        reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return ok == 1 ? 1 : 0;
}

// The signature bytes, or nullopt after tracing why there are none.
std::optional<std::string> SignBytes(const std::string& text, const std::string& keyfile) {
    const std::string bytes = SignedBytes(text);
    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx) {
        Trace("Error 0.- No puedo inicializar el metodo de HASHing");
        return std::nullopt;
    }
    Bio file(BIO_new(BIO_s_file()));
    if (!file) {
        Trace("ERROR 1.- No puedo crear el BIO de la clave");
        return std::nullopt;
    }
    if (BIO_read_filename(file.get(), keyfile.c_str()) <= 0) {
        Trace("ERROR 2.- No puedo leer el archivo de la clave privada");
        return std::nullopt;
    }
    Key key(PEM_read_bio_PrivateKey(file.get(), nullptr, NoPassPhrase, nullptr));
    file.reset();
    if (!key) {
        Trace("ERROR 3.- No puedo obtener la clave privada del archivo (aunque lo puede abrir)");
        return std::nullopt;
    }
    // For an RSA key this is the length of the modulus in bytes: a 2048-bit key gives 256.
    const int size = EVP_PKEY_get_size(key.get());
    if (size < 0) {
        Trace("ERROR - No puedo obtener el tamanio de la llave");
        return std::nullopt;
    }
    if (static_cast<size_t>(size) > kMaxSignatureBytes) {
        Trace("ERROR 4.- La firma de la clave supera los 3072 bytes");
        return std::nullopt;
    }
    std::string signature(static_cast<size_t>(size), '\0');
    // Goes in as the room available and comes back as the bytes written, to which the buffer is
    // then cut.
    size_t length = signature.size();
    if (EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1) {
        Trace("ERROR 5.- No puedo hacer la firma");
        return std::nullopt;
    }
    signature.resize(length);
    return signature;
}

std::string EncodeOneLine(const std::string& bytes) {
    if (bytes.empty()) return {};
    // Four characters for each started group of three bytes, and one more for the zero that
    // EVP_EncodeBlock appends. 256 bytes need 4 * 86 + 1 = 345; the call returns 344 and the
    // resize drops the zero.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

std::filesystem::path TracePath() {
    return rt::folders::Trace() / "sign.trc";
}

long versign::VerifySign(const std::string& text, const std::string& signedtext,
                         const std::string& keyfile, int32_t* salida) {
    if (!salida) return kNullPointer;
    try {
        *salida = Verify(text, signedtext, keyfile);
    } catch (const std::exception&) {
        *salida = 0;
    }
    return kOk;
}

long versign::Sign(const std::string& text, const std::string& keyfile, std::string* salida) {
    if (!salida) return kNullPointer;
    try {
        const std::optional<std::string> signature = SignBytes(text, keyfile);
        *salida = signature ? EncodeOneLine(*signature) : std::string();
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    return kOk;
}

// --- factory and registration ------------------------------------------------

namespace {

// Shared by the factory entry, the registration and its removal, so that all three use the same
// identifiers.
com::ClassInfo Info() {
    return {.clsid = kClsid,
            .progId = kProgIdVersioned,
            .versionIndependentProgId = kProgId,
            .description = "versign Class",
            .typeLibId = kLibId,
            .threadingModel = "Both"};
}

com::TypeLibInfo TypeLib() {
    return {.libId = kLibId, .helpString = "Selvane 1.0 Type Library"};
}

}  // namespace

bool RegisterClasses() {
    // The initializer below and any explicit caller both come through here; the flag lets only the
    // first one file the class.
    static std::once_flag once;
    std::call_once(once, [] {
        com::RegisterClass<Iversign>(Info(), [] { return std::make_shared<versign>(); });
    });
    return true;
}

namespace {
// Its initialization is the whole purpose: it runs RegisterClasses when the library is loaded, and
// nothing reads the value.
[[maybe_unused]] const bool g_registeredAtLoad = RegisterClasses();
}  // namespace

long DllRegisterServer() {
    // The address of a function in this library lets the registration find the path of the module
    // that contains it.
    return com::RegisterServer(
        {Info()}, TypeLib(), com::ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer)));
}

long DllUnregisterServer() {
    return com::UnregisterServer({Info()}, TypeLib());
}

}  // namespace selvane
