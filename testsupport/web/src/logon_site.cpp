#include "testsupport/logon_site.h"

#include "rt/encoding.h"

namespace testsupport {
namespace {

std::string Html(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title><style>body{font-family:sans-serif;margin:0;background:#f4f6f8}"
           "#caja{position:absolute;left:40px;top:40px;width:320px;padding:16px;"
           "background:#fff;border:1px solid #8aa}label{display:block;margin-top:8px}"
           "</style></head><body>" +
           body + "</body></html>";
}

std::string LogonPage(const std::string& message) {
    std::string box = "<div id=\"caja\"><h3>Ingreso con clave fiscal</h3>" +
                      (message.empty() ? std::string() : "<p id=\"aviso\">" + message + "</p>") +
                      "<form method=\"post\" action=\"" + LogonSite::kPagIni +
                      "\"><label>CUIT/CUIL <input name=\"usuario\"></label>"
                      "<label>Clave <input name=\"clave\" type=\"password\"></label>"
                      "<p><input type=\"submit\" value=\"Ingresar\"></p></form></div>";
    return Html("Clave fiscal", box);
}

}  // namespace

LogonSite::LogonSite(const std::filesystem::path& keyDir)
    : publicKey_(keys_.WritePublic(keyDir / "pubkey.pem")) {
    HttpResponse first;
    first.body = Html("Inicio", std::string("<meta http-equiv=\"refresh\" content=\"0; url=") +
                                    kPagIni + "\"><p>Redirigiendo...</p>");
    server_.Page(kPagConex, first);
    server_.Handle(kPagIni, [this](const HttpRequest& r) { return Logon(r); });
    server_.Page(kPagCaptcha, {200, Html("Código",
                                         "<div id=\"caja\"><p>Ingrese el código de verificación "
                                         "que muestra la imagen.</p></div>")});
    server_.Page(kPagFin, {200, Html("Ingreso", "<p>Ingreso correcto.</p>")});
}

void LogonSite::SetOutcome(LogonOutcome outcome) {
    std::lock_guard<std::mutex> lock(mutex_);
    outcome_ = outcome;
}

void LogonSite::SetIdentity(LogonIdentity identity) {
    std::lock_guard<std::mutex> lock(mutex_);
    identity_ = std::move(identity);
}

std::string LogonSite::TokenXml() const {
    std::lock_guard<std::mutex> lock(mutex_);
    const LogonIdentity& i = identity_;
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><tokenTekal><cuit>" + i.cuit +
           "</cuit><cuil>" + i.cuil + "</cuil><tage>" + i.tage + "</tage><tipoTarjeta>" +
           i.tipoTarjeta + "</tipoTarjeta><timestamp>" + i.timestamp + "</timestamp></tokenTekal>";
}

std::string LogonSite::FinalQuery() const {
    const std::string bytes = rt::Utf8ToCp1252(TokenXml());
    bool forged;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        forged = outcome_ == LogonOutcome::ForgedSignature;
    }
    // A forged token: the signature covers other bytes than the token's.
    const std::string signature = keys_.SignBase64(forged ? bytes + " " : bytes);
    return "token=" + rt::Base64Encode(bytes) + "&sign=" + signature;
}

HttpResponse LogonSite::Logon(const HttpRequest& request) const {
    if (request.method != "POST") return {200, LogonPage("")};
    LogonOutcome outcome;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        outcome = outcome_;
    }
    HttpResponse r;
    switch (outcome) {
        case LogonOutcome::Token:
        case LogonOutcome::ForgedSignature:
            r.status = 302;
            r.location = std::string(kPagFin) + "?" + FinalQuery();
            break;
        case LogonOutcome::CheckCode:
            r.status = 302;
            r.location = kPagCaptcha;
            break;
        case LogonOutcome::Refused:
            r.body = LogonPage(kRefusal);
            break;
    }
    return r;
}

}  // namespace testsupport
