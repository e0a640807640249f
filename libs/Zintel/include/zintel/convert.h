#pragma once
// The interchange-document writer: the object Convert behind IConvert writes one
// declaration of the local database as two XML documents in an output folder, the
// cover document "C<id>.RET" (DESPACHO_CARATULA) and the items document "I<id>.RET"
// (DESPACHO_ITEMS).
//
// Set the seven properties, then call Generar. A failing Generar throws rt::Error with
// the status (minus a message number, minus the failed step's number, or the
// data-access object's own status) and its description, source "Zintel.Convert.1";
// the thread's error information (com::GetErrorInfo) holds the same with the
// interface "IConvert". The object belongs to the thread that made it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "com/com.h"
#include "rt/variant.h"

namespace zintel {

// Identity of the class and its type library ZINTELLib 1.0.
inline constexpr const char* kLibId = "{5B0E8A52-39C4-4A8D-9E51-7C2F04D6A1B3}";
inline constexpr const char* kTypeLibHelp = "Zintel 1.0 Type Library";
inline constexpr const char* kClsid = "{E7C41F90-2D6B-4B35-A8E0-93F1C25B7D44}";
inline constexpr const char* kClassHelp = "Convert Class";
inline constexpr const char* kIid = "{3A9D6E21-8B47-4F0C-B1D2-6E85A0C3F917}";
inline constexpr const char* kInterfaceHelp = "IConvert Interface";
inline constexpr const char* kInterfaceName = "IConvert";
inline constexpr const char* kProgId = "Zintel.Convert.1";
inline constexpr const char* kProgIdIndependent = "Zintel.Convert";

// Dispatch ids of IConvert.
namespace dispid {
inline constexpr long ConnectionString = 1;
inline constexpr long PathSalida = 2;
inline constexpr long Despacho = 3;
inline constexpr long Opcion = 4;
inline constexpr long IddtDef = 5;
inline constexpr long FechaOper = 6;
inline constexpr long Canal = 7;
inline constexpr long Generar = 11;
}  // namespace dispid

// Messages of the library's string table.
inline constexpr long kMsgConnectionString = 101;
inline constexpr long kMsgOpcion = 104;
inline constexpr long kMsgIddtDef = 105;
inline constexpr long kMsgFechaOper = 106;
inline constexpr long kMsgCanal = 107;
inline constexpr long kMsgLongitud = 108;
inline constexpr long kMsgCamino = 109;
inline constexpr long kMsgBaseDatos = 110;
inline constexpr long kMsgSinDdt = 112;
inline constexpr long kMsgCodigo = 114;
inline constexpr long kMsgPathSalida = 118;
inline constexpr long kMsgDespacho = 119;
// The text of a message; "" for a number the table does not hold.
std::string Mensaje(long numero);

// Numbers of the generation steps' own failures.
inline constexpr long kSinArticulos = 20003;
inline constexpr long kSinDeclaracion = 20004;
inline constexpr long kIdentificadorInvalido = 20005;
// A text holding a character that XML 1.0 cannot carry (a control other than tab, line
// feed and carriage return, NUL, U+FFFE, U+FFFF).
inline constexpr long kTextoNoXml = 20006;
// The generic dispatch failure, reported in place of a status of 0.
inline constexpr long kDispException = static_cast<int32_t>(0x80020009u);
// A document that cannot be written.
inline constexpr long kEFail = static_cast<int32_t>(0x80004005u);

class IConvert : public rt::Object {
  public:
    // The local database's connection text; reads back without its password.
    virtual std::string ConnectionString() const = 0;
    virtual void SetConnectionString(std::string_view v) = 0;
    // The output folder; stored with "/" appended when it does not end with one.
    virtual std::string PathSalida() const = 0;
    virtual void SetPathSalida(std::string_view v) = 0;
    // The declaration, looked up as DDT.IDDTEXT.
    virtual std::string Despacho() const = 0;
    virtual void SetDespacho(std::string_view v) = 0;
    // 1: file identifier, DESPACHO, CANAL and RAMO from the properties; else from the
    // stored declaration. -1 until set.
    virtual int16_t Opcion() const = 0;
    virtual void SetOpcion(int16_t v) = 0;
    virtual std::string IddtDef() const = 0;
    virtual void SetIddtDef(std::string_view v) = 0;
    // dd/mm/yyyy, the date of the channel decision.
    virtual std::string FechaOper() const = 0;
    virtual void SetFechaOper(std::string_view v) = 0;
    virtual std::string Canal() const = 0;
    virtual void SetCanal(std::string_view v) = 0;
    // True: the cover document carries the declaration's parties hidden, CUIT_DESPACHANTE,
    // CUIT_IMPO_EXPO and NOMBRE_IMPO_EXPO as as many "X" as the stored value has characters
    // (trailing blanks not counted; an empty or Null value gives no attribute, as ever); the
    // stored row is only read. False until set. No dispatch id: the program's own.
    virtual bool OcultaPartes() const = 0;
    virtual void SetOcultaPartes(bool v) = 0;
    // Checks the properties and writes both files; throws on failure (see above).
    virtual void Generar(std::string_view pRamo) = 0;
};

// A new object (also com::Create<IConvert>("Zintel.Convert") once the library is loaded).
std::shared_ptr<IConvert> CreateConvert();
// Files the class in the factory table under its class id and both ProgIDs; loading the
// library does it, calling it makes sure the library is linked in. Idempotent.
bool RegisterClasses();
// Self-registration of the class and the type library under HKEY_CLASSES_ROOT of the
// registry store; 0 or the store's failure code negated.
long DllRegisterServer();
long DllUnregisterServer();
// True when no Convert object is alive.
bool DllCanUnloadNow();

}  // namespace zintel
