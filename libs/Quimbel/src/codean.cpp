// CodEan: its members as the caller sees them (mandatory inputs, the date form, the
// wait cursor, the reporting of failures) and the readers of its settings.
#include "codean_internal.h"
#include "forms/host.h"
#include "hosvel/hosvel.h"
#include "rt/error.h"

namespace quimbel::detail {
namespace {

// YYYY-MM-DD by form alone: month and day are not checked for range.
bool IsDateForm(const std::string& s) {
    if (s.size() != 10) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        // Indexes 4 and 7 must be dashes and the other eight digits, so "2024-13-99" passes while
        // "2024-1-05" has nine characters and already failed the length test.
        const bool dash = i == 4 || i == 7;
        if (dash ? s[i] != '-' : (s[i] < '0' || s[i] > '9')) return false;
    }
    return true;
}

// Unset and "" both count as missing here. SetCuit accepts "", so an empty Cuit is only refused
// when a query starts.
bool IsEmpty(const Text& t) {
    return !t || t->empty();
}

[[noreturn]] void FailNumbered(int number) {
    FailWithInfo(-number, std::string(Mensaje(number)), kCodEanId);
}

// The wait cursor from the start of a query, the arrow when it ends in any way.
class WaitCursor {
  public:
    WaitCursor() { forms::SetScreenMousePointer(forms::MousePointer::Hourglass); }
    ~WaitCursor() { forms::SetScreenMousePointer(forms::MousePointer::Arrow); }
    // A copy would put the arrow back when it was destroyed, while the query was still running.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Turns a failed creation into nullptr, so each reader decides whether to record it or to fall
// back silently.
std::shared_ptr<hosvel::IHosveldLM> Registry() {
    hosvel::RegisterClasses();
    try {
        return com::Create<hosvel::IHosveldLM>("Hosvel.LM");
    } catch (const rt::Error&) {
        return nullptr;
    }
}

std::string TakeErrorText() {
    auto info = com::GetErrorInfo();
    return info ? info->description : std::string();
}

}  // namespace

void CodEan::SetCuit(const Text& v) {
    if (!v) Fail(E_POINTER, kCodEanId);
    cuit_ = v;
}

void CodEan::SetFecha(const Text& v) {
    if (!v) Fail(E_POINTER, kCodEanId);
    // The test comes before the assignment, so a refused text leaves the old date. "" is refused
    // too, so fecha_ can't be emptied once it has been set.
    if (!IsDateForm(*v)) FailNumbered(kMsgFormatoFecha);
    fecha_ = v;
}

std::string CodEan::GenCrc(const Text& pStr) {
    return CrcText(pStr ? *pStr : std::string());
}

template <class F>
std::shared_ptr<IProductos> CodEan::Query(F&& routine) {
    std::shared_ptr<IProductos> result;
    try {
        result = com::Create<IProductos>(kClsidProductos);
    } catch (const rt::Error&) {
    }
    if (!result) Fail(E_POINTER, kCodEanId);
    // The routine fills result in place and returns false on failure; the throw then discards
    // whatever was already added. A code of 0 would read as success, so DISP_E_EXCEPTION replaces
    // it.
    if (!routine(*result))
        FailWithInfo(lastCode_ == 0 ? DISP_E_EXCEPTION : lastCode_, lastText_, kCodEanId);
    return result;
}

std::shared_ptr<IProductos> CodEan::ConsCatalog(const Text& pCodigo, const Text& pMarca,
                                                const Text& pPublicador, const Text& pDescCom) {
    // Declared before the checks so that a refused call also ends with the arrow.
    WaitCursor cursor;
    // The order of the checks decides the code reported: with both Fecha and Cuit missing, the
    // caller gets -105.
    if (IsEmpty(fecha_)) FailNumbered(kMsgSinFecha);
    if (IsEmpty(cuit_)) FailNumbered(kMsgSinCuit);
    if (!pCodigo && !pMarca && !pPublicador && !pDescCom) FailNumbered(kMsgSinParametros);
    return Query([&](IProductos& ret) {
        return ConsCatalogXml(pCodigo, pMarca, pPublicador, pDescCom, ret);
    });
}

std::shared_ptr<IProductos> CodEan::GetInfoCatalogo(const std::shared_ptr<ICatalogos>& pCod) {
    WaitCursor cursor;
    if (IsEmpty(fecha_)) FailNumbered(kMsgSinFecha);
    if (IsEmpty(cuit_)) FailNumbered(kMsgSinCuit);
    if (!pCod) Fail(E_POINTER, kCodEanId);
    return Query([&](IProductos& ret) { return GetInfoCatalogoXml(*pCod, ret); });
}

std::string CodEan::ReadString(const char* name, bool* failed) {
    // Set first so that both early returns leave it true. A caller can thus tell a stored ""
    // (false) from an unreadable setting (true).
    if (failed) *failed = true;
    auto lm = Registry();
    if (!lm) {
        Record(kCreationFailure, "Error al crear una instancia de Hosvel");
        return {};
    }
    std::string value;
    if (const long rc = lm->GetString(kKeyName, name, &value); rc != 0) {
        Record(rc, TakeErrorText());
        return {};
    }
    if (failed) *failed = false;
    return value;
}

int32_t CodEan::ReadPort() {
    constexpr int32_t kDefaultPort = 80;
    auto lm = Registry();
    if (!lm) {
        Record(kCreationFailure, "Error al crear una instancia de Hosvel");
        return kDefaultPort;
    }
    int32_t value = 0;
    if (const long rc = lm->GetNumber(kKeyName, kValueProxyPort, &value); rc != 0) {
        Record(rc, TakeErrorText());
        return kDefaultPort;
    }
    // Port 80 stands in only for a failed read. A stored 0 stays 0, and 65616 becomes 80 by losing
    // its upper bits.
    return static_cast<int32_t>(static_cast<uint16_t>(value));
}

std::optional<int32_t> CodEan::ReadOptionalNumber(const char* name) {
    auto lm = Registry();
    int32_t value = 0;
    if (!lm || lm->GetNumber(kKeyName, name, &value) != 0) {
        // The result is dropped and Record isn't called, so lastCode_ and lastText_ keep what they
        // held.
        com::GetErrorInfo();
        return std::nullopt;
    }
    // Zero and negative numbers are returned unchanged; replacing them with a default is left to
    // the caller.
    return value;
}

// A missing setting and a stored "" look the same to the caller, unlike with ReadString and its
// flag.
std::string CodEan::ReadOptionalString(const char* name) {
    auto lm = Registry();
    std::string value;
    if (!lm || lm->GetString(kKeyName, name, &value) != 0) {
        com::GetErrorInfo();
        return {};
    }
    return value;
}

std::shared_ptr<ICodEan> NewCodEan() {
    return std::make_shared<CodEan>();
}

}  // namespace quimbel::detail

std::string quimbel::ProxyAddress(const std::string& server, int32_t port) {
    // The cast precedes the conversion to text, so port -1 is written as 65535, without a sign.
    return server + ":" + std::to_string(static_cast<uint16_t>(port));
}
