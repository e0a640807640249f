// ExeAra: the UD collection, the debug dumps, the dialogue and its answers.
#include <exception>

#include "com/com.h"
#include "control.h"
#include "forms/host.h"
#include "internal.h"
#include "pendrix/dialog.h"
#include "rt/encoding.h"
#include "rt/error.h"
#include "rt/text.h"

namespace pendrix {

namespace {

using tariffdialogue::Answer;
using tariffdialogue::Dialogue;
using tariffdialogue::NameValue;

constexpr const char* kVarFailure = "Error al crear una instancia de IVar";

std::vector<NameValue> Elements(melquin::IVars& vars) {
    std::vector<NameValue> out;
    for (int32_t i = 0; i < vars.Count(); ++i) {
        auto v = vars.Item(i);
        out.push_back({v->Name().value_or(""), v->Value()});
    }
    return out;
}

// A concept's block line: its Name and its Result.
std::vector<NameValue> Elements(melquin::IConcepts& concepts) {
    std::vector<NameValue> out;
    for (int32_t i = 0; i < concepts.Count(); ++i) {
        auto c = concepts.Item(i);
        out.push_back({c->Name().value_or(""), ShortestDecimal(c->Result())});
    }
    return out;
}

// One dump file: a line per element; a platform error ends it with a box.
template <class Line>
void Dump(std::string_view file, int32_t count, Line line) {
    // Lines gathered before an error are kept: if element 3 of 5 cannot be read, the file holds
    // the first two. The error goes no further than the box, so ExeAra carries on.
    std::string out;
    try {
        for (int32_t i = 0; i < count; ++i) out += line(i);
    } catch (const rt::Error& e) {
        forms::MsgBox(e.Description(), forms::mb::OKOnly, "DEBUG");
    }
    WriteTrace(TracePath("c:\\", file), out);  // a file that cannot be made is skipped
}

void DumpVars(std::string_view file, melquin::IVars& vars) {
    Dump(file, vars.Count(), [&](int32_t i) {
        auto v = vars.Item(i);
        melquin::Text id = v->Id();
        return VarLine(v->Name(), v->Value(), id && !id->empty() ? &id : nullptr);
    });
}

void DumpConcepts(std::string_view file, melquin::IConcepts& concepts) {
    Dump(file, concepts.Count(), [&](int32_t i) {
        auto c = concepts.Item(i);
        return VarLine(c->Name(), ShortestDecimal(c->Result()), nullptr);
    });
}

}  // namespace

// Reports failure as false plus MsgErr, so an rt::Error or std::exception thrown by Call does not
// reach the host. The modal dialog and the ValidaDatoComp event let host code run in the middle of
// a call, which is how a second ExeAra can arrive; busy_ turns it away before it touches the
// collections in use.
bool Pendrix::ExeAra(forms::Form* pHwnd) {
    if (busy_) {
        // The running call sets MsgErr from its own outcome when it ends.
        msgErr_ = std::string(tariffdialogue::kBusyText);
        return false;
    }
    busy_ = true;
    msgErr_.clear();
    owner_ = pHwnd;
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    bool ok = false;
    try {
        ok = Call();
    } catch (const rt::Error& e) {
        msgErr_ = e.Description();
    } catch (const std::exception& e) {
        msgErr_ = e.what();
    }
    owner_ = nullptr;
    busy_ = false;
    try {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
    } catch (...) {
        // A host that is gone has no pointer to set.
    }
    return ok;
}

bool Pendrix::Call() {
    // Reset comes first, so a call that fails in BuildUd shows empty results instead of the
    // previous ones.
    results_.Reset(pathDebug_);
    if (!BuildUd()) return false;
    // The blocks become text before Run starts, so BuildUd must already have filled ud_. gen_ and
    // art_ travel together as UD, infCom_ as UC and suf_ as US.
    std::vector<std::string> requests = {
        tariffdialogue::DbgMessage(debug_),
        tariffdialogue::TariffBlock("UD", Elements(*ud_)),
        tariffdialogue::TariffBlock("ULMCON", Elements(*lqa_)),
        tariffdialogue::TariffBlock("ULMBNF", Elements(*bnf_)),
        tariffdialogue::TariffBlock("UC", Elements(*infCom_)),
        tariffdialogue::TariffBlock("US", Elements(*suf_)),
        std::string(tariffdialogue::kAskAnswers),
    };
    bool ok = dialogue_.Run(
        host_, port_, requests,
        [this](Dialogue& d, const Answer& a) {
            if (!Dispatch(d, a)) return false;
            // Com and the IERROR branch restore the normal pointer for their windows; the
            // hourglass returns here when the dialogue goes on.
            forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
            return true;
        },
        [this] { Closing(); });
    msgErr_ = dialogue_.MsgError();
    return ok;
}

// Rebuilds ud_ from gen_ and then art_, so repeated calls do not pile up elements. On a false
// return msgErr_ is already set, and Call ends without running the dialogue.
bool Pendrix::BuildUd() {
    ud_->RemoveAll();
    for (int32_t i = 0; i < gen_->Count(); ++i) ud_->Add(gen_->Item(i));
    for (int32_t i = 0; i < art_->Count(); ++i) ud_->Add(art_->Item(i));
    // Written before the derived elements are added, so dec.trc lists only what came from gen_ and
    // art_.
    if (debug_) WriteDumps();
    if (auto ncm = ud_->FindObj("IESPNCE")) {
        const std::string v = ncm->Value().value_or("");
        // With Mid counting from 1, "8471.30.12.100" gives IESPCAP "84", IESPPART "84.71",
        // IESPSUBP "8471.30" and IESPNCM "8471.30.12". An absent value counts as empty text; if
        // IESPNCE itself is missing, none of the four is added.
        const std::pair<const char*, std::string> derived[] = {
            {"IESPCAP", rt::Left(v, 2)},
            {"IESPPART", rt::Left(v, 2) + "." + rt::Mid(v, 3, 2)},
            {"IESPSUBP", rt::Left(v, 7)},
            {"IESPNCM", rt::Left(v, 10)},
        };
        for (const auto& [name, value] : derived) {
            std::shared_ptr<melquin::IVar> var;
            try {
                var = com::Create<melquin::IVar>(melquin::kClsidVar);
            } catch (const rt::Error&) {
                msgErr_ = kVarFailure;
                return false;
            }
            var->SetName(name);
            var->SetValue(value);
            var->SetId("");
            ud_->Add(var);
        }
    }
    if (ud_->Find("DDDTOFICIA") < 0) {
        msgErr_ = Text(201);
        return false;
    }
    return true;
}

void Pendrix::WriteDumps() {
    DumpVars("art.trc", *art_);
    DumpVars("dec.trc", *ud_);
    DumpVars("com.trc", *infCom_);
    DumpVars("suf.trc", *suf_);
    DumpConcepts("cpt.trc", *lqa_);
    DumpConcepts("bnf.trc", *bnf_);
    WriteTrace(TracePath("c:\\", "ven.trc"), "ventajas = \n");
}

// The listing is written before the status becomes "OK", so it carries the status as Reset left
// it. A call that never gets here keeps an empty status.
void Pendrix::Closing() {
    if (debug_) {
        results_.WriteListing();
        forms::MsgBox(Text(1046), forms::mb::OKOnly | forms::mb::Information, Text(1047));
    }
    results_.SetStatus("OK");
}

// ---- answers ----------------------------------------------------------------------------

bool Pendrix::Dispatch(Dialogue& d, const Answer& a) {
    // Each path that returns false first reports its reason through d, whose message Call then
    // copies to msgErr_.
    if (a.tag == "END") return true;
    if (a.tag == "UCONT") return Ucont(d, a);
    if (a.tag == "IERROR") {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        forms::MsgBox(
            tariffdialogue::Fill(Text(1055), {a.Field(1, 1), a.Field(1, 2), a.Field(1, 3)}),
            forms::mb::OKOnly | forms::mb::Exclamation, Text(1056));
        d.SetMsgError(Text(1057));
        return false;
    }
    if (a.tag == "NTAX") {
        // Rows and fields count from 1. A row with "C" in field 2 goes to RBnf; any other, an
        // empty field included, goes to RLqa.
        for (size_t r = 1; r <= a.RowCount(); ++r)
            results_.AddConcept(a.Field(r, 2) == "C" ? *results_.RBnf() : *results_.RLqa(),
                                a.Field(r, 1), a.Field(r, 2), a.Field(r, 4), a.Field(r, 5),
                                a.Field(r, 6), a.Field(r, 7));
        return true;
    }
    if (a.tag == "COM") return Com(d, a);
    if (a.tag == "UCOM") {
        for (size_t r = 1; r <= a.RowCount(); ++r) results_.AddVar(a.Field(r, 1), a.Field(r, 2));
        return true;
    }
    d.InternalError(tariffdialogue::kDispatcher, tariffdialogue::kActionUnknown);
    return false;
}

// Runs whether or not debug_ is set and rewrites concept.trc from the start, so the file holds the
// latest UCONT answer. Unlike a failed dump, a failed write here is an error.
bool Pendrix::Ucont(Dialogue& d, const Answer& a) {
    std::string out = "Conceptos disponibles para el arancel :\n";
    for (size_t r = 1; r <= a.RowCount(); ++r)
        out += a.Field(r, 1) + " - " + a.Field(r, 2) + " - " + a.Field(r, 3) + " - " +
               a.Field(r, 4) + "\n";
    const std::string path = TracePath(pathDebug_, "concept.trc");
    if (WriteTrace(path, out)) return true;
    d.SetMsgError("No se pudo escribir el archivo de traza " + path);
    return false;
}

// Asks the user for the datum named in row 1, field 1. One reply is sent whether the user gives a
// value or cancels.
bool Pendrix::Com(Dialogue& d, const Answer& a) {
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    CDatoCompDlg dlg(ValidaDatoComp, a.Field(1, 1));
    dlg.DoModal(owner_);
    const auto& value = dlg.Value();
    // What goes out is what counts: a typed text that is the marker's byte is a cancel
    // for the server too.
    const bool cancelled =
        !value || rt::Utf8ToCp1252(*value) == std::string(1, tariffdialogue::kCancelMarker);
    // An accepted empty text is still a value: it goes out through SendText and is no cancel. The
    // reply precedes the error below, so the server hears of a cancel too.
    if (value)
        d.SendText(*value);
    else
        d.SendCancel();
    if (!cancelled) return true;
    d.SetMsgError(Text(1054));
    return false;
}

}  // namespace pendrix
