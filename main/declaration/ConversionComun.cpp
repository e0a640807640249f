/*
 * Gives the conversions two independent lookups through the shared database object: one reads a
 * value from the GEN row in force, the other finds a declaration's present holder and shows the
 * lock message.
 */
#include "declaration/ConversionComun.h"

#include "core/BCompartido.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "rt/error.h"

namespace conversion {

bool CddtprdVigente(const std::string& tipo, std::string& cddtprd) {
    cddtprd.clear();
    CDataBase& db = Globales::DataBase();
    std::string fecha;
    ado::RecordsetPtr gen;
    if (!db.ValidaRef("GEN", "ISTA", tipo, fecha, "DGENEFF", "DGENFIN", gen)) return false;
    const rt::Variant v = gen->Value("CDDTPRD");
    // Raised rather than returned as false, because false already means that no GEN row was found.
    if (v.IsNull()) rt::Raise(94, "GEN.CDDTPRD", "Invalid use of Null");
    cddtprd = v.ToString();
    return true;
}

bool TomadaPorOtro(const std::string& iddtext) {
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs("SELECT CDDTTEKALID FROM DDT WHERE IDDTEXT = ?",
                                    {rt::Variant(iddtext)}, rs))
        return false;
    const std::string titular =
        BCompartido::TitularPresente(UtilFnc::NzStr(rs->Value("CDDTTEKALID")));
    if (titular.empty()) return false;
    BCompartido::MuestraBloqueo(iddtext, titular);
    return true;
}

}  // namespace conversion
