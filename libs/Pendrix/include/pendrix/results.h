#pragma once
// The result holder of the manual-liquidation control: the three result collections the
// host reads after ExeAra (RInfCom, RLqa, RBnf), the trace folder with "pendrix.trc",
// and the status text. The collections are made once, Sorted 1, and only emptied.
#include <memory>
#include <string>

#include "melquin/melquin.h"

namespace pendrix {

class CPendrixResults {
  public:
    // Makes the three collections (rt::Error when the result library cannot make
    // them) and empties "pendrix.trc" in the trace folder.
    explicit CPendrixResults(std::string traceFolder);
    CPendrixResults(const CPendrixResults&) = delete;
    CPendrixResults& operator=(const CPendrixResults&) = delete;

    // The first step of every call: the collections and the status emptied, the trace
    // folder set and "pendrix.trc" there emptied ("concept.trc" is not touched).
    void Reset(std::string traceFolder);
    // One Var into RInfCom; a name already there keeps its first value.
    void AddVar(const std::string& name, const std::string& value);
    // One Concept from an NTAX row's fields 1 to 7 (field 3 unread).
    void AddConcept(melquin::IConcepts& into, const std::string& name, const std::string& state,
                    const std::string& percent, const std::string& result, const std::string& base,
                    const std::string& motivo);
    // Appends the listing of RInfCom and RLqa and the status text to "pendrix.trc".
    void WriteListing();
    void SetStatus(std::string text) { status_ = std::move(text); }
    const std::string& Status() const { return status_; }
    const std::string& TraceFolder() const { return folder_; }

    const std::shared_ptr<melquin::IVars>& RInfCom() const { return infCom_; }
    const std::shared_ptr<melquin::IConcepts>& RLqa() const { return lqa_; }
    const std::shared_ptr<melquin::IConcepts>& RBnf() const { return bnf_; }

  private:
    std::string folder_;
    std::string status_;
    std::shared_ptr<melquin::IVars> infCom_;
    std::shared_ptr<melquin::IConcepts> lqa_;
    std::shared_ptr<melquin::IConcepts> bnf_;
};

}  // namespace pendrix
