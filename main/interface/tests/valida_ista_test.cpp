// The destination-type validator: its refusals, the provisional identifier, the usage of
// the cover's fields by the GEN row and the calls it makes on the cover sheet.
#include <gtest/gtest.h>

#include "core/testing/base_caida.h"
#include "forms/host.h"
#include "interface/tests/fixture.h"

namespace interfacetest {
namespace {

using dorquin::CK_TypeUse;

// Rows for four destination types, each leading the validator down another path. The current
// office, agent type and entity flag are globals that the validator reads or sets, so a test that
// changes them must put them back before it goes on to other checks.
class IstaBase : public Cubierta {
  protected:
    using Cubierta::Cubierta;
    void SetUp() override {
        Cubierta::SetUp();
        Globales::gAduanaActual = "001";
        Ptr("NUMCENT", 1, "N");
        Ptr("ESTAUX", 1, "AUX1");
        // The last number given out: the first identifier drawn in a test takes 123, and a counter
        // still at 122 proves that none was drawn.
        tdb.Insert("PRM", {{"cprmparam", "NroInt"}, {"cprmval", "122"}});
        tdb.Insert("ORG", {{"CAGE", "SENASA"}, {"LAGE", "Sanidad animal"}});
        Fila("BUR", "DBUREFF", "DBURFIN", kDesde, kHasta, {{"CBUR", "001"}, {"CBURGOPER", "N"}});
        // IC04 is the type that passes, with an agency held by ORG. GO01 is reserved for offices
        // of the operator group, and NG01 names the agency XXX, which ORG does not hold.
        Sta("IC04", "S", "I", "N", "SENASA");
        Sta("EC01", "N", "E", "N", "");
        Sta("GO01", "", "I", "S", "");
        Sta("NG01", "S", "I", "N", "XXX");
        // The columns hold different usage codes on purpose, so that one validation of IC04 covers
        // them all. NG01 gets no GEN row, neither here nor in the loop below.
        Fila("GEN", "DGENEFF", "DGENFIN", kDesde, kHasta,
             {{"ISTA", "IC04"},
              {"NDDTIMMIOE", "O"},
              {"LDDTNOMFOD", "F"},
              {"IDAL", "P"},
              {"CDDTBURDST", "V"},
              {"CDDTPAIDST", "1"},
              {"NDDTNUMCVT", "S"},
              {"CDDTMOT", "D"},
              {"DDDTDJV", "C"},
              {"QDDTREGSUS", ""},
              {"CDDTPRD", "PRD1"}});
        for (const char* t : {"EC01", "GO01"})
            Fila("GEN", "DGENEFF", "DGENFIN", kDesde, kHasta, {{"ISTA", t}, {"CDDTPRD", "P"}});
    }
    void Sta(const char* tipo, const char* ent, const char* impExp, const char* goper,
             const char* org) {
        Fila("STA", "DSTAEFF", "DSTAFIN", kDesde, kHasta,
             {{"ISTA", tipo},
              {"LSTA", std::string("Tipo ") + tipo},
              {"CSTAENT", ent},
              {"CSTAIMPEXP", impExp},
              {"CSTAGOPER", goper},
              {"CSTAORG", org},
              {"CSTATIN", "T1"}});
    }
    struct Resultado {
        bool cancel = false;
        std::string iddt, cddtprd, impExp, mensaje;
    };
    // `actual` is an identifier the declaration already has, and empty for a new one. `pedido` set
    // to "S" asks for a number even without a form. Without a form, a `mensaje` of "0" asks for
    // the text of a refusal, and an empty one asks for nothing.
    Resultado Valida(std::string tipo, ICaratula* form, const std::string& actual = "",
                     std::string mensaje = "", const std::string& pedido = "") {
        Resultado r;
        r.mensaje = std::move(mensaje);
        LeeArchivo::ValidaIsta(tipo, r.cancel, form, actual, r.iddt, r.cddtprd, r.impExp, r.mensaje,
                               pedido);
        return r;
    }
    std::string Contador() { return tdb.Scalar("SELECT cprmval FROM PRM").ToString(); }
    std::string Caption(const char* nombre) { return caratula.Etiqueta(nombre).Caption(); }
    bool PunteroNormal() { return forms::ScreenMousePointer() == forms::MousePointer::Default; }
};

class Ista : public testsupport::OnEngine<IstaBase> {};

TEST_P(Ista, ANewCoverTakesItsIdentifierCaptionsAndFieldUsage) {
    const Resultado r = Valida("IC04", &caratula);
    EXPECT_FALSE(r.cancel);
    EXPECT_TRUE(host.Boxes().empty());
    // The identifier is put together from the year 07, office 001, type IC04, the sequence 123
    // padded to six digits, and "@" where a final identifier has its check letter.
    EXPECT_EQ(Caption("LaIddtextDesc"), "07001IC04000123@");
    EXPECT_EQ(Contador(), "123");
    EXPECT_EQ(Caption("LaIstaDesc"), "Tipo IC04");
    EXPECT_EQ(Caption("lblDecOrganismo"), "Sanidad animal");
    EXPECT_EQ(Caption("LaCddtprdDesc"), "PRD1");
    EXPECT_EQ(caratula.Control("AcOrganismo").Text(), "SENASA");
    EXPECT_EQ(caratula.gCddttin, "T1");
    EXPECT_EQ(caratula.gCddtetaaux, "AUX1");
    EXPECT_TRUE(caratula.gDDTModif);
    EXPECT_TRUE(Globales::gStaEntidad);
    EXPECT_EQ(Globales::gCstaImpExp, "I");
    EXPECT_EQ(r.impExp, "I");
    EXPECT_EQ(r.iddt, "") << "the outs are written only without a form";
    EXPECT_EQ(caratula.Control("AcIsta").TypeUse(), CK_TypeUse::TStriking);
    EXPECT_EQ(caratula.Control("AcOrganismo").TypeUse(), CK_TypeUse::TStriking);
    EXPECT_TRUE(caratula.TInfo().Enabled());
    EXPECT_TRUE(PunteroNormal());
    // The vector comparison checks order as well as content: the four calls that take the type
    // come in this sequence, and the invoice indicators last.
    EXPECT_EQ(caratula.llamadas,
              (std::vector<std::string>{"IndicadoresInfGral IC04", "IndicadoresMontos IC04",
                                        "IndicadoresTerceros IC04", "IndicadoresInfCompl IC04",
                                        "IndicadoresFactura"}));

    // The usage of each field by its GEN column: the VAT condition follows the importer,
    // the suspension term the motive.
    struct Uso {
        const char* control;
        CK_TypeUse uso;
        const char* tag;
    } usos[] = {
        {"AcNddtimmioe", CK_TypeUse::TObligatory, "0"},
        {"AcCddtiva", CK_TypeUse::TObligatory, "0"},
        {"AcLddtnomfod", CK_TypeUse::TOptional, "1"},
        {"AcIdal", CK_TypeUse::TForbidden, "-100"},
        {"AcCddtBurdst", CK_TypeUse::TStriking, "-10"},
        {"AcCddtpaidst", CK_TypeUse::TObligatory, "2"},
        {"AcNddtnumcvt", CK_TypeUse::TForbidden, "-11"},
        {"AcCddtmot", CK_TypeUse::TForbidden, "-12"},
        {"AcQddtregsus", CK_TypeUse::TForbidden, "-12"},
        {"AcDddtdjv", CK_TypeUse::TForbidden, "-5"},
    };
    // Examples from the row in SetUp: "O" makes the importer obligatory with tag 0, "F" is
    // optional with tag 1, and "P" forbids with tag -100. AcQddtregsus ends at -12, the motive's
    // "D", although its own column is empty, and AcCddtiva takes the "O" of the importer.
    for (const Uso& u : usos) {
        EXPECT_EQ(caratula.Control(u.control).TypeUse(), u.uso) << u.control;
        EXPECT_EQ(caratula.Control(u.control).Tag(), u.tag) << u.control;
    }
}

TEST_P(Ista, AStoredIdentifierDrawsNoNumberAndTheReaderDrawsNone) {
    // An identifier passed in is shown as it is, and the counter stays at 122.
    Valida("IC04", &caratula, "07001IC04000050X");
    EXPECT_EQ(Caption("LaIddtextDesc"), "07001IC04000050X");
    EXPECT_EQ(Contador(), "122");

    // The reader's way: no form and no request for a number. Product and direction come back
    // through the out parameters, the identifier stays empty, and the untouched "0" means there
    // was no refusal.
    const Resultado r = Valida("EC01", nullptr, "", "0");
    EXPECT_FALSE(r.cancel);
    EXPECT_EQ(r.iddt, "");
    EXPECT_EQ(r.cddtprd, "P");
    EXPECT_EQ(r.impExp, "E");
    EXPECT_EQ(r.mensaje, "0");
    EXPECT_EQ(Contador(), "122");
    EXPECT_FALSE(Globales::gStaEntidad);
    EXPECT_EQ(Globales::gCstaImpExp, "E");
    // A numbering request without a form draws one.
    EXPECT_EQ(Valida("IC04", nullptr, "", "0", "S").iddt, "07001IC04000123@");
}

TEST_P(Ista, EachRefusalWithAndWithoutTheForm) {
    Fila("BUR", "DBUREFF", "DBURFIN", kDesde, kHasta, {{"CBUR", "002"}, {"CBURGOPER", "S"}});
    Fila("BUR", "DBUREFF", "DBURFIN", kDesde, kHoy, {{"CBUR", "003"}, {"CBURGOPER", "S"}});
    struct Caso {
        const char* tipo;
        const char* aduana;
        const char* agente;
        int numero;
    } casos[] = {
        {"XX99", "001", "", 410},
        {"IC04", "001", "Z", 409},  // no rule lets agent type Z declare it
        {"GO01", "001", "", 411},   // office outside the operator group
        {"GO01", "003", "", 411},   // its BUR row ends today
        {"GO01", "009", "", 411},   // no BUR row
        {"NG01", "001", "", 492},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.aduana + " " + c.agente);
        // Both globals are set in every round, so no case inherits the office or agent type of the
        // one before.
        Globales::gAduanaActual = c.aduana;
        Globales::gTipoAgente = c.agente;
        const std::string texto =
            std::to_string(c.numero) + " - Mensaje " + std::to_string(c.numero);
        // The same refusal is run three ways: with "0" its text comes back, with an empty message
        // just `cancel` tells of it, and with a form it appears as a box. The first two must show
        // no box.
        Resultado r = Valida(c.tipo, nullptr, "", "0");
        EXPECT_TRUE(r.cancel);
        EXPECT_EQ(r.mensaje, texto);
        r = Valida(c.tipo, nullptr, "", "");
        EXPECT_TRUE(r.cancel);
        EXPECT_EQ(r.mensaje, "");
        EXPECT_TRUE(host.Boxes().empty());
        // A new cover for each case: the modified flag, the recorded calls and the disabled TInfo
        // checked below then come from this refusal and not from an earlier round.
        CaratulaPrueba form;
        r = Valida(c.tipo, &form, "", "");
        EXPECT_TRUE(r.cancel);
        EXPECT_EQ(Cajas(), std::vector<std::string>{CajaError(c.numero)});
        EXPECT_TRUE(PunteroNormal());
        EXPECT_TRUE(form.gDDTModif);
        EXPECT_TRUE(form.llamadas.empty());
        EXPECT_FALSE(form.TInfo().Enabled());
        host.ClearRecord();
    }
    // The loop ends with its last case's values in the globals; they are reset so that NG01 below
    // is validated as an ordinary office would do it.
    Globales::gTipoAgente.clear();
    Globales::gAduanaActual = "001";
    // Refused after the identifier step: the number stays consumed, the captions set.
    const std::string antes = Contador();
    Valida("NG01", &caratula);
    // Compared with the count taken just before, not with 123, because the NG01 round of the loop
    // has already drawn a number with its own form.
    EXPECT_EQ(std::stoi(Contador()), std::stoi(antes) + 1);
    EXPECT_EQ(Caption("LaIstaDesc"), "Tipo NG01");
    EXPECT_EQ(Caption("lblDecOrganismo"), "") << "an agency ORG does not hold";
    EXPECT_EQ(caratula.gCddtetaaux, "AUX1");
    EXPECT_TRUE(Globales::gStaEntidad);
}

TEST_P(Ista, NoNumberAndRunTimeErrors) {
    // With its NUMCENT row gone the numbering fails. Without a form this comes back as message
    // 490; with one, the numbering shows its own box, which names the PTR table, and the validator
    // adds none.
    tdb.Exec("DELETE FROM PTR WHERE ctpt = 'NUMCENT'");  // the numbering cannot say how
    Resultado r = Valida("IC04", nullptr, "", "0", "S");
    EXPECT_TRUE(r.cancel);
    EXPECT_EQ(r.mensaje, "490 - Mensaje 490");
    // Drops whatever the first attempt recorded, so that the count of one box below belongs to the
    // attempt with the form.
    host.ClearRecord();
    r = Valida("IC04", &caratula);
    EXPECT_TRUE(r.cancel);
    ASSERT_EQ(host.Boxes().size(), 1u) << "only the numbering's own box";
    EXPECT_NE(host.Boxes()[0].prompt.find("PTR"), std::string::npos);
    EXPECT_TRUE(PunteroNormal());
    host.ClearRecord();

    // A stored identifier whose sequence is no number is a run-time error, trapped.
    r = Valida("IC04", nullptr, "07001IC04ABCDEF@", "0");
    // The sequence part, ABCDEF, cannot be converted to a number. The reader gets error 13 as its
    // message, and the form gets it as a box; in both cases the type is refused and no exception
    // leaves the validator.
    EXPECT_TRUE(r.cancel);
    EXPECT_EQ(r.mensaje, "[13] - Type mismatch");
    r = Valida("IC04", &caratula, "07001IC04ABCDEF@");
    EXPECT_TRUE(r.cancel);
    EXPECT_EQ(UltimaCaja(), "VOR - Error|Error [13]: Type mismatch");
    EXPECT_TRUE(PunteroNormal());
}

// The database out of reach while the type is checked: on the cover the error reaches the
// form (which shows it with what to check and keeps the type unchecked), no refusal box; the
// reader gets it as its message. Once the server is back the same check accepts the type.
class IstaEnElServidor : public testsupport::ServerOnly<IstaBase> {};

TEST_F(IstaEnElServidor, TheDatabaseOutOfReachIsNoRefusalAndTheCheckOnceBackAccepts) {
    {
        // The database stays out of reach for as long as this object lives, so the closing brace
        // of the block is what brings it back for the last check.
        coretest::BaseCaida caida;
        try {
            Valida("IC04", &caratula);
            // Reached only if Valida returns normally, which would mean that the outage was taken
            // for a refusal of the type.
            ADD_FAILURE() << "refused without the error";
        } catch (const rt::Error& e) {
            EXPECT_NE(e.Description().find("cannot be reached"), std::string::npos)
                << e.Description();
        }
        // The exception must still have restored the mouse pointer on its way out, and no box may
        // have been shown before it left.
        EXPECT_TRUE(host.Boxes().empty()) << UltimaCaja();
        EXPECT_TRUE(PunteroNormal());
        // Without a form the same failure does not throw: it comes back as a refusal whose message
        // carries the connection error.
        const Resultado lector = Valida("IC04", nullptr, "", "0");
        EXPECT_TRUE(lector.cancel);
        EXPECT_NE(lector.mensaje.find("cannot be reached"), std::string::npos) << lector.mensaje;
    }
    const Resultado r = Valida("IC04", &caratula);
    EXPECT_FALSE(r.cancel);
    EXPECT_EQ(r.impExp, "I");
    EXPECT_TRUE(host.Boxes().empty()) << UltimaCaja();
}

}  // namespace
// TEST_P bodies run only once their suite is instantiated; IstaEnElServidor uses TEST_F and needs
// no such line.
TEKAL_ON_BOTH_ENGINES(Ista);

}  // namespace interfacetest
