/*
 * Turns the local rows of a declaration into upload messages and sends them through
 * TekalSrv::CallSrv. Constant tables describe each block (query, header rules, column formats),
 * and a generic writer, Escribe, puts its header and rows into the buffer from a running line
 * counter. EnviarSegmento picks a sender by type; the sender creates a Mensaje, calls the Tabla
 * writers in a fixed order and then Envia, which also marks the sent RGD rows after acceptance.
 * Item rows are read ahead for many items at once, kept per thread, and dropped when the database
 * stamp shows another write.
 */
#include "upload/TekalOfic.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/FMain.h"
#include "core/Globales.h"
#include "core/TekalInfo.h"
#include "core/UtilFnc.h"
#include "core/later/FPostCar.h"
#include "core/later/Farlo.h"
#include "forms/host.h"
#include "rt/action.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"
#include "rt/variant.h"
#include "server/TekalSrv.h"

namespace TekalOfic {

namespace {

// Stands where an item number would go in blocks that belong to the declaration as a whole. Valor
// also compares field 1 of a DBK row with it.
constexpr const char* kDeclaracion = "0000";
// Field 0 of the line that closes a block; FinTabla writes it.
constexpr const char* kFin = "\b";

// A column's place in this array is its field number in the buffer line, so IDDTEXT is field 0 and
// IDDT field 1: inserting or moving an entry shifts all that follow. Entries with a null name take
// nothing from the record set: kInstalacion sends the installation text, and kVacio an empty field
// that holds the place.
const Columna kDDT[] = {{"IDDTEXT", kTexto},     {"IDDT", kTexto},        {"ista", kTexto},
                        {"iliq", kTexto},        {"idso", kTexto},        {"idal", kTexto},
                        {"irvi", kTexto},        {"itit", kTexto},        {"idvd", kTexto},
                        {"icpl", kTexto},        {"ibnf", kTexto},        {"cddtexe", kTexto},
                        {"cddtbur", kTexto},     {"cddttypdec", kTexto},  {"nddtseq", kEntero},
                        {"cddtltecle", kTexto},  {"cddtprd", kTexto},     {"cddtagr", kTexto},
                        {"cddtstudev", kTexto},  {"cddtstusgg", kTexto},  {"cddtstubul", kTexto},
                        {"cddteta", kTexto},     {"cddtimpexp", kTexto},  {"cddtcirvis", kTexto},
                        {"cddtramo", kTexto},    {"cddtpfxtit", kTexto},  {"cddtcrpzn1", kTexto},
                        {"cddtcrpzn2", kEntero}, {"cddtcrpzn3", kTexto},  {"cddtispaff", kTexto},
                        {"cddtburdst", kTexto},  {"cddtpaidst", kTexto},  {"iddtrectif", kTexto},
                        {"nddtnumcvt", kTexto},  {"lddtnomfod", kTexto},  {"nddtimmioe", kTexto},
                        {"lddtnomioe", kTexto},  {"cddtdevass", kTexto},  {"cddtdevfle", kTexto},
                        {"cddtdevfob", kTexto},  {"cddtmotrel", kTexto},  {"qddtregsus", kEntero},
                        {"qddtproven", kEntero}, {"qddtproemb", kEntero}, {"qddtdpl", kEntero},
                        {"qddtpdsbrt", kDec3},   {"qddtbultos", kEntero}, {"mddtass", kDec2},
                        {"mddtfle", kDec2},      {"mddtfob", kDec2},      {"mddtsen", kDec2},
                        {"mddtbasimp", kDec2},   {"mddtimpdev", kDec2},   {"cddtdstrem", kTexto},
                        {"cddttransp", kTexto},  {"cddtmdetrn", kTexto},  {"cddtmrqnum", kTexto},
                        {"cddtpaytrn", kTexto},  {"nddtimmtrn", kTexto},  {"cddtbanint", kTexto},
                        {"cddtincote", kTexto},  {"cddtdep", kTexto},     {"cddtcruser", kTexto},
                        {"cddtfacpag", kTexto},  {"cddtcumpli", kTexto},  {"cddtepl", kTexto},
                        {"dddtdjv", kFecha},     {"dddtoficia", kFecha},  {"dddtpresen", kFecha},
                        {"dddtbae", kFecha},     {"dddtpagrem", kFecha},  {"dddtarvtrn", kFecha},
                        {"dddtaviemb", kFecha},  {"dddtanulat", kFecha},  {"dddtbloque", kFecha},
                        {"dddtcancel", kFecha},  {"dddtrectif", kFecha},  {"dddtcumpli", kFecha},
                        {"dddtsalida", kFecha},  {"dddtembarq", kFecha},  {"dddtultdup", kFecha},
                        {"dddtvenemb", kFecha},  {"cddtiva", kTexto},     {nullptr, kInstalacion},
                        {"cddtfrac", kTexto},    {"cddtmot", kTexto},     {"iext", kTexto},
                        {"cddtprecum", kTexto},  {"cddtcircar", kTexto},  {"lddttxt", kTexto},
                        {"cddtfalsob", kTexto},  {"cddtfraafe", kTexto},  {"cddtregla", kTexto},
                        {"rotddt", kTexto},      {"cddtdwb", kTexto},     {"dddtdwb", kFecha},
                        {"CDDTPAGDWB", kTexto},  {nullptr, kVacio},       {"CDDTETAAUX", kTexto},
                        {"CDDTORG", kTexto},     {"CDDTTIN", kTexto}};
// Field 0 is the item number and the declaration comes at field 7, so a row line of this block
// cannot be matched to its declaration by its first field.
const Columna kART[] = {
    {"nart", kEntero},      {"nartext", kEntero},   {"carttyp", kTexto},    {"nartprdfin", kEntero},
    {"nartapu", kEntero},   {"iespnce", kTexto},    {"iespnalgat", kTexto}, {"iddt", kTexto},
    {"iddtapu", kTexto},    {"iartespapu", kTexto}, {"larttxt", kTexto},    {"idvd", kTexto},
    {"icpl", kTexto},       {"ibnf", kTexto},       {"isrg", kTexto},       {"dartimponi", kFecha},
    {"cartcirvis", kTexto}, {"carteta", kTexto},    {"cartstudev", kTexto}, {"cartsbitem", kTexto},
    {"cartuso", kTexto},    {"qartkgrnet", kDec3},  {"cartpayori", kTexto}, {"cartuntdcl", kTexto},
    {"qartuntdcl", kDec2},  {"cartuntest", kTexto}, {"qartuntest", kDec2},  {"qartuntapu", kDec2},
    {"qartuntdsp", kDec2},  {"martfob", kDec2},     {"martass", kDec2},     {"martfle", kDec2},
    {"martajuded", kDec2},  {"martajuinc", kDec2},  {"martbasimp", kDec2},  {"martunitar", kDec6},
    {"martpreofi", kDec2},  {"cartuntofi", kTexto}, {"martcoefic", kDec6},  {"martfobdol", kDec2},
    {"martbasdiv", kDec2},  {"lista", kTexto},      {"cartpayprc", kTexto}, {"cartunde", kTexto},
    {"martvalde", kDec2},   {"qartde", kDec2},      {"cartpro", kTexto},    {"martinstmp", kDec2},
    {"martinscon", kDec2},  {"iext", kTexto},       {"cartlman", kTexto},   {"cartcrttpf", kTexto},
    {"martmondsp", kDec2},  {"martcandol", kDec2},  {"cartnorma", kTexto},  {"cartverif", kTexto},
    {"cartregla", kTexto},  {"cartpagreg", kTexto}, {"cartcaldst", kTexto}, {"qartvalst", kDec4},
    {"CARTCODEAN", kTexto}, {"CARTCATAL", kTexto},  {"CARTCRC", kTexto},    {"NARTCUPO", kTexto},
    {"CARTCUPO", kTexto},   {"CARTOCUPO", kTexto},  {"NARTOCUPO", kTexto}};
const Columna kSBT[] = {
    {"iddt", kTexto},      {"nart", kTexto},      {"isbt", kTexto},      {"msbtfob", kDec2},
    {"qsbtuntdcl", kDec2}, {"msbtunitar", kDec6}, {"qsbtde", kDec2},     {"lsbtmarca", kTexto},
    {"csbtsvl", kTexto},   {"iext", kTexto},      {"qsbtuntdsp", kDec2}, {"isbtref", kTexto},
    {"msbtfobdol", kDec2}, {"qsbtuntest", kDec2}, {"qsbtvalst", kDec4},  {"CSBTCODEAN", kTexto}};
const Columna kSRG[] = {{"isrg", kTexto}, {"nart", kTexto}, {"csrg", kTexto}};
const Columna kMAPL[] = {{"iddt", kTexto}, {"nart", kTexto}, {"cmod", kTexto}, {"cmot", kTexto}};
const Columna kICT[] = {
    {"iddt", kTexto}, {"nart", kTexto}, {"isbt", kTexto}, {"cctg", kTexto}, {"cict", kTexto}};
const Columna kAFI[] = {{"IDDT", kTexto},    {"NART", kTexto},     {"CAFIPARA", kTexto},
                        {"IAFIDOC", kTexto}, {"CAFICVEN", kTexto}, {"QAFICANC", kDec2}};
const Columna kCID[] = {{"IDDT", kTexto},     {"NART", kTexto},       {"IETI", kTexto},
                        {"NETIVER", kEntero}, {"NIIMORDEN", kEntero}, {"NCIDSRES", kDec2}};
const Columna kDSN[] = {
    {"iddt", kTexto}, {"nart", kTexto}, {"ISBT", kTexto}, {"NDSNBLQ", kTexto}, {"CDSNDSC", kTexto}};
const Columna kRTL[] = {{"iddt", kTexto},
                        {"nart", kTexto},
                        {"ISBT", kTexto},
                        {"CRTLROT", kTexto},
                        {"CRTLVALOR", kTexto}};
const Columna kDCN[] = {
    {"idcn", kTexto},       {"ndcnart", kTexto},    {"idcnapu", kTexto},    {"ndcnartapu", kTexto},
    {"ndcnsbtapu", kTexto}, {"idcnespnce", kTexto}, {"qdcnapu", kDec6},     {"cdcneta", kTexto},
    {"ddcneta", kFecha},    {"cdcnncm", kTexto},    {"CDCNEXPAPU", kTexto}, {"ndcnorden", kTexto},
    {"cdcnresol", kTexto},  {"cdcnpost", kTexto},   {"IDCNCTC", kTexto},    {"NDCNVER", kTexto},
    {"CDCNIREV", kTexto},   {"QDCNCONF", kDec3},    {"QDCNRESG", kDec3}};
const Columna kLIQ[] = {
    {"cliqexe", kTexto},    {"cliqbur", kTexto},    {"cliqtypdec", kTexto}, {"nliqseq", kEntero},
    {"cliqltecle", kTexto}, {"iliq", kTexto},       {"iliqext", kTexto},    {"cliqimpexp", kTexto},
    {"cliqdsp", kTexto},    {"cliqtipref", kTexto}, {"cliqdocref", kTexto}, {"cliqnumexp", kTexto},
    {"cliqimp", kTexto},    {"cliqaut", kTexto},    {"dliqemi", kFecha},    {"dliqvto", kFecha},
    {"dliqmim", kFecha},    {"cliqeta", kTexto},    {"dliqeta", kFecha},    {"cliqmon", kTexto},
    {"dliqfal", kFecha},    {"mliq", kDec2},        {"mliqgar", kDec2},     {"cliqmotliq", kTexto},
    {"cliqtrapen", kTexto}};
const Columna kLIT[] = {{"iliq", kTexto},    {"clittax", kTexto}, {"clittyp", kTexto},
                        {"mlit", kDec2},     {"mlitboc", kDec2},  {"mlitsal", kDec2},
                        {"clitmot", kTexto}, {"dlitven", kFecha}};
// A clqamotgar that holds the text "NULO" is sent empty. A qlqacoefic of exactly 100 is sent as
// "0.000000", while 21, for instance, keeps its value in the kDec6 format.
const Columna kLQA[] = {{"iliq", kTexto},    {"nart", kTexto},         {"clqatax", kTexto},
                        {"clqatyp", kTexto}, {"clqamotgar", kSinNulo}, {"qlqacoefic", kCoef100},
                        {"mlqa", kDec2},     {"mlqaboc", kDec2},       {"mlqabas", kDec2}};
const Columna kAPL[] = {{"iliq", kTexto},    {"caplcom", kTexto}, {"naplcom", kEntero},
                        {"daplcre", kFecha}, {"caplmot", kTexto}, {"caplope", kTexto},
                        {"bapltra", kTexto}, {"dapltra", kFecha}, {"capldebpen", kTexto},
                        {"baplmig", kTexto}};
const Columna kAPT[] = {{"iliq", kTexto},    {"captcom", kTexto}, {"naptcom", kEntero},
                        {"capttax", kTexto}, {"capttip", kTexto}, {"captmot", kTexto},
                        {"captfdo", kTexto}, {"captsfd", kTexto}, {"iaptpag", kTexto},
                        {"captmon", kTexto}, {"maptpag", kDec2},  {"captdeb", kTexto},
                        {"daptdeb", kFecha}, {"baptmig", kTexto}};
const Columna kDEP[] = {
    {"iliq", kTexto}, {"mdepimpdev", kEntero}, {"ideppag", kTexto}, {"cdeptax", kTexto}};
const Columna kLPP[] = {{"iddt", kTexto},    {"clpptipcta", kTexto}, {"clppmdpago", kTexto},
                        {"clppbol", kTexto}, {"mlppimppag", kDec2},  {"mlppimpcon", kDec2},
                        {"clppexe", kTexto}};
const Columna kLGP[] = {
    {"iddt", kTexto}, {"clgpgar", kTexto}, {"clgpmot", kTexto}, {"mlgpimpgar", kDec2}};
const Columna kLCF[] = {{"iddt", kTexto},    {"ilcf", kTexto},      {"clcfdgi", kTexto},
                        {"clcftax", kTexto}, {"mlcfimppag", kDec2}, {"mlcfimpcon", kDec2}};
const Columna kBNC[] = {{"ibnc", kTexto},
                        {"cbnctax", kTexto},
                        {"mbnc", kDec2},
                        {"mbncbas", kDec2},
                        {"mbnccoefic", kDec6}};
// mbnfcoefic has its own rule: 100 or more goes as "0", anything lower in the kDec6 format. The
// LQA rule changes exactly 100 and writes six decimals, so the two formats are not
// interchangeable.
const Columna kBNF[] = {{"ibnf", kTexto}, {"nart", kTexto},   {"cbnftax", kTexto},
                        {"mbnf", kDec2},  {"mbnfbas", kDec2}, {"mbnfcoefic", kCoefBnf}};
const Columna kCDB[] = {{"icdb", kTexto},
                        {"ccdbresol", kTexto},
                        {"dcdbcre", kFecha},
                        {"mcdb", kDec2},
                        {"ccdbeta", kTexto}};
// EXPTE and NROORD are not DBK columns but aliases the block's join takes from DCN. Both use
// kDbkCero, which looks at field 1 of the same row (ndbkarte), so that column has to stay second
// and ahead of them.
const Columna kDBK[] = {{"idbk", kTexto},     {"ndbkarte", kTexto}, {"idbkapu", kTexto},
                        {"ndbkarti", kTexto}, {"ndbksbti", kTexto}, {"cdbkncm", kTexto},
                        {"cdbktax", kTexto},  {"mdbktax", kDec2},   {"EXPTE", kDbkCero},
                        {"NROORD", kDbkCero}, {"ddbkreg", kFecha}};
// EXPTE, NROORD and CERTIF come from the DCN side of the block's join under these aliases; an
// alias renamed in the query must be renamed here too.
const Columna kTDB[] = {
    {"itdb", kTexto},     {"itdbexte", kTexto},  {"itdbiddte", kTexto}, {"ntdbarte", kTexto},
    {"itdbexti", kTexto}, {"itdbiddti", kTexto}, {"ntdbarti", kTexto},  {"ntdbsbti", kTexto},
    {"ctdbncm", kTexto},  {"qtdb", kDec6},       {"ctdbpost", kTexto},  {"mtdbder", kDec4},
    {"mtdbest", kDec4},   {"CTDBeta", kTexto},   {"EXPTE", kTexto},     {"NROORD", kDec2},
    {"CERTIF", kTexto},   {"ctdbumme", kTexto},  {"qtdbdcle", kDec4},   {"ctdbpose", kTexto}};
const Columna kTRC[] = {{"iddt", kTexto},
                        {"ctrctipdoc", kTexto},
                        {"ctrcnumdoc", kTexto},
                        {"ltrcnombre", kTexto},
                        {"ltrcdomic", kTexto}};
const Columna kBUL[] = {{"IDDT", kTexto},      {"NBULLIG", kEntero},   {"CBULNATEMB", kTexto},
                        {"CBULEXT", kTexto},   {"LBULNUMCLS", kTexto}, {"QBULDSO", kEntero},
                        {"QBULUMMBRT", kDec3}, {"CBULUNTMSR", kTexto}, {"QBULDECLAR", kEntero},
                        {"QBULDSP", kEntero}};
const Columna kCPL[] = {
    {"icpl", kTexto}, {"nart", kTexto}, {"ccpl", kTexto}, {"icpldif", kTexto}, {"mcpl", kTexto}};
const Columna kDVD[] = {{"idvd", kTexto},
                        {"nart", kTexto},
                        {"cdvddoc", kTexto},
                        {"cdvdprsdoc", kTexto},
                        {"ldvdrefdoc", kTexto}};
const Columna kMRK[] = {
    {"iddt", kTexto}, {"nart", kTexto}, {"krglid", kTexto}, {"marca", kTexto}, {"valor", kDec4}};
const Columna kRGD[] = {
    {"iddt", kTexto}, {"nart", kTexto}, {"krglid", kTexto}, {"azar", kTexto}, {"corrida", kTexto}};
const Columna kLMSG[] = {
    {"iddt", kTexto}, {"nart", kTexto}, {"clmsgtpl", kTexto}, {"clmsgrid", kTexto}};
const Columna kCIB[] = {
    {"iddt", kTexto}, {"ccibexento", kTexto}, {"ccibinscon", kTexto}, {"ccibnumins", kTexto}};
const Columna kDIB[] = {
    {"iddt", kTexto}, {"cdibjuris", kTexto}, {"qdibcoefic", kDec4}, {"cdibven", kTexto}};
const Columna kMMC[] = {{"iddt", kTexto},
                        {"nart", kTexto},
                        {"marca", kTexto},
                        {"valor", kDec4},
                        {"desarrollo", kTexto}};
const Columna kCCM[] = {{"iddt", kTexto}, {"nart", kTexto},       {"cccm", kTexto},
                        {"mccm", kTexto}, {"desarrollo", kTexto}, {"cccmnart", kTexto}};
// The third value is a cut: cidcm keeps its first 16 characters, cdcmnart 18, cdcmpaypac 3 and
// cdcmuntest 2. nart is padded to four digits, so 3 is sent as "0003".
const Columna kDCM[] = {{"iddt", kTexto},          {"nart", kCuatroCifras},
                        {"cidcm", kTexto, 16},     {"cdcmnart", kTexto, 18},
                        {"cdcmpaypac", kTexto, 3}, {"desarrollo", kTexto},
                        {"cdcmuntest", kTexto, 2}, {"qdcmuntest", kDec2}};

// Each block's lines in the order the embedded file gives them: as stored, or by key where
// the table has one.
#define TEKAL_BLOQUE(N, SQL, ITEM, CAB, C0)                           \
    const Bloque b##N {                                               \
#N, SQL, ITEM, CAB, Bloque::Campo0::C0, k##N, std::size(k##N) \
    }
// The two flags say whether the query takes the item number as a second parameter and whether the
// header shows it. The last argument settles header field 0: Actual takes Globales::gIddt as it
// is, ActualOClave falls back to the key the caller passed when gIddt is empty.
TEKAL_BLOQUE(DDT, "SELECT * FROM DDT WHERE IDDT = ?", false, false, ActualOClave);
TEKAL_BLOQUE(ART, "SELECT * FROM ART WHERE IDDT = ? AND NART = ?", true, true, Actual);
TEKAL_BLOQUE(SBT, "SELECT * FROM SBT WHERE IDDT = ? AND NART = ? ORDER BY ISBT", true, true,
             Actual);
// The first parameter is whatever the block uses as its key: ISRG here, IDCN, ILIQ or ICPL in
// others. Argumentos binds the caller's iddt to it in each case.
TEKAL_BLOQUE(SRG, "SELECT * FROM SRG WHERE ISRG = ? AND NART = ? ORDER BY rowid", true, true,
             Actual);
TEKAL_BLOQUE(MAPL, "SELECT * FROM MAPL WHERE IDDT = ? AND NART = ? ORDER BY rowid", true, true,
             ActualOClave);
TEKAL_BLOQUE(ICT, "SELECT * FROM ICT WHERE IDDT = ? AND NART = ? ORDER BY ISBT", true, true,
             ActualOClave);
TEKAL_BLOQUE(AFI, "SELECT * FROM AFI WHERE IDDT = ? AND NART = ? ORDER BY rowid", true, true,
             Actual);
TEKAL_BLOQUE(CID, "SELECT * FROM CID WHERE IDDT = ? AND NART = ? ORDER BY IETI, NIIMORDEN", true,
             true, Actual);
TEKAL_BLOQUE(DSN, "SELECT * FROM DSN WHERE IDDT = ? AND NART = ? ORDER BY ISBT, NDSNBLQ", true,
             true, ActualOClave);
TEKAL_BLOQUE(RTL, "SELECT * FROM RTL WHERE IDDT = ? AND NART = ? ORDER BY ISBT", true, true,
             ActualOClave);
TEKAL_BLOQUE(DCN, "SELECT * FROM DCN WHERE IDCN = ? AND NDCNART = ? ORDER BY rowid", true, true,
             Actual);
TEKAL_BLOQUE(LIQ, "SELECT * FROM LIQ WHERE ILIQ = ? ORDER BY rowid", false, false, Actual);
TEKAL_BLOQUE(LIT, "SELECT * FROM LIT WHERE ILIQ = ? ORDER BY rowid", false, false, Actual);
TEKAL_BLOQUE(LQA, "SELECT * FROM LQA WHERE ILIQ = ? AND NART = ? ORDER BY rowid", true, true,
             Actual);
TEKAL_BLOQUE(APL, "SELECT * FROM APL WHERE ILIQ = ? ORDER BY rowid", false, false, Actual);
TEKAL_BLOQUE(APT, "SELECT * FROM APT WHERE ILIQ = ? ORDER BY rowid", false, false, Actual);
TEKAL_BLOQUE(DEP, "SELECT * FROM DEP WHERE ILIQ = ? ORDER BY rowid", false, false, Actual);
TEKAL_BLOQUE(LPP, "SELECT * FROM LPP WHERE IDDT = ? ORDER BY rowid", false, false, Actual);
TEKAL_BLOQUE(LGP, "SELECT * FROM LGP WHERE IDDT = ? ORDER BY rowid", false, false, Actual);
TEKAL_BLOQUE(LCF, "SELECT * FROM LCF WHERE IDDT = ? ORDER BY rowid", false, false, Actual);
TEKAL_BLOQUE(BNC, "SELECT * FROM BNC WHERE IBNC = ? ORDER BY rowid", false, false, Actual);
TEKAL_BLOQUE(BNF, "SELECT * FROM BNF WHERE IBNF = ? AND NART = ? ORDER BY rowid", true, true,
             Actual);
// The one block whose two flags differ: the query reads by ICDB alone, while the header carries
// the item number of the call. It has no item condition, so TextoVarios cannot widen it to a range
// of items.
TEKAL_BLOQUE(CDB, "SELECT * FROM CDB WHERE ICDB = ? ORDER BY rowid", false, true, Actual);
// DBK holds the cancelled item and sub-item as whole numbers, DCN as texts ("0003"): they
// meet as texts without their leading zeros, the same on every engine (0 and "0000" too).
TEKAL_BLOQUE(DBK,
             "SELECT DBK.*, DCN.NDCNORDEN AS NROORD, DCN.CDCNEXPAPU AS EXPTE"
             " FROM DBK LEFT JOIN"
             " DCN ON DBK.IDBK = DCN.IDCN AND"
             " DBK.NDBKARTE = DCN.NDCNART AND DBK.IDBKAPU = DCN.IDCNAPU AND"
             " ltrim(CAST(DBK.NDBKARTI AS TEXT), '0') = ltrim(DCN.NDCNARTAPU, '0') And"
             " ltrim(CAST(DBK.NDBKSBTI AS TEXT), '0') = ltrim(DCN.NDCNSBTAPU, '0')"
             " WHERE (DBK.IDBK = ?) AND (DBK.NDBKARTE = ?) ORDER BY DBK.rowid, DCN.rowid",
             true, true, Actual);
// An inner join: a TDB row with no DCN row to match is left out, whereas the left join of DBK
// keeps such rows with null EXPTE and NROORD. DCN.rowid leads the order, so the rows follow their
// DCN lines.
TEKAL_BLOQUE(TDB,
             "SELECT TDB.*, DCN.NDCNORDEN AS NROORD, DCN.CDCNEXPAPU AS EXPTE, DCN.CDCNRESOL AS "
             "CERTIF"
             " FROM TDB INNER JOIN DCN ON"
             " TDB.ITDBIDDTE = DCN.IDCN AND TDB.NTDBARTE = DCN.NDCNART AND"
             " TDB.ITDBEXTI = DCN.IDCNAPU AND TDB.NTDBARTI = DCN.NDCNARTAPU AND"
             " TDB.NTDBSBTI = DCN.NDCNSBTAPU"
             " WHERE (TDB.ITDBIDDTE = ?) AND (TDB.NTDBARTE = ?) ORDER BY DCN.rowid, TDB.rowid",
             true, true, Actual);
TEKAL_BLOQUE(TRC, "SELECT * FROM TRC WHERE IDDT = ? ORDER BY rowid", false, false, ActualOClave);
TEKAL_BLOQUE(BUL, "SELECT * FROM BUL WHERE IDDT = ? ORDER BY NBULLIG", false, false, Actual);
TEKAL_BLOQUE(CPL, "SELECT * FROM CPL WHERE ICPL = ? AND NART = ? ORDER BY rowid", true, true,
             ActualOClave);
TEKAL_BLOQUE(DVD, "SELECT * FROM DVD WHERE IDVD = ? AND NART = ? ORDER BY rowid", true, true,
             ActualOClave);
TEKAL_BLOQUE(MRK, "SELECT * FROM MRK WHERE IDDT = ? AND NART = ? ORDER BY rowid", true, true,
             ActualOClave);
TEKAL_BLOQUE(RGD, "SELECT * FROM RGD WHERE IDDT = ? AND NART = ? ORDER BY rowid", true, true,
             ActualOClave);
TEKAL_BLOQUE(LMSG, "SELECT * FROM LMSG WHERE IDDT = ? AND NART = ? ORDER BY CLMSGTPL, CLMSGRID",
             true, true, ActualOClave);
TEKAL_BLOQUE(CIB, "SELECT * FROM CIB WHERE IDDT = ? ORDER BY rowid", false, false, Actual);
TEKAL_BLOQUE(DIB, "SELECT * FROM DIB WHERE IDDT = ? ORDER BY rowid", false, false, Actual);
TEKAL_BLOQUE(MMC, "SELECT * FROM MMC WHERE IDDT = ? AND NART = ? ORDER BY rowid", true, true,
             ActualOClave);
TEKAL_BLOQUE(CCM, "SELECT * FROM CCM WHERE IDDT = ? AND NART = ? ORDER BY rowid", true, true,
             ActualOClave);
TEKAL_BLOQUE(DCM, "SELECT * FROM DCM WHERE IDDT = ? AND NART = ? ORDER BY rowid", true, true,
             ActualOClave);
#undef TEKAL_BLOQUE

// Line numbers of the buffer are 16-bit: a message cannot grow past line 32767.
void Pon(Buffer& buf, int32_t linea, int32_t campo, const std::string& texto) {
    if (linea < 0 || linea > 32767 || campo > 32767)
        rt::Raise(rt::err::kOverflow, "TekalOfic", "Overflow");
    buf.SetField(static_cast<int16_t>(linea), static_cast<int16_t>(campo), texto);
}

// Five spaces go before the identifier. The same text serves header field 1, the nameless
// kInstalacion column of DDT and the message of BorrarItem, so a change here reaches them all.
std::string Instalacion() {
    return "     " + TekalInfo::GetTekalId();
}

// Writes the five header fields of a block at the given line without moving the counter. For item
// "0003" of ART they are: declaration, installation, "ART", "0003", idRed. A declaration block
// such as TRC has "0000" in field 3.
void Cabecera(Buffer& buf, int32_t linea, const Bloque& b, const std::string& iddt,
              const std::string& nart, const std::string& idRed, const std::string& inst) {
    const std::string& actual = Globales::gIddt;
    // The condition covers both tests: the result is iddt when the block is ActualOClave and gIddt
    // is empty, else gIddt. An Actual block therefore writes an empty field when gIddt is empty,
    // even if iddt has a value.
    Pon(buf, linea, 0, b.campo0 == Bloque::Campo0::ActualOClave && actual.empty() ? iddt : actual);
    Pon(buf, linea, 1, inst);
    Pon(buf, linea, 2, b.codigo);
    Pon(buf, linea, 3, b.itemEnCabecera ? nart : std::string(kDeclaracion));
    Pon(buf, linea, 4, idRed);
}

// Null, never assigned and empty text count alike as no value. Valor asks this before ToDecimal,
// so such a value is not converted to a number.
bool Vacio(const rt::Variant& v) {
    return v.IsNull() || v.IsEmpty() || (v.IsString() && v.StringPtr()->empty());
}

// Gives the text of one field. Formats with a rule of their own are settled in the switch, the
// rest go to Catalogo::FormatoValor. campo1 is the text already written in field 1 of the same
// row, which kDbkCero needs.
std::string Valor(const rt::Variant& v, const Columna& c, const std::string& campo1,
                  const std::string& inst) {
    switch (c.formato) {
        case kInstalacion:
            return inst;
        case kVacio:
            return {};
        case kSinNulo:
            if (v.IsString() && *v.StringPtr() == "NULO") return {};
            return Catalogo::FormatoValor(v, kTexto);
        case kCoef100:
            if (!Vacio(v) && v.ToDecimal() == rt::Decimal(100)) return "0.000000";
            return Catalogo::FormatoValor(v, kDec6);
        case kCoefBnf:
            // No value counts as 0, which is under 100, and so takes the normal format below.
            if ((Vacio(v) ? rt::Decimal(0) : v.ToDecimal()) >= rt::Decimal(100)) return "0";
            return Catalogo::FormatoValor(v, kDec6);
        case kDbkCero:
            // A DBK row of the declaration itself, with "0000" in field 1, sends "0" for EXPTE and
            // NROORD whatever the join found; the rows of an item send the joined text.
            if (campo1 == kDeclaracion) return "0";
            return Catalogo::FormatoValor(v, kTexto);
        case kCuatroCifras: {
            const std::string t = Catalogo::FormatoValor(v, kTexto);
            // Numbers are padded, 12 becoming "0012"; text that is not a number goes out as it
            // came.
            return rt::IsNumeric(t) ? rt::Format(rt::Variant(t), "0000") : t;
        }
        default: {
            std::string t = Catalogo::FormatoValor(v, c.formato);
            // A cut of 0 means no limit. It is applied after formatting, so it counts characters
            // of the text that is sent.
            return c.corte > 0 ? rt::Left(t, c.corte) : t;
        }
    }
}

// Writes the row lines of the record set from the counter's line on.
void Filas(ado::Recordset& rs, Buffer& buf, int32_t& linea, const Bloque& b,
           const std::string& inst, bool unaFila = false) {
    // The columns are looked up by name once, before the loop, and each Field then gives the value
    // of the current row as MoveNext advances. A column without a name stays an empty optional.
    std::vector<std::optional<ado::Field>> campos;
    campos.reserve(b.nColumnas);
    for (size_t i = 0; i < b.nColumnas; ++i) {
        if (b.columnas[i].nombre)
            campos.emplace_back(rs.Fields().Item(std::string_view(b.columnas[i].nombre)));
        else
            campos.emplace_back();
    }
    // Passed for the nameless columns, whose formats, kInstalacion and kVacio, do not look at the
    // value.
    const rt::Variant nulo;
    for (; !rs.Eof(); rs.MoveNext()) {
        std::string campo1;
        for (size_t i = 0; i < b.nColumnas; ++i) {
            std::string t =
                Valor(campos[i] ? campos[i]->Value() : nulo, b.columnas[i], campo1, inst);
            // Columns 0 and 1 are formatted with an empty campo1; those from 2 on see the real
            // text. A format that depends on it must therefore sit at position 2 or later.
            if (i == 1) campo1 = t;
            Pon(buf, linea, static_cast<int32_t>(i), t);
        }
        ++linea;
        // Leaves after the first row, when the counter has already moved past it.
        if (unaFila) break;
    }
}

std::vector<rt::Variant> Argumentos(const Bloque& b, const std::string& iddt,
                                    const std::string& nart) {
    // The number of values must equal the question marks in the block's SQL: two when conItem is
    // set, otherwise one, and then nart is not used even if given.
    if (b.conItem) return {rt::Variant(iddt), rt::Variant(nart)};
    return {rt::Variant(iddt)};
}

// Asks at once for the rows the writers of these blocks open next for the item: the same
// text and values as their own opens.
ado::Connection::Query Consulta(const Bloque& b, const std::string& iddt, const std::string& nart) {
    return {b.sql, Argumentos(b, iddt, nart)};
}

void LeeAntes(const std::vector<const Bloque*>& bloques, const std::string& iddt,
              const std::string& nart) {
    // One query per block, handed over together instead of one request per table. Nothing is
    // returned, since the writers still open their queries themselves.
    std::vector<ado::Connection::Query> consultas;
    consultas.reserve(bloques.size());
    for (const Bloque* b : bloques) consultas.push_back(Consulta(*b, iddt, nart));
    Globales::DataBase().ReadAhead(consultas);
}

// Items whose blocks are asked for in one round trip, from the first of them on.
constexpr size_t kItemsAdelante = 32;

// The items of a declaration whose blocks the action in course asked for ahead.
struct Adelantados {
    // Zero stands for no user action. Siguientes returns on zero before it compares, so this
    // initial value never matches a real action.
    uint64_t accion = 0;
    std::string iddt;
    // Items asked for already in this action, whether or not their read succeeded.
    std::set<std::string> items;

    // The items to ask for with nart, nart first: none when it was asked for already in
    // this action, or outside an action or on the file, where nothing is kept; else nart and
    // the declaration's items after it (at most kItemsAdelante in all), taken as asked for.
    std::vector<std::string> Siguientes(const std::string& iddtItem, const std::string& nart) {
        CDataBase& db = Globales::DataBase();
        const uint64_t ahora = rt::CurrentUserAction();
        if (ahora == 0 || !db.Connection()->OnServer()) return {};
        // A new action or another declaration starts from nothing, as rows asked for earlier may
        // have changed since.
        if (accion != ahora || iddt != iddtItem) {
            accion = ahora;
            iddt = iddtItem;
            items.clear();
        }
        if (items.count(nart)) return {};
        std::vector<std::string> todos;
        {
            // The order by NART matters: Lee uses the first and last numbers of the resulting list
            // as the bounds of a range.
            ado::RecordsetPtr rs;
            if (db.GetRs("SELECT NART FROM ART WHERE IDDT = ? ORDER BY NART", {rt::Variant(iddt)},
                         rs))
                for (; !rs->Eof(); rs->MoveNext())
                    todos.push_back(UtilFnc::NzStr(rs->Fields().Item(0L)));
            rs->Close();
        }
        // nart leads even if ART does not list it, and then stands alone. With items 0001 to 0040,
        // the call for 0001 gives 0001 to 0032, the calls for 0002 to 0032 give none, and the call
        // for 0033 gives 0033 to 0040.
        std::vector<std::string> r{nart};
        auto it = std::find(todos.begin(), todos.end(), nart);
        if (it != todos.end())
            for (++it; it != todos.end() && r.size() < kItemsAdelante; ++it)
                if (!items.count(*it)) r.push_back(*it);
        // Noted before anything is read: a failed group read is not tried again in this action,
        // and LeeItemAntes then reads one item at a time.
        items.insert(r.begin(), r.end());
        return r;
    }
};

// The text that reads a block for a range of items at once: its item condition as from the
// first item's number to the last one's (a list of the numbers cost a server several times
// as much), its rows ordered by the item first;
// `columna` receives the result's column of the item number.
std::string TextoVarios(const Bloque& b, std::string& columna) {
    // For MRK, "WHERE IDDT = ? AND NART = ? ORDER BY rowid" becomes "WHERE IDDT = ? AND NART >= ?
    // AND NART <= ? ORDER BY NART, rowid", with NART in columna. The text now takes three values:
    // the key, the lowest item and the highest.
    const std::string sql = b.sql;
    // A query without an order, such as that of ART, is handled as if its order began at the end
    // of the text.
    size_t orden = sql.rfind(" ORDER BY ");
    if (orden == std::string::npos) orden = sql.size();
    // The last " = ?" ahead of the order is taken as the item condition, so a block read this way
    // must keep the item as its last parameter.
    const size_t marca = sql.rfind(" = ?", orden);
    // Goes back from the mark to the space or bracket before it, to take in the whole expression:
    // "(DBK.NDBKARTE = ?)" gives DBK.NDBKARTE, and the bracket stays in place.
    size_t ini = marca;
    while (ini > 0 && sql[ini - 1] != ' ' && sql[ini - 1] != '(') --ini;
    const std::string expr = sql.substr(ini, marca - ini);
    // The table prefix is dropped because the filter in Toma works on the result, where
    // DBK.NDBKARTE is the column NDBKARTE.
    const size_t punto = expr.find('.');
    columna = punto == std::string::npos ? expr : expr.substr(punto + 1);
    // The 4 is the length of " = ?", which the range replaces; the 10 further down is that of "
    // ORDER BY ". Any text between the condition and the order, such as the closing bracket in
    // DBK, is kept.
    std::string r = sql.substr(0, ini) + expr + " >= ? AND " + expr + " <= ?" +
                    sql.substr(marca + 4, orden - (marca + 4)) + " ORDER BY " + expr;
    if (orden < sql.size()) r += ", " + sql.substr(orden + 10);
    return r;
}

// The blocks of the items asked for ahead, each read once for them all (one statement per
// table in place of one per table and item) and shown to each item's writer filtered to its
// rows (the range may hold items asked for earlier too, which no writer takes from it). They serve
// while the database's stamp shows no write of this workstation since but the marks of accepted
// messages, each of which changes only its own item's RGD rows: those are read anew.
struct BloquesAdelantados {
    // The rows of one block for the whole range, with the result column that holds the item
    // number, on which Toma filters.
    struct Lectura {
        ado::RecordsetPtr rs;
        std::string columna;
    };
    // What the held rows were read under: user action, place of the database, declaration and
    // change stamp. Tiene serves rows only while all of them still match.
    uint64_t accion = 0;
    std::string donde, iddt;
    ado::ChangeStamp sello;
    std::map<const Bloque*, Lectura> lecturas;
    // items are those that can be served; marcados are those whose RGD rows were updated after the
    // read and must come from the database again.
    std::set<std::string> items, marcados;

    bool Tiene(CDataBase& db, const std::string& iddtItem, const std::string& nart) {
        const ado::ConnectionPtr conn = db.Connection();
        if (lecturas.empty()) return false;
        // Another action, a missing or different connection, or a changed stamp makes the whole
        // set stale, so it is dropped at once. Asking for another declaration or item, tested
        // below, gives false but keeps the rows.
        if (accion != rt::CurrentUserAction() || !conn || donde != conn->DatabaseLocation() ||
            sello != conn->Stamp()) {
            lecturas.clear();
            return false;
        }
        return iddt == iddtItem && items.count(nart) > 0;
    }
    // The item's rows of the block, or nullptr where they are not held.
    ado::RecordsetPtr Toma(CDataBase& db, const Bloque& b, const std::string& iddtItem,
                           const std::string& nart) {
        // The number goes into the filter between single quotes, so one that contains a quote is
        // left to the query with parameters. RGD rows of a marked item are refused too, as the
        // held copy still has the AZAR from before the mark.
        if ((&b == &bRGD && marcados.count(nart)) || nart.find('\'') != std::string::npos ||
            !Tiene(db, iddtItem, nart))
            return nullptr;
        auto it = lecturas.find(&b);
        if (it == lecturas.end()) return nullptr;
        // A clone has its own filter and position, so a writer can go through it and close it
        // while the held rows stay ready for the next item.
        ado::RecordsetPtr rs = it->second.rs->Clone();
        rs->SetFilter(rt::Variant(it->second.columna + " = '" + nart + "'"));
        return rs;
    }
    // Reads the blocks for these items of the declaration in one round trip; where a
    // block's read fails nothing is held.
    void Lee(CDataBase& db, const std::vector<const Bloque*>& bloques, const std::string& iddtItem,
             const std::vector<std::string>& lista) {
        // Cleared first, so that the return in the catch below leaves nothing held and Tiene
        // answers false.
        lecturas.clear();
        items.clear();
        marcados.clear();
        std::vector<ado::Connection::Query> consultas;
        std::vector<std::string> columnas;
        // The items come in the server's order of item numbers, the first the lowest.
        const std::vector<rt::Variant> valores{rt::Variant(iddtItem), rt::Variant(lista.front()),
                                               rt::Variant(lista.back())};
        // Texts and item columns are kept in the order of the blocks, so index k in the loop
        // further down means the same block in all three lists.
        for (const Bloque* b : bloques) {
            std::string columna;
            consultas.push_back({TextoVarios(*b, columna), valores});
            columnas.push_back(std::move(columna));
        }
        // Sends the queries together; the GetRs calls below repeat the same texts and values to
        // collect the rows.
        db.ReadAhead(consultas);
        // Gathered apart and moved into lecturas once complete, so that a failure midway never
        // leaves some blocks held and others missing.
        std::map<const Bloque*, Lectura> leidas;
        for (size_t k = 0; k < bloques.size(); ++k) {
            Lectura l{nullptr, columnas[k]};
            try {
                db.GetRs(consultas[k].sql, valores, l.rs);
            } catch (const rt::Error&) {
                return;  // each item reads its own, and fails there with its own text
            }
            // Rows in memory only: what is held keeps no connection alive.
            l.rs->SetActiveConnection(nullptr);
            leidas[bloques[k]] = std::move(l);
        }
        const ado::ConnectionPtr conn = db.Connection();
        lecturas = std::move(leidas);
        items.insert(lista.begin(), lista.end());
        accion = rt::CurrentUserAction();
        donde = conn->DatabaseLocation();
        iddt = iddtItem;
        // Taken after the last read: a later write by this workstation changes the connection's
        // stamp, and Tiene then drops the rows.
        sello = conn->Stamp();
    }
    // After the marks of a message, written between the stamps `antes` and `despues`: the
    // marked items' RGD rows are read anew; the rest still serves when nothing else wrote.
    void Marcadas(const ado::ChangeStamp& antes, const ado::ChangeStamp& despues,
                  const MarcasRgd& marcas) {
        // When the stamp from before the marks is not the one on record, something else wrote
        // since the read and the rows are dropped. The new stamp is then adopted, so the marks
        // themselves do not make the remaining blocks stale.
        if (sello != antes) lecturas.clear();
        sello = despues;
        // Marks of another declaration need no note, as its rows are not held.
        for (const auto& m : marcas)
            if (m.first == iddt) marcados.insert(m.second);
    }
};

// One store per thread, shared by the writers, LeeItemAntes and Mensaje::Envia. It needs no lock,
// and rows read by one thread are not seen by another.
BloquesAdelantados& Adelantadas() {
    thread_local BloquesAdelantados b;
    return b;
}

// The common steps of a table writer; filas receives whether any row line was written.
// `leidas`: the block's rows as read already, else they are read here.
bool Escribe(int32_t& linea, Buffer& buf, const Bloque& b, const std::string& iddt,
             const std::string& nart, const std::string& idRed, bool saltaVacias,
             bool* conFilas = nullptr, ado::RecordsetPtr leidas = nullptr) {
    const std::string inst = Instalacion();
    CDataBase& db = Globales::DataBase();
    // Rows come from the caller, else from the store read ahead; otherwise rs stays null and lee
    // opens the block's own query.
    ado::RecordsetPtr rs = leidas ? std::move(leidas) : Adelantadas().Toma(db, b, iddt, nart);
    // True when there is at least one row. Rows already at hand are tested with Bof and Eof
    // together, the mark of an empty record set.
    auto lee = [&] {
        if (!rs) return db.GetRs(b.sql, Argumentos(b, iddt, nart), rs);
        return !(rs->Bof() && rs->Eof());
    };
    if (conFilas) *conFilas = false;
    // With saltaVacias the rows are looked for first, so an empty block leaves buffer and counter
    // untouched and gives false. Without it the header is written in any case and the answer is
    // true even with no rows; conFilas is what tells whether rows followed.
    if (saltaVacias) {
        if (!lee()) return false;
        Cabecera(buf, linea, b, iddt, nart, idRed, inst);
        ++linea;
    } else {
        Cabecera(buf, linea, b, iddt, nart, idRed, inst);
        ++linea;
        if (!lee()) return true;
    }
    if (conFilas) *conFilas = true;
    Filas(*rs, buf, linea, b, inst);
    rs->Close();
    return true;
}

// The DDT and ART writers: header at line 0, the one row at line 1.
bool EscribeFija(Buffer& buf, const Bloque& b, const std::string& iddt, const std::string& nart,
                 const std::string& idRed) {
    const std::string inst = Instalacion();
    // Written before the row is looked for, so the header stays in the buffer even when the answer
    // is false.
    Cabecera(buf, 0, b, iddt, nart, idRed, inst);
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr rs = Adelantadas().Toma(db, b, iddt, nart);
    // Held rows are tested for being empty; without them the query is opened and its own answer
    // decides.
    if (rs ? rs->Bof() && rs->Eof() : !db.GetRs(b.sql, Argumentos(b, iddt, nart), rs)) return false;
    // This counter is local. Callers set their own to 2 afterwards, counting the header at 0 and
    // the row at 1.
    int32_t linea = 1;
    Filas(*rs, buf, linea, b, inst, true);
    rs->Close();
    return true;
}

// One upload message: a new buffer, emptied, with FinBuffer off.
struct Mensaje {
    Mensaje() : buf(later::NewSrvBuf()) {
        buf->Clear();
        buf->SetFinBuffer(false);
    }
    // The end line after a block the writer wrote.
    void Fin(bool escrito) {
        if (escrito) FinTabla(*buf, linea);
    }
    bool Envia(const char* servicio, int32_t error, std::string& errText) {
        const bool ok = TekalSrv::CallSrv(servicio, *buf, 2100, error, errText);
        // A refused message leaves AZAR as it was, so the rows are marked only once the service
        // has taken them.
        if (ok && !marcas.empty()) {
            // The rule rows of an accepted message hold "J" from now on: the marks of
            // several items all or none, one item's in its statement alone (one round trip
            // on a database server, where a transaction adds its commit).
            CDataBase& db = Globales::DataBase();
            // Taken right before the updates: Marcadas compares it with the stamp of the held rows
            // to tell these writes from any other.
            const ado::ChangeStamp antes = db.Connection()->Stamp();
            auto marca = [&](const std::pair<std::string, std::string>& m) {
                db.ExecuteSQL("UPDATE RGD SET AZAR = 'J' WHERE IDDT = ? AND NART = ?",
                              {rt::Variant(m.first), rt::Variant(m.second)});
            };
            if (marcas.size() == 1) {
                marca(marcas.front());
            } else {
                CDataBase::Transaccion t(db);
                for (const auto& m : marcas) marca(m);
                // Reached when all the updates went through; an error in one of them skips it.
                t.Confirma();
            }
            // Comes after the transaction's scope has ended, so that the second stamp takes in its
            // writes.
            Adelantadas().Marcadas(antes, db.Connection()->Stamp(), marcas);
        }
        return ok;
    }

    std::unique_ptr<Buffer> buf;
    // Next free line of the buffer, which the writers advance by reference.
    int32_t linea = 0;
    // Pairs of declaration and item whose RGD rows are in this message, added by TablaRGD and used
    // by Envia.
    MarcasRgd marcas;
};

// Whether the table holds any row of the declaration (its first row is enough).
bool Existe(const char* sql, const std::string& iddt) {
    ado::RecordsetPtr rs;
    const bool hay = Globales::DataBase().GetRs(sql, {rt::Variant(iddt)}, rs);
    rs->Close();
    return hay;
}

std::string IddtPost() {
    // The hook is called only when Disponible says it can be; otherwise the result is an empty
    // text, which EnviarPACItem takes as no post-shipment declaration.
    return later::FPostCar::gIddt.Disponible() ? later::FPostCar::gIddt() : std::string();
}

// Sends the PAC/origin message of every item the query gives for the declaration.
bool EnviaItemsPac(const std::string& iddt, const char* sql) {
    std::vector<std::string> items;
    {
        // The list is copied and the record set closed before the first message, as each send
        // opens queries of its own.
        ado::RecordsetPtr rs;
        // Nothing to send counts as success. Inicio::MnuOfic_Click therefore goes on to
        // officialise a declaration that has no such items.
        if (!Globales::DataBase().GetRs(sql, {rt::Variant(iddt)}, rs)) return true;
        for (; !rs->Eof(); rs->MoveNext())
            items.push_back(rt::Left(UtilFnc::NzStr(rs->Fields().Item(0L)), 4));
        rs->Close();
    }
    for (const std::string& nart : items) {
        const std::string idRed = FMain::Principal().TekalSp().IdRed();
        std::string errText;
        // The flag is off, so a block goes with its header even when this item has no rows in it.
        // The first failure ends the loop; items sent before it are not taken back, and a new
        // attempt starts again from the first.
        if (!EnviarPACItem(iddt, nart, idRed, errText, false)) {
            forms::MsgBox("Problemas con el servicio so_art_c - PAC",
                          forms::mb::OKOnly | forms::mb::Critical, Globales::kTitulo);
            return false;
        }
    }
    return true;
}

}  // namespace

// Finds a block by its code, the macro's first argument as text, such as "DDT". The comparison is
// case-sensitive and a code that is not in the list raises error 5, so a new block has to be added
// here as well.
const Bloque& Descripcion(std::string_view codigo) {
    static const Bloque* const kTodos[] = {
        &bDDT, &bART, &bSBT, &bSRG, &bMAPL, &bICT,  &bAFI, &bCID, &bDSN, &bRTL, &bDCN, &bLIQ, &bLIT,
        &bLQA, &bAPL, &bAPT, &bDEP, &bLPP,  &bLGP,  &bLCF, &bBNC, &bBNF, &bCDB, &bDBK, &bTDB, &bTRC,
        &bBUL, &bCPL, &bDVD, &bMRK, &bRGD,  &bLMSG, &bCIB, &bDIB, &bMMC, &bCCM, &bDCM};
    for (const Bloque* b : kTodos)
        if (codigo == b->codigo) return *b;
    rt::Raise(5, "TekalOfic.Descripcion", "Invalid procedure call or argument");
}

void FinTabla(Buffer& buf, int32_t& linea) {
    Pon(buf, linea, 0, kFin);
    ++linea;
}

bool TablaDDT(Buffer& buf, const std::string& iddt, const std::string& idRed) {
    return EscribeFija(buf, bDDT, iddt, kDeclaracion, idRed);
}
bool TablaART(Buffer& buf, const std::string& iddt, const std::string& idRed,
              const std::string& nart) {
    return EscribeFija(buf, bART, iddt, nart, idRed);
}

// Writers of declaration blocks: the header's item field is "0000" and the caller passes no item.
// The answer tells whether the block was written, and Mensaje::Fin uses it to decide on the end
// line.
#define TEKAL_TABLA_DDT(N)                                                                        \
    bool Tabla##N(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& idRed, \
                  bool saltaVacias) {                                                             \
        return Escribe(linea, buf, b##N, iddt, kDeclaracion, idRed, saltaVacias);                 \
    }
TEKAL_TABLA_DDT(TRC)
TEKAL_TABLA_DDT(BUL)
TEKAL_TABLA_DDT(LIT)
TEKAL_TABLA_DDT(APL)
TEKAL_TABLA_DDT(APT)
TEKAL_TABLA_DDT(DEP)
TEKAL_TABLA_DDT(LPP)
TEKAL_TABLA_DDT(LGP)
TEKAL_TABLA_DDT(LCF)
TEKAL_TABLA_DDT(CIB)
TEKAL_TABLA_DDT(DIB)
#undef TEKAL_TABLA_DDT

bool TablaLIQ(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& idRed,
              bool saltaVacias, bool liquidacion) {
    // When empty blocks are skipped, LIQ is skipped as well unless liquidacion asks for it, even
    // if it has rows. With saltaVacias off, liquidacion plays no part.
    if (saltaVacias && !liquidacion) return false;
    return Escribe(linea, buf, bLIQ, iddt, kDeclaracion, idRed, saltaVacias);
}
bool TablaBNC(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& idRed) {
    // There is no flag to skip this block: its header is written even without rows, and
    // EnviarPresupGral then closes it with an end line.
    return Escribe(linea, buf, bBNC, iddt, kDeclaracion, idRed, false);
}

// Writers of blocks that can belong to an item. Callers pass "0000" as nart for the declaration's
// own rows in the same tables, as EnviarCaratula does for DVD and CPL.
#define TEKAL_TABLA_ITEM(N)                                                                      \
    bool Tabla##N(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& nart, \
                  const std::string& idRed, bool saltaVacias) {                                  \
        return Escribe(linea, buf, b##N, iddt, nart, idRed, saltaVacias);                        \
    }
TEKAL_TABLA_ITEM(CPL)
TEKAL_TABLA_ITEM(DVD)
TEKAL_TABLA_ITEM(LQA)
TEKAL_TABLA_ITEM(BNF)
TEKAL_TABLA_ITEM(CDB)
TEKAL_TABLA_ITEM(DBK)
TEKAL_TABLA_ITEM(TDB)
TEKAL_TABLA_ITEM(SBT)
TEKAL_TABLA_ITEM(SRG)
TEKAL_TABLA_ITEM(MAPL)
TEKAL_TABLA_ITEM(ICT)
TEKAL_TABLA_ITEM(AFI)
TEKAL_TABLA_ITEM(CID)
TEKAL_TABLA_ITEM(DSN)
TEKAL_TABLA_ITEM(RTL)
TEKAL_TABLA_ITEM(DCN)
TEKAL_TABLA_ITEM(MRK)
TEKAL_TABLA_ITEM(LMSG)
TEKAL_TABLA_ITEM(MMC)
TEKAL_TABLA_ITEM(CCM)
TEKAL_TABLA_ITEM(DCM)
#undef TEKAL_TABLA_ITEM

bool TablaRGD(int32_t& linea, Buffer& buf, const std::string& iddt, const std::string& nart,
              const std::string& idRed, bool saltaVacias, MarcasRgd* marcas) {
    bool conFilas = false;
    const bool escrito = Escribe(linea, buf, bRGD, iddt, nart, idRed, saltaVacias, &conFilas);
    // Noted only when rows were written: with saltaVacias off an empty block still counts as
    // written, yet has nothing to mark. A null marcas means the caller wants no marks.
    if (conFilas && marcas) marcas->emplace_back(iddt, nart);
    return escrito;
}

// ---- Senders ----

bool EnviarCaratula(const std::string& iddt, const std::string& idRed, bool saltaVacias,
                    std::string& errText, bool liquidacion) {
    Mensaje m;
    Buffer& b = *m.buf;
    TablaDDT(b, iddt, idRed);
    m.linea = 2;
    FinTabla(b, m.linea);
    // A reference, so the writers and m.Fin move the same counter and each block starts where the
    // previous one ended.
    int32_t& l = m.linea;
    const bool s = saltaVacias;
    m.Fin(TablaTRC(l, b, iddt, idRed, s));
    m.Fin(TablaDVD(l, b, iddt, kDeclaracion, idRed, s));
    m.Fin(TablaCPL(l, b, iddt, kDeclaracion, idRed, s));
    // With the flag off the message ends after TRC, DVD and CPL. The blocks below are sent only in
    // the mode that leaves empty ones out.
    if (s) {
        m.Fin(TablaAPL(l, b, iddt, idRed, s));
        m.Fin(TablaAPT(l, b, iddt, idRed, s));
        m.Fin(TablaDEP(l, b, iddt, idRed, s));
        m.Fin(TablaBUL(l, b, iddt, idRed, s));
        m.Fin(TablaLIQ(l, b, iddt, idRed, s, liquidacion));
        m.Fin(TablaLIT(l, b, iddt, idRed, s));
        m.Fin(TablaLPP(l, b, iddt, idRed, s));
        m.Fin(TablaLGP(l, b, iddt, idRed, s));
        m.Fin(TablaLCF(l, b, iddt, idRed, s));
        m.Fin(TablaBNF(l, b, iddt, kDeclaracion, idRed, s));
        m.Fin(TablaDBK(l, b, iddt, kDeclaracion, idRed, s));
        m.Fin(TablaCDB(l, b, iddt, kDeclaracion, idRed, s));
        m.Fin(TablaMRK(l, b, iddt, kDeclaracion, idRed, s));
        m.Fin(TablaRGD(l, b, iddt, kDeclaracion, idRed, s, &m.marcas));
        m.Fin(TablaLMSG(l, b, iddt, kDeclaracion, idRed, s));
    }
    return m.Envia("so_ddt_c", 1700, errText);
}

bool EnviarIngBrutos(const std::string& iddt, const std::string& idRed, bool saltaVacias,
                     std::string& errText) {
    Mensaje m;
    m.Fin(TablaCIB(m.linea, *m.buf, iddt, idRed, saltaVacias));
    m.Fin(TablaDIB(m.linea, *m.buf, iddt, idRed, saltaVacias));
    return m.Envia("so_ddt_c", 1700, errText);
}

bool EnviarItemTablas(const std::string& iddt, const std::string& nart, const std::string& idRed,
                      std::string& errText, bool saltaVacias) {
    Mensaje m;
    Buffer& b = *m.buf;
    // Without an ART row there is no item to send: the caller gets the text "16" and no message
    // goes out.
    if (!TablaART(b, iddt, idRed, nart)) {
        errText = "16";
        return false;
    }
    m.linea = 2;
    FinTabla(b, m.linea);
    int32_t& l = m.linea;
    const bool s = saltaVacias;
    // Every block is closed when it was written, and always with the flag off.
    auto fin = [&](bool escrito) { m.Fin(escrito || !s); };
    fin(TablaSRG(l, b, iddt, nart, idRed, s));
    fin(TablaCPL(l, b, iddt, nart, idRed, s));
    fin(TablaDVD(l, b, iddt, nart, idRed, s));
    fin(TablaLQA(l, b, iddt, nart, idRed, s));
    fin(TablaBNF(l, b, iddt, nart, idRed, s));
    fin(TablaDBK(l, b, iddt, nart, idRed, s));
    fin(TablaTDB(l, b, iddt, nart, idRed, s));
    fin(TablaSBT(l, b, iddt, nart, idRed, s));
    fin(TablaMRK(l, b, iddt, nart, idRed, s));
    // The list belongs to this message, so the item's rows are marked when it is accepted, before
    // EnviarItem goes on to the DCN message.
    fin(TablaRGD(l, b, iddt, nart, idRed, s, &m.marcas));
    fin(TablaLMSG(l, b, iddt, nart, idRed, s));
    fin(TablaMAPL(l, b, iddt, nart, idRed, s));
    fin(TablaICT(l, b, iddt, nart, idRed, s));
    fin(TablaAFI(l, b, iddt, nart, idRed, s));
    fin(TablaCID(l, b, iddt, nart, idRed, s));
    fin(TablaDSN(l, b, iddt, nart, idRed, s));
    fin(TablaRTL(l, b, iddt, nart, idRed, s));
    return m.Envia("so_art_c", 15, errText);
}

bool EnviarItemDCN(const std::string& iddt, const std::string& nart, const std::string& idRed,
                   std::string& errText) {
    Mensaje m;
    // With the flag off the block is written even without rows and the answer is true, so the end
    // line follows without a test.
    TablaDCN(m.linea, *m.buf, iddt, nart, idRed, false);
    FinTabla(*m.buf, m.linea);
    return m.Envia("so_art_c", 15, errText);
}

void LeeItemAntes(const std::string& iddt, const std::string& nart) {
    // Every block of the item's two messages: their writers open each one.
    static const std::vector<const Bloque*> kBloques = {
        &bART, &bSRG,  &bCPL,  &bDVD, &bLQA, &bBNF, &bDBK, &bTDB, &bSBT, &bMRK,
        &bRGD, &bLMSG, &bMAPL, &bICT, &bAFI, &bCID, &bDSN, &bRTL, &bDCN};
    // Separate from the one in EnviarPACItem because the two follow different blocks: with a
    // shared one, an item asked for there would count as read here.
    thread_local Adelantados adelantados;
    CDataBase& db = Globales::DataBase();
    // Not empty when this item opens a new group, whose rows then replace the former ones in the
    // store. For 32 items that is 19 statements, one per block, in place of 608.
    const std::vector<std::string> items = adelantados.Siguientes(iddt, nart);
    if (!items.empty()) Adelantadas().Lee(db, kBloques, iddt, items);
    // What is not held (an item asked for earlier, or rows a write changed since).
    if (!Adelantadas().Tiene(db, iddt, nart)) LeeAntes(kBloques, iddt, nart);
}

bool EnviarItem(const std::string& iddt, const std::string& nart, const std::string& idRed,
                std::string& errText, bool saltaVacias) {
    // Has to come before both messages, since their writers take their rows from what is read
    // here. The DCN message goes only if the first was accepted; if it then fails the result is
    // false, although the first was taken and its RGD rows are marked.
    LeeItemAntes(iddt, nart);
    if (!EnviarItemTablas(iddt, nart, idRed, errText, saltaVacias)) return false;
    return EnviarItemDCN(iddt, nart, idRed, errText);
}

bool EnviarBultos(const std::string& iddt, const std::string& idRed, bool saltaVacias,
                  std::string& errText) {
    // A shorter relative of EnviarCaratula: DDT, then DVD and BUL. No RGD block is written, so
    // acceptance marks nothing.
    Mensaje m;
    Buffer& b = *m.buf;
    TablaDDT(b, iddt, idRed);
    m.linea = 2;
    FinTabla(b, m.linea);
    m.Fin(TablaDVD(m.linea, b, iddt, kDeclaracion, idRed, saltaVacias));
    m.Fin(TablaBUL(m.linea, b, iddt, idRed, saltaVacias));
    return m.Envia("so_bul_c", 15, errText);
}

bool EnviarPresupGral(const std::string& iddt, const std::string& idRed, bool saltaVacias) {
    Mensaje m;
    Buffer& b = *m.buf;
    TablaDDT(b, iddt, idRed);
    m.linea = 2;
    FinTabla(b, m.linea);
    int32_t& l = m.linea;
    const bool s = saltaVacias;
    // liquidacion is fixed to true, so LIQ is not skipped when it has rows, whatever the flag.
    m.Fin(TablaLIQ(l, b, iddt, idRed, s, true));
    m.Fin(TablaLIT(l, b, iddt, idRed, s));
    m.Fin(TablaLPP(l, b, iddt, idRed, s));
    m.Fin(TablaLGP(l, b, iddt, idRed, s));
    m.Fin(TablaLCF(l, b, iddt, idRed, s));
    m.Fin(TablaBNF(l, b, iddt, kDeclaracion, idRed, s));
    m.Fin(TablaBNC(l, b, iddt, idRed));
    m.Fin(TablaLQA(l, b, iddt, kDeclaracion, idRed, s));
    m.Fin(TablaDVD(l, b, iddt, kDeclaracion, idRed, s));
    m.Fin(TablaCPL(l, b, iddt, kDeclaracion, idRed, s));
    m.Fin(TablaDBK(l, b, iddt, kDeclaracion, idRed, s));
    m.Fin(TablaCDB(l, b, iddt, kDeclaracion, idRed, s));
    m.Fin(TablaMRK(l, b, iddt, kDeclaracion, idRed, s));
    m.Fin(TablaRGD(l, b, iddt, kDeclaracion, idRed, s, &m.marcas));
    m.Fin(TablaLMSG(l, b, iddt, kDeclaracion, idRed, s));
    // Stays here: the caller learns that the message failed, but not the text.
    std::string errText;
    return m.Envia("so_prg_c", 15, errText);
}

bool BorrarItem(const std::string& idRed, const std::string& nart) {
    Mensaje m;
    // A single line of four fields with no end line. It has no block code, so the item is field 2
    // and idRed field 3, unlike in a header. The declaration is gIddt, as none is passed in.
    Pon(*m.buf, 0, 0, Globales::gIddt);
    Pon(*m.buf, 0, 1, Instalacion());
    Pon(*m.buf, 0, 2, nart);
    Pon(*m.buf, 0, 3, idRed);
    std::string errText;
    return m.Envia("so_delart", 16, errText);
}

bool EnviarSegmento(const std::string& iddt, const std::string& nart, int32_t tipo,
                    const std::string& idRed, std::string& errText, bool saltaVacias,
                    bool liquidacion) {
    // nart matters to kItem and kBorrarItem, liquidacion to kCaratula. errText is handed to the
    // senders of kCaratula, kItem and kIngBrutos; for the other types it stays as the caller left
    // it.
    switch (tipo) {
        case kCaratula:
            return EnviarCaratula(iddt, idRed, saltaVacias, errText, liquidacion);
        case kItem:
            return EnviarItem(iddt, nart, idRed, errText, saltaVacias);
        case kIngBrutos:
            return EnviarIngBrutos(iddt, idRed, saltaVacias, errText);
        case kBultos: {
            std::string propio;
            return EnviarBultos(iddt, idRed, saltaVacias, propio);
        }
        case kPresupGral:
            return EnviarPresupGral(iddt, idRed, saltaVacias);
        case kBorrarItem:
            return BorrarItem(idRed, nart);
        default:
            // An unknown type sends nothing and gives the same answer as a failed message, with
            // errText unchanged.
            return false;
    }
}

// ---- PAC/origin ----

bool EnviarPACItem(const std::string& iddt, const std::string& nart, const std::string& idRed,
                   std::string& errText, bool saltaVacias) {
    Mensaje m;
    Buffer& b = *m.buf;
    const std::string& actual = Globales::gIddt;
    auto fin = [&](bool escrito) { m.Fin(escrito || !saltaVacias); };
    const std::string post = IddtPost();
    // Asked for the whole declaration, not for the item: once the table has a row for it, the
    // message of each item carries the block, and an item without rows sends header and end line
    // when the flag is off.
    const bool mmc = Existe("SELECT 1 FROM MMC WHERE IDDT = ? LIMIT 1", actual);
    const bool ccm = Existe("SELECT 1 FROM CCM WHERE IDDT = ? LIMIT 1", actual);
    // DCM is looked for under the post-shipment declaration when there is one, else under the
    // current one.
    const bool dcm =
        Existe("SELECT 1 FROM DCM WHERE IDDT = ? LIMIT 1", post.empty() ? actual : post);
    // Holds just the blocks this message will write, so that nothing is read ahead for the others.
    std::vector<const Bloque*> abiertos;
    if (mmc) abiertos.push_back(&bMMC);
    if (ccm) abiertos.push_back(&bCCM);
    if (dcm) abiertos.push_back(&bDCM);
    // Those of the items from this one on, the first time the action reaches it.
    thread_local Adelantados adelantados;
    if (!abiertos.empty()) {
        // One query per item and block, all in one request: three blocks and 32 items make 96.
        // Unlike the range texts of LeeItemAntes, each has the text and values its writer will
        // use.
        std::vector<ado::Connection::Query> consultas;
        for (const std::string& item : adelantados.Siguientes(iddt, nart))
            for (const Bloque* bl : abiertos) consultas.push_back(Consulta(*bl, iddt, item));
        Globales::DataBase().ReadAhead(consultas);
    }
    // Runs for each item, and so also covers those for which Siguientes gave nothing.
    LeeAntes(abiertos, iddt, nart);
    if (mmc) fin(TablaMMC(m.linea, b, iddt, nart, idRed, saltaVacias));
    if (ccm) fin(TablaCCM(m.linea, b, iddt, nart, idRed, saltaVacias));
    if (dcm) fin(TablaDCM(m.linea, b, iddt, nart, idRed, saltaVacias));
    return m.Envia("so_art_c", 15, errText);
}

bool EnviarPAC() {
    // Takes the items with a MRK row whose MARCA equals the LPTRNAT of a PTR row of kind MRCMER or
    // MRCCCM. An item can match through several marks; distinct keeps it to one message.
    return EnviaItemsPac(Globales::gIddt,
                         "SELECT distinct(art.nart) FROM ART,MRK,PTR WHERE art.nart = mrk.nart "
                         "and art.iddt = mrk.iddt and mrk.IDDT = ? AND  MARCA = LPTRNAT AND "
                         "(CTPT = 'MRCMER' OR CTPT = 'MRCCCM') ORDER BY art.nart");
}

bool EnviarPACPost() {
    // Takes its items from DCM instead of the marks, and its declaration from FPostCar instead of
    // gIddt.
    return EnviaItemsPac(IddtPost(),
                         "SELECT distinct(dcm.nart) FROM DCM WHERE dcm.iddt = ? ORDER BY dcm.nart");
}

void BorraPagos(const std::string& iddt) {
    // Deletes the declaration's rows from the tables that EnviarCaratula and EnviarPresupGral send
    // as LPP, LCF and LGP. The three deletes run one by one, with no transaction opened here.
    Catalogo::BorraRegistros("lpp", "iddt", iddt);
    Catalogo::BorraRegistros("lcf", "iddt", iddt);
    Catalogo::BorraRegistros("lgp", "iddt", iddt);
}

}  // namespace TekalOfic
