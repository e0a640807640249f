// The Farlo object's exchanges with the officialisation provider: the provider host
// setting, and the "CONN!", "AUTO!", "OFIC!", "POST!" and "ROFC!" requests. A request is
// the command (with its "!") and the fields joined by "!"; an answer is "OK" and data
// fields, or "ERROR" and the provider's text.
#include <algorithm>

#include "brumet/brumet.h"
#include "farlo/farlo.h"
#include "hosvel/hosvel.h"
#include "internal.h"
#include "rt/encoding.h"
#include "rt/error.h"
#include "wendar32/srvbuf.h"

namespace farlo {
namespace {

std::string Une(const char* command, const std::vector<std::string>& fields) {
    std::string out = command;
    for (size_t i = 0; i < fields.size(); ++i) out += (i ? "!" : "") + fields[i];
    return out;
}

std::string Cifra(const std::string& key, std::string bytes) {
    wendar32::Rc4 rc4(reinterpret_cast<const uint8_t*>(key.data()), key.size());
    rc4.Apply(bytes);
    return bytes;
}

// A failure of the registry object: its description becomes the text.
long FalloRegistro(long code, std::string& lastError) {
    auto info = com::GetErrorInfo();
    lastError = info ? info->description : std::string();
    return code;
}

long Malformada(std::string& lastError) {
    lastError = "Error en el mensaje del Porveedor";
    return kErrProviderAnswer;
}

// The setting, the deciphered bytes up to the first NUL, as an installation writes it: a
// host name, a dotted address or "*", in printable ASCII (blanks included: a name with
// blanks is still tried). Bytes deciphered with another key than the one they were
// enciphered with are almost never that. What follows the NUL is no part of the setting.
bool PuedeSerHost(std::string_view ajuste) {
    return std::all_of(ajuste.begin(), ajuste.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c >= 0x20 && c <= 0x7E;
    });
}

// The setting deciphered into what no host is: it was enciphered with another identifier.
long DeOtroIdentificador(const std::string& tekalId, std::string& lastError) {
    lastError = "La configuración de este puesto (el valor " + std::string(kValueFarlo) +
                ", el servidor del proveedor) fue cifrada con otro identificador de instalación,"
                " no con el de este puesto (el valor " +
                kValueTekalId + " de la configuración, \"" + tekalId +
                "\"): el identificador se cambió a mano, o la configuración vino de otro puesto."
                " Vuelva a poner el identificador con el que se instaló este puesto, o pida a la"
                " oficina que lo instale de nuevo: cada identificador lo da la oficina al instalar"
                " el puesto, y uno nuevo llega solo con una instalación nueva, que cifra con él la"
                " configuración.";
    return 1;
}

}  // namespace

std::vector<std::string> SplitAnswer(const std::string& text) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t at; (at = text.find('!', from)) != std::string::npos; from = at + 1)
        fields.push_back(text.substr(from, at - from));
    if (from < text.size()) fields.push_back(text.substr(from));
    return fields;
}

long InstallProviderHost(const std::string& tekalId, const std::string& host) {
    if (tekalId.empty()) return -13;  // RC4 needs a key
    auto lm = com::Create<hosvel::IHosveldLM>(hosvel::kProgIdLM);
    const std::string bytes = Cifra(tekalId, host);
    return lm->SetBinary(kAppKey, kValueFarlo, bytes, static_cast<int32_t>(bytes.size()),
                         hosvel::E_REG_CREATION_FORCE);
}

long Farlo::GetFarloList() {
    opName_ = "GetFarloList()";
    if (providerRead_) return 0;
    std::shared_ptr<hosvel::IHosveldLM> lm;
    try {
        lm = com::Create<hosvel::IHosveldLM>(hosvel::kProgIdLM);
    } catch (const rt::Error& e) {
        lastError_ = e.Description();
        return e.Number();
    }
    int32_t count = 0;
    std::string bytes;
    if (long r = lm->GetBinary(kAppKey, kValueFarlo, &count, &bytes))
        return FalloRegistro(r, lastError_);
    bytes.resize(static_cast<size_t>(count));
    // Without an installation identifier there is no key: the setting counts as not set.
    std::string claro = tekalId_.empty() ? std::string() : Cifra(tekalId_, bytes);
    claro.resize(std::min(claro.find('\0'), claro.size()));
    if (!PuedeSerHost(claro)) return DeOtroIdentificador(tekalId_, lastError_);
    providerHost_ = claro;
    providerRead_ = true;
    return 0;
}

long Farlo::ChooseHost(const char* name, const std::string& serverHost, std::string& host) {
    opName_ = name;
    if (providerHost_.empty()) {
        lastError_ = "Error en la instalacion del servidor de RED";
        return kErrProviderSetting;
    }
    host = providerHost_ == "*" ? serverHost : providerHost_;
    return 0;
}

// Connect, send, receive and close, under the service buffer's wait hooks.
long Farlo::Exchange(const std::string& host, const std::string& message, std::string& answer) {
    Enlace e;
    const auto wait = wait_;
    wendar32::RunWaiting([&](const std::atomic<bool>& stop, bool) {
        e = Intercambio(rt::Utf8ToCp1252(host), rt::Utf8ToCp1252(message), wait, stop);
    });
    opName_ = rt::Cp1252ToUtf8(e.opName);
    if (e.code != 0) {
        lastError_ = rt::Cp1252ToUtf8(e.error);
        return e.code;
    }
    answer = rt::Cp1252ToUtf8(e.answer);
    return 0;
}

long Farlo::CheckAnswer(const std::string& answer, std::vector<std::string>& fields) {
    fields = SplitAnswer(answer);
    if (!fields.empty() && fields[0] == "ERROR" && fields.size() > 1) {
        lastError_ = fields[1];
        return 1;
    }
    return fields.empty() || fields[0] != "OK" ? Malformada(lastError_) : 0;
}

long Farlo::InitFarlo(const std::string& cuit, const std::string& aduana,
                      const std::string& serverHost) {
    std::string host, answer;
    if (long c = ChooseHost("InitFarlo()", serverHost, host)) return c;
    long c = Exchange(host, Une("CONN!", {cuit, aduana, tekalId_}), answer);
    if (c != 0) {
        if (opName_.rfind("FarloConnect()", 0) == 0) opName_ += " - " + host;
        return c;
    }
    std::vector<std::string> f;
    if ((c = CheckAnswer(answer, f))) return c;
    if (f.size() < 2) return Malformada(lastError_);
    idRed_ = f[1];
    if (f.size() < 3) return Malformada(lastError_);
    token_ = f[2];
    return 0;
}

long Farlo::AutoFarlo(brumet::IBrumetRW& db, const std::string& iddtext, const std::string& aduana,
                      const std::string& serverHost, std::string& autorizacion) {
    std::string host, answer;
    if (long c = ChooseHost("AutoFarlo()", serverHost, host)) return c;
    std::string cuit;
    bool found = false;
    try {
        auto rs = db.GetRecordSet("SELECT CDDTAGR FROM DDT WHERE IDDTEXT = ?", rt::Variant(iddtext),
                                  brumet::E_CMD_TEXT, brumet::E_RS_READ_ONLY);
        found = !rs->Eof();
        if (found) cuit = Texto(rs->Value("CDDTAGR"));
        rs->Close();
    } catch (const rt::Error& e) {
        lastError_ = e.Description();
        return e.Number();
    }
    if (!found) {
        std::string text;
        if (long r = GetErrText(db, 401, text, lastError_)) return r;
        lastError_ = text;
        return 1;
    }
    if (long c = Exchange(host, Une("AUTO!", {token_, cuit, aduana, tekalId_}), answer)) return c;
    std::vector<std::string> f;
    if (long c = CheckAnswer(answer, f)) return c;
    if (f.size() < 2) return Malformada(lastError_);
    autorizacion = f[1];
    return 0;
}

long Farlo::OficFarlo(const std::string& serverHost, const std::string& id, bool post) {
    std::string host, answer;
    if (long c = ChooseHost("OficFarlo()", serverHost, host)) return c;
    return Exchange(host, Une(post ? "POST!" : "OFIC!", {token_, id}), answer);
}

long Farlo::ReimpFarlo(const std::string& serverHost, const std::string& iddtext) {
    std::string host, answer;
    if (long c = ChooseHost("ReimpFarlo()", serverHost, host)) return c;
    return Exchange(host, Une("ROFC!", {token_, iddtext}), answer);
}

}  // namespace farlo
