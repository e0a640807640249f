/*
 * Checks a signed logon token and, once the signature holds, reads the identity from its XML.
 * FirmaValida leads to VerificaFirma, which decodes the base64 into texto_, has the signing
 * library check that text, and only then lets LeeToken parse it. Token and signature must be set
 * before the call.
 */
#include "server/TokenWebTekal.h"

#include <pugixml.hpp>

#include "com/com.h"
#include "rt/encoding.h"
#include "rt/error.h"
#include "selvane/versign.h"

namespace {

constexpr long kObjetoNoEstablecido = 91;  // an element of the token is missing

}  // namespace

TokenWebTekal::TokenWebTekal() {
    Limpia();
}

TokenWebTekal::~TokenWebTekal() {
    Limpia();
}

void TokenWebTekal::Limpia() {
    cuit_.clear();
    cuil_.clear();
    tipoAgente_.clear();
    tipoTarjeta_.clear();
    timeStamp_.clear();
    texto_.clear();
    valida_ = false;
}

bool TokenWebTekal::FirmaValida(const std::string& keyFile) {
    // valida_ is set only after LeeToken has returned, so a signed token that raises there is
    // checked again at the next call.
    if (!valida_) valida_ = VerificaFirma(keyFile);
    return valida_;
}

std::string TokenWebTekal::DecodificaBase64(const std::string& texto) {
    try {
        return rt::Base64Decode(texto);
    } catch (const rt::Error&) {
        // Bad base64 ends as a failed signature, not an error: the empty text still goes to
        // VerifySign.
        return {};
    }
}

std::string TokenWebTekal::Base64ATexto(const std::string& texto) {
    return rt::Cp1252ToUtf8(DecodificaBase64(texto));
}

bool TokenWebTekal::VerificaFirma(const std::string& keyFile) {
    selvane::RegisterClasses();
    auto firma = com::Create<selvane::Iversign>(selvane::kProgId);
    texto_ = Base64ATexto(tokenBase64_);
    int32_t salida = 0;
    firma->VerifySign(texto_, signBase64_, keyFile, &salida);
    if (salida != 1) return false;
    LeeToken();
    return true;
}

void TokenWebTekal::LeeToken() {
    pugi::xml_document doc;
    // texto_ is already UTF-8, so the encoding is fixed here whatever the XML declaration names.
    const pugi::xml_parse_result r =
        doc.load_buffer(texto_.data(), texto_.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r)
        rt::Raise(rt::err::kInvalidProcedureCall, "TokenWebTekal.LeeToken",
                  std::string("El token no es un documento XML: ") + r.description());
    const pugi::xml_node raiz = doc.child("tokenTekal");
    auto lee = [&](const char* nombre) {
        if (!raiz) rt::Raise(kObjetoNoEstablecido, "TokenWebTekal.LeeToken", "tokenTekal");
        const pugi::xml_node n = raiz.child(nombre);
        // An absent element raises; one that is present without text gives an empty string.
        if (!n) rt::Raise(kObjetoNoEstablecido, "TokenWebTekal.LeeToken", nombre);
        return std::string(n.text().get());
    };
    cuit_ = lee("cuit");
    cuil_ = lee("cuil");
    tipoAgente_ = lee("tage");
    tipoTarjeta_ = lee("tipoTarjeta");
    timeStamp_ = lee("timestamp");
}
