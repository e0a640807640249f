// The tariff control's properties, inputs, stored properties, late binding and identity.
#include <cctype>

#include "arancel/control.h"
#include "com/com.h"
#include "forms/host.h"
#include "rt/error.h"

namespace arancel {

namespace {
std::shared_ptr<melquin::IVars> NewVars() {
    return com::Create<melquin::IVars>(melquin::kProgIdVars);
}
}  // namespace

// The initializers run before the body, and the CAraResults constructor registers the melquin
// classes, so they are known by the time NewVars asks com::Create for one. results_ gets the
// address of lang_, not its value: a later SetLang changes the language of its texts without
// rebuilding it.
CVedidozCtrl::CVedidozCtrl()
    : results_("C:\\", Strings(), &lang_), dialogue_(Strings(), tariffdialogue::kArancelTexts) {
    art_ = NewVars();
    infCom_ = NewVars();
    gen_ = NewVars();
    suf_ = NewVars();
    mDes_ = NewVars();
    ud_ = NewVars();
}

CVedidozCtrl::~CVedidozCtrl() = default;

// This setter and those below mark the control as modified. ReadProperties writes the fields
// directly instead, so loading stored values does not set modified_.
void CVedidozCtrl::SetHost(std::string v) {
    host_ = std::move(v);
    modified_ = true;
}
void CVedidozCtrl::SetDebug(bool v) {
    debug_ = v;
    modified_ = true;
}
void CVedidozCtrl::SetPort(std::string v) {
    port_ = std::move(v);
    modified_ = true;
}
void CVedidozCtrl::SetPathDebug(std::string v) {
    pathDebug_ = std::move(v);
    modified_ = true;
}
void CVedidozCtrl::SetBtnNoSeleccionar(bool v) {
    btnNoSeleccionar_ = v;
    modified_ = true;
}
void CVedidozCtrl::SetLang(int16_t v) {
    lang_ = v;
    modified_ = true;
}

// Stores an object in one of the collection slots. A null v returns before the slot is touched, so
// the old collection stays. An object of another type does replace it, with null, and the user is
// told; code that reads a slot must therefore allow for null, as ClearAllData, Elements and
// BuildUD do.
void CVedidozCtrl::Put(std::shared_ptr<melquin::IVars>& slot, const rt::ObjectPtr& v,
                       const char* what) {
    if (!v) return;
    // The cast shares ownership with the caller, so both sides work on the same collection and
    // what the caller adds later is seen by the next call.
    slot = std::dynamic_pointer_cast<melquin::IVars>(v);
    if (!slot)
        forms::MsgBox(std::string("Objeto ") + what + " no definido IVars", forms::mb::OKOnly,
                      "ERROR");
}

// Empties the five inputs in place and keeps the objects, so a caller that still holds one sees it
// emptied. ud_ is left out because BuildUD empties it at the start of its work, and the results
// because Call resets them.
bool CVedidozCtrl::ClearAllData() {
    for (auto* in : {&art_, &infCom_, &gen_, &suf_, &mDes_})
        if (*in) (*in)->RemoveAll();
    benefits_.clear();
    return true;
}

// Collects the codes in one text separated by single spaces: "A" and then "B" give "A B". Nothing
// is checked here; BuildUD passes the whole text to CheckBenefitList and refuses the call if that
// objects.
void CVedidozCtrl::AddBenef(const std::string& pBenef) {
    if (benefits_.empty())
        benefits_ = pBenef;
    else
        benefits_ += " " + pBenef;
}

void CVedidozCtrl::AboutBox() {
    forms::MsgBox(std::string(kTypeName) + "\nVersión 1.0",
                  forms::mb::OKOnly | forms::mb::Information,
                  std::string("Acerca de ") + kTypeName);
}

// ---- Stored properties ----------------------------------------------------------------

PropertyValues CVedidozCtrl::WriteProperties() const {
    // These names are the keys ReadProperties looks for. A name changed on one side only would
    // make the stored value fall back to its default without an error.
    return {{"Debug", debug_},        {"MsgError", msgError_},
            {"Host", host_},          {"Port", port_},
            {"Lang", lang_},          {"BtnNoSeleccionar", btnNoSeleccionar_},
            {"PathDebug", pathDebug_}};
}

// Sets the seven stored fields from a list in which order does not matter: a missing name takes
// its default and an unknown one is ignored.
void CVedidozCtrl::ReadProperties(const PropertyValues& values) {
    auto read = [&](const char* name, rt::Variant byDefault) {
        // The first pair with the name wins. v is returned as a copy, so the list is not needed
        // afterwards.
        for (const auto& [n, v] : values)
            if (n == name) return v;
        return byDefault;
    };
    debug_ = read("Debug", false).ToBool();
    msgError_ = read("MsgError", "").ToString();
    host_ = read("Host", "").ToString();
    port_ = read("Port", "").ToString();
    lang_ = read("Lang", int16_t{0}).ToInteger();
    btnNoSeleccionar_ = read("BtnNoSeleccionar", true).ToBool();
    pathDebug_ = read("PathDebug", "C:\\").ToString();
}

// An empty list finds no name, so each stored property takes its default from ReadProperties, for
// instance BtnNoSeleccionar true and PathDebug "C:\". The collections, the benefits and modified_
// are not touched.
void CVedidozCtrl::ResetState() {
    ReadProperties({});
}

// ---- Late binding ---------------------------------------------------------------------

namespace {

struct Member {
    const char* name;
    int id;
};
// Maps the late bound names to their ids. A new member needs a row here and a case in Invoke:
// without the row IdOfName gives 0, without the case Invoke raises 438.
constexpr Member kMembers[] = {
    {"Host", dispid::Host},
    {"Debug", dispid::Debug},
    {"Port", dispid::Port},
    {"PathDebug", dispid::PathDebug},
    {"BtnNoSeleccionar", dispid::BtnNoSeleccionar},
    {"Lang", dispid::Lang},
    {"MsgError", dispid::MsgError},
    {"RInfCom", dispid::RInfCom},
    {"RSuf", dispid::RSuf},
    {"RItem", dispid::RItem},
    {"RMDes", dispid::RMDes},
    {"RRegla", dispid::RRegla},
    {"RMsgGral", dispid::RMsgGral},
    {"RDocs", dispid::RDocs},
    {"RMsgs", dispid::RMsgs},
    {"RBnf", dispid::RBnf},
    {"RLqa", dispid::RLqa},
    {"Art", dispid::Art},
    {"InfCom", dispid::InfCom},
    {"Gen", dispid::Gen},
    {"Suf", dispid::Suf},
    {"MDes", dispid::MDes},
    {"RModelos", dispid::RModelos},
    {"RCupo", dispid::RCupo},
    {"RSol", dispid::RSol},
    {"ClearAllData", dispid::ClearAllData},
    {"ExecAra", dispid::ExecAra},
    {"AddBenef", dispid::AddBenef},
    {"AboutBox", dispid::AboutBox},
};

// Compares byte by byte without regard to case, so "host" finds "Host". The casts to unsigned char
// matter, since std::tolower is undefined for a negative char such as a byte of an accented
// letter.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Being noreturn, it can close a switch in Invoke without a return after it.
[[noreturn]] void NoMember() {
    rt::Raise(438, kProgId, "El objeto no admite esta propiedad o método");
}

// A null pointer becomes an empty Variant, so a caller never gets an object Variant with nothing
// in it.
rt::Variant Obj(rt::ObjectPtr p) {
    if (!p) return rt::Variant();
    return rt::Variant(std::move(p));
}

// Gives the single argument of a call and raises 450 for none as well as for two or more. The
// reference points into args and is valid only as long as that vector.
const rt::Variant& Arg(const std::vector<rt::Variant>& args) {
    if (args.size() != 1) rt::Raise(450, kProgId, "Número de argumentos incorrecto");
    return args[0];
}

}  // namespace

// Returns 0 when no row matches; Invoke is not called here, so the caller has to test for it.
int IdOfName(std::string_view name) {
    for (const Member& m : kMembers)
        if (SameName(m.name, name)) return m.id;
    return 0;
}

// Carries out one late bound call on the interface. The two kinds of put return or raise inside
// their own blocks; a method call whose id is not a method goes on to the property reads at the
// end, which also serve the remaining kinds.
rt::Variant Invoke(IVedidoz& c, int id, InvokeKind kind, const std::vector<rt::Variant>& args) {
    using K = InvokeKind;
    if (kind == K::PropertyPutRef) {
        // Empty and Null both come through as a null o. Any other value that is not an object,
        // such as a string or a number, raises 13 before the id is looked at.
        rt::ObjectPtr o = Arg(args).IsObject() ? Arg(args).ToObject() : nullptr;
        if (!o && !Arg(args).IsEmpty() && !Arg(args).IsNull())
            rt::Raise(13, kProgId, "No coinciden los tipos");
        switch (id) {
            case dispid::Art:
                c.PutArt(o);
                return {};
            case dispid::InfCom:
                c.PutInfCom(o);
                return {};
            case dispid::Gen:
                c.PutGen(o);
                return {};
            case dispid::Suf:
                c.PutSuf(o);
                return {};
            case dispid::MDes:
                c.PutMDes(o);
                return {};
            default:
                NoMember();
        }
    }
    // The collections have no case here, so a plain put of Art ends in NoMember; they are assigned
    // through PropertyPutRef only.
    if (kind == K::PropertyPut) {
        const rt::Variant& v = Arg(args);
        switch (id) {
            case dispid::Host:
                c.SetHost(v.ToString());
                return {};
            case dispid::Debug:
                c.SetDebug(v.ToBool());
                return {};
            case dispid::Port:
                c.SetPort(v.ToString());
                return {};
            case dispid::PathDebug:
                c.SetPathDebug(v.ToString());
                return {};
            case dispid::BtnNoSeleccionar:
                c.SetBtnNoSeleccionar(v.ToBool());
                return {};
            case dispid::Lang:
                c.SetLang(v.ToInteger());
                return {};
            // The member exists but is read-only, so it gets its own error, 383, in place of the
            // 438 of NoMember.
            case dispid::MsgError:
                rt::Raise(383, kProgId, "No se puede establecer la propiedad (es de sólo lectura)");
            default:
                NoMember();
        }
    }
    if (kind == K::Method) {
        switch (id) {
            case dispid::ClearAllData:
                return c.ClearAllData();
            // The owner window is optional: with no argument, or one that is not an object, the
            // dialogs get a null owner. An object has to be a Window, otherwise 13 is raised and
            // the call does not start.
            case dispid::ExecAra: {
                forms::Form* owner = nullptr;
                if (!args.empty() && args[0].IsObject()) {
                    auto w = std::dynamic_pointer_cast<Window>(args[0].ToObject());
                    if (!w) rt::Raise(13, kProgId, "No coinciden los tipos");
                    owner = w->form;
                }
                return c.ExecAra(owner);
            }
            case dispid::AddBenef:
                c.AddBenef(Arg(args).ToString());
                return {};
            case dispid::AboutBox:
                c.AboutBox();
                return {};
            default:
                break;  // a property read as a method call
        }
    }
    // A method id that arrives here as a property read has no case and raises 438. Arguments are
    // not looked at.
    switch (id) {
        case dispid::Host:
            return c.Host();
        case dispid::Debug:
            return c.Debug();
        case dispid::Port:
            return c.Port();
        case dispid::PathDebug:
            return c.PathDebug();
        case dispid::BtnNoSeleccionar:
            return c.BtnNoSeleccionar();
        case dispid::Lang:
            return c.Lang();
        case dispid::MsgError:
            return c.MsgError();
        case dispid::RInfCom:
            return Obj(c.RInfCom());
        case dispid::RSuf:
            return Obj(c.RSuf());
        case dispid::RItem:
            return Obj(c.RItem());
        case dispid::RMDes:
            return Obj(c.RMDes());
        case dispid::RRegla:
            return Obj(c.RRegla());
        case dispid::RMsgGral:
            return Obj(c.RMsgGral());
        case dispid::RDocs:
            return Obj(c.RDocs());
        case dispid::RMsgs:
            return Obj(c.RMsgs());
        case dispid::RBnf:
            return Obj(c.RBnf());
        case dispid::RLqa:
            return Obj(c.RLqa());
        case dispid::Art:
            return Obj(c.Art());
        case dispid::InfCom:
            return Obj(c.InfCom());
        case dispid::Gen:
            return Obj(c.Gen());
        case dispid::Suf:
            return Obj(c.Suf());
        case dispid::MDes:
            return Obj(c.MDes());
        case dispid::RModelos:
            return Obj(c.RModelos());
        case dispid::RCupo:
            return Obj(c.RCupo());
        case dispid::RSol:
            return Obj(c.RSol());
        default:
            NoMember();
    }
}

// ---- Identity -----------------------------------------------------------------------

std::shared_ptr<IVedidoz> CreateVedidoz() {
    return std::make_shared<CVedidozCtrl>();
}

namespace {

com::ClassInfo Info() {
    return {.clsid = kClsid,
            .progId = kProgId,
            .versionIndependentProgId = kProgIdIndependent,
            .description = kTypeName,
            .typeLibId = kLibId};
}

com::TypeLibInfo TypeLib() {
    return {.libId = kLibId, .helpString = kTypeLibHelp};
}

// The comma expression runs RegisterClasses while the program's statics are initialized, so the
// class is registered without an explicit call. The variable has no other use, hence maybe_unused.
[[maybe_unused]] const bool g_registered = (RegisterClasses(), true);

}  // namespace

// The melquin classes are registered as well because the control's constructor creates its
// collections through com::Create.
void RegisterClasses() {
    melquin::RegisterClasses();
    com::RegisterClass<IVedidoz>(Info(), CreateVedidoz);
}

// Uses the same Info and TypeLib as UnregisterServer, so what is registered and what is removed
// carry the same identifiers.
long RegisterServer(const std::string& modulePath) {
    return com::RegisterServer({Info()}, TypeLib(), modulePath);
}

long UnregisterServer() {
    return com::UnregisterServer({Info()}, TypeLib());
}

}  // namespace arancel
