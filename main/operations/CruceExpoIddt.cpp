#include "operations/CruceExpoIddt.h"

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/controls.h"
#include "rt/date.h"
#include "rt/text.h"

namespace CruceExpo {

bool ValidaIddtExt(const std::string& id) {
    if (rt::Len(id) != 16) return false;
    // Year, office and sequence are judged together.
    const bool anio = rt::IsNumeric(rt::Mid(id, 1, 2));
    const bool aduana = rt::Mid(id, 3, 3) == Globales::gAduanaActual;
    const bool secuencia = rt::IsNumeric(rt::Mid(id, 10, 6));
    if (!(anio && aduana && secuencia)) return false;
    return rt::Mid(id, 16, 1) == Catalogo::LetraControl(rt::Mid(id, 1, 15));
}

bool ValidaDestinacion(const std::string& id, forms::Label& laIsta, forms::Label& laDescDest) {
    CDataBase& db = Globales::DataBase();
    const rt::Variant hoy(rt::Date::Parse(db.OperDate()));
    ado::RecordsetPtr rs;
    const bool hay = db.GetRs(
        "SELECT ISTA, LSTA, CSTAIMPEXP FROM STA WHERE ISTA = ? AND DSTAEFF <= ? AND DSTAFIN > ?",
        {rt::Variant(rt::Mid(id, 6, 4)), hoy, hoy}, rs);
    bool exporta = false;
    if (hay && db.NatPtr("IMPEXP", UtilFnc::NzStr(rs->Value("CSTAIMPEXP"))) == 1) {
        laIsta.SetCaption(UtilFnc::NzStr(rs->Value("ISTA")));
        laDescDest.SetCaption(UtilFnc::NzStr(rs->Value("LSTA")));
        exporta = true;
    }
    rs->Close();
    return exporta;
}

}  // namespace CruceExpo
