/*
 * Finds the STA row of a destination type through the shared database object and hands back one
 * code from it, or reports message 410.
 */
#include "tariff/DrawBack.h"

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "rt/error.h"
#include "rt/text.h"

namespace DrawBack {

bool ObtieneCstaDbk(const std::string& tipoDest, std::string& codigo, std::string& error) {
    return rt::Extending("DrawBack.ObtieneCstaDbk", [&] {
        ado::RecordsetPtr rs;
        std::string fecha;
        if (!Globales::DataBase().ValidaRef("STA", "ISTA", tipoDest, fecha, "DSTAEFF", "DSTAFIN",
                                            rs)) {
            // A failed check can still leave a recordset behind, so it is closed before the
            // message is chosen.
            if (rs) rs->Close();
            if (rt::Trim(error).empty())
                Catalogo::MsgError(410);
            else
                error = "410";
            return false;
        }
        codigo = UtilFnc::NzStr(rs->Value("CSTADBK"));
        rs->Close();
        return true;
    });
}

}  // namespace DrawBack
