#pragma once
// The product-code library: products and their catalogue entries (Producto, Catalogo)
// in collections (Catalogos, always in code order; Productos, in order of addition),
// and CodEan, the client of the product-code web service, which searches the remote
// catalogue and fetches the catalogued information of product codes as XML documents
// posted over HTTPS.
//
// Objects are created through the factory table (com::Create by ProgID or class
// identifier) and shared by counted references (std::shared_ptr): a collection holds
// the very element objects. Every object belongs to the thread that made it.
//
// Texts are UTF-8. Catalogue-entry codes and values, checksums and the service's
// replies pass through Windows-1252, the code page the original ran under: a character
// it lacks becomes "?".
//
// A failing member throws rt::Error whose number is the member's result code and whose
// source is the class's versioned ProgID; the failures of CodEan and of AddCat also set
// the thread's error information (com::GetErrorInfo).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/com.h"
#include "com/enum_variant.h"
#include "rt/variant.h"

namespace quimbel {

// A text property: std::nullopt is an unset text (a null string), distinct from "".
using Text = std::optional<std::string>;

// --- identities ------------------------------------------------------------------

inline constexpr const char* kClsidProducto = "{87678E45-C09F-46B0-B3A3-4CEFDDFCADB1}";
inline constexpr const char* kClsidCatalogo = "{E0A19FB2-3C86-4626-8EFA-1B3CC0EBF0F4}";
inline constexpr const char* kClsidCatalogos = "{D9C6820A-81F6-4E88-BC4A-A0B9077F977A}";
inline constexpr const char* kClsidProductos = "{CC060372-0F63-43DE-B2F7-90C8AF1756F3}";
inline constexpr const char* kClsidCodEan = "{AA417783-7453-473B-BD93-CBFD5AA7B5BC}";
inline constexpr const char* kIidProducto = "{C5A62393-FBAB-4390-ADEB-7301E12FE9D5}";
inline constexpr const char* kIidCatalogo = "{0CEB0A0F-896F-4478-B407-DAFBE7BC14D7}";
inline constexpr const char* kIidCatalogos = "{E4C7C3A5-7CDA-4116-A3A2-D590DE2344EE}";
inline constexpr const char* kIidProductos = "{0E4E12C2-6190-48DB-A71E-B122DC035503}";
inline constexpr const char* kIidCodEan = "{F08C363C-9FB6-439D-ADB3-F6C84749FB95}";
inline constexpr const char* kProgIdProducto = "Quimbel.Producto.1";
inline constexpr const char* kProgIdCatalogo = "Quimbel.Catalogo.1";
inline constexpr const char* kProgIdCatalogos = "Quimbel.Catalogos.1";
inline constexpr const char* kProgIdProductos = "Quimbel.Productos.1";
inline constexpr const char* kProgIdCodEan = "Quimbel.CodEan.1";
// The type library QUIMBEL, version 1.0.
inline constexpr const char* kLibId = "{ADEB117C-7E17-4FAE-909F-F92BEDB68818}";
inline constexpr const char* kTypeLibHelp = "Codigo de producto 1.0 Type Library";

// --- result codes (32-bit statuses, negative when the top bit is set) --------------

constexpr long Status(uint32_t code) {
    return static_cast<int32_t>(code);
}
inline constexpr long E_POINTER = Status(0x80004003);
inline constexpr long E_INVALIDARG = Status(0x80070057);
inline constexpr long E_FAIL = Status(0x80004005);
inline constexpr long DISP_E_EXCEPTION = Status(0x80020009);
// An object the library needs could not be created; a refusal by the service.
inline constexpr long kCreationFailure = -1;
inline constexpr long kRefused = -2;

// The numbered messages of CodEan, reported as minus the number.
inline constexpr int kMsgSinParametros = 101;
inline constexpr int kMsgSinCuit = 104;
inline constexpr int kMsgSinFecha = 105;
inline constexpr int kMsgFormatoFecha = 108;
inline constexpr int kMsgParseo = 109;
// The text of a numbered message ("" for a number without one).
std::string_view Mensaje(int number);

// HTTP-client failures as the original's request object numbered them (facility 7),
// and what CodEan records for them.
namespace http {
inline constexpr long kClientCertificate = Status(0x80072F0C);  // 12044
inline constexpr long kLoginDenied = Status(0x80072EEF);        // 12015
inline constexpr long kNameNotResolved = Status(0x80072EE7);    // 12007
inline constexpr long kCannotConnect = Status(0x80072EFD);      // 12029
inline constexpr long kTimeout = Status(0x80072EE2);            // 12002
inline constexpr long kConnectionReset = Status(0x80072EFE);    // 12030
// Any other failure of the HTTP client with code c (a libcurl code) is 0x80040000 + c.
constexpr long Other(int c) {
    return Status(0x80040000u + static_cast<uint32_t>(c));
}
}  // namespace http

// --- dispatch identifiers ------------------------------------------------------------

namespace dispid {
namespace iproducto {
inline constexpr int NCM = 1, Naladisa = 2, Sufijos = 3, PaisOrigen = 4, Catalogado = 5, Codigo = 6,
                     Crc = 7;
}
namespace icatalogo {
inline constexpr int Codigo = 1, Valor = 2;
}
namespace icatalogos {
inline constexpr int NewEnum = -4, Item = 0, Count = 1, Add = 2, AddCat = 3, Remove = 4,
                     RemoveAll = 5;
}
namespace iproductos {
inline constexpr int NewEnum = -4, Item = 0, Count = 1, Add = 2, Remove = 3, RemoveAll = 4,
                     FindObj = 5;
}
namespace icodean {
inline constexpr int Cuit = 1, ConsCatalog = 2, GetInfoCatalogo = 3, Fecha = 4, GenCrc = 5;
}
}  // namespace dispid

// --- interfaces, members in slot order --------------------------------------------

// A standard enumerator of variants; each variant holds an element (rt::ObjectPtr).
using IEnumVariant = com::IEnumVariant;

class ICatalogos;

// One catalogue entry. Both texts pass through Windows-1252 when put: Codigo is stored
// upper-cased there, Valor with each apostrophe made a double quotation mark and each
// É, Ê, Ë made E. A put of std::nullopt throws E_POINTER and keeps the old value.
class ICatalogo : public rt::Object {
  public:
    virtual Text Codigo() const = 0;
    virtual void SetCodigo(const Text& v) = 0;
    virtual Text Valor() const = 0;
    virtual void SetValor(const Text& v) = 0;
};

// One product. Texts are stored as put (std::nullopt throws E_POINTER). Catalogado is
// the product's own entry collection, the same object every time.
class IProducto : public rt::Object {
  public:
    virtual Text NCM() const = 0;
    virtual void SetNCM(const Text& v) = 0;
    virtual Text Naladisa() const = 0;
    virtual void SetNaladisa(const Text& v) = 0;
    virtual Text Sufijos() const = 0;
    virtual void SetSufijos(const Text& v) = 0;
    virtual Text PaisOrigen() const = 0;
    virtual void SetPaisOrigen(const Text& v) = 0;
    virtual std::shared_ptr<ICatalogos> Catalogado() const = 0;
    virtual Text Codigo() const = 0;
    virtual void SetCodigo(const Text& v) = 0;
    // The CRC-32 of the entries' values joined in code order, in decimal ("0" for none).
    virtual std::string Crc() const = 0;
};

// Index arguments of Item and Remove: a 16-bit integer (sign-extended), a byte
// (zero-extended), a 32-bit integer (rt::Variant(int32_t)) or a text, meaning the first
// element whose Codigo equals it exactly (so in Catalogos only an upper-case text can
// match). Any other kind, a position below 0 or not below Count, and a text that no
// Codigo equals throw E_INVALIDARG. Positions are zero-based.
class ICatalogos : public rt::Object {
  public:
    // An enumerator over a copy of the entries taken now.
    virtual std::shared_ptr<IEnumVariant> NewEnum() const = 0;
    virtual int32_t Count() const = 0;
    // Adds the entry (E_POINTER without one), then restores the code order by the
    // exchange pass: adding B to D1, D2, D3 gives B, D2, D3, D1.
    virtual void Add(const std::shared_ptr<ICatalogo>& pCat) = 0;
    // A new Catalogo with that code and value, added with Add. Without a Catalogo class
    // it throws -1 "Error al instanciar ICatalogo" (error information set).
    virtual void AddCat(const Text& pCod, const Text& pVal) = 0;
    virtual void Remove(const rt::Variant& pIndex) = 0;
    virtual void RemoveAll() = 0;
    virtual std::shared_ptr<ICatalogo> Item(const rt::Variant& pIndex) = 0;
};

class IProductos : public rt::Object {
  public:
    virtual std::shared_ptr<IEnumVariant> NewEnum() const = 0;
    virtual int32_t Count() const = 0;
    // Appends the product (E_POINTER without one); duplicates are kept.
    virtual void Add(const std::shared_ptr<IProducto>& pPrd) = 0;
    virtual void Remove(const rt::Variant& pIndex) = 0;
    virtual void RemoveAll() = 0;
    // The first product with that code, or nullptr.
    virtual std::shared_ptr<IProducto> FindObj(const Text& pCodigo) = 0;
    virtual std::shared_ptr<IProducto> Item(const rt::Variant& pIndex) = 0;
};

// The client of the product-code web service. Set Cuit and Fecha, then query. Every
// query reads the settings anew (values of HKEY_LOCAL_MACHINE
// "Software\Ralvec\TekalNovra", see Settings below), runs one HTTPS exchange on the
// calling thread, keeping the program's event loop running (SetEventLoop) under the
// wait cursor, and hands back a new collection that belongs to the caller.
//
// Failures: -108 for a Fecha put in another form, -105 a query without Fecha, -104
// without Cuit, -101 a search without any search value, E_POINTER a GetInfoCatalogo
// without pCod; otherwise the code and text the exchange or the documents recorded
// (see README.md). The object stays usable after a failure.
class ICodEan : public rt::Object {
  public:
    virtual Text Cuit() const = 0;
    // Stored as given, unchecked; std::nullopt throws E_POINTER.
    virtual void SetCuit(const Text& v) = 0;
    // Search by product code, brand, publisher and description: std::nullopt is an
    // absent value, "" a present one that the request leaves out.
    virtual std::shared_ptr<IProductos> ConsCatalog(const Text& pCodigo, const Text& pMarca,
                                                    const Text& pPublicador,
                                                    const Text& pDescCom) = 0;
    // The catalogued information of the codes of pCod; each code the service returned
    // gets the value "X" in pCod.
    virtual std::shared_ptr<IProductos> GetInfoCatalogo(
        const std::shared_ptr<ICatalogos>& pCod) = 0;
    virtual Text Fecha() const = 0;
    // YYYY-MM-DD (digits and dashes only, ranges unchecked), else -108 and the old
    // value stays.
    virtual void SetFecha(const Text& v) = 0;
    // The CRC-32 of the text in Windows-1252, in decimal; "0" for none or "".
    virtual std::string GenCrc(const Text& pStr) = 0;
};

// --- settings ------------------------------------------------------------------------

inline constexpr const char* kKeyName = "TekalNovra";
inline constexpr const char* kValueUrlCodigo = "UrlCodigo";
inline constexpr const char* kValueProxyServer = "ProxyServer";
inline constexpr const char* kValueProxyPort = "ProxyPort";
inline constexpr const char* kValueProxyUser = "ProxyUser";
inline constexpr const char* kValueProxyPwd = "ProxyPwd";
// Seconds a connection may take to be made (default 30) and a whole exchange may last
// (default 300): 32-bit numbers; a missing or non-positive value is the default.
inline constexpr const char* kValueTimeOutConexion = "CodigoTimeOutConexion";
inline constexpr const char* kValueTimeOut = "CodigoTimeOut";
inline constexpr int kDefaultConnectSeconds = 30;
inline constexpr int kDefaultTotalSeconds = 300;
// "S": each information query leaves its request and reply as IN.XML and OUT.XML in
// the trace folder.
inline constexpr const char* kValueDebugCodProd = "DebugCodProd";
// Below the Tekal folder: the client certificates, one PEM file (certificate and key)
// per CUIT, named "<CUIT>.pem", readable by its owner alone; and, when present,
// "ca.pem", the authorities the service's certificate must chain to in place of the
// system's.
inline constexpr const char* kCertFolder = "certs";
inline constexpr const char* kCaFile = "ca.pem";

// The proxy address of the exchange: the server, ":" and the low 16 bits of the port.
std::string ProxyAddress(const std::string& server, int32_t port);

// What runs while an exchange waits (about every 50 ms): the program installs its
// host's event loop (forms::DoEvents). None by default; an empty function removes it.
void SetEventLoop(std::function<void()> loop);

// The CRC-32 (ISO-HDLC) of bytes, and of a text in Windows-1252, as unsigned decimal.
uint32_t Crc32(std::string_view bytes);
std::string CrcText(std::string_view utf8);

// Files the five classes in the factory table (class identifiers and both ProgIDs).
// Loading the library does it; calling it makes sure the library is linked in.
bool RegisterClasses();

// Self-registration of the five classes and the type library under HKEY_CLASSES_ROOT
// of the registry store; 0 or a negative failure code.
long DllRegisterServer();
long DllUnregisterServer();
// True when no object of the library is alive.
bool DllCanUnloadNow();

}  // namespace quimbel
