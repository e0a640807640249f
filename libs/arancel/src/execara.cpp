// One priced call of the tariff control: the UD collection, the request, the answers.
#include <algorithm>
#include <exception>

#include "arancel/control.h"
#include "arancel/dialogs.h"
#include "arancel/trace_files.h"
#include "com/com.h"
#include "forms/host.h"
#include "rt/error.h"

namespace arancel {

using tariffdialogue::Answer;
using tariffdialogue::Dialogue;

namespace {

// The first n characters of a UTF-8 text from character `from` (fewer when it is short).
std::string Chars(const std::string& s, size_t from, size_t n) {
    // Counts only bytes that start a character; those of the form 10xxxxxx continue the previous
    // one. For "año", from 1 and n 2, begin is 1, the second byte of "ñ" is skipped, and the loop
    // ends at byte 4: the result is "ño". No character is ever cut in half.
    size_t at = 0, count = 0, begin = std::string::npos;
    for (; at < s.size(); ++at) {
        if ((static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) continue;
        if (count == from) begin = at;
        if (count == from + n) break;
        ++count;
    }
    // The text has no character at position from, for instance when it is empty.
    if (begin == std::string::npos) return {};
    return s.substr(begin, at - begin);
}

// A failed creation throws rt::Error, which BuildUD catches around its calls.
std::shared_ptr<melquin::IVar> NewVar(const std::string& name, const std::string& value) {
    auto v = com::Create<melquin::IVar>(melquin::kProgIdVar);
    v->SetName(name);
    v->SetValue(value);
    v->SetId("");
    return v;
}

// Reads a collection in its own order. A null collection gives an empty list, and a name that is
// not set goes out as an empty text.
std::vector<tariffdialogue::NameValue> Elements(const std::shared_ptr<melquin::IVars>& vars) {
    std::vector<tariffdialogue::NameValue> out;
    if (!vars) return out;
    const int32_t n = vars->Count();
    // A negative count would turn into a huge size in the cast, so it is cut off at 0.
    out.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int32_t i = 0; i < n; ++i) {
        auto e = vars->Item(rt::Variant(i));
        out.push_back({e->Name().value_or(""), e->Value()});
    }
    return out;
}

// A failure while reading is shown and swallowed here, so a debug dump does not end the priced
// call.
void Dump(const std::string& file, const std::shared_ptr<melquin::IVars>& vars) {
    TraceFile f(TracePath("", file), false);
    if (!f.IsOpen() || !vars) return;
    try {
        const int32_t n = vars->Count();
        for (int32_t i = 0; i < n; ++i) f.Write(VarTraceLine(*vars->Item(rt::Variant(i))));
    } catch (const rt::Error& e) {
        forms::MsgBox(e.Description(), forms::mb::OKOnly, "DEBUG");
    }
}

// A trace file of an answer could not be created: the call ends and says which.
std::string TraceFailed(const std::string& path) {
    return "No se pudo crear el archivo de trazas " + path;
}

}  // namespace

// Entry point of the priced call. It lets one call run at a time and turns exceptions from Call
// into msgError_ and a false result.
bool CVedidozCtrl::ExecAra(forms::Form* pHwnd) {
    // The dialogs and message boxes of a call let the host go on handling events, so it can call
    // again before the first call has ended. The second one is refused before it changes the
    // collections or results in use.
    if (busy_) {
        msgError_ = std::string(tariffdialogue::kBusyText);
        return false;
    }
    busy_ = true;
    bool ok = false;
    try {
        ok = Call(pHwnd);
    } catch (const rt::Error& e) {
        msgError_ = e.Description();
    } catch (const std::exception& e) {
        msgError_ = e.what();
    }
    // Reached after success and after a caught failure alike; otherwise a failed call would leave
    // the control busy for good. owner_ is dropped because the form is only borrowed for the call.
    busy_ = false;
    owner_ = nullptr;
    try {
        forms::SetScreenMousePointer(forms::MousePointer::Default);
    } catch (...) {
        // No host to show a pointer: nothing to put back.
    }
    return ok;
}

// Runs one call: builds UD, sends the requests and lets Dispatch handle the answers. ExecAra is
// its caller and catches what it throws.
bool CVedidozCtrl::Call(forms::Form* pHwnd) {
    msgError_.clear();
    owner_ = pHwnd;
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    // The last call's results are cleared while the connection opens, before any answer
    // or event of the host; on every other way out (the UD refused, the dialogue not
    // run, a failure) before the call ends.
    bool cleared = false;
    // Run receives this as a callback and it is called again below on the ways out. The flag makes
    // the later calls do nothing; without it the reset after Run would erase the results just
    // received.
    const auto reset = [this, &cleared] {
        if (cleared) return;
        cleared = true;
        results_.Reset(pathDebug_);
    };
    bool ok = false;
    try {
        std::vector<tariffdialogue::NameValue> ud;
        // BuildUD has already set msgError_, and returning here keeps it from being overwritten by
        // the dialogue's message further down.
        if (!BuildUD(ud)) {
            reset();
            return false;
        }
        // UD goes out from the list BuildUD gathered, while the other three collections are read
        // here. The benefits travel twice: as CODBENEF elements in UD and as the whole text in
        // their own message. The request for answers closes the list.
        const std::vector<std::string> requests = {
            tariffdialogue::DbgMessage(debug_),
            tariffdialogue::TariffBlock("UD", ud),
            tariffdialogue::TariffBlock("UC", Elements(infCom_)),
            tariffdialogue::TariffBlock("US", Elements(suf_)),
            tariffdialogue::TariffBlock("UM", Elements(mDes_)),
            tariffdialogue::UbenefMessage(benefits_),
            std::string(tariffdialogue::kAskAnswers),
        };
        dialogue_.SetLang(lang_);
        ok = dialogue_.Run(
            host_, port_, requests,
            [this](Dialogue& d, const Answer& a) {
                const bool goOn = Dispatch(d, a);
                // An answer may have opened a dialog, so the hourglass is put back before the wait
                // for the next one. When the dialogue ends, ExecAra restores the default pointer.
                if (goOn) forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
                return goOn;
            },
            [this] {
                if (debug_) {
                    results_.WriteSummary();
                    forms::MsgBox(Text(2050), forms::mb::OKOnly | forms::mb::Information,
                                  Text(2051));
                }
                results_.SetStatus("OK");
            },
            reset);
    } catch (...) {
        // A failure before Run called reset would otherwise leave the results of the previous call
        // in place. ExecAra turns the rethrown exception into msgError_.
        reset();
        throw;
    }
    reset();
    // Also replaces the text on success, with whatever the dialogue holds.
    msgError_ = dialogue_.MsgError();
    return ok;
}

// Fills ud_ and gives its elements as they go out. While ud_ keeps the order of its
// additions and is none of the inputs, its names are read once as it is filled, in
// place of a search by name for each of the three names the call looks for and a
// reading of the whole collection for the request; otherwise ud_ is searched and read.
bool CVedidozCtrl::BuildUD(std::vector<tariffdialogue::NameValue>& elements) {
    // The benefits are checked before ud_ is emptied, so a refusal here leaves it as the last call
    // filled it.
    const std::string refused = tariffdialogue::CheckBenefitList(benefits_);
    if (!refused.empty()) {
        msgError_ = refused;
        return false;
    }
    ud_->RemoveAll();
    // A sorted collection may give its elements back in another order than they were added. If ud_
    // were also art_, the art_->Add below would put an entry into it that elements would miss.
    const bool inOrder = ud_->Sorted() != 1 && ud_ != gen_ && ud_ != art_;
    bool hasBenefits = false, hasDate = false;
    std::shared_ptr<melquin::IVar> nce;
    // Adds e to ud_ and, in order, to the elements with what it says of the three names.
    const auto add = [&](const std::shared_ptr<melquin::IVar>& e) {
        ud_->Add(e);
        // Out of order, the flags and nce stay unset; the code below then asks ud_ itself through
        // Find and FindObj.
        if (!inOrder) return;
        melquin::Text name = e->Name();
        if (name) {
            if (*name == "CODBENEF")
                hasBenefits = true;
            else if (*name == "DDDTOFICIA")
                hasDate = true;
            else if (!nce && *name == "IESPNCE")
                nce = e;
        }
        // name is a local copy and is not used after the comparisons, so its text can be moved.
        elements.push_back({name ? std::move(*name) : std::string(), e->Value()});
    };
    const auto codes = tariffdialogue::BenefitCodes(benefits_);
    // Room for both inputs, the benefit codes and the four elements derived from IESPNCE, so the
    // list does not have to grow.
    if (inOrder)
        elements.reserve(
            static_cast<size_t>((gen_ ? gen_->Count() : 0) + (art_ ? art_->Count() : 0)) +
            codes.size() + 4);
    for (const auto* in : {&gen_, &art_}) {
        if (!*in) continue;
        const int32_t n = (*in)->Count();
        for (int32_t i = 0; i < n; ++i) add((*in)->Item(rt::Variant(i)));
    }
    try {
        // The codes are added only if the inputs bring no CODBENEF of their own. They also go into
        // art_, so a second call with the same art_ finds them there and does not add them twice.
        if (inOrder ? !hasBenefits : ud_->Find("CODBENEF") == -1) {
            for (const auto& code : codes) {
                auto v = NewVar("CODBENEF", code);
                add(v);
                if (art_) art_->Add(v);
            }
        }
        // The dumps come after the benefit codes and before the derived elements, so dec.trc shows
        // the former and not the latter.
        if (debug_) WriteDumps();
        if (!inOrder) nce = ud_->FindObj("IESPNCE");
        if (nce) {
            // For "8471.30.00" the four elements are "84", "84.71", "8471.30" and "8471.30.00". A
            // shorter value gives shorter pieces, and one that is not set gives empty ones, with
            // only the "." left in IESPPART.
            const std::string v = nce->Value().value_or("");
            add(NewVar("IESPCAP", Chars(v, 0, 2)));
            add(NewVar("IESPPART", Chars(v, 0, 2) + "." + Chars(v, 2, 2)));
            add(NewVar("IESPSUBP", Chars(v, 0, 7)));
            add(NewVar("IESPNCM", Chars(v, 0, 10)));
        }
    } catch (const rt::Error& e) {
        // Errors 429 and 13 become the fixed message; any other goes up to ExecAra, which reports
        // its own description.
        if (e.Number() != 429 && e.Number() != 13) throw;
        msgError_ = kVarCreationFailed;
        return false;
    }
    // The date is required. It is tested last, so with debugging on the dumps of a refused call
    // are already written.
    if (inOrder ? !hasDate : ud_->Find("DDDTOFICIA") == -1) {
        msgError_ = Text(2052);
        return false;
    }
    if (!inOrder) elements = Elements(ud_);
    return true;
}

// Writes the inputs, ud_ and the benefits to fixed names with an empty folder, so PathDebug does
// not apply to them.
void CVedidozCtrl::WriteDumps() {
    Dump("c:\\art.trc", art_);
    Dump("c:\\dec.trc", ud_);
    Dump("c:\\com.trc", infCom_);
    Dump("c:\\suf.trc", suf_);
    Dump("c:\\marca.trc", mDes_);
    TraceFile ven(TracePath("", "c:\\ven.trc"), false);
    ven.Write(tariffdialogue::Fill(Text(2068), {benefits_}));
}

// ---- Answers --------------------------------------------------------------------------

namespace {

// What a Var answer takes of each row: the fields of Name, Value and Id (0: the empty
// text; -1: not set).
struct VarAnswer {
    const char* tag;
    std::shared_ptr<melquin::IVars> CAraResults::*collection;
    // Fields are counted from 1. The meanings of 0 and -1 hold for value and id only; name goes
    // straight to Field and has to be a real field number.
    int name, value, id;
};
// Dispatch tests its own tags first and then takes the first match here. In the UPOS row, field 1
// is the name, field 2 the value, and the Id is left unset.
constexpr VarAnswer kVarAnswers[] = {
    {"UPOS", &CAraResults::item, 1, 2, -1},   {"UCOM", &CAraResults::infCom, 1, 2, -1},
    {"USUF", &CAraResults::suf, 1, 2, -1},    {"IMSG", &CAraResults::msgs, 2, 0, -1},
    {"UDOC", &CAraResults::docs, 1, 2, 0},    {"MDES", &CAraResults::mDes, 1, 2, 3},
    {"URGD", &CAraResults::regla, 1, 2, -1},  {"AEEM", &CAraResults::msgGral, 1, 0, 2},
    {"APLM", &CAraResults::modelos, 1, 2, 0}, {"CUPO", &CAraResults::cupo, 1, 2, 0},
    {"AEDS", &CAraResults::sol, 1, 0, 0},
};

// Keeps "not set" apart from "set to the empty text": AddVar skips the setter for the first and
// calls it with "" for the second.
melquin::Text Take(const Answer& a, size_t row, int field) {
    if (field < 0) return std::nullopt;
    if (field == 0) return std::string();
    return a.Field(row, static_cast<size_t>(field));
}

}  // namespace

// Handles one answer by its tag. True lets the dialogue go on; false ends it, and each path that
// returns false has first left a message or reported an internal error in d.
bool CVedidozCtrl::Dispatch(Dialogue& d, const Answer& a) {
    const std::string& tag = a.tag;
    const std::string& text = a.Field(1, 1);
    if (tag == "AOPT") return OnAopt(d, a);
    if (tag == "TXT") return OnTxt(d, a);
    if (tag == "COM") return OnCom(d, a);
    if (tag == "END") return true;
    if (tag == "ULST") return OnUlst(d, a);
    if (tag == "URGL") return OnUrgl(d, a);
    if (tag == "UCONT") {
        OnUcont(a);
        return true;
    }
    if (tag == "DMSG") {
        forms::MsgBox(text, forms::mb::OKOnly | forms::mb::Information, Text(2057));
        return true;
    }
    // The host's own text becomes the error message, without a message box.
    if (tag == "STOP") {
        d.SetMsgError(text);
        return false;
    }
    // The user sees the details from the three fields, while the caller of ExecAra gets only the
    // general text.
    if (tag == "IERROR") {
        forms::MsgBox(
            tariffdialogue::Fill(Strings().Base(2059), {text, a.Field(1, 2), a.Field(1, 3)}),
            forms::mb::OKOnly | forms::mb::Exclamation, Text(2060));
        d.SetMsgError(Text(2061));
        return false;
    }
    if (tag == "NTAX") {
        OnNtax(a);
        return true;
    }
    for (const VarAnswer& v : kVarAnswers) {
        if (tag != v.tag) continue;
        // The table holds a pointer to a member of CAraResults, and here it is applied to results_
        // to reach the collection.
        melquin::IVars& to = *(results_.*v.collection);
        for (size_t r = 1; r <= a.RowCount(); ++r)
            results_.AddVar(to, a.Field(r, static_cast<size_t>(v.name)), Take(a, r, v.value),
                            Take(a, r, v.id));
        return true;
    }
    // An unknown tag ends the dialogue, so a new kind of answer needs a case above or a row in
    // kVarAnswers.
    d.InternalError(tariffdialogue::kDispatcher, tariffdialogue::kActionUnknown);
    return false;
}

// The selection is the index of the row counted from 0, or kSelectionNone, and is sent as a
// decimal number: the third row goes out as "2". A cancelled dialog is announced to the other side
// before the dialogue ends.
bool CVedidozCtrl::OnAopt(Dialogue& d, const Answer& a) {
    CSeleccionDlg dlg(owner_, lang_, btnNoSeleccionar_, a.rows);
    const int selection = dlg.DoModal();
    if (selection == kSelectionCancelled) {
        d.SendCancel();
        d.SetMsgError(Text(2058));
        return false;
    }
    d.SendText(tariffdialogue::DecimalText(selection));
    return true;
}

bool CVedidozCtrl::OnCom(Dialogue& d, const Answer& a) {
    CDatoCompDlg dlg(*this, a.Field(1, 1), owner_);
    const std::string value = dlg.DoModal();
    // The value is sent before it is tested, so a cancellation reaches the other side too.
    d.SendText(value);
    if (value == kCancelValue) {
        d.SetMsgError(Text(2058));
        return false;
    }
    return true;
}

bool CVedidozCtrl::OnTxt(Dialogue& d, const Answer& a) {
    const forms::Answer answer =
        forms::MsgBox(a.Field(1, 1), forms::mb::YesNo | forms::mb::Question, Text(2056));
    // The reply is a text of the string table, so what is sent depends on lang_.
    d.SendText(Text(answer == forms::Answer::Yes ? 2080 : 2081));
    return true;
}

void CVedidozCtrl::OnNtax(const Answer& a) {
    for (size_t r = 1; r <= a.RowCount(); ++r) {
        const std::string& state = a.Field(r, 2);
        // State "C" goes to bnf, any other to lqa. The fields do not come in the order of the
        // parameters: 6 is the base, 7 the motivo, 4 the percent and 5 the result.
        results_.AddConcept(state == "C" ? *results_.bnf : *results_.lqa, a.Field(r, 1),
                            tariffdialogue::CAtof(a.Field(r, 6)), a.Field(r, 7),
                            tariffdialogue::CAtof(a.Field(r, 4)),
                            tariffdialogue::CAtof(a.Field(r, 5)), state);
    }
}

// Splits the rows between two trace files. Both are opened before anything is written, and if
// either cannot be created the dialogue ends with its path in the message.
bool CVedidozCtrl::OnUlst(Dialogue& d, const Answer& a) {
    const std::string notUsedPath = TracePath(pathDebug_, "listas.trc");
    const std::string usedPath = TracePath(pathDebug_, "listasOk.trc");
    TraceFile notUsed(notUsedPath, false);
    if (!notUsed.IsOpen()) {
        d.SetMsgError(TraceFailed(notUsedPath));
        return false;
    }
    TraceFile used(usedPath, false);
    if (!used.IsOpen()) {
        d.SetMsgError(TraceFailed(usedPath));
        return false;
    }
    used.Write(Text(2070));
    notUsed.Write(Text(2071));
    for (size_t r = 1; r <= a.RowCount(); ++r) {
        const std::string line = a.Field(r, 1) + " - " + a.Field(r, 2) + " - " + a.Field(r, 3) +
                                 " - " + a.Field(r, 4) + "\n";
        (a.Field(r, 4) == "NO" ? notUsed : used).Write(line);
    }
    return true;
}

// Works like OnUlst, but divides the rows by the number in their second field.
bool CVedidozCtrl::OnUrgl(Dialogue& d, const Answer& a) {
    const std::string notRunPath = TracePath(pathDebug_, "reglas.trc");
    const std::string runPath = TracePath(pathDebug_, "reglasOk.trc");
    TraceFile notRun(notRunPath, false);
    if (!notRun.IsOpen()) {
        d.SetMsgError(TraceFailed(notRunPath));
        return false;
    }
    TraceFile run(runPath, false);
    if (!run.IsOpen()) {
        d.SetMsgError(TraceFailed(runPath));
        return false;
    }
    notRun.Write(Text(2072) + Text(2073));
    run.Write(Text(2074) + Text(2075));
    for (size_t r = 1; r <= a.RowCount(); ++r) {
        const int status = tariffdialogue::CAtoi(a.Field(r, 2));
        // The names of states 0 to 2 are the texts 2076 to 2078; another number gets an empty
        // name. Only state 0 goes to reglasOk.trc, so a row with 2 is written to reglas.trc with
        // text 2078.
        const std::string name = status >= 0 && status <= 2 ? Text(2076 + status) : std::string();
        const std::string line = a.Field(r, 1) + " - " + name + " - " + a.Field(r, 3) + "\n";
        (status == 0 ? run : notRun).Write(line);
    }
    return true;
}

// Writes a heading and four fields per row. It has no result to report, and Dispatch lets the
// dialogue go on after it.
void CVedidozCtrl::OnUcont(const Answer& a) {
    TraceFile f(TracePath(pathDebug_, "concept.trc"), false);
    f.Write(Text(2079));
    for (size_t r = 1; r <= a.RowCount(); ++r)
        f.Write(a.Field(r, 1) + " - " + a.Field(r, 2) + " - " + a.Field(r, 3) + " - " +
                a.Field(r, 4) + "\n");
}

}  // namespace arancel
