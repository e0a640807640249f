/*
 * Tests an export identifier in two independent steps: its form, using the connection's office and
 * the check letter, and its type, looked up in table STA. ValidaDestinacion does not check the
 * length itself, so the form test belongs first.
 */
#include "operations/CruceExpoIddt.h"

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/controls.h"
#include "rt/date.h"
#include "rt/text.h"

namespace CruceExpo {

// With office 001 current, "25001EC01000123" followed by its control letter passes: 25, 001 and
// 000123 are tested here, while EC01 is left to ValidaDestinacion.
bool ValidaIddtExt(const std::string& id) {
    if (rt::Len(id) != 16) return false;
    const bool anio = rt::IsNumeric(rt::Mid(id, 1, 2));
    const bool aduana = rt::Mid(id, 3, 3) == Globales::gAduanaActual;
    const bool numero = rt::IsNumeric(rt::Mid(id, 10, 6));
    if (!(anio && aduana && numero)) return false;
    return rt::Mid(id, 16, 1) == Catalogo::LetraControl(rt::Left(id, 15));
}

bool ValidaDestinacion(const std::string& id, forms::Label& tipo, forms::Label& descripcion) {
    CDataBase& db = Globales::DataBase();
    std::string hoy;
    db.DBDate(hoy);
    const rt::Date fecha = rt::Date::Parse(hoy);
    ado::RecordsetPtr rs;
    // Validity is half-open: a type whose dstafin is today is already out.
    const bool hay = db.GetRs(
        "SELECT ista, lsta, CSTAIMPEXP FROM STA WHERE ista = ? AND dstaeff <= ? AND dstafin > ?",
        {rt::Variant(rt::Mid(id, 6, 4)), rt::Variant(fecha), rt::Variant(fecha)}, rs);
    bool exporta = false;
    try {
        if (hay) {
            const std::string impExp = UtilFnc::NzStr(rs->Fields().Item(2L).Value());
            exporta = db.NatPtr("IMPEXP", impExp) == 1;
            if (exporta) {
                tipo.SetCaption(UtilFnc::NzStr(rs->Fields().Item(0L).Value()));
                descripcion.SetCaption(UtilFnc::NzStr(rs->Fields().Item(1L).Value()));
            }
        }
    } catch (...) {
        if (rs) rs->Close();
        throw;
    }
    if (rs) rs->Close();
    return exporta;
}

}  // namespace CruceExpo
