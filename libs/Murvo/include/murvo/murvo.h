#pragma once
// The post-shipment engine control: ValidaPost behind IValidaPost. Each operation opens
// its own connection to the local database ("Brumet.AdoRW" on ConnectionString), binds
// the engine to one declaration, runs the operation's worker and closes the connection.
// The results (five variable collections for the tariff control, the deposits and the
// liquidation lines, the dollar rate) stay in the control until the next operation.
//
// A failing operation throws rt::Error with the status, the engine's message text as
// description and "Murvo.ValidaPost.1" as source; the thread's error information
// (com::GetErrorInfo) holds the same with the interface "IValidaPost". The control
// belongs to the thread that made it; the host calls it with no write transaction of
// its own open on the database.
#include <memory>
#include <string>

#include "ado/recordset.h"
#include "forms/event.h"
#include "melquin/melquin.h"

namespace murvo {

// Identity of the type library MURVOLib 1.0, the class and its interfaces.
inline constexpr const char* kLibId = "{9473C54C-70C3-4A79-8FD4-9206E9DD95C8}";
inline constexpr const char* kTypeLibHelp = "Murvo 1.0 Type Library";
inline constexpr const char* kClsid = "{08A0185A-E66E-4CE7-B8C2-74DC09AF0545}";
inline constexpr const char* kClassHelp = "ValidaPost Class";
inline constexpr const char* kIid = "{01EEA89D-29F1-4BA5-88C4-38B70C7A4FAA}";
inline constexpr const char* kInterfaceHelp = "IValidaPost Interface";
inline constexpr const char* kInterfaceName = "IValidaPost";
inline constexpr const char* kIidEvents = "{AF5629C3-D779-4916-9246-530B5AB57F33}";
inline constexpr const char* kEventInterfaceName = "_IValidaPostEvents";
inline constexpr const char* kEventInterfaceHelp = "_IValidaPostEvents Interface";
inline constexpr const char* kProgId = "Murvo.ValidaPost.1";
inline constexpr const char* kProgIdIndependent = "Murvo.ValidaPost";
// OLE miscellaneous status of the control (invisible at run time among others).
inline constexpr long kMiscStatus = 132497;

// Dispatch identifiers of IValidaPost.
namespace dispid {
inline constexpr long ConnectionString = 1;
inline constexpr long PresupuestarItem = 2;
inline constexpr long IniciarPresupuestoGeneral = 3;
inline constexpr long FinalizaPresupuestoGeneral = 4;
inline constexpr long ContizacionDolar = 5;
inline constexpr long OficializarPostEmbarque = 6;
inline constexpr long SrvHost = 7;
inline constexpr long WorkSpace = 8;
inline constexpr long TekalId = 9;
inline constexpr long RecLit = 10;
inline constexpr long FinalizarOficializacion = 11;
inline constexpr long RecDep = 12;
inline constexpr long RCom = 13;
inline constexpr long RSuf = 14;
inline constexpr long RVen = 15;
inline constexpr long RArt = 16;
inline constexpr long RGen = 17;
}  // namespace dispid

// Dispatch identifiers of _IValidaPostEvents.
namespace eventid {
inline constexpr long WhenMsgOccurs = 1;
}

// The library's string table (100 to 107); "" for another number.
std::string Cadena(long id);
inline constexpr long kStrProyecto = 100;
inline constexpr long kStrPreparando = 101;
inline constexpr long kStrValidandoItem = 102;
inline constexpr long kStrSubitems = 103;
inline constexpr long kStrErrorPost = 104;
inline constexpr long kStrErrorGrabar = 105;
inline constexpr long kStrNoDocumentado = 106;
inline constexpr long kStrSaldoNegativo = 107;

// Result codes the control reports.
inline constexpr long E_POINTER = -2147467261;  // 0x80004003
inline constexpr long kEFail = -2147467259;     // 0x80004005
inline constexpr long kNoDataAccess = -1000;    // no data-access object, most operations
inline constexpr long kNoDataAccessGeneral = -106;

class IValidaPost : public rt::Object {
  public:
    // Raised with string 102 (the item) when an item budget starts and string 101 when
    // its variables for the tariff control are being prepared.
    forms::Event<std::string&> WhenMsgOccurs;

    // The local database's connection text; reads back without its password.
    virtual std::string ConnectionString() const = 0;
    virtual void SetConnectionString(const std::string& v) = 0;
    // Budgets the shipped item: pBasimp the taxable base in the liquidation currency,
    // pBasdiv the same base in the declaration's FOB currency. Both are written only
    // on success.
    virtual void PresupuestarItem(const std::string& pIddt, const std::string& pNart,
                                  const std::string& pFechaOper, double& pBasdiv,
                                  double& pBasimp) = 0;
    virtual void IniciarPresupuestoGeneral(const std::string& pIddt,
                                           const std::string& pFechaOper) = 0;
    virtual void FinalizaPresupuestoGeneral(const std::string& pIddt,
                                            const std::string& pFechaOper) = 0;
    // The dollar rate of the last item budget, or the last put; 0 until then.
    virtual double ContizacionDolar() const = 0;
    virtual void SetContizacionDolar(double v) = 0;
    virtual ado::RecordsetPtr OficializarPostEmbarque(const std::string& pIddt,
                                                      const std::string& pFechaOper,
                                                      const ado::RecordsetPtr& pRecArt,
                                                      const ado::RecordsetPtr& pRecSbt,
                                                      const ado::RecordsetPtr& pRecDcn,
                                                      const ado::RecordsetPtr& pRecAfi) = 0;
    virtual std::string SrvHost() const = 0;
    virtual void SetSrvHost(const std::string& v) = 0;
    virtual std::string WorkSpace() const = 0;
    virtual void SetWorkSpace(const std::string& v) = 0;
    virtual std::string TekalId() const = 0;
    virtual void SetTekalId(const std::string& v) = 0;
    // The record sets and collections the last operation left; E_POINTER when none.
    virtual ado::RecordsetPtr RecLit() const = 0;
    virtual void FinalizarOficializacion(const std::string& pIddt,
                                         const std::string& pFechaOper) = 0;
    virtual ado::RecordsetPtr RecDep() const = 0;
    virtual std::shared_ptr<melquin::IVars> RCom() const = 0;
    virtual std::shared_ptr<melquin::IVars> RSuf() const = 0;
    virtual std::shared_ptr<melquin::IVars> RVen() const = 0;
    virtual std::shared_ptr<melquin::IVars> RArt() const = 0;
    virtual std::shared_ptr<melquin::IVars> RGen() const = 0;
};

// A new control (also com::Create<IValidaPost>("Murvo.ValidaPost") once the library is
// loaded).
std::shared_ptr<IValidaPost> CreateValidaPost();
// Files the class in the factory table under its class id and both ProgIDs, and the
// classes the engine creates by ProgID; loading the library does it. Idempotent.
bool RegisterClasses();
// Self-registration of the class and its type library; 0 or the store's code negated.
long DllRegisterServer();
long DllUnregisterServer();
// True when no ValidaPost is alive.
bool DllCanUnloadNow();

}  // namespace murvo
