// The Mercosur origin rules as tables of cases: each partner's export-document and PAC/ROM
// numbers at operation year 2024 and while not connected ("30/12/3000"), the Brazilian rule
// by ROMBRASIL, the Chilean and Bolivian switches, and the item of the export document by
// the country's FORMRC row.
#include <gtest/gtest.h>

#include <string>

#include "certification/Mercosur.h"
#include "core/Globales.h"
#include "core/testing/core_db.h"

namespace {

// A non-empty starting text for the error argument, so that a rule that clears the text on
// acceptance is told apart from one that leaves it alone. An empty string could not show that
// difference.
constexpr const char* kIntacto = "sin tocar";

// Partner country codes of the fixture.
constexpr const char* kBrasil = "203";
constexpr const char* kUruguay = "225";
constexpr const char* kParaguay = "221";
constexpr const char* kChile = "208";
constexpr const char* kBolivia = "202";
constexpr const char* kEcuador = "210";
// Has a name in PAYMRC but no number rule, unlike code 200, which has no row at all. Both are
// accepted, and the tests keep the two cases apart.
constexpr const char* kOtroSocio = "299";

class MercosurBase : public coretest::CoreDb {
  protected:
    using coretest::CoreDb::CoreDb;
    void SetUp() override {
        // The base prepares the database first, since the date and the rows below are set on top
        // of it.
        CoreDb::SetUp();
        Globales::gCodSi = "S";
        Globales::gCodNo = "N";
        // Fixes the upper end of the year windows. With 2024, a Uruguayan number of 2023 passes
        // and one of 2025 is refused with 9178.
        db->SetOperDate("15/03/2024");
        // Each message number expected in the tables needs its row here, because the expected text
        // is built as the number, a dash and "Mensaje" with the number again. A new case with
        // another message must extend this list, or its text comparison fails.
        for (int n : {814,  1022, 9160, 9161, 9162, 9163, 9164, 9165, 9166, 9167,
                      9168, 9169, 9170, 9171, 9172, 9178, 9197, 9198, 9199, 9200,
                      9201, 9202, 9207, 9208, 9209, 9210, 9211, 9215, 9216})
            tdb.Insert("ERR", {{"NUMERO", n}, {"MENSAJE", "Mensaje " + std::to_string(n)}});
        int opcion = 0;
        // The first element spells out std::pair so that the type of the whole list can be
        // deduced; the later ones convert to it. The names matter as much as the codes, since the
        // rule is chosen by the country name.
        for (auto [codigo, nombre] : {std::pair{kBrasil, "BRASIL"},
                                      {kUruguay, "URUGUAY"},
                                      {kParaguay, "PARAGUAY"},
                                      {kChile, "CHILE"},
                                      {kBolivia, "BOLIVIA"},
                                      {kEcuador, "ECUADOR"},
                                      {kOtroSocio, "VENEZUELA"}})
            Ptr("PAYMRC", ++opcion, codigo, nombre);
        // One row per lookup, so that other codes serve as refusals: office 202 for Bolivia,
        // district 999 and regime 41 for Ecuador are not in these tables.
        Ptr("ADUBOL", 1, "201", "La Paz");
        Ptr("ECUDIS", 1, "028", "Guayaquil");
        Ptr("ECUREG", 1, "40", "Exportación");
    }
    // Replaces the row instead of adding one, so a loop can move from one code to the next with at
    // most one ROMBRASIL row in place. A null code leaves the table without a row, which is a case
    // of its own.
    void Rom(const char* codigo) {
        tdb.Exec("DELETE FROM PTR WHERE ctpt = 'ROMBRASIL'");
        if (codigo) Ptr("ROMBRASIL", 1, codigo, "");
    }
    // Leaves exactly one row for the group, on or off. The state without a row is not reachable
    // from here; the Chilean test deletes the row itself.
    void Interruptor(const char* grupo, bool encendido) {
        tdb.Exec("DELETE FROM PTR WHERE ctpt = ?", {grupo});
        Ptr(grupo, 1, encendido ? "S" : "N", "");
    }
    // Keeps at most one FORMRC row, for one country at a time. A null picture removes the row and
    // ignores the kind and the obligation, which are then not stored anywhere.
    void Formato(const char* pais, const char* picture, const char* tipo, const char* obligado) {
        tdb.Exec("DELETE FROM PTR WHERE ctpt = 'FORMRC'");
        if (picture)
            tdb.Insert("PTR", {{"ctpt", "FORMRC"},
                               {"aptr", int16_t(1)},
                               {"cptrnat", pais},
                               {"lptrnat", picture},
                               {"lptrori", tipo},
                               {"lptrnatobj", obligado}});
    }
    // The error text a rule answers with message n; kIntacto for an acceptance.
    static std::string Esperado(int n) {
        // Turns the number 0 of a case table into the untouched text, so that one comparison
        // covers both acceptance and refusal.
        return n == 0 ? kIntacto : std::to_string(n) + " - Mensaje " + std::to_string(n);
    }
};

class Mercosur : public testsupport::OnEngine<MercosurBase> {};

// ---- Numbers, through the two dispatchers ----

enum Regla { kDoc, kPac };

// One row of a number table. The message number also gives the expected answer: 0 means true with
// the error text untouched, anything else means false with that message.
struct CasoNumero {
    const char* numero;
    Regla regla;
    const char* pais;
    int mensaje;  // 0: accepted
};

// Runs one case through the dispatcher of its rule and checks the answer and the text together. It
// is a free function, so it cannot reach the protected Esperado of the fixture and builds the same
// text itself.
void Comprueba(const CasoNumero& c) {
    std::string error = kIntacto;
    const bool ok = c.regla == kDoc ? BatchFnc::ValidaFormatoDocMercosur(c.numero, c.pais, error)
                                    : BatchFnc::ValidaFormatoPACMercosur(c.numero, c.pais, error);
    // The trace is set before the expectations, so a failure inside a loop names the rule, the
    // country and the number that caused it.
    SCOPED_TRACE(std::string(c.regla == kDoc ? "doc " : "pac ") + c.pais + " " + c.numero);
    EXPECT_EQ(ok, c.mensaje == 0);
    EXPECT_EQ(error, c.mensaje == 0
                         ? std::string(kIntacto)
                         : std::to_string(c.mensaje) + " - Mensaje " + std::to_string(c.mensaje));
}

TEST_P(Mercosur, TheCountryNameChoosesTheRule) {
    EXPECT_EQ(BatchFnc::DescPaisMercosur(kParaguay), "PARAGUAY");
    EXPECT_EQ(BatchFnc::DescPaisMercosur("200"), "");
    EXPECT_EQ(BatchFnc::DescPaisMercosur(""), "");
    // With this code Brazil has an active rule, so the acceptances below come from the country and
    // not from a switched-off test.
    Rom("1");
    // No partner, an empty code, a partner without a rule and Ecuador's PAC/ROM numbers
    // answer true with the error text untouched.
    for (const CasoNumero& c : {CasoNumero{"x", kDoc, "200", 0},
                                {"x", kPac, "200", 0},
                                {"x", kDoc, "", 0},
                                {"x", kPac, "", 0},
                                {"x", kDoc, kOtroSocio, 0},
                                {"x", kPac, kOtroSocio, 0},
                                {"x", kPac, kEcuador, 0},
                                {"x", kDoc, kEcuador, 9207}})
        Comprueba(c);
}

// Three forms of behaviour: code 1 takes the eleven-digit number, 3 the fourteen-character one
// with BR, and 2 takes either. The refusals also show the order of the checks under code 1: length
// (9160), digits (9161), year (9162), check digit (9163). Under code 2 a wrong check digit answers
// 9215 for the short form but 9163 for the long one.
TEST_P(Mercosur, BrazilFollowsRombrasil) {
    struct Caso {
        const char* rom;  // nullptr: no ROMBRASIL row
        CasoNumero caso;
    } casos[] = {
        {"1", {"22300000016", kDoc, kBrasil, 0}},
        {"1", {"22300000017", kDoc, kBrasil, 9163}},
        {"1", {"20400000016", kDoc, kBrasil, 9162}},
        {"1", {"22500000016", kDoc, kBrasil, 9162}},
        {"1", {"12300000016", kDoc, kBrasil, 9162}},
        {"1", {"2230000001", kDoc, kBrasil, 9160}},
        {"1", {"2230000001A", kDoc, kBrasil, 9161}},
        {"1", {"22300000000", kDoc, kBrasil, 9163}},
        {"1", {"23BR0000000017", kDoc, kBrasil, 9160}},
        // PAC/ROM numbers weigh differently, whatever ROMBRASIL says.
        {"1", {"22300000015", kPac, kBrasil, 0}},
        {"1", {"22300000016", kPac, kBrasil, 9163}},
        {"3", {"22300000015", kPac, kBrasil, 0}},
        {"3", {"23BR0000000017", kDoc, kBrasil, 0}},
        {"3", {"23br0000000017", kDoc, kBrasil, 9216}},
        {"3", {"16BR0000000017", kDoc, kBrasil, 9162}},
        {"3", {"25BR0000000017", kDoc, kBrasil, 9162}},
        {"3", {"2XBR0000000017", kDoc, kBrasil, 9216}},
        {"3", {"23BR000000001X", kDoc, kBrasil, 9216}},
        {"3", {"23BR0000000000", kDoc, kBrasil, 9216}},
        {"3", {"23BR0000000018", kDoc, kBrasil, 9163}},
        {"3", {"22300000016", kDoc, kBrasil, 9215}},
        {"2", {"22300000016", kDoc, kBrasil, 0}},
        {"2", {"23BR0000000017", kDoc, kBrasil, 0}},
        {"2", {"22300000017", kDoc, kBrasil, 9215}},
        {"2", {"23BR0000000018", kDoc, kBrasil, 9163}},
        // Any other code, or no row, tests nothing.
        {"4", {"123", kDoc, kBrasil, 0}},
        {nullptr, {"123", kDoc, kBrasil, 0}},
    };
    for (const Caso& c : casos) {
        // The row is rewritten for each case, because neighbouring cases differ in the code and a
        // leftover row would choose the wrong format.
        Rom(c.rom);
        SCOPED_TRACE(c.rom ? c.rom : "no row");
        Comprueba(c.caso);
    }
}

TEST_P(Mercosur, UruguayParaguayAndEcuador) {
    // The Uruguayan pairs sit on the edges of the ranges: 499999 and 500000 swap their answers
    // between document and PAC/ROM, and 000000 is refused for PAC/ROM. For Paraguay, the first
    // fifteen character codes of 05001EC01000001J add up to 768, which leaves 9 when divided by
    // 23, and J stands nine letters after A. An Ecuadorian number reads as district 028, year
    // 2015, regime 40 and eight digits, each part with its own message.
    for (const CasoNumero& c : {
             CasoNumero{"2023500000", kDoc, kUruguay, 0},
             {"2023750000", kDoc, kUruguay, 0},
             {"2023659999", kDoc, kUruguay, 0},
             {"2023499999", kDoc, kUruguay, 9172},
             {"2023700000", kDoc, kUruguay, 9172},
             {"2004500000", kDoc, kUruguay, 9178},
             {"2025500000", kDoc, kUruguay, 9178},
             {"20A3500000", kDoc, kUruguay, 9178},
             {"202350000", kDoc, kUruguay, 9169},
             {"20235A0000", kDoc, kUruguay, 9170},
             {"2023000001", kPac, kUruguay, 0},
             {"2023499999", kPac, kUruguay, 0},
             {"2023000000", kPac, kUruguay, 9171},
             {"2023500000", kPac, kUruguay, 9171},
             // Paraguay: one rule for both numbers; the letter is the sum of the codes mod 23.
             {"05001EC01000001J", kDoc, kParaguay, 0},
             {"05001EC01000001J", kPac, kParaguay, 0},
             {"05001ZZZZ000001V", kDoc, kParaguay, 0},
             {"05001EC01000001K", kDoc, kParaguay, 9168},
             {"04001EC01000001J", kDoc, kParaguay, 9165},
             {"25001EC01000001J", kPac, kParaguay, 9165},
             {"0A001EC01000001J", kDoc, kParaguay, 9165},
             {"050A1EC01000001J", kDoc, kParaguay, 9166},
             {"05001EC01X00001J", kDoc, kParaguay, 9167},
             {"05001EC01000001", kDoc, kParaguay, 9164},
             {"02820154000001234", kDoc, kEcuador, 0},
             {"02820124000001234", kDoc, kEcuador, 9209},
             {"02820254000001234", kDoc, kEcuador, 9209},
             {"0282A154000001234", kDoc, kEcuador, 9209},
             {"99920154000001234", kDoc, kEcuador, 9208},
             {"02820154100001234", kDoc, kEcuador, 9210},
             {"0282015400000123A", kDoc, kEcuador, 9211},
             {"0282015400000123", kDoc, kEcuador, 9207},
         })
        Comprueba(c);
}

TEST_P(Mercosur, ChileByItsSwitch) {
    // With the switch on, the accepted cases fit the weights 2, 7, 6, 5, 4, 3, 2 and a check of 11
    // minus the remainder. 1234567 gives 106, remainder 7, check 4. 1000005 gives 12, remainder 1,
    // so 10, written K. 1000013 gives 11, remainder 0, so 11, written 0. A lower-case k is
    // refused.
    Interruptor("CTRLDECCHI", true);
    for (const CasoNumero& c : {
             CasoNumero{"12345674", kDoc, kChile, 0},
             {"1000005K", kDoc, kChile, 0},
             {"10000130", kDoc, kChile, 0},
             {"1000005k", kDoc, kChile, 9199},
             {"12345675", kDoc, kChile, 9199},
             {"1234567", kDoc, kChile, 9197},
             {"123456A4", kDoc, kChile, 9198},
             {"1234567890", kPac, kChile, 0},
             {"123456789", kPac, kChile, 9200},
             {"12345678A0", kPac, kChile, 9198},
         })
        Comprueba(c);
    // Off, or without its row: the seven-digit sum plus the check digit is a multiple of 11.
    for (bool fila : {true, false}) {
        // A row that says no and a missing row must behave alike, so the same table runs under
        // both states.
        if (fila)
            Interruptor("CTRLDECCHI", false);
        else
            tdb.Exec("DELETE FROM PTR WHERE ctpt = 'CTRLDECCHI'");
        // These cases fit the weights 3, 2, 7, 6, 5, 4, 3: 7654321 gives 118, and its check digit
        // 3 makes 121, which is 11 times 11. K is refused here, and 12345674, accepted with the
        // switch on, is refused too.
        for (const CasoNumero& c : {
                 CasoNumero{"76543213", kDoc, kChile, 0},
                 {"10000150", kDoc, kChile, 0},
                 {"1234567K", kDoc, kChile, 9199},
                 {"12345670", kDoc, kChile, 9199},
                 {"10000155", kDoc, kChile, 9199},
                 {"12345674", kDoc, kChile, 9199},
             })
            Comprueba(c);
    }
}

TEST_P(Mercosur, BoliviaByItsSwitch) {
    // Bolivia has the same rule for both kinds of number, so the whole table runs through each
    // dispatcher.
    for (Regla r : {kDoc, kPac}) {
        // Switched off, only the shape counts: a wrong length gives 9201, a misplaced separator,
        // another letter or a non-digit gives 9202.
        Interruptor("CTRLDECBOL", false);
        for (const CasoNumero& c : {
                 CasoNumero{"2015/201/C-1234", r, kBolivia, 0},
                 {"2010/999/C-1234", r, kBolivia, 0},  // no year or office test
                 {"2015/201/C-12", r, kBolivia, 9201},
                 {"2015-201/C-1234", r, kBolivia, 9202},
                 {"2015/201/D-1234", r, kBolivia, 9202},
                 {"2015/201/C-123A", r, kBolivia, 9202},
             })
            Comprueba(c);
        // Switched on, the last part may have one to five digits, and the year and the office are
        // tested as well. 2015/201/C-12 changes from refused to accepted, while 2010 as year now
        // fails. All refusals here share 9202.
        Interruptor("CTRLDECBOL", true);
        for (const CasoNumero& c : {
                 CasoNumero{"2015/201/C-12", r, kBolivia, 0},
                 {"2015/201/C-1", r, kBolivia, 0},
                 {"2015/201/C-12345", r, kBolivia, 0},
                 {"2015/201/C-123456", r, kBolivia, 9202},
                 {"2015/201/C-", r, kBolivia, 9202},
                 {"2010/201/C-12", r, kBolivia, 9202},
                 {"2025/201/C-12", r, kBolivia, 9202},
                 {"2015/202/C-12", r, kBolivia, 9202},
                 {"2015/201-C-12", r, kBolivia, 9202},
                 {"2015/201/C-1A", r, kBolivia, 9202},
             })
            Comprueba(c);
    }
}

TEST_P(Mercosur, WhileNotConnectedTheYearWindowsReachTheYear3000) {
    db->SetOperDate("30/12/3000");
    // The year of a Bolivian number is tested only with this switch on, and the short number
    // 2999/201/C-12 would otherwise fail by its length.
    Interruptor("CTRLDECBOL", true);
    for (const char* rom : {"1", "3"}) {
        Rom(rom);
        for (const CasoNumero& c : {
                 // The expected message depends on the code: under 3 the eleven-digit form is
                 // refused by its shape (9215) before its year matters, and under 1 the BR form
                 // fails by its length (9160). The BR form with year 23, accepted at 2024, is
                 // refused on this date with 9162.
                 CasoNumero{"29900000013", kDoc, kBrasil, std::string(rom) == "1" ? 0 : 9215},
                 {"20400000016", kDoc, kBrasil, std::string(rom) == "1" ? 9162 : 9215},
                 {"23BR0000000017", kDoc, kBrasil, std::string(rom) == "1" ? 9160 : 9162},
                 {"17BR0000000017", kDoc, kBrasil, std::string(rom) == "1" ? 9160 : 9162},
             })
            Comprueba(c);
    }
    for (const CasoNumero& c : {
             CasoNumero{"29900000013", kPac, kBrasil, 0},
             {"2999500000", kDoc, kUruguay, 0},
             {"99001EC01000001W", kDoc, kParaguay, 0},
             {"2999/201/C-12", kPac, kBolivia, 0},
             {"02829994000001234", kDoc, kEcuador, 0},
         })
        Comprueba(c);
    // The same numbers are outside the window of 2024.
    db->SetOperDate("15/03/2024");
    // The loop above left the code at 3, under which 29900000013 would answer 9215 for its shape
    // instead of 9162 for its year.
    Rom("1");
    for (const CasoNumero& c : {
             CasoNumero{"29900000013", kDoc, kBrasil, 9162},
             {"2999500000", kDoc, kUruguay, 9178},
             {"99001EC01000001W", kDoc, kParaguay, 9165},
             {"2999/201/C-12", kPac, kBolivia, 9202},
             {"02829994000001234", kDoc, kEcuador, 9209},
         })
        Comprueba(c);
}

// ---- The item of the export document ----

TEST_P(Mercosur, FormrcShapesTheItemByItsKind) {
    // Kind O refuses an item made of zeros and, when obligatory, an empty one; 00000 fails even
    // when not obligatory. Kind P replaces any non-empty item with the picture. Kind V pads with
    // zeros on the left up to the picture's length, and only when obligatory: 12 becomes 0012,
    // while 12345 stays as it is. Any other kind, or no row, changes nothing.
    struct Caso {
        const char* picture;  // nullptr: the country has no FORMRC row
        const char* tipo;
        const char* obligado;
        const char* item;
        int mensaje;
        const char* despues;
    } casos[] = {
        {"0000", "O", "S", "", 1022, ""},      {"0000", "O", "S", "0000", 1022, "0000"},
        {"0000", "O", "S", "0", 1022, "0"},    {"0000", "O", "N", "12", 0, "12"},
        {"0000", "O", "S", "12", 0, "12"},     {"0000", "P", "S", "12", 0, "0000"},
        {"0000", "P", "N", "ABC", 0, "0000"},  {"0000", "P", "S", "", 0, ""},
        {"0000", "V", "S", "12", 0, "0012"},   {"0000", "V", "S", "12345", 0, "12345"},
        {"0000", "V", "S", "", 0, ""},         {"0000", "V", "N", "12", 0, "12"},
        {"000", "O", "S", "000", 1022, "000"}, {"000", "O", "S", "7", 0, "7"},
        {"000", "O", "N", "0007", 0, "0007"},  {"000", "O", "N", "00000", 1022, "00000"},
        {"000", "P", "S", "7", 0, "000"},      {"000", "V", "S", "7", 0, "007"},
        {"000", "V", "S", "0012", 0, "0012"},  {"0000", "X", "S", "12", 0, "12"},
        {"0000", "", "S", "12", 0, "12"},      {nullptr, "", "", "12", 0, "12"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.picture ? c.picture : "no row") + " " + c.tipo + c.obligado +
                     " '" + c.item + "'");
        Formato(kUruguay, c.picture, c.tipo, c.obligado);
        std::string item = c.item;
        std::string error = kIntacto;
        // The item is passed as a variable because the rule may rewrite it in place. The check of
        // its value afterwards also covers refusals, where it must keep what was entered.
        EXPECT_EQ(BatchFnc::FormateaItemDE(kUruguay, item, error), c.mensaje == 0);
        EXPECT_EQ(item, c.despues);
        EXPECT_EQ(error, Esperado(c.mensaje));
        // The alias of the other routines is the same rule.
        item = c.item;
        // Both variables are set back first, since the previous call may have padded the item or
        // written an error.
        error = kIntacto;
        EXPECT_EQ(BatchFnc::ValidaItemMercosur(kUruguay, item, error), c.mensaje == 0);
        EXPECT_EQ(item, c.despues);
    }
    // Another country's row does not apply.
    Formato(kChile, "0000", "O", "S");
    // The item is empty, which Chile's obligatory O row would refuse with 1022. Acceptance
    // therefore shows that the row is looked up by country.
    std::string item, error = kIntacto;
    EXPECT_TRUE(BatchFnc::FormateaItemDE(kUruguay, item, error));
}

TEST_P(Mercosur, ThePictureAppliesOnlyWhenTheItemMustMatchIt) {
    for (const char* obligado : {"S", "N"}) {
        Formato(kUruguay, "0000", "V", obligado);
        std::string picture = kIntacto;
        // The answer is true only for an obligatory item. Otherwise the output keeps its starting
        // text, so a caller must look at the answer before using the picture.
        EXPECT_EQ(BatchFnc::GetFormatoItemDE(kUruguay, picture), std::string(obligado) == "S");
        EXPECT_EQ(picture, std::string(obligado) == "S" ? "0000" : kIntacto);
        std::string mascara = kIntacto;
        EXPECT_EQ(BatchFnc::MascaraItemMercosur(kUruguay, mascara), std::string(obligado) == "S");
        EXPECT_EQ(mascara, picture);
    }
    std::string picture = kIntacto;
    EXPECT_FALSE(BatchFnc::GetFormatoItemDE(kChile, picture));
    EXPECT_EQ(picture, kIntacto);

    // Length is tested against the picture in both directions: 12 is too short for 0000, and 0012
    // too long for 000, both with 1022. A letter in an item of the right length gives 814.
    struct Caso {
        const char* item;
        const char* picture;
        int mensaje;
    } casos[] = {
        {"0012", "0000", 0}, {"12", "0000", 1022},  {"12A4", "0000", 814}, {"", "0000", 1022},
        {"012", "000", 0},   {"0012", "000", 1022}, {"A12", "000", 814},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.item) + " " + c.picture);
        std::string error = kIntacto;
        // The country code is not read.
        EXPECT_EQ(BatchFnc::ValidaItemDE(c.item, "999", c.picture, error), c.mensaje == 0);
        EXPECT_EQ(error, Esperado(c.mensaje));
        error = kIntacto;
        EXPECT_EQ(BatchFnc::ValidaLargoItem(c.item, "", c.picture, error), c.mensaje == 0);
        EXPECT_EQ(error, Esperado(c.mensaje));
    }
}

TEST_P(Mercosur, AMissingCatalogueRowStillGivesAText) {
    // Removing the row takes away the message text but not the refusal. Only the number is looked
    // for, so the wording of the replacement text stays free.
    tdb.Exec("DELETE FROM ERR WHERE NUMERO = 9169");
    std::string error;
    EXPECT_FALSE(BatchFnc::ValidaFormatoDocMercosur("123", kUruguay, error));
    EXPECT_NE(error.find("9169"), std::string::npos) << error;
    EXPECT_NE(error, "");
}

// A TEST_P body runs only for the parameters its suite is instantiated with, so this line must
// name the suite that all the tests above use.
TEKAL_ON_BOTH_ENGINES(Mercosur);

}  // namespace
