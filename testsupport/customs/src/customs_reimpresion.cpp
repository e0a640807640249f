#include "testsupport/customs_reimpresion.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace testsupport {
namespace {

using Layouts = std::map<std::string, std::vector<ColumnaSubida>>;
using LayoutsNrec = std::map<std::string, std::vector<std::string>>;

// The upload blocks as the server reads them.
const Layouts& TodasSubidas() {
    static const Layouts l = {
        {"AFI",
         {{"IDDT", false},
          {"NART", false},
          {"CAFIPARA", false},
          {"IAFIDOC", false},
          {"CAFICVEN", false},
          {"QAFICANC", false}}},
        {"APL",
         {{"ILIQ", false},
          {"CAPLCOM", false},
          {"NAPLCOM", false},
          {"DAPLCRE", true},
          {"CAPLMOT", false},
          {"CAPLOPE", false},
          {"BAPLTRA", false},
          {"DAPLTRA", true},
          {"CAPLDEBPEN", false},
          {"BAPLMIG", false}}},
        {"APT",
         {{"ILIQ", false},
          {"CAPTCOM", false},
          {"NAPTCOM", false},
          {"CAPTTAX", false},
          {"CAPTTIP", false},
          {"CAPTMOT", false},
          {"CAPTFDO", false},
          {"CAPTSFD", false},
          {"IAPTPAG", false},
          {"CAPTMON", false},
          {"MAPTPAG", false},
          {"CAPTDEB", false},
          {"DAPTDEB", true},
          {"BAPTMIG", false}}},
        {"ART", {{"NART", false},       {"NARTEXT", false},    {"CARTTYP", false},
                 {"NARTPRDFIN", false}, {"NARTAPU", false},    {"IESPNCE", false},
                 {"IESPNALGAT", false}, {"IDDT", false},       {"IDDTAPU", false},
                 {"IARTESPAPU", false}, {"LARTTXT", false},    {"IDVD", false},
                 {"ICPL", false},       {"IBNF", false},       {"ISRG", false},
                 {"DARTIMPONI", true},  {"CARTCIRVIS", false}, {"CARTETA", false},
                 {"CARTSTUDEV", false}, {"CARTSBITEM", false}, {"CARTUSO", false},
                 {"QARTKGRNET", false}, {"CARTPAYORI", false}, {"CARTUNTDCL", false},
                 {"QARTUNTDCL", false}, {"CARTUNTEST", false}, {"QARTUNTEST", false},
                 {"QARTUNTAPU", false}, {"QARTUNTDSP", false}, {"MARTFOB", false},
                 {"MARTASS", false},    {"MARTFLE", false},    {"MARTAJUDED", false},
                 {"MARTAJUINC", false}, {"MARTBASIMP", false}, {"MARTUNITAR", false},
                 {"MARTPREOFI", false}, {"CARTUNTOFI", false}, {"MARTCOEFIC", false},
                 {"MARTFOBDOL", false}, {"MARTBASDIV", false}, {"LISTA", false},
                 {"CARTPAYPRC", false}, {"CARTUNDE", false},   {"MARTVALDE", false},
                 {"QARTDE", false},     {"CARTPRO", false},    {"MARTINSTMP", false},
                 {"MARTINSCON", false}, {"IEXT", false},       {"CARTLMAN", false},
                 {"CARTCRTTPF", false}, {"MARTMONDSP", false}, {"MARTCANDOL", false},
                 {"CARTNORMA", false},  {"CARTVERIF", false},  {"CARTREGLA", false},
                 {"CARTPAGREG", false}, {"CARTCALDST", false}, {"QARTVALST", false},
                 {"CARTCODEAN", false}, {"CARTCATAL", false},  {"CARTCRC", false},
                 {"NARTCUPO", false},   {"CARTCUPO", false},   {"CARTOCUPO", false},
                 {"NARTOCUPO", false}}},
        {"BNC",
         {{"IBNC", false},
          {"CBNCTAX", false},
          {"MBNC", false},
          {"MBNCBAS", false},
          {"MBNCCOEFIC", false}}},
        {"BNF",
         {{"IBNF", false},
          {"NART", false},
          {"CBNFTAX", false},
          {"MBNF", false},
          {"MBNFBAS", false},
          {"MBNFCOEFIC", false}}},
        {"BUL",
         {{"IDDT", false},
          {"NBULLIG", false},
          {"CBULNATEMB", false},
          {"CBULEXT", false},
          {"LBULNUMCLS", false},
          {"QBULDSO", false},
          {"QBULUMMBRT", false},
          {"CBULUNTMSR", false},
          {"QBULDECLAR", false},
          {"QBULDSP", false}}},
        {"CCM",
         {{"IDDT", false},
          {"NART", false},
          {"CCCM", false},
          {"MCCM", false},
          {"DESARROLLO", false},
          {"CCCMNART", false}}},
        {"CDB",
         {{"ICDB", false},
          {"CCDBRESOL", false},
          {"DCDBCRE", true},
          {"MCDB", false},
          {"CCDBETA", false}}},
        {"CIB",
         {{"IDDT", false}, {"CCIBEXENTO", false}, {"CCIBINSCON", false}, {"CCIBNUMINS", false}}},
        {"CID",
         {{"IDDT", false},
          {"NART", false},
          {"IETI", false},
          {"NETIVER", false},
          {"NIIMORDEN", false},
          {"NCIDSRES", false}}},
        {"CPL",
         {{"ICPL", false}, {"NART", false}, {"CCPL", false}, {"ICPLDIF", false}, {"MCPL", false}}},
        {"DBK",
         {{"IDBK", false},
          {"NDBKARTE", false},
          {"IDBKAPU", false},
          {"NDBKARTI", false},
          {"NDBKSBTI", false},
          {"CDBKNCM", false},
          {"CDBKTAX", false},
          {"MDBKTAX", false},
          {"EXPTE", false},
          {"NROORD", false},
          {"DDBKREG", true}}},
        {"DCM",
         {{"IDDT", false},
          {"NART", false},
          {"CIDCM", false},
          {"CDCMNART", false},
          {"CDCMPAYPAC", false},
          {"DESARROLLO", false},
          {"CDCMUNTEST", false},
          {"QDCMUNTEST", false}}},
        {"DCN",
         {{"IDCN", false},
          {"NDCNART", false},
          {"IDCNAPU", false},
          {"NDCNARTAPU", false},
          {"NDCNSBTAPU", false},
          {"IDCNESPNCE", false},
          {"QDCNAPU", false},
          {"CDCNETA", false},
          {"DDCNETA", true},
          {"CDCNNCM", false},
          {"CDCNEXPAPU", false},
          {"NDCNORDEN", false},
          {"CDCNRESOL", false},
          {"CDCNPOST", false},
          {"IDCNCTC", false},
          {"NDCNVER", false},
          {"CDCNIREV", false},
          {"QDCNCONF", false},
          {"QDCNRESG", false}}},
        {"DDT", {{"IDDTEXT", false},    {"IDDT", false},       {"ISTA", false},
                 {"ILIQ", false},       {"IDSO", false},       {"IDAL", false},
                 {"IRVI", false},       {"ITIT", false},       {"IDVD", false},
                 {"ICPL", false},       {"IBNF", false},       {"CDDTEXE", false},
                 {"CDDTBUR", false},    {"CDDTTYPDEC", false}, {"NDDTSEQ", false},
                 {"CDDTLTECLE", false}, {"CDDTPRD", false},    {"CDDTAGR", false},
                 {"CDDTSTUDEV", false}, {"CDDTSTUSGG", false}, {"CDDTSTUBUL", false},
                 {"CDDTETA", false},    {"CDDTIMPEXP", false}, {"CDDTCIRVIS", false},
                 {"CDDTRAMO", false},   {"CDDTPFXTIT", false}, {"CDDTCRPZN1", false},
                 {"CDDTCRPZN2", false}, {"CDDTCRPZN3", false}, {"CDDTISPAFF", false},
                 {"CDDTBURDST", false}, {"CDDTPAIDST", false}, {"IDDTRECTIF", false},
                 {"NDDTNUMCVT", false}, {"LDDTNOMFOD", false}, {"NDDTIMMIOE", false},
                 {"LDDTNOMIOE", false}, {"CDDTDEVASS", false}, {"CDDTDEVFLE", false},
                 {"CDDTDEVFOB", false}, {"CDDTMOTREL", false}, {"QDDTREGSUS", false},
                 {"QDDTPROVEN", false}, {"QDDTPROEMB", false}, {"QDDTDPL", false},
                 {"QDDTPDSBRT", false}, {"QDDTBULTOS", false}, {"MDDTASS", false},
                 {"MDDTFLE", false},    {"MDDTFOB", false},    {"MDDTSEN", false},
                 {"MDDTBASIMP", false}, {"MDDTIMPDEV", false}, {"CDDTDSTREM", false},
                 {"CDDTTRANSP", false}, {"CDDTMDETRN", false}, {"CDDTMRQNUM", false},
                 {"CDDTPAYTRN", false}, {"NDDTIMMTRN", false}, {"CDDTBANINT", false},
                 {"CDDTINCOTE", false}, {"CDDTDEP", false},    {"CDDTCRUSER", false},
                 {"CDDTFACPAG", false}, {"CDDTCUMPLI", false}, {"CDDTEPL", false},
                 {"DDDTDJV", true},     {"DDDTOFICIA", true},  {"DDDTPRESEN", true},
                 {"DDDTBAE", true},     {"DDDTPAGREM", true},  {"DDDTARVTRN", true},
                 {"DDDTAVIEMB", true},  {"DDDTANULAT", true},  {"DDDTBLOQUE", true},
                 {"DDDTCANCEL", true},  {"DDDTRECTIF", true},  {"DDDTCUMPLI", true},
                 {"DDDTSALIDA", true},  {"DDDTEMBARQ", true},  {"DDDTULTDUP", true},
                 {"DDDTVENEMB", true},  {"CDDTIVA", false},    {"", false},
                 {"CDDTFRAC", false},   {"CDDTMOT", false},    {"IEXT", false},
                 {"CDDTPRECUM", false}, {"CDDTCIRCAR", false}, {"LDDTTXT", false},
                 {"CDDTFALSOB", false}, {"CDDTFRAAFE", false}, {"CDDTREGLA", false},
                 {"ROTDDT", false},     {"CDDTDWB", false},    {"DDDTDWB", true},
                 {"CDDTPAGDWB", false}, {"", false},           {"CDDTETAAUX", false},
                 {"CDDTORG", false},    {"CDDTTIN", false}}},
        {"DEP", {{"ILIQ", false}, {"MDEPIMPDEV", false}, {"IDEPPAG", false}, {"CDEPTAX", false}}},
        {"DIB", {{"IDDT", false}, {"CDIBJURIS", false}, {"QDIBCOEFIC", false}, {"CDIBVEN", false}}},
        {"DSN",
         {{"IDDT", false},
          {"NART", false},
          {"ISBT", false},
          {"NDSNBLQ", false},
          {"CDSNDSC", false}}},
        {"DVD",
         {{"IDVD", false},
          {"NART", false},
          {"CDVDDOC", false},
          {"CDVDPRSDOC", false},
          {"LDVDREFDOC", false}}},
        {"ICT",
         {{"IDDT", false}, {"NART", false}, {"ISBT", false}, {"CCTG", false}, {"CICT", false}}},
        {"LCF",
         {{"IDDT", false},
          {"ILCF", false},
          {"CLCFDGI", false},
          {"CLCFTAX", false},
          {"MLCFIMPPAG", false},
          {"MLCFIMPCON", false}}},
        {"LGP", {{"IDDT", false}, {"CLGPGAR", false}, {"CLGPMOT", false}, {"MLGPIMPGAR", false}}},
        {"LIQ", {{"CLIQEXE", false},    {"CLIQBUR", false},    {"CLIQTYPDEC", false},
                 {"NLIQSEQ", false},    {"CLIQLTECLE", false}, {"ILIQ", false},
                 {"ILIQEXT", false},    {"CLIQIMPEXP", false}, {"CLIQDSP", false},
                 {"CLIQTIPREF", false}, {"CLIQDOCREF", false}, {"CLIQNUMEXP", false},
                 {"CLIQIMP", false},    {"CLIQAUT", false},    {"DLIQEMI", true},
                 {"DLIQVTO", true},     {"DLIQMIM", true},     {"CLIQETA", false},
                 {"DLIQETA", true},     {"CLIQMON", false},    {"DLIQFAL", true},
                 {"MLIQ", false},       {"MLIQGAR", false},    {"CLIQMOTLIQ", false},
                 {"CLIQTRAPEN", false}}},
        {"LIT",
         {{"ILIQ", false},
          {"CLITTAX", false},
          {"CLITTYP", false},
          {"MLIT", false},
          {"MLITBOC", false},
          {"MLITSAL", false},
          {"CLITMOT", false},
          {"DLITVEN", true}}},
        {"LMSG", {{"IDDT", false}, {"NART", false}, {"CLMSGTPL", false}, {"CLMSGRID", false}}},
        {"LPP",
         {{"IDDT", false},
          {"CLPPTIPCTA", false},
          {"CLPPMDPAGO", false},
          {"CLPPBOL", false},
          {"MLPPIMPPAG", false},
          {"MLPPIMPCON", false},
          {"CLPPEXE", false}}},
        {"LQA",
         {{"ILIQ", false},
          {"NART", false},
          {"CLQATAX", false},
          {"CLQATYP", false},
          {"CLQAMOTGAR", false},
          {"QLQACOEFIC", false},
          {"MLQA", false},
          {"MLQABOC", false},
          {"MLQABAS", false}}},
        {"MAPL", {{"IDDT", false}, {"NART", false}, {"CMOD", false}, {"CMOT", false}}},
        {"MMC",
         {{"IDDT", false},
          {"NART", false},
          {"MARCA", false},
          {"VALOR", false},
          {"DESARROLLO", false}}},
        {"MRK",
         {{"IDDT", false}, {"NART", false}, {"KRGLID", false}, {"MARCA", false}, {"VALOR", false}}},
        {"RGD",
         {{"IDDT", false},
          {"NART", false},
          {"KRGLID", false},
          {"AZAR", false},
          {"CORRIDA", false}}},
        {"RTL",
         {{"IDDT", false},
          {"NART", false},
          {"ISBT", false},
          {"CRTLROT", false},
          {"CRTLVALOR", false}}},
        {"SBT",
         {{"IDDT", false},
          {"NART", false},
          {"ISBT", false},
          {"MSBTFOB", false},
          {"QSBTUNTDCL", false},
          {"MSBTUNITAR", false},
          {"QSBTDE", false},
          {"LSBTMARCA", false},
          {"CSBTSVL", false},
          {"IEXT", false},
          {"QSBTUNTDSP", false},
          {"ISBTREF", false},
          {"MSBTFOBDOL", false},
          {"QSBTUNTEST", false},
          {"QSBTVALST", false},
          {"CSBTCODEAN", false}}},
        {"SRG", {{"ISRG", false}, {"NART", false}, {"CSRG", false}}},
        {"TDB",
         {{"ITDB", false},     {"ITDBEXTE", false},  {"ITDBIDDTE", false}, {"NTDBARTE", false},
          {"ITDBEXTI", false}, {"ITDBIDDTI", false}, {"NTDBARTI", false},  {"NTDBSBTI", false},
          {"CTDBNCM", false},  {"QTDB", false},      {"CTDBPOST", false},  {"MTDBDER", false},
          {"MTDBEST", false},  {"CTDBETA", false},   {"EXPTE", false},     {"NROORD", false},
          {"CERTIF", false},   {"CTDBUMME", false},  {"QTDBDCLE", false},  {"CTDBPOSE", false}}},
        {"TRC",
         {{"IDDT", false},
          {"CTRCTIPDOC", false},
          {"CTRCNUMDOC", false},
          {"LTRCNOMBRE", false},
          {"LTRCDOMIC", false}}},
    };
    return l;
}

// The reply rows as the server writes them.
const LayoutsNrec& TodasNrec() {
    static const LayoutsNrec l = {
        {"AFI", {"IDDT", "NART", "CAFIPARA", "IAFIDOC", "CAFICVEN", "QAFICANC"}},
        {"APL",
         {"ILIQ", "CAPLCOM", "NAPLCOM", "DAPLCRE", "CAPLMOT", "CAPLOPE", "BAPLTRA", "DAPLTRA",
          "CAPLDEBPEN", "BAPLMIG"}},
        {"APT",
         {"ILIQ", "CAPTCOM", "NAPTCOM", "CAPTTAX", "CAPTTIP", "CAPTMOT", "CAPTFDO", "CAPTSFD",
          "IAPTPAG", "CAPTMON", "MAPTPAG", "CAPTDEB", "DAPTDEB", "BAPTMIG", "CAPTGTIA"}},
        {"ARL", {"IRVI", "NART", "CRVIPER", "NARLREAL"}},
        {"ART",
         {"NART",       "NARTEXT",    "CARTTYP",    "NARTPRDFIN", "NARTAPU",    "IESPNCE",
          "IESPNALGAT", "IDDT",       "IDDTAPU",    "IARTESPAPU", "CARTCRTTPF", "LARTTXT",
          "IDVD",       "ICPL",       "IBNF",       "ISRG",       "DARTIMPONI", "CARTCIRVIS",
          "CARTETA",    "CARTSTUDEV", "CARTUSO",    "QARTKGRNET", "CARTPAYORI", "CARTUNTDCL",
          "QARTUNTDCL", "QARTUNTAPU", "QARTUNTDSP", "MARTMONDSP", "MARTFOB",    "MARTASS",
          "MARTFLE",    "MARTAJUDED", "MARTAJUINC", "MARTBASIMP", "MARTUNITAR", "MARTPREOFI",
          "CARTUNTOFI", "MARTCOEFIC", "MARTFOBDOL", "MARTCANDOL", "MARTBASDIV", "LISTA",
          "CARTPAYPRC", "CARTSBITEM", "CARTUNTEST", "QARTUNTEST", "CARTUNDE",   "MARTVALDE",
          "QARTDE",     "CARTPRO",    "MARTINSTMP", "MARTINSCON", "IEXT",       "CARTLMAN",
          "CARTNORMA",  "CARTVERIF",  "CARTPAGREG", "CARTCALDST", "QARTVALST",  "CARTCODEAN",
          "NARTCUPO",   "CARTOCUPO",  "NARTOCUPO",  "CARTCUPO",   "CCUPDESC",   "CCUPODESC"}},
        {"BNF", {"IBNF", "NART", "CBNFTAX", "MBNF", "MBNFBAS", "MBNFCOEFIC"}},
        {"BUL",
         {"IDDT", "NBULLIG", "CBULNATEMB", "CBULEXT", "LBULNUMCLS", "QBULDSO", "QBULUMMBRT",
          "CBULUNTMSR", "QBULDECLAR", "QBULDSP", "QBULCANCUM", "QBULPESCUM", "DBULFECCUM"}},
        {"CCM", {"IDDT", "NART", "CCCM", "MCCM", "CCCMNART"}},
        {"CIB", {"IDDT", "CCIBEXENTO", "CCIBINSCON", "CCIBNUMINS"}},
        {"CID", {"IDDT", "NART", "IETI", "NETIVER", "NIIMORDEN", "NCIDSRES"}},
        {"CPL", {"ICPL", "NART", "CCPL", "ICPLDIF", "MCPL"}},
        {"DBK",
         {"IDBK", "NDBKARTE", "IDBKAPU", "NDBKARTI", "NDBKSBTI", "CDBKNCM", "CDBKTAX", "MDBKTAX",
          "", "", "DDBKREG"}},
        {"DCM",
         {"IDDT", "NART", "CIDCM", "CDCMNART", "CDCMPAYPAC", "CDCMUNTEST", "QDCMUNTEST",
          "DESARROLLO"}},
        {"DCN",
         {"IDCN", "NDCNART", "IDCNAPU", "NDCNARTAPU", "NDCNSBTAPU", "IDCNESPNCE", "QDCNAPU",
          "CDCNETA", "DDCNETA", "CDCNNCM", "CDCNEXPAPU", "NDCNORDEN", "CDCNRESOL", "IDCNCTC",
          "NDCNVER"}},
        {"DDT", {"IDDTEXT",    "IDDT",       "ISTA",       "ILIQ",       "IDSO",       "IDAL",
                 "IRVI",       "ITIT",       "IDVD",       "ICPL",       "IBNF",       "CDDTEXE",
                 "CDDTBUR",    "CDDTTYPDEC", "NDDTSEQ",    "CDDTLTECLE", "CDDTPRD",    "CDDTAGR",
                 "CDDTSTUDEV", "CDDTSTUSGG", "CDDTSTUBUL", "CDDTETA",    "CDDTIMPEXP", "CDDTCIRVIS",
                 "CDDTRAMO",   "CDDTPFXTIT", "CDDTCRPZN1", "CDDTCRPZN2", "CDDTCRPZN3", "CDDTISPAFF",
                 "CDDTBURDST", "CDDTPAIDST", "IDDTRECTIF", "NDDTNUMCVT", "LDDTNOMFOD", "NDDTIMMIOE",
                 "LDDTNOMIOE", "CDDTDEVASS", "CDDTDEVFLE", "CDDTDEVFOB", "CDDTMOTREL", "QDDTREGSUS",
                 "QDDTPROVEN", "QDDTPROEMB", "QDDTDPL",    "QDDTPDSBRT", "QDDTBULTOS", "MDDTASS",
                 "MDDTFLE",    "MDDTFOB",    "MDDTSEN",    "MDDTBASIMP", "MDDTIMPDEV", "CDDTDSTREM",
                 "CDDTTRANSP", "CDDTMDETRN", "CDDTMRQNUM", "CDDTPAYTRN", "NDDTIMMTRN", "CDDTBANINT",
                 "CDDTINCOTE", "CDDTDEP",    "CDDTCRUSER", "CDDTFACPAG", "CDDTCUMPLI", "CDDTECO",
                 "CDDTPAGORE", "CDDTEPL",    "DDDTDJV",    "DDDTOFICIA", "DDDTPRESEN", "DDDTBAE",
                 "DDDTPAGREM", "DDDTARVTRN", "DDDTAVIEMB", "DDDTANULAT", "DDDTBLOQUE", "DDDTCANCEL",
                 "DDDTRECTIF", "DDDTCUMPLI", "DDDTSALIDA", "DDDTEMBARQ", "DDDTULTDUP", "DDDTVENEMB",
                 "",           "CDDTMOT",    "IEXT",       "CDDTPRECUM", "CDDTIVA",    "CDDTFALSOB",
                 "CDDTFRAAFE", "ROTDDT",     "CDDTETAAUX"}},
        {"DIB", {"IDDT", "CDIBJURIS", "QDIBCOEFIC", "CDIBVEN"}},
        {"DSC", {"IDDT", "NART", "CDSCLIN", "LDSCDESC"}},
        {"DSN", {"IDDT", "NART", "ISBT", "NDSNBLQ", "CDSNDSC"}},
        {"DVD", {"IDVD", "NART", "CDVDDOC", "CDVDPRSDOC", "LDVDREFDOC"}},
        {"ICT", {"IDDT", "NART", "ISBT", "CCTG", "CICT"}},
        {"LCF", {"IDDT", "ILCF", "CLCFDGI", "CLCFTAX", "MLCFIMPPAG", "MLCFIMPCON"}},
        {"LGP", {"IDDT", "CLGPGAR", "CLGPMOT", "MLGPIMPGAR"}},
        {"LIQ", {"CLIQEXE", "CLIQBUR",    "CLIQTYPDEC", "NLIQSEQ",    "CLIQLTECLE", "ILIQ",
                 "ILIQEXT", "CLIQIMPEXP", "CLIQDSP",    "CLIQTIPREF", "CLIQDOCREF", "CLIQNUMEXP",
                 "CLIQIMP", "CLIQAUT",    "DLIQEMI",    "DLIQVTO",    "DLIQMIM",    "CLIQETA",
                 "DLIQETA", "CLIQMON",    "DLIQFAL",    "MLIQ",       "MLIQGAR"}},
        {"LIT", {"ILIQ", "CLITTAX", "CLITTYP", "MLIT", "MLITBOC", "MLITSAL", "CLITMOT", "DLITVEN"}},
        {"LMSG", {"IDDT", "NART", "CLMSGTPL", "CLMSGRID"}},
        {"LPP",
         {"IDDT", "CLPPTIPCTA", "CLPPMDPAGO", "CLPPBOL", "MLPPIMPCON", "MLPPIMPPAG", "CLPPEXE"}},
        {"LQA",
         {"ILIQ", "NART", "CLQATAX", "CLQATYP", "CLQAMOTGAR", "QLQACOEFIC", "MLQA", "MLQABOC",
          "MLQABAS"}},
        {"MMC", {"IDDT", "NART", "MARCA", "VALOR"}},
        {"MRK", {"IDDT", "NART", "KRGLID", "MARCA", "VALOR"}},
        {"RGD", {"IDDT", "NART", "KRGLID", "AZAR", "CORRIDA"}},
        {"RTL", {"IDDT", "NART", "ISBT", "CRTLROT", "CRTLVALOR"}},
        {"SBT",
         {"IDDT", "NART", "ISBT", "MSBTFOB", "QSBTUNTDCL", "MSBTUNITAR", "LSBTMARCA", "QSBTDE",
          "CSBTSVL", "IEXT", "ISBTREF", "QSBTUNTEST", "MSBTFOBDOL", "QSBTVALST", "CSBTCODEAN",
          "QSBTUNTDSP"}},
        {"SRG", {"ISRG", "NART", "CSRG"}},
        {"SVL", {"IDDT", "NART", "CSVLSVL", "LSVLSVL"}},
        {"TDB",
         {"ITDB", "ITDBEXTE", "ITDBIDDTE", "NTDBARTE", "ITDBEXTI", "ITDBIDDTI", "NTDBARTI",
          "NTDBSBTI", "CTDBNCM", "QTDB", "CTDBPOST", "MTDBDER", "MTDBEST", "CTDBETA", "", "",
          "CTDBUMME", "QTDBDCLE", "CTDBPOSE"}},
        {"TPR",
         {"IDDT", "LTPRTRANSP", "CTPRIGCO", "CTPRDAPREG", "MTPRCOTIZ", "NLDSMSRBRT", "CTPRTLD"}},
        {"TRC", {"IDDT", "CTRCTIPDOC", "CTRCNUMDOC", "LTRCNOMBRE", "LTRCDOMIC"}},
    };
    return l;
}

// The column that holds the item number of a table's rows.
std::string ColumnaItem(const std::string& tabla) {
    if (tabla == "DCN") return "NDCNART";
    if (tabla == "DBK") return "NDBKARTE";
    if (tabla == "TDB") return "NTDBARTE";
    return "NART";
}

std::string Cuatro(const std::string& t) {
    const std::string s = "0000" + t;
    return s.substr(s.size() - 4);
}

std::string Campo(const FilaNrec& f, const std::string& c) {
    auto it = f.find(c);
    return it == f.end() ? std::string() : it->second;
}

std::vector<std::string> Fila(const std::string& tabla, const FilaNrec& f) {
    std::vector<std::string> r;
    for (const std::string& c : LayoutNrec(tabla)) r.push_back(c.empty() ? "" : Campo(f, c));
    return r;
}

const std::vector<FilaNrec>& Tabla(const DeclaracionNrec& d, const std::string& t) {
    static const std::vector<FilaNrec> vacia;
    auto it = d.tablas.find(t);
    return it == d.tablas.end() ? vacia : it->second;
}

// A declaration's rows by table and item number ("*" for rows without one), and its
// items in the order they are served.
struct Indice {
    const DeclaracionNrec& d;
    std::map<std::string, std::map<std::string, std::vector<const FilaNrec*>>> porItem;
    std::vector<const FilaNrec*> articulos;

    explicit Indice(const DeclaracionNrec& decl) : d(decl) {
        for (const auto& [tabla, filas] : d.tablas) {
            const std::string col = ColumnaItem(tabla);
            for (const FilaNrec& f : filas)
                porItem[tabla][f.count(col) ? Cuatro(Campo(f, col)) : "*"].push_back(&f);
        }
        for (const FilaNrec& f : Tabla(d, "ART")) articulos.push_back(&f);
        std::stable_sort(articulos.begin(), articulos.end(),
                         [](const FilaNrec* x, const FilaNrec* y) {
                             return Cuatro(Campo(*x, "NART")) < Cuatro(Campo(*y, "NART"));
                         });
    }
};

// A single row: the table's first row, or a row of the declaration's keys alone.
void Unica(FilasNrec& r, const Indice& ix, const std::string& t) {
    const auto& filas = Tabla(ix.d, t);
    r.push_back(Fila(
        t, filas.empty() ? FilaNrec{{"IDDT", ix.d.iddt}, {"ILIQ", ix.d.iddt}} : filas.front()));
}

// A marked block of the rows of one item ("0000": the declaration's own rows) and those
// without an item number; all rows when no item is given.
void Marcado(FilasNrec& r, const Indice& ix, const std::string& t, const std::string* item) {
    r.push_back({t});
    if (!item) {
        for (const FilaNrec& f : Tabla(ix.d, t)) r.push_back(Fila(t, f));
    } else if (auto it = ix.porItem.find(t); it != ix.porItem.end()) {
        for (const std::string& clave : {*item, std::string("*")})
            if (auto g = it->second.find(clave); g != it->second.end())
                for (const FilaNrec* f : g->second) r.push_back(Fila(t, *f));
    }
    r.push_back({t});
}

FilasNrec Cabecera(const Indice& ix, const std::string& modo) {
    FilasNrec r = {{"OK", ix.d.fecha}, {std::to_string(ix.articulos.size())}};
    Unica(r, ix, "DDT");
    Unica(r, ix, "LIQ");
    const std::string propio = "0000";
    if (modo != "1")
        for (const char* t : {"LCF", "APT", "APL", "ARL", "TDB"}) Marcado(r, ix, t, nullptr);
    Unica(r, ix, "TPR");
    for (const char* t : {"LIT", "TRC", "BUL", "LPP", "LGP", "CPL", "DVD", "BNF", "DIB", "CIB",
                          "DBK", "MRK", "RGD", "LMSG"})
        Marcado(r, ix, t, &propio);
    return r;
}

FilasNrec Item(const Indice& ix, const std::string& secuencia) {
    const long k = std::strtol(secuencia.c_str(), nullptr, 10);
    if (k < 1 || static_cast<size_t>(k) > ix.articulos.size()) return {};
    const FilaNrec& art = *ix.articulos[static_cast<size_t>(k - 1)];
    const std::string item = Cuatro(Campo(art, "NART"));
    FilasNrec r = {{"OK"}, Fila("ART", art)};
    for (const char* t : {"LQA", "CPL", "DVD", "SRG", "BNF",  "SVL", "DSC", "DCN", "DBK", "MRK",
                          "RGD", "MMC", "CCM", "DCM", "LMSG", "ICT", "AFI", "CID", "RTL", "DSN"})
        Marcado(r, ix, t, &item);
    return r;
}

FilasNrec SubItem(const Indice& ix, const std::string& nart) {
    FilasNrec r = {{"OK"}};
    const std::string item = Cuatro(nart);
    Marcado(r, ix, "SBT", &item);
    return r;
}

std::string Fecha(const std::string& ddmmyyyy) {
    if (ddmmyyyy.size() != 8) return ddmmyyyy;
    return ddmmyyyy.substr(0, 2) + "/" + ddmmyyyy.substr(2, 2) + "/" + ddmmyyyy.substr(4);
}

}  // namespace

const std::vector<ColumnaSubida>& LayoutSubida(const std::string& tabla) {
    static const std::vector<ColumnaSubida> vacio;
    auto it = TodasSubidas().find(tabla);
    return it == TodasSubidas().end() ? vacio : it->second;
}

const std::vector<std::string>& LayoutNrec(const std::string& tabla) {
    static const std::vector<std::string> vacio;
    auto it = TodasNrec().find(tabla);
    return it == TodasNrec().end() ? vacio : it->second;
}

DeclaracionNrec DesdeSubidas(const std::vector<Subida>& subidas, const std::string& iddt,
                             const Otorgada& o) {
    DeclaracionNrec d;
    d.iddtext = o.iddtext;
    d.iddt = iddt;
    d.fecha = o.fecha;
    // The last upload of each table and item stands.
    std::map<std::pair<std::string, std::string>, std::vector<FilaNrec>> ultimas;
    for (const Subida& s : subidas) {
        for (const BloqueSubido& b : s.bloques) {
            if (b.cabecera.empty() || b.cabecera[0] != iddt) continue;
            const auto& layout = LayoutSubida(b.Tabla());
            if (layout.empty()) continue;
            const std::string item = b.cabecera.size() > 3 ? Cuatro(b.cabecera[3]) : "0000";
            std::vector<FilaNrec> filas;
            for (const auto& linea : b.filas) {
                FilaNrec f;
                for (size_t p = 0; p < layout.size() && p < linea.size(); ++p)
                    if (*layout[p].nombre)
                        f[layout[p].nombre] = layout[p].fecha ? Fecha(linea[p]) : linea[p];
                filas.push_back(std::move(f));
            }
            ultimas[{b.Tabla(), item}] = std::move(filas);
        }
    }
    for (auto& [clave, filas] : ultimas)
        for (FilaNrec& f : filas) d.tablas[clave.first].push_back(std::move(f));
    for (FilaNrec& f : d.tablas["DDT"]) {
        f["IDDTEXT"] = o.iddtext;
        f["CDDTCIRVIS"] = o.canal;
        f["CDDTRAMO"] = o.ramo;
        f["DDDTOFICIA"] = o.fecha;
        f["CDDTETA"] = o.estado;
    }
    return d;
}

FilasNrec RespuestaCabecera(const DeclaracionNrec& d, const std::string& modo) {
    return Cabecera(Indice(d), modo);
}

std::vector<std::string> ItemsNrec(const DeclaracionNrec& d) {
    std::vector<std::string> n;
    for (const FilaNrec* f : Indice(d).articulos) n.push_back(Campo(*f, "NART"));
    return n;
}

FilasNrec RespuestaItem(const DeclaracionNrec& d, const std::string& secuencia) {
    return Item(Indice(d), secuencia);
}

FilasNrec RespuestaSubItem(const DeclaracionNrec& d, const std::string& nart) {
    return SubItem(Indice(d), nart);
}

struct Reimpresiones::Servida {
    DeclaracionNrec d;
    Indice ix{d};
    explicit Servida(DeclaracionNrec decl) : d(std::move(decl)) {}
};

Reimpresiones::Reimpresiones(CustomsServer& server) {
    server.Handle("sd_nrec", [this](ServiceCall& call) { Atiende(call); });
}

Reimpresiones::~Reimpresiones() = default;

void Reimpresiones::Agrega(DeclaracionNrec d) {
    std::lock_guard lock(mutex_);
    declaraciones_.push_back(std::make_unique<Servida>(std::move(d)));
}

void Reimpresiones::Altera(Alteracion a) {
    std::lock_guard lock(mutex_);
    alteracion_ = std::move(a);
}

std::vector<Pedido> Reimpresiones::Pedidos() const {
    std::lock_guard lock(mutex_);
    return pedidos_;
}

void Reimpresiones::Atiende(ServiceCall& call) {
    Pedido pedido = LeePedido(call.request);
    std::lock_guard lock(mutex_);
    pedidos_.push_back(pedido);
    std::vector<std::string> linea = pedido.empty() ? std::vector<std::string>{} : pedido[0];
    linea.resize(5);
    FilasNrec r;
    for (const auto& s : declaraciones_) {
        const DeclaracionNrec& d = s->d;
        if (linea[0] == "DDT" && d.iddtext == linea[1]) r = Cabecera(s->ix, linea[3]);
        if (linea[0] == "ART" && d.iddt == linea[1]) r = Item(s->ix, linea[2]);
        if (linea[0] == "SBT" && d.iddt == linea[1]) r = SubItem(s->ix, linea[2]);
        if (!r.empty()) break;
    }
    if (r.empty()) r = {{"ERR", "Declaracion inexistente"}};
    if (alteracion_) alteracion_(linea, r);
    for (size_t l = 0; l < r.size(); ++l)
        for (size_t f = 0; f < r[l].size(); ++f)
            call.answer.SetField(static_cast<int16_t>(l), static_cast<int16_t>(f), r[l][f]);
}

}  // namespace testsupport
