#pragma once
// The tariff control: has an item, or a declaration's cover, priced by the tariff server
// in one tariff dialogue. A non-visual control of the form model: the host fills its
// five input collections, adds the advantage codes and calls ExecAra with its form as
// the owner of every box and dialog of the call; then it reads the thirteen result
// collections. Nothing is thrown to the host: a failed call returns false and tells why
// in MsgError.
//
//     auto c = com::Create<arancel::IVedidoz>(arancel::kProgId);
//     c->ClearAllData(); c->SetHost(host); c->SetPort(port);
//     c->PutArt(itemVars); c->PutGen(coverVars); c->AddBenef("*");
//     if (!c->ExecAra(&form)) show(c->MsgError());
//     auto items = c->RItem();
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/event.h"
#include "melquin/melquin.h"
#include "rt/variant.h"

namespace forms {
class Form;
}

namespace arancel {

// --- identities --------------------------------------------------------------------

inline constexpr const char* kProgId = "VEDIDOZ.VedidozCtrl.1";
inline constexpr const char* kProgIdIndependent = "VEDIDOZ.VedidozCtrl";
inline constexpr const char* kClsid = "{5C0E7A31-94B2-4D6F-8A1E-3F27C9D04B61}";
inline constexpr const char* kIidDispatch = "{5C0E7A32-94B2-4D6F-8A1E-3F27C9D04B61}";
inline constexpr const char* kIidEvents = "{5C0E7A33-94B2-4D6F-8A1E-3F27C9D04B61}";
inline constexpr const char* kLibId = "{5C0E7A30-94B2-4D6F-8A1E-3F27C9D04B61}";
inline constexpr const char* kTypeName = "Zozerur Control";  // text 1
inline constexpr const char* kTypeLibName = "VEDIDOZLib";
inline constexpr const char* kTypeLibHelp = "Zozerur ActiveX Control module";
inline constexpr const char* kInterfaceName = "_DVedidoz";
inline constexpr const char* kInterfaceHelp = "Dispatch interface for Zozerur Control";
inline constexpr const char* kEventInterfaceName = "_DVedidozEvents";
inline constexpr const char* kEventInterfaceHelp = "Event interface for Zozerur Control";
inline constexpr const char* kPropPageProgId = "VEDIDOZ.VedidozPropPage.1";

// Dispatch identifiers of _DVedidoz.
namespace dispid {
inline constexpr int Host = 1, Debug = 2, Port = 3, PathDebug = 4, BtnNoSeleccionar = 5, Lang = 6,
                     MsgError = 7, RInfCom = 8, RSuf = 9, RItem = 10, RMDes = 11, RRegla = 12,
                     RMsgGral = 13, RDocs = 14, RMsgs = 15, RBnf = 16, RLqa = 17, Art = 18,
                     InfCom = 19, Gen = 20, Suf = 21, MDes = 22, RModelos = 23, RCupo = 24,
                     RSol = 25, ClearAllData = 26, ExecAra = 27, AddBenef = 28, AboutBox = -552;
}
// Dispatch identifiers of _DVedidozEvents.
namespace eventid {
inline constexpr int ValidaDatoComp = 1;
}

// The error text when a Var cannot be created for the request.
inline constexpr const char* kVarCreationFailed = "Error al crear una instancia de IVar";

// The owner window of a late-bound ExecAra (its pHwnd argument): the host's form.
struct Window : rt::Object {
    explicit Window(forms::Form* f) : form(f) {}
    forms::Form* form;
};

// The stored properties, by name, in their stored order.
using PropertyValues = std::vector<std::pair<std::string, rt::Variant>>;

class IVedidoz : public rt::Object {
  public:
    // Fired by the complementary-datum dialog when the user asks to validate a value:
    // pOk (true when fired; false refuses), pTipoDato (the datum the server asked for),
    // pDato (the text typed; the host may replace it).
    forms::Event<bool&, const std::string&, std::string&> ValidaDatoComp;

    virtual std::string Host() const = 0;
    virtual void SetHost(std::string v) = 0;
    virtual bool Debug() const = 0;
    virtual void SetDebug(bool v) = 0;
    virtual std::string Port() const = 0;
    virtual void SetPort(std::string v) = 0;
    // The trace folder; trace file names are appended to it as they stand.
    virtual std::string PathDebug() const = 0;
    virtual void SetPathDebug(std::string v) = 0;
    virtual bool BtnNoSeleccionar() const = 0;
    virtual void SetBtnNoSeleccionar(bool v) = 0;
    // 1 takes the French texts; any other value the Spanish ones.
    virtual int16_t Lang() const = 0;
    virtual void SetLang(int16_t v) = 0;
    virtual std::string MsgError() const = 0;

    // Result collections, emptied at the start of every call (never replaced).
    virtual std::shared_ptr<melquin::IVars> RInfCom() const = 0;
    virtual std::shared_ptr<melquin::IVars> RSuf() const = 0;
    virtual std::shared_ptr<melquin::IVars> RItem() const = 0;
    virtual std::shared_ptr<melquin::IVars> RMDes() const = 0;
    virtual std::shared_ptr<melquin::IVars> RRegla() const = 0;
    virtual std::shared_ptr<melquin::IVars> RMsgGral() const = 0;
    virtual std::shared_ptr<melquin::IVars> RDocs() const = 0;
    virtual std::shared_ptr<melquin::IVars> RMsgs() const = 0;
    virtual std::shared_ptr<melquin::IConcepts> RBnf() const = 0;
    virtual std::shared_ptr<melquin::IConcepts> RLqa() const = 0;
    virtual std::shared_ptr<melquin::IVars> RModelos() const = 0;
    virtual std::shared_ptr<melquin::IVars> RCupo() const = 0;
    virtual std::shared_ptr<melquin::IVars> RSol() const = 0;

    // Inputs: the collection held (the host's own after a put), or nullptr for none.
    virtual std::shared_ptr<melquin::IVars> Art() const = 0;
    virtual std::shared_ptr<melquin::IVars> InfCom() const = 0;
    virtual std::shared_ptr<melquin::IVars> Gen() const = 0;
    virtual std::shared_ptr<melquin::IVars> Suf() const = 0;
    virtual std::shared_ptr<melquin::IVars> MDes() const = 0;
    // A put by reference: nullptr changes nothing; an object that is no IVars shows
    // "Objeto … no definido IVars" and leaves the input holding none.
    virtual void PutArt(const rt::ObjectPtr& v) = 0;
    virtual void PutInfCom(const rt::ObjectPtr& v) = 0;
    virtual void PutGen(const rt::ObjectPtr& v) = 0;
    virtual void PutSuf(const rt::ObjectPtr& v) = 0;
    virtual void PutMDes(const rt::ObjectPtr& v) = 0;

    // Empties the five inputs and the benefit list.
    virtual bool ClearAllData() = 0;
    // One priced call; pHwnd owns every box and dialog of it (nullptr: none).
    virtual bool ExecAra(forms::Form* pHwnd) = 0;
    // Appends an advantage code to the benefit list (blank-separated).
    virtual void AddBenef(const std::string& pBenef) = 0;
    virtual void AboutBox() = 0;
};

// What the property browser shows for a Lang value.
std::string LangDisplayText(int16_t lang);

// Late binding: the dispatch identifier of a member name (any case), or 0 when none.
int IdOfName(std::string_view name);
enum class InvokeKind { Method, PropertyGet, PropertyPut, PropertyPutRef };
// Calls the member by its dispatch identifier; raises rt::Error 438 for an unknown id
// or kind, 383 for a put of MsgError, 13 for an argument of the wrong kind. ExecAra's
// argument is a Window object or Empty.
rt::Variant Invoke(IVedidoz& control, int dispid, InvokeKind kind,
                   const std::vector<rt::Variant>& args = {});

std::shared_ptr<IVedidoz> CreateVedidoz();
// Files the class in the factory table under kClsid and both ProgIDs. Loading the library
// does it; calling it makes sure the library is linked in.
void RegisterClasses();
// Self-registration of the class and its type library; 0 or the store's code negated.
long RegisterServer(const std::string& modulePath);
long UnregisterServer();

}  // namespace arancel
