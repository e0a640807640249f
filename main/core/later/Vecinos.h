#pragma once
// The entry points of later subsystems that the main window's commands, its menu
// states and its hosted components reach. Each subsystem installs its own at start-up;
// until then a command that needs one says that the function is not available yet.
// Windows are opened modally over the owner passed and unloaded before the call
// returns, so that each opening starts afresh.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "later/Entrada.h"
#include "rt/variant.h"

namespace forms {
class Form;
}

namespace later {

using Ventana = Entrada<void(forms::Form& owner)>;

// ---- Connection client and the other invisible components of the main window ----

// The connection client's members that the main program reads (control TekalSp).
class IFarlo : public rt::Object {
  public:
    virtual std::string IdRed() = 0;      // connection identifier given at logon
    virtual std::string TekalId() = 0;    // installation identifier, "" when none
    virtual std::string TekalTipo() = 0;  // installation kind, one letter
};

// Makers of the main window's components, by control name: "TekalSp" (an IFarlo),
// "RalvecTrjChipM1" (smart card), "GZip" (zip archive), "ZintelDll" (interchange
// writer). The main window makes each one when it loads; nullptr removes a maker.
using FabricaComponente = std::function<rt::ObjectPtr()>;
void InstallComponente(const std::string& control, FabricaComponente fabrica);
FabricaComponente Componente(const std::string& control);

// ---- Server logon (the commands of the connection menu) ----
namespace Conexion {
inline Entrada<void()> MnuConex{"MnuConex"};
inline Entrada<void()> MnuDescon{"MnuDescon"};
inline Entrada<void()> MnuClave{"MnuClave"};
inline Entrada<void()> BMsgOk{"BMsgOk"};
inline Entrada<void()> Conectar{"FMain.Conectar"};
inline Entrada<void()> ConectarTekal{"FMain.ConectarTekal"};
inline Entrada<void()> ConectarClaveFiscal{"FMain.ConectarClaveFiscal"};
}  // namespace Conexion
namespace frmMsgs {
inline Entrada<void(forms::Form* pParent, bool pSilent)> InitForm{"frmMsgs.InitForm"};
}

// ---- Reference tables, download and backup ----
namespace Resguardo {
inline Entrada<void()> MnuCopiaResg{"MnuCopiaResg"};
inline Entrada<void()> MnuRecResg{"MnuRecResg"};
}  // namespace Resguardo
namespace frmTablas {
inline Entrada<void(const std::string& pRef, forms::Form& pForm)> InitForm{"frmTablas.InitForm"};
}
namespace TipoDest {
// (destination type, date, agency text by reference) → the type names an agency.
inline Entrada<bool(const std::string& tipo, const std::string& fecha, std::string& organismo)>
    GetOrganismo{"TipoDest.GetOrganismo"};
}  // namespace TipoDest

// ---- Shared declaration routines ----
namespace BCompartido {
// (declaration identifier) → -1 refused, 0 modify the cover, 1 open, 2 ready.
inline Entrada<int(const std::string& iddt)> VerifModifDDT{"BCompartido.VerifModifDDT"};
}  // namespace BCompartido

// ---- Declaration cover, items, packages ----
namespace FCaratula {
inline Entrada<void(int16_t gModo)> SetModo{"FCaratula.gModo"};
inline Entrada<void()> InitForm{"FCaratula.InitForm"};
inline Ventana FIngBrutos{"FIngBrutos"};
}  // namespace FCaratula
namespace FItem {
inline Entrada<void(int16_t gModo)> InitForm{"FItem.InitForm"};
}
namespace ItemDb {
// (declaration identifier, out some-invalid flag) → the declaration has items.
inline Entrada<bool(const std::string& iddt, bool& algunoInvalido)> EstadoItems{
    "ItemDb.EstadoItems"};
}  // namespace ItemDb
namespace frmBatch {
inline Entrada<void(const std::string& gIdRed, const std::string& iddt)> InitForm{
    "frmBatch.InitForm"};
}
namespace frmConPosAra {
inline Ventana InitForm{"frmConPosAra.InitForm"};
}
namespace FBultos {
inline Ventana InitForm{"FBultos.InitForm"};
}
namespace frmConBultos {
inline Ventana InitForm{"frmConBultos.InitForm"};
}

// ---- General budget and payment ----
namespace BPresGralDb {
inline Entrada<bool(const std::string& iddt, bool& vedidoz)> ChequeaPrgn{"BPresGralDb.ChequeaPrgn"};
inline Entrada<bool(const std::string& iddt)> VerifDDTPrgn{"BPresGralDb.VerifDDTPrgn"};
}  // namespace BPresGralDb
namespace frmPresupGral {
// (gModo 0 budget or 1 payment, gVedidoz, gCuitImpExp, owner) → gOk.
inline Entrada<bool(int16_t gModo, bool gVedidoz, const std::string& gCuitImpExp,
                    forms::Form& owner)>
    InitPrgn{"frmPresupGral.InitPrgn"};
}  // namespace frmPresupGral

// ---- Upload, officialisation, printing ----
namespace Oficializacion {
inline Entrada<void()> MnuOfic{"MnuOfic"};
}
namespace frmDecOfic {
inline Ventana InitForm{"frmDecOfic.InitForm"};
}
namespace Impresion {
// The number of printers installed.
inline Entrada<int()> Impresoras{"Printers.Count"};
inline Entrada<void(int16_t operacion, const std::string& canal, const std::string& sucursal,
                    const std::string& marcaColor, const std::string& idOrigen,
                    const std::string& idProvisorio, const std::string& fechaOficializacion,
                    const std::string& organismo, const std::string& estado)>
    ImprimirDeclaracion{"frmNewImpresion.ImprimirDeclaracion"};
inline Ventana frmImpArchivo{"frmImpArchivo"};
inline Entrada<void()> ImprimirReversos{"Impresiones.ImprimirReversos"};
}  // namespace Impresion
namespace frmReimpresion {
inline Ventana InitForm{"frmReimpresion.InitForm"};
}

// ---- Interface files ----
namespace LeeArchivo {
inline Entrada<void(forms::Form& principal, const std::string& ruta)> LecturaArchivo{
    "LeeArchivo.LecturaArchivo"};
}

// ---- Item tabs and product codes ----
namespace frmConCodProd {
inline Ventana InitForm{"frmConCodProd.InitForm"};
}
namespace frmConTerOrg {
inline Ventana Show{"frmConTerOrg"};
}

// ---- Declaration selection, models and conversions ----
namespace FEligeIddt {
inline Entrada<void(int16_t gModo)> SetModo{"FEligeIddt.gModo"};
inline Entrada<void()> InitForm{"FEligeIddt.InitForm"};
}  // namespace FEligeIddt
namespace FDdtModelo {
inline Entrada<void(int16_t pModo, forms::Form& pFrm)> Init{"FDdtModelo.Init"};
}
namespace Conversiones {
inline Entrada<void(bool gAux, forms::Form& owner)> frmIC05aIC04{"frmIC05aIC04.InitForm"};
inline Ventana frmLAPI{"frmLAPI"};
inline Ventana frmLAPI2{"frmLAPI2"};
}  // namespace Conversiones

// ---- Post-shipment, certification ----
namespace FPostCar {
inline Ventana InitForm{"FPostCar.InitForm"};
}
namespace PacOrigen {
inline Entrada<void()> MnuCerPACORI{"MnuCerPACORI"};
}

// ---- Guarantees and payments ----
namespace frmConGtias {
inline Entrada<void(const std::string& pEtaGar, const std::string& pTipoGar, forms::Form& owner)>
    InitForm{"frmConGtias.InitForm"};
}
namespace frmConstitGtias {
inline Entrada<void(int16_t gpOper, forms::Form& owner)> InitForm{"frmConstitGtias.InitForm"};
}
namespace frmLiqMan {
struct Eleccion {
    bool gCancel = true;      // the user cancelled the picker
    std::string gCuitImpExp;  // importer or exporter of the chosen liquidation
    std::string dqnIddt;      // identifier of the chosen liquidation
};
inline Entrada<Eleccion(forms::Form& owner)> InitForm{"frmLiqMan.InitForm"};
}  // namespace frmLiqMan
namespace frmSubCuenta {
inline Entrada<void(const std::string& origen, const std::string& tipoSubcuenta,
                    forms::Form* llamador, bool pAduanaLocal, forms::Form& owner)>
    InitForm{"frmSubCuenta.InitForm"};
}
namespace LiqMan {
inline Entrada<void(const std::string& iddt)> BorraLiquidacion{"LiqMan.BorraLiquidacion"};
}

// ---- Classification certificates, transfer, free zone, export ----
namespace Certificados {
inline Ventana FConCtc{"FConCtc.InitForm"};
inline Entrada<void(int16_t pModo, forms::Form& owner)> frmCtc{"frmCtc.InitForm"};
inline Ventana FTrfDec{"FTrfDec.InitForm"};
}  // namespace Certificados
namespace ZonaFranca {
inline Ventana MuestraAnulacion{"ZonaFranca.MuestraAnulacion"};
inline Ventana MuestraHistorico{"ZonaFranca.MuestraHistorico"};
inline Entrada<void(const std::string& tipoConsulta, forms::Form& owner)> MuestraMercaderia{
    "ZonaFranca.MuestraMercaderia"};
inline Ventana MuestraPresentacion{"ZonaFranca.MuestraPresentacion"};
}  // namespace ZonaFranca
namespace Exportacion {
inline Ventana frmAvCarga{"frmAvCarga"};
inline Ventana frmConCupos{"frmConCupos.InitForm"};
inline Ventana frmConsResCupos{"frmConsResCupos.InitForm"};
inline Ventana frmCruceExpo{"frmCruceExpo"};
inline Ventana frmIngDbk{"frmIngDbk.InitForm"};
}  // namespace Exportacion

}  // namespace later
