// The control's properties, inputs, late binding, stored settings and class identity.
#include <algorithm>
#include <cctype>

#include "com/com.h"
#include "control.h"
#include "forms/host.h"
#include "internal.h"
#include "rt/error.h"

namespace pendrix {

namespace {

// Creation goes through the class registry, so the melquin classes have to be registered first;
// CreatePendrix sees to that.
std::shared_ptr<melquin::IVars> NewVars() {
    return com::Create<melquin::IVars>(melquin::kClsidVars);
}

// Being noreturn, it lets Invoke end in a refusal without a return value.
[[noreturn]] void Refuse(long number, const char* description) {
    throw rt::Error(number, kProgId, description);
}

}  // namespace

Pendrix::Pendrix()
    : art_(NewVars()),
      infCom_(NewVars()),
      gen_(NewVars()),
      suf_(NewVars()),
      ud_(NewVars()),
      lqa_(com::Create<melquin::IConcepts>(melquin::kClsidConcepts)),
      bnf_(com::Create<melquin::IConcepts>(melquin::kClsidConcepts)),
      results_("C:\\"),
      dialogue_(Table(), tariffdialogue::kPendrixTexts) {}

void Pendrix::SetPort(std::string v) {
    port_ = std::move(v);
    modified_ = true;
}

void Pendrix::SetHost(std::string v) {
    host_ = std::move(v);
    modified_ = true;
}

void Pendrix::SetDebug(bool v) {
    debug_ = v;
    modified_ = true;
}

void Pendrix::SetPathDebug(std::string v) {
    pathDebug_ = std::move(v);
    modified_ = true;
}

// Null is refused before the slot changes, so the previous input survives a failed put. Since the
// object is shared, elements the host adds afterwards are seen by the next ExeAra.
void Pendrix::PutInput(std::shared_ptr<melquin::IVars>& slot, std::shared_ptr<melquin::IVars> v) {
    if (!v) Refuse(melquin::E_POINTER, "Puntero no válido");
    slot = std::move(v);
    modified_ = true;
}

void Pendrix::TakeElements(melquin::IConcepts& list,
                           const std::shared_ptr<melquin::IConcepts>& from) {
    if (!from) Refuse(melquin::E_POINTER, "Puntero no válido");
    // Read them all first: the host may put the control's own list back.
    std::vector<std::shared_ptr<melquin::IConcept>> taken;
    for (int32_t i = 0; i < from->Count(); ++i) taken.push_back(from->Item(i));
    // Only the elements are replaced, never the list object. With SetBnf(Bnf()) this line empties
    // the source as well, and the elements come back from taken.
    list.RemoveAll();
    for (const auto& c : taken) list.Add(c);
    modified_ = true;
}

// Empties the inputs in place, so collections that the host passed in through SetArt, SetInfCom,
// SetGen or SetSuf lose their elements on the host's side too. The results and ud_ are left alone
// until the next ExeAra.
bool Pendrix::ClearAllData() {
    art_->RemoveAll();
    infCom_->RemoveAll();
    gen_->RemoveAll();
    suf_->RemoveAll();
    bnf_->RemoveAll();
    lqa_->RemoveAll();
    return true;
}

void Pendrix::MoveNextTax() {
    // The host walks RLqa itself; there is nothing to move here.
}

void Pendrix::AboutBox() {
    forms::MsgBox(Text(1), forms::mb::OKOnly | forms::mb::Information, Text(1));
}

// ---- late binding ---------------------------------------------------------------------

namespace {

struct Member {
    const char* name;
    int32_t id;
};
// IdOfName searches this table, so a member missing here cannot be found by name even if Invoke
// handles its id.
constexpr Member kMembers[] = {
    {"Port", dispid::Port},
    {"Host", dispid::Host},
    {"Debug", dispid::Debug},
    {"PathDebug", dispid::PathDebug},
    {"MsgErr", dispid::MsgErr},
    {"RInfCom", dispid::RInfCom},
    {"RLqa", dispid::RLqa},
    {"RBnf", dispid::RBnf},
    {"Art", dispid::Art},
    {"InfCom", dispid::InfCom},
    {"Gen", dispid::Gen},
    {"Suf", dispid::Suf},
    {"Bnf", dispid::Bnf},
    {"Lqa", dispid::Lqa},
    {"ExeAra", dispid::ExeAra},
    {"AboutBox", dispid::AboutBox},
    {"ClearAllData", dispid::ClearAllData},
    {"MoveNextTax", dispid::MoveNextTax},
};

// Ignores case, so "exeara" finds "ExeAra". The sizes are compared first because std::equal would
// otherwise read past a shorter b, and the casts are needed because tolower is undefined for
// negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

template <class T>
std::shared_ptr<T> ObjectArg(const rt::Variant& v) {
    // The cast gives null for an object of another type as well as for no object, so both are
    // refused as a type mismatch before a setter is called.
    auto typed = std::dynamic_pointer_cast<T>(v.ToObject());
    if (!typed) Refuse(rt::err::kTypeMismatch, "No coinciden los tipos");
    return typed;
}

}  // namespace

int32_t Pendrix::IdOfName(std::string_view name) const {
    for (const Member& m : kMembers)
        if (SameName(m.name, name)) return m.id;
    return dispid::Unknown;
}

// Serves late-bound callers. Put and PutRef are treated alike, and the argument count is checked
// for puts and methods but not for gets. Puts go through the ordinary setters, so they mark the
// control as modified and refuse the same input.
rt::Variant Pendrix::Invoke(int32_t id, InvokeKind kind, const std::vector<rt::Variant>& args) {
    const bool get = kind == InvokeKind::Get;
    const bool put = kind == InvokeKind::Put || kind == InvokeKind::PutRef;
    const bool method = kind == InvokeKind::Method;
    auto count = [&](size_t n) {
        if (args.size() != n) Refuse(kBadParamCount, "Número de parámetros no válido.");
    };
    auto vars = [&](std::shared_ptr<melquin::IVars> held,
                    void (Pendrix::*set)(std::shared_ptr<melquin::IVars>)) -> rt::Variant {
        if (get) return rt::ObjectPtr(held);
        count(1);
        (this->*set)(ObjectArg<melquin::IVars>(args[0]));
        return {};
    };
    auto concepts =
        [&](std::shared_ptr<melquin::IConcepts> held,
            void (Pendrix::*set)(const std::shared_ptr<melquin::IConcepts>&)) -> rt::Variant {
        if (get) return rt::ObjectPtr(held);
        count(1);
        (this->*set)(ObjectArg<melquin::IConcepts>(args[0]));
        return {};
    };
    auto text = [&](std::string value, void (Pendrix::*set)(std::string)) -> rt::Variant {
        if (get) return value;
        count(1);
        (this->*set)(args[0].ToString());
        return {};
    };
    // This test relies on the property ids running from 1 to Lqa, and the next one on MsgErr to
    // RBnf being the read-only block. A property numbered outside these ranges would end as not
    // found or be wrongly open to puts or closed to them.
    if ((get || put) && id > 0 && id <= dispid::Lqa) {
        if (put && id >= dispid::MsgErr && id <= dispid::RBnf)
            Refuse(kSetNotSupported, "No se puede asignar a una propiedad de solo lectura");
        switch (id) {
            case dispid::Port:
                return text(port_, &Pendrix::SetPort);
            case dispid::Host:
                return text(host_, &Pendrix::SetHost);
            case dispid::PathDebug:
                return text(pathDebug_, &Pendrix::SetPathDebug);
            case dispid::Debug:
                if (get) return debug_;
                count(1);
                SetDebug(args[0].ToBool());
                return {};
            // Puts to this and the next three ids were refused above, so these cases only serve
            // gets.
            case dispid::MsgErr:
                return msgErr_;
            case dispid::RInfCom:
                return rt::ObjectPtr(RInfCom());
            case dispid::RLqa:
                return rt::ObjectPtr(RLqa());
            case dispid::RBnf:
                return rt::ObjectPtr(RBnf());
            case dispid::Art:
                return vars(art_, &Pendrix::SetArt);
            case dispid::InfCom:
                return vars(infCom_, &Pendrix::SetInfCom);
            case dispid::Gen:
                return vars(gen_, &Pendrix::SetGen);
            case dispid::Suf:
                return vars(suf_, &Pendrix::SetSuf);
            case dispid::Bnf:
                return concepts(bnf_, &Pendrix::SetBnf);
            case dispid::Lqa:
                return concepts(lqa_, &Pendrix::SetLqa);
            default:
                break;
        }
    }
    if (method) {
        switch (id) {
            case dispid::ExeAra: {
                count(1);
                forms::Form* owner = nullptr;
                // An empty argument means no owner window; anything else must hold an OwnerWindow,
                // whose form becomes the owner of the dialog Com shows.
                if (!args[0].IsEmpty()) owner = ObjectArg<OwnerWindow>(args[0])->form;
                return ExeAra(owner);
            }
            case dispid::AboutBox:
                count(0);
                AboutBox();
                return {};
            case dispid::ClearAllData:
                count(0);
                return ClearAllData();
            case dispid::MoveNextTax:
                count(0);
                MoveNextTax();
                return {};
            default:
                break;
        }
    }
    // Unknown ids end here, and so does a known id used the wrong way, such as ExeAra with Get or
    // Port with Method.
    Refuse(kMemberNotFound, "Miembro no encontrado.");
}

// ---- stored settings ------------------------------------------------------------------

PropertyValues Pendrix::WriteProperties() const {
    // Stores the settings and the last message, not the collections. The message is stored as
    // "MsgError", though the property is called MsgErr; ReadProperties looks for the same
    // spelling.
    return {{"Debug", debug_},
            {"MsgError", msgErr_},
            {"Host", host_},
            {"Port", port_},
            {"PathDebug", pathDebug_}};
}

void Pendrix::ReadProperties(const PropertyValues& values) {
    // Takes the first entry whose name matches exactly, case included, or else the default. A list
    // with just Port "7000" gives that port, an empty host, debug off and "C:\\" as the trace
    // path.
    auto read = [&](const char* name, rt::Variant byDefault) {
        for (const auto& [n, v] : values)
            if (n == name) return v;
        return byDefault;
    };
    // The fields are set directly rather than through the setters, so loading stored settings does
    // not mark the control as modified.
    debug_ = read("Debug", false).ToBool();
    msgErr_ = read("MsgError", "").ToString();
    host_ = read("Host", "").ToString();
    port_ = read("Port", "").ToString();
    pathDebug_ = read("PathDebug", "C:\\").ToString();
}

void Pendrix::ResetState() {
    // An empty list makes every setting fall back to its default. Inputs, results and modified_
    // are not touched.
    ReadProperties({});
}

// ---- class identity -------------------------------------------------------------------

std::shared_ptr<IPendrix> CreatePendrix() {
    // Must come before make_shared, because the constructor already creates melquin collections.
    melquin::RegisterClasses();
    return std::make_shared<Pendrix>();
}

namespace {

// Class registration, RegisterServer and UnregisterServer all take their identity from here, so
// what is removed matches what was registered.
com::ClassInfo Info() {
    return {.clsid = kClsid,
            .progId = kProgId,
            .versionIndependentProgId = kProgIdIndependent,
            .description = kTypeName,
            .typeLibId = kLibId};
}

com::TypeLibInfo TypeLib() {
    return {.libId = kLibId, .helpString = kTypeLibName};
}

// The initializer registers the class during static initialization, without an explicit call; the
// value itself is not read.
[[maybe_unused]] const bool g_registered = (RegisterClasses(), true);

}  // namespace

void RegisterClasses() {
    com::RegisterClass<IPendrix>(Info(), CreatePendrix);
}

long RegisterServer(const std::string& modulePath) {
    return com::RegisterServer({Info()}, TypeLib(), modulePath);
}

long UnregisterServer() {
    return com::UnregisterServer({Info()}, TypeLib());
}

}  // namespace pendrix
