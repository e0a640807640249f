#pragma once
// The invisible components of the main window that later subsystems make: the
// connection client (control TekalSp), the smart card (RalvecTrjChipM1), the zip
// archive (GZip) and the interchange writer (ZintelDll). The main window makes each one
// whose maker is installed when it loads.
#include <cstdint>
#include <string>

#include "core/later/Entrada.h"
#include "rt/variant.h"

namespace later {

// The connection client (control TekalSp): its members in the order of the interface.
// A failing operation raises the client's error ("[code] - operation - text").
class IFarlo : public rt::Object {
  public:
    virtual std::string ConnectionString() = 0;
    virtual void SetConnectionString(const std::string& v) = 0;
    virtual std::string IdRed() = 0;  // connection identifier given at logon
    // Logs the broker on; the habilitation description.
    virtual std::string Conexion(const std::string& pCuit, const std::string& pNroTarje,
                                 const std::string& pVersion, const std::string& pTipo,
                                 const std::string& pCodAdu) = 0;
    virtual std::string TipoHabilitado() = 0;
    virtual std::string TekalId() = 0;  // installation identifier, "" when none
    virtual std::string Host() = 0;
    virtual void SetHost(const std::string& v) = 0;
    // Officialises a declaration; the official identifier.
    virtual std::string Oficializar(const std::string& pIddtext, int32_t pItems,
                                    std::string& pCanal, std::string& pRamo, std::string& pMorado,
                                    std::string& pFecha) = 0;
    virtual void PostOfic(const std::string& pIddtext, int32_t pItems) = 0;
    // The server's answer as service-buffer text.
    virtual std::string Reimpresion(const std::string& pIddtext, const std::string& pNart,
                                    const std::string& pTipo, const std::string& pCuit) = 0;
    virtual std::string TekalTipo() = 0;  // installation kind, one letter
};

namespace Componentes {
// Makers, by the control's name; TekalSp makes an IFarlo.
inline Entrada<rt::ObjectPtr()> TekalSp{"TekalSp"};
inline Entrada<rt::ObjectPtr()> RalvecTrjChipM1{"RalvecTrjChipM1"};
inline Entrada<rt::ObjectPtr()> GZip{"GZip"};
inline Entrada<rt::ObjectPtr()> ZintelDll{"ZintelDll"};
}  // namespace Componentes

}  // namespace later
