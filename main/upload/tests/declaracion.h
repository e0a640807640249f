/*
 * Fills a test database with one complete declaration, so that code reading it finds rows in each
 * table it visits. The rows hang together by one identifier, stored under a differently named key
 * column in many tables; the PTR row is the exception and carries none. Where a table serves both
 * levels, item number "0000" marks the declaration's own row and "0001" the first item's. Several
 * tables hold a full row beside a sparse one, or rows inserted out of key order, so NULLs and
 * sorting come into play. Values repeat across tables on purpose of matching, so a change in one
 * place may need its counterpart changed.
 */
#pragma once
// A declaration with rows in every uploaded table: its cover, third party, documents,
// complementary data, liquidation and its lines, payments, guarantees, benefits, drawback,
// marks, rules, message marks, gross income, packages, and two items: 0001 with a row in
// every item table (and a cancellation the drawback rows match), 0002 with its ART row
// alone. Columns left out are NULL.
#include <string>

#include "rt/date.h"
#include "rt/decimal.h"
#include "testsupport/test_database.h"

namespace uploadtest {

// The DDT row holds the same identifier in pieces: "24", "001", "IC04", "000123" and "K" joined
// give 24001IC04000123K. Change them together.
inline constexpr const char* kId = "24001IC04000123K";
// Drawback, DCN and TDB rows refer to this identifier; no DDT row is inserted for it.
inline constexpr const char* kApu = "23001EC01000001A";  // the cancelled declaration

// Parses from text, so 99.999999 arrives as an exact decimal and not as the nearest binary
// fraction. Plain integers in the rows below stay integers.
inline rt::Variant Dec(const char* texto) {
    return rt::Variant(rt::Decimal::Parse(texto));
}

// Only inserts and removes nothing, so the tables should not already hold rows of this
// declaration. The tables must exist beforehand.
inline void Declaracion(testsupport::TestDatabase& tdb) {
    const std::string id = kId;
    // Besides its own identifier the row carries the keys ILIQ, IDVD, ICPL and IBNF, by which the
    // liquidation, document, complementary and benefit rows are found. They hold the same text
    // here, so a join by the wrong one of them would go unnoticed with this data.
    tdb.Insert("DDT", {{"IDDTEXT", id},
                       {"IDDT", id},
                       {"ISTA", "IC04"},
                       {"ILIQ", id},
                       {"IDVD", id},
                       {"ICPL", id},
                       {"IBNF", id},
                       {"CDDTEXE", "24"},
                       {"CDDTBUR", "001"},
                       {"CDDTTYPDEC", "IC04"},
                       {"NDDTSEQ", "000123"},
                       {"CDDTLTECLE", "K"},
                       {"CDDTAGR", "20111111112"},
                       {"QDDTPDSBRT", Dec("12.5")},
                       {"MDDTFOB", Dec("1234.5")},
                       {"DDDTDJV", rt::Date(2024, 3, 15)},
                       {"CDDTIVA", "S"},
                       {"CDDTTIN", "T"}});
    // The apostrophe in the name ends a quoted SQL text early unless it is doubled or passed as a
    // parameter. The number is the one in CDDTAGR above.
    tdb.Insert("TRC", {{"IDDT", id},
                       {"CTRCTIPDOC", "80"},
                       {"CTRCNUMDOC", "20111111112"},
                       {"LTRCNOMBRE", "O'BRIEN SA"}});
    // Three document rows follow: two of the declaration, one presented with a reference and one
    // not, and a third for item 0001.
    tdb.Insert("DVD", {{"IDVD", id},
                       {"NART", "0000"},
                       {"CDVDDOC", "FAC"},
                       {"CDVDPRSDOC", "S"},
                       {"LDVDREFDOC", "A-1"}});
    // No reference is given, so LDVDREFDOC is NULL and not an empty text.
    tdb.Insert("DVD", {{"IDVD", id}, {"NART", "0000"}, {"CDVDDOC", "CO"}, {"CDVDPRSDOC", "N"}});
    tdb.Insert("DVD", {{"IDVD", id},
                       {"NART", "0001"},
                       {"CDVDDOC", "LIC"},
                       {"CDVDPRSDOC", "S"},
                       {"LDVDREFDOC", "L-9"}});
    // MCPL holds text: "150" here looks like a number, while the item's row has "X", which cannot
    // be converted to one.
    tdb.Insert(
        "CPL",
        {{"ICPL", id}, {"NART", "0000"}, {"CCPL", "ZCP1"}, {"ICPLDIF", "01"}, {"MCPL", "150"}});
    // ICPLDIF is left NULL here, unlike in the declaration's row.
    tdb.Insert("CPL", {{"ICPL", id}, {"NART", "0001"}, {"CCPL", "ZCP2"}, {"MCPL", "X"}});
    // NAPLCOM is a number and DAPLCRE a date, so this row passes through other conversions than
    // the text columns.
    tdb.Insert("APL",
               {{"ILIQ", id}, {"CAPLCOM", "A"}, {"NAPLCOM", 3}, {"DAPLCRE", rt::Date(2024, 3, 1)}});
    tdb.Insert("APT",
               {{"ILIQ", id}, {"CAPTCOM", "T"}, {"CAPTTAX", "010"}, {"MAPTPAG", Dec("15.5")}});
    tdb.Insert(
        "DEP",
        {{"ILIQ", id}, {"MDEPIMPDEV", Dec("1234.56")}, {"IDEPPAG", "P1"}, {"CDEPTAX", "011"}});
    // Three package rows, each with fewer columns than the one before. The quantities agree with
    // the ranges: "1-10" with 10 and "11-12" with 2; with the last row's 1 the QBULDSO total is
    // 13.
    tdb.Insert("BUL", {{"IDDT", id},
                       {"NBULLIG", "1"},
                       {"CBULNATEMB", "01"},
                       {"CBULEXT", "CAJ"},
                       {"LBULNUMCLS", "1-10"},
                       {"QBULDSO", 10},
                       {"QBULUMMBRT", Dec("12.5")},
                       {"CBULUNTMSR", "KG"},
                       {"QBULDECLAR", 10},
                       {"QBULDSP", 10}});
    // The unit is set but QBULUMMBRT is NULL, so a unit does not imply a quantity.
    tdb.Insert("BUL", {{"IDDT", id},
                       {"NBULLIG", "2"},
                       {"CBULNATEMB", "02"},
                       {"LBULNUMCLS", "11-12"},
                       {"QBULDSO", 2},
                       {"CBULUNTMSR", "KG"}});
    // Neither a range nor a unit: the barest package row.
    tdb.Insert("BUL", {{"IDDT", id}, {"NBULLIG", "3"}, {"CBULNATEMB", "03"}, {"QBULDSO", 1}});
    // NLIQSEQ is the number 123, while DDT keeps the same sequence as the text "000123"; comparing
    // the two needs the zeros added or dropped. The year and the office repeat those of the
    // declaration.
    tdb.Insert("LIQ", {{"ILIQ", id},
                       {"CLIQEXE", "24"},
                       {"CLIQBUR", "001"},
                       {"NLIQSEQ", 123},
                       {"CLIQMON", "DOL"},
                       {"DLIQEMI", rt::Date(2024, 3, 15)},
                       {"MLIQ", Dec("100.5")}});
    // MLITSAL is a stored zero, which is not the same as the NULL of a column left out.
    tdb.Insert("LIT", {{"ILIQ", id},
                       {"CLITTAX", "010"},
                       {"CLITTYP", "1"},
                       {"MLIT", Dec("50")},
                       {"MLITSAL", Dec("0")}});
    // The amount equals MLIQ of the liquidation, 100.5. The year has four digits here, "2024",
    // against the two of CDDTEXE.
    tdb.Insert("LPP", {{"IDDT", id},
                       {"CLPPTIPCTA", "CC"},
                       {"CLPPMDPAGO", "EF"},
                       {"CLPPBOL", "B-1"},
                       {"MLPPIMPPAG", Dec("100.5")},
                       {"CLPPEXE", "2024"}});
    tdb.Insert("LGP",
               {{"IDDT", id}, {"CLGPGAR", "G-1"}, {"CLGPMOT", "M1"}, {"MLGPIMPGAR", Dec("10")}});
    tdb.Insert("LCF", {{"IDDT", id},
                       {"ILCF", "L1"},
                       {"CLCFDGI", "D"},
                       {"CLCFTAX", "010"},
                       {"MLCFIMPPAG", Dec("5")}});
    // The coefficient, 250, lies above 100, so code that takes 100 as the ceiling would show it.
    tdb.Insert("BNF", {{"IBNF", id},
                       {"NART", "0000"},
                       {"CBNFTAX", "010"},
                       {"MBNF", Dec("1")},
                       {"MBNFBAS", Dec("2")},
                       {"MBNFCOEFIC", Dec("250")}});
    // Six decimals: rounded to two places 99.999999 becomes 100.00, so the value shows whether the
    // precision is kept.
    tdb.Insert("BNF", {{"IBNF", id},
                       {"NART", "0001"},
                       {"CBNFTAX", "011"},
                       {"MBNF", Dec("3")},
                       {"MBNFBAS", Dec("4")},
                       {"MBNFCOEFIC", Dec("99.999999")}});
    // Found by IBNC, a key the DDT row does not carry, and without an item number.
    tdb.Insert("BNC", {{"IBNC", id},
                       {"CBNCTAX", "010"},
                       {"MBNC", Dec("1.5")},
                       {"MBNCBAS", Dec("2")},
                       {"MBNCCOEFIC", Dec("0.5")}});
    // The declaration's row writes the reason as "NULO" and the item's as "nulo"; a comparison
    // that minds case treats them differently. MLQABOC is NULL here and set in the item's row.
    tdb.Insert("LQA", {{"ILIQ", id},
                       {"NART", "0000"},
                       {"CLQATAX", "010"},
                       {"CLQATYP", "1"},
                       {"CLQAMOTGAR", "NULO"},
                       {"QLQACOEFIC", Dec("100")},
                       {"MLQA", Dec("10")},
                       {"MLQABAS", Dec("20")}});
    tdb.Insert("LQA", {{"ILIQ", id},
                       {"NART", "0001"},
                       {"CLQATAX", "011"},
                       {"CLQATYP", "1"},
                       {"CLQAMOTGAR", "nulo"},
                       {"QLQACOEFIC", Dec("99.5")},
                       {"MLQA", Dec("1")},
                       {"MLQABOC", Dec("2")},
                       {"MLQABAS", Dec("3")}});
    // Drawback: a declaration row, an item row matching the cancellation, one matching none.
    tdb.Insert("DBK", {{"IDBK", id},
                       {"NDBKARTE", "0000"},
                       {"IDBKAPU", kApu},
                       {"NDBKARTI", "0001"},
                       {"NDBKSBTI", "0000"},
                       {"CDBKNCM", "0101.10.00"},
                       {"CDBKTAX", "630"},
                       {"MDBKTAX", Dec("7.5")}});
    // Agrees with TDB row T1 in declaration, item 0001, cancelled identifier, cancelled item 0001
    // and sub-item 0000. The registration date is 29 February, valid because 2024 is a leap year.
    tdb.Insert("DBK", {{"IDBK", id},
                       {"NDBKARTE", "0001"},
                       {"IDBKAPU", kApu},
                       {"NDBKARTI", "0001"},
                       {"NDBKSBTI", "0000"},
                       {"CDBKNCM", "0101.10.00"},
                       {"CDBKTAX", "630"},
                       {"MDBKTAX", Dec("2")},
                       {"DDBKREG", rt::Date(2024, 2, 29)}});
    // Names another cancelled declaration, 23001EC01000009Z, which no TDB row mentions. Its
    // cancelled item 0002 does occur in T2, so a match by item alone would wrongly pair the two.
    tdb.Insert("DBK", {{"IDBK", id},
                       {"NDBKARTE", "0001"},
                       {"IDBKAPU", "23001EC01000009Z"},
                       {"NDBKARTI", "0002"},
                       {"NDBKSBTI", "0000"},
                       {"CDBKTAX", "632"},
                       {"MDBKTAX", Dec("1")}});
    // Keyed by ICDB, again with the declaration's own identifier.
    tdb.Insert("CDB", {{"ICDB", id},
                       {"CCDBRESOL", "R-1"},
                       {"DCDBCRE", rt::Date(2024, 1, 10)},
                       {"MCDB", Dec("100")},
                       {"CCDBETA", "A"}});
    tdb.Insert("MRK", {{"IDDT", id},
                       {"NART", "0000"},
                       {"KRGLID", "K1"},
                       {"MARCA", "MARCA1"},
                       {"VALOR", Dec("1")}});
    // VALOR is NULL here. The MMC row further down carries the same mark on the same item with a
    // value of 1.
    tdb.Insert("MRK", {{"IDDT", id}, {"NART", "0001"}, {"KRGLID", "K2"}, {"MARCA", "MRCPAC"}});
    // One rule for the declaration and two for item 0001, numbered 1 to 3 in corrida.
    tdb.Insert("RGD",
               {{"IDDT", id}, {"NART", "0000"}, {"KRGLID", "R1"}, {"AZAR", "5"}, {"corrida", 1}});
    tdb.Insert("RGD",
               {{"IDDT", id}, {"NART", "0001"}, {"KRGLID", "R2"}, {"AZAR", "7"}, {"corrida", 2}});
    // No AZAR, so the second rule of the same item has NULL where the first has "7".
    tdb.Insert("RGD", {{"IDDT", id}, {"NART", "0001"}, {"KRGLID", "R3"}, {"corrida", 3}});
    tdb.Insert("LMSG", {{"IDDT", id}, {"NART", "0000"}, {"CLMSGTPL", "M1"}, {"CLMSGRID", "1"}});
    tdb.Insert("LMSG", {{"IDDT", id}, {"NART", "0001"}, {"CLMSGTPL", "M2"}, {"CLMSGRID", "2"}});
    tdb.Insert("CIB", {{"IDDT", id},
                       {"CCIBSTUIB", "V"},
                       {"CCIBEXENTO", "N"},
                       {"CCIBINSCON", "S"},
                       {"CCIBNUMINS", "901-1"}});
    // The two coefficients, 0.5 each, add up to 1. Only the first row sets CDIBVEN.
    tdb.Insert("DIB",
               {{"IDDT", id}, {"CDIBJURIS", "901"}, {"QDIBCOEFIC", Dec("0.5")}, {"CDIBVEN", "V"}});
    tdb.Insert("DIB", {{"IDDT", id}, {"CDIBJURIS", "902"}, {"QDIBCOEFIC", Dec("0.5")}});

    // Item 0001 and its tables.
    tdb.Insert("ART", {{"IDDT", id},
                       {"NART", "0001"},
                       {"NARTEXT", "0001"},
                       {"CARTTYP", "N"},
                       {"IESPNCE", "0101.10.00.000A"},
                       {"QARTKGRNET", Dec("12.3456")},
                       {"CARTPAYORI", "200"},
                       {"QARTUNTDCL", Dec("10")},
                       {"MARTFOB", Dec("1000")},
                       {"MARTUNITAR", Dec("100")},
                       {"QARTVALST", Dec("1.5")}});
    // Found by ISRG together with the item number.
    tdb.Insert("SRG", {{"ISRG", id}, {"NART", "0001"}, {"CSRG", "A1"}});
    // Sub-item 0001 goes in before 0000, so insertion order is not key order. Their FOB values,
    // 400 and 600, add up to the item's 1000.
    tdb.Insert("SBT", {{"IDDT", id},
                       {"NART", "0001"},
                       {"ISBT", "0001"},
                       {"MSBTFOB", Dec("400")},
                       {"MSBTUNITAR", Dec("40")}});
    // Complements the row above: QSBTVALST is set and MSBTUNITAR is NULL, the other way round from
    // sub-item 0001.
    tdb.Insert("SBT", {{"IDDT", id},
                       {"NART", "0001"},
                       {"ISBT", "0000"},
                       {"MSBTFOB", Dec("600")},
                       {"QSBTVALST", Dec("2")}});
    tdb.Insert("MAPL", {{"IDDT", id}, {"NART", "0001"}, {"CMOD", 1}, {"CMOT", "M"}});
    tdb.Insert("ICT",
               {{"IDDT", id}, {"NART", "0001"}, {"ISBT", "0000"}, {"CCTG", "C1"}, {"CICT", "V1"}});
    // CAFIPARA is text although it looks like an amount, while QAFICANC is a true decimal.
    tdb.Insert("AFI", {{"IDDT", id},
                       {"NART", "0001"},
                       {"CAFIPARA", "1234.56"},
                       {"IAFIDOC", "F-1"},
                       {"QAFICANC", Dec("2")}});
    tdb.Insert(
        "CID",
        {{"IDDT", id}, {"NART", "0001"}, {"IETI", "ETI1"}, {"NIIMORDEN", 2}, {"NCIDSRES", 1}});
    // Block 2 is inserted before block 1. Read in NDSNBLQ order the description is "A" then "B";
    // in insertion order it would come out reversed.
    tdb.Insert(
        "DSN",
        {{"IDDT", id}, {"NART", "0001"}, {"ISBT", "0000"}, {"NDSNBLQ", 2}, {"CDSNDSC", "B"}});
    tdb.Insert(
        "DSN",
        {{"IDDT", id}, {"NART", "0001"}, {"ISBT", "0000"}, {"NDSNBLQ", 1}, {"CDSNDSC", "A"}});
    tdb.Insert(
        "RTL",
        {{"IDDT", id}, {"NART", "0001"}, {"ISBT", "0000"}, {"CRTLROT", "R1"}, {"CRTLVALOR", "V"}});
    // Points at item 0001, sub-item 0000 of the cancelled declaration, as T1 below does, and both
    // give the quantity 5. IDCNESPNCE repeats the position of item 0001.
    tdb.Insert("DCN", {{"IDCN", id},
                       {"NDCNART", "0001"},
                       {"IDCNAPU", kApu},
                       {"NDCNARTAPU", "0001"},
                       {"NDCNSBTAPU", "0000"},
                       {"IDCNESPNCE", "0101.10.00.000A"},
                       {"QDCNAPU", Dec("5")},
                       {"CDCNEXPAPU", "EXP-1"},
                       {"NDCNORDEN", Dec("7")},
                       {"CDCNRESOL", "CERT-1"},
                       {"QDCNCONF", Dec("1.5")}});
    tdb.Insert("TDB", {{"ITDB", "T1"},
                       {"ITDBIDDTE", id},
                       {"NTDBARTE", "0001"},
                       {"ITDBEXTI", kApu},
                       {"NTDBARTI", "0001"},
                       {"NTDBSBTI", "0000"},
                       {"QTDB", Dec("5")},
                       {"MTDBDER", Dec("1.25")},
                       {"CTDBUMME", "KG"}});
    // Differs from T1 in the cancelled item, 0002, for which no drawback row of this cancelled
    // declaration exists. Only T1 therefore finds a partner when all the key columns are compared.
    tdb.Insert("TDB", {{"ITDB", "T2"},
                       {"ITDBIDDTE", id},
                       {"NTDBARTE", "0001"},
                       {"ITDBEXTI", kApu},
                       {"NTDBARTI", "0002"},
                       {"NTDBSBTI", "0000"},
                       {"QTDB", Dec("9")}});
    // PAC/origin: a mark of the MRCMER family on item 0001, and its three tables.
    tdb.Insert("PTR",
               {{"ctpt", "MRCMER"}, {"aptr", int16_t(1)}, {"cptrnat", "X"}, {"lptrnat", "MRCPAC"}});
    // The mark must be the text in the PTR row's lptrnat, which places it in the MRCMER family.
    tdb.Insert("MMC", {{"IDDT", id},
                       {"NART", "0001"},
                       {"MARCA", "MRCPAC"},
                       {"VALOR", Dec("1")},
                       {"DESARROLLO", 1}});
    tdb.Insert("CCM", {{"IDDT", id},
                       {"NART", "0001"},
                       {"CCCM", "C9"},
                       {"MCCM", "ABC"},
                       {"DESARROLLO", 2},
                       {"CCCMNART", "0001"}});
    // Three texts are longer than in the next row: CIDCM has 18 characters against 15, CDCMPAYPAC
    // 4 against 3 and CDCMUNTEST 3 against 2. QDCMUNTEST is NULL.
    tdb.Insert("DCM", {{"IDDT", id},
                       {"NART", "0001"},
                       {"CIDCM", "23001PAC0000001XYZ"},
                       {"CDCMNART", "0001"},
                       {"CDCMPAYPAC", "2001"},
                       {"DESARROLLO", 1},
                       {"CDCMUNTEST", "KGX"}});
    // The item number is "7", without leading zeros, and no ART row has it. CDCMNART runs to 19
    // characters where the other row has four, so column widths and padding both matter.
    tdb.Insert("DCM", {{"IDDT", id},
                       {"NART", "7"},
                       {"CIDCM", "23001PAC0000002"},
                       {"CDCMNART", "0123456789012345678"},
                       {"CDCMPAYPAC", "200"},
                       {"DESARROLLO", 2},
                       {"CDCMUNTEST", "KG"},
                       {"QDCMUNTEST", Dec("3")}});

    // Item 0002: its ART row alone.
    tdb.Insert("ART", {{"IDDT", id}, {"NART", "0002"}, {"NARTEXT", "0002"}, {"CARTTYP", "N"}});
}

}  // namespace uploadtest
