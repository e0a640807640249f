#pragma once
// The logon token of the fiscal-password web logon: the base64 token and signature of
// the final page's address. The signature is checked with the signing library against
// a public key file; only a valid check fills the identity read from the token.
#include <string>

class TokenWebTekal {
  public:
    TokenWebTekal();
    ~TokenWebTekal();
    TokenWebTekal(const TokenWebTekal&) = delete;
    TokenWebTekal& operator=(const TokenWebTekal&) = delete;

    const std::string& TokenBase64() const { return tokenBase64_; }
    void SetTokenBase64(std::string v) { tokenBase64_ = std::move(v); }
    const std::string& SignBase64() const { return signBase64_; }
    void SetSignBase64(std::string v) { signBase64_ = std::move(v); }

    // True when the signature is valid under the public key in keyFile. A true result
    // is kept and not checked again; a false one is checked again at the next call.
    // A valid signature over a token that is not the expected XML raises.
    bool FirmaValida(const std::string& keyFile);

    // The token's elements, filled by a valid check.
    const std::string& Cuit() const { return cuit_; }
    const std::string& Cuil() const { return cuil_; }
    const std::string& TipoAgente() const { return tipoAgente_; }
    const std::string& TipoTarjeta() const { return tipoTarjeta_; }
    const std::string& TimeStamp() const { return timeStamp_; }

  private:
    void Limpia();
    // The bytes of a base64 text; none when it does not decode.
    static std::string DecodificaBase64(const std::string& texto);
    // The decoded bytes as text, one character per byte of the code page.
    static std::string Base64ATexto(const std::string& texto);
    bool VerificaFirma(const std::string& keyFile);
    void LeeToken();

    std::string tokenBase64_;
    std::string signBase64_;
    std::string cuit_, cuil_, tipoAgente_, tipoTarjeta_, timeStamp_;
    std::string texto_;
    bool valida_ = false;
};
