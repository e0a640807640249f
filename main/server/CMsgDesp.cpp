/*
 * Keeps one collection of marks, created on first use, and copies it into database rows or
 * searches it by name. The writer and the search both reach it through MsgGrl, so neither meets a
 * null collection. Marks are read by position from zero, and an absent name or id counts as empty
 * text.
 */
#include "server/CMsgDesp.h"

#include "com/com.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "rt/error.h"
#include "rt/variant.h"

namespace {

std::string Texto(const melquin::Text& t) {
    return t.value_or(std::string());
}

}  // namespace

std::shared_ptr<melquin::IVars> CMsgDesp::MsgGrl() {
    if (!marcas_) marcas_ = com::Create<melquin::IVars>(melquin::kProgIdVars);
    return marcas_;
}

// Passing null drops the marks: the next MsgGrl call then starts an empty collection.
void CMsgDesp::SetMsgGrl(std::shared_ptr<melquin::IVars> marcas) {
    marcas_ = std::move(marcas);
}

bool CMsgDesp::ActualizaMsgs(std::string& iddt, std::string& nart) {
    try {
        auto marcas = MsgGrl();
        const int32_t n = marcas->Count();
        if (n == 0) return true;
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        db.GetRs("Select * from LMSG", rs, CDataBase::kCmdText, CDataBase::kRsReadWrite);
        for (int32_t i = 0; i < n; ++i) {
            auto marca = marcas->Item(rt::Variant(i));
            rs->AddNew();
            rs->SetValue("IDDT", rt::Variant(iddt));
            rs->SetValue("NART", rt::Variant(nart));
            rs->SetValue("CLMSGTPL", rt::Variant(Texto(marca->Name())));
            rs->SetValue("CLMSGRID", rt::Variant(Texto(marca->Id())));
            rs->Update();
        }
        rs->UpdateBatch();
        rs->Close();
        return true;
    } catch (const rt::Error& e) {
        // The number and description pass on unchanged, while the source gains the two keys, as in
        // "CMsgDesp:ActualizaMsgs[D1,2]", to tell which item failed.
        rt::Raise(e.Number(), "CMsgDesp:ActualizaMsgs[" + iddt + "," + nart + "]", e.Description());
    }
}

std::shared_ptr<melquin::IVar> CMsgDesp::FindMsg(std::string& codigo) {
    return rt::Extending("CMsgDesp.FindItem", [&]() -> std::shared_ptr<melquin::IVar> {
        auto marcas = MsgGrl();
        const int32_t n = marcas->Count();
        for (int32_t i = 0; i < n; ++i) {
            auto marca = marcas->Item(rt::Variant(i));
            if (Texto(marca->Name()) == codigo) return marca;
        }
        return nullptr;
    });
}
