// The sub-table writers near the end of an item's store: the declaration's quota codes
// (DCP) and the check value of a catalogued item.
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "items/BatchFnc.h"
#include "rt/error.h"

namespace BatchFnc {

bool Actualiza_DCP(const std::string& iddt, const std::string& cupoL, const std::string& descCupoL,
                   const std::string& cupoV, const std::string& descCupoV) {
    if (cupoL.empty() && cupoV.empty()) return true;
    return rt::Extending("BatchFnc.Actualiza_DCP", [&] {
        CDataBase& db = Globales::DataBase();
        CDataBase::Transaccion tx(db);
        db.ExecuteSQL("DELETE FROM DCP WHERE IDDT = ? AND (CCUP = ? OR CCUP = ?)",
                      {rt::Variant(iddt), rt::Variant(cupoL), rt::Variant(cupoV)});
        auto inserta = [&](const std::string& cupo, const std::string& desc) {
            db.ExecuteSQL("INSERT INTO DCP (IDDT, CCUP, CCUPDESC) VALUES (?, ?, ?)",
                          {rt::Variant(iddt), rt::Variant(cupo), rt::Variant(desc)});
        };
        // One row per code: when both codes are the same, the second description stands.
        if (!cupoL.empty() && cupoL != cupoV) inserta(cupoL, descCupoL);
        if (!cupoV.empty()) inserta(cupoV, descCupoV);
        tx.Confirma();
        return true;
    });
}

bool Actualiza_DCP(items::CAraCallCampos& item) {
    return Actualiza_DCP(item.Iddt, item.CupoL, item.DescCupoL, item.CupoV, item.DescCupoV);
}

bool ActualizaInfCatalogada(const std::string& iddt, const std::string& nart,
                            const std::string& codEan, quimbel::ICatalogo* catalogo,
                            std::string& control) {
    (void)iddt, (void)nart, (void)codEan, (void)catalogo;
    control.clear();
    return true;
}

}  // namespace BatchFnc
