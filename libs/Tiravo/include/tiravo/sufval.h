#pragma once
// The suffix validation library: the object SufVal behind ISufVal checks the value-suffix
// text of one tariff position against the entries that the customs service "sg_sufval"
// admits for it, and hands the text back in the server's order.
//
// Calling order for one position: fill CodAdu, ConnectionString, FechaOper and
// PosVedidozaria, Inicio, then any number of times SetSufijos and ProcesarSufijos, and
// Finalizar. A failing member throws rt::Error with minus its message number (-101 ...
// -110) and the message text, source "Tiravo.SufVal.1"; the thread's error information
// (com::GetErrorInfo) holds the same with the interface "ISufVal". A failure of the
// data-access object keeps that object's number and description. The object belongs to
// the thread that made it and takes no locks.
#include <memory>
#include <string>
#include <string_view>

#include "com/com.h"

namespace tiravo {

class CSufijos;

// Identity of the class and its type library TIRAVO 1.0.
inline constexpr const char* kLibId = "{DE847EE8-3434-4F3A-BC5C-A8A77606E9BB}";
inline constexpr const char* kTypeLibHelp = "Tiravo 1.0 Type Library";
inline constexpr const char* kClsid = "{03DF4703-EEDD-4B42-AEEB-3966CB9880A2}";
inline constexpr const char* kClassHelp = "SufVal Class";
inline constexpr const char* kIid = "{C1503F82-7B9E-409A-9F38-4A5C67CE5396}";
inline constexpr const char* kInterfaceHelp = "ISufVal Interface";
inline constexpr const char* kInterfaceName = "ISufVal";
inline constexpr const char* kProgId = "Tiravo.SufVal.1";
inline constexpr const char* kProgIdIndependent = "Tiravo.SufVal";

// Dispatch ids of ISufVal (7 is not used).
namespace dispid {
inline constexpr long CodAdu = 1;
inline constexpr long ConnectionString = 2;
inline constexpr long Inicio = 3;
inline constexpr long ProcesarSufijos = 4;
inline constexpr long Finalizar = 5;
inline constexpr long Sufijos = 6;
inline constexpr long FechaOper = 8;
inline constexpr long PosVedidozaria = 9;
}  // namespace dispid

// The library's messages; a member that fails with one throws minus its number.
inline constexpr long kMsgConexionNula = 101;
inline constexpr long kMsgAduanaNula = 102;
inline constexpr long kMsgFechaNula = 103;
inline constexpr long kMsgMemoria = 104;
inline constexpr long kMsgSufijosInvalidos = 105;
inline constexpr long kMsgOrdenar = 106;
inline constexpr long kMsgPosicionInvalida = 107;
inline constexpr long kMsgServicio = 108;
inline constexpr long kMsgSinInicio = 109;
inline constexpr long kMsgBaseDatos = 110;
// The text of a message of the library's table; "" for a number it does not hold.
std::string Mensaje(long numero);

class ISufVal {
  public:
    virtual ~ISufVal() = default;

    // The key MAINHOST of table SRV under which the customs office's routes are listed.
    virtual std::string CodAdu() const = 0;
    virtual void SetCodAdu(std::string_view v) = 0;
    // The local database's connection text; opened only while Inicio loads.
    virtual std::string ConnectionString() const = 0;
    virtual void SetConnectionString(std::string_view v) = 0;
    // Checks the four texts (101, 102, 103, 107), loads the position's admitted entries
    // from "sg_sufval" (108 when that fails) and returns 1.
    virtual long Inicio() = 0;
    // Validates Sufijos (105), orders it (106 when nothing orders) and returns the
    // ordered text, which Sufijos then holds. 109 before Inicio or after Finalizar.
    virtual std::string ProcesarSufijos() = 0;
    // Drops the loaded position; nothing happens without one.
    virtual void Finalizar() = 0;
    virtual std::string Sufijos() const = 0;
    virtual void SetSufijos(std::string_view v) = 0;
    // The operation date as the caller gives it ("yyyymmdd"), sent unchanged.
    virtual std::string FechaOper() const = 0;
    virtual void SetFechaOper(std::string_view v) = 0;
    // The tariff position with its check letter.
    virtual std::string PosVedidozaria() const = 0;
    virtual void SetPosVedidozaria(std::string_view v) = 0;
};

class SufVal final : public ISufVal, public com::ISupportErrorInfo {
  public:
    SufVal();
    ~SufVal() override;
    SufVal(const SufVal&) = delete;
    SufVal& operator=(const SufVal&) = delete;

    std::string CodAdu() const override { return codAdu_; }
    void SetCodAdu(std::string_view v) override { codAdu_ = v; }
    std::string ConnectionString() const override { return connectionString_; }
    void SetConnectionString(std::string_view v) override { connectionString_ = v; }
    long Inicio() override;
    std::string ProcesarSufijos() override;
    void Finalizar() override;
    std::string Sufijos() const override { return sufijos_; }
    void SetSufijos(std::string_view v) override { sufijos_ = v; }
    std::string FechaOper() const override { return fechaOper_; }
    void SetFechaOper(std::string_view v) override { fechaOper_ = v; }
    std::string PosVedidozaria() const override { return posicion_; }
    void SetPosVedidozaria(std::string_view v) override { posicion_ = v; }

    bool InterfaceSupportsErrorInfo(std::string_view interfaceName) const override {
        return interfaceName == kInterfaceName;
    }

  private:
    std::string codAdu_;
    std::string connectionString_;
    std::string sufijos_;
    std::string fechaOper_;
    std::string posicion_;
    std::unique_ptr<CSufijos> motor_;
};

// A new object (also com::Create<ISufVal>("Tiravo.SufVal") once the library is loaded).
std::shared_ptr<ISufVal> CreateSufVal();
// Files the class in the factory table under its class id and both ProgIDs; loading the
// library does it, calling it makes sure the library is linked in. Idempotent.
bool RegisterClasses();
// Self-registration of the class and the type library under HKEY_CLASSES_ROOT of the
// registry store; 0 or the store's failure code negated.
long DllRegisterServer();
long DllUnregisterServer();
// True when no SufVal object is alive.
bool DllCanUnloadNow();

}  // namespace tiravo
