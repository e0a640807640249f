// The Farlo object's four operations: common start (checks, settings, database, server
// lookup), the service call through a service buffer, and the failure rule that turns
// every failure into "[code] - operation - text".
#include "farlo/farlo.h"

#include <cstring>

#include "ado/conntext.h"
#include "brumet/brumet.h"
#include "forms/host.h"
#include "hosvel/hosvel.h"
#include "internal.h"
#include "rt/error.h"
#include "rt/text.h"
#include "wendar32/srvbuf.h"

namespace farlo {
namespace {

// A failure whose last error text is already set.
struct Fallo {
    long code;
};

// Doubles as the test for the object's own codes: Run puts these texts over whatever lastError_
// holds and reports the code negated, while a null result leaves the text and sign of the failure
// as they were.
const char* TextoPropio(long code) {
    switch (code) {
        case kErrConnectionString:
            return "Error en el string de la base.";
        case kErrHost:
            return "Error en la propiedad Host";
        case kErrProviderSetting:
            return "Error en la instalacion del servidor de RED";
        case kErrProviderAnswer:
            return "Error en el mensaje del Porveedor";
    }
    return nullptr;
}

// The connection text's password never reaches a description.
std::string SinClave(const std::string& text, const std::string& connection) {
    std::string out = text;
    for (const char* key : {"PWD", "PASSWORD"}) {
        const std::string clave = ado::ConnectionTextValue(connection, key);
        // An empty value is skipped because an empty search text matches at position 0 every time,
        // and the replacing loop would not end.
        if (!clave.empty())
            for (size_t p; (p = out.find(clave)) != std::string::npos;)
                out.replace(p, clave.size(), "********");
    }
    return out;
}

void Flecha() {
    forms::SetScreenMousePointer(forms::MousePointer::Default);
}

}  // namespace

// What one operation holds while it runs. db stays null until Start has created it, which is how
// Run knows whether there is a connection to give up.
struct Farlo::Operacion {
    std::shared_ptr<brumet::IBrumetRW> db;
    std::string serverHost;
    std::string instance;
};

void Farlo::LoadSettings() {
    if (settingsRead_) return;
    // Set before the reading, so the registry is tried once per object: if its creation fails, the
    // identifiers stay empty and the wait stays at its default for the object's whole life.
    settingsRead_ = true;
    std::shared_ptr<hosvel::IHosveldLM> lm;
    try {
        lm = com::Create<hosvel::IHosveldLM>(hosvel::kProgIdLM);
    } catch (const rt::Error&) {
        return;  // no registry object: the installation has no identity
    }
    auto texto = [&](const char* name) {
        std::string v;
        return lm->GetString(kAppKey, name, &v) == 0 ? v : std::string();
    };
    tekalId_ = texto(kValueTekalId);
    tekalTipo_ = texto(kValueTekalTipo);
    puesto_ = texto(kValuePuesto);
    int32_t segundos = 0;
    // The wait may be stored as a number or as text. Text counts only when strtol consumes all of
    // it: "120" gives 120 seconds, while "120s" gives 0 and so the default of 300.
    if (lm->GetNumber(kAppKey, kValueTimeOut, &segundos) != 0) {
        const std::string t = texto(kValueTimeOut);
        char* end = nullptr;
        long v = std::strtol(t.c_str(), &end, 10);
        segundos = end != t.c_str() && *end == '\0' ? static_cast<int32_t>(v) : 0;
    }
    wait_ = std::chrono::seconds(segundos > 0 ? segundos : kDefaultTimeOut);
    com::GetErrorInfo();  // a missing value is no failure of the object
}

std::string Farlo::TekalId() {
    LoadSettings();
    return tekalId_;
}

std::string Farlo::TekalTipo() {
    LoadSettings();
    return tekalTipo_;
}

// Steps 1 to 7 of every operation; a failure throws Fallo or the object's rt::Error.
void Farlo::Start(Operacion& op, const char* service) {
    // Both checks come before the database object exists, so a failure here leaves Run nothing to
    // roll back.
    if (connectionString_.empty()) throw Fallo{kErrConnectionString};
    if (host_.empty()) throw Fallo{kErrHost};
    // Must precede the operation's body: GetFarloList deciphers the provider host with tekalId_
    // and does not load it itself.
    LoadSettings();
    try {
        op.db = com::Create<brumet::IBrumetRW>(brumet::kProgIdIndependent);
    } catch (const rt::Error& e) {
        throw Fallo{e.Number()};  // a failed creation sets no text
    }
    op.db->Open(connectionString_);
    if (!GetServiceHost(*op.db, host_, service, op.serverHost, op.instance, lastError_))
        throw Fallo{1};
}

// Never returns. The number only selects the row of ERR; the failure itself carries code 1, so
// message 15 is reported as "[1] - Conexion() - " and the row's text, with error number -1. If the
// lookup fails, its own code and text are reported instead. Needs op.db open.
void Farlo::FailMessage(Operacion& op, long number) {
    std::string text;
    long r = GetErrText(*op.db, number, text, lastError_);
    if (r != 0) throw Fallo{r};
    lastError_ = text;
    throw Fallo{1};
}

// Frames each operation: Start, the body, then the close. The body signals failure by throwing,
// either Fallo with lastError_ already set or an rt::Error, and both end in the one rt::Error
// thrown at the bottom. The result is kept in a variable across the close, so a body has to return
// a value.
template <class F>
auto Farlo::Run(const char* name, const char* service, F&& body) {
    // The provider steps overwrite this name with their own, so a failure text names the step that
    // failed. That is why the bodies set it again before they call the service.
    opName_ = std::string(name) + "()";
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    Operacion op;
    long code = 0;
    try {
        Start(op, service);
        auto result = body(op);
        op.db->Close();
        Flecha();
        return result;
    } catch (const Fallo& f) {
        code = f.code;
        if (const char* t = TextoPropio(code)) lastError_ = t;
    } catch (const rt::Error& e) {
        code = e.Number();
        lastError_ = e.Description();
    }
    com::GetErrorInfo();  // the failing object's own information is replaced below
    if (op.db) {
        try {
            op.db->CloseOnError(brumet::E_TRANS_ROLLBACK);
        } catch (const rt::Error&) {
            // The connection is being given up anyway.
        }
    }
    Flecha();
    const std::string desc = SinClave(
        "[" + std::to_string(code) + "] - " + opName_ + " - " + lastError_, connectionString_);
    // The description shows the code before its sign changes: an empty host gives "[102] -
    // Conexion() - Error en la propiedad Host" with number -102. Codes that came from another
    // failing object pass unchanged.
    const long result = (code == 1 || TextoPropio(code)) ? -code : code;
    com::SetErrorInfo({desc, kProgIdVersioned, kInterfaceName});
    throw rt::Error(result, kProgIdVersioned, desc);
}

namespace {

std::shared_ptr<wendar32::ISrvBuf> Buffer(const std::string& host, const std::string& service,
                                          const std::string& instance) {
    auto buf = com::Create<wendar32::ISrvBuf>(wendar32::kProgId);
    buf->Clear();
    buf->SetHost(host);
    buf->SetService(service);
    buf->SetWorkSpace(instance);
    return buf;
}

void Campos(wendar32::ISrvBuf& buf, const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) buf.SetField(0, static_cast<int16_t>(i), fields[i]);
}

}  // namespace

std::string Farlo::Conexion(const std::string& pCuit, const std::string& pNroTarje,
                            const std::string& pVersion, const std::string& pTipo,
                            const std::string& pCodAdu) {
    // Kept for later calls: Autoriza and PostOfic send it again without receiving it as a
    // parameter.
    aduana_ = pCodAdu;
    return Run("Conexion", "sd_conexion", [&](Operacion& op) {
        // Drops the values of an earlier logon, so a failed one does not leave the old token in
        // use.
        idRed_ = "00";
        token_ = " ";
        // GetFarloList has to come first, as InitFarlo takes the host from it. InitFarlo then
        // replaces idRed_ and token_, which the request below sends.
        if (long c = GetFarloList()) throw Fallo{c};
        if (long c = InitFarlo(pCuit, aduana_, op.serverHost)) throw Fallo{c};
        opName_ = "Conexion()";
        auto buf = Buffer(op.serverHost, "sd_conexion", op.instance);
        Campos(*buf, {pNroTarje, pVersion, pTipo, aduana_, token_, idRed_, tekalId_, puesto_});
        buf->Call();
        if (buf->MaxLine() == 0) FailMessage(op, 15);
        if (buf->GetField(0, 0) != "OK") FailMessage(op, 32);
        std::string desc = buf->GetField(1, 1);
        const std::string kind = buf->GetField(1, 0);
        // The service can answer "OK" and still refuse: kinds "M" and "E" fail with the text of
        // field 3, whereas "O" only shows that text and the logon goes on.
        if (kind == "M" || kind == "E") {
            lastError_ = buf->GetField(1, 3);
            throw Fallo{1};
        }
        if (kind == "O")
            forms::MsgBox(buf->GetField(1, 3), forms::mb::OKOnly | forms::mb::SystemModal,
                          "Tekal Novra");
        tipoHabilitado_ = buf->GetField(1, 2);
        return desc;
    });
}

// The provider's authorisation of a declaration ("AUTO!"); the service is not called
// without it.
std::string Farlo::Autoriza(Operacion& op, const std::string& iddtext) {
    std::string autorizacion = " ";
    if (long c = GetFarloList()) throw Fallo{c};
    // Sends the token_ and aduana_ left by Conexion, so a logon has to come before Oficializar and
    // PostOfic.
    if (long c = AutoFarlo(*op.db, iddtext, aduana_, op.serverHost, autorizacion)) throw Fallo{c};
    return autorizacion;
}

std::string Farlo::Oficializar(const std::string& pIddtext, int32_t pItems, std::string& pCanal,
                               std::string& pRamo, std::string& pMorado, std::string& pFecha) {
    return Run("Oficializar", "sd_tofic", [&](Operacion& op) {
        const std::string autorizacion = Autoriza(op, pIddtext);
        opName_ = "Oficializar()";
        auto buf = Buffer(op.serverHost, "sd_tofic", op.instance);
        Campos(*buf, {pIddtext, "     " + tekalId_, std::to_string(pItems), token_, idRed_,
                      autorizacion});
        buf->Call();
        if (buf->MaxLine() == 0) FailMessage(op, 16);
        if (buf->GetField(0, 0) != "OK") FailMessage(op, 15);
        // An "OK" without a second line carries no official identifier and is treated as a
        // refusal, its text being in field 1.
        if (buf->MaxLine() == 1) {
            lastError_ = buf->GetField(0, 1);
            throw Fallo{1};
        }
        const std::string idOfic = buf->GetField(1, 0);
        // The output parameters are written only from here on, so a refused declaration leaves the
        // caller's values untouched.
        pCanal = buf->GetField(1, 1);
        pRamo = buf->GetField(1, 2);
        pMorado = buf->GetField(1, 3);
        pFecha = buf->GetField(1, 4);
        OficFarlo(op.serverHost, idOfic, false);  // a notice: its outcome changes nothing
        return idOfic;
    });
}

void Farlo::PostOfic(const std::string& pIddtext, int32_t pItems) {
    Run("PostOfic", "sd_post", [&](Operacion& op) {
        const std::string autorizacion = Autoriza(op, pIddtext);
        opName_ = "PostOfic()";
        auto buf = Buffer(op.serverHost, "sd_post", op.instance);
        // Not the list Oficializar sends: aduana_ stands between the item count and the token
        // here.
        Campos(*buf, {pIddtext, "     " + tekalId_, std::to_string(pItems), aduana_, token_, idRed_,
                      autorizacion});
        buf->Call();
        if (buf->MaxLine() == 0) FailMessage(op, 16);
        const std::string status = buf->GetField(0, 0);
        // An empty status fails as "!OK" does, and "ERR" with its text whatever the
        // field count: both are refusals of the server.
        if (status.empty() || status == "!OK") FailMessage(op, 15);
        if (status == "ERR") {
            lastError_ = buf->MaxField(0) > 1 ? buf->GetField(0, 1) : std::string();
            throw Fallo{1};
        }
        // "OK" passes only if field 1 is exactly one blank; other content is taken as the failure
        // text.
        if (status == "OK" && buf->GetField(0, 1) != " ") {
            lastError_ = buf->GetField(0, 1);
            throw Fallo{1};
        }
        // An item count of -1 skips the notice to the provider. Otherwise it is sent and its
        // result dropped.
        if (pItems != -1) OficFarlo(op.serverHost, pIddtext, true);
        // Gives Run a value to hold, since its result variable cannot be void; PostOfic discards
        // it.
        return 0;
    });
}

std::string Farlo::Reimpresion(const std::string& pIddtext, const std::string& pNart,
                               const std::string& pTipo, const std::string& pCuit) {
    return Run("Reimpresion", "sd_nrec", [&](Operacion& op) {
        // Only the provider host is needed, for the notice below; no authorisation is requested
        // for a reprint.
        if (long c = GetFarloList()) throw Fallo{c};
        opName_ = "Reimpresion()";
        auto buf = Buffer(op.serverHost, "sd_nrec", op.instance);
        Campos(*buf, {"DDT", pIddtext, pNart, pTipo, pCuit});
        buf->Call();
        if (buf->MaxLine() == 0) FailMessage(op, 16);
        const std::string status = buf->GetField(0, 0);
        if (status == "!OK") FailMessage(op, 15);
        if (status == "ERR") {
            lastError_ = buf->GetField(0, 1);
            throw Fallo{1};
        }
        // A status line alone means there is nothing to reprint, hence message 17.
        if (buf->MaxLine() < 2) FailMessage(op, 17);
        // Type "1" alone is notified to the provider, and a failed notice does not spoil the
        // answer already received.
        if (pTipo == "1") ReimpFarlo(op.serverHost, pIddtext);
        return buf->ToStr();
    });
}

// ---- Class identity -----------------------------------------------------------------

std::shared_ptr<IFarlo> CreateFarlo() {
    return std::make_shared<Farlo>();
}

namespace {

// The one description of the class, shared by the factory table, RegisterServer and
// UnregisterServer, so that the three agree on its identifiers.
com::ClassInfo Info() {
    return {.clsid = kClsid,
            .progId = kProgIdVersioned,
            .versionIndependentProgId = kProgId,
            .description = "Farlo Class",
            .typeLibId = kLibId};
}

com::TypeLibInfo TypeLib() {
    return {.libId = kLibId, .helpString = "Farlo 1.0 Type Library"};
}

// Runs RegisterClasses during static initialisation; the comma expression only supplies a value
// for the constant.
[[maybe_unused]] const bool g_registered = (RegisterClasses(), true);

}  // namespace

void RegisterClasses() {
    // The objects it creates by ProgID, filed here so their libraries stay linked.
    brumet::RegisterClasses();
    hosvel::RegisterClasses();
    wendar32::RegisterClasses();
    com::RegisterClass<IFarlo>(Info(), CreateFarlo);
}

long RegisterServer(const std::string& modulePath) {
    return com::RegisterServer({Info()}, TypeLib(), modulePath);
}

long UnregisterServer() {
    return com::UnregisterServer({Info()}, TypeLib());
}

}  // namespace farlo
