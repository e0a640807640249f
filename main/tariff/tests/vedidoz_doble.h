/*
 * Lets a test play the tariff server without a connection. The code under test hands over its
 * input collections through the Put methods and AddBenef, calls ExecAra, then reads the R
 * collections or MsgError. ExecAra copies the inputs into envios before it takes the front of
 * respuestas, so a failed call is recorded too. The result collections are made once and refilled
 * in place, so a pointer got from a getter shows the latest call's results. Inputs are shared with
 * the caller and stay until ClearAllData empties them or another Put replaces them.
 */
#pragma once
// A scripted tariff control: it records what each call sends (the cover and item blocks,
// complementary information, suffixes, marks and advantages) and answers each call with
// the next scripted answer, or fails with its text.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "arancel/arancel.h"
#include "com/com.h"
#include "melquin/melquin.h"

namespace tarifftest {

struct Var {
    std::string name, value, id;
};
// The fields stand in the order of AddCon's arguments, and tests can fill them by position, so a
// reordering would shift values silently.
struct Con {
    std::string name;
    double result = 0, base = 0;
    std::string state;
    double percent = 0;
    std::string motivo;
    double bocrex = 0;
};

// One answer: per result collection ("RItem", "RMsgs", ...), its variables; the concepts.
struct Respuesta {
    // When false, only msgError is used: vars and the concepts are ignored and the result
    // collections stay empty.
    bool ok = true;
    std::string msgError;
    // A key has to be one of the names the constructor puts in r_; with any other, ExecAra's at()
    // throws std::out_of_range.
    std::map<std::string, std::vector<Var>> vars;
    std::vector<Con> lqa, bnf;
};

using Pares = std::vector<std::pair<std::string, std::string>>;
// What one call sent.
struct Envio {
    Pares bloque;  // Gen then Art, as the request's one block
    Pares art, infCom, suf, mdes;
    std::string beneficios;
};

inline std::shared_ptr<melquin::IVars> NuevasVars() {
    return com::Create<melquin::IVars>(melquin::kProgIdVars);
}
inline std::shared_ptr<melquin::IConcepts> NuevosConceptos() {
    return com::Create<melquin::IConcepts>(melquin::kProgIdConcepts);
}
// Copies the texts, so a record in envios survives a later RemoveAll on the collection. Order and
// repeated names are kept; a null collection reads as empty, and a missing name or value as "".
inline Pares Lee(const std::shared_ptr<melquin::IVars>& v) {
    Pares p;
    if (!v) return p;
    for (int32_t i = 0; i < v->Count(); ++i) {
        auto e = v->Item(rt::Variant(i));
        p.emplace_back(e->Name().value_or(""), e->Value().value_or(""));
    }
    return p;
}

class VedidozDoble : public arancel::IVedidoz {
  public:
    VedidozDoble() {
        // Has to come before NuevasVars and NuevosConceptos, which create their objects by program
        // identifier.
        melquin::RegisterClasses();
        for (const char* n : {"RInfCom", "RSuf", "RItem", "RMDes", "RRegla", "RMsgGral", "RDocs",
                              "RMsgs", "RModelos", "RCupo", "RSol"})
            r_[n] = NuevasVars();
        lqa_ = NuevosConceptos();
        bnf_ = NuevosConceptos();
    }

    std::deque<Respuesta> respuestas;
    std::vector<Envio> envios;
    int limpiezas = 0;

    std::string Host() const override { return host_; }
    void SetHost(std::string v) override { host_ = std::move(v); }
    // Only host and port are kept. The debug, path, button and language setters drop what they are
    // given, and their getters return constants.
    bool Debug() const override { return false; }
    void SetDebug(bool) override {}
    std::string Port() const override { return port_; }
    void SetPort(std::string v) override { port_ = std::move(v); }
    std::string PathDebug() const override { return {}; }
    void SetPathDebug(std::string) override {}
    bool BtnNoSeleccionar() const override { return true; }
    void SetBtnNoSeleccionar(bool) override {}
    int16_t Lang() const override { return 0; }
    void SetLang(int16_t) override {}
    std::string MsgError() const override { return msgError_; }

    std::shared_ptr<melquin::IVars> RInfCom() const override { return r_.at("RInfCom"); }
    std::shared_ptr<melquin::IVars> RSuf() const override { return r_.at("RSuf"); }
    std::shared_ptr<melquin::IVars> RItem() const override { return r_.at("RItem"); }
    std::shared_ptr<melquin::IVars> RMDes() const override { return r_.at("RMDes"); }
    std::shared_ptr<melquin::IVars> RRegla() const override { return r_.at("RRegla"); }
    std::shared_ptr<melquin::IVars> RMsgGral() const override { return r_.at("RMsgGral"); }
    std::shared_ptr<melquin::IVars> RDocs() const override { return r_.at("RDocs"); }
    std::shared_ptr<melquin::IVars> RMsgs() const override { return r_.at("RMsgs"); }
    std::shared_ptr<melquin::IConcepts> RBnf() const override { return bnf_; }
    std::shared_ptr<melquin::IConcepts> RLqa() const override { return lqa_; }
    std::shared_ptr<melquin::IVars> RModelos() const override { return r_.at("RModelos"); }
    std::shared_ptr<melquin::IVars> RCupo() const override { return r_.at("RCupo"); }
    std::shared_ptr<melquin::IVars> RSol() const override { return r_.at("RSol"); }

    std::shared_ptr<melquin::IVars> Art() const override { return art_; }
    std::shared_ptr<melquin::IVars> InfCom() const override { return infCom_; }
    std::shared_ptr<melquin::IVars> Gen() const override { return gen_; }
    std::shared_ptr<melquin::IVars> Suf() const override { return suf_; }
    std::shared_ptr<melquin::IVars> MDes() const override { return mdes_; }
    void PutArt(const rt::ObjectPtr& v) override { Pon(art_, v); }
    void PutInfCom(const rt::ObjectPtr& v) override { Pon(infCom_, v); }
    void PutGen(const rt::ObjectPtr& v) override { Pon(gen_, v); }
    void PutSuf(const rt::ObjectPtr& v) override { Pon(suf_, v); }
    void PutMDes(const rt::ObjectPtr& v) override { Pon(mdes_, v); }

    // Empties the very collections the caller handed over, not copies, and keeps the pointers to
    // them. Results, scripted answers and recorded calls are left alone.
    bool ClearAllData() override {
        ++limpiezas;
        // An input is null until its first Put.
        for (auto* v : {&art_, &infCom_, &gen_, &suf_, &mdes_})
            if (*v) (*v)->RemoveAll();
        beneficios_.clear();
        return true;
    }
    bool ExecAra(forms::Form*) override {
        Envio e;
        e.bloque = Lee(gen_);
        e.art = Lee(art_);
        // Gen comes first: with 2 Gen entries and 3 Art entries, Art starts at index 2 of bloque.
        e.bloque.insert(e.bloque.end(), e.art.begin(), e.art.end());
        e.infCom = Lee(infCom_);
        e.suf = Lee(suf_);
        e.mdes = Lee(mdes_);
        e.beneficios = beneficios_;
        envios.push_back(std::move(e));
        // Cleared before the answer is chosen, so a failed call cannot leave the previous call's
        // results or error text to be read as its own.
        for (auto& [n, v] : r_) v->RemoveAll();
        lqa_->RemoveAll();
        bnf_->RemoveAll();
        msgError_.clear();
        // A call beyond the script fails with a text of its own instead of repeating the last
        // answer, so an unexpected extra call shows.
        if (respuestas.empty()) {
            msgError_ = "sin respuesta preparada";
            return false;
        }
        Respuesta r = std::move(respuestas.front());
        respuestas.pop_front();
        if (!r.ok) {
            msgError_ = r.msgError;
            return false;
        }
        for (auto& [n, vars] : r.vars)
            for (const Var& v : vars) r_.at(n)->AddVar(v.name, v.value, v.id);
        for (const Con& c : r.lqa)
            lqa_->AddCon(c.name, c.result, c.base, c.state, c.percent, c.motivo, c.bocrex);
        for (const Con& c : r.bnf)
            bnf_->AddCon(c.name, c.result, c.base, c.state, c.percent, c.motivo, c.bocrex);
        return true;
    }
    // Joins with one space: "A" then "B" gives "A B". The text goes on growing across ExecAra
    // calls until ClearAllData.
    void AddBenef(const std::string& b) override {
        beneficios_ += beneficios_.empty() ? b : " " + b;
    }
    void AboutBox() override {}

  private:
    // A null leaves the earlier collection in place, while an object that is not an IVars sets the
    // input to null, which Lee records as empty.
    static void Pon(std::shared_ptr<melquin::IVars>& destino, const rt::ObjectPtr& v) {
        if (!v) return;
        destino = std::dynamic_pointer_cast<melquin::IVars>(v);
    }
    std::string host_, port_, msgError_, beneficios_;
    std::map<std::string, std::shared_ptr<melquin::IVars>> r_;
    std::shared_ptr<melquin::IConcepts> lqa_, bnf_;
    std::shared_ptr<melquin::IVars> art_, infCom_, gen_, suf_, mdes_;
};

}  // namespace tarifftest
