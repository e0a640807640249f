#pragma once
// The manual-liquidation control Pendrix: prices a manual liquidation on the tariff
// server. The host puts an item's and a cover's variables, the complementary
// information, the suffixes, the concepts typed and the benefits chosen, and calls
// ExeAra, which runs one tariff dialogue and fills RLqa, RBnf and RInfCom.
//
// A non-visual control: an object created by ProgID (com::Create<IPendrix>(kProgId)),
// driven by the host through its members or late-bound by dispatch identifier
// (Invoke; ClearAllData and MoveNextTax are reached by name, IdOfName). Its message
// boxes and its complementary-datum dialog are those of the current forms host. A
// failed call gives false with the reason in MsgErr; ExeAra throws nothing.
//
//     auto p = com::Create<pendrix::IPendrix>(pendrix::kProgId);
//     p->SetHost(row.host); p->SetPort("pendrix_shadow");
//     p->SetGen(gen); p->SetArt(art); p->SetInfCom(com); p->SetSuf(suf);
//     p->SetLqa(concepts); concepts->RemoveAll(); ...; p->SetBnf(concepts);
//     if (!p->ExeAra(&form)) throw ... p->MsgErr();
//     for (i < p->RLqa()->Count()) { ...; p->MoveNextTax(); }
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

namespace pendrix {

// ---- identities ---------------------------------------------------------------------

inline constexpr const char* kClsid = "{D72DDEBD-7923-4080-A0D1-A5A42CBE1CBC}";
inline constexpr const char* kProgId = "PENDRIX.PendrixCtrl.1";
inline constexpr const char* kProgIdIndependent = "PENDRIX.PendrixCtrl";
inline constexpr const char* kIidDispatch = "{299E26E4-6BF4-43B7-BF88-1051BA05FAD9}";
inline constexpr const char* kIidEvents = "{AA4D5D5E-7D1A-471D-81BB-AAC08DDA88F4}";
inline constexpr const char* kLibId = "{931D1C4D-E259-4D2C-8244-6A799677BCC6}";
inline constexpr const char* kTypeName = "Pendrix Control";
inline constexpr const char* kTypeLibName = "PENDRIXLib";
inline constexpr const char* kInterfaceName = "_DPendrix";
inline constexpr const char* kEventInterfaceName = "_DPendrixEvents";
inline constexpr const char* kPropPageProgId = "PENDRIX.PendrixPropPage.1";

// Dispatch identifiers of _DPendrix. ClearAllData and MoveNextTax are not in the type
// library: the host finds them by name (IdOfName); their ids differ from every other.
namespace dispid {
inline constexpr int32_t Port = 1, Host = 2, Debug = 3, PathDebug = 4, MsgErr = 6, RInfCom = 7,
                         RLqa = 8, RBnf = 9, Art = 10, InfCom = 11, Gen = 12, Suf = 13, Bnf = 14,
                         Lqa = 15, ExeAra = 16, AboutBox = -552;
inline constexpr int32_t ClearAllData = 0x10001, MoveNextTax = 0x10002;
inline constexpr int32_t Unknown = -1;  // a name the control does not have
}  // namespace dispid

// Dispatch identifiers of _DPendrixEvents.
namespace eventid {
inline constexpr int32_t ValidaDatoComp = 1;
}

// How Invoke reaches a member.
enum class InvokeKind { Method, Get, Put, PutRef };

// Result codes of Invoke's refusals (rt::Error numbers).
inline constexpr long kMemberNotFound = melquin::Status(0x80020003);  // no such id
inline constexpr long kBadParamCount = melquin::Status(0x8002000E);
inline constexpr long kSetNotSupported = 383;  // a read-only property was written

// The owner window of ExeAra when it is called through Invoke: an object holding the
// owner form (nullptr for none).
struct OwnerWindow : rt::Object {
    explicit OwnerWindow(forms::Form* f) : form(f) {}
    forms::Form* form;
};

// The stored properties, by name, in their stored order.
using PropertyValues = std::vector<std::pair<std::string, rt::Variant>>;

class IPendrix : public rt::Object {
  public:
    // Fired by the complementary-datum dialog when the user validates a text: pOk
    // (true when fired; false refuses), pTipoDato (the datum's name), pDato (the text,
    // which the handler may replace). No handler accepts every text as typed.
    forms::Event<bool&, const std::string&, std::string&> ValidaDatoComp;

    // Tariff server port (a number or a TCP service name) and host.
    virtual std::string Port() const = 0;
    virtual void SetPort(std::string v) = 0;
    virtual std::string Host() const = 0;
    virtual void SetHost(std::string v) = 0;
    // Debug dumps, the listing of the results and the closing box; sent in DBG.
    virtual bool Debug() const = 0;
    virtual void SetDebug(bool v) = 0;
    // Prefix of the trace files' names (only the last name of prefix + file counts;
    // the files are in the Tekal folder's trace directory).
    virtual std::string PathDebug() const = 0;
    virtual void SetPathDebug(std::string v) = 0;
    // The reason of the last failure of ExeAra.
    virtual std::string MsgErr() const = 0;

    // The result collections: the same objects for the control's whole life.
    virtual std::shared_ptr<melquin::IVars> RInfCom() const = 0;
    virtual std::shared_ptr<melquin::IConcepts> RLqa() const = 0;
    virtual std::shared_ptr<melquin::IConcepts> RBnf() const = 0;

    // Inputs shared with the host: a put keeps the host's collection itself. A put
    // without a collection is refused (E_POINTER) and keeps the one held.
    virtual std::shared_ptr<melquin::IVars> Art() const = 0;
    virtual void SetArt(std::shared_ptr<melquin::IVars> v) = 0;
    virtual std::shared_ptr<melquin::IVars> InfCom() const = 0;
    virtual void SetInfCom(std::shared_ptr<melquin::IVars> v) = 0;
    virtual std::shared_ptr<melquin::IVars> Gen() const = 0;
    virtual void SetGen(std::shared_ptr<melquin::IVars> v) = 0;
    virtual std::shared_ptr<melquin::IVars> Suf() const = 0;
    virtual void SetSuf(std::shared_ptr<melquin::IVars> v) = 0;
    // Benefits chosen and concepts typed: a put takes the elements the collection holds
    // at that moment, in its order; reading gives the control's collection of them.
    virtual std::shared_ptr<melquin::IConcepts> Bnf() const = 0;
    virtual void SetBnf(const std::shared_ptr<melquin::IConcepts>& v) = 0;
    virtual std::shared_ptr<melquin::IConcepts> Lqa() const = 0;
    virtual void SetLqa(const std::shared_ptr<melquin::IConcepts>& v) = 0;

    // One manual-liquidation call; the owner form owns its boxes and its dialog. True
    // when the dialogue ended with "TXT_OK". A call while one runs gives false.
    virtual bool ExeAra(forms::Form* pHwnd) = 0;
    virtual void AboutBox() = 0;
    // Empties Art, InfCom, Gen, Suf, Bnf and Lqa (the host's own collections for the
    // first four); true. Results and MsgErr stay.
    virtual bool ClearAllData() = 0;
    // Called by the host once per concept of RLqa as it walks it; changes nothing.
    virtual void MoveNextTax() = 0;

    // ---- late binding -------------------------------------------------------------
    // The dispatch id of a member by its name (no regard to case), dispid::Unknown when
    // none.
    virtual int32_t IdOfName(std::string_view name) const = 0;
    // Calls a member by dispatch id: a property read (Get), a write (Put, or PutRef for
    // the six inputs) with one argument, a method with its arguments (ExeAra: an
    // OwnerWindow, or Empty for none). Objects pass as rt::ObjectPtr. Raises
    // kMemberNotFound, kBadParamCount, kSetNotSupported, 13 for an argument of the
    // wrong kind.
    virtual rt::Variant Invoke(int32_t id, InvokeKind kind,
                               const std::vector<rt::Variant>& args) = 0;

    // ---- the host form's stored settings --------------------------------------------
    // Debug, MsgError, Host, Port, PathDebug, in this order.
    virtual PropertyValues WriteProperties() const = 0;
    // Takes each stored property by its name; a missing one gets its default.
    virtual void ReadProperties(const PropertyValues& values) = 0;
    virtual void ResetState() = 0;
    // Whether a write of Port, Host, Debug or PathDebug, or an input put, changed it.
    virtual bool IsModified() const = 0;
    virtual void SetModifiedFlag(bool v) = 0;
};

// A new control (what the factory table creates for kProgId and kClsid).
std::shared_ptr<IPendrix> CreatePendrix();
// Files the class in the factory table; loading the library does it too.
void RegisterClasses();
// Self-registration of the class and its type library; 0 or the store's code negated.
long RegisterServer(const std::string& modulePath);
long UnregisterServer();

}  // namespace pendrix
