#pragma once
// A declaration of five items for the total validation's tests: destination type IC04
// (17001IC04000001K, operation date 15/03/2024), cover FOB 1000, freight 50, insurance 100,
// the GEA rows of item types A, D and G (none for B), the reference rows the item rules read
// and the catalogue texts ("Mensaje n") of the messages the checks give.
//
// | item | type | what it holds                                                            |
// |------|------|--------------------------------------------------------------------------|
// | 0001 | A    | every field valid (FOB 400, insurance 40, freight 20)                    |
// | 0002 | A    | three failing fields: unit "99" (2101), adjustment to deduct -5 (4050),  |
// |      |      | provenance "999" (2090); FOB 300                                         |
// | 0003 | B    | a type without a GEA row; FOB 100                                        |
// | 0004 | G    | a group item (FOB 999, never summed)                                     |
// | 0005 | D    | associated to the group item 0004; FOB 200                               |
//
// Every item starts not validated ("I"); the non-"G" items' FOB adds up to the cover's.
#include <filesystem>
#include <string>

#include "core/Globales.h"

#include "rt/date.h"
#include "rt/decimal.h"
#include "testsupport/item_fixtures.h"
#include "testsupport/test_database.h"

namespace itemstest {

inline constexpr const char* kIddtCinco = "17001IC04000001K";
inline constexpr const char* kIstaCinco = "IC04";
inline constexpr const char* kFechaCinco = "15/03/2024";
// A tariff position whose check letter is right.
inline constexpr const char* kPosicionCinco = "8471.30.00.100G";
// The message numbers whose catalogue text the fixture holds.
inline constexpr int kMensajesCinco[] = {73,   491,  1043, 2000, 2010, 2020, 2021, 2022, 2030, 2031,
                                         2041, 2042, 2043, 2045, 2046, 2047, 2048, 2080, 2090, 2091,
                                         2092, 2093, 2095, 2101, 2121, 2122, 2130, 2131, 2134, 2135,
                                         2136, 2139, 2140, 2141, 2145, 2150, 2163, 2217, 4050, 9006,
                                         9008, 9017, 9071, 9072, 9073, 9074, 9075, 9076, 9082};

// The program-wide values of a run over the declaration: it is the one open, the TABON and
// STADDT codes are its fixture's, the batch log and the documents file go into `carpeta`.
inline void GlobalesCinco(const std::filesystem::path& carpeta) {
    Globales::gIddt = kIddtCinco;
    Globales::gTipoDest = kIstaCinco;
    Globales::gCodSi = "S";
    Globales::gCodNo = "N";
    Globales::gCodValido = "V";
    Globales::gCodInvalido = "I";
    Globales::gPathBatchLog = (carpeta / "BATCHLOG.LOG").string();
    Globales::gPathPresupDoc = (carpeta / "PRESUPDOC.TEKAL").string();
}

inline void DeclaracionCinco(testsupport::TestDatabase& tdb) {
    const rt::Date desde(2000, 1, 1), hasta(3001, 1, 1);
    auto dec = [](const char* t) { return rt::Variant(rt::Decimal::Parse(t)); };
    auto ptr = [&](const char* grupo, int opcion, const char* codigo, const char* desc) {
        tdb.Insert(
            "PTR",
            {{"ctpt", grupo}, {"aptr", int16_t(opcion)}, {"cptrnat", codigo}, {"lptrnat", desc}});
    };
    ptr("TABON", 1, "S", "SI");
    ptr("TABON", 2, "N", "NO");
    ptr("STADDT", 1, "V", "VALIDO");
    ptr("STADDT", 2, "I", "INVALIDO");
    int opcion = 1;
    for (const char* t : {"A", "B", "D", "G"}) ptr("TYPART", opcion++, t, t);
    for (int n : kMensajesCinco)
        tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});

    tdb.Insert("STA", {{"ISTA", kIstaCinco}, {"DSTAEFF", desde}, {"DSTAFIN", hasta}});
    for (const char* t : {"A", "B", "D", "G"})
        tdb.Insert("STR", {{"ISTA", kIstaCinco},
                           {"CSTRTYPART", t},
                           {"CSTRPROHIB", "N"},
                           {"DSTREFF", desde},
                           {"DSTRFIN", hasta}});
    tdb.Insert("PAY", {{"CPAY", "203"},
                       {"LPAYABR", "BRASIL"},
                       {"CPAYALA", "S"},
                       {"DPAYEFF", desde},
                       {"DPAYFIN", hasta}});
    for (const char* u : {"01", "07"})
        tdb.Insert("UMM", {{"CUMMUNTMSR", u}, {"DUMMEFF", desde}, {"DUMMFIN", hasta}});
    tdb.Insert("DEV", {{"CDEV", "DOL"}, {"DDEVEFF", desde}, {"DDEVFIN", hasta}});
    tdb.Insert("EST", {{"CESTCOD", "N"}, {"LDESCRI", "NUEVO"}});

    // Usage letters: what an item of type A, D or G must, may or must not carry (column
    // CARTTYP is the row's item type itself).
    const std::initializer_list<std::pair<std::string_view, rt::Variant>> letras = {
        {"NARTEXT", "O"},    {"IESPNCE", "O"},    {"IESPNALGAT", "P"}, {"CLISTA", "P"},
        {"CARTUSO", "F"},    {"CARTPAYORI", "O"}, {"CARTPAYPRC", "F"}, {"CARTPAGREGS", "F"},
        {"CARTCALDST", "F"}, {"MARTFOB", "O"},    {"MARTASS", "F"},    {"MARTFLE", "F"},
        {"MARTAJUINC", "F"}, {"MARTAJUDED", "F"}, {"MARTINSTMP", "V"}, {"MARTINSCON", "V"},
        {"MARTPREOFI", "P"}, {"CARTUNTDCL", "O"}, {"QARTUNTDCL", "O"}, {"QARTKGRNET", "O"},
        {"CARTCODEAN", "F"}};
    for (const char* t : {"A", "D", "G"}) testsupport::FilaGea(tdb, kIstaCinco, t, letras);

    tdb.Insert("DDT", {{"IDDT", kIddtCinco},
                       {"IDDTEXT", kIddtCinco},
                       {"ISTA", kIstaCinco},
                       {"CDDTIMPEXP", "I"},
                       {"MDDTFOB", dec("1000")},
                       {"MDDTFLE", dec("50")},
                       {"MDDTASS", dec("100")}});
    struct Item {
        const char *nart, *tipo, *unidad, *prc, *fob, *ass, *fle, *ded, *prdfin;
    };
    const Item items[] = {
        {"0001", "A", "07", "203", "400", "40", "20", "0", ""},
        {"0002", "A", "99", "999", "300", "30", "15", "-5", ""},
        {"0003", "B", "07", "203", "100", "10", "5", "0", ""},
        {"0004", "G", "07", "203", "999", "0", "0", "0", ""},
        {"0005", "D", "07", "203", "200", "20", "10", "0", "0004"},
    };
    for (const Item& i : items) {
        tdb.Insert("ART",
                   {{"IDDT", kIddtCinco},
                    {"NART", i.nart},
                    {"NARTEXT", i.nart},
                    {"CARTTYP", i.tipo},
                    {"CARTETA", "I"},
                    {"CARTSTUDEV", "I"},
                    {"IESPNCE", kPosicionCinco},
                    {"CARTPAYORI", "203"},
                    {"CARTPAYPRC", i.prc},
                    {"CARTUNTDCL", i.unidad},
                    {"QARTUNTDCL", dec("10")},
                    {"CARTUNTEST", "07"},
                    {"QARTUNTEST", dec("10")},
                    {"QARTKGRNET", dec("12")},
                    {"CARTUNDE", "N"},
                    {"MARTFOB", dec(i.fob)},
                    {"MARTASS", dec(i.ass)},
                    {"MARTFLE", dec(i.fle)},
                    {"MARTAJUDED", dec(i.ded)},
                    {"NARTPRDFIN", *i.prdfin ? rt::Variant(i.prdfin) : rt::Variant(rt::Null)}});
    }
}

}  // namespace itemstest
