/*
 * Holds the results of a priced call in sorted collections and writes them out as a text summary.
 * The collections are created once, in the constructor; each call then empties them through Reset,
 * the answers fill them through AddVar and AddConcept, and WriteSummary reads them back. Texts are
 * looked up at the moment they are written, in the language that the shared pointer lang_ shows at
 * that time. The folder given to the last Reset decides where the trace files go.
 */
#include "arancel/results.h"

#include <charconv>

#include "arancel/trace_files.h"
#include "com/com.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/folders.h"

namespace arancel {
namespace {

// The constructor empties all five files. Reset uses the shorter list below and leaves the two
// "Ok" files alone.
constexpr const char* kResultFiles[] = {"vedidoz.trc", "reglasOk.trc", "reglas.trc", "listasOk.trc",
                                        "listas.trc"};
constexpr const char* kResetFiles[] = {"vedidoz.trc", "reglas.trc", "listas.trc"};

std::shared_ptr<melquin::IVars> SortedVars() {
    auto v = com::Create<melquin::IVars>(melquin::kProgIdVars);
    v->SetSorted(1);
    return v;
}

std::shared_ptr<melquin::IConcepts> SortedConcepts() {
    auto c = com::Create<melquin::IConcepts>(melquin::kProgIdConcepts);
    c->SetSorted(1);
    return c;
}

// "%f": six decimals with ".", whatever the user's locale.
std::string Fixed6(double v) {
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // makes 317 characters, so the buffer is always big enough and the error code needs no test.
    // 12.5 gives "12.500000".
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

// Tells the user; AddVar and AddConcept then drop the one entry and the call goes on.
void CreationFailed() {
    forms::MsgBox("Error al crear Componente [1]", forms::mb::OKOnly, "ERROR VEDIDOZ.OCX");
}

// A read error is shown and ends only this section, so WriteSummary can go on with the next one.
void WriteVars(TraceFile& f, melquin::IVars& vars) {
    try {
        const int32_t n = vars.Count();
        for (int32_t i = 0; i < n; ++i) f.Write(VarTraceLine(*vars.Item(rt::Variant(i))));
    } catch (const rt::Error& e) {
        forms::MsgBox(e.Description(), forms::mb::OKOnly, "VEDIDOZ.OCX");
    }
}

void WriteConcepts(TraceFile& f, melquin::IConcepts& cons) {
    try {
        const int32_t n = cons.Count();
        for (int32_t i = 0; i < n; ++i) {
            auto c = cons.Item(rt::Variant(i));
            // The result comes before the base in the line, unlike the order of AddConcept's
            // parameters.
            f.Write(c->Name().value_or("") + " - " + Fixed6(c->Result()) + " - " +
                    Fixed6(c->Base()) + " - " + c->State().value_or("") + "\n");
        }
    } catch (const rt::Error& e) {
        forms::MsgBox(e.Description(), forms::mb::OKOnly, "DEBUG");
    }
}

}  // namespace

// Name "A" with value "1" gives a tab and "A = 1"; an Id "7" adds " (7)". An Id that is not set
// and an empty one look the same.
std::string VarTraceLine(melquin::IVar& v) {
    const std::string id = v.Id().value_or("");
    std::string line = "\t" + v.Name().value_or("") + " = " + v.Value().value_or("");
    if (!id.empty()) line += " (" + id + ")";
    return line + "\n";
}

// table and the target of lang must outlive this object, since Text reads the language through the
// pointer each time.
CAraResults::CAraResults(std::string traceFolder, const tariffdialogue::StringTable& table,
                         const int16_t* lang)
    : folder_(std::move(traceFolder)), table_(table), lang_(lang) {
    const std::filesystem::path dir = rt::folders::Trace();
    for (const char* name : kResultFiles) EmptyTraceFile(TracePath(dir, folder_, name));
    // Has to come before the collections, which are created by their registered names.
    melquin::RegisterClasses();
    infCom = SortedVars();
    suf = SortedVars();
    item = SortedVars();
    mDes = SortedVars();
    regla = SortedVars();
    msgGral = SortedVars();
    docs = SortedVars();
    msgs = SortedVars();
    bnf = SortedConcepts();
    lqa = SortedConcepts();
    modelos = SortedVars();
    cupo = SortedVars();
    sol = SortedVars();
}

std::string CAraResults::Text(int number) const {
    return table_.Text(number, *lang_);
}

void CAraResults::Reset(const std::string& traceFolder) {
    status_.clear();
    // Set before the files are emptied, because their paths below are built from it.
    folder_ = traceFolder;
    // The collections are emptied, not replaced, so a caller that kept one from an earlier call
    // sees it cleared and then filled again.
    for (auto* v :
         {&infCom, &suf, &item, &mDes, &regla, &msgGral, &docs, &msgs, &modelos, &cupo, &sol})
        (*v)->RemoveAll();
    bnf->RemoveAll();
    lqa->RemoveAll();
    const std::filesystem::path dir = rt::folders::Trace();
    for (const char* name : kResetFiles) EmptyTraceFile(TracePath(dir, folder_, name));
}

void CAraResults::AddVar(melquin::IVars& to, const std::string& name, const melquin::Text& value,
                         const melquin::Text& id) {
    // Find is not called on an empty collection.
    if (to.Count() > 0 && to.Find(name) != -1) return;  // the first of a name wins
    std::shared_ptr<melquin::IVar> v;
    try {
        v = com::Create<melquin::IVar>(melquin::kProgIdVar);
    } catch (const rt::Error&) {
        CreationFailed();
        return;
    }
    v->SetName(name);
    // A value or Id without content is left as the new object has it, which is not the same as
    // setting an empty text.
    if (value) v->SetValue(*value);
    if (id) v->SetId(*id);
    to.Add(v);
}

// Unlike AddVar it does not look for the name first, so several concepts with the same name can be
// kept.
void CAraResults::AddConcept(melquin::IConcepts& to, const std::string& name, double base,
                             const std::string& motivo, double percent, double result,
                             const std::string& state) {
    std::shared_ptr<melquin::IConcept> c;
    try {
        c = com::Create<melquin::IConcept>(melquin::kProgIdConcept);
    } catch (const rt::Error&) {
        CreationFailed();
        return;
    }
    c->SetName(name);
    c->SetBase(base);
    c->SetBocrex(0);
    c->SetMotivo(motivo);
    c->SetPercent(percent);
    c->SetResult(result);
    c->SetState(state);
    to.Add(c);
}

// Writes one headed section after another. Of msgs it says only whether there are any, using the
// same two texts OnTxt sends as its reply; bnf and regla are not written.
void CAraResults::WriteSummary() {
    TraceFile f(TracePath(folder_, "vedidoz.trc"), true);
    if (!f.IsOpen()) return;
    f.Write(Text(2087) + Text(2088));
    WriteVars(f, *infCom);
    f.Write(Text(2089));
    WriteVars(f, *suf);
    f.Write(Text(2090));
    WriteVars(f, *docs);
    f.Write(Text(2091) + Text(msgs->Count() > 0 ? 2080 : 2081));
    f.Write(Text(2092));
    WriteConcepts(f, *lqa);
    f.Write(Text(2093));
    WriteVars(f, *item);
    f.Write(Text(2094) + status_);
    f.Write(Text(2095));
    WriteVars(f, *mDes);
    f.Write(Text(2096));
    WriteVars(f, *msgGral);
    f.Write(Text(2097));
    WriteVars(f, *modelos);
    f.Write(Text(2098));
    WriteVars(f, *cupo);
    f.Write(Text(2099));
    WriteVars(f, *sol);
}

}  // namespace arancel
