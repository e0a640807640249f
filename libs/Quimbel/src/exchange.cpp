// The HTTP exchange with the product-code service over libcurl: one POST, the server's
// certificate always verified, the client certificate of the CUIT, the optional proxy,
// time-outs from the settings, the program's event loop kept running while it waits,
// and libcurl's failures numbered as the original's request object numbered them.
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "codean_internal.h"
#include "forms/host.h"
#include "rt/encoding.h"
#include "rt/folders.h"

namespace quimbel {
namespace {

// Holds the one callback shared by SetEventLoop and Perform. Being a function-local static, it is
// built at first use, so another file's static initialiser may call SetEventLoop safely early. An
// empty function means no loop is set.
std::function<void()>& EventLoop() {
    static std::function<void()> loop;
    return loop;
}

}  // namespace

// Replaces the earlier callback. Perform looks it up again on each round, so an empty function
// simply leaves the waits without a loop.
void SetEventLoop(std::function<void()> loop) {
    EventLoop() = std::move(loop);
}

namespace detail {
namespace {

// The longest single wait for network activity in Perform. With a silent server the event loop
// still gets a turn about 20 times a second; a larger value makes the program respond more slowly
// during a request.
constexpr long kPollMs = 50;

// What the TLS layer saw of the server's view of our certificate.
struct TlsWatch {
    bool certificateRequested = false;
    // -1 stands for no alert, because 0 is itself a valid alert number (close_notify).
    int alertReceived = -1;
};

// OpenSSL calls this for each protocol message in both directions. Sent messages (writeP set) are
// skipped, since only the server's side tells how it took our certificate. An alert is two bytes,
// level then description, so b[1] is the reason; a later alert overwrites an earlier one.
void WatchMessages(int writeP, int, int contentType, const void* buf, size_t len, SSL*, void* arg) {
    if (writeP || len == 0) return;
    auto* watch = static_cast<TlsWatch*>(arg);
    const auto* b = static_cast<const unsigned char*>(buf);
    if (contentType == SSL3_RT_HANDSHAKE && b[0] == SSL3_MT_CERTIFICATE_REQUEST)
        watch->certificateRequested = true;
    else if (contentType == SSL3_RT_ALERT && len >= 2)
        watch->alertReceived = b[1];
}

// libcurl calls this with the new SSL_CTX before the handshake, the only point at which the
// message callback can still see the certificate request. userptr is the TlsWatch given as
// CURLOPT_SSL_CTX_DATA and reaches WatchMessages as arg.
CURLcode InstallWatch(CURL*, void* sslctx, void* userptr) {
    auto* ctx = static_cast<SSL_CTX*>(sslctx);
    SSL_CTX_set_msg_callback(ctx, WatchMessages);
    SSL_CTX_set_msg_callback_arg(ctx, userptr);
    return CURLE_OK;
}

// The server refused our certificate, or asked for one we did not give.
bool CertificateRefused(const TlsWatch& w) {
    switch (w.alertReceived) {
        case SSL_AD_BAD_CERTIFICATE:
        case SSL_AD_UNSUPPORTED_CERTIFICATE:
        case SSL_AD_CERTIFICATE_REVOKED:
        case SSL_AD_CERTIFICATE_EXPIRED:
        case SSL_AD_CERTIFICATE_UNKNOWN:
        case SSL_AD_UNKNOWN_CA:
        case SSL_AD_ACCESS_DENIED:
        case SSL_AD_CERTIFICATE_REQUIRED:
            return true;
        // This alert is also sent for reasons such as no common cipher, so it counts as a refusal
        // only if the server had asked for a certificate.
        case SSL_AD_HANDSHAKE_FAILURE:
            return w.certificateRequested;
        default:
            return false;
    }
}

struct Mapped {
    long code;
    const char* text;  // nullptr: "Sin Descripcion. [%ld]"
};

// The order of the tests decides the result, since one failure can fit several. A CURLE_RECV_ERROR
// with status 0 after a certificate request gives kClientCertificate; the same error without the
// request falls through to the switch and gives kConnectionReset.
Mapped MapFailure(CURLcode c, long connectCode, long status, const TlsWatch& watch) {
    if (c == CURLE_OPERATION_TIMEDOUT) return {http::kTimeout, "Time out de conexión."};
    // After asking for our certificate a server that refuses it may reset the
    // connection before its alert is read: no answer at all then means the same.
    const bool resetAfterAsking = watch.certificateRequested && status == 0 &&
                                  (c == CURLE_RECV_ERROR || c == CURLE_SEND_ERROR);
    if (CertificateRefused(watch) || resetAfterAsking || c == CURLE_SSL_CERTPROBLEM)
        return {http::kClientCertificate, "Usuario no habilitado para el servicio"};
    // 407 is the proxy's answer to CONNECT when it wants other credentials. For an https address
    // libcurl reports it as a failed transfer, so the code is looked at here and not with the
    // reply's status.
    if (c == CURLE_LOGIN_DENIED || connectCode == 407)
        return {http::kLoginDenied, "Usuario no habilitado para el servicio"};
    switch (c) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return {http::kNameNotResolved,
                    "El nombre del servidor o su dirección no puede ser resuelta."};
        case CURLE_COULDNT_CONNECT:
            return {http::kCannotConnect, "La conexión con el servidor no pudo ser establecida."};
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
            return {http::kConnectionReset,
                    "La conexión con el servidor fue terminada abrutamente."};
        default:
            return {http::Other(static_cast<int>(c)), nullptr};
    }
}

// Called once per chunk of the body, so it appends. Returning anything but size * n would make
// libcurl abort the transfer with a write error.
size_t Collect(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

// Gets one header line per call, not terminated by a null. The name is compared in lower case
// because header names ignore case. A later Content-Type replaces an earlier one, so the final
// response's wins when several header blocks arrive.
size_t CollectHeader(char* data, size_t size, size_t n, void* out) {
    std::string_view line(data, size * n);
    constexpr std::string_view kName = "content-type:";
    if (line.size() > kName.size()) {
        std::string head(line.substr(0, kName.size()));
        for (char& ch : head) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (head == kName) *static_cast<std::string*>(out) = std::string(line.substr(kName.size()));
    }
    return size * n;
}

// The encoding a reply names: its XML declaration, else its Content-Type's charset.
std::string NamedEncoding(std::string_view bytes, const std::string& contentType) {
    auto lowered = [](std::string_view s) {
        std::string out(s);
        for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return out;
    };
    // Only the first 200 bytes are lowered and searched, enough for a declaration without copying
    // a long reply.
    const std::string head = lowered(bytes.substr(0, std::min<size_t>(bytes.size(), 200)));
    // Skips blanks, equals sign and quotes after the key, then takes letters, digits, '-' and '_'.
    // From encoding="iso-8859-1" it returns iso-8859-1, stopping at the closing quote; a missing
    // key gives "".
    auto valueAfter = [](const std::string& s, std::string_view key) -> std::string {
        const size_t at = s.find(key);
        if (at == std::string::npos) return {};
        size_t b = at + key.size();
        while (b < s.size() && (s[b] == ' ' || s[b] == '=' || s[b] == '"' || s[b] == '\'')) ++b;
        size_t e = b;
        while (e < s.size() &&
               (std::isalnum(static_cast<unsigned char>(s[e])) || s[e] == '-' || s[e] == '_'))
            ++e;
        return s.substr(b, e - b);
    };
    // rfind with a start position matches only at or before it, and only blanks stand before it,
    // so this asks whether the text begins with "<?xml" after leading blanks.
    if (head.rfind("<?xml", head.find_first_not_of(" \t\r\n")) != std::string::npos) {
        const size_t end = head.find("?>");
        const std::string decl = valueAfter(head.substr(0, end), "encoding");
        if (!decl.empty()) return decl;
    }
    return valueAfter(lowered(contentType), "charset");
}

// The reply as text: bytes in the encoding it names (UTF-8 when it names none, or one
// other than the Latin ones), then through Windows-1252.
std::string ReplyText(const std::string& bytes, const std::string& contentType) {
    const std::string enc = NamedEncoding(bytes, contentType);
    // The names arrive in lower case from NamedEncoding. Windows-1252 serves for ISO-8859-1 and
    // ASCII too: they agree on all printable characters and differ only in 0x80 to 0x9F.
    if (enc == "iso-8859-1" || enc == "latin1" || enc == "windows-1252" || enc == "cp1252" ||
        enc == "us-ascii")
        return rt::Cp1252ToUtf8(bytes);
    return ThroughCp1252(bytes);
}

// The client certificate file of a CUIT, or "" when there is none to give. A CUIT
// that could name another file is never used as a name.
std::string CertificateFile(const Text& cuit, std::string& problem) {
    // The length 3 is needed to include the null character in the search set; without it the
    // literal would end before it.
    if (!cuit || cuit->empty() || *cuit == "." || *cuit == ".." ||
        cuit->find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return {};
    const auto path = rt::folders::Root() / kCertFolder / (*cuit + ".pem");
    struct stat st {};
    // lstat does not follow a symbolic link, so a link fails the S_ISREG test below. A file that
    // is absent is no error: problem stays empty and the request goes out without a certificate.
    if (::lstat(path.c_str(), &st) != 0) return {};
    // 077 covers every group and other permission bit: mode 0600 passes, 0640 does not. The file
    // also holds the private key, hence the strictness.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        problem = "El certificado del cliente (" + std::string(kCertFolder) + "/" + *cuit +
                  ".pem) debe ser un archivo legible sólo por su dueño.";
        return {};
    }
    return path.string();
}

struct Curl {
    Curl() {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        easy = curl_easy_init();
        multi = curl_multi_init();
    }
    // The easy handle must leave the multi handle before either is cleaned up, and the header list
    // may go only once no transfer uses it. Each test allows for a constructor that got only one
    // handle.
    ~Curl() {
        if (multi && easy) curl_multi_remove_handle(multi, easy);
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
        if (multi) curl_multi_cleanup(multi);
    }
    Curl(const Curl&) = delete;
    Curl& operator=(const Curl&) = delete;

    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_slist* headers = nullptr;
};

// Runs the transfer, letting the program's event loop run between waits.
CURLcode Perform(Curl& c) {
    if (curl_multi_add_handle(c.multi, c.easy) != CURLM_OK) return CURLE_FAILED_INIT;
    forms::BusyScope busy;
    int running = 1;
    while (running) {
        if (curl_multi_perform(c.multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
        if (!running) break;
        // Returns early when a socket is ready, so kPollMs does not slow down a busy transfer.
        if (curl_multi_poll(c.multi, nullptr, 0, kPollMs, nullptr) != CURLM_OK)
            return CURLE_FAILED_INIT;
        // Runs on the calling thread in the middle of the request, so handlers it dispatches can
        // run before GetDataFUrlHttpServer has returned.
        if (EventLoop()) EventLoop()();
    }
    int left = 0;
    // The transfer's own result comes only through this message; the codes of curl_multi_perform
    // tell about the multi handle alone.
    while (CURLMsg* m = curl_multi_info_read(c.multi, &left))
        if (m->msg == CURLMSG_DONE && m->easy_handle == c.easy) return m->data.result;
    return CURLE_FAILED_INIT;
}

// An absent, zero or negative setting gives the fallback. Zero must not reach libcurl, where it
// would mean no total limit.
int Seconds(std::optional<int32_t> setting, int fallback) {
    return setting && *setting > 0 ? *setting : fallback;
}

}  // namespace

// Each false return leaves an error recorded, and reply is assigned only on success.
bool CodEan::GetDataFUrlHttpServer(const std::string& path, const std::string& body,
                                   std::string& reply) {
    static constexpr const char* kUnexpected = "Error inesperado en GetDataFUrlHttpServer().";
    Curl c;
    if (!c.easy || !c.multi) {
        Record(kCreationFailure, kUnexpected);
        return false;
    }
    bool unreadable = false;
    const std::string base = ReadString(kValueUrlCodigo, &unreadable);
    if (base.empty()) {
        // A failed read keeps the registry's own code and text.
        if (!unreadable) Record(kCreationFailure, "Falta la dirección del servicio (UrlCodigo).");
        return false;
    }
    const std::string url = base + path;
    std::string problem;
    const std::string certificate = CertificateFile(cuit_, problem);
    if (!problem.empty()) {
        Record(kCreationFailure, problem);
        return false;
    }

    std::string received, contentType;
    TlsWatch watch;
    bool ok = curl_easy_setopt(c.easy, CURLOPT_URL, url.c_str()) == CURLE_OK;
    // Stops setting options after the first failure; ok is tested once, after the last. The value
    // goes to a variadic function with its deduced type, so numbers must be written as long (1L)
    // or curl_off_t, and a plain int would be wrong.
    const auto set = [&](CURLoption o, auto v) {
        ok = ok && curl_easy_setopt(c.easy, o, v) == CURLE_OK;
    };
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDS, body.data());
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // Without this file libcurl's default authorities apply; verification stays on either way.
    const auto ca = rt::folders::Root() / kCertFolder / kCaFile;
    if (std::error_code ec; std::filesystem::is_regular_file(ca, ec))
        set(CURLOPT_CAINFO, ca.c_str());
    if (!certificate.empty()) {
        set(CURLOPT_SSLCERT, certificate.c_str());
        set(CURLOPT_SSLCERTTYPE, "PEM");
        set(CURLOPT_SSLKEY, certificate.c_str());
        set(CURLOPT_SSLKEYTYPE, "PEM");
    }
    set(CURLOPT_SSL_CTX_FUNCTION, InstallWatch);
    set(CURLOPT_SSL_CTX_DATA, static_cast<void*>(&watch));
    c.headers = curl_slist_append(c.headers, "Content-type: text/xml");
    // A name without a value removes the header. Otherwise libcurl may send "Expect: 100-continue"
    // with larger bodies and wait for an answer before posting.
    c.headers = curl_slist_append(c.headers, "Expect:");
    set(CURLOPT_HTTPHEADER, c.headers);
    // No proxy of the environment: only the settings choose one.
    set(CURLOPT_PROXY, "");
    const std::string proxyServer = ReadString(kValueProxyServer);
    std::string proxy, proxyUser, proxyPwd;
    if (!proxyServer.empty()) {
        proxy = ProxyAddress(proxyServer, ReadPort());
        set(CURLOPT_PROXY, proxy.c_str());
        set(CURLOPT_NOPROXY, "");
        proxyUser = ReadString(kValueProxyUser);
        if (!proxyUser.empty()) {
            proxyPwd = ReadString(kValueProxyPwd);
            set(CURLOPT_PROXYUSERNAME, proxyUser.c_str());
            set(CURLOPT_PROXYPASSWORD, proxyPwd.c_str());
            set(CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
        }
    }
    // The connection time counts within the total, so a total below the connect limit ends the
    // request first.
    const int connectS = Seconds(ReadOptionalNumber(kValueTimeOutConexion), kDefaultConnectSeconds);
    const int totalS = Seconds(ReadOptionalNumber(kValueTimeOut), kDefaultTotalSeconds);
    set(CURLOPT_CONNECTTIMEOUT_MS, 1000L * connectS);
    set(CURLOPT_TIMEOUT_MS, 1000L * totalS);
    set(CURLOPT_WRITEFUNCTION, Collect);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&received));
    set(CURLOPT_HEADERFUNCTION, CollectHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&contentType));
    if (!ok) {
        Record(kCreationFailure, kUnexpected);
        return false;
    }

    const CURLcode rc = Perform(c);
    if (rc != CURLE_OK) {
        long connectCode = 0, status = 0;
        curl_easy_getinfo(c.easy, CURLINFO_HTTP_CONNECTCODE, &connectCode);
        curl_easy_getinfo(c.easy, CURLINFO_RESPONSE_CODE, &status);
        const Mapped m = MapFailure(rc, connectCode, status, watch);
        if (m.text) {
            Record(m.code, m.text);
        } else {
            char text[64];
            std::snprintf(text, sizeof text, "Sin Descripcion. [%ld]", m.code);
            Record(m.code, text);
        }
        return false;
    }
    long status = 0;
    curl_easy_getinfo(c.easy, CURLINFO_RESPONSE_CODE, &status);
    // libcurl returns CURLE_OK for any completed HTTP answer, so a 404 or 500 is caught only here.
    // Redirects are not followed either: a 302 ends as this error.
    if (status != 200 && status != 202) {
        Record(kCreationFailure,
               "No se pudo hacer POST-GET a la pagina destino. The page throw an internal "
               "error code [" +
                   std::to_string(status) + "].");
        return false;
    }
    reply = ReplyText(received, contentType);
    return true;
}

}  // namespace detail
}  // namespace quimbel
