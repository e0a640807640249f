/*
 * Fills a test database with one customs declaration, stored under kIddt, and catalogue rows for
 * its codes. Oficina goes before Referencias, which updates the STA row it inserts; then comes
 * either FixturaA, a full declaration with three items, or FixturaB, a sparse one with codes those
 * catalogues lack. The rows are tied together by literal values alone: the liquidation amounts
 * CarItem writes for each item add up to the totals in FixturaA, so a change to one needs the
 * other changed too.
 */
#include "testsupport/caratula_fixtures.h"

#include <string>
#include <tuple>
#include <utility>

#include "rt/date.h"
#include "rt/decimal.h"

namespace testsupport::caratula {

namespace {

// Amounts are given as text so that a value such as 12345.6, which a binary double cannot hold
// exactly, is stored as written.
rt::Variant CarDec(const char* texto) {
    return rt::Variant(rt::Decimal::Parse(texto));
}

// Dates are written day first: 20/03/2024 is 20 March.
rt::Variant CarDia(const char* d) {
    return rt::Date::Parse(d);
}

// The caller gives the option number; nothing counts it, so each row of a group has to bring its
// own. Gaps are allowed, as in CODTAX, which goes from 3 to 5.
void CarPtr(TestDatabase& db, const char* grupo, int opcion, const char* codigo,
            const char* desc = "") {
    db.Insert("PTR",
              {{"ctpt", grupo}, {"aptr", int16_t(opcion)}, {"cptrnat", codigo}, {"lptrnat", desc}});
}

// An item of fixture A: its header and amounts, description, suffixes, liquidation
// concepts, benefit and drawback.
void CarItem(TestDatabase& db, const char* nart, const char* fob, rt::Variant sufijos) {
    // nart needs at least four characters, since CARTLMAN is chosen by the fourth: "0001" gives
    // "S", "0002" and "0003" give "N". The one fob fills both FOB fields and both bases.
    db.Insert("ART", {{"IDDT", kIddt},
                      {"NART", nart},
                      {"NARTEXT", nart},
                      {"CARTTYP", "A"},
                      {"IESPNCE", "8471.30.12.000A"},
                      {"IESPNALGAT", "84713012"},
                      {"LISTA", "L1"},
                      {"CARTUSO", "1"},
                      {"QARTKGRNET", CarDec("120.5")},
                      {"CARTPAYORI", "CN"},
                      {"CARTPAYPRC", "BR"},
                      {"CARTUNTEST", "07"},
                      {"QARTUNTEST", CarDec("100")},
                      {"CARTCODEAN", "779000" + std::string(nart)},
                      {"CARTSBITEM", "N"},
                      {"MARTUNITAR", CarDec("12.5")},
                      {"CARTUNTDCL", "07"},
                      {"QARTUNTDCL", CarDec("100")},
                      {"MARTFOB", CarDec(fob)},
                      {"MARTFOBDOL", CarDec(fob)},
                      {"QARTDE", CarDec("0")},
                      {"MARTPREOFI", CarDec("9")},
                      {"CARTUNTOFI", "DOL"},
                      {"MARTCOEFIC", CarDec("0.25")},
                      {"CARTLMAN", nart[3] == '1' ? "S" : "N"},
                      {"MARTBASDIV", CarDec(fob)},
                      {"MARTBASIMP", CarDec(fob)},
                      {"MARTINSTMP", CarDec("0")},
                      {"MARTINSCON", CarDec("0")}});
    db.Insert("DSC", {{"IDDT", kIddt},
                      {"NART", nart},
                      {"CDSCLIN", 1},
                      {"LDSCDESC", "COMPUTADORA  PORTATIL ITEM " + std::string(nart)}});
    // The suffixes go in as one text with a dash after each, as in "AB01-Z100-"; rt::Null stores
    // none, as for item 0003.
    db.Insert("SBT", {{"IDDT", kIddt},
                      {"NART", nart},
                      {"ISBT", "0000"},
                      {"MSBTFOB", CarDec("10")},
                      {"QSBTUNTDCL", CarDec("1")},
                      {"MSBTUNITAR", CarDec("10")},
                      {"CSBTSVL", sufijos}});
    // The base is the item's FOB, but amount and coefficient are independent literals: with fob
    // 1000, "010" has 100 and coefficient 16. CLQAMOTGAR holds the word NULO, not a database null.
    auto lqa = [&](const char* tax, const char* tipo, const char* monto, const char* coef) {
        db.Insert("LQA", {{"ILIQ", kIddt},
                          {"NART", nart},
                          {"CLQATAX", tax},
                          {"CLQATYP", tipo},
                          {"MLQA", CarDec(monto)},
                          {"MLQABAS", CarDec(fob)},
                          {"QLQACOEFIC", CarDec(coef)},
                          {"CLQAMOTGAR", "NULO"}});
    };
    // The P rows come to 100 + 10 + 5 + 210 = 325 and the G row to 30; three items give the 975
    // and 90 of FixturaA's LIQ row.
    lqa("010", "P", "100", "16");
    lqa("011", "G", "30", "3");
    lqa("901", "P", "10", "2.5");
    lqa("902", "P", "5", "1.5");
    lqa("IVA", "P", "210", "21");
    db.Insert("BNF", {{"IBNF", kIddt},
                      {"NART", nart},
                      {"CBNFTAX", "R39"},
                      {"MBNF", CarDec("7")},
                      {"MBNFBAS", CarDec(fob)},
                      {"MBNFCOEFIC", CarDec("3")}});
    // Tax 640 has no CODTAX row in Referencias and no "0000" row in FixturaA, unlike 630 and 632.
    for (auto [tax, monto] : {std::pair{"630", "4"}, std::pair{"632", "6"}, std::pair{"640", "1"}})
        db.Insert(
            "DBK",
            {{"IDBK", kIddt}, {"NDBKARTE", nart}, {"CDBKTAX", tax}, {"MDBKTAX", CarDec(monto)}});
}

}  // namespace

// The office and the destination type are valid from 2020 to 2030, which takes in the 2024 dates
// of FixturaA.
void Oficina(TestDatabase& db) {
    CarPtr(db, "TABON", 1, "S");
    CarPtr(db, "TABON", 2, "N");
    db.Insert("BUR", {{"CBUR", "001"},
                      {"LBUR", "ADUANA DE PRUEBA"},
                      {"DBUREFF", CarDia("01/01/2020")},
                      {"DBURFIN", CarDia("01/01/2030")}});
    db.Insert("STA", {{"ISTA", "IC04"},
                      {"LSTA", "IMPORTACION A CONSUMO"},
                      {"DSTAEFF", CarDia("01/01/2020")},
                      {"DSTAFIN", CarDia("01/01/2030")}});
}

// The dated rows share one range, desde to hasta, so a 2024 operation finds them valid.
void Referencias(TestDatabase& db) {
    const rt::Variant desde = CarDia("01/01/2020"), hasta = CarDia("01/01/2030");
    CarPtr(db, "MODTRN", 1, "4", "MARITIMO");
    CarPtr(db, "CONTRI", 1, "1", "RESP. INSCRIPTO");
    CarPtr(db, "IMPEXP", 1, "I");
    CarPtr(db, "IMPEXP", 2, "E");
    CarPtr(db, "PROCDDT", 2, "P2");
    CarPtr(db, "ESN", 1, "S");
    CarPtr(db, "ESN", 2, "N");
    CarPtr(db, "STADDT", 2, "X");
    CarPtr(db, "TIPTAX", 2, "C");
    CarPtr(db, "CODTAX", 1, "010", "DERECHOS");
    CarPtr(db, "CODTAX", 2, "011", "TASA EST.");
    CarPtr(db, "CODTAX", 3, "900", "ING. BRUTOS");
    CarPtr(db, "CODTAX", 5, "630", "DRAWBACK A");
    CarPtr(db, "CODTAX", 6, "632", "DRAWBACK B");
    CarPtr(db, "CODTAX", 9, "IVA", "I.V.A.");
    CarPtr(db, "CODTAX", 13, "T13", "IMP. INT.");
    CarPtr(db, "CODTAX", 39, "R39", "REINTEGRO");
    // There is no WHERE, so every STA row present changes. If Oficina had not run yet, IC04 would
    // miss these two values.
    db.Exec("UPDATE STA SET CSTADEPALM = 'S', CSTALICAUT = 'N'");
    for (auto [c, l] : {std::pair{"AR", "ARG"}, std::pair{"BR", "BRA"}, std::pair{"CN", "CHN"}})
        db.Insert("PAY", {{"CPAY", c}, {"LPAYABR", l}, {"DPAYEFF", desde}, {"DPAYFIN", hasta}});
    db.Insert(
        "NEB",
        {{"TNEBNATEMB", "01"}, {"LNEBNATEMB", "CAJAS"}, {"DNEBEFF", desde}, {"DNEBFIN", hasta}});
    db.Insert("MAG", {{"CMAGCODBUR", "001"},
                      {"CMAG", "D01"},
                      {"LMAG", "DEPOSITO FISCAL"},
                      {"DMAGEFF", desde},
                      {"DMAGFIN", hasta}});
    db.Insert("DEV", {{"CDEV", "DOL"},
                      {"LDEV", "DOLAR"},
                      {"CDEVR", "U$S"},
                      {"DDEVEFF", desde},
                      {"DDEVFIN", hasta}});
    db.Insert("UMM", {{"CUMMUNTMSR", "07"},
                      {"LUMMUNTMSR", "KILOGRAMO"},
                      {"DUMMEFF", desde},
                      {"DUMMFIN", hasta}});
    db.Insert("EST", {{"CESTCOD", "1"}, {"LDESCRI", "NUEVO"}});
    // Each tuple ties a CODDOC option to an internal kind, and that kind to a document code:
    // option 4 is CER, which DOC links to CERT, the code of document C-9 in FixturaA.
    for (auto [o, i, c] : {std::tuple{1, "FAC", "099"}, std::tuple{4, "CER", "CERT"},
                           std::tuple{5, "OTR", "OTRO"}}) {
        CarPtr(db, "CODDOC", o, i);
        db.Insert("DOC", {{"CDOCINT", i}, {"CDOC", c}, {"DDOCINI", desde}, {"DDOCFIN", hasta}});
    }
    // Taxes 901 and 902 of the liquidation are found here and not in CODTAX, which has only 900.
    for (const char* tax : {"901", "902"})
        db.Insert("JRD", {{"CJRD", tax}, {"CJRDTAX", tax}, {"DJRDEFF", desde}, {"DJRDFIN", hasta}});
}

// Rows with item number "0000" belong to the declaration as a whole, the others to items 0001 to
// 0003. FixturaB writes its cover under the same kIddt, so a database should take only one of the
// two.
void FixturaA(TestDatabase& db) {
    // The exporter's name holds an apostrophe, which a SQL literal built from it would have to
    // double. MDDTFOB is a literal of its own, not the 6000 that the items' FOB adds up to.
    db.Insert("DDT", {{"IDDT", kIddt},
                      {"IDDTEXT", kIddtext},
                      {"ISTA", "IC04"},
                      {"CDDTIMPEXP", "E"},
                      {"CDDTSTUDEV", "V"},
                      {"CDDTPRD", "P1"},
                      {"CDDTCIRVIS", "R"},
                      {"ROTDDT", "M7"},
                      {"CDDTRAMO", "RAMO2"},
                      {"DDDTOFICIA", CarDia("20/03/2024")},
                      {"CDDTMDETRN", "4"},
                      {"CDDTIVA", "1"},
                      {"LDDTNOMIOE", "EXPORTADORA O'HARA SA"},
                      {"NDDTIMMIOE", "30712345678"},
                      {"CDDTAGR", "20123456789"},
                      {"CDDTTRANSP", "27000000011"},
                      {"LDDTNOMFOD", "BUYER INC"},
                      {"ITIT", "HBL123"},
                      {"IDSO", "24001MANI000001X"},
                      {"NDDTIMMTRN", "MSC ANA"},
                      {"CDDTPAYTRN", "BR"},
                      {"CDDTPAIDST", "AR"},
                      {"DDDTARVTRN", CarDia("10/03/2024")},
                      {"CDDTMRQNUM", "S/M"},
                      {"QDDTBULTOS", CarDec("1234")},
                      {"QDDTPDSBRT", CarDec("1234.5")},
                      {"CDDTBUR", "001"},
                      {"CDDTDEP", "D01"},
                      {"DDDTVENEMB", CarDia("20/04/2024")},
                      {"QDDTREGSUS", CarDec("90")},
                      {"NDDTNUMCVT", "A123"},
                      {"CDDTMOT", "M1"},
                      {"CDDTBURDST", "001"},
                      {"CDDTINCOTE", "FOB"},
                      {"MDDTFOB", CarDec("12345.6")},
                      {"CDDTDEVFOB", "DOL"},
                      {"MDDTFLE", CarDec("100")},
                      {"CDDTDEVFLE", "DOL"},
                      {"MDDTASS", CarDec("12.5")},
                      {"CDDTDEVASS", "DOL"}});
    db.Insert("TPR", {{"IDDT", kIddt},
                      {"LTPRTRANSP", "AGENTE SRL"},
                      {"CTPRTLD", "T1"},
                      {"MTPRCOTIZ", CarDec("850.5")},
                      {"NLDSMSRBRT", CarDec("1500.25")},
                      {"CTPRDAPREG", "N"}});
    // Both rows carry the same packaging code, so there are two BUL rows but one distinct kind.
    for (const char* b : {"01", "01"}) db.Insert("BUL", {{"IDDT", kIddt}, {"CBULNATEMB", b}});
    for (const char* g : {"G1", "G2"}) db.Insert("LGP", {{"IDDT", kIddt}, {"CLGPGAR", g}});
    db.Insert("LPP", {{"IDDT", kIddt},
                      {"CLPPEXE", "E1"},
                      {"CLPPBOL", "B1"},
                      {"CLPPTIPCTA", "CC"},
                      {"CLPPMDPAGO", "EF"}});
    auto cpl = [&](const char* nart, const char* dif, const char* c, const char* v) {
        db.Insert("CPL",
                  {{"ICPL", kIddt}, {"NART", nart}, {"ICPLDIF", dif}, {"CCPL", c}, {"MCPL", v}});
    };
    // Item 0001 has a "D" and an "S" row, 0002 only an "S" row and 0003 none.
    cpl("0000", "D", "CODE1", "V1");
    cpl("0000", "S", "OPD1", "SI");
    cpl("0001", "D", "ABCD", "X1");
    cpl("0001", "S", "OPI1", "NO");
    cpl("0002", "S", "OPI2", "SI");
    db.Insert("SRG", {{"ISRG", kIddt}, {"NART", "0001"}, {"CSRG", "B1"}});
    db.Insert("SRG", {{"ISRG", kIddt}, {"NART", "0003"}, {"CSRG", "B3"}});
    auto dvd = [&](const char* nart, const char* c, const char* r) {
        db.Insert("DVD", {{"IDVD", kIddt}, {"NART", nart}, {"CDVDDOC", c}, {"LDVDREFDOC", r}});
    };
    // 099, CERT and OTRO are in the DOC rows of Referencias; ZZZ, D1 and D2 are not. Item 0003 has
    // no document.
    dvd("0000", "099", "F-1");
    dvd("0000", "CERT", "C-9");
    dvd("0000", "OTRO", "X-1");
    dvd("0000", "ZZZ", "GENERAL");
    dvd("0001", "D1", "R-1");
    dvd("0002", "D2", "R-2");
    // AB99 shares only its first two letters with suffix AB01 of item 0001, while C1 equals a
    // suffix of item 0002. Z100 and X9 have no SVL row.
    db.Insert("SVL",
              {{"IDDT", kIddt}, {"NART", "0001"}, {"CSVLSVL", "AB99"}, {"LSVLSVL", "GRUPO AB"}});
    db.Insert("SVL",
              {{"IDDT", kIddt}, {"NART", "0002"}, {"CSVLSVL", "C1"}, {"LSVLSVL", "CODIGO C1"}});
    CarItem(db, "0001", "1000", "AB01-Z100-");
    CarItem(db, "0002", "2000", "C1-X9-");
    CarItem(db, "0003", "3000", rt::Null);
    // The declaration's liquidation: two jurisdiction taxes, a benefit and drawback.
    auto lit = [&](const char* tax, const char* tipo, const char* monto) {
        db.Insert("LIT", {{"ILIQ", kIddt},
                          {"CLITTAX", tax},
                          {"CLITTYP", tipo},
                          {"MLIT", CarDec(monto)},
                          {"CLITMOT", "NULO"}});
    };
    // Each amount is three times the one CarItem writes per item: 300 = 3 × 100 and 630 = 3 × 210.
    // The benefit and drawback rows below follow suit: 21 = 3 × 7, 12 = 3 × 4, 18 = 3 × 6.
    lit("010", "P", "300");
    lit("011", "G", "90");
    lit("IVA", "P", "630");
    lit("901", "P", "30");
    lit("902", "P", "15");
    db.Insert("BNF",
              {{"IBNF", kIddt}, {"NART", "0000"}, {"CBNFTAX", "R39"}, {"MBNF", CarDec("21")}});
    db.Insert(
        "DBK",
        {{"IDBK", kIddt}, {"NDBKARTE", "0000"}, {"CDBKTAX", "630"}, {"MDBKTAX", CarDec("12")}});
    db.Insert(
        "DBK",
        {{"IDBK", kIddt}, {"NDBKARTE", "0000"}, {"CDBKTAX", "632"}, {"MDBKTAX", CarDec("18")}});
    db.Insert("CIB", {{"IDDT", kIddt}, {"CCIBEXENTO", "S"}, {"CCIBINSCON", "N"}});
    // MLIQ is the sum of the P rows, 300 + 630 + 30 + 15 = 975, and MLIQGAR is the one G row, 90.
    db.Insert("LIQ", {{"ILIQ", kIddt}, {"MLIQ", CarDec("975")}, {"MLIQGAR", CarDec("90")}});
}

// Country XX, currency EUR and unit 99 have no row among those Referencias adds, so a lookup there
// finds nothing. The declaration has no liquidation, document or transport row, and its one item
// has no description or suffixes.
void FixturaB(TestDatabase& db) {
    db.Insert("DDT", {{"IDDT", kIddt},
                      {"IDDTEXT", kIddtext},
                      {"ISTA", "IC04"},
                      {"CDDTIMPEXP", "I"},
                      {"CDDTSTUDEV", "V"},
                      {"CDDTBUR", "001"},
                      {"CDDTPAIDST", "XX"},
                      {"CDDTDEVFOB", "EUR"},
                      {"MDDTFOB", CarDec("10")}});
    db.Insert("ART", {{"IDDT", kIddt},
                      {"NART", "0001"},
                      {"NARTEXT", "0001"},
                      {"CARTUNTEST", "99"},
                      {"CARTPAYORI", "XX"},
                      {"QARTDE", CarDec("0")}});
}

}  // namespace testsupport::caratula
