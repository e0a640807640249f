// The object's lookups in the local database: the server of a service (SRV) and the
// message texts (ERR). Values are bound, never pasted into the query text.
#include "brumet/brumet.h"
#include "farlo/farlo.h"
#include "internal.h"
#include "rt/error.h"

namespace farlo {

std::string Texto(const rt::Variant& v) {
    return v.IsNull() || v.IsEmpty() ? std::string() : v.ToString();
}

bool GetServiceHost(brumet::IBrumetRW& db, const std::string& node, const std::string& service,
                    std::string& host, std::string& instance, std::string& errText) {
    try {
        auto rs = db.GetRecordSet("SELECT * FROM SRV WHERE MAINHOST = ? ORDER BY SERVICE, rowid",
                                  rt::Variant(node), brumet::E_CMD_TEXT, brumet::E_RS_READ_ONLY);
        if (rs->Bof() && rs->Eof()) {
            errText = "No existe infomracion en tabla SRV";
            return false;
        }
        // The service's own row ends the search; "default" rows are kept as they come,
        // so the last one read wins when the service has none.
        for (; !rs->Eof(); rs->MoveNext()) {
            const std::string name = Texto(rs->Value("SERVICE"));
            if (name != service && name != "default") continue;
            host = Texto(rs->Value("SRVHOST"));
            instance = Texto(rs->Value("INSTANCE"));
            if (name == service) break;
        }
        rs->Close();
        return true;
    } catch (const rt::Error& e) {
        errText = e.Description();
        return false;
    }
}

long GetErrText(brumet::IBrumetRW& db, long number, std::string& text, std::string& errText) {
    try {
        auto rs = db.GetRecordSet("SELECT * FROM ERR WHERE numero = ?",
                                  rt::Variant(static_cast<int32_t>(number)), brumet::E_CMD_TEXT,
                                  brumet::E_RS_READ_ONLY);
        text = rs->Eof() ? "No existe codigo de error en tabla ERR" : Texto(rs->Value("MENSAJE"));
        rs->Close();
        return 0;
    } catch (const rt::Error& e) {
        errText = e.Description();
        return e.Number() != 0 ? e.Number() : -1;
    }
}

}  // namespace farlo
