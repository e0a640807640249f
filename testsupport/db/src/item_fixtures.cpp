#include "testsupport/item_fixtures.h"

#include <string>

#include "rt/date.h"

namespace testsupport {

namespace {
const rt::Date kDesde(2000, 1, 1);
const rt::Date kHasta(9999, 1, 1);
}  // namespace

void TipoDestino(TestDatabase& db, const char* ista, const char* sustrs, const char* suspen,
                 const char* regzf, const char* tipzf, const char* dbk) {
    db.Insert("STA", {{"ISTA", ista},
                      {"DSTAEFF", kDesde},
                      {"DSTAFIN", kHasta},
                      {"CSTASUSTRS", sustrs},
                      {"CSTASUSPEN", suspen},
                      {"CSTAREGZF", regzf},
                      {"CSTATIPZF", tipzf},
                      {"CSTADBK", dbk}});
}

void FilaPtr(TestDatabase& db, const char* grupo, const char* cptrnat, const char* lptrnat,
             const char* lptrnatobj, const char* cptrgr1) {
    const long opcion =
        db.Scalar("SELECT COALESCE(MAX(aptr), 0) + 1 FROM PTR WHERE ctpt = ?", {grupo}).ToLong();
    db.Insert("PTR", {{"ctpt", grupo},
                      {"aptr", static_cast<int16_t>(opcion)},
                      {"cptrnat", cptrnat},
                      {"lptrnat", lptrnat},
                      {"lptrnatobj", lptrnatobj},
                      {"cptrgr1", cptrgr1}});
}

void FilaGea(TestDatabase& db, const char* ista, const char* carttyp,
             std::initializer_list<std::pair<std::string_view, rt::Variant>> letras) {
    db.Insert("GEA",
              {{"ISTA", ista}, {"CARTTYP", carttyp}, {"DGEAEFF", kDesde}, {"DGEAFIN", kHasta}});
    for (const auto& [columna, letra] : letras) {
        db.Exec("UPDATE GEA SET " + std::string(columna) + " = ? WHERE ISTA = ? AND CARTTYP = ?",
                {letra, ista, carttyp});
    }
}

void GruposCancelacion(TestDatabase& db) {
    FilaPtr(db, "TIPEMS", "Z1");
    FilaPtr(db, "TIPEMS", "Z2");
    FilaPtr(db, "TIPEMS", "Z3");
    FilaPtr(db, "ESN", "E1");
    FilaPtr(db, "ESN", "E2");
    FilaPtr(db, "ESN", "E3");
    // Suspensive types: E2 is cancelled by E3.
    TipoDestino(db, "SUS1", "E2", "");                 // cancelled in CSTASUSTRS
    TipoDestino(db, "SUSP", "", "E2");                 // cancelled in CSTASUSPEN
    TipoDestino(db, "CANP", "", "E3");                 // cancels in CSTASUSPEN
    TipoDestino(db, "NOS1", "", "");                   // neither
    TipoDestino(db, "DBK3", "E3", "", "N", "", "E3");  // with drawback E3
    // CTRLDEF DEF1 cancels CTRLTMP TMP1 (key K1), not TMP2 (K2).
    TipoDestino(db, "DEF1", "E3", "");
    TipoDestino(db, "TMP1", "E2", "");
    TipoDestino(db, "TMP2", "E2", "");
    FilaPtr(db, "CTRLDEF", "DEF1", "", "", "K1");
    FilaPtr(db, "CTRLTMP", "TMP1", "", "", "K1");
    FilaPtr(db, "CTRLTMP", "TMP2", "", "", "K2");
    // CANBI CNBN ("N") and CNBS ("S"), TRCANBI TRC1, ECANBI ECB1.
    TipoDestino(db, "CNBN", "", "");
    TipoDestino(db, "CNBS", "E3", "");
    TipoDestino(db, "TRC1", "E3", "");
    TipoDestino(db, "ECB1", "E2", "");
    FilaPtr(db, "CANBI", "CNBN", "", "N");
    FilaPtr(db, "CANBI", "CNBS", "", "S");
    FilaPtr(db, "TRCANBI", "TRC1");
    FilaPtr(db, "ECANBI", "ECB1");
    // ECONSUM CSU1 with ECONSIG CSG1 (key C1); CSG2 has another key. EXTEMP EXT1.
    TipoDestino(db, "CSU1", "", "");
    TipoDestino(db, "CSG1", "", "");
    TipoDestino(db, "CSG2", "", "");
    FilaPtr(db, "ECONSUM", "CSU1", "", "", "C1");
    FilaPtr(db, "ECONSIG", "CSG1", "", "", "C1");
    FilaPtr(db, "ECONSIG", "CSG2", "", "", "C2");
    TipoDestino(db, "EXT1", "", "");
    FilaPtr(db, "EXTEMP", "EXT1");
    // Free-zone types of TIPEMS options 3 and 1.
    TipoDestino(db, "ZFA3", "", "", "S", "Z3");
    TipoDestino(db, "ZFA1", "", "", "S", "Z1");
    TipoDestino(db, "ZFB1", "", "", "S", "Z1");
    // ISTADEF: CAN1 may cancel the types of GRPCAN1 (RES1); CAN2's group lists another.
    TipoDestino(db, "CAN1", "E3", "");
    TipoDestino(db, "RES1", "E2", "");
    TipoDestino(db, "CAN2", "E3", "");
    FilaPtr(db, "ISTADEF", "CAN1", "GRPCAN1");
    FilaPtr(db, "GRPCAN1", "RES1");
    FilaPtr(db, "ISTADEF", "CAN2", "GRPCAN2");
    FilaPtr(db, "GRPCAN2", "OTRO");
}

void LineasCancelacion(TestDatabase& db) {
    GruposCancelacion(db);
    FilaPtr(db, "TABON", "S", "SI");
    FilaPtr(db, "TABON", "N", "NO");
    for (const char* estado : {"PRE", "VAL", "INV", "ANU", "OFIC", "CANC"})
        FilaPtr(db, "ETADDT", estado);
    // Entry types of agency AG1 that cancel IT01 (E3 cancels E2); IT01 is none.
    for (const char* tipo : {"IC04", "IC05"}) {
        TipoDestino(db, tipo, "E3", "");
        db.Exec("UPDATE STA SET CSTAENT = 'S', CSTAORG = 'AG1' WHERE ISTA = ?", {tipo});
    }
    TipoDestino(db, "IT01", "E2", "");
    FilaPtr(db, "STAVEN", "IC05", "1");
    // A free-zone type of TIPEMS option 2: it cancels ZFA1 (option 1).
    TipoDestino(db, "ZFI2", "", "", "S", "Z2");
    db.Insert("STR", {{"ISTA", "IC04"},
                      {"CSTRTYPART", "G"},
                      {"CSTRCANDDT", "N"},
                      {"DSTREFF", kDesde},
                      {"DSTRFIN", kHasta}});
    db.Insert("STR", {{"ISTA", "IC05"},
                      {"CSTRTYPART", "G"},
                      {"CSTRCANDDT", "S"},
                      {"DSTREFF", kDesde},
                      {"DSTRFIN", kHasta}});
    db.Insert("UDD", {{"CUDDBUR", "001"},
                      {"NUDDIMM", "20123456789"},
                      {"CUDDMAG", "10001"},
                      {"DUDDEFF", kDesde},
                      {"DUDDFIN", kHasta}});
    const std::pair<int, const char*> mensajes[] = {
        {491, "El tipo de destinación no está vigente"},
        {2051, "La destinación a cancelar no está en estado de ser cancelada"},
        {2052, "La destinación a cancelar está vencida"},
        {2055, "La destinación a cancelar no es válida"},
        {2064, "La posición arancelaria difiere de la del ítem cancelado"},
        {2112, "La cantidad a cancelar supera la disponible"},
        {9084, "El depósito de la destinación a cancelar no está habilitado"},
    };
    for (const auto& [numero, texto] : mensajes)
        db.Insert("ERR", {{"NUMERO", numero}, {"MENSAJE", texto}});
}

}  // namespace testsupport
