/*
 * Fills the reference tables that manual liquidation tests read, with rows chosen to differ in one
 * respect or to lie at the edge of a date. ReferenciasLiqManual writes the common set through the
 * small helpers, which insert one row each, straight away. IngresosBrutos and JurisdiccionIB then
 * add the rows of a single taxpayer, tied together by the same iddt.
 */
#include "testsupport/lman_fixtures.h"

#include <string>

#include "rt/date.h"
#include "rt/decimal.h"

namespace testsupport {

namespace {

const rt::Date kLmDesde(2000, 1, 1);
const rt::Date kLmHasta(3000, 1, 1);
// The date the expired and future rows are built around: expired ones end on this very day and
// future ones begin on the next. Moving one constant without the other opens a gap or an overlap.
const rt::Date kLmOper(2025, 6, 15);
const rt::Date kLmManana(2025, 6, 16);

// The option number is given by the caller, not worked out from the table, because IMPEXP starts
// at 0. A repeated number is not noticed here.
void Ptr(TestDatabase& db, const char* grupo, int opcion, const char* codigo,
         const char* texto = "") {
    db.Insert("PTR", {{"ctpt", grupo},
                      {"aptr", static_cast<int16_t>(opcion)},
                      {"cptrnat", codigo},
                      {"lptrnat", texto}});
}

void Tax(TestDatabase& db, const char* codigo, const char* abr, const char* tipo,
         const char* con = "S", rt::Date desde = kLmDesde, rt::Date hasta = kLmHasta) {
    db.Insert("TAX", {{"ctax", codigo},
                      {"ltaxabr", abr},
                      {"btaxcon", con},
                      {"dtaxeff", desde},
                      {"dtaxfin", hasta},
                      {"ctaxtipcto", tipo}});
}

// The interno and garantia arguments are Variants so that a caller can pass a database null, which
// a plain text argument could not express.
void Doc(TestDatabase& db, const char* codigo, const rt::Variant& interno, const char* momento,
         const rt::Variant& garantia, rt::Date desde = kLmDesde, rt::Date hasta = kLmHasta) {
    db.Insert("DOC", {{"CDOC", codigo},
                      {"CDOCINT", interno},
                      {"DDOCINI", desde},
                      {"DDOCFIN", hasta},
                      {"LDOCDESC", std::string("Documento ") + codigo},
                      {"CDOCMOM", momento},
                      {"CDOCGAR", garantia}});
}

// The rates come as text and are parsed to Decimal, so 3.5 never passes through binary floating
// point. CJRDTAX is fixed at 900, the code of a TAX row that ReferenciasLiqManual adds.
void Jrd(TestDatabase& db, const char* codigo, const char* local, const char* noLocal,
         rt::Date desde, rt::Date hasta) {
    db.Insert("JRD", {{"CJRD", codigo},
                      {"LJRDDESC", std::string("Jurisdicción ") + codigo},
                      {"CJRDTAX", "900"},
                      {"QJRDALILOC", rt::Decimal::Parse(local)},
                      {"QJRDALINOLOC", rt::Decimal::Parse(noLocal)},
                      {"DJRDEFF", desde},
                      {"DJRDFIN", hasta}});
}

}  // namespace

void ReferenciasLiqManual(TestDatabase& db) {
    Ptr(db, "TABON", 1, "S");
    Ptr(db, "TABON", 2, "N");
    Ptr(db, "IMPEXP", 0, "I");
    Ptr(db, "IMPEXP", 1, "E");
    Ptr(db, "TIPTAX", 1, "G", "Garantía");
    Ptr(db, "TIPTAX", 2, "X", "Rechazada");
    Ptr(db, "TIPTAX", 3, "P", "Pago");
    Ptr(db, "DEOCON", 1, "050", "Beneficio 050");
    Ptr(db, "DEOCON", 2, "051", "Beneficio 051");
    // Gives K1 to K6 the options 1 to 6. The temporary string lives until the call ends, which is
    // long enough for the pointer passed.
    for (int k = 1; k <= 6; ++k) Ptr(db, "CODDOC", k, ("K" + std::to_string(k)).c_str());
    Ptr(db, "DOCMOM", 1, "M1");
    Ptr(db, "DOCMOM", 2, "M2");

    // The odd rows out are 011 with an empty abbreviation, 030 with N in btaxcon, and 099 and 098,
    // which lie on either side of the central date.
    Tax(db, "010", "Derechos", "I");
    Tax(db, "011", "", "A");
    Tax(db, "020", "Derechos expo", "E");
    Tax(db, "030", "No concepto", "I", "N");
    Tax(db, "050", "Reintegro", "I");
    Tax(db, "051", "Reintegro A", "A");
    Tax(db, "900", "Ingresos Brutos", "A");
    Tax(db, "099", "Vencido", "I", "S", kLmDesde, kLmOper);
    Tax(db, "098", "Futuro", "I", "S", kLmManana, kLmHasta);

    db.Insert(
        "MGA",
        {{"CMGA", "M01"}, {"LMGAABR", "Motivo 1"}, {"DMGAEFF", kLmDesde}, {"DMGAFIN", kLmHasta}});
    db.Insert("MGA", {{"CMGA", "M99"},
                      {"LMGAABR", "Motivo vencido"},
                      {"DMGAEFF", kLmDesde},
                      {"DMGAFIN", kLmOper}});

    const rt::Variant nulo(rt::Null);
    Doc(db, "FAC", "K3", "M1", "N");
    Doc(db, "CER", "K3", "M2", nulo);
    Doc(db, "GAR", "K3", "M1", "S");
    Doc(db, "GARN", "K3", "M1", "N");
    // SIN has neither an internal code nor a guarantee letter, while K3D lacks only the letter.
    Doc(db, "SIN", nulo, "M1", nulo);
    Doc(db, "K3D", "K3", "M1", nulo);
    Doc(db, "K2D", "K2", "M1", nulo);
    Doc(db, "VEN", "K3", "M2", nulo, kLmDesde, kLmOper);
    Doc(db, "FUT", "K3", "M2", nulo, kLmManana, kLmHasta);

    Jrd(db, "901", "3", "4", kLmDesde, kLmHasta);
    Jrd(db, "902", "3.5", "5", kLmDesde, kLmHasta);
    Jrd(db, "903", "10", "10", kLmDesde, kLmOper);
    // Begins about two weeks after the central date, whereas 903 ends on it, so on that day just
    // 901 and 902 lie well within their dates.
    Jrd(db, "904", "1", "1", rt::Date(2025, 7, 1), kLmHasta);

    // Each text repeats its number, as in "Mensaje 301", so a test can tell from the text which
    // error was looked up.
    for (int n : {301, 302, 303, 520, 2001, 2202, 2300, 2301, 2302, 2303, 2304, 2305, 2306, 2307,
                  2309, 9144, 9145})
        db.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
}

void IngresosBrutos(TestDatabase& db, const char* iddt, const char* exento, const char* convenio) {
    db.Insert("CIB", {{"IDDT", iddt}, {"CCIBEXENTO", exento}, {"CCIBINSCON", convenio}});
}

// Call once for each jurisdiction of the taxpayer, with the coefficient as decimal text. Nothing
// here checks that the code exists in JRD.
void JurisdiccionIB(TestDatabase& db, const char* iddt, const char* jurisdiccion,
                    const char* coeficiente) {
    db.Insert("DIB", {{"IDDT", iddt},
                      {"CDIBJURIS", jurisdiccion},
                      {"QDIBCOEFIC", rt::Decimal::Parse(coeficiente)}});
}

}  // namespace testsupport
