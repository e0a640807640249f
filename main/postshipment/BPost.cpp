#include "postshipment/BPost.h"

#include "arancel/arancel.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "melquin/melquin.h"

namespace BPost {

std::optional<rt::Date> FechaCorte() {
    std::string codigo;
    const auto corte = rt::Date::TryParse(Globales::DataBase().PtrNat("FIS", 1, codigo));
    if (!corte) return std::nullopt;
    return corte->DatePart();
}

namespace {

// The columns whose change makes an item count as modified.
constexpr const char* kColumnasCambio[] = {"MARTFOB",    "MARTAJUINC", "MARTAJUDED",
                                           "MARTINSTMP", "MARTINSCON", "QARTUNTDCL",
                                           "QARTUNTEST", "QARTDE",     "QARTKGRNET"};

}  // namespace

bool ComparaItem(ado::Recordset& a, ado::Recordset& b) {
    for (const char* c : kColumnasCambio)
        if (UtilFnc::NzDec(a.Value(c)) != UtilFnc::NzDec(b.Value(c))) return false;
    return true;
}

bool ItemsModificados(const std::string& iddt, const ado::RecordsetPtr& cargados) {
    if (cargados && cargados->RecordCount() > 0) cargados->MoveFirst();
    ado::RecordsetPtr rs;
    if (!Globales::DataBase().GetRs("SELECT * FROM ART WHERE IDDT = ? ORDER BY NARTEXT",
                                    {rt::Variant(iddt)}, rs)) {
        rs->Close();
        return false;
    }
    const long antes = cargados ? cargados->RecordCount() : 0;
    bool distintos = antes != rs->RecordCount();
    while (!distintos && !cargados->Eof() && !rs->Eof()) {
        if (!ComparaItem(*cargados, *rs)) {
            distintos = true;
            break;
        }
        cargados->MoveNext();
        rs->MoveNext();
    }
    rs->Close();
    return distintos;
}

rt::Decimal SumaCampo(const std::string& tabla, const std::string& campo,
                      const std::string& campoClave, const std::string& clave,
                      const std::string& item) {
    CDataBase& db = Globales::DataBase();
    const auto [t, columna] = db.RequireColumn(tabla, campo);
    const std::string claveCol = db.RequireColumn(tabla, campoClave).second;
    std::string sql = "SELECT SUM(" + columna + ") FROM " + t + " WHERE " + claveCol + " = ?";
    std::vector<rt::Variant> valores = {rt::Variant(clave)};
    if (!item.empty()) {
        sql += " AND " + db.RequireColumn(tabla, "NART").second + " = ?";
        valores.emplace_back(item);
    }
    ado::RecordsetPtr rs;
    rt::Decimal suma;
    if (db.GetRs(sql, valores, rs)) suma = UtilFnc::NzDec(rs->Fields().Item(0L).Value());
    rs->Close();
    return suma;
}

bool HayLiqManual(melquin::IVars* resultados, std::string& tipo) {
    if (!resultados) return false;
    for (int32_t i = 0; i < resultados->Count(); ++i) {
        auto v = resultados->Item(rt::Variant(i));
        const std::string nombre = v->Name().value_or("");
        if ((nombre == "LMAN" || nombre == "LIQM") && v->Value().value_or("") == "S") {
            tipo = nombre;
            return true;
        }
    }
    return false;
}

bool HayLiqManual(arancel::IVedidoz& control, std::string& tipo) {
    return HayLiqManual(control.RItem().get(), tipo);
}

}  // namespace BPost
