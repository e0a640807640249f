// The purge of staged cover fields by the destination type, the procedure code and the
// gross-income checks.
#include <gtest/gtest.h>

#include "core/UtilFnc.h"
#include "core/later/LeeArchivo.h"
#include "interface/tests/fixture.h"
#include "interface/tests/staging.h"
#include "rt/text.h"

namespace interfacetest {
namespace {

// Base of the tests below: it holds two GEN rows, one in force and one ended, and an empty staging
// set that each test fills through Registro. Validity is judged on the operation date that
// Cubierta::SetUp sets, so the base SetUp has to run first.
class DepuracionBase : public Cubierta {
  protected:
    using Cubierta::Cubierta;
    void SetUp() override {
        Cubierta::SetUp();
        // In force from 2000 to 3001. The columns not listed here are left unset, and that
        // difference between set and unset columns is what the purge test relies on.
        Fila("GEN", "DGENEFF", "DGENFIN", kDesde, kHasta,
             {{"ISTA", "IC04"}, {"CDDTMOT", "O"}, {"IDAL", ""}, {"CDDTPRD", "PRD1"}});
        // Fila's end date is exclusive, so a row ending on kHoy (15/03/2007) is already out of
        // force on the operation date.
        Fila("GEN", "DGENEFF", "DGENFIN", kDesde, kHoy, {{"ISTA", "EC01"}, {"CDDTPRD", "PRD2"}});
        LeeArchivo::CreaRsArchivo(rs);
    }
    // The staged (table, field) pairs, in order.
    std::vector<std::string> Campos() {
        std::vector<std::string> r;
        // Drops whatever filter is in place so the hidden rows are listed too. A test that wants
        // to know the state of the filter has to look before calling this.
        rs->SetFilter("");
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            r.push_back(UtilFnc::NzStr(rs->Value("TABLA")) + "." +
                        UtilFnc::NzStr(rs->Value("CAMPO")));
        return r;
    }
    ado::RecordsetPtr rs;
};

class Depuracion : public testsupport::OnEngine<DepuracionBase> {};

TEST_P(Depuracion, KeepsTheFixedFieldsAndThoseTheGenRowDefines) {
    // The global destination type selects the GEN row, so it must be set before the purge.
    // CDDTBUR, CDDTIVA and IEXT survive although the IC04 row does not set them.
    Globales::gTipoDest = "IC04";
    for (const char* campo :
         {"CDDTBUR", "CDDTMOT", "IDAL", "CDDTIVA", "IEXT", "CDDTBURDST", "NOEXISTE", "ISTA"})
        Registro(rs, "DDT", campo, "x", 1);
    // Same field name as one purged from DDT, but under BUL: it stays, because the purge touches
    // DDT records alone.
    Registro(rs, "BUL", "NOEXISTE", "x", 2);
    ASSERT_TRUE(LeeArchivo::DepuraCamposDDT(rs));
    // CDDTBURDST has a column holding Null; NOEXISTE none; ISTA is the key, not a field
    // rule, but a column holding a value.
    EXPECT_EQ(Campos(),
              (std::vector<std::string>{"DDT.CDDTBUR", "DDT.CDDTMOT", "DDT.IDAL", "DDT.CDDTIVA",
                                        "DDT.IEXT", "DDT.ISTA", "BUL.NOEXISTE"}));
}

TEST_P(Depuracion, ATypeWithoutAValidGenRowPurgesNothing) {
    Globales::gTipoDest = "EC01";
    Registro(rs, "DDT", "NOEXISTE", "x", 1);
    // The filter hides the one staged DDT record during the call. Campos clears it afterwards, so
    // the record would be missed there if it had been deleted.
    rs->SetFilter("TABLA = 'BUL'");
    EXPECT_FALSE(LeeArchivo::DepuraCamposDDT(rs));
    EXPECT_EQ(Campos(), std::vector<std::string>{"DDT.NOEXISTE"});
    EXPECT_EQ(LeeArchivo::DameCddtprd("EC01"), "") << "its GEN row ended yesterday";
    EXPECT_EQ(LeeArchivo::DameCddtprd("IC04"), "PRD1");
}

TEST_P(Depuracion, DeletesUnderTheFilterAndClearsIt) {
    // Stages DDT.C1, BUL.C2, BUL.C2 and DDT.C3, so the filter below matches two of the four
    // records.
    for (int b : {1, 2, 2, 3})
        Registro(rs, b == 2 ? "BUL" : "DDT", "C" + std::to_string(b), "x", b);
    rs->SetFilter("TABLA = 'BUL'");
    LeeArchivo::BorraRegistrosFiltrados(rs);
    // Counted before Campos, which clears the filter itself. With the BUL filter still on, the
    // count would be 0 instead of 2.
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(Campos(), (std::vector<std::string>{"DDT.C1", "DDT.C3"}));
}

// The registration number's normalisation and form, as the reader builds them.
class InscripcionBase : public DepuracionBase {
  protected:
    using DepuracionBase::DepuracionBase;
    void SetUp() override {
        DepuracionBase::SetUp();
        // Rewrites the number in place. For "901-12345-63" the hyphens go first, giving
        // 9011234563, and the cuts at positions 1, 4 and 10 give 901-123456-3. Cubierta::TearDown
        // removes both functions installed here.
        instalaciones.Instala(later::LeeArchivo::FormateaNroInscripcion, [](std::string& n) {
            const long largo = rt::Len(n);
            // The length is taken with the hyphens still in. A shorter text such as "90112345" is
            // left untouched and then fails the form check with 9090.
            if (largo < 10 || largo > 50) return;
            const std::string s = rt::Replace(n, "-", "");
            n = rt::Mid(s, 1, 3) + "-" + rt::Mid(s, 4, 6) + "-" + rt::Mid(s, 10);
        });
        instalaciones.Instala(later::LeeArchivo::ValidaFormatoNroInscripcion,
                              [](const std::string& n) -> int16_t {
                                  return coretest::Forma(n, "999-999999-9") ? 0 : 9090;
                              });
    }
};

class Inscripcion : public testsupport::OnEngine<InscripcionBase> {};

// Message 9090 means a wrong form and 9092 a right form with the wrong check digit. The number is
// passed by reference, so the table also states how it is left.
TEST_P(Inscripcion, TheCheckDigitOfTheSixMiddleDigits) {
    struct Caso {
        const char* numero;
        int16_t mensaje;
        const char* queda;
    } casos[] = {
        {"901-123456-3", 0, "901-123456-3"},
        {"9011234563", 0, "901-123456-3"},
        {"901-12345-63", 0, "901-123456-3"},
        {"901-123456-4", 9092, "901-123456-4"},
        {"90112345", 9090, "90112345"},
        {"123-200003-1", 0, "123-200003-1"},  // 2 + 9 = 11: a multiple of 11 gives 1
        {"000-000000-1", 0, "000-000000-1"},  // 0 as well
        {"123-100000-0", 0, "123-100000-0"},  // a sum that leaves 1 gives 0
        {"123-100000-1", 9092, "123-100000-1"},
    };
    for (const Caso& c : casos) {
        std::string numero = c.numero;
        // Starting values that no accepted case expects: a valid number must write both cancel =
        // false and mensaje = 0.
        bool cancel = true;
        int16_t mensaje = -1;
        LeeArchivo::ValidaCcibnumins(numero, cancel, mensaje);
        EXPECT_EQ(mensaje, c.mensaje) << c.numero;
        EXPECT_EQ(cancel, c.mensaje != 0) << c.numero;
        EXPECT_EQ(numero, c.queda) << c.numero;
    }
}

TEST_P(Depuracion, JurisdictionCoefficientAndRepeatedCodes) {
    // Jurisdiction 901 is in force with the indicator S, 902 is in force with N, and 903 has S but
    // ended on the operation date. Only the first may be accepted.
    Fila("JRD", "DJRDEFF", "DJRDFIN", kDesde, kHasta, {{"CJRD", "901"}, {"CJRDINDADH", "S"}});
    Fila("JRD", "DJRDEFF", "DJRDFIN", kDesde, kHasta, {{"CJRD", "902"}, {"CJRDINDADH", "N"}});
    Fila("JRD", "DJRDEFF", "DJRDFIN", kDesde, kHoy, {{"CJRD", "903"}, {"CJRDINDADH", "S"}});
    // The quote in "9'0" checks that such a code is refused with 2020 like an unknown one, rather
    // than breaking the lookup.
    for (auto [codigo, ok] :
         {std::pair{"901", true}, {"902", false}, {"903", false}, {"9'0", false}}) {
        bool cancel = true;
        // Unlike the registration number check, these two validators leave the message alone on
        // success, so the 7 must still be there.
        int16_t mensaje = 7;
        LeeArchivo::ValidaCdibjuris(codigo, cancel, mensaje);
        EXPECT_EQ(cancel, !ok) << codigo;
        EXPECT_EQ(mensaje, ok ? 7 : 2020) << codigo;
    }
    // Texts use the decimal comma. The accepted range is above 0 and up to 1 inclusive: 0,0001 and
    // 1 pass, while 0, 1,01 and -1 give 9091.
    for (auto [texto, ok] :
         {std::pair{"0", false}, {"1,01", false}, {"1", true}, {"0,0001", true}, {"-1", false}}) {
        bool cancel = true;
        int16_t mensaje = 7;
        LeeArchivo::ValidaQdibcoefic(rt::ParseRegionalNumber(texto), cancel, mensaje);
        EXPECT_EQ(cancel, !ok) << texto;
        EXPECT_EQ(mensaje, ok ? 7 : 9091) << texto;
    }
    // The code may appear once in the collection, as its own entry, and still be unique; a second
    // appearance makes it repeated. Whole texts are compared, so "9010" and " 901" do not count.
    EXPECT_TRUE(LeeArchivo::EsUnicoEnColeccion("901", {}));
    EXPECT_TRUE(LeeArchivo::EsUnicoEnColeccion("901", {"901", "902"}));
    EXPECT_TRUE(LeeArchivo::EsUnicoEnColeccion("901", {"901", "9010", " 901"}));
    EXPECT_FALSE(LeeArchivo::EsUnicoEnColeccion("901", {"901", "902", "901"}));
}

}  // namespace
// TEST_P bodies run only once their suite is instantiated, so a new parameterised suite needs its
// own line here.
TEKAL_ON_BOTH_ENGINES(Depuracion);
TEKAL_ON_BOTH_ENGINES(Inscripcion);

}  // namespace interfacetest
