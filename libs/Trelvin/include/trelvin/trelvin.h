#pragma once
// The card control: one card operation per call of CallTarjeta, chosen by a command
// word ("CONEXION" logon, "CHKPASS" change of the personal code, "ALTO" check before
// an officialisation, "HIST" record of an officialisation), with the broker's
// identity as read from the card in six text properties. The main window keeps one
// as its component RalvecTrjChipM1.
#include <cstdint>
#include <memory>
#include <string>

#include "rt/variant.h"
#include "trelvin/card_func.h"

namespace dorquin {
class PropertyBag;
}

namespace trelvin {

inline constexpr const char* kProgId = "Trelvin.RalvecTrjChipM";
inline constexpr const char* kClsid = "{7B2D4E91-5C3A-4F18-9D06-2E8A1C5B7F40}";
inline constexpr const char* kLibId = "{7B2D4E90-5C3A-4F18-9D06-2E8A1C5B7F40}";
inline constexpr const char* kInterfaceName = "_RalvecTrjChipM";

// Dispatch identifiers of _RalvecTrjChipM, by which the main program calls it.
namespace dispid {
inline constexpr int32_t CallTarjeta = 0x60030016;
inline constexpr int32_t CUIT = 0x68030011;
inline constexpr int32_t ApellNom = 0x68030010;
inline constexpr int32_t TipoTarj = 0x6803000F;
inline constexpr int32_t FechPers = 0x6803000E;
inline constexpr int32_t NroSerieTarjeta = 0x6803000D;
inline constexpr int32_t NumOrden = 0x6803000C;
}  // namespace dispid

// The control's fixed size, twips.
inline constexpr int kAncho = 500;
inline constexpr int kAlto = 350;

// The default personal code: value ClaveDefecto of HKEY_LOCAL_MACHINE
// "Software\Ralvec\Trelvin"; "TROPEL" when the value is missing. Never shown or logged.
inline constexpr const char* kAppKey = "Trelvin";
inline constexpr const char* kValueClaveDefecto = "ClaveDefecto";
std::string ClaveDefecto();
// Whether a code, trimmed and in upper case, is the default personal code.
bool EsClaveDefecto(const std::string& code);

class IRalvecTrjChipM : public rt::Object {
  public:
    // Runs one command; true when it succeeded. pNroOfic, pFechaOfic, pVer and
    // pMaxFecha may be left out (nullptr).
    virtual bool CallTarjeta(std::string& pCmd, std::string& pTipoTekal, std::string& pNroSerieAnt,
                             std::string* pNroOfic = nullptr, std::string* pFechaOfic = nullptr,
                             std::string* pVer = nullptr, int16_t* pMaxFecha = nullptr) = 0;
    virtual std::string CUIT() const = 0;
    virtual void SetCUIT(const std::string& v) = 0;
    virtual std::string ApellNom() const = 0;
    virtual void SetApellNom(const std::string& v) = 0;
    virtual std::string TipoTarj() const = 0;
    virtual void SetTipoTarj(const std::string& v) = 0;
    virtual std::string FechPers() const = 0;
    virtual void SetFechPers(const std::string& v) = 0;
    virtual std::string NroSerieTarjeta() const = 0;
    virtual void SetNroSerieTarjeta(const std::string& v) = 0;
    virtual std::string NumOrden() const = 0;
    virtual void SetNumOrden(const std::string& v) = 0;
};

class RalvecTrjChipM final : public IRalvecTrjChipM {
  public:
    RalvecTrjChipM() = default;
    RalvecTrjChipM(const RalvecTrjChipM&) = delete;
    RalvecTrjChipM& operator=(const RalvecTrjChipM&) = delete;

    bool CallTarjeta(std::string& pCmd, std::string& pTipoTekal, std::string& pNroSerieAnt,
                     std::string* pNroOfic = nullptr, std::string* pFechaOfic = nullptr,
                     std::string* pVer = nullptr, int16_t* pMaxFecha = nullptr) override;
    std::string CUIT() const override { return desp_.CUIT; }
    void SetCUIT(const std::string& v) override { desp_.CUIT = v; }
    std::string ApellNom() const override { return desp_.ApellNom; }
    void SetApellNom(const std::string& v) override { desp_.ApellNom = v; }
    std::string TipoTarj() const override { return desp_.TipoTarj; }
    void SetTipoTarj(const std::string& v) override { desp_.TipoTarj = v; }
    std::string FechPers() const override { return desp_.FechPers; }
    void SetFechPers(const std::string& v) override { desp_.FechPers = v; }
    std::string NroSerieTarjeta() const override { return desp_.NroSerieTarjeta; }
    void SetNroSerieTarjeta(const std::string& v) override { desp_.NroSerieTarjeta = v; }
    std::string NumOrden() const override { return desp_.NumOrden; }
    void SetNumOrden(const std::string& v) override { desp_.NumOrden = v; }

    // The host's property bag keeps the six properties under their own names.
    void ReadProperties(const dorquin::PropertyBag& bag);
    void WriteProperties(dorquin::PropertyBag& bag) const;

    // Size in twips; every resize puts it back to 500 by 350.
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Resize(int width, int height);

  private:
    struct Paso;  // what a command has done so far (the card powered, the request shown)
    bool Conexion(Paso& paso, const std::string& pTipoTekal);
    bool ChkPass(Paso& paso);
    bool Alto(Paso& paso, const std::string& pNroSerieAnt);
    bool Hist(Paso& paso, const std::string& pNroSerieAnt, std::string* pNroOfic,
              std::string* pFechaOfic, int16_t* pMaxFecha);
    bool MismaTarjeta(const std::string& pNroSerieAnt);

    Despachante desp_;
    int width_ = kAncho;
    int height_ = kAlto;
};

std::shared_ptr<IRalvecTrjChipM> CreateRalvecTrjChipM();
// Files the class in the factory table under kClsid and the ProgID.
void RegisterClasses();

}  // namespace trelvin
