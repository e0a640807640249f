/*
 * Runs two parameterised lookups, an agency by its code and a label by type, code and date, each
 * answering from the row found. Failures leave through rt::Extending, which carries the function's
 * name.
 */
#include "items/TercerorsOrg.h"

#include "core/CDataBase.h"
#include "core/UtilFnc.h"
#include "rt/date.h"
#include "rt/error.h"

namespace TercerorsOrg {

bool ValidaOrganismo(const std::string& codigo, std::string& descripcion) {
    return rt::Extending("TercerorsOrg.ValidaOrganismo", [&] {
        ado::RecordsetPtr rs;
        if (!Globales::DataBase().GetRs("Select LAGE from ORG where CAGE = ?",
                                        {rt::Variant(codigo)}, rs))
            return false;
        descripcion = UtilFnc::NzStr(rs->Value("LAGE"));
        return true;
    });
}

bool ValidaRotulo(const std::string& tipo, std::string& fecha, const std::string& rotulo,
                  std::string& descripcion) {
    return rt::Extending("TercerorsOrg.ValidaRotulo", [&] {
        CDataBase& db = Globales::DataBase();
        // This must come before the parse: it puts the operation date into an empty text.
        db.DBDate(fecha);
        const rt::Variant dia(rt::Date::Parse(fecha));
        ado::RecordsetPtr rs;
        // The start day counts and the end day does not: a label running from 1 to 31 March is
        // found on the 30th but not on the 31st.
        if (!db.GetRs("Select CRSRDROT from RSR where ISTA = ? and CRSRROT = ? and DRSREFF <= ? "
                      "and DRSRFIN > ?",
                      {rt::Variant(tipo), rt::Variant(rotulo), dia, dia}, rs)) {
            descripcion.clear();
            return false;
        }
        descripcion = UtilFnc::NzStr(rs->Value("CRSRDROT"));
        return true;
    });
}

}  // namespace TercerorsOrg
