/*
 * Builds the record's result collections and marks object when they are first read, empties its
 * controls at destruction and passes its events on to the host.
 */
#include "items/CAraCall.h"

#include "com/com.h"

namespace items {

namespace {

// The store is taken by reference, so the new object lands in the record's own field and later
// reads share it.
template <class T>
std::shared_ptr<T> Guardado(std::shared_ptr<T>& store, const char* progId) {
    if (!store) store = com::Create<T>(progId);
    return store;
}

}  // namespace

CAraCall::~CAraCall() {
    // A control that fails to empty its inputs must not stop the record's destruction.
    try {
        if (Melquin) Melquin->ClearAllData();
    } catch (...) {
    }
    // A separate try, so a failure while emptying Melquin does not skip this control.
    try {
        if (PendrixObj) PendrixObj->ClearAllData();
    } catch (...) {
    }
}

std::shared_ptr<melquin::IVars> CAraCall::InfoCpl() {
    return Guardado(gInfoCpl, melquin::kProgIdVars);
}
std::shared_ptr<melquin::IVars> CAraCall::SufAra() {
    return Guardado(gSufAra, melquin::kProgIdVars);
}
std::shared_ptr<melquin::IVars> CAraCall::Documentos() {
    return Guardado(GDocumentos, melquin::kProgIdVars);
}
std::shared_ptr<melquin::IVars> CAraCall::Modelos() {
    return Guardado(gModelos, melquin::kProgIdVars);
}
std::shared_ptr<melquin::IVars> CAraCall::Cupos() {
    return Guardado(gCupos, melquin::kProgIdVars);
}
std::shared_ptr<melquin::IConcepts> CAraCall::Conceptos() {
    return Guardado(gConceptos, melquin::kProgIdConcepts);
}
std::shared_ptr<melquin::IConcepts> CAraCall::Beneficios() {
    return Guardado(gBeneficios, melquin::kProgIdConcepts);
}

std::shared_ptr<IMarcarDesp> CAraCall::MarcaDesp() {
    // If the factory throws, the field stays empty and the next read tries again.
    if (!gMarcaDesp) gMarcaDesp = NuevoMarcarDesp();
    return gMarcaDesp;
}

std::shared_ptr<CMsgDesp> CAraCall::MsgsDeclarante() {
    if (!gMsgsDeclarante) gMsgsDeclarante = std::make_shared<CMsgDesp>();
    return gMsgsDeclarante;
}

// The member pointer dispatches virtually, so the host's override runs.
bool CAraCall::Raise(void (CAraCallHost::*evento)(bool&)) {
    bool cancel = false;
    if (host_) (host_->*evento)(cancel);
    return cancel;
}

// Both arguments are copies: the host gets them by reference, and its changes never reach the
// caller.
void CAraCall::RaiseProgress(std::string caption, int16_t porcentaje) {
    if (host_) host_->Progress(caption, porcentaje);
}

}  // namespace items
