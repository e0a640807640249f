// Taking a declaration's lock (DDT.CDDTTEKALID); releasing it lives in the core.
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "declaration/BCompartido.h"
#include "rt/error.h"

namespace BCompartido {

bool LockDDT(const std::string& iddtext, const std::string& propio, std::string& titular) {
    return rt::WithSource("BCompartido.LockDDT", [&] {
        CDataBase& db = Globales::DataBase();
        // The transaction begins with the write lock (on the embedded file) and the row
        // is read with its update lock (on a database server), so a second installation
        // waits here and then reads the first one's mark.
        CDataBase::Transaccion tx(db);
        ado::RecordsetPtr rs;
        if (!db.GetRs("SELECT IDDT, CDDTTEKALID FROM DDT WITH(UPDLOCK) WHERE IDDTEXT = ?",
                      {rt::Variant(iddtext)}, rs, CDataBase::kCmdText, CDataBase::kRsReadWrite))
            return true;  // no declaration: nothing written, rolled back
        const rt::Variant marca = rs->Value("CDDTTEKALID");
        if (marca.IsNull()) {
            rs->SetValue("CDDTTEKALID", rt::Variant(propio));
            rs->Update();
            rs->UpdateBatch();
            rs->Close();
            tx.Confirma();
            return true;
        }
        if (marca.ToString() == propio) {
            rs->Close();
            tx.Confirma();
            return true;
        }
        titular = marca.ToString();
        return false;
    });
}

}  // namespace BCompartido
