/*
 * Keeps the whole state of a tariff control in one object: stored properties, inputs, benefit
 * list, results and the dialogue with the server. The Put methods and AddBenef prepare a call,
 * ExecAra runs it, and the R getters hand out what the answers left in results_. Those getters
 * share the collections themselves, so a host that keeps one sees it emptied and refilled by the
 * next call. Answers go through Dispatch to the On handlers, which work on this same state.
 */
#pragma once
// The tariff control's class: its state, the request it builds and the answers it
// handles. Hosts use IVedidoz (arancel.h); tests and the form that keeps the control's
// stored properties use this class.
#include <memory>
#include <string>

#include "arancel/arancel.h"
#include "arancel/results.h"
#include "tariffdialogue/dialogue.h"
#include "tariffdialogue/texts.h"

namespace arancel {

// The control's string table (UTF-8), with the dialogue's own texts.
const tariffdialogue::StringTable& Strings();

class CVedidozCtrl final : public IVedidoz {
  public:
    CVedidozCtrl();
    ~CVedidozCtrl() override;
    // A memberwise copy would share the input and result collections with the original and
    // duplicate the raw language pointer that the result holder keeps.
    CVedidozCtrl(const CVedidozCtrl&) = delete;
    CVedidozCtrl& operator=(const CVedidozCtrl&) = delete;

    std::string Host() const override { return host_; }
    void SetHost(std::string v) override;
    bool Debug() const override { return debug_; }
    void SetDebug(bool v) override;
    std::string Port() const override { return port_; }
    void SetPort(std::string v) override;
    std::string PathDebug() const override { return pathDebug_; }
    void SetPathDebug(std::string v) override;
    bool BtnNoSeleccionar() const override { return btnNoSeleccionar_; }
    void SetBtnNoSeleccionar(bool v) override;
    int16_t Lang() const override { return lang_; }
    void SetLang(int16_t v) override;
    std::string MsgError() const override { return msgError_; }

    std::shared_ptr<melquin::IVars> RInfCom() const override { return results_.infCom; }
    std::shared_ptr<melquin::IVars> RSuf() const override { return results_.suf; }
    std::shared_ptr<melquin::IVars> RItem() const override { return results_.item; }
    std::shared_ptr<melquin::IVars> RMDes() const override { return results_.mDes; }
    std::shared_ptr<melquin::IVars> RRegla() const override { return results_.regla; }
    std::shared_ptr<melquin::IVars> RMsgGral() const override { return results_.msgGral; }
    std::shared_ptr<melquin::IVars> RDocs() const override { return results_.docs; }
    std::shared_ptr<melquin::IVars> RMsgs() const override { return results_.msgs; }
    std::shared_ptr<melquin::IConcepts> RBnf() const override { return results_.bnf; }
    std::shared_ptr<melquin::IConcepts> RLqa() const override { return results_.lqa; }
    std::shared_ptr<melquin::IVars> RModelos() const override { return results_.modelos; }
    std::shared_ptr<melquin::IVars> RCupo() const override { return results_.cupo; }
    std::shared_ptr<melquin::IVars> RSol() const override { return results_.sol; }

    std::shared_ptr<melquin::IVars> Art() const override { return art_; }
    std::shared_ptr<melquin::IVars> InfCom() const override { return infCom_; }
    std::shared_ptr<melquin::IVars> Gen() const override { return gen_; }
    std::shared_ptr<melquin::IVars> Suf() const override { return suf_; }
    std::shared_ptr<melquin::IVars> MDes() const override { return mDes_; }
    // The last argument names the input in the message shown for an object that is no IVars. As
    // nullptr changes nothing, a put cannot clear an input; ClearAllData does that.
    void PutArt(const rt::ObjectPtr& v) override { Put(art_, v, "ART"); }
    void PutInfCom(const rt::ObjectPtr& v) override { Put(infCom_, v, "COM"); }
    void PutGen(const rt::ObjectPtr& v) override { Put(gen_, v, "GEN"); }
    void PutSuf(const rt::ObjectPtr& v) override { Put(suf_, v, "SUF"); }
    void PutMDes(const rt::ObjectPtr& v) override { Put(mDes_, v, "MARCA"); }

    bool ClearAllData() override;
    bool ExecAra(forms::Form* pHwnd) override;
    void AddBenef(const std::string& pBenef) override;
    void AboutBox() override;

    // The benefit list as AddBenef built it.
    const std::string& BenefitList() const { return benefits_; }
    // The UD collection of the last call.
    std::shared_ptr<melquin::IVars> UD() const { return ud_; }
    // A text of the control's table in its language.
    std::string Text(int number) const { return Strings().Text(number, lang_); }
    // The owner form of the running call.
    forms::Form* Owner() const { return owner_; }

    // ---- Stored properties ---------------------------------------------------------
    PropertyValues WriteProperties() const;
    // Takes each stored property by its name; a missing one gets its default.
    void ReadProperties(const PropertyValues& values);
    void ResetState();
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool v) { modified_ = v; }

  private:
    void Put(std::shared_ptr<melquin::IVars>& slot, const rt::ObjectPtr& v, const char* what);
    bool Call(forms::Form* pHwnd);
    bool BuildUD(std::vector<tariffdialogue::NameValue>& elements);
    void WriteDumps();
    // The bool handlers also receive the dialogue, so they can act on it while the server waits;
    // OnUcont and OnNtax get only the answer and have no result to report.
    bool Dispatch(tariffdialogue::Dialogue& d, const tariffdialogue::Answer& a);
    bool OnAopt(tariffdialogue::Dialogue& d, const tariffdialogue::Answer& a);
    bool OnCom(tariffdialogue::Dialogue& d, const tariffdialogue::Answer& a);
    bool OnTxt(tariffdialogue::Dialogue& d, const tariffdialogue::Answer& a);
    bool OnUlst(tariffdialogue::Dialogue& d, const tariffdialogue::Answer& a);
    bool OnUrgl(tariffdialogue::Dialogue& d, const tariffdialogue::Answer& a);
    void OnUcont(const tariffdialogue::Answer& a);
    void OnNtax(const tariffdialogue::Answer& a);

    std::string host_;
    std::string port_;
    bool debug_ = false;
    // Trace names are appended as they stand, so the closing backslash matters: "C:\temp" with
    // "listas.trc" would end up as "templistas.trc".
    std::string pathDebug_ = "C:\\";
    bool btnNoSeleccionar_ = true;
    // Only 1 selects French, so the default 0 gives the Spanish texts.
    int16_t lang_ = 0;
    std::string msgError_;
    // The inputs are the host's own objects, not copies, so changes the host makes after a put are
    // seen here. Null means that no input is held.
    std::shared_ptr<melquin::IVars> art_, infCom_, gen_, suf_, mDes_, ud_;
    std::string benefits_;
    // Borrowed from the host and never owned here; the form has to outlive the call that uses it.
    forms::Form* owner_ = nullptr;
    // Must stay below pathDebug_ and lang_: members are initialised in declaration order, and the
    // holder's constructor takes a trace folder and a pointer to the language.
    CAraResults results_;
    tariffdialogue::Dialogue dialogue_;
    bool busy_ = false;
    bool modified_ = false;
};

}  // namespace arancel
