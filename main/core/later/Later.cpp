// The installed members of later subsystems, and the plain failure while none is.
#include <utility>

#include "later/BCompartido.h"
#include "later/FCaratula.h"
#include "later/Farlo.h"
#include "later/ItemDb.h"
#include "later/LeeArchivo.h"
#include "later/NotAvailable.h"
#include "later/SrvBuf.h"
#include "later/TekalSrv.h"
#include "later/frmSufijos.h"
#include "rt/error.h"

namespace later {

// Forwards calls to functions that other parts of the program supply at run time. An Install
// function moves the supplied function, or a struct of them, into a static slot, and the matching
// public call fetches it through Need and invokes it with the caller's arguments. Installation
// therefore has to come before the first call. When the slot is empty, Need turns to NotAvailable,
// which raises an error naming the member.
void NotAvailable(const std::string& member) {
    // The member goes in twice, as its own argument and inside the text: "SrvBuf" gives "SrvBuf is
    // not available in this build".
    rt::Raise(rt::err::kNotAvailable, member, member + " is not available in this build");
}

namespace {

// The slot is a local static, so it is constructed on first use and an install that runs during
// another file's static initialisation still finds it ready. The other slots follow the same
// pattern.
SrvBufFactory& SrvBufSlot() {
    static SrvBufFactory slot;
    return slot;
}
TekalSrv::CallSrvFn& CallSrvSlot() {
    static TekalSrv::CallSrvFn slot;
    return slot;
}
Farlo::Services& FarloSlot() {
    static Farlo::Services slot;
    return slot;
}
BCompartido::Services& BCompartidoSlot() {
    static BCompartido::Services slot;
    return slot;
}
ItemDb::ExistePtrFn& ExistePtrSlot() {
    static ItemDb::ExistePtrFn slot;
    return slot;
}
LeeArchivo::EsNumeroValidoFn& EsNumeroValidoSlot() {
    static LeeArchivo::EsNumeroValidoFn slot;
    return slot;
}
FCaratula::Services& CaratulaSlot() {
    static FCaratula::Services slot;
    return slot;
}
frmSufijos::VentanaFn& SufijosSlot() {
    static frmSufijos::VentanaFn slot;
    return slot;
}

// The installed function, or the plain failure for `member`.
template <class Fn>
const Fn& Need(const Fn& fn, const char* member) {
    // This check relies on NotAvailable not returning; if it did, the empty function would go back
    // to the caller and be invoked.
    if (!fn) NotAvailable(member);
    return fn;
}

}  // namespace

void InstallSrvBuf(SrvBufFactory factory) {
    SrvBufSlot() = std::move(factory);
}
std::unique_ptr<ISrvBuf> NewSrvBuf() {
    return Need(SrvBufSlot(), "SrvBuf")();
}

namespace TekalSrv {
void Install(CallSrvFn fn) {
    CallSrvSlot() = std::move(fn);
}
bool CallSrv(const std::string& service, ISrvBuf& buffer, long titleMsg, long failMsg,
             std::string& errText) {
    return Need(CallSrvSlot(), "TekalSrv.CallSrv")(service, buffer, titleMsg, failMsg, errText);
}
}  // namespace TekalSrv

namespace Farlo {
void Install(Services services) {
    // Replaces the whole set, so a member left empty in the new struct becomes unavailable even if
    // it was installed before.
    FarloSlot() = std::move(services);
}
std::string TekalId() {
    // Only the member being called is tested, so a partly filled Services works for the members it
    // has.
    return Need(FarloSlot().TekalId, "TekalSp.TekalId")();
}
std::string TekalTipo() {
    return Need(FarloSlot().TekalTipo, "TekalSp.TekalTipo")();
}
}  // namespace Farlo

namespace BCompartido {
void Install(Services services) {
    BCompartidoSlot() = std::move(services);
}
int32_t CodigoIndicador(const std::string& indicator) {
    return Need(BCompartidoSlot().CodigoIndicador, "BCompartido.CodigoIndicador")(indicator);
}
std::string TextoAntesDeBarra(const std::string& text) {
    return Need(BCompartidoSlot().TextoAntesDeBarra, "BCompartido.TextoAntesDeBarra")(text);
}
}  // namespace BCompartido

namespace ItemDb {
void Install(ExistePtrFn fn) {
    ExistePtrSlot() = std::move(fn);
}
bool ExistePtr(const std::string& ctpt, const std::string& cptrnat, const std::string& lptrnatobj,
               std::string& cptrgr1, int16_t mode) {
    // cptrgr1 is passed on by reference, so the installed function can change the caller's code.
    return Need(ExistePtrSlot(), "ItemDb.ExistePtr")(ctpt, cptrnat, lptrnatobj, cptrgr1, mode);
}
}  // namespace ItemDb

namespace LeeArchivo {
void Install(EsNumeroValidoFn fn) {
    EsNumeroValidoSlot() = std::move(fn);
}
bool EsNumeroValido(const std::string& text, const std::string& mask) {
    return Need(EsNumeroValidoSlot(), "LeeArchivo.EsNumeroValido")(text, mask);
}
}  // namespace LeeArchivo

namespace FCaratula {
void Install(Services services) {
    CaratulaSlot() = std::move(services);
}
std::string AcIstaValue() {
    return Need(CaratulaSlot().AcIstaValue, "FCaratula.AcIsta")();
}
void AcIstaSetFocus() {
    Need(CaratulaSlot().AcIstaSetFocus, "FCaratula.AcIsta")();
}
}  // namespace FCaratula

namespace frmSufijos {
void Install(VentanaFn fn) {
    SufijosSlot() = std::move(fn);
}
forms::Form& Ventana() {
    return Need(SufijosSlot(), "frmSufijos")();
}
}  // namespace frmSufijos

}  // namespace later
