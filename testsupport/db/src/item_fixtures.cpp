/*
 * Fills the reference tables STA, PTR, GEA, STR, UDD and ERR with rows for tests about which
 * destination types can cancel which. The free TipoDestino, FilaPtr and FilaGea write to the
 * database before they return, while a FilasDeReferencia gathers rows until its Send.
 * GruposCancelacion and LineasCancelacion each come in two forms: the one given a TestDatabase
 * makes the batch, has the other fill it, and sends it. LineasCancelacion starts with the whole of
 * GruposCancelacion, so calling both on one database would offer those rows twice.
 */
#include "testsupport/item_fixtures.h"

#include <string>

#include "rt/date.h"

namespace testsupport {

namespace {
// The span of validity shared by the dated rows below, wide enough that a present-day test date
// falls inside it.
const rt::Date kDesde(2000, 1, 1);
const rt::Date kHasta(9999, 1, 1);
}  // namespace

// Goes through a batch of one row, so that the columns of an STA row are spelled out in one place,
// the method of the same name.
void TipoDestino(TestDatabase& db, const char* ista, const char* sustrs, const char* suspen,
                 const char* regzf, const char* tipzf, const char* dbk) {
    FilasDeReferencia filas(db);
    filas.TipoDestino(ista, sustrs, suspen, regzf, tipzf, dbk);
    filas.Send();
}

// Adds one option to a PTR group, numbered one past the highest aptr there. Each call asks the
// table again, so rows written by other means are counted too.
void FilaPtr(TestDatabase& db, const char* grupo, const char* cptrnat, const char* lptrnat,
             const char* lptrnatobj, const char* cptrgr1) {
    // MAX over no rows is null, so COALESCE makes the first option of a new group 1; a group
    // holding 1 and 2 gives 3. The number is narrowed to int16_t below, so a group must stay
    // within 32767 options.
    const long opcion =
        db.Scalar("SELECT COALESCE(MAX(aptr), 0) + 1 FROM PTR WHERE ctpt = ?", {grupo}).ToLong();
    db.Insert("PTR", {{"ctpt", grupo},
                      {"aptr", static_cast<int16_t>(opcion)},
                      {"cptrnat", cptrnat},
                      {"lptrnat", lptrnat},
                      {"lptrnatobj", lptrnatobj},
                      {"cptrgr1", cptrgr1}});
}

// The two cancellation codes sit side by side and are easily swapped: ("SUSP", "", "E2") leaves
// CSTASUSTRS empty and sets CSTASUSPEN.
void FilasDeReferencia::TipoDestino(const char* ista, const char* sustrs, const char* suspen,
                                    const char* regzf, const char* tipzf, const char* dbk) {
    Insert("STA", {{"ISTA", ista},
                   {"DSTAEFF", kDesde},
                   {"DSTAFIN", kHasta},
                   {"CSTASUSTRS", sustrs},
                   {"CSTASUSPEN", suspen},
                   {"CSTAREGZF", regzf},
                   {"CSTATIPZF", tipzf},
                   {"CSTADBK", dbk}});
}

// Numbers options like the free FilaPtr, but counts in memory. Rows waiting for Send are not in
// the table yet, so asking it for MAX each time would give two waiting rows of one group the same
// number.
void FilasDeReferencia::FilaPtr(const char* grupo, const char* cptrnat, const char* lptrnat,
                                const char* lptrnatobj, const char* cptrgr1) {
    // The first call reads the highest aptr of every group with one query. Later calls find the
    // map filled and do not look again, so PTR rows written by other means in between are not
    // counted.
    if (!ultimas_) {
        ultimas_.emplace();
        ado::RecordsetPtr rs = Db().Query("SELECT ctpt, MAX(aptr) FROM PTR GROUP BY ctpt");
        for (; !rs->Eof(); rs->MoveNext())
            (*ultimas_)[rs->Fields()[0L].Value().ToString()] = rs->Fields()[1L].Value().ToLong();
    }
    // A group missing from the map starts at 0, so its first option is 1; a group read with 6
    // gives 7, then 8.
    const long opcion = ++(*ultimas_)[grupo];
    Insert("PTR", {{"ctpt", grupo},
                   {"aptr", static_cast<int16_t>(opcion)},
                   {"cptrnat", cptrnat},
                   {"lptrnat", lptrnat},
                   {"lptrnatobj", lptrnatobj},
                   {"cptrgr1", cptrgr1}});
}

void FilaGea(TestDatabase& db, const char* ista, const char* carttyp,
             std::initializer_list<std::pair<std::string_view, rt::Variant>> letras) {
    // Insert takes an initializer_list, which cannot be extended with the caller's letters, so the
    // row goes in first with its key and dates and the letters follow as updates.
    db.Insert("GEA",
              {{"ISTA", ista}, {"CARTTYP", carttyp}, {"DGEAEFF", kDesde}, {"DGEAFIN", kHasta}});
    for (const auto& [columna, letra] : letras) {
        // The column name is joined into the SQL as text and must be a real column of GEA; the
        // letter itself is bound. The update reaches every row with this ISTA and CARTTYP, not
        // just the new one.
        db.Exec("UPDATE GEA SET " + std::string(columna) + " = ? WHERE ISTA = ? AND CARTTYP = ?",
                {letra, ista, carttyp});
    }
}

void GruposCancelacion(TestDatabase& db) {
    FilasDeReferencia filas(db);
    GruposCancelacion(filas);
    filas.Send();
}

void GruposCancelacion(FilasDeReferencia& filas) {
    // Call order sets the option numbers: in an empty group Z1, Z2 and Z3 become 1, 2 and 3. The
    // free-zone types further down name the code, so moving these lines changes which option they
    // stand for.
    filas.FilaPtr("TIPEMS", "Z1");
    filas.FilaPtr("TIPEMS", "Z2");
    filas.FilaPtr("TIPEMS", "Z3");
    filas.FilaPtr("ESN", "E1");
    filas.FilaPtr("ESN", "E2");
    filas.FilaPtr("ESN", "E3");
    // Suspensive types: E2 is cancelled by E3.
    filas.TipoDestino("SUS1", "E2", "");                 // cancelled in CSTASUSTRS
    filas.TipoDestino("SUSP", "", "E2");                 // cancelled in CSTASUSPEN
    filas.TipoDestino("CANP", "", "E3");                 // cancels in CSTASUSPEN
    filas.TipoDestino("NOS1", "", "");                   // neither
    filas.TipoDestino("DBK3", "E3", "", "N", "", "E3");  // with drawback E3
    // CTRLDEF DEF1 cancels CTRLTMP TMP1 (key K1), not TMP2 (K2).
    filas.TipoDestino("DEF1", "E3", "");
    filas.TipoDestino("TMP1", "E2", "");
    filas.TipoDestino("TMP2", "E2", "");
    // The key is the last argument, stored in cptrgr1; DEF1 and TMP1 match because both carry K1.
    filas.FilaPtr("CTRLDEF", "DEF1", "", "", "K1");
    filas.FilaPtr("CTRLTMP", "TMP1", "", "", "K1");
    filas.FilaPtr("CTRLTMP", "TMP2", "", "", "K2");
    // CANBI CNBN ("N") and CNBS ("S"), TRCANBI TRC1, ECANBI ECB1.
    filas.TipoDestino("CNBN", "", "");
    filas.TipoDestino("CNBS", "E3", "");
    filas.TipoDestino("TRC1", "E3", "");
    filas.TipoDestino("ECB1", "E2", "");
    // Here the distinguishing letter goes to lptrnatobj, one argument before the place of the keys
    // above.
    filas.FilaPtr("CANBI", "CNBN", "", "N");
    filas.FilaPtr("CANBI", "CNBS", "", "S");
    filas.FilaPtr("TRCANBI", "TRC1");
    filas.FilaPtr("ECANBI", "ECB1");
    // ECONSUM CSU1 with ECONSIG CSG1 (key C1); CSG2 has another key. EXTEMP EXT1.
    filas.TipoDestino("CSU1", "", "");
    filas.TipoDestino("CSG1", "", "");
    filas.TipoDestino("CSG2", "", "");
    filas.FilaPtr("ECONSUM", "CSU1", "", "", "C1");
    filas.FilaPtr("ECONSIG", "CSG1", "", "", "C1");
    filas.FilaPtr("ECONSIG", "CSG2", "", "", "C2");
    filas.TipoDestino("EXT1", "", "");
    filas.FilaPtr("EXTEMP", "EXT1");
    // Free-zone types of TIPEMS options 3 and 1.
    filas.TipoDestino("ZFA3", "", "", "S", "Z3");
    filas.TipoDestino("ZFA1", "", "", "S", "Z1");
    filas.TipoDestino("ZFB1", "", "", "S", "Z1");
    // ISTADEF: CAN1 may cancel the types of GRPCAN1 (RES1); CAN2's group lists another.
    filas.TipoDestino("CAN1", "E3", "");
    filas.TipoDestino("RES1", "E2", "");
    filas.TipoDestino("CAN2", "E3", "");
    // The lptrnat of an ISTADEF row names another PTR group, whose cptrnat codes are types: CAN1
    // leads to GRPCAN1 and so to RES1. CAN2 leads to OTRO, a code given no STA row here.
    filas.FilaPtr("ISTADEF", "CAN1", "GRPCAN1");
    filas.FilaPtr("GRPCAN1", "RES1");
    filas.FilaPtr("ISTADEF", "CAN2", "GRPCAN2");
    filas.FilaPtr("GRPCAN2", "OTRO");
}

void LineasCancelacion(TestDatabase& db) {
    FilasDeReferencia filas(db);
    LineasCancelacion(filas);
    filas.Send();
}

void LineasCancelacion(FilasDeReferencia& filas) {
    // Filled into the same batch, so the option counts carry on and one Send writes everything.
    GruposCancelacion(filas);
    filas.FilaPtr("TABON", "S", "SI");
    filas.FilaPtr("TABON", "N", "NO");
    for (const char* estado : {"PRE", "VAL", "INV", "ANU", "OFIC", "CANC"})
        filas.FilaPtr("ETADDT", estado);
    // Entry types of agency AG1 that cancel IT01 (E3 cancels E2); IT01 is none.
    for (const char* tipo : {"IC04", "IC05"})
        filas.Insert("STA", {{"ISTA", tipo},
                             {"DSTAEFF", kDesde},
                             {"DSTAFIN", kHasta},
                             {"CSTASUSTRS", "E3"},
                             {"CSTASUSPEN", ""},
                             {"CSTAREGZF", "N"},
                             {"CSTATIPZF", ""},
                             {"CSTADBK", ""},
                             {"CSTAENT", "S"},
                             {"CSTAORG", "AG1"}});
    filas.TipoDestino("IT01", "E2", "");
    // IC05 gets a STAVEN row and, below, S in CSTRCANDDT; IC04 has no STAVEN row and N, so the
    // pair gives tests both cases.
    filas.FilaPtr("STAVEN", "IC05", "1");
    // A free-zone type of TIPEMS option 2: it cancels ZFA1 (option 1).
    filas.TipoDestino("ZFI2", "", "", "S", "Z2");
    filas.Insert("STR", {{"ISTA", "IC04"},
                         {"CSTRTYPART", "G"},
                         {"CSTRCANDDT", "N"},
                         {"DSTREFF", kDesde},
                         {"DSTRFIN", kHasta}});
    filas.Insert("STR", {{"ISTA", "IC05"},
                         {"CSTRTYPART", "G"},
                         {"CSTRCANDDT", "S"},
                         {"DSTREFF", kDesde},
                         {"DSTRFIN", kHasta}});
    filas.Insert("UDD", {{"CUDDBUR", "001"},
                         {"NUDDIMM", "20123456789"},
                         {"CUDDMAG", "10001"},
                         {"DUDDEFF", kDesde},
                         {"DUDDFIN", kHasta}});
    // A test that expects the text of another error number needs its pair added here.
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
        filas.Insert("ERR", {{"NUMERO", numero}, {"MENSAJE", texto}});
}

}  // namespace testsupport
