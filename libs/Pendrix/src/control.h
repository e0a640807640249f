/*
 * Carries one tariff call between the host and a remote dialogue: the host sets connection texts
 * and input collections, runs ExeAra, then reads the results and MsgErr. ExeAra guards Call, which
 * empties the results, has BuildUd merge gen_ and art_ into ud_, and runs the dialogue. Dispatch
 * files answers into results_ or hands them to Ucont or Com, and Closing finishes. Invoke reaches
 * the same members by number. The IVars inputs are the host's own objects, whereas concept inputs
 * are taken element by element into lists the control keeps.
 */
#pragma once
// The control object behind IPendrix.
#include <memory>
#include <string>

#include "pendrix/pendrix.h"
#include "pendrix/results.h"
#include "tariffdialogue/dialogue.h"

namespace pendrix {

class Pendrix final : public IPendrix {
  public:
    Pendrix();
    Pendrix(const Pendrix&) = delete;
    Pendrix& operator=(const Pendrix&) = delete;

    std::string Port() const override { return port_; }
    void SetPort(std::string v) override;
    std::string Host() const override { return host_; }
    void SetHost(std::string v) override;
    bool Debug() const override { return debug_; }
    void SetDebug(bool v) override;
    std::string PathDebug() const override { return pathDebug_; }
    void SetPathDebug(std::string v) override;
    std::string MsgErr() const override { return msgErr_; }

    std::shared_ptr<melquin::IVars> RInfCom() const override { return results_.RInfCom(); }
    std::shared_ptr<melquin::IConcepts> RLqa() const override { return results_.RLqa(); }
    std::shared_ptr<melquin::IConcepts> RBnf() const override { return results_.RBnf(); }

    std::shared_ptr<melquin::IVars> Art() const override { return art_; }
    void SetArt(std::shared_ptr<melquin::IVars> v) override { PutInput(art_, std::move(v)); }
    std::shared_ptr<melquin::IVars> InfCom() const override { return infCom_; }
    void SetInfCom(std::shared_ptr<melquin::IVars> v) override { PutInput(infCom_, std::move(v)); }
    std::shared_ptr<melquin::IVars> Gen() const override { return gen_; }
    void SetGen(std::shared_ptr<melquin::IVars> v) override { PutInput(gen_, std::move(v)); }
    std::shared_ptr<melquin::IVars> Suf() const override { return suf_; }
    void SetSuf(std::shared_ptr<melquin::IVars> v) override { PutInput(suf_, std::move(v)); }
    std::shared_ptr<melquin::IConcepts> Bnf() const override { return bnf_; }
    void SetBnf(const std::shared_ptr<melquin::IConcepts>& v) override { TakeElements(*bnf_, v); }
    std::shared_ptr<melquin::IConcepts> Lqa() const override { return lqa_; }
    void SetLqa(const std::shared_ptr<melquin::IConcepts>& v) override { TakeElements(*lqa_, v); }

    bool ExeAra(forms::Form* pHwnd) override;
    void AboutBox() override;
    bool ClearAllData() override;
    void MoveNextTax() override;

    int32_t IdOfName(std::string_view name) const override;
    rt::Variant Invoke(int32_t id, InvokeKind kind, const std::vector<rt::Variant>& args) override;

    PropertyValues WriteProperties() const override;
    void ReadProperties(const PropertyValues& values) override;
    void ResetState() override;
    bool IsModified() const override { return modified_; }
    void SetModifiedFlag(bool v) override { modified_ = v; }

  private:
    // Replaces the pointer in the slot, so the control then works on the host's own collection.
    void PutInput(std::shared_ptr<melquin::IVars>& slot, std::shared_ptr<melquin::IVars> v);
    // Refills a list that stays the same object, so a pointer obtained earlier from Bnf or Lqa
    // remains current.
    void TakeElements(melquin::IConcepts& list, const std::shared_ptr<melquin::IConcepts>& from);

    // ExeAra's parts (call.cpp).
    bool Call();
    bool BuildUd();
    void WriteDumps();
    bool Dispatch(tariffdialogue::Dialogue& d, const tariffdialogue::Answer& a);
    bool Ucont(tariffdialogue::Dialogue& d, const tariffdialogue::Answer& a);
    bool Com(tariffdialogue::Dialogue& d, const tariffdialogue::Answer& a);
    void Closing();

    std::string port_, host_, pathDebug_ = "C:\\", msgErr_;
    bool debug_ = false;
    // Set by the property setters and input puts; ReadProperties and ClearAllData leave it as it
    // is.
    bool modified_ = false;
    // ud_ has no accessor: BuildUd refills it on each call. None of these pointers is ever null,
    // because the constructor fills them and PutInput refuses null; call.cpp dereferences them
    // unchecked on that ground.
    std::shared_ptr<melquin::IVars> art_, infCom_, gen_, suf_, ud_;
    std::shared_ptr<melquin::IConcepts> lqa_, bnf_;
    CPendrixResults results_;
    tariffdialogue::Dialogue dialogue_;
    forms::Form* owner_ = nullptr;  // during a call
    bool busy_ = false;
};

}  // namespace pendrix
