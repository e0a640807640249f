// Taking a declaration's lock (DDT.CDDTTEKALID); releasing it lives in the core.
#include "core/BCompartido.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/MarcaPropia.h"
#include "core/UtilFnc.h"
#include "declaration/BCompartido.h"
#include "rt/error.h"

namespace BCompartido {

namespace {

// The take in its own transaction: true when this installation holds the row now.
bool Toma(const std::string& iddtext, const std::string& propio, std::string& titular) {
    CDataBase& db = Globales::DataBase();
    // The transaction begins with the write lock (on the embedded file) and the row is read
    // with its update lock (on a database server), so a second installation waits here and
    // then reads the first one's mark.
    CDataBase::Transaccion tx(db);
    const char* kLee = "SELECT IDDT, CDDTTEKALID FROM DDT WITH(UPDLOCK) WHERE IDDTEXT = ?";
    ado::RecordsetPtr rs;
    bool hay =
        db.GetRs(kLee, {rt::Variant(iddtext)}, rs, CDataBase::kCmdText, CDataBase::kRsReadWrite);
    // On a database server a read that waited on a row another workstation's load replaced
    // finds it deleted and not the new one, which only a new statement sees: read again.
    if (!hay && db.Connection()->OnServer()) {
        rs->Close();
        hay = db.GetRs(kLee, {rt::Variant(iddtext)}, rs, CDataBase::kCmdText,
                       CDataBase::kRsReadWrite);
    }
    if (!hay) {
        // No declaration (deleted, or left out of a restore): nothing to hold, nothing
        // written, rolled back, and no holder named.
        titular.clear();
        return false;
    }
    const std::string marca = UtilFnc::NzStr(rs->Value("CDDTTEKALID"));
    if (marca == propio) {
        rs->Close();
        tx.Confirma();
        return true;
    }
    // A mark of an installation that is not there any more is free.
    if (marca.empty() || BCompartido::TitularPresente(marca).empty()) {
        rs->SetValue("CDDTTEKALID", rt::Variant(propio));
        rs->Update();
        rs->UpdateBatch();
        rs->Close();
        tx.Confirma();
        return true;
    }
    titular = marca;
    return false;
}

}  // namespace

bool LockDDT(const std::string& iddtext, const std::string& propio, std::string& titular) {
    return rt::WithSource("BCompartido.LockDDT", [&] {
        // The take itself goes unfenced; once it holds, the declaration's writes are fenced.
        // Refused, or failed, it leaves the fence as it was.
        const bool cercada = MarcaPropia::Cercada(iddtext);
        MarcaPropia::Descerca(iddtext);
        bool tomada = false;
        try {
            tomada = Toma(iddtext, propio, titular);
        } catch (...) {
            if (cercada) MarcaPropia::Cerca(iddtext);
            throw;
        }
        if (tomada || cercada) MarcaPropia::Cerca(iddtext);
        return tomada;
    });
}

}  // namespace BCompartido
