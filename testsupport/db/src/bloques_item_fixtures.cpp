/*
 * Loads item rule rows into a test database: GruposCancelacion runs first, then VEN and RSR rows
 * valid from 2000 to 9999 are added, and the helpers of item_fixtures.h add further PTR and STA
 * rows.
 */
#include "testsupport/bloques_item_fixtures.h"

#include "rt/date.h"
#include "testsupport/item_fixtures.h"

namespace testsupport {

namespace {
const rt::Date kBloquesDesde(2000, 1, 1);
const rt::Date kBloquesHasta(9999, 1, 1);
}  // namespace

void ReglasBloquesItem(TestDatabase& db) {
    GruposCancelacion(db);
    for (const char* ventaja : {"NOCANCDIT", "VEN01"})
        db.Insert("VEN", {{"CVEN", ventaja},
                          {"LVENLBL", ventaja},
                          {"DVENEFF", kBloquesDesde},
                          {"DVENFIN", kBloquesHasta}});
    const auto rotulo = [&db](const char* tipo, const char* codigo) {
        db.Insert("RSR", {{"ISTA", tipo},
                          {"CRSRROT", codigo},
                          {"CRSRDROT", std::string("Rótulo ") + codigo},
                          {"DRSREFF", kBloquesDesde},
                          {"DRSRFIN", kBloquesHasta}});
    };
    rotulo("DEF1", "MARCA");
    rotulo("DEF1", "MODELO");
    rotulo("CNBS", "MARCA");
    rotulo("CNBS", "MODELO");
    // TMP1 gets MODELO alone, where DEF1 and CNBS have both labels.
    rotulo("TMP1", "MODELO");
    FilaPtr(db, "STAEXC", "DEF1");
    FilaPtr(db, "STAEXC", "CNBS");
    TipoDestino(db, "CURR", "", "");
    FilaPtr(db, "COURIER", "CURR");
    TipoDestino(db, "CNBC", "", "");
    FilaPtr(db, "CANBI", "CNBC", "", "C");
    TipoDestino(db, "CAN3", "", "");
    FilaPtr(db, "ISTADEF", "CAN3", "GRPVACIO");
    TipoDestino(db, "IDA4", "", "");
    TipoDestino(db, "FAC1", "", "", "N", "", "N");
    TipoDestino(db, "FACS", "E3", "", "N", "", "N");
    TipoDestino(db, "FACD", "", "", "N", "", "S");
    // TipoDestino has no parameter for CSTACANDDT, so it is set afterwards. The update reaches
    // only rows that already exist, so it must follow the three inserts.
    db.Exec("UPDATE STA SET CSTACANDDT = 'S' WHERE ISTA IN ('FAC1', 'FACS', 'FACD')");
}

}  // namespace testsupport
