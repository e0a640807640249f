// Identifiers of declarations to be cancelled, new identifiers, and tariff positions.
#include <gtest/gtest.h>

#include "core/Globales.h"
#include "core/later/Farlo.h"
#include "core/testing/core_db.h"
#include "core/testing/instalaciones.h"
#include "declaration/BCompartido.h"
#include "declaration/testing/declaracion_db.h"
#include "rt/date.h"
#include "testsupport/scripted_host.h"

namespace {

// Fixture for identifiers and numbering, with IC04 as a known type and office 073 as one that has
// expired.
class VerifIddtCanceladaBase : public decltest::DeclaracionDb {
  protected:
    using decltest::DeclaracionDb::DeclaracionDb;
    void SetUp() override {
        DeclaracionDb::SetUp();
        // The validity of this office ended in 2020, which is what makes 24073IC04000123W give -3.
        tdb.Insert(
            "BUR",
            {{"CBUR", "073"}, {"DBUREFF", decltest::kDesde}, {"DBURFIN", rt::Date(2020, 1, 1)}});
        // EC01 gets no such row, so an identifier of that type ends in -4.
        Sta("IC04");
    }
    testsupport::ScriptedHost host;
};

class VerifIddtCancelada : public testsupport::OnEngine<VerifIddtCanceladaBase> {};

// Codes: 0 for an identifier of the system, 1 for one accepted from the older numbering or from
// outside, -1 for a bad shape or check digit, -2 for a wrong check letter, -3 for the office and
// -4 for the type. With sixteen characters, the last one decides the path: a digit means outside
// the system, a letter or @ means the system's own.
TEST_P(VerifIddtCancelada, ClassifiesEachKindOfIdentifier) {
    struct Caso {
        const char* iddt;
        int16_t codigo;
        bool aviso;  // the information box of an identifier from outside the system
    };
    const Caso casos[] = {
        {"A12345678901", 1, false},  // older numbering: the first character is free
        {"112345678901", 1, false},
        {"A1234567890X", -1, false},
        {"A123456789012", -1, false},  // 13 characters
        {"", -1, false},
        {"24001IC04000123W", 0, false},  // right check letter
        {"24001IC04000123A", -2, false},
        {"24001IC04000123@", -2, false},  // not yet officialised: never a check letter
        {"24001IC040001237", 1, true},    // outside the system, right check digit
        {"24001IC040001236", -1, false},
        {"24001IC040000050", 1, true},    // weighted sum 40: check digit 0
        {"24073IC04000123W", -3, false},  // office no longer valid
        {"24999XXXX000123W", -3, false},  // office first: the type is not looked at
        {"24001EC01000123W", -4, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.iddt);
        const size_t antes = host.Boxes().size();
        // Queued before the call, which shows the box itself, and just for the cases that expect
        // one.
        if (c.aviso) host.Answer(forms::Answer::OK);
        EXPECT_EQ(BCompartido::VerifIddtCancelada("999", c.iddt), c.codigo);
        // An ASSERT, because LastBox below needs a recorded box.
        ASSERT_EQ(host.Boxes().size(), antes + (c.aviso ? 1 : 0));
        if (c.aviso) {
            EXPECT_EQ(host.LastBox().prompt,
                      std::string("Usted está cancelando la destinacion NO Novra: ") + c.iddt);
            EXPECT_EQ(host.LastBox().title, "SISTEMA Novra");
            EXPECT_EQ(host.LastBox().icon, forms::mb::Information);
        }
    }
}

TEST_P(VerifIddtCancelada, NuevoIddtExtNumbersANewDeclarationOfTheTypeInCourse) {
    coretest::Instalaciones inst;
    // Gives the numbering a fixed workstation identifier, independent of the machine running the
    // test.
    inst.Instala(later::Farlo::TekalId, [] { return std::string("TK01"); });
    // Answers the box shown by the first call, which finds no numbering rule.
    host.Answer(forms::Answer::OK);
    EXPECT_EQ(BCompartido::NuevoIddtExt(), "");  // no numbering rule: no number
    Ptr("NUMCENT", 1, "N");                      // the local counter
    // The refused call used up no number: the first one given is 000001, and the next call gives
    // 000002.
    EXPECT_EQ(BCompartido::NuevoIddtExt(), "24001IC04000001@");
    EXPECT_EQ(BCompartido::NuevoIddtExt(), "24001IC04000002@");
}

// ValidaPosicion works on its argument in place: on success it leaves the position with its dots,
// on failure it replaces it with the error text. Length is judged before the letter, so 8471B
// fails both but reports the format.
TEST(Posiciones, CheckLetterLayoutAndValidation) {
    struct Caso {
        const char* posicion;
        bool digito;        // DigitoPosicion
        bool formato;       // FormatoPosicion
        bool valida;        // ValidaPosicion
        const char* queda;  // the argument after ValidaPosicion
    };
    const Caso casos[] = {
        {"8471.30.12.000B", true, true, true, "8471.30.12.000B"},
        {"84713012000B", true, true, true, "8471.30.12.000B"},  // dots added
        {"0101.21.00.100W", true, true, true, "0101.21.00.100W"},
        {"9999.99.99.999D", true, true, true, "9999.99.99.999D"},
        {"0000.00.00.000A", true, true, true, "0000.00.00.000A"},
        {"8471.30.12.000C", false, true, false, "Dígito verificador incorrecto."},
        {"84713012000C", false, true, false, "Dígito verificador incorrecto."},
        {"8471.30.12.0001", false, false, false, "Dígito verificador incorrecto."},
        {"847130120001", false, false, false, "Dígito verificador incorrecto."},
        {"8471.3012.00B", true, false, false, "Formato incorrecto."},     // 12 with a dot
        {"8471.30.12.00B", true, false, false, "Formato incorrecto."},    // 14
        {"8471.30.12.0000B", true, false, false, "Formato incorrecto."},  // 16
        {"847130120000B", true, false, false, "Formato incorrecto."},     // 13
        {"8471B", false, false, false, "Formato incorrecto."},      // short: refused by length
        {"8471X30.12.000D", true, false, true, "8471X30.12.000D"},  // weighted, not a layout
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.posicion);
        EXPECT_EQ(BCompartido::DigitoPosicion(c.posicion), c.digito);
        EXPECT_EQ(BCompartido::FormatoPosicion(c.posicion), c.formato);
        // A copy, since ValidaPosicion overwrites it and the literal is still needed for the other
        // two checks.
        std::string p = c.posicion;
        EXPECT_EQ(BCompartido::ValidaPosicion(p), c.valida);
        EXPECT_EQ(p, c.queda);
    }
    // An empty position is refused rather than read.
    EXPECT_FALSE(BCompartido::DigitoPosicion(""));
}

// Bounds count from 1 and include both ends: 3 to 5 of AB123C is 123, while 2 to 5 takes in the B.
// A range running past the end gives false.
TEST(Posiciones, SonDigitosLooksOnlyAtTheRange) {
    EXPECT_TRUE(BCompartido::SonDigitos("AB123C", 3, 5));
    EXPECT_FALSE(BCompartido::SonDigitos("AB123C", 2, 5));
    EXPECT_FALSE(BCompartido::SonDigitos("123", 1, 4));  // past the end
}

// The Posiciones tests are plain TESTs without a database, so this suite alone is run on both
// engines.
TEKAL_ON_BOTH_ENGINES(VerifIddtCancelada);

}  // namespace
