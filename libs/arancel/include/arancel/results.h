#pragma once
// The result holder of the tariff control: the thirteen result collections that the
// answers fill (all Sorted 1, so their order is the exchange sort's), the trace folder
// and the status text, and the trace files written from the holder.
#include <memory>
#include <string>

#include "melquin/melquin.h"
#include "tariffdialogue/texts.h"

namespace arancel {

// A Var as the traces list it: "\t%s = %s\n", or "\t%s = %s (%s)\n" with a non-empty Id.
std::string VarTraceLine(melquin::IVar& v);

class CAraResults {
  public:
    // Creates the collections and empties vedidoz.trc, reglasOk.trc, reglas.trc,
    // listasOk.trc and listas.trc of the folder. Texts are looked up with *lang.
    CAraResults(std::string traceFolder, const tariffdialogue::StringTable& table,
                const int16_t* lang);

    // The start of a dialogue: status emptied, folder set, all collections emptied,
    // vedidoz.trc, reglas.trc and listas.trc of the new folder emptied.
    void Reset(const std::string& traceFolder);
    // Adds a Var unless the collection holds one of that name (first name wins). A
    // value or id of nullopt is not set.
    void AddVar(melquin::IVars& to, const std::string& name, const melquin::Text& value,
                const melquin::Text& id);
    // Adds one Concept: Name, Base, Bocrex 0, Motivo, Percent, Result, State in this order.
    void AddConcept(melquin::IConcepts& to, const std::string& name, double base,
                    const std::string& motivo, double percent, double result,
                    const std::string& state);
    // Appends the result summary to vedidoz.trc.
    void WriteSummary();
    void SetStatus(std::string s) { status_ = std::move(s); }
    const std::string& Status() const { return status_; }
    const std::string& TraceFolder() const { return folder_; }

    std::shared_ptr<melquin::IVars> infCom, suf, item, mDes, regla, msgGral, docs, msgs, modelos,
        cupo, sol;
    std::shared_ptr<melquin::IConcepts> bnf, lqa;

  private:
    std::string Text(int number) const;
    std::string folder_;
    std::string status_;
    const tariffdialogue::StringTable& table_;
    const int16_t* lang_;
};

}  // namespace arancel
