// The result holder: the three result collections, "pendrix.trc" and its listing.
#include "pendrix/results.h"

#include <new>

#include "com/com.h"
#include "forms/host.h"
#include "internal.h"
#include "rt/error.h"
#include "tariffdialogue/wire.h"

namespace pendrix {

namespace {

// Collects the rows of one call in three sorted collections, one of variables and two of concepts,
// and writes part of them to a text listing. The constructor and Reset both empty the listing
// file, so WriteListing, which appends, starts from a blank one. Rows go in through AddVar, which
// drops repeated names, and AddConcept, which keeps them. A row that fails costs a message box and
// that row alone.
constexpr std::string_view kListingFile = "pendrix.trc";

// A row whose element cannot be made or filled is dropped with a box.
void RowFailed(const std::string& text) {
    forms::MsgBox(text, forms::mb::OKOnly, "Nada");
}

}  // namespace

CPendrixResults::CPendrixResults(std::string traceFolder) : folder_(std::move(traceFolder)) {
    WriteTrace(TracePath(folder_, kListingFile), "");
    infCom_ = com::Create<melquin::IVars>(melquin::kClsidVars);
    lqa_ = com::Create<melquin::IConcepts>(melquin::kClsidConcepts);
    bnf_ = com::Create<melquin::IConcepts>(melquin::kClsidConcepts);
    infCom_->SetSorted(1);
    lqa_->SetSorted(1);
    bnf_->SetSorted(1);
}

void CPendrixResults::Reset(std::string traceFolder) {
    infCom_->RemoveAll();
    lqa_->RemoveAll();
    bnf_->RemoveAll();
    status_.clear();
    folder_ = std::move(traceFolder);
    WriteTrace(TracePath(folder_, kListingFile), "");  // a file that cannot be made is skipped
}

void CPendrixResults::AddVar(const std::string& name, const std::string& value) {
    // With MARCA = uno stored, a later MARCA = dos leaves uno in place, while marca counts as
    // another name and gets its own row.
    if (infCom_->Count() >= 1 && infCom_->FindObj(name)) return;  // the first row wins
    std::shared_ptr<melquin::IVar> v;
    try {
        v = com::Create<melquin::IVar>(melquin::kClsidVar);
    } catch (const rt::Error&) {
        RowFailed("Error al crear Componente");
        return;
    }
    try {
        v->SetName(name);
        v->SetValue(value);
    } catch (const std::bad_alloc&) {
        RowFailed("");
        return;
    }
    infCom_->Add(v);
}

// The caller picks the target collection through into. No name check is made, so two IVA rows
// become two concepts.
void CPendrixResults::AddConcept(melquin::IConcepts& into, const std::string& name,
                                 const std::string& state, const std::string& percent,
                                 const std::string& result, const std::string& base,
                                 const std::string& motivo) {
    std::shared_ptr<melquin::IConcept> c;
    try {
        c = com::Create<melquin::IConcept>(melquin::kClsidConcept);
    } catch (const rt::Error&) {
        RowFailed("Error al crear Componente");
        return;
    }
    try {
        c->SetName(name);
        // Numbers arrive as text and conversion stops at the first character that does not fit:
        // "1e3" gives 1000, "12,5" gives 12, and empty text gives 0.
        c->SetBase(tariffdialogue::CAtof(base));
        c->SetBocrex(0);
        c->SetMotivo(motivo);
        c->SetPercent(tariffdialogue::CAtof(percent));
        c->SetResult(tariffdialogue::CAtof(result));
        c->SetState(state);
    } catch (const std::bad_alloc&) {
        RowFailed("");
        return;
    }
    into.Add(c);
}

void CPendrixResults::WriteListing() {
    std::string out = "El VEDIDOZ luego de la liquidacion manual devuelve :\n";
    out += "Datos complementarios:";
    // Each section has its own try, so an error in the variables keeps the rows already added to
    // out and still lets the rates and the status be written.
    try {
        for (int32_t i = 0; i < infCom_->Count(); ++i) {
            auto v = infCom_->Item(i);
            melquin::Text id = v->Id();
            out += VarLine(v->Name(), v->Value(), id ? &id : nullptr);
        }
    } catch (const rt::Error& e) {
        forms::MsgBox(e.Description(), forms::mb::OKOnly, "DEBUG");
    }
    out += "\n\nTasas :\n";
    try {
        for (int32_t i = 0; i < lqa_->Count(); ++i) {
            auto c = lqa_->Item(i);
            // A row reads "IVA - 210.500000 - 1000.000000 - L"; a missing name or state leaves its
            // place empty.
            out += c->Name().value_or("") + " - " + FixedSix(c->Result()) + " - " +
                   FixedSix(c->Base()) + " - " + c->State().value_or("") + "\n";
        }
    } catch (const rt::Error& e) {
        forms::MsgBox(e.Description(), forms::mb::OKOnly, "DEBUG");
    }
    out += "\n\nStatus\n" + status_;
    WriteTrace(TracePath(folder_, kListingFile), out, true);  // nothing when it cannot open
}

}  // namespace pendrix
