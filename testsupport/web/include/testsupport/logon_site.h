#pragma once
// The fiscal-password logon pages on a loopback HTTP server, as the program's web
// logon walks them: a first page that forwards to the logon page; the logon page
// with its form (user and password boxes, "Ingresar"), which posts back to itself;
// and, by the outcome the test chose, a redirect to the final page whose query holds
// "token=" with the base64 token and "&sign=" with its base64 signature (both raw,
// unescaped), a redirect to the check-code page, or the logon page again saying
// "Acceso Denegado al sistema".
//
// The token is signed with a key pair made when the site is created; its public key
// is written as <keyDir>/pubkey.pem, where the program looks for it.
#include <filesystem>
#include <string>

#include "testsupport/http_server.h"
#include "testsupport/keys.h"

namespace testsupport {

struct LogonIdentity {
    std::string cuit = "20123456786";
    std::string cuil = "20123456786";
    std::string tage = "DESP";
    std::string tipoTarjeta = "C";
    std::string timestamp = "2026-12-17T10:30:00";
};

enum class LogonOutcome {
    Token,            // redirect to the final page with a valid signature
    ForgedSignature,  // the same, signed over other bytes
    CheckCode,        // redirect to the check-code page
    Refused,          // the logon page with "Acceso Denegado al sistema"
};

class LogonSite {
  public:
    // The texts of the address that identify each page (the URLTEKAL values).
    static constexpr const char* kPagIni = "/clavefiscal/logon";
    static constexpr const char* kPagCaptcha = "/clavefiscal/codigo";
    static constexpr const char* kPagFin = "/clavefiscal/final";
    static constexpr const char* kPagConex = "/clavefiscal/inicio";
    static constexpr const char* kRefusal = "Acceso Denegado al sistema";

    explicit LogonSite(const std::filesystem::path& keyDir);

    HttpServer& Server() { return server_; }
    const RsaKeyPair& Keys() const { return keys_; }
    const std::filesystem::path& PublicKeyPath() const { return publicKey_; }
    // The first page's full address (curlpagconex).
    std::string FirstUrl() const { return server_.Url(kPagConex); }

    void SetOutcome(LogonOutcome outcome);
    void SetIdentity(LogonIdentity identity);

    // The token's XML text (UTF-8; it travels as Windows-1252 bytes).
    std::string TokenXml() const;
    // "token=<base64>&sign=<base64>" for the current identity and outcome.
    std::string FinalQuery() const;

  private:
    HttpResponse Logon(const HttpRequest& request) const;

    RsaKeyPair keys_;
    std::filesystem::path publicKey_;
    HttpServer server_;
    mutable std::mutex mutex_;
    LogonOutcome outcome_ = LogonOutcome::Token;
    LogonIdentity identity_;
};

}  // namespace testsupport
