#pragma once
// The connection and officialisation client: logs the broker on, officialises
// declarations and fetches reprint answers. Each operation calls one customs service
// through a service buffer and talks to the officialisation provider over a TCP link of
// its own (NUL-terminated "!" commands on the port of the service "farlo_check").
//
// A failing operation throws rt::Error: number -1, -101, -102, -104, -105 (or the
// failing object's own result), source "Farlo.Farlo.1", description "[code] - operation
// - text"; the thread's error information holds the same with the interface "IFarlo".
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com/com.h"
#include "rt/variant.h"

namespace brumet {
class IBrumetRW;
}

namespace farlo {

inline constexpr const char* kProgId = "Farlo.Farlo";
inline constexpr const char* kProgIdVersioned = "Farlo.Farlo.1";
inline constexpr const char* kDeclaredName = "FARLOCtl.Farlo";  // the control's declared type
inline constexpr const char* kClsid = "{4F1A7C62-3B9E-4D05-8E21-6A7D0C94B3E1}";
inline constexpr const char* kLibId = "{4F1A7C60-3B9E-4D05-8E21-6A7D0C94B3E1}";
inline constexpr const char* kInterfaceName = "IFarlo";

// Dispatch identifiers of IFarlo, by which the main program calls it.
namespace dispid {
inline constexpr int ConnectionString = 1;
inline constexpr int IdRed = 2;
inline constexpr int Conexion = 3;
inline constexpr int TipoHabilitado = 4;
inline constexpr int TekalId = 5;
inline constexpr int Host = 6;
inline constexpr int Oficializar = 7;
inline constexpr int PostOfic = 8;
inline constexpr int Reimpresion = 9;
inline constexpr int TekalTipo = 10;
}  // namespace dispid

// The installation's settings: values of HKEY_LOCAL_MACHINE "Software\Ralvec\TekalNovra".
inline constexpr const char* kAppKey = "TekalNovra";
inline constexpr const char* kValueTekalId = "TekalId";      // installation identifier
inline constexpr const char* kValueTekalTipo = "TekalTipo";  // installation kind, one letter
inline constexpr const char* kValuePuesto = "IdPuesto";      // workstation identifier
inline constexpr const char* kValueFarlo = "FARLO";          // provider host, RC4 under TekalId
// Seconds each wait for the provider's answer data lasts (default 300).
inline constexpr const char* kValueTimeOut = "FarloTimeOut";
inline constexpr int kDefaultTimeOut = 300;
// The provider's TCP service.
inline constexpr const char* kProviderService = "farlo_check";

// Failure codes with the object's own texts.
inline constexpr long kErrConnectionString = 101;
inline constexpr long kErrHost = 102;
inline constexpr long kErrProviderSetting = 104;
inline constexpr long kErrProviderAnswer = 105;

// An object of the runtime, so that the main window holds it as one of its components.
class IFarlo : public rt::Object {
  public:
    virtual std::string ConnectionString() const = 0;
    virtual void SetConnectionString(const std::string& v) = 0;
    virtual std::string IdRed() const = 0;
    // Logs the broker on; returns the habilitation description.
    virtual std::string Conexion(const std::string& pCuit, const std::string& pNroTarje,
                                 const std::string& pVersion, const std::string& pTipo,
                                 const std::string& pCodAdu) = 0;
    virtual std::string TipoHabilitado() const = 0;
    virtual std::string TekalId() = 0;
    virtual std::string Host() const = 0;
    virtual void SetHost(const std::string& v) = 0;
    // Officialises a declaration; returns the official identifier.
    virtual std::string Oficializar(const std::string& pIddtext, int32_t pItems,
                                    std::string& pCanal, std::string& pRamo, std::string& pMorado,
                                    std::string& pFecha) = 0;
    virtual void PostOfic(const std::string& pIddtext, int32_t pItems) = 0;
    // The server's whole answer as service-buffer text (FromStr reads it back).
    virtual std::string Reimpresion(const std::string& pIddtext, const std::string& pNart,
                                    const std::string& pTipo, const std::string& pCuit) = 0;
    virtual std::string TekalTipo() = 0;
};

class Farlo final : public IFarlo, public com::ISupportErrorInfo {
  public:
    Farlo() = default;
    Farlo(const Farlo&) = delete;
    Farlo& operator=(const Farlo&) = delete;

    std::string ConnectionString() const override { return connectionString_; }
    void SetConnectionString(const std::string& v) override { connectionString_ = v; }
    std::string IdRed() const override { return idRed_; }
    std::string Conexion(const std::string& pCuit, const std::string& pNroTarje,
                         const std::string& pVersion, const std::string& pTipo,
                         const std::string& pCodAdu) override;
    std::string TipoHabilitado() const override { return tipoHabilitado_; }
    std::string TekalId() override;
    std::string Host() const override { return host_; }
    void SetHost(const std::string& v) override { host_ = v; }
    std::string Oficializar(const std::string& pIddtext, int32_t pItems, std::string& pCanal,
                            std::string& pRamo, std::string& pMorado, std::string& pFecha) override;
    void PostOfic(const std::string& pIddtext, int32_t pItems) override;
    std::string Reimpresion(const std::string& pIddtext, const std::string& pNart,
                            const std::string& pTipo, const std::string& pCuit) override;
    std::string TekalTipo() override;

    bool InterfaceSupportsErrorInfo(std::string_view interfaceName) const override {
        return interfaceName == kInterfaceName;
    }

  private:
    struct Operacion;
    template <class F>
    auto Run(const char* name, const char* service, F&& body);
    void Start(Operacion& op, const char* service);
    [[noreturn]] void FailMessage(Operacion& op, long number);
    std::string Autoriza(Operacion& op, const std::string& iddtext);
    void LoadSettings();

    // The provider link; each returns 0 or a failure code with the last error text set.
    long GetFarloList();
    long ChooseHost(const char* name, const std::string& serverHost, std::string& host);
    long Exchange(const std::string& host, const std::string& message, std::string& answer);
    long CheckAnswer(const std::string& answer, std::vector<std::string>& fields);
    long InitFarlo(const std::string& cuit, const std::string& aduana,
                   const std::string& serverHost);
    long AutoFarlo(brumet::IBrumetRW& db, const std::string& iddtext, const std::string& aduana,
                   const std::string& serverHost, std::string& autorizacion);
    long OficFarlo(const std::string& serverHost, const std::string& id, bool post);
    long ReimpFarlo(const std::string& serverHost, const std::string& iddtext);

    std::string connectionString_;
    std::string host_;
    std::string aduana_;
    std::string idRed_;
    std::string token_;
    std::string tipoHabilitado_;
    bool settingsRead_ = false;
    std::string tekalId_;
    std::string tekalTipo_;
    std::string puesto_;
    std::chrono::seconds wait_{kDefaultTimeOut};
    bool providerRead_ = false;
    std::string providerHost_;
    std::string lastError_;
    std::string opName_;
};

std::shared_ptr<IFarlo> CreateFarlo();
// Files the class in the factory table under kClsid and both ProgIDs.
void RegisterClasses();
long RegisterServer(const std::string& modulePath);
long UnregisterServer();

// The installation step that stores the provider's host: FARLO, RC4-enciphered under
// the installation identifier, in the application key (created when missing). Returns
// 0 or the registry object's failure code; an empty identifier is refused with -13.
long InstallProviderHost(const std::string& tekalId, const std::string& host);

// The splitting of a provider answer on "!": adjacent separators give an empty field,
// the text after the last separator is a field only when not empty.
std::vector<std::string> SplitAnswer(const std::string& text);

// The server host and work space of a service for a node (table SRV): the service's
// own row, else the node's last "default" row. False, with errText, when the node has
// no rows or the database fails. Requires an open data-access object.
bool GetServiceHost(brumet::IBrumetRW& db, const std::string& node, const std::string& service,
                    std::string& host, std::string& instance, std::string& errText);
// A message text of table ERR; 0, or the database's failure result with errText set.
long GetErrText(brumet::IBrumetRW& db, long number, std::string& text, std::string& errText);

}  // namespace farlo
